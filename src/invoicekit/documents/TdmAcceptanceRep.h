#pragma once

#include "invoicekit/documents/SheetDocument.h"

namespace invoicekit {

// The filter of the transaction lines that leaves the goods out (both acceptance acts).
inline constexpr const char* kServicesOnly = "goods = 0 OR goods = NULL";

// The act of acceptance of the services of the invoice lines, one per client (or per client
// group), prices shown without VAT, on the sheet "AcceptanceRep".
class TdmAcceptanceRep : public TSheetDocument, public IAcceptanceRep {
public:
    explicit TdmAcceptanceRep(QObject* owner);

    int GetVersion() override { return 1; }
    std::string SetPriceCell() override { return "K14"; }

protected:
    void* interfaceOf(const char* iid) override;
    void PrepareReport() override;
    void SetupBands(bool byGroup) override;
    bool PrintsLine(const core::Variant& goods) const override;
    void FDSCalcFields(data::DataSet& fds) override;
    bool BreaksAfter(const reportengine::TEXLReportBand& band, int rowInTemplate) override;
    void BeforeBuild(reportengine::TEXLReport& sender) override;
};

// What both acts of acceptance word alike in a flat row: the buyer's bank and telephone texts
// without a leading ",", and `sDogovor` as the contract text of the row (the buyer's contract
// when the parameters use one, else the client's).
void CalcActRowFields(data::DataSet& fds, const sFactParams& p);
// The contract text of a flat row: the buyer's contract when the parameters use one, else the
// client's; its type only when the parameters print types.
std::string RowContractText(const data::DataSet& fds, const sFactParams& p);
// The seller's bank and telephone texts of the dictionary without the ", " the base puts
// before them (an empty one stays empty).
void TrimSellerTexts(reportengine::TEXLBaseReportDM& document);

// The price without VAT of a price with VAT at the rate of `rateText` (0 when it is no number).
double PriceWithoutVat(double price, const std::string& rateText,
                       const core::FormatSettings& locale);

}  // namespace invoicekit
