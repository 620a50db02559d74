#pragma once

#include "invoicekit/documents/SheetDocument.h"

namespace invoicekit {

// The issue statement: per client (or client group) the released lines on the wide sheet
// "ZarnInvoice", numbered, their count in the footer and the comment the server keeps.
class TdmZarnInvoice : public TSheetDocument, public IZarnInvoice {
public:
    explicit TdmZarnInvoice(QObject* owner);

    int GetVersion() override { return 1; }
    std::string SetPriceCell() override { return "AX22"; }

protected:
    void* interfaceOf(const char* iid) override;
    void PrepareReport() override;
    void SetupBands(bool byGroup) override;
    bool BreaksAfter(const reportengine::TEXLReportBand& band, int rowInTemplate) override;
};

}  // namespace invoicekit
