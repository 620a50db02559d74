#pragma once

// Row 20 "Дневные обороты с учетом смен на терминале": a line per day and service, a column
// per point of sale (or per point of sale and terminal) made before the build, holding the
// quantity or the cost sold (sheet QuantitySalesAtPos). The cards or clients chosen on the page
// are in the session's list before it runs.

#include "POSReports.h"

#include "data/MemTable.h"

#include <set>
#include <string>
#include <vector>

namespace outletbook {

class TdmQuantitySalesAtPos : public TEXLBasePOSOCRepDM {
public:
    // The most columns of points of sale a report holds; a run needing more is refused.
    static constexpr int kMaxColumns = 250;

    TdmQuantitySalesAtPos(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;
    void EXLReportSetCellValue(reportengine::TEXLReport& sender, reportengine::TEXLReportBand& band,
                               int rowInTemplate, int rowInReport, int columnInReport,
                               core::Variant& value) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    int SelectType = 0;  // 0 every transaction, 1 the chosen cards, 2 the chosen clients
    bool DivideTerm = false;
    bool ByQuantity = true;

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    struct Column {
        std::string key;  // issuer_pos or issuer_pos_terminal
        std::int64_t pos, terminal;
    };
    std::string keyOf(std::int64_t issuer, std::int64_t pos, std::int64_t terminal) const;

    std::vector<Column> columns_;  // in the order met
    std::set<std::string> seen_;
    data::MemTable cross_;  // the cross table the sheet is filled from
    core::Variant lastDay_;
};

}  // namespace outletbook
