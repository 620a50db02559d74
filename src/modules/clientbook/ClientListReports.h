#pragma once

// The client list reports: the clients' cards (row 0), postponed changes (4), client data (6),
// the register of active clients (36), client groups (44) and card counts over the period (48),
// each one call per client whose rows the report appends as they come.

#include "AmountReports.h"

namespace clientbook {

// 0 "Карты клиентов": each client's cards in the server's order, numbered per client, with a
// running count of those in work.
class TEXLAmountCardsClient : public TEXLAmountReport {
public:
    static constexpr const char* kByCard = "CARD";
    static constexpr const char* kByWithdrawal = "DATEOF";

    TEXLAmountCardsClient(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);
    std::string CardsSortOrder = kByCard;

protected:
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
};

// 4 "Отложенные изменения": the postponed top-ups and write-offs of the clients' cards.
class TEXLSleppingTask : public TEXLAmountReport {
public:
    TEXLSleppingTask(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                     std::string moduleFolder);
    bool ShowGenerated = true;
    bool ShowSent = true;
    bool ShowRealized = true;
    bool ShowReturned = true;
    bool ShowReplenishments = true;
    bool ShowDebits = true;
    int DeadlineFilter = 0;  // 0 all, 1 not overdue, 2 overdue

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

// 6 "Данные по клиенту": the requisites of the kinds chosen, a line each.
class TEXLDataOnClients : public TEXLAmountReport {
public:
    static constexpr int kKinds = 14;
    static constexpr int kCardKind = 14;

    TEXLDataOnClients(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                      std::string moduleFolder);
    bool Kinds[kKinds] = {};  // kind n at n - 1
    bool SkipEmpty = true;

protected:
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
};

// 36 "Реестр клиентов": the clients active in the period, numbered over the run.
class TEXLClientList : public TEXLAmountReport {
public:
    TEXLClientList(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                   std::string moduleFolder);
    bool NeedTrnType = false;
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;

private:
    int NextNum = 1;
};

// 44 "Группы клиентов": each client's groups, for clients in at least MinGroupCount groups.
class TEXLGroupClient : public TEXLAmountReport {
public:
    TEXLGroupClient(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                    std::string moduleFolder);
    double MinGroupCount = 0;

protected:
    void InitResFields() override;
    void AfterQuery(core::TDBItem* item) override;
};

// 48 "Карты клиентов, выданные за период-2": cards held at the start, issued, withdrawn, the
// difference and held at the end, per client.
class TEXLClientCardCount : public TEXLAmountReport {
public:
    TEXLClientCardCount(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder);
    bool ShowAllClients = false;

protected:
    void InitResFields() override;
    void AfterQuery(core::TDBItem* item) override;
};

}  // namespace clientbook
