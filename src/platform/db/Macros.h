#pragma once

#include "db/db_export.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// The macros of a statement text ("&shema.V_ACCESS", "&ORDER &FIELD", "&GUID_SERVICE"), which
// the session layer expands before the text reaches the database. A macro holds one of:
// - a quoted text: written as an SQL literal ('a''b'), read back unquoted;
// - an identifier list: field names with optional ASC/DESC, checked against the field names
//   the statement is known to have; anything else is refused;
// - a keyword from a fixed set ("ORDER BY", "WHERE", "AND" ...);
// - a schema name: a checked identifier written bare; an empty schema also drops the "." after
//   the macro, so "&shema.V_ACCESS" reads "V_ACCESS".
// Macro names compare ignoring case; an unset macro expands to nothing. Free text never
// becomes SQL.
//
//   db::Macros m;
//   m.setKeyword("ORDER", "ORDER BY");
//   m.setIdentifier("FIELD", "NAME desc");
//   m.expand("SELECT * FROM V &ORDER &FIELD", {"NAME", "ID"});  // "... ORDER BY NAME DESC"
class DB_EXPORT Macros {
public:
    enum class Kind { Text, Identifier, Keyword, Schema };

    void setText(std::string_view name, std::string_view text);
    // Throws core::Error (Input) for a list that is not "field [ASC|DESC], ...".
    void setIdentifier(std::string_view name, std::string_view fields);
    // Throws core::Error (Input) for a keyword outside the fixed set.
    void setKeyword(std::string_view name, std::string_view keyword);
    // Throws core::Error (Input) for a name that is not an identifier.
    void setSchema(std::string_view name, std::string_view schema);
    void clear(std::string_view name);
    bool isSet(std::string_view name) const;
    // The value as it was given (a quoted text without its quotes); empty when unset.
    std::string value(std::string_view name) const;
    // An identifier macro's fields without their row sources, with their directions
    // ("NAME DESC, ID"), for an ORDER BY over the statement's rows; empty when unset.
    std::string bareIdentifiers(std::string_view name) const;

    // The text with every macro replaced. Identifier macros are checked against `knownFields`
    // (ignoring case) and refused with core::Error (Input) when a name is not among them. With
    // `probe` set, identifier and keyword macros expand to nothing (to learn the fields).
    std::string expand(std::string_view sql, const std::vector<std::string>& knownFields,
                       bool probe = false) const;

private:
    struct Entry {
        Kind kind;
        std::string value;     // as given
        std::string sql;       // what is written into the text
        std::vector<std::string> fields;  // identifier macros: the names to check
        std::string bareSql;              // identifier macros: the names with directions
    };
    std::map<std::string, Entry> entries_;  // by upper-case name
};

// Macro names in the text, in order of first appearance (outside literals and comments).
DB_EXPORT std::vector<std::string> macroNames(std::string_view sql);
// Bind names (":NAME", without the colon) in order of first appearance, each once.
DB_EXPORT std::vector<std::string> bindNames(std::string_view sql);
// The text with every ":NAME" bind (name ignoring case; outside literals and comments) written
// as `replacement`.
DB_EXPORT std::string replaceBind(std::string_view sql, std::string_view name,
                                  std::string_view replacement);

}  // namespace db
