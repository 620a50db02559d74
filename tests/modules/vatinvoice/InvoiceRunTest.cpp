// The create and preview runs driven as a person drives them, as a login holding only its menu
// item's rights, on the fixture of schema/seed/VatInvoiceFixture.md: an invoice per buyer and
// contract term with its sales-book item, stored document and file; the goods and services
// passes; a preview that leaves every table and counter as it was; a failed invoice undone
// alone; numbers given back only while nobody took a later one.

#include "ModalReader.h"
#include "ModuleHarness.h"
#include "UserLocale.h"
#include "VatinvoiceTest.h"

#include "schema/seed/VatInvoiceFixture.h"

#include "invoicekit/client/InvoicekitInt.h"

#include "framework/LibraryBinding.h"
#include "framework/TMainBaseForm.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TScrollDateTime.h"

#include "data/MemTable.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "db/StoredProc.h"

#include "settings/InvoiceCountrySettings.h"
#include "settings/LocalSettings.h"

#include "host/RecordingDesktopService.h"

#include "core/MessageService.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <utility>

namespace {

using core::DateTime;

const DateTime kBegin = DateTime::fromDate(2024, 3, 1);
const DateTime kEnd = DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999);

// A message service that lets another desk act while the run shows an error.
struct DeskMessages : core::RecordingMessageService {
    std::function<void()> onMessage;
    void showMessage(const core::MessageBoxRequest& request) override {
        if (onMessage) std::exchange(onMessage, nullptr)();
        RecordingMessageService::showMessage(request);
    }
};

class InvoiceRun : public vatinvoicetest::VatinvoiceTest {
protected:
    void SetUp() override {
        VatinvoiceTest::SetUp();
        seedRunFixture();
    }
    void setSetting(const char* name, const char* value) {
        session_.execute("UPDATE PARAM SET VALUE = :V WHERE NAME = :N",
                         {{"V", value}, {"N", name}});
        session_.commit();
    }
    // The window on March 2024 with the fixture's firms marked, in the mode asked for.
    framework::TMainBaseForm* openMarked(bool create) {
        return VatinvoiceTest::openMarked(create, {"[960]", "[961]", "[962]"});
    }
    // Runs the window's button, answering its question; the result list's text.
    std::string run(QWidget* w) {
        messages().answers.push_back(true);
        ModalReader results;
        click(w, "FactBtn");
        // Every invoice was its own unit of work: nothing of the run is left pending.
        EXPECT_FALSE(windowSession().inTransaction());
        return results.texts.empty() ? std::string() : results.texts.front();
    }
    // Takes the fixture's firms' invoices out of the sales book, for the next case.
    void clearItems() {
        const std::string items = "SELECT ID FROM SALEBOOK_ITEM WHERE ID_CLIENT IN (960, 961, 962)";
        session_.execute(
            "DELETE FROM DOC_BLOB WHERE OWNER_KIND = 'SALEBOOK_ITEM' AND OWNER_ID IN (" + items +
            ")");
        session_.execute("DELETE FROM CONTRACT_INVOICE_LINK WHERE ID_ITEM IN (" + items + ")");
        session_.execute("DELETE FROM SALEBOOK_ITEM_TEXT WHERE ID_ITEM IN (" + items + ")");
        session_.execute("DELETE FROM SALEBOOK_ITEM WHERE ID_CLIENT IN (960, 961, 962)");
    }
    std::int64_t nextNumber() {
        db::Package bgl(&session_, nullptr, "bgl", std::string(schematest::kSchema) + ".BGLPACK");
        return bgl.execFunc("GET_FACTNUM").toInt64();
    }
    // The sales-book items of the fixture's firms: number, client, period, total, document.
    std::vector<std::string> items() {
        // What others committed since this session's last read.
        if (session_.inTransaction()) session_.rollback();
        const db::RowSet rows = session_.fetch(
            "SELECT I.FACTNUM, I.ID_CLIENT, I.PERIOD_FROM, I.PERIOD_TO, I.S_4, "
            "(SELECT COUNT(*) FROM DOC_BLOB B WHERE B.OWNER_KIND = 'SALEBOOK_ITEM' AND "
            "B.OWNER_ID = I.ID) AS DOCS FROM SALEBOOK_ITEM I WHERE I.ID_CLIENT IN (960, 961, 962) "
            "ORDER BY I.FACTNUM");
        std::vector<std::string> out;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::ostringstream line;
            line << rows.value(i, "FACTNUM").toInt64() - first_ << " "
                 << rows.value(i, "ID_CLIENT").toInt64() << " "
                 << rows.value(i, "PERIOD_FROM").toDateTime().toIso().substr(0, 10) << ".."
                 << rows.value(i, "PERIOD_TO").toDateTime().toIso().substr(0, 10) << " "
                 << rows.value(i, "S_4").toDouble() << " docs " << rows.value(i, "DOCS").toInt64();
            out.push_back(line.str());
        }
        return out;
    }
    // The files the result list names.
    static std::vector<std::string> files(const std::string& results) {
        std::vector<std::string> out;
        std::istringstream in(results);
        for (std::string line; std::getline(in, line);)
            if (line.ends_with(".xlsx")) out.push_back(line);
        return out;
    }
    // Runs the marked firms with firm 961's invoice failing to save (a file stands where its
    // folder should be), the messages going to `desk`; the texts of the result lists.
    std::vector<std::string> runWith961Failing(const std::shared_ptr<DeskMessages>& desk) {
        settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
        local.SetDivideClient(1);
        std::filesystem::remove_all(local.GetDocAutoSavePath(0));
        std::filesystem::create_directories(local.GetDocAutoSavePath(0));
        const std::string blocked = local.GetDocAutoSavePath(0) + "Горизонт";
        { std::ofstream(blocked) << "not a folder"; }
        desk->answers.push_back(true);
        core::MessageService::install(desk);
        auto* w = openMarked(true);
        ModalReader results;
        if (w) click(w, "FactBtn");
        // The harness's own service again (it outlives the test).
        core::MessageService::install(
            std::shared_ptr<core::MessageService>(std::shared_ptr<void>(), &messages()));
        if (w) close(w);
        std::filesystem::remove(blocked);
        return results.texts;
    }
    // Runs a preview with the boxes ticked; the files the desktop was asked to open, in order.
    std::vector<std::string> previewWith(QWidget* w, std::initializer_list<const char*> boxes) {
        for (const char* box : boxes) w->findChild<QCheckBox*>(box)->setChecked(true);
        desktop().clear();
        click(w, "FactBtn");
        std::vector<std::string> shown;
        for (const auto& call : desktop().calls())
            if (call.kind == host::RecordingDesktopService::Call::Kind::Open)
                shown.push_back(call.path);
        return shown;
    }
    std::int64_t first_ = 0;
};

TEST_F(InvoiceRun, EveryTermOfEveryBuyerGetsItsNumberedInvoiceItemAndStoredDocument) {
    // The contracts' dates as the workstation writes dates here.
    const testsupport::UserLocale russian("ru_RU.UTF-8");
    first_ = nextNumber();
    auto* w = openMarked(true);
    ASSERT_TRUE(w);
    const std::string results = run(w);
    // Firm 960's two terms, firm 961's one; firm 962 has no contracts.
    EXPECT_EQ(items(), (std::vector<std::string>{
                           "0 960 2024-03-01..2024-03-15 2260 docs 1",
                           "1 960 2024-03-16..2024-03-31 1110 docs 1",
                           "2 961 2024-03-01..2024-03-31 2700 docs 1",
                       }));
    EXPECT_EQ(nextNumber(), first_ + 3);
    // Each invoice is linked to the contract it was made under.
    const db::RowSet links = session_.fetch(
        "SELECT I.FACTNUM, L.CONTRACT_GUID FROM CONTRACT_INVOICE_LINK L JOIN SALEBOOK_ITEM I ON "
        "I.ID = L.ID_ITEM WHERE I.ID_CLIENT IN (960, 961) ORDER BY I.FACTNUM");
    ASSERT_EQ(links.size(), 3u);
    const char* guids[] = {"VI-960-1", "VI-960-2", "VI-961-1"};
    for (std::size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links.value(i, "FACTNUM").toInt64(), first_ + std::int64_t(i));
        EXPECT_EQ(links.value(i, "CONTRACT_GUID").toString(), guids[i]);
    }
    EXPECT_NE(results.find("Сохранено в базе счетов-фактур: 3 (обработано: 4)"), std::string::npos)
        << results;
    EXPECT_NE(results.find("[962] Дельфин (клиент не имеет истории договоров)"), std::string::npos)
        << results;
    const auto saved = files(results);
    ASSERT_EQ(saved.size(), 3u) << results;
    // The first term's invoice: its lines by name; the fuel's rows at 50.00 folded, the
    // cancelled-VAT row and the row at 52.00 apart.
    const std::string& book = saved[0];
    EXPECT_EQ(cell(book, "Factura", "A3")
                  .rfind("СЧЕТ-ФАКТУРА № " + std::to_string(first_) + " от 31 ", 0),
              0u)
        << cell(book, "Factura", "A3");
    EXPECT_EQ(cell(book, "Factura", "B13"), "№ В-1 от 15.01.2024");
    EXPECT_EQ(cell(book, "Factura", "A14"), "Покупатель: ООО \"Вектор\"");
    EXPECT_EQ(cell(book, "Factura", "A16"), "ИНН/КПП покупателя: 7701000960/770101960");
    const struct {
        const char *row, *name, *quantity, *price, *withoutVat, *rate, *vat, *total;
    } lines[] = {
        {"22", "АИ-92", "30.000", "41.67", "1 250.00", "20%", "250.00", "1 500.00"},
        {"23", "АИ-92", "5.000", "43.33", "216.67", "20%", "43.33", "260.00"},
        {"24", "Товары", "2.000", "125.00", "250.00", "20%", "50.00", "300.00"},
        // The cancelled-VAT line prints apart, after the others.
        {"25", "АИ-92", "4.000", "41.67", "166.67", "Без НДС", "33.33", "200.00"},
        {"26", "Всего к оплате", "", "", "1 883.34", "", "376.66", "2 260.00"},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.row);
        const std::string r = l.row;
        EXPECT_EQ(cell(book, "Factura", "A" + r), l.name);
        EXPECT_EQ(cell(book, "Factura", "E" + r), l.quantity);
        EXPECT_EQ(cell(book, "Factura", "F" + r), l.price);
        EXPECT_EQ(cell(book, "Factura", "G" + r), l.withoutVat);
        EXPECT_EQ(cell(book, "Factura", "I" + r), l.rate);
        EXPECT_EQ(cell(book, "Factura", "J" + r), l.vat);
        EXPECT_EQ(cell(book, "Factura", "K" + r), l.total);
    }
}

TEST_F(InvoiceRun, TheGoodsAndServicesPassesAndTheCancelledVatPassMakeAnInvoiceEach) {
    const struct {
        const char* setting;
        std::vector<std::string> items;
        std::int64_t next;
        const char* summary;
    } cases[] = {
        // Services (0) then goods (1) for every term; a pass without lines gives its number back.
        {"SEPARATE_GOODS_SRV",
         {"0 960 2024-03-01..2024-03-15 1960 docs 1", "1 960 2024-03-01..2024-03-15 300 docs 1",
          "2 960 2024-03-16..2024-03-31 1110 docs 1", "3 961 2024-03-01..2024-03-31 2700 docs 1"},
         4,
         "Сохранено в базе счетов-фактур: 4 (обработано: 7)"},
        // The run again over the transactions of cancelled VAT alone.
        {"SEPARATE_INVOICE",
         {"0 960 2024-03-01..2024-03-15 2060 docs 1", "1 960 2024-03-16..2024-03-31 1110 docs 1",
          "2 961 2024-03-01..2024-03-31 2700 docs 1", "3 960 2024-03-01..2024-03-15 200 docs 1"},
         4,
         "Сохранено в базе счетов-фактур: 4 (обработано: 8)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        clearItems();
        session_.execute(
            "UPDATE PARAM SET VALUE = '0' WHERE NAME IN ('SEPARATE_GOODS_SRV', "
            "'SEPARATE_INVOICE')");
        session_.execute("UPDATE PARAM SET VALUE = '1' WHERE NAME = :N", {{"N", c.setting}});
        session_.commit();
        first_ = nextNumber();
        auto* w = openMarked(true);
        ASSERT_TRUE(w);
        const std::string results = run(w);
        close(w);
        EXPECT_EQ(items(), c.items);
        EXPECT_EQ(nextNumber(), first_ + c.next);
        EXPECT_NE(results.find(c.summary), std::string::npos) << results;
        if (std::string(c.setting) == "SEPARATE_INVOICE") {
            // The cancelled-VAT invoice's file says so; its buyer's other term had none.
            const auto saved = files(results);
            ASSERT_EQ(saved.size(), 4u) << results;
            EXPECT_NE(saved[3].find("_отмена_НДС"), std::string::npos) << saved[3];
            EXPECT_NE(results.find("[960] Вектор за период с 16.03.2024 по 31.03.2024 23:59:59 "
                                   "по договору № В-2 от 16.03.2024 (отмена НДС)"),
                      std::string::npos)
                << results;
        }
    }
}

TEST_F(InvoiceRun, EveryPointOfSaleGroupOfATermGetsItsOwnInvoiceNamedAfterTheGroup) {
    // The car wash of firm 960's second term was served at another issuer's point of sale,
    // which is in the seed's group 2 ("Чужие АЗС"); every other sale at group 1 ("Свои АЗС");
    // group 0 has no points of sale.
    session_.execute("UPDATE TRN SET ID_EMITENT = 2, ID_FILIAL = 1, ID_POS = 1 WHERE ID = 9600006");
    session_.commit();
    setSetting("BREAK_BY_POS_GROUP", "1");  // the sales book keeps the invoices' lines by group
    first_ = nextNumber();
    auto* w = openMarked(true);
    ASSERT_TRUE(w);
    w->findChild<QCheckBox*>("chkPOSGroup")->setChecked(true);
    w->findChild<QLineEdit*>("edPosGroups")->setText("1, 2,0");
    const std::string results = run(w);
    EXPECT_EQ(items(), (std::vector<std::string>{
                           "0 960 2024-03-01..2024-03-15 2260 docs 1",
                           "1 960 2024-03-16..2024-03-31 510 docs 1",
                           "2 960 2024-03-16..2024-03-31 600 docs 1",
                           "3 961 2024-03-01..2024-03-31 2700 docs 1",
                       }));
    // The groups without sales gave their numbers back.
    EXPECT_EQ(nextNumber(), first_ + 4);
    // Three terms by three groups, and firm 962.
    EXPECT_NE(results.find("Сохранено в базе счетов-фактур: 4 (обработано: 10)"), std::string::npos)
        << results;
    EXPECT_NE(results.find("[960] Вектор по группе ТО №2 за период с 01.03.2024 по 15.03.2024 "
                           "23:59:59 по договору"),
              std::string::npos)
        << results;
    EXPECT_NE(results.find("[961] Горизонт по группе ТО №0 за период с 01.03.2024"),
              std::string::npos)
        << results;
    const auto saved = files(results);
    ASSERT_EQ(saved.size(), 4u) << results;
    const char* groups[] = {"Свои", "Свои", "Чужие", "Свои"};
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_NE(std::filesystem::path(saved[i]).filename().string().find(std::string("_") +
                                                                           groups[i] + "_АЗС."),
                  std::string::npos)
            << saved[i];
    // The car wash alone in the second group's invoice.
    EXPECT_EQ(cell(saved[2], "Factura", "A22"), "Услуги мойки");
    EXPECT_EQ(cell(saved[2], "Factura", "K23"), "600.00");
    // The sales book keeps each invoice's lines with their group: they add up to the invoice,
    // and none is left waiting without its item.
    const db::RowSet rows = session_.fetch(
        "SELECT I.FACTNUM, MIN(S.GROUP_ID) AS LOW, MAX(S.GROUP_ID) AS HIGH, SUM(S.SUMM) AS SUMM, "
        "MIN(I.S_4) AS S_4 FROM SALEBOOK_ITEM I JOIN ZOLV_SBI_SRV S ON S.ID_ITEM = I.ID WHERE "
        "I.ID_CLIENT IN (960, 961, 962) GROUP BY I.FACTNUM ORDER BY I.FACTNUM");
    ASSERT_EQ(rows.size(), 4u);
    const int groupOf[] = {1, 1, 2, 1};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows.value(i, "LOW").toInt64(), groupOf[i]);
        EXPECT_EQ(rows.value(i, "HIGH").toInt64(), groupOf[i]);
        EXPECT_NEAR(rows.value(i, "SUMM").toDouble(), rows.value(i, "S_4").toDouble(), 0.005);
    }
    EXPECT_EQ(session_
                  .scalar("SELECT SRV_NAME FROM ZOLV_SBI_SRV S JOIN SALEBOOK_ITEM I ON I.ID = "
                          "S.ID_ITEM WHERE I.FACTNUM = :N",
                          {{"N", std::int64_t(first_ + 2)}})
                  .toString(),
              "Услуги мойки");
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ZOLV_SBI_SRV WHERE ID_ITEM IS NULL").toInt64(),
              0);
}

// With its box ticked, each invoice of a buyer gets the decoding of its agent report beside it:
// the buyer's transactions of the invoice's period by card and service, and the totals per
// service in ascending id order under them, one row inserted for the second service.
TEST_F(InvoiceRun, TheDecodingOfTheAgentReportListsTheTransactionsAndTheServicesTotals) {
    first_ = nextNumber();
    auto* w = VatinvoiceTest::openMarked(true, {"[961]"});
    ASSERT_TRUE(w);
    w->findChild<QCheckBox*>("chkDecodeAgent")->setChecked(true);
    const std::string results = run(w);
    ASSERT_NE(results.find("Сохраненные расшифровки к отчетам агента на диске:"), std::string::npos)
        << results;
    const auto saved = files(results);
    ASSERT_EQ(saved.size(), 2u) << results;
    const std::string& book = saved[1];
    EXPECT_NE(std::filesystem::path(book).filename().string().find("Расшифровка_"),
              std::string::npos)
        << book;
    const char* sheet = "DecodeAgentReport";
    EXPECT_EQ(cell(book, sheet, "A1"), "Расшифровка к отчету агента " + std::to_string(first_));
    EXPECT_EQ(cell(book, sheet, "A8"), "Карта № 7960000961");
    const struct {
        const char *cell, *text;
    } cells[] = {
        // ДТ (5), then Стоянка (14): the card's rows by service.
        {"I9", "ДТ"},
        {"K10", "40.000"},
        {"P10", "2 400.00"},
        {"P11", "2 400.00"},
        {"I12", "Стоянка"},
        {"K13", "3.000"},
        {"P13", "300.00"},
        {"P15", "2 700.00"},
        // The services' totals from the summary's second row down, in id order.
        {"I16", "Услуга"},
        {"I17", "ДТ"},
        {"K17", "40.000"},
        {"M17", "2 400.00"},
        {"O17", "0.00"},
        {"P17", "2 400.00"},
        {"I18", "Стоянка"},
        {"K18", "3.000"},
        {"P18", "300.00"},
        {"I19", ""},
        {"P20", "2 700.00"},
    };
    for (const auto& c : cells) EXPECT_EQ(cell(book, sheet, c.cell), c.text) << c.cell;
    // The issuer of the seed marks a return "+".
    EXPECT_EQ(cell(book, sheet, "A23"), "Знаки величин: \"+\" - возврат; \"-\" - обслуживание;");
    EXPECT_EQ(cell(book, sheet, "A4"), "Период: с 01.03.2024 00:00:00 по 31.03.2024 23:59:59");
}

// With its box ticked, each invoice of a buyer gets the reconciliation act of its period beside it:
// the opening balance, the movements by month as ZIVPack.GET_CLIENT_ACT gives them, the
// turnover and the closing balance split into debit and credit, and both sides' signers; the
// short form's rows are left out of the full act. The own firm's further heads and chief
// accountants sign beside the signers where the configuration asks for them.
TEST_F(InvoiceRun, TheReconciliationActListsTheMovementsBetweenItsBalances) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    local.SetCheckAct_Service(1);  // the sales by service
    setSetting("USE_ADDITIONAL_SIGNATORIES", "1");
    first_ = nextNumber();
    auto* w = VatinvoiceTest::openMarked(true, {"[961]"});
    ASSERT_TRUE(w);
    w->findChild<QCheckBox*>("chkCheckAct")->setChecked(true);
    const std::string results = run(w);
    ASSERT_NE(results.find("Сохраненные акты сверки на диске:"), std::string::npos) << results;
    const auto saved = files(results);
    ASSERT_EQ(saved.size(), 2u) << results;
    const std::string& book = saved[1];
    // What the package says of firm 961's March.
    db::StoredProc act(&session_, nullptr, "act");
    act.setProcName(std::string(schematest::kSchema) + ".ZIVPACK.GET_CLIENT_ACT");
    act.prepare();
    act.param("PID_CLIENT").value = 961.0;
    act.param("PWHO").value = 1.0;
    act.param("PONLYACCOUNT").value = 1.0;
    act.param("PSERVICE_DETAIL").value = 1.0;
    act.param("PDOCUM").value = 0.0;
    act.param("PUSE_CORR").value = 0.0;
    act.param("P_USE_BUZZ_OP").value = 0.0;
    act.param("P_USE_FC_REST").value = 0.0;
    act.param("PDATEOFSTART").value = DateTime::fromDate(2024, 3, 1);
    act.param("PDATEOFEND").value = DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 0);
    act.execute();
    const db::RowSet& rows = act.cursor("DATASET");
    ASSERT_GT(rows.size(), 0u);
    auto money = [](double v) {
        char text[40];
        std::snprintf(text, sizeof text, "%.2f", v);
        std::string s = text;
        const std::size_t point = s.find('.');
        for (int i = int(point) - 3; i > (s[0] == '-' ? 1 : 0); i -= 3)
            s.insert(std::size_t(i), " ");
        return s;
    };
    const char* sheet = "CheckAct";
    EXPECT_EQ(cell(book, sheet, "A1"), "АКТ СВЕРКИ");
    EXPECT_EQ(cell(book, sheet, "B2"), "взаимных расчетов за период с 01.03.2024 по 31.03.2024");
    EXPECT_EQ(cell(book, sheet, "B5"), "") << "the short form's heading is left out";
    const double opening = act.param("IN_SALDO").value.toDouble();
    const double closing = act.param("SALDO").value.toDouble();
    EXPECT_EQ(cell(book, sheet, "D10"), money(opening < 0 ? -opening : 0));
    EXPECT_EQ(cell(book, sheet, "E10"), money(opening > 0 ? opening : 0));
    EXPECT_EQ(cell(book, sheet, "B11"), "Март");
    double debit = 0, credit = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string row = std::to_string(12 + i);
        EXPECT_EQ(cell(book, sheet, "B" + row), rows.value(i, "INFO").toString()) << row;
        EXPECT_EQ(cell(book, sheet, "D" + row), money(rows.value(i, "DEBET").toDouble())) << row;
        debit += rows.value(i, "DEBET").toDouble();
        credit += rows.value(i, "CREDIT").toDouble();
    }
    const std::string turnover = std::to_string(12 + rows.size());
    const std::string end = std::to_string(13 + rows.size());
    EXPECT_EQ(cell(book, sheet, "D" + turnover), money(debit));
    EXPECT_EQ(cell(book, sheet, "E" + turnover), money(credit));
    EXPECT_EQ(cell(book, sheet, "D" + end), money(closing <= 0 ? -closing : 0));
    EXPECT_EQ(cell(book, sheet, "E" + end), money(closing > 0 ? closing : 0));
    // The seed's two further heads and one further chief accountant, each with its proxy; the
    // rows below the movements are as many lower as the act has movements beyond one.
    const std::string line(16, '_');
    const struct {
        int row;
        std::string text;
    } signatories[] = {
        {24,
         "Заместитель директора\n(Доверенность № 5 от 10.01.2024)\nКоммерческий директор\n"
         "(Доверенность № 6 от 10.01.2024)"},
        {25, line + "\n\n" + line + "\n"},
        {26, "/Иванов И.И./\n\n/Кузнецов К.К./\n"},
        {31, "Заместитель главного бухгалтера\n(Доверенность № 7 от 10.01.2024)"},
        {32, line + "\n"},
        {33, "/Смирнова А.А./\n"},
    };
    for (const auto& s : signatories) {
        const std::string address = "B" + std::to_string(s.row + int(rows.size()) - 1);
        EXPECT_EQ(cell(book, sheet, address), s.text) << address;
    }
}

// The second form of the act lists goods and services apart, each with its balances; firm 961
// bought no goods, so the goods part, all nothing, is left out.
TEST_F(InvoiceRun, TheSecondActListsServicesAndGoodsApartAndLeavesOutAnEmptyPart) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    local.SetCheckAct_Service(0);  // the sales of a month in one line
    first_ = nextNumber();
    auto* w = VatinvoiceTest::openMarked(true, {"[961]"});
    ASSERT_TRUE(w);
    w->findChild<QCheckBox*>("chkCheckAct2")->setChecked(true);
    const std::string results = run(w);
    ASSERT_NE(results.find("Сохраненные акты сверки 2 на диске:"), std::string::npos) << results;
    const auto saved = files(results);
    ASSERT_EQ(saved.size(), 2u) << results;
    const std::string& book = saved[1];
    const char* sheet = "CheckAct_2";
    const struct {
        const char *cell, *text;
    } cells[] = {
        {"B3", "взаимных расчетов за период с 01.03.2024 по 31.03.2024"},
        {"B8", "- приобретенные услуги"},
        {"D9", "0.00"},
        {"E9", "0.00"},
        {"B10", "Март"},
        {"B11", "Реализация"},
        {"D11", "2 700.00"},
        {"D12", "2 700.00"},
        {"E12", "0.00"},
        // The package's closing balance, -2 700.00, with its sign reversed.
        {"D13", "0.00"},
        {"E13", "2 700.00"},
        {"B14", ""},
    };
    for (const auto& c : cells) EXPECT_EQ(cell(book, sheet, c.cell), c.text) << c.cell;
    for (int row = 14; row < 30; ++row)
        EXPECT_NE(cell(book, sheet, "B" + std::to_string(row)), "- приобретенные товары") << row;
}

// The sales book keeps the invoices' lines by group only where the configuration breaks it by
// point-of-sale groups: a run split by groups without that records none.
TEST_F(InvoiceRun, OnlyTheBreakByGroupsRecordsTheServiceRows) {
    first_ = nextNumber();
    auto* w = openMarked(true);
    ASSERT_TRUE(w);
    w->findChild<QCheckBox*>("chkPOSGroup")->setChecked(true);
    w->findChild<QLineEdit*>("edPosGroups")->setText("1");
    run(w);
    EXPECT_FALSE(items().empty());
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM ZOLV_SBI_SRV").toInt64(), 0);
}

TEST_F(InvoiceRun, APrepaymentRunSavesTheAdvancePaymentInvoiceOfEveryBuyerWithAnAdvance) {
    setSetting("PREPAYMENT_ZIV_SRVNAME", "Аванс по договору %contract%");
    const struct {
        bool credit;  // the credit before the period counted
        const char *total, *vat, *printed;
    } cases[] = {{false, "3300", "550.00", "3 300.00"}, {true, "3800", "633.33", "3 800.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.credit);
        clearItems();
        session_.commit();
        first_ = nextNumber();
        auto* w = openMarked(true);
        ASSERT_TRUE(w);
        w->findChild<QCheckBox*>("chkPrepayment")->setChecked(true);
        w->findChild<QCheckBox*>("chkCrSaldoIntoAcc")->setChecked(c.credit);
        const std::string results = run(w);
        close(w);
        // Only firm 961 paid in advance; it gets one invoice for the month, an advance one.
        EXPECT_EQ(items(), (std::vector<std::string>{"0 961 2024-03-01..2024-03-31 " +
                                                     std::string(c.total) + " docs 1"}));
        EXPECT_EQ(session_
                      .scalar("SELECT IS_PREPAYMENT FROM SALEBOOK_ITEM WHERE ID_CLIENT = 961 AND "
                              "FACTNUM = :N",
                              {{"N", first_}})
                      .toInt64(),
                  1);
        EXPECT_EQ(nextNumber(), first_ + 1);
        EXPECT_NE(results.find("Сохранено в базе счетов-фактур: 1 (обработано: 3)"),
                  std::string::npos)
            << results;
        EXPECT_NE(results.find("[960] Вектор за период с 01.03.2024 по 31.03.2024"),
                  std::string::npos)
            << results;
        // The advance-payment invoice alone is saved, under its own heading.
        EXPECT_EQ(results.find("Сохраненные счета-фактуры на диске:"), std::string::npos)
            << results;
        EXPECT_NE(results.find("Сохраненные счета-фактуры на авансовые платежи на диске:"),
                  std::string::npos)
            << results;
        const auto saved = files(results);
        ASSERT_EQ(saved.size(), 1u) << results;
        EXPECT_EQ(std::filesystem::path(saved[0]).filename().string().rfind("СФ_аванс_", 0), 0u)
            << saved[0];
        // Its one line: the advance under the contract's caption, with the payment orders.
        const std::string& book = saved[0];
        EXPECT_EQ(cell(book, "PrepaymentInvoice", "A22"), "Аванс по договору № Г-1 от 01.02.2024");
        EXPECT_EQ(cell(book, "PrepaymentInvoice", "I22"), "20% / 120%");
        EXPECT_EQ(cell(book, "PrepaymentInvoice", "J22"), c.vat);
        EXPECT_EQ(cell(book, "PrepaymentInvoice", "K22"), c.printed);
        EXPECT_EQ(cell(book, "PrepaymentInvoice", "B12"),
                  "№ № П-961-1 от 05.03.2024, № П-961-2 от 25.03.2024");
    }
    // A preview shows the advance-payment invoice and keeps nothing.
    clearItems();
    session_.commit();
    auto* w = openMarked(false);
    ASSERT_TRUE(w);
    w->findChild<QCheckBox*>("chkPrepayment")->setChecked(true);
    click(w, "FactBtn");
    const std::string shown = shownReport();
    EXPECT_EQ(cell(shown, "PrepaymentInvoice", "K22"), "3 300.00");
    EXPECT_TRUE(items().empty());
}

TEST_F(InvoiceRun, TheInvoiceNamesTheBuyersPaymentOrdersWhereTheSettingsAskForThem) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    local.SetAskUseRemark(2);
    const struct {
        bool onlyToInvoiceDate;
        DateTime invoiceDate;
        const char* orders;
    } cases[] = {
        {false, DateTime::fromDate(2024, 3, 20),
         "№ П-961-1 от 05.03.2024, № П-961-2 от 25.03.2024"},
        // Only the payments up to the invoice's day.
        {true, DateTime::fromDate(2024, 3, 20), "№ П-961-1 от 05.03.2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orders);
        clearItems();
        session_.commit();
        local.SetcnfPaymentOnlyToEnd(c.onlyToInvoiceDate);
        auto* w = VatinvoiceTest::openMarked(true, {"[961]"});
        ASSERT_TRUE(w);
        w->findChild<widgets::TDateTimeSelector*>("dtpFactDate")->setDate(c.invoiceDate);
        const auto saved = files(run(w));
        close(w);
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(cell(saved[0], "Factura", "B12"), std::string("№ ") + c.orders);
    }
}

TEST_F(InvoiceRun, TheTickedDocumentsAreSavedBesideTheirInvoiceWhereItsPassAllowsThem) {
    setSetting("SEPARATE_GOODS_SRV", "1");
    first_ = nextNumber();
    auto* w = openMarked(true);
    ASSERT_TRUE(w);
    for (const char* box : {"chkNakl", "chkAcceptance", "chkKazakh"})
        w->findChild<QCheckBox*>(box)->setChecked(true);
    // The car wash is sold on commission (its service code is its id).
    settings::LocalSettings::forCurrentProgram().SetCommisEnabled(true);
    session_.execute("INSERT INTO COMMISSION_SERVICE (ID_SERVICE) VALUES (10)");
    session_.execute("UPDATE SERVICE SET SERVICE_CODE = '10' WHERE ID = 10");
    session_.commit();
    const std::string results = run(w);
    // The files listed under each heading, by the word their name starts with.
    std::map<std::string, std::vector<std::string>> listed;
    std::string heading;
    std::istringstream in(results);
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with(":")) heading = line;
        if (line.ends_with(".xlsx"))
            listed[heading].push_back(std::filesystem::path(line).filename().string());
    }
    // Firm 960's first term gives a services and a goods invoice, its second term and firm 961
    // a services invoice each: the waybill follows the goods invoice alone, the act of
    // acceptance the services invoices; the Kazakh invoice follows every invoice.
    EXPECT_EQ(listed["Сохраненные накладные на диске:"],
              (std::vector<std::string>{"Накладная_2024-03-15_№_В-1_от_15012024.xlsx"}));
    EXPECT_EQ(listed["Сохраненные акты сдачи-приемки работ на диске:"],
              (std::vector<std::string>{"Акт_сдачи_приемки_2024-03-15_№_В-1_от_15012024.xlsx",
                                        "Акт_сдачи_приемки_2024-03-31_№_В-2_от_16032024.xlsx",
                                        "Акт_сдачи_приемки_2024-03-31_№_Г-1_от_01022024.xlsx"}));
    EXPECT_EQ(listed["Сохраненные счета-фактуры (казах.) на диске:"].size(), 4u);
    EXPECT_EQ(listed["Сохраненные счета-фактуры на диске:"].size(), 4u);
    // The settings enable the commission invoice: beside the one invoice with commission
    // lines, listed last.
    EXPECT_EQ(listed["Сохраненные счета-фактуры по договору комиссии на диске:"],
              (std::vector<std::string>{"СФ_комиссия_2024-03-31_№_В-2_от_16032024.xlsx"}))
        << results;
    for (const std::string& file : files(results))
        if (file.find("СФ_комиссия_") != std::string::npos) {
            EXPECT_EQ(cell(file, "Factura", "A22"), "Услуги мойки");
            EXPECT_EQ(cell(file, "Factura", "A3").rfind("СЧЕТ-ФАКТУРА № Э", 0), 0u)
                << cell(file, "Factura", "A3");
        }
    EXPECT_LT(results.find("Сохраненные акты сдачи-приемки работ на диске:"),
              results.find("Сохраненные счета-фактуры по договору комиссии на диске:"));
    // The waybill carries the goods invoice's line.
    const std::string waybill = files(results)[4];
    ASSERT_NE(waybill.find("Накладная_"), std::string::npos) << waybill;
    bool goods = false;
    for (int row = 20; row < 40; ++row)
        goods = goods || cell(waybill, "Nakladn", "B" + std::to_string(row)) == "Товары";
    EXPECT_TRUE(goods);
}

TEST_F(InvoiceRun, AFailedInvoiceIsUndoneAloneAndGivesItsNumberBackOnlyWhileNobodyTookALaterOne) {
    const struct {
        const char* name;
        bool otherDeskTakesOne;
        std::int64_t nextAfter;  // relative to the first number of the run
    } cases[] = {
        {"alone: the number comes back", false, 2},
        {"another desk took a later number: it stays used", true, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearItems();
        session_.commit();
        first_ = nextNumber();
        auto desk = std::make_shared<DeskMessages>();
        if (c.otherDeskTakesOne)
            desk->onMessage = [this] {
                db::Package bgl(&session_, nullptr, "bgl",
                                std::string(schematest::kSchema) + ".BGLPACK");
                bgl.execFunc("TAKE_FACTNUM");
            };
        const std::vector<std::string> results = runWith961Failing(desk);
        // Firm 960's two invoices stand; firm 961's left nothing behind.
        EXPECT_EQ(items(), (std::vector<std::string>{
                               "0 960 2024-03-01..2024-03-15 2260 docs 1",
                               "1 960 2024-03-16..2024-03-31 1110 docs 1",
                           }));
        EXPECT_EQ(nextNumber(), first_ + c.nextAfter);
        // The summary, then the errors in a list of their own.
        ASSERT_EQ(results.size(), 2u);
        EXPECT_NE(results[0].find("Сохранено в базе счетов-фактур: 2 (обработано: 4)"),
                  std::string::npos)
            << results[0];
        EXPECT_NE(results[0].find("[961] Горизонт: "), std::string::npos) << results[0];
        EXPECT_EQ(results[1].rfind("[961] Горизонт: ", 0), 0u) << results[1];
    }
}

TEST_F(InvoiceRun, AnInvoiceUndoneTakesTheFilesItAlreadyWroteWithIt) {
    // Firm 961's act of acceptance cannot be saved (a file stands where its folder should be),
    // after its invoice and its Kazakh invoice were written.
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    local.SetDivideClient(1);
    const std::filesystem::path acts = server_ / "Acts";
    std::filesystem::create_directories(acts);
    local.SetDocAutoSavePath(9, acts.string());
    { std::ofstream(acts / "Горизонт") << "not a folder"; }
    first_ = nextNumber();
    auto* w = openMarked(true);
    ASSERT_TRUE(w);
    for (const char* box : {"chkKazakh", "chkAcceptance"})
        w->findChild<QCheckBox*>(box)->setChecked(true);
    messages().answers.push_back(true);
    ModalReader results;
    click(w, "FactBtn");
    ASSERT_EQ(results.texts.size(), 2u);  // the summary and the errors
    EXPECT_EQ(items(), (std::vector<std::string>{
                           "0 960 2024-03-01..2024-03-15 2260 docs 1",
                           "1 960 2024-03-16..2024-03-31 1110 docs 1",
                       }));
    // Firm 960's files are listed and kept; nothing of firm 961 is listed or left on the disk.
    std::vector<std::string> listed;
    for (const std::string& line : files(results.texts[0]))
        if (!line.starts_with("[961]")) listed.push_back(line);  // not the error line
    EXPECT_EQ(listed.size(), 6u) << results.texts[0];
    for (const std::string& file : listed) EXPECT_TRUE(std::filesystem::exists(file)) << file;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(local.GetDocAutoSavePath(0)))
        EXPECT_EQ(entry.path().string().find("Г-1"), std::string::npos) << entry.path();
    EXPECT_NE(results.texts[0].find("[961] Горизонт: "), std::string::npos) << results.texts[0];
}

TEST_F(InvoiceRun, EscInTheProgressWindowStopsTheRunAfterTheInvoiceBeingMade) {
    // While firm 961's failure shows, the person presses Esc in the progress window.
    first_ = nextNumber();
    auto desk = std::make_shared<DeskMessages>();
    bool pressed = false;
    desk->onMessage = [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "TManagerInd" && top->isVisible()) {
                QTest::keyClick(top, Qt::Key_Escape);
                pressed = true;
            }
    };
    const std::vector<std::string> results = runWith961Failing(desk);
    EXPECT_TRUE(pressed);
    // Firm 960's invoices stand; firm 962 was never reached; the run says it was broken off.
    EXPECT_EQ(items(), (std::vector<std::string>{
                           "0 960 2024-03-01..2024-03-15 2260 docs 1",
                           "1 960 2024-03-16..2024-03-31 1110 docs 1",
                       }));
    EXPECT_TRUE(results.empty());
    ASSERT_FALSE(desk->messages.empty());
    EXPECT_EQ(desk->messages.back().text, "Сохранено в базе счетов-фактур: 2 (обработано: 3)");
    // Nothing of the run is left pending, and no progress window stays.
    EXPECT_FALSE(windowSession().inTransaction());
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->objectName() == "TManagerInd" && top->isVisible());
}

TEST_F(InvoiceRun, APreviewShowsTheTickedDocumentsAfterItsInvoice) {
    auto* w = openMarked(false);
    ASSERT_TRUE(w);
    const std::vector<std::string> shown =
        previewWith(w, {"chkNakl", "chkAcceptance", "chkKazakh"});
    // The invoice, the act of acceptance (of the services alone), the Kazakh invoice and the
    // waybill (of the goods alone), in that order.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(cell(shown[0], "Factura", "A3").rfind("СЧЕТ-ФАКТУРА № 0 от 31 ", 0), 0u);
    auto names = [&](const std::string& book, const std::string& sheet, const char* column) {
        std::vector<std::string> found;
        for (int row = 15; row < 45; ++row) {
            const std::string text = cell(book, sheet, column + std::to_string(row));
            if (text == "Товары" || text == "Услуги мойки") found.push_back(text);
        }
        return found;
    };
    EXPECT_EQ(names(shown[3], "Nakladn", "B"), (std::vector<std::string>{"Товары"}));
    // Nothing of the preview stays.
    EXPECT_FALSE(windowSession().inTransaction());
    EXPECT_TRUE(items().empty());
}

// A preview shows, after its invoice, each buyer's decoding and acts over the preview's period
// where the buyer has transactions (firm 962 has one sale, no contract), and keeps nothing.
TEST_F(InvoiceRun, APreviewShowsTheBuyersDecodingsAndActs) {
    auto* w = VatinvoiceTest::openMarked(false, {"[961]", "[962]"});
    ASSERT_TRUE(w);
    const std::vector<std::string> shown =
        previewWith(w, {"chkDecodeAgent", "chkCheckAct", "chkCheckAct2"});
    // The invoice, then per buyer its decoding and both acts.
    ASSERT_EQ(shown.size(), 7u);
    const struct {
        std::size_t index;
        const char *sheet, *cell, *text;
    } cases[] = {
        {1, "DecodeAgentReport", "A8", "Карта № 7960000961"},
        {2, "CheckAct", "B11", "Март"},
        {3, "CheckAct_2", "B8", "- приобретенные услуги"},
        {4, "DecodeAgentReport", "I9", "АИ-95"},
        {5, "CheckAct", "B12", "Реализация"},
        {6, "CheckAct_2", "D11", "550.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cell(shown[c.index], c.sheet, c.cell), c.text) << c.index << " " << c.cell;
    EXPECT_FALSE(windowSession().inTransaction());
    EXPECT_TRUE(items().empty());
}

TEST_F(InvoiceRun, APreviewShowsOneInvoiceOfAllBuyersAndLeavesEveryTableAndCounterAsItWas) {
    first_ = nextNumber();
    auto* w = openMarked(false);
    ASSERT_TRUE(w);
    db::Session& s = windowSession();
    auto count = [&](const std::string& table) {
        return s.scalar("SELECT COUNT(*) FROM " + std::string(schematest::kSchema) + "." + table)
            .toInt64();
    };
    const char* tables[] = {"SALEBOOK_ITEM", "SALEBOOK_ITEM_TEXT", "DOC_BLOB", "X$BGLPACK_VALUE"};
    // Work another window left pending on the same session, outside every scope.
    db::Package bgl(&s, nullptr, "bgl", std::string(schematest::kSchema) + ".BGLPACK");
    bgl.execProc("INIT_VAL", {core::Variant("OTHER_WINDOW"), core::Variant("pending")});
    std::map<std::string, std::int64_t> before;
    for (const char* t : tables) before[t] = count(t);
    click(w, "FactBtn");
    const std::string book = shownReport();
    // One invoice numbered 0 for each term of the buyers with data.
    EXPECT_EQ(cell(book, "Factura", "A3").rfind("СЧЕТ-ФАКТУРА № 0 от 31 ", 0), 0u);
    for (const char* t : tables) EXPECT_EQ(count(t), before[t]) << t;
    EXPECT_EQ(nextNumber(), first_);
    ASSERT_TRUE(s.inTransaction());
    EXPECT_EQ(s.scalar("SELECT VALUE FROM " + std::string(schematest::kSchema) +
                       ".X$BGLPACK_VALUE WHERE NAME = 'OTHER_WINDOW'")
                  .toString(),
              "pending");
    s.rollback();
    // Firm 962 has no contracts: the preview says so.
    ASSERT_FALSE(messages().messages.empty());
    EXPECT_NE(
        messages().messages.back().text.find("[962] Дельфин (клиент не имеет истории договоров)"),
        std::string::npos)
        << messages().messages.back().text;
}

// A run split into goods and services invoices and by point-of-sale groups over two client
// groups that share firm 960: the firm is one buyer, and each contract term gets one
// reconciliation act, made with its first invoice, whatever number of invoices the term gives.
TEST_F(InvoiceRun, ASplitRunSavesOneActPerTermAndAClientOfTwoGroupsIsOneBuyer) {
    session_.execute("UPDATE TRN SET ID_EMITENT = 2, ID_FILIAL = 1, ID_POS = 1 WHERE ID = 9600006");
    session_.execute(
        "INSERT INTO CLIENT_GROUP (ID, WHO, NAME) VALUES (9601, 1, 'Группа А'), "
        "(9602, 1, 'Группа Б')");
    session_.execute(
        "INSERT INTO CLIENT_GROUP_ITEM (ID_GROUP, ID_CLIENT, WHO) VALUES (9601, 960, 1), "
        "(9602, 960, 1), (9602, 961, 1)");
    session_.commit();
    setSetting("SEPARATE_GOODS_SRV", "1");
    settings::LocalSettings::forCurrentProgram().SetCheckAct_Service(1);
    first_ = nextNumber();
    auto* w = openMarked(true);
    ASSERT_TRUE(w);
    w->findChild<QRadioButton*>("PersonBoxItem4")->click();
    QTableView* groups =
        w->findChild<QStackedWidget*>("PageControl2")->currentWidget()->findChild<QTableView*>();
    click(w, "acUnchkAllBtn");
    for (int row = 0; row < groups->model()->rowCount(); ++row)
        if (gridText(groups, row, "[Код] Наименование").startsWith("[960")) mark(groups, {row});
    w->findChild<QCheckBox*>("chkPOSGroup")->setChecked(true);
    w->findChild<QLineEdit*>("edPosGroups")->setText("1, 2");
    w->findChild<QCheckBox*>("chkCheckAct")->setChecked(true);
    const std::string results = run(w);
    // Term 1: services and goods at group 1; term 2: services at groups 1 and 2; firm 961.
    EXPECT_EQ(items(), (std::vector<std::string>{
                           "0 960 2024-03-01..2024-03-15 1960 docs 1",
                           "1 960 2024-03-01..2024-03-15 300 docs 1",
                           "2 960 2024-03-16..2024-03-31 510 docs 1",
                           "3 960 2024-03-16..2024-03-31 600 docs 1",
                           "4 961 2024-03-01..2024-03-31 2700 docs 1",
                       }))
        << results;
    std::vector<std::string> acts;
    for (const std::string& file : files(results))
        if (std::filesystem::path(file).filename().string().starts_with("Акт_сверки"))
            acts.push_back(file);
    ASSERT_EQ(acts.size(), 3u) << results;
    const char* periods[] = {"с 01.03.2024 по 15.03.2024", "с 16.03.2024 по 31.03.2024",
                             "с 01.03.2024 по 31.03.2024"};
    for (std::size_t i = 0; i < acts.size(); ++i)
        EXPECT_EQ(cell(acts[i], "CheckAct", "B2"),
                  std::string("взаимных расчетов за период ") + periods[i])
            << acts[i];
}

// A contract term's invoice names the term's contract, type, number and date, where the settings
// print the contract's number with its type; outside the terms the client's contract stands.
TEST_F(InvoiceRun, ATermsInvoiceNamesItsContractWithTypeNumberAndDate) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    local.SetPrintDogovorNumber(true);
    local.SetPrintContractType(true);
    const testsupport::UserLocale russian("ru_RU.UTF-8");  // the contract's date as written here
    first_ = nextNumber();
    auto* w = VatinvoiceTest::openMarked(true, {"[961]"});
    ASSERT_TRUE(w);
    const std::string results = run(w);
    const auto saved = files(results);
    ASSERT_EQ(saved.size(), 1u) << results;
    EXPECT_EQ(cell(saved[0], "Factura", "A18"), "Договор № Г-1 от 01.02.2024");
}

// The Kazakh basis of each stored invoice: the contract it was made under, or, where the settings
// say a buyer without a contract acts by proxy, "по доверенности ".
TEST_F(InvoiceRun, TheKazakhBasisNamesTheContractOrTheProxy) {
    // Firm 961's parking outside its contract, and no contract of its own on the firm.
    session_.execute("UPDATE TRN SET OC_CONTRACT = NULL WHERE ID = 9600008");
    session_.execute("UPDATE CLIENT SET DOGOVOR = NULL WHERE ID = 961 AND WHO = 1");
    session_.commit();
    setSetting("INCLUDE_NOT_BY_CONTRACT", "1");
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    settings::InvoiceCountrySettings(local.GetSettingsIniFile()).SetKZKH_IsByProxy(true);
    const testsupport::UserLocale russian("ru_RU.UTF-8");
    first_ = nextNumber();
    auto* w = VatinvoiceTest::openMarked(true, {"[961]"});
    ASSERT_TRUE(w);
    run(w);
    const db::RowSet stored = session_.fetch(
        "SELECT I.S_4, B.CONTENT FROM SALEBOOK_ITEM I JOIN DOC_BLOB B ON B.OWNER_KIND = "
        "'SALEBOOK_ITEM' AND B.OWNER_ID = I.ID WHERE I.ID_CLIENT = 961 ORDER BY I.FACTNUM");
    ASSERT_EQ(stored.size(), 2u);
    const char* bases[] = {"на основании договора № Г-1 от 01.02.2024", "по доверенности "};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        invoicekit::DocumentRef<IFactura> invoice;
        ASSERT_TRUE(invoicekit::GetFacturaInterface(invoice));
        const core::Bytes bytes = stored.value(i, "CONTENT").bytes();
        invoice->LoadFromStream(TInvoicekitStream(bytes.begin(), bytes.end()));
        data::MemTable& clients = *invoice->GetClientDS();
        ASSERT_EQ(clients.recordCount(), 1);
        clients.first();
        EXPECT_EQ(clients.fieldByName("KZKH_ContractOrByProxy").value().toString(), bases[i])
            << stored.value(i, "S_4").toDouble();
    }
}

}  // namespace
