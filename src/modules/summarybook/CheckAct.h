#pragma once

// "Акт сверки": for each marked client a reconciliation act over the period
// (BALANCEPACK.GET_CLIENT_ACT): its opening balance split into debit and credit, its movements
// by month (text, debit, credit), its closing balance split the same way, and the signatures of
// the issuer's manager and chief accountant.

#include "ComReportBase.h"

#include "db/StoredProc.h"

namespace summarybook {

class TEXLComCheckActReportDM : public TEXLBaseComReportDM {
public:
    TEXLComCheckActReportDM(QObject* owner, db::Session* session, std::string schema,
                            data::DataSet* list, std::string moduleFolder);

    bool OnlyAccount = false;
    bool ServiceDetail = false;
    bool ByDocuments = false;
    bool UseCorrection = false;
    bool UseSentOrders = false;
    bool UseFixPriceRest = false;
    bool ShowCardCredit = false;

    // The month's name of a "YYYYMM" period; empty for a text that is no such month.
    static std::string MonthName(const std::string& sortPeriod);

    void InitDataModule() override;
    void InitResFields() override;
    void SetTitle(const std::string& value) override;
    db::Component* GetWorkQuery() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void BeforeFillDictionary() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;

private:
    db::StoredProc ospGetClientAct_;
};

}  // namespace summarybook
