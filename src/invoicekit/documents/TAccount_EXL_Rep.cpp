/*
 * Prints a bill on the sheet "Account" by giving TSheetDocument a set of designed bands and then
 * bending them to one of two layouts. Each build starts from the designed bands and runs
 * SetupBands inside the base preparation. The seller's four bank values go into the dictionary
 * once that has returned.
 */
#include "invoicekit/documents/TAccount_EXL_Rep.h"

namespace invoicekit {

namespace {

using BT = reportengine::TEXLReportBandType;

SheetConventions conventions() {
    SheetConventions c;
    c.bands = {{BT::Title, "A1:I1"},
               {BT::GroupHeader, "A1:I19", 1, "ID_CLIENT", 1},
               {BT::GroupHeader, "A2:I19", 3, "ID_group", 2},
               {BT::MasterData, "A20:I20"},
               {BT::GroupFooter, "A21:I33", 2},
               {BT::GroupFooter, "A21:I35", 1}};
    c.numberingRow = 19;
    // The footer's "VAL1:" shows how many lines the bill has.
    c.countRow = 25;
    // The page break follows the client's last row, 35, or with groups each group's last row, 33.
    c.closingFooter = "GroupFooter1 - GH1";
    c.closingFooterByGroup = "GroupFooter2 - GH3";
    c.fitColumn = "H";
    return c;
}

}  // namespace

TAccount_EXL_Rep::TAccount_EXL_Rep(QObject* owner) : TSheetDocument(owner, conventions()) {
    setObjectName("TAccount_EXL_Rep");
    report().SetTemplate(kTemplateWorkbook);
    report().TemplSheet = "Account";
}

void* TAccount_EXL_Rep::interfaceOf(const char* iid) {
    if (sameIid(iid, IAccount::IID)) return static_cast<IAccount*>(this);
    return TSheetDocument::interfaceOf(iid);
}

void TAccount_EXL_Rep::PrepareReport() {
    TSheetDocument::PrepareReport();
    const sFirmParams f = GetFirmParams();
    SetDictValue("SellerBank_Name", f.SellerBank_Name);
    SetDictValue("SellerSett_Acc", f.SellerSett_Acc);
    SetDictValue("SellerCorr_Acc", f.SellerCorr_Acc);
    SetDictValue("SellerBIK", f.SellerBIK);
}

void TAccount_EXL_Rep::SetupBands(bool byGroup) {
    if (byGroup) {
        SetBandRange("GroupHeader1", "A1:I1");
        SetBandRange("GroupHeader3", "A2:I19");
        SetBandRange("GroupFooter2 - GH3", "A21:I33");
        SetBandRange("GroupFooter1 - GH1", "A35:I35");
        return;
    }
    // The header goes first, so its footer is then found under the shorter name "GroupFooter2".
    // The client bands take over the freed rows: header 1 grows from row 1 to rows 1 to 19.
    DeleteBand("GroupHeader3");
    DeleteBand("GroupFooter2");
    SetBandRange("GroupHeader1", "A1:I19");
    SetBandRange("GroupFooter1 - GH1", "A21:I35");
}

}  // namespace invoicekit
