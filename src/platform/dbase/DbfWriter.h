#pragma once

#include "dbase/dbase_export.h"

#include "core/DateTime.h"
#include "core/TextCodec.h"
#include "core/Variant.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dbase {

// The column types of a dBase table and the one width each numeric kind gets, so every file of
// the system has the same layout for the same kind of value (golden files in the tests hold it).
// Numbers are at most 19 wide, the widest that dBase III readers accept.
enum class FieldType { Character, Numeric, Date, Logical };

struct DBASE_EXPORT FieldDef {
    std::string name;  // 1 to 10 ASCII letters, digits or "_", unique ignoring case
    FieldType type = FieldType::Character;
    int width = 0;     // Character: 1 to 254, dBase's limit, which every reader takes
    int decimals = 0;  // Numeric only

    static FieldDef text(std::string name, int characters);
    static FieldDef integer(std::string name);       // N 11,0: every 32-bit integer
    static FieldDef largeInteger(std::string name);  // N 19,0: 64-bit integers of 18 digits
    static FieldDef currency(std::string name);      // N 19,4: money to a ten-thousandth
    static FieldDef floating(std::string name);      // N 19,6
    static FieldDef date(std::string name);          // D 8
    static FieldDef logical(std::string name);       // L 1
};

// The code page of a file's texts; it is also written into the header's language byte.
enum class TextEncoding {
    Windows1251,  // language byte 0xC9
    Cp866,        // language byte 0x26 (the DOS/OEM code page)
};

struct WriterOptions {
    TextEncoding encoding = TextEncoding::Windows1251;
    // The header's date of last update; today when not given.
    std::optional<core::CalendarDate> lastUpdate;
    // Adds the records after those of an existing file of that name (a missing file is made
    // anew). The file keeps its own columns: each given field must be one of them (by name,
    // ignoring case; else core::Error (Input) naming it) and takes the file's width; the file's
    // other columns are blank in the new records. The file changes only when finish() succeeds.
    bool appendToExisting = false;
};

// Writes one dBase table (version byte 3, as dBase IV writes a table without memo fields),
// streamed record by record. The file appears under its name only when finish() succeeds: it is
// written beside it under a hidden temporary name and renamed into place, so a failed export
// leaves neither a half file nor a damaged earlier one.
//
// Values by field type (a null value writes a blank field):
//   Character  any value, as text (core::Variant::toString); cut to the width in characters,
//              then converted to the file's code page ("?" for a character it lacks)
//   Numeric    Integer, Currency, Float or a decimal text ("-12.5"); rounded to the field's
//              decimals half away from zero on its decimal digits (a Float's 15 significant
//              digits, never its binary value); a value too wide for the field is an error
//   Date       DateTime (its date)
//   Logical    Boolean
//
//   dbase::DbfWriter out("/tmp/i0324.dbf", {FieldDef::text("INN", 12), FieldDef::currency("SUM")});
//   out.append({core::Variant("7701234567"), core::Variant(core::Currency::fromScaled(1234500))});
//   out.finish();
class DBASE_EXPORT DbfWriter {
public:
    // Throws core::Error (Input) for a bad field list, (File) when the file cannot be created.
    DbfWriter(std::string path, std::vector<FieldDef> fields, WriterOptions options = {});
    ~DbfWriter();  // without finish(): the temporary file is removed
    DbfWriter(const DbfWriter&) = delete;
    DbfWriter& operator=(const DbfWriter&) = delete;

    // One value per given field, in the order they were given. Throws core::Error (Input) for a
    // value the field cannot hold, (File) when writing fails; the record is not written then.
    void append(std::span<const core::Variant> values);
    void append(std::initializer_list<core::Variant> values) {
        append(std::span<const core::Variant>(values.begin(), values.size()));
    }
    // Completes the header and puts the file in place (replacing a file of that name).
    void finish();

    // The table's columns: the given fields, or an appended file's own.
    const std::vector<FieldDef>& fields() const;
    std::int64_t recordCount() const;
    const std::string& path() const;

private:
    struct State;
    void writeRecord(std::span<const core::Variant> values);  // in the table's column order
    std::unique_ptr<State> state_;
};

// The bytes a numeric field of `width` and `decimals` holds for the value, right-aligned; the
// same rules as DbfWriter::append. Throws core::Error (Input) when it does not fit.
DBASE_EXPORT std::string numericFieldText(const core::Variant& value, int width, int decimals);

}  // namespace dbase
