// The reader of the older stored values on any bytes: a stream it cannot read may only end in
// core::Error. Its findings are kept in regressions/ and replayed by the tests.

#include "OlderParameters.h"

#include "core/Error.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        prepaybill::ReadOlderParameters(std::vector<std::uint8_t>(data, data + size));
    } catch (const core::Error&) {
    }
    return 0;
}
