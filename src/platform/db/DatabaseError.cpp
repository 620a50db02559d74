/*
 * Builds a core::Error of category Database that also carries the error's number.
 */
#include "db/DatabaseError.h"

namespace db {

DatabaseError::DatabaseError(int code, std::string message, std::string detail)
    : core::Error(core::ErrorCategory::Database, std::move(message), std::move(detail)),
      code_(code) {}

}  // namespace db
