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

#include "sheet/FormulaLocal.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/FormatSettings.h"
#include "core/OrderedPipeline.h"
#include "core/TextUtils.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace reportengine {

namespace {

bool isFooterKind(TEXLReportBandType type) {
    return type == TEXLReportBandType::DetailFooter || type == TEXLReportBandType::GroupFooter ||
           type == TEXLReportBandType::Summary;
}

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
    if (report.OnSetCellValue || report.OnFormatCell || report.OnGetFieldValue ||
        report.OnCalcFieldValue || report.OnDataFirst || report.OnDataNext || report.OnDataPrior ||
        report.OnDataEof)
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

// Buffered rows: what the reading side collected for one block of the sheet.
struct ReportFill::Block {
    std::vector<core::Variant> values;  // kBlockRows x columns, row-major
    // Per cell: the format settings of a field's value, nullptr for a text to type.
    std::vector<const core::FormatSettings*> valueFs;
    // Per cell with format settings: what typing the value's text gives, where that is known
    // without the text (decided while reading, so the writing side only writes).
    std::vector<sheet::QuickTyped> typed;
    std::vector<TEXLReportBand*> rowBand;
    std::vector<int> rowTemplateRow;
    std::vector<TEXLReportCopyManager::Output> outputs;  // band outputs to make with the rows
    int firstRow = 1;                                    // report row of the first one
    int rows = 0;

    Block(int rowCount, int columnCount)
        : values(std::size_t(rowCount) * std::size_t(columnCount)),
          valueFs(values.size(), nullptr),
          typed(values.size()),
          rowBand(std::size_t(rowCount)),
          rowTemplateRow(std::size_t(rowCount)) {}
    void clear(int columns) {
        std::fill(values.begin(), values.begin() + std::ptrdiff_t(rows) * columns, core::Variant());
        rows = 0;
        outputs.clear();
    }
};

// The second stage of the fill: writes the blocks handed to it in their order on a thread of
// its own while the reading side buffers the next ones, at most kAhead blocks ahead. Neither
// side spins: each sleeps until the other has handed over or finished a block.
class ReportFill::Writer {
public:
    static constexpr std::size_t kAhead = 4;

    explicit Writer(ReportFill& fill) : fill_(fill), thread_([this] { loop(); }) {}
    ~Writer() {
        {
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
                } catch (...) {
                    error = std::current_exception();
                }
            }
            block.clear(fill_.columnCount_);
            lock.lock();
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

ReportFill::ReportFill(TEXLReport& report)
    : report_(report), showWindow_(report.Options.has(TEXLReportOption::ShowProgress)) {
    TEXLReportBands& bands = report.Bands();
    for (int i = 0; i < bands.GetCount(); ++i) {
        auto* band = bands.GetItem(i);
        if (band->BandType() != TEXLReportBandType::GroupHeader)
            continue;
        auto* header = static_cast<TEXLReportGroupHeaderBand*>(band);
        TEXLReportBand* footer = header->Footer();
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

    copyManager_ = std::make_unique<TEXLReportCopyManager>(bands, sheet, *report.TemplateSheet());
    twoStage_ = !hasFillEvents(report, bands) && core::availableCores() > 1;
    // Nothing watches where the blocks end in two stages: smaller ones keep both busy.
    blockRows_ = twoStage_ ? kHandOffRows : kBlockRows;
    block_ = std::make_unique<Block>(blockRows_, columnCount_);
}

ReportFill::~ReportFill() = default;

bool ReportFill::run() {
    // The writer has finished with the sheet however the fill ends.
    struct WriterEnd {
        std::unique_ptr<Writer>& writer;
        ~WriterEnd() { writer.reset(); }
    } writerEnd{writer_};
    const auto fill = [this] {
        const bool done = outputBands();
        if (writer_ && done) writer_->wait();
        return done;
    };
    if (!showWindow_) return fill();
    return EXLReportSplExecute(report_.Title, fill);
}

bool ReportFill::cancelled() {
    if (!cancelled_ && showWindow_)
        cancelled_ = EXLReportSplCancelled();
    return cancelled_;
}

void ReportFill::rowLimitExceeded() const {
    throw EEXLReportError("Too many lines in the report. Max available number is " +
                          std::to_string(report_.RowLimit) + ". ");
}

bool ReportFill::outputBands() {
    TEXLReportBands& bands = report_.Bands();
    outputBand(bands.GetNotEmptyBand(TEXLReportBandType::Title), nullptr);
    if (cancelled())
        return false;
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
        if (cancelled())
            return false;
    }
    outputBand(bands.GetNotEmptyBand(TEXLReportBandType::Summary), nullptr);
    if (!cancelled())
        flushRows();
    return !cancelled();
}

std::string ReportFill::groupValue(GroupLevel& level) {
    const std::string fieldName = core::trim(level.header->FieldName);
    if (!fieldName.empty()) {
        if (!report_.DataSet)
            return {};
        if (!level.field)
            level.field = &report_.DataSet->fieldByName(fieldName);
        return level.field->asString();
    }
    std::string value;
    if (level.header->OnCalcExpression)
        level.header->OnCalcExpression(*level.header, value);
    return value;
}

void ReportFill::outputGroupHeaders(std::size_t from) {
    for (std::size_t i = from; i < groups_.size(); ++i) {
        groups_[i].value = groupValue(groups_[i]);
        outputBand(groups_[i].header, nullptr);
    }
    outputMasterRecord();
    report_.DataNext();
}

void ReportFill::outputGroupFooters(std::size_t downTo) {
    for (std::size_t i = groups_.size(); i-- > downTo;)
        if (groups_[i].footer)
            outputBand(groups_[i].footer, groups_[i].header);
}

void ReportFill::checkGroups() {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const std::string value = groupValue(groups_[i]);
        const bool same = groups_[i].header->CaseInsensitiveCompare
                              ? core::sameText(value, groups_[i].value)
                              : value == groups_[i].value;
        if (same)
            continue;
        report_.DataPrior();  // the footers show the last record of the old group
        outputGroupFooters(i);
        report_.DataNext();
        outputGroupHeaders(i);
        return;
    }
    outputMasterRecord();
    report_.DataNext();
}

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

void ReportFill::outputBand(TEXLReportBand* band, TEXLReportBand* parent) {
    if (!band) return;
    const BandPlace place = placeOf(band);
    if (place.height <= 0) return;
    const int top = place.top, left = place.left, height = place.height, width = place.width;
    if (nextRow_ + height > report_.RowLimit)
        rowLimitExceeded();
    if (writer_ && !copyManager_->HasLook(band))
        writer_->wait();  // the band's look is copied into the workbook the writer is filling
    copyManager_->BandOutput(band, parent);
    for (int k = 0; k < height; ++k)
        addRow(band, parent, left, top + k, width, nextRow_ + k);
    parser_->AddOutputRow(band, parent, nextRow_);
    nextRow_ += height;
    if (isFooterKind(band->BandType()))
        parser_->ResetTotals(band, parent);
}

void ReportFill::addRow(TEXLReportBand* band, TEXLReportBand* parent, int firstColumn,
                        int templateRow, int width, int reportRow) {
    if (block_->rows == blockRows_) flushRows();
    if (cancelled())
        return;
    Block& block = *block_;
    const int n = block.rows++;
    const std::size_t start = std::size_t(n) * std::size_t(columnCount_);
    core::Variant* row = &block.values[start];
    const core::FormatSettings** rowFs = &block.valueFs[start];
    sheet::QuickTyped* rowTyped = &block.typed[start];
    TEXLReportBandInfo& info = parser_->BandInfoOf(band, parent);
    for (int i = 1; i <= columnCount_; ++i) {
        core::Variant value;
        const core::FormatSettings* valueFs = nullptr;
        if (i <= width) {
            const int column = firstColumn + i - 1;
            if (data::Field* field = info.LoneField(templateRow, column)) {
                value = field->value();
                valueFs = &field->dataSet().formatSettings();
                if (!hasText(value)) value = core::Variant();
            } else {
                std::string text = info.GetCellText(templateRow, column, reportRow);
                if (!text.empty()) value = core::Variant(std::move(text));
            }
        }
        if (report_.OnSetCellValue) {
            if (valueFs && !value.isNull()) {
                // The handler sees the text; a text it leaves alone is still written from the
                // value.
                const std::string text = value.toString(*valueFs);
                core::Variant given(text);
                report_.OnSetCellValue(report_, *band, templateRow, reportRow, i, given);
                if (const std::string* after = given.get<std::string>(); !after || *after != text) {
                    value = std::move(given);
                    valueFs = nullptr;
                }
            } else {
                report_.OnSetCellValue(report_, *band, templateRow, reportRow, i, value);
            }
            if (const std::string* text = value.get<std::string>(); text && text->empty())
                value = core::Variant();
        }
        rowTyped[i - 1] =
            valueFs && !value.isNull()
                ? sheet::typeLocalValue(value, *valueFs, report_.Locale(), report_.FunctionNames())
                : sheet::QuickTyped{};
        row[i - 1] = std::move(value);
        rowFs[i - 1] = valueFs;
    }
    block.rowBand[std::size_t(n)] = band;
    block.rowTemplateRow[std::size_t(n)] = templateRow;
}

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
    for (const std::size_t count = book.formatCount(); formatsSeen_ < count; ++formatsSeen_)
        if (book.format(sheet::StyleId(formatsSeen_)).numberFormat == "@") anyTextFormat_ = true;
    return anyTextFormat_;
}

void ReportFill::writeFieldValue(sheet::Worksheet& sheet, int row, int column,
                                 const core::Variant& value, const core::FormatSettings& valueFs,
                                 const sheet::QuickTyped& typed,
                                 std::optional<sheet::StyleId> style) {
    // The cell's format, when it could be a text format, is set first and decides below.
    if (style && textFormatsExist(sheet.workbook())) {
        sheet.setStyle(row, column, *style);
        style.reset();
    }
    const core::FormatSettings& fs = report_.Locale();
    const sheet::FunctionNames& names = report_.FunctionNames();
    if (typed.kind == sheet::TypedInput::Kind::Empty || isTextFormatted(sheet, row, column)) {
        if (style) sheet.setStyle(row, column, *style);
        sheet.setFormulaLocal(row, column, value.toString(valueFs), fs, names);
        return;
    }
    switch (typed.kind) {
        case sheet::TypedInput::Kind::Number:
            sheet.setNumber(row, column, typed.number, style);
            return;
        case sheet::TypedInput::Kind::Boolean:
            sheet.setBoolean(row, column, typed.number != 0, style);
            return;
        default:
            sheet.setText(row, column, *value.get<std::string>(), style);
            return;
    }
}

void ReportFill::flushRows() {
    Block& block = *block_;
    if (block.rows == 0) return;
    if (block.firstRow + block.rows > report_.RowLimit) rowLimitExceeded();
    block.outputs = copyManager_->TakeOutputs();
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
        if (cancelled()) return;
        formatBlock(block);
        block.clear(columnCount_);
    }
    block_->firstRow = nextBlockRow;
    EXLReportSplStatus(textbank::text(textbank::rstr_act_DataReading));
    EXLReportSplProgress(nextRow_ - 1);
}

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
        copyManager_->MakeMerges(output);
        done = std::clamp(output.firstRow + output.rows - block.firstRow, begin, block.rows);
    }
    writeRows(block, done, block.rows);
}

void ReportFill::writeRows(Block& block, int from, int to) {
    for (int n = from; n < to; ++n) writeRow(block, n, nullptr);
}

void ReportFill::writeRow(Block& block, int n, const TEXLReportCopyManager::RowLook* look) {
    sheet::Worksheet& sheet = *report_.ReportSheet();
    const core::FormatSettings& fs = report_.Locale();
    const sheet::FunctionNames& names = report_.FunctionNames();
    const int reportRow = block.firstRow + n;
    const std::size_t start = std::size_t(n) * std::size_t(columnCount_);
    const core::Variant* row = &block.values[start];
    const core::FormatSettings* const* rowFs = &block.valueFs[start];
    const sheet::QuickTyped* rowTyped = &block.typed[start];
    static const std::vector<std::pair<int, sheet::StyleId>> noStyles;
    const auto& styles = look ? look->styles : noStyles;
    auto style = styles.begin();
    try {
        for (int i = 1; i <= columnCount_; ++i) {
            std::optional<sheet::StyleId> cellStyle;
            for (; style != styles.end() && style->first <= i; ++style)
                if (style->first == i)
                    cellStyle = style->second;
                else
                    sheet.setStyle(reportRow, style->first, style->second);
            const core::Variant& value = row[i - 1];
            if (rowFs[i - 1] && !value.isNull()) {
                writeFieldValue(sheet, reportRow, i, value, *rowFs[i - 1], rowTyped[i - 1],
                                cellStyle);
                continue;
            }
            if (cellStyle) sheet.setStyle(reportRow, i, *cellStyle);
            if (value.isNull()) continue;
            if (const std::string* text = value.get<std::string>())
                sheet.setFormulaLocal(reportRow, i, *text, fs, names);
            else
                sheet.setVariant(reportRow, i, value);
        }
        for (; style != styles.end(); ++style)
            sheet.setStyle(reportRow, style->first, style->second);
        if (look && look->height >= 0) sheet.setRowHeight(reportRow, look->height);
    } catch (const std::exception& e) {
        throw EEXLReportError("Error writing report data to the Excel sheet: " +
                              exceptionMessage(e) + ". \nMaybe error in formula. ");
    }
}

void ReportFill::formatBlock(Block& block) {
    if (!report_.OnFormatCell) return;
    sheet::Worksheet& sheet = *report_.ReportSheet();
    const core::FormatSettings& fs = report_.Locale();
    for (int n = 0; n < block.rows; ++n)
        for (int j = 1; j <= columnCount_; ++j) {
            const std::size_t k = std::size_t(n) * std::size_t(columnCount_) + std::size_t(j - 1);
            report_.OnFormatCell(
                report_, *block.rowBand[std::size_t(n)], block.rowTemplateRow[std::size_t(n)],
                block.firstRow + n, j, sheet,
                block.values[k].toString(block.valueFs[k] ? *block.valueFs[k] : fs));
        }
}

void ReportFill::showProgress() {
    const int step = (nextRow_ - 1) / 50;
    if (step > progressStep_) {
        progressStep_ = step;
        EXLReportSplProgress(nextRow_ - 1);
    }
}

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
    const int titleEnd = firstData ? firstData - 1 : (summaryRow ? summaryRow - 1 : lastNonEmpty);
    if (titleEnd > 0)
        bands.CreateBand(TEXLReportBandType::Title, range(1, titleEnd));
    if (firstData)
        bands.CreateBand(TEXLReportBandType::MasterData, range(firstData, lastData));
    if (firstData && lastData < lastNonEmpty)
        summaryRow = lastData + 1;
    if (summaryRow)
        bands.CreateBand(TEXLReportBandType::Summary, range(summaryRow, lastNonEmpty));
}

}  // namespace reportengine
