#pragma once

// The purses of each card over the period: balances with the postponed operations, movements
// with limits, the rests not realised, the turnover month by month; and the states of each card
// by client with a column per purse.

#include "TEXLBaseCardReportDM.h"

#include "db/Query.h"

#include <set>
#include <vector>

namespace plasticstats {

// "Остатки на картах": per card and purse its balance at the start and end of the period and
// what the period took; the columns of the postponed operations (OP) and write-offs (OS) when
// asked for.
class TEXLCardBalanceReportDM : public TEXLBaseCardReportDM {
public:
    TEXLCardBalanceReportDM(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override;
    void ApplyOptions(const CardReportOptions& options) override;
    void InitResFields() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool ShowOP = false;
    bool ShowOS = false;

private:
    void layout();
    db::StoredProc ospGetCardInOutBalance_;
    db::StoredProc ospGetCardInOutBalance2_;
    int markerColumn_ = 21;  // where the service marker stands after the deletions
};

// "Кошельки карт с расходом и пополнением за период".
class TdmCardsPurses : public TEXLBaseCardReportDM {
public:
    TdmCardsPurses(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospCardsPurses_; }
    void InitResFields() override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    db::StoredProc ospCardsPurses_;
};

// "Нереализованные остатки по кошелькам карт": the purses whose sales of the period stayed
// below their opening amount, with what is left of it.
class TdmEXLNoRealizeCardRest : public TEXLBaseCardReportDM {
public:
    TdmEXLNoRealizeCardRest(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospGetNoRealizeCardRest_; }
    void InitResFields() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    db::StoredProc ospGetNoRealizeCardRest_;
};

// "Месячные обороты по услугам": per card its money month by month, or with the detail its
// chosen services' quantities by client.
class TdmCardMonthTurnoverServices : public TEXLBaseCardReportDM {
public:
    TdmCardMonthTurnoverServices(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospCardMonthTurnoverServices_; }
    void ApplyOptions(const CardReportOptions& options) override;
    void InitResFields() override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool DetailByServices = false;

private:
    void layout();
    db::StoredProc ospCardMonthTurnoverServices_;
};

// "Статистика по картам клиентов": per card its changes of state by client, a column per
// purse that occurs in the report.
class TdmEXLCardStatByClient : public TEXLBaseCardReportDM {
public:
    TdmEXLCardStatByClient(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospCardStatByClient_; }
    void ApplyOptions(const CardReportOptions& options) override;
    void InitResFields() override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool ShowEmployees = false;
    // The purse ids a card named beyond the largest purse count: left out of the report.
    const std::set<int>& LeftOutPurses() const { return leftOut_; }
    std::string RunNote() const override;

private:
    struct Row {
        std::vector<core::Variant> values;
        std::vector<int> purses;
    };
    void layout(reportengine::TEXLReport& report);
    db::StoredProc ospCardStatByClient_;
    db::StoredProc ospStatCardClientPurseCount_;
    db::Query oqServices_;
    int maxPurseCount_ = 1;
    std::vector<Row> rows_;
    std::vector<int> keptPurses_;
    std::set<int> leftOut_;
};

}  // namespace plasticstats
