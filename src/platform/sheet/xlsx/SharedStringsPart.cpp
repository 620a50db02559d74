// xl/sharedStrings.xml: every text of the workbook once; cells hold indexes into it.

#include "sheet/xlsx/Package.h"
#include "sheet/xlsx/XmlOut.h"

#include <pugixml.hpp>

namespace sheet::xlsx {

namespace {

// XML readers of this format may trim a text that is not marked. Besides blanks at either end, a
// line break anywhere asks for the mark; single spaces between words do not.
bool needsPreserve(std::string_view s) {
    if (s.empty()) return false;
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return ws(s.front()) || ws(s.back()) || s.find('\n') != std::string::npos;
}

void writeT(XmlOut& x, std::string_view s) {
    x.raw(needsPreserve(s) ? "<t xml:space=\"preserve\">" : "<t>").text(s).raw("</t>");
}

// A null `runs` means plain text. Otherwise the runs carry the whole text and `s` is not written.
void writeSi(XmlOut& x, std::string_view s, const std::vector<TextRun>* runs) {
    x.raw("<si>");
    if (!runs) {
        writeT(x, s);
    } else {
        for (const auto& r : *runs) {
            x.raw("<r>");
            if (r.font) writeRunProperties(x, *r.font);
            writeT(x, r.text);
            x.raw("</r>");
        }
    }
    x.raw("</si>");
}

}  // namespace

// Plain text, or the runs of rich text (phonetic runs are skipped). Runs none of which has a
// font of its own are plain text.
std::uint32_t addStringItem(detail::StringPool& pool, const pugi::xml_node& item) {
    std::string text;
    std::vector<TextRun> runs;
    bool rich = false;
    for (auto c : item.children()) {
        const std::string name = localName(c.name());
        if (name == "t") {
            text += c.child_value();
        } else if (name == "r") {
            TextRun run;
            for (auto p : c.children()) {
                const std::string part = localName(p.name());
                if (part == "t") run.text += p.child_value();
                else if (part == "rPr") run.font = readFont(p);
            }
            rich = rich || run.font;
            // Each run is decoded by itself, so an escape cannot come about from the end of one
            // run and the start of the next.
            run.text = decodeEscapes(run.text);
            runs.push_back(std::move(run));
        }
    }
    if (!rich) {
        for (const auto& r : runs) text += r.text;
        // Text from runs is decoded already. A second pass would change it: "_x005F_x0041_" stands
        // for the literal "_x0041_", which decoded again would turn into "A".
        return pool.add(runs.empty() ? decodeEscapes(text) : text);
    }
    return pool.addRich(runs);
}

// The first segment opens the table, the last closes it, and those between hold up to 4096 items
// each. With 5000 strings there are 2 blocks and 4 segments: segment 1 writes ids 0 to 4095,
// segment 2 ids 4096 to 4999. An empty pool still gives the two outer segments. The lambda refers
// to `book`, which must outlive the returned part.
SegmentedPart sharedStringsWriter(const WorkbookData& book) {
    constexpr std::size_t kPerSegment = 4096;
    const std::size_t count = book.strings.size();
    const std::size_t blocks = (count + kPerSegment - 1) / kPerSegment;
    return {blocks + 2, [&book, count, blocks](std::size_t index, std::string& out) {
                XmlOut x(out);
                if (index == 0) {
                    x.raw(kXmlDeclaration)
                        .raw("<sst")
                        .attr("xmlns", kNsMain)
                        .attr("uniqueCount", std::int64_t(count))
                        .raw(">");
                } else if (index <= blocks) {
                    const std::size_t stop = std::min(count, index * kPerSegment);
                    // Items are written in the order of their pool ids without gaps, because the
                    // position in the table is the index cells use.
                    for (std::size_t next = (index - 1) * kPerSegment; next < stop; ++next) {
                        const auto id = std::uint32_t(next);
                        writeSi(x, book.strings.at(id), book.strings.runs(id));
                    }
                } else {
                    x.raw("</sst>");
                }
            }};
}

std::vector<std::uint32_t> readSharedStrings(WorkbookData& book, std::string_view xml, const std::string& partName) {
    size_t begin = 0;
    const std::string prefix = rootPrefix(xml, &begin);
    // The closing tag is searched from the back and with the root's own prefix, so "</x:sst>" is
    // found as well as "</sst>". Only the text between the two root tags is handed on in pieces.
    size_t end = xml.rfind("</" + prefix + "sst>");
    if (end == std::string_view::npos || end < begin) {
        // "<sst/>" is an empty table; anything else is damaged.
        pugi::xml_document doc;
        // Parsing the whole text here only serves to tell an empty table from broken XML.
        if (!doc.load_buffer(xml.data(), xml.size())) brokenPart(partName, "is not well-formed XML");
        return {};
    }
    std::vector<std::uint32_t> ids;
    // The result has one entry per <si> in file order: ids[i] is the pool id for a cell that names
    // string i. The two numbers can differ when the pool already held texts.
    forEachItem(xml, begin, end, "</" + prefix + "si>", partName, [&](const pugi::xml_node& si) {
        if (localName(si.name()) == "si") ids.push_back(addStringItem(book.strings, si));
    });
    return ids;
}

}  // namespace sheet::xlsx
