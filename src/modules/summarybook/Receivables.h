#pragma once

// Receivables and payables on a report date, a row per marked client with a debt:
// - `TdmAccountsReceivable`: "Дебиторская задолженность" (the client's debt spread by its age into
//   buckets, or, on request, its overdue part beside the current one under the contract's payment
//   delay), "Дебиторская задолженность-2" (every client, its debt by age) and "Кредиторская
//   задолженность" (the issuer's debt to the client), with the client's requisites; a private
//   person's receivable names its card.
// - `TdmAccountsReceivable3`: "Дебиторская задолженность-3" and "Кредиторская задолженность-2",
//   a numbered, dated breakdown of the debts with the oil depot's name.
// On BALANCEPACK's receivable routines (schema/packages/balancepack_receivables.cpp).

#include "ComReportBase.h"

#include "core/DateTime.h"
#include "db/Query.h"
#include "db/StoredProc.h"

namespace summarybook {

class TdmAccountsReceivable : public TEXLBaseComReportDM {
public:
    TdmAccountsReceivable(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);

    core::DateTime ReportDate;
    bool Payable = false;
    bool Receivable2 = false;
    bool UseCurrentDebt = false;
    core::DateTime PeriodBegin, PeriodEnd;  // whole days

    // The bucket of a debt `age` days old: 0 under 30 days, 1 30 to 60, 2 61 to 90, 3 91 to 180,
    // 4 181 to 366, 5 older.
    static int AgeBucket(int age);

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void BeforeFillDictionary() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    std::string cardNumber(double client);

    db::StoredProc stprocAccountsReceivable_;
    db::StoredProc stprocAccountsReceivable2_;
    db::StoredProc ospAccountCurrExceedDebits_;
    db::StoredProc ospGetContractDelayPayment_;
    db::StoredProc stprocInfOfClient_;
    db::Query oqGetClientCard_;
    int debtState_ = 0;
};

class TdmAccountsReceivable3 : public TEXLBaseComReportDM {
public:
    TdmAccountsReceivable3(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);

    core::DateTime ReportDate;
    bool Payable = false;
    core::DateTime DocDate;
    std::string DocNumber;
    std::string BaseName;

    void InitDataModule() override;
    void InitResFields() override;
    db::Component* GetWorkQuery() override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void BeforeFillDictionary() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;

private:
    db::StoredProc stprocAccountsReceivable_;
};

}  // namespace summarybook
