#pragma once

// "Оборот по счетам и картам" (`TfrmEXLClientTurnOver`): per marked client the transactions of
// its card purses over the period (BALANCEPACK.GET_CLIENT_PURSE_TRN) by card and purse with each
// purse's figures, the money purse's own operations (11, 24, 25) summed by service below the
// report, and above the table the accounts of the client (GET_CLIENT_ACCOUNTS): per account its
// opening balance, movements, sales, compensation, top-ups and closing balance, written after
// the build from report row 9 on.

#include "ComReportBase.h"

#include "db/RowSet.h"
#include "db/StoredProc.h"
#include "sheet/CellFormat.h"

#include <vector>

namespace summarybook {

class TfrmEXLClientTurnOver : public TEXLBaseComReportDM {
public:
    TfrmEXLClientTurnOver(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);

    int OnlineTrnType = 0;

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    void recordRowsToDelete(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                            int columnInReport);
    void writeAccounts(sheet::Worksheet& report);
    void writeAccountBlock(sheet::Worksheet& report, int& row, bool isMain);
    void insertAccountRow(sheet::Worksheet& report, int& row);
    void formatAccountCell(sheet::Worksheet& report, int row, const std::string& column,
                           sheet::HAlign align, bool bold);
    std::string operationName(std::int64_t operation);

    db::StoredProc ospTurnOverClient_;
    db::StoredProc ospTurnOverClientAcc_;
    db::StoredProc ospNameOperation_;
    data::MemTable dsSrvTotal_;
    data::MemTable ds2_;   // the movements of the account being written
    db::RowSet accounts_;  // the last processed client's account movements
    bool keepColumnJ_ = false;
    bool accountsHeaderPending_ = true;
    std::vector<int> rowsToDelete_;  // grows with the report
    std::vector<int> rowsToHide_;
};

}  // namespace summarybook
