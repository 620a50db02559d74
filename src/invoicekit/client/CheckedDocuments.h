#pragma once

// The document bindings that warn about a newer document interface, as the callers that print
// VAT invoices and waybills (Prepaybill, Servtariff, Extractor) bind them:
//
//   invoicekit::DocumentRef<IFactura> invoice;
//   if (!invoicekit::GetCheckedFacturaInterface(invoice)) return;   // the library said why
//
// A document whose interface reports a version above the one expected (21 for the invoice, 10
// for the waybill) is used all the same, after a warning box "Версия устарела".

#include "invoicekit/client/InvoicekitInt.h"

#include <optional>
#include <string>

namespace invoicekit {

inline constexpr int kFacturaVersion = 21;
inline constexpr int kNakladnVersion = 10;

bool GetCheckedFacturaInterface(DocumentRef<IFactura>& document);
bool GetCheckedNakladnInterface(DocumentRef<INakladn>& document);

// The warning for a document of interface `version` where `expected` was built for; none for
// that version or an older one. `waybill` names the waybill's interface instead of the invoice's.
std::optional<std::string> versionWarning(int version, int expected, bool waybill);

}  // namespace invoicekit
