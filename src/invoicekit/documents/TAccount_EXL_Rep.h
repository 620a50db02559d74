#pragma once

#include "invoicekit/documents/SheetDocument.h"

namespace invoicekit {

// The prepayment bill: asks a client (or each of its groups) to pay in advance for the lines,
// with the seller's bank requisites, on the sheet "Account".
class TAccount_EXL_Rep : public TSheetDocument, public IAccount {
public:
    explicit TAccount_EXL_Rep(QObject* owner);

    int GetVersion() override { return 10; }
    std::string SetPriceCell() override { return "H20"; }

protected:
    void* interfaceOf(const char* iid) override;
    void PrepareReport() override;
    void SetupBands(bool byGroup) override;
};

}  // namespace invoicekit
