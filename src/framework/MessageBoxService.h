#pragma once

#include "framework/framework_export.h"

#include <string>

class QWidget;

namespace framework {

// The kinds of message box of the system: the kind picks the caption (when none is given) and
// the icon.
enum class MessageKind {
    Confirmation = 0,  // warning icon
    Error = 1,
    Notification = 2,
    Information = 3,   // confirmation caption, information icon
    Plain = 4,         // no icon; the caption as given
};

// Every message box and yes/no question of the framework goes through the installed service,
// so that tests run windows without a person. The default shows Qt message boxes.
//
//   framework::MessageBoxService::current().show(nullptr, "", text, framework::MessageKind::Error);
class FRAMEWORK_EXPORT MessageBoxService {
public:
    virtual ~MessageBoxService() = default;

    // An empty caption takes the kind's caption. `parent` may be null (no owner window).
    virtual void show(QWidget* parent, const std::string& caption, const std::string& text,
                      MessageKind kind) = 0;
    virtual bool askYesNo(QWidget* parent, const std::string& caption,
                          const std::string& text) = 0;
    virtual void beep() {}

    static MessageBoxService& current();
    // Installs a service (not owned); null puts the default back.
    static void install(MessageBoxService* service);
};

}  // namespace framework
