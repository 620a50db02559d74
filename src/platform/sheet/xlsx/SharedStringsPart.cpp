// xl/sharedStrings.xml: every text of the workbook once; cells hold indexes into it.

#include "sheet/xlsx/Package.h"
#include "sheet/xlsx/XmlOut.h"

#include <pugixml.hpp>

namespace sheet::xlsx {

namespace {

bool needsPreserve(const std::string& s) {
    if (s.empty()) return false;
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return ws(s.front()) || ws(s.back()) || s.find('\n') != std::string::npos;
}

void writeSi(XmlOut& x, const std::string& s) {
    x.raw(needsPreserve(s) ? "<si><t xml:space=\"preserve\">" : "<si><t>").text(s).raw("</t></si>");
}

// The text of an <si> or <is>: plain, or the runs of rich text joined (their formatting is
// not kept; phonetic runs are skipped).
std::string itemText(const pugi::xml_node& item) {
    std::string text;
    for (auto c : item.children()) {
        const std::string name = localName(c.name());
        if (name == "t") {
            text += c.child_value();
        } else if (name == "r") {
            for (auto t : c.children())
                if (localName(t.name()) == "t") text += t.child_value();
        }
    }
    return decodeEscapes(text);
}

}  // namespace

std::string inlineStringText(const pugi::xml_node& is) { return itemText(is); }

std::function<bool(std::string&)> sharedStringsWriter(const WorkbookData& book) {
    size_t next = 0;
    bool started = false;
    return [&book, next, started](std::string& out) mutable {
        XmlOut x(out);
        if (!started) {
            started = true;
            x.raw(kXmlDeclaration).raw("<sst").attr("xmlns", kNsMain)
                .attr("uniqueCount", std::int64_t(book.strings.size())).raw(">");
        }
        const size_t stop = std::min(book.strings.size(), next + 4096);
        for (; next < stop; ++next) writeSi(x, book.strings.at(std::uint32_t(next)));
        if (next < book.strings.size()) return true;
        x.raw("</sst>");
        return false;
    };
}

std::vector<std::uint32_t> readSharedStrings(WorkbookData& book, std::string_view xml, const std::string& partName) {
    size_t begin = 0;
    const std::string prefix = rootPrefix(xml, &begin);
    size_t end = xml.rfind("</" + prefix + "sst>");
    if (end == std::string_view::npos || end < begin) {
        // "<sst/>" is an empty table; anything else is damaged.
        pugi::xml_document doc;
        if (!doc.load_buffer(xml.data(), xml.size())) brokenPart(partName, "is not well-formed XML");
        return {};
    }
    std::vector<std::uint32_t> ids;
    forEachItem(xml, begin, end, "</" + prefix + "si>", partName, [&](const pugi::xml_node& si) {
        if (localName(si.name()) == "si") ids.push_back(book.strings.add(itemText(si)));
    });
    return ids;
}

}  // namespace sheet::xlsx
