/*
 * Turns the template cells of one band into output text and keeps the totals shown in them. The
 * constructor checks the range, sorts its cells into static texts and parsed cells, and registers
 * one accumulator per distinct total. During output, Accumulate takes in records, AddOutputRow
 * notes where the band was written, and ResetTotals begins the next group. A total is written as a
 * number or as a formula over the recorded rows of its source band, so those rows must be noted
 * before its text is requested and the text taken before the reset.
 */
#include "reportengine/TEXLReportBandInfo.h"

#include "reportengine/EXLReportError.h"
#include "reportengine/EXLReportProc.h"
#include "reportengine/TEXLReport.h"
#include "reportengine/TEXLReportBand.h"
#include "reportengine/TEXLReportCellParser.h"
#include "reportengine/TEXLReportTemplParser.h"
#include "reportengine/TemplateCellText.h"

#include "data/DataSet.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"

#include <cmath>

namespace reportengine {

namespace {

// Arguments of one function call, and calls of one formula.
constexpr std::size_t kMaxAreas = 30;

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += separator;
        text += items[i];
    }
    return text;
}

// Whether a field's values are written as numbers that the totals' functions take.
bool isNumber(data::FieldType type) {
    return type == data::FieldType::Integer || type == data::FieldType::LargeInt ||
           type == data::FieldType::Float || type == data::FieldType::Currency;
}

}  // namespace

// ---- accumulators -----------------------------------------------------------------------

void TEXLReportAccField::Accumulate() {
    // TEXLReportBandInfo::Accumulate raises the count before calling this, so n includes the
    // current record and is 1 for the first one after a reset.
    const int n = Level == 0 ? owner_.MasterCount() : owner_.DetailCount();
    long double v = 0;
    if (Field) {
        // What the cell of this value holds, for the formula's result.
        ++seen_;
        const bool text = Field->type() == data::FieldType::String;
        if (text ? !Field->asString().empty() : !Field->isNull()) ++filled_;
        if (isNumber(Field->type()) && !Field->isNull()) {
            const long double value = owner_.Parser().RecordValueAt(ValueSlot);
            // One infinite or NaN value makes FormulaResult give up until the next reset.
            if (!std::isfinite(double(value))) notFinite_ = true;
            filledSum_ += value;
            // filled_ was raised just above, so 1 means this is the first number and it sets both
            // extremes.
            if (filled_ == 1 || value < filledMin_) filledMin_ = value;
            if (filled_ == 1 || value > filledMax_) filledMax_ = value;
        }
    }
    // Count needs no value, so nothing is fetched for it. A total without a data set field asks
    // the report by name, where null or blank text counts as 0.
    if (Function != TotalFunction::Count) {
        if (Field) {
            v = owner_.Parser().RecordValueAt(ValueSlot);
        } else {
            TEXLReport& report = owner_.Parser().Report();
            const core::Variant given = report.GetFieldValue(Name);
            if (!given.isNull() &&
                !(given.type() == core::VariantType::Text && core::trim(given.toString()).empty()))
                v = given.toDouble(report.Locale());
        }
    }
    switch (Function) {
        case TotalFunction::Sum:
            Value += v;
            break;
        case TotalFunction::Avg:
            // Running mean without a stored sum: 4 gives (4 + 0) / 1 = 4, then 8 gives (8 + 1 * 4)
            // / 2 = 6.
            Value = (v + (n - 1) * Value) / n;
            break;
        case TotalFunction::Max:
            // The first record replaces the initial 0, otherwise a group holding only negative
            // values would show 0 as its maximum.
            if (n == 1 || v > Value) Value = v;
            break;
        case TotalFunction::Min:
            if (n == 1 || v < Value) Value = v;
            break;
        case TotalFunction::Count:
            // Counts records including those with a null field, unlike filled_.
            Value = n;
            break;
        case TotalFunction::None:
            break;
    }
}

void TEXLReportAccField::Reset() {
    Value = 0;
    filled_ = filledSum_ = filledMin_ = filledMax_ = seen_ = 0;
    notFinite_ = false;
    if (FormulaSource && !FormulaSource->Runs().empty()) {
        // The next formula starts with the first output after the current one.
        FirstRun = int(FormulaSource->Runs().size()) - 1;
        Skip = FormulaSource->Runs().back().extra + 1;
    }
}

// The number stands in wherever no formula can be formed: no source band, no output rows since the
// last reset, or a formula that is too long.
std::string TEXLReportAccField::GetText() const {
    std::string formula = FormulaText();
    return formula.empty() ? NumberText() : formula;
}

std::string TEXLReportAccField::FormulaText(bool stored) const {
    if (!FormulaSource)
        return {};
    return FormulaSource->GetBandRange(RowOffset, Column, Skip, FirstRun, FormulaFunction,
                                       CountsTexts, stored);
}

// Predicts what the spreadsheet would calculate for the formula, which can differ from Value
// because functions pass over empty cells. Returns nothing where the result cannot be told from
// the figures kept here.
std::optional<double> TEXLReportAccField::FormulaResult() const {
    if (!FormulaSource || !Field || notFinite_) return std::nullopt;
    const data::FieldType type = Field->type();
    const bool number = isNumber(type);
    // Over footers' totals, each footer shows its total as a formula or, too long for one, as
    // its Value: the two agree when every record filled its cell.
    const TEXLReportBandType source = FormulaSource->Band().BandType();
    // Data bands show the records themselves; a source of another type shows totals already formed
    // from them.
    const bool overFooters =
        source != TEXLReportBandType::MasterData && source != TEXLReportBandType::DetailData;
    const bool allFilled = filled_ == seen_;
    switch (Function) {
        case TotalFunction::Sum:
            // Sums pass the inline accumulation by: an empty cell adds the 0 a null adds.
            if (number && FormulaFunction == TotalFunction::Sum) return double(Value);
            break;
        case TotalFunction::Count:
            // COUNT over numbers, COUNTA over texts: the cells that hold a value.
            if (!number && type != data::FieldType::String) break;
            // Of three records with one null, a formula over data cells counts 2 while Value is 3.
            // Over footers' totals the answer is known only when no cell was empty.
            if (!overFooters) return double(filled_);
            if (allFilled) return double(Value);
            break;
        case TotalFunction::Avg:
            // AVERAGE of no value is an error.
            if (number && filled_ > 0) return double(filledSum_ / filled_);
            break;
        case TotalFunction::Min:
        case TotalFunction::Max:
            if (!number) break;
            if (!overFooters) {
                // MIN and MAX of no value are 0.
                if (filled_ == 0) return 0.0;
                // Value cannot serve here, since it has taken nulls in as 0.
                return double(Function == TotalFunction::Min ? filledMin_ : filledMax_);
            }
            if (allFilled) return double(Value);
            break;
        case TotalFunction::None:
            break;
    }
    return std::nullopt;
}

std::string TEXLReportAccField::NumberText() const {
    return core::FloatToStr(double(Value), owner_.Parser().Report().Locale());
}

// ---- band information -------------------------------------------------------------------

TEXLReportBandInfo::TEXLReportBandInfo(TEXLReportTemplParser& parser, TEXLReportBand& band,
                                       TEXLReportBand* headerBand, int level)
    : parser_(parser), band_(band), headerBand_(headerBand), level_(level) {
    const std::string name = band.GetDisplayName();
    const std::string range = core::trim(band.Range());
    if (range.empty())
        throw EEXLReportTemplParserError("Property Range of band " + name + " is empty.");
    const std::string wrong = "Band " + name + ". Wrong Range value: \"" + band.Range() + "\". ";

    // A range of several areas ("A1:B2,D1:E2") cannot be output as one band.
    int areas = 1;
    for (char c : range)
        if (c == ',')
            ++areas;
    // Each part is parsed before the number of areas is judged, so a malformed part is reported as
    // a wrong value even in a list of several.
    for (std::size_t start = 0;;) {
        const auto comma = range.find(',', start);
        const std::string area = range.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        try {
            sheet::Range::parse(core::trim(area));
        } catch (const std::exception& e) {
            throw EEXLReportError(wrong + "\n" + exceptionMessage(e));
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (areas != 1)
        throw EEXLReportError("Band " + name + ", range " + band.Range() +
                              ". Inadmissible range area count (" + std::to_string(areas) + "). ");

    const std::string firstCell = EXLReportGetRangeFirst(range);
    const std::string lastCell = EXLReportGetRangeLast(range);
    firstColumn_ = EXLReportGetRangeColumn(firstCell);
    firstRow_ = EXLReportGetRangeRow(firstCell);
    const int lastColumn = EXLReportGetRangeColumn(lastCell);
    const int lastRow = EXLReportGetRangeRow(lastCell);
    // A last cell left of or above the first would make the width or height less than 1.
    if (lastColumn < firstColumn_ || lastRow < firstRow_)
        throw EEXLReportError(wrong);
    height_ = lastRow - firstRow_ + 1;
    width_ = lastColumn - firstColumn_ + 1;

    TEXLReport& report = parser.Report();
    TEXLReportFieldParser cell(report.FieldSign);
    // Cells are stored row by row, one entry each, so that (row offset) * width_ + (column offset)
    // finds an entry later. Skipping a cell would shift all that follow.
    cells_.reserve(std::size_t(height_) * std::size_t(width_));
    for (int row = firstRow_; row <= lastRow; ++row) {
        for (int column = firstColumn_; column <= lastColumn; ++column) {
            std::string text = templateCellText(parser.TemplateSheet(), row, column,
                                                report.Locale(), report.FunctionNames());
            // Output starts in column A, so the band's references move left with it.
            if (firstColumn_ != 1)
                text = EXLReportShiftFormula(text, 0, 1 - firstColumn_, report.FieldSign);
            cell.Parse(text);
            if (cell.GetFieldCount() == 0) {
                // Entries from 0 upwards index staticTexts_; negative ones stand for parsers_.
                cells_.push_back(int(staticTexts_.size()));
                staticTexts_.push_back(cell.BuildText());
                continue;
            }
            auto parserOfCell = std::make_unique<TEXLReportCellParser>(*this, column, row, cell);
            // Parsers 0 and 1 become -1 and -2, which keeps parser 0 distinct from static text 0;
            // -entry - 1 reverses this. The size must be read before the parser is added below.
            cells_.push_back(-int(parsers_.size()) - 1);
            if (parserOfCell->LevelSet() != 0) {
                // Bit 0 stands for master totals and bit 1 for detail totals; Accumulate tests
                // them to skip levels without any.
                levelSet_ |= parserOfCell->LevelSet();
                addAccumulators(*parserOfCell);
            }
            parsers_.push_back(std::move(parserOfCell));
        }
    }
}

TEXLReportBandInfo::~TEXLReportBandInfo() = default;

// Cells that show the same total share one accumulator. Data set, function and name, ignoring
// case, decide whether two totals are the same.
void TEXLReportBandInfo::addAccumulators(TEXLReportCellParser& cell) {
    TEXLReport& report = parser_.Report();
    for (int i = 0; i < cell.GetFieldCount(); ++i) {
        const int level = cell.GetFieldLevel(i);
        // A negative level marks a field that needs no accumulator.
        if (level < 0)
            continue;
        const std::string name = cell.GetFieldShortName(i);
        data::DataSet* dataSet = cell.GetFieldDataSet(i);
        const TotalFunction function = cell.GetFieldFunc(i);
        bool known = false;
        for (const auto& acc : accumulators_)
            known = known || (acc->DataSet == dataSet && acc->Function == function &&
                              core::sameText(acc->Name, name));
        if (known)
            continue;
        auto acc = std::make_unique<TEXLReportAccField>(*this);
        acc->Level = level;
        acc->Name = name;
        acc->DataSet = dataSet;
        // Without a data set Field stays null, and Accumulate asks the report for the value by
        // name.
        acc->Field = dataSet ? &dataSet->fieldByName(name) : nullptr;
        if (acc->Field) acc->ValueSlot = parser_.RecordValueSlot(*acc->Field);
        acc->Function = function;
        if (report.Options.has(TEXLReportOption::TotalsAsFormula)) {
            const auto found = parser_.FindDataCell(name, dataSet, level_, level, function);
            // Cells formatted as text keep amounts as texts, which spreadsheet functions other
            // than COUNTA pass over: such a total is written as its number.
            const bool textCells =
                found.bandInfo &&
                parser_.TemplateSheet().format(found.row, found.column).numberFormat == "@";
            const bool texts =
                textCells || (acc->Field && acc->Field->type() == data::FieldType::String);
            // A count over texts needs COUNTA, as COUNT sees only numbers.
            acc->CountsTexts = found.function == TotalFunction::Count && texts;
            if (found.bandInfo && (!textCells || acc->CountsTexts)) {
                acc->FormulaSource = found.bandInfo;
                // The formula uses the function that goes with the cell found, which need not be
                // the one requested.
                acc->FormulaFunction = found.function;
                // The row offset starts at 0, the column at 1 because output begins in column A.
                // For a source band C6:E7 and cell D7 they are 1 and 2.
                acc->RowOffset = found.row - found.bandInfo->FirstRow();
                acc->Column = found.column - found.bandInfo->FirstColumn() + 1;
            }
        }
        // These are plain pointers to objects owned by accumulators_. They stay valid when that
        // vector grows, since only the owning pointers move.
        if (level == 0 || level == 1) levelAccumulators_[level].push_back(acc.get());
        accumulators_.push_back(std::move(acc));
    }
}

// The count is raised first, and even for a band without totals, because accumulators read it as
// the number of the current record.
void TEXLReportBandInfo::Accumulate(int level) {
    if (level == 0)
        ++masterCount_;
    else
        ++detailCount_;
    if (!(levelSet_ & (1u << level)))
        return;
    for (TEXLReportAccField* acc : levelAccumulators_[level]) {
        // This shortcut leaves filled_ and seen_ untouched for sums over fields, so FormulaResult
        // must answer for them from Value alone.
        if (acc->Function == TotalFunction::Sum && acc->Field)  // most totals: inline
            acc->Value += parser_.RecordValueAt(acc->ValueSlot);
        else
            acc->Accumulate();
    }
}

// Counts and accumulators are cleared together so that the next record is again number 1. Texts of
// the finished group must be taken before, as the reset also moves the formulas' start past the
// rows written so far.
void TEXLReportBandInfo::ResetTotals() {
    masterCount_ = 0;
    detailCount_ = 0;
    if (levelSet_ == 0)
        return;
    for (auto& acc : accumulators_)
        acc->Reset();
}

// Adjacent rows are kept as one run of a first row and the number of further outputs. Rows 5, 6, 7
// and 10 give first 5 with extra 2, then first 10 with extra 0.
void TEXLReportBandInfo::AddOutputRow(int row) {
    if (!runs_.empty() && row == runs_.back().first + runs_.back().extra + 1)
        ++runs_.back().extra;
    else
        runs_.push_back({0, row});
}

// Row and column are template positions, while outputRow is where the text will stand. A position
// outside the band throws here, unlike in the other cell lookups.
std::string TEXLReportBandInfo::GetCellText(int row, int column, int outputRow) {
    const int r = row - firstRow_;
    const int c = column - firstColumn_;
    if (r < 0 || r >= height_ || c < 0 || c >= width_)
        throw EEXLReportTemplParserError("The cell R" + std::to_string(row) + "C" +
                                         std::to_string(column) +
                                         " is not found. This cell has no field. ");
    const int entry = cells_[std::size_t(r) * std::size_t(width_) + std::size_t(c)];
    if (entry >= 0) {
        const std::string& text = staticTexts_[std::size_t(entry)];
        if (outputRow == row || text.empty())
            return text;
        // Static text may be a formula, so its references move with the row: from template row 6
        // to output row 10 they shift by 4.
        return EXLReportShiftFormula(text, outputRow - row, 0, parser_.Report().FieldSign);
    }
    return parsers_[std::size_t(-entry - 1)]->GetTextAt(outputRow);
}

data::Field* TEXLReportBandInfo::LoneField(int row, int column) const {
    const TEXLReportCellParser* cell = cellParser(row, column);
    return cell ? cell->LoneField() : nullptr;
}

bool TEXLReportBandInfo::HasTotals(int row, int column) const {
    const TEXLReportCellParser* cell = cellParser(row, column);
    return cell && cell->LevelSet() != 0;
}

// Returns null both outside the band and for static cells, so the queries built on it treat the
// two alike.
const TEXLReportCellParser* TEXLReportBandInfo::cellParser(int row, int column) const {
    const int r = row - firstRow_;
    const int c = column - firstColumn_;
    if (r < 0 || r >= height_ || c < 0 || c >= width_) return nullptr;
    const int entry = cells_[std::size_t(r) * std::size_t(width_) + std::size_t(c)];
    return entry < 0 ? parsers_[std::size_t(-entry - 1)].get() : nullptr;
}

bool TEXLReportBandInfo::HasLoneTotal(int row, int column) const {
    const TEXLReportCellParser* cell = cellParser(row, column);
    return cell && cell->IsLoneTotal();
}

std::string TEXLReportBandInfo::GetStoredFormula(int row, int column) const {
    const TEXLReportCellParser* cell = cellParser(row, column);
    return cell ? cell->StoredFormula() : std::string();
}

const TEXLReportAccField* TEXLReportBandInfo::GetLoneTotal(int row, int column) const {
    const TEXLReportCellParser* cell = cellParser(row, column);
    return cell ? cell->LoneTotal() : nullptr;
}

std::string TEXLReportBandInfo::GetTotalText(const std::string& name, data::DataSet* dataSet,
                                             TotalFunction function) const {
    return GetTotal(name, dataSet, function).GetText();
}

// Matches by the same key as addAccumulators, so only totals that occur in this band's cells can
// be found.
const TEXLReportAccField& TEXLReportBandInfo::GetTotal(const std::string& name,
                                                       data::DataSet* dataSet,
                                                       TotalFunction function) const {
    for (const auto& acc : accumulators_)
        if (acc->DataSet == dataSet && acc->Function == function && core::sameText(acc->Name, name))
            return *acc;
    throw EEXLReportError("Internal error. The total field \"" + name + "\" is not found. ");
}

// Builds a call over the outputs from run firstRun on, leaving out the first skip outputs of that
// run. An empty result means that no formula can be used, and GetText then falls back to the
// number.
std::string TEXLReportBandInfo::GetBandRange(int rowOffset, int column, int skip, int firstRun,
                                             TotalFunction function, bool countTexts,
                                             bool stored) const {
    if (runs_.empty())
        return {};
    if (firstRun >= int(runs_.size()))
        throw core::InternalError("TEXLReportBandInfo.GetBandRange", "Bad \"RowIdx\" parameter.");

    // The local text decides whether the formula is too long, in either form: the stored form
    // differs from it in the functions' names and the separators alone.
    const std::string localSeparator = EXLReportListSeparator(parser_.Report().Locale());
    const std::string separator = stored ? std::string(",") : localSeparator;
    std::size_t separators = 0;
    std::ptrdiff_t namesLonger = 0;  // the local names' length beyond the stored ones'
    // Call this once for each name written into the result, because each call also adds to the
    // length difference.
    const auto nameOf = [&](TotalFunction f, bool texts) -> const std::string& {
        const std::string& local = parser_.GetNativeName(f, texts);
        if (!stored) return local;
        const std::string& name = TEXLReportTemplParser::GetStoredName(f, texts);
        namesLonger += std::ptrdiff_t(local.size()) - std::ptrdiff_t(name.size());
        return name;
    };
    const auto join = [&](const std::vector<std::string>& items) {
        separators += items.empty() ? 0 : items.size() - 1;
        return joined(items, separator);
    };
    // At most kMaxAreas areas per call: the areas of each full call are kept in `groups`.
    const std::string columnName = sheet::columnName(column);
    std::vector<std::string> groups;
    std::string areas;  // of the call being filled, joined
    std::size_t areaCount = 0;
    const auto addCell = [&](int row) {
        areas += columnName;
        areas += std::to_string(row);
    };
    // Must run before each area is written. It closes a call that already has kMaxAreas areas and
    // puts a separator before all but the first area of a call.
    const auto startArea = [&] {
        if (areaCount == kMaxAreas) {
            groups.push_back(std::move(areas));
            areas.clear();
            areaCount = 0;
        }
        if (areaCount++ > 0) {
            areas += separator;
            ++separators;
        }
    };
    for (std::size_t k = std::size_t(firstRun); k < runs_.size(); ++k) {
        int first = runs_[k].first;
        int extra = runs_[k].extra;
        if (int(k) == firstRun) {
            // The whole run belongs to earlier formulas.
            if (skip > extra)
                continue;
            // With first 10, extra 4, skip 3 and height 1, the run is cut to first 13 and extra 1,
            // giving rows 13 to 14.
            first += skip * height_;
            extra -= skip;
        }
        // Only in a band one row high do successive outputs fill adjoining cells. In a taller band
        // a range would take in its other rows too, so the cells are listed singly.
        if (extra > 0 && rowOffset == 0 && height_ == 1) {
            startArea();
            addCell(first);
            areas += ':';
            addCell(first + extra);
        } else {
            for (int output = 0; output <= extra; ++output) {
                startArea();
                addCell(first + output * height_ + rowOffset);
            }
        }
    }
    // Nothing was output since the last reset.
    if (areaCount == 0 && groups.empty()) return {};

    std::string result;
    if (groups.empty()) {
        const std::string& name = nameOf(function, countTexts);
        result.reserve(name.size() + areas.size() + 2);
        result += name;
        result += '(';
        result += areas;
        result += ')';
    } else {
        // With 30 calls of 30 areas a formula reaches at most 900 areas; beyond that the total is
        // written as a number.
        if (groups.size() + (areaCount == 0 ? 0 : 1) > kMaxAreas) return {};
        if (areaCount != 0) groups.push_back(std::move(areas));
        // Combines the partial results of the groups. The outer function works on numbers whatever
        // the cells hold, hence false for its name.
        const auto outer = [&](TotalFunction outerFunction, TotalFunction inner) {
            std::vector<std::string> calls;
            for (const std::string& group : groups)
                calls.push_back(nameOf(inner, countTexts) + "(" + group + ")");
            return nameOf(outerFunction, false) + "(" + join(calls) + ")";
        };
        // An average of averages would give a last group of one cell the same weight as a full
        // group of 30, so the sums are divided by the counts.
        if (function == TotalFunction::Avg)
            result = outer(TotalFunction::Sum, TotalFunction::Sum) + " / " +
                     outer(TotalFunction::Sum, TotalFunction::Count);
        else if (function == TotalFunction::Count)
            result = outer(TotalFunction::Sum, TotalFunction::Count);
        else
            result = outer(function, function);
    }
    // Converts the length of the stored form to that of the local one: a 100-character formula
    // whose local names are 4 longer in total counts as 104, plus whatever longer separators add.
    // Both forms thus pass or fail the limit together.
    const std::ptrdiff_t localLength =
        std::ptrdiff_t(result.size()) +
        (stored ? namesLonger +
                      std::ptrdiff_t(separators) * (std::ptrdiff_t(localSeparator.size()) - 1)
                : 0);
    return localLength > std::ptrdiff_t(kMaxFormulaLength) ? std::string() : result;
}

}  // namespace reportengine
