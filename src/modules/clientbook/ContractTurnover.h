#pragma once

// The turnover by fixed-price contracts (row 46): per client group, client and contract each
// contracted service with its price, quantity and sum, what was realised in the period, what
// was served in all and what is left, and the alarm figures; a contract's sum and payments on
// its first service line only, so that the totals add them once.

#include "AmountReports.h"

namespace clientbook {

class TEXLTurnoverByContract : public TEXLAmountReport {
public:
    TEXLTurnoverByContract(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);
    bool ShowContractPay = false;
    bool ShowContractTotal = false;
    // 0 every contract, 1 without prepayment, 2 partly, 3 fully prepaid.
    int PrepaymentType = 0;
    bool ShowAmountTotals = false;
    bool WithoutTrn = false;

    // "Вид договоров: <kind>"; the caption alone, with ": ", for a kind outside 0 to 3.
    static std::string typeOfContracts(int prepaymentType);

protected:
    void InitDataModule() override;
    void InitResFields() override;
    // The base's items with the client group of the list (id_group, name_group) as the key's
    // seventh and eighth elements.
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    bool withoutGroups_ = false;
};

}  // namespace clientbook
