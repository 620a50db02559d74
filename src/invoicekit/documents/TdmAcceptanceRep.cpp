/*
 * Fills an act of services from the invoice's flat rows, grouped by client or by client and group,
 * and turns the stated prices into prices without VAT. PrepareReport lets the base prepare first
 * and only then filters, trims and reprices what the base left. SetupBands fits the group bands to
 * one or two levels, and FDSCalcFields words the buyer and contract texts row by row. The free
 * functions at the end keep no state; the second act calls two of them as well.
 */
#include "invoicekit/documents/TdmAcceptanceRep.h"

#include "invoicekit/FlatPrint.h"

#include "reportengine/TEXLReportDictionary.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

namespace invoicekit {

namespace {

using BT = reportengine::TEXLReportBandType;

// The ranges of the group bands are starting values: SetupBands sets or deletes them for either
// layout, while the title row 6 and the line row 14 stay as given here.
SheetConventions acceptanceActConventions() {
    SheetConventions c;
    c.bands = {{BT::Title, "A6:V6"},
               {BT::GroupHeader, "A2:V13", 1, "ID_CLIENT", 1},
               {BT::GroupHeader, "A2:V13", 2, "ID_group", 2},
               {BT::MasterData, "A14:V14"},
               {BT::GroupFooter, "A15:V15", 2},
               {BT::GroupFooter, "A16:V31", 1}};
    c.numberingRow = 13;
    c.fits = {
        {2, {21, 22, 23}, "B"}, {3, {24}, "C"}, {4, {20}, "D"}, {9, {10}, "I"}, {10, {9}, "K"}};
    c.fitColumn = "K";
    return c;
}

// Reads NULL as an empty text, so callers can test and join without a check of their own.
std::string fieldText(const data::DataSet& fds, const char* name) {
    const core::Variant value = fds.fieldByName(name).value();
    return value.isNull() ? std::string() : value.toString();
}

}  // namespace

// Takes out VAT that is contained in the price: 120 at rate "20" gives 120 * 100 / 120 = 100. The
// result is not rounded here.
double PriceWithoutVat(double price, const std::string& rateText,
                       const core::FormatSettings& locale) {
    const double rate = core::TryStrToFloat(rateText, locale).value_or(0);
    return price * 100 / (rate + 100);
}

TdmAcceptanceRep::TdmAcceptanceRep(QObject* owner)
    : TSheetDocument(owner, acceptanceActConventions()) {
    setObjectName("TdmAcceptanceRep");
    report().SetTemplate(kTemplateWorkbook);
    report().TemplSheet = "AcceptanceRep";
}

// The cast to the interface comes before the conversion to void*, because with several base
// classes the interface's address can differ from that of the object.
void* TdmAcceptanceRep::interfaceOf(const char* iid) {
    if (sameIid(iid, IAcceptanceRep::IID)) return static_cast<IAcceptanceRep*>(this);
    return TSheetDocument::interfaceOf(iid);
}

// The same test as the filter kServicesOnly, written for a single value; change the two together.
bool TdmAcceptanceRep::PrintsLine(const core::Variant& goods) const {
    return goods.isNull() || goods.toInt64() == 0;
}

void TdmAcceptanceRep::PrepareReport() {
    report().TemplSheet = "AcceptanceRep";
    TSheetDocument::PrepareReport();
    GetTrnDS()->setFilter(kServicesOnly);
    GetTrnDS()->setFiltered(true);
    // Once per act, so that every workbook of the act (shown, printed, saved) is the same: the
    // bank and telephone texts without the ", " the base puts before them, and the prices
    // without VAT.
    TrimSellerTexts(*this);
    data::MemTable& fds = *FDS();
    const core::FormatSettings& locale = report().Locale();
    // Record numbers run from 1. PRICE is overwritten in place, so a second pass over the same
    // rows would take the VAT out twice: at rate 20, 120 would become 100 and then 83.33.
    for (int row = 1; row <= fds.recordCount(); ++row) {
        fds.setRecNo(row);
        const core::Variant price = fds.fieldByName("PRICE").value();
        if (price.isNull()) continue;
        fds.edit();
        fds.fieldByName("PRICE").setValue(
            PriceWithoutVat(price.toDouble(), fieldText(fds, "NDS"), locale));
        fds.post();
    }
    fds.first();
}

// Sets the filter of PrepareReport again, so that a build does not depend on it still being in
// place.
void TdmAcceptanceRep::BeforeBuild(reportengine::TEXLReport&) {
    GetTrnDS()->setFilter(kServicesOnly);
    GetTrnDS()->setFiltered(true);
}

// In both layouts the headers, the line row 14 and the footers cover rows 1 to 31 once each. By
// group, only rows 1 and 31 belong to the client.
void TdmAcceptanceRep::SetupBands(bool byGroup) {
    if (byGroup) {
        SetBandRange("GroupHeader1", "A1:V1");
        SetBandRange("GroupHeader2", "A2:V13");
        SetBandRange("GroupFooter2 - GH2", "A15:V30");
        SetBandRange("GroupFooter1 - GH1", "A31:V31");
        return;
    }
    // One level: the group's header goes, and its footer with it (no header refers to it,
    // and the client's footer prints its rows).
    DeleteBand("GroupHeader2");
    DeleteBand("GroupFooter2");
    SetBandRange("GroupHeader1", "A1:V13");
    SetBandRange("GroupFooter1 - GH1", "A15:V31");
}

bool TdmAcceptanceRep::BreaksAfter(const reportengine::TEXLReportBand&, int rowInTemplate) {
    // Row 31 ends a client's footer in both layouts: the groups of a client share pages.
    return rowInTemplate == 31;
}

void TdmAcceptanceRep::FDSCalcFields(data::DataSet& fds) {
    TSheetDocument::FDSCalcFields(fds);
    CalcActRowFields(fds, GetFactParams());
}

void CalcActRowFields(data::DataSet& fds, const sFactParams& p) {
    for (const char* name : {"clc_buyer_desc_bank", "clc_buyer_phone"}) {
        const std::string text = fieldText(fds, name);
        // Removes the comma alone: ", 12" becomes " 12".
        if (!text.empty() && text.front() == ',') fds.fieldByName(name).setValue(text.substr(1));
    }
    fds.fieldByName("sDogovor").setValue(RowContractText(fds, p));
}

// Both switches are needed for the buyer's contract. Type, number, date and text then all come
// from the same contract and never mix.
std::string RowContractText(const data::DataSet& fds, const sFactParams& p) {
    const bool buyers = p.UseBuyerContract && p.UseOtherClientForBuyer;
    return contractToText(p.PrintContractType
                              ? fieldText(fds, buyers ? "BuyerContractType" : "ContractType")
                              : std::string(),
                          fieldText(fds, buyers ? "buyer_contract_num" : "contract_num"),
                          fds.fieldByName(buyers ? "buyer_contract_date" : "contract_date").value(),
                          fieldText(fds, buyers ? "buyer_contract" : "DOGOVOR"));
}

// Cuts two characters without looking at them, so it must run once per filled dictionary: ", 123"
// becomes "123", and a second call would leave "3".
void TrimSellerTexts(reportengine::TEXLBaseReportDM& document) {
    for (const char* name : {"SellerDescBank", "SellerTEL"})
        if (const auto* field = document.EXLReport()->Dictionary().FindField(name))
            document.SetDictValue(name, field->ValueAsString.size() < 2
                                            ? std::string()
                                            : field->ValueAsString.substr(2));
}

}  // namespace invoicekit
