#pragma once

// "Оборот по ТО в разрезе валют": every marked client's servicing by card, point of sale,
// currency (the purse paid from) and service (BALANCEPACK.GET_CLNT_POS_CURNC_SRV_BLNC, one call
// per client), only the chosen currencies.

#include "ComReportBase.h"

#include "db/StoredProc.h"

namespace core {
class TDBItemList;
}

namespace summarybook {

class TEXLComPosOfCurrencyDM : public TEXLBaseComReportDM {
public:
    TEXLComPosOfCurrencyDM(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);

    // The chosen currencies; the window keeps them. None given, none chosen or all: every one.
    const core::TDBItemList* Currencies = nullptr;
    bool IsCurrencySelected(double currencyId) const;

    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    db::StoredProc spClientPosOfCurrency_;
};

}  // namespace summarybook
