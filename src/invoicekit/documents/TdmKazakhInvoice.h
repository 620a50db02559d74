#pragma once

#include "invoicekit/documents/SheetDocument.h"

namespace invoicekit {

// The VAT invoice under the Kazakh rules, on the sheet "KazakhInvoice": the seller's bank
// requisites, the beneficiary code, the payment conditions, the mode of dispatch and the
// seller's VAT registration certificate; one invoice per client (or client group).
class TdmKazakhInvoice : public TSheetDocument, public IKazakhInvoice {
public:
    explicit TdmKazakhInvoice(QObject* owner);

    int GetVersion() override { return 2; }
    std::string SetPriceCell() override { return "E23"; }

protected:
    void* interfaceOf(const char* iid) override;
    void PrepareReport() override;
    void SetupBands(bool byGroup) override;
};

}  // namespace invoicekit
