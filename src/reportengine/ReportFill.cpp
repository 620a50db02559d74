/*
 * Fills the report sheet by walking the data set, outputting the template's bands and writing the
 * collected rows in blocks. run drives outputBands, which steps through records and group levels;
 * outputBand turns a band into rows, addRow buffers their values in the current Block, and
 * flushRows passes a full block on. writeBlock then sets looks and values, either on the same
 * thread or on Writer's thread, which works only on blocks handed over to it. Bound formats are
 * copied last, once the blocks are written. AutoCreateBands stands apart: it derives bands from
 * the fields in a template.
 */
#include "reportengine/ReportFill.h"

#include "reportengine/EXLReportError.h"
#include "reportengine/EXLReportProc.h"
#include "reportengine/ReportProgress.h"
#include "reportengine/TEXLReport.h"
#include "reportengine/TEXLReportBandInfo.h"
#include "reportengine/TEXLReportCopyManager.h"
#include "reportengine/TEXLReportTemplParser.h"
#include "reportengine/TemplateCellText.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include "sheet/FormulaLocal.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/OrderedPipeline.h"
#include "core/TextUtils.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace reportengine {

namespace {

// A value whose text is empty leaves its cell as the template made it.
bool hasText(const core::Variant& value) {
    switch (value.type()) {
        case core::VariantType::Null:
            return false;
        case core::VariantType::Text:
            return !value.get<std::string>()->empty();
        case core::VariantType::Bytes:
            return !value.get<core::Bytes>()->empty();
        default:
            return true;
    }
}

// Whether an event of the report could watch the fill as it goes (and so see the sheet or
// the data half-way), which only the one-stage fill shows it as it always was.
bool hasFillEvents(const TEXLReport& report, const TEXLReportBands& bands) {
    // FormatCellWhileWriting and CalcFieldValueKeepsToValues let the two-stage fill run although
    // OnFormatCell or OnCalcFieldValue is set. The other handlers tested here each force one
    // stage.
    if (report.OnSetCellValue || (report.OnFormatCell && !report.FormatCellWhileWriting) ||
        report.OnGetFieldValue ||
        (report.OnCalcFieldValue && !report.CalcFieldValueKeepsToValues) || report.OnDataFirst ||
        report.OnDataNext || report.OnDataPrior || report.OnDataEof)
        return true;
    for (int i = 0; i < bands.GetCount(); ++i) {
        const TEXLReportBand* band = bands.GetItem(i);
        if (band->BandType() == TEXLReportBandType::GroupHeader &&
            static_cast<const TEXLReportGroupHeaderBand*>(band)->OnCalcExpression)
            return true;
    }
    return false;
}

}  // namespace

// One buffered cell: a value without a Variant, its text in the block's texts.
struct ReportFill::Cell {
    // The type tells which member of the union below is the live one; a text typed ahead uses
    // integer besides its text and length.
    core::VariantType type = core::VariantType::Null;  // Null: nothing to write
    // A text to type that was typed while reading: `integer` is its index in typedTexts.
    bool typedAhead = false;
    bool total = false;  // a text of totals: a formula is written as one even in a text cell
    // A total's formula as the sheet stores it (English, no "="), made without a text to type.
    bool formula = false;
    // A field's value, written as the value it is; otherwise a text to type or an event's value.
    bool field = false;
    // A total's formula whose value is known, stored with it for readers that do not
    // recalculate.
    bool cached = false;
    double cachedValue = 0;
    // Offsets and not pointers, because the block's texts may move as they grow.
    std::uint32_t text = 0, length = 0;  // Text, Bytes: where the characters are
    union {
        double real;           // Float; DateTime as its serial
        std::int64_t integer;  // Integer; Currency in ten-thousandths
        bool boolean;
    };
    Cell() : integer(0) {}
};

// Buffered rows: what the reading side collected for one block of the sheet.
struct ReportFill::Block {
    // Row n and column i (from 1) are at n * columnCount + i - 1; only the first `rows` rows hold
    // current values.
    std::vector<Cell> cells;  // kBlockRows x columns, row-major
    std::string texts;        // the characters of the text cells
    // Shared with the column's last typed text: a band's fixed texts are not copied each row.
    std::vector<std::shared_ptr<const sheet::TypedInput>> typedTexts;
    std::vector<TEXLReportBand*> rowBand;
    std::vector<int> rowTemplateRow;
    std::vector<TEXLReportCopyManager::Output> outputs;  // band outputs to make with the rows
    int firstRow = 1;                                    // report row of the first one
    int rows = 0;

    Block(int rowCount, int columnCount)
        : cells(std::size_t(rowCount) * std::size_t(columnCount)),
          rowBand(std::size_t(rowCount)),
          rowTemplateRow(std::size_t(rowCount)) {}
    // Leaves the cells as they are: addRow assigns each cell of a row it adds, and rows tells how
    // many are valid. The texts are emptied, so offsets in old cells must not be read after this.
    void clear(int) {
        texts.clear();
        typedTexts.clear();
        rows = 0;
        outputs.clear();
    }
    std::string_view textOf(const Cell& cell) const {
        return {texts.data() + cell.text, cell.length};
    }
    // Makes a Variant only where one is needed, for a local text or an event's value; a Currency
    // stored as 125000 comes back as 12.5.
    core::Variant valueOf(const Cell& cell) const {
        switch (cell.type) {
            case core::VariantType::Boolean:
                return core::Variant(cell.boolean);
            case core::VariantType::Integer:
                return core::Variant(cell.integer);
            case core::VariantType::Float:
                return core::Variant(cell.real);
            case core::VariantType::Currency:
                return core::Variant(core::Currency::fromScaled(cell.integer));
            case core::VariantType::Text:
                return core::Variant(textOf(cell));
            case core::VariantType::DateTime:
                return core::Variant(core::DateTime(cell.real));
            case core::VariantType::Bytes: {
                const std::string_view t = textOf(cell);
                return core::Variant(core::Bytes(t.begin(), t.end()));
            }
            case core::VariantType::Null:
                break;
        }
        return {};
    }
};

// The second stage of the fill: writes the blocks handed to it in their order on a thread of
// its own while the reading side buffers the next ones, at most kAhead blocks ahead. Neither
// side spins: each sleeps until the other has handed over or finished a block.
class ReportFill::Writer {
public:
    // The block being written counts too, as it stays in the queue. With the one being filled
    // there are at most five blocks, reused through free_.
    static constexpr std::size_t kAhead = 4;

    explicit Writer(ReportFill& fill) : fill_(fill), thread_([this] { loop(); }) {}
    ~Writer() {
        {
            // stop_ is set under the lock so that the thread cannot miss it between its test and
            // its sleep. The loop first empties the queue, so blocks already handed over are still
            // dealt with before join returns.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Waits until every block handed over is written; rethrows what writing one threw.
    void wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return queue_.empty() || error_; });
        if (error_) std::rethrow_exception(error_);
    }
    // Takes `block` to write and puts an empty one in its place; rethrows what writing an
    // earlier block threw.
    void hand(std::unique_ptr<Block>& block) {
        std::unique_ptr<Block> empty;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return queue_.size() < kAhead || error_; });
            // Thrown before the move, so the caller still owns its block.
            if (error_) std::rethrow_exception(error_);
            queue_.push_back(std::move(block));
            if (!free_.empty()) {
                empty = std::move(free_.back());
                free_.pop_back();
            } else {
                empty = std::make_unique<Block>(fill_.blockRows_, fill_.columnCount_);
            }
        }
        changed_.notify_all();
        block = std::move(empty);
    }

private:
    void loop() {
        // The lock is held except while a block is written and cleared; in that time the reading
        // side can queue and take other blocks but does not touch the front one.
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return !queue_.empty() || stop_; });
            if (queue_.empty()) return;
            Block& block = *queue_.front();  // stays queued while written, so wait() waits
            const bool failed = error_ != nullptr;
            lock.unlock();
            std::exception_ptr error;
            if (!failed) {  // after a failure the rest is dropped: the fill ends with the error
                try {
                    fill_.writeBlock(block);
                    fill_.formatBlock(block);  // a handler that may run here (hasFillEvents)
                } catch (...) {
                    error = std::current_exception();
                }
            }
            block.clear(fill_.columnCount_);
            lock.lock();
            // The error is stored under the same lock that removes the block, so wait() cannot see
            // an empty queue without it.
            if (error) error_ = error;
            free_.push_back(std::move(queue_.front()));
            queue_.pop_front();
            changed_.notify_all();
        }
    }

    ReportFill& fill_;
    std::deque<std::unique_ptr<Block>> queue_;  // handed over, the first being written
    std::vector<std::unique_ptr<Block>> free_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    std::exception_ptr error_;
    std::thread thread_;  // last: starts once the rest is made
};

// Prepares what the fill needs, in an order that matters: the group levels and bands, the detail
// data set, the template parser that gives the width, the emptied report sheet, then the copy
// manager and the first block, sized from that width.
ReportFill::ReportFill(TEXLReport& report)
    : report_(report), showWindow_(report.Options.has(TEXLReportOption::ShowProgress)) {
    TEXLReportBands& bands = report.Bands();
    for (int i = 0; i < bands.GetCount(); ++i) {
        auto* band = bands.GetItem(i);
        if (band->BandType() != TEXLReportBandType::GroupHeader)
            continue;
        auto* header = static_cast<TEXLReportGroupHeaderBand*>(band);
        TEXLReportBand* footer = header->Footer();
        // The order of the bands is the order of the levels, the first being the outermost. A
        // header without cells is kept when its footer has some, since its value still decides
        // where the group ends.
        if (header->HasRange() || (footer && footer->HasRange()))
            groups_.push_back({header, footer, {}});
    }
    masterBand_ = bands.GetNotEmptyBand(TEXLReportBandType::MasterData);
    detailHeader_ = bands.GetNotEmptyBand(TEXLReportBandType::DetailHeader);
    detailData_ = bands.GetNotEmptyBand(TEXLReportBandType::DetailData);
    detailFooter_ = bands.GetNotEmptyBand(TEXLReportBandType::DetailFooter);
    detailDataSet_ = findDetailDataSet(detailHeader_);
    if (!detailDataSet_)
        detailDataSet_ = findDetailDataSet(detailFooter_);
    if (!detailDataSet_)
        detailDataSet_ = findDetailDataSet(detailData_);
    report.detailDataSet_ = detailDataSet_;

    parser_ = std::make_unique<TEXLReportTemplParser>(report, *report.TemplateSheet());
    columnCount_ = parser_->GetMaxWidth();

    sheet::Worksheet& sheet = *report.ReportSheet();
    if (const auto used = sheet.usedRange())
        sheet.clear(*used);
    // Rows take their height, hidden state and outline level from the band rows written to
    // them, not from the template rows that were there.
    sheet.clearRowProperties(1, sheet::kMaxRows);
    // So do conditional formats, validations, hyperlinks and comments (copyBoundFormats).
    for (int i = 0; i < bands.GetCount(); ++i)
        if (const TEXLReportBand* band = bands.GetItem(i); band->HasRange())
            sheet.removeBoundFormats(sheet::Range{band->GetRangeTop(), band->GetRangeLeft(),
                                                  band->GetRangeBottom(), band->GetRangeRight()});

    copyManager_ = std::make_unique<TEXLReportCopyManager>(bands, sheet, *report.TemplateSheet());
    twoStage_ = !hasFillEvents(report, bands) && core::availableCores() > 1;
    // Nothing watches where the blocks end in two stages: smaller ones keep both busy. A format
    // handler on the writing thread sees the blocks of the one stage.
    blockRows_ = twoStage_ && !report.OnFormatCell ? kHandOffRows : kBlockRows;
    block_ = std::make_unique<Block>(blockRows_, columnCount_);
}

ReportFill::~ReportFill() = default;

bool ReportFill::run() {
    // The writer has finished with the sheet however the fill ends.
    struct WriterEnd {
        // Runs on return and on an exception alike; resetting joins the thread, so the writer no
        // longer touches the sheet after run has ended.
        std::unique_ptr<Writer>& writer;
        ~WriterEnd() { writer.reset(); }
    } writerEnd{writer_};
    const auto fill = [this] {
        const bool done = outputBands();
        // The bound formats go onto the same sheet the writer fills, so the writer must be idle
        // first. A cancelled fill gets none.
        if (writer_ && done) writer_->wait();
        if (done) copyBoundFormats();
        return done;
    };
    if (!showWindow_) return fill();
    progress_ = ReportProgress::current();
    return progress_->execute(report_.Title, fill);
}

void ReportFill::copyBoundFormats() {
    const sheet::Worksheet& templ = *report_.TemplateSheet();
    // First what lies across bands or between them, still at its template rows; then the
    // copies of what lies within one band.
    std::vector<sheet::BandCopies> bands;
    // Report columns start at 1 whatever the band's left column is, hence the shift 1 - left: a
    // band from column C (3) is moved by -2 to A.
    for (const auto& [band, rows] : outputRows_) {
        const BandPlace place = placeOf(band);
        bands.push_back({place.top, place.top + place.height - 1, rows, 1 - place.left});
    }
    if (!bands.empty()) report_.ReportSheet()->placeBoundFormats(bands);
    for (const auto& [band, rows] : outputRows_) {
        const BandPlace place = placeOf(band);
        templ.copyBoundFormats(sheet::Range{place.top, place.left, place.top + place.height - 1,
                                            place.left + place.width - 1},
                               *report_.ReportSheet(), rows, 1 - place.left);
    }
}

// Once true it stays true, so the nested loops can unwind by asking again. Without a progress
// window nothing can cancel. Unless now is set, the window is asked only at every
// kCancelAskRows-th call, which keeps the test cheap for each row.
bool ReportFill::cancelled(bool now) {
    if (!cancelled_ && progress_ && (now || ++cancelAsks_ % kCancelAskRows == 0))
        cancelled_ = progress_->cancelled();
    return cancelled_;
}

void ReportFill::rowLimitExceeded() const {
    throw EEXLReportError("Too many lines in the report. Max available number is " +
                          std::to_string(report_.RowLimit) + ". ");
}

// The title and the summary are output even when there is no record. outputGroupHeaders(0) also
// outputs the first record and moves on, so the loop starts at the second one, and the footers of
// all levels close after the last.
bool ReportFill::outputBands() {
    TEXLReportBands& bands = report_.Bands();
    outputBand(bands.GetNotEmptyBand(TEXLReportBandType::Title), nullptr);
    if (cancelled(true)) return false;
    report_.DataFirst();
    if (report_.DataHasRecord()) {
        outputGroupHeaders(0);
        if (cancelled())
            return false;
        while (report_.DataHasRecord()) {
            checkGroups();
            if (cancelled())
                return false;
            showProgress();
        }
        outputGroupFooters(0);
        if (cancelled(true)) return false;
    }
    outputBand(bands.GetNotEmptyBand(TEXLReportBandType::Summary), nullptr);
    // Writes what is still in the buffer, since a block is otherwise flushed only when it is full.
    if (!cancelled(true)) flushRows();
    return !cancelled(true);
}

// Gives a group field's value as 64 bits that can be compared without making a text. False for
// null, text and bytes, and for a field that cannot be read this way; the caller then compares
// texts.
bool ReportFill::numberOf(const GroupLevel& level, core::VariantType& type, std::uint64_t& bits) {
    data::FieldRead read;
    if (!level.field || !level.field->read(read)) return false;
    type = read.type;
    switch (read.type) {
        case core::VariantType::Integer:
        case core::VariantType::Currency:
            bits = std::uint64_t(read.integer);
            return true;
        case core::VariantType::Float:
        case core::VariantType::DateTime:
            // Different bits need not mean a new group: 0.0 and -0.0 differ here and are left to
            // the text comparison.
            bits = std::bit_cast<std::uint64_t>(read.real);
            return true;
        case core::VariantType::Boolean:
            bits = read.boolean ? 1 : 0;
            return true;
        default:
            return false;
    }
}

// The field is looked up once and kept in the level. Reading the text also refreshes the number
// kept for checkGroups, so both describe the same record.
std::string ReportFill::groupValue(GroupLevel& level) {
    if (!level.field) {
        const std::string fieldName = core::trim(level.header->FieldName);
        if (!fieldName.empty()) {
            // Without a data set the value stays empty, so this level never changes.
            if (!report_.DataSet) return {};
            level.field = &report_.DataSet->fieldByName(fieldName);
        }
    }
    if (level.field) {
        level.numberKnown = numberOf(level, level.numberType, level.numberBits);
        return level.field->asString();
    }
    std::string value;
    if (level.header->OnCalcExpression)
        level.header->OnCalcExpression(*level.header, value);
    return value;
}

// Opens the levels from `from` inward, remembering each one's value, then outputs the record that
// opened them and steps to the next. Callers must therefore not output that record themselves.
void ReportFill::outputGroupHeaders(std::size_t from) {
    for (std::size_t i = from; i < groups_.size(); ++i) {
        groups_[i].value = groupValue(groups_[i]);
        outputBand(groups_[i].header, nullptr);
    }
    outputMasterRecord();
    report_.DataNext();
}

// i-- > downTo counts from the innermost level down to downTo inclusive without going below zero:
// with three levels and downTo 1 it takes 2, then 1.
void ReportFill::outputGroupFooters(std::size_t downTo) {
    for (std::size_t i = groups_.size(); i-- > downTo;)
        if (groups_[i].footer)
            outputBand(groups_[i].footer, groups_[i].header);
}

// Handles one record: either it belongs to the open groups and is output, or the outermost level
// that changed is closed and opened again with all levels inside it. A change of level 1 of levels
// 0 to 2 gives footers 2 and 1, then headers 1 and 2.
void ReportFill::checkGroups() {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        core::VariantType type;
        std::uint64_t bits = 0;
        // A matching number spares making the text. Differing numbers decide nothing yet, as both
        // may have the same text.
        if (groups_[i].numberKnown && numberOf(groups_[i], type, bits) &&
            type == groups_[i].numberType && bits == groups_[i].numberBits)
            continue;
        const std::string value = groupValue(groups_[i]);
        // Equal bytes are the same group either way; only a change needs the text compared.
        const bool same = value == groups_[i].value || (groups_[i].header->CaseInsensitiveCompare &&
                                                        core::sameText(value, groups_[i].value));
        if (same)
            continue;
        report_.DataPrior();  // the footers show the last record of the old group
        outputGroupFooters(i);
        // Back on the record that starts the new group, which the headers read and output.
        report_.DataNext();
        outputGroupHeaders(i);
        return;
    }
    outputMasterRecord();
    report_.DataNext();
}

// Accumulate runs after the band's output and before the data moves on, for the master and for
// each detail record alike. A master record without details gets neither detail header nor footer.
void ReportFill::outputMasterRecord() {
    outputBand(masterBand_, nullptr);
    parser_->Accumulate(0);
    if (!detailDataSet_)
        return;
    detailDataSet_->first();
    if (detailDataSet_->isEmpty())
        return;
    outputBand(detailHeader_, nullptr);
    while (!detailDataSet_->eof()) {
        outputBand(detailData_, nullptr);
        if (cancelled())
            return;
        showProgress();
        parser_->Accumulate(1);
        detailDataSet_->next();
    }
    outputBand(detailFooter_, nullptr);
}

// Remembers each band's template range, asked for once in the fill, so a range changed later is
// not noticed. Rows 5 to 7 give a height of 3. A copy is returned, since places_ can grow.
ReportFill::BandPlace ReportFill::placeOf(TEXLReportBand* band) {
    for (const BandPlace& place : places_)
        if (place.band == band) return place;
    BandPlace place{band};
    if (band->HasRange()) {
        place.top = band->GetRangeTop();
        place.left = band->GetRangeLeft();
        place.height = band->GetRangeBottom() - place.top + 1;
        place.width = band->GetRangeRight() - place.left + 1;
    }
    places_.push_back(place);
    return place;
}

// Outputs one copy of the band at nextRow_ and moves nextRow_ below it. A null band or one without
// height does nothing, so callers pass optional bands straight in.
void ReportFill::outputBand(TEXLReportBand* band, TEXLReportBand* parent) {
    if (!band) return;
    const BandPlace place = placeOf(band);
    if (place.height <= 0) return;
    const int top = place.top, left = place.left, height = place.height, width = place.width;
    if (nextRow_ + height > report_.RowLimit)
        rowLimitExceeded();
    if (writer_ && !copyManager_->HasLook(band))
        writer_->wait();  // the band's look is copied into the workbook the writer is filling
    // Announced before its rows are added, because adding one may flush the block, and the flush
    // takes the outputs announced so far.
    copyManager_->BandOutput(band, parent);
    for (int k = 0; k < height; ++k)
        addRow(band, parent, left, top + k, width, nextRow_ + k);
    parser_->AddOutputRow(band, parent, nextRow_);
    outputRows_[band].push_back(nextRow_);
    nextRow_ += height;
    // A footer's totals are read by addRow above, so they can be reset only now.
    if (isFooterKind(band->BandType()))
        parser_->ResetTotals(band, parent);
}

// Works out once, for each template row, which cells are a lone field or hold totals. The plan
// used last is tried first, which suits a one-row band that repeats. The reference holds only
// until another plan is added.
const ReportFill::RowPlan& ReportFill::planOf(TEXLReportBandInfo& info, int templateRow,
                                              int firstColumn, int width) {
    if (lastPlan_ < plans_.size() && plans_[lastPlan_].info == &info &&
        plans_[lastPlan_].templateRow == templateRow)
        return plans_[lastPlan_];
    // If the search fails, lastPlan_ is left at the old size, which is the index of the plan
    // pushed below.
    for (lastPlan_ = 0; lastPlan_ < plans_.size(); ++lastPlan_)
        if (plans_[lastPlan_].info == &info && plans_[lastPlan_].templateRow == templateRow)
            return plans_[lastPlan_];
    RowPlan plan{&info, templateRow, {}, {}};
    for (int i = 1; i <= width; ++i) {
        const int column = firstColumn + i - 1;
        plan.fields.push_back(info.LoneField(templateRow, column));
        plan.totals.push_back(info.HasLoneTotal(templateRow, column) ? kLoneTotal
                              : info.HasTotals(templateRow, column)  ? kTotals
                                                                     : 0);
    }
    plans_.push_back(std::move(plan));
    return plans_[lastPlan_];
}

// Starts from a fresh Cell, so nothing of an earlier block's row survives. The type is set last: a
// null or an empty text returns before it, and the cell stays Null.
void ReportFill::putValue(Block& block, Cell& cell, const data::FieldRead& value, bool field) {
    cell = Cell();
    cell.field = field;
    switch (value.type) {
        case core::VariantType::Null:
            return;
        case core::VariantType::Text:
            if (value.text.empty()) return;  // an empty text is no value
            [[fallthrough]];
        case core::VariantType::Bytes:
            cell.text = std::uint32_t(block.texts.size());
            cell.length = std::uint32_t(value.text.size());
            block.texts.append(value.text);
            break;
        case core::VariantType::Boolean:
            cell.boolean = value.boolean;
            break;
        case core::VariantType::Integer:
        case core::VariantType::Currency:
            cell.integer = value.integer;
            break;
        case core::VariantType::Float:
        case core::VariantType::DateTime:
            cell.real = value.real;
            break;
    }
    cell.type = value.type;
}

// Brings a Variant into the same form as a direct field read, so that putValue alone decides the
// storage. The views taken here are copied into the block before value goes away.
void ReportFill::putVariant(Block& block, Cell& cell, const core::Variant& value, bool field) {
    data::FieldRead read;
    read.type = value.type();
    switch (read.type) {
        case core::VariantType::Boolean:
            read.boolean = *value.get<bool>();
            break;
        case core::VariantType::Integer:
            read.integer = *value.get<std::int64_t>();
            break;
        case core::VariantType::Currency:
            read.integer = value.get<core::Currency>()->scaled();
            break;
        case core::VariantType::Float:
            read.real = *value.get<double>();
            break;
        case core::VariantType::DateTime:
            read.real = value.get<core::DateTime>()->serial();
            break;
        case core::VariantType::Text:
            read.text = *value.get<std::string>();
            break;
        case core::VariantType::Bytes: {
            const core::Bytes& bytes = *value.get<core::Bytes>();
            read.text = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            break;
        }
        case core::VariantType::Null:
            break;
    }
    putValue(block, cell, read, field);
}

// The type is Text as for other characters, while formula tells writeRow to store them as they are
// and formatBlock to show them in local form.
void ReportFill::putFormula(Block& block, Cell& cell, std::string_view formula) {
    cell = Cell();
    cell.type = core::VariantType::Text;
    cell.total = true;
    cell.formula = true;
    cell.text = std::uint32_t(block.texts.size());
    cell.length = std::uint32_t(formula.size());
    block.texts.append(formula);
}

void ReportFill::cacheTotal(Cell& cell, const TEXLReportAccField& total) const {
    // Unless a handler has changed a cell it may sum.
    if (handlerChangedValues_) return;
    // Without a result the cell keeps cached false, and the formula is written with an empty
    // value.
    const std::optional<double> value = total.FormulaResult();
    if (!value) return;
    cell.cached = true;
    cell.cachedValue = *value;
}

// Parses the text on the reading side and leaves the result in typedTexts, keeping the characters
// for the writer as well. On a parse error typedAhead stays false.
void ReportFill::typeAhead(Block& block, Cell& cell, std::size_t column) {
    const std::string_view text = block.textOf(cell);
    if (column >= lastTyped_.size()) lastTyped_.resize(column + 1);
    LastTyped& last = lastTyped_[column];
    // A band's fixed texts come again and again in the same column: typed once.
    if (!last.valid || last.source != text) {
        last.valid = false;
        try {
            last.typed = std::make_shared<const sheet::TypedInput>(
                sheet::typeLocalInput(text, report_.Locale(), report_.FunctionNames()));
        } catch (const std::exception&) {
            return;  // typed again when written, which reports the error where it always did
        }
        last.source.assign(text);
        last.valid = true;
    }
    cell.typedAhead = true;
    cell.integer = std::int64_t(block.typedTexts.size());
    block.typedTexts.push_back(last.typed);
}

// Buffers one report row. A column gets a lone field's value read directly, a lone total's ready
// formula, or the cell's assembled text; when OnSetCellValue is asked, it sees the value first and
// may replace it. Columns right of the band, up to the report's width, are null unless the handler
// fills them.
void ReportFill::addRow(TEXLReportBand* band, TEXLReportBand* parent, int firstColumn,
                        int templateRow, int width, int reportRow) {
    if (block_->rows == blockRows_) flushRows();
    // A cancelled flush on one thread leaves the block full, so a row added now would run past its
    // cells.
    if (cancelled())
        return;
    Block& block = *block_;
    const int n = block.rows++;
    Cell* row = &block.cells[std::size_t(n) * std::size_t(columnCount_)];
    TEXLReportBandInfo& info = parser_->BandInfoOf(band, parent);
    const RowPlan& plan = planOf(info, templateRow, firstColumn, width);
    // A row the report's handler leaves alone is filled as without one.
    const bool asked =
        report_.OnSetCellValue && (!report_.OnSetCellValueWanted ||
                                   report_.OnSetCellValueWanted(report_, *band, templateRow));
    for (int i = 1; i <= columnCount_; ++i) {
        Cell& cell = row[i - 1];
        data::Field* field = i <= width ? plan.fields[std::size_t(i - 1)] : nullptr;
        bool fieldValue = field != nullptr;
        if (field && !asked) {
            data::FieldRead read;
            // The field cannot be read directly, so its Variant is taken, with the same rule for
            // empty values.
            if (!field->read(read)) {
                core::Variant value = field->value();
                if (!hasText(value)) value = core::Variant();
                putVariant(block, cell, value, true);
                continue;
            }
            // A value whose text is empty leaves its cell as the template made it.
            if (read.type == core::VariantType::Bytes && read.text.empty())
                read.type = core::VariantType::Null;
            putValue(block, cell, read, true);
            continue;
        }
        // A total's formula is made in the form the sheet stores, once, not typed from its text.
        if (!field && !asked && i <= width && plan.totals[std::size_t(i - 1)] == kLoneTotal) {
            const TEXLReportAccField* total = info.GetLoneTotal(templateRow, firstColumn + i - 1);
            const std::string formula = total ? total->FormulaText(true) : std::string();
            // An empty formula falls through to the cell's text below.
            if (!formula.empty()) {
                putFormula(block, cell, formula);
                // Its value goes with it, unless a handler has changed a cell it may sum.
                cacheTotal(cell, *total);
                continue;
            }
        }
        core::Variant value;
        if (field) {
            value = field->value();
        } else if (i <= width) {
            std::string text = info.GetCellText(templateRow, firstColumn + i - 1, reportRow);
            if (!text.empty()) value = core::Variant(std::move(text));
        }
        if (asked) {
            if (fieldValue && hasText(value)) {
                // The handler sees the text, as the report's locale writes it; a text it leaves
                // alone is still written from the value.
                const std::string text = value.toString(report_.Locale());
                core::Variant given(text);
                report_.OnSetCellValue(report_, *band, templateRow, reportRow, i, given);
                if (const std::string* after = given.get<std::string>(); !after || *after != text) {
                    value = std::move(given);
                    fieldValue = false;
                    // Stays set for later rows: a total written after this may sum the cell, so
                    // cacheTotal stops storing values.
                    handlerChangedValues_ = true;
                }
            } else {
                if (!hasText(value)) value = core::Variant();
                const core::Variant before = value;
                report_.OnSetCellValue(report_, *band, templateRow, reportRow, i, value);
                if (!(value == before)) handlerChangedValues_ = true;
            }
            if (const std::string* text = value.get<std::string>(); text && text->empty())
                value = core::Variant();
        }
        const bool unchanged = !asked || !handlerChangedValues_;
        putVariant(block, cell, value, fieldValue);
        // Set after putVariant, which starts the cell afresh.
        cell.total = i <= width && plan.totals[std::size_t(i - 1)];
        // A lone total the handler was shown and left as it was.
        if (asked && unchanged && !field && cell.total && cell.type == core::VariantType::Text &&
            plan.totals[std::size_t(i - 1)] == kLoneTotal)
            if (const TEXLReportAccField* total =
                    info.GetLoneTotal(templateRow, firstColumn + i - 1))
                cacheTotal(cell, *total);
        if (!fieldValue && cell.type == core::VariantType::Text)
            typeAhead(block, cell, std::size_t(i - 1));
    }
    block.rowBand[std::size_t(n)] = band;
    block.rowTemplateRow[std::size_t(n)] = templateRow;
}

// Looks up a style's number format once and keeps the answer in textStyles_: -1 not asked yet, 0
// other, 1 text.
bool ReportFill::isTextFormatted(sheet::Worksheet& sheet, int row, int column) {
    // Most workbooks have no text format at all: then no cell needs its style looked up.
    const sheet::Workbook& book = sheet.workbook();
    if (!textFormatsExist(book)) return false;
    const sheet::StyleId style = sheet.style(row, column);
    if (style >= textStyles_.size()) textStyles_.resize(std::size_t(style) + 1, -1);
    if (textStyles_[style] < 0) textStyles_[style] = book.format(style).numberFormat == "@" ? 1 : 0;
    return textStyles_[style] == 1;
}

bool ReportFill::textFormatsExist(const sheet::Workbook& book) {
    // Goes on from the last format it saw, so each call looks only at formats added since; once a
    // text format is found the answer stays true.
    for (const std::size_t count = book.formatCount(); formatsSeen_ < count; ++formatsSeen_)
        if (book.format(sheet::StyleId(formatsSeen_)).numberFormat == "@") anyTextFormat_ = true;
    return anyTextFormat_;
}

sheet::QuickTyped ReportFill::typedOf(const Block& block, const Cell& cell) const {
    data::FieldRead value;
    value.type = cell.type;
    switch (cell.type) {
        case core::VariantType::Integer:
        case core::VariantType::Currency:
            value.integer = cell.integer;
            break;
        case core::VariantType::Float:
        case core::VariantType::DateTime:
            value.real = cell.real;
            break;
        case core::VariantType::Boolean:
            value.boolean = cell.boolean;
            break;
        case core::VariantType::Text:
        case core::VariantType::Bytes:
            value.text = block.textOf(cell);
            break;
        case core::VariantType::Null:
            break;
    }
    return sheet::typeLocalValue(value.type, value.integer, value.real, value.boolean, value.text,
                                 report_.Locale(), report_.FunctionNames());
}

// Writes one field value by its typed kind. `style` points to the format still to be set: once the
// format has been put on the cell ahead of time it points to noStyle, so it is not set twice.
void ReportFill::writeFieldValue(sheet::Worksheet& sheet, int row, int column, const Block& block,
                                 const Cell& cell, const std::optional<sheet::StyleId>& cellStyle,
                                 bool textFormats) {
    // The format is passed on as it is stored, not rebuilt: a rebuilt one is read back before
    // its parts are, which stalls the writing of every cell.
    static const std::optional<sheet::StyleId> noStyle;
    const std::optional<sheet::StyleId>* style = &cellStyle;
    // The cell's format, when it could be a text format, is set first and decides below.
    if (cellStyle && textFormats) {
        sheet.setStyle(row, column, *cellStyle);
        style = &noStyle;
    }
    // Typed here rather than while reading: the reading side is the busier one.
    const sheet::QuickTyped typed = typedOf(block, cell);
    // A cell formatted as text, or a value for which quick typing gave Empty, goes the longer way
    // through its local text.
    if (typed.kind == sheet::TypedInput::Kind::Empty ||
        (textFormats && isTextFormatted(sheet, row, column))) {
        if (*style) sheet.setStyle(row, column, **style);
        sheet.setFormulaLocal(row, column, block.valueOf(cell).toString(report_.Locale()),
                              report_.Locale(), report_.FunctionNames());
        return;
    }
    switch (typed.kind) {
        case sheet::TypedInput::Kind::Number:
            if (!typed.numberFormat.empty()) {  // a date: the cell's own format, else the locale's
                if (*style) sheet.setStyle(row, column, **style);
                sheet.setTypedLocal(
                    row, column, {},
                    {sheet::TypedInput::Kind::Number, typed.number, {}, typed.numberFormat});
                return;
            }
            sheet.setNumber(row, column, typed.number, *style);
            return;
        case sheet::TypedInput::Kind::Boolean:
            sheet.setBoolean(row, column, typed.number != 0, *style);
            return;
        default:
            sheet.setText(row, column, block.textOf(cell), *style);
            return;
    }
}

// Ends the current block: hands it to the writer, or writes and formats it here, and, unless
// cancelled, leaves block_ empty and ready to start at the next row.
void ReportFill::flushRows() {
    Block& block = *block_;
    if (block.rows == 0) return;
    if (block.firstRow + block.rows > report_.RowLimit) rowLimitExceeded();
    // Taken here on the reading side, so the writer gets the outputs with their block while new
    // ones are being announced.
    block.outputs = copyManager_->TakeOutputs();
    // Worked out before the block is handed over: hand() replaces block_, and the reference must
    // not be used after it.
    const int nextBlockRow = block.firstRow + block.rows;
    EXLReportSplProgress(nextRow_ - 1);
    EXLReportSplStatus(textbank::text(textbank::rstr_act_SectionsCopying));
    EXLReportSplStatus(textbank::text(textbank::rstr_act_DataWriting));
    if (twoStage_) {
        if (!writer_) writer_ = std::make_unique<Writer>(*this);
        writer_->hand(block_);
    } else {
        writeBlock(block);
        EXLReportSplProgress(nextRow_ - 1);
        if (cancelled(true)) return;
        formatBlock(block);
        block.clear(columnCount_);
    }
    block_->firstRow = nextBlockRow;
    EXLReportSplStatus(textbank::text(textbank::rstr_act_DataReading));
    EXLReportSplProgress(nextRow_ - 1);
}

// Rows and outputs are walked together in ascending order, done being the first row not yet
// written. For a block of rows 1 to 100 and a band of three rows at 100, begin is 99: row 100 is
// written with its look, rows 101 and 102 only get their look, and their values follow with the
// next block through a null look.
void ReportFill::writeBlock(Block& block) {
    // Each band output's rows get their look with their values; rows of an output that began
    // in the block before have theirs already, rows it has in the next block get it now.
    int done = 0;
    for (const TEXLReportCopyManager::Output& output : block.outputs) {
        const int begin = std::clamp(output.firstRow - block.firstRow, done, block.rows);
        writeRows(block, done, begin);
        for (int k = 0; k < output.rows; ++k) {
            const int n = output.firstRow - block.firstRow + k;
            if (n >= begin && n < block.rows)
                writeRow(block, n, &TEXLReportCopyManager::RowOf(output, k));
            else
                copyManager_->MakeRow(output, k);
        }
        // The merges of an output are made once, with the block it was announced in, even if its
        // last rows have no values yet.
        copyManager_->MakeMerges(output);
        done = std::clamp(output.firstRow + output.rows - block.firstRow, begin, block.rows);
    }
    writeRows(block, done, block.rows);
}

void ReportFill::writeRows(Block& block, int from, int to) {
    for (int n = from; n < to; ++n) writeRow(block, n, nullptr);
}

// Spreads a look's column and style pairs into a list indexed by column, slot 0 unused, and keeps
// it under the look's address, so a look must stay where it is during the fill. A null look has an
// entry of empty styles.
const std::vector<std::optional<sheet::StyleId>>& ReportFill::stylesByColumn(
    const TEXLReportCopyManager::RowLook* look) {
    for (const auto& [known, styles] : lookStyles_)
        if (known == look) return styles;
    std::vector<std::optional<sheet::StyleId>> styles(std::size_t(columnCount_) + 1);
    if (look)
        for (const auto& [column, style] : look->styles)
            if (column >= 1 && column <= columnCount_) styles[std::size_t(column)] = style;
    lookStyles_.emplace_back(look, std::move(styles));
    return lookStyles_.back().second;
}

// Writes the values and formats of one row, left to right. For a field's value the style is passed
// on to writeFieldValue; for other cells it is set first, since typing a text depends on the
// cell's format.
void ReportFill::writeRow(Block& block, int n, const TEXLReportCopyManager::RowLook* look) {
    sheet::Worksheet& sheet = *report_.ReportSheet();
    const core::FormatSettings& fs = report_.Locale();
    const sheet::FunctionNames& names = report_.FunctionNames();
    const int reportRow = block.firstRow + n;
    const Cell* row = &block.cells[std::size_t(n) * std::size_t(columnCount_)];
    static const std::vector<std::pair<int, sheet::StyleId>> noStyles;
    const auto& styles = look ? look->styles : noStyles;
    auto style = styles.begin();
    const std::vector<std::optional<sheet::StyleId>>& byColumn = stylesByColumn(look);
    const auto cachedOf = [](const Cell& cell) {
        return cell.cached ? sheet::CellValue(cell.cachedValue) : sheet::CellValue();
    };
    try {
        // Typing a value never makes a text format, so one look at the formats does a row.
        const bool textFormats = textFormatsExist(sheet.workbook());
        sheet.reserveCells(reportRow, columnCount_);
        for (int i = 1; i <= columnCount_; ++i) {
            // With the styles in ascending column order, setStyle is called here only for columns
            // left of the report; those equal to i are taken from byColumn, and those beyond the
            // last column follow after the loop.
            for (; style != styles.end() && style->first <= i; ++style)
                if (style->first != i) sheet.setStyle(reportRow, style->first, style->second);
            const std::optional<sheet::StyleId>& cellStyle = byColumn[std::size_t(i)];
            const Cell& cell = row[i - 1];
            if (cell.field && cell.type != core::VariantType::Null) {
                writeFieldValue(sheet, reportRow, i, block, cell, cellStyle, textFormats);
                continue;
            }
            if (cellStyle) sheet.setStyle(reportRow, i, *cellStyle);
            if (cell.type == core::VariantType::Null) continue;
            if (cell.formula) {
                sheet.setWellFormedFormula(reportRow, i, block.textOf(cell), cachedOf(cell));
            } else if (cell.type == core::VariantType::Text && cell.total) {
                // Typing keeps a text in a cell formatted as text, a total's formula too.
                sheet::TypedInput typedHere;
                // A text not typed ahead is typed here, and an error it raises again is caught
                // below and reported as a writing error.
                const sheet::TypedInput& typed =
                    cell.typedAhead
                        ? *block.typedTexts[std::size_t(cell.integer)]
                        : (typedHere = sheet::typeLocalInput(block.textOf(cell), fs, names));
                // Only a real formula bypasses the rule for text cells; a total inside plain text
                // is typed like other text.
                if (typed.kind == sheet::TypedInput::Kind::Formula)
                    sheet.setWellFormedFormula(reportRow, i, typed.text, cachedOf(cell));
                else
                    sheet.setTypedLocal(reportRow, i, block.textOf(cell), typed);
            } else if (cell.type == core::VariantType::Text && cell.typedAhead)
                sheet.setTypedLocal(reportRow, i, block.textOf(cell),
                                    *block.typedTexts[std::size_t(cell.integer)]);
            else if (cell.type == core::VariantType::Text)
                sheet.setFormulaLocal(reportRow, i, block.textOf(cell), fs, names);
            else
                sheet.setVariant(reportRow, i, block.valueOf(cell));
        }
        for (; style != styles.end(); ++style)
            sheet.setStyle(reportRow, style->first, style->second);
        if (look) TEXLReportCopyManager::MakeRowProperties(sheet, reportRow, *look);
    } catch (const std::exception& e) {
        // A std::exception from the row leaves as the engine's own error, with the original
        // message inside; on the writer's thread it reaches the reading side through hand() or
        // wait().
        throw EEXLReportError("Error writing report data to the Excel sheet: " +
                              exceptionMessage(e) + ". \nMaybe error in formula. ");
    }
}

// Asks OnFormatCellWanted once for each column of a band's template row and keeps the columns that
// want the handler, so the answer must not depend on the report row.
const std::vector<int>& ReportFill::formatColumnsOf(TEXLReportBand& band, int templateRow) {
    const auto matches = [&](const FormatPlan& plan) {
        return plan.band == &band && plan.templateRow == templateRow;
    };
    if (lastFormatPlan_ < formatPlans_.size() && matches(formatPlans_[lastFormatPlan_]))
        return formatPlans_[lastFormatPlan_].columns;
    for (lastFormatPlan_ = 0; lastFormatPlan_ < formatPlans_.size(); ++lastFormatPlan_)
        if (matches(formatPlans_[lastFormatPlan_])) return formatPlans_[lastFormatPlan_].columns;
    FormatPlan plan{&band, templateRow, {}};
    for (int j = 1; j <= columnCount_; ++j)
        if (!report_.OnFormatCellWanted ||
            report_.OnFormatCellWanted(report_, band, templateRow, j))
            plan.columns.push_back(j);
    formatPlans_.push_back(std::move(plan));
    return formatPlans_[lastFormatPlan_].columns;
}

namespace {
// One flag for each thread, so FormattingCell is true only on the thread that is running the
// handler.
thread_local bool formattingCell = false;
}  // namespace

bool TEXLReport::FormattingCell() {
    return formattingCell;
}

// Calls the handler after the whole block is written, so it can format over values that are in
// place.
void ReportFill::formatBlock(Block& block) {
    if (!report_.OnFormatCell) return;
    struct Formatting {
        Formatting() { formattingCell = true; }
        ~Formatting() { formattingCell = false; }
    } formatting;
    sheet::Worksheet& sheet = *report_.ReportSheet();
    const core::FormatSettings& fs = report_.Locale();
    std::string text;  // one buffer for every cell's text: no text is made for an empty cell
    for (int n = 0; n < block.rows; ++n) {
        TEXLReportBand& band = *block.rowBand[std::size_t(n)];
        const int templateRow = block.rowTemplateRow[std::size_t(n)];
        const Cell* row = &block.cells[std::size_t(n) * std::size_t(columnCount_)];
        for (const int j : formatColumnsOf(band, templateRow)) {
            const Cell& cell = row[j - 1];
            switch (cell.type) {  // as Variant::toString writes the value
                case core::VariantType::Null:
                    // An empty cell is passed to the handler too, with an empty text.
                    text.clear();
                    break;
                case core::VariantType::Text:
                case core::VariantType::Bytes:
                    // A total's formula as its cell's text was typed.
                    if (cell.formula)
                        text = "=" + englishFormulaToLocal(block.textOf(cell), fs,
                                                           report_.FunctionNames());
                    else
                        text.assign(block.textOf(cell));
                    break;
                case core::VariantType::Float:
                    text = core::FloatToStr(cell.real, fs);
                    break;
                default:
                    text = block.valueOf(cell).toString(fs);
                    break;
            }
            report_.OnFormatCell(report_, band, templateRow, block.firstRow + n, j, sheet, text);
        }
    }
}

void ReportFill::showProgress() {
    // One step for 50 rows: at nextRow_ 101 there are 100 rows and the step is 2. A tall band may
    // pass several steps and still causes one update.
    const int step = (nextRow_ - 1) / 50;
    if (step > progressStep_) {
        progressStep_ = step;
        EXLReportSplProgress(nextRow_ - 1);
    }
}

// Looks through the band's template cells for a field of a data set whose master source is the
// report's data set, and returns the first such set. Null when none is found, or when the band,
// its range or the report's data set is missing.
data::DataSet* ReportFill::findDetailDataSet(TEXLReportBand* band) {
    if (!band || !band->HasRange() || !report_.DataSet)
        return nullptr;
    sheet::Worksheet& sheet = *report_.TemplateSheet();
    TEXLReportFieldParser parser(report_.FieldSign);
    for (int row = band->GetRangeTop(); row <= band->GetRangeBottom(); ++row)
        for (int column = band->GetRangeLeft(); column <= band->GetRangeRight(); ++column) {
            parser.Parse(templateCellText(sheet, row, column, report_.Locale(), report_.FunctionNames()));
            for (int i = 0; i < parser.GetFieldCount(); ++i) {
                const FieldNameParts parts = EXLReportSplitFieldName(parser.GetFieldName(i));
                if (parts.dataSet.empty())
                    continue;
                data::DataSet* dataSet = nullptr;
                // A name with an owner is resolved by the report's callback, one without it among
                // the report's own data sets, kept under upper-case names.
                if (!parts.owner.empty())
                    dataSet = report_.FindDataSet ? report_.FindDataSet(parts.owner, parts.dataSet) : nullptr;
                else if (auto owned = report_.ownedDataSets_.find(core::upperCase(parts.dataSet));
                         owned != report_.ownedDataSets_.end())
                    dataSet = owned->second;
                if (dataSet && dataSet->masterSource() == report_.DataSet)
                    return dataSet;
            }
        }
    return nullptr;
}

// Creates Title, MasterData and Summary bands from the template's cells. Rows are scanned from the
// top: the first field of a row that belongs to the master set decides the row, a plain field
// making it a data row and a total the summary row, where the scan ends. Each band spans column A
// to the last used column.
void AutoCreateBands(TEXLReport& report) {
    sheet::Worksheet& sheet = *report.TemplateSheet();
    const auto used = sheet.usedRange();
    if (!used || used->lastRow == 0 || used->lastColumn == 0)
        return;
    const int lastRowOfSheet = used->lastRow;
    const int lastColumn = used->lastColumn;
    data::DataSet* master = report.DataSet;
    TEXLReportFieldParser parser(report.FieldSign);

    int firstData = 0, lastData = 0, summaryRow = 0, lastNonEmpty = 0, emptyRows = 0;
    for (int row = 1; row <= lastRowOfSheet; ++row) {
        bool rowEmpty = true;
        int emptyCells = 0;
        for (int column = 1; column <= lastColumn; ++column) {
            const std::string text =
                templateCellText(sheet, row, column, report.Locale(), report.FunctionNames());
            if (text.empty()) {
                // Five empty cells in a row end the row's scan, so a row that starts with five
                // empty cells counts as empty. Five empty rows end the sheet's scan in the same
                // way.
                if (++emptyCells == 5)
                    break;
                continue;
            }
            rowEmpty = false;
            emptyCells = 0;
            if (!master)
                continue;
            parser.Parse(text);
            bool decided = false;
            for (int i = 0; i < parser.GetFieldCount() && !decided; ++i) {
                const std::string& name = parser.GetFieldName(i);
                const auto dot = name.find('.');
                const bool matches = dot != std::string::npos
                                         ? core::sameText(name.substr(0, dot), master->name())
                                         : master->findField(name) != nullptr;
                if (!matches)
                    continue;
                decided = true;
                if (parser.GetFieldFunc(i) != TotalFunction::None) {
                    summaryRow = row;
                } else {
                    if (!firstData)
                        firstData = row;
                    // Rows between two data rows fall into the data band, since only its ends are
                    // kept.
                    lastData = row;
                }
            }
            if (decided)
                break;
        }
        if (rowEmpty) {
            if (++emptyRows == 5)
                break;
        } else {
            emptyRows = 0;
            lastNonEmpty = row;
        }
        if (summaryRow)
            break;
    }

    const std::string left = "A";
    const std::string right = sheet::columnName(lastColumn);
    const auto range = [&](int from, int to) {
        return left + std::to_string(from) + ":" + right + std::to_string(to);
    };
    TEXLReportBands& bands = report.Bands();
    if (!master) {
        if (lastNonEmpty > 0)
            bands.CreateBand(TEXLReportBandType::Title, range(1, lastNonEmpty));
        return;
    }
    // The title ends above the first data row, or above the summary row when there is no data row,
    // or else takes all filled rows. Data in row 1 gives 0 and no title.
    const int titleEnd = firstData ? firstData - 1 : (summaryRow ? summaryRow - 1 : lastNonEmpty);
    if (titleEnd > 0)
        bands.CreateBand(TEXLReportBandType::Title, range(1, titleEnd));
    if (firstData)
        bands.CreateBand(TEXLReportBandType::MasterData, range(firstData, lastData));
    // Whatever follows the data belongs to the summary. With data in rows 3 and 5 and a total in
    // row 7, the bands are Title 1 to 2, MasterData 3 to 5 and Summary 6 to 7.
    if (firstData && lastData < lastNonEmpty)
        summaryRow = lastData + 1;
    if (summaryRow)
        bands.CreateBand(TEXLReportBandType::Summary, range(summaryRow, lastNonEmpty));
}

}  // namespace reportengine
