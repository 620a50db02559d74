#pragma once

// The callers' side of Invoicekit.so: the library bound by name from the module folder at the
// first use of an export, a counted reference to a document, and one wrapper per export.
//
//   invoicekit::DocumentRef<IFactura> doc;
//   if (!invoicekit::GetFacturaInterface(doc)) return;   // the library showed why
//   doc->SetPeriod(begin, end);
//
// A missing library or export throws core::Error naming it; a document that could not be made
// is false (the library's own box told the user), and the reference stays as it was.

#include "invoicekit/client/FactInterface.h"

#include "framework/LibraryBinding.h"

#include <string>
#include <utility>

namespace invoicekit {

// The document library of the process, bound by name ("Invoicekit.so").
using framework::Invoicekit;

// One counted reference to a document interface; released when the reference goes.
template <class Interface>
class DocumentRef {
public:
    DocumentRef() = default;
    // Takes over a reference the caller already holds.
    explicit DocumentRef(Interface* held) : ptr_(held) {}
    DocumentRef(const DocumentRef& other) : ptr_(other.ptr_) {
        if (ptr_) ptr_->AddRef();
    }
    DocumentRef(DocumentRef&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    DocumentRef& operator=(DocumentRef other) noexcept {
        std::swap(ptr_, other.ptr_);
        return *this;
    }
    ~DocumentRef() { reset(); }

    void reset() {
        if (auto* held = std::exchange(ptr_, nullptr)) held->Release();
    }
    Interface* get() const { return ptr_; }
    Interface* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    // Another interface of the same document, empty when it has none.
    template <class Other>
    DocumentRef<Other> query() const {
        return DocumentRef<Other>(ptr_ ? static_cast<Other*>(ptr_->queryInterface(Other::IID))
                                       : nullptr);
    }
    // For an export: the slot it fills with a reference.
    void** slot() { return reinterpret_cast<void**>(&ptr_); }

private:
    Interface* ptr_ = nullptr;
};

bool GetFacturaInterface(DocumentRef<IFactura>& document);
bool GetNakladnInterface(DocumentRef<INakladn>& document);
bool GetKazakhInvoiceInterface(DocumentRef<IKazakhInvoice>& document);
bool GetPrepaymentInvoiceInterface(DocumentRef<IPrepaymentInvoice>& document);
bool GetInvoiceUkrInterface(DocumentRef<IInvoiceUkr>& document);
bool GetAccountInterface(DocumentRef<IAccount>& document);
bool GetAgentInterface(DocumentRef<IAgent>& document);
bool GetSaleBookInterface(DocumentRef<ISaleBook>& document);
bool GetInvoiceListInterface(DocumentRef<IInvoiceList>& document, const std::string& year,
                             const std::string& mainService);
bool GetZarnInvoiceInterface(DocumentRef<IZarnInvoice>& document);
bool GetAcceptanceRepInterface(DocumentRef<IAcceptanceRep>& document);
bool GetAcceptanceRepInterface2(DocumentRef<IAcceptanceRep2>& document);
bool GetActSaleInterface(DocumentRef<IActSale>& document, const std::string& year);
bool GetCommissionFacturaInterface(DocumentRef<ICommissionFactura>& document);

}  // namespace invoicekit
