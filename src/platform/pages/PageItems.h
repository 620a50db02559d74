#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The drawing items of a prepared page. Positions and sizes are in tenths of a millimetre from
// the top left corner of the paper; colours are 0xRRGGBB.
namespace pages {

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
// A background colour that draws nothing.
inline constexpr std::uint32_t kNoColor = 0xFF000000;

struct Rect {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

enum class Alignment : std::uint8_t { Left, Right, Center };

// Style bits, as the exports write them: bold 1, italic 2, underline 4, strike-out 8.
enum FontStyle : std::uint8_t { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

struct FontSpec {
    std::string family = "Arial";
    std::int32_t size = 10;  // points
    std::uint8_t style = 0;  // FontStyle bits
    std::uint32_t color = kBlack;
    bool operator==(const FontSpec&) const = default;
};

struct TextItem {
    Rect rect;
    std::int32_t font = 0;  // index into the report's font table
    std::uint32_t background = kNoColor;
    Alignment alignment = Alignment::Left;
    std::string text;  // UTF-8, one line
};

struct LineItem {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int32_t width = 2;
    std::uint32_t color = kBlack;
};

struct FrameItem {
    Rect rect;
    std::int32_t width = 2;
    std::uint32_t color = kBlack;
};

struct FillItem {
    Rect rect;
    std::uint32_t color = kWhite;
};

struct PictureItem {
    Rect rect;
    std::int32_t picture = 0;  // index into the report's picture table
};

using PageItem = std::variant<TextItem, LineItem, FrameItem, FillItem, PictureItem>;

struct Page {
    std::vector<PageItem> items;
};

// The paper of a report: every page has it.
struct Paper {
    std::int32_t width = 2100, height = 2970;
    std::int32_t leftMargin = 100, topMargin = 100, rightMargin = 100, bottomMargin = 100;
    bool landscape = false;
    // The paper-size number the RTF export writes (9 is A4).
    std::int32_t paperSize = 9;
    bool operator==(const Paper&) const = default;
};

}  // namespace pages
