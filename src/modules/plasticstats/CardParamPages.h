#pragma once

// The parameter pages of the card reports as data: each page's tab sheet, its controls (object
// name, caption, items, limit, first state) and the rules that enable controls by the state of
// others. The window builds the pages and wires the rules from these tables alone.

#include <array>
#include <string>
#include <vector>

namespace plasticstats {

enum class Ctl {
    Check,   // a check box; `initial` "1" checked
    Radio,   // a group of radio buttons (`items`); `initial` the item checked
    Edit,    // a line edit of at most `limit` characters; `initial` its text
    Number,  // a number edit (two decimals, up to 999999999)
    Date,    // a date picker
    Memo,    // a text of several lines, at most `limit` characters
    Spin,    // a whole number 0..`limit`; `initial` its value
    Label,   // a text
    Panel,   // a chosen-values panel with a button (pickers)
    Button,  // a push button
    Box,     // opens a group box holding the controls up to the next EndBox
    EndBox,
    Signatories,  // the signatories of act `limit`: a check box and its four edits
};

struct ParamControl {
    Ctl kind;
    const char* name;
    const char* caption = "";
    std::vector<const char*> items = {};
    int limit = 0;
    const char* initial = "";
};

struct ParamPage {
    const char* sheet;
    std::vector<ParamControl> controls;
};

inline constexpr int kParamPageCount = 26;
extern const std::array<ParamPage, kParamPageCount> kParamPages;

// The online choice groups: shown only while the system works online.
extern const std::array<const char*, 4> kOnlineChoiceGroups;

// A control that is enabled exactly while the trigger is checked.
struct EnableRule {
    const char* trigger;
    std::vector<const char*> targets;
};
extern const std::vector<EnableRule> kEnableRules;

// A setting the window restores when it opens and saves when it closes: the key (under the
// module's prefix unless said otherwise) and the control it holds.
struct KeptSetting {
    enum class Default {
        Control,     // what the control shows
        UserName,    // the session user's name
        SystemName,  // the control's text, "Vintra Plus" for a blank one
        ActComment,  // the act's standard preamble
    };
    const char* key;
    const char* control;
    Default fallback = Default::Control;
};
extern const std::vector<KeptSetting> kKeptSettings;
// The prefix of the keys of kKeptSettings.
inline constexpr const char* kSettingsPrefix = "uPlasticstats";

// A text of several lines as a setting keeps it: each line break (CR LF, LF or CR) as the
// character 27; and back, each 27 as the line break of a text box.
std::string linesToSetting(const std::string& text);
std::string settingToLines(const std::string& setting);

// The names a signatory block of act `act` is made of: the check box first, then the outer
// box, the two inner boxes and the four edits.
std::vector<std::string> signatoryNames(int act);

}  // namespace plasticstats
