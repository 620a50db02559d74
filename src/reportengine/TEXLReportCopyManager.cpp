/*
 * Replays the look of template bands on the report sheet in two stages. Recording checks that a
 * band belongs to the layout, reads its look on first use, and reserves the next run of report
 * rows for it. The caller then takes the recorded outputs and applies formats, row properties and
 * merges to the reserved rows. Recorded outputs point into the cache of looks held here, so this
 * object must outlive them.
 */
#include "reportengine/TEXLReportCopyManager.h"

#include "reportengine/EXLReportError.h"
#include "reportengine/TEXLReportBands.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <algorithm>

namespace reportengine {

namespace {

[[noreturn]] void internalError(int code) {
    throw EEXLReportCopyManagerError("TEXLReport\\TEXLReportCopyManager internal error " +
                                     std::to_string(code) + ". ");
}

}  // namespace

TEXLReportCopyManager::TEXLReportCopyManager(TEXLReportBands& bands, sheet::Worksheet& reportSheet,
                                             sheet::Worksheet& templateSheet)
    : report_(reportSheet), template_(templateSheet) {
    const BandsStructure structure = bands.GetBandsStructure(false);
    if (structure.levels.empty())
        internalError(1);
    for (const auto& level : structure.levels) {
        if (level.header)
            levelBands_.push_back(level.header);
        if (level.footer)
            levelBands_.push_back(level.footer);
    }
}

TEXLReportCopyManager::~TEXLReportCopyManager() = default;

const TEXLReportCopyManager::BandLook& TEXLReportCopyManager::lookOf(TEXLReportBand* band) {
    auto found = looks_.find(band);
    if (found != looks_.end())
        return found->second;

    // The band's cells are copied once into a scratch sheet of the report workbook, which
    // interns their formats there; the scratch sheet goes again at once.
    const int top = band->GetRangeTop();
    const int left = band->GetRangeLeft();
    const int bottom = band->GetRangeBottom();
    const int right = band->GetRangeRight();
    sheet::Workbook& book = report_.workbook();
    sheet::Worksheet& scratch = book.addSheet("~band" + std::to_string(looks_.size() + 1));
    // The scratch sheet goes however the copy ends.
    struct ScratchSheet {
        sheet::Workbook& book;
        sheet::Worksheet& sheet;
        ~ScratchSheet() { book.deleteSheet(sheet.index()); }
    } scratchGuard{book, scratch};
    // Declared after the guard and filled with copies, so nothing kept in the look refers to the
    // scratch sheet once it is deleted.
    BandLook look;
    template_.copyRange(sheet::Range{top, left, bottom, right}, scratch, 1, 1);
    for (int row = top; row <= bottom; ++row) {
        RowLook rowLook;
        for (int column = left; column <= right; ++column) {
            // Scratch coordinates start at 1: for a band whose top left is B5, template cell C6 is
            // read at row 2, column 2.
            const sheet::StyleId style = scratch.style(row - top + 1, column - left + 1);
            if (style != 0) rowLook.styles.emplace_back(column - left + 1, style);
        }
        rowLook.hidden = template_.isRowHidden(row);
        rowLook.outlineLevel = template_.rowOutlineLevel(row);
        const double height = template_.rowHeight(row);  // 0 when hidden
        // A hidden row reports height 0, so its height stays -1 and only the hidden flag is passed
        // on.
        if (!rowLook.hidden && height != template_.defaultRowHeight()) rowLook.height = height;
        look.rows.push_back(std::move(rowLook));
    }
    // The copy began at row 1, column 1, so these ranges are already relative to the band.
    look.merges = scratch.merges();
    return looks_.emplace(band, std::move(look)).first->second;
}

void TEXLReportCopyManager::BandOutput(TEXLReportBand* band, TEXLReportBand* headerBand) {
    (void)headerBand;
    if (std::find(levelBands_.begin(), levelBands_.end(), band) == levelBands_.end())
        internalError(3);
    const BandLook& look = lookOf(band);
    const int rows = int(look.rows.size());
    // The stored pointer stays valid as more bands are added, because std::map does not move its
    // elements on insertion.
    pending_.push_back({&look, nextRow_, rows});
    // Rows are reserved in call order: from row 1, bands of 2 and 3 rows start at rows 1 and 3,
    // and the next at 6.
    nextRow_ += rows;
}

std::vector<TEXLReportCopyManager::Output> TEXLReportCopyManager::TakeOutputs() {
    std::vector<Output> taken;
    // The swap leaves the pending list empty, so no output is handed out twice, while row
    // numbering carries on.
    taken.swap(pending_);
    return taken;
}

const TEXLReportCopyManager::RowLook& TEXLReportCopyManager::RowOf(const Output& output, int k) {
    return output.look->rows[std::size_t(k)];
}

void TEXLReportCopyManager::MakeRow(const Output& output, int k) const {
    const int row = output.firstRow + k;
    const RowLook& rowLook = RowOf(output, k);
    for (const auto& [column, style] : rowLook.styles) report_.setStyle(row, column, style);
    MakeRowProperties(report_, row, rowLook);
}

void TEXLReportCopyManager::MakeRowProperties(sheet::Worksheet& sheet, int row,
                                              const RowLook& look) {
    if (look.height >= 0) sheet.setRowHeight(row, look.height);
    if (look.hidden) sheet.setRowHidden(row, true);
    if (look.outlineLevel) sheet.setRowOutlineLevel(row, look.outlineLevel);
}

void TEXLReportCopyManager::MakeMerges(const Output& output) const {
    // Both row numbers start at 1, hence the minus one: a merge over rows 1 to 2 in an output
    // starting at row 10 lands on rows 10 to 11.
    for (const sheet::Range& merge : output.look->merges)
        report_.merge(sheet::Range{merge.firstRow + output.firstRow - 1, merge.firstColumn,
                                   merge.lastRow + output.firstRow - 1, merge.lastColumn});
}

}  // namespace reportengine
