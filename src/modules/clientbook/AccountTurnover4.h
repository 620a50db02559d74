#pragma once

// The account turnover-4 (row 64): a line per account operation of the chosen clients with a
// top-up and write-off column pair per active service, money's too.

#include "ServiceBlockReports.h"

#include <map>

namespace clientbook {

class TdmEXLClientBalanceTurnover : public TServiceBlockReport {
public:
    TdmEXLClientBalanceTurnover(QObject* owner, db::Session* session, std::string schema,
                                data::DataSet* list, std::string moduleFolder);
    int SortBy = 0;          // 0 by date, 1 by client
    std::string Operations;  // the chosen operations' ids, comma-separated; empty for all
    static constexpr int kServiceCap = 49;

protected:
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void DoFillDictionary() override;
    void defineFields() override;
    void serviceFields(int n) override;
    void writeBlock(sheet::Worksheet& s, int n, int b) override;
    void writeTotals(sheet::Worksheet&) override {}
    std::vector<int> sumColumns() const override { return {}; }

private:
    std::map<std::int64_t, int> leftOut_;  // operations of services without a column, by service
};

}  // namespace clientbook
