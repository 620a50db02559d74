#pragma once

// The client record lists: one cursor per client copied line by line: the postponed account
// operations (row 37), the OIL records (11), the transaction count (26) and the register of
// payment documents (30).

#include "AmountReports.h"

namespace clientbook {

// 37 "Отложенные изменения-2": the client's postponed account operations by kind, client and
// service, each line's sum as formed, returned or realised by its operation.
class TEXLClientOP : public TEXLAmountReport {
public:
    static constexpr int kTopUps = 0;
    static constexpr int kWriteOffs = 1;
    static constexpr int kBoth = 2;

    TEXLClientOP(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                 std::string moduleFolder);
    int TypeOI = kBoth;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

// 11 "ОИЛ клиентов": the OIL records of the clients' cards by client and card, narrowed by state
// and deadline.
class TEXLOIL : public TEXLAmountReport {
public:
    TEXLOIL(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
            std::string moduleFolder);
    bool Generated = true;
    bool Sent = true;
    bool Realized = true;
    bool Returned = true;
    int EndDeadline = 0;  // 0 all, 1 not overdue, 2 overdue

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

// 26 "Количество транзакций": the count of the client's transactions in the period (of the
// transaction types of the session's list, every type when it is empty).
class TEXLAmount_TrnCount : public TEXLAmountReport {
public:
    TEXLAmount_TrnCount(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder);

protected:
    void InitResFields() override;
    void AfterQuery(core::TDBItem* item) override;
};

// 30 "Ведомость платежных документов": the clients' payment documents of the two reason lists,
// every client's documents together by date.
class TdmPaySheet : public TEXLAmountReport {
public:
    TdmPaySheet(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                std::string moduleFolder);

protected:
    void InitResFields() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
};

}  // namespace clientbook
