/*
 * Drives the card group and address actions of the cards window through its own widgets and checks
 * the outcome in the database tables and the grids. A shared fixture signs in, opens the window on
 * the groups tab, selects a group and can make the server refuse one card. Dialogs run inside the
 * click that opens them, so a test first sets up the dialog's handler and the yes/no answers, then
 * clicks, then reads the result. The tests rest on the seeded groups: 901 and 902 with two cards
 * each, 903 with none.
 */
#include "CardsTestSupport.h"

#include "TestServer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using namespace plasticstatstest;

// The groups and the cards' addresses are kept by the plain login OPERATOR, with the rights the
// window is opened with (the server holds it to them).
class CardGroups : public CardsTest {
protected:
    void SetUp() override {
        CardsTest::SetUp();
        signInAs("OPERATOR");
    }
    // Gives back null when the window did not open, so callers check the result before using it.
    // The mode string goes to openCards unchanged and carries the rights the window opens with.
    framework::TDecoratedMainBaseForm_1* onGroups(const std::string& mode = {}) {
        auto* w = openCards(mode);
        if (w) tabs(w)->setCurrentIndex(2);
        return w;
    }
    // Counts in the table, not in the grid, so a test sees what was stored even if the window
    // shows something else.
    std::int64_t cardsIn(int group) {
        return session_
            .scalar("SELECT COUNT(*) FROM CARD_GROUP_ITEM WHERE ID_GROUP = :G", {{"G", group}})
            .toInt64();
    }
    // An id that is not listed fails the test but ends only this helper, because ASSERT_GE returns
    // from the function it stands in; the test's next steps still run.
    void selectGroup(QWidget* w, const char* id) {
        QTableView* groups = grid(w, "DBGridCARD_GROUP");
        const int row = rowOf(groups, "Номер группы", id);
        ASSERT_GE(row, 0) << id;
        groups->setCurrentIndex(groups->model()->index(row, 1));
    }
    // A change of CARD_GROUP_ITEM that the server refuses for one card, as a failing routine
    // would.
    void refuseCard(int card) {
        // Both dialects accept this condition on the row about to be inserted; PostgreSQL only
        // wants it in parentheses.
        const std::string when = "NEW.ID_KARTY = " + std::to_string(card);
        if (session_.dialect() == "postgresql") {
            // The function is created before the trigger that names it. Its body is a quoted
            // string, hence the doubled quotes around the message, and search_path makes the
            // unqualified names land in the test schema.
            testserver::superuserIn(
                server(),
                std::string("SET search_path TO ") + schematest::kSchema +
                    "; CREATE FUNCTION REFUSED_BY_TEST() RETURNS trigger LANGUAGE plpgsql AS "
                    "'BEGIN RAISE EXCEPTION ''refused by the test''; END'; CREATE TRIGGER "
                    "REFUSE_CARD BEFORE INSERT ON CARD_GROUP_ITEM FOR EACH ROW WHEN (" +
                    when + ") EXECUTE FUNCTION REFUSED_BY_TEST()");
        } else {
            // RAISE(ABORT) undoes only the failing statement. A card inserted by an earlier
            // statement of the same transaction stays until that is rolled back, so the
            // all-or-none rule is really put to the test here.
            session_.execute(std::string("CREATE TRIGGER ") + schematest::kSchema +
                             ".REFUSE_CARD BEFORE INSERT ON CARD_GROUP_ITEM WHEN " + when +
                             " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
            // Left uncommitted, the trigger would vanish with the first rollback.
            if (session_.inTransaction()) session_.commit();
        }
    }
};

// A new group's name is stored trimmed, a changed one as typed; a blank name keeps the dialog
// open with a message.
TEST_F(CardGroups, AddsAndChangesGroupsAndRefusesABlankName) {
    auto* w = onGroups();
    ASSERT_TRUE(w);
    whenModal([](QWidget* d) {
        d->findChild<QLineEdit*>("EditNAME")->setText("   ");
        d->findChild<QPushButton*>("OkBtn")->click();
        ASSERT_TRUE(d->isVisible()) << "a blank name keeps the dialog open";
        d->findChild<QLineEdit*>("EditNAME")->setText("  Новая  ");
        d->findChild<QPlainTextEdit*>("MemoDESCRIPTION")->setPlainText("Описание");
        picture(d, "plasticstats-group-dialog.png");
        d->findChild<QPushButton*>("OkBtn")->click();
    });
    click(w, "INS_GROUP");
    ASSERT_FALSE(messages().messages.empty()) << "a blank name is refused";
    EXPECT_NE(messages().messages.front().text.find("Название"), std::string::npos);
    // The new group's ID is not known in advance, so the row is found by the description typed
    // into the dialog; its ID then serves the read after the change.
    const db::RowSet added = session_.fetch(
        "SELECT ID, NAME, DESCRIPTION FROM CARD_GROUP WHERE DESCRIPTION = 'Описание'");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.value(0, "NAME").toString(), "Новая");
    // No row is selected between adding and changing: finding the new name in this dialog also
    // shows that the added group became the current one.
    whenModal([](QWidget* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>("EditNAME")->text(), "Новая");
        d->findChild<QLineEdit*>("EditNAME")->setText(" Новая 2 ");
        d->findChild<QPushButton*>("OkBtn")->click();
    });
    click(w, "UPD_GROUP");
    EXPECT_EQ(
        session_.scalar("SELECT NAME FROM CARD_GROUP WHERE ID = :I", {{"I", added.value(0, "ID")}})
            .toString(),
        " Новая 2 ");
    picture(w, "plasticstats-group-actions.png");
}

// Cards chosen in the picker join the group all together, or none when the server refuses one.
TEST_F(CardGroups, AddsTheChosenCardsAllOrNone) {
    // Only card 9003 is refused, so the same trigger serves both rounds: 9002 with 9003 must leave
    // 0 cards in the group, 9001 with 9002 must leave 2.
    refuseCard(9003);
    auto* w = onGroups();
    ASSERT_TRUE(w);
    selectGroup(w, "903");
    auto pick = [this](std::initializer_list<const char*> cards) {
        whenModal([this, cards](QWidget* picker) {
            auto* view = picker->findChild<QTableView*>();
            ASSERT_TRUE(view);
            for (const char* card : cards) {
                int found = -1;
                // Looks for the card number in every column, so the picker's column order does not
                // matter, and stops at the first row that has it.
                for (int row = 0; row < view->model()->rowCount() && found < 0; ++row)
                    for (int col = 0; col < view->model()->columnCount(); ++col)
                        if (view->model()->index(row, col).data().toString() == card) found = row;
                ASSERT_GE(found, 0) << card;
                mark(view, {found});
            }
            picker->findChild<QPushButton*>("OkBtn")->click();
        });
    };
    pick({kCardB, kCardC});
    click(w, "ADD_IN_GROUP");
    EXPECT_EQ(cardsIn(903), 0) << "the refused card takes the other with it";
    ASSERT_FALSE(messages().messages.empty()) << "the failure is shown";
    pick({kCardA, kCardB});
    click(w, "ADD_IN_GROUP");
    EXPECT_EQ(cardsIn(903), 2);
    // The group was selected once, before either round, so two rows here mean the window refreshed
    // its list by itself.
    EXPECT_EQ(grid(w, "DBGridCARD_GROUP_ITEM")->model()->rowCount(), 2);
}

// Removing a card, clearing and deleting a group ask first; a right not given refuses with its
// number.
TEST_F(CardGroups, RemovesClearsAndDeletesAfterAskingWithinTheRights) {
    {
        auto* w = onGroups("111110000");
        ASSERT_TRUE(w);
        selectGroup(w, "901");
        // Group 901 still has its two cards here, so the remove buttons are off because of the
        // rights and not because the list is empty.
        EXPECT_FALSE(w->findChild<QPushButton*>("REMOVE_FROM_GROUP")->isEnabled());
        EXPECT_FALSE(w->findChild<QPushButton*>("REMOVE_ALL_FROM_GROUP")->isEnabled());
        EXPECT_FALSE(w->findChild<QPushButton*>("actEditEMail2")->isEnabled());
        close(w);
    }
    auto* w = onGroups();
    ASSERT_TRUE(w);
    selectGroup(w, "901");
    // One answer is queued for each question, ahead of the click that asks it. The count goes from
    // 2 to 2 on no, to 1 on yes, and to 0 when the group is cleared.
    messages().answers.push_back(false);
    click(w, "REMOVE_FROM_GROUP");
    EXPECT_EQ(cardsIn(901), 2) << "answered no";
    messages().answers.push_back(true);
    click(w, "REMOVE_FROM_GROUP");
    EXPECT_EQ(cardsIn(901), 1);
    messages().answers.push_back(true);
    click(w, "REMOVE_ALL_FROM_GROUP");
    EXPECT_EQ(cardsIn(901), 0);
    // The rights are given in this window, so now it is the empty list that turns the button off.
    EXPECT_FALSE(w->findChild<QPushButton*>("REMOVE_FROM_GROUP")->isEnabled());
    QTableView* groups = grid(w, "DBGridCARD_GROUP");
    // With the last row current there is no following row to move to after the deletion. Of three
    // groups row 2 goes, two remain, and row 1 must become current.
    groups->setCurrentIndex(groups->model()->index(groups->model()->rowCount() - 1, 1));
    const int before = groups->model()->rowCount();
    messages().answers.push_back(true);
    click(w, "DEL_GROUP");
    EXPECT_EQ(groups->model()->rowCount(), before - 1);
    EXPECT_EQ(groups->currentIndex().row(), before - 2) << "the new last group";
}

// The addresses of a card change only when the editor's list changed.
TEST_F(CardGroups, EditsACardsAddresses) {
    auto* w = openCards();
    ASSERT_TRUE(w);
    QTableView* cards = grid(w, "DBGrid1");
    const int row = rowOf(cards, "Гр. номер карты", kCardA);
    ASSERT_GE(row, 0);
    cards->setCurrentIndex(cards->model()->index(row, 1));
    whenModal([](QWidget* d) {
        EXPECT_EQ(d->findChild<QListWidget*>("lstEMail")->count(), 2);
        d->findChild<QListWidget*>("lstEMail")->setCurrentRow(0);
        d->findChild<QPushButton*>("btnDelete")->click();
        picture(d, "plasticstats-email-editor.png");
        d->findChild<QPushButton*>("btnOK")->click();
    });
    // Queued before the click because the question comes up while the editor is open, when its
    // delete button is pressed. Removing the first of the two addresses must leave the second
    // without a comma.
    messages().answers.push_back(true);  // delete the address
    click(w, "actEditEMail");
    EXPECT_EQ(session_.scalar("SELECT E_MAIL FROM CARD WHERE ID = 9001").toString(),
              "b@plastic.ru");
    // The row is looked up again by card number, so the check holds even if a refresh moved it.
    EXPECT_EQ(gridText(cards, rowOf(cards, "Гр. номер карты", kCardA), "Эл. адрес"),
              "b@plastic.ru");
}

// A double click on a card's addresses opens the address editor, on a group's caption the
// group's dialog; on another column neither.
TEST_F(CardGroups, DoubleClicksEditTheAddressesAndTheGroup) {
    auto* w = openCards();
    ASSERT_TRUE(w);
    QTableView* cards = grid(w, "DBGrid1");
    const int row = rowOf(cards, "Гр. номер карты", kCardA);
    ASSERT_GE(row, 0);
    // Stays empty if no dialog opens, so the comparison below also proves that the double click
    // opened one. Cancelling leaves the addresses as they were.
    QString editing;
    whenModal([&](QWidget* d) {
        editing = d->findChild<QLabel*>("lblCaption")->text();
        d->findChild<QPushButton*>("btnCancel")->click();
    });
    doubleClick(cards, row, "Эл. адрес");
    EXPECT_EQ(editing, kCardA) << "the card's addresses in the editor";
    // Another column opens nothing (a dialog would wait here for a hand that never comes).
    doubleClick(cards, row, "Держатель");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    tabs(w)->setCurrentIndex(2);
    QTableView* groups = grid(w, "DBGridCARD_GROUP");
    const int group = rowOf(groups, "Номер группы", "902");
    ASSERT_GE(group, 0);
    QString name;
    whenModal([&](QWidget* d) {
        name = d->findChild<QLineEdit*>("EditNAME")->text();
        d->findChild<QPushButton*>("CancelBtn")->click();
    });
    doubleClick(groups, group, "[№ Группы карт] Название");
    EXPECT_EQ(name, "Пластик-2");
    doubleClick(groups, group, "Номер группы");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    close(w);
}

// The mark buttons of a client's cards and of the groups work only on a list with rows.
TEST_F(CardGroups, MarkButtonsNeedRows) {
    // The items go first, since they refer to the groups by ID_GROUP.
    session_.execute("DELETE FROM CARD_GROUP_ITEM");
    session_.execute("DELETE FROM CARD_GROUP");
    // Client 950 has no cards while client 900 has some, so moving between the two must switch the
    // buttons off and on in one window.
    session_.execute(
        "INSERT INTO CLIENT (ID, WHO, NAME, CLIENTTYPE, IN_WORK, DATE_CREATE) "
        "VALUES (950, 1, 'Без карт', 0, 1, :D)",
        {{"D", core::DateTime::fromDate(2023, 1, 1)}});
    session_.commit();
    auto* w = openCards();
    ASSERT_TRUE(w);
    auto enabled = [&](const char* name) {
        auto* b = w->findChild<QPushButton*>(name);
        // Without this check a misspelt button name would give false and pass as a disabled
        // button.
        EXPECT_TRUE(b) << name;
        return b && b->isEnabled();
    };
    tabs(w)->setCurrentIndex(2);
    for (const char* name : {"btnGroupCheckAll", "btnGroupUnCheckAll", "btnGroupInvertAll"})
        EXPECT_FALSE(enabled(name)) << name;
    tabs(w)->setCurrentIndex(1);
    QTableView* clients = grid(w, "DBGridClients");
    const QString title = "[№ Клиента] Название";
    const int withCards = rowOf(clients, title, "[900] ООО Пластик");
    ASSERT_GE(withCards, 0);
    const int without = rowOf(clients, title, "[950] Без карт");
    ASSERT_GE(without, 0);
    // The click is aimed at screen coordinates, so the row has to be scrolled into view before its
    // rectangle is taken.
    clients->scrollTo(clients->model()->index(without, 1));
    QTest::mouseClick(clients->viewport(), Qt::LeftButton, {},
                      clients->visualRect(clients->model()->index(without, 1)).center());
    for (const char* name : {"acCheckAll", "acUnCheckAll", "acInvertAll"})
        EXPECT_FALSE(enabled(name)) << name;
    // Going back to the client with cards shows that the buttons follow the current client and are
    // not simply left off.
    clients->scrollTo(clients->model()->index(withCards, 1));
    QTest::mouseClick(clients->viewport(), Qt::LeftButton, {},
                      clients->visualRect(clients->model()->index(withCards, 1)).center());
    for (const char* name : {"acCheckAll", "acUnCheckAll", "acInvertAll"})
        EXPECT_TRUE(enabled(name)) << name;
    close(w);
}

}  // namespace
