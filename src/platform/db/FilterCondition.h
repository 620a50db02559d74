#pragma once

#include "db/Session.h"
#include "db/db_export.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// A grid filter's condition (the text a query keeps as its FilterSQL, written by the filter
// dialog or typed by a person) made into SQL that runs on every driver. The text is parsed in
// full; what runs is rebuilt from the parse, so no part of the text reaches the database as
// text:
// - every literal (string, number, date of TO_DATE('...','fmt'), SYSDATE) becomes a bound value;
// - a name must be one of `columns` (any letter case) and is written as that column;
// - functions come from a fixed list; CONCAT becomes ||, NVL COALESCE, MOD %, "**" POWER,
//   TO_CHAR(x) and TO_NUMBER(x) casts; the Oracle date functions and USER/USERENV are refused;
// - a final "AND ROWNUM <= n" is the row limit, which must be a positive whole number, and
//   applies to the rows of the whole condition.
//
//   auto f = db::compileFilterCondition("((NAME='O''Brien')aNd(1=1) aNd RowNum<= 50)",
//                                       {"ID", "NAME"});
//   // f.condition "((NAME = :FLT_1) AND (:FLT_2 = :FLT_3))", f.rowLimit 50
struct FilterStatement {
    std::string condition;  // empty: every row
    Binds binds;
    std::optional<std::int64_t> rowLimit;
};

// Throws core::Error (Input) naming what is refused.
DB_EXPORT FilterStatement compileFilterCondition(std::string_view text,
                                                 const std::vector<std::string>& columns);

}  // namespace db
