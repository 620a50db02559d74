/*
 * Turns the filter window's model into the text of an SQL condition and back again. Both
 * directions rest on the same marks: mixed-case connectors split the field conditions from the
 * manual one, and letter case tells a date's upper row from its lower row. SQL keywords ignore
 * case, so the database reads the connectors as plain AND and OR. ReadFilterText cuts by exact
 * strings and lengths, so a change to what BuildFilterText writes needs the matching change there.
 */
#include "dialogkit/FilterText.h"
#include "framework/RowMarks.h"

#include "core/TextUtils.h"
#include "data/Field.h"

namespace dialogkit {
namespace {

// The parentheses belong to the marker, so cutting at it also takes away the ")" of the field part
// and the "(" of the manual part.
constexpr const char* kAndMarker = ")aNd(";
constexpr const char* kOrMarker = ")oR(";
// Closes the value's literal, adds the format mask and closes TO_DATE. ReadFilterText relies on
// the mask's length when it cuts it off again.
constexpr const char* kDateFormat = "','DD.MM.YY HH24.MI.SS')";

// Only ASCII letters change: the markers of a date's two rows.
std::string asciiUpper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}
std::string asciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text; otherwise doubling an apostrophe would find its
    // own result again and never end.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

std::string quoted(const std::string& value) {
    // Trimming comes before doubling: " O'Neil " becomes 'O''Neil'.
    std::string v = core::trim(value);
    replaceAll(v, "'", "''");
    return "'" + v + "'";
}

// The operator of a condition and where it starts; an empty operator when there is none.
std::pair<std::string, std::size_t> operatorOf(const std::string& c) {
    const std::size_t lt = c.find('<'), gt = c.find('>'), eq = c.find('=');
    const auto npos = std::string::npos;
    // Two-character operators are tested before single ones, so "A<=5" gives "<=" at 1 and not
    // "<"; the caller finds the value by adding the operator's length to that position.
    if (lt != npos && eq != npos) return {c.substr(lt, 2), lt};
    if (gt != npos && eq != npos) return {c.substr(gt, 2), gt};
    if (lt != npos && gt != npos) return {c.substr(lt, 2), lt};
    if (lt != npos) return {"<", lt};
    if (gt != npos) return {">", gt};
    if (eq != npos) return {"=", eq};
    return {{}, npos};
}

void appendCondition(std::string& part, const std::string& text) {
    if (part != "(") part += " AND ";
    part += text;
}

}  // namespace

bool isRangeField(const data::Field& field) {
    return field.type() == data::FieldType::DateTime;
}

std::string GetFieldExpression(const data::Field& field) {
    std::string expression = field.name();
    // "NVL(A, B)" becomes "(NVL(A, B))", while a name with a blank but no "(" stays bare.
    if (expression.find(' ') != std::string::npos && expression.find('(') != std::string::npos)
        expression = "(" + expression + ")";
    return expression;
}

std::string BuildFilterText(FilterModel& model, const std::string& allText) {
    model.manual = core::trim(model.manual);
    std::string part = "(";
    for (const FilterFieldCondition& c : model.fields) {
        if (!c.field || c.field->name() == framework::kRCheckField || c.field->isCalculated())
            continue;
        const std::string expression = GetFieldExpression(*c.field);
        if (!isRangeField(*c.field)) {
            if (c.single.op.empty()) continue;
            std::string text = expression + c.single.op;
            if (!c.single.value.empty())
                text += c.field->isString() ? quoted(c.single.value) : c.single.value;
            appendCondition(part, text);
            continue;
        }
        // For a field DAY the upper row is written as "DAY>=TO_DATE (..." and the lower as
        // "day<=TO_DATE (...", each one only when it has an operator.
        const std::pair<const FilterRow*, std::string> rows[] = {
            {&c.upper, asciiUpper(expression)}, {&c.lower, asciiLower(expression)}};
        for (const auto& [row, named] : rows) {
            if (row->op.empty()) continue;
            std::string text = named + row->op;
            if (!row->value.empty()) text += "TO_DATE ('" + row->value + kDateFormat;
            appendCondition(part, text);
        }
    }
    part += ")";
    // Joined by OR, "(1=1)" would make the whole condition true and cancel the other part, hence
    // the forced AND.
    if (part == "()") {
        part = "(1=1)";
        model.orConnector = false;
    }
    std::string manual = "(" + model.manual + ")";
    if (model.manual.empty()) {
        manual = "(1=1)";
        model.orConnector = false;
    }
    // A string field NAME with "=" and O'Neil, no manual text and a limit of 100 give
    // "(NAME='O''Neil')aNd(1=1) aNd RowNum<= 100".
    std::string whole = part + (model.orConnector ? "oR" : "aNd") + manual;
    if (model.rowLimit != allText && !model.rowLimit.empty())
        whole += " aNd RowNum<= " + model.rowLimit;
    return whole;
}

void ReadFilterText(const std::string& filterSql, FilterModel& model, const std::string& allText) {
    if (filterSql.size() < 2) return;
    // Takes off the outer pair of parentheses; what remains starts with the "(" of the field part,
    // which is erased further down.
    std::string t = filterSql.substr(1, filterSql.size() - 2);

    std::string fieldPart;
    if (std::size_t at = t.find(kAndMarker); at != std::string::npos) fieldPart = t.substr(0, at);
    if (std::size_t at = t.find(kOrMarker); at != std::string::npos) fieldPart = t.substr(0, at);
    model.orConnector = false;
    if (std::size_t at = t.find(kAndMarker); at != std::string::npos)
        t.erase(0, at + std::string_view(kAndMarker).size());
    if (std::size_t at = t.find(kOrMarker); at != std::string::npos) {
        t.erase(0, at + std::string_view(kOrMarker).size());
        model.orConnector = true;
    }
    if (!fieldPart.empty()) fieldPart.erase(0, 1);

    std::string manual;
    // The limit's "aNd" has blanks around it and the connector's has none, which tells them apart:
    // "1=1) aNd RowNum<= 100" leaves "1=1)" as the manual part, whose last ")" is then dropped.
    if (std::size_t at = t.find(" aNd "); at != std::string::npos) {
        manual = t.substr(0, at);
        t.erase(0, at + 5);
    } else {
        manual = t;
        t.clear();
    }
    if (!manual.empty()) manual.pop_back();
    model.manual = manual == "1=1" ? std::string() : manual;

    if (std::size_t at = t.find("RowNum<="); at != std::string::npos) t.erase(at, 8);
    model.rowLimit = t.empty() ? allText : t;

    std::size_t start = 0;
    while (start <= fieldPart.size() && !fieldPart.empty()) {
        const std::size_t end = fieldPart.find(" AND ", start);
        const std::string c = fieldPart.substr(start, end == std::string::npos ? end : end - start);
        // After the last condition the start lies one beyond the size, which ends the loop; 5 is
        // the length of " AND ".
        start = end == std::string::npos ? fieldPart.size() + 1 : end + 5;
        const auto [op, at] = operatorOf(c);
        if (op.empty()) continue;
        const std::string left = c.substr(0, at);
        std::string value = c.substr(at + op.size());
        for (FilterFieldCondition& f : model.fields) {
            // The left side is upper-cased for the comparison so that a lower row's lower-case
            // name finds its field too.
            if (!f.field || GetFieldExpression(*f.field) != asciiUpper(left)) continue;
            if (!isRangeField(*f.field)) {
                if (f.field->isString() && value.size() >= 2)
                    value = value.substr(1, value.size() - 2);
                // Undoes the doubling of quoted, after the enclosing apostrophes are gone.
                replaceAll(value, "''", "'");
                f.single = {op, value};
                break;
            }
            std::erase(value, '\'');
            for (;;) {
                const std::size_t open = value.find('('), close = value.find(')');
                if (open == std::string::npos && close == std::string::npos) break;
                if (open != std::string::npos) value.erase(open, 1);
                const std::size_t closeNow = value.find(')');
                if (closeNow != std::string::npos) value.erase(closeNow, 1);
            }
            // With apostrophes and parentheses removed, a date reads "TO_DATE 01.02.24,DD.MM.YY
            // HH24.MI.SS". The first 8 characters are "TO_DATE " and the mask from its comma on is
            // 20 long, which leaves "01.02.24".
            value.erase(0, std::min<std::size_t>(8, value.size()));
            if (std::size_t fmt = value.find(",DD"); fmt != std::string::npos) value.erase(fmt, 20);
            (asciiLower(GetFieldExpression(*f.field)) == left ? f.lower : f.upper) = {op, value};
            break;
        }
    }
}

}  // namespace dialogkit
