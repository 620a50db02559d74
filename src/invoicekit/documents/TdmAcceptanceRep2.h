#pragma once

#include "invoicekit/documents/SheetDocument.h"

#include "data/MemTable.h"

namespace invoicekit {

// The second act of acceptance: an act per client (or client group) over the service lines,
// with the issuer's city, the seller's requisites and director's title, numbered lines and the
// additional signatories' rows, on the sheet "AcceptanceRep2".
class TdmAcceptanceRep2 : public TSheetDocument, public IAcceptanceRep2 {
public:
    explicit TdmAcceptanceRep2(QObject* owner);

    int GetVersion() override { return 1; }
    std::string SetPriceCell() override { return "O14"; }
    std::string GetCurrencyName() override;
    data::MemTable* Signatories() { return &signatories_; }

protected:
    void InitDataModule() override;
    void* interfaceOf(const char* iid) override;
    void PrepareReport() override;
    void SetupBands(bool byGroup) override;
    bool PrintsLine(const core::Variant& goods) const override;
    void FDSCalcFields(data::DataSet& fds) override;
    void BeforeBuild(reportengine::TEXLReport& sender) override;

private:
    void LoadSignatories();

    data::MemTable signatories_;
};

}  // namespace invoicekit
