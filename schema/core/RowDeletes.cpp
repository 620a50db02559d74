/*
 * Deletes rows either with a plain DELETE or, on PostgreSQL, through the server function
 * DELETE_ROWS, which takes a table name, column names and a flat list of values. deleteRows gets
 * those columns and values by parsing its simple condition, while deleteWhere runs its condition
 * in a SELECT and passes on the key values it finds. Both end in serverDelete, which checks the
 * table name and binds each column and value as text. A table or condition that does not fit is
 * refused with an InternalError before any delete is sent.
 */
#include "schema/core/RowDeletes.h"

#include "core/Error.h"
#include "db/SqlNames.h"

#include <algorithm>
#include <regex>

namespace schema {

namespace {

bool deletesOnServer(db::Session& session) {
    return session.dialect() == "postgresql";
}

// The table's name without its schema, checked before it is pasted into a statement.
std::string deletedTableName(const std::string& table) {
    // Everything up to the last dot is dropped, so "LOGINS.SESSIONS" becomes "SESSIONS"; a name
    // without a dot is kept whole.
    const std::string name =
        table.substr(table.rfind('.') == std::string::npos ? 0 : table.rfind('.') + 1);
    if (!db::isIdentifier(name)) throw core::InternalError("deleteRows", "not a table: " + table);
    return name;
}

// DELETE_ROWS on the rows of values `values` (`columns` of each, one row after another).
std::int64_t serverDelete(db::Session& session, const std::string& table,
                          const std::vector<std::string>& columns,
                          const std::vector<core::Variant>& values) {
    db::Binds binds{{"T", deletedTableName(table)}};
    // An array of texts, each item bound as <prefix><index>.
    const auto textArray = [&binds](const char* prefix, const auto& items) {
        // With no items a typed NULL stands in for the array, as PostgreSQL cannot tell the
        // element type of a bare ARRAY[].
        if (items.empty()) return std::string("CAST(NULL AS TEXT[])");
        std::string list;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string name = prefix + std::to_string(i);
            // Two columns give ARRAY[CAST(:C0 AS TEXT), CAST(:C1 AS TEXT)]. The prefixes C and V
            // keep column and value binds apart in the one bind list.
            list += (i ? ", CAST(:" : "CAST(:") + name + " AS TEXT)";
            binds.emplace_back(name, items[i]);
        }
        return "ARRAY[" + list + "]";
    };
    const std::string columnArray = textArray("C", columns);
    const std::string valueArray = textArray("V", values);
    return session.scalar("SELECT DELETE_ROWS(:T, " + columnArray + ", " + valueArray + ")", binds)
        .toInt64();
}

}  // namespace

std::int64_t deleteRows(db::Session& session, const std::string& table, const std::string& where,
                        const db::Binds& binds) {
    if (!deletesOnServer(session))
        return session.execute("DELETE FROM " + table + (where.empty() ? "" : " WHERE " + where),
                               binds);
    // "COLUMN = :BIND" or "COLUMN = 'text'", joined by AND.
    static const std::regex term(
        R"(\s*([A-Za-z_][A-Za-z0-9_$#]*)\s*=\s*(?::([A-Za-z_][A-Za-z0-9_]*)|'([^']*)')\s*)");
    // The -1 passed to the token iterator below returns the pieces between the ANDs, so "A = :X
    // AND B = '1'" yields two terms.
    static const std::regex conjunction(R"(\s+AND\s+)", std::regex::icase);
    std::vector<std::string> columns;
    std::vector<core::Variant> values;
    if (!where.empty()) {
        for (std::sregex_token_iterator it(where.begin(), where.end(), conjunction, -1), end;
             it != end; ++it) {
            std::smatch m;
            const std::string text = *it;
            // The whole piece must match. Skipping a term that cannot be parsed would widen the
            // condition and delete more rows than asked.
            if (!std::regex_match(text, m, term))
                throw core::InternalError("deleteRows", "not a condition of columns: " + where);
            columns.push_back(m[1]);
            if (!m[2].matched) {
                values.emplace_back(std::string(m[3]));
                continue;
            }
            // Bind names are compared exactly, including case, and a name that is not among the
            // binds is passed as null.
            const auto bind = std::find_if(binds.begin(), binds.end(),
                                           [&](const auto& b) { return b.first == m[2].str(); });
            values.push_back(bind == binds.end() ? core::Variant() : bind->second);
        }
    }
    return serverDelete(session, table, columns, values);
}

std::int64_t deleteWhere(db::Session& session, const std::string& table,
                         const std::vector<std::string>& keys, const std::string& where,
                         const db::Binds& binds) {
    if (!deletesOnServer(session))
        return session.execute("DELETE FROM " + table + " WHERE " + where, binds);
    std::string list;
    for (const std::string& key : keys) {
        if (!db::isIdentifier(key))
            throw core::InternalError("deleteWhere", "not a column: " + key);
        list += (list.empty() ? "" : ", ") + key;
    }
    // DISTINCT sends each combination of key values once, however many rows share it.
    const db::RowSet rows =
        session.fetch("SELECT DISTINCT " + list + " FROM " + table + " WHERE " + where, binds);
    // A few hundred rows a call keep the statement's binds within what a server takes.
    constexpr std::size_t kRowsPerCall = 500;
    // (No rows still asks: a login without the right is refused as the statement refused it.)
    std::int64_t deleted = 0;
    std::size_t first = 0;
    do {
        std::vector<core::Variant> values;
        // Values go row by row in the order of `keys`, the layout serverDelete expects. 1200 rows
        // take three calls, of 500, 500 and 200; with two keys a full call carries 1000 values.
        for (std::size_t r = first; r < std::min(rows.size(), first + kRowsPerCall); ++r)
            for (std::size_t k = 0; k < keys.size(); ++k) values.push_back(rows.row(r)[k]);
        deleted += serverDelete(session, table, keys, values);
        first += kRowsPerCall;
    } while (first < rows.size());
    return deleted;
}

}  // namespace schema
