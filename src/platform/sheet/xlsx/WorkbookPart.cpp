// xl/workbook.xml: the sheets in order, defined names (print areas and titles among them) and
// the workbook's views; and the package and workbook relationships that lead to its parts.

#include "sheet/Formula.h"
#include "sheet/xlsx/Package.h"
#include "sheet/xlsx/XmlOut.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <pugixml.hpp>

#include <algorithm>
#include <set>

namespace sheet::xlsx {

namespace {

// Builds the formula for a sheet's print titles, the columns first and then the rows, joined by a
// comma. Columns 1 to 2 and rows 1 to 3 on a sheet Data that needs no quotes give
// Data!$A:$B,Data!$1:$3. A first column or row of 0 means there are no titles of that kind; with
// neither, the result is empty and writeDefinedNames leaves the name out.
std::string printTitles(const Worksheet& ws) {
    const PageSetup& p = ws.pageSetup();
    const std::string sheet = quoteSheetName(ws.name()) + "!";
    std::string out;
    // The last column is raised to at least the first, so first 3 with last 0 gives $C:$C and not
    // a reversed range. The rows below follow the same rule.
    if (p.titleFirstColumn > 0)
        out = sheet + "$" + columnName(p.titleFirstColumn) + ":$" + columnName(std::max(p.titleFirstColumn, p.titleLastColumn));
    if (p.titleFirstRow > 0) {
        if (!out.empty()) out += ",";
        out += sheet + "$" + std::to_string(p.titleFirstRow) + ":$" + std::to_string(std::max(p.titleFirstRow, p.titleLastRow));
    }
    return out;
}

// The print area "A1:H40,J1:K40" as the defined name stores it: every area absolute and
// with the sheet's name.
std::string printArea(const Worksheet& ws) {
    const std::string sheet = quoteSheetName(ws.name()) + "!";
    std::string out;
    for (const auto& piece : core::CommaTextToList(ws.pageSetup().printArea)) {
        auto r = Range::tryParse(piece);
        // A piece that does not parse as a range is dropped without an error. If no piece parses,
        // the result is empty and the sheet gets no print area.
        if (!r) continue;
        std::string area = "$" + columnName(r->firstColumn) + "$" + std::to_string(r->firstRow);
        // A single cell is written as $B$2, without the colon and a repeated corner.
        if (!r->isSingleCell()) area += ":$" + columnName(r->lastColumn) + "$" + std::to_string(r->lastRow);
        out += (out.empty() ? "" : ",") + sheet + area;
    }
    return out;
}

// localSheet is the zero-based position of a sheet in the workbook, not its sheetId. A negative
// value means the name belongs to the whole workbook, and the attribute is then left out.
void writeDefinedName(XmlOut& x, const std::string& name, int localSheet, bool hidden, const std::string& formula) {
    x.raw("<definedName").attr("name", name);
    if (localSheet >= 0) x.attr("localSheetId", localSheet);
    if (hidden) x.attr("hidden", "1");
    x.raw(">").text(formula).raw("</definedName>");
}

// Names go into a buffer of their own first, so that the definedNames wrapper is written only when
// there is something to put in it. Print areas and titles are built from each sheet's page setup,
// after the entries of book.names. Those entries are written as they stand, so a print area also
// held there would appear twice.
void writeDefinedNames(XmlOut& x, const WorkbookData& book) {
    std::string body;
    XmlOut b(body);
    for (const auto& n : book.names) writeDefinedName(b, n.name, n.localSheet, n.hidden, n.formula);
    for (size_t i = 0; i < book.sheets.size(); ++i) {
        const Worksheet& ws = *book.sheets[i];
        const std::string area = printArea(ws);
        if (!area.empty()) writeDefinedName(b, "_xlnm.Print_Area", int(i), false, area);
        const std::string titles = printTitles(ws);
        if (!titles.empty()) writeDefinedName(b, "_xlnm.Print_Titles", int(i), false, titles);
    }
    if (!body.empty()) x.raw("<definedNames>").raw(body).raw("</definedNames>");
}

// The order of the children of <workbook>.
const char* const kElementOrder[] = {"fileVersion",    "fileSharing",
                                     "workbookPr",     "workbookProtection",
                                     "bookViews",      "sheets",
                                     "functionGroups", "externalReferences",
                                     "definedNames",   "calcPr",
                                     "oleSize",        "customWorkbookViews",
                                     "pivotCaches",    "smartTagPr",
                                     "smartTagTypes",  "webPublishing",
                                     "fileRecoveryPr", "webPublishObjects",
                                     "extLst"};

// Sheets keep the ids they were read with (slicers and other kept parts refer to them); a new
// sheet, or a copy that would repeat an id, gets the next free one.
std::vector<int> sheetIds(const WorkbookData& book) {
    std::vector<int> ids;
    std::set<int> used;
    int highest = 0;
    // The highest id has to be known before any new one is given out; otherwise a new id could
    // take one that a later sheet still wants to keep.
    for (const auto& s : book.sheets) highest = std::max(highest, s->data().sheetId);
    for (const auto& s : book.sheets) {
        int id = s->data().sheetId;
        // With the ids 3, 0, 3, 5 the highest is 5: the first sheet keeps 3, the second gets 6,
        // the repeated 3 becomes 7 and the last keeps 5.
        if (id <= 0 || !used.insert(id).second) used.insert(id = ++highest);
        ids.push_back(id);
    }
    return ids;
}

// ids and plan.sheetRelIds run parallel to book.sheets, so the plan must hold one relationship id
// per sheet in the same order. workbookRelationships writes the same ids, which is what ties each
// sheet element to its part.
void writeSheets(XmlOut& x, const WorkbookData& book, const SavePlan& plan) {
    x.raw("<sheets>");
    const std::vector<int> ids = sheetIds(book);
    for (size_t i = 0; i < book.sheets.size(); ++i) {
        const Worksheet& ws = *book.sheets[i];
        x.raw("<sheet").attr("name", ws.name()).attr("sheetId", ids[i]);
        // A visible sheet gets no state attribute, since visible is the default in the format;
        // readWorkbook takes a missing state the same way.
        if (ws.visibility() == Visibility::Hidden) x.attr("state", "hidden");
        if (ws.visibility() == Visibility::VeryHidden) x.attr("state", "veryHidden");
        x.attr("r:id", plan.sheetRelIds[i]).raw("/>");
    }
    x.raw("</sheets>");
}

// Keeps the active sheet if its index is in range and it is not hidden, and otherwise takes the
// first sheet that is not hidden. With sheets hidden, visible, visible and an active index of 0
// the result is 1. A workbook that is empty or has only hidden sheets throws, which stops the
// save.
int visibleActiveTab(const WorkbookData& book) {
    int active = book.activeSheet;
    if (active >= 0 && active < int(book.sheets.size()) && !book.sheets[size_t(active)]->isHidden()) return active;
    for (size_t i = 0; i < book.sheets.size(); ++i)
        if (!book.sheets[i]->isHidden()) return int(i);
    throw core::Error(core::ErrorCategory::Input, "A workbook needs at least one visible sheet");
}

void writeBookViews(XmlOut& x, const WorkbookData& book) {
    const int active = visibleActiveTab(book);
    x.raw(patchElement(book.bookViews, "<bookViews><workbookView/></bookViews>",
                       [&](pugi::xml_node n) {
                           // Only the first view element is changed; the break below leaves
                           // further views as they were read.
                           for (auto view : n.children()) {
                               if (view.type() != pugi::node_element) continue;
                               // An existing activeTab is overwritten and a missing one appended,
                               // so the view does not end up with the attribute twice.
                               auto a = view.attribute("activeTab");
                               (a ? a : view.append_attribute("activeTab")).set_value(active);
                               // The first tab shown may be gone with a deleted sheet.
                               if (view.attribute("firstSheet").as_int(0) > active)
                                   view.remove_attribute("firstSheet");
                               break;
                           }
                       }));
}

}  // namespace

// Walks kElementOrder, because the format fixes the order of these children. Each slot takes what
// is built from the workbook, followed by the kept elements of that name. A kept element whose
// name is not in the table is never written, so a new kind of element needs an entry there first.
std::string writeWorkbook(const WorkbookData& book, const SavePlan& plan) {
    std::string out;
    XmlOut x(out);
    x.raw(kXmlDeclaration);
    writeRootStart(x, "workbook", book.bookRootAttributes, true);
    for (const char* name : kElementOrder) {
        const std::string_view element = name;
        if (element == "workbookPr")
            x.raw(book.workbookPr.empty() ? std::string_view("<workbookPr/>")
                                          : std::string_view(book.workbookPr));
        else if (element == "bookViews")
            writeBookViews(x, book);
        else if (element == "sheets")
            writeSheets(x, book, plan);
        else if (element == "definedNames")
            writeDefinedNames(x, book);
        // Structural edits leave cached results stale; the spreadsheet program recalculates on
        // load.
        else if (element == "calcPr")
            x.raw("<calcPr calcId=\"191029\" fullCalcOnLoad=\"1\"/>");
        // readWorkbook does not put the elements generated above into its extras, so for extras
        // that come from there nothing is written twice.
        for (const auto& e : book.bookExtras)
            if (e.name == element) x.raw(e.xml);
    }
    x.raw("</workbook>");
    return out;
}

// sheetParts and sheetRelIds must have matching positions. Targets are relative to the folder of
// workbook.xml, so the first three characters are cut off: xl/worksheets/sheet1.xml becomes
// worksheets/sheet1.xml. Each sheet part must therefore begin with xl/.
std::vector<detail::Relationship> workbookRelationships(const WorkbookData& book, const SavePlan& plan) {
    std::vector<detail::Relationship> rels;
    for (size_t i = 0; i < plan.sheetParts.size(); ++i)
        rels.push_back({plan.sheetRelIds[i],
                        std::string(kRelBase) +
                            (isChartSheetPart(plan.sheetParts[i]) ? "chartsheet" : "worksheet"),
                        plan.sheetParts[i].substr(3),
                        {}});  // relative to "xl/"
    rels.push_back({"rIdStyles", std::string(kRelBase) + "styles", "styles.xml", {}});
    if (plan.hasStrings) rels.push_back({"rIdStrings", std::string(kRelBase) + "sharedStrings", "sharedStrings.xml", {}});
    // The kept relationships go in with their own ids, which must differ from the sheet ids in the
    // plan and from rIdStyles and rIdStrings, as ids have to be unique within one relationships
    // part.
    rels.insert(rels.end(), book.workbookRels.begin(), book.workbookRels.end());
    return rels;
}

// Targets here are relative to the root of the package, so unlike in workbookRelationships the xl/
// stays.
std::vector<detail::Relationship> packageRelationships(const WorkbookData& book) {
    std::vector<detail::Relationship> rels{{"rIdBook", std::string(kRelBase) + "officeDocument", "xl/workbook.xml", {}}};
    rels.insert(rels.end(), book.packageRels.begin(), book.packageRels.end());
    return rels;
}

// Sorts the children of the root three ways: sheets and names are parsed into entries, workbookPr,
// bookViews and the other known elements are kept as XML, and calcPr is dropped because
// writeWorkbook writes its own. Names are compared without their namespace prefix.
WorkbookInfo readWorkbook(std::string_view xml, const std::string& partName) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) brokenPart(partName, "is not well-formed XML");
    WorkbookInfo info;
    info.rootAttributes = keptRootAttributes(doc.document_element());
    for (auto node : doc.document_element().children()) {
        if (node.type() != pugi::node_element) continue;
        const std::string name = localName(node.name());
        if (name == "workbookPr") {
            info.workbookPr = xmlOf(node);
        } else if (name == "bookViews") {
            info.bookViews = xmlOf(node);
            for (auto view : node.children()) {
                info.activeTab = view.attribute("activeTab").as_int(0);
                break;
            }
        } else if (name == "sheets") {
            for (auto s : node.children()) {
                if (localName(s.name()) != "sheet") continue;
                SheetEntry e;
                e.name = decodeEscapes(s.attribute("name").value());
                e.sheetId = s.attribute("sheetId").as_int(0);
                // The relationship id is found by its local name because a file may bind that
                // namespace to a prefix other than r. The sheetId attribute does not match, as its
                // whole local name is compared.
                for (auto a : s.attributes())
                    if (localName(a.name()) == "id") e.relId = a.value();
                const std::string state = s.attribute("state").value();
                // A missing or unknown state counts as visible.
                e.visibility = state == "hidden" ? Visibility::Hidden
                               : state == "veryHidden" ? Visibility::VeryHidden : Visibility::Visible;
                if (e.name.empty() || e.relId.empty()) brokenPart(partName, "lists a sheet without a name or part");
                info.sheets.push_back(e);
            }
        } else if (name == "definedNames") {
            for (auto n : node.children()) {
                DefinedName d;
                d.name = decodeEscapes(n.attribute("name").value());
                // -1 marks a name for the whole workbook, the value that writeDefinedName leaves
                // out again.
                d.localSheet = n.attribute("localSheetId") ? n.attribute("localSheetId").as_int(-1) : -1;
                d.hidden = n.attribute("hidden").as_bool(false);
                d.formula = decodeEscapes(n.child_value());
                if (!d.name.empty()) info.names.push_back(d);
            }
        } else if (name != "calcPr" && std::find(std::begin(kElementOrder), std::end(kElementOrder),
                                                 name) != std::end(kElementOrder)) {
            // Only names listed in kElementOrder are kept, since writeWorkbook has no place for
            // others.
            info.extras.push_back({name, xmlOf(node)});
        }
    }
    if (info.sheets.empty()) brokenPart(partName, "lists no sheets");
    return info;
}

}  // namespace sheet::xlsx
