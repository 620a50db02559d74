// libFuzzer target of the block cell mark-up ("#DataSet.Field" in template cells): any text
// either parses, giving a value for the current record, or raises core::Error.
#include "CellsFuzzModule.h"

#include "reportengine/TMyCellsParser.h"

#include "core/Error.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static CellsFuzzModule* dm = new CellsFuzzModule();
    reportengine::TMyCellsParser parser;
    try {
        (void)parser.AddCell(dm, std::string(reinterpret_cast<const char*>(bytes), size))
            .GetValue();
    } catch (const core::Error&) {
    }
    return 0;
}
