#pragma once

// The card reports service as data: its identity, rights and 30 reports (the report's row in
// this table is its number everywhere: in the dispatcher, the parameter pages and the stored
// marks), the parameter page and period of each row, and which options each row's report data
// module takes from which control of the window. The window and its tests read only these
// tables, so a row is added by adding its line.

#include "core/Variant.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plasticstats {

inline constexpr const char* kServiceGuid = "283035E9-2DCB-4A7A-A282-DCF2B6BBFE45";
inline constexpr int kReportRows = 30;

// The service's rights, numbered as the access-mode string orders them.
enum Right : int {
    kRightAddGroup = 1,
    kRightChangeGroup,
    kRightDeleteGroup,
    kRightAddCardsToGroup,
    kRightRemoveCardsFromGroup,
    kRightMailReports,
    kRightEditCardMail,
    kRightDeleteAct,
};
struct RightCaption {
    const char* russian;
    const char* english;
};
extern const std::array<RightCaption, 8> kRights;

// Rows the window treats apart.
inline constexpr int kRowWallet = 0;
inline constexpr int kRowAct6 = 13;
inline constexpr int kRowMonthTurnover = 18;
inline constexpr int kRowPinEnvelopes = 24;
inline constexpr int kRowOnlineParams = 26;
inline constexpr int kRowCardParams = 28;

struct CardReportRow {
    const char* guid;
    const char* caption;
    const char* english;
    const char* longCaption;  // null: the caption
    int page;                 // the parameter page; 0 says the report has none
    bool period;              // the period is shown while the report is chosen
};
extern const std::array<CardReportRow, kReportRows> kCardReports;

// An act is titled without the cards suffix: rows 8 to 14 and 29.
bool isAct(int row);
// The row of a report GUID (case ignored); -1 for none.
int rowOfGuid(const std::string& guid);

// Where an option's value comes from: a control of the window (by object name) read as the
// dispatcher reads it.
enum class From {
    Checked,         // a check box: checked
    CheckedEnabled,  // checked and enabled (the card-group boxes, off outside that tab)
    Item,            // a radio group's item index; -1 without a checked item
    ItemFromOne,     // the item index + 1
    OnlineItem,      // an online choice group's item index while visible, else -1
    Text,            // an edit's text as typed
    TrimmedText,     // an edit's text, trimmed
    Value,           // a number edit's value
    Date,            // a date picker's date and time
    DateText,        // a date picker's date as the short date text of the locale
    CostText,        // a number edit's value as fixed-point text with two decimals
    CheckOnline,     // PARAM_PACK.CHECK_ONLINE answered 1 (asked now; no control)
    Fixed,           // a fixed value (`control` unused)
};
struct OptionSource {
    const char* option;
    const char* control;
    From from;
    core::Variant fixed = {};
};

// The options a report data module takes, by name (Booleans, integers, texts, dates).
class CardReportOptions {
public:
    void set(const std::string& name, core::Variant value) { values_[name] = std::move(value); }
    bool flag(const std::string& name) const;
    int number(const std::string& name, int fallback = 0) const;
    std::string text(const std::string& name) const;
    core::Variant value(const std::string& name) const;
    const std::map<std::string, core::Variant>& all() const { return values_; }

private:
    std::map<std::string, core::Variant> values_;
};

// What the dispatcher reads of the window; the window answers from its controls, a test from a
// table.
class ControlReader {
public:
    virtual ~ControlReader() = default;
    virtual core::Variant read(const char* control, From from) = 0;
};

// The report data module class of a row and the options copied into it.
struct CardReportCall {
    int row = -1;
    std::string className;  // empty: the row's report is not built yet
    CardReportOptions options;
};

// The dispatch of one row: its class (the alternative one when `alternativeWhen` is checked)
// and its options, read through `controls`; every row also gets IsAct and the signatories of
// its act.
struct DispatchRow {
    const char* className;  // null: not built yet, listed as not created
    std::vector<OptionSource> options = {};
    const char* alternativeWhen = nullptr;
    const char* alternativeClass = nullptr;
};
extern const std::array<DispatchRow, kReportRows> kDispatch;

CardReportCall dispatchCall(int row, ControlReader& controls);

}  // namespace plasticstats
