// libFuzzer target for reading archives back: any file must list and test, or fail with a
// zipfile::ZipError, never crash or hang.

#include "zip/ZipPacker.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    char name[] = "/tmp/zip-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return 0;
    const bool written = ::write(fd, data, size) == ssize_t(size);
    ::close(fd);
    if (written) {
        try {
            (void)zipfile::listEntries(name);
            zipfile::testArchive(name);
        } catch (const zipfile::ZipError&) {
        }
    }
    std::remove(name);
    return 0;
}
