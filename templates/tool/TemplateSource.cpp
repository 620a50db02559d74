/*
 * Turns a line-based text description of a sheet into a worksheet in two stages.
 * readTemplateSource parses and checks the text into a TemplateSheetSource, using the small
 * parsers above it; addTemplateSheet then writes that structure into a workbook. A malformed line
 * stops the reading with an error that carries the path and line number. Styles must stand above
 * the cells that use them, because the reader checks each style name as it meets it, and the
 * second stage relies on those checks.
 */
#include "TemplateSource.h"

#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "core/Error.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

namespace templates {

namespace {

// The names of the bands a layout may hold; group bands are numbered by level from 1.
bool isBandName(const std::string& name) {
    for (const char* plain :
         {"Title", "MasterData", "DetailHeader", "DetailData", "DetailFooter", "Summary"})
        if (name == plain) return true;
    for (const char* group : {"GroupHeader", "GroupFooter"}) {
        const std::size_t n = std::char_traits<char>::length(group);
        // At least one digit must follow, and the first may not be 0: "GroupHeader10" passes,
        // while "GroupHeader", "GroupHeader0" and "GroupHeader01" do not.
        if (name.size() > n && name.compare(0, n, group) == 0 &&
            name.find_first_not_of("0123456789", n) == std::string::npos && name[n] != '0')
            return true;
    }
    return false;
}

// Being noreturn, it lets callers use a parsed value right after the check that would have ended
// here.
[[noreturn]] void fail(const std::string& path, int line, const std::string& what) {
    throw core::Error(core::ErrorCategory::Format,
                      path + ":" + std::to_string(line) + ": " + what);
}

// Splits at blanks; a double-quoted part keeps its blanks ("numfmt=\"# ##0.00\"").
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> result;
    std::string current;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            // The quote itself is dropped and does not end the word, so numfmt="# ##0.00" comes
            // out as the single word numfmt=# ##0.00.
            quoted = !quoted;
            continue;
        }
        if (!quoted && (c == ' ' || c == '\t')) {
            if (!current.empty())
                result.push_back(std::move(current));
            // A moved-from string has no guaranteed content, so it is emptied before the next word
            // is collected.
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.empty())
        result.push_back(std::move(current));
    return result;
}

std::optional<double> number(const std::string& text) {
    double value = 0;
    // from_chars ignores the locale, so the decimal sign is a point on every machine. The whole
    // text must be used up: "12.5" is a number, while "12,5", "12pt" and an empty text are not.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::uint32_t rgb(const std::string& hex, const std::string& path, int line) {
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    // The length check is needed besides the parse, which would accept shorter hexadecimal numbers
    // too. "FF8000" gives 16744448; "0x1234" has six characters but fails, since parsing stops at
    // the x.
    if (hex.size() != 6 || ec != std::errc() || end != hex.data() + hex.size())
        fail(path, line, "colour \"" + hex + "\" is not six hexadecimal digits");
    return value;
}

// Reads properties starting at index from, which lets the caller skip the keyword and the style
// name. They are applied from left to right, so a repeated property takes its last value.
sheet::CellFormat parseStyle(const std::vector<std::string>& props, std::size_t from,
                             const std::string& path, int line) {
    sheet::CellFormat format;
    for (std::size_t i = from; i < props.size(); ++i) {
        const std::string& prop = props[i];
        const auto eq = prop.find('=');
        // A flag such as bold has no "=": eq is then npos, the key is the whole word and the value
        // stays empty. Only the first "=" splits, so a value may itself contain one.
        const std::string key = prop.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : prop.substr(eq + 1);
        if (key == "bold") {
            format.font.bold = true;
        } else if (key == "italic") {
            format.font.italic = true;
        } else if (key == "underline") {
            format.font.underline = sheet::Underline::Single;
        } else if (key == "wrap") {
            format.alignment.wrapText = true;
        } else if (key == "font") {
            format.font.name = value;
        } else if (key == "size") {
            const auto size = number(value);
            if (!size)
                fail(path, line, "font size \"" + value + "\" is not a number");
            format.font.size = *size;
        } else if (key == "color") {
            format.font.color = sheet::Color::rgb(rgb(value, path, line));
        } else if (key == "fill") {
            format.fill = sheet::Fill::solid(rgb(value, path, line));
        } else if (key == "numfmt") {
            format.numberFormat = value;
        } else if (key == "border") {
            // None doubles as the mark for an unknown word, since no accepted word maps to it.
            const sheet::BorderStyle style = value == "thin"     ? sheet::BorderStyle::Thin
                                             : value == "medium" ? sheet::BorderStyle::Medium
                                             : value == "thick"  ? sheet::BorderStyle::Thick
                                                                 : sheet::BorderStyle::None;
            if (style == sheet::BorderStyle::None)
                fail(path, line, "border \"" + value + "\" is none of thin, medium, thick");
            format.border.left.style = format.border.right.style = style;
            format.border.top.style = format.border.bottom.style = style;
        } else if (key == "halign") {
            // Any word other than these three means General, and likewise for valign any word but
            // top and center means Bottom; neither raises an error.
            format.alignment.horizontal = value == "left"     ? sheet::HAlign::Left
                                          : value == "center" ? sheet::HAlign::Center
                                          : value == "right"  ? sheet::HAlign::Right
                                                              : sheet::HAlign::General;
        } else if (key == "valign") {
            format.alignment.vertical = value == "top"      ? sheet::VAlign::Top
                                        : value == "center" ? sheet::VAlign::Center
                                                            : sheet::VAlign::Bottom;
        } else {
            fail(path, line, "unknown style property \"" + key + "\"");
        }
    }
    return format;
}

sheet::PageSetup parsePage(const std::vector<std::string>& w, const std::string& path, int line) {
    sheet::PageSetup page;
    // Word 0 is the keyword page itself. The properties may come in any order, and a later one
    // overrides an earlier one of its kind.
    for (std::size_t i = 1; i < w.size(); ++i) {
        const std::string& word = w[i];
        // The package's paper codes.
        if (word == "A4") {
            page.paperSize = 9;
        } else if (word == "A3") {
            page.paperSize = 8;
        } else if (word == "Letter") {
            page.paperSize = 1;
        } else if (word == "portrait") {
            page.orientation = sheet::Orientation::Portrait;
        } else if (word == "landscape") {
            page.orientation = sheet::Orientation::Landscape;
        } else if (word == "fit-width" || word == "fit-page") {
            page.fitToPage = true;
            page.fitToWidth = 1;
            // Both forms fit the sheet to one page across. A height of 0 leaves the number of
            // pages downwards open; fit-page limits it to 1 as well.
            page.fitToHeight = word == "fit-page" ? 1 : 0;
        } else if (word.rfind("margins=", 0) == 0) {
            // The prefix "margins=" is 8 characters long. Only the left and right margins are set;
            // top and bottom keep their defaults.
            const auto inches = number(word.substr(8));
            if (!inches || *inches < 0) fail(path, line, "\"" + word + "\" is no margin in inches");
            page.margins.left = page.margins.right = *inches;
        } else {
            fail(path, line, "unknown page property \"" + word + "\"");
        }
    }
    return page;
}

}  // namespace

TemplateSheetSource readTemplateSource(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw core::Error(core::ErrorCategory::File, "Cannot read the template source " + path);
    TemplateSheetSource source;
    source.path = path;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        // Counted before blank and comment lines are skipped, so the numbers in error messages
        // match the file.
        ++line;
        // A file with CRLF line ends can leave a carriage return here, which would get into cell
        // texts and hide a closing " =".
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const auto first = text.find_first_not_of(" \t");
        if (first == std::string::npos || text[first] == '#')
            continue;
        // A cell's text runs from after "= " to the end of the line, exactly as written.
        std::string head = text;
        std::optional<std::string> value;
        // The first " = " divides the line, so "B2 title = a = b" has the head "B2 title" and the
        // text "a = b". A line ending in " =" has a value that is empty, which differs from having
        // no value.
        const auto assign = text.find(" = ");
        if (assign != std::string::npos) {
            head = text.substr(0, assign);
            value = text.substr(assign + 3);
        } else if (text.size() >= 2 && text.compare(text.size() - 2, 2, " =") == 0) {
            head = text.substr(0, text.size() - 2);
            value = std::string();
        }
        const std::vector<std::string> w = words(head);
        const std::string& keyword = w[0];
        // The keywords count only on lines without a value; any line with " = " goes to the cell
        // branch at the end.
        if (keyword == "sheet" && !value) {
            if (w.size() < 2) fail(path, line, "expected: sheet <name>");
            // A sheet's name may hold spaces: the rest of the line.
            const auto name = head.find_first_not_of(" \t", head.find("sheet") + 5);
            // Cut from the head rather than joined from the words, which would lose repeated
            // blanks and quotes: "sheet  My  Data " gives "My  Data".
            source.sheetName = head.substr(name, head.find_last_not_of(" \t") + 1 - name);
        } else if (keyword == "style" && !value) {
            if (w.size() < 2)
                fail(path, line, "expected: style <name> <properties>");
            // A second style of the same name replaces the first even for cells further up,
            // because cells keep only the name until the sheet is built.
            source.styles[w[1]] = parseStyle(w, 2, path, line);
        } else if ((keyword == "column" || keyword == "row") && !value) {
            // A wrong word count and a malformed number both leave size empty and so share one
            // message.
            const auto size = w.size() == 3 ? number(w[2]) : std::nullopt;
            if (!size)
                fail(path, line, "expected: " + keyword + " <which> <size>");
            if (keyword == "column") {
                const int column = sheet::columnNumber(w[1]);
                if (column == 0)
                    fail(path, line, "\"" + w[1] + "\" is no column");
                source.columnWidths[column] = *size;
            } else {
                const auto row = number(w[1]);
                if (!row || *row < 1)
                    fail(path, line, "\"" + w[1] + "\" is no row");
                source.rowHeights[int(*row)] = *size;
            }
        } else if (keyword == "page" && !value) {
            source.page = parsePage(w, path, line);
        } else if (keyword == "merge" && !value) {
            const auto range = w.size() == 2 ? sheet::Range::tryParse(w[1]) : std::nullopt;
            if (!range)
                fail(path, line, "expected: merge <range>");
            source.merges.push_back(*range);
        } else if (keyword == "band" && !value) {
            // Only a group header names a field, so it takes four words where the other bands,
            // group footers included, take three.
            const bool group = w.size() > 1 && w[1].rfind("GroupHeader", 0) == 0;
            // The word count is tested first, which makes reading w[2] and w[1] valid.
            if (w.size() != (group ? 4u : 3u) || !sheet::Range::tryParse(w[2]) || !isBandName(w[1]))
                fail(path, line,
                     group ? "expected: band GroupHeader<n> <range> <field>"
                           : "expected: band <name> <range>");
            // The range stays as text, which is what compareBands compares and reports.
            // addTemplateSheet can parse it again without a check, as tryParse has accepted it
            // here.
            source.bands.emplace_back(w[1], w[2]);
            if (group) source.bandFields[w[1]] = w[3];
        } else {
            // Whatever is no keyword line must begin with a cell or range. A range may carry a
            // style, but no value.
            const auto range = sheet::Range::tryParse(keyword);
            if (!range || w.size() > 2)
                fail(path, line, "expected a cell: <cell> [style] = <text>");
            TemplateSheetSource::Cell cell{*range, w.size() == 2 ? w[1] : std::string(),
                                           value.has_value(), value.value_or(std::string()), line};
            // This check is what lets addTemplateSheet look the style up with at().
            if (!cell.style.empty() && !source.styles.count(cell.style))
                fail(path, line, "style \"" + cell.style + "\" is not defined above");
            if (cell.hasValue && !range->isSingleCell())
                fail(path, line, "a value goes into one cell, not a range");
            source.cells.push_back(std::move(cell));
        }
    }
    if (source.sheetName.empty())
        fail(path, 1, "the source names no sheet (sheet <name>)");
    return source;
}

void addTemplateSheet(sheet::Workbook& book, const TemplateSheetSource& source) {
    sheet::Worksheet& ws = book.addSheet(source.sheetName);
    // Formats are registered with the workbook first, because cells refer to them by the id it
    // hands back.
    std::map<std::string, sheet::StyleId> ids;
    for (const auto& [name, format] : source.styles)
        ids[name] = book.addFormat(format);
    for (const auto& [column, width] : source.columnWidths)
        ws.setColumnWidth(column, width);
    for (const auto& [row, height] : source.rowHeights)
        ws.setRowHeight(row, height);
    // Cells are handled in source order, so when two lines style the same cell the lower one is
    // applied last.
    for (const auto& cell : source.cells) {
        if (!cell.style.empty())
            ws.setStyle(cell.range, ids.at(cell.style));
        if (!cell.hasValue)
            continue;
        const int row = cell.range.firstRow;
        const int column = cell.range.firstColumn;
        const std::string& text = cell.text;
        // Errors from the sheet are raised again with the source path and the cell's line, which
        // the sheet does not know.
        try {
            if (text.empty())
                continue;
            // The order of these tests decides the cell's type. A leading apostrophe forces text,
            // so '123 is stored as the text 123. A "#" anywhere also means text and is tested
            // before "=", so "=A1+#X" is not taken for a formula. After that "=A1+1" becomes the
            // formula A1+1, "12.5" a number, and the rest text.
            if (text[0] == '\'')
                ws.setText(row, column, text.substr(1));
            else if (text.find('#') != std::string::npos)
                ws.setText(row, column, text);
            else if (text[0] == '=')
                ws.setFormula(row, column, text.substr(1));
            else if (const auto value = number(text))
                ws.setNumber(row, column, *value);
            else
                ws.setText(row, column, text);
        } catch (const core::Error& e) {
            fail(source.path, cell.line, e.userMessage());
        }
    }
    for (const auto& range : source.merges)
        ws.merge(range);
    if (source.page) ws.pageSetup() = *source.page;
    // Relies on the sheet added above being the last one in the workbook.
    const int sheetIndex = book.sheetCount() - 1;
    std::string quoted = "'";
    // An apostrophe inside a quoted sheet name is doubled: the name Plan 'B' becomes 'Plan ''B'''!
    // in front of the range.
    for (char c : source.sheetName) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    quoted += "'!";
    for (const auto& [name, text] : source.bands) {
        const sheet::Range r = sheet::Range::parse(text);
        const auto field = source.bandFields.find(name);
        // On a sheet called Data, band GroupHeader1 over A5:F5 with the field CITY becomes the
        // name Band.GroupHeader1.CITY for 'Data'!$A$5:$F$5. The sheet index goes along because
        // several sheets of one workbook can hold bands of the same name.
        book.setDefinedName(
            "Band." + name + (field == source.bandFields.end() ? "" : "." + field->second),
            quoted + "$" + sheet::columnName(r.firstColumn) + "$" + std::to_string(r.firstRow) +
                ":$" + sheet::columnName(r.lastColumn) + "$" + std::to_string(r.lastRow),
            sheetIndex);
    }
}

// Sheets are added in the order of the sources. Saving comes last, so an error in any source
// leaves the output file untouched.
void buildTemplateWorkbook(const std::string& output, const std::vector<std::string>& sources) {
    sheet::Workbook book;
    for (const auto& path : sources)
        addTemplateSheet(book, readTemplateSource(path));
    book.save(output);
}

}  // namespace templates
