#pragma once

// Two reports of a client's servicing by service:
// - "Месячные обороты по услугам" (`TdmEXLComRepSRVTurnOverByMonth`): a row per service with the
//   quantity and the sum of each of the twelve months (BALANCEPACK.GET_SERVICE_TURNOVER_BY_MONTH,
//   the services of the page's list), the months without servicing in the whole run hidden on
//   request;
// - "Накопленные бонусы" (`TdmEXLComRepBonusOfCard`): the quantities served and the bonus
//   accrued per service, by point of sale on request (BALANCEPACK.GET_BONUS_OF_CLIENT_ON_POS).

#include "ComReportBase.h"

#include "db/StoredProc.h"

#include <array>

namespace summarybook {

class TdmEXLComRepSRVTurnOverByMonth : public TEXLBaseComReportDM {
public:
    TdmEXLComRepSRVTurnOverByMonth(QObject* owner, db::Session* session, std::string schema,
                                   data::DataSet* list, std::string moduleFolder);

    bool HideEmptyMonths = false;
    // Whether a month has a quantity or a sum that is not 0 in some row of the run.
    const std::array<bool, 12>& MonthHasData() const { return monthHasData_; }

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    void AfterQuery(core::TDBItem* item) override;
    void BeforeFillDictionary() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    db::StoredProc ospTurnoverByMonth_;
    std::array<bool, 12> monthHasData_{};
};

class TdmEXLComRepBonusOfCard : public TEXLBaseComReportDM {
public:
    TdmEXLComRepBonusOfCard(QObject* owner, db::Session* session, std::string schema,
                            data::DataSet* list, std::string moduleFolder);

    // Without, the point-of-sale group goes with its footer.
    void SetGroupByPOS(bool value);
    bool GroupByPOS() const { return groupByPos_; }

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void BeforeFillDictionary() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    db::StoredProc ospGetBonusOfClientOnPos_;
    bool groupByPos_ = false;
};

}  // namespace summarybook
