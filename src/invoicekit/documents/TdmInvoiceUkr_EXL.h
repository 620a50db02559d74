#pragma once

#include "invoicekit/documents/SheetDocument.h"

namespace invoicekit {

// The invoice in the Ukrainian layout, on the sheet "InvoiceUkr" (or "InvoiceUkrDetail" when
// the invoice is priced by groups, lines under a heading per service): a period or a date per
// line, optional VAT and price-with-VAT columns, an optional VAT-in-words row, numbered lines
// and the header's column numbers written by placeholders.
class TdmInvoiceUkr_EXL : public TSheetDocument, public IInvoiceUkr {
public:
    explicit TdmInvoiceUkr_EXL(QObject* owner);

    int GetVersion() override { return 2; }
    std::string SetPriceCell() override;

    // 16 blanks and a no-break space when the trimmed name is empty, else the name.
    static std::string NameOrShortSignLine(const std::string& name);

protected:
    void InitDataModule() override;
    void* interfaceOf(const char* iid) override;
    void PrepareReport() override;
    void SetupBands(bool byGroup) override;
    void FDSCalcFields(data::DataSet& fds) override;
    void BeforeBuild(reportengine::TEXLReport& sender) override;
    void SetCellValue(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                      int column, core::Variant& value) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    int vatColumnShift_ = 0;
    int priceColumnShift_ = 0;
};

}  // namespace invoicekit
