// libFuzzer target for the workbook reader: any byte string must give a workbook or a
// core::Error, never a crash, a hang or a leak.

#include "sheet/Workbook.h"

#include "core/Error.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        sheet::Workbook book = sheet::Workbook::fromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
        for (int i = 0; i < book.sheetCount(); ++i) (void)book.sheet(i).usedRange();
    } catch (const core::Error&) {
    }
    return 0;
}
