// The client reports of one call per client on the fixture (schema/seed/ClientbookFixture.md),
// run from the window's report page and read back cell by cell.
#include "ClientbookTestSupport.h"

#include "ContractPhysicClient.h"
#include "Dispatch.h"
#include "ParamPages.h"
#include "ParamRules.h"
#include "ReportMakers.h"
#include "TemplateCheck.h"

#include "framework/IEXLReportDM.h"
#include "framework/ParamControls.h"
#include "framework/TQMVBaseDM.h"
#include "host/RecordingDesktopService.h"

#include "docx/DocxTemplate.h"

#include "data/MemTable.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"
#include "widgets/TSettingsFrame.h"

#include "sheet/CellRef.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>

#include <map>
#include <memory>

namespace clientbooktest {
namespace {

// Runs client reports from the client window as a user would, then compares chosen cells or
// paragraphs of the files they save. Most report tests open the window through openMarked, which
// sets March 2024 and marks the clients; they then set the report's own controls and only after
// that run it, as the run takes what the window holds at that moment. The path it returns goes to
// expectCells or to the docx reader. The later tests leave the window aside: one walks the
// dispatch rows with a hand-made context, one drives the contract module directly, and the last
// compares the template workbook's cells that the reports build on.
class ClientbookReports : public ClientbookTest {
protected:
    // The window for March 2024 with the clients marked.
    Window* openMarked(std::initializer_list<const char*> clients) {
        Window* window = openClients();
        // A fatal gtest assertion can stand only in a function returning void, so a window that
        // did not open is handed on as null and the calling test asserts it.
        if (!window) return nullptr;
        // The end is given with its time, up to the last millisecond, so that the period takes in
        // the whole of 31 March and not just its start.
        window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
        window->ScrollDateTime()->setEndDate(
            core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        // click() toggles the box, so this counts on the state the window opens with. It comes
        // before the marking because rowOf must look for the clients in the list as it stands
        // after the change.
        window->findChild<QCheckBox*>("chkCT1")->click();
        // One row is marked per call and the marks add up: with 901 and 905 passed, the reports
        // below expect both clients. The row is looked up by its caption, so the tests do not
        // depend on the grid's order.
        for (const char* client : clients) mark(window->grid(), {rowOf(window->grid(), client)});
        return window;
    }
};

// A card counts 1 either in column D (active) or in E (inactive). Firm 901's only card listed is
// inactive, so its sums in row 13 are 0 and 1; firm 905's is active, 1 and 0; row 21 adds the two
// firms to 1 and 1.
TEST_F(ClientbookReports, CardActivityOfTheCardsIssuedInThePeriod) {
    Window* window = openMarked({"[901] Альфа", "[905] Дельта"});
    ASSERT_TRUE(window);
    const std::string book = runFromReportPage(window, "Активность карт, выданных за период");
    expectCells(book, "AmountCardActivity",
                {{"A1", "Активность карт, выданных за период (Фирмы)"},
                 {"A9", "[901] Альфа"},
                 {"A10", "Неактивные карты"},
                 {"B11", "7900900007"},
                 {"D11", "0"},
                 {"E11", "1"},
                 {"D13", "0"},
                 {"E13", "1"},
                 {"A15", "[905] Дельта"},
                 {"A16", "Активные карты"},
                 {"B17", "7900900008"},
                 {"D17", "1"},
                 {"E17", "0"},
                 {"D21", "1"},
                 {"E21", "1"}});
}

// Column E is C plus D: 7 970.49 + 2 250.00 = 10 220.49 for firm 901. The totals take a negative
// balance with its sign: 7 970.49 - 5 921.00 = 2 049.49 in C12, and with the 2 250.00 of column D
// that makes 4 299.49 in E12. Firm 905 has no notice, so its notice cells stay blank while its
// line remains.
TEST_F(ClientbookReports, BalancesAndTheLastNoticeAtAMoment) {
    Window* window = openMarked({"[901] Альфа", "[905] Дельта"});
    ASSERT_TRUE(window);
    // The moment has its own picker, apart from the window's period. The notice expected is of
    // 20.02.2024, before the period begins, so the period must not limit the search for it.
    window->findChild<widgets::TDateTimeSelector*>("dtsBalAndLastNotice")
        ->setDateTime(core::DateTime::fromDateTime(2024, 3, 15, 12, 0, 0));
    const std::string book = runFromReportPage(window, "Остатки и последнее оповещение клиента");
    expectCells(book, "BalanceAndLastNotice",
                {{"A9", "[901] Альфа"},
                 {"C9", "7 970.49"},
                 {"D9", "2 250.00"},
                 {"E9", "10 220.49"},
                 {"F9", "20.02.2024"},
                 {"G9", "Оповещен"},
                 {"H9", "Сидоров С.С."},
                 {"I9", "Пополните счёт"},
                 {"K9", "Пополнение счёта"},
                 {"A10", "[905] Дельта"},
                 {"C10", "-5 921.00"},
                 {"D10", "0.00"},
                 {"F10", ""},
                 {"G10", ""},
                 {"C12", "2 049.49"},
                 {"E12", "4 299.49"}});
}

// Firm 900 is marked but has no cards: it gets no line and uses up no number, so 901, 902 and 905
// are numbered 1, 2 and 3. Row 12 sums the lines, for example F 1 + 1 + 3 = 5 and N 1 + 0 + 3 = 4.
TEST_F(ClientbookReports, CardCountsNumberOnlyClientsWithCards) {
    Window* window =
        openMarked({"[900] Д'Артаньян / ..", "[901] Альфа", "[902] Бета", "[905] Дельта"});
    ASSERT_TRUE(window);
    const std::string book = runFromReportPage(window, "Количество карт клиента");
    expectCells(book, "CountCard",
                {{"A9", "1"},    {"B9", "901"}, {"D9", "[901] Альфа"}, {"F9", "1"},    {"G9", "0"},
                 {"H9", "1"},    {"I9", "0"},   {"J9", "0"},           {"K9", "2"},    {"L9", "1"},
                 {"M9", "0"},    {"N9", "1"},   {"A10", "2"},          {"B10", "902"}, {"F10", "1"},
                 {"G10", "1"},   {"J10", "1"},  {"K10", "2"},          {"N10", "0"},   {"A11", "3"},
                 {"B11", "905"}, {"F11", "3"},  {"L11", "3"},          {"N11", "3"},   {"F12", "5"},
                 {"G12", "1"},   {"H12", "1"},  {"K12", "7"},          {"N12", "4"}});
}

// Sums run on two levels: 5 000.00 + 1 500.50 = 6 500.50 for firm 901, and with the 250.00 of firm
// 905 the report's 6 750.50. G9 and G13 must be blank because the template keeps #SERVICE_ID in
// that column (see CellsTheReportsRelyOn) and the finished sheet must not show it.
TEST_F(ClientbookReports, TemporaryCreditsStillRunning) {
    Window* window = openMarked({"[901] Альфа", "[905] Дельта"});
    ASSERT_TRUE(window);
    const std::string book = runFromReportPage(window, "Временные кредиты");
    expectCells(book, "TemporaryCredits",
                {{"A8", "901"},
                 {"B8", "Альфа"},
                 {"B9", "Деньги"},
                 {"D9", "5 000.00"},
                 {"E9", "01.03.2024"},
                 {"D10", "1 500.50"},
                 {"D11", "6 500.50"},
                 {"A12", "905"},
                 {"D13", "250.00"},
                 {"D15", "6 750.50"},
                 {"G9", ""},
                 {"G13", ""}});
}

TEST_F(ClientbookReports, CardsNotServedByGroupClientAndState) {
    // openMarked does not fit here: it marks rows of the client grid, while this report is run for
    // a marked group, and the period is left as the window opens with it.
    Window* window = openClients();
    ASSERT_TRUE(window);
    window->findChild<QCheckBox*>("chkCT1")->click();  // firm 902 is a consignee
    window->findChild<QTabWidget*>("PageControlClient")->setCurrentIndex(1);
    auto* groups = window->findChild<QTableView*>("DBGrid_Group");
    // The group is found by its caption, and -1 stays if no row has it; the assertion after the
    // loop then stops the test before a wrong row number reaches mark.
    int group = -1;
    for (int r = 0; r < groups->model()->rowCount(); ++r)
        if (gridText(groups, r, QStringLiteral("[№ группы] Название")) == "[901] Сводные А")
            group = r;
    ASSERT_GE(group, 0);
    mark(groups, {group});
    // Two separate moments are set, and they differ on purpose: B2 must show 10.03.2024, so a
    // report that mixed up the two pickers would print 05.03.2024 there and fail.
    window->findChild<widgets::TDateTimeSelector*>("dtsDateNotService")
        ->setDateTime(core::DateTime::fromDateTime(2024, 3, 10, 0, 0, 0));
    window->findChild<widgets::TDateTimeSelector*>("dtpDistributedDate")
        ->setDateTime(core::DateTime::fromDate(2024, 3, 5));
    const std::string book = runFromReportPage(window, "Не обслуживавшиеся карты");
    // The cards stand under their state, one working and one blocked, and C23 counts both: 1 + 1 =
    // 2.
    expectCells(book, "AmountCardService",
                {{"B2", "10.03.2024"},
                 {"C7", "Автопарк"},
                 {"A9", "902"},
                 {"B11", "В работе"},
                 {"B13", "7900900002"},
                 {"B15", "Заблокирована"},
                 {"B17", "7900900009"},
                 {"C23", "2"}});
}

// The private person's contract: one per client, shown from its own file, the date written out
// with the month in the genitive (its refusals are the dispatch's, ClientbookPagesTest.cpp).
TEST_F(ClientbookReports, ContractOfAPrivatePerson) {
    Window* window = openClients();
    ASSERT_TRUE(window);
    // The switch to private persons comes before the row is looked up, because the same number 901
    // is a firm, Альфа, in one list and a person in the other.
    window->findChild<QRadioButton*>("WHOBoxItem1")->click();
    mark(window->grid(), {rowOf(window->grid(), "[901] Иванов И.И.")});
    window->findChild<QCheckBox*>("CB_NewPage")->click();
    const std::string document = runFromReportPage(window, "Договор для физических лиц");
    ASSERT_FALSE(document.empty());
    EXPECT_EQ(std::filesystem::path(document).extension(), ".docx");
    const std::vector<std::string> lines = docx::paragraphs(document);
    // The paragraphs are read by index up to 11, so a shorter document must end the test here
    // rather than be read past its end.
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0], "ДОГОВОР № Ч-901");
    EXPECT_EQ(lines[2], "\"5\" марта 2020 год");
    // Only the start of the paragraph is compared, leaving the wording after it free. The length
    // is in bytes, which suits UTF-8 here since both sides are cut at the same byte; a paragraph
    // shorter than this is taken whole by substr and simply does not match.
    const std::string parties = "Эмитент, с одной стороны, и Иванов И.И., именуемый";
    EXPECT_EQ(lines[3].substr(0, parties.size()), parties);
    EXPECT_EQ(lines[8], "Паспорт: 4500 123456");
    EXPECT_EQ(lines[9], "Адрес регистрации: Москва, ул. Тверская, 1");
    EXPECT_EQ(lines[10], "Телефоны: +7 495 000-00-01");
    EXPECT_EQ(lines[11], "Электронная почта: client901@example.org");
}

// Printing as the report page sets it: the copies and the printer chosen (not the first one
// listed, which the desktop would take for the default) reach the desktop, for a workbook and
// for the contract document alike.
TEST_F(ClientbookReports, PrintedOnThePrinterChosenOnThePage) {
    // The printer source is static, shared by the whole test program. The destructor puts an empty
    // one back even when a failed assertion leaves the test early, so the two made-up printers
    // cannot reach later tests. The object is created before the first window opens.
    struct Printers {
        Printers() {
            widgets::TSettingsFrame::setPrinterSource([] {
                return widgets::PrinterChoice{true, {"Бухгалтерия", "Склад"}, 0};
            });
        }
        ~Printers() { widgets::TSettingsFrame::setPrinterSource({}); }
    } printers;
    struct Case {
        const char* report;
        bool persons;
        const char* client;
    };
    // One case for each kind of file, a workbook and a docx document. The flag says whether the
    // window must be switched to private persons before the client is looked up.
    const Case cases[] = {
        {"Активность карт, выданных за период", false, "[901] Альфа"},
        {"Договор для физических лиц", true, "[901] Иванов И.И."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        Window* window = openClients();
        ASSERT_TRUE(window);
        window->ScrollDateTime()->setBeginDate(core::DateTime::fromDate(2024, 3, 1));
        window->ScrollDateTime()->setEndDate(
            core::DateTime::fromDateTime(2024, 3, 31, 23, 59, 59, 999));
        if (c.persons) window->findChild<QRadioButton*>("WHOBoxItem1")->click();
        mark(window->grid(), {rowOf(window->grid(), c.client)});
        if (c.persons) window->findChild<QCheckBox*>("CB_NewPage")->click();
        widgets::TSettingsFrame& frame = *window->ReportSettings1()->frame();
        frame.setAutoPrint(true);
        // Both values are picked to be told apart from what an ignored setting would give: three
        // copies instead of one, and index 1, counted from 0, which is the second name, Склад,
        // while the source above gives 0.
        frame.setCopies(3);
        frame.setPrinterIndex(1);
        // Cleared just before the run, so that calls recorded while the window was opened and set
        // up, or in the previous case, are not counted as this report's.
        desktop().clear();
        runFromReportPage(window, c.report);
        // Calls of other kinds are passed over. Comparing the whole list, not just looking for a
        // match, also requires exactly one print job: a second one would fail the test as surely
        // as a wrong printer.
        std::vector<std::pair<std::string, int>> printed;
        for (const auto& call : desktop().calls())
            if (call.kind == host::RecordingDesktopService::Call::Kind::Print)
                printed.emplace_back(call.printer, call.copies);
        EXPECT_EQ(printed, (std::vector<std::pair<std::string, int>>{{"Склад", 3}}));
        // Each case opens its own window, so the choice of persons and the marks of one do not
        // carry over to the next.
        close(window);
    }
}

// Each row makes the module of its own number (two for rows 7 and 17, by the page's box); a row
// whose module is not built yet makes none, and the window lists it as not created.
TEST_F(ClientbookReports, EveryRowMakesTheModuleOfItsNumber) {
    // The position in the array is the row number: TEXLCardExpense stands at 7 and TEXLClientPrice
    // at 17. A name put in or taken out in the middle shifts all those after it, so a changed
    // module must be replaced in its place.
    const char* const classes[65] = {"TEXLAmountCardsClient",
                                     "TEXLAmountCardBalance",
                                     "TEXLAmountClientBalance",
                                     "TEXLCashsCardClient",
                                     "TEXLSleppingTask",
                                     "TEXLPurseCard",
                                     "TEXLDataOnClients",
                                     "TEXLCardExpense",
                                     "TEXLBalanceOfAccount",
                                     "TEXLTransactionOfServices",
                                     "TEXLAccount",
                                     "TEXLOIL",
                                     "TdmEXLAmountClientBalance2",
                                     "TdmEXLAmountClientSumBalance2",
                                     "TEXLCardEPFP",
                                     "TEXLChargeCards",
                                     "TEXLCorrTrn",
                                     "TEXLClientPrice",
                                     "TEXLClientEmitentPosBalanceDM",
                                     "TdmEXLAmountClientBalance3",
                                     "TEXLStatClientCard",
                                     "TdmEXLCardClientsOperations",
                                     "TdmEXLClientCardsServices",
                                     "TdmEXLClientServices",
                                     "TEXLFixedPriceActivities",
                                     "TEXLAmountFixedPrice",
                                     "TEXLAmount_TrnCount",
                                     "TdmEXLAmountClientBalance4",
                                     "TdmEXLAmountClientTurnOver2",
                                     "TdmTurnoverForBLUBlank",
                                     "TdmPaySheet",
                                     "TdmCertificateActOfSelling",
                                     "TdmEXNoRealizeAccountRest",
                                     "TEXLClientTarifOnDateDM",
                                     "TEXLClientTarifHistory",
                                     "TfrmEXLAmountActReport",
                                     "TEXLClientList",
                                     "TEXLClientOP",
                                     "TEXLCardBalanceClnt",
                                     "TEXLClientNotices",
                                     "TEXLClientThreshold",
                                     "TEXLAcceptanceReport",
                                     "TEXLBigTrnRep",
                                     "TEXLBalanceFP",
                                     "TEXLGroupClient",
                                     "TEXLSmallFormatCashsCardClnt",
                                     "TEXLTurnoverByContract",
                                     "TEXLTurnoverByAcquirers",
                                     "TEXLClientCardCount",
                                     "TEXLTurnoverByLimit",
                                     "TEXLAmountCardActivity",
                                     "TEXLAmountBalLastNotice",
                                     "TContractPhysicClient",
                                     "TEXLAmountOnlineParams",
                                     "TEXLOdometrControl",
                                     "TEXLAmountCardClient",
                                     "TEXLTemporaryCredits",
                                     "TEXLCardsClientParams",
                                     "TEXLAmountCardService",
                                     "TdmCertificateActOfSelling2",
                                     "TdmEXLClientServicesTrn",
                                     "TdmEXLClientsCover",
                                     "TEXLFixedPriceRecharge",
                                     "TEXLAmountArrearsOnAccDateRep",
                                     "TdmEXLClientBalanceTurnover"};
    signInAs("OPERATOR");
    // The client list has its two fields but no records. That is enough because the modules are
    // only made and asked for their names here; none is prepared or saved.
    data::MemTable list;
    list.addFieldDef({"ID", data::FieldType::Float, 0});
    list.addFieldDef({"WHO", data::FieldType::Float, 0});
    list.open();
    // The pages as they open, a list of every item for each picker but the cards'.
    QWidget host;
    // The group boxes belong to host, which deletes them. As host is declared before params,
    // params is destroyed first, while the boxes still exist.
    std::vector<QGroupBox*> boxes;
    for (int n = 0; n < clientbook::kParamPageCount; ++n) boxes.push_back(new QGroupBox(&host));
    framework::ParamControls params;
    // build asks the callback for the box of page n, so one box per page must be ready beforehand.
    // The opening states are applied after it, once there are controls to set; the names expected
    // for rows 7 and 17 depend on those states.
    params.build(clientbook::paramPages(), [&](int n) { return boxes[std::size_t(n)]; });
    clientbook::applyDesignStates(params);
    // selection returns a reference, so the lists must outlive the call that made them. They are
    // kept here, declared before the context, one for each picker name asked for.
    std::map<std::string, std::unique_ptr<core::TDBItemList>> chosen;
    clientbook::DispatchContext context{params};
    context.session = &windowSession();
    context.schema = schematest::kSchema;
    context.list = &list;
    context.moduleFolder = TESS_BIN_DIR;
    context.selection = [&](const std::string& picker) -> const core::TDBItemList& {
        auto& entry = chosen[picker];
        // A list is made the first time its picker is asked for and the same one is returned
        // afterwards. It is marked as holding all items, so no value needs to be filled in for any
        // picker.
        if (!entry) {
            entry = std::make_unique<core::TDBItemList>();
            entry->setIsAll(true);
        }
        return *entry;
    };
    // Makes the module of a row the way the window does: maker, then options read from the pages,
    // then the module itself. An empty string stands for a row without a maker. The dispatch entry
    // is used only past that check, so a row that has a maker must have an entry too; an entry
    // without an options function gives empty options.
    auto made = [&](int row) {
        const clientbook::ReportMaker make = clientbook::reportMaker(row);
        if (!make) return std::string();
        const clientbook::DispatchEntry* entry = clientbook::dispatchEntry(row);
        const clientbook::ReportOptions options =
            entry->options ? entry->options(context) : clientbook::ReportOptions{};
        // report holds the module only until the lambda returns; the name goes out as a string of
        // its own, so it stays valid afterwards.
        framework::ReportRef report(make(context, options)->reportInterface());
        return report->GetName();
    };
    // Rows without a module are gathered rather than failed at once, so that the whole table is
    // compared first and the gaps are judged together at the end.
    std::vector<int> notBuilt;
    for (int row = 0; row < 65; ++row) {
        const std::string name = made(row);
        if (name.empty())
            notBuilt.push_back(row);
        else
            EXPECT_EQ(name, classes[row]) << "row " << row;
    }
    // The boxes are ticked only after the loop, which expects the modules of the opening states.
    // The options are read afresh on each call of made, so the same row 7 now answers with the
    // other class; row 17 does likewise with its own box.
    params.setChecked("chkCardExpense_WrittenOn", true);
    EXPECT_EQ(made(7), "TEXLPurseTurnoverOfClient");
    params.setChecked("CheckBoxClientPriceTotal", true);
    EXPECT_EQ(made(17), "TEXLClientPriceTotal");
    // The rows whose modules other work builds.
    for (int row : notBuilt)
        EXPECT_TRUE(row == 9 || row == 24 || row == 25 || row == 29 || row == 31 || row == 35 ||
                    row == 46 || row == 49 || row >= 53)
            << "row " << row;
}

// The day is written without a leading zero, 5 and not 05, and an unset date gives an empty string
// instead of a made-up day. Plain TEST is enough, as the function needs neither window nor data.
TEST(ClientbookContract, DatesWithTheMonthInTheGenitive) {
    EXPECT_EQ(clientbook::contractDate(core::DateTime::fromDate(2020, 3, 5)),
              "\"5\" марта 2020 год");
    EXPECT_EQ(clientbook::contractDate(core::DateTime::fromDate(2024, 12, 31)),
              "\"31\" декабря 2024 год");
    EXPECT_EQ(clientbook::contractDate(core::DateTime()), "");
}

// A template that cannot be read: the save answers false and says why; no file is left.
TEST_F(ClientbookReports, ContractWithoutItsTemplateIsNotSaved) {
    data::MemTable list;
    // The list is built by hand, so the module can be run without the window and its query. The
    // order of the fields matters: the record below gives its eight values by position, from ID
    // 901 to RCHECK "+", and a field added here needs its value there.
    for (const auto& [name, type, size] :
         std::vector<std::tuple<const char*, data::FieldType, int>>{
             {"ID", data::FieldType::Float, 0},
             {"WHO", data::FieldType::Float, 0},
             {"NAME", data::FieldType::String, 40},
             {"INN", data::FieldType::String, 12},
             {"ADRESS", data::FieldType::String, 100},
             {"DOGOVOR", data::FieldType::String, 40},
             {"NAME_FOR_REPORT", data::FieldType::String, 100},
             {"RCHECK", data::FieldType::String, 1}})
        list.addFieldDef({name, type, size});
    list.open();
    list.appendRecord({901.0, 0.0, std::string("Иванов И.И."), std::string(), std::string(),
                       std::string("Ч-901"), std::string(), std::string("+")});
    // The folder itself exists and only the template in it is missing, so the failure tested is
    // that of reading the file, not of a wrong folder.
    const std::filesystem::path empty = std::filesystem::path(server_) / "no-templates";
    std::filesystem::create_directories(empty);
    // The last argument is the folder the template is looked for in; pointing it at the empty
    // folder is what brings the failure about.
    auto* dm = framework::TQMVBaseDM::Create<clientbook::TContractPhysicClient>(
        nullptr, &session_, schematest::kSchema, &list, empty.string());
    framework::IEXLReportDM* report = dm->reportInterface();
    report->SetShowProgress(false);
    report->PrepareReport();
    const std::string file = (empty / "contract.docx").string();
    // PrepareReport is called without a check, as the failure is expected from the save: it must
    // return false and leave nothing under the target name, not even a half-written document.
    EXPECT_FALSE(report->SaveToFile(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    // This one is fatal because back() on an empty list is undefined. The text need only contain
    // the template's file name, so the wording of the message may change.
    ASSERT_FALSE(messages().messages.empty());
    EXPECT_NE(messages().messages.back().text.find("contract_client.docx"), std::string::npos);
    report->release();
}

// The cells of the module's workbook that the reports' code relies on: the balances it formats
// as money, the name cell whose row grows with it, the service columns that choose a quantity's
// format and are cleared after the build, the dictionary values it writes.
TEST(ClientbookTemplates, CellsTheReportsRelyOn) {
    // The workbook is read from the folder of the built program, so the test sees the templates as
    // delivered beside the modules, not a copy of its own.
    const std::string book = std::string(TESS_BIN_DIR) + "/AmountReport_OC.xlsx";
    using Fixed = std::vector<std::pair<std::string, std::string>>;
    // Positions are those of the unfilled template; rows below a repeated line move down as
    // records are added. In BalanceAndLastNotice the record is in row 9 and its sum in C11, and
    // with two clients the test above finds the sum in C12. When a column or row of a template is
    // moved, the report code that addresses it has to be changed together with the entry here.
    const std::vector<std::pair<std::string, Fixed>> sheets = {
        {"AmountCardActivity", {{"A1", "#Title"}}},
        {"BalanceAndLastNotice",
         {{"A2", "#DateCaption"},
          {"C9", "#ACC_BLN"},
          {"E9", "#SUM_BLN"},
          {"C11", "#SUM(ACC_BLN)"},
          {"E11", "#SUM(SUM_BLN)"}}},
        {"CountCard", {{"A5", "#LimitComment"}, {"D9", "#NAME"}}},
        {"TransactionOfServices",
         {{"E16", "0"}, {"K18", "0"}, {"P12", "#currency_id"}, {"H23", "##DS_2.SERVICE"}}},
        {"FixedPriceActivities", {{"A16", "#CAPTIONITOG"}, {"A19", "##DS_2.SERVICE_NAME"}}},
        {"TurnoverForBLUBlank",
         {{"F38", "Товар (услуги) получен в полном объеме."},
          {"H32", "#clc_sumprice_ph"},
          {"M35", "#SUM(sumprice)"}}},
        {"TemporaryCredits", {{"D9", "#TEMP_CREDIT"}, {"G9", "#SERVICE_ID"}}},
        {"ClientServicesTrn", {{"E9", "#AMOUNT"}, {"H9", "#ID_SERVICE"}}},
        {"FixedPriceRecharge", {{"J12", "#ID_SERVICE"}, {"J13", "#ID_SERVICE"}}},
        {"ArrearsOnAccDate",
         {{"A7", "#ArrearsPhrase0"}, {"G13", "#SERVICE_ID"}, {"H13", "#SERVICE_ID"}}},
        {"AccountClientBalanceTurnover", {{"A10", "#NUM"}, {"E10", "#COMMENT"}}},
        {"OdometrControl",
         {{"A12", "#SERVICE_ID"}, {"C12", "#MAX_CONSUMPTION"}, {"D12", "#VINTRATANK"}}},
        {"CardsClientParams",
         {{"K14", "#LAST_TRANSACTION"},
          {"K16", "#LIMIT_AIR"},
          {"AA16", "#LIMIT_SERV_FIRST"},
          {"D18", "#Days"}}},
        {"ClientsCover", {{"A1", "#POST_ZIP"}, {"F2", "#CLIENT_NAME1"}}},
        {"ClientsOthCover_C4", {{"A2", "#CLIENT_ID"}, {"F4", "#CLIENT_NAME1"}}},
        {"ClientsOthCover_C5", {{"A2", "#CLIENT_ID"}}},
        {"ClientsOthCover_E65", {{"A2", "#CLIENT_ID"}}},
        {"AmountCardService", {{"B2", "#report_date"}}},
        {"AmountPostponedAdditions", {{"I11", "#service_count"}, {"N11", "#id_service"}}},
        {"AmountClientBalance",
         {{"H13", "#SUMPRICE"}, {"K13", "#ID_CURRENCY"}, {"K15", "#MAX(ID_CURRENCY)"}}},
        {"AmountClientBalance3",
         {{"F13", "#SUMPRICE"}, {"H13", "#ID_CURRENCY"}, {"H15", "#MAX(ID_CURRENCY)"}}},
        {"AmountClientBalance4",
         {{"D11", "#summa_plus"}, {"H11", "#id_service"}, {"H13", "#MAX(id_service)"}}},
        {"ClientThreshold",
         {{"D10", "#REMAINS"},
          {"H10", "#SERVICE_ID"},
          {"A23", "М.П."},
          {"F22", "#CLN_PHONE"},
          {"F23", "#CLN_FAX"}}},
        {"AmountCashsCardClient",
         {{"A10", "#Client_Name"},
          {"A11", "#CLIENT_CONTRACT"},
          {"H15", "#BALANCE"},
          {"I15", "#DAY_LIMIT"},
          {"L15", "#ID_CURRENCY"},
          {"L17", "#MAX(ID_CURRENCY)"}}},
        {"SmallFormatCashsCardClnt", {{"A11", "#CLIENT_CONTRACT"}, {"F12", "#STATE"}}},
        {"PurseCard", {{"H13", "#BALANCE"}, {"L13", "#ID_CURRENCY"}}},
        {"CardExpense", {{"J9", "#REST"}, {"J13", "#SERVED"}, {"M13", "#ID_CURRENCY"}}},
        {"PurseTurnoverOfClient",
         {{"O9", "#REST"}, {"L11", "#expense"}, {"S11", "#currency_id"}, {"S12", "#client_id"}}},
        {"TurnoverByContract",
         {{"L15", "#SUM(OFP_AMOUNT)"},
          {"R17", "#SUM(OFP_AMOUNT_REST)"},
          {"G11", "#CONTRACT_PAYMENT"}}},
        {"TurnoverByLimit",
         {{"M16", "#SERVICE_ID"},
          {"A21", "#CLIENT_ID"},
          {"C21", "#CARD_HOLDER"},
          {"A24", "#CLIENT_ID"}}},
    };
    // compareFixedCells returns the differences it found, so comparing with an empty list prints
    // them in the failure. EXPECT lets the loop go on, and one run reports the faults of all the
    // sheets.
    for (const auto& [sheet, cells] : sheets)
        EXPECT_EQ(templates::compareFixedCells(book, sheet, cells), std::vector<std::string>{})
            << sheet;
}

}  // namespace
}  // namespace clientbooktest
