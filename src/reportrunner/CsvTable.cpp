/*
 * Reads comma-separated text into an in-memory table. A splitter cuts the text into records and
 * counts lines; the first record becomes the field definitions, and each later one is converted to
 * typed values and appended. Mistakes in the text are reported through the splitter's fail, which
 * throws with the source name and the line. Reading stops at the first mistake, and the records
 * appended before it are not taken back here.
 */
#include "reportrunner/CsvTable.h"

#include "data/MemTable.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/Variant.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace reportrunner {

namespace {

struct CsvValue {
    std::string text;
    // Tells an empty quoted value from an empty unquoted one, which becomes NULL; the text alone
    // no longer shows the difference.
    bool quoted = false;
};

// Splits the text into records of values, RFC 4180 style; `lines` gets the line on which each
// record begins, for messages.
class CsvSplitter {
public:
    CsvSplitter(std::string_view text, const std::string& source) : text_(text), source_(source) {
        // Left in, the mark would become part of the first field's name.
        if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
    }

    // Gets the next record, or returns false at the end of the text and then leaves line as it
    // was.
    bool next(std::vector<CsvValue>& record, int& line) {
        record.clear();
        // Blank lines are skipped, so in a table with one column an empty line is not a NULL
        // record.
        while (pos_ < text_.size() && (text_[pos_] == '\n' || text_[pos_] == '\r')) {
            if (text_[pos_] == '\n') ++line_;
            ++pos_;
        }
        if (pos_ >= text_.size()) return false;
        line = line_;
        for (;;) {
            record.push_back(value());
            // This ends a last record that has no line break. A comma at the very end still yields
            // an empty value after it: "1," gives two values.
            if (pos_ >= text_.size()) return true;
            const char c = text_[pos_++];
            if (c == ',') continue;
            if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
            ++line_;
            return true;
        }
    }

    [[noreturn]] void fail(int line, const std::string& what) const {
        throw core::Error(core::ErrorCategory::Input,
                          source_ + ", line " + std::to_string(line) + ": " + what);
    }

private:
    CsvValue value() {
        CsvValue v;
        if (pos_ < text_.size() && text_[pos_] == '"') {
            v.quoted = true;
            // Line breaks inside the value move line_ on, so the opening line is kept for the
            // message about a missing closing quote.
            const int opened = line_;
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size()) fail(opened, "a quoted value is not closed");
                const char c = text_[pos_++];
                if (c == '"') {
                    if (pos_ < text_.size() && text_[pos_] == '"') {
                        v.text += '"';
                        ++pos_;
                        continue;
                    }
                    break;
                }
                if (c == '\n') ++line_;
                v.text += c;
            }
            // The separator is only looked at here; next() consumes it and decides whether the
            // record goes on.
            if (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n' &&
                text_[pos_] != '\r')
                fail(line_, "text after a closing quote");
            return v;
        }
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n' &&
               text_[pos_] != '\r') {
            if (text_[pos_] == '"') fail(line_, "a quote inside an unquoted value");
            v.text += text_[pos_++];
        }
        return v;
    }

    // Both this view and the reference below point into the caller's strings, which must outlive
    // the splitter.
    std::string_view text_;
    const std::string& source_;
    size_t pos_ = 0;
    int line_ = 1;
};

// Builds a definition from one header value: "REGION:string:20" gives a string field of size 20,
// and a bare "REGION" a string field without a set size.
data::FieldDef fieldOf(const std::string& header, int line, const CsvSplitter& csv) {
    std::vector<std::string> parts;
    std::stringstream in(header);
    for (std::string part; std::getline(in, part, ':');) parts.push_back(part);
    if (parts.empty() || parts[0].empty() || parts.size() > 3)
        csv.fail(line, "bad field \"" + header + "\" (NAME[:type[:size]])");
    data::FieldDef def{parts[0], data::FieldType::String};
    const std::string type = parts.size() > 1 ? parts[1] : "string";
    if (type == "integer")
        def.type = data::FieldType::Integer;
    else if (type == "float")
        def.type = data::FieldType::Float;
    else if (type == "date")
        def.type = data::FieldType::DateTime;
    else if (type != "string")
        csv.fail(line, "unknown type \"" + type + "\" of field " + parts[0] +
                           " (string, integer, float, date)");
    if (parts.size() == 3) {
        int size = 0;
        // The number must use up the whole part, so "20x" is refused. A size on any type but
        // string is refused as well.
        const auto [end, ec] =
            std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), size);
        if (ec != std::errc() || end != parts[2].data() + parts[2].size() || size < 0 ||
            def.type != data::FieldType::String)
            csv.fail(line, "bad size of field " + parts[0]);
        def.size = size;
    }
    return def;
}

core::Variant valueOf(const CsvValue& v, const data::FieldDef& def, int line,
                      const CsvSplitter& csv) {
    if (v.text.empty() && !v.quoted) return {};
    const char* first = v.text.data();
    const char* last = first + v.text.size();
    // Does not return, since fail throws; the conversions below go on only with a fully matched
    // value.
    const auto bad = [&]() {
        csv.fail(line,
                 "\"" + v.text + "\" is no " + data::fieldTypeName(def.type) + " for " + def.name);
    };
    switch (def.type) {
        case data::FieldType::Integer: {
            std::int64_t n = 0;
            // For "12a" the parse stops at the "a" and end differs from last, so the value is
            // refused, as is a number beyond 64 bits.
            const auto [end, ec] = std::from_chars(first, last, n);
            if (ec != std::errc() || end != last) bad();
            return core::Variant(n);
        }
        case data::FieldType::Float: {
            double d = 0;
            // std::from_chars ignores the locale, so the decimal point is "." whatever the
            // language of the report.
            const auto [end, ec] = std::from_chars(first, last, d);
            if (ec != std::errc() || end != last) bad();
            return core::Variant(d);
        }
        case data::FieldType::DateTime: {
            // Narrows what fromIso gets to see: a zone letter "Z" or a fraction of a second is
            // refused here.
            for (char c : v.text)
                if (!((c >= '0' && c <= '9') || c == '-' || c == ':' || c == ' ' || c == 'T'))
                    bad();
            const auto date = core::DateTime::fromIso(v.text);
            if (!date) bad();
            return core::Variant(*date);
        }
        default:
            return core::Variant(v.text);
    }
}

}  // namespace

void readCsvTable(std::string_view text, const std::string& source, data::MemTable& table) {
    CsvSplitter csv(text, source);
    std::vector<CsvValue> record;
    int line = 1;
    if (!csv.next(record, line)) csv.fail(1, "no header (NAME[:type[:size]],...)");
    std::vector<data::FieldDef> defs;
    for (const CsvValue& header : record) {
        defs.push_back(fieldOf(header.text, line, csv));
        // The name just added is compared with those before it; case matters.
        for (size_t i = 0; i + 1 < defs.size(); ++i)
            if (defs[i].name == defs.back().name)
                csv.fail(line, "field " + defs.back().name + " twice");
    }
    // The table is touched only after the whole header has passed, so a bad header leaves it
    // without new fields.
    for (const auto& def : defs) table.addFieldDef(def);
    table.open();
    std::vector<core::Variant> values;
    while (csv.next(record, line)) {
        // The count must match exactly: an empty last value still needs the comma before it.
        if (record.size() != defs.size())
            csv.fail(line, std::to_string(record.size()) + " values, the header names " +
                               std::to_string(defs.size()));
        // All values of a record are converted before the append, so a bad value never leaves half
        // a record in the table.
        values.clear();
        for (size_t i = 0; i < defs.size(); ++i)
            values.push_back(valueOf(record[i], defs[i], line, csv));
        table.appendRecord(values);
    }
}

void readCsvFile(const std::string& path, data::MemTable& table) {
    // Binary mode leaves the line ends as they are in the file; the splitter handles CR LF itself.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw core::Error(core::ErrorCategory::File, "Cannot read the data file \"" + path + "\"");
    std::stringstream text;
    // For an empty file this sets the stream's fail bit, but str() still returns an empty text,
    // which is then reported as a missing header.
    text << in.rdbuf();
    readCsvTable(text.str(), path, table);
}

}  // namespace reportrunner
