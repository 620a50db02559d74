// The staff window opened as the launcher opens it, on a fresh stand-in database: the list and
// its state filter, adding and editing a member through the dialog, the rights and the
// shortcuts it keeps to itself.
#include "StaffTestSupport.h"

#include "StaffRules.h"

#include "framework/LibraryBinding.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using stafftest::ModalScript;

// Needs no window or database: each row is a surname, a first name, a patronymic and the short
// name they must give, all held as UTF-8 strings.
TEST(StaffRules, MakeShortName) {
    struct Case {
        std::string surname, first, patronymic, expected;
    };
    // The lambda runs on the spot so the string can be const. It alternates two Cyrillic letters
    // of two bytes each, so 45 letters take 90 bytes.
    const std::string surname45 = [] {
        std::string s;
        for (int i = 0; i < 45; ++i) s += i % 2 ? "ж" : "Ш";
        return s;
    }();
    // Initials come out in upper case, outer spaces are dropped, and a missing first name lets the
    // patronymic's initial follow the surname directly. In the last row substr counts bytes: 80 of
    // the 90 are exactly 40 whole letters, and no room is left for the initial "И.".
    const Case cases[] = {
        {"Иванов", "пётр", "", "Иванов П."},
        {"  Сидоров ", " анна", "  ёлкина", "Сидоров А. Ё."},
        {"Кузнецов", "", "петрович", "Кузнецов П."},
        {"Smith", "john", "", "Smith J."},
        {"", "", "", ""},
        {surname45, "Иван", "", surname45.substr(0, 80)},
    };
    for (const Case& c : cases) {
        // Names the failing row, since one EXPECT line serves the whole table.
        SCOPED_TRACE(c.surname + "|" + c.first + "|" + c.patronymic);
        EXPECT_EQ(staffbook::MakeShortName(c.surname, c.first, c.patronymic), c.expected);
    }
}

class StaffWindow : public stafftest::StaffTest {
protected:
    // The base fixture is set up first, and the picker folder is set before a test body opens the
    // window. The count of two reports in the list test depends on it.
    void SetUp() override {
        StaffTest::SetUp();
        // The turnover report is offered where its client picker is there.
        framework::Pickerlib().setFolder(TESS_BIN_DIR);
    }
};

TEST_F(StaffWindow, ListsTheStaffAndFiltersByState) {
    auto* window = openStaff();
    ASSERT_TRUE(window);
    picture(window, "staffbook-list.png");
    EXPECT_EQ(rows(window), 6);
    EXPECT_EQ(gridText(grid(window), 0, "[№ Сотрудника] Фамилия И.О."), "[1]  Иванов И.И.");
    // Every member is listed by the surname and initials of the card that opens for it.
    for (int row = 0; row < rows(window); ++row) {
        const QString listed = gridText(grid(window), row, "[№ Сотрудника] Фамилия И.О.");
        // The listed text itself is the search key, so exactly one hit also proves that no two
        // members share a list name.
        const db::RowSet card = session_.fetch(
            "SELECT FAMILIYA, IMYA FROM V_EMPLOYE WHERE NAME = :N", {{"N", listed.toStdString()}});
        ASSERT_EQ(card.size(), 1u) << listed.toStdString();
        const QString surname = QString::fromStdString(card.row(0)[0].toString());
        // left(1) is taken on a QString and not on the std::string, because one byte of UTF-8
        // would be only half a Cyrillic letter.
        const QString initial = QString::fromStdString(card.row(0)[1].toString()).left(1);
        EXPECT_TRUE(listed.contains(surname + " " + initial + ".")) << listed.toStdString();
    }
    EXPECT_EQ(window->windowTitle(), "Персонал");
    // The staff report, and the turnover report drawn light green.
    ASSERT_EQ(window->ReportCount(), 2);
    EXPECT_EQ(window->ReportObject(0)->Guid, "CB4C40D6-E81D-42A7-9FF4-0D0CE2F5D515");
    EXPECT_EQ(window->ReportObject(1)->Guid, "ACDAAF32-3788-4665-8860-C0DF1C7CA582");
    EXPECT_EQ(window->RepItemBox()->item(1)->background().color(), QColor(187, 255, 187));

    struct Case {
        int state;
        std::vector<std::int64_t> ids;
    };
    // States 0 and 1 split the six members into four and two without overlap, and state 2 shows
    // both parts.
    const Case cases[] = {{0, {1, 2, 3, 5}}, {1, {4, 6}}, {2, {1, 2, 3, 4, 5, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Nothing is reset between rows, so each choice must replace the filter before it and not
        // narrow it further.
        QTest::mouseClick(
            window->findChild<QRadioButton*>(QStringLiteral("StateItem%1").arg(c.state)),
            Qt::LeftButton);
        // The count and the lookup of each id together prove the exact set while leaving the order
        // of the rows open.
        ASSERT_EQ(rows(window), int(c.ids.size()));
        for (std::int64_t id : c.ids) EXPECT_GE(rowOf(window, id), 0) << id;
    }

    // The state and the marks narrow the list together.
    QTest::mouseClick(window->findChild<QRadioButton*>("StateItem1"), Qt::LeftButton);
    // With state 1 chosen the list holds members 4 and 6, and the mark goes to its first row,
    // which the lookup below shows to be member 4.
    mark(grid(window), {0});
    QTest::mouseClick(window->findChild<QRadioButton*>("SelectionItem0"), Qt::LeftButton);
    ASSERT_EQ(rows(window), 1);
    EXPECT_EQ(rowOf(window, 4), 0);
    // Member 4 is still the only marked one but does not belong to state 0, so the two filters
    // have nothing in common and the list is empty.
    QTest::mouseClick(window->findChild<QRadioButton*>("StateItem0"), Qt::LeftButton);
    EXPECT_EQ(rows(window), 0);
    EXPECT_TRUE(messages().messages.empty());
}

TEST_F(StaffWindow, TheSchemaAndTheRightsDecideWhatIsShown) {
    // Collects the headers of the columns left visible, because the model keeps a hidden column
    // and its title.
    auto visibleTitles = [&](QWidget* window) {
        QStringList titles;
        QTableView* g = grid(window);
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c))
                titles << g->model()->headerData(c, Qt::Horizontal).toString();
        return titles;
    };
    struct Case {
        bool managed;
        std::string mode;
        bool add, edit, dismissalShown;
    };
    // In the second row only the second digit of the mode is 0 and adding goes. In the third,
    // digits three to seven are 0 and editing goes. The last row has every right, yet with the
    // staff not managed here both buttons are hidden and the dismissal columns appear.
    const Case cases[] = {
        {true, "1111111", true, true, false},
        {true, "1011111", false, true, false},
        {true, "1100000", true, false, false},
        {false, "1111111", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + (c.managed ? " managed" : " kept elsewhere"));
        // Committed before the window is opened, so the window under test starts with this
        // setting.
        setManaged(c.managed);
        auto* window = openStaff(c.mode);
        ASSERT_TRUE(window);
        EXPECT_EQ(child<QPushButton>(window, "btnAddPerson")->isVisible(), c.add);
        EXPECT_EQ(child<QPushButton>(window, "btnUpdPerson")->isVisible(), c.edit);
        const QStringList titles = visibleTitles(window);
        for (const char* t :
             {"Дата увольнения", "Паспортные данные", "Причина увольнения", "Допуск", "Должность"})
            EXPECT_EQ(titles.contains(QString::fromUtf8(t)), c.dismissalShown) << t;
        // A control: this column stays in all four cases, so the absence of the others is not just
        // an empty list of titles.
        EXPECT_TRUE(titles.contains("Адрес"));
        close(window);
    }
}

TEST_F(StaffWindow, AddsAMemberOnlyWhenEveryFieldIsFilledIn) {
    auto* window = openStaff();
    ASSERT_TRUE(window);
    ModalScript script;
    // Steps are queued before the click that opens the dialog, because that click does not return
    // until the dialog is finished with.
    script.then("TInsEditEmpl", [](QWidget* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Добавление сотрудника");
        stafftest::typeText(child<QLineEdit>(dlg, "Edit1"), "Сидоров");
        stafftest::typeText(child<QLineEdit>(dlg, "Edit2"), "пётр");
        // Only spaces: such a field must count as not filled in.
        stafftest::typeText(child<QLineEdit>(dlg, "Edit3"), "   ");
        stafftest::typeText(child<QPlainTextEdit>(dlg, "Memo1"), "г. Самара, ул. Луговая, 9");
        QTest::mouseClick(child<QPushButton>(dlg, "OkBtn"), Qt::LeftButton);
    });
    // Only the patronymic is entered again, so the other three fields must have kept their text
    // through the refusal.
    script.then("TInsEditEmpl", [](QWidget* dlg) {
        picture(dlg, "staffbook-member.png");
        child<QLineEdit>(dlg, "Edit3")->clear();
        stafftest::typeText(child<QLineEdit>(dlg, "Edit3"), "алексеевич");
        QTest::mouseClick(child<QPushButton>(dlg, "OkBtn"), Qt::LeftButton);
    });
    click(window, "btnAddPerson");
    EXPECT_TRUE(script.done());

    // Exactly one warning means the second OK was accepted silently. The assertion also guards the
    // index 0 used next.
    ASSERT_EQ(messages().messages.size(), 1u);
    EXPECT_EQ(messages().messages[0].text, "Все поля должны быть заполнены");
    EXPECT_EQ(messages().messages[0].caption, "Предупреждение");
    ASSERT_EQ(rows(window), 7);
    // The six seeded members hold ids 1 to 6, so the new one is 7, and the list's cursor must have
    // moved to it.
    EXPECT_EQ(current(window), 7);
    EXPECT_EQ(gridText(grid(window), rowOf(window, 7), "[№ Сотрудника] Фамилия И.О."),
              "[7]  Сидоров П. А.");
    db::RowSet row = session_.fetch(
        "SELECT FAMILIYA, IMYA, OTCHESTVO, ADRES FROM V_EMPLOYE WHERE ID_CHELOVEKA = 7");
    ASSERT_EQ(row.size(), 1u);
    // The card keeps the name in lower case as typed; only the short name in the list raises the
    // initial.
    EXPECT_EQ(row.row(0)[1].toString(), "пётр");
    EXPECT_EQ(row.row(0)[2].toString(), "алексеевич");
    EXPECT_EQ(row.row(0)[3].toString(), "г. Самара, ул. Луговая, 9");
    // The dialog must not leave its transaction open on the session.
    EXPECT_FALSE(session_.inTransaction());
}

// A name or an address longer than its column is refused with the field and the lengths named,
// whether typed or pasted; nothing is cut, and what fits is stored whole.
TEST_F(StaffWindow, ATooLongNameOrAddressIsRefusedNotCut) {
    auto* window = openStaff();
    ASSERT_TRUE(window);
    // One letter over the limit of 40.
    const QString surname41 = QString(41, QChar(u'Щ'));
    // The opening text is 11 characters, so with 90 letters the address has 101, one over the
    // limit of 100.
    const QString address101 = QString("г. Самара, ") + QString(90, QChar(u'ж'));
    struct Case {
        const char* field;
        QString text;
        std::string message;
    };
    const Case cases[] = {
        {"Edit1", surname41,
         "Поле \"Фамилия\" вмещает не более 40 знаков, а введено 41. Сократите текст."},
        {"Memo1", address101,
         "Поле \"Адрес\" вмещает не более 100 знаков, а введено 101. Сократите текст."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Messages pile up through the test, and each case expects exactly one of its own.
        messages().messages.clear();
        bool refused = false;
        ModalScript script;
        script.then("TInsEditEmpl", [&](QWidget* dlg) {
            stafftest::typeText(child<QLineEdit>(dlg, "Edit1"), "Сидоров");
            stafftest::typeText(child<QLineEdit>(dlg, "Edit2"), "пётр");
            stafftest::typeText(child<QLineEdit>(dlg, "Edit3"), "алексеевич");
            stafftest::typeText(child<QPlainTextEdit>(dlg, "Memo1"), "г. Самара");
            // Pasted over what was typed.
            if (auto* line = dlg->findChild<QLineEdit*>(c.field)) {
                // With everything selected, insert replaces the old text in one go. It would obey
                // a maximum length set on the field, so the check after it proves the field itself
                // cuts nothing.
                line->selectAll();
                line->insert(c.text);
                EXPECT_EQ(line->text(), c.text) << "kept whole while typed";
            } else {
                child<QPlainTextEdit>(dlg, c.field)->setPlainText(c.text);
            }
            QTest::mouseClick(child<QPushButton>(dlg, "OkBtn"), Qt::LeftButton);
            // Read between the two clicks: still visible after OK means refused, while after
            // Cancel the dialog would be closed either way.
            refused = dlg->isVisible();
            // Without this the refused dialog would stay open and the click on the add button
            // would never return.
            QTest::mouseClick(child<QPushButton>(dlg, "CancelBtn"), Qt::LeftButton);
        });
        click(window, "btnAddPerson");
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(refused);
        ASSERT_EQ(messages().messages.size(), 1u);
        EXPECT_EQ(messages().messages[0].text, c.message);
        EXPECT_EQ(rows(window), 6) << "nothing stored";
    }
    // Exactly the column's length is stored whole.
    ModalScript script;
    // The boundary from the other side: 40 letters of the name, and 11 + 89 = 100 characters of
    // the address.
    script.then("TInsEditEmpl", [&](QWidget* dlg) {
        stafftest::typeText(child<QLineEdit>(dlg, "Edit1"), surname41.left(40));
        stafftest::typeText(child<QLineEdit>(dlg, "Edit2"), "пётр");
        stafftest::typeText(child<QLineEdit>(dlg, "Edit3"), "алексеевич");
        stafftest::typeText(child<QPlainTextEdit>(dlg, "Memo1"), address101.left(100));
        QTest::mouseClick(child<QPushButton>(dlg, "OkBtn"), Qt::LeftButton);
    });
    click(window, "btnAddPerson");
    EXPECT_TRUE(script.done());
    // The id is still 7, so the two refused attempts used up no number.
    db::RowSet row = session_.fetch("SELECT FAMILIYA, ADRES FROM V_EMPLOYE WHERE ID_CHELOVEKA = 7");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(QString::fromStdString(row.row(0)[0].toString()), surname41.left(40));
    EXPECT_EQ(QString::fromStdString(row.row(0)[1].toString()), address101.left(100));
}

TEST_F(StaffWindow, EditsTheCurrentMemberAndCancelChangesNothing) {
    auto* window = openStaff();
    ASSERT_TRUE(window);
    // The edit button works on the current member, so the cursor is put on member 5 first, its row
    // found by id and not assumed.
    grid(window)->setCurrentIndex(grid(window)->model()->index(rowOf(window, 5), 1));

    ModalScript script;
    script.then("TInsEditEmpl", [](QWidget* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Редактирование данных сотрудника");
        EXPECT_EQ(child<QLineEdit>(dlg, "Edit1")->text(), "Кузнецова");
        EXPECT_EQ(child<QLineEdit>(dlg, "Edit3")->text(), "Викторовна");
        child<QLineEdit>(dlg, "Edit1")->clear();
        stafftest::typeText(child<QLineEdit>(dlg, "Edit1"), "Лебедева");
        QTest::mouseClick(child<QPushButton>(dlg, "CancelBtn"), Qt::LeftButton);
    });
    click(window, "btnUpdPerson");
    // The seeded short name has no space between the initials, while a saved one has. The exact
    // match therefore shows that Cancel did not even rebuild it.
    EXPECT_EQ(session_.scalar("SELECT F_I_O FROM V_EMPLOYE WHERE ID_CHELOVEKA = 5").toString(),
              "Кузнецова А.В.");

    // The same script takes a second step once the first has run, so done() below answers for
    // both.
    script.then("TInsEditEmpl", [](QWidget* dlg) {
        child<QLineEdit>(dlg, "Edit1")->clear();
        stafftest::typeText(child<QLineEdit>(dlg, "Edit1"), "Лебедева");
        QTest::mouseClick(child<QPushButton>(dlg, "OkBtn"), Qt::LeftButton);
    });
    click(window, "btnUpdPerson");
    EXPECT_TRUE(script.done());
    EXPECT_EQ(session_.scalar("SELECT F_I_O FROM V_EMPLOYE WHERE ID_CHELOVEKA = 5").toString(),
              "Лебедева А. В.");
    // The cursor must stay on the edited member; the row is then looked up again, as a new surname
    // may move it in the list.
    EXPECT_EQ(current(window), 5);
    EXPECT_EQ(gridText(grid(window), rowOf(window, 5), "Адрес"), "г. Самара, ул. Гагарина, 7");
    EXPECT_TRUE(messages().messages.empty());
}

TEST_F(StaffWindow, KeepsCtrlAFRSToItselfOnly) {
    auto* window = openStaff();
    ASSERT_TRUE(window);
    // A command of the window's own and one of the whole program (as the launcher's toolbar has).
    int inStaff = 0, programWide = 0;
    // Has the default window context, so Ctrl+F would normally trigger it while the staff window
    // is active.
    auto* staffAction = new QAction(window);
    staffAction->setShortcut(QKeySequence("Ctrl+F"));
    window->addAction(staffAction);
    QObject::connect(staffAction, &QAction::triggered, [&] { ++inStaff; });
    QWidget other;
    auto* otherAction = new QAction(&other);
    otherAction->setShortcut(QKeySequence("Ctrl+S"));
    // An application-wide shortcut would normally fire with the staff window active too, which is
    // what the window has to prevent.
    otherAction->setShortcutContext(Qt::ApplicationShortcut);
    other.addAction(otherAction);
    QObject::connect(otherAction, &QAction::triggered, [&] { ++programWide; });
    // Must be shown before the key is sent to it below, since a widget has no window handle until
    // its native window is created.
    other.show();

    // Keys go through the window system, where shortcuts are matched.
    QApplication::setActiveWindow(window);
    grid(window)->setFocus();
    for (Qt::Key key : {Qt::Key_A, Qt::Key_F, Qt::Key_R, Qt::Key_S})
        QTest::keyClick(window->windowHandle(), key, Qt::ControlModifier);
    // Ctrl+F and Ctrl+S have an action that would count here. Ctrl+A and Ctrl+R have none, so for
    // them only the absence of messages is checked.
    EXPECT_EQ(inStaff, 0);
    EXPECT_EQ(programWide, 0);
    EXPECT_TRUE(messages().messages.empty());

    // Outside the staff window the program's shortcut works while the window is open.
    QApplication::setActiveWindow(&other);
    QTest::keyClick(other.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    // The count was 0 above, so this one comes from the press in the other window and proves the
    // shortcut itself works.
    EXPECT_EQ(programWide, 1);
    QApplication::setActiveWindow(window);
    // Keys without Ctrl still reach the window: space marks the current row.
    mark(grid(window), {0});
    // The marked row is also the current one, so its mark can be read at the data set's cursor.
    EXPECT_EQ(window->CurrentDataSet()->fieldByName("RCHECK").asString(), "+");
}

}  // namespace
