#pragma once

#include "hostshell/LoginDatabase.h"

#include "core/MessageService.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace settings {
class ConsoleConfig;
}

namespace hostshell {

// The forced password change at login: the new password twice, changed with EMPLOYEPACK and
// the mark cleared. The dialog closes with OK only when the change succeeded.
class TfmForcePswChange : public QDialog {
public:
    TfmForcePswChange(LoginDatabase& database, const std::string& schema, const SysUser& user,
                      settings::ConsoleConfig& console, core::MessageService& prompts,
                      QWidget* parent = nullptr);

    QLabel* lblPass = nullptr;
    QLineEdit* edPass1 = nullptr;
    QLabel* lblRepeatPass = nullptr;
    QLineEdit* edPass2 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void done(int result) override;

private:
    bool changePassword();

    LoginDatabase& database_;
    std::string schema_;
    SysUser user_;
    settings::ConsoleConfig& console_;
    core::MessageService& prompts_;
};

}  // namespace hostshell
