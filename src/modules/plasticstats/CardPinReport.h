#pragma once

// The PIN envelopes of the marked cards.

#include "TEXLBaseCardReportDM.h"

#include "data/MemTable.h"

#include <vector>

namespace plasticstats {

// "PIN - конверты": a block of 11 rows per card on a page of its own (graphic number, client,
// issuing firm, PIN, online PIN), or with the custom template three cards side by side per
// 13-row block with the chosen fields, its top rows made higher by the row shift. The report
// refuses to run while PIN codes may not be shown; no PIN goes anywhere but into the sheet.
class TdmEXLPINCardReport : public TEXLBaseCardReportDM {
public:
    TdmEXLPINCardReport(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospGetCardPIN_; }
    void ApplyOptions(const CardReportOptions& options) override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
    void SetCustomTemplate(bool custom);

    bool CustomTemplate = false;
    int RowShift = 0;
    bool ShowFirmName = false;
    bool ShowClientName = false;
    bool ShowGraphicNumber = false;
    bool ShowPIN = false;
    bool ShowOnlinePIN = false;

private:
    void takeSlot(core::TDBItem* item, const db::RowSet& rows, std::size_t r);

    db::StoredProc ospGetCardPIN_;
    data::MemTable ds2_;
    std::vector<int> pageBreakRows_;
};

// The heights of a block's first rows for a row shift: each at most 400 points, the shift
// spread over as many rows as it needs (none for 0).
std::vector<double> rowShiftHeights(int shift);

}  // namespace plasticstats
