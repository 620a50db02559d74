// Auto-fit from approximate font metrics: widths are counted in the unit of column widths (the
// width of a "0" of the default font), heights in points. Nothing here measures real glyphs;
// the aim is a sheet that reads well, not one that matches the spreadsheet program's pixels.

#include "sheet/SheetData.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace sheet {

namespace {

// Width of one character relative to a digit of the same font.
double charWidth(unsigned cp) {
    if (cp == 'i' || cp == 'l' || cp == 'j' || cp == '.' || cp == ',' || cp == ':' || cp == ';' || cp == '\'' ||
        cp == '|' || cp == '!' || cp == 'I')
        return 0.45;
    if (cp == ' ' || cp == 'f' || cp == 't' || cp == 'r' || cp == '(' || cp == ')' || cp == '-') return 0.6;
    if (cp == 'm' || cp == 'w' || cp == 'M' || cp == 'W' || cp == 0x0428 || cp == 0x0429 || cp == 0x0448 ||
        cp == 0x0449 || cp == 0x0416 || cp == 0x0436 || cp == 0x042E || cp == 0x044E || cp == 0x041C || cp == 0x043C)
        return 1.5;
    if (cp >= 'A' && cp <= 'Z') return 1.15;
    if (cp >= 0x0410 && cp <= 0x042F) return 1.15;  // Cyrillic capitals
    return 1.0;
}

// The advance of a digit in ems of the fonts reports and foreign workbooks use (a font and the
// free one metric-compatible with it alike); a font not listed counts as Arial.
double digitEm(const std::string& name) {
    static const std::pair<const char*, double> kDigits[] = {
        {"calibri", 0.507},
        {"carlito", 0.507},
        {"arial", 0.556},
        {"liberation sans", 0.556},
        {"arimo", 0.556},
        {"helvetica", 0.556},
        {"arial narrow", 0.456},
        {"liberation sans narrow", 0.456},
        {"times new roman", 0.5},
        {"liberation serif", 0.5},
        {"tinos", 0.5},
        {"courier new", 0.6},
        {"liberation mono", 0.6},
        {"cousine", 0.6},
        {"cambria", 0.553},
        {"caladea", 0.553},
        {"tahoma", 0.546},
        {"verdana", 0.636},
        {"dejavu sans", 0.636},
        {"segoe ui", 0.559},
        {"georgia", 0.614},
        {"arial cyr", 0.556},
        {"times new roman cyr", 0.5},
    };
    std::string lower;
    for (const char c : name) lower += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    for (const auto& [family, em] : kDigits)
        if (lower == family) return em;
    return 0.556;
}

// The width of a digit of `font` in the unit of column widths, the width of a digit of the
// workbook's default font `base`: by the fonts' own digits, so an Arial 10 digit (0.556 em of
// 10 points) counts as wide as a Calibri 11 one (0.507 em of 11 points), not as 10/11 of it.
double fontScale(const Font& font, const Font& base) {
    const double size = font.size > 0 ? font.size : 11;
    const double baseSize = base.size > 0 ? base.size : 11;
    return digitEm(font.name) * size / (digitEm(base.name) * baseSize) * (font.bold ? 1.08 : 1.0);
}

// The width of one line of text in column-width units.
double lineWidth(std::string_view line, double scale) {
    double w = 0;
    for (size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        unsigned cp = c;
        size_t len = 1;
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        if (len == 2 && i + 1 < line.size()) cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(line[i + 1]) & 0x3F);
        else if (len > 2) cp = 0x4E00;
        w += charWidth(cp);
        i += len;
    }
    return w * scale;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        out.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

// Points per line of a font: about 1.3 times its size, as the spreadsheet's default row of an
// 11-point font is 15 points high.
double lineHeight(const Font& font) { return std::ceil((font.size > 0 ? font.size : 11) * 1.32 * 4) / 4; }

// The height a text needs in a column `width` wide (with wrapping when `wrap`).
double textHeight(const std::string& text, const Font& font, const Font& base, double width, bool wrap) {
    const double scale = fontScale(font, base);
    int count = 0;
    for (auto line : lines(text)) {
        if (!wrap || width <= 0) {
            ++count;
            continue;
        }
        // Greedy wrapping at spaces.
        double current = 0;
        int n = 1;
        size_t i = 0;
        while (i < line.size()) {
            size_t j = line.find(' ', i);
            if (j == std::string_view::npos) j = line.size();
            const double word = lineWidth(line.substr(i, j - i), scale);
            const double space = current > 0 ? lineWidth(" ", scale) : 0;
            if (current > 0 && current + space + word > width) {
                ++n;
                current = word;
            } else {
                current += space + word;
            }
            while (current > width && width > 0) {  // a word longer than the column
                ++n;
                current -= width;
            }
            i = j + 1;
        }
        count += n;
    }
    return std::max(1, count) * lineHeight(font);
}

}  // namespace

void Worksheet::autoFitColumn(int column) {
    const Font& base = workbook().format(0).font;
    double best = 0;
    bool any = false;
    std::as_const(d_->rows).read(0, d_->rows.size(), [&](size_t i, const detail::RowData& rd) {
        const int row = int(i + 1);
        const auto* c = rd.find(column);
        if (!c || c->kind == detail::CellKind::Empty) return;
        if (auto m = mergeAt(row, column); m && !m->isSingleCell()) return;
        const CellFormat& f = workbook().format(c->style);
        const std::string text = cellText(*c, true);
        double w = 0;
        for (auto line : lines(text)) w = std::max(w, lineWidth(line, fontScale(f.font, base)));
        w += f.alignment.indent * 3.0;
        best = std::max(best, w);
        any = true;
    });
    if (!any) {
        d_->columns.at(column).width = -1;
        return;
    }
    setColumnWidth(column, std::min(255.0, std::ceil((best + 0.75) * 100) / 100));
}

void Worksheet::autoFitRow(int row) {
    const Font& base = workbook().format(0).font;
    const auto* rd = data().row(row);
    double best = 0;
    if (rd) {
        for (const auto& c : rd->cells) {
            if (c.kind == detail::CellKind::Empty && c.style == 0) continue;
            if (auto m = mergeAt(row, c.column); m && !m->isSingleCell()) continue;
            const CellFormat& f = workbook().format(c.style);
            const std::string text =
                c.kind == detail::CellKind::Empty ? std::string() : printedText(row, c.column);
            best = std::max(best, textHeight(text, f.font, base, columnWidth(c.column), f.alignment.wrapText));
        }
    }
    auto& r = d_->rowAt(row);
    r.hidden = false;
    r.height = best > 0 ? std::min(409.0, best) : -1;
    r.autoHeight = false;
}

void Worksheet::autoFitMergedRowHeight(int row, int column) {
    const Range area = mergeArea(row, column);
    double width = 0;
    for (int c = area.firstColumn; c <= area.lastColumn; ++c) width += columnWidth(c) + 2.0 / 3.0;
    const CellFormat& f = format(row, column);
    const double h =
        textHeight(printedText(row, column), f.font, workbook().format(0).font, width, true);
    setRowHeight(row, std::min(409.0, h));
}

void Worksheet::widenColumnsForNumbers() {
    const Font& base = workbook().format(0).font;
    // The greatest magnitude of each column and style: its text is the widest one there, with
    // room for a minus when any number of the group is below zero.
    struct Widest {
        double magnitude = -1;
        int row = 0;
        bool negative = false;
    };
    std::unordered_map<std::uint64_t, Widest> widest;
    const std::vector<Range>& merged = d_->merges;
    auto inMerge = [&](int row, int column) {
        for (const Range& m : merged)
            if (!m.isSingleCell() && m.contains(row, column)) return true;
        return false;
    };
    std::as_const(d_->rows).read(0, d_->rows.size(), [&](size_t i, const detail::RowData& rd) {
        const int row = int(i + 1);
        for (const auto& c : rd.cells) {
            double v;
            if (c.kind == detail::CellKind::Number)
                v = c.number;
            else if (c.kind == detail::CellKind::Formula &&
                     d_->formulas[c.index].cachedKind == detail::CellKind::Number)
                v = d_->formulas[c.index].cachedNumber;
            else
                continue;
            if (!std::isfinite(v)) continue;
            Widest& w = widest[std::uint64_t(c.column) << 32 | c.style];
            if (v < 0) w.negative = true;
            if (std::fabs(v) > w.magnitude && !inMerge(row, c.column)) {
                w.magnitude = std::fabs(v);
                w.row = row;
            }
        }
    });
    // A digit of the default font is the unit of column widths; the room beside the text is
    // the cell's margins and a little more, as the fonts' real digits differ a little.
    constexpr double margins = 1.0;
    std::unordered_map<int, double> needed;
    for (const auto& [key, w] : widest) {
        if (w.magnitude < 0) continue;
        const int column = int(key >> 32);
        const CellFormat& f = workbook().format(StyleId(key & 0xFFFFFFFFu));
        const double scale = fontScale(f.font, base);
        const std::string text = printedText(w.row, column);
        double width = lineWidth(text, scale) + f.alignment.indent * 3.0 + margins;
        if (w.negative && (text.empty() || text.front() != '-')) width += lineWidth("-", scale);
        double& most = needed[column];
        most = std::max(most, width);
    }
    for (const auto& [column, width] : needed) {
        const double current = columnWidth(column);
        if (current <= 0 || width <= current) continue;
        setColumnWidth(column, std::min(255.0, std::ceil(width * 4) / 4));
    }
}

}  // namespace sheet
