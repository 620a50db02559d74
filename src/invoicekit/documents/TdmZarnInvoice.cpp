#include "invoicekit/documents/TdmZarnInvoice.h"

namespace invoicekit {

namespace {

using BT = reportengine::TEXLReportBandType;

const char* const kIssueStatementSheet = "ZarnInvoice";
// The last row of every statement, a client's or a group's.
constexpr int kLastRow = 45;

SheetConventions issueStatementConventions() {
    SheetConventions c;
    c.bands = {{BT::Title, "A1:CG1"},
               {BT::GroupHeader, "A2:CG21", 1, "ID_CLIENT", 1},
               {BT::GroupHeader, "A2:CG21", 2, "ID_group", 2},
               {BT::MasterData, "A22:CG22"},
               {BT::GroupFooter, "A23:CG45", 2},
               {BT::GroupFooter, "A46:CG46", 1}};
    c.numberingRow = 21;
    c.fits = {{9, {7, 9, 11}, "I"}, {4, {17, 22}, "D"}, {60, {3}, "BH"}};
    c.fitColumn = "AX";
    return c;
}

}  // namespace

TdmZarnInvoice::TdmZarnInvoice(QObject* owner)
    : TSheetDocument(owner, issueStatementConventions()) {
    setObjectName("TdmZarnInvoice");
    report().SetTemplate(kTemplateWorkbook);
    report().TemplSheet = kIssueStatementSheet;
}

void* TdmZarnInvoice::interfaceOf(const char* iid) {
    if (sameIid(iid, IZarnInvoice::IID)) return static_cast<IZarnInvoice*>(this);
    return TSheetDocument::interfaceOf(iid);
}

void TdmZarnInvoice::PrepareReport() {
    report().TemplSheet = kIssueStatementSheet;
    TSheetDocument::PrepareReport();
    // The comment breaks its lines inside its one cell.
    std::string comment = GetFactParams().ZarnInvoiceComment;
    for (std::size_t at = comment.find("\r\n"); at != std::string::npos;
         at = comment.find("\r\n", at + 1))
        comment.erase(at, 1);
    SetDictValue("ZarnInvoiceComment", comment);
}

void TdmZarnInvoice::SetupBands(bool byGroup) {
    if (byGroup) {
        SetBandRange("GroupHeader1", "A1:CG1");
        SetBandRange("GroupHeader2", "A2:CG21");
        SetBandRange("GroupFooter2 - GH2", "A23:CG45");
        SetBandRange("GroupFooter1 - GH1", "A46:CG46");
        return;
    }
    // One level: the group's header goes, and its footer with it; the client's footer ends
    // with the statement's last row.
    DeleteBand("GroupHeader2");
    DeleteBand("GroupFooter2");
    SetBandRange("GroupHeader1", "A2:CG21");
    SetBandRange("GroupFooter1 - GH1", "A23:CG45");
}

bool TdmZarnInvoice::BreaksAfter(const reportengine::TEXLReportBand&, int rowInTemplate) {
    return rowInTemplate == kLastRow;
}

}  // namespace invoicekit
