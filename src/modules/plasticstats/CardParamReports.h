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

// "+" for each week day (Monday first) whose character of `days` is "1"; a missing character
// is no day of service.
std::array<std::string, 7> weekDayMarks(const std::string& days);

}  // namespace plasticstats
