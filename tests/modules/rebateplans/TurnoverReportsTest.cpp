// The tariff balance reports window as a person drives it, on the turnover fixture
// (schema/seed/RebateplansFixture.md, "Tariff turnover"), on both servers, as OPERATOR: the
// tariffs with their description, the choice of clients shared by the three pages, the report
// each page's detail order makes, and each report's cells by member, kind of clients and split.
#include "TariffsTestSupport.h"

#include "TariffTurnoverReports.h"

#include "framework/ReportWindow.h"
#include "framework/SelectColumns.h"
#include "framework/TQMVBaseDM.h"

#include "widgets/TScrollDateTime.h"

#include "sheet/CellRef.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/DateTime.h"
#include "core/TMyParams.h"
#include "data/MemTable.h"
#include "db/DatabaseError.h"
#include "db/StoredProc.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <algorithm>

namespace {

using namespace rebateplanstest;

constexpr const char* kReportsService = "781BC376-4EB8-43A9-9EA9-7A68D224ED95";
const char* const kCaptions[3] = {"Оборот по клиентам", "Оборот по ТО", "Оборот по услугам"};
const QString kTariffFullName = QStringLiteral("[№ Тарифа] Название");
const char* const kTotalsNote =
    "Итог подведён по каждому тарифу: тарифы могут учитывать одни и те же транзакции, их итоги не "
    "складываются.";
const char* const kDetailGroups[3] = {"rdgrpTypeDetailForClient", "rdgrpTypeDetailForPOS",
                                      "rdgrpTypeDetailForService"};

class TurnoverReports : public TariffsWindow {
protected:
    void SetUp() override {
        TariffsWindow::SetUp();
        schema::seedRebateplansTurnover(session_);
        // Quantities with three decimals, money with two: the formats tell apart.
        session_.execute("UPDATE PARAM SET VALUE = '3' WHERE NAME = 'DIGITS_AFTER_POINT_AMOUNT'");
        session_.commit();
    }
    framework::ReportWindow* openWindow() {
        framework::ReportWindow* w = openReports("Rebateplans.so", kReportsService);
        EXPECT_TRUE(w && w->objectName() == "FrmDTarifRep");
        if (!w) return nullptr;
        auto* period = w->findChild<widgets::TScrollDateTime*>("ScrollDateTime");
        period->setBeginDate(core::DateTime::fromDate(2023, 11, 1));
        period->setEndDate(core::DateTime::fromDateTime(2023, 11, 30, 23, 59, 59));
        return w;
    }
    static int rowOf(QTableView* g, std::int64_t tariff) {
        const data::DataSet& ds = dataSetOf(g);
        for (int r = 0; r < ds.recordCount(); ++r)
            if (ds.valueAt(r, ds.fieldByName("ID_DTARIF").index()).toInt64() == tariff) return r;
        return -1;
    }
    void markTariffs(framework::ReportWindow* w, std::initializer_list<std::int64_t> ids) {
        for (std::int64_t id : ids) {
            const int r = rowOf(w->grid(), id);
            ASSERT_GE(r, 0) << id;
            mark(w->grid(), {r});
        }
    }
    static QRadioButton* radio(QWidget* w, const char* group, int item) {
        auto* g = w->findChild<framework::SelectRadioFilter*>(group);
        EXPECT_TRUE(g) << group;
        const QList<QRadioButton*> buttons =
            g ? g->findChildren<QRadioButton*>() : QList<QRadioButton*>();
        EXPECT_LT(item, buttons.size()) << group;
        return item < buttons.size() ? buttons[item] : nullptr;
    }
    static int chosen(QWidget* w, const char* group) {
        return w->findChild<framework::SelectRadioFilter*>(group)->chosen();
    }
    // Report row `row` in detail order `detail`, over clients `clients`, split or not: its
    // workbook.
    std::string run(framework::ReportWindow* w, int row, int detail, int clients, bool split) {
        radio(w, kDetailGroups[row], detail)->click();
        radio(w, ("rdgrpAllowClientOfDTarif" + std::to_string(row)).c_str(), clients)->click();
        w->findChild<QCheckBox*>("chSeparateFixPrice")->setChecked(split);
        return runFromReportPage(w, kCaptions[row]);
    }
    // One line per row that shows a caption: its caption columns joined, then the quantity and the
    // cost as a person sees them ("" where empty). Group and total rows included, the summary's
    // notes left out: the lines end at the note on the totals.
    static std::vector<std::string> linesOf(const std::string& book, const std::string& sheetName,
                                            bool threeLevels) {
        sheet::Workbook wb = sheet::Workbook::open(book);
        sheet::Worksheet* ws = wb.findSheet(sheetName);
        std::vector<std::string> lines;
        if (!ws) return lines;
        const int captions = threeLevels ? 4 : 3, amount = captions + 5, cost = amount + 1;
        for (int r = 7; r <= ws->lastRow(); ++r) {
            std::string line;
            for (int c = 1; c <= captions; ++c) line += ws->displayText(r, c);
            if (line.empty() || line.rfind("Прим", 0) == 0 || line.rfind("Обозн", 0) == 0) continue;
            // A total is a formula: its value as a spreadsheet program works it out.
            auto text = [&](int c) {
                return ws->formula(r, c).empty()
                           ? ws->displayText(r, c)
                           : cell(book, sheetName, sheet::columnName(c) + std::to_string(r));
            };
            if (line == kTotalsNote) break;
            lines.push_back(line + "|" + text(amount) + "|" + text(cost));
        }
        return lines;
    }
};

TEST_F(TurnoverReports, TheChoiceOfClientsIsOneForTheThreePagesAndTheDescriptionFollowsTheTariff) {
    framework::ReportWindow* w = openWindow();
    ASSERT_TRUE(w);
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(chosen(w, ("rdgrpAllowClientOfDTarif" + std::to_string(page)).c_str()), 0);
    radio(w, "rdgrpAllowClientOfDTarif1", 2)->click();
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(chosen(w, ("rdgrpAllowClientOfDTarif" + std::to_string(page)).c_str()), 2);
    // The marked ones alone: none yet, and the top panel says so.
    w->findChild<QRadioButton*>("SelectionItem0")->click();
    const QList<QLabel*> top = w->TopPanel()->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(top.begin(), top.end(), [](QLabel* l) {
        return l->text() == QStringLiteral("< Нет тарифов >");
    })) << "the empty list's caption";
    EXPECT_EQ(w->findChild<QPlainTextEdit*>("MemoDescription")->toPlainText(), QString());
    w->findChild<QRadioButton*>("SelectionItem2")->click();
    auto* memo = w->findChild<QPlainTextEdit*>("MemoDescription");
    ASSERT_TRUE(memo);
    EXPECT_TRUE(memo->isReadOnly());
    selectRow(w->grid(), rowOf(w->grid(), 901));
    EXPECT_EQ(memo->toPlainText().toStdString(), "Скидка от объёма");
    selectRow(w->grid(), rowOf(w->grid(), 902));
    EXPECT_EQ(memo->toPlainText().toStdString(), "") << "a tariff without description";
    selectRow(w->grid(), rowOf(w->grid(), 903));
    EXPECT_EQ(memo->toPlainText().toStdString(), "Отмена\nобъёмной скидки");
    markTariffs(w, {901, 903});
    EXPECT_EQ(gridText(w->grid(), rowOf(w->grid(), 901), kTariffFullName).toStdString(),
              "[901]Объёмная");
    picture(w, "rebateplans-turnover-reports.png");
    // The choice starts again at all clients at the next show.
    close(w);
    w = openWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(chosen(w, "rdgrpAllowClientOfDTarif2"), 0);
    // The points of sale's page: its detail orders and the choice of clients.
    w->MainPageControl()->setCurrentWidget(w->TabSheet2());
    w->RepItemBox()->setCurrentRow(1);
    w->ParamPageControl()->setCurrentIndex(1);
    EXPECT_TRUE(radio(w, "rdgrpTypeDetailForPOS", 0)->isVisible());
    picture(w, "rebateplans-turnover-parameters.png");
}

// Each page's detail order makes its own report, on its own sheet, tariff after tariff, a
// description on two lines shown on one, the period under the title, a total per tariff and the
// note that says why none adds the tariffs up.
TEST_F(TurnoverReports, EachDetailOrderOfEachPageBuildsItsOwnSheet) {
    framework::ReportWindow* w = openWindow();
    ASSERT_TRUE(w);
    markTariffs(w, {901, 903});
    const struct {
        int row, detail;
        const char* sheet;
    } cases[] = {{0, 0, "DTarifTurnOver_CLNT_POS_SRV"}, {0, 1, "DTarifTurnOver_CLNT_SRV_POS"},
                 {1, 0, "DTarifTurnOver_POS_SRV"},      {1, 1, "DTarifTurnOver_POS_SRV_CL"},
                 {1, 2, "DTarifTurnOver_POS_CL_SRV"},   {2, 0, "DTarifTurnOver_SRV_POS"},
                 {2, 1, "DTarifTurnOver_SRV_POS_CL"},   {2, 2, "DTarifTurnOver_SRV_CL_POS"}};
    for (const auto& c : cases) {
        const std::string book = run(w, c.row, c.detail, 0, false);
        ASSERT_FALSE(book.empty()) << c.sheet;
        sheet::Workbook wb = sheet::Workbook::open(book);
        EXPECT_NE(wb.findSheet(c.sheet), nullptr) << c.sheet;
        EXPECT_EQ(cell(book, c.sheet, "A1"), std::string(kCaptions[c.row]) + " (Тарифы скидок)");
        const std::vector<std::string> lines = linesOf(book, c.sheet, c.row == 0 || c.detail > 0);
        const auto at = [&](const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) - lines.begin();
        };
        EXPECT_LT(at("[901]Объёмная||"), at("[903]Объёмная (отмена)||"));
        EXPECT_LT(at("Отмена объёмной скидки||"), std::ptrdiff_t(lines.size()));
        EXPECT_EQ(cell(book, c.sheet, "A5"), "Период: с 01.11.2023 0:00:00 по 30.11.2023 23:59:59");
        EXPECT_EQ(lines.back().rfind("Итого по тарифу||", 0), 0u) << "no total of all tariffs";
        sheet::Worksheet* ws = wb.findSheet(c.sheet);
        ASSERT_NE(ws, nullptr);
        bool noted = false;
        for (int r = 1; r <= ws->lastRow(); ++r)
            noted = noted || ws->displayText(r, 1) == kTotalsNote;
        EXPECT_TRUE(noted) << "the note on the totals";
    }
    EXPECT_TRUE(messages().messages.empty()) << lastMessage();
}

// The client, service, point of sale order cell by cell: the groups by key (firm 1 and person 1
// share their number; two points of one name at different issuers stay apart), the fixed-price
// row of its own, the description on one line, quantities in units, money in the cost format.
TEST_F(TurnoverReports, ByClientServiceAndPointOfSaleCellByCell) {
    framework::ReportWindow* w = openWindow();
    ASSERT_TRUE(w);
    markTariffs(w, {901});
    const std::string book = run(w, 0, 1, 0, true);
    // Quantities with three decimals, money (and the quantity of money) with two.
    const std::vector<std::string> expected = {
        "[901]Объёмная||",
        "Скидка от объёма||",
        "[1] Частное лицо 1||",
        "АИ-92||",
        "[1,1,3] АЗС №3|2.000|100.00",
        "Итого по услуге|2.000|100.00",
        "Итого по клиенту||100.00",
        "[2] Частное лицо 2||",
        "АИ-92||",
        "[1,1,1] АЗС №1|3.000|150.00",
        "Итого по услуге|3.000|150.00",
        "Итого по клиенту||150.00",
        "[1] Фирма 1||",
        "АИ-92||",
        "[1,1,2] АЗС №2|10.000|500.00",
        "[1,1,2] АЗС №2 (ФЦ)|4.000|180.00",
        "Итого по услуге|14.000|680.00",
        "АИ-95||",
        "[1,1,3] АЗС №3|20.000|800.00",
        "Итого по услуге|20.000|800.00",
        "ДТ||",
        "[1,1,1] АЗС №1|4.000|240.00",
        "Итого по услуге|4.000|240.00",
        "Газ||",
        "[2,1,2] АЗС №2|10.000|300.00",
        "Итого по услуге|10.000|300.00",
        "Товары||",
        "[1,1,2] АЗС №2|1.000|100.00",
        "Итого по услуге|1.000|100.00",
        "Итого по клиенту||2 120.00",
        "[2] Фирма 2||",
        "АИ-92||",
        "[1,1,2] АЗС №2|1.000|50.00",
        "Итого по услуге|1.000|50.00",
        "Итого по клиенту||50.00",
        "[3] Фирма 3||",
        "Деньги||",
        "[2,1,1] АЗС №6|100.00|100.00",
        "Итого по услуге|100.00|100.00",
        "АИ-92||",
        "[2,1,1] АЗС №6|5.000|250.00",
        "Итого по услуге|5.000|250.00",
        "Итого по клиенту||350.00",
        "[4] Фирма 4||",
        "АИ-92||",
        "[2,1,2] АЗС №2|2.000|100.00",
        "Итого по услуге|2.000|100.00",
        "Итого по клиенту||100.00",
        "Итого по тарифу||2 870.00",
    };
    EXPECT_EQ(linesOf(book, "DTarifTurnOver_CLNT_SRV_POS", true), expected);
    // The flag column is empty in the finished workbook.
    sheet::Workbook wb = sheet::Workbook::open(book);
    const sheet::Worksheet& ws = *wb.findSheet("DTarifTurnOver_CLNT_SRV_POS");
    for (int r = 1; r <= ws.lastRow(); ++r) EXPECT_EQ(ws.displayText(r, 15), "") << r;
}

// Tariff 903 counts a part of 901's transactions (those at 1/1/2): each tariff has its own total
// and no cell of the sheet adds them up into one (3 700.00, more than the 2 870.00 served).
TEST_F(TurnoverReports, TariffsCountingTheSameTransactionsAreTotalledEachOnItsOwn) {
    framework::ReportWindow* w = openWindow();
    ASSERT_TRUE(w);
    markTariffs(w, {901, 903});
    const std::string book = run(w, 2, 0, 0, false);
    std::vector<std::string> totals;
    for (const std::string& l : linesOf(book, "DTarifTurnOver_SRV_POS", false))
        if (l.rfind("Итого по тарифу", 0) == 0 || l.rfind("[90", 0) == 0) totals.push_back(l);
    EXPECT_EQ(totals,
              (std::vector<std::string>{"[901]Объёмная||", "Итого по тарифу||2 870.00",
                                        "[903]Объёмная (отмена)||", "Итого по тарифу||830.00"}));
    sheet::Workbook wb = sheet::Workbook::open(book);
    const sheet::Worksheet& ws = *wb.findSheet("DTarifTurnOver_SRV_POS");
    for (int r = 1; r <= ws.lastRow(); ++r)
        for (int c = 1; c <= 14; ++c) {
            const std::string address = sheet::columnName(c) + std::to_string(r);
            const std::string shown = ws.formula(r, c).empty()
                                          ? ws.displayText(r, c)
                                          : cell(book, "DTarifTurnOver_SRV_POS", address);
            EXPECT_NE(shown, "3 700.00") << address;
            EXPECT_NE(shown, "Всего") << address;
        }
}

// Every member × kind of clients × split: the data rows and the tariff's total. Kind 1 leaves out
// firm 4 (no client of 901: 100.00), kind 2 also person 2 (not active: 150.00); the split gives
// firm 1's fixed-price 4 × 45 at 1/1/2 a row of its own, except in the client, point of sale,
// service order, which is never split.
TEST_F(TurnoverReports, EveryMemberByKindOfClientsAndSplit) {
    framework::ReportWindow* w = openWindow();
    ASSERT_TRUE(w);
    markTariffs(w, {901});
    const struct {
        int row, detail;
        const char* sheet;
        bool three, splits;
    } members[] = {{0, 0, "DTarifTurnOver_CLNT_POS_SRV", true, false},
                   {0, 1, "DTarifTurnOver_CLNT_SRV_POS", true, true},
                   {1, 0, "DTarifTurnOver_POS_SRV", false, true},
                   {1, 1, "DTarifTurnOver_POS_SRV_CL", true, true},
                   {1, 2, "DTarifTurnOver_POS_CL_SRV", true, true},
                   {2, 0, "DTarifTurnOver_SRV_POS", false, true},
                   {2, 1, "DTarifTurnOver_SRV_POS_CL", true, true},
                   {2, 2, "DTarifTurnOver_SRV_CL_POS", true, true}};
    const char* totals[3] = {"2 870.00", "2 770.00", "2 620.00"};
    // Data rows of the three-level and two-level members by kind, without the split.
    const int rows3[3] = {11, 10, 9}, rows2[3] = {10, 9, 8};
    for (const auto& m : members)
        for (int kind = 0; kind < 3; ++kind)
            for (bool split : {false, true}) {
                SCOPED_TRACE(std::string(m.sheet) + " kind " + std::to_string(kind) +
                             (split ? " split" : ""));
                const std::string book = run(w, m.row, m.detail, kind, split);
                const std::vector<std::string> lines = linesOf(book, m.sheet, m.three);
                int data = 0, fixed = 0;
                for (const std::string& l : lines) {
                    const bool levelRow = l.rfind("[901]", 0) == 0 || l.rfind("Итого", 0) == 0;
                    if (levelRow || l.find('|') == std::string::npos) continue;
                    if (l.find("||") != std::string::npos) continue;  // a group header
                    ++data;
                    fixed += l.find("(ФЦ)") != std::string::npos;
                }
                const bool splits = split && m.splits;
                EXPECT_EQ(data, (m.three ? rows3[kind] : rows2[kind]) + (splits ? 1 : 0));
                EXPECT_EQ(fixed, splits ? 1 : 0);
                ASSERT_FALSE(lines.empty());
                EXPECT_EQ(lines.back(), std::string("Итого по тарифу||") + totals[kind]);
            }
}

}  // namespace

namespace {

// The procedures take the split only where they declare it and refuse a kind of clients other
// than 0, 1 or 2 with an error of their own; a report refuses such a kind before it asks them.
TEST_F(TurnoverReports, TheKindOfClientsIsStrictAndTheSplitIsSentOnlyWhereDeclared) {
    db::Session& s = windowSession();
    for (const rebateplans::TurnoverMember& m : rebateplans::kTurnoverMembers) {
        SCOPED_TRACE(m.procedure);
        db::StoredProc proc(&s, nullptr, "spTurnover");
        proc.setProcName(std::string(schematest::kSchema) + ".REBATEPLANS_PACK." + m.procedure);
        proc.prepare();
        EXPECT_EQ(proc.hasParam("P_SEP_FIX_PRICE"), m.splits);
        proc.param("P_ID_DTARIF").value = core::Variant(901.0);
        proc.param("P_START").value = core::Variant(core::DateTime::fromDate(2023, 11, 1));
        proc.param("P_FINISH").value = core::Variant(core::DateTime::fromDate(2023, 11, 30));
        for (const core::Variant& kind :
             {core::Variant(3.0), core::Variant(-1.0), core::Variant()}) {
            proc.param("PTYPE_CLIENT").value = kind;
            try {
                proc.execute();
                ADD_FAILURE() << "kind " << kind.toString() << " taken";
            } catch (const db::DatabaseError& e) {
                EXPECT_EQ(e.code(), 20375) << e.what();
            }
        }
        proc.param("PTYPE_CLIENT").value = core::Variant(2.0);
        EXPECT_NO_THROW(proc.execute());
    }
    data::MemTable list;
    list.addFieldDef({"ID_DTARIF", data::FieldType::Float});
    list.addFieldDef({"FULLNAME", data::FieldType::String, 70});
    list.addFieldDef({"RCHECK", data::FieldType::String, 1});
    list.open();
    list.appendRecord({901.0, std::string("[901]Объёмная"), std::string("+")});
    core::TMyParams params;
    params.CreateParam(core::TMyParamType::ptInteger, rebateplans::kClientsParam)
        .SetValue(std::int64_t(3));
    auto* dm = framework::TQMVBaseDM::Create<rebateplans::TEXLBaseRep_Rebateplans>(
        nullptr, &s, schematest::kSchema, &list, TESS_BIN_DIR,
        *rebateplans::turnoverMember("TEXLRebateplans_OfPOS_SRV"));
    framework::ReportRef report(dm->reportInterface());
    dm->setParams(&params);
    dm->SetPeriod(core::DateTime::fromDate(2023, 11, 1), core::DateTime::fromDate(2023, 11, 30));
    try {
        dm->PrepareReport();
        ADD_FAILURE() << "kind 3 taken";
    } catch (const core::Error& e) {
        EXPECT_NE(std::string(e.what()).find("Неизвестный вид учитываемых клиентов: 3"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(dm->cdsMain().recordCount(), 0);
}

}  // namespace
