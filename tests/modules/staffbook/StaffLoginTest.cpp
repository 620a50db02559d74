// The staff window's logins, on both servers: the login dialog's checks, giving, changing,
// locking and opening a login through the window as a person does, the last administrator, the
// history, and an action that fails half-way leaving nothing behind. The accounts these tests
// create are named for them alone (the database server's roles outlive a test's database).
#include "StaffTestSupport.h"

#include "db/DatabaseError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using stafftest::ModalScript;

// The tests type this name in lower case and look for it in upper case, so a match also shows that
// the window folds the case.
constexpr const char* kNewLogin = "KLERK_NEW";
constexpr const char* kPassword = "Klerk-password-1";

// Fixture for the login tests. loginPage opens the window on a member, a ModalScript plays the
// person in the modal dialogs, and login, accounts and history read the outcome back through
// session_, so the checks rest on stored rows as well as on what the window shows.
class StaffLogins : public stafftest::StaffTest {
protected:
    // The logins go first, before the base builds its state: a run that broke off before TearDown
    // may have left them on the server, and a leftover KLERK_NEW would be an existing account to
    // the dialog instead of a new one.
    void SetUp() override {
        dropLogins();
        StaffTest::SetUp();
    }
    // The reverse order of SetUp: the base takes its state down before the accounts are dropped.
    void TearDown() override {
        StaffTest::TearDown();
        dropLogins();
    }
    // Runs before anything has been granted, so it also meets names that do not exist. A test that
    // creates an account under another name must add it to this list, or the account outlives the
    // test.
    static void dropLogins() {
        for (const char* login : {kNewLogin, "KLERK_FAIL"}) testserver::dropLogin(login);
    }

    // The window on the login page of member `id`.
    Window* loginPage(std::int64_t id, const std::string& mode = {}) {
        Window* window = openStaff(mode);
        // Null goes back to the caller because the ASSERT macros cannot be used in a function that
        // returns a value; each test asserts on the result itself.
        if (!window) return nullptr;
        // Making the row current is what selects the member; the buttons and labels of the login
        // page follow the current row.
        grid(window)->setCurrentIndex(grid(window)->model()->index(rowOf(window, id), 1));
        window->MainPageControl()->setCurrentWidget(child<QWidget>(window, "TabSheetLogin"));
        return window;
    }
    // Replaces the text of a field by typing. A combo box is tried first, since the login field is
    // one and its text sits in an inner line edit; any other name falls through to a plain line
    // edit.
    static void type(QWidget* dlg, const char* name, const QString& text) {
        if (auto* combo = dlg->findChild<QComboBox*>(name)) {
            combo->setFocus();
            combo->lineEdit()->clear();
            stafftest::typeText(combo->lineEdit(), text);
            return;
        }
        auto* edit = child<QLineEdit>(dlg, name);
        edit->clear();
        stafftest::typeText(edit, text);
    }
    static void chooseAccess(QWidget* dlg, const QString& name) {
        auto* box = child<QComboBox>(dlg, "CBAcsLst");
        // An empty name finds a blank entry or gives -1, which clears the box; either way no
        // access type is chosen. A misspelt name also gives -1, so the names must match the list
        // exactly.
        box->setCurrentIndex(box->findText(name));
    }
    static void ok(QWidget* dlg) {
        QTest::mouseClick(child<QPushButton>(dlg, "OkBtn"), Qt::LeftButton);
    }
    static void cancel(QWidget* dlg) {
        QTest::mouseClick(child<QPushButton>(dlg, "CancelBtn"), Qt::LeftButton);
    }
    // The tests read these columns by position: 0 login, 1 access type, 2 administrator, 3 state
    // (1 open, 0 closed), 4 password change at the next logon. A member without a login gives an
    // empty set, so check the size before taking row 0.
    db::RowSet login(std::int64_t id) {
        return session_.fetch(
            "SELECT LOGIN, ACCESSLIST, ADMIN, STATE, FORCE_PASS_CHANGE FROM V_SYSUSERS_2 WHERE ID "
            "= :ID",
            {{"ID", id}});
    }
    // Counts the account itself, apart from its registration to a member, which login() reads. A
    // grant makes both, so a failed one has to be checked on both sides.
    std::int64_t accounts(const char* login) {
        return session_.scalar("SELECT COUNT(*) FROM V_ORAUSERS WHERE LOGIN = :L", {{"L", login}})
            .toInt64();
    }
    // Ordered by ID so that a test can compare the whole sequence; an operation too many, missing
    // or out of place then fails it.
    std::vector<std::string> history(std::int64_t id) {
        std::vector<std::string> ops;
        db::RowSet rows = session_.fetch(
            "SELECT OPERATION FROM V_ZOLV_EMPLOYE_LOGIN_HISTORY WHERE EMPL_ID = :ID ORDER BY ID",
            {{"ID", id}});
        for (std::size_t i = 0; i < rows.size(); ++i) ops.push_back(rows.row(i)[0].toString());
        return ops;
    }
    // Whether the login may log in with the password, as the launcher would.
    bool canLogIn(const char* login, const char* password) {
        // A session of its own leaves session_ and any transaction open on it untouched. Any
        // DatabaseError counts as a refusal, whatever its cause, while other exceptions go on to
        // fail the test.
        db::Session other;
        try {
            other.connect(as(login, password));
            return true;
        } catch (const db::DatabaseError&) {
            return false;
        }
    }
    // Gives member `id` the new login with a password (the dialog as a person fills it in).
    void grantNewLogin(Window* window, bool admin = false) {
        // The dialog is modal, so the click below does not return until it closes; what is to be
        // done in it must be queued beforehand.
        ModalScript script;
        script.then("TFLogin", [admin](QWidget* dlg) {
            type(dlg, "cbLogin", QString::fromUtf8(kNewLogin).toLower());
            // A name that is no existing account needs a password, so the box is ticked and cannot
            // be unticked. This is checked after typing the login, because the typed name decides
            // it.
            EXPECT_FALSE(child<QCheckBox>(dlg, "chkChangePass")->isEnabled());
            EXPECT_TRUE(child<QCheckBox>(dlg, "chkChangePass")->isChecked());
            type(dlg, "Edit2", kPassword);
            type(dlg, "Edit3", kPassword);
            chooseAccess(dlg, "Операторы");
            child<QCheckBox>(dlg, "CheckBox1")->setChecked(admin);
            ok(dlg);
        });
        click(window, "BitBtn8");
        // Without this check a dialog that never opened would go unnoticed, as the expectations
        // inside the step would simply not run.
        EXPECT_TRUE(script.done());
    }
};

TEST_F(StaffLogins, TheDialogRefusesWhatCannotBeALogin) {
    Window* window = loginPage(5);
    ASSERT_TRUE(window);
    // Member 5 has no login yet, so one can be given (BitBtn8) but there is none to change
    // (BitBtn9).
    EXPECT_TRUE(child<QPushButton>(window, "BitBtn8")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(window, "BitBtn9")->isEnabled());
    struct Case {
        QString login, password, confirm;
        bool access;
        std::string message, caption;
    };
    const std::string registration = "Ошибка регистрации", notice = "Уведомление";
    const std::string syntax =
        "Логин должен начинаться с латинской буквы, содержать только "
        "латинские буквы, цифры, \"_\", \"$\", \"#\", быть не длиннее 30 "
        "символов и не совпадать с зарезервированным словом";
    // Most rows break one rule and keep the other fields valid, so the message can only come from
    // that rule. The 31 letters are one over the limit of 30, and "system" shows that case does
    // not matter. AUDITOR and OPERATOR have no password, yet the complaint is about the login. The
    // CLERK row without access type and password breaks two rules and expects both in one message,
    // each after a \r.
    const Case cases[] = {
        {"SYS", kPassword, kPassword, true, "Системного пользователя выбрать нельзя", registration},
        {"system", kPassword, kPassword, true, "Системного пользователя выбрать нельзя",
         registration},
        {"AUDITOR", "", "", true, "Выбранный пользователь заблокирован", registration},
        {"OPERATOR", "", "", true, "Этот логин уже зарегистрирован за другим сотрудником",
         registration},
        {"1CLERK", kPassword, kPassword, true, syntax, notice},
        {"NEW CLERK", kPassword, kPassword, true, syntax, notice},
        {"select", kPassword, kPassword, true, syntax, notice},
        {QString(31, 'A'), kPassword, kPassword, true, syntax, notice},
        {QStringLiteral("ПЕТРОВ"), kPassword, kPassword, true, syntax, notice},
        {"CLERK", "", "", false, "\rНе задан тип допуска\rНе задан пароль", notice},
        {"CLERK", "one-password", "another-one", true, "\rПароль и подтверждение не совпадают",
         notice},
    };
    // A refusal brings the dialog up again, so one click is answered by twelve steps: the eleven
    // cases and a last one that cancels. The steps hold references into the cases array, which
    // must outlive the script.
    ModalScript script;
    for (const Case& c : cases)
        script.then("TFLogin", [&c](QWidget* dlg) {
            type(dlg, "cbLogin", c.login);
            type(dlg, "Edit2", c.password);
            type(dlg, "Edit3", c.confirm);
            chooseAccess(dlg, c.access ? "Операторы" : "");
            ok(dlg);
        });
    // Cancelling ends the chain; another refused OK would open the dialog once more with no step
    // left to answer it.
    script.then("TFLogin", [](QWidget* dlg) {
        picture(dlg, "staffbook-login.png");
        cancel(dlg);
    });
    click(window, "BitBtn8");
    EXPECT_TRUE(script.done());

    // Asserted, not expected, because the loop below indexes the messages by case number.
    ASSERT_EQ(messages().messages.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].login.toStdString());
        EXPECT_EQ(messages().messages[i].text, cases[i].message);
        EXPECT_EQ(messages().messages[i].caption, cases[i].caption);
    }
    // None of the refusals may have written anything: no registration, no account and no
    // transaction left open.
    EXPECT_TRUE(login(5).empty());
    EXPECT_EQ(accounts("CLERK"), 0);
    EXPECT_FALSE(session_.inTransaction());
}

TEST_F(StaffLogins, GivesANewLoginThatLogsInAndIsInTheHistory) {
    Window* window = loginPage(5);
    ASSERT_TRUE(window);
    picture(window, "staffbook-logins.png");
    grantNewLogin(window);
    // The streamed text is evaluated only if the expectation fails, so at(0) is reached only when
    // there is a message.
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.at(0).text;
    db::RowSet row = login(5);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row.row(0)[0].toString(), kNewLogin);
    // Access type 2 is the "Операторы" chosen in the dialog; the next two values are no
    // administrator right and an open state.
    EXPECT_EQ(row.row(0)[1].toInt64(), 2);
    EXPECT_EQ(row.row(0)[2].toInt64(), 0);
    EXPECT_EQ(row.row(0)[3].toInt64(), 1);
    EXPECT_FALSE(session_.inTransaction());
    EXPECT_EQ(child<QLabel>(window, "lblLogin")->text(), kNewLogin);
    EXPECT_EQ(child<QLabel>(window, "lblState")->text(), "Открыт");
    EXPECT_EQ(child<QLabel>(window, "lblAccessType")->text(), "Операторы");
    EXPECT_FALSE(child<QPushButton>(window, "BitBtn8")->isEnabled());
    EXPECT_EQ(history(5), std::vector<std::string>{"Создание доступа"});
    EXPECT_TRUE(canLogIn(kNewLogin, kPassword));

    // A second login for the same member is refused before the dialog opens.
    window->findChild<QPushButton*>("BitBtn8")->setEnabled(true);
    // The button was forced on just above, so the refusal comes from the click's own check and not
    // from the disabled button. No dialog step is queued because none should open.
    click(window, "BitBtn8");
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(messages().messages[0].text,
              std::string("Логин уже существует (\"") + kNewLogin + "\")");
}

TEST_F(StaffLogins, AFreeAccountIsGivenWithoutCreatingOneOrTouchingItsPassword) {
    Window* window = loginPage(5);
    ASSERT_TRUE(window);
    ModalScript script;
    script.then("TFLogin", [](QWidget* dlg) {
        auto* logins = child<QComboBox>(dlg, "cbLogin");
        // KASSIR is an account on the server that no member holds, which is why it is offered.
        EXPECT_GE(logins->findText("KASSIR"), 0);
        EXPECT_LT(logins->findText("AUDITOR"), 0);   // locked
        EXPECT_LT(logins->findText("OPERATOR"), 0);  // a system user already
        logins->setCurrentIndex(logins->findText("KASSIR"));
        // For an existing account a new password is optional: the box starts unticked and the
        // password fields stay disabled until it is ticked.
        EXPECT_TRUE(child<QCheckBox>(dlg, "chkChangePass")->isEnabled());
        EXPECT_FALSE(child<QCheckBox>(dlg, "chkChangePass")->isChecked());
        EXPECT_FALSE(child<QLineEdit>(dlg, "Edit2")->isEnabled());
        chooseAccess(dlg, "Администраторы");
        ok(dlg);
    });
    click(window, "BitBtn8");
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(messages().messages.empty());
    ASSERT_EQ(login(5).size(), 1u);
    EXPECT_EQ(login(5).row(0)[0].toString(), "KASSIR");
    // Still one account, and the login below works with the password it had before: the grant only
    // registered it.
    EXPECT_EQ(accounts("KASSIR"), 1);
    EXPECT_TRUE(canLogIn("KASSIR", schematest::kUserPassword));
}

TEST_F(StaffLogins, ChangesOnlyWhatWasChanged) {
    Window* window = loginPage(5);
    ASSERT_TRUE(window);
    grantNewLogin(window);
    const std::vector<std::string> granted{"Создание доступа"};
    ASSERT_EQ(history(5), granted);

    // Nothing changed: no call, the login stays as it was.
    ModalScript script;
    script.then("TFLogin", [](QWidget* dlg) {
        EXPECT_EQ(child<QComboBox>(dlg, "cbLogin")->currentText(), kNewLogin);
        EXPECT_FALSE(child<QCheckBox>(dlg, "chkChangePass")->isChecked());
        ok(dlg);
    });
    click(window, "BitBtn9");
    // An unchanged history is the proof that OK without changes made no call, since each real
    // change adds an entry.
    EXPECT_EQ(history(5), granted);

    // The administrator flag and the change at the next logon: the flags alone.
    script.then("TFLogin", [](QWidget* dlg) {
        child<QCheckBox>(dlg, "CheckBox1")->setChecked(true);
        child<QCheckBox>(dlg, "chbChangePassNextTime")->setChecked(true);
        ok(dlg);
    });
    click(window, "BitBtn9");
    ASSERT_EQ(login(5).size(), 1u);
    EXPECT_EQ(login(5).row(0)[2].toInt64(), 1);
    EXPECT_EQ(login(5).row(0)[4].toInt64(), 1);
    // Changing the flags must leave the password alone, even with a change demanded at the next
    // logon.
    EXPECT_TRUE(canLogIn(kNewLogin, kPassword));

    // A new password, after the question.
    script.then("TFLogin", [](QWidget* dlg) {
        child<QCheckBox>(dlg, "chkChangePass")->setChecked(true);
        type(dlg, "Edit2", "Klerk-password-2");
        type(dlg, "Edit3", "Klerk-password-2");
        ok(dlg);
    });
    // The answer is queued before the click because the question is asked while the click is still
    // running.
    messages().answers.push_back(true);
    click(window, "BitBtn9");
    EXPECT_TRUE(script.done());
    // One question over all three visits to the dialog: only the password change asks.
    ASSERT_EQ(messages().questions.size(), 1u);
    EXPECT_EQ(messages().questions[0].text, "Сменить пароль пользователя на новый?");
    // One entry per real change: the untouched OK left none, and the new password is recorded
    // without a second "Изменение доступа".
    EXPECT_EQ(history(5),
              (std::vector<std::string>{"Создание доступа", "Изменение доступа", "Смена пароля"}));
    EXPECT_TRUE(canLogIn(kNewLogin, "Klerk-password-2"));
    EXPECT_FALSE(canLogIn(kNewLogin, kPassword));
    EXPECT_TRUE(messages().messages.empty());
}

TEST_F(StaffLogins, TheLastOpenAdministratorKeepsTheFlagAndCannotBeLocked) {
    Window* window = loginPage(1);
    ASSERT_TRUE(window);
    EXPECT_EQ(child<QPushButton>(window, "BitBtn10")->text(), "Закрыть");
    // Member 1 is the only open administrator, so the lock button is off from the start.
    EXPECT_FALSE(child<QPushButton>(window, "BitBtn10")->isEnabled());
    ModalScript script;
    script.then("TFLogin", [](QWidget* dlg) {
        child<QCheckBox>(dlg, "CheckBox1")->setChecked(false);
        ok(dlg);
    });
    // After the refusal the dialog comes back with the flag ticked again, not as the person left
    // it.
    script.then("TFLogin", [](QWidget* dlg) {
        EXPECT_TRUE(child<QCheckBox>(dlg, "CheckBox1")->isChecked());
        cancel(dlg);
    });
    click(window, "BitBtn9");
    EXPECT_TRUE(script.done());
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(messages().messages[0].text,
              "Это единственный администратор: право администратора снять нельзя");
    EXPECT_EQ(login(1).row(0)[2].toInt64(), 1);

    // With a second administrator, the first may be locked and opened again.
    grid(window)->setCurrentIndex(grid(window)->model()->index(rowOf(window, 5), 1));
    grantNewLogin(window, true);
    grid(window)->setCurrentIndex(grid(window)->model()->index(rowOf(window, 5), 1));
    messages().answers.push_back(true);
    // Closes member 5, who has just become the second administrator; this is allowed because
    // member 1 remains open.
    click(window, "BitBtn10");
    ASSERT_EQ(messages().questions.size(), 1u);
    EXPECT_EQ(messages().questions[0].text, "Закрыть доступ?");
    EXPECT_EQ(login(5).row(0)[3].toInt64(), 0);
    EXPECT_FALSE(canLogIn(kNewLogin, kPassword));
    EXPECT_EQ(child<QPushButton>(window, "BitBtn10")->text(), "Открыть");
    // The other one is now the last open administrator again.
    grid(window)->setCurrentIndex(grid(window)->model()->index(rowOf(window, 1), 1));
    // A closed administrator does not count: with member 5 locked, member 1 is again the last one
    // and cannot be locked.
    EXPECT_FALSE(child<QPushButton>(window, "BitBtn10")->isEnabled());

    grid(window)->setCurrentIndex(grid(window)->model()->index(rowOf(window, 5), 1));
    // The rule limits closing only, so a locked administrator can still be opened.
    EXPECT_TRUE(child<QPushButton>(window, "BitBtn10")->isEnabled());
    click(window, "BitBtn10");  // answered No
    // With no answer queued the question counts as declined, and the state stays 0.
    EXPECT_EQ(login(5).row(0)[3].toInt64(), 0);
    messages().answers.push_back(true);
    click(window, "BitBtn10");
    EXPECT_EQ(login(5).row(0)[3].toInt64(), 1);
    EXPECT_TRUE(canLogIn(kNewLogin, kPassword));
    // The declined attempt to open has left no entry.
    EXPECT_EQ(history(5),
              (std::vector<std::string>{"Создание доступа", "Блокирование", "Разблокирование"}));
}

TEST_F(StaffLogins, AGrantThatFailsHalfWayLeavesNoAccountAndOthersWorkPending) {
    Window* window = loginPage(5);
    ASSERT_TRUE(window);
    // The member goes behind the window's back, so registering the login fails after its
    // account was made; another window's change waits uncommitted meanwhile.
    session_.execute("DELETE FROM EMPLOYEE WHERE ID_CHELOVEKA = 5");
    // Committed on its own, so that the transaction found open at the end can only be that of the
    // PARAM update, and the final rollback undoes nothing else.
    session_.commit();
    session_.execute("UPDATE PARAM SET VALUE = 'pending' WHERE NAME = 'EMAIL_SUBJECT'");
    ModalScript script;
    script.then("TFLogin", [](QWidget* dlg) {
        type(dlg, "cbLogin", "KLERK_FAIL");
        type(dlg, "Edit2", kPassword);
        type(dlg, "Edit3", kPassword);
        chooseAccess(dlg, "Операторы");
        ok(dlg);
    });
    click(window, "BitBtn8");
    EXPECT_TRUE(script.done());
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_NE(messages().messages[0].text.find("not found"), std::string::npos)
        << messages().messages[0].text;
    // The account was made before the registration failed, so its absence shows that the grant
    // undid its own first step.
    EXPECT_EQ(accounts("KLERK_FAIL"), 0);
    EXPECT_TRUE(login(5).empty());
    // The clean-up must neither commit nor roll back the work waiting on session_: the transaction
    // is still open and still holds the pending value.
    EXPECT_TRUE(session_.inTransaction());
    EXPECT_EQ(session_.scalar("SELECT VALUE FROM PARAM WHERE NAME = 'EMAIL_SUBJECT'").toString(),
              "pending");
    session_.rollback();
    EXPECT_FALSE(canLogIn("KLERK_FAIL", kPassword));
}

TEST_F(StaffLogins, TheHistoryListsTheMembersLoginChanges) {
    Window* window = loginPage(4);
    ASSERT_TRUE(window);
    // Member 4's login is already locked in the test data, so the button offers to open it, in
    // line with the second history entry below.
    EXPECT_EQ(child<QPushButton>(window, "BitBtn10")->text(), "Открыть");
    ModalScript script;
    script.then("TEmployeLoginHistory", [this](QWidget* dlg) {
        auto* view = child<QTableView>(dlg, "dbgMain");
        EXPECT_EQ(view->model()->rowCount(), 2);
        EXPECT_EQ(gridText(view, 0, "Операция"), "Создание доступа");
        EXPECT_EQ(gridText(view, 1, "Операция"), "Блокирование");
        EXPECT_EQ(gridText(view, 1, "Дата операции"), "29.02.2024 18:30:00");
        EXPECT_EQ(gridText(view, 1, "[№ Оператора] Фамилия И.О."), "[1] Иванов И.И.");
        EXPECT_EQ(gridText(view, 1, "[№ Пользователя] Фамилия И.О."), "[4] Смирнов Г.Р.");
        EXPECT_EQ(gridText(view, 1, "Состояние"), "Закрыт");
        EXPECT_EQ(gridText(view, 1, "Администратор"), "-");
        // Only the captioned columns show; the view's raw ones stay hidden.
        QStringList titles;
        // Collects the captions of the visible columns from left to right, so the comparison
        // covers both which columns show and their order.
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (!view->isColumnHidden(c))
                titles << view->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{"Дата операции", "Операция", "Логин", "Состояние",
                                       "Тип допуска", "[№ Оператора] Фамилия И.О.",
                                       "[№ Пользователя] Фамилия И.О.", "Администратор"}));
        picture(dlg, "staffbook-history.png");
        // The history is only for reading, and closing it lets the click that opened it return.
        dlg->close();
    });
    click(window, "btnUserHistory");
    EXPECT_TRUE(script.done());
}

}  // namespace
