// The exports of Invoicekit.so, one per document kind: plain C functions found by name that
// never let an exception out (runExport shows the library's box and answers false).

#include "invoicekit/Exports.h"

// C linkage keeps the name unmangled, so a lookup by the plain string finds it, and default
// visibility keeps the symbol exported even when the library is built with hidden visibility.
#define INVOICEKIT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Finds the table row by the export's own name and hands it to runExport with the caller's slot.
// The string must match the function it is written in, since nothing ties the two together at
// compile time. Exports that take no text pass default arguments.
bool exportByName(const char* name, void** slot, const invoicekit::ExportArgs& args = {}) {
    return invoicekit::runExport(invoicekit::exportRow(name), slot, args);
}

}  // namespace

INVOICEKIT_EXPORT bool GetFacturaInterface(void** d) {
    return exportByName("GetFacturaInterface", d);
}
INVOICEKIT_EXPORT bool GetNakladnInterface(void** d) {
    return exportByName("GetNakladnInterface", d);
}
INVOICEKIT_EXPORT bool GetKazakhInvoiceInterface(void** d) {
    return exportByName("GetKazakhInvoiceInterface", d);
}
INVOICEKIT_EXPORT bool GetPrepaymentInvoiceInterface(void** d) {
    return exportByName("GetPrepaymentInvoiceInterface", d);
}
INVOICEKIT_EXPORT bool GetInvoiceUkrInterface(void** d) {
    return exportByName("GetInvoiceUkrInterface", d);
}
INVOICEKIT_EXPORT bool GetAccountInterface(void** d) {
    return exportByName("GetAccountInterface", d);
}
INVOICEKIT_EXPORT bool GetAgentInterface(void** d) {
    return exportByName("GetAgentInterface", d);
}
INVOICEKIT_EXPORT bool GetSaleBookInterface(void** d) {
    return exportByName("GetSaleBookInterface", d);
}
// Both texts may be null: a null pointer is replaced by an empty text before runExport sees it.
INVOICEKIT_EXPORT bool GetInvoiceListInterface(void** d, const char* year,
                                               const char* mainService) {
    return exportByName("GetInvoiceListInterface", d,
                        {year ? year : "", mainService ? mainService : ""});
}
INVOICEKIT_EXPORT bool GetZarnInvoiceInterface(void** d) {
    return exportByName("GetZarnInvoiceInterface", d);
}
INVOICEKIT_EXPORT bool GetAcceptanceRepInterface(void** d) {
    return exportByName("GetAcceptanceRepInterface", d);
}
INVOICEKIT_EXPORT bool GetAcceptanceRepInterface2(void** d) {
    return exportByName("GetAcceptanceRepInterface2", d);
}
// Only the year is passed on, null again becoming empty; the second argument is left blank.
INVOICEKIT_EXPORT bool GetActSaleInterface(void** d, const char* year) {
    return exportByName("GetActSaleInterface", d, {year ? year : "", ""});
}
INVOICEKIT_EXPORT bool GetCommissionFacturaInterface(void** d) {
    return exportByName("GetCommissionFacturaInterface", d);
}
