/*
 * Runs the choice of a login, a new password and an access type, and decides on OK whether that
 * choice may stand. FormShow fills both lists from the server and remembers the login first shown
 * in OldLogin. Each later edit of the login goes through cbLoginChange, which decides whether a
 * password must be given. OK leads through FormCloseQuery to checkOnOk, where the database is
 * asked again and the first failed check keeps the dialog open. The caller sets the mode flags and
 * SysuserId beforehand and finds the outcome in ExistingLogin, KeepPassword and LoginIsSysuser.
 */
#include "TFLogin.h"
#include "StaffRules.h"
#include "StaffbookTexts.h"
#include "textbank/QtText.h"

#include "textbank/ComLanguages.h"

#include "core/TextUtils.h"
#include "db/Component.h"
#include "db/Package.h"
#include "db/Query.h"
#include "widgets/HelpFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace staffbook {

namespace {

constexpr int kPasswordLength = 30;

using textbank::qs;

// The schema has to be set before the query opens, because the statements name their views through
// a &shema placeholder.
db::RowSet read(db::Session* session, const std::string& schema, const char* name,
                const std::string& sql) {
    db::Query q(session, nullptr, name);
    q.setSql(sql);
    q.setSchema(schema);
    q.open();
    return q.rows();
}

// The comparison is exact and case-sensitive, so callers pass the upper-case form that login()
// returns. An empty row set gives false.
bool contains(const db::RowSet& rows, const char* field, const std::string& value) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows.value(i, field).toString() == value) return true;
    return false;
}

}  // namespace

// Members are initialised in the order the class declares them, so gbChangePass_ must stay
// declared ahead of the labels and edits that take it as their parent.
TFLogin::TFLogin(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      label1_(new QLabel(this)),
      cbLogin_(new QComboBox(this)),
      chkChangePass_(new QCheckBox(this)),
      gbChangePass_(new QGroupBox(this)),
      lblEditPass1_(new QLabel(gbChangePass_)),
      edit2_(new QLineEdit(gbChangePass_)),
      lblEditPass2_(new QLabel(gbChangePass_)),
      edit3_(new QLineEdit(gbChangePass_)),
      chbChangePassNextTime_(new QCheckBox(this)),
      lblChangePassNextTime_(nullptr),
      label4_(new QLabel(this)),
      cbAcsLst_(new QComboBox(this)),
      checkBox1_(new QCheckBox(this)),
      pacEmp_(
          std::make_unique<db::Package>(args.session, &components(), "PacEmp", "XXX.EMPLOYEPACK")) {
    widgets::setHelp(this, "Staffbook.hlp", "LoginEmployeForm");
    setObjectName("TFLogin");
    // The window's schema reached its components before this one was made.
    if (!GetShemaQuietly().empty()) db::setShemaComponent(*pacEmp_, GetShemaQuietly());
    resize(380, 330);
    label1_->setObjectName("Label1");
    cbLogin_->setObjectName("cbLogin");
    cbLogin_->setEditable(true);
    // The box is editable so that a new name can be typed; NoInsert keeps Enter from adding that
    // name to the list of free accounts.
    cbLogin_->setInsertPolicy(QComboBox::NoInsert);
    label1_->setBuddy(cbLogin_);
    chkChangePass_->setObjectName("chkChangePass");
    gbChangePass_->setObjectName("gbChangePass");
    lblEditPass1_->setObjectName("lblEditPass1");
    lblEditPass2_->setObjectName("lblEditPass2");
    // Blanks typed into a password are dropped.
    const QRegularExpression noBlanks(QStringLiteral("[^ ]*"));
    for (QLineEdit* e : {edit2_, edit3_}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(kPasswordLength);
        // The pattern also accepts empty text, so a missing password is caught in checkOnOk and
        // not here. Each edit owns its validator.
        e->setValidator(new QRegularExpressionValidator(noBlanks, e));
    }
    edit2_->setObjectName("Edit2");
    edit3_->setObjectName("Edit3");
    lblEditPass1_->setBuddy(edit2_);
    lblEditPass2_->setBuddy(edit3_);
    auto* passwords = new QFormLayout(gbChangePass_);
    passwords->addRow(lblEditPass1_, edit2_);
    passwords->addRow(lblEditPass2_, edit3_);
    chbChangePassNextTime_->setObjectName("chbChangePassNextTime");
    label4_->setObjectName("Label4");
    cbAcsLst_->setObjectName("CBAcsLst");
    label4_->setBuddy(cbAcsLst_);
    checkBox1_->setObjectName("CheckBox1");

    auto* form = new QFormLayout;
    form->addRow(label1_, cbLogin_);
    form->addRow(chkChangePass_);
    form->addRow(gbChangePass_);
    form->addRow(chbChangePassNextTime_);
    form->addRow(label4_, cbAcsLst_);
    form->addRow(checkBox1_);
    clientLayout()->addLayout(form);
    for (QObject* typed : {static_cast<QObject*>(cbLogin_), static_cast<QObject*>(edit2_),
                           static_cast<QObject*>(edit3_)})
        ExcludeFromTranslation(typed);

    // Logins are upper case, as the server keeps them.
    QObject::connect(cbLogin_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Setting the text would emit the same signal again, so signals are blocked for the
        // replacement, and the cursor, which the replacement moves to the end, is put back. Typing
        // "b" between A and C gives "AbC" with the cursor at 2; it becomes "ABC" with the cursor
        // still at 2.
        if (text != text.toUpper()) {
            const QSignalBlocker block(cbLogin_);
            const int cursor = cbLogin_->lineEdit()->cursorPosition();
            cbLogin_->setEditText(text.toUpper());
            cbLogin_->lineEdit()->setCursorPosition(cursor);
        }
        cbLoginChange();
    });
    QObject::connect(chkChangePass_, &QCheckBox::toggled, this, [this] { chkChangePassClick(); });
}

TFLogin::~TFLogin() = default;

void TFLogin::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(texts::rstrStaffLoginPage));
    label1_->setText(qs(texts::rstr_Login));
    chkChangePass_->setText(qs(texts::rstrStaffChangePassword));
    lblEditPass1_->setText(qs(texts::rstr_InputNewPass));
    lblEditPass2_->setText(qs(texts::rstr_ConfirmNewPass));
    chbChangePassNextTime_->setText(qs(texts::rstr_ChangePassNextTime));
    label4_->setText(qs(texts::rstr_SelectNewLevelOfRight));
    checkBox1_->setText(qs(texts::rstrStaffAdministrator));
}

std::string TFLogin::login() const {
    return core::upperCase(core::trim(cbLogin_->currentText().toStdString()));
}

std::string TFLogin::password() const {
    return edit2_->text().toStdString();
}

// A null result stands for no choice, and checkOnOk refuses it.
core::Variant TFLogin::accessId() const {
    const QVariant id = cbAcsLst_->currentData();
    if (cbAcsLst_->currentIndex() < 0 || !id.isValid()) return {};
    return core::Variant(std::int64_t(id.toLongLong()));
}

void TFLogin::setAccessId(const core::Variant& id) {
    // Before the dialog is shown the list is empty: the choice waits for it.
    pendingAccess_ = id;
    if (id.isNull()) return cbAcsLst_->setCurrentIndex(-1);
    // The id is wrapped as qlonglong, the type FormShow stores with the items. An id that is not
    // in the list gives index -1, which leaves nothing chosen.
    cbAcsLst_->setCurrentIndex(cbAcsLst_->findData(QVariant::fromValue(qlonglong(id.toInt64()))));
}

bool TFLogin::isFreeLogin(const std::string& login) const {
    return std::find(freeLogins_.begin(), freeLogins_.end(), login) != freeLogins_.end();
}

void TFLogin::FormShow() {
    TDlgBaseForm::FormShow();
    const std::string shown = login();
    // An empty box leaves OldLogin as the caller set it.
    if (!shown.empty()) OldLogin = shown;
    freeLogins_.clear();
    if (GetSessionQuietly()) {
        // Logins already present in v_sysusers are left out, which is why the member's own login
        // is recognised through OldLogin and not through this list.
        const db::RowSet free =
            read(GetSession(), GetShema(), "oqLogins",
                 "SELECT ous.LOGIN FROM &shema.v_orausers ous\n"
                 " WHERE ous.LOGIN NOT IN ('SYS', 'SYSTEM')\n"
                 "   AND ous.LOGIN NOT IN (SELECT t.LOGIN FROM &shema.v_sysusers t)\n"
                 "   AND ous.STATE = 1\n ORDER BY ous.LOGIN");
        const db::RowSet types =
            read(GetSession(), GetShema(), "QEntType",
                 "SELECT A.ACCESSID, A.NAME FROM &SHEMA.V_ACCESS A ORDER BY A.ACCESSID");
        // Filling the box can change its edit text, so the text is saved and restored, and the
        // blocked signals keep cbLoginChange from running on the states in between.
        const QSignalBlocker block(cbLogin_);
        const QString text = cbLogin_->currentText();
        for (std::size_t i = 0; i < free.size(); ++i) {
            freeLogins_.push_back(free.value(i, "LOGIN").toString());
            cbLogin_->addItem(qs(freeLogins_.back()));
        }
        cbLogin_->setEditText(text);
        cbAcsLst_->clear();
        for (std::size_t i = 0; i < types.size(); ++i)
            cbAcsLst_->addItem(
                qs(types.value(i, "NAME").toString()),
                QVariant::fromValue(qlonglong(types.value(i, "ACCESSID").toInt64())));
        cbAcsLst_->setCurrentIndex(-1);
        // The list has its items now, so a type chosen before the dialog was shown can be found.
        setAccessId(pendingAccess_);
    }
    // The tick is worked out again only while its box is enabled; the password boxes are matched
    // to it in either case.
    if (chkChangePass_->isEnabled()) cbLoginChange();
    chkChangePassClick();
}

// A name that is neither free nor the old login means a new account: the password change is ticked
// and locked. With OldLogin CLERK1 and CLERK2 free, typing either leaves the change optional,
// while CLERK3 forces it. For a known name the tick is cleared, so editing the login drops a tick
// made earlier.
void TFLogin::cbLoginChange() {
    const std::string text = login();
    const bool newAccount = !isFreeLogin(text) && text != OldLogin;
    // The handler is called directly below, because toggled would not fire when the tick stays the
    // same; blocking the signal avoids a second run when it changes.
    const QSignalBlocker block(chkChangePass_);
    chkChangePass_->setChecked(newAccount);
    chkChangePass_->setEnabled(!newAccount);
    chkChangePassClick();
}

void TFLogin::chkChangePassClick() {
    const bool on = chkChangePass_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblEditPass1_), static_cast<QWidget*>(lblEditPass2_),
                       static_cast<QWidget*>(edit2_), static_cast<QWidget*>(edit3_)})
        w->setEnabled(on);
}

// The checks belong to OK alone; with another result the dialog closes once the base class agrees.
bool TFLogin::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    return checkOnOk();
}

void TFLogin::refuseRegistration(const textbank::NamedText& text) {
    ShowMsg(textbank::text(text), textbank::text(texts::rstr_ErrorOfRegistration),
            core::MessageKind::Notification);
    cbLogin_->setFocus();
}

// True means that something was refused, so the caller must stop; an empty list shows no message.
bool TFLogin::refuseLines(const std::vector<const textbank::NamedText*>& lines) {
    if (lines.empty()) return false;
    std::string message;
    for (const textbank::NamedText* line : lines) message += "\r" + textbank::text(*line);
    ShowMsgKind(message, core::MessageKind::Notification);
    return true;
}

// The order matters: the result fields are set on the way and hold a full answer only when this
// returns true.
bool TFLogin::checkOnOk() {
    const std::string text = login();
    // The last administrator keeps the flag.
    if (!AddMode && !checkBox1_->isChecked()) {
        const db::RowSet admins = read(GetSession(), GetShema(), "qCheckLastAdmin",
                                       "SELECT t.ID FROM &SHEMA.v_sysusers t WHERE t.admin = 1");
        // The refusal needs exactly one administrator who is also this user. With SysuserId 7, a
        // result of {7} is refused and the tick restored, while {7, 9} passes.
        if (admins.size() == 1 && admins.value(0, "ID").toInt64() == SysuserId.toInt64()) {
            ShowMsgKind(textbank::text(texts::rstr_LastAdmin), core::MessageKind::Notification);
            checkBox1_->setChecked(true);
            return false;
        }
    }
    // Both fields are set afresh on each press of OK, since an earlier refused attempt may have
    // left KeepPassword false.
    ExistingLogin = isFreeLogin(text) || text == OldLogin;
    KeepPassword = true;

    const db::RowSet sysusers =
        read(GetSession(), GetShema(), "oqSysUsers", "SELECT t.LOGIN FROM &shema.v_sysusers t");
    const db::RowSet accounts = read(GetSession(), GetShema(), "oqLoginsTest",
                                     "SELECT ous.LOGIN, ous.STATE FROM &shema.v_orausers ous");
    // The member's own login is in this list too, so only a match that differs from OldLogin is
    // busy.
    if (contains(sysusers, "LOGIN", text) && text != OldLogin) {
        refuseRegistration(texts::rstr_BusyLoginSelected);
        return false;
    }
    // The server's own accounts are never given to a staff member, whether they are listed
    // here or not.
    if (text == "SYS" || text == "SYSTEM") {
        refuseRegistration(texts::rstr_SYSUserSelected);
        return false;
    }
    // An account found with a STATE other than 1 is refused even when it is the old login. A name
    // that is not found passes, as it may be a new account.
    for (std::size_t i = 0; i < accounts.size(); ++i)
        if (accounts.value(i, "LOGIN").toString() == text &&
            accounts.value(i, "STATE").toInt64() != 1) {
            refuseRegistration(texts::rstr_BlockedUserSelected);
            return false;
        }
    if (!CheckLoginSyntax(text)) {
        ShowMsgKind(textbank::text(texts::rstr_LoginSyntaxError), core::MessageKind::Notification);
        cbLogin_->setFocus();
        return false;
    }
    // A new account cannot go without a password, so the tick is forced before the password checks
    // read it.
    if (!ExistingLogin) {
        chkChangePass_->setChecked(true);
        chkChangePassClick();
    }
    // The gaps are collected so that the user sees them in one message. A mismatch of the
    // passwords is reported only when the first one is filled.
    std::vector<const textbank::NamedText*> lines;
    if (accessId().isNull()) lines.push_back(&texts::rstr_NotSetTypeOfRigths);
    if (chkChangePass_->isChecked()) {
        if (text.empty()) lines.push_back(&texts::rstr_NotSetLogin);
        if (edit2_->text().isEmpty())
            lines.push_back(&texts::rstr_NotSetPass);
        else if (edit2_->text() != edit3_->text())
            lines.push_back(&texts::rstr_PassNotComp);
    }
    if (refuseLines(lines)) {
        if (edit2_->isEnabled() && chkChangePass_->isChecked()) edit2_->setFocus();
        return false;
    }
    // Answering no does not stop the dialog: it closes with KeepPassword true. For an account
    // other than the old login, the question begins with a line that names it.
    if (ExistingLogin && chkChangePass_->isChecked()) {
        const std::string question =
            (text != OldLogin
                 ? textbank::format(texts::rstr_cnfChangeCurrentPassword, {text}) + "\r"
                 : std::string()) +
            textbank::text(texts::rstr_changeOnNewPass);
        KeepPassword = !Confirm(question);
    }
    LoginIsSysuser = pacEmp_->execFunc("IS_SYSUSER", {text}).toInt64() == 1;
    if ((!ExistingLogin || !KeepPassword) && chkChangePass_->isChecked()) {
        lines.clear();
        if (edit2_->text().isEmpty())
            lines.push_back(&texts::rstr_NotSetPass);
        else if (edit2_->text() != edit3_->text())
            lines.push_back(&texts::rstr_PassNotComp);
        if (refuseLines(lines)) return false;
    }
    // A login the server already counts as a system user is accepted only in EditMode.
    if (LoginIsSysuser && !EditMode) {
        refuseRegistration(texts::rstr_ErrorCoincidenceOfLogins);
        return false;
    }
    return true;
}

}  // namespace staffbook
