// [Content_Types].xml: the media type of every part, by extension or by part name.

#include "core/TextUtils.h"
#include "sheet/xlsx/Package.h"
#include "sheet/xlsx/XmlOut.h"

#include <pugixml.hpp>

namespace sheet::xlsx {

namespace {

// Reads and writes the list that gives each part of the package its media type, either by
// extension or by exact part name. readContentTypes fills two maps from the XML, and typeOf
// answers from them, with the exact name winning over the extension. writeContentTypes builds a
// fresh list from the workbook and the save plan instead of writing those maps back. Inside the
// program part names have no leading slash; it is taken off when reading and put on when writing.
constexpr std::string_view kPartName = "[Content_Types].xml";
constexpr std::string_view kWorksheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr std::string_view kChartsheetType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml";
constexpr std::string_view kStylesType = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr std::string_view kStringsType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
constexpr std::string_view kWorkbookType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr std::string_view kMacroWorkbookType = "application/vnd.ms-excel.sheet.macroEnabled.main+xml";

void writeDefault(XmlOut& x, std::string_view extension, std::string_view type) {
    x.raw("<Default").attr("Extension", extension).attr("ContentType", type).raw("/>");
}

void writeOverride(XmlOut& x, const std::string& part, std::string_view type) {
    x.raw("<Override").attr("PartName", "/" + part).attr("ContentType", type).raw("/>");
}

}  // namespace

// An override decides first, and only without one does the extension count, in lower case as the
// map's keys are: xl/media/image1.PNG is looked up as png. A part with no override and no dot, or
// with an unlisted extension, gives an empty type.
std::string ContentTypes::typeOf(const std::string& part) const {
    auto it = overrides.find(part);
    if (it != overrides.end()) return it->second;
    const size_t dot = part.rfind('.');
    if (dot == std::string::npos) return {};
    auto d = defaults.find(core::lowerCase(part.substr(dot + 1)));
    return d != defaults.end() ? d->second : std::string();
}

std::string writeContentTypes(const WorkbookData& book, const SavePlan& plan) {
    std::string out;
    XmlOut x(out);
    x.raw(kXmlDeclaration).raw("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">");
    // A copy, so that saving does not change the workbook. The two entries set next replace
    // whatever the workbook had for rels and xml.
    std::map<std::string, std::string> defaults = book.extensionDefaults;
    defaults["rels"] = "application/vnd.openxmlformats-package.relationships+xml";
    defaults["xml"] = "application/xml";
    for (const auto& [ext, type] : defaults) writeDefault(x, ext, type);
    // These parts end in .xml, so without an override each would count as plain application/xml.
    writeOverride(x, "xl/workbook.xml", book.macroEnabled ? kMacroWorkbookType : kWorkbookType);
    for (const auto& part : plan.sheetParts)
        writeOverride(x, part, isChartSheetPart(part) ? kChartsheetType : kWorksheetType);
    writeOverride(x, "xl/styles.xml", kStylesType);
    // Listed only when the plan has a strings part, so the list does not name a part that is not
    // there.
    if (plan.hasStrings) writeOverride(x, "xl/sharedStrings.xml", kStringsType);
    // A kept part with no type of its own gets no override and falls back to the default of its
    // extension, as the relationship parts of drawings do.
    for (const auto& [name, part] : book.keptParts)
        if (!part.contentType.empty()) writeOverride(x, name, part.contentType);
    x.raw("</Types>");
    return out;
}

ContentTypes readContentTypes(std::string_view xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size()))
        brokenPart(std::string(kPartName), "is not well-formed XML");
    ContentTypes ct;
    for (auto node : doc.document_element().children()) {
        // The prefix is ignored, and elements other than the two kinds below are skipped.
        const std::string name = localName(node.name());
        if (name == "Default") {
            // Stored in lower case to match the lookup in typeOf. If an extension appears twice,
            // the later entry wins.
            ct.defaults[core::lowerCase(node.attribute("Extension").value())] =
                node.attribute("ContentType").value();
        } else if (name == "Override") {
            std::string part = node.attribute("PartName").value();
            if (!part.empty() && part.front() == '/') part.erase(0, 1);
            ct.overrides[part] = node.attribute("ContentType").value();
        }
    }
    return ct;
}

}  // namespace sheet::xlsx
