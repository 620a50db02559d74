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
    // Current guidance for PBKDF2-HMAC-SHA256, the work of this process unless lowered.
    // Hashes stored with fewer iterations than the work stay readable and are replaced at the
    // account's next successful login.
    static constexpr int kIterations = 600'000;
    static int work();
    // Test programs sign in thousands of times into databases of their own: they lower the
    // work of the hashes they make and check, as the test suites of password systems do.
    static void setWork(int iterations);

    static std::string hash(std::string_view password, int iterations = work());
    // False for a wrong password and for a stored text that is not a hash of this kind; a
    // refusal always spends the current work, also for a lighter stored hash.
    static bool verify(std::string_view password, std::string_view stored);
    // Spends the time of one verification with the current work and refuses: the answer for
    // an unknown login then takes as long as for a known one with a wrong password.
    static bool verifyNobody(std::string_view password);
    // Whether a stored hash (of a password just verified) is due to be hashed again.
    static bool needsRehash(std::string_view stored);
    // A random password of letters and digits, for a first administrator.
    static std::string generate(int length = 14);
};

}  // namespace db
