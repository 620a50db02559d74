#pragma once

#include "db/db_export.h"

#include <string>
#include <string_view>

namespace db {

// Salted password hashes for the accounts the embedded server keeps (PBKDF2-HMAC-SHA256 with a
// random salt). A stored hash reads "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"; a clear
// password is never stored.
//
//   auto stored = db::hashPassword("s3cret");
//   db::verifyPassword("s3cret", stored);   // true
class DB_EXPORT PasswordHash {
public:
    static constexpr int kIterations = 60'000;

    static std::string hash(std::string_view password);
    // False for a wrong password and for a stored text that is not a hash of this kind.
    static bool verify(std::string_view password, std::string_view stored);
    // A random password of letters and digits, for a first administrator.
    static std::string generate(int length = 14);
};

}  // namespace db
