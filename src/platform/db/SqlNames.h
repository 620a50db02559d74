#pragma once

#include "db/db_export.h"

#include "core/DateTime.h"

#include <string>
#include <string_view>

namespace db {

// SQL text rules of the database layer (names of schema objects compare ignoring case by
// core::sameText): an identifier is only ever pasted into SQL after `isIdentifier` accepted it.

// A letter or "_" followed by letters, digits, "_", "$" or "#" (Oracle's plain identifiers).
DB_EXPORT bool isIdentifier(std::string_view text);
// The SQL literal of a text: enclosed in apostrophes, apostrophes doubled.
DB_EXPORT std::string quoteLiteral(std::string_view text);
// The text with every quoted literal shown as '***', for error details that must not carry
// what the literals hold (a password given to a call); an unterminated literal is masked to
// the end. With `alsoDoubleQuoted`, text in double quotes is masked the same way (a malformed
// text may hold a secret there, where it is no identifier).
DB_EXPORT std::string maskLiterals(std::string_view sql, bool alsoDoubleQuoted = false);
// "YYYY-MM-DD HH:MM:SS.SSS": the form in which dates are stored and compared as text.
DB_EXPORT std::string sqlDateTimeText(core::DateTime value);

}  // namespace db
