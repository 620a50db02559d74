// The actions of the prepayment window as a plain login drives them: deleting marked accounts
// past the clients another session holds, the payment date of an invoice, the client groups.
// Each action commits its own work; the client locks it takes are given back however it ends.

#include "PayableTestSupport.h"

#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"

#include "data/DataSet.h"
#include "data/Field.h"

namespace {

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
    EXPECT_FALSE(invoicekit::versionWarning(invoicekit::CheckedDocument::Factura, 21));
    EXPECT_FALSE(invoicekit::versionWarning(invoicekit::CheckedDocument::Factura, 20));
    EXPECT_EQ(invoicekit::versionWarning(invoicekit::CheckedDocument::Factura, 22),
              "Текущая версия интерфейса фактуры ( 22 )\nНе совпадает с ожидаемой версией ( 21 )");
    EXPECT_EQ(
        invoicekit::versionWarning(invoicekit::CheckedDocument::Nakladn, 11),
        "Текущая версия интерфейса накладной ( 11 )\nНе совпадает с ожидаемой версией ( 10 )");
}

// A new account by sum: the client chosen in the picker is locked while the wizard is shown; OK
// keeps the account with its one line, numbered after the day's last, Cancel leaves nothing, and
// the lock goes either way.
TEST_F(PayableActions, ANewAccountIsKeptOnOkAndLeavesNothingOnCancel) {
    framework::ReportWindow* w = accountsPage();
    ASSERT_TRUE(w);
    auto other = otherSession();
    db::Package otherMain = main(*other);
    // The number's affixes as the settings keep them: the prefix with its divider; the suffix is
    // not in use.
    settings::FormSettings kept(server_ / "ComFormGFG.INI", "Prepaybill.so");
    const std::pair<const char*, core::Variant> affixes[] = {{"RepUsePrefix", true},
                                                             {"RepPrefix", std::string("СЧ")},
                                                             {"PrefDivider", std::string("-")},
                                                             {"RepUseSuffix", false},
                                                             {"RepSuffix", std::string("24")},
                                                             {"SuffDivider", std::string("/")}};
    for (const auto& [key, value] : affixes)
        kept.SetSetting(schematest::kSchema, "fmService", key, {}, value);
    const std::string before = committed("SELECT COUNT(*) FROM PBL_ACCOUNT");
    // Cancel leaves neither the account made for the wizard nor the client's lock.
    whenModal([&](QWidget* wizard) {
        pickClient(wizard, "[6] Фирма 6");
        click(wizard, "CancelBtn");
    });
    trigger(w, "actPayableIns");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PBL_ACCOUNT"), before);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PBL_ACCOUNT_NOTE"), before);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM DOC_BLOB WHERE OWNER_KIND LIKE 'PBL%'"), "0");
    EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {6, 1}).toInt64(), 0);
    whenModal([&](QWidget* wizard) {
        EXPECT_EQ(wizard->windowTitle().toStdString(), "Выставление счета № 1")
            << "the first of the server's day";
        pickClient(wizard, "[6] Фирма 6");
        EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {6, 1}).toInt64(), 1) << "held while shown";
        choose(wizard, "rbAmount");
        setText(wizard, "edAmount", "1500,50");
        wizard->findChild<QPlainTextEdit*>("mmInfo")->setPlainText("Аванс");
        picture(wizard, "prepaybill-wizard.png");
        click(wizard, "OkBtn");
    });
    trigger(w, "actPayableIns");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM PBL_ACCOUNT"), std::to_string(std::stoi(before) + 1));
    EXPECT_EQ(committed("SELECT A.ID_CLIENT || ' ' || A.WHO || ' ' || A.ACCOUNT_TYPE || ' ' || "
                        "A.CAPTION_NUM || ' ' || A.NUM || ' ' || CAST(A.AMOUNT * 100 AS INTEGER) "
                        "|| ' ' || N.COMMENTARY || ' ' || N.USE_CONTRACT FROM PBL_ACCOUNT A JOIN "
                        "PBL_ACCOUNT_NOTE N ON N.ID_ACCOUNT = A.ID WHERE A.ID > 6"),
              "6 1 0 1 СЧ-1 150050 Аванс 0");
    EXPECT_EQ(committed("SELECT N.NUM_PREFIX || N.PREF_DIVIDER || COALESCE(N.NUM_SUFFIX, 'none') "
                        "FROM PBL_ACCOUNT_NOTE N WHERE N.ID_ACCOUNT > 6"),
              "СЧ-none");
    EXPECT_EQ(committed("SELECT L.ID_PBL_SERVICE || ' ' || CAST(L.SUMPRICE * 100 AS INTEGER) FROM "
                        "PBL_SALE_LINE L WHERE L.ID_ACCOUNT > 6"),
              "256 150050")
        << "the default service";
    EXPECT_EQ(committed("SELECT OWNER_KIND FROM DOC_BLOB WHERE OWNER_KIND LIKE 'PBL%' AND "
                        "OWNER_ID > 6 ORDER BY OWNER_KIND"),
              "PBL_LINES,PBL_PARAMS")
        << "its document kept with it";
    EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {6, 1}).toInt64(), 0);
}

// An account by sale lines: a line made in the sale line dialog, its figures following the price
// and the discount as they are typed (a discount above 100 taken as 100, which the dialog then
// refuses for want of a sum), changed again, and kept with the account.
TEST_F(PayableActions, AnAccountBySaleLinesKeepsTheLinesOfItsDialog) {
    framework::ReportWindow* w = accountsPage();
    ASSERT_TRUE(w);
    whenModal([&](QWidget* wizard) {
        pickClient(wizard, "[9] Фирма 9");
        EXPECT_TRUE(wizard->findChild<QRadioButton*>("rbSelling")->isChecked());
        whenModal([&](QWidget* line) {
            pickRow(line, "btnService", "grdService", "Бензин АИ-95");
            EXPECT_EQ(textOf(line, "edService"), "Бензин АИ-95");
            setText(line, "edQuantity", "10");
            setText(line, "edPrice", "52,30");
            EXPECT_EQ(textOf(line, "edAmount"), "523,00");
            EXPECT_EQ(textOf(line, "edWithDiscount"), "523,00");
            setText(line, "edDiscount", "150");
            EXPECT_EQ(textOf(line, "edDiscount"), "100");
            EXPECT_EQ(textOf(line, "edWithDiscount"), "0,00");
            click(line, "OkBtn");
            EXPECT_TRUE(line->isVisible());
            EXPECT_EQ(lastMessage(), "Сумма со скидкой должна быть не нулевой!");
            setText(line, "edDiscount", "2");
            EXPECT_EQ(textOf(line, "edWithDiscount"), "512,54");
            picture(line, "prepaybill-sale-line.png");
            click(line, "OkBtn");
        });
        click(wizard, "btnSellingIns");
        QTableView* lines = wizard->findChild<QTableView*>("grdSelling");
        ASSERT_EQ(lines->model()->rowCount(), 1);
        // The amount given: the price follows from it.
        whenModal([&](QWidget* line) {
            line->findChild<QRadioButton*>("rbAmount")->click();
            EXPECT_TRUE(line->findChild<QLineEdit*>("edPrice")->isReadOnly());
            setText(line, "edAmount", "600");
            EXPECT_EQ(textOf(line, "edPrice"), "60,00");
            click(line, "OkBtn");
        });
        click(wizard, "btnSellingUpd");
        EXPECT_EQ(gridText(lines, 0, "Сумма со скидкой").toStdString(), "588,00");
        click(wizard, "OkBtn");
    });
    trigger(w, "actPayableIns");
    EXPECT_EQ(committed("SELECT A.ACCOUNT_TYPE || ' ' || CAST(A.AMOUNT * 100 AS INTEGER) || ' ' || "
                        "L.ID_PBL_SERVICE || ' ' || CAST(L.AMOUNT AS INTEGER) || ' ' || "
                        "CAST(L.PRICE * 100 AS INTEGER) || ' ' || CAST(L.SUMPRICE AS INTEGER) || "
                        "' ' || CAST(D.DISCOUNT AS INTEGER) FROM PBL_ACCOUNT A JOIN PBL_SALE_LINE "
                        "L ON L.ID_ACCOUNT = A.ID JOIN PBL_SALE_LINE_DISCOUNT D ON D.ID_LINE = "
                        "L.ID WHERE A.ID_CLIENT = 9"),
              "2 58800 257 10 6000 600 2");
}

// An account for a period takes what its client was served then, as one line of the default
// service, and keeps the period.
TEST_F(PayableActions, AnAccountForAPeriodTakesWhatItsClientWasServed) {
    framework::ReportWindow* w = accountsPage();
    ASSERT_TRUE(w);
    using core::DateTime;
    whenModal([&](QWidget* wizard) {
        pickClient(wizard, "[9] Фирма 9");
        choose(wizard, "rbPeriod");
        setPeriod(wizard, DateTime::fromDate(2024, 1, 1),
                  DateTime::fromDateTime(2024, 3, 31, 23, 59, 59));
        click(wizard, "OkBtn");
        EXPECT_FALSE(wizard->isVisible()) << lastMessage();
    });
    trigger(w, "actPayableIns");
    const std::string served = committed(
        "SELECT CAST(SUM(AFTER_SUMPRICE) * 100 AS INTEGER) FROM TRN WHERE ID_CLIENT = 9 AND WHO = "
        "1 "
        "AND DATEOF >= '2024-01-01' AND DATEOF < '2024-04-01'");
    ASSERT_NE(served, "");
    EXPECT_EQ(committed("SELECT A.ACCOUNT_TYPE || ' ' || CAST(A.AMOUNT * 100 AS INTEGER) || ' ' || "
                        "L.ID_PBL_SERVICE FROM PBL_ACCOUNT A JOIN PBL_SALE_LINE L ON L.ID_ACCOUNT "
                        "= A.ID WHERE A.ID_CLIENT = 9"),
              "1 " + served + " 256");
    EXPECT_EQ(
        committed("SELECT N.BEGIN_PERIOD FROM PBL_ACCOUNT_NOTE N JOIN PBL_ACCOUNT A ON A.ID = "
                  "N.ID_ACCOUNT WHERE A.ID_CLIENT = 9")
            .substr(0, 10),
        "2024-01-01");
}

// The wizard's checks, in their order, each keeping it open with its message.
TEST_F(PayableActions, TheWizardChecksItsInputInOrder) {
    framework::ReportWindow* w = accountsPage();
    ASSERT_TRUE(w);
    std::vector<std::string> shown;
    whenModal([&](QWidget* wizard) {
        auto ok = [&] {
            const std::size_t count = messages().messages.size();
            click(wizard, "OkBtn");
            EXPECT_TRUE(wizard->isVisible());
            std::string all;
            for (std::size_t i = count; i < messages().messages.size(); ++i)
                all += messages().messages[i].text + "|";
            shown.push_back(all);
        };
        ok();  // no client
        pickClient(wizard, "[1] Частное лицо 1");
        choose(wizard, "rbAmount");
        setText(wizard, "edAmount", "0");
        ok();
        choose(wizard, "rbSelling");
        ok();
        choose(wizard, "rbPeriod");
        using core::DateTime;
        // Reversed: reported, and the database's checks follow.
        setPeriod(wizard, DateTime::fromDate(2020, 2, 1), DateTime::fromDate(2020, 1, 1));
        ok();
        // February meets the period of account 4 (the same client's), which has no invoice.
        setPeriod(wizard, DateTime::fromDate(2024, 2, 10),
                  DateTime::fromDateTime(2024, 3, 5, 23, 59, 59));
        ok();
        click(wizard, "CancelBtn");
    });
    trigger(w, "actPayableIns");
    const std::vector<std::string> expected = {
        "Клиент", "Сумма предоплаты не может быть нулевой.\nЗадайте значение.|",
        "Нет данных о предмете счета.\nЗадайте значения.|",
        "Дата окончания периода должна быть больше даты начала.\nЗадайте корректные "
        "значения.|Нет данных за указанный период.\nЗадайте другой период.|",
        "Указанный период пересекается с периодами других счетов, на которые не выставлены "
        "счет-фактуры.\nЗадайте другой период.|"};
    ASSERT_EQ(shown.size(), expected.size());
    EXPECT_NE(shown[0].find(expected[0]), std::string::npos) << shown[0];
    for (std::size_t i = 1; i < expected.size(); ++i) EXPECT_EQ(shown[i], expected[i]) << i;
    EXPECT_EQ(otherSession()->scalar("SELECT COUNT(*) FROM PBL_ACCOUNT").toInt64(), 6);
}

// "По договору" forces the contract into the corner; another type frees the choice again.
TEST_F(PayableActions, AnAccountByContractShowsTheContractInTheCorner) {
    framework::ReportWindow* w = accountsPage();
    ASSERT_TRUE(w);
    whenModal([&](QWidget* wizard) {
        auto* corner = wizard->findChild<QComboBox*>("cbUseContract");
        corner->setCurrentIndex(0);
        choose(wizard, "rbContract");
        EXPECT_EQ(corner->currentIndex(), 1);
        EXPECT_FALSE(corner->isEnabled());
        choose(wizard, "rbAmount");
        EXPECT_TRUE(corner->isEnabled());
        EXPECT_EQ(corner->currentIndex(), 1);
        click(wizard, "CancelBtn");
    });
    trigger(w, "actPayableIns");
}

// A client another session holds is not taken; an account with attached payments keeps its
// client; changing the amount of an account by sum is kept, its client freed after.
TEST_F(PayableActions, ChangingAnAccountKeepsItsClientRulesAndItsNewAmount) {
    framework::ReportWindow* w = accountsPage();
    ASSERT_TRUE(w);
    QTableView* accounts = w->findChild<QTableView*>("plgrdPayable");
    auto other = otherSession();
    db::Package otherMain = main(*other);
    otherMain.execProc("LOCK_CLIENT_ID", {3, 1});
    // Account 6 (firm 1, 3 000 by sum) has part of payment 3 attached.
    accounts->setCurrentIndex(accounts->model()->index(rowOf(accounts, "4", "ADMIN"), 1));
    whenModal([&](QWidget* wizard) {
        EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {1, 1}).toInt64(), 1) << "held while shown";
        EXPECT_TRUE(wizard->findChild<QRadioButton*>("rbAmount")->isChecked());
        EXPECT_EQ(wizard->findChild<QLineEdit*>("edAmount")->text().toStdString(), "3000");
        click(wizard, "btnClient");  // no picker: the payments hold the client
        EXPECT_EQ(lastMessage(), "Для смены клиента открепите платёжные поручения.");
        setText(wizard, "edAmount", "3500");
        click(wizard, "OkBtn");
    });
    trigger(w, "actPayableUpd");
    EXPECT_EQ(committed("SELECT CAST(AMOUNT AS INTEGER) FROM PBL_ACCOUNT WHERE ID = 6"), "3500");
    EXPECT_EQ(committed("SELECT CAST(SUMPRICE AS INTEGER) FROM PBL_SALE_LINE WHERE ID_ACCOUNT = 6"),
              "3500");
    EXPECT_EQ(otherMain.execFunc("CHECK_LOCK", {1, 1}).toInt64(), 0);
    // A new account's client held by the other workstation is refused in the picker's stead.
    whenModal([&](QWidget* wizard) {
        pickClient(wizard, "[3] Фирма 3");
        EXPECT_EQ(lastMessage(), "Клиент заблокирован другим пользователям.");
        EXPECT_EQ(wizard->findChild<QLineEdit*>("edClient")->text().toStdString(), "");
        click(wizard, "CancelBtn");
    });
    trigger(w, "actPayableIns");
    auto third = otherSession();
    EXPECT_EQ(main(*third).execFunc("CHECK_LOCK", {3, 1}).toInt64(), 1) << "the other's lock stays";
}

// Viewing shows the account with every input disabled, its payments after its commentary, and
// writes nothing.
TEST_F(PayableActions, ViewingAnAccountChangesNothing) {
    framework::ReportWindow* w = accountsPage();
    ASSERT_TRUE(w);
    QTableView* accounts = w->findChild<QTableView*>("plgrdPayable");
    accounts->setCurrentIndex(accounts->model()->index(rowOf(accounts, "СЧ-1"), 1));
    whenModal([&](QWidget* wizard) {
        // Account 1's commentary, then the payments attached to it.
        const std::string shown =
            wizard->findChild<QPlainTextEdit*>("mmInfo")->toPlainText().toStdString();
        EXPECT_EQ(shown.substr(0, shown.find("\n\nПлатежи:\n")), "Аванс за март");
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 4) << shown;
        EXPECT_NE(shown.find(" - 11000.00"), std::string::npos) << shown;
        EXPECT_NE(shown.find(" - 5000.00"), std::string::npos) << shown;
        click(wizard, "OkBtn");
    });
    trigger(w, "actPreview");
    accounts->setCurrentIndex(accounts->model()->index(rowOf(accounts, "1", "ADMIN"), 1));
    whenModal([&](QWidget* wizard) {
        EXPECT_TRUE(wizard->findChild<QRadioButton*>("rbSelling")->isChecked());
        QTableView* lines = wizard->findChild<QTableView*>("grdSelling");
        ASSERT_EQ(lines->model()->rowCount(), 2);
        // 4 064.55 after 2 % of 4 147.50, without its 20 % VAT for each of 50: 67.74.
        EXPECT_EQ(gridText(lines, 1, "Сумма со скидкой").toStdString(), "4\u00A0064,55");
        EXPECT_EQ(gridText(lines, 1, "Цена (без НДС)").toStdString(), "67,74");
        for (const char* input : {"btnClient", "btnCurrency", "gbType", "mmInfo", "edAmount"})
            EXPECT_FALSE(wizard->findChild<QWidget*>(input)->isEnabled()) << input;
        picture(wizard, "prepaybill-wizard-view.png");
        click(wizard, "OkBtn");
    });
    trigger(w, "actPreview");
    EXPECT_EQ(committed("SELECT CAST(AMOUNT * 100 AS INTEGER) FROM PBL_ACCOUNT WHERE ID = 3"),
              "458755");
}

// A group's name takes 512 characters: a longer one is cut there as it is typed, and kept whole.
TEST_F(PayableActions, AGroupNameTakes512Characters) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    page(w, 1);
    whenModal([&](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("edName")->setText(QString(600, QChar(u'Я')));
        click(dialog, "OkBtn");
    });
    trigger(w, "actClientGroupCreation");
    EXPECT_EQ(committed("SELECT LENGTH(NAME) FROM PBL_GROUP WHERE ID > 2"), "512");
    EXPECT_EQ(committed("SELECT LENGTH(CLIENT_GROUP_NAME) FROM V_ZOLV_PBL_CLIENT_GROUP "
                        "WHERE CLIENT_GROUP_ID > 2"),
              "512");
}

// A stand-in for Pickerlib's marker by prepayment client group: the user picks a group holding
// firm 3, which the marker marks in the window's client list.
int pblMarkerCalls = 0;
bool markPrepaymentGroupOfFirm3(db::Session*, const char*, data::DataSet* clients) {
    ++pblMarkerCalls;
    if (clients->locate("CLIENT_ID;CLIENT_STATUS",
                        {core::Variant(std::int64_t(3)), core::Variant(std::int64_t(1))}))
        framework::SetCheckFldValue(&clients->fieldByName(framework::kRCheckField), true);
    return true;
}

// "Выделить по группе клиентов" marks the clients of the prepayment groups picked.
TEST_F(PayableActions, TheGroupButtonMarksTheClientsOfThePrepaymentGroupsPicked) {
    framework::ReportWindow* w = openAccounts();
    ASSERT_TRUE(w);
    click(w, "UnmarkAllBtn");
    pblMarkerCalls = 0;
    framework::Pickerlib().standIn("GetSelPBLClientByGroup",
                                   reinterpret_cast<void*>(&markPrepaymentGroupOfFirm3));
    click(w, "actSelGroup");
    framework::Pickerlib().standIn("GetSelPBLClientByGroup", nullptr);
    EXPECT_EQ(pblMarkerCalls, 1);
    data::DataSet& clients = *w->OraQuery1();
    std::vector<std::string> marked;
    for (int r = 0; r < clients.recordCount(); ++r)
        if (clients.valueAt(r, clients.fieldByName(framework::kRCheckField).index()).toString() ==
            "+")
            marked.push_back(
                clients.valueAt(r, clients.fieldByName("CLIENT_NAME").index()).toString());
    EXPECT_EQ(marked, std::vector<std::string>{"Фирма 3"});
}

}  // namespace
