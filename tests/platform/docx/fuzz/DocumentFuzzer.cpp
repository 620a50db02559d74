// libFuzzer target for reading Word documents: any file must give its paragraphs and fill as a
// template, or fail with a docx::DocxError, never crash or hang.

#include "docx/DocxTemplate.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    char name[] = "/tmp/docx-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return 0;
    const bool written = ::write(fd, data, size) == ssize_t(size);
    ::close(fd);
    if (written) {
        const std::string out = std::string(name) + ".out";
        try {
            (void)docx::paragraphs(name);
            (void)docx::fillTemplate(name, out, {{"###a#", "x"}, {"#", ""}});
        } catch (const docx::DocxError&) {
        }
        std::remove(out.c_str());
    }
    std::remove(name);
    return 0;
}
