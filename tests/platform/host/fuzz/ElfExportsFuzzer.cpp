// libFuzzer target for the export-table reader of library files: any input must give a set
// of names or a core::Error, never a crash, a hang or a leak.

#include "host/ElfExports.h"

#include "core/Error.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)host::elfExports({data, size});
    } catch (const core::Error&) {
    }
    return 0;
}
