#pragma once

#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "textbank/NamedText.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The value rules that the goods-check load and the refused-checks editors share.
namespace goodsintake {

// The first LF and the first CR go; then the first "." (or, without one, the first ",")
// becomes the profile's decimal separator.
std::string NormalizeNumber(std::string_view text, const core::FormatSettings& fs);
// The number of a text after NormalizeNumber; nullopt when the profile does not read one.
std::optional<double> numberOf(std::string_view text, const core::FormatSettings& fs);
// A date and an optional time as the profile writes them: the day, month and year in the order
// of its short date format, separated by its date separator (a two-digit year within its
// century window), then a blank and hours, minutes and optional seconds separated by its time
// separator. Nullopt for anything else or an impossible date.
std::optional<core::DateTime> localeDateTime(std::string_view text, const core::FormatSettings& fs);
// The largest magnitudes the goods transactions' columns hold: a price (18 digits, 4 after the
// point), a quantity (3 after it) and a sum (2 after it).
constexpr double kMaxPrice = 1e14;
constexpr double kMaxCount = 1e15;
constexpr double kMaxSum = 1e16;
// Whether a number (none counts as within) is finite and smaller in magnitude than `limit`.
bool withinColumn(const std::optional<double>& value, double limit);
// Whether a quantity (none counts as not zero) is zero as its column keeps it, to the
// thousandth: a line of nothing, or of less than the column can hold ("1e-400").
bool zeroCount(const std::optional<double>& value);

// The first `count` characters.
std::string firstChars(std::string_view text, std::size_t count);
// Whether the text has more than `count` characters.
bool longerThan(std::string_view text, std::size_t count);

// A refused head's values: ID, OBJTYPE, OBJCODE, DATETIME, CHECKNUM, DESKNUM, PAYCODE, CURRCODE,
// PAYNAME, CURRABBR, TOTSUM, TOTBASE, TOTRUBL, PAYCARD, CASHRATE.
using RefusedHead = std::array<std::string, 15>;
// A refused goods line's values: ID, BCODE, GDSCODE, ARTIC, PRODTYPE, PRODCODE, GDSNAME, PRICE,
// QNTY.
using RefusedLine = std::array<std::string, 9>;

// The reasons the head editor finds in the (trimmed) values, each followed by ";", empty when
// none. `cardNumberFirst`: the card is tested for a number before its length (as on OK; on
// leaving an edit the length comes first).
std::string refusedHeadReasons(const RefusedHead& head, const core::FormatSettings& fs,
                               bool cardNumberFirst);
// The reasons of a refused goods line: the line editor's (`editor`: also an empty ID and a goods
// code that is not a number), or the revalidation's after its head was edited.
std::string refusedLineReasons(const RefusedLine& line, const core::FormatSettings& fs,
                               bool editor);

// Appends the text of `reason` and its separator (";") to `reasons`.
void addReason(std::string& reasons, const textbank::NamedText& reason);

}  // namespace goodsintake
