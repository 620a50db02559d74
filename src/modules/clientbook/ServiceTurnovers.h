#pragma once

// The service turnover (row 60) and the fixed-price top-ups of accounts and cards (row 62): per
// client a line per service of the period, money in the cost format and other services in the
// amount format.

#include "AmountReports.h"

namespace clientbook {

// 60 "Оборот по услугам": each client's quantity and cost per service.
class TdmEXLClientServicesTrn : public TEXLAmountReport {
public:
    TdmEXLClientServicesTrn(QObject* owner, db::Session* session, std::string schema,
                            data::DataSet* list, std::string moduleFolder);
    void PrepareReport() override;
    // The client's name of a caption: what follows its leading "[id] ", the whole caption
    // without one.
    static std::string nameOfCaption(const std::string& caption);

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

// 62 "Пополнение счетов и карт по ФЦ": each client's top-ups at fixed prices by service and
// price, of the account and of the cards.
class TEXLFixedPriceRecharge : public TEXLAmountReport {
public:
    TEXLFixedPriceRecharge(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);
    void PrepareReport() override;
    // Every service, or those of the session's list REP_FP_RECHARGE.
    bool AllServices = true;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

}  // namespace clientbook
