#pragma once

// The parts of an .xlsx package and what the packager needs of each. Every part has a writer
// (serialises the model after the save plan has fixed ids) and a reader (fills the model);
// see Packager.cpp for the layout of the package.

#include "sheet/SheetData.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pugi { class xml_node; }

namespace sheet::xlsx {

using detail::WorkbookData;
using detail::WorksheetData;

// Ids and names fixed in the first phase of a save, before anything is serialised.
struct SavePlan {
    std::vector<std::string> sheetParts;     // "xl/worksheets/sheet1.xml" per sheet
    std::vector<std::string> sheetRelIds;    // workbook relationship id per sheet
    // Styles: each interned format becomes one cellXfs entry (same index); its font, fill,
    // border and number format are numbered here.
    std::vector<int> xfFont, xfFill, xfBorder, xfNumFmt;
    std::vector<int> styleXfFont, styleXfFill, styleXfBorder, styleXfNumFmt;  // of the named styles
    std::vector<const Font*> fonts;
    std::vector<const Fill*> fills;
    std::vector<const Border*> borders;
    std::vector<std::pair<int, std::string>> customNumFmts;
    bool hasStrings = false;
};

// A part rendered in independent segments (see ZipWriter.h), so that it is never held whole
// in memory and several cores can render and compress it.
struct SegmentedPart {
    std::size_t segments = 1;
    std::function<void(std::size_t index, std::string& out)> render;
};

// --- writers (phase two) -------------------------------------------------------------------
std::string writeContentTypes(const WorkbookData& book, const SavePlan& plan);
std::string writeRelationships(const std::vector<detail::Relationship>& rels);
std::string writeWorkbook(const WorkbookData& book, const SavePlan& plan);
std::vector<detail::Relationship> workbookRelationships(const WorkbookData& book, const SavePlan& plan);
std::vector<detail::Relationship> packageRelationships(const WorkbookData& book);
void planStyles(const WorkbookData& book, SavePlan& plan);
std::string writeStyles(const WorkbookData& book, const SavePlan& plan);
SegmentedPart sharedStringsWriter(const WorkbookData& book);
SegmentedPart worksheetWriter(const Worksheet& sheet, bool selected);

// --- readers -------------------------------------------------------------------------------
// Reads the named part of the archive being loaded; throws core::Error (Format) naming the
// part when it is missing.
using PartSource = std::function<std::string(const std::string& partName)>;
using PartExists = std::function<bool(const std::string& partName)>;

struct ContentTypes {
    std::map<std::string, std::string> defaults;   // extension -> type
    std::map<std::string, std::string> overrides;  // part name without "/" -> type
    std::string typeOf(const std::string& part) const;
};
ContentTypes readContentTypes(std::string_view xml);
std::vector<detail::Relationship> readRelationships(std::string_view xml, const std::string& partName);
// The part holding the relationships of `part`: "xl/_rels/workbook.xml.rels" of "xl/workbook.xml".
std::string relsPartOf(const std::string& part);
// Whether a part the save plan names is a chart sheet's.
inline bool isChartSheetPart(std::string_view part) {
    return part.rfind("xl/chartsheets/", 0) == 0;
}
// Resolves a relationship target against the folder of the part that holds the relationship.
std::string resolveTarget(const std::string& sourcePart, const std::string& target);

struct SheetEntry {
    std::string name, relId;
    int sheetId = 0;
    Visibility visibility = Visibility::Visible;
};
struct WorkbookInfo {
    std::vector<SheetEntry> sheets;
    std::vector<DefinedName> names;
    std::string workbookPr, bookViews, rootAttributes;
    std::vector<detail::RawElement> extras;  // pivot caches, extensions ... in their order
    int activeTab = 0;
};
WorkbookInfo readWorkbook(std::string_view xml, const std::string& partName);
// Returns, per cellXfs entry, the style id it was interned as.
std::vector<StyleId> readStyles(WorkbookData& book, std::string_view xml, const std::string& partName);
// Appends the table to a list; pool ids are the table's indexes when the pool starts empty.
std::vector<std::uint32_t> readSharedStrings(WorkbookData& book, std::string_view xml, const std::string& partName);
void readWorksheet(Worksheet& sheet, std::string_view xml, const std::string& partName,
                   const std::vector<StyleId>& styles, const std::vector<std::uint32_t>& strings);

// Parses an XML text; throws core::Error (Format) "The part <name> is not well-formed XML".
struct XmlDocument;
std::string localName(const char* qualified);
std::string xmlOf(const pugi::xml_node& node);
// The namespace declarations and other prefixed attributes of a part's root element as read,
// ready to be written back (` xmlns:x14ac="..." mc:Ignorable="x14ac"`), so that kept elements
// keep the prefixes they were written with. The default namespace is left out.
std::string keptRootAttributes(const pugi::xml_node& root);
// Applies `change` to an element kept as read (or to `fallback` when none was read).
std::string patchElement(const std::string& kept, const char* fallback,
                         const std::function<void(pugi::xml_node)>& change);
// Decodes the spreadsheet's "_xHHHH_" escapes.
std::string decodeEscapes(std::string_view text);
[[noreturn]] void brokenPart(const std::string& partName, const std::string& why);

}  // namespace sheet::xlsx

namespace sheet::xlsx {

// Large parts (sheet data, shared strings) are parsed in pieces of whole items so that memory
// stays bounded: the items between `begin` and `end` of `xml`, each ending with `closeTag`,
// are handed to `each` one by one.
void forEachItem(std::string_view xml, size_t begin, size_t end, const std::string& closeTag,
                 const std::string& partName, const std::function<void(const pugi::xml_node&)>& each);
// The namespace prefix of the document element ("x:" or empty) and the offset just past its
// start tag.
std::string rootPrefix(std::string_view xml, size_t* afterStartTag);

}  // namespace sheet::xlsx

namespace sheet::xlsx {

class XmlOut;

// Interns the text of an <si> or <is>, a rich text with its runs, and returns its pool id.
std::uint32_t addStringItem(detail::StringPool& pool, const pugi::xml_node& item);
// Formulas kept as read (conditional formats, validations, hyperlinks within the workbook,
// chart ranges, pivot sources) that name the sheet `oldName` name `newName` instead.
void renameSheetInKeptXml(detail::WorkbookData& book, std::string_view oldName, std::string_view newName);
// The attributes of <pageSetup> the model holds.
void readPageSetup(const pugi::xml_node& pageSetup, PageSetup& p);
// A font as <font> of the styles part or <rPr> of a rich text run stores it.
Font readFont(const pugi::xml_node& font);
void writeRunProperties(XmlOut& x, const Font& font);
// Opens the root element of a part: the main namespace as default, the relationships namespace
// as "r" when the part uses it and `keptAttributes` (keptRootAttributes) do not declare it,
// then those attributes.
void writeRootStart(XmlOut& x, std::string_view name, const std::string& keptAttributes,
                    bool withRelationships);

}  // namespace sheet::xlsx
