// Reading xl/worksheets/sheetN.xml: the small elements through one XML document, the sheet
// data in pieces of whole rows (a large sheet is never one document in memory).

#include "sheet/Formula.h"
#include "sheet/SheetData.h"
#include "sheet/xlsx/Package.h"

#include "core/DateTime.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <map>

namespace sheet::xlsx {

using detail::CellData;
using detail::CellKind;
using detail::WorksheetData;

namespace {


// The text of a shared formula together with the cell that defined it. The position is needed to
// work out how far the formula must be moved for each cell that reuses it.
struct SharedFormula {
    std::string text;
    int row, column;
};

// Turns row elements into rows and cells of the sheet. lastRow and shared carry over from one row
// to the next, so a single reader must see all rows of a sheet in file order. styles and strings
// translate the indexes used in the file into the ids of this workbook.
struct RowReader {
    Worksheet& ws;
    WorksheetData& d;
    const std::vector<StyleId>& styles;
    const std::vector<std::uint32_t>& strings;
    const std::string& partName;
    std::map<int, SharedFormula> shared;
    int lastRow = 0;

    // A style index that is negative or past the end of the table falls back to style 0 and does
    // not reject the file.
    StyleId style(const pugi::xml_node& n) const {
        const long s = n.attribute("s").as_int(0);
        return s >= 0 && size_t(s) < styles.size() ? styles[size_t(s)] : 0;
    }

    void row(const pugi::xml_node& r) {
        // The r attribute is optional: a row without it follows the previous one, so after row 5
        // it is row 6, and the first row of a sheet is row 1.
        int index = r.attribute("r").as_int(lastRow + 1);
        if (index < 1 || index > kMaxRows) brokenPart(partName, "has a row outside the sheet");
        lastRow = index;
        // noteWrite gets the zero-based index, while rowAt below takes the row number that starts
        // at 1.
        d.rows.noteWrite(std::size_t(index - 1));
        auto& rd = d.rowAt(index);
        if (r.attribute("ht")) {
            const double ht = r.attribute("ht").as_double(-1);
            // A height outside 0 to 409.5 points is ignored, and the row's height and autoHeight
            // stay as they were. A height that is accepted counts as automatic unless customHeight
            // is set.
            if (ht >= 0 && ht <= 409.5) {
                rd.height = ht;
                rd.autoHeight = !r.attribute("customHeight").as_bool();
            }
        }
        rd.hidden = r.attribute("hidden").as_bool();
        rd.outlineLevel = std::uint8_t(std::clamp(r.attribute("outlineLevel").as_int(0), 0, 7));
        rd.collapsed = r.attribute("collapsed").as_bool();
        // The style on a row counts only together with customFormat; an s attribute alone is
        // ignored.
        if (r.attribute("customFormat").as_bool()) {
            rd.customFormat = true;
            rd.style = style(r);
        }
        int lastColumn = 0;
        for (auto c : r.children()) {
            if (localName(c.name()) != "c") continue;
            // A cell without a reference sits right of the previous one: after column 3 it is
            // column 4.
            int column = lastColumn + 1;
            if (auto ref = c.attribute("r")) {
                auto cr = CellRef::parse(ref.value());
                if (!cr) brokenPart(partName, std::string("has a cell with the bad reference \"") + ref.value() + "\"");
                // Only the column is taken from the reference. The row comes from the row element,
                // so a cell marked C7 inside row 5 lands in row 5, column 3.
                column = cr->column;
            }
            if (column < 1 || column > kMaxColumns) brokenPart(partName, "has a cell outside the sheet");
            lastColumn = column;
            cell(index, column, c);
        }
    }

    // Collects the value, formula and inline string first, as the meaning of the value depends on
    // the type and on whether there is a formula. A formula is stored with the value as its cached
    // result and returns early; otherwise the type decides how the value is stored.
    void cell(int row, int column, const pugi::xml_node& c) {
        const std::string_view t = c.attribute("t").value();
        pugi::xml_node v, f, is;
        for (auto ch : c.children()) {
            const std::string name = localName(ch.name());
            if (name == "v") v = ch;
            else if (name == "f") f = ch;
            else if (name == "is") is = ch;
        }
        CellData& cd = d.cellAt(row, column);
        // The style is set before any of the early returns, so a blank cell still keeps its
        // formatting.
        cd.style = style(c);
        const std::string_view value = v.child_value();
        // from_chars does not accept leading blanks or a plus sign, so both are removed first; it
        // also reads the decimal point regardless of locale. Empty text, and a number too large
        // for a double, are reported as a broken part, so callers that allow an empty value must
        // test for it beforehand.
        auto number = [&](std::string_view s) {
            double x = 0;
            while (!s.empty() && (s.front() == ' ' || s.front() == '\n')) s.remove_prefix(1);
            if (!s.empty() && s.front() == '+') s.remove_prefix(1);
            auto res = std::from_chars(s.data(), s.data() + s.size(), x);
            if (res.ec != std::errc()) brokenPart(partName, "has a cell whose value is no number: " + std::string(s.substr(0, 40)));
            return x;
        };
        std::string formulaText;
        bool hasFormula = false;
        std::optional<Range> arrayRange;
        if (f) {
            const std::string_view ft = f.attribute("t").value();
            if (ft == "array") {
                arrayRange = Range::tryParse(f.attribute("ref").value());
                // An array range must start at the cell that holds the formula. If the ref is
                // missing, unreadable or starts elsewhere, the array shrinks to this one cell.
                if (!arrayRange || arrayRange->firstRow != row || arrayRange->firstColumn != column)
                    arrayRange = Range::cell(row, column);
            }
            formulaText = decodeEscapes(f.child_value());
            if (ft == "shared") {
                const int si = f.attribute("si").as_int(-1);
                // The cell that carries the text defines the shared formula for its si; later
                // cells with an empty f element take that text, moved by their distance. With the
                // definition in C2, a cell in C5 moves it by 3 rows and 0 columns. The definition
                // must come before its users in the file.
                if (!formulaText.empty()) {
                    shared[si] = {formulaText, row, column};
                } else if (auto it = shared.find(si); it != shared.end()) {
                    formulaText = offsetFormula(it->second.text, row - it->second.row, column - it->second.column);
                }
            }
            // A formula element without text, such as one whose si is unknown, does not make a
            // formula cell; the cell is then read as a plain value.
            hasFormula = !formulaText.empty();
        }
        if (hasFormula) {
            detail::FormulaData fd;
            fd.text = formulaText;
            if (arrayRange) {
                fd.isArray = true;
                fd.setArrayRange(*arrayRange);
            }
            if (v) {
                if (t == "str" || t == "inlineStr") {
                    fd.cachedKind = CellKind::Text;
                    fd.setCachedText(decodeEscapes(value));
                } else if (t == "s") {
                    // Some programs store a formula's text result in the shared strings.
                    const double i = number(value);
                    // An index outside the table only leaves the formula without a cached result,
                    // whereas a plain text cell with such an index rejects the part. strings turns
                    // the file's index into the pool's before the text is fetched.
                    if (i >= 0 && i < double(strings.size())) {
                        fd.cachedKind = CellKind::Text;
                        fd.setCachedText(
                            std::string(d.book->data().strings.at(strings[size_t(i)])));
                    }
                } else if (t == "b") {
                    fd.cachedKind = CellKind::Boolean;
                    fd.cachedNumber = value == "1" ? 1 : 0;
                } else if (t == "e") {
                    fd.cachedKind = CellKind::Error;
                    fd.setCachedText(std::string(value));
                } else if (t.empty() || t == "n") {
                    // An empty v element means no cached result; passing it to number would reject
                    // the whole part.
                    if (!value.empty()) { fd.cachedKind = CellKind::Number; fd.cachedNumber = number(value); }
                }
            }
            d.formulas.push_back(std::move(fd));
            cd.kind = CellKind::Formula;
            // The cell refers to its formula by position in d.formulas, so removing or reordering
            // entries there would leave cells pointing at the wrong formula. The index is taken
            // after the push: the first formula gets 0.
            cd.index = std::uint32_t(d.formulas.size() - 1);
            return;
        }
        auto& pool = d.book->data().strings;
        if (t == "s") {
            if (!v) return;
            const double i = number(value);
            // The test is written as a negated range so that a value parsed as NaN fails it too;
            // it would slip past a check for too small or too large.
            if (!(i >= 0 && i < double(strings.size())))
                brokenPart(partName, "refers to a shared string that does not exist");
            cd.kind = CellKind::Text;
            // What is stored is the index in the workbook's own string pool, not the number from
            // the file.
            cd.index = strings[size_t(i)];
        } else if (t == "inlineStr") {
            if (!is && !v) return;  // a blank cell that names a type
            cd.kind = CellKind::Text;
            // The inline string element is preferred, and a v element is used only when there is
            // none.
            cd.index = is ? addStringItem(pool, is) : pool.add(decodeEscapes(value));
        } else if (t == "str") {
            if (!v) return;  // a blank cell that names a type: no empty text
            cd.kind = CellKind::Text;
            cd.index = pool.add(decodeEscapes(value));
        } else if (t == "b") {
            if (!v) return;
            cd.kind = CellKind::Boolean;
            cd.number = value == "1" || value == "true" ? 1 : 0;
        } else if (t == "e") {
            cd.kind = CellKind::Error;
            cd.index = pool.add(value);
        } else if (t == "d") {
            auto dt = core::DateTime::fromIso(value);
            if (!dt) brokenPart(partName, "has a cell with a bad date");
            // A date is stored as its serial number, after which the cell is no different from any
            // other number; only its style can show it as a date.
            cd.kind = CellKind::Number;
            cd.number = dt->serial();
        } else if (v && !value.empty()) {
            // Reached by type n, by a missing type and by types not listed above. A v element
            // without text leaves the cell blank.
            cd.kind = CellKind::Number;
            cd.number = number(value);
        }
    }
};

}  // namespace

// Missing attributes get the defaults given here: a scale of 100 and one page each way. A
// paperSize of 0 stands for an attribute that was not given. The numbers are taken over without a
// range check.
void readPageSetup(const pugi::xml_node& n, PageSetup& p) {
    p.paperSize = n.attribute("paperSize").as_int(0);
    p.scale = n.attribute("scale").as_int(100);
    p.fitToWidth = n.attribute("fitToWidth").as_int(1);
    p.fitToHeight = n.attribute("fitToHeight").as_int(1);
    const std::string_view o = n.attribute("orientation").value();
    p.orientation = o == "landscape"  ? Orientation::Landscape
                    : o == "portrait" ? Orientation::Portrait
                                      : Orientation::Default;
}

namespace {

// Handles one print element per call, chosen by its local name; readWorksheet calls it for the six
// names tested here.
void readPrintSettings(WorksheetData& d, const pugi::xml_node& n, const std::string& name) {
    PageSetup& p = d.pageSetup;
    if (name == "pageMargins") {
        // A margin that is missing, negative or 50 inches and more is replaced by its own default,
        // so a left margin of 60 becomes 0.7 while the others keep their values.
        auto m = [&](const char* a, double def) {
            const double v = n.attribute(a).as_double(def);
            return v >= 0 && v < 50 ? v : def;
        };
        p.margins = {m("left", 0.7), m("right", 0.7), m("top", 0.75), m("bottom", 0.75), m("header", 0.3), m("footer", 0.3)};
        d.hasMargins = true;
    } else if (name == "pageSetup") {
        readPageSetup(n, p);
        // The element is kept as XML next to the parsed fields, which hold only part of its
        // attributes.
        d.pageSetupAsRead = xmlOf(n);
    } else if (name == "printOptions") {
        p.centerHorizontally = n.attribute("horizontalCentered").as_bool();
        p.centerVertically = n.attribute("verticalCentered").as_bool();
        p.printGridLines = n.attribute("gridLines").as_bool();
    } else if (name == "headerFooter") {
        HeaderFooter& h = d.headerFooter;
        h.differentOddEven = n.attribute("differentOddEven").as_bool();
        h.differentFirst = n.attribute("differentFirst").as_bool();
        // These two are on by default in the format, so a missing attribute must read as true,
        // unlike the two flags above.
        h.alignWithMargins = n.attribute("alignWithMargins").as_bool(true);
        h.scaleWithDoc = n.attribute("scaleWithDoc").as_bool(true);
        for (auto c : n.children()) {
            const std::string item = localName(c.name());
            const std::string text = decodeEscapes(c.child_value());
            if (item == "oddHeader") h.oddHeader = text;
            else if (item == "oddFooter") h.oddFooter = text;
            else if (item == "evenHeader") h.evenHeader = text;
            else if (item == "evenFooter") h.evenFooter = text;
            else if (item == "firstHeader") h.firstHeader = text;
            else if (item == "firstFooter") h.firstFooter = text;
        }
    } else if (name == "rowBreaks" || name == "colBreaks") {
        auto& breaks = name == "rowBreaks" ? d.rowBreaks : d.columnBreaks;
        const int limit = name == "rowBreaks" ? kMaxRows : kMaxColumns;
        for (auto b : n.children()) {
            const int id = b.attribute("id").as_int(0);
            // The file names the row or column before the break, while the sheet stores the one
            // after it: id 10 becomes 11. The id must be below the limit, or the stored number
            // would lie outside the sheet.
            if (id >= 1 && id < limit) breaks.push_back(id + 1);
        }
        // unique removes only neighbours that are equal, so the sort has to come first.
        std::sort(breaks.begin(), breaks.end());
        breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    }
}

// Each element describes a span of columns from min to max, both included and cut to the sheet's
// bounds. Without max the span is the single column min, and a span whose end lies before its
// start is skipped.
void readColumns(WorksheetData& d, const pugi::xml_node& cols, const std::vector<StyleId>& styles) {
    for (auto c : cols.children()) {
        const int min = std::max(1, c.attribute("min").as_int(1));
        const int max = std::min(kMaxColumns, c.attribute("max").as_int(min));
        if (max < min) continue;
        detail::ColumnData data;
        if (c.attribute("customWidth").as_bool() || c.attribute("width")) {
            const double w = c.attribute("width").as_double(-1);
            // A width outside 0 to 255 is ignored and the default of ColumnData stays, but the
            // other settings of the span still apply.
            if (w >= 0 && w <= 255) data.width = w;
        }
        data.hidden = c.attribute("hidden").as_bool();
        data.outlineLevel = std::uint8_t(std::clamp(c.attribute("outlineLevel").as_int(0), 0, 7));
        data.collapsed = c.attribute("collapsed").as_bool();
        const int s = c.attribute("style").as_int(0);
        data.style = s >= 0 && size_t(s) < styles.size() ? styles[size_t(s)] : 0;
        d.columns.assign(min, max, data);
    }
}

}  // namespace

// Cuts the rows out of the text, parses what remains as one small document and then reads the rows
// piece by piece. The offsets dataBegin and dataEnd refer to xml and not to outline, so xml must
// stay in place until the rows are read.
void readWorksheet(Worksheet& ws, std::string_view xml, const std::string& partName,
                   const std::vector<StyleId>& styles, const std::vector<std::uint32_t>& strings) {
    WorksheetData& d = ws.data();
    size_t afterRoot = 0;
    // The tags are searched as text, so they need the prefix the file uses for its elements; with
    // a prefix of x: the search is for <x:sheetData.
    const std::string prefix = rootPrefix(xml, &afterRoot);
    const std::string open = "<" + prefix + "sheetData";
    const std::string close = "</" + prefix + "sheetData>";
    size_t dataBegin = xml.find(open);
    size_t dataEnd = std::string_view::npos, tailBegin = std::string_view::npos;
    std::string outline;  // the part without its rows
    if (dataBegin != std::string_view::npos) {
        const size_t tagEnd = xml.find('>', dataBegin);
        if (tagEnd == std::string_view::npos) brokenPart(partName, "is not well-formed XML");
        // A self-closing sheetData has no rows. Begin and end are set to the same offset, which
        // makes the row pass at the end skip it, and outline stays empty so that the whole text is
        // used.
        if (xml[tagEnd - 1] == '/') {
            dataEnd = tagEnd + 1;
            tailBegin = tagEnd + 1;
            dataBegin = tagEnd + 1;
        } else {
            dataEnd = xml.rfind(close);
            if (dataEnd == std::string_view::npos || dataEnd < tagEnd) brokenPart(partName, "is not well-formed XML (sheet data not closed)");
            tailBegin = dataEnd + close.size();
            // An empty sheetData element takes the place of the rows, so the outline remains a
            // complete document with its other elements in order.
            outline.append(xml.substr(0, dataBegin)).append("<" + prefix + "sheetData/>").append(xml.substr(tailBegin));
            dataBegin = tagEnd + 1;
        }
        if (outline.empty()) outline = std::string(xml);
    } else {
        outline = std::string(xml);
    }
    pugi::xml_document doc;
    if (!doc.load_buffer(outline.data(), outline.size())) brokenPart(partName, "is not well-formed XML");
    auto root = doc.document_element();
    if (localName(root.name()) != "worksheet") brokenPart(partName, "is no worksheet");
    d.rootAttributes = keptRootAttributes(root);
    for (auto n : root.children()) {
        if (n.type() != pugi::node_element) continue;
        const std::string name = localName(n.name());
        // The rows are read separately below, and dimension is not kept, not even among the
        // extras.
        if (name == "sheetData" || name == "dimension") continue;
        if (name == "sheetPr") {
            d.sheetPr = xmlOf(n);
            for (auto c : n.children())
                if (localName(c.name()) == "pageSetUpPr") d.pageSetup.fitToPage = c.attribute("fitToPage").as_bool();
        } else if (name == "sheetViews") {
            d.sheetViews = xmlOf(n);
        } else if (name == "sheetFormatPr") {
            d.sheetFormatPr = xmlOf(n);
            const double h = n.attribute("defaultRowHeight").as_double(15);
            // A default height of 0 or less, or above 409.5, is replaced by 15, the same value
            // that a missing attribute gives.
            d.defaultRowHeight = h > 0 && h <= 409.5 ? h : 15;
            if (n.attribute("defaultColWidth")) d.defaultColumnWidth = std::clamp(n.attribute("defaultColWidth").as_double(8.43), 0.0, 255.0);
        } else if (name == "cols") {
            readColumns(d, n, styles);
        } else if (name == "mergeCells") {
            for (auto m : n.children()) {
                auto r = Range::tryParse(m.attribute("ref").value());
                // A merged range that cannot be read rejects the part, while one that covers a
                // single cell is merely dropped, as it merges nothing.
                if (!r) brokenPart(partName, std::string("has a bad merged range \"") + m.attribute("ref").value() + "\"");
                if (!r->isSingleCell()) d.merges.push_back(*r);
            }
        } else if (name == "pageMargins" || name == "pageSetup" || name == "printOptions" || name == "headerFooter" ||
                   name == "rowBreaks" || name == "colBreaks") {
            readPrintSettings(d, n, name);
        } else {
            // Elements not handled above are kept as XML under their local name, in the order of
            // the file.
            d.extras.push_back({name, xmlOf(n)});
        }
    }
    if (dataBegin != std::string_view::npos && dataEnd > dataBegin) {
        // One reader serves the whole sheet, so that row numbering and shared formulas carry
        // across the pieces.
        RowReader reader{ws, d, styles, strings, partName, {}, 0};
        forEachItem(xml, dataBegin, dataEnd, "</" + prefix + "row>", partName, [&](const pugi::xml_node& row) {
            if (localName(row.name()) == "row") reader.row(row);
        });
    }
}

}  // namespace sheet::xlsx
