// libFuzzer target of the CSV reader: any bytes either fill a table or raise core::Error.
#include "reportrunner/CsvTable.h"

#include "data/MemTable.h"

#include "core/Error.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    data::MemTable table;
    try {
        reportrunner::readCsvTable(std::string_view(reinterpret_cast<const char*>(bytes), size),
                                   "fuzz", table);
    } catch (const core::Error&) {
    }
    return 0;
}
