/*
 * Prints the services of an invoice as an act with extra signatories and the issuer's city.
 * PrepareReport loads the signatories into a table the object keeps, lets the base prepare, and
 * then sets the filter, the seller's texts and the signatory rows. BeforeBuild adds what it reads
 * from the parameter package right before a build. SetupBands and PrepareReport follow the same
 * UseAdditionalSignatories switch, one for the length of the footers and the other for the rows
 * inside them.
 */
#include "invoicekit/documents/TdmAcceptanceRep2.h"

#include "invoicekit/documents/TdmAcceptanceRep.h"

#include "core/Error.h"
#include "core/TextUtils.h"
#include "db/Package.h"

namespace invoicekit {

namespace {

using BT = reportengine::TEXLReportBandType;

// The footers given here end at row 31; SetupBands replaces their ranges and takes them further
// down when additional signatories are printed.
SheetConventions secondAcceptanceActConventions() {
    SheetConventions c;
    c.bands = {{BT::Title, "A8:V8"},
               {BT::GroupHeader, "A2:V13", 1, "ID_CLIENT", 1},
               {BT::GroupHeader, "A2:V13", 2, "ID_group", 2},
               {BT::MasterData, "A14:V14"},
               {BT::GroupFooter, "A15:V15", 2},
               {BT::GroupFooter, "A16:V31", 1}};
    // Every act numbers its lines from 1.
    c.numberingRow = 13;
    c.fits = {{1, {3, 9, 10, 11, 16, 20, 21, 22, 23}, "A"}, {10, {20, 21, 22, 23}, "J"}};
    // A new page after each client's footer, also where the signatories lengthen it.
    c.closingFooter = c.closingFooterByGroup = "GroupFooter1 - GH1";
    return c;
}

}  // namespace

TdmAcceptanceRep2::TdmAcceptanceRep2(QObject* owner)
    : TSheetDocument(owner, secondAcceptanceActConventions()) {
    setObjectName("TdmAcceptanceRep2");
    report().SetTemplate(kTemplateWorkbook);
    report().TemplSheet = "AcceptanceRep2";
}

// The order of the fields is a contract with LoadSignatories, which appends its records by
// position: name, position, ground, then the three captions. A field added or moved here must be
// moved there too.
void TdmAcceptanceRep2::InitDataModule() {
    TSheetDocument::InitDataModule();
    signatories_.setName("cdsAdditionalSignatoriesMan");
    for (const auto& [name, size] :
         {std::pair{"fio", 200}, std::pair{"Position", 200}, std::pair{"Ground", 200},
          std::pair{"f1", 50}, std::pair{"f2", 50}, std::pair{"f3", 50}})
        signatories_.addFieldDef({name, data::FieldType::String, size});
    signatories_.createDataSet();
    // Registered by address; the table is a member, so it lives as long as the document.
    RegisterDataSet(signatories_.name(), &signatories_);
}

void* TdmAcceptanceRep2::interfaceOf(const char* iid) {
    if (sameIid(iid, IAcceptanceRep2::IID)) return static_cast<IAcceptanceRep2*>(this);
    return TSheetDocument::interfaceOf(iid);
}

// A currency name in the invoice parameters wins; the base's name serves only when that one is
// empty.
std::string TdmAcceptanceRep2::GetCurrencyName() {
    const std::string own = GetFactParams().FactCurrencyName;
    return own.empty() ? TSheetDocument::GetCurrencyName() : own;
}

bool TdmAcceptanceRep2::PrintsLine(const core::Variant& goods) const {
    return goods.isNull() || goods.toInt64() == 0;
}

// Empties the table first, so that preparing the act again does not double the signatories. It
// runs whether or not the signatories are printed, so a missing parameter session stops the act in
// both cases.
void TdmAcceptanceRep2::LoadSignatories() {
    if (!ParamSession())
        throw core::Error(
            core::ErrorCategory::Internal,
            "TdmAcceptanceRep2: the additional signatories need the parameter session");
    signatories_.emptyDataSet();
    const std::vector<Signatory> managers =
        ReadAdditionalSignatories(*ParamSession(), ParamSchema(), 1);
    for (std::size_t i = 0; i < managers.size(); ++i) {
        const Signatory& s = managers[i];
        // A blank name or ground is printed as 30 spaces, not as "//" or "()" with nothing
        // between.
        const std::string fio = s.fio.isNull() ? std::string() : s.fio.toString();
        const std::string ground = s.ground.isNull() ? std::string() : s.ground.toString();
        // With three signatories i + 1 reaches 3 at i = 2, so the first two rows get empty
        // captions. Without signatories the table stays empty.
        const bool last = i + 1 == managers.size();
        // The captions under the signature lines go with the last signatory only.
        signatories_.appendRecord(
            {core::trim(fio).empty() ? std::string(30, ' ') : "/" + fio + "/",
             s.position.isNull() ? core::Variant(std::string()) : s.position,
             core::trim(ground).empty() ? std::string(30, ' ') : "(" + ground + ")",
             last ? "_______________________________\nдолжность" : "",
             last ? "____________________\nподпись" : "",
             last ? "/_______________________/\n(ф.и.о)" : ""});
    }
    signatories_.first();
}

void TdmAcceptanceRep2::PrepareReport() {
    // Comes first, so that a missing parameter session fails before the base has prepared
    // anything.
    LoadSignatories();
    report().TemplSheet = "AcceptanceRep2";
    TSheetDocument::PrepareReport();
    GetTrnDS()->setFilter(kServicesOnly);
    GetTrnDS()->setFiltered(true);
    // Once per act, so that every workbook of the act is the same: the seller's bank and
    // telephone texts without the ", " the base puts before them.
    TrimSellerTexts(*this);
    SetDictValue("director_job_title", GetFirmParams().MGR_JOBTITLE);
    // Row 34 lies inside the footer that SetupBands extends to row 37 under the same switch, in
    // both layouts.
    if (GetFactParams().UseAdditionalSignatories) SetupSignatoryRows({{"A34:V34", &signatories_}});
}

void TdmAcceptanceRep2::BeforeBuild(reportengine::TEXLReport& sender) {
    db::Package pack(ParamSession(), nullptr, "opParamPack", ParamSchema() + ".PARAM_PACK");
    const core::Variant city = pack.execFunc("EMIT_CITY");
    const std::string trimmed = city.isNull() ? std::string() : core::trim(city.toString());
    // A city is trimmed and given its prefix, so " Тверь " becomes "г. Тверь"; a NULL or blank one
    // leaves the text empty instead of a lone prefix.
    SetDictValue("City", trimmed.empty() ? std::string() : "г. " + trimmed);
    const core::Variant service = pack.variable("INVOICE_SERVICE");
    // Both conditions are needed: prepayment kind 2 and a service mark that is neither NULL nor 0.
    // O14 is also the cell that SetPriceCell names, so the price itself gives way to dashes.
    if (GetIsPrepayment() == 2 && !service.isNull() && service.toInt64() != 0)
        for (const char* cell : {"I14", "K14", "O14"})
            SetCellValuesOf(sender, cell, false, {"'--------"});
}

// By group, the signatories move the end of the group's footer from row 30 to 37 and the client's
// closing row from 31 to 38. With one level the client's footer ends at row 37 instead of 31.
void TdmAcceptanceRep2::SetupBands(bool byGroup) {
    const bool signatories = GetFactParams().UseAdditionalSignatories;
    if (byGroup) {
        SetBandRange("GroupHeader1", "A1:V1");
        SetBandRange("GroupHeader2", "A2:V13");
        SetBandRange("GroupFooter2 - GH2", signatories ? "A15:V37" : "A15:V30");
        SetBandRange("GroupFooter1 - GH1", signatories ? "A38:V38" : "A31:V31");
        return;
    }
    // One level: the group's header goes, and its footer with it (no header refers to it,
    // and the client's footer prints its rows).
    DeleteBand("GroupHeader2");
    DeleteBand("GroupFooter2");
    SetBandRange("GroupHeader1", "A1:V13");
    SetBandRange("GroupFooter1 - GH1", signatories ? "A15:V37" : "A15:V31");
}

void TdmAcceptanceRep2::FDSCalcFields(data::DataSet& fds) {
    TSheetDocument::FDSCalcFields(fds);
    // Runs after the base's calculation because it edits the buyer texts already in the row.
    CalcActRowFields(fds, GetFactParams());
}

}  // namespace invoicekit
