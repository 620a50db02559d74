#pragma once

// What the export window does for one ticked kind before and around its export: the kind's
// file names, and the session lists its selectors fill. Both go by the kind's row.

#include "core/DateTime.h"
#include "core/TDBItemList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace db {
class Package;
}

namespace extractor {

struct ExportFileNames {
    std::string main;
    std::string detail;  // the sale book's detail file, the decode file
};

struct FileNameInputs {
    int row = 0;
    std::string caption;  // the kind's caption; cleaned before it becomes part of a name
    core::DateTime begin, end;
    core::DateTime now;          // kind 5
    core::DateTime balanceDate;  // kind 11
    std::int64_t branch = 0;     // kind 7: PARAM_PACK.FILIAL
    bool endDateOnly = false;    // kinds 0 and 2: the period's end alone in the name
};

// The file names of a kind (empty for kind 16, which names its own files).
ExportFileNames exportFileNames(const FileNameInputs& in);

// How a selector's chosen items become the rows of a session list.
enum class KeyMode {
    Ids = 1,      // services, schemes, POS groups: key element 0
    Clients = 2,  // key elements 0 (ID) and 1 (kind)
    Pos = 3,      // key elements 0 (issuer) and 2 (POS number)
    Cards = 4,    // key element 1 (graphic number), as text
    Issuers = 5,  // key element 0
};

// One session list a kind fills from a selector (TEMPORARY_TABLES_PACK, the list's type the
// value of the package variable `variable`).
struct ListFill {
    const char* variable;
    const char* selector;  // the selector's control name; empty: the list is only emptied
    KeyMode mode = KeyMode::Ids;
    // When given, the list is filled only while this holds (the list is emptied anyway).
    std::function<bool(const std::function<std::int64_t(const char*)>& option)> when = {};
};

// The lists of a kind's row.
const std::vector<ListFill>& listsOf(int row);
// The shift list of rows 3 and 8: its package variable, selector and the check box that
// switches it on; null for other rows.
struct ShiftFill {
    const char* variable;
    const char* selector;
    const char* checkBox;
};
const ShiftFill* shiftListOf(int row);

// Empties the list and, unless `all`, inserts one row per chosen item in list order.
void fillTempIdList(db::Package& temporaryTables, const core::TDBItemList& items, bool all,
                    KeyMode mode, const char* variable);
// Empties the shift list and, unless `all`, inserts the shifts' GUIDs (key element 3).
void fillShiftList(db::Package& temporaryTables, const core::TDBItemList& items, bool all,
                   const char* variable);

}  // namespace extractor
