#include "ReportTestSupport.h"

#include "reportengine/EXLReportError.h"
#include "reportengine/TEXLReportBandInfo.h"
#include "reportengine/TEXLReportTemplParser.h"

#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

#include <gmock/gmock.h>

using namespace reportengine;
using T = TEXLReportBandType;

namespace {

// A template sheet made in memory and a report over a dataset with AMOUNT and QTY.
class TemplParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        report.Options.set(TEXLReportOption::ShowProgress, false);
        report.SetLocale(core::FormatSettings::enUS(), sheet::FunctionNames::english());
        data.setName("Data");
        data.setFormatSettings(core::FormatSettings::enUS());
        data.addFieldDef({"AMOUNT", data::FieldType::Float});
        data.addFieldDef({"QTY", data::FieldType::Float});
        data.addFieldDef({"NAME", data::FieldType::String, 20});
        data.open();
        data.appendRecord({-5.0, 2.0, "first"});
        data.appendRecord({-3.0, core::Variant(), "second"});
        data.appendRecord({-4.0, 4.0, "third"});
        data.first();
        report.DataSet = &data;
        report.RegisterDataSet("Data", &data);
        report.Dictionary().Add("Rate", "3");
        ws = &book.addSheet("T");
    }

    void put(const std::string& ref, const std::string& text) {
        const auto c = sheet::CellRef::parse(ref);
        ws->setText(c->row, c->column, text);
    }

    std::unique_ptr<TEXLReportTemplParser> parse() {
        return std::make_unique<TEXLReportTemplParser>(report, *ws);
    }

    // The build error of a template whose band is the given cell text.
    std::string errorOf(const std::string& text, const std::string& range = "A1:A1") {
        ws->setText(1, 1, text);
        report.Bands().Define({{T::MasterData, range}});
        try {
            parse();
        } catch (const EEXLReportError& e) {
            return e.what();
        }
        return "no error";
    }

    TEXLReportBand* band(T type) { return report.Bands().GetNotEmptyBand(type); }

    data::MemTable data;
    TEXLReport report;
    sheet::Workbook book;
    sheet::Worksheet* ws = nullptr;
};

}  // namespace

TEST_F(TemplParserTest, CellTextsFollowTheOutputRow) {
    put("A5", "=B5*#Rate");
    put("B5", "=#Rate*B5");
    put("C5", "Total: ##5");
    put("D5", "###Rate");
    put("E5", "#SUM(AMOUNT)");  // outside footers a total is the plain field
    put("F5", "#\"Data.NAME\"*#Data.QTY");
    put("G5", "SUM(A1:A4)");
    ws->setFormula(5, 8, "SUM(A1:A4)");
    report.Bands().Define({{T::MasterData, "A5:H5"}});
    auto parser = parse();
    TEXLReportBand* master = band(T::MasterData);
    const auto text = [&](int column) { return parser->GetCellText(master, nullptr, 5, column, 12); };
    EXPECT_EQ(text(1), "=B12*3");
    EXPECT_EQ(text(2), "=3*B5");
    EXPECT_EQ(text(3), "Total: #5");
    EXPECT_EQ(text(4), "#3");
    EXPECT_EQ(text(5), "-5");
    EXPECT_EQ(text(6), "first*2");
    EXPECT_EQ(text(7), "SUM(A1:A4)");  // a constant is never shifted
    EXPECT_EQ(text(8), "=SUM(A8:A11)");
    EXPECT_EQ(parser->GetMaxWidth(), 8);
}

TEST_F(TemplParserTest, ABandRightOfColumnAMovesItsReferencesLeft) {
    ws->setFormula(5, 3, "C5*2");
    put("D5", "#AMOUNT");
    report.Bands().Define({{T::MasterData, "C5:D5"}});
    auto parser = parse();
    EXPECT_EQ(parser->GetCellText(band(T::MasterData), nullptr, 5, 3, 5), "=A5*2");
    EXPECT_EQ(parser->GetCellText(band(T::MasterData), nullptr, 5, 3, 7), "=A7*2");
}

TEST_F(TemplParserTest, DictionaryWinsOverDatasetFields) {
    report.Dictionary().Add("NAME", "from the dictionary");
    put("A1", "#NAME");
    report.Bands().Define({{T::MasterData, "A1:A1"}});
    EXPECT_EQ(parse()->GetCellText(band(T::MasterData), nullptr, 1, 1, 1), "from the dictionary");
}

TEST_F(TemplParserTest, MarkUpAndResolutionErrors) {
    const std::string cannot = "but field name cannot be determined. ";
    EXPECT_EQ(errorOf("#\"Client"), "Cell value (#\"Client) contains field sign (#), " + cannot);
    EXPECT_EQ(errorOf("#5"), "Cell value (#5) contains field sign (#), " + cannot);
    EXPECT_EQ(errorOf("#SUM(Qty"), "The last symbol of the field \"SUM(Qty\" must be a bracket \")\". ");
    EXPECT_EQ(errorOf("#TOTAL(Qty)"), "Unknown function name: TOTAL(Qty). ");
    EXPECT_EQ(errorOf("#Qty."), "Bad field name: Qty.. ");
    EXPECT_EQ(errorOf("#A.B.C.D"), "Bad field name: A.B.C.D. ");
    EXPECT_EQ(errorOf("#Data.PRICE"), "Field \"Data.PRICE\" not found in table \"Data\". ");
    EXPECT_EQ(errorOf("#A", "B2:A1"), "Band MasterData. Wrong Range value: \"B2:A1\". ");
    // Ranges that are no cell texts fail already when the layout is measured.
    EXPECT_EQ(errorOf("#A", "A1:B2,D1"), "Wrong range: \"B2,D1\". ");
    EXPECT_EQ(errorOf("#A", "2Q"), "Wrong range: \"2Q\". ");

    // A name outside the dictionary and the datasets fails when its value is needed.
    ws->setText(1, 1, "#Nowhere");
    report.Bands().Define({{T::MasterData, "A1:A1"}});
    auto parser = parse();
    try {
        parser->GetCellText(band(T::MasterData), nullptr, 1, 1, 1);
        FAIL();
    } catch (const EEXLReportError& e) {
        EXPECT_STREQ(e.what(), "Поле \"Nowhere\" не найдено в таблицах. ");
    }
    report.OnGetFieldValue = [](TEXLReport&, const std::string&, core::Variant& v) { v = core::Variant(7); };
    EXPECT_EQ(parser->GetCellText(band(T::MasterData), nullptr, 1, 1, 1), "7");
    EXPECT_THROW(parser->GetCellText(band(T::Summary), nullptr, 1, 1, 1), EEXLReportTemplParserError);
}

TEST_F(TemplParserTest, FormulaTotalsCoverTheRowsOfTheirDataCell) {
    put("C5", "#AMOUNT");
    put("C6", "#SUM(AMOUNT)");
    report.Bands().Define({{T::DetailData, "A5:C5"}, {T::DetailFooter, "A6:C6"}});
    auto parser = parse();
    TEXLReportBand* dd = band(T::DetailData);
    TEXLReportBand* df = band(T::DetailFooter);
    for (int row = 5; row <= 9; ++row)
        parser->AddOutputRow(dd, nullptr, row);
    parser->AddOutputRow(df, nullptr, 10);
    EXPECT_EQ(parser->GetCellText(df, nullptr, 6, 3, 10), "=SUM(C5:C9)");
    parser->ResetTotals(df, nullptr);
    for (int row = 12; row <= 14; ++row)
        parser->AddOutputRow(dd, nullptr, row);
    EXPECT_EQ(parser->GetCellText(df, nullptr, 6, 3, 15), "=SUM(C12:C14)");
}

TEST_F(TemplParserTest, FormulaLimits) {
    put("B2", "#AMOUNT");
    put("A4", "#SUM(AMOUNT)");
    put("B4", "#AVG(AMOUNT)");
    put("C4", "#COUNT(AMOUNT)");
    put("D4", "#MAX(AMOUNT)");
    report.Bands().Define({{T::MasterData, "A2:B3"}, {T::Summary, "A4:D4"}});
    auto parser = parse();
    TEXLReportBand* master = band(T::MasterData);
    TEXLReportBand* summary = band(T::Summary);
    const auto total = [&](int column) { return parser->GetCellText(summary, nullptr, 4, column, 1000); };

    // A band of two rows: every output is an area of its own.
    for (int row : {2, 4, 6})
        parser->AddOutputRow(master, nullptr, row);
    EXPECT_EQ(total(1), "=SUM(B2,B4,B6)");

    // 31 areas: two inner calls of 30 and 1 inside the outer one.
    for (int k = 3; k < 31; ++k)
        parser->AddOutputRow(master, nullptr, 2 * k + 2);
    std::string inner;
    for (int k = 0; k < 30; ++k)
        inner += (k ? "," : "") + std::string("B") + std::to_string(2 * k + 2);
    EXPECT_EQ(total(1), "=SUM(SUM(" + inner + "),SUM(B62))");
    EXPECT_EQ(total(2), "=SUM(SUM(" + inner + "),SUM(B62)) / SUM(COUNT(" + inner + "),COUNT(B62))");
    EXPECT_EQ(total(3), "=SUM(COUNT(" + inner + "),COUNT(B62))");
    EXPECT_EQ(total(4), "=MAX(MAX(" + inner + "),MAX(B62))");

    // Over 1023 characters, or over 900 areas: the accumulated number instead.
    for (int k = 31; k < 250; ++k)
        parser->AddOutputRow(master, nullptr, 2 * k + 2);
    EXPECT_EQ(total(1), "0");
    for (int k = 250; k < 901; ++k)
        parser->AddOutputRow(master, nullptr, 2 * k + 2);
    EXPECT_EQ(total(1), "0");
}

// A lone total's formula made in the form the sheet stores is its local text typed: in every
// shape (one range, areas, inner calls past 30 areas, COUNTA over texts) and on both sides of
// the length limit, which the local text decides (its names are longer than the English ones).
TEST_F(TemplParserTest, StoredTotalFormulasAreTheirLocalTextsTyped) {
    report.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    put("B2", "#AMOUNT");
    put("C2", "#NAME");
    put("A4", "#SUM(AMOUNT)");
    put("B4", "#AVG(AMOUNT)");
    put("C4", "#COUNT(NAME)");
    put("D4", "#MAX(AMOUNT)");
    put("E4", "Сумма: #SUM(AMOUNT)");
    report.Bands().Define({{T::MasterData, "A2:C3"}, {T::Summary, "A4:E4"}});
    auto parser = parse();
    TEXLReportBand* master = band(T::MasterData);
    TEXLReportBand* summary = band(T::Summary);
    TEXLReportBandInfo& info = parser->BandInfoOf(summary, nullptr);
    // By the limit (about 200 areas, 7 inner calls) the Russian names make the local text some
    // 40 bytes longer than the stored form: eight outputs that only the local text finds too long.
    int formulaSums = 0, numberSums = 0;
    for (int k = 0; k < 260; ++k) {
        parser->AddOutputRow(master, nullptr, 2 * k + 2);
        for (int column = 1; column <= 5; ++column) {
            SCOPED_TRACE(std::to_string(k + 1) + " outputs, column " + std::to_string(column));
            const std::string local = parser->GetCellText(summary, nullptr, 4, column, 1000);
            const std::string stored = info.GetStoredFormula(4, column);
            const bool formula = column != 5 && local.front() == '=';
            if (column == 1) ++(formula ? formulaSums : numberSums);
            if (!formula) {
                EXPECT_EQ(stored, "");
                continue;
            }
            EXPECT_EQ(stored, sheet::typeLocalInput(local, core::FormatSettings::ruRU(),
                                                    sheet::FunctionNames::russian())
                                  .text);
        }
    }
    EXPECT_GT(formulaSums, 30);
    EXPECT_GT(numberSums, 8);
}

TEST_F(TemplParserTest, AccumulatedTotals) {
    report.Options.set(TEXLReportOption::TotalsAsFormula, false);
    put("A1", "#NAME");
    put("A2", "#SUM(AMOUNT)");
    put("B2", "#AVG(AMOUNT)");
    put("C2", "#MAX(AMOUNT)");
    put("D2", "#MIN(QTY)");
    put("E2", "#COUNT(QTY)");
    put("F2", "Sum: #SUM(AMOUNT)");
    put("G2", "#SUM(Rate)");
    report.Bands().Define({{T::MasterData, "A1:A1"}, {T::Summary, "A2:G2"}});
    auto parser = parse();
    for (data.first(); !data.eof(); data.next())
        parser->Accumulate(0);
    TEXLReportBand* summary = band(T::Summary);
    const auto total = [&](int column) { return parser->GetCellText(summary, nullptr, 2, column, 9); };
    EXPECT_EQ(total(1), "=-12");  // a negative number gets "=", which the sheet reads as the number
    EXPECT_EQ(total(2), "=-4");
    EXPECT_EQ(total(3), "=-3");  // the first value sets the maximum
    EXPECT_EQ(total(4), "0");    // an empty QTY counts as 0
    EXPECT_EQ(total(5), "3");    // every record, also one with an empty field
    EXPECT_EQ(total(6), "Sum: -12");
    EXPECT_EQ(total(7), "9");  // a dictionary value accumulates too
    parser->ResetTotals(summary, nullptr);
    EXPECT_EQ(total(1), "0");
}

TEST(CombineTotalFunctions, Table) {
    using F = TotalFunction;
    struct Case { F total, cell, combined; };
    for (const Case& c : {Case{F::Sum, F::None, F::Sum}, Case{F::Avg, F::None, F::Avg},
                          Case{F::Count, F::None, F::Count}, Case{F::Count, F::Count, F::Sum},
                          Case{F::Avg, F::Avg, F::None}, Case{F::Avg, F::Sum, F::None},
                          Case{F::Max, F::Max, F::Max}, Case{F::Min, F::Min, F::Min},
                          Case{F::Sum, F::Sum, F::Sum}, Case{F::Sum, F::Count, F::None},
                          Case{F::Max, F::Avg, F::None}})
        EXPECT_EQ(CombineTotalFunctions(c.total, c.cell), c.combined)
            << int(c.total) << " " << int(c.cell);
}
