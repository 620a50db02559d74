#pragma once

// The export data modules: a kind's stored structure (V_EXPORT_DATA) made the fields of its
// dBase file, the kind's cursor copied into it, and the file written. Kinds are rows of a table
// (ExportKinds.cpp); what differs between them is data: the routine and its parameters, the
// rounding of floating fields, an empty file on request, one file per card group.

#include "dbase/DbfWriter.h"

#include "core/DateTime.h"
#include "core/Variant.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace db {
class Session;
}

namespace extractor {

// What a structure row's type and length make of a field's values.
enum class ValueKind { Integer, Currency, Floating, Date, Text };

struct StructureField {
    std::string source;  // the cursor's column (the structure's FIELD_NAME)
    dbase::FieldDef file;
    ValueKind kind = ValueKind::Text;
};

// The field of a structure row: "N" without decimals a 64-bit integer, with at most 2 decimals
// currency, with more (or decimals that are no whole number) floating; "D" a date; "C" (and any
// other type) text of the integer part of the length. A text length that is no number is an
// error (core::Error, Input).
StructureField structureField(const std::string& name, const std::string& type,
                              const std::string& length);

// A kind's pairs of structure name and file name, first exact match first.
using NameMap = std::vector<std::pair<std::string, std::string>>;
std::string fileFieldName(const NameMap& map, const std::string& structureName);
std::string sourceFieldName(const NameMap& map, const std::string& fileName);

// The exported fields of a report identifier's structure, in FIELD_POS order, file names through
// the map.
std::vector<StructureField> readStructure(db::Session& session, const std::string& schema,
                                          const std::string& guid, const NameMap& map);
// The name map that the installation's issuer (PARAM_PACK.EMITENT) has for the kind.
NameMap readNameMap(db::Session& session, const std::string& schema, const std::string& guid);

// How a kind rounds its floating fields: not at all, the density fields ("DENSITY", "DENS") to 4
// decimals, or every floating field to 2. Halves go away from zero on the decimal digits.
enum class Rounding { None, Density4, All2 };

// One run of a kind, set by the export window and read back after it.
struct ExportJob {
    int row = 0;
    std::string guid;
    std::string schema;
    std::string outFolder;    // with a trailing "/", or empty
    std::string outFileName;  // cleared when nothing was written
    std::string detailFileName;
    bool dosCoding = false;
    core::DateTime begin, end;
    // Options of the parameter page, by their control's name (check boxes 0 or 1, choices
    // their index).
    std::vector<std::pair<std::string, std::int64_t>> options;
    // Kind 16: the report number (raised past existing files), month, split and card groups.
    std::int64_t reportNumber = 1;
    core::DateTime reportMonth;
    std::vector<std::int64_t> cardGroups;
    // Kind 11: the balance date and time.
    core::DateTime balanceDate;
    // Results.
    bool createEmptyFile = false;  // kind 7 wrote an empty file
    std::vector<std::string> writtenFiles;
    std::string log;

    std::int64_t option(const std::string& name) const;
    std::string path() const { return outFolder + outFileName; }
};

// Runs the export of the job's kind on the session: writes its file(s) or clears outFileName.
// Server and file errors propagate.
void runExport(db::Session& session, ExportJob& job, dbase::WriterOptions writer = {});

}  // namespace extractor
