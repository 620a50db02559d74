#pragma once

#include "framework/framework_export.h"

#include "core/MessageService.h"

namespace framework {

// Qt's message boxes behind core::MessageService. Loading the framework makes it core's
// default service, so messages from every level reach the user as boxes; a box goes over the
// active window. Without a QApplication (a command-line tool) messages go to standard error.
class FRAMEWORK_EXPORT QtMessageService : public core::MessageService {
public:
    void showMessage(const core::MessageBoxRequest& request) override;
    bool askYesNo(const std::string& text, const std::string& caption) override;
    std::optional<bool> askYesNoCancel(const std::string& text,
                                       const std::string& caption) override;
    std::optional<std::string> inputQuery(const core::InputRequest& request) override;
    void beep() override;
};

}  // namespace framework
