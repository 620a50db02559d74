#pragma once

#include "sheet/sheet_export.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace core {
struct FormatSettings;
class Variant;
enum class VariantType;
}  // namespace core

namespace sheet {

// Names of spreadsheet functions in a user-interface language, by their English names. The
// built-in Russian table covers the functions report templates use; a file in the format of
// ExlFunc_names.ini ("[1049]" then "SUM=СУММ" lines) adds to it or overrides it.
//
//   auto names = sheet::FunctionNames::russian();
//   names.loadIni("/opt/tess/ExlFunc_names.ini", "1049");
class SHEET_EXPORT FunctionNames {
public:
    static const FunctionNames& russian();
    static const FunctionNames& english();  // no translation

    void add(const std::string& english, const std::string& local);
    // Reads the key=value lines of `section` (keys and values trimmed, ";" comment lines and a
    // UTF-8 byte-order mark skipped). A missing file or section adds nothing; an unreadable
    // file throws core::Error (File).
    void loadIni(const std::string& path, const std::string& section);

    // Case-insensitive (Cyrillic included); nullopt when the name is not in the table.
    std::optional<std::string> toEnglish(std::string_view local) const;
    std::optional<std::string> toLocal(std::string_view english) const;
    const std::string& localTrue() const { return localTrue_; }
    const std::string& localFalse() const { return localFalse_; }

private:
    std::map<std::string, std::string> toEnglish_;  // upper-cased local name -> English
    std::map<std::string, std::string> toLocal_;    // upper-cased English name -> local
    std::string localTrue_ = "TRUE", localFalse_ = "FALSE";
};

// What a typed text becomes in a cell.
struct SHEET_EXPORT TypedInput {
    enum class Kind { Empty, Number, Boolean, Formula, Text };
    Kind kind = Kind::Empty;
    double number = 0;        // Number (dates and times as serials), Boolean as 0/1
    std::string text;         // Text; Formula in English without "="
    std::string numberFormat; // for dates, times and percentages: the format the cell gets
                              // when it has none of its own; empty otherwise
};

// Types a cell text as the spreadsheet program does with input in the user's language under
// the locale profile `fs`: "12,5" and "1 234,5" (ru-RU) are numbers, "5%" is 0.05, "01.02.2005"
// and "01.02.2005 10:30" are dates, "10:30" a time, "ИСТИНА"/"TRUE" Booleans, "=..." a formula
// whose local function names, list separator (";" in ru-RU) and decimal commas are turned into
// the English form the package stores; "'12" is the text "12"; a number with more than 15
// significant digits (a card number), which a cell could not keep exactly, stays text;
// anything else is text.
// Throws core::Error (Format) when a formula does not parse.
SHEET_EXPORT TypedInput typeLocalInput(std::string_view text, const core::FormatSettings& fs,
                                       const FunctionNames& names);

// What a value becomes in a cell of a sheet typed under `fs`, decided from the value itself, not
// from a text of it: a number (Integer, Float, Currency) as the cell keeps it (15 significant
// digits), a Boolean, a date (DateTime) as its serial to the second with, in `numberFormat`, the
// format a cell without one of its own gets (`fs`'s short date format, " h:mm:ss" added when
// the value has a time), or a text that reads as nothing else (Kind::Text: the value's own
// text, unchanged). Kind::Empty when only typing the value's text under `fs` can tell (null,
// numbers beyond 15 digits or in exponent form, dates before 1900, texts that may read as
// numbers, dates, formulas or Booleans). Where typing the value's text under `fs` decides, it
// gives the same.
struct SHEET_EXPORT QuickTyped {
    TypedInput::Kind kind = TypedInput::Kind::Empty;
    double number = 0;         // Number (dates as serials), and Boolean as 0/1
    std::string numberFormat;  // dates only
};
SHEET_EXPORT QuickTyped typeLocalValue(const core::Variant& value, const core::FormatSettings& fs,
                                       const FunctionNames& names);
// The same for a value of `type` given by its parts, as a dataset reads it in place: `integer`
// (Integer; Currency in ten-thousandths), `real` (Float; DateTime as its serial), `boolean`,
// `text` (Text).
SHEET_EXPORT QuickTyped typeLocalValue(core::VariantType type, std::int64_t integer, double real,
                                       bool boolean, std::string_view text,
                                       const core::FormatSettings& fs, const FunctionNames& names);

// The English form of a local formula (without "="); throws core::Error (Format) when it does
// not parse.
SHEET_EXPORT std::string localFormulaToEnglish(std::string_view formula, const core::FormatSettings& fs,
                                               const FunctionNames& names);

}  // namespace sheet
