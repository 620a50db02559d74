#include "hostshell/InstanceLock.h"

#include <QDir>
#include <QLockFile>

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace hostshell {

InstanceLock::InstanceLock(const std::filesystem::path& lockFile)
    : lock_(std::make_unique<QLockFile>(QString::fromStdString(lockFile.string()))) {
    lock_->setStaleLockTime(0);
    lock_->tryLock(0);
}

InstanceLock::~InstanceLock() {
    if (lock_->isLocked()) lock_->unlock();
}

bool InstanceLock::isHeld() const { return lock_->isLocked(); }

std::filesystem::path InstanceLock::defaultPath() {
    // The session's runtime folder when it has one. Qt's own look-up warns on every start of a
    // session without one, so the fallback is chosen here: the temporary folder, per user.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::filesystem::path(runtime) / "Hostshell.lock";
    return std::filesystem::path(QDir::tempPath().toStdString()) /
           ("Hostshell-" + std::to_string(::getuid()) + ".lock");
}

}  // namespace hostshell
