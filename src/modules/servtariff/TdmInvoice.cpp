// The invoice of one write-off group: number, parties, document, sales book, stored container.

#include "TdmInvoice.h"

#include "ServtariffRules.h"

#include "invoicekit/client/CheckedDocuments.h"
#include "invoicekit/client/InvoicekitInt.h"

#include "framework/TBaseDM.h"

#include "db/Package.h"
#include "db/Session.h"

#include "settings/InvoiceCountrySettings.h"
#include "settings/LocalSettings.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Rounding.h"
#include "core/TMyParams.h"
#include "core/TextUtils.h"

#include <charconv>

namespace servtariff {
namespace {

using V = core::Variant;

// Dates in the messages for the user are always day first with a four-digit year, so 5 March 2024
// gives "05.03.2024".
std::string shortDate(core::DateTime d) {
    return core::FormatDateTime("dd.mm.yyyy", d, core::FormatSettings::ruRU());
}

// Takes the field from the first row and ignores later ones. An empty result gives a null variant,
// so a client query without rows passes null to the sales book call instead of reading a row that
// is not there.
V fieldValue(const db::RowSet& rows, const char* name) {
    return rows.empty() ? V() : rows.value(0, name);
}

}  // namespace

TdmInvoice::TdmInvoice(QObject* owner) : invoicekit::TInvoiceOfLines(owner) {}

// Works from the session and schema passed in and touches no member, so it needs no loaded group.
// CreateInvoice does not use this value; it takes its own number with TAKE_FACTNUM.
int TdmInvoice::GetNextInvoiceNumber(db::Session& session, const std::string& schema) {
    db::Package bgl(&session, nullptr, "opBglPack", schema + ".BGLPACK");
    return int(bgl.execFunc("GET_FACTNUM").toInt64());
}

// True only when the package answers 1; any other answer means the number was not given back.
bool TdmInvoice::giveBack(db::Session& session, const std::string& schema, int number) {
    db::Package bgl(&session, nullptr, "opBglPack", schema + ".BGLPACK");
    return bgl.execFunc("GIVE_BACK_FACTNUM", {V(std::int64_t(number))}).toInt64() == 1;
}

// Joins prefix, divider, number, divider and suffix, in that order, into the printed number and
// leaves the rest to the base class. The dividers come from the current program's local settings.
sFactParams TdmInvoice::FactParams(int number, const std::string& prefix, const std::string& suffix,
                                   core::DateTime invoiceDate) {
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    return TInvoiceOfLines::FactParams(
        invoiceNumberText(prefix, local.GetPrefDivider(), std::to_string(number),
                          local.GetSuffDivider(), suffix),
        invoiceDate);
}

// Returns the number of lines invoiced, or 0 when no invoice was made. A refused number also adds
// a message to `failed`, while an empty group returns 0 silently. A missing invoice component
// raises an error instead. `invoiceId` is assigned only once the sales book has been called, and
// `created` gets its message after the container is stored.
int TdmInvoice::CreateInvoice(const std::string& prefix, const std::string& suffix,
                              core::DateTime invoiceDate, const V& clientId, const V& who,
                              core::DateTime begin, core::DateTime end, int invoiceKind,
                              std::vector<std::string>& created, std::vector<std::string>& failed,
                              V& invoiceId) {
    const int lines = int(ds.recordCount());
    // The core's atomic step: the number stays taken whatever the month's work does next.
    const int number = int(bglPack().execFunc("TAKE_FACTNUM").toInt64());
    // Remembered as soon as it is taken, so the member holds the number on every later exit,
    // refusals and exceptions included; only the empty group below resets it to 0.
    taken_ = number;
    if (lines == 0) {
        bglPack().execFunc("GIVE_BACK_FACTNUM", {V(std::int64_t(number))});
        taken_ = 0;
        return 0;
    }
    invoicekit::DocumentRef<IFactura> doc;
    if (!invoicekit::GetCheckedFacturaInterface(doc))
        throw core::Error(core::ErrorCategory::External,
                          "Invoicekit: не удалось создать счет-фактуру");
    data::MemTable* clientDS = doc->GetClientDS();
    data::MemTable* trnDS = doc->GetTrnDS();
    begin_ = begin;
    end_ = end;
    ReadClientData(clientId, who);
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    const bool otherBuyer = local.GetUseOtherClientForBuyer();
    // Empty unless the settings ask for the contract number; then it is the buyer's contract when
    // another client stands as buyer, otherwise the payer's.
    const std::string contractForPrint =
        local.GetPrintNumberPact() ? (otherBuyer ? buyer.ContractText : payer.ContractText)
                                   : std::string();
    // The package is asked only when the parameter, trimmed, is exactly "1". The check uses the
    // bare number and the invoice date, without prefix or suffix, and any answer but 1 refuses the
    // invoice before the document is filled.
    if (core::trim(textOf(paramPack().variable("check_unique_sf_num"))) == "1" &&
        bglPack()
                .execFunc("IS_SF_NUMBER_UNIQUE", {V(std::to_string(number)), V(invoiceDate)})
                .toInt64() != 1) {
        failed.push_back(payer.Name + ": невозможно сформировать счет-фактуру на дату " +
                         shortDate(invoiceDate) + " с номером " + std::to_string(number) +
                         ". Существует другая счет-фактура с таким номером. Установите "
                         "уникальный номер следующей счет-фактуры в сервисе \"Счет-фактура\"");
        return 0;
    }
    // Where the settings ask for them, the payment orders of the period (up to the end of the
    // invoice's day when so set).
    std::string paymentOrders;
    // Any other value of the setting leaves the payment orders text empty.
    if (local.GetAskUseRemark() == 2) {
        bglPack().execProc("INIT_VAL", {V("CLEAR_TMP_TBL"), V("1")});
        // The limit is midnight of the invoice date plus one day less a millisecond: an invoice of
        // 15 March gives 15 March 23:59:59.999. Null sets no such limit.
        const V onlyToEnd = local.GetcnfPaymentOnlyToEnd()
                                ? V(invoiceDate.datePart().addDays(1.0 - 1.0 / 86400000.0))
                                : V();
        paymentOrders = textOf(bglPack().execFunc(
            "PAYMENT_ORDER_LIST", {clientId, who, V(begin), V(end), V(), V(), V(), onlyToEnd}));
    }
    clientDS->appendRecord(ClientRow(paymentOrders, contractForPrint));
    // Rewinds first, because the cursor may stand on any record and lines before it would be left
    // out of the invoice.
    ds.first();
    while (!ds.eof()) {
        trnDS->appendRecord(LineRow(ds));
        ds.next();
    }
    sFirmParams firm;
    FillFirmParams(firm);
    doc->SetParamSession(Session(), Shema().toStdString().c_str());
    doc->SetFactParams(FactParams(number, prefix, suffix, invoiceDate));
    doc->SetFirmParams(firm);
    doc->SetPeriod(begin, end);
    doc->SetSession(Session());
    doc->SetSchema(Shema().toStdString().c_str());
    // Comes after the client row, the lines and all parameters are set, and before GetS4, GetS5a,
    // GetS5b and the export read the document.
    doc->Build();
    const db::RowSet inf = paramPack().execCursor("INF_OF_CLIENT", {clientId, who, V(0), V()});
    V attribute;
    // The second query differs only in its third argument, 1 instead of 0. Without another buyer
    // the attribute stays null.
    if (otherBuyer) {
        const db::RowSet other =
            paramPack().execCursor("INF_OF_CLIENT", {clientId, who, V(1), V()});
        attribute = fieldValue(other, "another_client_id");
    }
    // Arguments go by position, so their order must match the package function. The number is
    // passed both as an integer and as text, with prefix, suffix and dividers separate rather than
    // joined.
    invoiceId = bglPack().execFunc("SALEBOOKITEM_CREATE",
                                   {V(std::int64_t(number)),
                                    V(std::to_string(number)),
                                    V(),
                                    V(prefix),
                                    V(suffix),
                                    clientId,
                                    V(std::int64_t(0)),
                                    clientId,
                                    who,
                                    fieldValue(inf, "client_name"),
                                    V(buyer.INN),
                                    V(buyer.KPP),
                                    V(invoiceDate),
                                    V(begin),
                                    V(end),
                                    V(doc->GetS4()),
                                    V(doc->GetS5a()),
                                    V(doc->GetS5b()),
                                    attribute,
                                    V(std::int64_t(invoiceKind)),
                                    V(std::int64_t(local.GetcnfPaymentOnlyToEnd() ? 1 : 0)),
                                    V(local.GetSuffDivider()),
                                    V(local.GetPrefDivider())});
    if (invoiceId.isNull()) {
        // The sales book has the number in the year already.
        failed.push_back(payer.Name + ": невозможно сформировать счет-фактуру на дату " +
                         shortDate(invoiceDate) + " с номером " + std::to_string(number) +
                         ". Существует другая счет-фактура с таким номером.");
        return 0;
    }
    // The container is stored under the sales book entry's id, so this has to follow the null
    // check above.
    TInvoicekitStream container;
    doc->ExportToStream(container);
    bglPack().execProc("SET_REPORT", {invoiceId, V(core::Bytes(container))});
    created.push_back(payer.Name + ": успешно создана счет-фактура за период " + shortDate(begin) +
                      " - " + shortDate(end) + " с номером " + std::to_string(number));
    return lines;
}

}  // namespace servtariff
