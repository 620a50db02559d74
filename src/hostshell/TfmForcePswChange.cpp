/*
 * Asks for a new password twice and changes it in the database before the dialog may close. OK
 * goes through accept() to done(), which runs changePassword() and ignores the request when that
 * returns false, so the user can correct the entry. Cancel takes the same way to done() but skips
 * the change. The messages for each refusal come from changePassword() itself.
 */
#include "hostshell/TfmForcePswChange.h"
#include "textbank/QtText.h"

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

using textbank::qs;

}  // namespace

// The schema and the user are copied; the database, the settings and the message service are held
// by reference and must outlive the dialog.
TfmForcePswChange::TfmForcePswChange(LoginDatabase& database, const std::string& schema,
                                     const SysUser& user, settings::ConsoleConfig& console,
                                     core::MessageService& prompts, QWidget* parent)
    : QDialog(parent),
      database_(database),
      schema_(schema),
      user_(user),
      console_(console),
      prompts_(prompts) {
    setWindowTitle(qs(consoleText(console_, texts::NewPassCaption)));
    lblPass = new QLabel(qs(consoleText(console_, texts::NewPass)), this);
    lblRepeatPass = new QLabel(qs(consoleText(console_, texts::NewPassD)), this);
    edPass1 = new QLineEdit(this);
    edPass2 = new QLineEdit(this);
    edPass1->setEchoMode(QLineEdit::Password);
    edPass2->setEchoMode(QLineEdit::Password);
    OkBtn = new QPushButton(qs(consoleText(console_, texts::ToApply)), this);
    CancelBtn = new QPushButton(qs(consoleText(console_, texts::ToCancel)), this);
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
    // Checked before the comparison, because two empty fields are equal and would pass it.
    if (first.empty() || second.empty()) {
        prompts_.showMessage({consoleText(console_, texts::NotSetPass), notification,
                              core::MessageIcon::Information});
        return false;
    }
    if (first != second) {
        prompts_.showMessage({consoleText(console_, texts::PassNotComp), notification,
                              core::MessageIcon::Information});
        return false;
    }
    // Stays 0 when alterUser() throws, so the test at the end keeps the dialog open after an error
    // too.
    int changed = 0;
    try {
        changed = database_.alterUser(schema_, user_.id, user_.login, first);
        // The forced-change mark is cleared only after a change that reported exactly 1.
        if (changed == 1) database_.disableForcePasswordChange(schema_, user_.id);
    } catch (const std::exception& e) {
        prompts_.showMessage({core::trim(e.what()), "", core::MessageIcon::Information});
    }
    // The commit has its own try block, so it is attempted even after an error above and its own
    // failure is shown separately.
    try {
        database_.commit();
    } catch (const std::exception& e) {
        prompts_.showMessage({core::trim(e.what()), "", core::MessageIcon::Information});
    }
    if (changed != 1) {
        prompts_.showMessage({consoleText(console_, texts::NewAndOldPassIdentical), notification,
                              core::MessageIcon::Information});
        return false;
    }
    return true;
}

}  // namespace hostshell
