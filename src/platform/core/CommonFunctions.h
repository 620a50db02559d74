#pragma once

#include "core/core_export.h"
#include "core/Error.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace core {

struct FormatSettings;
class DateTime;
class Variant;

// Small services that every module shares: the user break, checks, text conditions, loosely
// written numbers and dates, and the key filter of amount edits.

// The user break with the translated message "execution aborted".
class CORE_EXPORT ETerminated : public UserBreak {
public:
    ETerminated();
};

// Throws core::UserBreak ("user break").
[[noreturn]] CORE_EXPORT void RaiseUserBreak();
inline bool IsUserBreak(const std::exception& e) noexcept { return isUserBreak(e); }
// Throws core::Error (Internal) with `message` when `pointer` is null.
CORE_EXPORT void CheckAssigned(const void* pointer, const std::string& message);

// True when the text has a character outside ASCII (Cyrillic, "№" ...).
CORE_EXPORT bool HasHighChars(std::string_view text);
// "A AND B"; only B when A is blank.
CORE_EXPORT std::string AddAndCondition(std::string_view a, std::string_view b);
// Keeps blanks, "(", ")", ",", "-", "_", "№", digits and Latin and Russian letters (Ё/ё are
// dropped, as the system always did), turns "[" and "]" into "(" and ")", drops the rest.
CORE_EXPORT std::string CleanName(std::string_view text);
// "<prefix><prefixDivider><number><suffixDivider><suffix>"; an empty prefix or suffix takes
// its divider with it.
CORE_EXPORT std::string MakeDocNumber(std::string_view prefix, std::string_view prefixDivider,
                                      std::string_view number, std::string_view suffix,
                                      std::string_view suffixDivider);
// "Счёт № 15 от 05.01.2024": the name and a blank unless the name is blank, then "№ <number>
// от <date>" (the date in the short date format, nothing for null) when the number is not
// blank, else `defaultText`.
CORE_EXPORT std::string DocumentCaption(std::string_view name, std::string_view number,
                                        const Variant& date, std::string_view defaultText,
                                        const FormatSettings& fs);

// A number typed loosely: every character but "-" and the digits stands for the decimal
// separator ("12.5", "12,5", "12/5" are all 12.5). Empty text: 0. Throws core::Error (Input)
// for text that is still no number.
CORE_EXPORT double TextToFloat(std::string_view text, const FormatSettings& fs);
// A date-time typed loosely: before the first blank every non-digit is a date separator,
// after the last blank every non-digit a time separator ("5/1/2024 14.07"). Empty text: 0.
// Throws core::Error (Input) for text that is no date; core::InternalError for a text that
// ends with a blank.
CORE_EXPORT DateTime TextToDateTime(std::string_view text, const FormatSettings& fs);

// The state of an edit: its text and the selection, in characters.
struct EditState {
    std::string text;
    std::size_t selStart = 0;
    std::size_t selLength = 0;
    bool operator==(const EditState&) const = default;
};

// The key filter of amount edits. Accepts digits, the decimal and the thousands separator,
// a minus sign at the start of a text that has none, and backspace (U+0008), when the text they
// would make has at most `maxDecimals` decimals (any number when negative) and is empty or a number
// that `validator` (when given) accepts. Returns the new state, or nullopt when the key is refused
// (the edit then beeps).
CORE_EXPORT std::optional<EditState> NumericEditKeyPress(
    const EditState& edit, char32_t key, const FormatSettings& fs,
    const std::function<bool(double)>& validator = {}, int maxDecimals = 2);
// The text of an amount edit after editing: "0.00" form; text that is no number gives 0.
CORE_EXPORT std::string FormatAmountEdit(std::string_view text, const FormatSettings& fs);
// The same for whole numbers: "0" form.
CORE_EXPORT std::string FormatIntegerEdit(std::string_view text, const FormatSettings& fs);

}  // namespace core
