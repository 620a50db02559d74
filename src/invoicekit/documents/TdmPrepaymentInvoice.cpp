/*
 * Builds the prepayment form of the invoice on top of TInvoiceForms and adds one calculated text,
 * the VAT rate of the line. InitDataModule defines the field on the data set, and FDSCalcFields
 * fills it from NDS through PrepaymentVatText, with the report's own locale.
 */
#include "invoicekit/documents/TdmPrepaymentInvoice.h"

#include "core/Format.h"
#include "core/FormatSettings.h"

namespace invoicekit {

namespace {

using BT = reportengine::TEXLReportBandType;

SheetConventions prepaymentInvoiceConventions() {
    SheetConventions c;
    c.bands = {{BT::Title, "A1:K1"},
               {BT::GroupHeader, "A22:K22", 1, "ID_CLIENT", 1},
               {BT::GroupHeader, "A2:K19", 3, "ID_group", 2},
               {BT::MasterData, "A20:K20"},
               {BT::GroupFooter, "A21:K31", 2},
               {BT::GroupFooter, "A33:K33", 1}};
    c.fits = {{1, {7, 8, 14, 15}, "A"}, {2, {12}, "B"}};
    c.closingFooter = "GroupFooter1 - GH1";
    c.closingFooterByGroup = "GroupFooter2 - GH3";
    return c;
}

}  // namespace

std::string PrepaymentVatText(const std::string& rateText, const core::FormatSettings& locale) {
    const auto rate = core::TryStrToFloat(rateText, locale);
    // "Без НДС", and the dashes of a line whose VAT is aborted, have no rate to add 100 to.
    if (!rate) return "Без НДС";
    // The rate is parsed only for the sum; the first half repeats the text as it came. "20" parses
    // to 20 and gives "20% / 120%".
    return rateText + "% / " + core::FloatToStr(*rate + 100, locale) + "%";
}

TdmPrepaymentInvoice::TdmPrepaymentInvoice(QObject* owner)
    : TInvoiceForms(owner, prepaymentInvoiceConventions(), {"PrepaymentInvoice", "M", 3, 2}) {
    setObjectName("TdmPrepaymentInvoice");
    report().SetTemplate(kTemplateWorkbook);
    report().TemplSheet = "PrepaymentInvoice";
}

void TdmPrepaymentInvoice::InitDataModule() {
    TInvoiceForms::InitDataModule();
    // FDSCalcFields looks the field up by this name, so the two must stay the same.
    data::FieldDef vat{"clc_prepayment_vat_string", data::FieldType::String, 24};
    vat.kind = data::FieldKind::Calculated;
    FDS()->addFieldDef(vat);
}

void* TdmPrepaymentInvoice::interfaceOf(const char* iid) {
    if (sameIid(iid, IPrepaymentInvoice::IID)) return static_cast<IPrepaymentInvoice*>(this);
    return TInvoiceForms::interfaceOf(iid);
}

void TdmPrepaymentInvoice::FDSCalcFields(data::DataSet& fds) {
    TInvoiceForms::FDSCalcFields(fds);
    const core::Variant rate = fds.fieldByName("NDS").value();
    // A null rate leaves the text unset, whereas a rate that is present but is no number gets "Без
    // НДС".
    if (rate.isNull()) return;
    fds.fieldByName("clc_prepayment_vat_string")
        .setValue(PrepaymentVatText(rate.toString(), report().Locale()));
}

}  // namespace invoicekit
