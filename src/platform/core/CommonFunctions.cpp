/*
 * Gathers small helpers for checks, user breaks, document names and captions, and loosely typed
 * numbers and dates. The loose readers rewrite separators to those of the caller's FormatSettings
 * and leave the parsing to the general conversions. For amount edits, the key filter judges the
 * text a keystroke would make, and the formatters turn the typed text into its final form; both
 * read numbers through the same helper.
 */
#include "core/CommonFunctions.h"

#include "core/DateTime.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Texts.h"
#include "core/TextUtils.h"
#include "core/Variant.h"

namespace core {
namespace {

char32_t firstCodePoint(std::string_view text) {
    const std::u32string cps = toCodePoints(text);
    return cps.empty() ? U'\0' : cps[0];
}

// Accepts a number that starts with the decimal separator by putting a zero in front, so ".5" is
// read as "0.5". Text that is no number gives nullopt, which callers turn into a refusal or a
// zero.
std::optional<double> looseNumber(std::string_view text, const FormatSettings& fs) {
    std::string t = trim(text);
    if (t.rfind(fs.decimalSeparator, 0) == 0) t = "0" + t;
    return TryStrToFloat(t, fs);
}

}  // namespace

ETerminated::ETerminated() : UserBreak(Texts::text(textid::kExecutionIsAbort)) {}

void RaiseUserBreak() { throw UserBreak(); }

void CheckAssigned(const void* pointer, const std::string& message) {
    if (!pointer) throw Error(ErrorCategory::Internal, message);
}

bool HasHighChars(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 128) return true;
    return false;
}

// Neither side is put in brackets, so a condition containing OR must bring its own.
std::string AddAndCondition(std::string_view a, std::string_view b) {
    if (trim(a).empty()) return std::string(b);
    return std::string(a) + " AND " + std::string(b);
}

std::string CleanName(std::string_view text) {
    std::u32string out;
    for (char32_t c : toCodePoints(text)) {
        // The brackets are swapped before the filter, which keeps only round ones. Dots are
        // dropped too: "Акт [2].doc" becomes "Акт (2)doc". The result may be empty.
        if (c == U'[') c = U'(';
        if (c == U']') c = U')';
        const bool keep = c == U' ' || c == U'(' || c == U')' || c == U',' || c == U'-' ||
                          c == U'_' || c == U'№' || (c >= U'0' && c <= U'9') ||
                          (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
                          (c >= U'А' && c <= U'я');
        if (keep) out += c;
    }
    return fromCodePoints(out);
}

std::string MakeDocNumber(std::string_view prefix, std::string_view prefixDivider,
                          std::string_view number, std::string_view suffix,
                          std::string_view suffixDivider) {
    std::string out;
    if (!prefix.empty()) out += std::string(prefix) + std::string(prefixDivider);
    out += number;
    if (!suffix.empty()) out += std::string(suffixDivider) + std::string(suffix);
    return out;
}

std::string DocumentCaption(std::string_view name, std::string_view number, const Variant& date,
                            std::string_view defaultText, const FormatSettings& fs) {
    std::string out;
    if (!trim(name).empty()) out += std::string(name) + " ";
    if (trim(number).empty()) return out + std::string(defaultText);
    out += "№ " + std::string(number) + " от ";
    if (!date.isNull()) out += FormatDateTime(fs.shortDateFormat, date.toDateTime(fs), fs);
    return out;
}

double TextToFloat(std::string_view text, const FormatSettings& fs) {
    if (text.empty()) return 0.0;
    std::string t;
    // A blank counts as a separator as well, so "12 5" reads as 12.5.
    for (char32_t c : toCodePoints(text))
        t += (c == U'-' || (c >= U'0' && c <= U'9')) ? fromCodePoint(c) : fs.decimalSeparator;
    return StrToFloat(t, fs);
}

DateTime TextToDateTime(std::string_view text, const FormatSettings& fs) {
    if (text.empty()) return DateTime();
    const std::size_t first = text.find(' ');
    const std::size_t last = text.rfind(' ');
    // A closing blank would leave the time part empty, so it is refused before the text is split.
    if (last != std::string_view::npos && last + 1 == text.size())
        throw InternalError("uComFunctions.TextToDateTime", "no time after the last blank");
    auto separate = [](std::string_view part, const std::string& separator) {
        std::string out;
        for (char32_t c : toCodePoints(part))
            out += (c >= U'0' && c <= U'9') ? fromCodePoint(c) : separator;
        return out;
    };
    std::string t;
    if (first == std::string_view::npos) {
        t = separate(text, fs.dateSeparator);
    } else {
        // The stretch from the first to the last blank is copied unchanged. With "." and ":" as
        // separators, "5/1/2024 14.07" becomes "5.1.2024 14:07".
        t = separate(text.substr(0, first), fs.dateSeparator) +
            std::string(text.substr(first, last + 1 - first)) +
            separate(text.substr(last + 1), fs.timeSeparator);
    }
    return Variant(t).toDateTime(fs);
}

std::optional<EditState> NumericEditKeyPress(const EditState& edit, char32_t key,
                                             const FormatSettings& fs,
                                             const std::function<bool(double)>& validator,
                                             int maxDecimals) {
    const char32_t decimal = firstCodePoint(fs.decimalSeparator);
    // An empty thousands separator yields 0, and the check below then matches no key against it.
    const char32_t thousands = firstCodePoint(fs.thousandSeparator);
    const bool backspace = key == U'\b';
    const bool minus = key == U'-';
    if (!(backspace || minus || (key >= U'0' && key <= U'9') || key == decimal ||
          (thousands && key == thousands)))
        return std::nullopt;

    // The selection counts characters, so the edit is done on code points and not on UTF-8 bytes.
    // Clamping the start first keeps the subtraction for the length from wrapping below zero.
    std::u32string text = toCodePoints(edit.text);
    std::size_t start = std::min(edit.selStart, text.size());
    const std::size_t length = std::min(edit.selLength, text.size() - start);
    // A negative amount is written with one minus sign in front; dropping the sign would turn
    // the amount typed into another one.
    if (minus) {
        // The sign is looked for in what remains after the selection is removed, so typing "-"
        // over a fully selected "-5" is accepted.
        std::u32string rest = text;
        rest.erase(start, length);
        if (start != 0 || rest.find(U'-') != std::u32string::npos) return std::nullopt;
    }
    // A selection is replaced by the key, or just removed by backspace. Without one, backspace
    // takes the character before the caret, and at the start it leaves the text as it is.
    if (length > 0) {
        text.erase(start, length);
        if (!backspace) text.insert(start++, 1, key);
    } else if (backspace) {
        if (start > 0) text.erase(--start, 1);
    } else {
        text.insert(start++, 1, key);
    }

    // Decimals are counted in the resulting text, not at the caret: with a limit of 2, "12.34"
    // refuses another digit at the end but can still take one before the point.
    const std::size_t point = text.find(decimal);
    if (maxDecimals >= 0 && point != std::u32string::npos &&
        text.size() - point - 1 > std::size_t(maxDecimals))
        return std::nullopt;
    const std::string candidate = fromCodePoints(text);
    // Empty text and a lone "-" are steps on the way to a number, so they pass without asking the
    // validator.
    if (!trim(candidate).empty() && candidate != "-") {
        const auto value = looseNumber(candidate, fs);
        if (!value || (validator && !validator(*value))) return std::nullopt;
    }
    return EditState{candidate, start, 0};
}

std::string FormatAmountEdit(std::string_view text, const FormatSettings& fs) {
    return FormatFloat("0.00", looseNumber(text, fs).value_or(0.0), fs);
}

std::string FormatIntegerEdit(std::string_view text, const FormatSettings& fs) {
    return FormatFloat("0", looseNumber(text, fs).value_or(0.0), fs);
}

}  // namespace core
