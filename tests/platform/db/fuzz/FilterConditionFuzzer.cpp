// libFuzzer target: the grid filter's condition compiler on arbitrary text.
#include "db/FilterCondition.h"

#include "core/Error.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::string> columns = {"ID", "NAME", "PRICE", "CREATED"};
    try {
        db::compileFilterCondition(std::string_view(reinterpret_cast<const char*>(data), size),
                                   columns);
    } catch (const core::Error&) {
    }
    return 0;
}
