// libFuzzer target: the grid filter's condition compiler on arbitrary text. Whatever it accepts
// must come out with every literal bound: no quote, statement separator or comment in the SQL.
#include "db/FilterCondition.h"

#include "core/Error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::string> columns = {"ID", "NAME", "PRICE", "CREATED"};
    try {
        const auto compiled = db::compileFilterCondition(
            std::string_view(reinterpret_cast<const char*>(data), size), columns);
        const std::string& sql = compiled.condition;
        if (sql.find_first_of("'\";") != std::string::npos || sql.find("--") != std::string::npos ||
            sql.find("/*") != std::string::npos)
            std::abort();
        if (compiled.rowLimit && *compiled.rowLimit <= 0) std::abort();
    } catch (const core::Error&) {
    }
    return 0;
}
