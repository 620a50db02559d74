// libFuzzer target for the version-block reader: any input must give a block or nothing, never
// a crash, a hang or a leak.

#include "host/VersionBlock.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)host::readVersionBlock({data, size});
    return 0;
}
