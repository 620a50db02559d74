#pragma once

// The parameter pages of the general reports: which page each catalogue row shows, and every
// page's controls as data (kind, object name, caption, default, limit, remembered key). The
// window builds the pages from the table and reads the controls by name; the enabling rules
// between them are a table of their own (ParamRules.cpp).

#include "framework/ModuleContext.h"

#include <string>
#include <vector>

namespace summarybook {

// The pickers of the pages: what a choice reads and how the box shows it.
enum class PickerKind {
    Services,    // several services; the box shows their ids, comma-separated
    Currencies,  // several services as currencies; the box shows their names, "; "-separated
    Pos,         // several points of sale: "[issuer, branch, pos], ..."
    PosGroups,   // groups of points of sale: the picker's own text
    Employees,   // several staff members: their full names, comma-separated
    Cards,       // several cards: their numbers
    Service,     // one service: "[id] name"
    Terminal,    // one terminal: its name
};

struct ParamControl {
    enum class Kind {
        Check,
        Choice,
        Text,
        Number,
        Date,
        Period,
        Picker,
        Label,
        Button,
        Group,
        End
    };
    Kind kind;
    const char* name;
    framework::Caption caption;
    int value = 0;  // Check: 1 checked; Choice: the item chosen; Number: the default
    std::vector<framework::Caption> items = {};  // Choice
    int limit = 0;                               // Text: the longest text; Number: the maximum
    const char* rememberAs = nullptr;  // Text: the form setting that keeps it between sessions
    PickerKind picker = PickerKind::Services;
};

struct ParamPage {
    int number;
    framework::Caption caption;  // empty: the report's caption
    std::vector<ParamControl> controls;
};

// Pages 0 to 37 in page order (page 10 is shown for no row).
const std::vector<ParamPage>& paramPages();
inline constexpr int kParamPageCount = 38;
// The page that says a report has no parameters.
inline constexpr int kNoParamsPage = 0;

}  // namespace summarybook
