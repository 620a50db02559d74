#pragma once

#include <filesystem>
#include <memory>

class QLockFile;

namespace hostshell {

// Marks a running launcher for its whole lifetime (the global atom of the Windows original).
// Nothing in the system refuses a second launcher: the lock is taken when free and always given
// back on every way out of the program.
class InstanceLock {
public:
    explicit InstanceLock(const std::filesystem::path& lockFile = defaultPath());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool isHeld() const;
    static std::filesystem::path defaultPath();

private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace hostshell
