// libFuzzer target for the workbook reader: any input must give a workbook or a core::Error,
// never a crash, a hang or a leak. An input that begins with "X" is a set of XML parts
// separated by "\n--PART--\n" (content types, package relationships, workbook, its
// relationships, styles, shared strings, sheet), packed into an archive here, so that the
// mutations reach the XML readers instead of failing the archive's checksums.

#include "sheet/Workbook.h"

#include "core/Error.h"

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* const kParts[] = {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                              "xl/styles.xml", "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"};

std::string pack(std::string_view text) {
    std::vector<std::string> parts;
    const std::string_view sep = "\n--PART--\n";
    size_t start = 0;
    while (parts.size() < std::size(kParts)) {
        const size_t next = text.find(sep, start);
        parts.emplace_back(text.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start));
        if (next == std::string_view::npos) break;
        start = next + sep.size();
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    std::string out;
    if (za) {
        zip_source_keep(buffer);
        for (size_t i = 0; i < parts.size(); ++i) {
            zip_source_t* src = zip_source_buffer(za, parts[i].data(), parts[i].size(), 0);
            zip_file_add(za, kParts[i], src, ZIP_FL_OVERWRITE);
        }
        zip_close(za);
        zip_source_open(buffer);
        zip_stat_t st;
        zip_source_stat(buffer, &st);
        out.resize(size_t(st.size));
        zip_source_read(buffer, out.data(), st.size);
        zip_source_close(buffer);
        zip_source_free(buffer);
    }
    zip_error_fini(&error);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string packed;
    if (!input.empty() && input.front() == 'X') {
        packed = pack(input.substr(1));
        input = packed;
    }
    try {
        sheet::Workbook book = sheet::Workbook::fromBytes(input);
        for (int i = 0; i < book.sheetCount(); ++i) (void)book.sheet(i).usedRange();
    } catch (const core::Error&) {
    }
    return 0;
}
