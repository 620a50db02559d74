#pragma once

#include "framework/ModuleContext.h"

#include <array>

// The statistical service's table of reports: its position is the report's index, which the
// report window keeps with every listed report and hands back to the dispatcher, so reports hidden
// by the user's rights never shift the others.
namespace metricsbook {

inline constexpr const char* kServiceGuid = "DA178F2B-5155-474E-B06C-4F290928CD18";
inline constexpr int kReportCount = 28;

struct StatReportRow {
    const char* guid;
    framework::Caption name;
    framework::Caption description;  // empty: the caption
    // Drawn on the highlight colour: the report heeds the staff's rights to clients.
    bool highlight;
    // Takes the period of the report page (the others hide it).
    bool period;
    // Its period is whole days, shown as dates without the time.
    bool dateOnly;
};

const std::array<StatReportRow, kReportCount>& statReports();

// The service's reports as the module declares them (every one built by the window's dispatcher).
std::vector<framework::ServiceReport> declaredStatReports();

// Report indexes the window and its dispatcher name.
enum StatReport : int {
    kStatCard = 0,
    kProblemScores = 1,
    kTranzit = 2,
    kDebtors = 3,
    kCardsInBlackList = 4,
    kCardTrnDay = 5,
    kDebtOfClients = 6,
    kCardService = 7,
    kBlackList = 8,
    kTrnAccount = 9,
    kForm = 10,
    kBonusInSystem = 11,
    kLostTrn = 12,
    kPaymentTypes = 13,
    kCardLocks = 14,
    kClientCardsOnDate = 15,
    kEmitentCard = 16,
    kAnswer = 17,
    kDebtor2 = 18,
    kBalanceAccount = 19,
    kClnMailOrNotTrn = 20,
    kFirmsInStopList = 21,
    kTurnoverByCategory = 22,
    kProblemScores2 = 23,
    kReportByContract = 24,
    kTrnCorrect = 25,
    kTrnBlncMinus = 26,
    kCardWithoutTrn = 27,
};

}  // namespace metricsbook
