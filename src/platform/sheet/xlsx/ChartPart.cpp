// Charts drawn by the program: a chart part, the drawing that places it on the sheet, and the
// relationships between them, added to the workbook's kept parts. From then on they are parts
// like a template's drawings and charts, saved as they stand.

#include "sheet/Chart.h"
#include "sheet/SheetData.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"
#include "sheet/xlsx/Package.h"
#include "sheet/xlsx/XmlOut.h"

#include "core/Error.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

namespace sheet {

namespace {

// Adds a column chart to a sheet by writing the package parts it consists of. addChart stores the
// chart's XML, finds the sheet's drawing or creates one, links the chart in the drawing's
// relationships, and finally puts an anchor for it into the drawing. The links form a chain: the
// sheet's drawing element names a relationship to the drawing, whose anchor names a relationship
// to the chart. Everything is kept in the workbook's kept parts and the sheet's extras and rels,
// where a later call finds the same drawing and adds to it.
constexpr std::string_view kDrawingType =
    "application/vnd.openxmlformats-officedocument.drawing+xml";
constexpr std::string_view kChartType =
    "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
constexpr std::string_view kNsDrawing =
    "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
constexpr std::string_view kNsDrawingMain = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr std::string_view kNsChart = "http://schemas.openxmlformats.org/drawingml/2006/chart";

// The first "<folder><stem>N.xml" no kept part has, N from 1.
std::string freePartName(const detail::WorkbookData& book, const std::string& folder,
                         const std::string& stem) {
    // A name counts as taken only once its part is stored in keptParts, so a caller has to store
    // the part before asking for another with the same stem.
    for (int n = 1;; ++n) {
        std::string name = folder + stem + std::to_string(n) + ".xml";
        if (!book.keptParts.count(name)) return name;
    }
}

// Ids need to be unique only within one relationship list, so the sheet and the drawing are
// numbered separately. If rIdChart1 is taken, the result is rIdChart2.
std::string freeRelId(const std::vector<detail::Relationship>& rels, const std::string& stem) {
    for (int n = 1;; ++n) {
        std::string id = stem + std::to_string(n);
        if (std::none_of(rels.begin(), rels.end(), [&](const auto& r) { return r.id == id; }))
            return id;
    }
}

std::string fileName(const std::string& part) {
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name is returned.
    return part.substr(part.rfind('/') + 1);
}

// The order of the elements is fixed by the chart schema, so new ones have to go in at their
// proper place. The series holds only references to its cells, with no saved copy of their values.
std::string chartXml(const Chart& chart) {
    std::string out;
    xlsx::XmlOut x(out);
    x.raw(xlsx::kXmlDeclaration)
        .raw("<c:chartSpace")
        .attr("xmlns:c", kNsChart)
        .attr("xmlns:a", kNsDrawingMain)
        .attr("xmlns:r", xlsx::kNsRel)
        .raw("><c:roundedCorners val=\"0\"/><c:chart>");
    if (!chart.title.empty()) {
        x.raw("<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>")
            .text(chart.title)
            .raw("</a:t></a:r></a:p></c:rich></c:tx><c:overlay val=\"0\"/></c:title>");
    }
    // With no title given, this stops the spreadsheet program from making one up from the single
    // series.
    x.raw("<c:autoTitleDeleted val=\"").raw(chart.title.empty() ? "1" : "0").raw("\"/>");
    x.raw(
        "<c:plotArea><c:layout/><c:barChart><c:barDir val=\"col\"/><c:grouping val=\"clustered\"/>"
        "<c:varyColors val=\"0\"/><c:ser><c:idx val=\"0\"/><c:order val=\"0\"/>"
        "<c:spPr><a:solidFill><a:srgbClr val=\"4472C4\"/></a:solidFill></c:spPr>"
        "<c:invertIfNegative val=\"0\"/>");
    // Categories are optional and are left out when empty; the values are always written, and
    // addChart refuses a chart without them.
    if (!chart.categories.empty())
        x.raw("<c:cat><c:strRef><c:f>").text(chart.categories).raw("</c:f></c:strRef></c:cat>");
    x.raw("<c:val><c:numRef><c:f>").text(chart.values).raw("</c:f></c:numRef></c:val></c:ser>");
    // Ids 1 and 2 tie the parts together: the bars name both axes, and each axis names the other
    // as the one it crosses. Changing one id means changing all its uses.
    x.raw(
        "<c:gapWidth val=\"150\"/><c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>"
        "<c:catAx><c:axId val=\"1\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
        "<c:delete val=\"0\"/><c:axPos val=\"b\"/><c:numFmt formatCode=\"General\" "
        "sourceLinked=\"1\"/>"
        "<c:tickLblPos val=\"nextTo\"/><c:crossAx val=\"2\"/><c:crosses val=\"autoZero\"/>"
        "<c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/></c:catAx>"
        "<c:valAx><c:axId val=\"2\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
        "<c:delete val=\"0\"/><c:axPos val=\"l\"/><c:majorGridlines/>"
        "<c:numFmt formatCode=\"General\" sourceLinked=\"1\"/><c:tickLblPos val=\"nextTo\"/>"
        "<c:crossAx val=\"1\"/><c:crosses val=\"autoZero\"/><c:crossBetween "
        "val=\"between\"/></c:valAx>"
        "</c:plotArea><c:plotVisOnly val=\"1\"/><c:dispBlanksAs "
        "val=\"gap\"/></c:chart></c:chartSpace>");
    return out;
}

// The anchor placing the chart of relationship `relId` over `frame`; it declares its own
// namespaces, so that it can join a drawing written with any prefixes.
std::string anchorXml(const Range& frame, const std::string& relId, int shapeId) {
    std::string out;
    xlsx::XmlOut x(out);
    auto corner = [&](const char* name, int column, int row) {
        x.raw("<xdr:")
            .raw(name)
            .raw("><xdr:col>")
            .raw(std::to_string(column))
            .raw("</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>")
            .raw(std::to_string(row))
            .raw("</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:")
            .raw(name)
            .raw(">");
    };
    x.raw("<xdr:twoCellAnchor")
        .attr("xmlns:xdr", kNsDrawing)
        .attr("xmlns:a", kNsDrawingMain)
        .raw(">");
    // Zero-based cells; the frame's far corner is the start of the cell after its last one.
    corner("from", frame.firstColumn - 1, frame.firstRow - 1);
    // The 1-based number of the last cell is also the 0-based number of the cell after it, so
    // nothing is subtracted here. A frame of B2:D10 runs from column 1, row 1 to column 4, row 10,
    // the top left corner of E11.
    corner("to", frame.lastColumn, frame.lastRow);
    x.raw("<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr")
        .attr("id", shapeId)
        .attr("name", "Chart " + std::to_string(shapeId))
        .raw(
            "/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>"
            "<xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm>"
            "<a:graphic><a:graphicData "
            "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
            "<c:chart")
        .attr("xmlns:c", kNsChart)
        .attr("xmlns:r", xlsx::kNsRel)
        .attr("r:id", relId)
        .raw(
            "/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></"
            "xdr:twoCellAnchor>");
    return out;
}

// The part of the drawing the sheet already shows, or empty.
std::string existingDrawing(const detail::WorksheetData& d) {
    for (const auto& e : d.extras) {
        if (e.name != "drawing") continue;
        pugi::xml_document doc;
        if (!doc.load_buffer(e.xml.data(), e.xml.size())) continue;
        for (auto a : doc.first_child().attributes()) {
            // Compared without its prefix, since a document may bind the relationships namespace
            // to any prefix.
            if (xlsx::localName(a.name()) != "id") continue;
            for (const auto& r : d.rels)
                if (r.id == a.value())
                    return xlsx::resolveTarget(
                        d.partName.empty() ? "xl/worksheets/sheet.xml" : d.partName, r.target);
        }
    }
    return {};
}

// The drawing with the anchor added as its last shape, its shape id one more than the largest
// the drawing has.
std::string withAnchor(const std::string& drawingPart, const std::string& drawingXml,
                       const Range& frame, const std::string& chartRelId) {
    pugi::xml_document doc;
    // By default pugixml drops the XML declaration and text made only of spaces. These options
    // keep the declaration, and keep such text where it is the only content of its element.
    const unsigned options =
        pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
    if (!doc.load_buffer(drawingXml.data(), drawingXml.size(), options) || !doc.document_element())
        xlsx::brokenPart(drawingPart, "is not well-formed XML");
    // Starts at 1, so the first shape of an empty drawing gets id 2; with ids 2 and 5 present the
    // new one is 6.
    int largest = 1;
    // The search goes by local name and at any depth, so it also finds shapes inside groups and
    // drawings written with other prefixes.
    for (auto node : doc.select_nodes("//*[local-name()='cNvPr']"))
        largest = std::max(largest, node.node().attribute("id").as_int());
    const std::string anchor = anchorXml(frame, chartRelId, largest + 1);
    doc.document_element().append_buffer(anchor.data(), anchor.size());
    std::ostringstream out;
    // Written raw, without added indentation or line breaks, so the rest of the drawing does not
    // gain whitespace.
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace

void addChart(Worksheet& sheet, const Chart& chart) {
    if (chart.values.empty())
        throw core::Error(core::ErrorCategory::Input, "A chart needs the range of its values");
    detail::WorkbookData& book = sheet.workbook().data();
    detail::WorksheetData& d = sheet.data();

    // An existing drawing is extended because a worksheet can refer to only one. That its part is
    // present is checked before anything is added to the workbook.
    std::string drawingPart = existingDrawing(d);
    if (!drawingPart.empty() && !book.keptParts.count(drawingPart))
        xlsx::brokenPart(drawingPart, "is missing (the drawing of sheet \"" + sheet.name() + "\")");
    const std::string chartPart = freePartName(book, "xl/charts/", "chart");
    book.keptParts[chartPart] = {chartXml(chart), std::string(kChartType)};
    if (drawingPart.empty()) {
        drawingPart = freePartName(book, "xl/drawings/", "drawing");
        std::string xml(xlsx::kXmlDeclaration);
        xml += "<xdr:wsDr xmlns:xdr=\"" + std::string(kNsDrawing) + "\" xmlns:a=\"" +
               std::string(kNsDrawingMain) + "\"></xdr:wsDr>";
        book.keptParts[drawingPart] = {xml, std::string(kDrawingType)};
        const std::string sheetRelId = freeRelId(d.rels, "rIdDrawing");
        d.rels.push_back({sheetRelId, std::string(xlsx::kRelBase) + "drawing",
                          "../drawings/" + fileName(drawingPart), ""});
        // Together with the relationship just added, this is what existingDrawing looks for, so
        // the next chart on this sheet joins the same drawing.
        d.extras.push_back({"drawing", "<drawing r:id=\"" + sheetRelId + "\"/>"});
    }

    // A template's drawing may already link pictures or charts. Its relationships are read first
    // and written back with the new one, so the old links keep working.
    const std::string drawingRelsPart = xlsx::relsPartOf(drawingPart);
    std::vector<detail::Relationship> drawingRels;
    if (auto it = book.keptParts.find(drawingRelsPart); it != book.keptParts.end())
        drawingRels = xlsx::readRelationships(it->second.bytes, drawingRelsPart);
    const std::string chartRelId = freeRelId(drawingRels, "rIdChart");
    drawingRels.push_back({chartRelId, std::string(xlsx::kRelBase) + "chart",
                           "../charts/" + fileName(chartPart), ""});
    // The empty content type means no entry of its own in the content types; the default for the
    // rels extension covers it.
    book.keptParts[drawingRelsPart] = {xlsx::writeRelationships(drawingRels), ""};

    std::string& drawing = book.keptParts[drawingPart].bytes;
    // Last, because the anchor needs the relationship id chosen above. withAnchor returns a new
    // string, so reading and replacing the same part does not conflict.
    drawing = withAnchor(drawingPart, drawing, chart.frame, chartRelId);
}

}  // namespace sheet
