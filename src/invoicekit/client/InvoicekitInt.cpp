/*
 * Turns exports of Invoicekit.so into typed calls that leave the caller holding one counted
 * document reference. A wrapper names its export and interface, plain picks the form without extra
 * arguments, and call looks the export up, runs it and stores the result. The invoice list and the
 * sale act go to call directly, because their exports take more arguments.
 */
#include "invoicekit/client/InvoicekitInt.h"

#include "framework/LibraryBinding.h"

namespace invoicekit {

namespace {

// An export fills the caller's slot only with a working document, so a failed call leaves the
// reference as it was.
template <class Interface, class Fn, class... Args>
bool call(const char* name, DocumentRef<Interface>& document, Args... args) {
    // The lookup goes by name alone, so Fn must match the export's real signature; the compiler
    // cannot check it.
    auto fn = Invoicekit().entry<Fn>(name);
    void* made = nullptr;
    if (!fn(&made, args...)) return false;
    // The reference is adopted without another AddRef, and the assignment releases the document
    // held before. The export must have stored a pointer to this very Interface, since a cast from
    // void adjusts nothing.
    document = DocumentRef<Interface>(static_cast<Interface*>(made));
    return true;
}

template <class Interface>
bool plain(const char* name, DocumentRef<Interface>& document) {
    return call<Interface, TInvoicekitGetInterface>(name, document);
}

}  // namespace

bool GetFacturaInterface(DocumentRef<IFactura>& d) {
    return plain("GetFacturaInterface", d);
}
bool GetNakladnInterface(DocumentRef<INakladn>& d) {
    return plain("GetNakladnInterface", d);
}
bool GetKazakhInvoiceInterface(DocumentRef<IKazakhInvoice>& d) {
    return plain("GetKazakhInvoiceInterface", d);
}
bool GetPrepaymentInvoiceInterface(DocumentRef<IPrepaymentInvoice>& d) {
    return plain("GetPrepaymentInvoiceInterface", d);
}
bool GetInvoiceUkrInterface(DocumentRef<IInvoiceUkr>& d) {
    return plain("GetInvoiceUkrInterface", d);
}
bool GetAccountInterface(DocumentRef<IAccount>& d) {
    return plain("GetAccountInterface", d);
}
bool GetAgentInterface(DocumentRef<IAgent>& d) {
    return plain("GetAgentInterface", d);
}
bool GetSaleBookInterface(DocumentRef<ISaleBook>& d) {
    return plain("GetSaleBookInterface", d);
}
bool GetInvoiceListInterface(DocumentRef<IInvoiceList>& d, const std::string& year,
                             const std::string& mainService) {
    // The C strings are borrowed from the arguments, which outlive the call.
    return call<IInvoiceList, TInvoicekitGetInterfaceYearService>(
        "GetInvoiceListInterface", d, year.c_str(), mainService.c_str());
}
bool GetZarnInvoiceInterface(DocumentRef<IZarnInvoice>& d) {
    return plain("GetZarnInvoiceInterface", d);
}
bool GetAcceptanceRepInterface(DocumentRef<IAcceptanceRep>& d) {
    return plain("GetAcceptanceRepInterface", d);
}
bool GetAcceptanceRepInterface2(DocumentRef<IAcceptanceRep2>& d) {
    return plain("GetAcceptanceRepInterface2", d);
}
bool GetActSaleInterface(DocumentRef<IActSale>& d, const std::string& year) {
    return call<IActSale, TInvoicekitGetInterfaceYear>("GetActSaleInterface", d, year.c_str());
}
bool GetCommissionFacturaInterface(DocumentRef<ICommissionFactura>& d) {
    return plain("GetCommissionFacturaInterface", d);
}

}  // namespace invoicekit
