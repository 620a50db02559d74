#pragma once

// The parameter pages of the general reports: which page each catalogue row shows, and every
// page's controls as data (framework/ParamTable.h). The window builds the pages from the table
// with framework::ParamControls and reads the controls by name; the enabling rules between them
// are a table of their own (ParamRules.cpp).

#include "framework/ParamTable.h"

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

using framework::ParamControl;
using framework::ParamPage;

// The module's kind of picker of a picker control.
inline PickerKind pickerOf(const ParamControl& control) {
    return PickerKind(control.picker);
}

// Pages 0 to 37 in page order (page 10 is shown for no row).
const std::vector<ParamPage>& paramPages();
inline constexpr int kParamPageCount = 38;
// The page that says a report has no parameters.
inline constexpr int kNoParamsPage = 0;

}  // namespace summarybook
