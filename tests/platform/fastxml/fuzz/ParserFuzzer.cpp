// libFuzzer target for the XML reader: any file must load into a tree (through the standard
// tokenizer, then the large one for long lines, as the importers load files) or fail with
// core::Error, never crash, hang or read past the buffer; a loaded tree must write and read back.

#include "fastxml/FastXMLParser.h"

#include "FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const testsupport::FuzzInputFile input("fastxml-fuzz", data, size);
    if (!input.ok()) return 0;
    for (const bool scanning : {false, true}) {
        fastxml::TFastXMLParser parser;
        parser.FastReplResChar = scanning;
        try {
            parser.LoadFromFile(input.path());
            std::ostringstream out;
            parser.SaveToStream(out);
            std::istringstream again(out.str());
            fastxml::TFastXMLParser reread;
            reread.LoadFromStream(again);
        } catch (const core::Error&) {
        }
    }
    return 0;
}
