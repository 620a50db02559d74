/*
 * Builds a consignment note on the sheet "Nakladn" on top of TSheetDocument, which gets its band
 * layout from the constructor. PrepareReport reads the additional signatories into two tables,
 * runs the inherited preparation and only then sets up the signatory rows. The
 * UseAdditionalSignatories switch is read in SetupBands and again in PrepareReport, and both must
 * see the same value, since one picks the footer that holds the rows the other fills.
 */
#include "invoicekit/documents/TNaklad_EXL.h"

#include "core/Error.h"
#include "core/TextUtils.h"

namespace invoicekit {

namespace {

using BT = reportengine::TEXLReportBandType;

// The title and the line band keep these ranges; SetupBands sets the header and footer ranges
// again or deletes the inner pair.
SheetConventions consignmentNoteConventions() {
    SheetConventions c;
    c.bands = {{BT::Title, "A1:U1"},
               {BT::GroupHeader, "A1:U23", 1, "ID_CLIENT", 1},
               {BT::GroupHeader, "A2:U23", 3, "ID_group", 2},
               {BT::MasterData, "A24:U24"},
               {BT::GroupFooter, "A56:U78", 2},
               {BT::GroupFooter, "A78:U78", 1}};
    c.numberingRow = 23;
    c.fits = {{2, {6, 24}, "B"}, {3, {11, 12, 13}, "C"}, {10, {30}, "N"}};
    c.closingFooter = "GroupFooter1 - GH1";
    c.closingFooterByGroup = "GroupFooter2 - GH3";
    c.fitColumn = "N";
    return c;
}

// Must stay the same rule as PrintsLine: a line counts as goods when its mark is 1 or null.
const char* const kGoodsOnly = "goods = 1 OR goods = NULL";

// The column order matters, because LoadSignatories appends its records by position; just the name
// of the first column differs between the two tables.
void defineSignatories(data::MemTable& table, const char* name, const char* fio) {
    table.setName(name);
    for (const char* field : {fio, "Position", "Ground"})
        table.addFieldDef({field, data::FieldType::String, 100});
    table.createDataSet();
}

}  // namespace

TNaklad_EXL::TNaklad_EXL(QObject* owner) : TSheetDocument(owner, consignmentNoteConventions()) {
    setObjectName("TNaklad_EXL");
    report().SetTemplate(kTemplateWorkbook);
    report().TemplSheet = "Nakladn";
}

void TNaklad_EXL::InitDataModule() {
    TSheetDocument::InitDataModule();
    data::FieldDef okpo{"OwnerOKPO1", data::FieldType::String, 20};
    okpo.kind = data::FieldKind::Calculated;
    FDS()->addFieldDef(okpo);
    defineSignatories(managers_, "cdsAdditionalSignatoriesMan", "fio");
    defineSignatories(accountants_, "cdsAdditionalSignatoriesAcc", "Fio");
    RegisterDataSet(managers_.name(), &managers_);
    RegisterDataSet(accountants_.name(), &accountants_);
}

void* TNaklad_EXL::interfaceOf(const char* iid) {
    if (sameIid(iid, INakladn::IID)) return static_cast<INakladn*>(this);
    return TSheetDocument::interfaceOf(iid);
}

// A null pointer counts as an empty name, and a name that AcceptSchema refuses leaves the earlier
// schema in place.
void TNaklad_EXL::SetSchema(const char* schema) {
    const std::string name = schema ? schema : "";
    if (AcceptSchema(name)) schema_ = name;
}

bool TNaklad_EXL::PrintsLine(const core::Variant& goods) const {
    return goods.isNull() || goods.toInt64() == 1;
}

// PrepareReport calls this whatever the signatory switch says, so each note needs the parameter
// session. Type 1 fills the managers and type 2 the accountants; emptying first keeps a repeated
// build from doubling the rows.
void TNaklad_EXL::LoadSignatories() {
    if (!ParamSession())
        throw core::Error(core::ErrorCategory::Internal,
                          "TNaklad_EXL: the additional signatories need the parameter session");
    for (auto [table, type] : {std::pair{&managers_, 1}, std::pair{&accountants_, 2}}) {
        table->emptyDataSet();
        for (const Signatory& s : ReadAdditionalSignatories(*ParamSession(), ParamSchema(), type)) {
            const std::string fio = s.fio.isNull() ? std::string() : s.fio.toString();
            // A blank name becomes 30 spaces between the slashes, and a missing ground leaves
            // "()"; a name with text in it keeps its outer spaces.
            table->appendRecord(
                {"/" + (core::trim(fio).empty() ? std::string(30, ' ') : fio) + "/",
                 s.position.isNull() ? core::Variant(std::string()) : s.position,
                 "(" + (s.ground.isNull() ? std::string() : s.ground.toString()) + ")"});
        }
        table->first();
    }
}

void TNaklad_EXL::PrepareReport() {
    LoadSignatories();
    report().TemplSheet = "Nakladn";
    TSheetDocument::PrepareReport();
    // Readers of the lines after the Build see the goods lines only.
    GetTrnDS()->setFilter(kGoodsOnly);
    GetTrnDS()->setFiltered(true);
    // Template rows 48 and 51 lie inside A25:U54, the footer SetupBands takes when this switch is
    // on; the other footer, A56:U78, does not contain them.
    if (GetFactParams().UseAdditionalSignatories)
        SetupSignatoryRows({{"A48:U48", &managers_}, {"A51:U51", &accountants_}});
}

void TNaklad_EXL::BeforeBuild(reportengine::TEXLReport&) {
    GetTrnDS()->setFilter(kGoodsOnly);
    GetTrnDS()->setFiltered(true);
}

// With groups, the client header shrinks to row 1 and the group header takes rows 2 to 23; without
// them the client header covers rows 1 to 23 and its footer takes the full signature block.
void TNaklad_EXL::SetupBands(bool byGroup) {
    const bool signatories = GetFactParams().UseAdditionalSignatories;
    const char* const footer = signatories ? "A25:U54" : "A56:U78";
    if (byGroup) {
        SetBandRange("GroupHeader1", "A1:U1");
        SetBandRange("GroupHeader3", "A2:U23");
        SetBandRange("GroupFooter2 - GH3", footer);
        SetBandRange("GroupFooter1 - GH1", "A78:U78");
        return;
    }
    // The header goes before its footer, which then loses the " - GH3" of its name.
    DeleteBand("GroupHeader3");
    DeleteBand("GroupFooter2");
    SetBandRange("GroupHeader1", "A1:U23");
    SetBandRange("GroupFooter1 - GH1", footer);
}

void TNaklad_EXL::FDSCalcFields(data::DataSet& fds) {
    TSheetDocument::FDSCalcFields(fds);
    const sFactParams p = GetFactParams();
    // The line's own SenderOKPO is used only when both switches are on; either one off gives the
    // firm's code.
    fds.fieldByName("OwnerOKPO1")
        .setValue(p.ClientByGroup && p.UseGrpParams ? fds.fieldByName("SenderOKPO").value()
                                                    : core::Variant(GetFirmParams().SenderOKPO));
}

}  // namespace invoicekit
