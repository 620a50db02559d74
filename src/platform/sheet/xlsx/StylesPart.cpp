// xl/styles.xml: number formats, fonts, fills, borders and the cell formats (cellXfs) that
// combine them. Cells refer to cellXfs by index; the writer makes that index the StyleId.

#include "sheet/xlsx/Package.h"
#include "sheet/xlsx/XmlOut.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace sheet::xlsx {

namespace {

// The number formats every reader knows by id without a <numFmt> element.
const std::pair<int, const char*> kBuiltInFormats[] = {
    {0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {9, "0%"}, {10, "0.00%"},
    {11, "0.00E+00"}, {12, "# ?/?"}, {13, "# ?\?/??"}, {14, "mm-dd-yy"}, {15, "d-mmm-yy"}, {16, "d-mmm"},
    {17, "mmm-yy"}, {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"}, {20, "h:mm"}, {21, "h:mm:ss"},
    {22, "m/d/yy h:mm"}, {37, "#,##0 ;(#,##0)"}, {38, "#,##0 ;[Red](#,##0)"}, {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"}, {45, "mm:ss"}, {46, "[h]:mm:ss"}, {47, "mmss.0"}, {48, "##0.0E+0"},
    {49, "@"},
};

// The currency (5-8) and accounting (41-44) formats a reader takes from its locale when a
// workbook names them by id alone: read as the en-US forms, the ones other readers give them
// (CellFormat::impliedFormatId keeps the id), and written by id again while a cell's format
// still has that form, so that each reader shows its own currency again.
const std::pair<int, const char*> kImpliedFormats[] = {
    {5, "\"$\"#,##0_);\\(\"$\"#,##0\\)"},
    {6, "\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)"},
    {7, "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)"},
    {8, "\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)"},
    {41, "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)"},
    {42, "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)"},
    {43, "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)"},
    {44, "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"},
};

// The position of a name is the value of its enumerator: writers index these tables with the enum,
// readers cast the position back. A change to the order of either side has to be made in both.
const char* const kBorderStyles[] = {"none", "thin", "medium", "dashed", "dotted", "thick", "double", "hair",
                                     "mediumDashed", "dashDot", "mediumDashDot", "dashDotDot",
                                     "mediumDashDotDot", "slantDashDot"};
const char* const kHAlign[] = {"general", "left", "center", "right", "fill", "justify", "centerContinuous", "distributed"};
// "bottom" comes first because it is the default, which readers fall back to through index 0.
const char* const kVAlign[] = {"bottom", "top", "center", "justify", "distributed"};
const char* const kUnderline[] = {"none", "single", "double", "singleAccounting", "doubleAccounting"};
const char* const kScript[] = {"baseline", "superscript", "subscript"};

// The comparison is exact. A missing attribute reads as an empty string, matches no name and so
// gives `fallback`, which callers choose as the value the format implies.
template <typename T, size_t N>
int indexOf(const T (&names)[N], std::string_view v, int fallback) {
    for (size_t i = 0; i < N; ++i)
        if (v == names[i]) return int(i);
    return fallback;
}

// Writes nothing for a colour of kind None, so callers can pass optional colours unchecked.
// `element` is the tag name, since the same content serves as "color", "fgColor" and "bgColor".
void writeColor(XmlOut& x, std::string_view element, const Color& c) {
    if (c.kind == Color::Kind::None) return;
    x.raw("<").raw(element);
    char buf[16];
    switch (c.kind) {
    // All eight digits are written, alpha first: 0xFF0080C0 becomes "FF0080C0".
    case Color::Kind::Rgb: std::snprintf(buf, sizeof buf, "%08X", c.argb); x.attr("rgb", buf); break;
    case Color::Kind::Indexed: x.attr("indexed", c.index); break;
    case Color::Kind::Theme: x.attr("theme", c.index); break;
    case Color::Kind::Auto: x.attr("auto", "1"); break;
    default: break;
    }
    // Tint goes with each kind of colour, and 0, meaning no change, is left out.
    if (c.tint != 0) x.attr("tint", c.tint);
    x.raw("/>");
}

// Accepts an empty node, as child() returns for an absent element, and gives a default Color for
// it. If several attributes are present the first in the order rgb, indexed, theme, auto decides.
Color readColor(const pugi::xml_node& n) {
    Color c;
    if (!n) return c;
    if (auto a = n.attribute("rgb")) {
        c.kind = Color::Kind::Rgb;
        c.argb = std::uint32_t(std::strtoul(a.value(), nullptr, 16));
    } else if (auto i = n.attribute("indexed")) {
        c.kind = Color::Kind::Indexed;
        c.index = i.as_int();
    } else if (auto t = n.attribute("theme")) {
        c.kind = Color::Kind::Theme;
        c.index = t.as_int();
    } else if (n.attribute("auto").as_bool()) {
        c.kind = Color::Kind::Auto;
    }
    c.tint = n.attribute("tint").as_double(0);
    return c;
}

// Finds the first child by its name without prefix, so files that write "x:color" work too.
// Without a match the result is an empty node, which tests as false.
pugi::xml_node child(const pugi::xml_node& n, const char* local) {
    for (auto c : n.children())
        if (localName(c.name()) == local) return c;
    return {};
}

// The elements follow the order kept for <font>, and properties at their default are left out.
// Size and name are written for each font.
void writeFont(XmlOut& x, const Font& f) {
    x.raw("<font>");
    if (f.bold) x.raw("<b/>");
    if (f.italic) x.raw("<i/>");
    if (f.strike) x.raw("<strike/>");
    // <u/> without a value means a single underline; the other kinds need their name.
    if (f.underline == Underline::Single) x.raw("<u/>");
    else if (f.underline != Underline::None) x.raw("<u").attr("val", kUnderline[int(f.underline)]).raw("/>");
    if (f.script != FontScript::Baseline) x.raw("<vertAlign").attr("val", kScript[int(f.script)]).raw("/>");
    x.raw("<sz").attr("val", f.size).raw("/>");
    writeColor(x, "color", f.color);
    x.raw("<name").attr("val", f.name).raw("/>");
    if (f.family > 0) x.raw("<family").attr("val", f.family).raw("/>");
    // Charset 0 is a real value, so -1 is the mark for "not given"; for the family, 0 has that
    // role.
    if (f.charset >= 0) x.raw("<charset").attr("val", f.charset).raw("/>");
    if (!f.scheme.empty()) x.raw("<scheme").attr("val", f.scheme).raw("/>");
    x.raw("</font>");
}

}  // namespace

// Goes by element names and not by their order, so it reads both what writeFont and what
// writeRunProperties produce.
Font readFont(const pugi::xml_node& n) {
    Font f;
    // Emptied so that the end of the function can tell whether the file named a font.
    f.name = "";
    for (auto c : n.children()) {
        const std::string name = localName(c.name());
        const auto val = c.attribute("val");
        // The bare element switches the property on: <b/> is bold, <b val="0"/> is not.
        if (name == "b") f.bold = val ? val.as_bool() : true;
        else if (name == "i") f.italic = val ? val.as_bool() : true;
        else if (name == "strike") f.strike = val ? val.as_bool() : true;
        else if (name == "u") f.underline = Underline(indexOf(kUnderline, val ? val.value() : "single", 1));
        else if (name == "vertAlign") f.script = FontScript(indexOf(kScript, val.value(), 0));
        else if (name == "sz") f.size = val.as_double(11);
        else if (name == "color") f.color = readColor(c);
        else if (name == "name" || name == "rFont") f.name = val.value();
        else if (name == "family") f.family = val.as_int();
        else if (name == "charset") f.charset = val.as_int(-1);
        else if (name == "scheme") f.scheme = val.value();
    }
    if (f.name.empty()) f.name = "Calibri";
    // The condition is negated as a whole so that NaN, for which each comparison is false, also
    // ends up as 11. A size of 0 or 410 is out of range too.
    if (!(f.size > 0 && f.size < 410)) f.size = 11;
    return f;
}

// Names the font with <rFont> where the styles part has <name>; the values and the rules for
// leaving them out are those of writeFont.
void writeRunProperties(XmlOut& x, const Font& f) {
    // The order of <rPr> differs from that of <font>.
    x.raw("<rPr><rFont").attr("val", f.name).raw("/>");
    if (f.charset >= 0) x.raw("<charset").attr("val", f.charset).raw("/>");
    if (f.family > 0) x.raw("<family").attr("val", f.family).raw("/>");
    if (f.bold) x.raw("<b/>");
    if (f.italic) x.raw("<i/>");
    if (f.strike) x.raw("<strike/>");
    writeColor(x, "color", f.color);
    x.raw("<sz").attr("val", f.size).raw("/>");
    if (f.underline == Underline::Single) x.raw("<u/>");
    else if (f.underline != Underline::None) x.raw("<u").attr("val", kUnderline[int(f.underline)]).raw("/>");
    if (f.script != FontScript::Baseline) x.raw("<vertAlign").attr("val", kScript[int(f.script)]).raw("/>");
    if (!f.scheme.empty()) x.raw("<scheme").attr("val", f.scheme).raw("/>");
    x.raw("</rPr>");
}

namespace {

void writeFill(XmlOut& x, const Fill& f) {
    x.raw("<fill><patternFill").attr("patternType", f.pattern);
    // Without colours the pattern element closes itself, as in <patternFill patternType="none"/>.
    if (f.foreground.kind == Color::Kind::None && f.background.kind == Color::Kind::None) {
        x.raw("/></fill>");
        return;
    }
    x.raw(">");
    writeColor(x, "fgColor", f.foreground);
    writeColor(x, "bgColor", f.background);
    x.raw("</patternFill></fill>");
}

// An element without a patternFill gives a default Fill. A patternFill that names no type counts
// as "none".
Fill readFill(const pugi::xml_node& n) {
    Fill f;
    auto p = child(n, "patternFill");
    if (!p) return f;
    f.pattern = p.attribute("patternType") ? p.attribute("patternType").value() : "none";
    f.foreground = readColor(child(p, "fgColor"));
    f.background = readColor(child(p, "bgColor"));
    return f;
}

// An edge without a line is still written, as an empty element such as <left/>.
void writeEdge(XmlOut& x, std::string_view element, const BorderEdge& e) {
    x.raw("<").raw(element);
    if (e.style == BorderStyle::None) {
        x.raw("/>");
        return;
    }
    x.attr("style", kBorderStyles[int(e.style)]).raw(">");
    // A line without a colour of its own is written with indexed colour 64, and readEdge turns
    // that back into no colour. The two have to change together, or a border would no longer equal
    // itself after saving and loading.
    writeColor(x, "color", e.color.kind == Color::Kind::None ? Color::indexed(64) : e.color);
    x.raw("</").raw(element).raw(">");
}

BorderEdge readEdge(const pugi::xml_node& n) {
    BorderEdge e;
    if (!n) return e;
    // An unknown or missing style means no line.
    e.style = BorderStyle(indexOf(kBorderStyles, n.attribute("style").value(), 0));
    e.color = readColor(child(n, "color"));
    if (e.color == Color::indexed(64)) e.color = {};
    return e;
}

void writeBorder(XmlOut& x, const Border& b) {
    x.raw("<border");
    if (b.diagonalUp) x.attr("diagonalUp", "1");
    if (b.diagonalDown) x.attr("diagonalDown", "1");
    x.raw(">");
    writeEdge(x, "left", b.left);
    writeEdge(x, "right", b.right);
    writeEdge(x, "top", b.top);
    writeEdge(x, "bottom", b.bottom);
    writeEdge(x, "diagonal", b.diagonal);
    x.raw("</border>");
}

// Some files name the sides "start" and "end" instead of "left" and "right"; these are used only
// when the usual element is absent.
Border readBorder(const pugi::xml_node& n) {
    Border b;
    b.left = readEdge(child(n, "left"));
    if (!child(n, "left")) b.left = readEdge(child(n, "start"));
    b.right = readEdge(child(n, "right"));
    if (!child(n, "right")) b.right = readEdge(child(n, "end"));
    b.top = readEdge(child(n, "top"));
    b.bottom = readEdge(child(n, "bottom"));
    b.diagonal = readEdge(child(n, "diagonal"));
    b.diagonalUp = n.attribute("diagonalUp").as_bool();
    b.diagonalDown = n.attribute("diagonalDown").as_bool();
    return b;
}

// A default alignment writes nothing; otherwise only the attributes that differ from the default
// appear. writeXf tests for the default in the same way before it sets applyAlignment.
void writeAlignment(XmlOut& x, const Alignment& a) {
    if (a == Alignment{}) return;
    x.raw("<alignment");
    if (a.horizontal != HAlign::General) x.attr("horizontal", kHAlign[int(a.horizontal)]);
    if (a.vertical != VAlign::Bottom) x.attr("vertical", kVAlign[int(a.vertical)]);
    if (a.rotation) x.attr("textRotation", a.rotation);
    if (a.wrapText) x.attr("wrapText", "1");
    if (a.indent) x.attr("indent", a.indent);
    if (a.shrinkToFit) x.attr("shrinkToFit", "1");
    x.raw("/>");
}

// Returns the position of an equal value, or appends a pointer to this one. The list does not own
// its values: `value` must be an object that lives as long as the plan, never a temporary.
template <typename T>
int internInto(std::vector<const T*>& list, const T& value) {
    for (size_t i = 0; i < list.size(); ++i)
        if (*list[i] == value) return int(i);
    list.push_back(&value);
    return int(list.size() - 1);
}

}  // namespace

// Numbers what the formats use, so that equal fonts, fills and borders are written once. For cell
// formats and named styles alike it fills four parallel lists, in which entry i belongs to format
// i; writeStyles relies on that.
void planStyles(const WorkbookData& book, SavePlan& plan) {
    // Static because the plan keeps pointers to these two fills after the function has returned.
    static const Fill kGray125{"gray125", {}, {}};
    static const Fill kNoFill;
    plan.fills = {&kNoFill, &kGray125};  // the first two fills are reserved by the format
    std::map<std::string, int> custom;
    auto planXf = [&](const CellFormat& f, std::vector<int>& fonts, std::vector<int>& fills,
                      std::vector<int>& borders, std::vector<int>& numFmts) {
        fonts.push_back(internInto(plan.fonts, f.font));
        // Any fill of pattern "none" shares the reserved entry 0, whatever colours it carries.
        fills.push_back(f.fill.pattern == "none" ? 0 : internInto(plan.fills, f.fill));
        borders.push_back(internInto(plan.borders, f.border));
        int id = -1;
        // The remembered id is used only while the format text is still the implied one. After an
        // edit the text decides, and the format is looked up below like any other.
        for (const auto& [iid, code] : kImpliedFormats)
            if (f.impliedFormatId == iid && f.numberFormat == code) id = iid;
        // A text that equals a built-in format takes its id and needs no <numFmt> element: "0.00"
        // is written as id 2.
        for (const auto& [bid, code] : kBuiltInFormats)
            if (f.numberFormat == code) {
                id = bid;
                break;
            }
        if (id < 0) {
            auto it = custom.find(f.numberFormat);
            if (it == custom.end()) {
                // Own formats are numbered from 164 in the order they first appear, clear of the
                // ids in the tables above. The first new text gets 164, the next 165, and a repeat
                // of the first gets 164 again. Ids from a loaded file are not kept.
                id = 164 + int(custom.size());
                custom.emplace(f.numberFormat, id);
                plan.customNumFmts.emplace_back(id, f.numberFormat);
            } else {
                id = it->second;
            }
        }
        numFmts.push_back(id);
    };
    // Going through the pool in order makes the position in cellXfs equal to the StyleId, so cells
    // can write their style id directly.
    for (size_t i = 0; i < book.styles.size(); ++i)
        planXf(book.styles.at(StyleId(i)), plan.xfFont, plan.xfFill, plan.xfBorder, plan.xfNumFmt);
    for (const CellFormat& f : book.namedStyles)
        planXf(f, plan.styleXfFont, plan.styleXfFill, plan.styleXfBorder, plan.styleXfNumFmt);
}

// `plan` must come from planStyles for the same, unchanged book, because its lists are read by the
// index of the format. The sections appear in the fixed order the format demands, from numFmts to
// extLst.
std::string writeStyles(const WorkbookData& book, const SavePlan& plan) {
    std::string out;
    XmlOut x(out);
    x.raw(kXmlDeclaration);
    writeRootStart(x, "styleSheet", book.stylesRootAttributes, false);
    // The element is left out altogether when there are no own formats.
    if (!plan.customNumFmts.empty()) {
        x.raw("<numFmts").attr("count", int(plan.customNumFmts.size())).raw(">");
        for (const auto& [id, code] : plan.customNumFmts)
            x.raw("<numFmt").attr("numFmtId", id).attr("formatCode", code).raw("/>");
        x.raw("</numFmts>");
    }
    x.raw("<fonts").attr("count", int(plan.fonts.size())).raw(">");
    for (const Font* f : plan.fonts) writeFont(x, *f);
    x.raw("</fonts><fills").attr("count", int(plan.fills.size())).raw(">");
    for (const Fill* f : plan.fills) writeFill(x, *f);
    x.raw("</fills><borders").attr("count", int(plan.borders.size())).raw(">");
    for (const Border* b : plan.borders) writeBorder(x, *b);
    x.raw("</borders>");
    // One <xf> of cellStyleXfs (`namedStyle` < 0) or of cellXfs.
    auto writeXf = [&](const CellFormat& f, int numFmt, int font, int fill, int border,
                       int namedStyle) {
        x.raw("<xf")
            .attr("numFmtId", numFmt)
            .attr("fontId", font)
            .attr("fillId", fill)
            .attr("borderId", border);
        // Only a cell format points to a named style; the entries of cellStyleXfs are those styles
        // themselves.
        if (namedStyle >= 0) x.attr("xfId", namedStyle);
        // An apply flag is set for each index other than 0. With number format 164, font 2, fill 0
        // and border 0 the entry gets applyNumberFormat and applyFont only.
        if (numFmt) x.attr("applyNumberFormat", "1");
        if (font) x.attr("applyFont", "1");
        if (fill) x.attr("applyFill", "1");
        if (border) x.attr("applyBorder", "1");
        const bool align = !(f.alignment == Alignment{});
        // Cells are locked and not hidden by default, so protection is written only when one of
        // the two differs.
        const bool protect = !f.locked || f.hidden;
        if (align) x.attr("applyAlignment", "1");
        if (protect) x.attr("applyProtection", "1");
        if (!align && !protect) {
            x.raw("/>");
            return;
        }
        x.raw(">");
        writeAlignment(x, f.alignment);
        if (protect) {
            x.raw("<protection");
            if (!f.locked) x.attr("locked", "0");
            if (f.hidden) x.attr("hidden", "1");
            x.raw("/>");
        }
        x.raw("</xf>");
    };
    const int namedCount = int(book.namedStyles.size());
    // The cell formats below refer to a named style in any case, at least to 0, so one plain entry
    // is written when the book has none.
    if (namedCount == 0) {
        x.raw(
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
            "borderId=\"0\"/></cellStyleXfs>");
    } else {
        x.raw("<cellStyleXfs").attr("count", namedCount).raw(">");
        for (size_t i = 0; i < book.namedStyles.size(); ++i)
            writeXf(book.namedStyles[i], plan.styleXfNumFmt[i], plan.styleXfFont[i],
                    plan.styleXfFill[i], plan.styleXfBorder[i], -1);
        x.raw("</cellStyleXfs>");
    }
    x.raw("<cellXfs").attr("count", int(book.styles.size())).raw(">");
    for (size_t i = 0; i < book.styles.size(); ++i) {
        const CellFormat& f = book.styles.at(StyleId(i));
        // A format taken from another workbook may name a style this one does not have.
        const int named = f.namedStyle > 0 && f.namedStyle < namedCount ? f.namedStyle : 0;
        writeXf(f, plan.xfNumFmt[i], plan.xfFont[i], plan.xfFill[i], plan.xfBorder[i], named);
    }
    x.raw("</cellXfs>");
    // The kept <cellStyles> refers to entries of cellStyleXfs by index. Without named styles those
    // entries do not exist, so a lone "Normal" pointing at entry 0 takes its place.
    if (namedCount == 0 || book.cellStyles.empty())
        x.raw(
            "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
            "builtinId=\"0\"/></cellStyles>");
    else
        x.raw(book.cellStyles);
    x.raw(book.dxfs.empty() ? std::string_view("<dxfs count=\"0\"/>") : std::string_view(book.dxfs));
    // These sections go out as they were read; an empty one adds nothing.
    x.raw(book.tableStyles).raw(book.colors).raw(book.stylesExtLst);
    x.raw("</styleSheet>");
    return out;
}

// Works in two passes: the first collects the lists and keeps unmodelled sections as text, the
// second builds the cell formats from the lists. Entry i of the result is the style id for a cell
// whose format index is i, and the result has at least one entry.
std::vector<StyleId> readStyles(WorkbookData& book, std::string_view xml, const std::string& partName) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) brokenPart(partName, "is not well-formed XML");
    std::map<int, std::string> numFmts;
    // The known formats go in first, so that a <numFmt> of the file with the same id replaces
    // them.
    for (const auto& [id, code] : kBuiltInFormats) numFmts[id] = code;
    for (const auto& [id, code] : kImpliedFormats) numFmts[id] = code;
    std::vector<Font> fonts;
    std::vector<Fill> fills;
    std::vector<Border> borders;
    // Only remembered during the loop, since their entries point into the fonts, fills and
    // borders, which have to be complete first. The nodes belong to `doc` and are valid as long as
    // it exists.
    pugi::xml_node cellXfs, cellStyleXfs;
    book.stylesRootAttributes = keptRootAttributes(doc.document_element());
    for (auto node : doc.document_element().children()) {
        const std::string name = localName(node.name());
        if (name == "numFmts") {
            for (auto n : node.children())
                numFmts[n.attribute("numFmtId").as_int()] = n.attribute("formatCode").value();
        } else if (name == "fonts") {
            for (auto n : node.children()) fonts.push_back(readFont(n));
        } else if (name == "fills") {
            for (auto n : node.children()) fills.push_back(readFill(n));
        } else if (name == "borders") {
            for (auto n : node.children()) borders.push_back(readBorder(n));
        } else if (name == "cellXfs") {
            cellXfs = node;
        } else if (name == "cellStyleXfs") {
            cellStyleXfs = node;
        } else if (name == "cellStyles") {
            book.cellStyles = xmlOf(node);
        } else if (name == "dxfs") {
            book.dxfs = xmlOf(node);
        } else if (name == "tableStyles") {
            book.tableStyles = xmlOf(node);
        } else if (name == "colors") {
            book.colors = xmlOf(node);
        } else if (name == "extLst") {
            book.stylesExtLst = xmlOf(node);
        }
    }
    // Indexes out of range (damaged or hand-made files) fall back to the first entry.
    auto pick = [](const auto& list, int i, const auto& fallback) -> decltype(fallback) {
        return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : fallback;
    };
    // For fonts the fallback is the file's first font; fills and borders fall back to default
    // ones.
    const Font defaultFont = fonts.empty() ? Font{} : fonts.front();
    auto readXf = [&](const pugi::xml_node& xf) {
        CellFormat f;
        const int numFmt = xf.attribute("numFmtId").as_int(0);
        auto it = numFmts.find(numFmt);
        // An id that is not known, or one with an empty code, is treated as "General".
        f.numberFormat = it != numFmts.end() && !it->second.empty() ? it->second : "General";
        // The id is recorded only if the text is still the implied one. A file that defines id 44
        // with a code of its own keeps that code, and impliedFormatId is not set.
        for (const auto& [iid, code] : kImpliedFormats)
            if (numFmt == iid && f.numberFormat == code) f.impliedFormatId = iid;
        f.font = pick(fonts, xf.attribute("fontId").as_int(0), defaultFont);
        f.fill = pick(fills, xf.attribute("fillId").as_int(0), Fill{});
        if (f.fill.pattern == "gray125" && xf.attribute("fillId").as_int(0) == 1) f.fill = Fill{};
        f.border = pick(borders, xf.attribute("borderId").as_int(0), Border{});
        if (auto a = child(xf, "alignment")) {
            f.alignment.horizontal = HAlign(indexOf(kHAlign, a.attribute("horizontal").value(), 0));
            f.alignment.vertical = VAlign(indexOf(kVAlign, a.attribute("vertical").value(), 0));
            f.alignment.wrapText = a.attribute("wrapText").as_bool();
            f.alignment.shrinkToFit = a.attribute("shrinkToFit").as_bool();
            // Values outside the range are brought to its nearest end: an indent of 300 becomes
            // 250, a negative one 0.
            f.alignment.indent = std::clamp(a.attribute("indent").as_int(), 0, 250);
            f.alignment.rotation = std::clamp(a.attribute("textRotation").as_int(), 0, 255);
        }
        if (auto p = child(xf, "protection")) {
            // A <protection> that only sets "hidden" leaves the cell locked, hence the default of
            // true.
            f.locked = p.attribute("locked").as_bool(true);
            f.hidden = p.attribute("hidden").as_bool(false);
        }
        return f;
    };
    // Named styles are read before the cell formats because the check of xfId below needs their
    // final number.
    for (auto xf : cellStyleXfs.children())
        if (xf.type() == pugi::node_element) book.namedStyles.push_back(readXf(xf));
    std::vector<CellFormat> formats;
    for (auto xf : cellXfs.children()) {
        // Only elements count, because the position in this list is the index cells use; a comment
        // in between must not shift it.
        if (xf.type() != pugi::node_element) continue;
        CellFormat f = readXf(xf);
        const int named = xf.attribute("xfId").as_int(0);
        // A style index that is negative or past the end becomes 0, the first named style.
        f.namedStyle = named > 0 && size_t(named) < book.namedStyles.size() ? named : 0;
        formats.push_back(std::move(f));
    }
    CellFormat base;
    base.font = defaultFont;
    // The pool starts again from the file's first format or, if there is none, from a default
    // format with the file's first font. This has to happen before the formats are added.
    book.styles.reset(formats.empty() ? base : formats.front());
    std::vector<StyleId> ids;
    ids.reserve(formats.size());
    // Equal formats may be given the same id, so the list has one entry per <xf> even where the
    // pool holds fewer.
    for (const auto& f : formats) ids.push_back(book.styles.add(f));
    // Keeps index 0 usable for cells when the file has no cell formats.
    if (ids.empty()) ids.push_back(0);
    return ids;
}

}  // namespace sheet::xlsx
