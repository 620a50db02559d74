#pragma once

#include "db/db_export.h"

#include "core/Error.h"

#include <string>

namespace db {

// Error numbers of the database the system was written against. Drivers raise these numbers
// for the matching situations so that the launcher's message table keeps working.
namespace ora {
constexpr int kUniqueViolation = 1;          // a unique key already holds the value
constexpr int kResourceBusy = 54;            // another session holds what is to be changed
constexpr int kUnknownObject = 942;          // table or view does not exist
constexpr int kEmptyPassword = 1005;         // no password given
constexpr int kWrongPassword = 1017;         // invalid user name or password
constexpr int kInsufficientPrivileges = 1031; // the statement does what the caller may not
constexpr int kUnknownSchema = 1435;         // the schema does not exist on the server
constexpr int kDamagedDatabase = 1578;       // the database file is damaged or not a database
constexpr int kNoDataFound = 1403;           // a single-row answer found no row
constexpr int kNotConnected = 3114;          // not connected to the database
constexpr int kUnknownRoutine = 4043;        // package, procedure or function does not exist
constexpr int kWrongArguments = 6550;        // wrong number or types of arguments in a call
constexpr int kServerNotFound = 12154;       // the server could not be resolved
constexpr int kNoNetwork = 12545;            // the server exists but cannot be reached
constexpr int kUserLocked = 28000;           // the account is locked
constexpr int kGeneric = 20000;              // any other failure of the database
}  // namespace ora

// What the session's error hook sees before an error is thrown. The hook may rewrite the
// message; the number stays.
struct ErrorReport {
    int code = 0;
    std::string message;    // the database's (or the hook's) text, shown to the user
    std::string operation;  // "open query", "call MENUPACK.INS_MENUITEM" ...
};

// A failure of the database. `code()` is the number of the error (see `ora`); the detail
// holds the operation, the SQL text and the parameters (secret parameters masked).
class DB_EXPORT DatabaseError : public core::Error {
public:
    DatabaseError(int code, std::string message, std::string detail = {});

    int code() const noexcept { return code_; }

private:
    int code_;
};

}  // namespace db
