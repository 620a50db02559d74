/*
 * Helpers for workbook parts that are partly rewritten and partly carried along as text. Prefixed
 * root attributes are collected and written back into a new start tag, single elements are patched
 * in a pugixml tree, and long item lists are parsed in pieces to keep each tree small. Spreadsheet
 * escapes in text are turned back into characters. A sheet rename runs from the book through each
 * kept XML text and its nodes down to the formula strings, and a text is replaced only if
 * something in it changed.
 */
#include "sheet/Formula.h"
#include "sheet/xlsx/Package.h"
#include "sheet/xlsx/XmlOut.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <pugixml.hpp>

#include <cstring>
#include <sstream>

namespace sheet::xlsx {

// Always throws, so callers such as forEachItem need no return after it.
void brokenPart(const std::string& partName, const std::string& why) {
    throw core::Error(core::ErrorCategory::Format,
                      "The workbook is damaged: part \"" + partName + "\" " + why, "part: " + partName);
}

// Cuts at the first colon, so "x:formula" and "formula" both give "formula" and callers can
// compare names whatever prefix the part uses.
std::string localName(const char* qualified) {
    const char* colon = std::strchr(qualified, ':');
    return colon ? std::string(colon + 1) : std::string(qualified);
}

std::string xmlOf(const pugi::xml_node& node) {
    std::ostringstream s;
    node.print(s, "", pugi::format_raw);
    return s.str();
}

// Keeps the attributes that have a prefix, namespace declarations included, and drops the default
// xmlns, which writeRootStart writes itself, along with unprefixed ones. Each comes out with a
// leading space, so the result can follow an element name directly.
std::string keptRootAttributes(const pugi::xml_node& root) {
    std::string out;
    XmlOut x(out);
    for (auto a : root.attributes()) {
        const std::string_view n = a.name();
        if (n != "xmlns" && (n.substr(0, 6) == "xmlns:" || n.find(':') != std::string_view::npos))
            x.attr(n, a.value());
    }
    return out;
}

void writeRootStart(XmlOut& x, std::string_view name, const std::string& keptAttributes,
                    bool withRelationships) {
    x.raw("<").raw(name);
    x.attr("xmlns", kNsMain);
    // A second xmlns:r would make the tag malformed. The leading space and the "=" in the search
    // keep a longer prefix such as xmlns:r2 from counting as a match.
    if (withRelationships && keptAttributes.find(" xmlns:r=") == std::string::npos)
        x.attr("xmlns:r", kNsRel);
    x.raw(keptAttributes).raw(">");
}

std::string patchElement(const std::string& kept, const char* fallback,
                         const std::function<void(pugi::xml_node)>& change) {
    pugi::xml_document doc;
    // The fallback stands in both for an element that was never kept and for kept text that does
    // not parse, so `change` has an element to work on in either case.
    if (kept.empty() || !doc.load_buffer(kept.data(), kept.size())) doc.load_string(fallback);
    change(doc.document_element());
    return xmlOf(doc.document_element());
}

namespace {

// Reads the four hex digits of an escape "_xHHHH_" that starts at `i`; the caller must have
// checked its form, as nothing is validated here. Setting bit 0x20 folds upper case to lower: 'D'
// becomes 'd' and counts 13, so "_x000D_" gives 13.
unsigned escapedUnit(std::string_view t, size_t i) {
    unsigned v = 0;
    for (size_t k = i + 2; k < i + 6; ++k) {
        const char c = t[k];
        v = v * 16 + unsigned(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return v;
}

}  // namespace

std::string decodeEscapes(std::string_view t) {
    if (t.find("_x") == std::string_view::npos) return std::string(t);
    std::string out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        if (!core::isSpreadsheetEscape(t, i)) {
            out += t[i];
            continue;
        }
        unsigned v = escapedUnit(t, i);
        if (v >= 0xD800 && v <= 0xDBFF && core::isSpreadsheetEscape(t, i + 7)) {
            // A character beyond the basic plane is written as its two UTF-16 halves.
            const unsigned low = escapedUnit(t, i + 7);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // For "_xD83D__xDE00_" this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The two
                // escapes take 14 characters: 13 are skipped here and one by the loop.
                out += core::fromCodePoint(0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00));
                i += 13;
                continue;
            }
        }
        if (v >= 0xD800 && v <= 0xDFFF) v = 0xFFFD;  // half a pair is no character
        out += core::fromCodePoint(v);
        i += 6;
    }
    return out;
}

}  // namespace sheet::xlsx

namespace sheet::xlsx {

// Returns the root's prefix with its colon ("x:" for "<x:worksheet>"), or an empty string if it
// has none. `afterStartTag` is left untouched when no root element is found, so the caller should
// initialise it.
std::string rootPrefix(std::string_view xml, size_t* afterStartTag) {
    size_t i = 0;
    for (;;) {
        i = xml.find('<', i);
        if (i == std::string_view::npos || i + 1 >= xml.size()) return {};
        // Steps over the XML declaration, processing instructions, comments and a doctype, which
        // may come before the root.
        if (xml[i + 1] != '?' && xml[i + 1] != '!') break;
        ++i;
    }
    size_t j = i + 1;
    while (j < xml.size() && xml[j] != ' ' && xml[j] != '>' && xml[j] != '/' && xml[j] != '\n' && xml[j] != '\r' && xml[j] != '\t') ++j;
    const std::string_view qname = xml.substr(i + 1, j - i - 1);
    const size_t close = xml.find('>', j);
    *afterStartTag = close == std::string_view::npos ? xml.size() : close + 1;
    const size_t colon = qname.find(':');
    return colon == std::string_view::npos ? std::string() : std::string(qname.substr(0, colon + 1));
}

// Parses the items between `begin` and `end` in pieces of about 1 MiB. A node handed to `each` is
// valid only during that call, because its document is destroyed before the next piece is read.
void forEachItem(std::string_view xml, size_t begin, size_t end, const std::string& closeTag,
                 const std::string& partName, const std::function<void(const pugi::xml_node&)>& each) {
    constexpr size_t kChunk = 1 << 20;
    std::string buffer;
    size_t pos = begin;
    while (pos < end) {
        size_t cut = end;
        if (end - pos > kChunk) {
            // The cut falls behind the first closing tag at least one chunk further on, so no item
            // is split. If there is none before `end`, the whole rest becomes one piece.
            const size_t found = xml.find(closeTag, pos + kChunk);
            if (found != std::string_view::npos && found + closeTag.size() <= end) cut = found + closeTag.size();
        }
        // The wrapper gives the sibling items a single root. The in-place parse keeps its strings
        // in `buffer`, which must therefore outlive `doc` and stay unchanged while it is in use.
        buffer.assign("<chunk>");
        buffer.append(xml.substr(pos, cut - pos));
        buffer.append("</chunk>");
        pugi::xml_document doc;
        const auto result = doc.load_buffer_inplace(buffer.data(), buffer.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
        if (!result)
            brokenPart(partName, std::string("is not well-formed XML (") + result.description() + ")");
        for (auto item : doc.document_element().children())
            if (item.type() == pugi::node_element) each(item);
        pos = cut;
    }
}

}  // namespace sheet::xlsx

namespace sheet::xlsx {

namespace {

bool renameInFormulaText(std::string& text, std::string_view oldName, std::string_view newName) {
    try {
        std::string renamed = renameSheetInFormula(text, oldName, newName);
        if (renamed == text) return false;
        text = std::move(renamed);
        return true;
    } catch (const core::Error&) {
        return false;  // a formula that does not parse is kept as it is
    }
}

// Formula elements are rewritten and not descended into; other elements are searched recursively.
// A hyperlink location is treated as a formula, while worksheetSource holds a bare sheet name and
// is compared directly.
bool renameInNode(pugi::xml_node node, std::string_view oldName, std::string_view newName) {
    bool changed = false;
    for (auto n : node.children()) {
        if (n.type() != pugi::node_element) continue;
        const std::string name = localName(n.name());
        if (name == "formula" || name == "formula1" || name == "formula2" || name == "f") {
            std::string text = n.child_value();
            if (renameInFormulaText(text, oldName, newName)) {
                n.text().set(text.c_str());
                changed = true;
            }
            continue;
        }
        if (auto location = n.attribute("location"); location && name == "hyperlink") {
            std::string text = location.value();
            if (renameInFormulaText(text, oldName, newName)) {
                location.set_value(text.c_str());
                changed = true;
            }
        }
        if (auto sheet = n.attribute("sheet"); sheet && name == "worksheetSource" && core::sameText(sheet.value(), oldName)) {
            sheet.set_value(std::string(newName).c_str());
            changed = true;
        }
        // The recursive call stands first so that an earlier change cannot short-circuit it and
        // leave this subtree unsearched.
        changed = renameInNode(n, oldName, newName) || changed;
    }
    return changed;
}

// Renames in one kept XML text; false when nothing there names the sheet.
bool renameInXml(std::string& xml, std::string_view oldName, std::string_view newName, bool wholeDocument) {
    if (core::upperCase(xml).find(core::upperCase(oldName)) == std::string::npos) return false;
    pugi::xml_document doc;
    // Keeping the declaration as a node lets save() write the original one back instead of
    // pugixml's default.
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
    if (!doc.load_buffer(xml.data(), xml.size(), options) || !renameInNode(doc, oldName, newName)) return false;
    std::ostringstream out;
    // save() would add a declaration to a fragment, so a sheet's extra is printed as its first
    // node only.
    if (wholeDocument) doc.save(out, "", pugi::format_raw);
    else doc.first_child().print(out, "", pugi::format_raw);
    xml = out.str();
    return true;
}

}  // namespace

void renameSheetInKeptXml(detail::WorkbookData& book, std::string_view oldName, std::string_view newName) {
    for (auto& s : book.sheets)
        for (auto& e : s->data().extras) renameInXml(e.xml, oldName, newName, false);
    for (auto& [name, part] : book.keptParts) {
        // Only chart and pivot cache parts are searched, and the ".xml" ending leaves out their
        // relationship parts, such as "chart1.xml.rels".
        const bool formulas = name.rfind("xl/charts/", 0) == 0 || name.rfind("xl/pivotCache/", 0) == 0;
        if (formulas && name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0)
            renameInXml(part.bytes, oldName, newName, true);
    }
}

}  // namespace sheet::xlsx
