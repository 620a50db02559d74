// xl/worksheets/sheetN.xml, written in segments: the elements before <sheetData>, then the rows
// a block at a time, then the elements after it. Elements the model keeps as read go back in
// their place in the element order.

#include "sheet/SheetData.h"
#include "sheet/xlsx/Package.h"
#include "sheet/xlsx/XmlOut.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

namespace sheet::xlsx {

using detail::CellData;
using detail::CellKind;
using detail::WorksheetData;

namespace {

// The order of the children of <worksheet>.
const char* const kWorksheetElementOrder[] = {"sheetPr",
                                              "dimension",
                                              "sheetViews",
                                              "sheetFormatPr",
                                              "cols",
                                              "sheetData",
                                              "sheetCalcPr",
                                              "sheetProtection",
                                              "protectedRanges",
                                              "scenarios",
                                              "autoFilter",
                                              "sortState",
                                              "dataConsolidate",
                                              "customSheetViews",
                                              "mergeCells",
                                              "phoneticPr",
                                              "conditionalFormatting",
                                              "dataValidations",
                                              "hyperlinks",
                                              "printOptions",
                                              "pageMargins",
                                              "pageSetup",
                                              "headerFooter",
                                              "rowBreaks",
                                              "colBreaks",
                                              "customProperties",
                                              "cellWatches",
                                              "ignoredErrors",
                                              "smartTags",
                                              "drawing",
                                              "legacyDrawing",
                                              "legacyDrawingHF",
                                              "drawingHF",
                                              "picture",
                                              "oleObjects",
                                              "controls",
                                              "webPublishItems",
                                              "tableParts",
                                              "extLst"};

// Gives the position of an element name in the order table by linear search. An unknown name gets
// the last index, the one of extLst, so writeElement emits such an element in the extLst step, in
// the order d.extras holds it.
int orderOf(const std::string& name) {
    for (size_t i = 0; i < std::size(kWorksheetElementOrder); ++i)
        if (name == kWorksheetElementOrder[i]) return int(i);
    return int(std::size(kWorksheetElementOrder)) - 1;  // unknown elements go before extLst
}

// The letters of each column, made once on the first call and shared by all later ones. The table
// is indexed by the 1-based column number, so entry 0 is an unused empty string and entry 1 is
// "A".
const std::vector<std::string>& columnLetters() {
    static const std::vector<std::string> letters = [] {
        std::vector<std::string> v(kMaxColumns + 1);
        for (int c = 1; c <= kMaxColumns; ++c) v[size_t(c)] = columnName(c);
        return v;
    }();
    return letters;
}

// Overwrites the attribute where it stands, or appends it at the end when the element lacks it, so
// the attributes an element was read with keep their order.
void setAttr(pugi::xml_node n, const char* name, const std::string& value) {
    auto a = n.attribute(name);
    if (!a) a = n.append_attribute(name);
    a.set_value(value.c_str());
}

// Formats through XmlOut, so that numbers set on a pugixml node read the same as those written
// straight to the part.
std::string numberText(double v) {
    std::string s;
    XmlOut(s).number(v);
    return s;
}

// Compares what localName makes of the tag rather than the raw tag. Without a match the result is
// a null node, which tests false in the callers' conditions.
pugi::xml_node childElementNamed(pugi::xml_node n, const char* local) {
    for (auto c : n.children())
        if (localName(c.name()) == local) return c;
    return {};
}

void writeSheetPr(XmlOut& x, const WorksheetData& d) {
    const bool fit = d.pageSetup.fitToPage;
    // With nothing kept from reading and no fit to page there is nothing to say, so the element is
    // left out.
    if (d.sheetPr.empty() && !fit) return;
    x.raw(patchElement(d.sheetPr, "<sheetPr/>", [&](pugi::xml_node n) {
        auto p = childElementNamed(n, "pageSetUpPr");
        if (!p && fit) {
            // pageSetUpPr comes after tabColor and outlinePr.
            p = n.append_child("pageSetUpPr");
        }
        // An existing pageSetUpPr is set to "0" when fitting is off, so that a "1" from reading
        // doesn't survive. When there is none and fitting is off, p is null and nothing is added.
        if (p) setAttr(p, "fitToPage", fit ? "1" : "0");
    }));
}

// An empty sheet has no used range and gets the reference A1.
void writeDimension(XmlOut& x, const Worksheet& ws) {
    auto used = ws.usedRange();
    x.raw("<dimension").attr("ref", used ? used->toString() : std::string("A1")).raw("/>");
}

void writeSheetViews(XmlOut& x, const WorksheetData& d, bool selected) {
    x.raw(patchElement(d.sheetViews, "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>",
                       [&](pugi::xml_node n) {
                           for (auto v : n.children()) {
                               // Only the first view of the selected sheet carries tabSelected. It
                               // is removed from all other views, so a sheet that was selected
                               // when read but no longer is doesn't stay marked.
                               if (selected && v == n.first_child())
                                   setAttr(v, "tabSelected", "1");
                               else
                                   v.remove_attribute("tabSelected");
                           }
                       }));
}

void writeSheetFormatPr(XmlOut& x, const WorksheetData& d) {
    // The deepest levels come from the row and column data, not from the element as read, since
    // grouping may have changed in between. They also decide below whether the element is needed
    // at all.
    const int rowLevel = d.rows.extent().outlineLevel;
    int columnLevel = 0;
    for (const auto& [first, run] : d.columns.runs())
        columnLevel = std::max<int>(columnLevel, run.data.outlineLevel);
    // A sheet read without the element keeps the program's defaults unless it needs it now.
    if (d.sheetFormatPr.empty() && !d.partName.empty() && d.defaultRowHeight == 15.0 &&
        d.defaultColumnWidth < 0 && !rowLevel && !columnLevel)
        return;
    // Reached too by a sheet with an empty partName, which gets the element even when all its
    // values are defaults.
    x.raw(patchElement(d.sheetFormatPr, "<sheetFormatPr/>", [&](pugi::xml_node n) {
        setAttr(n, "defaultRowHeight", numberText(d.defaultRowHeight));
        // A negative width means that none is set; the attribute is then left as it was read.
        if (d.defaultColumnWidth >= 0)
            setAttr(n, "defaultColWidth", numberText(d.defaultColumnWidth));
        // The deepest grouping, which the program needs to draw the outline bar.
        n.remove_attribute("outlineLevelRow");
        // Both levels are removed first and set again only when above zero, so a sheet whose last
        // group was dissolved loses the old value instead of keeping it.
        n.remove_attribute("outlineLevelCol");
        if (rowLevel) setAttr(n, "outlineLevelRow", std::to_string(rowLevel));
        if (columnLevel) setAttr(n, "outlineLevelCol", std::to_string(columnLevel));
    }));
}

// Writes one <col> for each stretch of adjoining runs with equal properties and skips runs that
// are all default. The loop has no increment of its own: each pass moves the iterator past what it
// has dealt with.
void writeCols(XmlOut& x, const WorksheetData& d) {
    bool any = false;
    const auto& runs = d.columns.runs();
    for (auto it = runs.begin(); it != runs.end();) {
        const auto& c = it->second.data;
        if (c.isDefault()) {
            ++it;
            continue;
        }
        // Neighbouring runs of equal properties are written as one.
        int last = it->second.last;
        // Extends the stretch while the next run starts right after it and has the same data. Runs
        // 2-3 and 4-6 with equal data become min="2" max="6"; runs 2-3 and 5-6 stay apart, because
        // 5 is not 3 + 1.
        auto next = std::next(it);
        while (next != runs.end() && next->first == last + 1 && next->second.data == c) {
            last = next->second.last;
            ++next;
        }
        // The opening tag waits for the first column that is really written, because <cols> must
        // not be empty. A sheet whose runs are all default writes neither tag.
        if (!any) x.raw("<cols>");
        any = true;
        x.raw("<col").attr("min", it->first).attr("max", last);
        // A width of 0 or more was set for the column and is marked as custom. A negative one
        // means unset, and the width written is then 0 for a hidden column, else the sheet's
        // default, else 8.43.
        if (c.width >= 0) x.attr("width", c.width).attr("customWidth", "1");
        else x.attr("width", c.hidden ? 0.0 : (d.defaultColumnWidth >= 0 ? d.defaultColumnWidth : 8.43));
        if (c.style) x.attr("style", c.style);
        if (c.hidden) x.attr("hidden", "1");
        if (c.outlineLevel) x.attr("outlineLevel", int(c.outlineLevel));
        if (c.collapsed) x.attr("collapsed", "1");
        x.raw("/>");
        it = next;
    }
    if (any) x.raw("</cols>");
}

// The rest of <c> after its reference and style, for the cells whose text may need escaping.
void writeEscapedCell(XmlOut& x, const WorksheetData& d, const CellData& c) {
    // RowText::writeCell has already put out the start of the tag without its closing bracket, so
    // each branch that writes begins with further attributes or with ">". The first four kinds
    // were finished there and must add nothing here.
    switch (c.kind) {
        case CellKind::Empty:
        case CellKind::Number:
        case CellKind::Text:
        case CellKind::Boolean:
            return;
        case CellKind::Error:
            // For an error, index points into the book's strings, while for a formula it points
            // into the formulas of this sheet.
            x.raw(" t=\"e\"><v>").text(d.book->data().strings.at(c.index)).raw("</v></c>");
            return;
        case CellKind::Formula: {
            const auto& f = d.formulas[c.index];
            // A cached result that is infinite or NaN has no number text, so the cell is typed as
            // an error and gets #NUM! as its value, as writeCell does for plain numbers.
            const bool numError =
                f.cachedKind == CellKind::Number && !std::isfinite(f.cachedNumber);
            // The type attribute describes the cached result, not the formula. A finite number
            // needs none, as a cell without a type is numeric.
            switch (numError ? CellKind::Error : f.cachedKind) {
                case CellKind::Text:
                    x.raw(" t=\"str\"");
                    break;
                case CellKind::Boolean:
                    x.raw(" t=\"b\"");
                    break;
                case CellKind::Error:
                    x.raw(" t=\"e\"");
                    break;
                default:
                    break;
            }
            if (f.isArray)
                x.raw("><f t=\"array\"").attr("ref", f.arrayRange().toString()).raw(">");
            else
                x.raw("><f>");
            x.text(f.text).raw("</f>");
            // This switch goes by the stored kind, not by the one adjusted above, so the number
            // case has to test numError again. A kind not listed gets no <v>, and the cell is
            // written without a cached result.
            switch (f.cachedKind) {
                case CellKind::Number:
                    if (numError)
                        x.raw("<v>#NUM!</v>");
                    else
                        x.raw("<v>").number(f.cachedNumber).raw("</v>");
                    break;
                case CellKind::Boolean:
                    // A cached boolean is held in cachedNumber, where anything but 0 is true.
                    x.raw(f.cachedNumber != 0 ? "<v>1</v>" : "<v>0</v>");
                    break;
                case CellKind::Text:
                case CellKind::Error:
                    x.raw("<v>").text(f.cachedText()).raw("</v>");
                    break;
                default:
                    break;
            }
            x.raw("</c>");
            return;
        }
    }
}

// The rows and cells of the sheet data, written into a buffer on the stack that goes to the
// part a few rows at a time (appending to the part piece by piece cost more than making the
// text), except what may need escaping (formulas, errors), which writeEscapedCell writes.
class RowText {
public:
    explicit RowText(std::string& out) : out_(out) {}
    // Rows still in the buffer reach the string here, so the string must outlive this object, and
    // its content is complete only after the object is gone.
    ~RowText() { flush(); }
    // Not copyable, because p_ and end_ point into the object's own buffer_. A copy would write
    // into the buffer of the original.
    RowText(const RowText&) = delete;
    RowText& operator=(const RowText&) = delete;

    // <row ...> of a row that is not default, or <row .../> when it has no cells.
    void beginRow(const detail::RowData& rd, std::string_view rowText) {
        // The longest: <row r="1048576" ht="..." customHeight="1" hidden="1"
        // s="4294967295" customFormat="1" outlineLevel="7" collapsed="1">
        if (std::size_t(end_ - p_) < 256) flush();
        // The room was checked once for the whole tag, so the pieces below are copied without a
        // check. An attribute added here must still fit in the 256 bytes.
        put("<row r=\"");
        p_ = std::copy(rowText.begin(), rowText.end(), p_);
        *p_++ = '"';
        // A negative height means that none is set. An automatic height is written without
        // customHeight, which marks the ones that were set by hand.
        if (rd.height >= 0) {
            put(" ht=\"");
            p_ = XmlOut::numberText(p_, rd.height);
            if (rd.autoHeight)
                *p_++ = '"';
            else
                put("\" customHeight=\"1\"");
        }
        if (rd.hidden) put(" hidden=\"1\"");
        // The row's style is written only together with customFormat; without that flag, rd.style
        // is ignored.
        if (rd.customFormat) {
            put(" s=\"");
            p_ = std::to_chars(p_, end_, rd.style).ptr;
            put("\" customFormat=\"1\"");
        }
        if (rd.outlineLevel) {
            put(" outlineLevel=\"");
            p_ = std::to_chars(p_, end_, int(rd.outlineLevel)).ptr;
            *p_++ = '"';
        }
        if (rd.collapsed) put(" collapsed=\"1\"");
        // A row without cells is closed here, so the caller must not call endRow for it.
        if (rd.cells.empty())
            put("/>");
        else
            *p_++ = '>';
    }
    void endRow() {
        // Needs its own check, since writeCell makes room for its cell alone and may leave the
        // buffer almost full. The tag takes 6 bytes.
        if (std::size_t(end_ - p_) < 8) flush();
        put("</row>");
    }
    // Writes the cell, or only its reference and style when its value may need escaping
    // (then false, and the buffer is flushed).
    bool writeCell(const CellData& c, std::string_view rowText) {
        // The longest: <c r="XFD1048576" s="4294967295"><v>-1.7976931348623157e+308</v></c>
        if (std::size_t(end_ - p_) < 128) flush();
        const std::string& letters = columnLetters()[c.column];
        // The reference is joined from two ready texts: column 3 in row 12 gives "C" and "12",
        // thus r="C12". Neither is formatted anew for each cell.
        put("<c r=\"");
        p_ = std::copy(letters.begin(), letters.end(), p_);
        p_ = std::copy(rowText.begin(), rowText.end(), p_);
        *p_++ = '"';
        if (c.style) {
            put(" s=\"");
            p_ = std::to_chars(p_, end_, c.style).ptr;
            *p_++ = '"';
        }
        switch (c.kind) {
            case CellKind::Number:
                // The package has no text for infinities and NaN; spreadsheet programs show
                // such a result as the error #NUM!.
                if (!std::isfinite(c.number)) [[unlikely]] {
                    put(" t=\"e\"><v>#NUM!</v></c>");
                    return true;
                }
                put("><v>");
                p_ = XmlOut::numberText(p_, c.number);
                put("</v></c>");
                return true;
            case CellKind::Text:
                put(" t=\"s\"><v>");
                // The value of a text cell is its index in the shared strings, not the text
                // itself, which is why it needs no escaping.
                p_ = std::to_chars(p_, end_, c.index).ptr;
                put("</v></c>");
                return true;
            case CellKind::Boolean:
                // A boolean is held in number, where anything but 0 is true.
                put(c.number != 0 ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>");
                return true;
            case CellKind::Empty:
                // An empty cell is still written, so that its style is kept.
                put("/>");
                return true;
            case CellKind::Error:
            case CellKind::Formula:
                break;
        }
        // The caller goes on with this cell by appending to the same string through XmlOut. The
        // start of the tag and the cells before it must be there first, or the rest of the cell
        // would land ahead of them.
        flush();
        return false;
    }
    // Appends what is buffered and rewinds, which leaves the whole buffer free. With nothing
    // buffered it changes nothing.
    void flush() {
        out_.append(buffer_, std::size_t(p_ - buffer_));
        p_ = buffer_;
    }

private:
    // For string literals: N counts the closing zero, which is not copied, so put("/>") has N = 3
    // and copies 2 bytes. It doesn't check for room; the public methods do that before their first
    // put.
    template <std::size_t N>
    void put(const char (&text)[N]) {
        std::memcpy(p_, text, N - 1);
        p_ += N - 1;
    }
    std::string& out_;
    char buffer_[8192];
    // The next free byte. What lies between buffer_ and p_ has not reached out_ yet.
    char* p_ = buffer_;
    char* const end_ = buffer_ + sizeof buffer_;
};

// Both writers must append to the same string: text writes the row and most cells, and x takes
// over in the middle of a cell for formulas and errors.
void writeRow(XmlOut& x, RowText& text, const WorksheetData& d, int r, const detail::RowData& rd) {
    // A default row leaves no element. The gap shows in the r attribute of the next row written,
    // so no filler is needed.
    if (rd.isDefault()) return;
    // Enough for a 32-bit int, which takes at most 11 characters. The text is made once for each
    // row and reused in the references of all its cells.
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, r);
    const std::string_view rowText(buf, std::size_t(res.ptr - buf));
    text.beginRow(rd, rowText);
    // beginRow has already closed the tag of a row without cells.
    if (rd.cells.empty()) return;
    for (const auto& c : rd.cells)
        if (!text.writeCell(c, rowText)) writeEscapedCell(x, d, c);
    text.endRow();
}

void writeMergeCells(XmlOut& x, const WorksheetData& d) {
    // The element needs at least one child, so it is left out when nothing is merged.
    if (d.merges.empty()) return;
    x.raw("<mergeCells").attr("count", int(d.merges.size())).raw(">");
    for (const auto& m : d.merges) x.raw("<mergeCell").attr("ref", m.toString()).raw("/>");
    x.raw("</mergeCells>");
}

void writePrintOptions(XmlOut& x, const PageSetup& p) {
    if (!p.centerHorizontally && !p.centerVertically && !p.printGridLines) return;
    x.raw("<printOptions");
    if (p.centerHorizontally) x.attr("horizontalCentered", "1");
    if (p.centerVertically) x.attr("verticalCentered", "1");
    if (p.printGridLines) x.attr("gridLines", "1");
    x.raw("/>");
}

void writePageMargins(XmlOut& x, const PageMargins& m) {
    x.raw("<pageMargins").attr("left", m.left).attr("right", m.right).attr("top", m.top)
        .attr("bottom", m.bottom).attr("header", m.header).attr("footer", m.footer).raw("/>");
}

// The element as read, where the model still holds what it said; what the model changed is
// written over it, and what the model has as default is left out.
void writePageSetup(XmlOut& x, const WorksheetData& d) {
    // Reads the kept element back into a PageSetup and compares it with the model, so only values
    // that differ are touched. With scale="80" as read, a model scale of 80 leaves the attribute
    // alone, 75 replaces it and 100, the default, removes it. Attributes that are not handled here
    // stay as they were.
    const PageSetup& p = d.pageSetup;
    const std::string xml = patchElement(d.pageSetupAsRead, "<pageSetup/>", [&](pugi::xml_node n) {
        PageSetup read;
        readPageSetup(n, read);
        auto update = [&](const char* name, bool changed, bool isDefault,
                          const std::string& value) {
            if (!changed) return;
            if (isDefault)
                n.remove_attribute(name);
            else
                setAttr(n, name, value);
        };
        // A paper size of 0 or less counts as not set, so changing to it removes the attribute.
        update("paperSize", read.paperSize != p.paperSize, p.paperSize <= 0,
               std::to_string(p.paperSize));
        update("scale", read.scale != p.scale, p.scale == 100, std::to_string(p.scale));
        update("fitToWidth", read.fitToWidth != p.fitToWidth, p.fitToWidth == 1,
               std::to_string(p.fitToWidth));
        update("fitToHeight", read.fitToHeight != p.fitToHeight, p.fitToHeight == 1,
               std::to_string(p.fitToHeight));
        update("orientation", read.orientation != p.orientation,
               p.orientation == Orientation::Default,
               p.orientation == Orientation::Landscape ? "landscape" : "portrait");
    });
    // An equals sign shows that the element has at least one attribute; a bare <pageSetup/> is not
    // worth writing.
    if (xml.find('=') != std::string::npos) x.raw(xml);
}

void writeHeaderFooter(XmlOut& x, const HeaderFooter& h) {
    if (h == HeaderFooter{}) return;
    x.raw("<headerFooter");
    if (h.differentOddEven) x.attr("differentOddEven", "1");
    if (h.differentFirst) x.attr("differentFirst", "1");
    // These two flags are on by default, so unlike the two above they are written when off.
    if (!h.scaleWithDoc) x.attr("scaleWithDoc", "0");
    if (!h.alignWithMargins) x.attr("alignWithMargins", "0");
    x.raw(">");
    auto item = [&](const char* name, const std::string& text) {
        if (!text.empty()) x.raw("<").raw(name).raw(">").text(text).raw("</").raw(name).raw(">");
    };
    // The schema fixes this order of the children. Empty texts are skipped, and the others are
    // escaped by XmlOut::text.
    item("oddHeader", h.oddHeader);
    item("oddFooter", h.oddFooter);
    item("evenHeader", h.evenHeader);
    item("evenFooter", h.evenFooter);
    item("firstHeader", h.firstHeader);
    item("firstFooter", h.firstFooter);
    x.raw("</headerFooter>");
}

// The id written is one less than the number in the model, so a break held as 11 becomes id="10".
// All breaks are written as manual, hence the two equal counts. max is the last zero-based index
// along the break: a column for row breaks, a row for column breaks.
void writeBreaks(XmlOut& x, const char* element, const std::vector<int>& breaks, int max) {
    if (breaks.empty()) return;
    x.raw("<").raw(element).attr("count", int(breaks.size())).attr("manualBreakCount", int(breaks.size())).raw(">");
    for (int b : breaks) x.raw("<brk").attr("id", b - 1).attr("max", max).raw(" man=\"1\"/>");
    x.raw("</").raw(element).raw(">");
}

// Writes the modeled element `name` (if the model has one) and the kept elements of that name.
void writeElement(XmlOut& x, const Worksheet& ws, const std::string& name, bool selected) {
    const WorksheetData& d = ws.data();
    // A name without a branch here has no modeled form and comes out of the extras alone.
    if (name == "sheetPr") writeSheetPr(x, d);
    else if (name == "dimension") writeDimension(x, ws);
    else if (name == "sheetViews") writeSheetViews(x, d, selected);
    else if (name == "sheetFormatPr") writeSheetFormatPr(x, d);
    else if (name == "cols") writeCols(x, d);
    else if (name == "mergeCells") writeMergeCells(x, d);
    else if (name == "printOptions") writePrintOptions(x, d.pageSetup);
    else if (name == "pageMargins") writePageMargins(x, d.pageSetup.margins);
    else if (name == "pageSetup")
        writePageSetup(x, d);
    else if (name == "headerFooter") writeHeaderFooter(x, d.headerFooter);
    else if (name == "rowBreaks") writeBreaks(x, "rowBreaks", d.rowBreaks, kMaxColumns - 1);
    else if (name == "colBreaks") writeBreaks(x, "colBreaks", d.columnBreaks, kMaxRows - 1);
    // The name of each extra is mapped through orderOf and back, which turns an unknown name into
    // extLst. The extras follow the modeled element of the same name.
    for (const auto& e : d.extras)
        if (kWorksheetElementOrder[orderOf(e.name)] == name) x.raw(e.xml);
}

}  // namespace

// The function returned refers to the sheet and holds the row count taken here. The sheet must
// therefore outlive the part, and its number of rows must not change until all segments are
// written.
SegmentedPart worksheetWriter(const Worksheet& ws, bool selected) {
    // A segment a block of the row store, so that each packed block is decoded once.
    constexpr int kRowsPerSegment = int(detail::RowStore::kBlockRows);
    const int rows = int(ws.data().rows.size());
    // Rounds up, so one row more than a full block makes a second block. A sheet without rows has
    // no blocks, and its part is just the first and the last segment.
    const std::size_t blocks = std::size_t((rows + kRowsPerSegment - 1) / kRowsPerSegment);
    // Segment 0 holds all up to the <sheetData> tag, segments 1 to blocks hold the rows, and
    // segment blocks + 1 holds the rest. Tags opened in one segment are closed in another, so the
    // text is well formed only when they are joined in index order.
    return {blocks + 2, [&ws, selected, rows, blocks](std::size_t index, std::string& out) {
                XmlOut x(out);
                const WorksheetData& d = ws.data();
                if (index == 0) {
                    x.raw(kXmlDeclaration);
                    writeRootStart(x, "worksheet", d.rootAttributes, true);
                    for (const char* name : kWorksheetElementOrder) {
                        if (std::string_view(name) == "sheetData") break;
                        writeElement(x, ws, name, selected);
                    }
                    x.raw("<sheetData>");
                } else if (index <= blocks) {
                    // Row positions in the store count from 0 and segments of rows from 1, so
                    // segment 1 starts at position 0, which is written as row 1. The end is cut to
                    // the row count for a last block that isn't full.
                    const std::size_t first = (index - 1) * kRowsPerSegment;
                    // Lives only for this branch; its destructor hands the last buffered rows to
                    // out before the segment ends.
                    RowText text(out);
                    d.rows.read(first, std::min(std::size_t(rows), first + kRowsPerSegment),
                                [&](std::size_t i, const detail::RowData& rd) {
                                    writeRow(x, text, d, int(i + 1), rd);
                                });
                } else {
                    x.raw("</sheetData>");
                    bool after = false;
                    for (const char* name : kWorksheetElementOrder) {
                        // The flag is tested before it is set, so sheetData itself is passed over
                        // and writing starts with the element after it.
                        if (after) writeElement(x, ws, name, selected);
                        if (std::string_view(name) == "sheetData") after = true;
                    }
                    x.raw("</worksheet>");
                }
            }};
}

}  // namespace sheet::xlsx
