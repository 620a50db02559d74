/*
 * Gives a query the ordering of a clicked grid title. apply() first has checkedExpression()
 * rebuild the expression from the dataset's own field names, then puts it in the macro that
 * already holds the ordering, or replaces the statement's ORDER BY text by a macro of its own. The
 * last direction is not kept here: it is read back from the ordering the query holds.
 */
#include "widgets/GridSortOrder.h"

#include "core/TextUtils.h"
#include "db/Query.h"
#include "db/SqlNames.h"

#include <sstream>

namespace widgets {
namespace {

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool contains(const std::string& text, const std::string& part) {
    return core::upperCase(text).find(core::upperCase(part)) != std::string::npos;
}

}  // namespace

// Splits at commas and accepts one or two words per item; an empty item, as in "NAME,", refuses
// the whole expression. "name, id desc" over NAME and ID gives "NAME, ID DESC": the output is
// built from the field list and two fixed words, never from the caller's text.
std::optional<std::string> GridSortOrder::checkedExpression(
    const std::string& expression, const std::vector<std::string>& fields) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = expression.find(',', start);
        const std::vector<std::string> item = words(expression.substr(
            start, comma == std::string::npos ? std::string::npos : comma - start));
        if (item.empty() || item.size() > 2) return std::nullopt;
        const std::string* name = nullptr;
        for (const std::string& f : fields)
            if (core::sameText(f, item[0])) name = &f;
        if (!name || !db::isIdentifier(*name)) return std::nullopt;
        if (!out.empty()) out += ", ";
        out += *name;
        if (item.size() == 2) {
            const std::string direction = core::upperCase(item[1]);
            if (direction != "ASC" && direction != "DESC") return std::nullopt;
            out += " " + direction;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::optional<GridSortOrder> GridSortOrder::apply(db::Query& query, const std::string& expression,
                                                  const std::vector<std::string>& fields) {
    const std::optional<std::string> checked = checkedExpression(expression, fields);
    if (!checked) return std::nullopt;
    const std::string& order = *checked;
    // The identifier macros are checked against the dataset's fields, which also spares the
    // database layer learning the columns from a statement without its ordering.
    query.setKnownFields(fields);
    const std::string sql = query.sql();
    const std::string upper = core::upperCase(sql);
    const std::size_t at = upper.find("ORDER BY");

    if (at == std::string::npos && !query.macroNames().empty() &&
        core::upperCase(query.expandedSql()).find("ORDER BY") != std::string::npos) {
        // The statement orders through its macros: the one after the "ORDER BY" keyword holds
        // the ordering.
        const std::vector<std::string> names = query.macroNames();
        // Stops one short of the end, since the keyword's macro needs a macro after it.
        for (std::size_t i = 0; i + 1 < names.size(); ++i) {
            if (core::upperCase(core::trim(query.macroText(names[i]))) != "ORDER BY") continue;
            const std::string& holder = names[i + 1];
            GridSortOrder result;
            result.descending = !contains(query.macroText(holder), " DESC");
            query.setMacroIdentifier(holder, result.descending ? order + " DESC" : order);
            return result;
        }
        // No macro holds the keyword (or it is the last one): a second clause would break the
        // statement.
        return std::nullopt;
    }

    const std::string head = core::trim(at == std::string::npos ? sql : sql.substr(0, at));
    // 8 is the length of "ORDER BY". The position comes from the upper-cased copy, so upperCase
    // must keep every character in its place.
    std::string old = at == std::string::npos ? std::string() : core::trim(sql.substr(at + 8));
    // After an earlier sort the statement holds only the macro's name here, so the ordering is
    // fetched from the macro, before the calls below replace it.
    if (core::sameText(old, std::string("&") + kGridOrderMacro))
        old = query.macroText(kGridOrderMacro);
    GridSortOrder result;
    // Sorting by NAME: an old "NAME" gives descending, an old "NAME DESC" or "ID" gives ascending.
    if (contains(old, order)) result.descending = !contains(old, " DESC");
    query.setSql(head + " ORDER BY &" + kGridOrderMacro);
    query.setMacroIdentifier(kGridOrderMacro, result.descending ? order + " DESC" : order);
    return result;
}

}  // namespace widgets
