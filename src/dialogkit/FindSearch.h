#pragma once

#include "core/Variant.h"

#include <functional>
#include <optional>
#include <string>

namespace data {
class DataSet;
class Field;
}  // namespace data

namespace dialogkit {

// The options of a search, as bits (the find window's four check boxes).
enum FindOption : unsigned {
    foInversion = 1,
    foFormatedValue = 2,
    foCaseSensetive = 4,
    foTrimSpace = 8,
};

// 0 the whole value, 1 the beginning of the value, 2 any part of it.
enum FindMatch : int { fmFull = 0, fmBeginning = 1, fmAnyPart = 2 };

// 1 from the top, 2 down from the current record, 3 up from it.
enum FindDirection : int { fdFirst = 1, fdDown = 2, fdUp = 3 };

enum class SearchWay { Locate, Scan };

// What the user asks for: the field searched, the text typed, how it must match.
struct FindRequest {
    data::Field* field = nullptr;
    std::string text;
    int match = fmAnyPart;
    unsigned options = foFormatedValue;
};

// A get-text handler aside, a number or date with a display format, or a Boolean with display
// values, shows other text than it keeps.
bool HasDisplayFormat(const data::Field& field);

// "ДА", "yes", "On" ... true; "нет", "OFF" ... false; any other text nothing.
std::optional<bool> IsBooleanWord(const std::string& text);

// The text typed turned into a value of the field's type (null for an empty text); nothing when
// the text cannot be such a value (the window then only beeps).
std::optional<core::Variant> BuildSearchValue(const FindRequest& request);

// Trimmed with foTrimSpace, upper-cased unless foCaseSensetive.
std::string NormaliseText(const std::string& text, unsigned options);
// The field's shown (foFormatedValue) or stored text of the current record, normalised.
std::string FieldText(const data::Field& field, unsigned options);

// Whether `record` matches `search` by the match type, both already normalised.
bool TextMatches(const std::string& record, const std::string& search, int match);
// Where the match starts inside `record` (0 for the full and beginning matches), -1 for none.
int MatchOffset(const std::string& record, const std::string& search, int match);

SearchWay ChooseSearchWay(const FindRequest& request, int direction);

// Runs the search on the field's dataset with a value of BuildSearchValue and moves the cursor
// to the record found; the cursor stays where a scan stopped on failure. Locating down or up
// is not possible on a dataset: `onDirectedLocate` is told and the search fails.
bool RunSearch(const FindRequest& request, int direction, const core::Variant& value,
               const std::function<void()>& onDirectedLocate);

}  // namespace dialogkit
