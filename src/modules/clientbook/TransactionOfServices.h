#pragma once

// The turnover by services (row 9): per client and account currency its operations of the
// period by service, each figure signed as it moved the account, the currency's balances under
// it and, when asked, the totals by service of every client.

#include "AmountReports.h"

#include "data/MemTable.h"

#include <array>
#include <map>

namespace clientbook {

class TEXLTransactionOfServices : public TEXLAmountReport {
public:
    TEXLTransactionOfServices(QObject* owner, db::Session* session, std::string schema,
                              data::DataSet* list, std::string moduleFolder);
    bool FNoService = false;
    std::string FSortField = "DATEOF";
    bool FServiceTotals = false;
    bool FShowImportID = false;
    int FOnlineTrnType = -1;

    void PrepareReport() override;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    bool byDate() const { return FSortField == "DATEOF"; }
    void layout();
    // The currency footer's grid: its balances asked for at its first cell.
    void balanceCell(int rowInTemplate, int column, core::Variant& value);
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, const std::string& value);

    data::MemTable DS_2;
    db::StoredProc stprocBalance;
    // Each client's own kind (WHO), and the client and currency of the line last written.
    std::map<double, core::Variant> who_;
    double client_ = 0, currency_ = 0;
    std::array<double, 9> B{};
};

}  // namespace clientbook
