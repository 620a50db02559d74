#pragma once

// What the processing centre enforces on each marked card: its online parameters.

#include "TEXLBaseCardReportDM.h"

#include <array>
#include <string>

namespace plasticstats {

// "Online-параметры": per card its online type, state, questions, hours and week days, and a line
// per purse with its balance, overdraft, use and limits; without the card limits a seven-row
// block per line and the limit columns gone. A last transaction on 01.01.1900 is none.
class TEXLCardOnlineParams : public TEXLBaseCardReportDM {
public:
    TEXLCardOnlineParams(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospOnlineCard_; }
    void ApplyOptions(const CardReportOptions& options) override;
    void InitResFields() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool ShowOnlyServiceLimits = false;
    bool ShowCardLimits = false;
    bool ShowInactiveServiceLimits = false;

private:
    void layout(reportengine::TEXLReport& report);

    db::StoredProc ospOnlineCard_;
};

// "Параметры карт": per card its type, overdraft and last transaction, a line per purse with its
// limit name, kind, balance, overdraft, use and limits, and the card's week days, hours and
// questions below; blocks and columns hidden by option. A line of an empty limit name gives way
// to the card's next line; a line of kind 2 takes the card's type, questions and hours.
class TEXLCardParams : public TEXLBaseCardReportDM {
public:
    TEXLCardParams(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospOnlineCard_; }
    void ApplyOptions(const CardReportOptions& options) override;
    void InitResFields() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool ShowPurses = false;
    bool ShowServiceTime = false;
    bool ShowServiceRequests = false;
    bool ShowSumLimit = false;
    bool ShowDebitCountLimit = false;
    bool ShowBalance = false;
    bool ShowOverdraft = false;
    bool ShowLimitType = false;
    bool ShowLimitSize = false;

private:
    void layout(reportengine::TEXLReport& report);
    void formatCell(int rowInTemplate, int rowInReport, int column, sheet::Worksheet& report,
                    const std::string& value);

    db::StoredProc ospOnlineCard_;
};

// "+" for each week day (Monday first) whose character of `days` is "1"; a missing character
// is no day of service.
std::array<std::string, 7> weekDayMarks(const std::string& days);

}  // namespace plasticstats
