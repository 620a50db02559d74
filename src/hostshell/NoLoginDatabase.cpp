// A build without the database layer: the launcher starts, shows its command-line dialogs and
// says that it cannot log in.
#include "hostshell/LoginDatabase.h"

#include <memory>

namespace hostshell {
std::unique_ptr<LoginDatabase> makeLoginDatabase() { return nullptr; }
}  // namespace hostshell
