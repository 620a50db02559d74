#include "hostshell/InstanceLock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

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
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return std::filesystem::path(folder.toStdString()) / "Hostshell.lock";
}

}  // namespace hostshell
