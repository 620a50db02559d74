#pragma once

// The parameter pages of the client reports: page n belongs to catalogue row n, and every
// page's controls are data (kind, object name, caption, default, limit). The window builds the
// pages from the table and reads the controls by name; the enabling rules between them are a
// table of their own (ParamRules.cpp), the pickers' lists are the window's (Selections.h).

#include "framework/ParamTable.h"

#include <vector>

namespace clientbook {

// The pickers of the pages: which Pickerlib chooser fills the list and how the box shows it.
enum PickerKind : int {
    kCards,              // the current client's cards; the box shows their numbers
    kServicesAllText,    // services; "All" shows the word for all, else the ids
    kServices,           // services; "All" shows nothing, else the ids
    kIssuers,            // issuers; "All" shows nothing, else the ids
    kAcquirers,          // issuers' branches; "All" shows nothing, else key element 2
    kAccountOperations,  // kinds of account change; "All" shows nothing, else the ids
    kTrnTypes,           // transaction types; "All" shows the word for all, else the ids
    kNoticeTypes,        // notice types; as the transaction types
    kEmployees,          // staff members; as the transaction types
    kEmployee,           // one contact person; the box shows key element 1
    kReasons,            // reasons of account changes (the reason dialog); the box shows the ids
};

// Pages 0 to 64 in page order, one per catalogue row.
const std::vector<framework::ParamPage>& paramPages();
inline constexpr int kParamPageCount = 65;

}  // namespace clientbook
