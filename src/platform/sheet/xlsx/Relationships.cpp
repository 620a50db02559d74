// _rels/*.rels: the links from one part to others, by id.

#include "sheet/xlsx/Package.h"
#include "sheet/xlsx/XmlOut.h"

#include <pugixml.hpp>

namespace sheet::xlsx {

// An empty targetMode means a part within the package and leaves the attribute out. Ids are
// written as given, since sheets and kept parts refer to them.
std::string writeRelationships(const std::vector<detail::Relationship>& rels) {
    std::string out;
    XmlOut x(out);
    x.raw(kXmlDeclaration).raw("<Relationships").attr("xmlns", kNsPackageRel).raw(">");
    for (const auto& r : rels) {
        x.raw("<Relationship").attr("Id", r.id).attr("Type", r.type).attr("Target", r.target);
        if (!r.targetMode.empty()) x.attr("TargetMode", r.targetMode);
        x.raw("/>");
    }
    x.raw("</Relationships>");
    return out;
}

// Elements are matched without their namespace prefix. An attribute that is absent comes back as
// an empty string, so an ordinary internal link has an empty targetMode, just as
// writeRelationships expects it.
std::vector<detail::Relationship> readRelationships(std::string_view xml, const std::string& partName) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) brokenPart(partName, "is not well-formed XML");
    std::vector<detail::Relationship> rels;
    for (auto node : doc.document_element().children()) {
        if (localName(node.name()) != "Relationship") continue;
        rels.push_back({node.attribute("Id").value(), node.attribute("Type").value(),
                        node.attribute("Target").value(), node.attribute("TargetMode").value()});
    }
    return rels;
}

// A part without a folder gets its relationships in the top "_rels/" folder: "a.xml" gives
// "_rels/a.xml.rels".
std::string relsPartOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

// For the source "xl/worksheets/sheet1.xml" the target "../drawings/drawing1.xml" is first joined
// to "xl/worksheets/../drawings/drawing1.xml" and then reduced to "xl/drawings/drawing1.xml". A
// leading "/" counts from the package root instead. The result has no leading slash, as the entry
// names of the archive have none.
std::string resolveTarget(const std::string& sourcePart, const std::string& target) {
    std::string path;
    if (!target.empty() && target.front() == '/') {
        path = target.substr(1);
    } else {
        const size_t slash = sourcePart.rfind('/');
        // The relationships of "xl/workbook.xml" live in "xl/_rels/"; targets are relative to "xl/".
        path = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) + target;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (seg == "..") {
            // A ".." above the root is ignored, so the result cannot lead out of the package.
            if (!parts.empty()) parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

}  // namespace sheet::xlsx
