// The actions of the prepayment window as a plain login drives them: deleting marked accounts
// past the clients another session holds, the payment date of an invoice, the client groups.
// Each action commits its own work; the client locks it takes are given back however it ends.

#include "ModuleHarness.h"

#include "invoicekit/client/CheckedDocuments.h"

#include "framework/LibraryBinding.h"
#include "framework/ReportWindow.h"

#include "widgets/TDateTimeSelector.h"

#include "db/Package.h"
#include "db/Session.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

namespace {

constexpr const char* kAllRights = "111111111";
constexpr const char* kNoForeignDeletes = "111011111";

class PayableActions : public moduletest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        signInAs("OPERATOR");
    }
    framework::ReportWindow* openAccounts(const char* mode = kAllRights) {
        framework::ReportWindow* w = openReports("Prepaybill.so", "Выставление счетов", mode);
        if (!w) return nullptr;
        for (const char* role : {"chkCTClient", "chkCTCONSIGNEE", "chkCTBuyer"})
            if (auto* box = w->findChild<QCheckBox*>(role); box && !box->isChecked()) box->click();
        return w;
    }
    static void page(QWidget* w, int index) {
        w->findChild<QTabWidget*>("pctrlObject")->setCurrentIndex(index);
    }
    static void trigger(QWidget* w, const char* action) {
        auto* a = w->findChild<QAction*>(action);
        ASSERT_TRUE(a) << action;

        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }
    // A new session of another login, as another workstation has it.
    std::unique_ptr<db::Session> otherSession() {
        auto s = std::make_unique<db::Session>();
        s->connect(as("ADMIN", schematest::kAdminPassword));
        return s;
    }
    static db::Package main(db::Session& s) {
        return db::Package(&s, nullptr, "pbl",
                           std::string(schematest::kSchema) + ".PCK_ZOLV_PBL_MAIN");
    }
    std::string committed(const std::string& sql) {
        auto s = otherSession();
        std::string out;
        const db::RowSet rows = s->fetch(sql);
        for (std::size_t i = 0; i < rows.size(); ++i)
            out += (i ? "," : "") + rows.row(i)[0].toString();
        return out;
    }
    // The row of the account of that number ("№"), of that author when one is named.
    int rowOf(QTableView* accounts, const char* number, const char* author = nullptr) {
        for (int row = 0; row < accounts->model()->rowCount(); ++row)
            if (gridText(accounts, row, "№") == number &&
                (!author || gridText(accounts, row, "Кто создал") == author))
                return row;
        ADD_FAILURE() << number;
        return 0;
    }
    static std::string text(const std::vector<core::MessageBoxRequest>& boxes) {
        std::string all;
        for (const auto& b : boxes) all += b.text + "\n";
        return all;
    }
};

// Five marked accounts, firm 3's client held by another workstation: four go at once, firm 3's
// stays and is named; no lock is left.
TEST_F(PayableActions, DeletingPassesOverAccountsOfLockedClientsAndNamesThem) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    page(w, 2);
    auto other = otherSession();
    db::Package otherMain = main(*other);
    otherMain.execProc("LOCK_CLIENT_ID", {3, 1});
    mark(w->findChild<QTableView*>("plgrdPayable"), {0, 1, 2, 3, 4});
    messages().answers.push_back(true);
    trigger(w, "actPayableDel");
    EXPECT_EQ(committed("SELECT ID FROM PBL_ACCOUNT ORDER BY ID"), "3,6") << "6 was not marked";
    EXPECT_EQ(committed("SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE ID = 2"), "1")
        << "the invoice of an account deleted alone stays";
    EXPECT_EQ(committed("SELECT ID_ACCOUNT FROM PBL_PAYMENT_LINK"), "6");
    const std::string shown = text(messages().messages);
    EXPECT_NE(shown.find("Нельзя удалить счета:\n 1\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("[3] Фирма 3"), std::string::npos) << shown;
    otherMain.execProc("UNLOCK_CLIENT_USER");
    for (auto [client, kind] : {std::pair{1, 1}, {2, 1}, {1, 0}})
        EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {client, kind}).toInt64(), 0) << client;
    EXPECT_EQ(w->findChild<QTableView*>("plgrdPayable")->model()->rowCount(), 2);
}

TEST_F(PayableActions, DeletingWithoutTheRightPassesOverOtherUsersAccounts) {
    framework::ReportWindow* w = openAccounts(kNoForeignDeletes);
    ASSERT_TRUE(w);
    page(w, 2);
    QTableView* accounts = w->findChild<QTableView*>("plgrdPayable");
    mark(accounts, {0, 1, 2, 3, 4});
    // The deletion is offered on one's own account.
    accounts->setCurrentIndex(accounts->model()->index(rowOf(accounts, "2", "OPERATOR"), 1));
    messages().answers.push_back(true);
    trigger(w, "actPayableDel");
    EXPECT_EQ(committed("SELECT ID FROM PBL_ACCOUNT ORDER BY ID"), "1,3,4,5,6")
        << "only OPERATOR's own account goes without right 3";
    EXPECT_NE(text(messages().messages).find("т.к. это счета других пользователей"),
              std::string::npos);
}

TEST_F(PayableActions, DeletingTheInvoicesOnlyKeepsTheAccounts) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    page(w, 2);
    QTableView* accounts = w->findChild<QTableView*>("plgrdPayable");
    const int invoiced = rowOf(accounts, "СЧ-1");
    mark(accounts, {invoiced});
    messages().answers.push_back(true);
    trigger(w, "actInvoiceDel");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE ID = 2"), "0");
    EXPECT_EQ(
        committed(
            "SELECT COUNT(*) FROM PBL_ACCOUNT_NOTE WHERE ID_ACCOUNT = 1 AND ID_INVOICE IS NULL"),
        "1");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PBL_ACCOUNT WHERE ID = 1"), "1");
    // No answers "No": nothing goes.
    mark(accounts, {invoiced == 0 ? 1 : 0});
    messages().answers.push_back(false);
    trigger(w, "actPBLInvoiceDel");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PBL_ACCOUNT"), "6");
}

// The payment date is stored as the chosen day; Cancel writes nothing; both give the lock back,
// and another workstation's lock refuses the dialog.
TEST_F(PayableActions, ThePaymentDateOfAnInvoiceIsSetUnderTheClientsLock) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    page(w, 2);
    auto other = otherSession();
    db::Package otherMain = main(*other);
    whenModal([&](QWidget* dialog) {
        EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {1, 1}).toInt64(), 1) << "held while shown";
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Счет-фактура № 1000 от 31.01.2024");
        dialog->findChild<widgets::TDateTimeSelector*>("dtpPayDate")
            ->setDate(core::DateTime::fromDateTime(2024, 2, 10, 15, 30, 0));
        click(dialog, "OkBtn");
    });
    trigger(w, "actSetCashDate");
    const std::string cash = committed("SELECT DATE_CASH FROM SALEBOOK_ITEM WHERE ID = 2");
    EXPECT_EQ(cash.substr(0, 10), "2024-02-10");
    EXPECT_EQ(cash.substr(11, 8), "00:00:00") << "the start of the chosen day";
    EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {1, 1}).toInt64(), 0);
    whenModal([&](QWidget* dialog) { click(dialog, "CancelBtn"); });
    trigger(w, "actSetCashDate");
    EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {1, 1}).toInt64(), 0);
    otherMain.execProc("LOCK_CLIENT_ID", {1, 1});
    trigger(w, "actSetCashDate");
    ASSERT_FALSE(messages().messages.empty());
    EXPECT_EQ(messages().messages.back().text, "С данным клиентом работает другой пользователь");
}

TEST_F(PayableActions, GroupsAreMadeChangedAndDeletedEachWithItsOwnCommit) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    page(w, 1);
    whenModal([&](QWidget* dialog) {
        picture(dialog, "prepaybill-group-dialog.png");
        dialog->findChild<QSpinBox*>("seFrequency")->setValue(2);
        dialog->findChild<QComboBox*>("cbDuration")->setCurrentIndex(2);
        EXPECT_EQ(dialog->findChild<QPlainTextEdit*>("mmInfo")->toPlainText().toStdString(),
                  "Выставление счетов необходимо производить\nдва раза в месяц.\n\n");
        dialog->findChild<QLineEdit*>("edName")->setText("   ");
        click(dialog, "OkBtn");
        EXPECT_TRUE(dialog->isVisible()) << "a blank name keeps it open";
        dialog->findChild<QLineEdit*>("edName")->setText("Раз в месяц дважды");
        click(dialog, "OkBtn");
    });
    trigger(w, "actClientGroupCreation");
    ASSERT_FALSE(messages().messages.empty());
    EXPECT_NE(messages().messages.front().text.find("Название группы"), std::string::npos);
    EXPECT_EQ(committed("SELECT G.NAME || ' ' || G.FREQUENCY || ' ' || N.DURATION || ' ' || "
                        "N.QUANTITY_DURATION FROM PBL_GROUP G JOIN PBL_GROUP_NOTE N ON "
                        "N.ID_GROUP = G.ID WHERE G.ID > 2"),
              "Раз в месяц дважды 2 2 1");
    // The new group is current: every free client joins it, then it goes with its members.
    messages().answers.push_back(true);
    trigger(w, "actGroupClientAllAdd");
    EXPECT_NE(committed("SELECT COUNT(*) FROM PBL_GROUP_ITEM WHERE ID_GROUP > 2"), "0");
    messages().answers.push_back(true);
    trigger(w, "actClientGroupDel");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PBL_GROUP WHERE ID > 2"), "0");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PBL_GROUP_ITEM WHERE ID_GROUP > 2"), "0");
}

// A free top-up is attached up to the unpaid rest and committed with OK; Cancel undoes the
// dialog's detaching alone; the client is locked while the dialog is shown and freed after.
TEST_F(PayableActions, PaymentsAreAttachedUpToTheRestAndCancelUndoesTheDialogOnly) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    page(w, 2);
    QTableView* accounts = w->findChild<QTableView*>("plgrdPayable");
    auto select = [&](const char* client) {
        for (int row = 0; row < accounts->model()->rowCount(); ++row)
            if (gridText(accounts, row, "[№ Клиента] Название") == client) {
                accounts->setCurrentIndex(accounts->model()->index(row, 1));
                return;
            }
        ADD_FAILURE() << client;
    };
    select("[2] Фирма 2");  // account 2: 15 000, top-up 4 (12 000) attached, top-up 6 free
    auto other = otherSession();
    db::Package otherMain = main(*other);
    whenModal([&](QWidget* dialog) {
        EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {2, 1}).toInt64(), 1) << "held while shown";
        picture(dialog, "prepaybill-payments.png");
        QAction* attach = dialog->findChild<QAction*>("acAttach");
        ASSERT_TRUE(attach->isEnabled());
        attach->trigger();
        EXPECT_FALSE(attach->isEnabled()) << "the account is paid";
        click(dialog, "OkBtn");
    });
    trigger(w, "actConfirmationOfPayment");
    EXPECT_EQ(
        committed(
            "SELECT ID_PAYMENT || ':' || CAST(SUMPRICE AS INTEGER) FROM PBL_PAYMENT_LINK WHERE "
            "ID_ACCOUNT = 2 ORDER BY ID_PAYMENT"),
        "4:12000,6:3000");
    EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {2, 1}).toInt64(), 0);
    whenModal([&](QWidget* dialog) {
        QTableView* grid = dialog->findChild<QTableView*>("grdPayment");
        grid->setCurrentIndex(grid->model()->index(1, 1));
        dialog->findChild<QAction*>("acDetach")->trigger();
        click(dialog, "CancelBtn");
    });
    trigger(w, "actConfirmationOfPayment");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PBL_PAYMENT_LINK WHERE ID_ACCOUNT = 2"), "2");
    EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {2, 1}).toInt64(), 0);
    // Account 5 is in tenge, which no payment of the client is: the box, and no lock left.
    for (int row = 0; row < accounts->model()->rowCount(); ++row)
        if (gridText(accounts, row, "Валюта") == "Тенге")
            accounts->setCurrentIndex(accounts->model()->index(row, 1));
    trigger(w, "actConfirmationOfPayment");
    ASSERT_FALSE(messages().messages.empty());
    EXPECT_EQ(messages().messages.back().caption, "Ошибка");
    EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {2, 1}).toInt64(), 0);
}

// The invoice is bound as the other callers bind it; a newer interface is used after a warning.
TEST(CheckedDocuments, TheInvoiceIsBoundAndANewerInterfaceWarned) {
    framework::LibraryBinding& library = invoicekit::Invoicekit();
    library.setFolder(TESS_BIN_DIR);
    invoicekit::DocumentRef<IFactura> invoice;
    ASSERT_TRUE(invoicekit::GetCheckedFacturaInterface(invoice));
    EXPECT_TRUE(invoice);
    EXPECT_FALSE(invoicekit::versionWarning(21, invoicekit::kFacturaVersion, false));
    EXPECT_FALSE(invoicekit::versionWarning(20, invoicekit::kFacturaVersion, false));
    EXPECT_EQ(invoicekit::versionWarning(22, invoicekit::kFacturaVersion, false),
              "Текущая версия интерфейса фактуры ( 22 )\nНе совпадает с ожидаемой версией ( 21 )");
    EXPECT_EQ(
        invoicekit::versionWarning(11, invoicekit::kNakladnVersion, true),
        "Текущая версия интерфейса накладной ( 11 )\nНе совпадает с ожидаемой версией ( 10 )");
}

}  // namespace
