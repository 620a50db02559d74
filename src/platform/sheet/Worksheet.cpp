/*
 * Reads and writes the cells, formats, sizes, merges and page breaks of one sheet, with rows and
 * columns counted from 1. A cell holds a number or an index: texts and error codes lie in the
 * workbook's string pool, formulas in the sheet's own table, and styles are ids into the
 * workbook's formats. The typed setters check the position, fetch the cell and set its kind
 * together with its number or index. Reading goes back through valueOf, on which the display
 * texts, variants and dates are built. Range formatting maps old style ids to new ones through
 * convertStyles.
 */
#include "sheet/Worksheet.h"

#include "sheet/Formula.h"
#include "sheet/FormulaLocal.h"
#include "sheet/SheetData.h"
#include "sheet/Workbook.h"
#include "sheet/xlsx/Package.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/Variant.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sheet {

using detail::CellData;
using detail::CellKind;
using detail::RowData;

namespace {

// Rows and columns count from 1, and the limits themselves are allowed. The setters call this
// before they touch the row table, so a bad position changes nothing.
void checkCell(int row, int column) {
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        throw core::Error(core::ErrorCategory::Input,
                          "Cell out of the sheet: row " + std::to_string(row) + ", column " + std::to_string(column));
}

// Clamps a range of whole rows or columns to the cells that exist, so loops stay short.
Range clampToData(const detail::WorksheetData& d, Range r) {
    r.lastRow = std::min(r.lastRow, std::max(int(d.rows.size()), r.firstRow));
    return r;
}

// A date or time as the first section of its format code shows it: the parts the code names
// in its order (a run of "m" is minutes after hours or before seconds, months otherwise), its
// literal characters and quoted texts, month and day names in English.
std::string dateText(double v, const std::string& code) {
    static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    // The marker usually follows the hours, so it has to be known before the first "h" is written.
    const bool twelveHours = code.find("AM/PM") != std::string::npos ||
                             code.find("am/pm") != std::string::npos ||
                             code.find("A/P") != std::string::npos;
    // A code that shows fractions gets the time unrounded, since the added half second would
    // change the digits after the point. Without fractions it keeps a time stored a hair under
    // 10:30:00 from reading 10:29:59.
    const bool showsFraction = code.find("s.0") != std::string::npos;
    const core::DateTime d(showsFraction ? v : v + 0.5 / 86400.0);  // to the nearest second
    const auto date = d.date();
    const auto time = d.time();
    const double days = std::floor(v);
    std::string out;
    // Pads with zeros to `width` but never cuts: 7 at width 2 gives "07", 2024 at width 2 stays
    // "2024".
    auto number = [&](long long n, int width) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%0*lld", width, n);
        out += buf;
    };
    auto lowerOf = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
    char last = 0;  // the last part written: 'h' (hours or minutes), 'd', 'm', 'y' or 's'
    // Each turn takes one run of equal letters, whatever their case, or one quoted, escaped or
    // bracketed piece, and moves `i` past it.
    for (std::size_t i = 0; i < code.size();) {
        const char c = code[i];
        const char lower = lowerOf(c);
        std::size_t run = 1;
        while (i + run < code.size() && lowerOf(code[i + run]) == lower) ++run;
        if (c == ';') break;
        // Quoted text is copied as it stands, so letters such as "d" or "m" in it are not taken
        // for date parts. Without a closing quote the rest of the code counts as quoted.
        if (c == '"') {
            const std::size_t close = code.find('"', i + 1);
            out += code.substr(i + 1, (close == std::string::npos ? code.size() : close) - i - 1);
            i = close == std::string::npos ? code.size() : close + 1;
            continue;
        }
        if (c == '\\' || c == '_' || c == '*') {  // an escaped character, a space as wide, a fill
            if (c == '\\' && i + 1 < code.size()) out += code[i + 1];
            if (c == '_') out += ' ';
            // The character after the mark goes with it; after "_" or "*" it would otherwise be
            // printed or read as a date part.
            i += 2;
            continue;
        }
        if (c == '[') {
            const std::size_t close = code.find(']', i);
            const std::string inner =
                code.substr(i + 1, (close == std::string::npos ? code.size() : close) - i - 1);
            // Elapsed hours, minutes or seconds; anything else in brackets (a colour, a locale)
            // shows nothing.
            const double seconds = std::round(v * 86400.0);
            const char unit = inner.empty() ? 0 : lowerOf(inner[0]);
            const double per = unit == 'h' ? 3600 : unit == 'm' ? 60 : unit == 's' ? 1 : 0;
            if (per > 0) {
                // The value is not wrapped at a day: 1.5 under "[h]" is 129600 seconds and gives
                // 36. The number of letters sets the least width, so "[hh]" shows 5 as "05".
                number((long long)(seconds / per), int(inner.size()));
                last = unit == 's' ? 's' : 'h';
            }
            i = close == std::string::npos ? code.size() : close + 1;
            continue;
        }
        // Tested ahead of the switch, where the "m" of the marker would be taken for a month or
        // minutes.
        if (code.compare(i, 5, "AM/PM") == 0 || code.compare(i, 5, "am/pm") == 0) {
            out += time.hour < 12 ? "AM" : "PM";
            i += 5;
            continue;
        }
        if (code.compare(i, 3, "A/P") == 0 || code.compare(i, 3, "a/p") == 0) {
            out += time.hour < 12 ? 'A' : 'P';
            i += 3;
            continue;
        }
        switch (lower) {
            case 'y':
                // One or two letters give the last two digits, so 2005 shows as "05"; longer runs
                // give four.
                number(run <= 2 ? date.year % 100 : date.year, run <= 2 ? 2 : 4);
                last = 'y';
                break;
            case 'd':
                if (run <= 2)
                    number(date.day, int(run));
                else {
                    // Shifts the serial so that 0 falls on Sunday: 45292, which is 1 January 2024,
                    // gives 45298, and the remainder by 7 is 1, Monday.
                    const std::string name = kDays[int(std::fmod(days + 6, 7.0) + 7) % 7];
                    out += run == 3 ? name.substr(0, 3) : name;
                }
                last = 'd';
                break;
            case 'h':
                // On a twelve-hour clock 0 becomes 12, 12 stays 12 and 13 becomes 1.
                number(twelveHours ? (time.hour + 11) % 12 + 1 : time.hour,
                       std::min<int>(int(run), 2));
                last = 'h';
                break;
            case 's':
                number(time.second, std::min<int>(int(run), 2));
                // A point followed by zeros belongs to the seconds. The milliseconds are cut, not
                // rounded, to as many digits as there are zeros, three at most: 250 ms under
                // "ss.0" gives ".2".
                if (i + run < code.size() && code[i + run] == '.') {
                    std::size_t zeros = 0;
                    while (i + run + 1 + zeros < code.size() && code[i + run + 1 + zeros] == '0')
                        ++zeros;
                    if (zeros > 0) {
                        out += '.';
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "%03d", time.msec);
                        out += std::string(buf).substr(0, std::min<std::size_t>(zeros, 3));
                        // Takes the point and the zeros into the run, or the default branch would
                        // print them a second time.
                        run += 1 + zeros;
                    }
                }
                last = 's';
                break;
            case 'm': {
                // Minutes right after hours, or where seconds follow before the next date part.
                bool minutes = last == 'h';
                // In "mm:ss" the search meets "s" and the run means minutes; in "mm.yyyy" it stops
                // at "y" and the run means the month.
                for (std::size_t j = i + run; !minutes && j < code.size(); ++j) {
                    const char n = lowerOf(code[j]);
                    if (n == 's') minutes = true;
                    if (n == 'y' || n == 'd' || n == 'h' || n == 'm') break;
                }
                if (minutes && run <= 2)
                    number(time.minute, int(run));
                else if (run <= 2)
                    number(date.month, int(run));
                else {
                    const std::string name = kMonths[std::clamp(date.month, 1, 12) - 1];
                    // Three letters give "Jan", five give the first letter alone, and four or more
                    // than five give the full name.
                    out += run == 3 ? name.substr(0, 3) : run == 5 ? name.substr(0, 1) : name;
                }
                // Minutes are noted as 'h', the same mark the hours leave.
                last = minutes ? 'h' : 'm';
                break;
            }
            default:
                out += code.substr(i, run);
                break;
        }
        i += run;
    }
    return out;
}

// `datesAsPrinted`: a date or time as its format names it (dateText); otherwise its date alone
// as dd.mm.yyyy, or its time as h:mm where the format names no date.
std::string formatNumber(double v, const std::string& code, bool datesAsPrinted) {
    if (code == "General" || code.empty() || code == "@") {
        // Up to ten significant digits without trailing zeros: 0.1 + 0.2 shows as 0.3. Very large
        // and very small numbers take an exponent.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.10g", v);
        return buf;
    }
    if (isDateFormat(code) && datesAsPrinted) return dateText(v, code);
    if (isDateFormat(code)) {
        const core::DateTime d(v);
        const auto date = d.date();
        const auto time = d.time();
        char buf[48];
        if (code.find('y') == std::string::npos && code.find('d') == std::string::npos)
            std::snprintf(buf, sizeof buf, "%d:%02d", time.hour, time.minute);
        else
            std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", date.day, date.month, date.year);
        return buf;
    }
    const bool percent = code.find('%') != std::string::npos;
    if (percent) v *= 100;
    int decimals = 0;
    const size_t dot = code.find('.');
    if (dot != std::string::npos)
        for (size_t i = dot + 1; i < code.size() && (code[i] == '0' || code[i] == '#'); ++i) ++decimals;
    char buf[64];
    // The digits are made from the absolute value, so that the grouping below counts digits only;
    // the sign is put in front at the end.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
    std::string digits = buf;
    if (code.find(',') != std::string::npos) {
        const size_t point = digits.find('.');
        size_t intEnd = point == std::string::npos ? digits.size() : point;
        // Groups are parted by a space, not a comma. Going from right to left keeps the positions
        // still to come valid: 1234567.50 is split at 4, then at 1, and gives "1 234 567.50".
        for (int pos = int(intEnd) - 3; pos > 0; pos -= 3) digits.insert(size_t(pos), " ");
    }
    return (v < 0 ? "-" : "") + digits + (percent ? "%" : "");
}

}  // namespace

// The sheet only points to its book and is not yet in the book's list, so index() gives -1 until
// addSheet or copy has inserted it.
Worksheet::Worksheet(Workbook& book, std::string name) : d_(std::make_unique<detail::WorksheetData>()) {
    d_->book = &book;
    d_->name = std::move(name);
}

Worksheet::~Worksheet() = default;

Workbook& Worksheet::workbook() const { return *d_->book; }
const std::string& Worksheet::name() const { return d_->name; }
Visibility Worksheet::visibility() const { return d_->visibility; }
void Worksheet::setVisibility(Visibility v) { d_->visibility = v; }

int Worksheet::index() const {
    const auto& sheets = d_->book->data().sheets;
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].get() == this) return int(i);
    return -1;
}

// Renames the sheet and every mention of it in the formulas of all sheets, the defined names and
// the XML kept from the package. The check runs first, so a refused name leaves all of these
// untouched.
void Worksheet::setName(const std::string& name) {
    if (name == d_->name) return;
    auto& book = d_->book->data();
    detail::checkSheetName(book, name, this);
    const std::string old = d_->name;
    for (auto& s : book.sheets)
        for (auto& f : s->data().formulas) f.text = renameSheetInFormula(f.text, old, name);
    for (auto& n : book.names) n.formula = renameSheetInFormula(n.formula, old, name);
    xlsx::renameSheetInKeptXml(book, old, name);
    d_->name = name;
}

// --- values ------------------------------------------------------------------------------

CellType Worksheet::type(int row, int column) const {
    const CellData* c = data().cell(row, column);
    // The cast relies on CellKind and CellType numbering their values alike. A formula cell
    // reports its own kind here, not that of its cached result.
    return c ? CellType(c->kind) : CellType::Empty;
}

CellValue Worksheet::value(int row, int column) const {
    const CellData* c = data().cell(row, column);
    return c ? valueOf(*c) : CellValue();
}

// Turns the stored form into a value: numbers and booleans share the `number` field, while texts
// and errors are looked up in the pool by index. A formula gives its cached result, or an empty
// value when none is cached; nothing is calculated.
CellValue Worksheet::valueOf(const CellData& cell) const {
    const CellData* c = &cell;
    const auto& pool = d_->book->data().strings;
    switch (c->kind) {
    case CellKind::Empty: return {};
    case CellKind::Number: return c->number;
    case CellKind::Boolean: return c->number != 0;
    case CellKind::Text:
        return std::string(pool.at(c->index));
    case CellKind::Error:
        return ErrorValue{std::string(pool.at(c->index))};
    case CellKind::Formula: {
        const auto& f = d_->formulas[c->index];
        switch (f.cachedKind) {
        case CellKind::Number: return f.cachedNumber;
        case CellKind::Boolean: return f.cachedNumber != 0;
        case CellKind::Text:
            return f.cachedText();
        case CellKind::Error:
            return ErrorValue{f.cachedText()};
        default: return {};
        }
    }
    }
    return {};
}

core::Variant Worksheet::variant(int row, int column) const {
    const CellValue v = value(row, column);
    switch (v.type()) {
    case CellType::Number:
        // A date is stored as a plain number, so only the cell's number format tells the two
        // apart.
        if (isDateFormat(format(row, column).numberFormat)) return core::DateTime(v.number());
        return v.number();
    case CellType::Boolean: return v.boolean();
    case CellType::Text: return v.text();
    case CellType::Error: return v.errorCode();
    default: return {};
    }
}

// The text comes without its leading "="; an empty string means that the cell holds no formula.
std::string Worksheet::formula(int row, int column) const {
    const CellData* c = data().cell(row, column);
    return c && c->kind == CellKind::Formula ? d_->formulas[c->index].text : std::string();
}

std::string Worksheet::formulaR1C1(int row, int column) const {
    const std::string f = formula(row, column);
    return f.empty() ? f : formulaToR1C1(f, row, column);
}

std::string Worksheet::displayText(int row, int column) const {
    return cellText(row, column, false);
}

std::string Worksheet::printedText(int row, int column) const {
    return cellText(row, column, true);
}

std::string Worksheet::cellText(int row, int column, bool datesAsPrinted) const {
    const CellData* c = data().cell(row, column);
    return c ? cellText(*c, datesAsPrinted) : std::string();
}

// Takes the format from the cell's own style id, which spares a second search for the cell. Only
// numbers are formatted; texts and error codes appear as stored.
std::string Worksheet::cellText(const CellData& cell, bool datesAsPrinted) const {
    const CellValue v = valueOf(cell);
    switch (v.type()) {
        case CellType::Number:
            return formatNumber(v.number(), d_->book->format(cell.style).numberFormat,
                                datesAsPrinted);
        case CellType::Boolean:
            return v.boolean() ? "TRUE" : "FALSE";
        case CellType::Text:
            return v.text();
        case CellType::Error:
            return v.errorCode();
        default:
            return {};
    }
}

// Gives nothing for a number whose format is not a date format, and for a text that merely looks
// like a date.
std::optional<core::DateTime> Worksheet::dateTime(int row, int column) const {
    const CellValue v = value(row, column);
    if (v.type() != CellType::Number || !isDateFormat(format(row, column).numberFormat)) return std::nullopt;
    return core::DateTime(v.number());
}

// Hands each type to its own setter. An empty value clears the content but keeps the cell's style,
// and creates no cell where there was none unless a style is given.
void Worksheet::setValue(int row, int column, const CellValue& value, std::optional<StyleId> style) {
    switch (value.type()) {
    case CellType::Number: setNumber(row, column, value.number(), style); return;
    case CellType::Boolean: setBoolean(row, column, value.boolean(), style); return;
    case CellType::Text: setText(row, column, value.text(), style); return;
    case CellType::Error: setError(row, column, value.errorCode()); break;
    default: {
        checkCell(row, column);
        if (CellData* c = data().cell(row, column)) c->kind = CellKind::Empty;
        break;
    }
    }
    // Reached by errors and empty values only: setError takes no style, and an empty value has no
    // setter to take one.
    if (style) setStyle(row, column, *style);
}

// Without `style` the cell keeps the one it has. A given id is stored unchecked, unlike in
// setStyle, so it must come from this workbook's addFormat.
void Worksheet::setNumber(int row, int column, double value, std::optional<StyleId> style) {
    checkCell(row, column);
    CellData& c = d_->cellAt(row, column);
    c.kind = CellKind::Number;
    c.number = value;
    if (style) c.style = *style;
}

// A text of the workbook's pool (`add` interns it) into a cell.
template <typename Add>
static void putText(detail::WorksheetData& d, int row, int column, const Add& add, std::optional<StyleId> style) {
    checkCell(row, column);
    // The text is interned before the cell is fetched, so if adding it throws, the cell keeps its
    // old content.
    const std::uint32_t id = add(d.book->data().strings);
    CellData& c = d.cellAt(row, column);
    c.kind = CellKind::Text;
    c.index = id;
    if (style) c.style = *style;
}

void Worksheet::setText(int row, int column, std::string_view text, std::optional<StyleId> style) {
    // An empty text clears the cell instead of storing an empty string. This ends after one step,
    // because setValue handles the empty type itself.
    if (text.empty()) {
        setValue(row, column, CellValue{}, style);
        return;
    }
    putText(*d_, row, column, [&](detail::StringPool& pool) { return pool.add(text); }, style);
}

void Worksheet::setRichText(int row, int column, const std::vector<TextRun>& runs, std::optional<StyleId> style) {
    putText(*d_, row, column, [&](detail::StringPool& pool) { return pool.addRich(runs); }, style);
}

// Gives the runs only for a text cell stored with them; a plain text yields an empty list, so
// callers have to fall back to its value.
std::vector<TextRun> Worksheet::richText(int row, int column) const {
    const CellData* c = data().cell(row, column);
    if (!c || c->kind != CellKind::Text) return {};
    const auto* runs = d_->book->data().strings.runs(c->index);
    return runs ? *runs : std::vector<TextRun>{};
}

void Worksheet::setBoolean(int row, int column, bool value, std::optional<StyleId> style) {
    checkCell(row, column);
    CellData& c = d_->cellAt(row, column);
    c.kind = CellKind::Boolean;
    c.number = value ? 1 : 0;
    if (style) c.style = *style;
}

void Worksheet::setError(int row, int column, std::string_view code) {
    checkCell(row, column);
    const auto id = d_->book->data().strings.add(code);
    CellData& c = d_->cellAt(row, column);
    c.kind = CellKind::Error;
    c.index = id;
}

// Stores the serial number and then looks at the format the cell ended up with. A date format
// already there, or brought by `style`, is kept; any other is replaced, since the cell would show
// a bare number.
void Worksheet::setDate(int row, int column, const core::DateTime& value, std::optional<StyleId> style) {
    setNumber(row, column, value.serial(), style);
    if (!isDateFormat(format(row, column).numberFormat))
        setNumberFormat(Range::cell(row, column), "mm-dd-yy");
}

// The formula may come with or without "=" and is stored without it. checkFormula runs before the
// cell is touched, so a refused formula leaves the old content.
void Worksheet::setFormula(int row, int column, std::string_view formula, const CellValue& cached) {
    checkCell(row, column);
    if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
    checkFormula(formula);
    storeFormula(row, column, formula, cached);
}

// As setFormula but without checkFormula, for text that has already been parsed. The caller
// answers for the syntax.
void Worksheet::setWellFormedFormula(int row, int column, std::string_view formula,
                                     const CellValue& cached) {
    checkCell(row, column);
    if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
    storeFormula(row, column, formula, cached);
}

// The cell checked, the formula without its "=".
void Worksheet::storeFormula(int row, int column, std::string_view formula,
                             const CellValue& cached) {
    CellData& c = d_->cellAt(row, column);
    std::uint32_t id;
    if (c.kind == CellKind::Formula) {
        id = c.index;
        // A cell that already holds a formula keeps its slot in the table. Assigning a fresh
        // FormulaData also drops the old cached result and any array range.
        d_->formulas[id] = detail::FormulaData(std::string(formula));
    } else {
        id = d_->addFormula(std::string(formula));
    }
    // Looked up by id only now, because adding a formula may move the entries of the table.
    auto& f = d_->formulas[id];
    switch (cached.type()) {
    case CellType::Number: f.cachedKind = CellKind::Number; f.cachedNumber = cached.number(); break;
    case CellType::Boolean: f.cachedKind = CellKind::Boolean; f.cachedNumber = cached.boolean(); break;
    case CellType::Text:
        f.cachedKind = CellKind::Text;
        f.setCachedText(cached.text());
        break;
    case CellType::Error:
        f.cachedKind = CellKind::Error;
        f.setCachedText(cached.errorCode());
        break;
    // With no cached value given, the entry stays as a new FormulaData starts.
    default: break;
    }
    c.kind = CellKind::Formula;
    c.index = id;
}

// The formula is stored once, in the top left cell, and its table entry carries the whole range.
// The other cells of the range are not written.
void Worksheet::setArrayFormula(const Range& range, std::string_view formula) {
    setFormula(range.firstRow, range.firstColumn, formula);
    auto& f = d_->formulas[data().cell(range.firstRow, range.firstColumn)->index];
    f.isArray = true;
    f.setArrayRange(range);
}

std::optional<Range> Worksheet::arrayFormulaRange(int row, int column) const {
    for (const auto& f : d_->formulas)
        if (f.isArray && f.arrayRange().contains(row, column)) {
            // A formula left in the table by an overwritten cell no longer counts.
            const Range range = f.arrayRange();
            const CellData* top = data().cell(range.firstRow, range.firstColumn);
            // The entry counts only while the top left cell still refers to this very entry. A
            // number written over that cell changes its kind, but the entry stays in the table.
            if (top && top->kind == CellKind::Formula && &d_->formulas[top->index] == &f)
                return range;
        }
    return std::nullopt;
}

// Relative references are resolved against the target cell, so the same R1C1 text gives a
// different stored formula in each cell. setFormula then checks the result.
void Worksheet::setFormulaR1C1(int row, int column, std::string_view formula) {
    if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
    setFormula(row, column, formulaFromR1C1(formula, row, column));
}

void Worksheet::setFormulaLocal(int row, int column, std::string_view text, const core::FormatSettings& fs) {
    // The separators alone choose the language of the function names: a decimal comma with ";"
    // between arguments selects the Russian ones, anything else the English ones.
    const bool russian = fs.decimalSeparator == "," && fs.listSeparator == ";";
    setFormulaLocal(row, column, text, fs, russian ? FunctionNames::russian() : FunctionNames::english());
}

namespace {

// What typing gave, into a cell not formatted as text.
void writeTyped(Worksheet& sheet, int row, int column, const TypedInput& in) {
    switch (in.kind) {
        case TypedInput::Kind::Empty:
            sheet.setValue(row, column, CellValue{});
            return;
        case TypedInput::Kind::Formula:
            sheet.setWellFormedFormula(row, column, in.text);  // typing parsed it
            return;
        case TypedInput::Kind::Text:
            sheet.setText(row, column, in.text);
            return;
        case TypedInput::Kind::Boolean:
            sheet.setBoolean(row, column, in.number != 0);
            return;
        case TypedInput::Kind::Number:
            sheet.setNumber(row, column, in.number);
            // The format that typing suggests, such as one for a date or a percentage, is applied
            // only over "General"; a format chosen for the cell earlier stays.
            if (!in.numberFormat.empty() && sheet.format(row, column).numberFormat == "General")
                sheet.setNumberFormat(Range::cell(row, column), in.numberFormat);
            return;
    }
}

}  // namespace

void Worksheet::setFormulaLocal(int row, int column, std::string_view text, const core::FormatSettings& fs,
                                const FunctionNames& names) {
    if (!text.empty() && format(row, column).numberFormat == "@") {
        // A cell formatted as text takes what is typed as text ("007001" keeps its zeros).
        setText(row, column, text.front() == '\'' ? text.substr(1) : text);
        return;
    }
    writeTyped(*this, row, column, typeLocalInput(text, fs, names));
}

// As setFormulaLocal with the parsing already done, so one result can serve many cells. The raw
// text is still needed, because a cell formatted as text stores that and ignores `typed`.
void Worksheet::setTypedLocal(int row, int column, std::string_view text, const TypedInput& typed) {
    if (!text.empty() && format(row, column).numberFormat == "@") {
        setText(row, column, text.front() == '\'' ? text.substr(1) : text);
        return;
    }
    writeTyped(*this, row, column, typed);
}

void Worksheet::setVariant(int row, int column, const core::Variant& v) {
    switch (v.type()) {
    // A null leaves the cell as it was, unlike an empty CellValue in setValue, which clears it.
    case core::VariantType::Null: return;
    case core::VariantType::Boolean: setBoolean(row, column, v.toBool()); return;
    case core::VariantType::Text: setText(row, column, *v.get<std::string>()); return;
    case core::VariantType::DateTime: setDate(row, column, *v.get<core::DateTime>()); return;
    case core::VariantType::Bytes: setText(row, column, "(binary)"); return;
    default: setNumber(row, column, v.toDouble()); return;
    }
}

// Makes room for `count` cells in the row ahead of a run of writes, so that its list need not grow
// step by step. It adds no cells, and a negative count is taken as 0.
void Worksheet::reserveCells(int row, int count) {
    checkCell(row, 1);
    d_->rowForWriting(row).cells.reserve(std::size_t(std::max(count, 0)));
}

// --- formats -----------------------------------------------------------------------------

StyleId Worksheet::style(int row, int column) const {
    if (const CellData* c = data().cell(row, column)) return c->style;
    if (const auto* r = data().row(row); r && r->customFormat) return r->style;
    const auto* col = d_->columns.find(column);
    return col ? col->style : 0;
}

const CellFormat& Worksheet::format(int row, int column) const {
    return d_->book->format(style(row, column));
}

void Worksheet::setStyle(int row, int column, StyleId id) {
    checkCell(row, column);
    // Ids run from 0 to formatCount() - 1; a larger one is refused here, before the cell is
    // created.
    if (id >= d_->book->formatCount())
        throw core::InternalError("Worksheet.setStyle", "unknown style " + std::to_string(id));
    d_->cellAt(row, column).style = id;
}

void Worksheet::setStyle(const Range& range, StyleId id) {
    const Range r = clampToData(*d_, range);
    for (int row = r.firstRow; row <= r.lastRow; ++row)
        for (int col = r.firstColumn; col <= std::min(r.lastColumn, kMaxColumns); ++col) {
            // For whole rows only existing cells are set, because the row's own style below covers
            // the rest. Creating them would fill each row up to the last column of the sheet.
            if (range.isWholeRows() && !data().cell(row, col)) continue;
            setStyle(row, col, id);
        }
    if (range.isWholeRows())
        for (int row = r.firstRow; row <= r.lastRow; ++row) {
            auto& rd = d_->rowAt(row);
            // Style 0 is the default, so setting it takes the row's own format away, and cells not
            // present fall back to the column again.
            rd.customFormat = id != 0;
            rd.style = id;
        }
}

namespace {

// Gives every cell of the range the format `convert` makes of its own.
void convertStyles(Worksheet& sheet, const Range& range,
                   const std::function<StyleId(StyleId)>& convert) {
    detail::WorksheetData& d = sheet.data();
    if (range.isWholeColumns() && !range.isWholeRows()) {
        // Whole columns change the column records and the cells that exist. No cells are created,
        // since an absent one takes its style from the column.
        d.columns.update(range.firstColumn, range.lastColumn,
                         [&](detail::ColumnData& cd) { cd.style = convert(cd.style); });
        d.rows.edit(0, d.rows.size(), [&](size_t, RowData& rd) {
            for (auto& c : rd.cells)
                if (c.column >= range.firstColumn && c.column <= range.lastColumn)
                    c.style = convert(c.style);
        });
        return;
    }
    const Range r = clampToData(d, range);
    if (r.firstRow < 1 || r.lastRow > kMaxRows || r.firstColumn < 1 || r.lastColumn > kMaxColumns) {
        // Cells off the sheet: the first of them says which.
        for (int row = r.firstRow; row <= r.lastRow; ++row)
            for (int col = r.firstColumn; col <= r.lastColumn; ++col) d.cellAt(row, col);
        return;
    }
    // The pass below goes up to `lastRow`, so the table has to reach that far first.
    if (std::size_t(r.lastRow) > d.rows.size()) d.rows.resize(std::size_t(r.lastRow));
    // One pass over the rows, in the order of the cells, so that the formats are made in the
    // same order whichever rows are packed.
    d.rows.edit(std::size_t(r.firstRow - 1), std::size_t(r.lastRow), [&](size_t, RowData& rd) {
        if (range.isWholeRows()) {
            // A row without a format of its own starts from style 0, and from then on counts as
            // formatted, so that style() finds the new format for its absent cells.
            rd.style = convert(rd.customFormat ? rd.style : 0);
            rd.customFormat = true;
            for (auto& c : rd.cells) c.style = convert(c.style);
            return;
        }
        for (int col = r.firstColumn; col <= r.lastColumn; ++col) {
            // An absent cell starts from the style it has been showing, from its row or else its
            // column. Otherwise a border put on a cell in a yellow column would lose the yellow.
            StyleId from = 0;
            if (const detail::CellData* c = rd.find(col))
                from = c->style;
            else if (rd.customFormat)
                from = rd.style;
            else if (const detail::ColumnData* cd = d.columns.find(col))
                from = cd->style;
            // at() gives the cell a place in the row when it has none, so the old style has to be
            // worked out before this.
            rd.at(col).style = convert(from);
        }
    });
}

}  // namespace

// Calls `change` once for each distinct style in the range, not once per cell: a thousand cells in
// three styles take three calls. The result must therefore depend on the given format alone.
// `change` runs during the pass over the rows and should not touch the sheet.
void Worksheet::updateFormat(const Range& range, const std::function<void(CellFormat&)>& change) {
    auto& book = *d_->book;
    std::map<StyleId, StyleId> done;
    convertStyles(*this, range, [&](StyleId from) {
        auto it = done.find(from);
        if (it != done.end()) return it->second;
        // A copy, because the format in the table is shared by every cell with that style; the
        // changed one is added as a format of its own.
        CellFormat f = book.format(from);
        change(f);
        return done[from] = book.addFormat(f);
    });
}

void Worksheet::setNumberFormat(const Range& range, const std::string& code) {
    static const std::string general = "General";
    // An empty code means "General". Both choices outlive the call below, so a reference is
    // enough.
    const std::string& given = code.empty() ? general : code;
    auto& styles = d_->book->data().styles;
    convertStyles(*this, range, [&](StyleId from) { return styles.withNumberFormat(from, given); });
}

// Each edge becomes one or two narrower ranges in which a single side of the border is set; the
// other sides and the rest of the format stay. Cells outside the range are not changed, even where
// they share the line.
void Worksheet::setBorder(const Range& range, Edge edge, const BorderEdge& line) {
    const Range r = range;
    auto apply = [&](const Range& part, auto setter) { updateFormat(part, [&](CellFormat& f) { setter(f.border); }); };
    switch (edge) {
    case Edge::Left: apply({r.firstRow, r.firstColumn, r.lastRow, r.firstColumn}, [&](Border& b) { b.left = line; }); break;
    case Edge::Right: apply({r.firstRow, r.lastColumn, r.lastRow, r.lastColumn}, [&](Border& b) { b.right = line; }); break;
    case Edge::Top: apply({r.firstRow, r.firstColumn, r.firstRow, r.lastColumn}, [&](Border& b) { b.top = line; }); break;
    case Edge::Bottom: apply({r.lastRow, r.firstColumn, r.lastRow, r.lastColumn}, [&](Border& b) { b.bottom = line; }); break;
    case Edge::InsideVertical:
        // An inner line is stored on both cells it parts. For B2:D4 the right side is set in
        // columns B and C and the left side in C and D. A single column has no inner line.
        if (r.columnCount() > 1) {
            apply({r.firstRow, r.firstColumn, r.lastRow, r.lastColumn - 1}, [&](Border& b) { b.right = line; });
            apply({r.firstRow, r.firstColumn + 1, r.lastRow, r.lastColumn}, [&](Border& b) { b.left = line; });
        }
        break;
    case Edge::InsideHorizontal:
        if (r.rowCount() > 1) {
            apply({r.firstRow, r.firstColumn, r.lastRow - 1, r.lastColumn}, [&](Border& b) { b.bottom = line; });
            apply({r.firstRow + 1, r.firstColumn, r.lastRow, r.lastColumn}, [&](Border& b) { b.top = line; });
        }
        break;
    case Edge::All:
        apply(r, [&](Border& b) { b.left = b.right = b.top = b.bottom = line; });
        break;
    }
}

// --- geometry ----------------------------------------------------------------------------

std::optional<Range> Worksheet::usedRange() const {
    std::optional<Range> used;
    auto add = [&](int row, int col) {
        if (!used) used = Range::cell(row, col);
        used->firstRow = std::min(used->firstRow, row);
        used->lastRow = std::max(used->lastRow, row);
        used->firstColumn = std::min(used->firstColumn, col);
        used->lastColumn = std::max(used->lastColumn, col);
    };
    const auto cells = d_->rows.extent();
    // An extent without cells has its first row after its last. Its rows count from 0 and are
    // raised by one here, while its columns are used as they are.
    if (cells.firstRow <= cells.lastRow) {
        add(int(cells.firstRow + 1), cells.firstColumn);
        add(int(cells.lastRow + 1), cells.lastColumn);
    }
    for (const auto& m : d_->merges) {
        add(m.firstRow, m.firstColumn);
        add(m.lastRow, m.lastColumn);
    }
    return used;
}

int Worksheet::lastRow() const {
    auto used = usedRange();
    return used ? used->lastRow : 0;
}

double Worksheet::rowHeight(int row) const {
    const auto* r = data().row(row);
    if (r && r->hidden) return 0;
    // A negative height means that none was set, so the sheet's default applies.
    return r && r->height >= 0 ? r->height : d_->defaultRowHeight;
}

// Zero or less hides the row but keeps its stored height, which returns when the row is shown
// again. A positive height shows the row, is capped at 409 points and ends automatic sizing.
void Worksheet::setRowHeight(int row, double points) {
    auto& r = d_->rowForWriting(row);
    if (points <= 0) {
        r.hidden = true;
        return;
    }
    r.hidden = false;
    r.height = std::min(points, 409.0);
    r.autoHeight = false;
}

bool Worksheet::isRowHidden(int row) const {
    const auto* r = data().row(row);
    return r && r->hidden;
}

void Worksheet::setRowHidden(int row, bool hidden) {
    d_->rowForWriting(row).hidden = hidden;
}

// A hidden column has width 0 whatever width it stores. A negative stored width means none was set
// and gives the default.
double Worksheet::columnWidth(int column) const {
    if (const auto* c = d_->columns.find(column)) {
        if (c->hidden) return 0;
        if (c->width >= 0) return c->width;
    }
    return defaultColumnWidth();
}

void Worksheet::setColumnWidth(int column, double width) {
    if (column < 1 || column > kMaxColumns)
        throw core::Error(core::ErrorCategory::Input, "Column number out of range: " + std::to_string(column));
    auto& c = d_->columns.at(column);
    // Hiding leaves the stored width alone, so setColumnHidden(column, false) brings it back.
    // Widths above 255 are cut to 255.
    if (width <= 0) {
        c.hidden = true;
        return;
    }
    c.hidden = false;
    c.width = std::min(width, 255.0);
}

bool Worksheet::isColumnHidden(int column) const {
    const auto* c = d_->columns.find(column);
    return c && c->hidden;
}

void Worksheet::setColumnHidden(int column, bool hidden) {
    d_->columns.at(column).hidden = hidden;
}

int Worksheet::rowOutlineLevel(int row) const {
    const auto* r = data().row(row);
    return r ? r->outlineLevel : 0;
}

void Worksheet::setRowOutlineLevel(int row, int level) {
    // Outline levels run from 0, no group, to 7; others are clamped, so 9 becomes 7 and -1 becomes
    // 0.
    d_->rowForWriting(row).outlineLevel = std::uint8_t(std::clamp(level, 0, 7));
}

int Worksheet::columnOutlineLevel(int column) const {
    const auto* c = d_->columns.find(column);
    return c ? c->outlineLevel : 0;
}

void Worksheet::setColumnOutlineLevel(int column, int level) {
    if (column < 1 || column > kMaxColumns)
        throw core::Error(core::ErrorCategory::Input, "Column number out of range: " + std::to_string(column));
    d_->columns.at(column).outlineLevel = std::uint8_t(std::clamp(level, 0, 7));
}
double Worksheet::defaultRowHeight() const { return d_->defaultRowHeight; }
// A negative stored value means that the sheet names no default width, and 8.43 is used.
double Worksheet::defaultColumnWidth() const { return d_->defaultColumnWidth >= 0 ? d_->defaultColumnWidth : 8.43; }
void Worksheet::setDefaultColumnWidth(double width) { d_->defaultColumnWidth = width; }

// --- merges ------------------------------------------------------------------------------

void Worksheet::merge(const Range& range) {
    if (range.isSingleCell()) return;
    std::vector<Range> kept;
    for (const auto& m : d_->merges) {
        // Tested before the overlap, since a merge inside the range also intersects it and would
        // throw.
        if (range.contains(m)) continue;
        if (m.intersects(range))
            throw core::Error(core::ErrorCategory::Input,
                              "Cannot merge " + range.toString() + ": it overlaps the merged cells " + m.toString());
        kept.push_back(m);
    }
    kept.push_back(range);
    d_->merges = std::move(kept);
}

// A merge that the range touches in even one cell is removed as a whole.
void Worksheet::unmerge(const Range& range) {
    std::erase_if(d_->merges, [&](const Range& m) { return m.intersects(range); });
}

// The first hit is enough, as merge() lets no two areas overlap.
std::optional<Range> Worksheet::mergeAt(int row, int column) const {
    for (const auto& m : d_->merges)
        if (m.contains(row, column)) return m;
    return std::nullopt;
}

Range Worksheet::mergeArea(int row, int column) const {
    auto m = mergeAt(row, column);
    return m ? *m : Range::cell(row, column);
}

const std::vector<Range>& Worksheet::merges() const { return d_->merges; }

// --- printing ----------------------------------------------------------------------------

PageSetup& Worksheet::pageSetup() { return d_->pageSetup; }
const PageSetup& Worksheet::pageSetup() const { return d_->pageSetup; }
HeaderFooter& Worksheet::headerFooter() { return d_->headerFooter; }
const HeaderFooter& Worksheet::headerFooter() const { return d_->headerFooter; }
const std::vector<int>& Worksheet::rowBreaks() const { return d_->rowBreaks; }
const std::vector<int>& Worksheet::columnBreaks() const { return d_->columnBreaks; }

void Worksheet::addRowBreak(int beforeRow) {
    // A break stands before its row, so row 1 can have none; numbers outside 2 to kMaxRows are
    // ignored without an error.
    if (beforeRow < 2 || beforeRow > kMaxRows) return;
    auto& b = d_->rowBreaks;
    // Keeps the list sorted and free of duplicates: adding 20 to 10, 30 gives 10, 20, 30, and
    // adding it again changes nothing. The search relies on that order.
    auto it = std::lower_bound(b.begin(), b.end(), beforeRow);
    if (it == b.end() || *it != beforeRow) b.insert(it, beforeRow);
}

void Worksheet::removeRowBreak(int beforeRow) { std::erase(d_->rowBreaks, beforeRow); }

void Worksheet::addColumnBreak(int beforeColumn) {
    // As for rows: no break can stand before column 1, and the list stays sorted with each column
    // in it once.
    if (beforeColumn < 2 || beforeColumn > kMaxColumns) return;
    auto& b = d_->columnBreaks;
    auto it = std::lower_bound(b.begin(), b.end(), beforeColumn);
    if (it == b.end() || *it != beforeColumn) b.insert(it, beforeColumn);
}

}  // namespace sheet
