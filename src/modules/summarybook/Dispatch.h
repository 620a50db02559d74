#pragma once

// The general reports' dispatch: per catalogue row, the report data module it makes and the
// options the window's controls hand it. Issues adding report families fill their rows; a row
// without a maker is listed as not created.

#include <functional>
#include <string>
#include <vector>

namespace data {
class DataSet;
}
namespace db {
class Session;
}

namespace core {
class TDBItem;
class TDBItemList;
}
namespace framework {
class ParamControls;
}

namespace summarybook {

class TemporaryLists;
class TEXLBaseComReportDM;

// What a maker reads: the window's controls, session, client list and state.
struct DispatchContext {
    framework::ParamControls& params;
    db::Session* session;
    std::string schema;
    data::DataSet* list;       // the clients the report runs over
    std::string moduleFolder;  // where the module's workbook is
    bool groupMode = false;    // the window works on client groups
    int clientKind = 1;        // 1 firms, 0 private persons
    // The ItemIndex of an online radio group, -1 while the online groups are hidden.
    std::function<int(const std::string& name)> onlineChoice = {};
    // The selection a picker of the pages keeps.
    std::function<const core::TDBItemList&(const std::string& picker)> selection = {};
    TemporaryLists* lists = nullptr;
    // The item a single picker of the pages keeps; null when none is chosen.
    std::function<const core::TDBItem*(const std::string& picker)> chosenItem = {};
};

// Makes the row's report data module with its options set, not yet prepared.
using ReportMaker = TEXLBaseComReportDM* (*)(DispatchContext& context);

// What runs before the row's report is made: the session lists it reads.
using BeforeReport = void (*)(DispatchContext& context);

struct DispatchEntry {
    int row;
    ReportMaker make;  // null: not built yet, listed as not created
    BeforeReport before = nullptr;
};

// One entry per catalogue row, in row order.
const std::vector<DispatchEntry>& dispatchTable();
// The entry of the row; null outside the table.
const DispatchEntry* dispatchEntry(int row);

}  // namespace summarybook
