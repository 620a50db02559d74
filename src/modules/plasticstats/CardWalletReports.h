#pragma once

// Reports of what a card holds now and what happened to it: the purses with a day limit
// (full and small forms) and the card's history of states.

#include "TEXLBaseCardReportDM.h"

namespace plasticstats {

// "Кошельки карт": per card its purses with a positive day limit; column I carries the
// purse's service and chooses the number format of balance and limit (cost for money).
class TEXLCardWalletReportDM : public TEXLBaseCardReportDM {
public:
    TEXLCardWalletReportDM(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospGetCardInfo_; }
    void InitResFields() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    db::StoredProc ospGetCardInfo_;
};

// "Кошельки карт" in the small form: a block per card with its client, holder and PIN line
// (hidden while PIN codes may not be shown), the purses with a positive day limit; column F
// carries the purse's service.
class TEXLCardRollAroundReportDM : public TEXLBaseCardReportDM {
public:
    TEXLCardRollAroundReportDM(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospGetCardRollInfo_; }
    void InitResFields() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    db::StoredProc ospGetCardRollInfo_;
    bool pinView_ = true;
};

// "История карт": the card's changes of state by date, or its current state only; the reason
// column F is taken out unless asked for.
class TEXLCardHistoryReportDM : public TEXLBaseCardReportDM {
public:
    TEXLCardHistoryReportDM(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospGetCardHistory_; }
    void ApplyOptions(const CardReportOptions& options) override;
    void InitResFields() override;
    void ProcessItem(core::TDBItem* item) override;

    bool OnlyCurrentState = false;
    bool ShowStateReason = false;

private:
    db::StoredProc ospGetCardHistory_;
};

}  // namespace plasticstats
