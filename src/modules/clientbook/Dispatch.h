#pragma once

// The client reports' dispatch, keyed by the catalogue row (never the place in the list): per
// row, what refuses a run, the session lists it fills before its module is made and the options
// its page hands the module. The makers of the modules are ReportMakers.h's.

#include "core/Variant.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace core {
class TDBItemList;
}
namespace data {
class DataSet;
}
namespace db {
class Session;
}
namespace framework {
class ParamControls;
}
namespace clientbook {

class SessionLists;

// What the dispatch reads of the window.
struct DispatchContext {
    framework::ParamControls& params;
    db::Session* session = nullptr;
    std::string schema;
    data::DataSet* list = nullptr;     // the report source: the clients the report runs over
    std::string moduleFolder;          // where the module's templates are
    int clientKind = 1;                // 1 firms, 0 private persons
    bool perRecord = false;            // one report per record
    bool emailMode = false;            // the report settings' e-mail mode
    bool onlineShown = true;           // the online choices show
    std::string cardOrder = "DATEOF";  // row 0's card order
    // The list a picker of the pages keeps.
    std::function<const core::TDBItemList&(const std::string& picker)> selection = {};
    SessionLists* lists = nullptr;
};

// The options of a row: each option's name and its value, in the row's order.
using ReportOptions = std::vector<std::pair<std::string, core::Variant>>;

// Why a row makes no report: a box (warning or information) with its caption and text, or
// nothing shown at all (the box's text empty).
struct Refusal {
    bool warning = true;
    std::string caption;
    std::string text;
};

struct DispatchEntry {
    int row;
    std::function<std::optional<Refusal>(DispatchContext&)> refuse;  // null: never refused
    std::function<void(DispatchContext&)> before;                    // null: no session list
    std::function<ReportOptions(DispatchContext&)> options;          // null: none
};

// One entry per catalogue row, in row order (0 to 64).
const std::vector<DispatchEntry>& dispatchTable();
// The entry of the row; null outside the table.
const DispatchEntry* dispatchEntry(int row);
// The option named `name` of `options`; an empty variant when absent.
core::Variant option(const ReportOptions& options, const std::string& name);

}  // namespace clientbook
