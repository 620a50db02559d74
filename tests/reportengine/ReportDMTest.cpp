// The report data module base without a database: period, printing, saving, the no-data
// message, format values, formula localisation, cell values, addresses, blocks per record and
// total lists.

#include "ReportTestSupport.h"
#include "fuzz/CellsFuzzModule.h"

#include "reportengine/EXLReportError.h"
#include "reportengine/TEXLBaseReportDM.h"
#include "reportengine/TEXLTotalOrderList.h"
#include "reportengine/TMyCellsParser.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/Error.h"
#include "core/MessageService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace reportengine;
namespace fs = std::filesystem;

namespace {

// A report data module over the engine's demonstration list (CardList) of three cards.
class CardListDM : public TEXLBaseReportDM {
public:
    // Tests below count on the order 7001, 7002, 7003 and on the names CARD_NO and CLIENT, so a
    // changed record or field breaks them. The Russian locale is why dates come out as 01.01.2024
    // 0:00:00.
    explicit CardListDM(QObject* owner) : TEXLBaseReportDM(owner) {
        setObjectName("CardListDM");
        report.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
        report.Options.set(TEXLReportOption::ShowProgress, false);
        report.SetTemplate("DemoReport.xls");
        report.TemplSheet = "CardList";
        cards.setName("Cards");
        cards.addFieldDef({"CARD_NO", data::FieldType::String, 20});
        cards.addFieldDef({"CLIENT", data::FieldType::String, 40});
        cards.addFieldDef({"LIMIT", data::FieldType::Float});
        cards.open();
        cards.appendRecord({"7001", "Alpha", 1000.0});
        cards.appendRecord({"7002", "Beta", 500.0});
        cards.appendRecord({"7003", "Gamma", 250.0});
        report.DataSet = &cards;
        // The markers in block cells, such as #DS.NAME, find their table by this name; a test that
        // registers its own table as DS takes the place of the cards.
        RegisterDataSet("DS", &cards);
        SetEXLReport(&report);
    }
    // The base part runs first, and the folder is set before ApplyTemplate, so that the template
    // is looked for there.
    void InitDataModule() override {
        TEXLBaseReportDM::InitDataModule();
        // The engine's demonstration template lives in the program folder itself.
        SetTemplateFolder(TESS_BIN_DIR);
        ApplyTemplate();
    }
    // The way into the middle of a build: the test's hook runs after the base's own work, while
    // the template sheet and the report sheet can both be reached. What it writes to the report
    // sheet is still saved, and what it throws comes out of Save.
    void EXLReportAfterBuild(TEXLReport& sender, sheet::Worksheet& sheet, int rows,
                             int cols) override {
        TEXLBaseReportDM::EXLReportAfterBuild(sender, sheet, rows, cols);
        if (afterBuild) afterBuild(*this);
    }
    TEXLReport report;
    data::MemTable cards;
    std::function<void(CardListDM&)> afterBuild;
};

// Gives each test its own module, recording services in place of real message boxes and a real
// desktop, and a scratch folder named after the test.
class ReportDM : public ::testing::Test {
protected:
    void SetUp() override {
        messages = std::make_shared<core::RecordingMessageService>();
        core::MessageService::install(messages);
        host::DesktopService::setInstance(&desktop);
        dm.reset(framework::TQMVBaseDM::Create<CardListDM>(nullptr));
        out = reporttest::scratchFolder(
            std::string("dm-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        // The module goes first, while both services are still installed; the desktop is then
        // withdrawn because the service was given a pointer to a member that dies with the
        // fixture.
        dm.reset();
        host::DesktopService::setInstance(nullptr);
        core::MessageService::install(nullptr);
    }
    // Takes the name without an extension: the tests ask for .xls, and with the demonstration
    // template the engine writes .xlsx.
    sheet::Workbook saved(const std::string& name) {
        return sheet::Workbook::open(out + "/" + name + ".xlsx");
    }

    std::shared_ptr<core::RecordingMessageService> messages;
    host::RecordingDesktopService desktop;
    std::unique_ptr<CardListDM> dm;
    std::string out;
};

core::DateTime at(int day, int hour = 0, int minute = 0, int second = 0) {
    return core::DateTime::fromDateTime(2024, 1, day, hour, minute, second);
}

}  // namespace

// Equal ends are a valid period. When the start is later, even by a second, SetPeriod must throw
// without storing either end, or the module would keep half of the refused period.
TEST_F(ReportDM, PeriodIsCheckedAndALaterStartKeepsTheOldPeriod) {
    dm->SetPeriod(at(5), at(5));
    EXPECT_EQ(dm->DT1(), at(5));
    try {
        dm->SetPeriod(at(10, 0, 0, 1), at(10));
        ADD_FAILURE() << "a start after the end was taken";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.category(), core::ErrorCategory::Input);
        EXPECT_NE(e.userMessage().find("Неверный период"), std::string::npos) << e.userMessage();
    }
    EXPECT_EQ(dm->DT1(), at(5));
    EXPECT_EQ(dm->DT2(), at(5));
}

// Zero copies switch printing off, and then the printer's name is not passed on either. A count of
// 40000 is replaced by 1 while printing stays on, and an empty printer name still prints, leaving
// PrinterName empty.
TEST_F(ReportDM, PrintSettingsReachTheReportComponent) {
    struct Case {
        int copies;
        std::string printer;
        bool print;
        int expectCopies;
        std::string printerName;
    } cases[] = {
        {0, "Third", false, 1, ""},
        {40000, "Third", true, 1, "Third"},
        {2, "", true, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.copies) + " copies on printer " + c.printer);
        auto* fresh = framework::TQMVBaseDM::Create<CardListDM>(nullptr);
        std::unique_ptr<CardListDM> owned(fresh);
        fresh->SetPrint(c.copies, c.printer);
        fresh->ApplyPrintSettings();
        EXPECT_EQ(fresh->report.PrintOnBuild, c.print);
        EXPECT_EQ(fresh->report.PrintCopies, c.expectCopies);
        EXPECT_EQ(fresh->report.PrinterName, c.printerName);
    }
}

// PrepareReport fills the dictionary and marks the module prepared, but it counts as built only
// after Save, so the row count and the build time are compared after that.
TEST_F(ReportDM, DictionaryHoldsPeriodTitleAndBuildTime) {
    dm->SetTitle("Карты");
    dm->SetPeriod(at(1), at(31, 23, 59, 59));
    dm->PrepareReport();
    TEXLReportDictionary& d = dm->report.Dictionary();
    EXPECT_EQ(d.FieldByName("Title").ValueAsString, "Карты");
    EXPECT_EQ(d.FieldByName("DT1").ValueAsString, "01.01.2024 0:00:00");
    EXPECT_EQ(d.FieldByName("DT2").ValueAsString, "31.01.2024 23:59:59");
    EXPECT_EQ(d.FieldByName("DateCaption").ValueAsString,
              "Период: с 01.01.2024 0:00:00 по 31.01.2024 23:59:59");
    EXPECT_TRUE(dm->IsPrepared());
    EXPECT_FALSE(dm->IsBuilt());
    ASSERT_TRUE(dm->Save(out + "/Cards.xls"));
    EXPECT_TRUE(dm->IsBuilt());
    EXPECT_EQ(dm->ReportRowCount(), saved("Cards").sheet(0).lastRow());
    EXPECT_EQ(dm->GetReportDateTime(), dm->BuildTime());
    EXPECT_EQ(saved("Cards").sheet(0).displayText(1, 1), "Карты");
}

// AllowEmpty excuses a data set without rows but not a missing one: the second case is empty, the
// third with the same data is not, and the fourth is empty although AllowEmpty is set.
TEST_F(ReportDM, EmptyDataIsTheNoDataMessageAndNoFile) {
    struct Case {
        bool dataSet, rows, allowEmpty, empty;
    } cases[] = {{true, true, false, false},
                 {true, false, false, true},
                 {true, false, true, false},
                 {false, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dataSet) + std::to_string(c.rows) +
                     std::to_string(c.allowEmpty));
        auto* fresh = framework::TQMVBaseDM::Create<CardListDM>(nullptr);
        std::unique_ptr<CardListDM> owned(fresh);
        if (!c.rows) fresh->cards.emptyDataSet();
        if (!c.dataSet) fresh->report.DataSet = nullptr;
        fresh->AllowEmpty = c.allowEmpty;
        EXPECT_EQ(fresh->IsEmptyData(), c.empty);
    }
    // Without rows Save returns false instead of throwing: the user gets one message under the
    // report's title with one beep, and neither a saved name nor a file remains.
    dm->cards.emptyDataSet();
    dm->SetTitle("Пусто");
    EXPECT_FALSE(dm->Save(out + "/Empty.xls"));
    EXPECT_EQ(dm->GetSavedFileName(), "");
    EXPECT_FALSE(fs::exists(out + "/Empty.xlsx"));
    ASSERT_EQ(messages->messages.size(), 1u);
    EXPECT_EQ(messages->messages[0].text, "Нет данных для отчета");
    EXPECT_EQ(messages->messages[0].caption, "Пусто");
    EXPECT_EQ(messages->beeps, 1);
    EXPECT_FALSE(dm->Execute()) << "nothing was shown";
}

// A missing template is an exception here, as a message as well would tell the user twice. The
// same module must still work once it has a valid name, and the single desktop call shows that the
// failed attempt opened nothing.
TEST_F(ReportDM, ShowReportLetsTheBuildErrorReachTheCaller) {
    dm->SetTemplateName("Missing.xls");
    EXPECT_THROW(dm->ShowReport(), EEXLReportError);
    EXPECT_TRUE(messages->messages.empty()) << "the caller shows the error";
    dm->SetTemplateName("DemoReport.xls");
    EXPECT_TRUE(dm->Execute());
    EXPECT_EQ(desktop.calls().size(), 1u);
}

TEST_F(ReportDM, SaveNamesAreCheckedShortenedAndOldFilesReplaced) {
    for (const std::string& bad : {out + "/", out + "/.xls", std::string()}) {
        SCOPED_TRACE(bad);
        try {
            dm->Save(bad);
            ADD_FAILURE() << "saved";
        } catch (const core::Error& e) {
            EXPECT_EQ(e.userMessage(), "CardListDM.Save: \"" + bad + "\" file is not define");
        }
    }
    // A missing folder makes Save return false with a message that names the folder, unlike the
    // unusable names above, which throw.
    const std::string missing = out + "/no/such/folder/Cards.xls";
    EXPECT_FALSE(dm->Save(missing));
    EXPECT_EQ(messages->messages.back().text,
              "Каталог \"" + out + "/no/such/folder\" не существует");

    // With 300 letters the path is far over 218, so Save has to shorten the name. The length
    // checked is that of the whole path, folder included.
    const std::string longName = out + "/" + std::string(300, 'x') + ".xls";
    ASSERT_TRUE(dm->Save(longName));
    EXPECT_LE(dm->GetSavedFileName().size(), 218u);
    EXPECT_TRUE(fs::exists(dm->GetSavedFileName())) << dm->GetSavedFileName();

    // An old file of the name goes first; with KeepFile the engine writes beside it.
    std::ofstream(out + "/Cards.xls") << "old";
    // Both names are taken beforehand, the .xls asked for and the .xlsx written. The first must be
    // gone afterwards, and the second must make way, or the report would land beside it as
    // Kept0.xlsx does below.
    std::ofstream(out + "/Cards.xlsx") << "old";
    ASSERT_TRUE(dm->Save(out + "/Cards.xls"));
    EXPECT_FALSE(fs::exists(out + "/Cards.xls"));
    EXPECT_EQ(dm->GetSavedFileName(), out + "/Cards.xlsx") << "the old report was replaced";
    std::ofstream(out + "/Kept.xlsx") << "old";
    // Now the existing file may not be removed, so a number starting at 0 is put after the stem:
    // Kept.xlsx is taken, Kept0.xlsx is free.
    dm->SetKeepFile(true);
    ASSERT_TRUE(dm->Save(out + "/Kept.xls"));
    EXPECT_EQ(dm->GetSavedFileName(), out + "/Kept0.xlsx")
        << "the kept file stays; the report goes beside it";
}

// A number format set from a format handler is the report cell's: the template's cell at the
// same address is no cell of the report and keeps its format, in either stage of the fill; a
// format set outside the handler still goes to both sheets.
TEST_F(ReportDM, NumberFormatsFromAFormatHandlerReachTheReportOnly) {
    for (const bool whileWriting : {false, true}) {
        SCOPED_TRACE(whileWriting ? "two stages" : "one stage");
        auto* fresh = framework::TQMVBaseDM::Create<CardListDM>(nullptr);
        std::unique_ptr<CardListDM> owned(fresh);
        std::vector<int> rows;
        std::vector<std::string> templateBefore, templateAfter, report;
        fresh->report.FormatCellWhileWriting = whileWriting;
        fresh->report.OnFormatCell = [&](TEXLReport&, TEXLReportBand&, int, int rowInReport,
                                         int column, sheet::Worksheet&, const std::string&) {
            if (column != 3) return;
            // The template is read at the first call, before a SetNumberFormat has run; read
            // later, a format wrongly written to it would already be in the values kept for
            // comparison.
            if (rows.empty())
                for (int row = 1; row <= 20; ++row)
                    templateBefore.push_back(
                        fresh->report.TemplateSheet()->format(row, 3).numberFormat);
            rows.push_back(rowInReport);
            // Format 1 must come out as GetAmountFormat, and format 3, used outside the handler
            // below, as GetCostFormat. The row in the address is the report's, not the template's.
            fresh->SetNumberFormat("C" + std::to_string(rowInReport), {}, 1);
        };
        fresh->afterBuild = [&](CardListDM& d) {
            for (int row = 1; row <= 20; ++row)
                templateAfter.push_back(d.report.TemplateSheet()->format(row, 3).numberFormat);
            for (const int row : rows)
                report.push_back(d.report.ReportSheet()->format(row, 3).numberFormat);
            // Outside a handler both sheets take it.
            d.SetNumberFormat("D2", {}, 3);
            EXPECT_EQ(d.report.TemplateSheet()->format(2, 4).numberFormat, d.GetCostFormat());
            EXPECT_EQ(d.report.ReportSheet()->format(2, 4).numberFormat, d.GetCostFormat());
        };
        ASSERT_TRUE(fresh->Save(out + "/Formats.xls"));
        // Without a handled row the report's formats and the expected list would both be empty and
        // compare as equal.
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(templateAfter, templateBefore);
        EXPECT_EQ(report, std::vector<std::string>(rows.size(), fresh->GetAmountFormat()));
    }
}

TEST_F(ReportDM, FormatValuesTakeTheirFieldAndPassOtherHandlersOn) {
    struct WithFormat : CardListDM {
        using CardListDM::CardListDM;
        data::Field* GetResFieldObject(TEXLReportField& variable) override {
            return variable.FieldName == "resfmtTotal_Client" ? report.DataSet->findField("CLIENT")
                                                              : nullptr;
        }
    };
    auto* fmt = framework::TQMVBaseDM::Create<WithFormat>(nullptr);
    std::unique_ptr<WithFormat> owned(fmt);
    std::vector<std::string> seen;
    // The module's own formatting comes before this handler, which therefore sees the finished
    // text. What it sees is the result under test; the value GetFieldValue returns is dropped.
    fmt->report.OnCalcFieldValue = [&](TEXLReport&, const std::string& field,
                                       core::Variant& value) {
        seen.push_back(field + "=" + value.toString());
    };
    // Set as fmtTotal_Client, asked for as resfmtTotal_Client. On the first card %s becomes the
    // client, giving Total Alpha; a text without %s stays as it is, and so does Sum %s when no
    // field belongs to it.
    fmt->SetResValue("fmtTotal_Client", "Total %s");
    fmt->SetResValue("fmtNoPercent", "Total");
    fmt->SetResValue("fmtNoObject", "Sum %s");
    fmt->PrepareReport();
    fmt->cards.first();
    for (const char* name : {"resfmtTotal_Client", "resfmtNoPercent", "resfmtNoObject"}) {
        core::Variant value = fmt->report.GetFieldValue(name);
        (void)value;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"resfmtTotal_Client=Total Alpha",
                                              "resfmtNoPercent=Total", "resfmtNoObject=Sum %s"}));
}

// Formulas come in with the English IF and semicolons. The Russian locale turns IF into ЕСЛИ and
// keeps the semicolons, while SUM is left alone; the US locale keeps the name and turns the
// semicolons into commas, inside COUNTIF too.
TEST_F(ReportDM, LocalisedIfTakesTheLocalNameAndListSeparator) {
    struct Case {
        const core::FormatSettings* fs;
        const sheet::FunctionNames* names;
        std::string value, expected;
    } cases[] = {
        {&core::FormatSettings::ruRU(), &sheet::FunctionNames::russian(), "=IF(A1>0;1;0)",
         "=ЕСЛИ(A1>0;1;0)"},
        {&core::FormatSettings::enUS(), &sheet::FunctionNames::english(), "=IF(A1>0;1;0)",
         "=IF(A1>0,1,0)"},
        {&core::FormatSettings::ruRU(), &sheet::FunctionNames::russian(), "=SUM(A1;A2)",
         "=SUM(A1;A2)"},
        {&core::FormatSettings::enUS(), &sheet::FunctionNames::english(), "=COUNTIF(A1:A9;1)",
         "=COUNTIF(A1:A9,1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        dm->report.SetLocale(*c.fs, *c.names);
        // No build runs here, so the handlers are called by hand: the before-build step once the
        // locale is set, then the cell, whose value is changed in place.
        dm->EXLReportBeforeBuild(dm->report);
        core::Variant value(c.value);
        dm->EXLReportSetCellValue(
            dm->report, *dm->report.Bands().CreateBand(TEXLReportBandType::Title), 1, 1, 1, value);
        EXPECT_EQ(value.toString(), c.expected);
    }
}

// Five values go into the four cells of B6:C7. Down first puts 1 and 2 into B6 and B7, 3 and 4
// into C6 and C7, so reading row by row gives 1324; along rows gives 1234.
TEST_F(ReportDM, CellValuesAreWrittenAlongRowsOrDownColumns) {
    for (bool downFirst : {true, false}) {
        SCOPED_TRACE(downFirst ? "down first" : "along rows");
        auto* fresh = framework::TQMVBaseDM::Create<CardListDM>(nullptr);
        std::unique_ptr<CardListDM> owned(fresh);
        fresh->afterBuild = [downFirst](CardListDM& self) {
            self.SetCellValues("B6:C7", downFirst,
                               {core::Variant("1"), core::Variant("2"), core::Variant("3"),
                                core::Variant("4"), core::Variant("5")});
        };
        ASSERT_TRUE(fresh->Save(out + "/Values.xls"));
        const sheet::Workbook book = saved("Values");
        const sheet::Worksheet& ws = book.sheet(0);
        const std::string b6 = ws.displayText(6, 2), c6 = ws.displayText(6, 3);
        const std::string b7 = ws.displayText(7, 2), c7 = ws.displayText(7, 3);
        EXPECT_EQ(b6 + c6 + b7 + c7, downFirst ? "1324" : "1234");
        EXPECT_EQ(ws.displayText(8, 2), "") << "the fifth value has no cell";
    }
}

TEST_F(ReportDM, AddressesAndTexts) {
    // Letters count from 1 to 26 with no zero: 52 is 1*26+26, AZ, and 53 is 2*26+1, BA; 702 is
    // 26*26+26, ZZ.
    for (auto [n, name] :
         {std::pair{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}})
        EXPECT_EQ(TEXLBaseReportDM::ColumnName(n), name);
    // Small letters count like capitals. IV is 9*26+22 = 256; IW, which would be 257, is held at
    // 256 as well, and a digit or an empty text gives 0.
    for (auto [letters, index] :
         {std::pair{"b", 2}, {"AB", 28}, {"IV", 256}, {"IW", 256}, {"1", 0}, {"", 0}})
        EXPECT_EQ(TEXLBaseReportDM::ColumnToIndex(letters), index) << letters;
    // The row comes before the column, but the flags are the other way round: the third argument
    // fixes the column and the fourth the row, as C$7 shows.
    EXPECT_EQ(TEXLBaseReportDM::GetCellName(7, 3, true, true), "$C$7");
    EXPECT_EQ(TEXLBaseReportDM::GetCellName(7, 3, false, false), "C7");
    EXPECT_EQ(TEXLBaseReportDM::GetCellName(7, 3, false, true), "C$7");
    EXPECT_EQ(TEXLBaseReportDM::EscapeApostrophes("O'Brien's"), "O''Brien''s");
    EXPECT_EQ(TEXLBaseReportDM::GetGroupFooterName(2), "GroupFooter2 - GH2");
}

// A cell that is one marker keeps the type of its field, so AMOUNT stays the number 5 even with
// spaces before it; other text around it makes a string. Spaces around a text field are kept, and
// markers side by side are joined.
TEST_F(ReportDM, BlockCellsTakeTheirRecord) {
    data::MemTable ds;
    ds.setName("DS");
    ds.addFieldDef({"AMOUNT", data::FieldType::Integer});
    ds.addFieldDef({"NAME", data::FieldType::String, 20});
    ds.addFieldDef({"A", data::FieldType::String, 5});
    ds.addFieldDef({"B", data::FieldType::String, 5});
    ds.open();
    ds.appendRecord({5, "Alpha", "x", "y"});
    dm->RegisterDataSet("DS", &ds);
    struct Case {
        std::string text;
        core::Variant expected;
    } cases[] = {
        {"Total: #DS.AMOUNT", core::Variant("Total: 5")},
        {"#DS.AMOUNT", core::Variant(std::int64_t(5))},
        {"  #DS.NAME  ", core::Variant("  Alpha  ")},
        {"  #DS.AMOUNT", core::Variant(std::int64_t(5))},
        {"#DS.A#DS.B", core::Variant("xy")},
        {"(#DS.NAME)", core::Variant("(Alpha)")},
    };
    TMyCellsParser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<core::Variant> value = parser.AddCell(dm.get(), c.text).GetValue();
        ASSERT_TRUE(value.has_value());
        // The type is compared as well, since the number 5 and the text 5 read the same as
        // strings.
        EXPECT_EQ(value->type(), c.expected.type());
        EXPECT_EQ(value->toString(), c.expected.toString());
    }
    EXPECT_FALSE(parser.AddCell(dm.get(), "plain text").GetValue().has_value());
    for (auto [text, message] : {std::pair{"#XX.NAME", "\"CardListDM.XX\" component is not found"},
                                 {"#DS.NOPE", "\"DS.NOPE\" field is not found"}}) {
        try {
            parser.AddCell(dm.get(), text);
            ADD_FAILURE() << text;
        } catch (const core::InternalError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST_F(ReportDM, BlocksAreRepeatedPerRecordAndEmptiedWithoutRecords) {
    data::MemTable ds;
    ds.setName("DS");
    ds.addFieldDef({"NAME", data::FieldType::String, 20});
    ds.addFieldDef({"AMOUNT", data::FieldType::Float});
    ds.open();
    dm->RegisterDataSet("DS", &ds);
    // Three records turn row 6 into rows 6 to 8 and push the text below from row 7 to 9; no
    // records leave row 6 in place but emptied, so nothing moves.
    for (int records : {3, 0}) {
        SCOPED_TRACE(std::to_string(records) + " records");
        ds.emptyDataSet();
        for (int i = 1; i <= records; ++i) ds.appendRecord({"N" + std::to_string(i), i * 1.5});
        auto* fresh = framework::TQMVBaseDM::Create<CardListDM>(nullptr);
        std::unique_ptr<CardListDM> owned(fresh);
        fresh->RegisterDataSet("DS", &ds);
        fresh->afterBuild = [](CardListDM& self) {
            self.report.ReportSheet()->setText(6, 1, "#DS.NAME");
            self.report.ReportSheet()->setText(6, 2, "#DS.AMOUNT");
            self.report.ReportSheet()->setText(7, 1, "below");
            // Formulas around the block and in its row follow the copies.
            self.report.ReportSheet()->setFormula(5, 3, "A7");
            // Column C lies outside the block A6:B6, yet its formula must be there in each copied
            // row and point to that row's B cell. For three records B6*2 is followed by B7*2 and
            // B8*2.
            self.report.ReportSheet()->setFormula(6, 3, "B6*2");
            self.report.ReportSheet()->setFormula(7, 3, "SUM(B5:B7)");
            self.InsertDataSetRows(*self.FindDataSet("DS"), "A6:B6", false);
        };
        ASSERT_TRUE(fresh->Save(out + "/Block.xls"));
        const sheet::Workbook book = saved("Block");
        const sheet::Worksheet& ws = book.sheet(0);
        const int rows = std::max(records, 1);
        for (int i = 0; i < rows; ++i) {
            EXPECT_EQ(ws.displayText(6 + i, 1), records ? "N" + std::to_string(i + 1) : "");
            if (records) {
                EXPECT_EQ(ws.variant(6 + i, 2).toDouble(), (i + 1) * 1.5);
            }
        }
        EXPECT_EQ(ws.displayText(6 + rows, 1), "below");
        const std::string below = std::to_string(6 + rows);
        EXPECT_EQ(ws.formula(5, 3), "A" + below);
        for (int i = 0; i < rows; ++i)
            EXPECT_EQ(ws.formula(6 + i, 3), "B" + std::to_string(6 + i) + "*2");
        EXPECT_EQ(ws.formula(6 + rows, 3), "SUM(B5:B" + below + ")");
    }
    // A block of two rows is refused.
    auto* two = framework::TQMVBaseDM::Create<CardListDM>(nullptr);
    std::unique_ptr<CardListDM> owned(two);
    two->RegisterDataSet("DS", &ds);
    two->afterBuild = [](CardListDM& self) {
        self.InsertDataSetRows(*self.FindDataSet("DS"), "A6:B7", false);
    };
    try {
        two->Save(out + "/Two.xls");
        ADD_FAILURE() << "a two-row block was taken";
    } catch (const core::Error& e) {
        EXPECT_NE(std::string(e.what()).find("is not equally"), std::string::npos) << e.what();
    }
}

// The columns and the height come from A14:G14, the row from FirstRow plus Offset. A one-row range
// filled three times adds two rows, so the places at 20, 25, 30 and 35 move by 0, 2, 4 and 6, to
// 20, 27, 34 and 41.
TEST(TotalOrderList, PlacesAreShiftedByTheRowsAddedAbove) {
    TInsertingOrderList list;
    std::vector<std::string> filled;
    for (int row : {20, 25, 30, 35}) {
        TInserting& place = list.Add("A14:G14");
        place.FirstRow = row;
        place.OnCalc = [&filled](TInserting& p, int& count) {
            filled.push_back(p.GetRange());
            count = 3;
        };
    }
    list.Recalc();
    EXPECT_EQ(filled, (std::vector<std::string>{"A20:G20", "A27:G27", "A34:G34", "A41:G41"}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list.Item(i).Offset, 2 * i);

    TInsertingOrderList uneven;
    // Counts of 0 and 1 add nothing, so the first three offsets stay 0; five fills of a two-row
    // range add (5-1)*2 = 8 for the last place. Its own count of 2 moves nothing, as no place
    // follows.
    int counts[] = {0, 1, 5, 2};
    for (int i = 0; i < 4; ++i) {
        TInserting& place = uneven.Add("B5:F6");
        place.FirstRow = 10 * (i + 1);
        // The index is captured by value, because the handler runs in Recalc, after the loop
        // variable is gone.
        place.OnCalc = [&counts, i](TInserting&, int& count) { count = counts[i]; };
    }
    uneven.Recalc();
    std::vector<int> offsets;
    for (int i = 0; i < 4; ++i) offsets.push_back(uneven.Item(i).Offset);
    EXPECT_EQ(offsets, (std::vector<int>{0, 0, 0, 8}))
        << "a two-row range filled five times adds eight rows";
}

TEST_F(ReportDM, TotalListGivesTheReportItsHandlersBackAndKnowsTheMasterRecord) {
    int afterBuild = 0;
    // Set before the list becomes active, so that it has to go on running beside the list's own
    // work and after the list is switched off.
    dm->report.OnAfterBuild = [&](TEXLReport&, sheet::Worksheet&, int, int) { ++afterBuild; };
    // The handler starts out empty, so that finding it empty at the end proves that the list left
    // none of its own behind.
    dm->report.OnSetCellValue = nullptr;
    {
        TEXLTotalOrderList totals(dm.get());
        totals.AddInserting("A3:C3", nullptr);
        EXPECT_THROW(totals.AddInserting("A3:C3", nullptr), core::Error);
        std::vector<std::string> seen;
        totals.OutTotalEvent = [&](TEXLTotalOrderList& sender, const std::string& templRange,
                                   const std::string& range, int& count) {
            const auto values = sender.GetMainDSFieldsValues("CARD_NO;nil;CLIENT");
            seen.push_back(templRange + " " + range + " " + values.at(0).toString() + "/" +
                           (values.at(1).isNull() ? "-" : "?") + "/" + values.at(2).toString());
            // Two fills of a one-row range add one row for the places below: the places start in
            // rows 3, 4 and 5, and offsets of 0, 1 and 2 make A3, A5 and A7.
            count = 2;
        };
        // Before a build there is no current master record for the list, so asking for its fields
        // is an error.
        EXPECT_THROW(totals.GetMainDSFieldsValues("CARD_NO"), core::InternalError);
        totals.SetActive(true);
        ASSERT_TRUE(dm->Save(out + "/Totals.xls"));
        EXPECT_EQ(seen,
                  (std::vector<std::string>{"A3:C3 A3:C3 7001/-/Alpha", "A3:C3 A5:C5 7002/-/Beta",
                                            "A3:C3 A7:C7 7003/-/Gamma"}));
        totals.SetActive(false);
    }
    EXPECT_FALSE(dm->report.OnSetCellValue);
    ASSERT_TRUE(dm->Save(out + "/Again.xls"));
    EXPECT_EQ(afterBuild, 2) << "the module's own handler ran in both builds";
}

// A second build of the same module fills its own places once, not the first build's again.
TEST_F(ReportDM, TotalListFillsEachBuildsOwnPlaces) {
    dm->report.OnSetCellValue = nullptr;
    TEXLTotalOrderList totals(dm.get());
    totals.AddInserting("A3:C3", nullptr);
    std::vector<std::string> seen;
    totals.OutTotalEvent = [&](TEXLTotalOrderList&, const std::string&, const std::string& range,
                               int& count) {
        seen.push_back(range);
        count = 2;
    };
    totals.SetActive(true);
    const std::vector<std::string> places = {"A3:C3", "A5:C5", "A7:C7"};
    ASSERT_TRUE(dm->Save(out + "/First.xls"));
    EXPECT_EQ(seen, places);
    seen.clear();
    ASSERT_TRUE(dm->Save(out + "/Second.xls"));
    EXPECT_EQ(seen, places);
    totals.SetActive(false);
}

TEST(ReportDMFields, FieldValuesByNames) {
    data::MemTable t;
    t.addFieldDef({"ID", data::FieldType::Integer});
    t.addFieldDef({"NAME", data::FieldType::String, 10});
    t.open();
    t.appendRecord({7, "Alpha"});
    // Values come back in the order of the names. The word nil, in small letters or capitals,
    // holds a place with a null, while an unknown name throws.
    const auto values = TEXLBaseReportDM::FieldsToVariant(t, "ID;nil;NAME");
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].toInt64(), 7);
    EXPECT_TRUE(values[1].isNull());
    EXPECT_EQ(values[2].toString(), "Alpha");
    EXPECT_TRUE(TEXLBaseReportDM::FieldsToVariant(t, "NIL").at(0).isNull());
    EXPECT_THROW(TEXLBaseReportDM::FieldsToVariant(t, "MISSING"), core::Error);
}

// Inputs that once crashed the block cell parser under the fuzzer are parsed again on every run.
TEST(ReportDMCells, CellsParserFuzzRegressions) {
    CellsFuzzModule dm;
    int inputs = 0;
    for (const char* sub : {"seeds", "regressions"}) {
        const fs::path folder = fs::path(TESS_TEST_SOURCE_DIR) / "fuzz" / sub;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().front() == '.') continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            SCOPED_TRACE(entry.path().string());
            TMyCellsParser parser;
            // A core::Error is a proper answer to a malformed cell; another kind of exception or a
            // crash fails the test.
            try {
                (void)parser.AddCell(&dm, text).GetValue();
            } catch (const core::Error&) {
            }
            ++inputs;
        }
    }
    // Guards against a test that passes because the folders hold nothing to parse.
    EXPECT_GE(inputs, 6);
}
