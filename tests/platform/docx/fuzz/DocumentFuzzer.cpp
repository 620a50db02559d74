// libFuzzer target for reading Word documents: any file must give its paragraphs and fill as a
// template, or fail with a docx::DocxError, never crash or hang.

#include "docx/DocxTemplate.h"

#include "FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testsupport::FuzzInputFile input("docx-fuzz", data, size);
    if (!input.ok()) return 0;
    try {
        (void)docx::paragraphs(input.path());
        (void)docx::fillTemplate(input.path(), input.output(".out"), {{"###a#", "x"}, {"#", ""}});
    } catch (const docx::DocxError&) {
    }
    return 0;
}
