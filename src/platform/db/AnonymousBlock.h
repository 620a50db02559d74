#pragma once

#include "db/db_export.h"
#include "db/Session.h"

#include <map>
#include <memory>
#include <string_view>

namespace db {

// Blocks of the form "BEGIN ... END;" run as a sequence of routine calls, never as SQL:
//   BEGIN
//     TESSARON5.LANG_PACK.SET_USER_APL_LANG(25, 0);
//     :RESULT := TEMP_SELECT_PACK.GET_RCHECK_QUERYLIST(:PGUID_SERVICE);
//     COMMIT;
//   END;
// A statement is a call (arguments: numbers, quoted texts, NULL, binds, "name => value"), an
// assignment of a function's result to a bind, COMMIT, ROLLBACK or NULL. Out parameters given
// as binds are written back to `binds`. Anything else is refused with DatabaseError 6550.
DB_EXPORT bool isAnonymousBlock(std::string_view sql);
// Cursors assigned to binds (":RESULT := PACK.F(...)"), by upper-case bind name.
using BlockCursors = std::map<std::string, std::shared_ptr<RowSet>>;
DB_EXPORT void runAnonymousBlock(Session& session, std::string_view sql, Binds& binds,
                                 BlockCursors* cursors = nullptr);

}  // namespace db
