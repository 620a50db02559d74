/*
 * Finds a record by the text typed for one field. BuildSearchValue first turns the text into a
 * value; RunSearch then takes that value and either lets the dataset locate it or compares the
 * rows one by one, as ChooseSearchWay decides. In a scan the record's text and the search text
 * pass through the same NormaliseText options before MatchOffset compares them, so both sides must
 * be treated alike. The dataset's cursor and its bof and eof marks carry the state from one search
 * to the next.
 */
#include "dialogkit/FindSearch.h"

#include "framework/RowMarks.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "data/Field.h"

#include <algorithm>
#include <array>

namespace dialogkit {
namespace {

using data::FieldType;

bool isFloatField(const data::Field& f) {
    return f.type() == FieldType::Float || f.type() == FieldType::Currency;
}

// The two texts a Boolean field shows: "Да;Нет" (the part after ";" is the false text).
std::pair<std::string, std::string> booleanTexts(const data::Field& field) {
    // Without a ";" the whole format is the true text and the false text is empty; each text is
    // cut at 255 bytes.
    const std::string& values = field.displayFormat();
    const auto semi = values.find(';');
    if (semi == std::string::npos) return {values.substr(0, 255), {}};
    return {values.substr(0, semi), values.substr(semi + 1, 255)};
}

std::optional<bool> ParseBooleanText(const std::string& text, const data::Field& field) {
    // Once a field has its own two texts, only these count and words such as "yes" are no longer
    // understood.
    if (field.type() == FieldType::Boolean && !field.displayFormat().empty()) {
        const auto [yes, no] = booleanTexts(field);
        if (core::sameText(text, no)) return false;
        if (core::sameText(text, yes)) return true;
        return std::nullopt;
    }
    return IsBooleanWord(text);
}

// "+" / "1" marked, "-" / "0" unmarked, else a Boolean word; the value in the mark field's kind.
std::optional<core::Variant> ParseMarkText(const std::string& typed, const data::Field& field) {
    const std::string text = core::trim(typed);
    std::optional<bool> marked;
    if (text == "+" || text == "1") marked = true;
    else if (text == "-" || text == "0") marked = false;
    else marked = IsBooleanWord(text);
    if (!marked) return std::nullopt;
    // The same mark is kept differently by the kind of field: "+" or "-" in a string, 1 or 0 in a
    // number, true or false in a Boolean. A field of another kind gives nothing, and the caller
    // goes on with the ordinary rules.
    if (field.isString()) return core::Variant(*marked ? "+" : "-");
    if (field.isNumeric()) return core::Variant(std::int64_t(*marked ? 1 : 0));
    if (field.type() == FieldType::Boolean) return core::Variant(*marked);
    return std::nullopt;
}

// Accepts text that is no number by itself but can be a piece of a written one, such as "-" at the
// beginning, or "E" and the decimal separator anywhere inside. It stays text, to be compared by
// characters; a full match has no use for a piece.
std::optional<core::Variant> PartialNumberText(const std::string& text, int match,
                                               const core::FormatSettings& fs) {
    if (match == fmFull) return std::nullopt;
    const bool sign = text == "+" || text == "-";
    if (text.size() == 1 && (sign || (match == fmAnyPart && (text == "E" || text == "e"))))
        return core::Variant(text);
    if (match == fmAnyPart && text == fs.decimalSeparator) return core::Variant(text);
    if (text.size() == 2 && (text[0] == '+' || text[0] == '-') && (text[1] == 'E' || text[1] == 'e'))
        return core::Variant(text);
    return std::nullopt;
}

std::optional<core::Variant> PartialDateText(const std::string& text, int match,
                                             const core::FormatSettings& fs) {
    if (match == fmFull) return std::nullopt;
    // A written date does not begin with a separator, so ".05" can match inside a value but not at
    // its beginning.
    if (match == fmBeginning && (text.starts_with(fs.dateSeparator) ||
                                 text.starts_with(fs.timeSeparator)))
        return std::nullopt;
    // Walks over digits and separators and gives up at the first other character: "12.05" passes
    // where "." is the date separator, "12a" does not. Separators are skipped by their own length,
    // as they may be longer than one byte.
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] >= '0' && text[i] <= '9') {
            ++i;
        } else if (text.compare(i, fs.dateSeparator.size(), fs.dateSeparator) == 0) {
            i += fs.dateSeparator.size();
        } else if (text.compare(i, fs.timeSeparator.size(), fs.timeSeparator) == 0) {
            i += fs.timeSeparator.size();
        } else {
            return std::nullopt;
        }
    }
    return core::Variant(text);
}

template <class Convert>
std::optional<core::Variant> converted(const std::string& text, Convert convert) {
    // A core::Error from the conversion means "not such a value"; any other exception goes on to
    // the caller.
    try {
        return core::Variant(convert(core::Variant(text)));
    } catch (const core::Error&) {
        return std::nullopt;
    }
}

}  // namespace

bool HasDisplayFormat(const data::Field& field) {
    if (field.displayFormat().empty()) return false;
    return field.isNumeric() || field.type() == FieldType::DateTime ||
           field.type() == FieldType::Boolean;
}

std::optional<bool> IsBooleanWord(const std::string& text) {
    static const std::array<const char*, 7> yes = {"TRUE", "YES", "Y", "ДА", "ИСТИНА", "ВКЛ", "ON"};
    static const std::array<const char*, 7> no = {"FALSE", "NO", "N", "НЕТ", "ЛОЖЬ", "ВЫКЛ", "OFF"};
    // Blanks around the word do not count, whatever the search options say.
    const std::string word = core::trim(text);
    for (const char* w : yes)
        if (core::sameText(word, w)) return true;
    for (const char* w : no)
        if (core::sameText(word, w)) return false;
    return std::nullopt;
}

// Tries the most specific reading first: mark words, empty text, shown text, then the field's own
// type with its partial forms. The field must be set, since its dataset supplies the format
// settings.
std::optional<core::Variant> BuildSearchValue(const FindRequest& request) {
    const data::Field& field = *request.field;
    const core::FormatSettings& fs = field.dataSet().formatSettings();
    if (core::sameText(field.name(), framework::kRCheckField))
        if (auto mark = ParseMarkText(request.text, field)) return mark;
    // Text that was empty from the start gives a null value, while text that only became empty by
    // trimming gives an empty text; the order of the two tests keeps them apart.
    if (request.text.empty()) return core::Variant();
    const std::string text =
        (request.options & foTrimSpace) ? core::trim(request.text) : request.text;
    if (text.empty()) return core::Variant(text);
    if (HasDisplayFormat(field) && (request.options & foFormatedValue)) {
        if (field.type() == FieldType::Boolean)
            if (auto b = ParseBooleanText(text, field)) return core::Variant(*b);
        // What is shown need not convert back to the stored type, so a formatted search goes by
        // the text as typed.
        return core::Variant(text);
    }
    // A match inside the value must keep the characters typed: "05" converted to 5 would lose its
    // zero. The conversion then only proves that the text is a number or date, and the text itself
    // is returned.
    const bool exact = request.match != fmAnyPart;
    const core::Variant asText(text);
    if (isFloatField(field))
        if (auto v = converted(text, [&](const core::Variant& t) { return t.toDouble(fs); }))
            return exact ? *v : asText;
    if (field.type() == FieldType::Integer)
        if (auto v = converted(text, [&](const core::Variant& t) { return t.toInt64(fs); });
            v && *v->get<std::int64_t>() >= INT32_MIN && *v->get<std::int64_t>() <= INT32_MAX)
            return exact ? *v : asText;
    if (field.type() == FieldType::LargeInt)
        if (auto v = converted(text, [&](const core::Variant& t) { return t.toInt64(fs); }))
            return exact ? *v : asText;
    if (field.isNumeric()) {
        // Reached when the text is no complete number: a piece of one stays text, and a Boolean
        // word stands for 1 or 0.
        if (auto v = PartialNumberText(text, request.match, fs)) return v;
        if (auto b = IsBooleanWord(text)) return core::Variant(std::int64_t(*b ? 1 : 0));
        return std::nullopt;
    }
    if (field.type() == FieldType::Boolean) {
        if (auto b = ParseBooleanText(text, field)) return core::Variant(*b);
        return std::nullopt;
    }
    if (field.type() == FieldType::DateTime) {
        if (auto v = converted(text, [&](const core::Variant& t) { return t.toDateTime(fs); }))
            return exact ? *v : asText;
        return PartialDateText(text, request.match, fs);
    }
    return asText;
}

std::string NormaliseText(const std::string& text, unsigned options) {
    std::string s = (options & foTrimSpace) ? core::trim(text) : text;
    return (options & foCaseSensetive) ? s : core::upperCase(s);
}

std::string FieldText(const data::Field& field, unsigned options) {
    return NormaliseText((options & foFormatedValue) ? field.displayText() : field.asString(),
                         options);
}

bool TextMatches(const std::string& record, const std::string& search, int match) {
    return MatchOffset(record, search, match) >= 0;
}

// Gives a byte offset: "CD" in "ABCD" is at 2 for a match anywhere, and -1 for the full and
// beginning matches. A match number outside the enumeration is treated as any part.
int MatchOffset(const std::string& record, const std::string& search, int match) {
    switch (match) {
        case fmFull:
            return record == search ? 0 : -1;
        case fmBeginning:
            if (search.empty()) return record.empty() ? 0 : -1;
            return record.starts_with(search) ? 0 : -1;
        default: {
            // An empty search would be found at 0 in every text; here it matches empty records
            // only.
            if (search.empty()) return record.empty() ? 0 : -1;
            const auto at = record.find(search);
            return at == std::string::npos ? -1 : int(at);
        }
    }
}

// Locate is given only case and prefix options, so inversion, trimming, shown text and matches
// inside a value need a scan.
SearchWay ChooseSearchWay(const FindRequest& request, int direction) {
    const data::Field& field = *request.field;
    const unsigned o = request.options;
    if (o & foInversion) return SearchWay::Scan;
    if (HasDisplayFormat(field) && (o & foFormatedValue)) {
        const bool booleanLocate = field.type() == FieldType::Boolean &&
                                   ParseBooleanText(request.text, field).has_value();
        if (!booleanLocate) return SearchWay::Scan;
    }
    const bool dataField = field.kind() == data::FieldKind::Data;
    // An empty text on a data field goes to Locate in each direction; down or up, RunSearch then
    // reports it through onDirectedLocate and fails.
    if (request.text.empty() && !(o & foTrimSpace) && dataField) return SearchWay::Locate;
    if (!dataField || (o & foTrimSpace) || request.match == fmAnyPart) return SearchWay::Scan;
    return direction == fdFirst ? SearchWay::Locate : SearchWay::Scan;
}

bool RunSearch(const FindRequest& request, int direction, const core::Variant& value,
               const std::function<void()>& onDirectedLocate) {
    data::Field& field = *request.field;
    data::DataSet& ds = field.dataSet();
    if (!ds.active() || ds.isEmpty()) return false;
    if (ChooseSearchWay(request, direction) == SearchWay::Locate) {
        if (direction != fdFirst) {
            if (onDirectedLocate) onDirectedLocate();
            return false;
        }
        data::LocateOptions options;
        options.caseInsensitive = !(request.options & foCaseSensetive);
        options.partialKey = request.match == fmBeginning;
        return ds.locate(field.name(), {value}, options);
    }
    const std::string search =
        NormaliseText(value.toString(ds.formatSettings()), request.options);
    const bool invert = request.options & foInversion;
    const bool formatted = request.options & foFormatedValue;
    const int column = field.index();
    // The rows are read in place and the cursor moved once, to the match: a scan over a large
    // list must not scroll every grid and handler through each row on its way.
    auto matches = [&](int row) {
        const std::string text = formatted ? ds.displayTextAt(row, column)
                                           : ds.valueAt(row, column).toString(ds.formatSettings());
        // The comparison with invert turns the answer round: with inversion on, a row counts when
        // its text does not match.
        return TextMatches(NormaliseText(text, request.options), search, request.match) != invert;
    };
    const int count = ds.recordCount();
    // recNo counts from 1 and the rows read here from 0. With the cursor on record 3, a search
    // down starts at row 3, and a match there sets recNo 4.
    const int current = ds.recNo() - 1;
    // Stepping down from the last row stays on it, marks the end and reads the row once more,
    // as the record-by-record search always did; likewise up from the first.
    int row = 0;
    const int step = direction == fdUp ? -1 : 1;
    if (direction == fdUp) {
        // The mark left by an earlier search up that ran out ends a repeated one here, without
        // reading a row.
        if (ds.bof()) return false;
        if (current == 0) {
            ds.prior();
            return matches(0);
        }
        // The current record is left out, so repeating a search goes on to the next match instead
        // of finding the same one again.
        row = current - 1;
    } else if (direction != fdFirst) {
        if (ds.eof()) return false;
        if (current == count - 1) {
            ds.next();
            return matches(current);
        }
        row = current + 1;
    }
    for (; row >= 0 && row < count; row += step) {
        if (matches(row)) {
            ds.setRecNo(row + 1);
            return true;
        }
    }
    // Past the end without a match, as stepping there would have left it.
    if (step < 0) {
        // Going to the end row and one step beyond sets bof or eof, which the tests above look
        // for. A failed search from the top also ends on the last row.
        ds.first();
        ds.prior();
    } else {
        ds.last();
        ds.next();
    }
    return false;
}

}  // namespace dialogkit
