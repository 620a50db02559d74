#pragma once

#include "core/Variant.h"
#include "reportengine/TEXLReportCopyManager.h"
#include "sheet/CellFormat.h"
#include "sheet/FormulaLocal.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core {
struct FormatSettings;
}
namespace data {
class DataSet;
class Field;
struct FieldRead;
}  // namespace data
namespace sheet {
class Workbook;
class Worksheet;
}  // namespace sheet

namespace reportengine {

class TEXLReport;
class TEXLReportBand;
class TEXLReportAccField;
class ReportProgress;
class TEXLReportBandInfo;
class TEXLReportGroupHeaderBand;
class TEXLReportTemplParser;

// One fill of the report sheet: walks the data, outputs the bands in their order and writes
// the rows in blocks. Internal to TEXLReport::MakeReport.
//
//   Title
//   for each record:          group changed at level L?
//     GroupFooter k..L          (for the old group: the record before)
//     GroupHeader L..k
//     MasterData                and per detail record: DetailHeader, DetailData.., DetailFooter
//   GroupFooter k..0
//   Summary
//
// Rows are buffered (at most kBlockRows) and written a block at a time: each band output's
// rows get their template formats from the copy manager, then their values are typed in. A
// cell that shows one dataset field alone keeps the field's value rather than its text
// (sheet::typeLocalValue): numbers, dates and Booleans are written as themselves, whatever
// settings the field's dataset keeps; a value becomes text only in the report's locale (a cell
// formatted as text, a text field typed as the report's user would type it).
//
// When the report has no events that could watch the fill (cell, data or field-value events,
// calculated group values), the fill runs in two stages: this thread reads the data and
// buffers blocks while a second thread writes the blocks before to the sheet. Everything
// that touches the report workbook from this thread (a band's first output copies its look)
// first waits for the writer, so the workbook comes out as the one-stage fill makes it.
class ReportFill {
public:
    static constexpr int kBlockRows = 4000;
    static constexpr int kHandOffRows = 1000;  // the block of the two-stage fill
    static constexpr unsigned kCancelAskRows = 64;

    explicit ReportFill(TEXLReport& report);
    ~ReportFill();

    // Returns false when the user cancelled.
    bool run();
    int rowsWritten() const { return nextRow_ - 1; }
    int columnCount() const { return columnCount_; }

private:
    struct GroupLevel {
        TEXLReportGroupHeaderBand* header;
        TEXLReportBand* footer;
        std::string value;
        data::Field* field = nullptr;
        // The stored number `value` is the text of (of a number, date or Boolean field): the
        // same number again has the same text, which need not be made to be compared.
        bool numberKnown = false;
        core::VariantType numberType = core::VariantType::Null;
        std::uint64_t numberBits = 0;
    };
    struct Cell;
    struct Block;
    class Writer;
    // The lone fields of one template row of a band, by output column (nullptr: another cell).
    struct RowPlan {
        const TEXLReportBandInfo* info = nullptr;
        int templateRow = 0;
        std::vector<data::Field*> fields;
        // Whether each cell shows totals: kTotals, or kLoneTotal for one total alone.
        std::vector<char> totals;
    };
    static constexpr char kTotals = 1, kLoneTotal = 2;

    bool outputBands();
    void outputBand(TEXLReportBand* band, TEXLReportBand* parent);
    void outputMasterRecord();
    void outputGroupHeaders(std::size_t from);
    void outputGroupFooters(std::size_t downTo);
    void checkGroups();
    void addRow(TEXLReportBand* band, TEXLReportBand* parent, int firstColumn, int templateRow,
                int width, int reportRow);
    const RowPlan& planOf(TEXLReportBandInfo& info, int templateRow, int firstColumn, int width);
    // Puts a value into a buffered cell; `field`: a field's value (else a text to type or an
    // event's value).
    void putValue(Block& block, Cell& cell, const data::FieldRead& value, bool field);
    void putVariant(Block& block, Cell& cell, const core::Variant& value, bool field);
    // Puts a total's formula as the sheet stores it into a buffered cell.
    void putFormula(Block& block, Cell& cell, std::string_view formula);
    // Gives a total's formula cell the formula's result where the total knows it for certain.
    void cacheTotal(Cell& cell, const TEXLReportAccField& total) const;
    // Types a text cell as writing it would (sheet::typeLocalInput), so the writing side only
    // writes; a text that does not type is left to the writing side.
    void typeAhead(Block& block, Cell& cell, std::size_t column);
    void flushRows();
    // Where a band's template rows are; height 0 for a band without a range.
    struct BandPlace {
        const TEXLReportBand* band = nullptr;
        int top = 0, left = 0, height = 0, width = 0;
    };
    BandPlace placeOf(TEXLReportBand* band);
    // Writes a block's rows to the sheet: the looks of its band outputs and its values.
    void writeBlock(Block& block);
    void writeRows(Block& block, int from, int to);
    // The format of each output column (from 1) in `look`, made once per look: a cell's format
    // is then copied whole, which the writing of many cells notices.
    const std::vector<std::optional<sheet::StyleId>>& stylesByColumn(
        const TEXLReportCopyManager::RowLook* look);
    // Writes the block's row `n` with the formats and height of `look` (nullptr: none).
    void writeRow(Block& block, int n, const TEXLReportCopyManager::RowLook* look);
    // What a field's value becomes in its cell where that is known without its text.
    sheet::QuickTyped typedOf(const Block& block, const Cell& cell) const;
    // Writes a field's value, in the cell format `style` when given: a number, date or Boolean
    // as itself, else its text in the report's locale typed into the cell; `textFormats`: the
    // workbook has a text format ("@"), so the cell's own format decides (a text-formatted cell
    // takes the value's text).
    void writeFieldValue(sheet::Worksheet& sheet, int row, int column, const Block& block,
                         const Cell& cell, const std::optional<sheet::StyleId>& style,
                         bool textFormats);
    bool textFormatsExist(const sheet::Workbook& book);
    bool isTextFormatted(sheet::Worksheet& sheet, int row, int column);
    void formatBlock(Block& block);
    // The columns of a band's template row that OnFormatCell is given (OnFormatCellWanted),
    // found once per build.
    const std::vector<int>& formatColumnsOf(TEXLReportBand& band, int templateRow);
    void showProgress();
    // Whether the user asked to stop. Row by row the display is asked only every
    // kCancelAskRows-th time (a window's answer handles its events); `now` asks it at once.
    bool cancelled(bool now = false);
    std::string groupValue(GroupLevel& level);
    // The stored number of the level's field at the current record, when it is one.
    static bool numberOf(const GroupLevel& level, core::VariantType& type, std::uint64_t& bits);
    data::DataSet* findDetailDataSet(TEXLReportBand* band);
    [[noreturn]] void rowLimitExceeded() const;

    TEXLReport& report_;
    bool showWindow_;
    bool twoStage_ = false;
    int blockRows_ = kBlockRows;
    std::vector<GroupLevel> groups_;
    TEXLReportBand* masterBand_ = nullptr;
    TEXLReportBand* detailHeader_ = nullptr;
    TEXLReportBand* detailData_ = nullptr;
    TEXLReportBand* detailFooter_ = nullptr;
    data::DataSet* detailDataSet_ = nullptr;
    std::unique_ptr<TEXLReportTemplParser> parser_;
    std::unique_ptr<TEXLReportCopyManager> copyManager_;
    int nextRow_ = 1;
    int columnCount_ = 0;
    std::unique_ptr<Block> block_;    // the rows being buffered
    std::unique_ptr<Writer> writer_;  // the second stage, once a block is handed to it
    // The writing side's own: by style 1 formatted as text, 0 not, -1 not known.
    std::vector<signed char> textStyles_;
    std::deque<std::pair<const TEXLReportCopyManager::RowLook*,
                         std::vector<std::optional<sheet::StyleId>>>>
        lookStyles_;
    std::size_t formatsSeen_ = 0;  // formats of the workbook checked for "@"
    // The formatting side's own: the columns given to OnFormatCell by band and template row.
    struct FormatPlan {
        const TEXLReportBand* band = nullptr;
        int templateRow = 0;
        std::vector<int> columns;
    };
    std::vector<FormatPlan> formatPlans_;
    std::size_t lastFormatPlan_ = 0;
    bool anyTextFormat_ = false;
    std::vector<BandPlace> places_;
    // The first report row of each output of a band, for the template's conditional formats,
    // validations and hyperlinks, copied with the band once the fill is done.
    std::map<TEXLReportBand*, std::vector<int>> outputRows_;
    // A cell handler has changed a value: the totals written after it go without their values.
    bool handlerChangedValues_ = false;
    void copyBoundFormats();
    std::vector<RowPlan> plans_;
    struct LastTyped {
        bool valid = false;
        std::string source;
        std::shared_ptr<const sheet::TypedInput> typed;
    };
    std::vector<LastTyped> lastTyped_;  // by output column: the text typed last there
    std::size_t lastPlan_ = 0;
    int progressStep_ = 0;
    std::shared_ptr<ReportProgress> progress_;  // the display of the run, under the window
    unsigned cancelAsks_ = 0;
    bool cancelled_ = false;
};

// Makes a Title / MasterData / Summary layout from the template when a report declares none.
void AutoCreateBands(TEXLReport& report);

}  // namespace reportengine
