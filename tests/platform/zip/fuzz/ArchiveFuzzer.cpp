// libFuzzer target for reading archives back: any file must list and test, or fail with a
// zipfile::ZipError, never crash or hang.

#include "zip/ZipPacker.h"

#include "FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const testsupport::FuzzInputFile input("zip-fuzz", data, size);
    if (!input.ok()) return 0;
    try {
        (void)zipfile::listEntries(input.path());
        zipfile::testArchive(input.path());
    } catch (const zipfile::ZipError&) {
    }
    return 0;
}
