// The goods-check reader on any bytes: read as a file is read (again with the large tokenizer
// when a line is too long), every line sent to a sink that only counts; and the goods file's
// reader on the same bytes. A malformed file may only end in core::Error. Its findings are kept
// in regressions/ and replayed by the tests.

#include "CheckFileReader.h"
#include "GoodsFile.h"

#include "core/Error.h"
#include "fastxml/FastXMLTokenizer.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

class CountingSink : public goodsintake::CheckSink {
public:
    bool accept(const char*, const std::vector<core::Variant>& values, const char*,
                const RefusedValues& refusedValues) override {
        // The refused form is made too, as a line the database refuses would make it.
        lines += values.size() + refusedValues().size();
        return true;
    }
    void refuse(const char*, const std::vector<core::Variant>& values) override {
        lines += values.size();
    }
    std::size_t lines = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        std::istringstream goods(bytes);
        goodsintake::readGoodsFile(goods);
    } catch (const core::Error&) {
    }
    const goodsintake::CheckLoadSettings settings{.payCodeFilter = "1"};
    for (const bool largeLines : {false, true}) {
        CountingSink sink;
        goodsintake::CheckFileReader reader(settings, sink);
        std::istringstream in(bytes);
        try {
            reader.read(in, "fuzz.XML", largeLines);
            return 0;
        } catch (const fastxml::EParserError&) {
            continue;
        } catch (const core::Error&) {
            return 0;
        }
    }
    return 0;
}
