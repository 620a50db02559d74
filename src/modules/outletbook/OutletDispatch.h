#pragma once

// The point-of-sale reports' dispatch, keyed by the catalogue row (never the place in the list):
// per row, what refuses a run, the session lists it fills before its module is made, the module
// class that makes it (chosen by the page's options) and the options the page hands the module.
// The window makes the module from the class name; the lists go through `DispatchLists`, which
// a test replaces by a recorder.

#include "core/Variant.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace core {
class TDBItemList;
}
namespace framework {
class ParamControls;
}

namespace outletbook {

// The server's session lists as the dispatch fills them.
class DispatchLists {
public:
    virtual ~DispatchLists() = default;
    // A routine of TEMPORARY_TABLES_PACK, POS_BALANCE_PACK or TEMP_SELECT_PACK, by position.
    virtual void call(const std::string& package, const std::string& routine,
                      const std::vector<core::Variant>& values) = 0;
    // The text of a list-type constant of a package (C$_..., cst...).
    virtual std::string constant(const std::string& package, const std::string& name) = 0;
    // The two columns of every row of the window's query `name` ("oquGroup": every client
    // group's ID and WHO; "oqClients": every client's ID and CLIENT_TYPE; "oqClientsGroupItems":
    // the members of the group `group`, ID and CLIENT_TYPE).
    virtual std::vector<std::pair<core::Variant, core::Variant>> rows(
        const std::string& name, const core::Variant& group) = 0;
};

// What the dispatch reads of the window.
struct DispatchContext {
    framework::ParamControls& params;
    DispatchLists& lists;
    bool groupMode = false;
    // The list a picker panel keeps, by the panel's name.
    std::function<const core::TDBItemList&(const std::string& panel)> selection;
    // The issuer group chosen on a single-group panel, -1 for all.
    std::function<double(const std::string& panel)> issuerGroup;
    // What a panel shows (the client-group panel of row 25 compares it with the all-text).
    std::function<std::string(const std::string& panel)> panelText;
    bool newFileName = false;  // the report settings' new-file-name flag
};

using ReportOptions = std::vector<std::pair<std::string, core::Variant>>;

struct DispatchEntry {
    int row;  // 0 to 33
    // A warning that stops the run (rows 4 and 5 without the chosen cards or clients).
    std::function<std::optional<std::string>(DispatchContext&)> refuse;
    std::function<void(DispatchContext&)> before;  // null: no session list
    std::function<std::string(DispatchContext&)> moduleClass;
    std::function<ReportOptions(DispatchContext&)> options;  // null: none
};

// One entry per catalogue row, in row order.
const std::vector<DispatchEntry>& dispatchTable();
// The entry of the row; null outside the table.
const DispatchEntry* dispatchEntry(int row);
// The option named `name`; an empty variant when absent.
core::Variant option(const ReportOptions& options, const std::string& name);

// What every report gets besides its row's options: the grand total by service of row 1's page.
ReportOptions commonOptions(DispatchContext& c);
// Before every report: the client list of the shift reports without a selection emptied, and
// row 3's terminal detail kept only in the point-of-sale mode.
void beforeEveryReport(DispatchContext& c);

}  // namespace outletbook
