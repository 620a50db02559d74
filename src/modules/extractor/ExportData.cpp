/*
 * Runs one export job: it reads rows from a database package and writes them into DBF files. For
 * most kinds the file's fields come from a structure stored in the database, with an optional map
 * between structure names and file names; two kinds go to the sale book export, and one writes two
 * files of fixed fields. runExport chooses the path, and the rows then pass one at a time through
 * copyRows. The job carries both input and outcome: the files written are added to it, and a file
 * name is cleared when no rows came for it.
 */
#include "ExportData.h"

#include "Catalogue.h"
#include "ExtractorTexts.h"
#include "SaleBookExport.h"

#include "db/Package.h"
#include "db/RowCursor.h"
#include "db/RowSet.h"
#include "db/Session.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Rounding.h"
#include "core/TextUtils.h"

#include "textbank/ComLanguages.h"

#include <array>
#include <filesystem>
#include <optional>

namespace extractor {

namespace {

using core::Variant;

// Accepts ASCII digits only, so a sign, a blank or a separator makes the text no number. Callers
// also limit the length before std::stoi, which would throw on a value too large for int.
bool isWholeNumber(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The integer part of a length ("40", "40,0", "10, 2"); core::Error when it is no number.
int integerPart(const std::string& length) {
    // Without a comma, find returns npos and substr takes the whole text, so "40" and "40,0" both
    // give 40. The limit of five digits keeps the value at 99999 or below, within the range of
    // std::stoi.
    const std::string head = core::trim(length.substr(0, length.find(',')));
    if (!isWholeNumber(head) || head.size() > 5)
        throw core::Error(core::ErrorCategory::Input,
                          "\"" + length + "\" is not a valid field length of an export structure");
    return std::stoi(head);
}

// A kind of the structure-driven family: its routine of EXTRACTOR_PACK and the values it is
// called with before its cursor.
struct Kind {
    // The ExportRow number, which kindOf searches by; the position in kKinds has no meaning.
    int row;
    const char* routine;
    const char* cursor;
    // Gives the values in the order of the routine's parameters. It is empty for
    // kServiceCardByPos5, whose values depend on the card group and are made in runPerGroup, so it
    // must not be called for that row.
    std::function<std::vector<Variant>(const ExportJob&)> params;
    Rounding rounding;
};

// An option the job does not carry is passed as 0, because ExportJob::option returns 0 for an
// unknown name.
Variant flag(const ExportJob& job, const char* name) {
    return Variant(job.option(name));
}

std::vector<Variant> period(const ExportJob& job) {
    return {job.begin, job.end};
}

// Puts the begin and end first and then the options in the order named. The values are matched to
// the routine by position, so changing the order of the names changes their meaning.
std::vector<Variant> periodAnd(const ExportJob& job, std::initializer_list<const char*> names) {
    std::vector<Variant> v = period(job);
    for (const char* n : names) v.push_back(flag(job, n));
    return v;
}

// The last whole second of the day, so that a range ending here takes in the day's transactions up
// to 23:59:59.
core::DateTime dayEnd(core::DateTime day) {
    return core::DateTime::fromDateTime(day.year(), day.month(), day.day(), 23, 59, 59, 0);
}

// Sixteen of the nineteen rows appear here; rows 12, 17 and 18 are handled before a kind is looked
// up. Because of the gap, a position is not a row number: the entry at index 12 is row 13.
const std::array<Kind, 16> kKinds = {{
    {kTurnoverByClient, "GET_TURNOVER_BY_CLIENT", "DATASET",
     [](const ExportJob& j) { return periodAnd(j, {"chbClientImportID"}); }, Rounding::None},
    {kTurnoverByClient2, "GET_TURNOVER_BY_CLIENT_2", "DATASET", period, Rounding::None},
    {kTurnoverByCard, "GET_TURNOVER_BY_CARD", "DATASET",
     [](const ExportJob& j) { return periodAnd(j, {"chbClientImportID3"}); }, Rounding::None},
    {kServiceCardByPos, "GET_SERVICE_CARD_BY_POS", "DATASET",
     [](const ExportJob& j) {
         return periodAnd(j, {"rgSelectionCards", "chUseSmen"});
     },
     Rounding::None},
    {kTurnoverByCategory, "GET_TURNOVER_BY_CATEGORY", "DATASET",
     [](const ExportJob& j) {
         // The period is widened to whole days, whatever time it carries: 5 March 14:30 to 6 March
         // 09:00 becomes 5 March 00:00:00 to 6 March 23:59:59.
         return std::vector<Variant>{
             core::DateTime::fromDate(j.begin.year(), j.begin.month(), j.begin.day()),
             dayEnd(j.end)};
     },
     Rounding::Density4},
    {kCardsExport, "GET_CLIENTCARDS", "DATASET",
     [](const ExportJob& j) {
         // The option counts from 0 and the routine receives a value counted from 1, so choice 0
         // is sent as 1. A missing option is sent as 1 too.
         return std::vector<Variant>{Variant(j.option("rgExportCardsClientList") + 1)};
     },
     Rounding::None},
    {kServiceCardByPos2, "GET_SERVICE_CARD_BY_POS_2", "DATASET",
     [](const ExportJob& j) {
         // Here the two options come before the period, so periodAnd, which puts the period first,
         // cannot be used.
         return std::vector<Variant>{flag(j, "rgCardSrvOnPosTrnDateType"),
                                     flag(j, "rgCardSrvOnPosExportDataType"), j.begin, j.end};
     },
     Rounding::None},
    {kServiceBetweenFilials, "GET_SERVICE_BETWEEN_FILIALS", "DATASET", period, Rounding::Density4},
    {kServiceCardByPos3, "GET_SERVICE_CARD_BY_POS_3", "DATASET",
     [](const ExportJob& j) {
         return periodAnd(j, {"chbClientImportID5", "chUseSmen3"});
     },
     Rounding::None},
    {kTurnoverRemainder, "GET_TURNOVER_REMAINDER", "DATASET",
     [](const ExportJob& j) {
         return periodAnd(j, {"chkUsedOPSaldo", "chkUseFCRestSaldo"});
     },
     Rounding::All2},
    {kServiceCardByPos4, "GET_SERVICE_CARD_BY_POS_4", "P_DATASET",
     [](const ExportJob& j) { return periodAnd(j, {"chbClientImportID6"}); }, Rounding::All2},
    {kPursesCards, "GET_PURSES_CARDS", "P_DATASET",
     [](const ExportJob& j) { return std::vector<Variant>{j.balanceDate}; }, Rounding::All2},
    {kServiceOtherIssuers, "GET_SRV_OTHERS_EM_ON_OUR_POS", "DATASET", period, Rounding::All2},
    {kRechargeCards, "GET_CARDS_RECHARGE", "DATASET", period, Rounding::All2},
    {kPriceBalanceByClient, "GET_CLIENT_PRICE_BALANCE", "DATASET",
     [](const ExportJob& j) { return periodAnd(j, {"chkSeparateFixPrice"}); }, Rounding::All2},
    {kServiceCardByPos5, "SERVICE_CARD_BY_POS5", "P_DATASET", {}, Rounding::All2},
}};

// Reaching the throw means that a row was dispatched without an entry in kKinds, which is a
// programming error and not bad input; hence the InternalError.
const Kind& kindOf(int row) {
    for (const Kind& k : kKinds)
        if (k.row == row) return k;
    throw core::InternalError("extractor::runExport",
                              "row " + std::to_string(row) + " has no kind");
}

bool isDensity(const std::string& fileName) {
    return core::sameText(fileName, "DENSITY") || core::sameText(fileName, "DENS");
}

// Fits a database value to its field. Nulls pass through unchanged, as do integer, currency and
// text values; rounding touches only Floating fields. With All2, 12.347 becomes 12.35; with
// Density4, 0.83456 becomes 0.8346 in a density field and stays as it is in others. The density
// test uses the name in the file, after mapping, not the name of the source column.
Variant fileValue(const StructureField& field, const Variant& value, Rounding rounding) {
    if (value.isNull()) return value;
    switch (field.kind) {
        case ValueKind::Floating: {
            const double v = value.toDouble();
            if (rounding == Rounding::All2) return core::roundHalfAwayFromZero(v, 2);
            if (rounding == Rounding::Density4 && isDensity(field.file.name))
                return core::roundHalfAwayFromZero(v, 4);
            return v;
        }
        case ValueKind::Date:
            return value.type() == core::VariantType::DateTime ? value
                                                               : Variant(value.toDateTime());
        default:
            return value;
    }
}

// The cursor's column of each name; core::Error (Database) naming the first one it lacks.
std::vector<int> columnsOf(const db::RowCursor& rows, const std::vector<std::string>& names) {
    // The result runs parallel to names, so index i means the same field in both; copyRows relies
    // on this when it passes i to record.
    std::vector<int> columns;
    for (const std::string& name : names) {
        columns.push_back(rows.columnIndex(name));
        if (columns.back() < 0)
            throw core::Error(core::ErrorCategory::Database,
                              "Field '" + name + "' not found in the export data");
    }
    return columns;
}

// Writes the cursor's rows into a new file of `defs` at `path` as they come, never holding
// more than one: `record` makes a record's values of the current row and the cursor's columns
// of `names`. The records written; without a row no file is written (-1) unless an empty file
// is asked for.
template <typename Record>
std::int64_t copyRows(db::RowCursor& rows, const std::string& path,
                      std::vector<dbase::FieldDef> defs, const std::vector<std::string>& names,
                      bool evenEmpty, const dbase::WriterOptions& writer, Record record) {
    // The first row is fetched before the file is created, which is how an empty result leaves no
    // file behind. The loop below therefore starts with a row already at hand and fetches the next
    // one only after writing it.
    const bool any = rows.next();
    if (!any && !evenEmpty) return -1;
    // Checked before the writer is constructed, so a missing column raises its error before a file
    // is begun. With an empty result the check is made only if an empty file was asked for.
    const std::vector<int> columns = columnsOf(rows, names);
    dbase::DbfWriter out(path, std::move(defs), writer);
    // One buffer serves all records. Each pass overwrites every element, so no value carries over
    // from the row before.
    std::vector<Variant> values(columns.size());
    for (bool more = any; more; more = rows.next()) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            values[i] = record(i, rows.value(columns[i]));
        out.append(values);
    }
    out.finish();
    return out.recordCount();
}

// Copies the rows of a structure's kind into a new file of its fields at `path`.
std::int64_t writeRows(const std::string& path, const std::vector<StructureField>& fields,
                       const NameMap& map, db::RowCursor& rows, Rounding rounding, bool evenEmpty,
                       const dbase::WriterOptions& writer) {
    // The two lists are built side by side: defs holds the names as the file shows them, and names
    // holds the cursor's columns, found by reading the map backwards. Their order must stay equal
    // to that of fields, because the lambda picks the field by the same index.
    std::vector<dbase::FieldDef> defs;
    std::vector<std::string> names;
    for (const StructureField& f : fields) {
        defs.push_back(f.file);
        names.push_back(sourceFieldName(map, f.file.name));
    }
    return copyRows(
        rows, path, std::move(defs), names, evenEmpty, writer,
        [&](std::size_t i, const Variant& v) { return fileValue(fields[i], v, rounding); });
}

// A structure with nothing marked for export is reported as an input error, before any cursor is
// opened.
void requireFields(const std::vector<StructureField>& fields) {
    if (fields.empty())
        throw core::Error(core::ErrorCategory::Input, textbank::text(rstrNoExportFields));
}

// Kind 16: one file per part (one part, or one per card group), each named after the report
// month, its group and the first report number from the window's on that names no file yet.
void runPerGroup(db::Session& session, ExportJob& job, const std::vector<StructureField>& fields,
                 const NameMap& map, const dbase::WriterOptions& writer) {
    requireFields(fields);
    db::Package pack(&session, nullptr, "EXTRACTOR_PACK", job.schema + ".EXTRACTOR_PACK");
    std::vector<std::int64_t> groups;
    // The value -1 stands for one part without a group: it leaves the group out of the file name
    // and is passed to the routine as it is.
    if (job.option("chkGroupCard") == 0) {
        groups = {-1};
    } else if (job.cardGroups.empty()) {
        // Grouping is on but no groups were chosen, so every group in the view gets a part of its
        // own.
        const db::RowSet all = session.fetch("SELECT V.ID FROM " + job.schema + ".V_CARD_GROUP V");
        for (const db::Row& r : all.rows()) groups.push_back(r[0].toInt64());
    } else {
        groups = job.cardGroups;
    }
    const std::string month =
        core::FormatDateTime("yyyymm", job.reportMonth, core::FormatSettings::ruRU());
    std::string lastWritten;
    for (const std::int64_t group : groups) {
        const std::string part = group == -1 ? std::string() : "_" + std::to_string(group);
        // Captures by reference, so each call sees the current reportNumber. If the name for month
        // 202403, group 5 and number 7 is taken, the loop raises the number to 8 and tries again.
        // The number is kept in the job and not reset, so the next group starts its search from 8.
        auto nameOf = [&] {
            return "KORVEST_" + month + part + "_" + std::to_string(job.reportNumber) + ".dbf";
        };
        while (std::filesystem::exists(job.outFolder + nameOf())) ++job.reportNumber;
        job.outFileName = nameOf();
        // Opened only after the number is settled, because the routine receives the same report
        // number that stands in the file name.
        db::RowCursor rows = pack.openCursor(
            "SERVICE_CARD_BY_POS5", {Variant(job.reportNumber), job.reportMonth, Variant(group)},
            "P_DATASET");
        // A negative count means that the group had no rows and no file was made. It is left out
        // of writtenFiles, and its number remains free for the next group.
        if (writeRows(job.path(), fields, map, rows, Rounding::All2, false, writer) < 0) continue;
        job.writtenFiles.push_back(job.path());
        lastWritten = job.outFileName;
    }
    // An empty last part does not hide the files the earlier parts wrote.
    job.outFileName = lastWritten;
}

// A file of fixed fields, each filled from a column of the rows (`convert` may change a value).
struct FixedField {
    // Name, type and width in the file; they may differ from the cursor's column, as with NomerSF
    // and nomer_sf.
    dbase::FieldDef def;
    const char* column;
    // A null pointer means the value is written as it came.
    Variant (*convert)(const Variant&) = nullptr;
};

// The counterpart of writeRows for fields fixed in code. It never asks for an empty file, so a
// cursor without rows gives -1. Null values skip convert, which spares the converters from
// handling them.
std::int64_t writeFixed(const std::string& path, const std::vector<FixedField>& fields,
                        db::RowCursor& rows, const dbase::WriterOptions& writer) {
    std::vector<dbase::FieldDef> defs;
    std::vector<std::string> names;
    for (const FixedField& f : fields) {
        defs.push_back(f.def);
        names.emplace_back(f.column);
    }
    return copyRows(rows, path, std::move(defs), names, false, writer,
                    [&](std::size_t i, const Variant& v) {
                        return fields[i].convert && !v.isNull() ? fields[i].convert(v) : v;
                    });
}

Variant asDate(const Variant& v) {
    return v.type() == core::VariantType::DateTime ? v : Variant(v.toDateTime());
}
Variant asNumber(const Variant& v) {
    return v.toDouble();
}
// Goes through asDate first, so a value that is not yet a date is converted before it is
// formatted; 5 March 2024, half past two, is written as 05.03.2024 14:30:00.
Variant asDateText(const Variant& v) {
    return core::FormatDateTime("dd.mm.yyyy hh:nn:ss", asDate(v).toDateTime(),
                                core::FormatSettings::ruRU());
}

// Row 18: the counterparties and the decode of the month, two files of fixed fields. Text
// fields of 400 characters are written 254 wide, the widest text field every reader takes.
void runDecode(db::Session& session, ExportJob& job, const dbase::WriterOptions& writer) {
    using F = dbase::FieldDef;
    db::Package pack(&session, nullptr, "ZOLV_SALEBOOK_EXPORT_PACK",
                     job.schema + ".ZOLV_SALEBOOK_EXPORT_PACK");
    db::RowCursor clients = pack.openCursor("GET_CLIENT_INFO", {job.begin, job.end}, "P_DATASET");
    // The order of the entries is the order of the fields in the file. Each pairs a field with the
    // cursor column it is read from, and copyRows raises an error if the cursor lacks that column.
    const std::int64_t clientCount = writeFixed(job.path(),
                                                {{F::text("Kontr", 8), "kontr"},
                                                 {F::text("Name", 240), "name"},
                                                 {F::text("INNKon", 12), "inn_kon"},
                                                 {F::text("KPPKon", 9), "kpp_kon"},
                                                 {F::text("Y_Addr", 254), "Y_Addr"},
                                                 {F::text("P_Addr", 254), "P_Addr"}},
                                                clients, writer);
    // Without counterparties the second cursor is never opened. Both names are cleared, so the job
    // does not point to files that were not written.
    if (clientCount < 0) {
        job.outFileName.clear();
        job.detailFileName.clear();
        return;
    }
    job.writtenFiles.push_back(job.path());
    job.log += "\r\nСправочник \"контрагенты\" сохранен в " + job.path();
    db::RowCursor decode = pack.openCursor("GET_SERVICE_DECODE", {job.begin, job.end}, "P_DATASET");
    const std::string path = job.outFolder + job.detailFileName;
    const std::int64_t detailCount = writeFixed(path,
                                                {{F::date("Data"), "Data", asDate},
                                                 {F::text("AZS", 8), "AZS"},
                                                 {F::integer("Tip"), "Tip"},
                                                 {F::text("Tovar", 8), "Tovar"},
                                                 {F::floating("Kolvo"), "Kolvo", asNumber},
                                                 {F::floating("Summa"), "Summa", asNumber},
                                                 {F::text("Poluch", 8), "Poluch"},
                                                 {F::text("Kontr", 8), "Kontr"},
                                                 {F::text("NomerSF", 11), "nomer_sf"},
                                                 {F::date("DataSF"), "Data_SF", asDate},
                                                 {F::text("NomerDok", 200), "nomer_dok"},
                                                 {F::text("DataDok", 200), "Data_Dok", asDateText}},
                                                decode, writer);
    // Only the name of the second file is cleared; the file of counterparties is already written
    // and stays listed.
    if (detailCount < 0) {
        job.detailFileName.clear();
        return;
    }
    job.writtenFiles.push_back(path);
    job.log += "\r\nДанные о расшифровке отпуска товаров и услуг сохранены в " + path;
}

}  // namespace

// The first option of that name wins. An absent one reads as 0, so a check box the window did not
// supply counts as not set.
std::int64_t ExportJob::option(const std::string& name) const {
    for (const auto& [n, v] : options)
        if (n == name) return v;
    return 0;
}

// Chooses the file's field type from the structure's type letter and length, ignoring case and
// outer blanks in the letter. For N, "10" gives an integer, "10,2" a currency and "12,3" a
// floating field. D gives a date whatever the length. Any other letter is treated as text, and its
// length must then be a number, or integerPart throws.
StructureField structureField(const std::string& name, const std::string& type,
                              const std::string& length) {
    StructureField f;
    f.source = name;
    const std::string t = core::upperCase(core::trim(type));
    if (t == "N") {
        const auto comma = length.find(',');
        if (comma == std::string::npos) {
            f.kind = ValueKind::Integer;
            f.file = dbase::FieldDef::largeInteger(name);
        } else {
            const std::string decimals = core::trim(length.substr(comma + 1));
            // Fewer than four digits keeps std::stoi within range. Decimals that are blank or not
            // a number, as in "10,", do not raise an error; the field becomes floating.
            const bool whole = isWholeNumber(decimals) && decimals.size() < 4;
            if (whole && std::stoi(decimals) <= 2) {
                f.kind = ValueKind::Currency;
                f.file = dbase::FieldDef::currency(name);
            } else {
                f.kind = ValueKind::Floating;
                f.file = dbase::FieldDef::floating(name);
            }
        }
    } else if (t == "D") {
        f.kind = ValueKind::Date;
        f.file = dbase::FieldDef::date(name);
    } else {
        f.kind = ValueKind::Text;
        f.file = dbase::FieldDef::text(name, integerPart(length));
    }
    return f;
}

// Looks up an exact, case-sensitive match, and the first pair wins. A name that is not in the map
// is used unchanged, so an empty map means that the names in the file equal those of the
// structure.
std::string fileFieldName(const NameMap& map, const std::string& structureName) {
    for (const auto& [from, to] : map)
        if (from == structureName) return to;
    return structureName;
}

// The same search in the other direction, from the file's name back to the cursor's column. It
// returns the right column only while no two pairs share a file name.
std::string sourceFieldName(const NameMap& map, const std::string& fileName) {
    for (const auto& [from, to] : map)
        if (to == fileName) return from;
    return fileName;
}

// Reads the fields marked for export; FIELD_POS decides their order in the file. An empty list is
// not an error here, as requireFields judges that later.
std::vector<StructureField> readStructure(db::Session& session, const std::string& schema,
                                          const std::string& guid, const NameMap& map) {
    const db::RowSet rows = session.fetch(
        "SELECT VED.FIELD_NAME, VED.FIELD_TYPE, VED.FIELD_LENGTH FROM " + schema +
            ".V_EXPORT_DATA VED "
            "WHERE VED.GUID_REPORT = :GUID AND VED.TO_EXPORT = 1 ORDER BY VED.FIELD_POS",
        {{"GUID", guid}});
    std::vector<StructureField> fields;
    for (const db::Row& r : rows.rows()) {
        StructureField f = structureField(r[0].toString(), r[1].toString(), r[2].toString());
        // structureField has put the structure's name in both places. Only the file's name is
        // mapped, while source keeps the original.
        f.file.name = fileFieldName(map, f.source);
        fields.push_back(std::move(f));
    }
    return fields;
}

// Reads the renamings of one export for the current issuer, which comes from a package variable.
// SEQ fixes the order of the pairs, and it matters because the lookups stop at the first match.
NameMap readNameMap(db::Session& session, const std::string& schema, const std::string& guid) {
    db::Package param(&session, nullptr, "PARAM_PACK", schema + ".PARAM_PACK");
    const Variant issuer = param.variable("EMITENT");
    // A null issuer is replaced by -1, since comparing a column with null in SQL matches no row at
    // all.
    const db::RowSet rows = session.fetch(
        "SELECT M.STRUCT_NAME, M.FILE_NAME FROM " + schema +
            ".V_EXPORT_FIELD_NAME_MAP M "
            "WHERE M.GUID_REPORT = :GUID AND M.ID_EMITENT = :EM ORDER BY M.SEQ",
        {{"GUID", guid}, {"EM", issuer.isNull() ? Variant(std::int64_t(-1)) : issuer}});
    NameMap map;
    for (const db::Row& r : rows.rows()) map.emplace_back(r[0].toString(), r[1].toString());
    return map;
}

// Dispatches a job by its row. The writer options are a copy, so setting the encoding does not
// affect the caller's.
void runExport(db::Session& session, ExportJob& job, dbase::WriterOptions writer) {
    writer.encoding = job.dosCoding ? dbase::TextEncoding::Cp866 : dbase::TextEncoding::Windows1251;
    // These rows leave before the map and the structure are read, as their fields are not taken
    // from V_EXPORT_DATA.
    if (job.row == kServiceDecode) return runDecode(session, job, writer);
    if (job.row == kSaleBook || job.row == kSaleBookService)
        return runSaleBook(session, job, writer);
    const NameMap map = readNameMap(session, job.schema, job.guid);
    const std::vector<StructureField> fields = readStructure(session, job.schema, job.guid, map);
    // For now the flag holds the request, which only the inter-branch kind can make; for other
    // rows it is false. Once the rows are written it is set again to tell the outcome.
    job.createEmptyFile =
        job.row == kServiceBetweenFilials && job.option("chkServiceBetweenFilialsEmtyFiles");
    // Must come before kindOf(...).params is called, because this row's entry in kKinds has no
    // parameter function.
    if (job.row == kServiceCardByPos5) return runPerGroup(session, job, fields, map, writer);

    const Kind& kind = kindOf(job.row);
    requireFields(fields);
    db::Package pack(&session, nullptr, "EXTRACTOR_PACK", job.schema + ".EXTRACTOR_PACK");
    db::RowCursor rows = pack.openCursor(kind.routine, kind.params(job), kind.cursor);
    const std::int64_t records =
        writeRows(job.path(), fields, map, rows, kind.rounding, job.createEmptyFile, writer);
    // A count of -1 means no row and no file, so the name is cleared and nothing is listed. A
    // count of 0 means that an empty file was asked for and written, and it is listed like any
    // other.
    if (records < 0) {
        job.outFileName.clear();
        return;
    }
    // An empty file was asked for; the file is one only when no row came.
    job.createEmptyFile = records == 0;
    job.writtenFiles.push_back(job.path());
}

}  // namespace extractor
