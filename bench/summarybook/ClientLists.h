#pragma once

// The general reports benchmarks' client lists: the report window's list of the clients of one
// kind of the large seed, every one marked, and where a second kind's workbook goes.

#include "data/MemTable.h"
#include "db/Query.h"
#include "db/Session.h"

#include <filesystem>
#include <string>

namespace summarybench {

// The clients of one kind (1 firms, 0 private persons) in the columns the window's list has.
// `only`: that client alone.
inline void clientList(db::Session& s, int who, data::MemTable& list, int only = 0) {
    db::Query q(&s);
    q.setSql(
        "SELECT '+' AS RCHECK, CAST(ID AS FLOAT) AS ID, NAME, NAME_FOR_REPORT, NAME AS CAPTION, "
        "DOGOVOR, OKPO, INN, CAST(NULL AS FLOAT) AS ID_GROUP, CAST(NULL AS VARCHAR(120)) AS "
        "GROUP_NAME FROM CLIENT WHERE WHO = " +
        std::to_string(who) + (only ? " AND ID = " + std::to_string(only) : std::string()) +
        " ORDER BY ID");
    q.openInto(list);
}

// The private persons' workbook beside the firms' one.
inline std::filesystem::path personsBook(const std::filesystem::path& firmsBook) {
    std::filesystem::path p = firmsBook;
    return p.replace_filename(firmsBook.stem().string() + "-persons.xlsx");
}

}  // namespace summarybench
