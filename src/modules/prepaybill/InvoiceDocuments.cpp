// An account's VAT invoice and waybill: the lines and parties of the account on Invoicekit's
// invoice document, registered in the sales book with its container and the account's link in
// one unit of work, then printed, shown or saved.

#include "DocumentSaving.h"
#include "PayableDocument.h"

#include "invoicekit/client/CheckedDocuments.h"
#include "invoicekit/client/TInvoiceOfLines.h"

#include "framework/TBaseDM.h"
#include "textbank/QtText.h"

#include "db/Package.h"
#include "db/Session.h"

#include "settings/InvoiceCountrySettings.h"
#include "settings/LocalSettings.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Rounding.h"
#include "core/TextUtils.h"

namespace prepaybill {
namespace {

using V = core::Variant;

// Frees the data module however the run ends.
struct FreeModule {
    void operator()(invoicekit::TInvoiceOfLines* dm) const { dm->Free(); }
};

}  // namespace

// With prefix "A", dividers "-" and "/", number 15 and suffix "B" the result is "A-15/B". An empty
// prefix or suffix takes its divider away with it, leaving "15" when both are empty.
std::string InvoiceRun::fullNumber() const {
    return (prefix.empty() ? std::string() : prefix + prefDivider) + std::to_string(number) +
           (suffix.empty() ? std::string() : suffDivider + suffix);
}

// Returns the number of account lines, or 0 when the account row is not found or the number is
// already taken; `notUnique` tells the second case from the first. The count does not say that an
// invoice came out: a zero total or a null sales-book item also returns it. Each return above the
// commit leaves the work uncommitted.
int TdmexlReportGenerate::MakeInvoiceDocuments(const InvoiceRun& run, bool& notUnique) {
    notUnique = false;
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    // Everything the database does for the invoice stands or falls together: the lines read
    // with the create flag, the sales-book item, its container and the account's link.
    db::Transaction work(session_);
    const int lines = FillAccountLines(run.isCreate, run.updateFlag);
    const db::RowSet account = session_.fetch(
        "SELECT CLIENT_ID, CLIENT_STATUS, CLIENT_NAME, CLIENT_CONTRACT, BEGIN_ACNT_PRD, "
        "END_ACNT_PRD, DATE_PAYABLE, CURRENCY_ID FROM " +
            schema_ + ".V_ZOLV_PBL_PAYABLE_LOCK WHERE PAYABLE_ID = :A",
        {{"A", payableId_}});
    if (account.empty()) return 0;
    const auto at = [&](const char* c) { return account.value(0, c); };
    // Only the start decides: when it is null both ends become DATE_PAYABLE, a period of one date,
    // and END_ACNT_PRD is not looked at.
    const bool noPeriod = at("BEGIN_ACNT_PRD").isNull();
    const core::DateTime begin =
        (noPeriod ? at("DATE_PAYABLE") : at("BEGIN_ACNT_PRD")).toDateTime();
    const core::DateTime end = (noPeriod ? at("DATE_PAYABLE") : at("END_ACNT_PRD")).toDateTime();

    db::Package bgl(&session_, nullptr, std::string(), schema_ + ".BGLPACK");
    db::Package params(&session_, nullptr, std::string(), schema_ + ".PARAM_PACK");
    // The database is asked about the number only for a new invoice and only when the package
    // variable reads "1". Any answer other than 1 counts as taken. The date goes without its time,
    // so the hour of the run plays no part in the check.
    if (run.isCreate && core::trim(params.variable("check_unique_sf_num").toString()) == "1" &&
        bgl.execFunc("IS_SF_NUMBER_UNIQUE",
                     {V(std::int64_t(run.number)), V(run.invoiceDate.datePart())})
                .toInt64() != 1) {
        notUnique = true;
        return 0;
    }
    double total = 0;
    for (ds_.first(); !ds_.eof(); ds_.next())
        total += ds_.fieldByName("AMOUNT_WITH_DISCOUNT").value().toDouble();
    // Account types 1 and 3 get no invoice for a zero total, while the other types go on with one.
    // The sum is taken before any document is requested, so such an account stops here without
    // side effects from the invoice.
    if (lines == 0 || ((accountType_ == 1 || accountType_ == 3) && total == 0)) return lines;

    invoicekit::DocumentRef<IFactura> invoice;
    if (!invoicekit::GetCheckedFacturaInterface(invoice))
        throw core::Error(core::ErrorCategory::External, "can't get interface \"IFactura\"");
    std::unique_ptr<invoicekit::TInvoiceOfLines, FreeModule> parties(
        framework::TBaseDM::CreateWithSession<invoicekit::TInvoiceOfLines>(nullptr, &session_,
                                                                           textbank::qs(schema_)));
    parties->SetInvoicePeriod(begin, end);
    parties->ReadClientData(at("CLIENT_ID"), at("CLIENT_STATUS"));
    const bool otherBuyer = local.GetUseOtherClientForBuyer();
    // A reference into `parties`, which therefore has to outlive its uses below. It supplies the
    // contract text for printing and for the service name; the saving step at the end is given the
    // payer's contract whichever client is chosen.
    const invoicekit::TClient& chosen = otherBuyer ? parties->buyer : parties->payer;

    std::string paymentOrders;
    if (local.GetAskUseRemark() == 2) {
        // A day has 86400000 milliseconds, so adding 1 - 1/86400000 of a day to the bare date
        // gives 23:59:59.999 of the invoice's day: payments of that whole day are within the
        // limit. With the setting off an empty value is passed instead of a limit.
        const V until = local.GetcnfPaymentOnlyToEnd()
                            ? V(run.invoiceDate.datePart().addDays(1.0 - 1.0 / 86400000.0))
                            : V();
        const V orders = pblMain_->execFunc("GET_PAYAMENT_ORDER_LIST",
                                            {payableId_, until, run.isCreate ? 1 : 0});
        // A null list becomes an empty text, the same as when the setting did not ask for the
        // orders at all.
        paymentOrders = orders.isNull() ? std::string() : orders.toString();
    }
    const std::string contractForPrint =
        local.GetPrintNumberPact() ? chosen.ContractText : std::string();

    const std::string schema = schema_;
    invoice->SetParamSession(&session_, schema.c_str());
    invoice->SetSession(&session_);
    invoice->SetSchema(schema.c_str());
    // The client's row and its lines carry the account's client, which joins them.
    std::vector<V> client = parties->ClientRow(paymentOrders, contractForPrint);
    client[0] = at("CLIENT_ID");
    invoice->GetClientDS()->appendRecord(client);
    for (ds_.first(); !ds_.eof(); ds_.next()) {
        // For account type 3, a line named exactly by this phrase, spaces at the ends aside, gets
        // the contract's text added. The change is made in `ds_` itself and has to precede
        // LineRow, which reads the line from there.
        if (accountType_ == 3 &&
            core::trim(ds_.fieldByName("SERVICE_NAME").value().toString()) == "Оплата по договору")
            ds_.fieldByName("SERVICE_NAME").setValue("Оплата по договору " + chosen.ContractText);
        std::vector<V> row = invoicekit::TInvoiceOfLines::LineRow(ds_);
        row[0] = at("CLIENT_ID");
        invoice->GetTrnDS()->appendRecord(row);
    }
    // `fact` and `firm` stay in local variables because the waybill further down is given the same
    // two sets.
    sFactParams fact = parties->FactParams(run.fullNumber(), run.invoiceDate);
    fact.HideGoodsSellerResolver = run.hideGoodsSellerResolver;
    // The account's own currency with its code ("Тенге, 398").
    fact.FactCurrencyName = invoicekit::InvoiceCurrency(session_, schema_, at("CURRENCY_ID"));
    // The choice goes to the country settings as well as to this document, and it does so whether
    // or not the run creates an invoice.
    settings::InvoiceCountrySettings(local.GetSettingsIniFile())
        .SetHideGoodsSellerResolver(run.hideGoodsSellerResolver);
    sFirmParams firm;
    parties->FillFirmParams(firm);
    invoice->SetFactParams(fact);
    invoice->SetFirmParams(firm);
    invoice->SetPeriod(begin, end);
    invoice->Build();
    // The sales book keeps the invoice's totals: with VAT, without it, and the VAT.
    double withVat = 0, withoutVat = 0, vat = 0;
    for (ds_.first(); !ds_.eof(); ds_.next()) {
        withVat += ds_.fieldByName("AMOUNT_WITH_DISCOUNT").value().toDouble();
        withoutVat += ds_.fieldByName("amount_without_vat").value().toDouble();
        vat += ds_.fieldByName("AMOUNT_VAT").value().toDouble();
    }
    // Each sum is rounded once, after all lines are added, so rounding differences of single lines
    // do not pile up. The totals must be set before the sales-book call below, which reads them
    // back from the invoice.
    invoice->SetS4(core::roundMoney(withVat));
    invoice->SetS5a(core::roundMoney(withoutVat));
    invoice->SetS5b(core::roundMoney(vat));

    // Only a new invoice enters the sales book. A run without the create flag skips this block and
    // goes on to print, show or save what it built.
    if ((run.docFlags & kSaveInvoice) && run.isCreate) {
        V attribute;
        // The attribute stays empty unless another buyer is in use and has an id; then it comes
        // from the first row of the cursor, if there is one.
        if (otherBuyer && !parties->buyer.Id.isNull()) {
            const db::RowSet other = params.execCursor(
                "INF_OF_CLIENT", {at("CLIENT_ID"), at("CLIENT_STATUS"), V(std::int64_t(1)), V()});
            if (!other.empty()) attribute = other.value(0, "another_client_id");
        }
        // The arguments are matched by position, so their order is part of the call. The number
        // goes twice, as an integer and as text, and a buyer without an id is replaced by the
        // account's client.
        const V item =
            bgl.execFunc("SALEBOOKITEM_CREATE",
                         {V(std::int64_t(run.number)),
                          V(std::to_string(run.number)),
                          V(),
                          V(run.prefix),
                          V(run.suffix),
                          at("CLIENT_ID"),
                          V(std::int64_t(0)),
                          parties->buyer.Id.isNull() ? at("CLIENT_ID") : parties->buyer.Id,
                          at("CLIENT_STATUS"),
                          at("CLIENT_NAME"),
                          V(parties->buyer.INN),
                          V(parties->buyer.KPP),
                          V(run.invoiceDate),
                          V(begin),
                          V(end),
                          V(invoice->GetS4()),
                          V(invoice->GetS5a()),
                          V(invoice->GetS5b()),
                          attribute,
                          V(std::int64_t(0)),
                          V(std::int64_t(local.GetcnfPaymentOnlyToEnd() ? 1 : 0)),
                          V(run.suffDivider),
                          V(run.prefDivider)});
        // Without an item there is nothing to attach the container or the account's link to. The
        // return skips the commit, and also the printing and showing.
        if (item.isNull()) return lines;
        TInvoicekitStream container;
        // The export follows Build and the totals, so the stored container is taken from the
        // finished invoice.
        invoice->ExportToStream(container);
        bgl.execProc("SET_REPORT", {item, V(core::Bytes(container))});
        pblMain_->execProc("INVOCE_CREATE", {payableId_, item});
    }
    // Committing here keeps the transaction from staying open while documents are printed or
    // shown, and a failure in those steps no longer undoes the sales-book entry.
    work.commit();

    if (run.copies > 0) {
        invoice->SetPrinterIndex(run.printerIndex);
        invoice->Print(run.copies);
    }
    // A document marked in `saveFlags` is meant for a file and is not shown; `docFlags` alone
    // brings it up here.
    if ((run.docFlags & kSaveInvoice) && !(run.saveFlags & kSaveInvoice)) invoice->ExecuteEx(1, 1);
    invoicekit::DocumentRef<INakladn> waybill;
    // This block and the waybill part of SaveFacturaAndNakladn exclude each other through
    // `saveFlags`, so the waybill's copies are not printed twice. If the interface cannot be had,
    // the waybill is passed over, whereas the invoice throws.
    if ((run.docFlags & kSaveWaybill) && !(run.saveFlags & kSaveWaybill) &&
        invoicekit::GetCheckedNakladnInterface(waybill)) {
        waybill->SetParamSession(&session_, schema.c_str());
        waybill->SetFactParams(fact);
        waybill->SetFirmParams(firm);
        invoice->ExportData(waybill.get());
        waybill->SetSession(&session_);
        waybill->SetSchema(schema.c_str());
        waybill->Build();
        if (run.copies > 0) {
            waybill->SetPrinterIndex(run.printerIndex);
            waybill->Print(run.copies);
        }
        // A false answer ends the run before the saving step; the committed work stays.
        if (!waybill->ExecuteEx(2, 1)) return lines;
    }
    // Files are written only for a newly created invoice and only with a mail queue at hand. The
    // pattern receives the bare number, without prefix or suffix, and Russian format settings are
    // passed explicitly. The lists belong to the run, so files gather there.
    if (run.isCreate && run.mailQueue) {
        const std::string fileName = core::Format(
            run.fileNamePattern, {V(std::to_string(run.number))}, core::FormatSettings::ruRU());
        SaveFacturaAndNakladn(*invoice.get(), run.saveFlags, at("CLIENT_NAME").toString(),
                              parties->payer.ContractText, fileName, run.email, run.savedFiles,
                              run.addresses, run.byMail, run.copies, run.printerIndex,
                              *run.mailQueue);
    }
    return lines;
}

}  // namespace prepaybill
