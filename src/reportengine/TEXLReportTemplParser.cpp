/*
 * Holds the parsed bands of a template for one build and passes each request for a cell text, an
 * output row or a reset of totals to the band it concerns. The constructor creates one info object
 * per usable band, and their order, deepest level first, decides which cell FindDataCell picks for
 * a total. Accumulate moves a record counter on before it lets the bands add their values, and the
 * cache of field numbers relies on that counter.
 */
#include "reportengine/TEXLReportTemplParser.h"

#include "reportengine/EXLReportError.h"
#include "reportengine/EXLReportProc.h"
#include "reportengine/TEXLReport.h"
#include "reportengine/TEXLReportBandInfo.h"
#include "reportengine/TEXLReportBands.h"
#include "reportengine/TEXLReportCellParser.h"

#include "data/DataSet.h"

#include "core/TextUtils.h"
#include "sheet/FormulaLocal.h"

#include <algorithm>

namespace reportengine {

namespace {

}  // namespace

TotalFunction CombineTotalFunctions(TotalFunction total, TotalFunction cell) {
    if (cell == TotalFunction::None)
        return total;
    // Must come before the equality test below, which would return Count and so count the group
    // counts instead of adding them up.
    if (total == TotalFunction::Count && cell == TotalFunction::Count)
        return TotalFunction::Sum;
    // An average of averages would ignore how many rows stand behind each, so AVG accepts only
    // plain values.
    if (total == TotalFunction::Avg)
        return TotalFunction::None;
    if (total == cell)
        return total;
    return TotalFunction::None;
}

TEXLReportTemplParser::TEXLReportTemplParser(TEXLReport& report, sheet::Worksheet& templateSheet)
    : report_(report), sheet_(templateSheet) {
    for (int code = 1; code <= 5; ++code) {
        const std::string& english = GetStoredName(TotalFunction(code));
        // A function without a local name keeps its English one.
        nativeNames_[code] = report.FunctionNames().toLocal(english).value_or(english);
    }
    const std::string& countA = GetStoredName(TotalFunction::Count, true);
    nativeCountA_ = report.FunctionNames().toLocal(countA).value_or(countA);

    const BandsStructure structure = report.Bands().GetBandsStructure(true);
    // Runs from the deepest level outwards, and within a level the header goes before the footer.
    // A header without a range gets no info, and only a group footer is paired with its level's
    // header.
    for (int level = int(structure.levels.size()) - 1; level >= 0; --level) {
        const BandLevel& entry = structure.levels[std::size_t(level)];
        if (entry.header && entry.header->HasRange())
            infos_.push_back(std::make_unique<TEXLReportBandInfo>(*this, *entry.header, nullptr, level));
        if (entry.footer) {
            TEXLReportBand* header =
                entry.footer->BandType() == TEXLReportBandType::GroupFooter ? entry.header : nullptr;
            infos_.push_back(std::make_unique<TEXLReportBandInfo>(*this, *entry.footer, header, level));
        }
    }
}

TEXLReportTemplParser::~TEXLReportTemplParser() = default;

int TEXLReportTemplParser::GetMaxWidth() const {
    int width = 0;
    for (const auto& info : infos_)
        width = std::max(width, info->Width());
    return width;
}

TEXLReportBandInfo& TEXLReportTemplParser::BandInfoOf(TEXLReportBand* band,
                                                      TEXLReportBand* headerBand) {
    // Calls tend to repeat for one band, so the last hit is tried first. The pointer stays valid
    // because infos_ is filled only in the constructor. Both pointers must match: a group footer
    // is found only together with its header, other bands only with a null headerBand.
    if (lastFound_ && &lastFound_->Band() == band && lastFound_->HeaderBand() == headerBand)
        return *lastFound_;
    for (const auto& info : infos_)
        if (&info->Band() == band && info->HeaderBand() == headerBand) {
            lastFound_ = info.get();
            return *info;
        }
    throw EEXLReportTemplParserError("The band \"" + (band ? band->GetDisplayName() : std::string()) +
                                     "\" is not found or the report doesn't contain it. ");
}

std::string TEXLReportTemplParser::GetCellText(TEXLReportBand* band, TEXLReportBand* headerBand,
                                               int templateRow, int templateColumn, int outputRow) {
    return BandInfoOf(band, headerBand).GetCellText(templateRow, templateColumn, outputRow);
}

void TEXLReportTemplParser::AddOutputRow(TEXLReportBand* band, TEXLReportBand* headerBand,
                                         int firstRow) {
    BandInfoOf(band, headerBand).AddOutputRow(firstRow);
}

void TEXLReportTemplParser::ResetTotals(TEXLReportBand* band, TEXLReportBand* headerBand) {
    BandInfoOf(band, headerBand).ResetTotals();
}

void TEXLReportTemplParser::Accumulate(int level) {
    // The counter must move before the bands add their values, or RecordValueAt would hand them
    // the numbers of the previous record.
    ++record_;
    for (const auto& info : infos_)
        info->Accumulate(level);
}

std::size_t TEXLReportTemplParser::RecordValueSlot(data::Field& field) {
    for (std::size_t slot = 0; slot < recordValues_.size(); ++slot)
        if (recordValues_[slot].field == &field) return slot;
    // Record -1 never equals record_, which starts at 0 and only grows, so the first use of the
    // slot reads the field. Callers keep an index rather than an address because the vector may
    // move its elements as it grows.
    recordValues_.push_back({&field, -1, 0.0});
    return recordValues_.size() - 1;
}

TEXLReportTemplParser::DataCell TEXLReportTemplParser::FindDataCell(const std::string& name,
                                                                    data::DataSet* dataSet,
                                                                    int footerLevel, int level,
                                                                    TotalFunction function) const {
    // Walking backwards visits the outermost bands first, so a total takes the shallowest fitting
    // band below its own. A SUM(Qty) in the summary thus prefers a group footer that already shows
    // SUM(Qty) to the master rows.
    for (auto it = infos_.rbegin(); it != infos_.rend(); ++it) {
        TEXLReportBandInfo& info = **it;
        // Two scales meet here: footerLevel is a band's depth in the layout, while level is the
        // kind of record, 0 for master and 1 for detail.
        if (info.Level() <= footerLevel)
            continue;
        const TEXLReportBandType type = info.Band().BandType();
        const bool footer = isFooterKind(type);
        const bool dataBand = (type == TEXLReportBandType::MasterData && level == 0) ||
                              (type == TEXLReportBandType::DetailData && level == 1);
        // AVG needs the single values and so looks only at data bands; other functions may also
        // use a footer whose LevelSet has the bit of this record kind.
        const bool qualifies = function == TotalFunction::Avg
                                   ? dataBand
                                   : dataBand || (footer && (info.LevelSet() & (1u << level)));
        if (!qualifies)
            continue;
        for (const auto& cell : info.CellParsers()) {
            // The cell must be one bare field: with literal text or a second field around it, its
            // output is not the plain number a formula could total.
            if (cell->GetFieldCount() != 1 || !cell->HasNoLiteralText())
                continue;
            if (cell->GetFieldDataSet(0) != dataSet ||
                !core::sameText(cell->GetFieldShortName(0), name))
                continue;
            // A function counts only when the field has a level of 0 or more; otherwise the cell
            // is taken as a plain value.
            const TotalFunction cellFunction = cell->GetFieldLevel(0) >= 0 ? cell->GetFieldFunc(0)
                                                                           : TotalFunction::None;
            // A plain field in a footer shows a single value, not the total of its rows, so it
            // cannot stand for them.
            if (footer && cellFunction == TotalFunction::None)
                continue;
            const TotalFunction combined = CombineTotalFunctions(function, cellFunction);
            // A mismatch, such as SUM over a MAX cell, does not end the search; a later cell or a
            // deeper band may still fit.
            if (combined == TotalFunction::None)
                continue;
            return {&info, cell->Row(), cell->Column(), combined};
        }
    }
    return {};
}

bool TEXLReportTemplParser::IsDetailField(const std::string& name, data::DataSet* dataSet) const {
    for (const auto& info : infos_) {
        const TEXLReportBandType type = info->Band().BandType();
        if (type != TEXLReportBandType::DetailData && type != TEXLReportBandType::DetailFooter)
            continue;
        for (const auto& cell : info->CellParsers())
            for (int i = 0; i < cell->GetFieldCount(); ++i) {
                if (cell->GetFieldDataSet(i) != dataSet ||
                    !core::sameText(cell->GetFieldShortName(i), name))
                    continue;
                // Any field of a detail data row counts, but in a detail footer only one with a
                // level, that is, a total.
                if (type == TEXLReportBandType::DetailData || cell->GetFieldLevel(i) >= 0)
                    return true;
            }
    }
    return false;
}

const std::string& TEXLReportTemplParser::GetStoredName(TotalFunction function, bool countTexts) {
    // Indexed by the enum's codes, so the order must follow TotalFunction. AVG in the mark-up is
    // AVERAGE here, which is why totalFunctionName cannot serve for formulas.
    static const std::string names[] = {"", "SUM", "AVERAGE", "MAX", "MIN", "COUNT"};
    static const std::string countA = "COUNTA";
    return countTexts && function == TotalFunction::Count ? countA : names[int(function)];
}

const std::string& TEXLReportTemplParser::GetNativeName(TotalFunction function,
                                                        bool countTexts) const {
    if (countTexts && function == TotalFunction::Count) return nativeCountA_;
    return nativeNames_[int(function)];
}

}  // namespace reportengine
