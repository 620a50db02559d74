#pragma once

// The document bindings that warn about a newer document interface, one for each of the
// library's fourteen exports, as the callers that print documents (Vatinvoice, Prepaybill,
// Servtariff, Extractor) bind them:
//
//   invoicekit::DocumentRef<IFactura> invoice;
//   if (!invoicekit::GetCheckedFacturaInterface(invoice)) return;   // the library said why
//
// A document whose interface reports a version above the one the callers were built for is
// used all the same, after a warning box "Версия устарела"; an older one is used without a word.

#include "invoicekit/client/InvoicekitInt.h"

#include <optional>
#include <string>

namespace invoicekit {

// The documents, in the order of the library's exports.
enum class CheckedDocument {
    Factura,
    Nakladn,
    KazakhInvoice,
    PrepaymentInvoice,
    InvoiceUkr,
    Account,
    Agent,
    SaleBook,
    InvoiceList,
    ZarnInvoice,
    AcceptanceRep,
    AcceptanceRep2,
    ActSale,
    CommissionFactura,
};

// The interface version the callers were built for.
int expectedVersion(CheckedDocument document);

inline constexpr int kFacturaVersion = 21;
inline constexpr int kNakladnVersion = 10;

bool GetCheckedFacturaInterface(DocumentRef<IFactura>& document);
bool GetCheckedNakladnInterface(DocumentRef<INakladn>& document);
bool GetCheckedKazakhInvoiceInterface(DocumentRef<IKazakhInvoice>& document);
bool GetCheckedPrepaymentInvoiceInterface(DocumentRef<IPrepaymentInvoice>& document);
bool GetCheckedInvoiceUkrInterface(DocumentRef<IInvoiceUkr>& document);
bool GetCheckedAccountInterface(DocumentRef<IAccount>& document);
bool GetCheckedAgentInterface(DocumentRef<IAgent>& document);
bool GetCheckedSaleBookInterface(DocumentRef<ISaleBook>& document);
bool GetCheckedInvoiceListInterface(DocumentRef<IInvoiceList>& document, const std::string& year,
                                    const std::string& mainService);
bool GetCheckedZarnInvoiceInterface(DocumentRef<IZarnInvoice>& document);
bool GetCheckedAcceptanceRepInterface(DocumentRef<IAcceptanceRep>& document);
bool GetCheckedAcceptanceRepInterface2(DocumentRef<IAcceptanceRep2>& document);
bool GetCheckedActSaleInterface(DocumentRef<IActSale>& document, const std::string& year);
bool GetCheckedCommissionFacturaInterface(DocumentRef<ICommissionFactura>& document);

// The warning for `document` reporting interface `version`; none for the expected version or an
// older one.
std::optional<std::string> versionWarning(CheckedDocument document, int version);

}  // namespace invoicekit
