#include "ReportTestSupport.h"

#include "reportengine/EXLReportError.h"
#include "reportengine/TEXLReportBand.h"

#include "sheet/SheetData.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/Error.h"

#include "LibreOffice.h"
#include "XlsxGolden.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include <unistd.h>

using namespace reportengine;
using reporttest::ReportTest;

namespace reporttest {

std::string runPython(const std::string& script) {
    // A script file of this process's own: test programs run side by side.
    static int scripts = 0;
    const std::string path = std::string(TESS_TEST_SCRATCH_DIR) + "/check-" +
                             std::to_string(getpid()) + "-" + std::to_string(++scripts) + ".py";
    std::ofstream(path) << script;
    std::string output;
    if (FILE* pipe = popen(("/usr/bin/python3 " + path + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    std::filesystem::remove(path);
    return output;
}

}  // namespace reporttest

namespace {

// What a cell holds, in one comparable text: "=SUM(A1:A2)", "n:12.5", "t:Text", "" for empty.
std::string cell(const sheet::Worksheet& ws, const std::string& ref) {
    const auto r = sheet::CellRef::parse(ref);
    switch (ws.type(r->row, r->column)) {
    case sheet::CellType::Empty: return "";
    case sheet::CellType::Formula: return "=" + ws.formula(r->row, r->column);
    case sheet::CellType::Number: {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "n:%.15g", ws.value(r->row, r->column).number());
        return buffer;
    }
    case sheet::CellType::Text: return "t:" + ws.value(r->row, r->column).text();
    default: return "?";
    }
}

struct Expect {
    const char* cell;
    const char* content;
};

void expectCells(const sheet::Worksheet& ws, std::initializer_list<Expect> expected) {
    for (const auto& e : expected)
        EXPECT_EQ(cell(ws, e.cell), e.content) << e.cell;
}

std::string serial(int day) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "n:%.15g", core::DateTime::fromDate(2024, 1, day).serial());
    return buffer;
}

std::vector<std::string> mergesOf(const sheet::Worksheet& ws) {
    std::vector<std::string> result;
    for (const auto& m : ws.merges())
        result.push_back(m.toString());
    std::sort(result.begin(), result.end());
    return result;
}

}  // namespace

TEST_F(ReportTest, TwoGroupMasterDetailWithFormulaTotals) {
    sheet::Workbook book = build();
    EXPECT_EQ(report.ReportFile(), out + "/Report.xlsx");
    ASSERT_EQ(book.sheetCount(), 1);  // the other template sheet is gone
    const sheet::Worksheet& ws = book.sheet(0);
    EXPECT_EQ(ws.name(), "Transactions");

    expectCells(ws, {{"A1", "t:Transactions"},
                     {"A2", "t:Период: 01.01.2024 - 31.01.2024"},
                     {"A3", "t:Карта"},
                     {"G3", "t:Контроль"},
                     {"A4", "t:Регион: North"},
                     {"A5", "t:Alpha"},
                     {"A6", "n:7001"},
                     {"B6", "n:1000"},
                     {"C6", ""},
                     {"C7", "t:Diesel"},
                     {"D7", "n:10"},
                     {"E7", "n:1.5"},
                     {"F7", "n:15"},
                     {"G7", "=D7*E7"},
                     {"G8", "=D8*E8"},
                     {"B7", ""},
                     {"A9", "t:Итого по карте"},
                     {"D9", "=SUM(D7:D8)"},
                     {"E9", "=AVERAGE(E7:E8)"},
                     {"F9", "=SUM(F7:F8)"},
                     {"G9", "=COUNT(F7:F8)"},
                     {"A10", "n:7002"},
                     {"G11", "=D11*E11"},
                     {"D12", "=SUM(D11)"},
                     {"E12", "=AVERAGE(E11)"},
                     {"G12", "=COUNT(F11)"},
                     {"A13", "n:7003"},
                     {"B13", "n:250"},
                     // no transactions for 7003: neither detail rows nor its card total
                     {"A14", "t:Итого ALPHA"},
                     {"B14", "=SUM(B6,B10,B13)"},
                     {"D14", "=SUM(D9,D12)"},
                     {"E14", "=AVERAGE(E7:E8,E11)"},
                     {"F14", "=SUM(F9,F12)"},
                     {"G14", "=SUM(G9,G12)"},
                     {"A15", "t:Beta"},
                     {"A16", "n:7004"},
                     {"D18", "=SUM(D17)"},
                     {"A19", "t:Итого Beta"},
                     {"B19", "=SUM(B16)"},
                     {"D19", "=SUM(D18)"},
                     {"E19", "=AVERAGE(E17)"},
                     {"A20", "t:Итого по региону North"},
                     {"B20", "=SUM(B14,B19)"},
                     {"D20", "=SUM(D14,D19)"},
                     {"E20", "=MAX(E7:E8,E11,E17)"},
                     {"F20", "=SUM(F14,F19)"},
                     {"G20", "=SUM(G14,G19)"},
                     {"A21", "t:Регион: South"},
                     {"A22", "t:Gamma"},
                     {"A23", "n:7005"},
                     {"F26", "=SUM(F24:F25)"},
                     {"B27", "=SUM(B23)"},
                     {"F27", "=SUM(F26)"},
                     {"A28", "t:Итого по региону South"},
                     {"E28", "=MAX(E24:E25)"},
                     {"F28", "=SUM(F27)"},
                     {"A29", ""},
                     {"A30", "t:Всего"},
                     {"B30", "=SUM(B20,B28)"},
                     {"C30", "=COUNTA(A6,A10,A13,A16,A23)"},
                     {"D30", "=SUM(D20,D28)"},
                     {"E30", "=MIN(E7:E8,E11,E17,E24:E25)"},
                     {"F30", "=SUM(F20,F28)"},
                     {"G30", "=SUM(G20,G28)"},
                     {"A31", ""}});
    EXPECT_EQ(cell(ws, "A7"), serial(5));
    EXPECT_EQ(cell(ws, "A25"), serial(10));
    EXPECT_EQ(ws.lastRow(), 30);

    // Formats, merges and heights follow the template rows.
    EXPECT_EQ(ws.format(7, 1).numberFormat, "dd.mm.yyyy");
    EXPECT_EQ(ws.format(24, 6).numberFormat, "#,##0.00");
    EXPECT_EQ(ws.format(26, 4).numberFormat, "#,##0.000");
    EXPECT_TRUE(ws.format(30, 6).font.bold);
    EXPECT_EQ(ws.format(25, 3).border.left.style, sheet::BorderStyle::Thin);
    EXPECT_EQ(ws.format(22, 1).font.bold, true);
    EXPECT_EQ(ws.format(29, 1).border.left.style, sheet::BorderStyle::None);
    EXPECT_DOUBLE_EQ(ws.rowHeight(1), 24);
    EXPECT_DOUBLE_EQ(ws.rowHeight(4), 18);
    EXPECT_DOUBLE_EQ(ws.rowHeight(21), 18);
    EXPECT_DOUBLE_EQ(ws.rowHeight(22), ws.defaultRowHeight());
    EXPECT_THAT(mergesOf(ws), ::testing::ElementsAre("A15:G15", "A1:G1", "A21:G21", "A22:G22",
                                                     "A2:G2", "A4:G4", "A5:G5"));
    EXPECT_DOUBLE_EQ(ws.columnWidth(3), 22);
    EXPECT_TRUE(desktop.calls().empty());  // saved, not shown
}

TEST_F(ReportTest, TotalsAsNumbers) {
    report.Options.set(TEXLReportOption::TotalsAsFormula, false);
    sheet::Workbook book = build();
    const sheet::Worksheet& ws = book.sheet(0);
    expectCells(ws, {{"D9", "n:14"}, {"E9", "n:1.75"}, {"F9", "n:23"}, {"G9", "n:2"},
                     {"D12", "n:3"}, {"F12", "n:4.5"}, {"G12", "n:1"},
                     {"B14", "n:1750"}, {"D14", "n:17"}, {"E14", "n:1.66666666666667"},
                     {"F14", "n:27.5"}, {"G14", "n:3"},
                     {"B19", "n:300"}, {"E19", "n:0.75"}, {"G19", "n:1"},
                     {"B20", "n:2050"}, {"D20", "n:37"}, {"E20", "n:2"}, {"F20", "n:42.5"}, {"G20", "n:4"},
                     {"E26", "n:1.65"}, {"F26", "n:235"}, {"E28", "n:1.9"},
                     {"B30", "n:4050"}, {"C30", "n:5"}, {"D30", "n:187"}, {"E30", "n:0.75"},
                     {"F30", "n:277.5"}, {"G30", "n:6"},
                     {"G7", "=D7*E7"}});  // a template formula stays a formula
}

// A footer cell of text around totals: with totals as formulas it is a formula joining the
// texts and the totals, whose result is the text the same report has with totals as numbers,
// saved with it where the totals are whole numbers.
TEST_F(ReportTest, TextAroundTotalsBecomesAFormulaWithTheSameResult) {
    struct Case {
        const char* cell;     // the template text
        const char* formula;  // what the report cell holds with totals as formulas
    };
    const Case cases[] = {
        {"Cards: #COUNT(CARD_NO)", "=\"Cards: \"&COUNTA(A2:A6)"},
        {"#SUM(LIMIT) in all", "=SUM(C2:C6)&\" in all\""},
        {"From #MIN(LIMIT) to #MAX(LIMIT) a card",
         "=\"From \"&MIN(C2:C6)&\" to \"&MAX(C2:C6)&\" a card\""},
        {"#COUNT(CARD_NO)#SUM(LIMIT)", "=COUNTA(A2:A6)&SUM(C2:C6)"},
        {"Say \"mean\": #AVG(LIMIT)", "=\"Say \"\"mean\"\": \"&AVERAGE(C2:C6)"},
        {"## #SUM(LIMIT) for #Title", "=\"# \"&SUM(C2:C6)&\" for Transactions\""},
        {"#SUM(LIMIT)", "=SUM(C2:C6)"},
        {"=#SUM(LIMIT)*2", "=SUM(C2:C6)*2"},
    };
    const int count = int(std::size(cases));
    sheet::Workbook templ;
    sheet::Worksheet& ts = templ.addSheet("Totals");
    ts.setText(1, 1, "Card");
    ts.setText(2, 1, "#CARD_NO");
    ts.setText(2, 2, "#CLIENT");
    ts.setText(2, 3, "#LIMIT");
    for (int i = 0; i < count; ++i)
        ts.setText(3 + i, 1, cases[i].cell);
    useTemplate(templ, "Totals",
                {{TEXLReportBandType::Title, "A1:C1"},
                 {TEXLReportBandType::MasterData, "A2:C2"},
                 {TEXLReportBandType::Summary, "A3:A" + std::to_string(2 + count)}});

    const sheet::Workbook formulas = build("Formulas.xls");
    report.Options.set(TEXLReportOption::TotalsAsFormula, false);
    const sheet::Workbook numbers = build("Numbers.xls");
    for (int i = 0; i < count; ++i) {
        const std::string ref = "A" + std::to_string(7 + i);
        EXPECT_EQ(cell(formulas.sheet(0), ref), cases[i].formula) << cases[i].cell;
    }
    EXPECT_EQ(cell(numbers.sheet(0), "A7"), "t:Cards: 5");

    const auto lines = lotest::recalculatedLines(out, {"Formulas.xlsx", "Numbers.xlsx"});
    ASSERT_EQ(lines[0].size(), std::size_t(6 + count));
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(lines[0][6], "Cards: 5,,");
    EXPECT_EQ(lines[0][10], "\"Say \"\"mean\"\": 810\",,");
    // A reader that does not recalculate finds the same texts: the totals are whole numbers.
    EXPECT_EQ(reporttest::runPython("import openpyxl\n"
                                    "ws = openpyxl.load_workbook(r'" +
                                    out +
                                    "/Formulas.xlsx', data_only=True).active\n"
                                    "print([ws.cell(r, 1).value for r in range(7, 15)])\n"),
              "['Cards: 5', '4050 in all', 'From 250 to 2000 a card', '54050', "
              "'Say \"mean\": 810', '# 4050 for Transactions', 4050, 8100]\n");
}

// Totals over fields whose cells hold texts (a text field, or amounts in cells formatted as
// text): a count counts the texts too, a sum is the amounts' sum, and no total formula is
// typed as text into a cell formatted as text; both modes give what LibreOffice shows the same.
TEST_F(ReportTest, TotalsOverTextCellsAreRightInBothModes) {
    sheet::Workbook templ;
    sheet::Worksheet& ts = templ.addSheet("Texts");
    ts.setText(1, 1, "Client");
    ts.setText(2, 1, "#CLIENT");
    ts.setText(2, 2, "#LIMIT");
    ts.setText(2, 3, "#CARD_NO");
    ts.setText(3, 1, "#COUNT(CLIENT)");
    ts.setText(3, 2, "#SUM(LIMIT)");
    ts.setText(3, 3, "#COUNT(CARD_NO)");
    ts.setText(3, 4, "Cards: #COUNT(CLIENT)");
    for (const char* text : {"B2:C2", "B3:D3"}) ts.setNumberFormat(sheet::Range::parse(text), "@");
    useTemplate(templ, "Texts",
                {{TEXLReportBandType::Title, "A1:D1"},
                 {TEXLReportBandType::MasterData, "A2:D2"},
                 {TEXLReportBandType::Summary, "A3:D3"}});

    const sheet::Workbook formulas = build("Formulas.xls");
    report.Options.set(TEXLReportOption::TotalsAsFormula, false);
    const sheet::Workbook numbers = build("Numbers.xls");
    expectCells(formulas.sheet(0), {{"B2", "t:1000"},
                                    {"A7", "=COUNTA(A2:A6)"},
                                    {"B7", "t:4050"},
                                    {"C7", "=COUNTA(C2:C6)"},
                                    {"D7", "=\"Cards: \"&COUNTA(A2:A6)"}});
    const auto lines = lotest::recalculatedLines(out, {"Formulas.xlsx", "Numbers.xlsx"});
    ASSERT_EQ(lines[0].size(), std::size_t(7));
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(lines[0][6], "5,4050,5,Cards: 5");
}

// A number column of the template too narrow for the amounts filled in is widened, so that a
// printout shows the amounts, not "###"; a hidden column stays hidden.
TEST_F(ReportTest, NumberColumnsAreWideEnoughToBePrinted) {
    sheet::Workbook templ;
    sheet::Worksheet& ts = templ.addSheet("Narrow");
    ts.setText(1, 1, "Card");
    ts.setText(2, 1, "#CARD_NO");
    ts.setText(2, 2, "#LIMIT");
    ts.setText(2, 3, "#LIMIT");
    ts.setText(3, 2, "#SUM(LIMIT)");
    ts.setNumberFormat(sheet::Range::parse("B2:C3"), "#,##0.00");
    ts.setColumnWidth(2, 3);
    ts.setColumnWidth(3, 3);
    ts.setColumnHidden(3, true);
    useTemplate(templ, "Narrow",
                {{TEXLReportBandType::Title, "A1:C1"},
                 {TEXLReportBandType::MasterData, "A2:C2"},
                 {TEXLReportBandType::Summary, "A3:C3"}});
    const sheet::Workbook book = build("Narrow.xlsx");
    EXPECT_GT(book.sheet(0).columnWidth(2), 3);
    EXPECT_EQ(book.sheet(0).columnWidth(3), 0);

    const std::string printed = lotest::printedText(out, "Narrow.xlsx");
    EXPECT_EQ(printed.find("###"), std::string::npos) << printed;
    for (const char* amount : {"1,000.00", "2,000.00", "4,050.00"})
        EXPECT_NE(printed.find(amount), std::string::npos) << amount << "\n" << printed;
}

// The report sheet is the template sheet cleared: the height, hidden state and outline level
// of each row come from the band row written there, never from the template row that had its
// number (a hidden helper row, a grouped data row). LibreOffice reads them back.
TEST_F(ReportTest, RowPropertiesTravelWithTheBandRowsWritten) {
    sheet::Workbook templ;
    sheet::Worksheet& ts = templ.addSheet("Rows");
    ts.setText(1, 1, "Cards");
    ts.setText(2, 1, "helper");
    ts.setRowHidden(2, true);
    ts.setText(3, 1, "#REGION");
    ts.setRowHeight(3, 24);
    ts.setText(4, 1, "#CLIENT");
    ts.setText(4, 2, "#LIMIT");
    ts.setText(5, 1, "#CARD_NO");
    ts.setRowHidden(5, true);
    ts.setRowOutlineLevel(4, 1);
    ts.setRowOutlineLevel(5, 1);
    ts.setText(6, 1, "Total");
    ts.setText(6, 2, "#SUM(LIMIT)");
    ts.setText(7, 1, "helper");
    ts.setRowHidden(7, true);
    useTemplate(templ, "Rows",
                {{TEXLReportBandType::Title, "A1:B1"},
                 {TEXLReportBandType::GroupHeader, "A3:B3", "REGION", "GroupFooter1"},
                 {TEXLReportBandType::MasterData, "A4:B5"},
                 {TEXLReportBandType::GroupFooter, "A6:B6"}});
    build("Rows.xls");

    // Title; North: header, four cards of two rows, footer; South: header, one card, footer.
    const sheet::Workbook back =
        sheet::Workbook::open(lotest::resavedByLibreOffice(out, "Rows.xlsx"));  // the report
    const sheet::Worksheet& ws = back.sheet(0);
    expectCells(ws,
                {{"A2", "t:North"}, {"A11", "t:Total"}, {"A12", "t:South"}, {"A15", "t:Total"}});
    EXPECT_EQ(ws.value(11, 2).number(), 2050);  // as LibreOffice computed it
    EXPECT_EQ(ws.value(15, 2).number(), 2000);
    std::vector<int> hidden, grouped, tall;
    for (int row = 1; row <= 16; ++row) {
        if (ws.isRowHidden(row)) hidden.push_back(row);
        if (ws.rowOutlineLevel(row) == 1) grouped.push_back(row);
        if (ws.rowHeight(row) == 24) tall.push_back(row);
    }
    EXPECT_THAT(hidden, ::testing::ElementsAre(4, 6, 8, 10, 14));
    EXPECT_THAT(grouped, ::testing::ElementsAre(3, 4, 5, 6, 7, 8, 9, 10, 13, 14));
    EXPECT_THAT(tall, ::testing::ElementsAre(2, 12));
}

TEST_F(ReportTest, LocalFormulasAreWrittenInTheirEnglishForm) {
    const core::FormatSettings& ru = core::FormatSettings::ruRU();
    reporttest::DemoData russian(ru);
    report.DataSet = &russian.cards;
    report.RegisterDataSet("Cards", &russian.cards);
    report.RegisterDataSet("Trans", &russian.trans);
    report.SetLocale(ru, sheet::FunctionNames::russian());
    // The format handler sees a total as its cell's text was typed, in the local form.
    std::map<std::string, std::string> seen;
    report.FormatCellWhileWriting = true;
    report.OnFormatCell = [&](TEXLReport&, TEXLReportBand&, int, int row, int column,
                              sheet::Worksheet&, const std::string& value) {
        seen[sheet::CellRef{row, column}.toString()] = value;
    };
    sheet::Workbook book = build();
    const sheet::Worksheet& ws = book.sheet(0);
    expectCells(ws, {{"E7", "n:1.5"}, {"B14", "=SUM(B6,B10,B13)"}, {"E20", "=MAX(E7:E8,E11,E17)"},
                     {"G8", "=D8*E8"}});
    EXPECT_EQ(cell(ws, "A7"), serial(5));
    EXPECT_EQ(seen["B14"], "=СУММ(B6;B10;B13)");
    EXPECT_EQ(seen["E20"], "=МАКС(E7:E8;E11;E17)");
}

// A report's locale need not be the one its data was read under: a Russian report built in a
// process of the C locale, or an English report over data kept in ru-RU settings. Values of a
// field stay what they are (a fraction a number, a date a date, day and month in their
// places); wherever a value becomes text (a cell formatted as text, text around a field, a
// formula) it is written as the report's locale writes it, so it reads back as the same value.
TEST_F(ReportTest, FieldValuesKeepTheirTypeUnderAReportLocaleUnlikeTheData) {
    sheet::Workbook templ;
    sheet::Worksheet& ts = templ.addSheet("Locale");
    const char* const marks[] = {"#AMOUNT", "#DAY",         "#DAY",       "#PRICE", "#STAMP",
                                 "#AMOUNT", "Qty: #AMOUNT", "=#AMOUNT*2", "#DAY"};
    for (int column = 1; column <= 9; ++column) ts.setText(1, column, marks[column - 1]);
    ts.setNumberFormat(sheet::Range::parse("C1"), "d mmmm yyyy");  // a display format of its own
    ts.setNumberFormat(sheet::Range::parse("F1"), "@");
    ts.setNumberFormat(sheet::Range::parse("I1"), "@");
    useTemplate(templ, "Locale", {{TEXLReportBandType::MasterData, "A1:I1"}});

    const core::FormatSettings& ru = core::FormatSettings::ruRU();
    const core::FormatSettings& en = core::FormatSettings::enUS();
    const double april5 = core::DateTime::fromDate(2024, 4, 5).serial();
    const double april15 =
        core::DateTime::fromDate(2024, 4, 15).serial() + (10 * 3600 + 30 * 60 + 15) / 86400.0;
    struct Case {
        const char* name;
        const core::FormatSettings* report;
        const sheet::FunctionNames* names;
        const core::FormatSettings* data;
        bool cellEvent;  // a cell handler that changes nothing: the one-stage fill
        const char* dateFormat;
        const char* amountText;  // the amount as text in the report's locale
        const char* dayText;
    };
    const Case cases[] = {
        {"ru report, C data", &ru, &sheet::FunctionNames::russian(), &en, false, "dd.mm.yyyy",
         "1234,5", "05.04.2024"},
        {"ru report, C data, cell event", &ru, &sheet::FunctionNames::russian(), &en, true,
         "dd.mm.yyyy", "1234,5", "05.04.2024"},
        {"en report, ru data", &en, &sheet::FunctionNames::english(), &ru, false, "m/d/yyyy",
         "1234.5", "4/5/2024"},
        {"en report, ru data, cell event", &en, &sheet::FunctionNames::english(), &ru, true,
         "m/d/yyyy", "1234.5", "4/5/2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data::MemTable table;
        table.setName("Values");
        table.setFormatSettings(*c.data);
        table.addFieldDef({"AMOUNT", data::FieldType::Float});
        table.addFieldDef({"DAY", data::FieldType::DateTime});
        table.addFieldDef({"PRICE", data::FieldType::Currency});
        table.addFieldDef({"STAMP", data::FieldType::DateTime});
        table.open();
        table.appendRecord({1234.5, core::DateTime::fromDate(2024, 4, 5),
                            core::Currency::fromScaled(123456),
                            core::DateTime::fromDateTime(2024, 4, 15, 10, 30, 15)});
        report.DataSet = &table;
        report.SetLocale(*c.report, *c.names);
        std::vector<std::string> seen;
        report.OnSetCellValue = nullptr;
        if (c.cellEvent)
            report.OnSetCellValue = [&](TEXLReport&, TEXLReportBand&, int, int, int,
                                        core::Variant& value) { seen.push_back(value.toString()); };
        const sheet::Workbook book = build();
        const sheet::Worksheet& ws = book.sheet(0);
        expectCells(ws, {{"A1", "n:1234.5"}, {"D1", "n:12.3456"}, {"H1", "=1234.5*2"}});
        EXPECT_EQ(cell(ws, "F1"), std::string("t:") + c.amountText);
        EXPECT_EQ(cell(ws, "G1"), std::string("t:Qty: ") + c.amountText);
        EXPECT_EQ(cell(ws, "I1"), std::string("t:") + c.dayText);
        for (const char* ref : {"B1", "C1", "E1"})
            EXPECT_EQ(ws.type(1, sheet::CellRef::parse(ref)->column), sheet::CellType::Number)
                << ref;
        EXPECT_EQ(ws.value(1, 2).number(), april5);
        EXPECT_EQ(ws.value(1, 3).number(), april5);
        EXPECT_NEAR(ws.value(1, 5).number(), april15, 1e-9);
        EXPECT_EQ(ws.format(1, 2).numberFormat, c.dateFormat);
        EXPECT_EQ(ws.format(1, 3).numberFormat, "d mmmm yyyy");
        EXPECT_EQ(ws.format(1, 5).numberFormat, std::string(c.dateFormat) + " h:mm:ss");
        if (c.cellEvent) {  // the handler sees each value as the report's locale writes it
            ASSERT_EQ(seen.size(), std::size_t(9));
            EXPECT_EQ(seen[0], c.amountText);
            EXPECT_EQ(seen[1], c.dayText);
        }
    }
}

TEST_F(ReportTest, ReportsOpenInAnIndependentReader) {
    build();
    const std::string output = reporttest::runPython(
        "import openpyxl\n"
        "wb = openpyxl.load_workbook(r'" + report.ReportFile() + "')\n"
        "ws = wb['Transactions']\n"
        "print(wb.sheetnames)\n"
        "for ref in ['A1', 'A4', 'B6', 'E7', 'F9', 'B14', 'C30']:\n"
        "    print(ref, repr(ws[ref].value))\n"
        "print(ws['A7'].number_format, ws.row_dimensions[1].height)\n"
        "print(sorted(str(r) for r in ws.merged_cells.ranges)[:3])\n");
    EXPECT_EQ(output,
              "['Transactions']\n"
              "A1 'Transactions'\n"
              "A4 'Регион: North'\n"
              "B6 1000\n"
              "E7 1.5\n"
              "F9 '=SUM(F7:F8)'\n"
              "B14 '=SUM(B6,B10,B13)'\n"
              "C30 '=COUNTA(A6,A10,A13,A16,A23)'\n"
              "dd.mm.yyyy 24.0\n"
              "['A15:G15', 'A1:G1', 'A21:G21']\n");
}

TEST_F(ReportTest, EventsComeInOrderWithTheirArguments) {
    std::vector<std::string> log;
    report.OnBeforeBuild = [&](TEXLReport& r) {
        log.push_back("before");
        EXPECT_NE(r.ReportSheet(), nullptr);
    };
    report.OnSetCellValue = [&](TEXLReport&, TEXLReportBand& band, int rowInTemplate, int rowInReport,
                                int column, core::Variant& value) {
        if (column == 1)
            log.push_back("set " + band.GetDisplayName() + " " + std::to_string(rowInTemplate) +
                          "->" + std::to_string(rowInReport) + " " + value.toString());
        if (band.BandType() == TEXLReportBandType::MasterData && column == 2)
            value = core::Variant(std::string());  // an empty text leaves the cell empty
    };
    int formatted = 0;
    report.OnFormatCell = [&](TEXLReport&, TEXLReportBand&, int, int rowInReport, int column,
                              sheet::Worksheet& ws, const std::string& value) {
        if (formatted++ == 0)
            log.push_back("format first " + std::to_string(rowInReport) + "," + std::to_string(column));
        if (rowInReport == 14 && column == 1) {
            EXPECT_EQ(value, "Итого ALPHA");
            ws.updateFormat(sheet::Range::cell(14, 1), [](sheet::CellFormat& f) { f.font.italic = true; });
        }
    };
    report.OnAfterBuild = [&](TEXLReport&, sheet::Worksheet& ws, int rows, int columns) {
        log.push_back("after " + std::to_string(rows) + " " + std::to_string(columns) + " " + ws.name());
    };
    sheet::Workbook book = build();
    EXPECT_EQ(formatted, 30 * 7);
    ASSERT_GE(log.size(), 8u);
    EXPECT_EQ(log[0], "before");
    EXPECT_EQ(log[1], "set Title 1->1 Transactions");
    EXPECT_EQ(log[4], "set GroupHeader1 4->4 Регион: North");
    EXPECT_EQ(log[5], "set GroupHeader2 5->5 Alpha");
    EXPECT_EQ(log[6], "set MasterData 6->6 7001");
    EXPECT_EQ(log[7], "set DetailData 7->7 1/5/2024");
    EXPECT_THAT(log, ::testing::Contains("set GroupFooter2 - GH2 9->14 Итого ALPHA"));
    EXPECT_THAT(log, ::testing::Contains("set Summary 12->30 Всего"));
    EXPECT_EQ(log[log.size() - 2], "format first 1,1");
    EXPECT_EQ(log.back(), "after 30 7 Transactions");
    EXPECT_EQ(cell(book.sheet(0), "B6"), "");
    EXPECT_TRUE(book.sheet(0).format(14, 1).font.italic);
}

TEST_F(ReportTest, RowsAreWrittenInBlocksOf4000) {
    data::MemTable many;
    listOfNumbers(many, 10000);
    int setCalls = 0;
    report.OnSetCellValue = [&](TEXLReport&, TEXLReportBand&, int, int, int, core::Variant&) { ++setCalls; };
    std::vector<int> setsAtBlockStart;
    int expectedRow = 1;
    report.OnFormatCell = [&](TEXLReport&, TEXLReportBand&, int, int row, int, sheet::Worksheet&, const std::string& v) {
        EXPECT_EQ(row, expectedRow++);
        EXPECT_EQ(v, std::to_string(row));
        if (row % 4000 == 1)
            setsAtBlockStart.push_back(setCalls);
    };
    sheet::Workbook book = build();
    EXPECT_EQ(expectedRow, 10001);
    EXPECT_THAT(setsAtBlockStart, ::testing::ElementsAre(4000, 8000, 10000));
    EXPECT_EQ(cell(book.sheet(0), "A10000"), "n:10000");
}

TEST_F(ReportTest, RowLimit) {
    data::MemTable many;
    listOfNumbers(many, 20);

    // With a limit of 21 the last row that can be written is 20.
    report.MaxRows = 21;
    EXPECT_NO_THROW(build("Fits.xls"));
    report.MaxRows = 20;
    try {
        build("TooLong.xls");
        FAIL();
    } catch (const EEXLReportError& e) {
        EXPECT_STREQ(e.what(), "Too many lines in the report. Max available number is 20. ");
    }
    EXPECT_FALSE(std::filesystem::exists(out + "/TooLong.xlsx"));
    // A failed build leaves no pointer into the workbooks it was given.
    EXPECT_EQ(report.ReportWorkbook(), nullptr);
    EXPECT_EQ(report.ReportSheet(), nullptr);
    EXPECT_EQ(report.TemplateWorkbook(), nullptr);
    EXPECT_EQ(report.TemplateSheet(), nullptr);
}

TEST_F(ReportTest, GroupsCompareIgnoringCaseUnlessAsked) {
    report.Options.set(TEXLReportOption::TotalsAsFormula, false);
    static_cast<TEXLReportGroupHeaderBand*>(report.Bands().FindByDisplayName("GroupHeader2"))
        ->CaseInsensitiveCompare = false;
    sheet::Workbook book = build();
    const sheet::Worksheet& ws = book.sheet(0);
    // "Alpha" and "ALPHA" are now two clients: the first closes after 7002.
    expectCells(ws, {{"A13", "t:Итого Alpha"},
                     {"B13", "n:1500"},
                     {"A14", "t:ALPHA"},
                     {"A15", "n:7003"},
                     {"A16", "t:Итого ALPHA"},
                     {"B16", "n:250"}});
}

TEST_F(ReportTest, AutomaticLayoutForASheetWithoutBands) {
    report.Bands().Clear();
    report.TemplSheet = "CardList";
    report.Options.set(TEXLReportOption::TotalsAsFormula, false);
    sheet::Workbook book = build();
    const sheet::Worksheet& ws = book.sheet(0);
    expectCells(ws, {{"A1", "t:Transactions"},
                     {"A2", "t:Карта"},
                     {"A3", "n:7001"},
                     {"B3", "t:Alpha"},
                     {"A7", "n:7005"},
                     {"C7", "n:2000"},
                     {"A8", "t:Карт: 5"},
                     {"C8", "n:4050"}});
    EXPECT_TRUE(report.Bands().IsEmpty());
}

TEST_F(ReportTest, BandsStartingRightOfColumnAAreWrittenFromColumnA) {
    report.Bands().Define({{TEXLReportBandType::MasterData, "C6:E7"}});
    report.Options.set(TEXLReportOption::TotalsAsFormula, false);
    sheet::Workbook book = build();
    const sheet::Worksheet& ws = book.sheet(0);
    // C7 "#Trans.SERVICE" and E7 "#Trans.PRICE" of the first transaction of each card; the
    // template formula of G7 is outside the band.
    expectCells(ws, {{"A1", ""}, {"A2", "t:Diesel"}, {"B2", "n:10"}, {"C2", "n:1.5"},
                     {"A3", ""}, {"A4", "t:Diesel"}, {"D1", ""}});
    EXPECT_EQ(ws.format(2, 2).numberFormat, "#,##0.000");
}

TEST_F(ReportTest, EmptyMasterGivesTitleAndSummaryOnly) {
    data::MemTable none;
    none.setName("Cards");
    for (const auto& def : demo.cards.fieldDefs())
        none.addFieldDef(def);
    none.open();
    report.DataSet = &none;
    report.RegisterDataSet("Cards", &none);
    report.Options.set(TEXLReportOption::TotalsAsFormula, false);
    sheet::Workbook book = build();
    const sheet::Worksheet& ws = book.sheet(0);
    expectCells(ws, {{"A3", "t:Карта"}, {"A4", ""}, {"A5", "t:Всего"}, {"F5", "n:0"}});
}

TEST_F(ReportTest, EventDrivenDataNeedsAllThreeEvents) {
    report.DataSet = nullptr;
    report.Bands().Define({{TEXLReportBandType::Title, "A1:G1"}, {TEXLReportBandType::MasterData, "A6:B6"}});
    int position = 0;
    report.OnDataFirst = [&](TEXLReport&) { position = 0; };
    report.OnDataNext = [&](TEXLReport&) { ++position; };
    report.OnDataEof = [&](TEXLReport&, bool& eof) { eof = position >= 3; };
    report.OnGetFieldValue = [&](TEXLReport&, const std::string& field, core::Variant& value) {
        value = field == "CARD_NO" ? core::Variant("C" + std::to_string(position)) : core::Variant(position * 10);
    };
    EXPECT_EQ(build("NoPrior.xls").sheet(0).lastRow(), 1);  // without OnDataPrior, no data rows
    report.OnDataPrior = [&](TEXLReport&) { --position; };
    sheet::Workbook book = build("Events.xls");
    expectCells(book.sheet(0), {{"A2", "t:C0"}, {"B2", "n:0"}, {"A4", "t:C2"}, {"B4", "n:20"}, {"A5", ""}});
}

TEST_F(ReportTest, TextFormattedFieldCellKeepsTheTextAndLongNumbersTheirDigits) {
    // Users format the card number cell of a template as text to keep its leading zeros.
    sheet::Workbook templ = sheet::Workbook::open(reporttest::demoTemplate());
    templ.findSheet("CardList")->setNumberFormat(sheet::Range::parse("A3"), "@");
    const std::string templPath = out + "/TextCards.xlsx";
    templ.save(templPath);
    report.SetTemplate(templPath);
    data::MemTable cards;
    cards.setName("Cards");
    cards.addFieldDef({"CARD_NO", data::FieldType::String, 20});
    cards.addFieldDef({"CLIENT", data::FieldType::String, 40});
    cards.open();
    cards.appendRecord({"007001", "7826010000123456789"});
    cards.appendRecord({"12", "0042"});
    report.DataSet = &cards;
    report.TemplSheet = "CardList";
    report.Bands().Define({{TEXLReportBandType::MasterData, "A3:B3"}});
    sheet::Workbook book = build();
    // Column B is not formatted as text: a short number is typed as a number, a card number
    // that would lose digits stays text.
    expectCells(book.sheet(0), {{"A1", "t:007001"}, {"B1", "t:7826010000123456789"}, {"A2", "t:12"}, {"B2", "n:42"}});
}

// A process keeps the templates it has read: a template changed in its place between two
// reports gives the second report its new contents, and one broken since is an error that
// names it.
TEST_F(ReportTest, ATemplateChangedInItsPlaceIsReadAgain) {
    const std::string templPath = out + "/Changing.xlsx";
    data::MemTable cards;
    cards.setName("Cards");
    cards.addFieldDef({"CARD_NO", data::FieldType::String, 20});
    cards.addFieldDef({"CLIENT", data::FieldType::String, 40});
    cards.open();
    cards.appendRecord({"007001", "Клиент"});
    report.DataSet = &cards;
    for (const char* word : {"Первый", "Второй"}) {
        sheet::Workbook templ = sheet::Workbook::open(reporttest::demoTemplate());
        templ.findSheet("CardList")->setText(3, 3, word);
        templ.save(templPath);
        report.SetTemplate(templPath);
        report.TemplSheet = "CardList";
        report.Bands().Define({{TEXLReportBandType::MasterData, "A3:C3"}});
        const sheet::Workbook book = build();
        std::vector<std::string> column;
        for (const char* at : {"C1", "C2", "C3"}) column.push_back(cell(book.sheet(0), at));
        EXPECT_THAT(column, ::testing::Contains(std::string("t:") + word));
    }
    std::ofstream(templPath, std::ios::binary | std::ios::trunc) << "no workbook";
    try {
        report.Show(out + "/Broken.xls");
        ADD_FAILURE() << "a broken template built a report";
    } catch (const EEXLReportError& e) {
        EXPECT_NE(std::string(e.what()).find(templPath), std::string::npos) << e.what();
    }
}

// The layout written once, in the template's band lines: a report whose code declares no bands
// gets the template's and comes out as with the same layout in code; the template's layout
// names do not reach the report.
TEST_F(ReportTest, TheTemplatesLayoutServesAReportThatDeclaresNone) {
    const sheet::Workbook withCode = build("Code.xls");
    report.Bands().Clear();
    const sheet::Workbook withTemplate = build("Template.xls");
    EXPECT_TRUE(report.Bands().IsEmpty()) << "the template's layout is for one build";
    const sheet::Worksheet& a = withCode.sheet(0);
    const sheet::Worksheet& b = withTemplate.sheet(0);
    const auto used = a.usedRange();
    ASSERT_TRUE(used && b.usedRange());
    EXPECT_EQ(used->lastRow, b.usedRange()->lastRow);
    for (int row = 1; row <= used->lastRow; ++row)
        for (int column = 1; column <= used->lastColumn; ++column) {
            EXPECT_EQ(a.displayText(row, column), b.displayText(row, column))
                << row << ":" << column;
            EXPECT_EQ(a.formula(row, column), b.formula(row, column)) << row << ":" << column;
        }
    for (const sheet::DefinedName& name : withTemplate.definedNames())
        EXPECT_NE(name.name.rfind("Band.", 0), 0u) << name.name;
}

namespace {

// The threads of this process now.
int threadCount() {
    return int(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                             std::filesystem::directory_iterator()));
}

// The demonstration data many times over: `count` cards in regions and clients of a few
// dozen cards each, with none to three transactions per card.
void manyCards(reporttest::DemoData& data, int count) {
    data.trans.setMasterSource(nullptr, "", "");
    data.trans.emptyDataSet();
    data.cards.emptyDataSet();
    for (int id = 1; id <= count; ++id) {
        data.cards.appendRecord({id, "Region " + std::to_string(id / 900),
                                 "Client " + std::to_string(id / 37), std::to_string(7000 + id),
                                 250.0 + id % 17 * 12.5});
        for (int k = 0; k < id % 4; ++k)
            data.trans.appendRecord({id, core::DateTime::fromDate(2024, 1, 1 + (id + k) % 28),
                                     k % 2 ? "Diesel" : "Petrol", 1.0 + (id + k) % 40,
                                     1.25 + k * 0.5, (1.0 + (id + k) % 40) * (1.25 + k * 0.5)});
    }
    data.trans.setMasterSource(&data.cards, "CARD_ID", "CARD_ID");
}

// Two normalised workbooks part for part, the first difference shown.
void expectSameWorkbook(const std::string& twoStage, const std::string& oneStage) {
    const auto [a, b] =
        std::mismatch(twoStage.begin(), twoStage.end(), oneStage.begin(), oneStage.end());
    EXPECT_TRUE(a == twoStage.end() && b == oneStage.end())
        << "first difference at " << (a - twoStage.begin()) << ":\n"
        << std::string(a, twoStage.end()).substr(0, 300) << "\n---\n"
        << std::string(b, oneStage.end()).substr(0, 300);
}

}  // namespace

// Without events that could watch it, the fill reads the data on this thread while a second
// one writes the blocks before; the workbook is the one the one-stage fill writes, part for
// part, also after rows are inserted and a column deleted once the fill is done. A cell event
// keeps the fill on one thread.
TEST_F(ReportTest, TheTwoStageFillWritesWhatTheOneStageFillWrites) {
    manyCards(demo, 3000);  // about 7,600 rows: groups, details and totals across block edges
    report.OnAfterBuild = [](TEXLReport&, sheet::Worksheet& ws, int, int) {
        ws.insertRows(5000, 3);
        ws.insertRows(12, 1);
        ws.deleteColumns(3);
    };
    const int before = threadCount();
    int most = 0;
    demo.trans.events().afterScroll = [&](data::DataSet&) { most = std::max(most, threadCount()); };

    report.Show(out + "/TwoStage.xls");
    EXPECT_GT(most, before);

    most = 0;
    report.OnSetCellValue = [](TEXLReport&, TEXLReportBand&, int, int, int, core::Variant&) {};
    report.Show(out + "/OneStage.xls");
    EXPECT_EQ(most, before);

    const std::string oneStage = golden::normalisedXlsx(out + "/OneStage.xlsx");
    EXPECT_GT(oneStage.size(), 1'000'000u);
    expectSameWorkbook(golden::normalisedXlsx(out + "/TwoStage.xlsx"), oneStage);
}

// A format handler that keeps to the report sheet, and a field-value handler that keeps to the
// values, leave the fill in two stages: the handler formats each block on the writing thread
// once it is written, and the workbook is the one of the one stage, row heights and number
// formats included.
TEST_F(ReportTest, AFormatHandlerOnTheWritingThreadWritesWhatTheOneStageWrites) {
    manyCards(demo, 3000);
    report.OnFormatCell = [](TEXLReport&, TEXLReportBand&, int, int rowInReport, int column,
                             sheet::Worksheet& ws, const std::string& value) {
        if (column != 2 || value.empty()) return;
        if (value.back() == '3') ws.setRowHeight(rowInReport, 0);
        if (value.back() == '5')
            ws.setNumberFormat(sheet::Range::cell(rowInReport, 4), "#,##0.000");
    };
    report.OnCalcFieldValue = [](TEXLReport&, const std::string&, core::Variant&) {};
    report.FormatCellWhileWriting = true;
    report.CalcFieldValueKeepsToValues = true;
    const int before = threadCount();
    int most = 0;
    demo.trans.events().afterScroll = [&](data::DataSet&) { most = std::max(most, threadCount()); };

    report.Show(out + "/FormatWhileWriting.xls");
    EXPECT_GT(most, before);

    most = 0;
    report.FormatCellWhileWriting = false;
    report.Show(out + "/FormatOneStage.xls");
    EXPECT_EQ(most, before);

    const std::string oneStage = golden::normalisedXlsx(out + "/FormatOneStage.xlsx");
    EXPECT_NE(oneStage.find("#,##0.000"), std::string::npos);
    expectSameWorkbook(golden::normalisedXlsx(out + "/FormatWhileWriting.xlsx"), oneStage);
}

// A report that says which cells its format handler wants is given those alone, with the texts
// and in the order they come among all the cells, in one stage and on the writing thread; each
// cell of a band's template row is asked about once.
TEST_F(ReportTest, AFormatHandlerIsGivenOnlyTheCellsItWants) {
    struct Call {
        std::string band;
        int templateRow, reportRow, column;
        std::string value;
        bool operator==(const Call&) const = default;
    };
    const auto wanted = [](const std::string& band, int column) {
        return column == 1 || (band == "MasterData" && column == 3);
    };
    for (const bool whileWriting : {false, true}) {
        SCOPED_TRACE(whileWriting ? "on the writing thread" : "in one stage");
        report.FormatCellWhileWriting = whileWriting;
        std::vector<Call> all, given;
        std::vector<Call>* calls = &all;
        report.OnFormatCell = [&](TEXLReport&, TEXLReportBand& band, int rowInTemplate,
                                  int rowInReport, int column, sheet::Worksheet&,
                                  const std::string& value) {
            calls->push_back({band.GetDisplayName(), rowInTemplate, rowInReport, column, value});
        };
        report.OnFormatCellWanted = nullptr;
        build("AllCells.xls");

        std::map<std::tuple<std::string, int, int>, int> asked;
        report.OnFormatCellWanted = [&](TEXLReport&, TEXLReportBand& band, int rowInTemplate,
                                        int column) {
            ++asked[{band.GetDisplayName(), rowInTemplate, column}];
            return wanted(band.GetDisplayName(), column);
        };
        calls = &given;
        build("WantedCells.xls");

        std::vector<Call> expected;
        std::set<std::pair<std::string, int>> bandRows;
        for (const Call& c : all) {
            if (wanted(c.band, c.column)) expected.push_back(c);
            bandRows.insert({c.band, c.templateRow});
        }
        EXPECT_EQ(all.size(), 30u * 7u);
        EXPECT_LT(expected.size(), all.size());
        EXPECT_TRUE(given == expected);
        EXPECT_THAT(given, ::testing::Contains(::testing::Field(&Call::value, "7001")));
        EXPECT_EQ(asked.size(), bandRows.size() * 7u);
        for (const auto& [cell, times] : asked) EXPECT_EQ(times, 1);
    }
}

// Columns deleted from the template before the fill take their widths with them: the report
// sheet, a copy of the template file, has each width where its column went. A width set on the
// report sheet alone, with the template's columns as they were, stays.
TEST_F(ReportTest, ColumnsDeletedFromTheTemplateTakeTheirWidthsWithThem) {
    sheet::Workbook templ = sheet::Workbook::open(reporttest::demoTemplate());
    const sheet::Worksheet& original = *templ.findSheet("Transactions");
    std::vector<double> widths{0};  // by column, from 1
    for (int c = 1; c <= 9; ++c) widths.push_back(original.columnWidth(c));
    ASSERT_NE(widths[2], widths[3]);  // the demonstration's card column is narrower than C

    report.OnBeforeBuild = [](TEXLReport& r) { r.TemplateSheet()->deleteColumns(2); };
    sheet::Workbook book = build("Deleted.xls");
    const sheet::Worksheet& ws = book.sheet(0);
    EXPECT_EQ(cell(ws, "B7"), "t:Diesel");  // C moved to B
    for (int c = 2; c <= 8; ++c) EXPECT_DOUBLE_EQ(ws.columnWidth(c), widths[c + 1]) << c;

    // (Wide enough for the quantities the column holds, which would widen a narrower one.)
    report.OnBeforeBuild = [](TEXLReport& r) { r.ReportSheet()->setColumnWidth(4, 13.5); };
    sheet::Workbook kept = build("Kept.xls");
    for (int c = 1; c <= 8; ++c)
        EXPECT_DOUBLE_EQ(kept.sheet(0).columnWidth(c), c == 4 ? 13.5 : widths[c]) << c;
}

namespace {

// The report's totals as a reader that does not recalculate finds them (openpyxl's values)
// against LibreOffice's after recalculating the workbook: per kind of total its formulas and
// how many carry a value, the values that differ, then the values of `cells`.
std::string totalsWithoutRecalculating(const std::string& folder, const std::string& book,
                                       const std::string& cells) {
    const std::string path = folder + "/" + book;
    const std::string recalculated = lotest::resavedByLibreOffice(folder, book);
    return reporttest::runPython(
        "import openpyxl, re\n"
        "formulas = openpyxl.load_workbook(r'" +
        path +
        "').active\n"
        "values = openpyxl.load_workbook(r'" +
        path +
        "', data_only=True).active\n"
        "theirs = openpyxl.load_workbook(r'" +
        recalculated +
        "', data_only=True).active\n"
        "kinds, differ = {}, []\n"
        "for row in formulas.iter_rows():\n"
        "    for c in row:\n"
        "        if not (isinstance(c.value, str) and c.value.startswith('=')):\n"
        "            continue\n"
        "        mine, want = values[c.coordinate].value, theirs[c.coordinate].value\n"
        "        kind = re.match(r'=([A-Z]+)', c.value).group(1)\n"
        "        seen = kinds.setdefault(kind, [0, 0])\n"
        "        seen[0] += 1\n"
        "        if mine is None:\n"
        "            continue\n"
        "        seen[1] += 1\n"
        "        if not isinstance(want, (int, float)) or "
        "abs(mine - want) > 1e-9 * max(1, abs(want)):\n"
        "            differ.append((c.coordinate, c.value, mine, want))\n"
        "print(sorted(kinds.items()), differ)\n"
        "print([values[c].value for c in '" +
        cells + "'.split()])\n");
}

}  // namespace

// The totals' formulas carry their values: a reader that does not recalculate finds sums,
// counts and averages the same as LibreOffice finds them after recalculating the workbook, and
// so the products the detail rows copy from the template. So too when a cell handler changes
// the values the totals take: the results are those of the cells as written.
TEST_F(ReportTest, TotalsReadTheSameWithoutRecalculating) {
    build("Totals.xls");
    EXPECT_EQ(totalsWithoutRecalculating(out, "Totals.xlsx", "D9 B20 G9 E14 G14 G7"),
              "[('AVERAGE', [7, 7]), ('COUNT', [4, 4]), ('COUNTA', [1, 1]), ('D', [6, 6]), "
              "('MAX', [2, 2]), ('MIN', [1, 1]), ('SUM', [32, 32])] []\n"
              "[14, 2050, 2, 1.6666666666666667, 3, 15]\n");
    // Every quantity 1, card 7002's limit left out.
    report.OnSetCellValue = [](TEXLReport&, TEXLReportBand& band, int, int reportRow, int column,
                               core::Variant& value) {
        if (band.BandType() == TEXLReportBandType::DetailData && column == 4)
            value = core::Variant(1.0);
        if (reportRow == 10 && column == 2) value = core::Variant();
    };
    build("Handled.xls");
    EXPECT_EQ(totalsWithoutRecalculating(out, "Handled.xlsx", "D9 B20 G9 E14 G14 G7"),
              "[('AVERAGE', [7, 7]), ('COUNT', [4, 4]), ('COUNTA', [1, 1]), ('D', [6, 6]), "
              "('MAX', [2, 2]), ('MIN', [1, 1]), ('SUM', [32, 32])] []\n"
              "[2, 1550, 2, 1.6666666666666667, 3, 1.5]\n");
}

// Counts, averages, least and greatest values pass over the empty cells of null values and
// empty texts (COUNT and COUNTA count the cells that hold a value), where the engine's own
// totals take a null as a record of 0: the values written are the formulas'. A group of none
// but nulls averages to an error and writes no value; a total over the groups' totals takes
// the values of their formulas.
TEST_F(ReportTest, CountsAveragesAndExtremesReadTheSameWithoutRecalculating) {
    data::MemTable fuel;
    fuel.setName("Fuel");
    fuel.addFieldDef({"GRP", data::FieldType::String, 10});
    fuel.addFieldDef({"NAME", data::FieldType::String, 10});
    fuel.addFieldDef({"QTY", data::FieldType::Float});
    fuel.addFieldDef({"PRICE", data::FieldType::Float});
    fuel.open();
    fuel.appendRecord({"A", "x", -10.0, 1.5});
    fuel.appendRecord({"A", "", core::Variant(), 2.0});
    fuel.appendRecord({"B", "y", -4.0, 3.0});
    fuel.appendRecord({"B", "z", 6.0, 0.5});
    fuel.appendRecord({"C", core::Variant(), core::Variant(), 1.0});
    sheet::Workbook templ;
    sheet::Worksheet& ts = templ.addSheet("Kinds");
    ts.setText(1, 1, "Fuel");
    ts.setText(3, 1, "#GRP");
    const char* const data[] = {"#NAME", "#QTY", "#PRICE"};
    for (int c = 0; c < 3; ++c) ts.setText(4, c + 1, data[c]);
    const char* const totals[] = {"#COUNT(NAME)", "#COUNT(QTY)", "#AVG(QTY)",    "#MIN(QTY)",
                                  "#MAX(QTY)",    "#MIN(PRICE)", "#COUNT(PRICE)"};
    for (const int row : {5, 7})
        for (int c = 0; c < 7; ++c) ts.setText(row, c + 1, totals[c]);
    report.DataSet = &fuel;
    useTemplate(templ, "Kinds",
                {{TEXLReportBandType::Title, "A1:G1"},
                 {TEXLReportBandType::GroupHeader, "A3:G3", "GRP", "GroupFooter1"},
                 {TEXLReportBandType::MasterData, "A4:G4"},
                 {TEXLReportBandType::GroupFooter, "A5:G5"},
                 {TEXLReportBandType::Summary, "A7:G7"}});
    const sheet::Workbook book = build("Kinds.xls");
    // Title, then per group its header, records and footer, then the summary.
    expectCells(book.sheet(0), {{"A5", "=COUNTA(A3:A4)"},
                                {"B5", "=COUNT(B3:B4)"},
                                {"A13", "=SUM(A5,A9,A12)"},
                                {"C13", "=AVERAGE(B3:B4,B7:B8,B11)"},
                                {"D13", "=MIN(D5,D9,D12)"}});
    EXPECT_EQ(totalsWithoutRecalculating(out, "Kinds.xlsx",
                                         "A5 B5 C5 D5 E5 F5 G5 A12 B12 C12 D12 E12 F12 G12 "
                                         "A13 B13 C13 D13 E13 F13 G13"),
              "[('AVERAGE', [4, 3]), ('COUNT', [6, 6]), ('COUNTA', [3, 3]), ('MAX', [4, 4]), "
              "('MIN', [8, 8]), ('SUM', [3, 3])] []\n"
              "[1, 1, -10, -10, -10, 1.5, 2, 0, 0, None, 0, 0, 1, 1, "
              "3, 3, -2.6666666666666665, -10, 6, 0.5, 5]\n");
}

// An after-build handler that writes into cells the totals take leaves no stale total behind:
// each total carries the value its formula gives over the cells as they end up, or, where that
// is not certain (an error in its cells), none.
TEST_F(ReportTest, TotalsReadTheSameWithoutRecalculatingAfterTheAfterBuildHandler) {
    data::MemTable fuel;
    fuel.setName("Fuel");
    fuel.addFieldDef({"GRP", data::FieldType::String, 10});
    fuel.addFieldDef({"QTY", data::FieldType::Float});
    fuel.open();
    for (const auto& [group, qty] : std::vector<std::pair<const char*, double>>{
             {"A", 1}, {"A", 2}, {"B", 3}, {"B", 4}, {"C", 6}})
        fuel.appendRecord({group, qty});
    sheet::Workbook templ;
    sheet::Worksheet& ts = templ.addSheet("Changed");
    ts.setText(1, 1, "Fuel");
    ts.setText(3, 1, "#GRP");
    ts.setText(4, 2, "#QTY");
    for (const int row : {5, 7}) {
        ts.setText(row, 1, "#COUNT(QTY)");
        ts.setText(row, 2, "#SUM(QTY)");
    }
    report.DataSet = &fuel;
    useTemplate(templ, "Changed",
                {{TEXLReportBandType::Title, "A1:B1"},
                 {TEXLReportBandType::GroupHeader, "A3:B3", "GRP", "GroupFooter1"},
                 {TEXLReportBandType::MasterData, "A4:B4"},
                 {TEXLReportBandType::GroupFooter, "A5:B5"},
                 {TEXLReportBandType::Summary, "A7:B7"}});
    report.OnAfterBuild = [](TEXLReport&, sheet::Worksheet& ws, int, int) {
        ws.setNumber(3, 2, 10);         // group A: 10 and 2
        ws.setText(8, 2, "n/a");        // group B: 3 alone
        ws.setError(11, 2, "#VALUE!");  // group C: an error
    };
    const sheet::Workbook book = build("Changed.xls");
    expectCells(book.sheet(0), {{"A5", "=COUNT(B3:B4)"},
                                {"B9", "=SUM(B7:B8)"},
                                {"B12", "=SUM(B11)"},
                                {"A13", "=SUM(A5,A9,A12)"},
                                {"B13", "=SUM(B5,B9,B12)"}});
    EXPECT_EQ(totalsWithoutRecalculating(out, "Changed.xlsx", "A5 B5 A9 B9 A12 B12 A13 B13"),
              "[('COUNT', [3, 2]), ('SUM', [5, 2])] []\n"
              "[2, 12, 1, 3, None, None, None, None]\n");
}

// Conditional formats, validations and hyperlinks inside a band go with the band's output rows,
// their relative formulas moved with them; one over the title, data and summary spans what they
// became; one outside every band is gone with its cells, rather than lying over the report rows
// that come to stand there.
TEST_F(ReportTest, ConditionalFormatsValidationsAndHyperlinksGoWithTheirBands) {
    sheet::Workbook templ;
    sheet::Worksheet& ts = templ.addSheet("Bound");
    ts.setText(1, 1, "Cards");
    ts.setText(3, 1, "#CARD_NO");
    ts.setText(3, 2, "#LIMIT");
    ts.setText(5, 2, "#SUM(LIMIT)");
    templ.data().dxfs = "<dxfs count=\"1\"><dxf><font><b/></font></dxf></dxfs>";
    auto& extras = ts.data().extras;
    extras.push_back({"conditionalFormatting",
                      "<conditionalFormatting sqref=\"B3\"><cfRule type=\"expression\" "
                      "dxfId=\"0\" priority=\"1\"><formula>B3&gt;1000</formula></cfRule>"
                      "</conditionalFormatting>"});
    extras.push_back({"conditionalFormatting",
                      "<conditionalFormatting sqref=\"B5\"><cfRule type=\"expression\" "
                      "dxfId=\"0\" priority=\"2\"><formula>B5&gt;0</formula></cfRule>"
                      "</conditionalFormatting>"});
    extras.push_back({"conditionalFormatting",
                      "<conditionalFormatting sqref=\"E4\"><cfRule type=\"expression\" "
                      "dxfId=\"0\" priority=\"3\"><formula>TRUE</formula></cfRule>"
                      "</conditionalFormatting>"});
    extras.push_back({"conditionalFormatting",
                      "<conditionalFormatting sqref=\"D1:D5\"><cfRule type=\"expression\" "
                      "dxfId=\"0\" priority=\"4\"><formula>D1&lt;0</formula></cfRule>"
                      "</conditionalFormatting>"});
    extras.push_back({"dataValidations",
                      "<dataValidations count=\"3\"><dataValidation type=\"list\" "
                      "sqref=\"C3\"><formula1>\"yes,no\"</formula1></dataValidation>"
                      "<dataValidation type=\"whole\" sqref=\"B4\"><formula1>0</formula1>"
                      "</dataValidation><dataValidation type=\"decimal\" sqref=\"C3:C5\">"
                      "<formula1>1</formula1></dataValidation></dataValidations>"});
    extras.push_back({"hyperlinks",
                      "<hyperlinks><hyperlink ref=\"A3\" location=\"'Bound'!A1\" "
                      "display=\"top\"/></hyperlinks>"});
    useTemplate(templ, "Bound",
                {{TEXLReportBandType::Title, "A1:C1"},
                 {TEXLReportBandType::MasterData, "A3:C3"},
                 {TEXLReportBandType::Summary, "A5:C5"}});
    build("Bound.xls");
    const std::string output = reporttest::runPython(
        "import openpyxl\n"
        "ws = openpyxl.load_workbook(r'" +
        report.ReportFile() +
        "')['Bound']\n"
        "print(sorted((str(cf.sqref), [r.formula for r in cf.rules]) "
        "for cf in ws.conditional_formatting))\n"
        "print([(str(v.sqref), v.formula1) for v in ws.data_validations.dataValidation])\n"
        "print([ws.cell(r, 1).hyperlink.location if ws.cell(r, 1).hyperlink else None "
        "for r in range(1, 9)])\n");
    EXPECT_EQ(output,
              "[('B2:B6', [['B2>1000']]), ('B7', [['B7>0']]), ('D1:D7', [['D1<0']])]\n"
              "[('C2:C7', '1'), ('C2:C6', '\"yes,no\"')]\n"
              "[None, \"'Bound'!A1\", \"'Bound'!A1\", \"'Bound'!A1\", \"'Bound'!A1\", "
              "\"'Bound'!A1\", None, None]\n");
}

namespace {

// A template of the cards with comments, as openpyxl writes it: one on the card's number in the
// data band, one on the sum in the summary, one outside every band. `otherBlock`: the shape ids
// the comments of a second sheet claim.
void writeNotesTemplate(const std::string& path, int otherBlock = 1) {
    const std::string output = reporttest::runPython(
        "import openpyxl, zipfile, shutil\n"
        "from openpyxl.comments import Comment\n"
        "wb = openpyxl.Workbook()\n"
        "ws = wb.active\n"
        "ws.title = 'Notes'\n"
        "ws['A1'] = 'Cards'\n"
        "ws['A3'] = '#CARD_NO'\n"
        "ws['B3'] = '#LIMIT'\n"
        "ws['B5'] = '#SUM(LIMIT)'\n"
        "ws['A3'].comment = Comment('the card', 'me')\n"
        "ws['B5'].comment = Comment('the sum', 'you')\n"
        "ws['E4'].comment = Comment('outside', 'me')\n"
        "wb.create_sheet('Other')['A1'].comment = Comment('other', 'me')\n"
        "wb.save(r'" +
        path +
        ".tmp')\n"
        "with zipfile.ZipFile(r'" +
        path + ".tmp') as src, zipfile.ZipFile(r'" + path +
        "', 'w') as dst:\n"
        "    for item in src.infolist():\n"
        "        data = src.read(item.filename)\n"
        "        if item.filename.endswith('commentsDrawing2.vml'):\n"
        "            data = data.replace(b'data=\"1\"', b'data=\"" +
        std::to_string(otherBlock) +
        "\"')\n"
        "        dst.writestr(item, data)\n"
        "print('ok')\n");
    ASSERT_EQ(output, "ok\n");
}

// The comments of a workbook's sheet as openpyxl reads them ("A2 the card"); the note shapes of
// its VML drawing: each one's cell and its box's top and bottom rows; the shapes' ids: how many,
// how many distinct, the blocks the drawing claims, the blocks the ids are in.
std::string notesOf(const std::string& path, const std::string& sheet) {
    return reporttest::runPython(
        "import openpyxl, zipfile, re\n"
        "ws = openpyxl.load_workbook(r'" +
        path + "')['" + sheet +
        "']\n"
        "print(sorted((c.coordinate, c.comment.text) for row in ws.iter_rows() for c in row "
        "if c.comment))\n"
        "z = zipfile.ZipFile(r'" +
        path +
        "')\n"
        "vml = [n for n in z.namelist() if n.endswith('.vml')]\n"
        "rels = z.read('xl/worksheets/_rels/sheet1.xml.rels').decode()\n"
        "mine = [n for n in vml if n.split('/')[-1] in rels][0]\n"
        "text = z.read(mine).decode()\n"
        "shapes = re.findall(r'<[^>]*shape [^>]*>.*?</[^>]*shape>', text, re.S)\n"
        "def box(s):\n"
        "    a = re.search(r'Anchor>([^<]+)<', s)\n"
        "    return tuple(int(a.group(1).split(',')[i]) for i in (2, 6)) if a else None\n"
        "print(sorted((int(re.search(r'Row>(\\d+)<', s).group(1)) + 1, "
        "int(re.search(r'Column>(\\d+)<', s).group(1)) + 1, box(s)) for s in shapes))\n"
        "ids = [re.search(r' id=\"([^\"]*)\"', s).group(1) for s in shapes]\n"
        "blocks = re.findall(r'idmap[^>]*data=\"([^\"]*)\"', text)\n"
        "print(len(ids), len(set(ids)), blocks, sorted(set(int(re.sub(r'\\D', '', i)) // 1024 "
        "for i in ids if i.startswith('_x0000_s'))))\n");
}

}  // namespace

// Comments inside a band go with the band's output rows, each with its shape in the sheet's VML
// drawing (cell, box and an id of its own); one outside every band goes with its cell, which
// the report does not have, rather than onto a report row that comes to stand there; a template
// cell whose comment went with its band keeps none. Templates as openpyxl and as LibreOffice
// write them (LibreOffice's drawing places each box by an anchor and numbers no shapes);
// LibreOffice reads the report's comments where openpyxl does.
TEST_F(ReportTest, CommentsGoWithTheirBands) {
    writeNotesTemplate(out + "/NotesTemplate.xlsx");
    const std::string resaved = lotest::resavedByLibreOffice(out, "NotesTemplate.xlsx");
    const std::string comments =
        "[('A2', 'the card'), ('A3', 'the card'), ('A4', 'the card'), ('A5', 'the card'), "
        "('A6', 'the card'), ('B7', 'the sum')]\n";
    const struct {
        const char* writer;
        std::string templ;
        std::string shapes;
    } cases[] = {
        {"openpyxl", out + "/NotesTemplate.xlsx",
         "[(2, 1, None), (3, 1, None), (4, 1, None), (5, 1, None), (6, 1, None), "
         "(7, 2, None)]\n6 6 ['1'] [1]\n"},
        // Its drawing places every box by an anchor, from the sheet's top row down, and names
        // every shape "shape_0": the box of A2's copy stops at the top row.
        {"LibreOffice", resaved,
         "[(2, 1, (0, 4)), (3, 1, (0, 4)), (4, 1, (1, 5)), (5, 1, (2, 6)), (6, 1, (3, 7)), "
         "(7, 2, (2, 6))]\n6 1 [] []\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writer);
        report.SetTemplate(c.templ);
        report.TemplSheet = "Notes";
        report.Bands().Clear();
        report.Bands().Define({{TEXLReportBandType::Title, "A1:C1"},
                               {TEXLReportBandType::MasterData, "A3:C3"},
                               {TEXLReportBandType::Summary, "A5:C5"}});
        build(std::string("Notes-") + c.writer + ".xls");
        EXPECT_EQ(notesOf(report.ReportFile(), "Notes"), comments + c.shapes);
        const std::string name = std::filesystem::path(report.ReportFile()).filename().string();
        const std::string read = lotest::resavedByLibreOffice(out, name);
        EXPECT_EQ(reporttest::runPython(
                      "import openpyxl\n"
                      "ws = openpyxl.load_workbook(r'" +
                      read +
                      "')['Notes']\n"
                      "print(sorted((c.coordinate, c.comment.text) for row in ws.iter_rows() "
                      "for c in row if c.comment))\n"),
                  comments.substr(0, comments.find('\n') + 1));
    }
}

// A band written more times than one block of shape ids holds: the copies' ids stay distinct
// and the drawing claims a further block, one that no other sheet's drawing claims.
TEST_F(ReportTest, ManyCopiedCommentsClaimFreeShapeIdBlocks) {
    writeNotesTemplate(out + "/NotesTemplate.xlsx", 2);
    data::MemTable table;
    table.setName("Many");
    table.addFieldDef({"CARD_NO", data::FieldType::Integer});
    table.addFieldDef({"LIMIT", data::FieldType::Float});
    table.open();
    for (int i = 1; i <= 1100; ++i) table.appendRecord({i, 1.0});
    report.DataSet = &table;
    report.SetTemplate(out + "/NotesTemplate.xlsx");
    report.TemplSheet = "Notes";
    report.DeleteOtherSheets = false;
    report.Bands().Clear();
    report.Bands().Define({{TEXLReportBandType::MasterData, "A3:C3"}});
    build("ManyNotes.xls");
    const std::string lines = notesOf(report.ReportFile(), "Notes");
    const std::size_t shapes = lines.find("]\n[(") + 2;  // the line of the shapes' cells
    ASSERT_NE(shapes, std::string::npos + 2) << lines;
    // The sum's and the outside comment are on no band: gone with their cells.
    EXPECT_EQ(lines.substr(lines.find('\n', shapes) + 1), "1100 1100 ['1,3'] [1, 3]\n");
}
