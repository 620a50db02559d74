// The staff window's login page: the current member's login, the dialog that gives or changes
// it, locking and opening it, and its history. Every change runs as one operation of the window
// (a transaction scope of the shared session): when one of its calls fails, the calls made
// before it are undone with it, so no account is left without its system user and nothing
// another window has pending is committed by it.
#include "MenuConfigView.h"
#include "StaffbookTexts.h"
#include "TEmployeLoginHistory.h"
#include "TFLogin.h"
#include "TFOCEmp_2.h"
#include "textbank/QtText.h"

#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"
#include "textbank/DisplayFormats.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <cstdlib>
#include <optional>

namespace staffbook {

namespace {

using textbank::qs;

// The day a login was made. The embedded server hands a date that a view computes as its
// stored text ("YYYY-MM-DD HH:MM:SS.SSS"), the database server as a date.
QString dayText(const core::Variant& v) {
    // A real date value is taken first; the text form is tried only when the value holds none.
    std::optional<core::DateTime> day;
    if (const core::DateTime* d = v.get<core::DateTime>()) day = *d;
    const std::string t = v.toString();
    // The length test comes first because t[4], t[7] and the later substr calls need those
    // characters to exist. "2024-03-05 00:00:00.000" gives 2024, 3 and 5, and is shown as
    // 05.03.2024; the time part is dropped.
    if (!day && t.size() >= 10 && t[4] == '-' && t[7] == '-')
        day = core::DateTime::tryFromDateTime(std::atoi(t.substr(0, 4).c_str()),
                                              std::atoi(t.substr(5, 2).c_str()),
                                              std::atoi(t.substr(8, 2).c_str()), 0, 0, 0, 0);
    // Text that is in neither form is shown as it came, so an unexpected value stays visible
    // instead of turning into a wrong day.
    if (!day) return qs(t);
    return qs(core::FormatDateTime("dd.mm.yyyy", *day, textbank::displayFormats()));
}

}  // namespace

// Builds the page once, with empty labels and no query; the values arrive through LoadSysuser and
// QSysuserAfterOpen when the page is first shown. The tab goes in at index 1, but the code finds
// it later by its widget, so moving it would not break the lazy load.
void TFOCEmp_2::buildLoginPage() {
    tabSheetLogin_ = new QWidget;
    tabSheetLogin_->setObjectName("TabSheetLogin");
    MainPageControl()->insertTab(1, tabSheetLogin_, qs(texts::rstrStaffLoginPage));
    auto* row = new QHBoxLayout(tabSheetLogin_);

    auto* left = new QVBoxLayout;
    auto* box = new QGroupBox(tabSheetLogin_);
    box->setObjectName("gbLogin");
    auto* form = new QFormLayout(box);
    // Adds one caption and value row and returns the value label, which stays empty until
    // QSysuserAfterOpen fills it. The text can be selected with the mouse, for copying a login.
    auto value = [&](const char* name, const textbank::NamedText& caption) {
        auto* label = new QLabel(box);
        label->setObjectName(name);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(qs(caption), label);
        return label;
    };
    lblLogin_ = value("lblLogin", texts::rstrStaffLoginLabel);
    lblDateIn_ = value("lblDateIn", texts::rstrStaffLoginCreated);
    lblAccess_ = value("lblAccessType", texts::rstrStaffAccessType);
    lblState_ = value("lblState", texts::rstrStaffLoginState);
    chkAdmin_ = new QCheckBox(qs(texts::rstrStaffAdministrator), box);
    chkAdmin_->setObjectName("chkAdmin");
    // Shown, not edited: the dialog changes it.
    chkAdmin_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignoring the mouse stops clicks only; without focus the space bar cannot toggle the box
    // either. It stays enabled, so it is not drawn greyed out.
    chkAdmin_->setFocusPolicy(Qt::NoFocus);
    form->addRow(chkAdmin_);
    left->addWidget(box);

    auto* buttons = new QHBoxLayout;
    // Makes a button whose handler runs as an operation of the window, which is what ties the
    // several server calls of one handler together.
    auto button = [&](const char* name, const textbank::NamedText& caption,
                      std::function<void()> handler) {
        QPushButton* b =
            framework::operationButton(*this, tabSheetLogin_, name, std::move(handler));
        b->setText(qs(caption));
        buttons->addWidget(b);
        return b;
    };
    bitBtn8_ = button("BitBtn8", texts::rstrStaffAddLogin, [this] { AddLogin(); });
    bitBtn9_ = button("BitBtn9", texts::rstrStaffChangeLogin, [this] { ChangeLogin(); });
    // The caption set here is only a start: QSysuserAfterOpen changes it to the action that fits
    // the login's state, and LockLogin builds its question from it.
    bitBtn10_ = button("BitBtn10", textbank::rstr_to_Open, [this] { LockLogin(); });
    left->addLayout(buttons);
    btnHistory_ = framework::operationButton(*this, tabSheetLogin_, "btnUserHistory",
                                             [this] { ShowLoginHistory(); });
    btnHistory_->setText(qs(texts::rstrStaffLoginHistory));
    left->addWidget(btnHistory_);
    left->addStretch(1);
    row->addLayout(left);
    // The menu the login's access type gets.
    menuView_ = new MenuConfigView(tabSheetLogin_);
    row->addWidget(menuView_, 1);

    // Connected last, because the handler uses menuView_ and the tab inserted above could
    // otherwise raise the signal before the view exists.
    QObject::connect(MainPageControl(), &QTabWidget::currentChanged, this, [this](int) {
        runAction("TFOCEmp_2.MainPageControlChange", [this] { MainPageControlChange(); });
    });
}

// Returns 0 when the staff list is closed or empty, and the rest of the page reads 0 as "no
// member".
std::int64_t TFOCEmp_2::currentMember() const {
    const data::DataSet& ds = *OraQuery1();
    if (!ds.active() || ds.isEmpty()) return 0;
    return ds.fieldByName("ID_CHELOVEKA").value().toInt64();
}

// A filled DATA_UVOLNENIYA is enough; the date is not compared with today, so a future one counts
// as well.
bool TFOCEmp_2::currentDismissed() const {
    const data::DataSet& ds = *OraQuery1();
    return ds.active() && !ds.isEmpty() && !ds.fieldByName("DATA_UVOLNENIYA").value().isNull();
}

// Reads a column of the loaded login row. With nothing loaded or no row found it gives an empty
// value, so callers need only test isNull and never touch a missing row.
core::Variant TFOCEmp_2::sysuser(const char* field) const {
    if (!sysuser_ || sysuser_->empty()) return {};
    return sysuser_->value(0, field);
}

// Reads the login only when its page is in front and the loaded row belongs to someone else. After
// a load for member 12, leaving the page and coming back on 12 runs no query; coming back on 15
// does.
void TFOCEmp_2::MainPageControlChange() {
    if (MainPageControl()->currentWidget() == tabSheetLogin_ &&
        (sysuserPid_.isNull() || sysuserPid_.toInt64() != currentMember()))
        LoadSysuser();
    menuView_->resetSelection();
}

// Replaces the loaded row with the current member's and redraws the page. The empty row set and
// the new sysuserPid_ are stored first, so even without a session or a member the previous
// member's login is no longer shown.
void TFOCEmp_2::LoadSysuser() {
    sysuser_ = std::make_unique<db::RowSet>();
    sysuserPid_ = core::Variant(currentMember());
    if (GetSessionQuietly() && currentMember() != 0) {
        db::Query q(GetSession(), nullptr, "QSysuser");
        q.setSql(
            "SELECT ID, LOGIN, ACCESSLIST, NAME, DATEIN, STATE, N_STATE, ADMIN, FORCE_PASS_CHANGE\n"
            "  FROM &SHEMA.V_SYSUSERS_2\n WHERE ID = :PID");
        q.setSchema(GetShema());
        q.setParam("PID", sysuserPid_);
        q.open();
        *sysuser_ = q.rows();
    }
    // Called whether or not the query ran: with no row it blanks the labels and turns the buttons
    // off.
    QSysuserAfterOpen();
    if (GetSessionQuietly()) {
        menuView_->setDatabase(GetSession(), GetShema());
        const core::Variant access = sysuser("ACCESSLIST");
        // A member without an access type is passed on as 0, so the view is not left on the type
        // of the member shown before.
        menuView_->LoadMenuConfig(access.isNull() ? 0 : access.toInt64());
    }
}

// Puts the loaded row on the page and decides which buttons work, from the row, the person's
// rights and the number of open administrators. It relies on LoadSysuser having set sysuser_ for
// the current member.
void TFOCEmp_2::QSysuserAfterOpen() {
    lblLogin_->setText(qs(sysuser("LOGIN").toString()));
    lblDateIn_->setText(dayText(sysuser("DATEIN")));
    lblAccess_->setText(qs(sysuser("NAME").toString()));
    lblState_->setText(qs(sysuser("N_STATE").toString()));
    chkAdmin_->setChecked(!sysuser("ADMIN").isNull() && sysuser("ADMIN").toInt64() == 1);

    // The administrators whose logins are open (oqSysUsersList).
    std::int64_t openAdmins = 0;
    // Without a session the count stays 0, which keeps the lock button off for an open
    // administrator login.
    if (GetSessionQuietly())
        openAdmins = GetSession()
                         ->scalar("SELECT COUNT(*) FROM " + GetShema() +
                                  ".V_SYSUSERS WHERE ADMIN = 1 AND STATE = 1")
                         .toInt64();
    // Everything starts disabled, so each early return below leaves the buttons off without
    // further work.
    for (QPushButton* b : {bitBtn8_, bitBtn9_, bitBtn10_}) b->setEnabled(false);
    btnHistory_->setEnabled(currentMember() != 0);
    if (currentMember() == 0) return;
    const bool hasLogin = !sysuser("LOGIN").isNull();
    // A dismissed member gets no new login where staff are kept elsewhere.
    bitBtn8_->setEnabled(!hasLogin && canAddLogin_ && (employeesManaged_ || !currentDismissed()));
    if (!hasLogin) return;
    const bool open = sysuser("STATE").toInt64() == 1;
    // The caption names the action, not the state: an open login (STATE 1) offers closing, any
    // other offers opening.
    bitBtn10_->setText(qs(textbank::text(open ? textbank::rstr_to_Close : textbank::rstr_to_Open)));
    bitBtn9_->setEnabled(canEditLogin_);
    // The last open administrator login is never locked; a locked one may be opened.
    const bool admin = !sysuser("ADMIN").isNull() && sysuser("ADMIN").toInt64() != 0;
    // An open login with ADMIN 1 is itself in the count, hence "more than 1": with 1 it is the
    // last and stays open, with 2 it can be closed.
    if (admin && open)
        bitBtn10_->setEnabled(openAdmins > 1 && canLockLogin_);
    else
        bitBtn10_->setEnabled(canLockLogin_);
}

// Gives the current member a first login. A login new to the database takes CREATE_USER, then
// INS_SYSUSER. An existing one skips CREATE_USER, and gets ALTER_USER after INS_SYSUSER only when
// its password is to be replaced.
void TFOCEmp_2::AddLogin() {
    // The member may have changed since the last load, and the check below must see this member's
    // row. The sysuser_ test stands first so that sysuserPid_ is not read before anything was
    // loaded.
    if (!sysuser_ || sysuserPid_.toInt64() != currentMember()) LoadSysuser();
    if (!sysuser("LOGIN").isNull()) {
        ShowMsgKind(textbank::text(texts::rstr_LoginAlreadyExists) + " (\"" +
                        sysuser("LOGIN").toString() + "\")",
                    core::MessageKind::Notification);
        return;
    }
    std::unique_ptr<TFLogin> dlg(
        framework::TDlgBaseForm::CreateDlg<TFLogin>(this, GetSession(), GetShema(), false, 0));
    dlg->chkChangePass()->setChecked(true);
    dlg->AddMode = true;
    // Up to here nothing was sent to change the server, so cancelling needs no undoing.
    if (dlg->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    const std::int64_t id = currentMember();
    const std::int64_t admin = dlg->CheckBox1()->isChecked() ? 1 : 0;
    const std::int64_t force = dlg->chbChangePassNextTime()->isChecked() ? 1 : 0;
    if (!dlg->ExistingLogin) pacEmp_->execProc("CREATE_USER", {dlg->login(), dlg->password()});
    pacEmp_->execProc("INS_SYSUSER", {id, dlg->login(), dlg->accessId(), admin, force});
    if (dlg->ExistingLogin && !dlg->KeepPassword)
        pacEmp_->execProc("ALTER_USER", {id, dlg->login(), dlg->password(), force});
    // Reads the row back, so labels, menu and buttons follow what the server now holds.
    LoadSysuser();
}

// Opens the dialog with the stored values and sends only the calls that the differences need. The
// loaded row serves as the "before" side of the comparison, so it must not be reloaded until the
// last call is made.
void TFOCEmp_2::ChangeLogin() {
    if (!sysuser_ || sysuserPid_.toInt64() != currentMember()) LoadSysuser();
    if (sysuser("LOGIN").isNull()) return;
    std::unique_ptr<TFLogin> dlg(
        framework::TDlgBaseForm::CreateDlg<TFLogin>(this, GetSession(), GetShema(), false, 0));
    dlg->EditMode = true;
    dlg->SysuserId = sysuser("ID");
    const std::string oldLogin = sysuser("LOGIN").toString();
    dlg->OldLogin = oldLogin;
    dlg->cbLogin()->setEditText(qs(oldLogin));
    // Without this right the login and password are fixed, while the access type and the two flags
    // can still be changed.
    if (!canChangeLogin_) {
        dlg->cbLogin()->setEnabled(false);
        dlg->chkChangePass()->setChecked(false);
        dlg->chkChangePass()->setEnabled(false);
    }
    dlg->setAccessId(sysuser("ACCESSLIST"));
    // A null flag is read as 0, so a box left unticked on such a row does not count as a change.
    const std::int64_t storedAdmin = sysuser("ADMIN").isNull() ? 0 : sysuser("ADMIN").toInt64();
    const std::int64_t oldForce =
        sysuser("FORCE_PASS_CHANGE").isNull() ? 0 : sysuser("FORCE_PASS_CHANGE").toInt64();
    dlg->CheckBox1()->setChecked(storedAdmin == 1);
    dlg->chbChangePassNextTime()->setChecked(oldForce == 1);
    dlg->AddMode = false;
    if (dlg->ShowModal() != framework::TDlgBaseForm::kResultOk) return;

    const std::int64_t id = currentMember();
    const std::string login = dlg->login();
    const std::int64_t admin = dlg->CheckBox1()->isChecked() ? 1 : 0;
    const std::int64_t force = dlg->chbChangePassNextTime()->isChecked() ? 1 : 0;
    const core::Variant access = dlg->accessId();
    if (!dlg->ExistingLogin) pacEmp_->execProc("CREATE_USER", {login, dlg->password()});
    // A new login is entered with the stored administrator flag, not the dialog's. If the flag
    // went from 0 to 1, this call passes 0 and UPD_SYSUSER below passes 1.
    if (login != oldLogin)
        pacEmp_->execProc("INS_SYSUSER", {id, login, access, storedAdmin, force});
    if (dlg->ExistingLogin && !dlg->KeepPassword)
        pacEmp_->execProc("ALTER_USER", {id, login, dlg->password(), std::int64_t(0)});
    const core::Variant oldAccess = sysuser("ACCESSLIST");
    // Whether each side is null is compared first, so toInt64 runs only when both hold a number.
    // Null against 5 is a change, 5 against 5 and null against null are not.
    const bool accessChanged = access.isNull() != oldAccess.isNull() ||
                               (!access.isNull() && access.toInt64() != oldAccess.toInt64());
    // One call carries all three values, and OK with none of them changed sends no update.
    if (accessChanged || storedAdmin != admin || oldForce != force)
        pacEmp_->execProc("UPD_SYSUSER", {id, access, admin, force});
    LoadSysuser();
}

// Closes an open login or opens a closed one, after a question.
void TFOCEmp_2::LockLogin() {
    if (!sysuser_ || sysuserPid_.toInt64() != currentMember()) LoadSysuser();
    if (sysuser("LOGIN").isNull()) return;
    // Where staff are kept elsewhere, a dismissed member's login is neither opened nor closed
    // here.
    if (!employeesManaged_ && currentDismissed()) return;
    // The question reuses the button's caption, so both name the same action; a reload above has
    // already brought the caption in line with the row.
    const std::string question = bitBtn10_->text().toStdString() + " " +
                                 core::lowerCase(textbank::text(texts::rstr_Access)) + "?";
    if (!Confirm(question)) return;
    const bool open = sysuser("STATE").toInt64() == 1;
    // The new state is the opposite of the loaded one and goes as text: STATE 1 sends "0",
    // anything else sends "1".
    pacEmp_->execProc("CHANGE_STATE", {currentMember(), sysuser("LOGIN"), open ? "0" : "1"});
    LoadSysuser();
}

// Needs only the member's number, not the loaded login row, so it does not reload and also works
// for a member without a login.
void TFOCEmp_2::ShowLoginHistory() {
    if (currentMember() == 0) return;
    ShowEmployeLoginHistory(GetSession(), GetShema(), currentMember());
}

}  // namespace staffbook
