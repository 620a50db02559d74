/*
 * Writes the VAT invoices of a period into a main DBF file and, when grouping by POS is chosen,
 * their lines into a second one. Two static field tables drive both files: they give the columns,
 * their order and where each value comes from. For each invoice the run reads its lines first,
 * then its stored document for the buyer's address and contract, then appends the main record and
 * compares the totals. The results travel back in the job: file names, written files and log,
 * where an empty main name means that there was no data.
 */
#include "SaleBookExport.h"

#include "Catalogue.h"
#include "ExtractorTexts.h"

#include "invoicekit/client/CheckedDocuments.h"

#include "data/Field.h"
#include "data/MemTable.h"

#include "db/Package.h"
#include "db/RowCursor.h"
#include "db/Session.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Rounding.h"
#include "core/TextUtils.h"

#include "textbank/ComLanguages.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace extractor {

namespace {

using core::Variant;
using F = dbase::FieldDef;

// Where a field's value comes from: the cursor's column of the field's name, or (main file) the
// stored document or a constant, filled in by the export.
enum class Source { Column, Address, ContractNum, ContractDate, False };

// One column of an output file. For Source::Column the name in def is also the name looked up in
// the cursor, so renaming a column in the file changes what is asked of the database result.
struct SaleBookField {
    F def;
    Source source = Source::Column;
};

// The fields' widths: identifiers, kinds and types N 19,0; quantities and rates N 19,6; money
// N 19,4 (the writer's numeric types, as the structure-driven kinds write them).
SaleBookField idField(const char* name) {
    return {F::largeInteger(name)};
}
SaleBookField floatingField(const char* name) {
    return {F::floating(name)};
}
SaleBookField moneyField(const char* name) {
    return {F::currency(name)};
}
SaleBookField textField(const char* name, int width, Source source = Source::Column) {
    return {F::text(name, width), source};
}
SaleBookField dateField(const char* name, Source source = Source::Column) {
    return {F::date(name), source};
}

// The order here is the column order of the main file, and recordOf fills its values by the same
// positions. The address, contract and VHOD fields have other sources, so the cursor need not
// contain columns for them.
const std::vector<SaleBookField>& mainFields() {
    static const std::vector<SaleBookField> fields{
        idField("ID_DOG"),
        textField("INN", 12),
        textField("KPP", 12),
        textField("NUM_DOG", 50, Source::ContractNum),
        dateField("DATE_DOG", Source::ContractDate),
        textField("NAME_FIRM", 100),
        textField("U_ADRES", 100, Source::Address),
        textField("TEL_FIRM", 30),
        textField("RS_FIRM", 20),
        textField("KS_FIRM", 20),
        textField("BIK_BANK", 10),
        idField("POK_EMITEN"),
        idField("POK_FILIAL"),
        textField("NUM_SF", 20),
        textField("IND_SF", 10),
        textField("SUFF_SF", 10),
        dateField("DATE_SF"),
        moneyField("SUMMA_SF"),
        moneyField("NDS_SF"),
        idField("TYPE_SF"),
        idField("ID_KONTR"),
        textField("NUM_STR", 20),
        {F::logical("VHOD"), Source::False},
        idField("POK_TKONTR"),
    };
    return fields;
}

// Every field here keeps the default Source::Column, which is why runSaleBook can give recordOf an
// empty StoredInvoice for the lines.
const std::vector<SaleBookField>& detailFields() {
    static const std::vector<SaleBookField> fields{
        idField("PR_ID_DOG"),     textField("PR_DOG", 50),     dateField("PR_D_DOG"),
        idField("PR_ID"),         textField("PR_NAME", 100),   textField("PR_INN", 12),
        textField("PR_KPP", 12),  idField("POK_ID_DOG"),       textField("POK_DOG", 50),
        dateField("POK_D_DOG"),   idField("POK_ID"),           textField("POK_NAME", 100),
        textField("POK_INN", 12), textField("POK_KPP", 12),    idField("POK_EMITEN"),
        idField("POK_FILIAL"),    textField("SF_NUM", 20),     textField("SF_IND", 10),
        textField("SF_SUFF", 10), dateField("SF_DATE"),        idField("SF_TYPE"),
        idField("SF_ISX"),        idField("TOVAR_ID"),         textField("TOVAR_NAME", 100),
        idField("ID_GR_TOV"),     textField("NAME_GRTOV", 20), floatingField("KOL_TOVAR"),
        moneyField("SUM_S_NDS"),  floatingField("ST_NDS"),     moneyField("SUMMA_NDS"),
        idField("POK_TKONTR"),
    };
    return fields;
}

// Keeps the order of the table, since records are appended by position and not by name.
std::vector<F> defsOf(const std::vector<SaleBookField>& fields) {
    std::vector<F> defs;
    for (const SaleBookField& f : fields) defs.push_back(f.def);
    return defs;
}

// The cursor's column of each field taken from a column (-1 for the others); core::Error
// (Database) naming the first one it lacks.
std::vector<int> saleBookColumnsOf(const db::RowCursor& rows,
                                   const std::vector<SaleBookField>& fields) {
    std::vector<int> columns;
    for (const SaleBookField& f : fields) {
        // The -1 keeps this vector parallel to the field table, so columns[i] belongs to
        // fields[i]. Leaving such fields out would shift every later value into a wrong column.
        columns.push_back(f.source == Source::Column ? rows.columnIndex(f.def.name) : -1);
        if (f.source == Source::Column && columns.back() < 0)
            throw core::Error(core::ErrorCategory::Database,
                              "Field '" + f.def.name + "' not found in the sale-book data");
    }
    return columns;
}

// A value as its field takes it: dates as dates, numbers as numbers.
Variant fieldValue(const F& def, const Variant& v) {
    // A null stays null for every field type; without this test the conversions below would be
    // applied to a value that has nothing to convert.
    if (v.isNull()) return v;
    switch (def.type) {
        case dbase::FieldType::Date:
            return v.type() == core::VariantType::DateTime ? v : Variant(v.toDateTime());
        case dbase::FieldType::Numeric:
            // Only text is converted. A value that is already numeric passes unchanged, so it does
            // not lose precision by a detour through double.
            return v.type() == core::VariantType::Text ? Variant(v.toDouble()) : v;
        default:
            return v;
    }
}

// Builds one record with a value for each field, in table order. Columns must come from
// saleBookColumnsOf for the same table and the same kind of cursor, because its entries are used
// as plain indexes here.
std::vector<Variant> recordOf(const db::RowCursor& rows, const std::vector<SaleBookField>& fields,
                              const std::vector<int>& columns, const StoredInvoice& stored) {
    std::vector<Variant> values(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        switch (fields[i].source) {
            case Source::Column:
                values[i] = fieldValue(fields[i].def, rows.value(columns[i]));
                break;
            case Source::Address:
                values[i] = stored.address;
                break;
            case Source::ContractNum:
                values[i] = stored.contractNum;
                break;
            case Source::ContractDate:
                values[i] = stored.contractDate;
                break;
            case Source::False:
                values[i] = false;
                break;
        }
    }
    return values;
}

// Formats amounts for the log with the Russian settings, whichever language the surrounding
// message is shown in.
std::string numberText(double value) {
    return core::FloatToStr(value, core::FormatSettings::ruRU());
}

// Text of a client dataset field, empty when null.
std::string textOf(data::MemTable& ds, const char* name) {
    const data::Field& f = ds.fieldByName(name);
    return f.isNull() ? std::string() : f.asString();
}

// A contract date as the document holds it: null when it gives none, else its date and time.
Variant dateOf(data::MemTable& ds, const char* name) {
    const Variant v = ds.fieldByName(name).value();
    if (v.isNull()) return {};
    // Text made only of blanks counts as no date, so it becomes null and is not handed to the date
    // conversion.
    if (v.type() == core::VariantType::Text && core::trim(v.toString()).empty()) return {};
    return Variant(v.toDateTime());
}

// Puts the line break before a new line and only when the log has text, so the log neither starts
// nor ends with an empty line.
void addLog(std::string& log, const std::string& line) {
    if (!log.empty()) log += "\r\n";
    log += line;
}

}  // namespace

// Fetches the invoice's document with GET_REPORT, loads it through Invoicekit and reads the buyer
// from its client dataset. Each early return hands back an empty result instead of an error, so an
// invoice without a usable document is still exported, with a blank address and contract number
// and a null contract date.
StoredInvoice readStoredInvoice(db::Session& session, const std::string& schema,
                                std::int64_t invoice) {
    StoredInvoice out;
    db::Package bgl(&session, nullptr, "BGLPACK", schema + ".BGLPACK");
    const Variant blob =
        bgl.execProc("GET_REPORT", {Variant(invoice)}).byName("PFILE_OF_REPORT").value;
    // Covers a null as well as any other value that is not binary; blob.bytes() is reached only
    // for real bytes.
    if (blob.type() != core::VariantType::Bytes) return out;
    const core::Bytes& stream = blob.bytes();
    // The stored document's signature ("ZIV unit") within its first 10 bytes.
    const std::string head(stream.begin(),
                           stream.begin() + std::min<std::size_t>(10, stream.size()));
    // The check comes before a document is created, so bytes in another format are never given to
    // LoadFromStream. The min above keeps a short stream in bounds: 4 bytes give a head of 4
    // characters.
    if (head.find("ZIV") == std::string::npos) return out;
    invoicekit::DocumentRef<IFactura> document;
    if (!invoicekit::GetCheckedFacturaInterface(document)) return out;
    document->LoadFromStream(stream);
    document->SetParamSession(&session, schema.c_str());
    document->SetSession(&session);
    document->SetSchema(schema.c_str());
    data::MemTable* clients = document->GetClientDS();
    if (!clients || clients->isEmpty()) return out;
    // The fields are read from the current record, so the dataset is put on its first one; further
    // records are not looked at.
    clients->first();
    const sFactParams params = document->GetFactParams();
    // With another client as buyer, the address comes from buyer_address, while the contract has a
    // choice of its own: the buyer's contract if UseBuyerContract is set, otherwise the ordinary
    // one. Number and date follow the same flag, so they always belong to one contract.
    if (params.UseOtherClientForBuyer) {
        out.address = textOf(*clients, "buyer_address");
        const bool buyers = params.UseBuyerContract;
        out.contractNum = textOf(*clients, buyers ? "buyer_contract_num" : "contract_num");
        out.contractDate = dateOf(*clients, buyers ? "buyer_contract_date" : "contract_date");
    } else {
        out.address = textOf(*clients, "ADDR");
        out.contractNum = textOf(*clients, "contract_num");
        out.contractDate = dateOf(*clients, "contract_date");
    }
    return out;
}

// Expects the job's folder and file names to be set, and changes the job as it goes. The main file
// gets one record per row of GET_I_FILE; the detail file is optional and may turn out to be
// unneeded only after the last invoice.
void runSaleBook(db::Session& session, ExportJob& job, const dbase::WriterOptions& writer) {
    const bool service = job.row == kSaleBookService;
    const std::int64_t prepayment = service ? 2 : 0;
    // The service row ignores the page's choice and takes 0, so it never opens a detail file even
    // if rgGroupType stands at 1 on the other page.
    const std::int64_t groupType = service ? 0 : job.option("rgGroupType");
    db::Package pack(&session, nullptr, "ZOLV_SALEBOOK_EXPORT_PACK",
                     job.schema + ".ZOLV_SALEBOOK_EXPORT_PACK");
    const core::DateTime from =
        core::DateTime::fromDate(job.begin.year(), job.begin.month(), job.begin.day());
    // The end is the last second of the last day, so that day counts in full: for 1 to 31 March
    // the range runs from 1 March 00:00:00 to 31 March 23:59:59, whatever time the job's dates
    // carry.
    const core::DateTime to =
        core::DateTime::fromDateTime(job.end.year(), job.end.month(), job.end.day(), 23, 59, 59, 0);
    db::RowCursor invoices =
        pack.openCursor("GET_I_FILE", {from, to, Variant(prepayment)}, "P_RESULTSET");
    // This step also moves the cursor to its first row. It is done before any writer exists, so a
    // period without invoices creates no file; the cleared names tell exportKind to report that
    // there is no data.
    if (!invoices.next()) {
        job.outFileName.clear();
        job.detailFileName.clear();
        return;
    }
    // Resolved before the writers are made, so a missing column raises its error before an output
    // file is started.
    const std::vector<int> columns = saleBookColumnsOf(invoices, mainFields());
    const int idColumn = invoices.columnIndex("SBI_ID");
    const int totalColumn = invoices.columnIndex("SUMMA_SF");
    const int vatColumn = invoices.columnIndex("NDS_SF");
    const int numberColumn = invoices.columnIndex("NUM_SF");
    const std::string detailPath = job.outFolder + job.detailFileName;
    dbase::DbfWriter main(job.path(), defsOf(mainFields()), writer);
    // Stays empty unless the page chose grouping by POS (1); the loop tests it and skips the query
    // for the lines when it is not there.
    std::optional<dbase::DbfWriter> detail;
    if (groupType == 1) detail.emplace(detailPath, defsOf(detailFields()), writer);
    std::vector<int> detailColumns;
    bool anyDetail = false;
    // A do loop, because the cursor already stands on the first invoice; a plain while over next()
    // would skip that one.
    do {
        const std::int64_t invoice = invoices.value(idColumn).toInt64();
        // Reset for each invoice, unlike anyDetail, which covers the whole run. An invoice without
        // lines is not compared, otherwise its sum of 0 would be logged as a disagreement.
        bool hasDetail = false;
        double sum = 0, vat = 0;
        if (detail) {
            db::RowCursor lines = pack.openCursor(
                "GET_A_I_FILE", {Variant(invoice), Variant(std::int64_t(1))}, "P_RESULTSET");
            while (lines.next()) {
                // The column positions are looked up at the first line found in the run and reused
                // for later invoices, whose cursors come from the same procedure call.
                if (detailColumns.empty()) detailColumns = saleBookColumnsOf(lines, detailFields());
                anyDetail = hasDetail = true;
                detail->append(recordOf(lines, detailFields(), detailColumns, {}));
                sum += lines.value(lines.columnIndex("SUM_S_NDS")).toDouble();
                vat += lines.value(lines.columnIndex("SUMMA_NDS")).toDouble();
            }
        }
        const StoredInvoice stored = readStoredInvoice(session, job.schema, invoice);
        main.append(recordOf(invoices, mainFields(), columns, stored));
        if (hasDetail) {
            const std::string num = invoices.value(numberColumn).toString();
            const double total = invoices.value(totalColumn).toDouble();
            const double totalVat = invoices.value(vatColumn).toDouble();
            // Both sides are rounded because the sum is gathered in doubles: lines of 0.1 and 0.2
            // add up to 0.30000000000000004, which would differ from a total of 0.3 if compared
            // directly. A disagreement is only logged; the invoice and its lines stay in the
            // files.
            if (core::roundMoney(sum) != core::roundMoney(total))
                addLog(job.log, textbank::format(rrstrDataDisagreement1,
                                                 {num, numberText(total), numberText(sum)}));
            if (core::roundMoney(vat) != core::roundMoney(totalVat))
                addLog(job.log, textbank::format(rrstrDataDisagreement2,
                                                 {num, numberText(totalVat), numberText(vat)}));
        }
    } while (invoices.next());
    // The main file is finished before its path is listed, so writtenFiles names completed files
    // only.
    main.finish();
    job.writtenFiles.push_back(job.path());
    addLog(job.log, textbank::format(rrstrInvoiceSavedTo, {job.path()}));
    if (!anyDetail) {
        // No line written: no detail file, not even one an earlier run left in the folder.
        detail.reset();
        std::error_code ignored;
        // With an empty detail name, detailPath is just the folder, and remove would delete an
        // empty directory; the test prevents that. The error code form keeps a failed removal from
        // throwing after the main file is done.
        if (!job.detailFileName.empty()) std::filesystem::remove(detailPath, ignored);
        job.detailFileName.clear();
        return;
    }
    // Reached only if a line was appended, which needs the writer, so detail holds a value here.
    detail->finish();
    job.writtenFiles.push_back(detailPath);
    addLog(job.log, textbank::format(rrstrInvoiceDetailsSavedTo, {detailPath}));
}

}  // namespace extractor
