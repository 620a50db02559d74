#pragma once

#include "sheet/sheet_export.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sheet {

// A colour as the package stores it: an ARGB value, an index into the legacy palette, a theme
// colour with a tint, or "automatic".
struct SHEET_EXPORT Color {
    enum class Kind : std::uint8_t { None, Rgb, Indexed, Theme, Auto };
    Kind kind = Kind::None;
    std::uint32_t argb = 0;
    int index = 0;
    double tint = 0.0;

    static Color rgb(std::uint32_t rgb) { return {Kind::Rgb, 0xFF000000u | rgb, 0, 0.0}; }
    static Color indexed(int i) { return {Kind::Indexed, 0, i, 0.0}; }
    bool operator==(const Color&) const = default;
};

enum class Underline : std::uint8_t { None, Single, Double, SingleAccounting, DoubleAccounting };
enum class FontScript : std::uint8_t { Baseline, Superscript, Subscript };

struct SHEET_EXPORT Font {
    std::string name = "Calibri";
    double size = 11.0;  // points
    bool bold = false;
    bool italic = false;
    bool strike = false;
    Underline underline = Underline::None;
    Color color;
    int family = 0;    // 0: not stored
    int charset = -1;  // -1: not stored (204 is Cyrillic)
    std::string scheme;  // "minor", "major" or empty
    FontScript script = FontScript::Baseline;
    bool operator==(const Font&) const = default;
};

// A piece of a rich text: its characters and, unless it shows in the cell's font, its own.
struct SHEET_EXPORT TextRun {
    std::string text;
    std::optional<Font> font;
    bool operator==(const TextRun&) const = default;
};

struct SHEET_EXPORT Fill {
    std::string pattern = "none";  // "none", "solid", "gray125", "darkGray" ... as stored
    Color foreground;
    Color background;
    static Fill solid(std::uint32_t rgb) { return {"solid", Color::rgb(rgb), Color::indexed(64)}; }
    bool operator==(const Fill&) const = default;
};

// The line styles of a border edge as the package names them.
enum class BorderStyle : std::uint8_t {
    None, Thin, Medium, Dashed, Dotted, Thick, Double, Hair, MediumDashed, DashDot,
    MediumDashDot, DashDotDot, MediumDashDotDot, SlantDashDot
};

// The automation model gives an edge as a line style plus a weight; these map onto BorderStyle.
enum class LineStyle : std::uint8_t { None, Continuous, Dash, Dot, Double, DashDot, DashDotDot, SlantDashDot };
enum class BorderWeight : std::uint8_t { Hairline, Thin, Medium, Thick };

struct SHEET_EXPORT BorderEdge {
    BorderStyle style = BorderStyle::None;
    Color color;
    static BorderEdge from(LineStyle line, BorderWeight weight = BorderWeight::Thin);
    LineStyle lineStyle() const;
    BorderWeight weight() const;
    bool operator==(const BorderEdge&) const = default;
};

struct SHEET_EXPORT Border {
    BorderEdge left, right, top, bottom, diagonal;
    bool diagonalUp = false;
    bool diagonalDown = false;
    bool operator==(const Border&) const = default;
};

enum class HAlign : std::uint8_t { General, Left, Center, Right, Fill, Justify, CenterContinuous, Distributed };
enum class VAlign : std::uint8_t { Bottom, Top, Center, Justify, Distributed };

struct SHEET_EXPORT Alignment {
    HAlign horizontal = HAlign::General;
    VAlign vertical = VAlign::Bottom;
    bool wrapText = false;
    bool shrinkToFit = false;
    int indent = 0;
    int rotation = 0;  // degrees as stored: 0..180, 255 for vertical text
    bool operator==(const Alignment&) const = default;
};

// Everything that styles one cell. Cells refer to interned formats by StyleId
// (Workbook::addFormat); 0 is the workbook's default format.
struct SHEET_EXPORT CellFormat {
    std::string numberFormat = "General";  // Excel format code in the invariant form: "#,##0.00"
    Font font;
    Fill fill;
    Border border;
    Alignment alignment;
    bool locked = true;
    bool hidden = false;
    int namedStyle = 0;  // the workbook's named cell style it is based on; 0: "Normal"
    // The id (5-8, 41-44) of a currency or accounting format a workbook named by id alone, which
    // each reader shows in its own locale's currency; written by that id again while
    // numberFormat still holds the code it was read as (its en-US form). 0: none.
    int impliedFormatId = 0;
    bool operator==(const CellFormat&) const = default;
};

using StyleId = std::uint32_t;

// True when a number format shows a date or time ("dd.mm.yyyy", "h:mm", "[h]:mm").
SHEET_EXPORT bool isDateFormat(const std::string& numberFormat);

}  // namespace sheet
