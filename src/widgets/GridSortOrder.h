#pragma once

#include "widgets/widgets_export.h"

#include <optional>
#include <string>
#include <vector>

namespace db {
class Query;
}

namespace widgets {

// The ordering a grid's title click gives its statement. Only names of the dataset's own fields,
// each with ASC or DESC, reach the SQL, through an identifier macro that the database layer
// checks again; any other expression is refused and the statement stays as it was.
//
// A statement that orders through macros ("... &ORDER &FIELD" with ORDER = "ORDER BY") gets the
// expression in the macro after the keyword; each sort there flips the direction. Otherwise the
// text from its first "ORDER BY" on is replaced by "ORDER BY &GRID_ORDER": ascending, or
// descending when the old ordering already held the expression ascending.
struct WIDGETS_EXPORT GridSortOrder {
    bool descending = false;

    // The statement re-ordered by `expression` ("NAME" or "NAME, ID DESC") over `fields`;
    // nothing when the expression names anything else or the statement gives no place to order.
    static std::optional<GridSortOrder> apply(db::Query& query, const std::string& expression,
                                              const std::vector<std::string>& fields);
    // The expression as "NAME, ID DESC" (names as the dataset spells them); nothing when an
    // item is not a field of `fields` with an optional ASC or DESC.
    static std::optional<std::string> checkedExpression(const std::string& expression,
                                                        const std::vector<std::string>& fields);
};

// The name of the macro that a rewritten statement orders through.
inline constexpr const char* kGridOrderMacro = "GRID_ORDER";

}  // namespace widgets
