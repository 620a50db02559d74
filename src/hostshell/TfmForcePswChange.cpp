#include "hostshell/TfmForcePswChange.h"

#include "hostshell/ConsoleText.h"

#include "core/MessageService.h"
#include "settings/ConsoleConfig.h"

#include "core/TextUtils.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace hostshell {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

constexpr ConsoleTextDef caption{"rstrNewPassCaption", "words", "Введите новый пароль", "Enter a new password"};
constexpr ConsoleTextDef newPass{"rstrNewPass", "words", "Новый пароль:", "New password:"};
constexpr ConsoleTextDef newPassD{"rstrNewPassD", "words", "Подтверждение:", "Confirmation:"};
constexpr ConsoleTextDef notSetPass{"rstr_NotSetPass", "words", "Не задан пароль", "Password is not specified"};
constexpr ConsoleTextDef passNotComp{"rstr_PassNotComp", "words", "Пароль не соответствует подтверждению",
                                     "Password does not correspond to confirmation"};
constexpr ConsoleTextDef identical{"rstr_NewAndOldPassIdentical", "words", "Новый пароль идентичен старому.",
                                   "The new password is identical to the old one."};


}  // namespace

TfmForcePswChange::TfmForcePswChange(LoginDatabase& database, const std::string& schema,
                                     const SysUser& user, settings::ConsoleConfig& console,
                                     core::MessageService& prompts, QWidget* parent)
    : QDialog(parent),
      database_(database),
      schema_(schema),
      user_(user),
      console_(console),
      prompts_(prompts) {
    setWindowTitle(q(consoleText(console_, caption)));
    lblPass = new QLabel(q(consoleText(console_, newPass)), this);
    lblRepeatPass = new QLabel(q(consoleText(console_, newPassD)), this);
    edPass1 = new QLineEdit(this);
    edPass2 = new QLineEdit(this);
    edPass1->setEchoMode(QLineEdit::Password);
    edPass2->setEchoMode(QLineEdit::Password);
    OkBtn = new QPushButton(q(consoleText(console_, texts::ToApply)), this);
    CancelBtn = new QPushButton(q(consoleText(console_, texts::ToCancel)), this);
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(lblPass, edPass1);
    form->addRow(lblRepeatPass, edPass2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void TfmForcePswChange::done(int result) {
    if (result == QDialog::Accepted && !changePassword()) return;  // stays open
    QDialog::done(result);
}

bool TfmForcePswChange::changePassword() {
    const std::string notification = consoleText(console_, texts::Notification);
    const std::string first = edPass1->text().toStdString();
    const std::string second = edPass2->text().toStdString();
    if (first.empty() || second.empty()) {
        prompts_.showMessage(
            {consoleText(console_, notSetPass), notification, core::MessageIcon::Information});
        return false;
    }
    if (first != second) {
        prompts_.showMessage(
            {consoleText(console_, passNotComp), notification, core::MessageIcon::Information});
        return false;
    }
    int changed = 0;
    try {
        changed = database_.alterUser(schema_, user_.id, user_.login, first);
        if (changed == 1) database_.disableForcePasswordChange(schema_, user_.id);
    } catch (const std::exception& e) {
        prompts_.showMessage({core::trim(e.what()), "", core::MessageIcon::Information});
    }
    try {
        database_.commit();
    } catch (const std::exception& e) {
        prompts_.showMessage({core::trim(e.what()), "", core::MessageIcon::Information});
    }
    if (changed != 1) {
        prompts_.showMessage(
            {consoleText(console_, identical), notification, core::MessageIcon::Information});
        return false;
    }
    return true;
}

}  // namespace hostshell
