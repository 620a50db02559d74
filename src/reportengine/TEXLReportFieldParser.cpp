/*
 * Turns the text of a template cell into alternating literal parts and field references, and joins
 * them again with values put in the fields' places. Parse scans the text once, collecting literal
 * characters until a sign starts a field, and addField then closes the literal, stores the name
 * and function and opens the next part. Values are set after Parse and read back by BuildText.
 * Names, functions and values share one index, and part i stands before field i.
 */
#include "reportengine/TEXLReportFieldParser.h"

#include "core/TextUtils.h"
#include "reportengine/EXLReportError.h"
#include "reportengine/EXLReportProc.h"

namespace reportengine {

namespace {

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '.';
}

// A digit may stand inside a name but not begin one, so "#5" is refused while "#A5" is a field.
bool canBeginName(char c) { return (isNameChar(c) && !(c >= '0' && c <= '9')) || c == '('; }

}  // namespace

const char* totalFunctionName(TotalFunction function) {
    switch (function) {
    case TotalFunction::Sum: return "SUM";
    case TotalFunction::Avg: return "AVG";
    case TotalFunction::Max: return "MAX";
    case TotalFunction::Min: return "MIN";
    case TotalFunction::Count: return "COUNT";
    case TotalFunction::None: break;
    }
    return "";
}

TEXLReportFieldParser::TEXLReportFieldParser(char fieldSign, TEXLReportBandInfo* bandInfo)
    : sign_(fieldSign), bandInfo_(bandInfo) {
    // One empty part exists even before Parse, so parts_.back() is valid at once.
    parts_.emplace_back();
}

void TEXLReportFieldParser::failUndetermined() const {
    throw EEXLReportFieldParserError("Cell value (" + source_ + ") contains field sign (" +
                                     std::string(1, sign_) +
                                     "), but field name cannot be determined. ");
}

// Separates an optional function from the field name. For "SUM(Qty)" the bracket is at 3 and the
// size is 8, so the name is the 3 characters from 4, "Qty". Both checks throw before a list is
// changed, which keeps the lists in step.
void TEXLReportFieldParser::addField(const std::string& name, std::string& literal) {
    TotalFunction function = TotalFunction::None;
    std::string fieldName = name;
    const auto bracket = name.find('(');
    if (bracket != std::string::npos) {
        if (name.back() != ')')
            throw EEXLReportFieldParserError("The last symbol of the field \"" + name +
                                             "\" must be a bracket \")\". ");
        // Upper-casing the name lets "sum(Qty)" match as well.
        const std::string functionName = core::upperCase(name.substr(0, bracket));
        for (int code = 1; code <= 5; ++code)
            if (functionName == totalFunctionName(TotalFunction(code)))
                function = TotalFunction(code);
        if (function == TotalFunction::None)
            throw EEXLReportFieldParserError("Unknown function name: " + name + ". ");
        fieldName = name.substr(bracket + 1, name.size() - bracket - 2);
    }
    parts_.back() = std::move(literal);
    literal.clear();
    names_.push_back(std::move(fieldName));
    functions_.push_back(function);
    parts_.emplace_back();
}

void TEXLReportFieldParser::Parse(std::string_view text) {
    source_ = std::string(text);
    parts_.assign(1, std::string());
    names_.clear();
    functions_.clear();
    values_.clear();

    // The whole text stays in source_ for error messages; only this view loses the leading sign,
    // so "#=#Rate*2" is read as "=#Rate*2".
    std::string_view s = text;
    // "#=" opens a formula that begins with a field; the sign only announces the formula.
    if (s.size() > 1 && s[0] == sign_ && s[1] == '=')
        s.remove_prefix(1);

    std::string literal;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const char c = s[i];
        if (c != sign_) {
            literal += c;
            ++i;
            continue;
        }
        if (i + 1 == n)
            break;  // a trailing sign is dropped
        const char next = s[i + 1];
        if (next == sign_) {
            literal += sign_;
            i += 2;
            continue;
        }
        std::string name;
        if (next == '"' || next == '\'') {
            if (i + 2 == n)
                break;  // a trailing quote goes with its sign
            // The closing quote must be of the same kind as the opening one. Quotes let a name
            // hold characters that isNameChar refuses, such as the space in #"Unit price".
            const auto close = s.find(next, i + 2);
            if (close == std::string_view::npos || close == i + 2) {
                // Stores the text read so far before the throw, so that the parts reach up to the
                // error.
                parts_.back() = literal;
                failUndetermined();
            }
            name = std::string(s.substr(i + 2, close - i - 2));
            i = close + 1;
        } else {
            if (!canBeginName(next)) {
                parts_.back() = literal;
                failUndetermined();
            }
            std::size_t j = i + 1;
            // Counts open brackets so that a closing bracket of the surrounding text ends the
            // name. In "(#SUM(Qty))" the name is "SUM(Qty)" and the last bracket stays literal.
            int open = 0;
            while (j < n) {
                const char ch = s[j];
                if (ch == '(') {
                    ++open;
                } else if (ch == ')') {
                    if (open == 0)
                        break;
                    --open;
                } else if (!isNameChar(ch)) {
                    break;
                }
                ++j;
            }
            name = std::string(s.substr(i + 1, j - i - 1));
            i = j;
        }
        addField(name, literal);
    }
    parts_.back() = std::move(literal);
    // Values get their size only once the whole text is read; after a throw values_ is empty even
    // if names were found.
    values_.assign(names_.size(), std::string());
}

void TEXLReportFieldParser::SetFieldFunc(int i, int code) {
    functions_.at(std::size_t(i)) = TotalFunction(code & 0x7f);
}

std::string TEXLReportFieldParser::GetFieldValue(int i) { return values_.at(std::size_t(i)); }

void TEXLReportFieldParser::SetFieldValue(int i, std::string value) {
    values_.at(std::size_t(i)) = std::move(value);
}

std::string TEXLReportFieldParser::BuildText() {
    std::string text;
    // Goes through the virtual GetFieldValue, so a derived class can supply the values. Parts
    // "=B5*" and "" with the value "3" give "=B5*3".
    for (int i = 0; i < GetFieldCount(); ++i) {
        text += parts_[std::size_t(i)];
        text += GetFieldValue(i);
    }
    text += parts_.back();
    return text;
}

bool TEXLReportFieldParser::HasNoLiteralText() const {
    for (const auto& part : parts_)
        if (!part.empty())
            return false;
    return true;
}

// Copies the parsed state but not bandInfo_: the target stays tied to its own band.
void TEXLReportFieldParser::Assign(const TEXLReportFieldParser& source) {
    sign_ = source.sign_;
    source_ = source.source_;
    parts_ = source.parts_;
    names_ = source.names_;
    functions_ = source.functions_;
    values_ = source.values_;
}

}  // namespace reportengine
