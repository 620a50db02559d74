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
// its row height. Band outputs are recorded as the rows are buffered and made when their block
// is written, each just before its values.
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
    // Whether the band's look is already in the report workbook: the first output of a band
    // copies its template rows into the workbook, later ones only note their rows.
    bool HasLook(const TEXLReportBand* band) const { return looks_.count(band) != 0; }

    struct RowLook {
        std::vector<std::pair<int, sheet::StyleId>> styles;  // output column (ascending), format
        double height = -1;                                  // -1: the sheet's default
        bool hidden = false;
        int outlineLevel = 0;
    };
    // Gives a report row the height, hidden state and outline level of its template row.
    static void MakeRowProperties(sheet::Worksheet& sheet, int row, const RowLook& look);
    struct BandLook;
    struct Output {
        const BandLook* look;
        int firstRow;
        int rows;
    };
    // The outputs recorded since the last call, to be made apart (MakeRow, MakeMerges).
    std::vector<Output> TakeOutputs();
    // The look of the output's row `k` (from 0).
    static const RowLook& RowOf(const Output& output, int k);
    // Give the output's row `k` its formats and height, and the output its merged cells. They
    // touch nothing but the report sheet, so they may run on another thread while further
    // outputs are recorded.
    void MakeRow(const Output& output, int k) const;
    void MakeMerges(const Output& output) const;

private:
    const BandLook& lookOf(TEXLReportBand* band);

    sheet::Worksheet& report_;
    sheet::Worksheet& template_;
    std::vector<TEXLReportBand*> levelBands_;
    std::map<const TEXLReportBand*, BandLook> looks_;
    std::vector<Output> pending_;
    int nextRow_ = 1;
};

struct TEXLReportCopyManager::BandLook {
    std::vector<RowLook> rows;
    std::vector<sheet::Range> merges;  // relative to the band's first output row, column A
};

}  // namespace reportengine
