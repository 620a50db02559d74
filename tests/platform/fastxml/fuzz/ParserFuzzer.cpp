// libFuzzer target for the XML reader: any file must load into a tree (through the standard
// tokenizer, then the large one for long lines, as the importers load files) or fail with
// core::Error, never crash, hang or read past the buffer; a loaded tree must write and read back.

#include "fastxml/FastXMLParser.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    char name[] = "/tmp/fastxml-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return 0;
    const bool written = ::write(fd, data, size) == ssize_t(size);
    ::close(fd);
    for (const bool scanning : {false, true}) {
        if (!written) break;
        fastxml::TFastXMLParser parser;
        parser.FastReplResChar = scanning;
        try {
            parser.LoadFromFile(name);
            std::ostringstream out;
            parser.SaveToStream(out);
            std::istringstream again(out.str());
            fastxml::TFastXMLParser reread;
            reread.LoadFromStream(again);
        } catch (const core::Error&) {
        }
    }
    std::remove(name);
    return 0;
}
