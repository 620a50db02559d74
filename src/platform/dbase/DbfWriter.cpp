#include "dbase/DbfWriter.h"

#include "core/Decimal.h"
#include "core/Error.h"
#include "core/ReplaceFile.h"
#include "core/TextUtils.h"

#include <shapefil.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

namespace dbase {

namespace {

using core::Error;
using core::ErrorCategory;

// shapelib reports a failed write only through its error hook and a false result, and not at
// all when the buffered bytes fail at close; these hooks remember every failure for the writer.
struct IoStatus {
    bool failed = false;
    std::string message;
};

// The file as shapelib writes it. shapelib seeks before every record and rereads and rewrites
// the header after it, and every seek of a stdio stream costs a flush and a read: the hooks keep
// the bytes not yet written in a buffer (records follow each other, so it grows at its end) and
// the file's first bytes, the header, in memory, so a record costs no system call.
struct HookedFile {
    static constexpr long kHead = 65536;  // more than any header (255 fields)
    static constexpr std::size_t kBatch = 1 << 20;
    std::FILE* file = nullptr;
    IoStatus* status = nullptr;
    long position = 0;
    std::string pending;  // bytes from pendingStart on, not yet in the file
    long pendingStart = 0;
    std::string head;  // the file's bytes [0, head.size()) as written
};

thread_local IoStatus* statusOfNextOpen = nullptr;
thread_local std::string lastLibraryError;

void noteFailure(HookedFile* f, const char* what) {
    if (f->status && !f->status->failed) {
        f->status->failed = true;
        f->status->message = std::string(what) + ": " + std::strerror(errno);
    }
}

bool writePending(HookedFile* f) {
    if (f->pending.empty()) return true;
    const bool ok =
        std::fseek(f->file, f->pendingStart, SEEK_SET) == 0 &&
        std::fwrite(f->pending.data(), 1, f->pending.size(), f->file) == f->pending.size();
    if (!ok) noteFailure(f, "write");
    f->pending.clear();
    return ok;
}

HookedFile* hooked(SAFile file) {
    return reinterpret_cast<HookedFile*>(file);
}

SAFile hookOpen(const char* name, const char* access) {
    std::FILE* file = std::fopen(name, access);
    if (!file) return nullptr;
    return reinterpret_cast<SAFile>(new HookedFile{file, statusOfNextOpen});
}

SAOffset hookRead(void* p, SAOffset size, SAOffset count, SAFile file) {
    HookedFile* f = hooked(file);
    const long bytes = long(size * count);
    if (f->position + bytes <= long(f->head.size())) {
        std::memcpy(p, f->head.data() + f->position, std::size_t(bytes));
        f->position += bytes;
        return count;
    }
    if (!writePending(f) || std::fseek(f->file, f->position, SEEK_SET) != 0) return 0;
    const SAOffset read = std::fread(p, size, count, f->file);
    f->position += long(read * size);
    return read;
}

SAOffset hookWrite(void* p, SAOffset size, SAOffset count, SAFile file) {
    HookedFile* f = hooked(file);
    const char* bytes = static_cast<const char*>(p);
    const long n = long(size * count);
    // The head as written, while it is written from the start on.
    if (f->position <= long(f->head.size()) && f->position < HookedFile::kHead) {
        const long end = std::min(f->position + n, HookedFile::kHead);
        if (end > long(f->head.size())) f->head.resize(std::size_t(end));
        std::memcpy(f->head.data() + f->position, bytes, std::size_t(end - f->position));
    }
    const long pendingEnd = f->pendingStart + long(f->pending.size());
    if (!f->pending.empty() && f->position >= f->pendingStart && f->position <= pendingEnd) {
        const std::size_t at = std::size_t(f->position - f->pendingStart);
        if (at + std::size_t(n) > f->pending.size()) f->pending.resize(at + std::size_t(n));
        std::memcpy(f->pending.data() + at, bytes, std::size_t(n));
    } else {
        if (!writePending(f)) return 0;
        f->pendingStart = f->position;
        f->pending.assign(bytes, std::size_t(n));
    }
    f->position += n;
    if (f->pending.size() >= HookedFile::kBatch && !writePending(f)) return 0;
    return count;
}

SAOffset hookSeek(SAFile file, SAOffset offset, int whence) {
    HookedFile* f = hooked(file);
    if (whence == SEEK_SET) {
        f->position = long(offset);
    } else if (whence == SEEK_CUR) {
        f->position += long(offset);
    } else {
        if (!writePending(f) || std::fseek(f->file, long(offset), whence) != 0) return SAOffset(-1);
        f->position = std::ftell(f->file);
    }
    return 0;
}

SAOffset hookTell(SAFile file) {
    return SAOffset(hooked(file)->position);
}

int hookFlush(SAFile file) {
    HookedFile* f = hooked(file);
    const int rc = writePending(f) ? std::fflush(f->file) : -1;
    if (rc != 0) noteFailure(f, "flush");
    return rc;
}

int hookClose(SAFile file) {
    HookedFile* f = hooked(file);
    writePending(f);
    const int rc = std::fclose(f->file);
    if (rc != 0) noteFailure(f, "close");
    delete f;
    return rc;
}

int hookRemove(const char* name) {
    return std::remove(name);
}

void hookError(const char* message) {
    lastLibraryError = message ? message : "";
}

SAHooks makeHooks() {
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = hookOpen;
    hooks.FRead = hookRead;
    hooks.FWrite = hookWrite;
    hooks.FSeek = hookSeek;
    hooks.FTell = hookTell;
    hooks.FFlush = hookFlush;
    hooks.FClose = hookClose;
    hooks.Remove = hookRemove;
    hooks.Error = hookError;
    return hooks;
}

char typeLetter(FieldType type) {
    switch (type) {
        case FieldType::Character:
            return 'C';
        case FieldType::Numeric:
            return 'N';
        case FieldType::Date:
            return 'D';
        case FieldType::Logical:
            return 'L';
    }
    return 'C';
}

const char* languageDriver(TextEncoding encoding) {
    return encoding == TextEncoding::Cp866 ? "LDID/38" : "LDID/201";
}

core::Codepage codepageOf(TextEncoding encoding) {
    return encoding == TextEncoding::Cp866 ? core::Codepage::Cp866 : core::Codepage::Windows1251;
}

// dBase's own limit. shapelib writes wider fields only up to 255, and LibreOffice reads none
// wider than 255 (it takes the low byte of a wider one's width and loses its place in the record).
constexpr int kMaxTextWidth = 254;

[[noreturn]] void badField(const FieldDef& field, const std::string& why) {
    throw Error(ErrorCategory::Input, "The dBase field " + field.name + " " + why);
}

void checkFields(const std::vector<FieldDef>& fields) {
    if (fields.empty()) throw Error(ErrorCategory::Input, "A dBase table needs at least one field");
    std::set<std::string> seen;
    long recordLength = 1;  // the deletion mark
    for (const FieldDef& f : fields) {
        if (f.name.empty() || f.name.size() > XBASE_FLDNAME_LEN_WRITE)
            badField(f, "must have a name of 1 to 10 characters");
        for (const char c : f.name)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_') || (c & 0x80))
                badField(f, "may use only Latin letters, digits and \"_\" in its name");
        if (!seen.insert(core::upperCase(f.name)).second) badField(f, "is listed twice");
        switch (f.type) {
            case FieldType::Character:
                if (f.width < 1 || f.width > kMaxTextWidth)
                    badField(f, "must hold 1 to 254 characters");
                break;
            case FieldType::Numeric:
                if (f.width < 1 || f.width > 20 || f.decimals < 0 ||
                    (f.decimals > 0 && f.decimals > f.width - 2))
                    badField(f, "has a width or decimals that dBase does not allow");
                break;
            case FieldType::Date:
                if (f.width != 8) badField(f, "must be 8 wide");
                break;
            case FieldType::Logical:
                if (f.width != 1) badField(f, "must be 1 wide");
                break;
        }
        recordLength += f.width;
    }
    if (recordLength > 65535)
        throw Error(ErrorCategory::Input, "A dBase record is limited to 65535 bytes");
}

core::DecimalDigits digitsOfScaled(std::int64_t scaled, int places) {
    core::DecimalDigits d;
    d.negative = scaled < 0;
    const std::uint64_t magnitude =
        d.negative ? std::uint64_t(0) - std::uint64_t(scaled) : std::uint64_t(scaled);
    d.digits = std::to_string(magnitude);
    d.exponent = int(d.digits.size()) - places;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    const auto lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) return core::DecimalDigits{};
    d.digits.erase(0, lead);
    d.exponent -= int(lead);
    return d;
}

// "-12.50", "7", ".5": a plain decimal text, as a database driver gives NUMERIC values.
core::DecimalDigits digitsOfText(const std::string& text) {
    const std::string t = core::trim(text);
    core::DecimalDigits d;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) d.negative = t[i++] == '-';
    std::string intPart, fracPart;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) intPart += t[i++];
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) fracPart += t[i++];
    }
    if (i != t.size() || (intPart.empty() && fracPart.empty()) || fracPart.size() > 18)
        throw Error(ErrorCategory::Input, "\"" + text + "\" is not a number");
    const bool negative = d.negative;
    d.digits = intPart + fracPart;
    d.exponent = int(intPart.size());
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    const auto lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) return core::DecimalDigits{};
    d.digits.erase(0, lead);
    d.exponent -= int(lead);
    d.negative = negative;
    return d;
}

core::DecimalDigits digitsOf(const core::Variant& value) {
    switch (value.type()) {
        case core::VariantType::Integer:
            return digitsOfScaled(*value.get<std::int64_t>(), 0);
        case core::VariantType::Currency:
            return digitsOfScaled(value.get<core::Currency>()->scaled(), 4);
        case core::VariantType::Float: {
            const double v = *value.get<double>();
            if (!std::isfinite(v)) throw Error(ErrorCategory::Input, "A number is not finite");
            return core::DecimalDigits::fromDouble(v);
        }
        case core::VariantType::Text:
            return digitsOfText(*value.get<std::string>());
        default:
            throw Error(ErrorCategory::Input, std::string("A value of type ") +
                                                  core::Variant::typeName(value.type()) +
                                                  " cannot be written as a number");
    }
}

// The text DecimalDigits::fromDouble(value).roundedToPlaces(places, HalfAwayFromZero)
// .toFixed(places) gives, from the same fifteen significant digits, in whole-number arithmetic;
// nothing when the digits do not fit it (the caller takes the long way then).
std::optional<std::string> fixedOfDouble(double value, int places) {
    if (!std::isfinite(value) || places < 0 || places > 18) return std::nullopt;
    std::uint64_t scaled = 0;  // the rounded value in units of 10^-places
    if (value != 0.0) {
        // "d.ddde+x": the digits M and the power of ten x of the first, value = M * 10^(x-n+1)
        // for n digits. The shortest digits that read back as the value are its fifteen
        // rounded when there are no more than fifteen of them (a double tells every number of
        // fifteen digits apart); else the fifteen are asked for.
        char text[40];
        auto end =
            std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
        if (std::find(text, end, 'e') - text > (value < 0 ? 17 : 16))
            end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14)
                      .ptr;
        const char* p = text + (value < 0 ? 1 : 0);
        std::uint64_t mantissa = 0;
        int digits = 0;
        for (; p < end && *p != 'e'; ++p) {
            if (*p == '.') continue;
            mantissa = mantissa * 10 + std::uint64_t(*p - '0');
            ++digits;
        }
        int power = 0;
        if (p == end || std::from_chars(p + 1 + (p[1] == '+'), end, power).ec != std::errc())
            return std::nullopt;
        const int shift = power - (digits - 1) + places;
        if (digits + shift > 18) return std::nullopt;  // past 10^18 units
        if (shift >= 0) {
            scaled = mantissa;
            for (int i = 0; i < shift; ++i) scaled *= 10;
        } else if (-shift <= digits) {
            std::uint64_t unit = 1;
            for (int i = 0; i < -shift; ++i) unit *= 10;
            // Half away from zero: up when the first digit dropped is 5 or more.
            scaled = mantissa / unit + (mantissa % unit >= unit / 2 ? 1 : 0);
        }
    }
    std::uint64_t unit = 1;
    for (int i = 0; i < places; ++i) unit *= 10;
    std::string text = scaled != 0 && value < 0 ? "-" : "";
    text += std::to_string(scaled / unit);
    if (places > 0) {
        const std::string fraction = std::to_string(scaled % unit);
        text.append(1, '.').append(std::size_t(places) - fraction.size(), '0').append(fraction);
    }
    return text;
}

}  // namespace

FieldDef FieldDef::text(std::string name, int characters) {
    return {std::move(name), FieldType::Character, characters, 0};
}
FieldDef FieldDef::integer(std::string name) {
    return {std::move(name), FieldType::Numeric, 11, 0};
}
FieldDef FieldDef::largeInteger(std::string name) {
    return {std::move(name), FieldType::Numeric, 19, 0};
}
FieldDef FieldDef::currency(std::string name) {
    return {std::move(name), FieldType::Numeric, 19, 4};
}
FieldDef FieldDef::floating(std::string name) {
    return {std::move(name), FieldType::Numeric, 19, 6};
}
FieldDef FieldDef::date(std::string name) {
    return {std::move(name), FieldType::Date, 8, 0};
}
FieldDef FieldDef::logical(std::string name) {
    return {std::move(name), FieldType::Logical, 1, 0};
}

std::string numericFieldText(const core::Variant& value, int width, int decimals) {
    if (value.isNull()) return std::string(std::size_t(width), ' ');
    std::optional<std::string> quick;
    if (const std::int64_t* whole = value.get<std::int64_t>(); whole && decimals >= 0) {
        // A whole number has nothing to round: its digits and the decimals' zeros, as its
        // decimal digits would give them, without building them one by one.
        quick = std::to_string(*whole);
        if (decimals > 0) quick->append(1, '.').append(std::size_t(decimals), '0');
    } else if (const double* real = value.get<double>()) {
        quick = fixedOfDouble(*real, decimals);
    }
    const std::string text =
        quick ? std::move(*quick)
              : digitsOf(value)
                    .roundedToPlaces(decimals, core::RoundingMode::HalfAwayFromZero)
                    .toFixed(decimals);
    if (int(text.size()) > width)
        throw Error(ErrorCategory::Input, "The number " + text + " does not fit a dBase field " +
                                              std::to_string(width) + " wide");
    return std::string(std::size_t(width) - text.size(), ' ') + text;
}

struct DbfWriter::State {
    std::string path;
    std::string temporaryPath;
    std::vector<FieldDef> fields;
    std::vector<std::size_t> columnOf;  // appending: the file's column of each given field
    core::Codepage codepage = core::Codepage::Windows1251;
    DBFHandle handle = nullptr;
    IoStatus io;
    std::int64_t records = 0;
    bool finished = false;

    void closeHandle() {
        if (handle) DBFClose(handle);
        handle = nullptr;
    }
    [[noreturn]] void fail(const std::string& what) {
        std::string detail = path;
        if (io.failed) detail += ": " + io.message;
        if (!lastLibraryError.empty()) detail += ": " + lastLibraryError;
        throw Error(ErrorCategory::File, "Cannot write the dBase file " + path + " (" + what + ")",
                    detail);
    }
    DBFHandle openEarlier(SAHooks& hooks);
};

// Opens the file appended to, takes its columns as the table's and maps the given fields onto
// them.
DBFHandle DbfWriter::State::openEarlier(SAHooks& hooks) {
    State& s = *this;
    lastLibraryError.clear();
    statusOfNextOpen = &s.io;
    DBFHandle earlier = DBFOpenLL(s.path.c_str(), "rb", &hooks);
    statusOfNextOpen = nullptr;
    if (!earlier) s.fail("the earlier file cannot be read");
    std::vector<FieldDef> own;
    for (int i = 0; i < DBFGetFieldCount(earlier); ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(earlier, i, name, &width, &decimals);
        FieldType type = FieldType::Character;
        switch (DBFGetNativeFieldType(earlier, i)) {
            case 'C':
                type = FieldType::Character;
                break;
            case 'N':
            case 'F':
                type = FieldType::Numeric;
                break;
            case 'D':
                type = FieldType::Date;
                break;
            case 'L':
                type = FieldType::Logical;
                break;
            default:
                DBFClose(earlier);
                throw Error(ErrorCategory::Input,
                            "The dBase file " + s.path +
                                " has a column of a kind not written here: " + name);
        }
        own.push_back({name, type, width, decimals});
    }
    for (const FieldDef& f : s.fields) {
        const auto at = std::find_if(own.begin(), own.end(), [&](const FieldDef& o) {
            return core::sameText(o.name, f.name);
        });
        if (at == own.end()) {
            DBFClose(earlier);
            throw Error(ErrorCategory::Input,
                        "The dBase file " + s.path + " has no column " + f.name);
        }
        s.columnOf.push_back(std::size_t(at - own.begin()));
    }
    s.fields = std::move(own);
    return earlier;
}

DbfWriter::DbfWriter(std::string path, std::vector<FieldDef> fields, WriterOptions options)
    : state_(std::make_unique<State>()) {
    checkFields(fields);
    State& s = *state_;
    s.path = std::move(path);
    s.fields = std::move(fields);
    s.codepage = codepageOf(options.encoding);
    const std::filesystem::path target(s.path);
    // shapelib replaces whatever extension it is given by ".dbf"; this name survives that.
    s.temporaryPath =
        (target.parent_path() / ("." + target.filename().string() + ".partial.dbf")).string();

    SAHooks hooks = makeHooks();
    DBFHandle earlier = nullptr;
    if (options.appendToExisting && std::filesystem::exists(target)) {
        earlier = s.openEarlier(hooks);
        s.records = DBFGetRecordCount(earlier);
    }
    struct CloseEarlier {
        DBFHandle& handle;
        ~CloseEarlier() {
            if (handle) DBFClose(handle);
        }
    } closeEarlier{earlier};
    lastLibraryError.clear();
    statusOfNextOpen = &s.io;
    s.handle = DBFCreateLL(s.temporaryPath.c_str(), languageDriver(options.encoding), &hooks);
    statusOfNextOpen = nullptr;
    if (!s.handle) s.fail("it cannot be created");

    core::CalendarDate day;
    if (options.lastUpdate) {
        day = *options.lastUpdate;
    } else {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        day = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    }
    DBFSetLastModifiedDate(s.handle, day.year - 1900, day.month, day.day);
    // shapelib writes the end-of-file mark after every record and steps back over it for the
    // next one, which would cost a seek per record: the mark is written once, by finish().
    DBFSetWriteEndOfFileChar(s.handle, 0);

    for (const FieldDef& f : s.fields) {
        if (DBFAddNativeFieldType(s.handle, f.name.c_str(), typeLetter(f.type), f.width,
                                  f.decimals) < 0) {
            s.closeHandle();
            std::filesystem::remove(s.temporaryPath);
            s.fail("field " + f.name);
        }
    }
    // The earlier records as they are, byte for byte: the layouts are the same.
    for (int record = 0; record < int(s.records); ++record) {
        const char* bytes = DBFReadTuple(earlier, record);
        if (!bytes || !DBFWriteTuple(s.handle, record, const_cast<char*>(bytes)) || s.io.failed) {
            s.closeHandle();
            std::filesystem::remove(s.temporaryPath);
            s.fail("copying record " + std::to_string(record + 1));
        }
    }
}

DbfWriter::~DbfWriter() {
    if (!state_ || state_->finished) return;
    state_->closeHandle();
    std::error_code ignored;
    std::filesystem::remove(state_->temporaryPath, ignored);
}

void DbfWriter::append(std::span<const core::Variant> values) {
    State& s = *state_;
    if (!s.handle || s.finished)
        throw core::InternalError("dbase::DbfWriter::append", "the table is already finished");
    const std::size_t given = s.columnOf.empty() ? s.fields.size() : s.columnOf.size();
    if (values.size() != given)
        throw core::InternalError(
            "dbase::DbfWriter::append",
            std::to_string(values.size()) + " values for " + std::to_string(given) + " fields");
    if (!s.columnOf.empty()) {
        // Into the appended file's own column order; its other columns stay blank.
        std::vector<core::Variant> placed(s.fields.size());
        for (std::size_t i = 0; i < values.size(); ++i) placed[s.columnOf[i]] = values[i];
        writeRecord(placed);
        return;
    }
    writeRecord(values);
}

void DbfWriter::writeRecord(std::span<const core::Variant> values) {
    State& s = *state_;
    // Every value is converted before the first byte goes to the record, so a bad value leaves
    // no half record behind.
    std::vector<std::string> bytes(s.fields.size());
    for (std::size_t i = 0; i < s.fields.size(); ++i) {
        const FieldDef& f = s.fields[i];
        const core::Variant& v = values[i];
        if (v.isNull()) continue;
        switch (f.type) {
            case FieldType::Character: {
                std::string text = v.toString();
                // A NUL would end the field for every reader and 0x1A is the file's end mark;
                // no control character belongs in a fixed-width text: each becomes a blank.
                for (char& c : text)
                    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
                const std::string cut =
                    text.substr(0, core::characterBytes(text, std::size_t(f.width)));
                bytes[i] = core::TextCodec::fromUtf8(cut, s.codepage);
                break;
            }
            case FieldType::Numeric:
                try {
                    bytes[i] = numericFieldText(v, f.width, f.decimals);
                } catch (const Error& e) {
                    badField(f, std::string("cannot hold the value: ") + e.what());
                }
                break;
            case FieldType::Date: {
                const core::DateTime* d = v.get<core::DateTime>();
                if (!d) badField(f, "takes only dates");
                // dBase holds years 0001 to 9999 in its eight digits.
                if (!core::DateTime::isDateSerial(d->serial()))
                    badField(f, "cannot hold a date outside the years 1 to 9999");
                const core::CalendarDate c = d->date();
                // YYYYMMDD, each part padded with zeros.
                std::string text(8, '0');
                auto put = [&](int part, std::size_t end, int digits) {
                    for (; digits > 0; --digits, part /= 10) text[--end] = char('0' + part % 10);
                };
                put(c.year, 4, 4);
                put(c.month, 6, 2);
                put(c.day, 8, 2);
                bytes[i] = std::move(text);
                break;
            }
            case FieldType::Logical: {
                const bool* b = v.get<bool>();
                if (!b) badField(f, "takes only true or false");
                bytes[i] = *b ? "T" : "F";
                break;
            }
        }
    }
    const int record = int(s.records);
    for (std::size_t i = 0; i < s.fields.size(); ++i) {
        // A field's bytes never contain a NUL and never exceed its width; shapelib pads with
        // blanks, so a null value is a blank field.
        if (!DBFWriteAttributeDirectly(s.handle, record, int(i),
                                       const_cast<char*>(bytes[i].c_str())) ||
            s.io.failed)
            s.fail("record " + std::to_string(record + 1));
    }
    ++s.records;
}

void DbfWriter::finish() {
    State& s = *state_;
    if (s.finished) return;
    s.closeHandle();
    if (!s.io.failed) {
        std::FILE* end = std::fopen(s.temporaryPath.c_str(), "ab");
        if (!end || std::fputc(0x1A, end) == EOF || std::fclose(end) != 0) {
            if (end) std::fclose(end);
            s.io.failed = true;
            s.io.message = std::string("end-of-file mark: ") + std::strerror(errno);
        }
    }
    if (s.io.failed) {
        std::error_code ignored;
        std::filesystem::remove(s.temporaryPath, ignored);
        s.fail("writing");
    }
    if (core::putInPlace(s.temporaryPath, s.path)) s.fail("it cannot be put in place");
    s.finished = true;
}

const std::vector<FieldDef>& DbfWriter::fields() const {
    return state_->fields;
}
std::int64_t DbfWriter::recordCount() const {
    return state_->records;
}
const std::string& DbfWriter::path() const {
    return state_->path;
}

}  // namespace dbase
