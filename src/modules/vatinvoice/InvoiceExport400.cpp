/*
 * Runs two database cursors for one period and writes each result to its own DBF table. The column
 * layouts are fixed here and filled from the cursor by field name, so the order of the cursor's
 * columns does not matter. The invoice cursor decides whether anything is written: when it is
 * empty, only noData is set and the disk stays untouched. Otherwise the summary table is finished
 * before the detail cursor is run, so an exception in the detail step leaves the new summary in
 * place.
 */
#include "InvoiceExport400.h"

#include "DateTexts.h"

#include "dbase/DbfWriter.h"

#include "db/Package.h"
#include "db/RowSet.h"

#include <cstdio>
#include <filesystem>

namespace vatinvoice {

namespace {

using dbase::FieldDef;
using dbase::FieldType;

// All numeric columns share 18 characters with 9 decimals. A DBF width counts the decimal point
// too, which leaves 8 characters for the sign and the whole part.
FieldDef number(const char* name) {
    return {name, FieldType::Numeric, 18, 9};
}

// The order here is the column order in the file, and each name is also the key looked up in the
// cursor. DBF field names hold at most 10 characters.
const std::vector<FieldDef>& summaryFields() {
    static const std::vector<FieldDef> fields = {
        FieldDef::text("ID_DOG", 60),
        FieldDef::text("INN", 16),
        FieldDef::text("KPP", 16),
        FieldDef::text("NUM_DOG", 25),
        FieldDef::date("DATE_DOG"),
        FieldDef::text("NAME_FIRM", 128),
        FieldDef::text("U_ADRES", 128),
        FieldDef::text("TEL_FIRM", 50),
        FieldDef::text("RS_FIRM", 20),
        FieldDef::text("KS_FIRM", 20),
        FieldDef::text("BIK_BANK", 12),
        number("NUM_SF"),
        FieldDef::text("SF_SUFF", 1),
        number("IND_SF"),
        FieldDef::date("DATE_SF"),
        number("SUMMA_SF"),
        number("NDS_SF"),
        number("TYPE_SF"),
        FieldDef::text("ID_KONTR", 35),
        FieldDef::text("NUM_STR", 25),
        FieldDef::logical("VHOD"),
    };
    return fields;
}

const std::vector<FieldDef>& detailFields() {
    // The lambda runs once, on the first call, because it initializes a static; later calls return
    // the same list.
    static const std::vector<FieldDef> fields = [] {
        std::vector<FieldDef> f = {
            FieldDef::text("PR_ID_DOG", 50),
            FieldDef::text("PR_DOG", 50),
            FieldDef::date("PR_D_DOG"),
            FieldDef::text("PR_ID", 50),
            FieldDef::text("PR_NAME", 50),
            FieldDef::text("PR_INN", 50),
            FieldDef::text("POK_ID_DOG", 60),
            FieldDef::text("POK_DOG", 25),
            FieldDef::date("POK_D_DOG"),
            FieldDef::text("POK_ID", 35),
            FieldDef::text("POK_NAME", 128),
            FieldDef::text("POK_INN", 16),
            FieldDef::text("SF_NUM", 1),
            number("SF_IND"),
            FieldDef::text("SF_SUFF", 1),
            FieldDef::date("SF_DATE"),
            number("SF_SUMMA"),
            number("SF_NDS"),
            number("SF_TYPE"),
            number("SF_ISX"),
        };
        // Each grade adds a pair, KOL_76 and SUM_76 through KOL_GAZ and SUM_GAZ: 14 columns after
        // the 20 above, and 36 with the two sums below.
        for (const char* grade : {"76", "80", "92", "95", "98", "DT", "GAZ"}) {
            f.push_back(number((std::string("KOL_") + grade).c_str()));
            f.push_back(number((std::string("SUM_") + grade).c_str()));
        }
        f.push_back(number("SUM_M"));
        f.push_back(number("SUM_USL"));
        return f;
    }();
    return fields;
}

// One table from the cursor: each field from the cursor's field of its name (the fields the
// cursor lacks stay blank).
void writeTable(const std::string& path, const std::vector<FieldDef>& fields,
                const db::RowSet& rows, std::optional<core::CalendarDate> lastUpdate) {
    // The writer puts the finished table in place of an older one of that name.
    dbase::WriterOptions options;
    options.lastUpdate = lastUpdate;
    dbase::DbfWriter out(path, fields, options);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<core::Variant> values;
        for (const FieldDef& f : fields) {
            // A negative index means the cursor has no such column. The null pushed for it keeps
            // the values in step with the fields.
            const int column = rows.columnIndex(f.name);
            values.push_back(column < 0 ? core::Variant() : rows.row(r)[std::size_t(column)]);
        }
        out.append(values);
    }
    out.finish();
}

}  // namespace

// Only the month and year count, so two periods that begin in the same month share file names and
// the later export replaces the earlier one.
std::string monthYearSuffix(core::DateTime begin) {
    char text[8];
    // The remainders keep both parts to two digits: December 2015 gives "1215", which fits the
    // buffer with its terminator.
    std::snprintf(text, sizeof text, "%02d%02d", begin.month() % 100, begin.year() % 100);
    return text;
}

ExportResult exportInvoicesFor400(db::Package& reports, const std::string& folder,
                                  core::DateTime begin, core::DateTime end,
                                  std::optional<core::CalendarDate> lastUpdate) {
    ExportResult result;
    const db::RowSet invoices =
        reports.execCursor("GET_SALEBOOK_EXP_DATA", {begin, end}, "P_RESULT_SET");
    if (invoices.empty()) {
        result.noData = "За период с " + dateTimeText(begin) + " по " + dateTimeText(end);
        return result;
    }
    std::filesystem::create_directories(folder);
    std::string dir = folder;
    // The folder may come with or without its final slash: "out" and "out/" both give
    // "out/itogi0109.dbf".
    if (!dir.empty() && dir.back() != '/') dir += '/';
    const std::string suffix = monthYearSuffix(begin);
    const std::string summary = "itogi" + suffix + ".dbf";
    writeTable(dir + summary, summaryFields(), invoices, lastUpdate);
    // Added only after the table is written, so the lines name finished files alone.
    result.lines.push_back("Счета-фактуры за период сохранены в " + dir + summary);
    const db::RowSet details =
        reports.execCursor("GET_SALEBOOK_EXP_DETAIL_DATA", {begin, end}, "P_RESULT_SET");
    const std::string detail = "add_itogi" + suffix + ".dbf";
    // The details are not tested for emptiness: with invoices but no detail rows, the table is
    // still written, without records.
    writeTable(dir + detail, detailFields(), details, lastUpdate);
    result.lines.push_back("Счета-фактуры с детализацией за период сохранены в " + dir + detail);
    return result;
}

}  // namespace vatinvoice
