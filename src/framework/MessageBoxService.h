#pragma once

#include "framework/framework_export.h"

#include "core/MessageKind.h"

#include <string>

class QWidget;

namespace framework {

using core::MessageKind;

// The framework's former interface of message boxes, kept only until the launcher's tests
// script core::MessageService directly. Installing one puts an adapter in as core's service, so
// it sees the boxes of every level; nothing in the framework calls it any more: windows and data
// modules show messages through core::showMessage / core::AskYesNo / core::beep.
class FRAMEWORK_EXPORT MessageBoxService {
public:
    virtual ~MessageBoxService() = default;

    // `parent` is always null; `caption` is the one the user sees.
    virtual void show(QWidget* parent, const std::string& caption, const std::string& text,
                      MessageKind kind) = 0;
    virtual bool askYesNo(QWidget* parent, const std::string& caption,
                          const std::string& text) = 0;
    virtual void beep() {}

    // Installs `service` (not owned) as core's service; null puts core's default back.
    static void install(MessageBoxService* service);
};

}  // namespace framework
