#pragma once

// What the terminal reports' code relies on in their sheets of TerminalsReport_OC.xlsx; the
// band lines of each sheet source say the same, and the module's test compares them.

#include <array>
#include <cstdint>
#include <utility>

namespace cashpickup {

inline constexpr const char* kWorkbook = "TerminalsReport_OC.xls";

// "Инкассация терминалов" (TerminalsInkasTrn.sheet).
struct SessionsLayout {
    const char* sheet;
    int masterRow;          // the template row of a session
    const char* keyColumn;  // a session whose value here is not 0 is highlighted
    // Highlighted from .. to: the first always, the others with the details.
    std::array<std::pair<const char*, const char*>, 4> highlight;
    std::uint32_t highlightRgb;  // as red-green-blue
    const char* detailColumns;   // deleted without the details
    const char* reasonColumn;    // deleted without the failure reasons
    const char* durationColumn;  // deleted without the durations
};
inline constexpr SessionsLayout kSessionsLayout{
    "TerminalsInkasTrn",
    16,
    "O",
    {{{"E", "O"}, {"Q", "S"}, {"U", "AA"}, {"AC", "AC"}}},
    // The Windows colour value 55555555 (0x034FB523, blue-green-red) as red-green-blue.
    0x23B54F,
    "P1:AC1",
    "J1",
    "G1"};

}  // namespace cashpickup

namespace cashpickup {

// "Инкассация терминалов за неделю" (TerminalsInkasOfWeek.sheet).
struct WeekLayout {
    const char* sheet;
    int masterRow;
    int firstDayColumn;      // H: the seven day cells H to N of the master row
    int legendRow;           // H24 .. H28: the legend cells of the results 0 to 4
    const char* posHeading;  // D6: the POS column's title when the POS stands in the heading
    const char* posCell;     // D12: emptied then
};
inline constexpr WeekLayout kWeekLayout{"TerminalsInkasOfWeek", 12, 8, 24, "D6", "D12"};

// "История замены терминалов" and "Инвентаризация терминалов" (ReplacementHistory.sheet,
// ReplacementHistoryInvent.sheet).
struct HistoryLayout {
    const char* sheet;
    const char* inventorySheet;
    const char* inventoryRow;  // the terminal row's range, which an inventory's devices take
    std::array<const char*, 3> optionColumns;  // terminal type, application, version
    const char* highlightFrom;
    const char* highlightTo;
    std::uint32_t highlightRgb;  // the Windows colour 14672870 as red-green-blue
};
inline constexpr HistoryLayout kHistoryLayout{
    "ReplacementHistory", "ReplacementHistoryInvent", "A9:J9", {"D", "E", "F"}, "D", "F", 0xE6E3DF};

}  // namespace cashpickup
