// The general reports window driven as a person drives it: the catalogue by rights, the client
// filters, the parameter pages and their rules, the dispatch by catalogue row, file names.
#include "SummaryTestSupport.h"

#include "ModalReader.h"
#include "RecordedReports.h"

#include "Catalogue.h"
#include "ParamPages.h"
#include "ReportFileName.h"
#include "host/RecordingDesktopService.h"

#include "settings/FormSettings.h"

#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "db/Session.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"
#include "widgets/TSettingsFrame.h"

#include "ini/IniFile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <map>

namespace summarytest {
namespace {

class SummaryWindow : public SummaryTest {
protected:
    // A form setting of the window, as the workstation keeps it.
    void setSetting(const char* key, const std::string& value) {
        settings::FormSettings gfg(server_ / "ComFormGFG.INI", "Summarybook.so");
        gfg.SetSetting(schematest::kSchema, "uComReportFrm", key, {}, core::Variant(value));
    }
    void setActOfRevise(int value) {
        settings::FormSettings gfg(server_ / "ComFormGFG.INI", "Summarybook.so");
        gfg.file().writeInteger("ComReport", "ActOfRevise", value);
    }
    // The report right on: the rows given stay in a role OPERATOR is not in.
    void hideFromOperator(const std::vector<int>& rows) {
        session_.execute("UPDATE ACCESS_RIGHT SET IS_ACTIVE = 1 WHERE ID = 2");
        session_.execute("INSERT INTO REPORT_ROLE (ID, NAME) VALUES (3, 'Другие')");
        for (int row : rows)
            session_.execute("INSERT INTO REPORT_ROLE_ITEM (ID_ROLE, RGUID) VALUES (3, :G)",
                             {{"G", summarybook::catalogueRow(row).guid}});
        session_.commit();
    }
    QCheckBox* check(Window* w, const char* name) {
        auto* box = w->findChild<QCheckBox*>(name);
        EXPECT_TRUE(box) << name;
        return box;
    }
};

std::vector<int> allRowsBut(std::initializer_list<int> kept) {
    std::vector<int> rows;
    for (int r = 0; r <= 40; ++r)
        if (std::find(kept.begin(), kept.end(), r) == kept.end()) rows.push_back(r);
    return rows;
}

TEST_F(SummaryWindow, CatalogueByRightsWithTheActOfReviseAndRenamedRows) {
    // Without the report right every row but the act of revise after the first (ActOfRevise 0);
    // a saved caption of row 4 shows its first 70 characters.
    const std::string longCaption(100, 'x');
    setSetting("RepTurnoverByPrice", longCaption);
    setSetting("RepTurnoverByCard2", "Карты клиентов");
    Window* window = openSummary();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->ReportCount(), 40);
    EXPECT_EQ(entryOf(window, "Акт сверки"), -1);
    EXPECT_EQ(window->RepItemBox()->item(0)->text().toStdString(), "Итог по клиентам");
    EXPECT_EQ(window->RepItemBox()->item(4)->text().toStdString(), std::string(70, 'x'));
    EXPECT_GE(entryOf(window, "Карты клиентов"), 0);
    close(window);
}

TEST_F(SummaryWindow, NoReportRightButTheActOfRevise) {
    hideFromOperator(allRowsBut({}));
    setActOfRevise(1);
    Window* window = openSummary();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->ReportCount(), 1);
    EXPECT_EQ(window->RepItemBox()->item(0)->text().toStdString(), "Акт сверки");
    // Its page is the act's own, whatever its place in the list.
    window->RepItemBox()->setCurrentRow(0);
    EXPECT_EQ(window->ParamPageControl()->currentIndex(), 9);
}

// A row the rights leave at another place in the list still makes the report of its row; rows
// not built yet are listed as not created.
TEST_F(SummaryWindow, DispatchGoesByRowNotByPlaceInTheList) {
    hideFromOperator(allRowsBut({0, 1, 14}));
    Window* window = openSummary();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->ReportCount(), 3);
    // Row 14 stands third: its page is its row's (12), the second period's.
    window->RepItemBox()->setCurrentRow(2);
    EXPECT_EQ(window->ParamPageControl()->currentIndex(), 12);
    EXPECT_TRUE(
        window->ParamPageControl()->currentWidget()->findChild<QWidget*>("sdtSecondPeriod"));
    window->findChild<QRadioButton*>("rgClientsStateItem0")->click();
    mark(window->grid(), {rowOf(window->grid(), "[901] Альфа")});
    window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
    window->ScrollDateTime()->setEndDate(
        core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
    const std::string book = runFromReportPage(window, "Итог по клиентам");
    ASSERT_FALSE(book.empty());
    EXPECT_EQ(cell(book, "ComClientItog", "N9"), "10 210.49");
}

// Every row of the catalogue, ticked in the window, makes its own report class through the
// dispatch, whatever its place in the list; the rows not built make none. A recording factory
// takes each report as it is made, so nothing is prepared or shown.
class SummaryDispatch : public SummaryWindow {
protected:
    static int rowOfGuid(const std::string& guid) {
        for (const summarybook::CatalogueRow& r : summarybook::catalogue())
            if (framework::sameGuid(r.guid, guid.c_str())) return r.row;
        return -1;
    }
    // Ticks the listed entries whose row `tick` takes and runs them for one marked firm; the
    // classes made, by row.
    std::map<int, std::string> run(Window* window, const std::function<bool(int row)>& tick) {
        return recorded_.run(*window, tick);
    }
    Window* openMarked(const std::string& client = "[901] Альфа") {
        Window* window = openSummary();
        if (!window) return nullptr;
        window->findChild<QRadioButton*>("rgClientsStateItem0")->click();
        mark(window->grid(), {rowOf(window->grid(), client)});
        return window;
    }

    moduletest::RecordedReports recorded_{&SummaryDispatch::rowOfGuid};
};

// The class each row makes with its page as it opens; empty: not built, listed as not created.
const std::map<int, std::string> kClassOfRow = {
    {0, "TEXLComClientItogReportDM"},
    {1, "TEXLComCardBalanceReportDM"},
    {2, "TEXLComServiceReportDM"},
    {3, "TEXLComPosReportDM"},
    {4, "TEXLComPriceReportDM"},
    {5, "TEXLComPosGrpUslReportDM"},
    {6, "TEXLComTrnReportDM"},
    {7, "TEXLComPosWorkLineReportDM"},
    {8, "TEXLComTrnWorkLineReportDM"},
    {9, "TEXLComCheckActReportDM"},
    {10, "TEXLComRemainder"},
    {11, "TEXLComAnalysis"},
    {12, "TEXLSaldoForPeriod"},
    {13, "TEXLCheckSettlement"},
    {14, "TEXLTotalBalanceForPeriodDM"},
    {15, "TdmEXLComRepBonusOfCard"},
    {16, "TEXLAmountClientCash"},
    {17, "TdmAccountsReceivable"},
    {18, "TdmAccountsReceivable"},
    {19, "TdmAccountsReceivable"},
    {20, "TEXLComTrnReportDM2"},
    {21, "TEXLPaymentTypes"},
    {22, "TEXLComPosReport2DM"},
    {23, "TEXLComTrnReport3DM"},
    {24, "TEXLComPosOfCurrencyDM"},
    {25, "TEXLReplenishmentCardDM"},
    {26, "TEXLServicingInvoiceTrnDM"},
    {27, "TEXLActRecTransOilProductsDM"},
    {28, "TEXLComCardBalanceReport2DM"},
    {29, "TEXLComCardPurseRemainsDM"},
    {30, "TdmEXLClientDTarif"},
    {31, "TdmEXLComRepSRVTurnOverByMonth"},
    {32, "TdmAcceptanceReviseCertificate"},
    {33, "TfrmEXLClientTurnOver"},
    {34, "TEXLComMerge"},
    {35, "TEXLComCardTrnPOS2"},
    {36, "TdmAccountsReceivable3"},
    {37, "TdmAccountsReceivable3"},
    {38, "TEXLTurnoverByTariffs"},
    {39, "TEXLComTrnWorkLineReportDM2"},
    {40, "TEXLComRepClntTurnPOS"},
};

TEST_F(SummaryDispatch, EveryRowMakesItsClassWhateverItsPlaceInTheList) {
    ASSERT_EQ(kClassOfRow.size(), summarybook::catalogue().size());
    // Row 0 hidden and the act of revise shown: rows 1 to 40 stand one place before their row.
    hideFromOperator({0});
    setActOfRevise(1);
    Window* window = openMarked();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->ReportCount(), 40);
    EXPECT_EQ(window->ReportObject(39)->Index, 40);
    std::map<int, std::string> made = run(window, [](int) { return true; });
    close(window);
    // Then row 0 alone (another firm: the window keeps the first one marked).
    session_.execute("DELETE FROM REPORT_ROLE_ITEM WHERE ID_ROLE = 3");
    for (int row : allRowsBut({0}))
        session_.execute("INSERT INTO REPORT_ROLE_ITEM (ID_ROLE, RGUID) VALUES (3, :G)",
                         {{"G", summarybook::catalogueRow(row).guid}});
    session_.commit();
    window = openMarked("[905] Дельта");
    ASSERT_TRUE(window);
    ASSERT_EQ(window->ReportCount(), 1);
    made.merge(run(window, [](int) { return true; }));
    EXPECT_EQ(made, kClassOfRow);
}

// The forms a row's options choose, one row ticked at a time among all the others.
TEST_F(SummaryDispatch, TheOptionsChooseTheFormOfTheRow) {
    Window* window = openMarked();
    ASSERT_TRUE(window);
    struct Case {
        const char* name;
        int row;
        std::vector<const char*> clicks;  // object names clicked, in order
        std::string reportClass;
    };
    const Case cases[] = {
        {"groups of points of sale without the detail by service",
         5,
         {"chkServDetail"},
         "TEXLComPosGrpReportDM"},
        {"groups of points of sale by price with the totals by price",
         5,
         {"chkServDetail", "chkPriceDetail1", "chkGrpTotalPrice"},
         "TEXLComGrpTotalPriceDM"},
        {"points of sale by price with the totals by price",
         3,
         {"chkPriceDetail", "CheckBoxTotalPrice"},
         "TEXLComTotalPriceDM"},
        {"points of sale by price, the totals by price unticked again",
         3,
         {"CheckBoxTotalPrice"},
         "TEXLComPosReportDM"},
        {"spending by service", 11, {"chkDetalSrv"}, "TEXLComDetalSrvAnalysis"},
        {"servicing with points of sale by card", 35, {"chkGroupCard"}, "TEXLComCardTrnPOS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : c.clicks) check(window, name)->click();
        const std::map<int, std::string> made = run(window, [&](int row) { return row == c.row; });
        EXPECT_EQ(made, (std::map<int, std::string>{{c.row, c.reportClass}}));
    }
}

TEST_F(SummaryWindow, FiltersComposeKindStateFirmTypeAndCardTypes) {
    Window* window = openSummary();
    ASSERT_TRUE(window);
    struct Case {
        const char* name;
        std::vector<const char*> clicks;  // object names clicked, in order
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"firms in work of the client type", {}, {"[901] Альфа", "[905] Дельта"}},
        {"and consignees", {"chkCT1"}, {"[901] Альфа", "[902] Бета", "[905] Дельта"}},
        {"of every state and type",
         {"rgClientsStateItem0", "chkCT2"},
         {"[901] Альфа", "[902] Бета", "[903] Гамма", "[905] Дельта"}},
        {"no firm type: no firm", {"chkCT0", "chkCT1", "chkCT2"}, {}},
        {"firms not in work of every type",
         {"chkCT0", "chkCT1", "chkCT2", "rgClientsStateItem2"},
         {"[903] Гамма"}},
        {"with an online card of type A or F",
         {"rgClientsStateItem0", "chkCardType0", "chkCardType4"},
         {"[901] Альфа", "[902] Бета"}},
        {"private persons: no firm type counts, no card of type A or F", {"rgWhoItem1"}, {}},
        {"private persons without the card filter",
         {"chkCardType0", "chkCardType4"},
         {"[901] Иванов И.И.", "[904] Петров П.П."}},
        {"with an online card of type C", {"chkCardType2"}, {"[901] Иванов И.И."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : c.clicks) {
            auto* button = window->findChild<QAbstractButton*>(name);
            ASSERT_TRUE(button) << name;
            button->click();
        }
        EXPECT_EQ(fixtureRows(window->grid()), c.rows);
        if (c.name == std::string("of every state and type"))
            picture(window, "summarybook-clients.png");
    }
    EXPECT_FALSE(window->findChild<QWidget*>("gbFirmType")->isVisibleTo(window));
}

// Every row shows its page and, but for the as-of reports, the period.
TEST_F(SummaryWindow, EveryRowShowsItsPageAndPeriod) {
    Window* window = openSummary();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->ReportCount(), 40);
    window->MainPageControl()->setCurrentWidget(window->TabSheet2());
    window->RepItemBox()->setCurrentRow(0);
    picture(window, "summarybook-reports.png");
    // The pages pictured for the documentation, by row.
    const std::map<int, const char*> pictured = {
        {3, "summarybook-page-3.png"},   {4, "summarybook-page-4.png"},
        {5, "summarybook-page-5.png"},   {14, "summarybook-page-14.png"},
        {35, "summarybook-page-35.png"}, {39, "summarybook-page-39.png"}};
    for (int entry = 0; entry < window->ReportCount(); ++entry) {
        const int row = window->ReportObject(entry)->Index;
        window->RepItemBox()->setCurrentRow(entry);
        const summarybook::CatalogueRow& r = summarybook::catalogueRow(row);
        EXPECT_EQ(window->ParamPageControl()->currentIndex(), r.page) << "row " << row;
        EXPECT_EQ(window->Panel5()->isVisibleTo(window), r.period) << "row " << row;
        if (const auto it = pictured.find(row); it != pictured.end()) picture(window, it->second);
    }
    // Every control of the table is on its page.
    for (const summarybook::ParamPage& page : summarybook::paramPages())
        for (const summarybook::ParamControl& c : page.controls) {
            if (c.kind == summarybook::ParamControl::Kind::End) continue;
            EXPECT_TRUE(
                window->ParamPageControl()->widget(page.number)->findChild<QWidget*>(c.name))
                << c.name << " on page " << page.number;
        }
}

TEST_F(SummaryWindow, EnablingRulesOfThePages) {
    Window* window = openSummary();
    ASSERT_TRUE(window);
    // Card detail off and on: the total by point of sale comes back enabled but unchecked.
    check(window, "CheckBoxTotalPOS")->setChecked(true);
    check(window, "chkCardDetail4")->click();
    EXPECT_FALSE(check(window, "CheckBoxTotalPOS")->isEnabled());
    EXPECT_FALSE(check(window, "CheckBoxTotalPOS")->isChecked());
    check(window, "chkCardDetail4")->click();
    EXPECT_TRUE(check(window, "CheckBoxTotalPOS")->isEnabled());
    EXPECT_FALSE(check(window, "CheckBoxTotalPOS")->isChecked());
    // Service detail off: price detail and its total off and disabled.
    check(window, "chkPriceDetail1")->click();
    EXPECT_TRUE(check(window, "chkGrpTotalPrice")->isEnabled());
    check(window, "chkGrpTotalPrice")->click();
    check(window, "chkServDetail")->click();
    for (const char* name : {"chkPriceDetail1", "chkGrpTotalPrice", "chkTotalService"}) {
        EXPECT_FALSE(check(window, name)->isEnabled()) << name;
        EXPECT_FALSE(check(window, name)->isChecked()) << name;
    }
    // The last tariff box cannot be unchecked.
    check(window, "chkClientActiveInTarif")->click();
    check(window, "chkClientNoActiveInTarif")->click();
    EXPECT_TRUE(check(window, "chkClientNoActiveInTarif")->isChecked());
    // Card detail of servicing: the printed number off and disabled.
    check(window, "CheckBox1")->click();
    EXPECT_FALSE(check(window, "chkShowCrdGrafNum")->isEnabled());
    EXPECT_FALSE(check(window, "chkShowCrdGrafNum")->isChecked());
    // The range of page 2 and its default button.
    auto* range = window->findChild<QPushButton*>("btnDefaultRangeCountService");
    EXPECT_FALSE(range->isEnabled());
    check(window, "chRangeCountService_ObPoUsl")->click();
    EXPECT_FALSE(range->isEnabled()) << "the bounds are the default ones";
    window->findChild<QSpinBox*>("speBegin_RangeCountService_ObPoUsl")->setValue(5);
    EXPECT_TRUE(range->isEnabled());
    range->click();
    EXPECT_EQ(window->findChild<QSpinBox*>("speBegin_RangeCountService_ObPoUsl")->value(), 0);
    EXPECT_FALSE(range->isEnabled());
    // Groups split only while the groups tab is on.
    EXPECT_FALSE(check(window, "chkWithGroupClient")->isEnabled());
    window->findChild<QTabWidget*>("pgcClients")->setCurrentIndex(1);
    EXPECT_TRUE(check(window, "chkWithGroupClient")->isEnabled());
}

// The dates of the pages come from the server's clock; the act number is the next one.
TEST_F(SummaryWindow, DefaultsFromTheServerDate) {
    signInAs("OPERATOR");
    windowSession().setStateValue(
        "CLOCK", core::Variant(core::DateTime::fromDateTime(2024, 3, 15, 10, 0, 0)));
    session_.execute("INSERT INTO COUNTER (NAME, VALUE) VALUES ('ACT_NUMBER', 41)");
    session_.commit();
    Window* window = openSummary();
    ASSERT_TRUE(window);
    auto* analysis = window->findChild<widgets::TScrollDateTime*>("sdtAnilysis");
    EXPECT_EQ(analysis->BeginDate(), core::DateTime::fromDate(2024, 3, 1));
    EXPECT_EQ(analysis->EndDate().date(), core::DateTime::fromDate(2024, 3, 31).date());
    auto* debt = window->findChild<widgets::TScrollDateTime*>("dtsAccountsReceivablePeriod");
    EXPECT_EQ(debt->BeginDate(), core::DateTime::fromDate(2024, 3, 1));
    EXPECT_EQ(debt->EndDate(), core::DateTime::fromDate(2024, 3, 1));
    EXPECT_EQ(window->findChild<widgets::TDateTimeSelector*>("dtsAccountsReceivable")->DateTime(),
              core::DateTime::fromDate(2024, 3, 15));
    EXPECT_EQ(window->findChild<QLineEdit*>("edActNumber")->text(), "42");
    EXPECT_TRUE(window->findChild<QLineEdit*>("edActNumber")->isReadOnly());
    EXPECT_EQ(window->findChild<QRadioButton*>("rgTrnItem2")->isChecked(), true);
}

// "Дебиторская задолженность" with the current debt: a period that begins after its end, or after
// the report's date, is refused with its message before anything is built.
TEST_F(SummaryWindow, CurrentDebtPeriodIsCheckedBeforeTheReport) {
    struct Case {
        const char* name;
        core::DateTime begin, end, asOf;
        const char* refusal;  // empty: the report runs
    };
    const core::DateTime may1 = core::DateTime::fromDate(2024, 5, 1),
                         may31 = core::DateTime::fromDate(2024, 5, 31);
    const Case cases[] = {
        {"a report date before the period", may1, may31, core::DateTime::fromDate(2024, 4, 15),
         "Начало периода текущей задолженности должно быть не позже даты отчета"},
        {"a report date within the period", may1, may31, core::DateTime::fromDate(2024, 5, 15), ""},
        {"a period that ends before it begins", may31, may1, core::DateTime::fromDate(2024, 6, 15),
         "Неверный период: начало"},
    };
    Window* window = openSummary();
    ASSERT_TRUE(window);
    window->findChild<QRadioButton*>("rgClientsStateItem0")->click();
    click(window, "UnmarkAllBtn");
    mark(window->grid(), {rowOf(window->grid(), "[901] Альфа")});
    window->findChild<QCheckBox*>("chbUseCurrentDebit")->setChecked(true);
    for (int i = 0; i < window->ReportCount(); ++i)
        window->SetReportChecked(i, window->RepItemBox()->item(i)->text() ==
                                        QStringLiteral("Дебиторская задолженность"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* period = window->findChild<widgets::TScrollDateTime*>("dtsAccountsReceivablePeriod");
        period->setBeginDate(c.begin);
        period->setEndDate(c.end);
        window->findChild<widgets::TDateTimeSelector*>("dtsAccountsReceivable")
            ->setDateTime(c.asOf);
        messages().messages.clear();
        const std::size_t shown = desktop().calls().size();
        {
            ModalReader results;
            QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
        }
        std::string said;
        for (const auto& m : messages().messages) said += m.text + "\n";
        if (*c.refusal) {
            EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
            EXPECT_EQ(desktop().calls().size(), shown);
        } else {
            EXPECT_EQ(said.find("текущей задолженности"), std::string::npos) << said;
            EXPECT_EQ(said.find("Неверный период"), std::string::npos) << said;
        }
    }
}

TEST(SummaryFileNames, DateClientAndSafeComponents) {
    using summarybook::reportFileName;
    summarybook::ReportFileNameParts p;
    p.base = "/reports/Итог_по_клиентам.xls";
    p.date = core::DateTime::fromDate(2024, 3, 31);
    EXPECT_EQ(reportFileName(p), "/reports/2024-03-31_Итог_по_клиентам.xls");
    p.clientFolder = p.clientPart = true;
    p.clientContract = "А-901";
    p.clientName = "ООО \"Альфа\"";
    EXPECT_EQ(reportFileName(p), "/reports/2024-03-31_А-901_Итог_по_клиентам.xls");
    p.byContract = false;
    p.folderPerClient = true;
    EXPECT_EQ(reportFileName(p),
              "/reports/ООО__Альфа_/2024-03-31_ООО__Альфа__Итог_по_клиентам.xls");
    p.withDate = false;
    p.clientPart = false;
    EXPECT_EQ(reportFileName(p), "/reports/ООО__Альфа_/Итог_по_клиентам.xls");
    // A client's name is one folder inside the report folder, whatever it holds.
    const std::pair<std::string, std::string> hostile[] = {{"../../etc/passwd", ".._.._etc_passwd"},
                                                           {"..", "__"},
                                                           {".", "_"},
                                                           {"a/b\\c", "a_b_c"},
                                                           {"a:b*c?\"d<e>f|", "a_b_c__d_e_f_"}};
    for (const auto& [text, safe] : hostile) {
        p.clientName = text;
        EXPECT_EQ(reportFileName(p), "/reports/" + safe + "/Итог_по_клиентам.xls") << text;
    }
}

// A stand-in for Pickerlib's marker by client group: the user picks the groups holding client
// 905 (of the kind the window asks for), and the marker marks it in the window's list.
struct GroupMarking {
    std::vector<int> kinds;
};
GroupMarking& groupMarking() {
    static GroupMarking marking;
    return marking;
}
bool markGroupOf905(db::Session*, const char*, data::DataSet* clients, std::int32_t kind) {
    groupMarking().kinds.push_back(kind);
    if (clients->locate("ID", {core::Variant(std::int64_t(905))}))
        framework::SetCheckFldValue(&clients->fieldByName(framework::kRCheckField), true);
    return true;
}

std::vector<std::string> markedFixtureClients(framework::ReportWindow* window) {
    std::vector<std::string> marked;
    data::DataSet& ds = *window->OraQuery1();
    const int mark = ds.fieldByName(framework::kRCheckField).index();
    const int id = ds.fieldByName("ID").index();
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.valueAt(r, mark).toString() == "+") marked.push_back(ds.valueAt(r, id).toString());
    return marked;
}

// "Выделить по группе клиентов" marks the clients of the groups picked, of the kind the window
// shows: firms, then private persons.
TEST_F(SummaryWindow, TheGroupButtonMarksTheClientsOfTheGroupsPicked) {
    Window* window = openSummary();
    ASSERT_TRUE(window);
    click(window, "UnmarkAllBtn");
    groupMarking() = {};
    framework::Pickerlib().standIn("GetSelClientByGroup", reinterpret_cast<void*>(&markGroupOf905));
    click(window, "btnSelClientByGroup");
    EXPECT_EQ(markedFixtureClients(window), std::vector<std::string>{"905"});
    window->findChild<QRadioButton*>("rgWhoItem1")->click();
    click(window, "btnSelClientByGroup");
    framework::Pickerlib().standIn("GetSelClientByGroup", nullptr);
    EXPECT_EQ(groupMarking().kinds, (std::vector<int>{1, 0}));
}

// The firm types ticked when the window closed are ticked when it opens again, and the list
// follows them.
TEST_F(SummaryWindow, TheFirmTypesAreKeptFromOneOpeningToTheNext) {
    Window* window = openSummary();
    ASSERT_TRUE(window);
    for (const char* box : {"chkCT0", "chkCT1"}) check(window, box)->click();
    close(window);
    window = openSummary();
    ASSERT_TRUE(window);
    EXPECT_FALSE(check(window, "chkCT0")->isChecked());
    EXPECT_TRUE(check(window, "chkCT1")->isChecked());
    EXPECT_FALSE(check(window, "chkCT2")->isChecked());
    EXPECT_EQ(fixtureRows(window->grid()), std::vector<std::string>{"[902] Бета"});
}

// "Предварительно выделенные": the clients marked when it was chosen, and a client unmarked
// while it holds, stay in sight; a run starts a new round, after which only the marked ones are
// left. The groups' list keeps its round the same way.
TEST_F(SummaryWindow, PreviouslyMarkedRowsStayInSightUntilTheNextRun) {
    Window* window = openSummary();
    ASSERT_TRUE(window);
    window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
    window->ScrollDateTime()->setEndDate(
        core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
    click(window, "UnmarkAllBtn");
    QTableView* grid = window->grid();
    mark(grid, {rowOf(grid, "[901] Альфа"), rowOf(grid, "[905] Дельта")});
    using Rows = std::vector<std::string>;
    window->findChild<QRadioButton*>("SelectionItem3")->click();
    EXPECT_EQ(fixtureRows(grid), (Rows{"[901] Альфа", "[905] Дельта"}));
    mark(grid, {rowOf(grid, "[901] Альфа")});
    EXPECT_EQ(fixtureRows(grid), (Rows{"[901] Альфа", "[905] Дельта"})) << "unmarked in the round";
    EXPECT_EQ(markedFixtureClients(window), std::vector<std::string>{"905"});
    EXPECT_FALSE(runFromReportPage(window, "Итог по клиентам").empty());
    window->MainPageControl()->setCurrentIndex(0);
    EXPECT_EQ(fixtureRows(grid), Rows{"[905] Дельта"}) << "a new round after the run";

    window->findChild<QTabWidget*>("pgcClients")->setCurrentIndex(1);
    QTableView* groups = window->findChild<QTableView*>("DBGrid2");
    ASSERT_TRUE(groups);
    const QString caption = QStringLiteral("[№ Группы] Название");
    window->findChild<QRadioButton*>("SelectionItem2")->click();
    mark(groups, {rowOf(groups, "[901] Сводные А", caption)});
    window->findChild<QRadioButton*>("SelectionItem3")->click();
    mark(groups, {rowOf(groups, "[901] Сводные А", caption)});
    EXPECT_EQ(fixtureRows(groups, caption), Rows{"[901] Сводные А"}) << "unmarked in the round";
    window->findChild<QRadioButton*>("SelectionItem0")->click();
    EXPECT_EQ(fixtureRows(groups, caption), Rows{});
}

// The card turnover's signer is the signed-in user until another is chosen; the terminal box
// shows the default terminal with its issuer, point of sale and number, and has no delete
// button; the point-of-sale groups are chosen in the group picker (kind 2), which is given the
// groups chosen before.
TEST_F(SummaryWindow, PickersStartFromTheUserAndTheDefaultTerminalAndChooseGroups) {
    Window* window = openSummary();
    ASSERT_TRUE(window);
    auto* employees = window->findChild<widgets::TEditPanel*>("edpnlCardBln2Employee");
    const std::string me =
        session_
            .scalar(
                "SELECT E.F_I_O FROM EMPLOYEE E JOIN SYSUSER U ON U.ID_CHELOVEKA = "
                "E.ID_CHELOVEKA WHERE U.LOGIN = 'OPERATOR'")
            .toString();
    ASSERT_FALSE(me.empty());
    EXPECT_EQ(employees->EditBox()->text().toStdString(), me);
    auto* terminal = window->findChild<widgets::TEditPanel*>("edpTerminal");
    const db::RowSet first = session_.fetch(
        "SELECT ID_EMITENT, ID_POS, NUM_TERMINAL, NAME FROM V_MYTERMINAL "
        "ORDER BY ID_EMITENT, NUM_TERMINAL");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(terminal->EditBox()->text(),
              QString::asprintf("[%.4d, %d, %d]  ", int(first.value(0, "ID_EMITENT").toInt64()),
                                int(first.value(0, "ID_POS").toInt64()),
                                int(first.value(0, "NUM_TERMINAL").toInt64())) +
                  QString::fromStdString(first.value(0, "NAME").toString()));
    EXPECT_FALSE(terminal->CanDelete());
    choosePosGroups(window, "1, 2");
    EXPECT_EQ(posGroupPick().kind, 2);
    EXPECT_EQ(posGroupPick().given, "");
    EXPECT_EQ(window->findChild<widgets::TEditPanel*>("pnlGrpTO")->EditBox()->text(),
              QStringLiteral("1, 2"));
    choosePosGroups(window, "2");
    EXPECT_EQ(posGroupPick().given, "1, 2") << "the picker opens on the groups chosen";
}

}  // namespace
}  // namespace summarytest
