// The prepayment accounts window driven as a person drives it, as a login holding only the
// rights of its menu item: the three lists, the filters, the reports by page, the actions by the
// row and the rights, and the rows of a client another session holds.

#include "ModuleHarness.h"

#include <algorithm>

#include "framework/ReportWindow.h"

#include "db/Package.h"
#include "db/Session.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

namespace {

// The access modes: every right, and every right but deleting other users' accounts.
constexpr const char* kAllRights = "111111111";
// The zero stands at index 3 counted from 0, which is the right 3 named by the own-account check
// in AccountActionsFollowTheRowAndTheRights.
constexpr const char* kNoForeignDeletes = "111011111";

class PayableWindow : public moduletest::ModuleTest {
protected:
    // A fatal failure in the base set-up only returns from that function, so it is asked for here
    // before signing in on a harness that is not ready.
    void SetUp() override {
        ModuleTest::SetUp();
        if (HasFatalFailure()) return;
        signInAs("OPERATOR");
    }
    // The result may be null, so each test asserts it first. The firm role boxes stay as the
    // window sets them: the first test relies on "Клиент" alone being ticked, and the others tick
    // what they need.
    framework::ReportWindow* openAccounts(const char* mode = kAllRights) {
        return openReports("Prepaybill.so", "Выставление счетов", mode);
    }
    template <class W>
    static W* child(QWidget* w, const char* name) {
        // A missing widget is recorded under its name before the caller uses the pointer. EXPECT
        // is used because a fatal ASSERT cannot stand in a function that returns a value.
        W* found = w->findChild<W*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    static void page(QWidget* w, int index) {
        child<QTabWidget>(w, "pctrlObject")->setCurrentIndex(index);
    }
    static int rows(QWidget* w, const char* grid) {
        return child<QTableView>(w, grid)->model()->rowCount();
    }
    static void setChecked(QWidget* w, const char* name, bool on) {
        auto* box = child<QCheckBox>(w, name);
        // A click runs the handlers as a person's click does, and only when the state differs,
        // since a click on a box already right would turn it over.
        if (box->isChecked() != on) box->click();
    }
    static bool enabled(QWidget* w, const char* name) {
        return child<QAction>(w, name)->isEnabled();
    }
    // The column of the grid that shows that field's title, read for every row.
    // Sorted, since rows of one caption number come in no fixed order.
    std::vector<std::string> column(QTableView* grid, const QString& title) {
        std::vector<std::string> values;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            values.push_back(gridText(grid, row, title).toStdString());
        // The order is by bytes of UTF-8, so numbers beginning with a digit come before those
        // beginning with a Cyrillic letter: "СЧ-1" is expected last.
        std::sort(values.begin(), values.end());
        return values;
    }
    // Whether the row is drawn silver (a client another session holds).
    static bool silver(QTableView* grid, int row) {
        // The colour is read from the cell in column 1. A row without a background gives an
        // invalid variant, which counts as not silver.
        const QVariant brush = grid->model()->index(row, 1).data(Qt::BackgroundRole);
        return brush.isValid() && brush.value<QColor>() == QColor(Qt::lightGray);
    }
    // The expected figure is asked in the window's own session, so it is counted under the same
    // login and locks as the list it is compared with.
    std::int64_t count(const std::string& sql) { return windowSession().scalar(sql).toInt64(); }
    // Finds the column by its header text, not its position, and returns the first matching row,
    // or -1 when there is none. Callers need a value that is unique in that column to reach one
    // certain row.
    static int rowOf(QTableView* grid, const QString& title, const QString& text) {
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->model()->headerData(c, Qt::Horizontal).toString() == title &&
                    grid->model()->index(row, c).data().toString() == text)
                    return row;
        return -1;
    }
    // The names come in the order of the list, so the expected lists below fix the order of the
    // reports as well as their presence.
    std::vector<std::string> enabledReports(framework::ReportWindow* w) {
        std::vector<std::string> names;
        QListWidget* list = w->RepItemBox();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->flags() & Qt::ItemIsEnabled)
                names.push_back(list->item(i)->text().toStdString());
        return names;
    }
};

TEST_F(PayableWindow, ThePagesListTheirRowsAndOfferTheirReports) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    picture(w, "prepaybill-clients.png");
    EXPECT_EQ(rows(w, "plgrdClient"),
              count("SELECT COUNT(*) FROM V_BGLCLIENT WHERE IN_WORK = 1 AND CLIENTTYPE IN (0, 3)"))
        << "\"Все\" with \"Клиент\" ticked: the firms of type 0 and the private persons";
    using Strings = std::vector<std::string>;
    EXPECT_EQ(enabledReports(w), (Strings{"Создание счета", "Книга счетов"}));
    page(w, 2);
    EXPECT_EQ(enabledReports(w), (Strings{"Счет", "Счет-фактура", "Накладная", "Книга счетов"}));
    QTableView* accounts = child<QTableView>(w, "plgrdPayable");
    EXPECT_EQ(column(accounts, "№"), (Strings{"1", "2"}))
        << "firm 3's (a client) and the person's; not those of firm 1 (a consignee) or 2 (a buyer)";
    // The role boxes filter the accounts too, though they are clicked while the accounts page is
    // open: the list grows from two rows to six. Number "2" then occurs twice, so a number alone
    // does not always identify an account.
    for (const char* role : {"chkCTCONSIGNEE", "chkCTBuyer"}) setChecked(w, role, true);
    EXPECT_EQ(column(accounts, "№"), (Strings{"1", "2", "2", "3", "4", "СЧ-1"}));
    const int invoiced = rowOf(accounts, "№", "СЧ-1");
    EXPECT_EQ(gridText(accounts, invoiced, "Счет-фактура").toStdString(), "№ 1000 от 31.01.2024");
    // The thousands are parted by a no-break space. The literal is split after it because a hex
    // escape takes in every hex digit that follows, and would swallow the zeros.
    EXPECT_EQ(gridText(accounts, invoiced, "Сумма").toStdString(),
              "20\xC2\xA0"
              "000,00");
    // This account is found by its client, as account numbers repeat here.
    const int person = rowOf(accounts, "[№ Клиента] Название", "[1] Частное лицо 1");
    EXPECT_EQ(gridText(accounts, person, "Период").toStdString(),
              "01.02.2024 00:00:00 - 29.02.2024 23:59:59");
    picture(w, "prepaybill-accounts.png");
    page(w, 1);
    EXPECT_EQ(enabledReports(w), (Strings{"Создание счета", "Книга счетов"}));
    EXPECT_EQ(rows(w, "plgrdClientGroup"), 2);
    EXPECT_EQ(child<QPlainTextEdit>(w, "mmGroupInfo")->toPlainText().toStdString(),
              "Выставление счетов необходимо производить\nодин раз в неделю.\n\nКрупные клиенты");
    picture(w, "prepaybill-groups.png");
}

TEST_F(PayableWindow, FiltersNarrowEachList) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    // The clients: kind and firm roles.
    const struct {
        // The number in the radio button's name, not the value of WHO: button 0 shows the firms
        // (WHO = 1), button 1 the private persons (WHO = 0) and button 2 both. With button 2 and
        // no role ticked only the private persons remain, while button 0 without a role lists
        // nobody.
        int who;
        std::array<bool, 3> roles;
        const char* where;
    } clientCases[] = {
        {0, {true, true, true}, "WHO = 1"},
        {0, {false, true, false}, "WHO = 1 AND CLIENTTYPE = 1"},
        {1, {false, false, false}, "WHO = 0"},
        {2, {false, false, false}, "CLIENTTYPE = 3"},
        {0, {false, false, false}, "1 = 0"},
    };
    for (const auto& c : clientCases) {
        SCOPED_TRACE(c.where);
        const char* roles[] = {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"};
        for (int i = 0; i < 3; ++i) setChecked(w, roles[i], c.roles[i]);
        child<QRadioButton>(w, ("WHOBoxItem" + std::to_string(c.who)).c_str())->click();
        // isHidden tells whether the box itself was hidden, whatever the visibility of its
        // parents.
        EXPECT_EQ(child<QWidget>(w, "gbFirmType")->isHidden(), c.who == 1)
            << "no firm type for private persons";
        EXPECT_EQ(rows(w, "plgrdClient"),
                  count(std::string("SELECT COUNT(*) FROM V_BGLCLIENT WHERE IN_WORK = 1 AND ") +
                        c.where));
    }
    // The accounts: types and invoice state, all firm roles and kinds.
    for (const char* role : {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"})
        setChecked(w, role, true);
    // The last client case left the firms' button chosen and no role ticked, so both are reset
    // here. Otherwise the client filter would cut the account counts below.
    child<QRadioButton>(w, "WHOBoxItem2")->click();
    page(w, 2);
    const struct {
        // The flags go to chkType0 to chkType3 by index. The counts fit together: of six accounts
        // three are of type 0, and two of those have no invoice, so the single invoiced account is
        // also of type 0.
        std::array<bool, 4> types;
        bool made, notMade;
        int accounts;
    } accountCases[] = {
        {{true, true, true, true}, true, true, 6},
        {{true, false, false, false}, true, true, 3},
        {{true, true, true, true}, true, false, 1},
        {{true, false, false, false}, false, true, 2},
        {{false, false, false, false}, true, true, 0},
        {{true, true, true, true}, false, false, 0},
    };
    for (const auto& c : accountCases) {
        for (int t = 0; t < 4; ++t)
            setChecked(w, ("chkType" + std::to_string(t)).c_str(), c.types[t]);
        setChecked(w, "chkInvoiceMade", c.made);
        setChecked(w, "chkInvoiceNotMade", c.notMade);
        EXPECT_EQ(rows(w, "plgrdPayable"), c.accounts);
    }
}

TEST_F(PayableWindow, AccountActionsFollowTheRowAndTheRights) {
    framework::ReportWindow* w = openAccounts(kNoForeignDeletes);
    ASSERT_TRUE(w);
    for (const char* role : {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"})
        setChecked(w, role, true);
    page(w, 2);
    QTableView* accounts = child<QTableView>(w, "plgrdPayable");
    const struct {
        const char* number;
        bool remove, cashDate, payments;
    } cases[] = {
        // Firm 2's account for February is OPERATOR's own; the others are ADMIN's.
        {"СЧ-1", false, true, false},
        {"1", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const int row = rowOf(accounts, "№", c.number);
        ASSERT_GE(row, 0);
        // The actions follow the current row, so it is set before their state is read.
        accounts->setCurrentIndex(accounts->model()->index(row, 1));
        EXPECT_EQ(enabled(w, "actPayableDel"), c.remove);
        EXPECT_EQ(enabled(w, "actInvoiceDel"), c.remove);
        EXPECT_EQ(enabled(w, "actSetCashDate"), c.cashDate);
        EXPECT_EQ(enabled(w, "actConfirmationOfPayment"), c.payments);
    }
    // Looked up by author, because the check is about who created the account.
    const int own = rowOf(accounts, "Кто создал", "OPERATOR");
    ASSERT_GE(own, 0);
    accounts->setCurrentIndex(accounts->model()->index(own, 1));
    EXPECT_TRUE(enabled(w, "actPayableDel")) << "one's own account is deleted without right 3";
}

// The register of the marked clients' accounts: a block per client, the VAT in each amount, the
// type column only when asked for.
TEST_F(PayableWindow, TheRegisterListsTheAccountsOfTheMarkedClientsByClient) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    for (const char* role : {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"})
        setChecked(w, role, true);
    QTableView* clients = child<QTableView>(w, "plgrdClient");
    // The roles must be ticked before this: firm 1 is a consignee and is not listed under "Клиент"
    // alone. The row numbers hold only for the list as it is filtered now.
    mark(clients, {rowOf(clients, "[№ Клиента] Название", "[1] Фирма 1"),
                   rowOf(clients, "[№ Клиента] Название", "[3] Фирма 3")});
    for (bool showType : {false, true}) {
        SCOPED_TRACE(showType);
        setChecked(w, "chkShowPBLType", showType);
        const std::string book = runFromReportPage(w, "Книга счетов");
        // A client's name stands three rows above its first account: A4 and A7, A11 and A14. Firm
        // 1 has accounts in rows 7 and 8 and its total in row 9; row 18 holds the total of both
        // clients, 23 000.00 + 4 587.55 = 27 587.55, with VAT of 3 833.33 + 764.60 = 4 597.93.
        const std::pair<const char*, const char*> cells[] = {
            {"A1", "Книга счетов"},         {"A4", "[1] Фирма 1"}, {"A7", "1"},
            {"F7", "№ 1000 от 31.01.2024"}, {"H7", "на сумму"},    {"A8", "4"},
            {"A11", "[3] Фирма 3"},         {"A14", "1"},          {"H14", "на предмет"}};
        for (auto [address, text] : cells)
            EXPECT_EQ(cell(book, "payable_register", address), text) << address;
        // The figures to the kopeck: 20 000 and 3 000 at 20 % hold 3 333.33 and 500.00 of VAT;
        // firm 3's lines of 523.00 and 4 064.55 hold 87.17 and 677.43 (87.1667 and 677.425), as
        // the account's document shows them: 764.60, not the 764.59 of their unrounded sum.
        const std::pair<const char*, const char*> figures[] = {
            {"D7", "20 000.00"},  {"E7", "3 333.33"}, {"D8", "3 000.00"},  {"E8", "500.00"},
            {"D9", "23 000.00"},  {"E9", "3 833.33"}, {"D14", "4 587.55"}, {"E14", "764.60"},
            {"D18", "27 587.55"}, {"E18", "4 597.93"}};
        for (auto [address, text] : figures) {
            // The cells part thousands with a no-break space; it is replaced in the copy so that
            // the expected figures can be written with a plain one.
            QString shown = QString::fromStdString(cell(book, "payable_register", address));
            EXPECT_EQ(shown.replace(QChar(0xA0), ' ').toStdString(), text) << address;
        }
        sheet::Workbook workbook = sheet::Workbook::open(book);
        sheet::Worksheet* ws = workbook.findSheet("payable_register");
        ASSERT_TRUE(ws);
        // The type texts in column H are expected in both passes, so switching the column off
        // hides it by a zero width and does not empty it.
        EXPECT_EQ(ws->columnWidth(8) == 0, !showType) << "the type column";
    }
}

// A client another session locks is silver in every list, at once and without any commit; the
// window's own lock is not; a session that ends holds none.
TEST_F(PayableWindow, AClientLockedByAnotherSessionIsSilverUntilThatSessionEnds) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    // Held by pointer so that the session can be ended in the middle of the test. It uses the
    // window's own login, which shows that a lock belongs to a session and not to a user.
    auto other = std::make_unique<db::Session>();
    other->connect(as("OPERATOR"));
    db::Package otherMain(other.get(), nullptr, "pbl",
                          std::string(schematest::kSchema) + ".PCK_ZOLV_PBL_MAIN");
    db::Package ownMain(&windowSession(), nullptr, "pbl",
                        std::string(schematest::kSchema) + ".PCK_ZOLV_PBL_MAIN");
    db::Transaction pending(*other);  // the other session's open work neither hides nor holds it
    // The arguments are the client's number and its WHO, 1 for a firm and 0 for a private person:
    // {3, 1} is firm 3 and {1, 0} is private person 1. Both are needed, since firm 1 has the same
    // number as that person and must stay unlocked.
    otherMain.execProc("LOCK_CLIENT_ID", {3, 1});
    ownMain.execProc("LOCK_CLIENT_ID", {1, 0});
    EXPECT_EQ(ownMain.execFunc("CHECK_LOCK", {3, 1}).toInt64(), 1);
    EXPECT_EQ(ownMain.execFunc("CHECK_LOCK", {1, 0}).toInt64(), 0) << "its own lock";
    EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {1, 0}).toInt64(), 1)
        << "the same user's other session";
    // Locking a client held elsewhere fails with an error at once; it does not wait for the
    // holder.
    EXPECT_THROW(ownMain.execProc("LOCK_CLIENT_ID", {3, 1}), db::DatabaseError);
    for (const char* role : {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"})
        setChecked(w, role, true);
    QTableView* clients = child<QTableView>(w, "plgrdClient");
    // The lists were first filled before the locks were taken, so they are read again, and the
    // rows are looked up only afterwards.
    w->pRefresh()->trigger();
    const int firm3 = rowOf(clients, "[№ Клиента] Название", "[3] Фирма 3");
    const int person1 = rowOf(clients, "[№ Клиента] Название", "[1] Частное лицо 1");
    const int firm1 = rowOf(clients, "[№ Клиента] Название", "[1] Фирма 1");
    ASSERT_GE(firm3, 0);
    EXPECT_TRUE(silver(clients, firm3));
    EXPECT_FALSE(silver(clients, person1)) << "the window's own session";
    EXPECT_FALSE(silver(clients, firm1));
    page(w, 2);
    QTableView* accounts = child<QTableView>(w, "plgrdPayable");
    EXPECT_TRUE(silver(accounts, rowOf(accounts, "[№ Клиента] Название", "[3] Фирма 3")));
    picture(w, "prepaybill-locked.png");
    // Given back, or its session gone: nobody holds it.
    otherMain.execProc("UNLOCK_CLIENT_USER");
    EXPECT_EQ(ownMain.execFunc("CHECK_LOCK", {3, 1}).toInt64(), 0);
    // Locked again, because the unlock above left nothing for the rollback and the end of the
    // session to be tried on.
    otherMain.execProc("LOCK_CLIENT_ID", {3, 1});
    pending.rollback();
    EXPECT_EQ(ownMain.execFunc("CHECK_LOCK", {3, 1}).toInt64(), 1) << "a rollback keeps it";
    // Destroys the session without unlocking, so the lock can only go with the session itself. The
    // transaction is already rolled back, and otherMain is not used after this.
    other.reset();
    EXPECT_EQ(ownMain.execFunc("CHECK_LOCK", {3, 1}).toInt64(), 0) << "an ended session";
    // The window's lock on private person 1 is the last one left; once it is given back, the view
    // must show no locked client at all.
    ownMain.execProc("UNLOCK_CLIENT_USER");
    EXPECT_EQ(windowSession()
                  .scalar("SELECT COUNT(*) FROM V_ZOLV_PBL_CLIENT_LOCK WHERE CLIENT_LOCK = 1")
                  .toInt64(),
              0);
}

}  // namespace
