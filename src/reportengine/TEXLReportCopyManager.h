#pragma once

#include "reportengine/reportengine_export.h"

#include "sheet/CellFormat.h"
#include "sheet/CellRef.h"

#include <map>
#include <utility>
#include <vector>

namespace sheet {
class Worksheet;
}

namespace reportengine {

class TEXLReportBand;
class TEXLReportBands;

// Gives every output row of the report the look of the template row it was made from:
// the cell formats of the band's columns (moved to start in column A), its merged cells and
// its row height. Band outputs are recorded as the rows are buffered and made in one pass per
// block, before the block's values are written.
//
// Each band's template rows are taken into the report workbook once per build (formats
// interned there); a block then needs no further work on the template.
class REPORTENGINE_EXPORT TEXLReportCopyManager {
public:
    // Throws EEXLReportCopyManagerError "... internal error 1. " for a layout without bands.
    TEXLReportCopyManager(TEXLReportBands& bands, sheet::Worksheet& reportSheet,
                          sheet::Worksheet& templateSheet);
    ~TEXLReportCopyManager();
    TEXLReportCopyManager(const TEXLReportCopyManager&) = delete;
    TEXLReportCopyManager& operator=(const TEXLReportCopyManager&) = delete;

    // A band is about to be output at the next rows; throws "... internal error 3. " for a
    // band that is in no level of the layout.
    void BandOutput(TEXLReportBand* band, TEXLReportBand* headerBand);
    // Makes the rows of the outputs recorded since the last call.
    void Execute();

private:
    struct RowLook {
        std::vector<std::pair<int, sheet::StyleId>> styles;  // output column, format
        double height = -1;                                  // -1: the sheet's default
    };
    struct BandLook {
        std::vector<RowLook> rows;
        std::vector<sheet::Range> merges;  // relative to the band's first output row, column A
    };
    const BandLook& lookOf(TEXLReportBand* band);

    sheet::Worksheet& report_;
    sheet::Worksheet& template_;
    std::vector<TEXLReportBand*> levelBands_;
    std::map<const TEXLReportBand*, BandLook> looks_;
    std::vector<std::pair<const BandLook*, int>> pending_;  // band look, first report row
    int nextRow_ = 1;
};

}  // namespace reportengine
