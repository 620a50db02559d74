#pragma once

#include "reportengine/TEXLReportBand.h"
#include "reportengine/TEXLReportFieldParser.h"
#include "reportengine/reportengine_export.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace data {
class DataSet;
class Field;
}

namespace reportengine {

class TEXLReportBand;
class TEXLReportBandInfo;
class TEXLReportCellParser;
class TEXLReportTemplParser;

// A band that closes what it follows: a detail footer, a group footer or the summary.
inline bool isFooterKind(TEXLReportBandType type) {
    return type == TEXLReportBandType::DetailFooter || type == TEXLReportBandType::GroupFooter ||
           type == TEXLReportBandType::Summary;
}

// One total of a footer band: its running value and, with totals as formulas, the data cell
// whose output rows its formula covers.
class REPORTENGINE_EXPORT TEXLReportAccField {
public:
    explicit TEXLReportAccField(TEXLReportBandInfo& owner) : owner_(owner) {}

    void Accumulate();
    void Reset();
    // The formula, else the accumulated number.
    std::string GetText() const;
    // The formula over the rows of the data cell, as a cell's text is typed in the report's
    // language, or `stored` as the sheet stores formulas (English, no "="); empty without one
    // or when it is too long.
    std::string FormulaText(bool stored = false) const;
    std::string NumberText() const;
    // What the formula gives, where that is certain: a total of a number field (a count of a
    // text field too) over the cells that show its values or over footers' totals of them.
    // The formula passes over empty cells, where Value counts a null as a record of 0.
    std::optional<double> FormulaResult() const;

    int Level = 0;
    std::string Name;
    data::DataSet* DataSet = nullptr;
    data::Field* Field = nullptr;  // of DataSet, by name
    TotalFunction Function = TotalFunction::None;
    TotalFunction FormulaFunction = TotalFunction::None;
    bool CountsTexts = false;  // the formula counts cells that hold texts
    long double Value = 0;
    TEXLReportBandInfo* FormulaSource = nullptr;
    int FirstRun = 0;
    int Skip = 0;
    int RowOffset = 0;
    int Column = 0;
    std::size_t ValueSlot = 0;  // of Field among the parser's record values

private:
    TEXLReportBandInfo& owner_;
    // The values that fill their cells (not null, texts not empty): how many, their sum, the
    // least and the greatest; and the records accumulated.
    long double filled_ = 0, filledSum_ = 0, filledMin_ = 0, filledMax_ = 0, seen_ = 0;
    bool notFinite_ = false;  // a value that is an error in its cell
};

// What the template parser knows of one band: its cells, parsed once, the runs of rows it was
// written to, and its totals.
class REPORTENGINE_EXPORT TEXLReportBandInfo {
public:
    // Formula texts longer than this cannot be entered into a cell.
    static constexpr std::size_t kMaxFormulaLength = 1023;

    TEXLReportBandInfo(TEXLReportTemplParser& parser, TEXLReportBand& band,
                       TEXLReportBand* headerBand, int level);
    ~TEXLReportBandInfo();

    void Accumulate(int level);
    void ResetTotals();
    void AddOutputRow(int row);
    std::string GetCellText(int row, int column, int outputRow);
    // The field a template cell shows alone (TEXLReportCellParser::LoneField); nullptr for
    // any other cell and outside the band.
    data::Field* LoneField(int row, int column) const;
    // Whether a template cell shows totals (its text is a formula with totals as formulas).
    bool HasTotals(int row, int column) const;
    // Whether a template cell is one total alone (TEXLReportCellParser::IsLoneTotal).
    bool HasLoneTotal(int row, int column) const;
    // A lone total's formula as the sheet stores it (TEXLReportCellParser::StoredFormula).
    std::string GetStoredFormula(int row, int column) const;
    // The total of a template cell that is one total alone; nullptr for any other cell.
    const TEXLReportAccField* GetLoneTotal(int row, int column) const;
    std::string GetTotalText(const std::string& name, data::DataSet* dataSet,
                             TotalFunction function) const;
    const TEXLReportAccField& GetTotal(const std::string& name, data::DataSet* dataSet,
                                       TotalFunction function) const;
    // The formula text over the rows a data cell of this band was written to (`stored`: as
    // TEXLReportAccField::FormulaText); empty when there are none or the formula would be too
    // long.
    std::string GetBandRange(int rowOffset, int column, int skip, int firstRun,
                             TotalFunction function, bool countTexts = false,
                             bool stored = false) const;

    TEXLReportBand& Band() const { return band_; }
    TEXLReportBand* HeaderBand() const { return headerBand_; }
    TEXLReportTemplParser& Parser() const { return parser_; }
    int Level() const { return level_; }
    int Height() const { return height_; }
    int Width() const { return width_; }
    int FirstRow() const { return firstRow_; }
    int FirstColumn() const { return firstColumn_; }
    std::uint8_t LevelSet() const { return levelSet_; }
    const std::vector<std::unique_ptr<TEXLReportCellParser>>& CellParsers() const { return parsers_; }
    int MasterCount() const { return masterCount_; }
    int DetailCount() const { return detailCount_; }

    struct Run {
        int extra;  // further consecutive outputs after the first
        int first;  // sheet row of the first output
    };
    const std::vector<Run>& Runs() const { return runs_; }

private:
    void addAccumulators(TEXLReportCellParser& cell);
    // The parser of a template cell with fields; nullptr for any other cell.
    const TEXLReportCellParser* cellParser(int row, int column) const;

    TEXLReportTemplParser& parser_;
    TEXLReportBand& band_;
    TEXLReportBand* headerBand_;
    int level_;
    int height_ = 0;
    int width_ = 0;
    int firstRow_ = 0;
    int firstColumn_ = 0;
    std::uint8_t levelSet_ = 0;
    std::vector<std::unique_ptr<TEXLReportCellParser>> parsers_;
    std::vector<std::unique_ptr<TEXLReportAccField>> accumulators_;
    std::vector<TEXLReportAccField*> levelAccumulators_[2];  // by the level they count
    // Per template cell (row-major): index into staticTexts_ (>= 0) or -(parser index + 1).
    std::vector<int> cells_;
    std::vector<std::string> staticTexts_;
    std::vector<Run> runs_;
    int masterCount_ = 0;
    int detailCount_ = 0;
};

}  // namespace reportengine
