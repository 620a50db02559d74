/*
 * Fills a dataset with one stored procedure call per client and steers the building of a sheet
 * from it. PrepareQuery passes the choice of transactions, AfterQuery turns the cursor into
 * records, and EXLReportBeforeBuild sets the number formats before the sheet is written. While
 * cells are written, formatCell notes the report rows to colour in invoicedRows_, and
 * EXLReportAfterBuild paints them once the sheet is there. PrepareReport has to empty that list
 * before each run.
 */
#include "ServicingInvoices.h"

#include "SummarybookTexts.h"

#include "reportengine/TEXLReportBand.h"
#include "textbank/ComLanguages.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"

#include "db/RowSet.h"
#include "sheet/CellFormat.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

namespace summarybook {

namespace {

// The colour of the invoiced rows in the list of all: the low 24 bits (blue, green, red) of the
// colour number 55555555, which as a whole lies beyond the colours a sheet has.
constexpr std::uint32_t kInvoicedRgb = 0xE3B54F;
constexpr int kInvoiceRow = 12;  // the template row of the transactions
constexpr const char* kInvoiceColumn = "O";

}  // namespace

TEXLServicingInvoiceTrnDM::TEXLServicingInvoiceTrnDM(QObject* owner, db::Session* session,
                                                     std::string schema, data::DataSet* list,
                                                     std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetInvoiceTrn_(session, &Components(), "ospGetInvoiceTrn") {
    setObjectName("TEXLServicingInvoiceTrnDM");
    ospGetInvoiceTrn_.setProcName("XXX.BALANCEPACK.GET_INVOICE_TRN");
    auto required = [](data::FieldDef d) {
        d.required = true;
        return d;
    };
    // The order of the fields is a contract with AfterQuery, which appends its values by position:
    // the two parts of the client's key, the invoice text, then the cursor's columns. A field
    // added here needs its value at the same place there.
    addFields(DS(), {id(), name(100), text("INVOICE_NUM", 255), dateTime("DATEOF"),
                     required(number("CARD_GRAPH_NUM")), text("POS_FULL_NAME", 140),
                     required(number("ID_CURRENCY")), required(text("CURRENCY_NAME", 40)),
                     required(number("ID_SERVICE")), required(text("SERVICE_NAME", 40)),
                     text("OPERATION_NAME", 4000), number("AMOUNT"), number("BEFORE_PRICE"),
                     number("BEFORE_SUMPRICE"), number("AFTER_PRICE"), number("AFTER_DISCOUNT"),
                     number("AFTER_SUMPRICE")});
    exlrptMain.Title = " ";
    AutoFitColumn = true;
    AutoFitColumnName = "G";
}

void TEXLServicingInvoiceTrnDM::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ServicingInvoiceTrn";
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int columnInReport,
                                     sheet::Worksheet&, const std::string& value) {
        formatCell(band, rowInTemplate, rowInReport, columnInReport, value);
    };
}

void TEXLServicingInvoiceTrnDM::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    // The bits are added to the groups the base class has just set, so the base call has to come
    // first.
    SetResGroups(ResGroups() | 0x3E0E, 0);
}

void TEXLServicingInvoiceTrnDM::PrepareReport() {
    LegendFlags = {reportengine::TLegendFlag::lfSignsOfValues,
                   reportengine::TLegendFlag::lfDiscountAsOperationPart,
                   reportengine::TLegendFlag::lfPOS, reportengine::TLegendFlag::lfClient};
    // Row numbers left from an earlier run would colour unrelated rows of the new sheet.
    invoicedRows_.clear();
    TEXLBaseComReportDM::PrepareReport();
}

void TEXLServicingInvoiceTrnDM::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    ospGetInvoiceTrn_.param("P_INVOICE_TRN").value = core::Variant(std::int64_t(InvoiceTrn));
    ospGetInvoiceTrn_.param("P_SEPARATE_FIX_PRICE").value =
        core::Variant(std::int64_t(SeparateFixPrice ? 1 : 0));
}

void TEXLServicingInvoiceTrnDM::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = GetspProc()->cursor("P_INVOICE_TRN_CUR");
    const core::TDBItem::Key& k = item->key();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The text stays empty for a transaction without an invoice. formatCell relies on that: a
        // non-empty cell in this column is its only sign that a row is invoiced.
        const core::Variant& number = rows.value(r, "INVOICE_NUM");
        std::string invoice;
        if (!number.isNull())
            invoice = textbank::format(texts::rstrNumberFrom, {number.toString()}) + " " +
                      core::FormatDateTime("dd.mm.yyyy", rows.value(r, "INVOICE_DATE").toDateTime(),
                                           core::FormatSettings::ruRU());
        std::vector<core::Variant> values = {k.at(0), k.at(1), core::Variant(invoice)};
        for (const char* column :
             {"DATEOF", "CARD_GRAPH_NUM", "POS_FULL_NAME", "ID_CURRENCY", "CURRENCY_NAME",
              "ID_SERVICE", "SERVICE_NAME", "OPERATION_NAME", "AMOUNT", "BEFORE_PRICE",
              "BEFORE_SUMPRICE", "AFTER_PRICE", "AFTER_DISCOUNT", "AFTER_SUMPRICE"})
            values.push_back(rows.value(r, column));
        DS().appendRecord(values);
    }
}

void TEXLServicingInvoiceTrnDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    SetNumberFormat("I12:N12;J14;M14:N14;J16;M16", {}, 3);
    // I12 and L12 also lie within I12:N12 of the call before, so this call has to stay second.
    SetNumberFormat("I12;L12", {}, 2);
}

void TEXLServicingInvoiceTrnDM::formatCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                                           int rowInReport, int columnInReport,
                                           const std::string& value) {
    // Rows are noted only when both sorts are listed together, since otherwise the colour would
    // tell nothing apart. The test on the template row keeps out headings and totals that have
    // text in the same column.
    if (InvoiceTrn == All && columnInReport == ColumnToIndex(kInvoiceColumn) &&
        rowInTemplate == kInvoiceRow && !value.empty())
        invoicedRows_.push_back(rowInReport);
    formatRowByFlag(band, rowInReport, columnInReport, value, "Q", {"MasterData"}, {"H"});
}

void TEXLServicingInvoiceTrnDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                    sheet::Worksheet& report, int rowCount,
                                                    int colCount) {
    sheet::Workbook& book = report.workbook();
    for (int row : invoicedRows_)
        for (int column = ColumnToIndex("B"); column <= ColumnToIndex(kInvoiceColumn); ++column) {
            // The cell's own format is copied and only its fill replaced, so number formats and
            // borders set during the build survive the colouring.
            sheet::CellFormat format = book.format(report.style(row, column));
            format.fill = sheet::Fill::solid(kInvoicedRgb);
            report.setStyle(row, column, book.addFormat(format));
        }
    // Column Q holds the flag that formatCell hands to formatRowByFlag, so it can be emptied only
    // after the build. It must also be done before the deletion below, which moves the columns
    // right of O one to the left: Q would then be P.
    clearColumn(report, "Q");
    if (InvoiceTrn == WithoutInvoice) report.deleteColumns(ColumnToIndex(kInvoiceColumn));
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
