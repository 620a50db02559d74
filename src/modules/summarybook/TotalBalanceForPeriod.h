#pragma once

// "Итоги клиентов по периодам": the client totals of "Итог по клиентам" for the main period and
// a second one side by side. Per marked client and active service the balance routine runs once
// per period; each period with a figure that is not zero gives a row (`period` 1 or 2). Four
// layouts: the standard one and the card-remainder one, each also as totals only (ordered by
// period first). The `_2` fields repeat the row's figures on first-period rows and are 0 on the
// others, so their totals are those of the main period alone.

#include "ClientTotalsBase.h"

#include "db/StoredProc.h"

#include "core/DateTime.h"

#include <memory>
#include <string>
#include <vector>

namespace summarybook {

class TEXLTotalBalanceForPeriodDM : public TEXLClientTotalsBaseDM {
public:
    TEXLTotalBalanceForPeriodDM(QObject* owner, db::Session* session, std::string schema,
                                data::DataSet* list, std::string moduleFolder);
    ~TEXLTotalBalanceForPeriodDM() override;

    bool PlusSelectRemainder = false;
    core::DateTime SecondPeriodBegin;
    core::DateTime SecondPeriodEnd;

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void AfterCountData() override;
    void BeforeFillDictionary() override;
    void PrepareReport() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // The sheet of the layout the options choose.
    std::string LayoutSheet() const;
    // The column of the rows' service (money or quantity formats), deleted after the build.
    std::string FlagColumn() const;

private:
    data::MemTable& rows() { return PlusSelectRemainder ? dsPlusSelect_ : DS(); }
    std::string serviceCaption(int serviceId);
    // The client's rows: per active service, the main period's then the second's.
    void appendRows(core::TDBItem& item, const db::RowSet& services);
    void layout(reportengine::TEXLReport& report);
    // The opening balances of the rows shown, both periods: the value of the cell "Period1".
    core::Variant openingTotal();

    db::StoredProc ospGetClientBalanceFull_;
    db::StoredProc ospGetClientBalanceFullSecondPeriod_;
    db::StoredProc ospGetClientBalanceFull2_;
    db::StoredProc ospGetClientBalanceFull2SecondPeriod_;
    db::StoredProc ospGetActSrvList_;
};

}  // namespace summarybook
