#pragma once

// The clients' cards and the purses on them, a line per card and purse with its balance and
// limit: the purses of the clients' cards (row 3), the clients' cards-2 (45), the cards issued in
// the period (5) and the purses with their expense in the period (7, without top-ups).

#include "AmountReports.h"

#include "db/StoredProc.h"

#include <array>
#include <map>
#include <vector>

namespace clientbook {

// 3 "Кошельки карт клиентов": each purse's balance and limit, the card's last state on demand.
class TEXLCashsCardClient : public TEXLAmountReport {
public:
    TEXLCashsCardClient(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder);
    bool ShowCardState = false;
    bool ClientTotals = false;
    bool ShowLimits = false;
    bool ShowContract = false;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    db::StoredProc ospGET_CARD_LAST_STATE_;
};

// 45 "Карты клиентов-2": each card held with its state and the date of that state.
class TEXLSmallFormatCashsCardClnt : public TEXLAmountReport {
public:
    TEXLSmallFormatCashsCardClnt(QObject* owner, db::Session* session, std::string schema,
                                 data::DataSet* list, std::string moduleFolder);
    bool ShowCardState = false;
    bool ShowContract = false;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

// 5 "Карты клиентов, выданные за период": the purses of the cards issued in the period, as at
// the report's date.
class TEXLPurseCard : public TEXLAmountReport {
public:
    TEXLPurseCard(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                  std::string moduleFolder);

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
};

// 7 "Кошельки карт клиентов с расходом за период" without top-ups: each purse with what the
// period took from it, the client's outgoing money balance on demand.
class TEXLCardExpense : public TEXLAmountReport {
public:
    TEXLCardExpense(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                    std::string moduleFolder);
    bool OutAccountRest = false;
    bool ConsiderHistory = false;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    db::StoredProc ospClientBalance_;
};

// 7 "Кошельки карт клиентов с расходом за период" with top-ups: each purse's turnover in the
// period, and after each client a line per service of the system with the client's totals, the
// lines of services it did not use hidden.
class TEXLPurseTurnoverOfClient : public TEXLAmountReport {
public:
    TEXLPurseTurnoverOfClient(QObject* owner, db::Session* session, std::string schema,
                              data::DataSet* list, std::string moduleFolder);
    bool OutAccountRest = false;
    bool ConsiderHistory = false;

    static constexpr int kTotalKinds = 8;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void DoFillDictionary() override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    struct Service {
        std::int64_t id;
        std::string name;
    };
    // A client's totals by service line (the index in services_), each kind empty until used.
    using Totals = std::vector<std::array<core::Variant, kTotalKinds>>;

    db::StoredProc ospClientBalance_;
    std::vector<Service> services_;          // every service, in the view's order
    std::map<std::int64_t, Totals> totals_;  // by client id
    std::int64_t footerClient_ = 0;          // the client of the footer being written
    std::vector<int> hiddenRows_;
};

}  // namespace clientbook
