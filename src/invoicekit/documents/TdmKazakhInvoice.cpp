/*
 * Fills the sheet "KazakhInvoice" with invoices grouped on one level or on two. The constructor
 * hands TSheetDocument a set of bands that covers both cases, and SetupBands then fits their
 * ranges to the grouping in use or deletes the group's pair. PrepareReport leaves the common
 * preparation to the base class and afterwards adds the seller's values to the dictionary.
 */
#include "invoicekit/documents/TdmKazakhInvoice.h"

namespace invoicekit {

namespace {

using BT = reportengine::TEXLReportBandType;

const char* const kKazakhInvoiceSheet = "KazakhInvoice";

SheetConventions kazakhInvoiceConventions() {
    SheetConventions c;
    // Rows 2 to 18 lie in both header ranges here; SetupBands removes the overlap in either mode.
    c.bands = {{BT::Title, "A1:L1"},
               {BT::GroupHeader, "A1:L22", 1, "ID_CLIENT", 1},
               {BT::GroupHeader, "A2:L18", 3, "ID_group", 2},
               {BT::MasterData, "A23:L23"},
               {BT::GroupFooter, "A24:L38", 2},
               {BT::GroupFooter, "A40:L40", 1}};
    c.closingFooter = "GroupFooter1 - GH1";
    c.closingFooterByGroup = "GroupFooter2 - GH3";
    c.fitColumn = "E";
    return c;
}

}  // namespace

TdmKazakhInvoice::TdmKazakhInvoice(QObject* owner)
    : TSheetDocument(owner, kazakhInvoiceConventions()) {
    setObjectName("TdmKazakhInvoice");
    report().SetTemplate(kTemplateWorkbook);
    report().TemplSheet = kKazakhInvoiceSheet;
}

void* TdmKazakhInvoice::interfaceOf(const char* iid) {
    if (sameIid(iid, IKazakhInvoice::IID)) return static_cast<IKazakhInvoice*>(this);
    return TSheetDocument::interfaceOf(iid);
}

void TdmKazakhInvoice::PrepareReport() {
    report().TemplSheet = kKazakhInvoiceSheet;
    TSheetDocument::PrepareReport();
    const sFirmParams f = GetFirmParams();
    SetDictValue("SellerBank_Name", f.SellerBank_Name);
    SetDictValue("SellerSett_Acc", f.SellerSett_Acc);
    SetDictValue("SellerBIK", f.SellerBIK);
    SetDictValue("KBe", f.KZKH_KBe);
    SetDictValue("PayCondition", f.KZKH_PayCondition);
    SetDictValue("SendMode", f.KZKH_SendMode);
    // Both blanks stay when a part is empty.
    SetDictValue("Certificate", f.KZKH_CertificateSeries + " " + f.KZKH_CertificateNumber + " " +
                                    f.KZKH_CertificateDate);
}

void TdmKazakhInvoice::SetupBands(bool byGroup) {
    if (byGroup) {
        // On two levels the client keeps only rows 1 and 40, and the group takes rows 2 to 18 and
        // 24 to 38 between them.
        SetBandRange("GroupHeader1", "A1:L1");
        SetBandRange("GroupHeader3", "A2:L18");
        SetBandRange("GroupFooter2 - GH3", "A24:L38");
        SetBandRange("GroupFooter1 - GH1", "A40:L40");
        return;
    }
    // The header goes before its footer, which then loses the " - GH3" of its name.
    DeleteBand("GroupHeader3");
    DeleteBand("GroupFooter2");
    // On one level the client's bands take over the group's rows: the header ends at 22 and the
    // footer starts at 24, on either side of the line row 23.
    SetBandRange("GroupHeader1", "A1:L22");
    SetBandRange("GroupFooter1 - GH1", "A24:L40");
}

}  // namespace invoicekit
