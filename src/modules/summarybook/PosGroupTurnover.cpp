/*
 * Collects servicing turnover per client and chosen point-of-sale group into one flat table and
 * adapts the sheet to the requested detail. The comma-separated list is split into ids before the
 * run, and each item is then processed once per id. The current index is shared state: the query
 * parameters are set from it, while the result step reads the group back from the procedure. Card
 * detail picks the stored procedure, and both detail switches decide which bands and columns
 * remain. The options have to be applied after the module is initialised, because initialising
 * clears the list.
 */
#include "PosGroupTurnover.h"

#include "ReportOptions.h"
#include "SummarybookTexts.h"

#include "textbank/ComLanguages.h"

#include "core/Error.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include "db/RowSet.h"
#include "sheet/Worksheet.h"

namespace summarybook {

TEXLComPosGrpReportDM::TEXLComPosGrpReportDM(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetClientGrpPosBalance_(session, &Components(), "ospGetClientGrpPosBalance"),
      ospGetClientGrpPosCardBalance_(session, &Components(), "ospGetClientGrpPosCardBalance") {
    setObjectName("TEXLComPosGrpReportDM");
    ospGetClientGrpPosBalance_.setProcName("XXX.BALANCEPACK.GET_CLIENT_GRPOS_BALANSE");
    ospGetClientGrpPosCardBalance_.setProcName("XXX.BALANCEPACK.GET_CLIENT_GRPOS_CARD_BALANCE");
    // The order of these thirteen fields is the order in which AfterQuery passes its values, so a
    // field added or moved here needs the same change there.
    addFields(DS(), {id(), name(120), number("ID_GROUP"), text("GROUP_NAME", 120),
                     text("FIRM_NAME", 120), text("FIRM_INN", 20), text("GRAF_NUM", 40),
                     text("POS_FULL_NAME", 100), text("POS_ADDRESS", 100), number("AMOUNT"),
                     number("BEFORE_SUMPRICE"), number("DISCONT"), number("AFTER_SUMPRICE")});
    exlrptMain.Title = " ";
}

void TEXLComPosGrpReportDM::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ComPosGrpPOS";
    // A list assigned before this call is lost; clearing the ids as well keeps an earlier
    // selection from carrying over.
    PosGrpList.clear();
    posGroupIds_.clear();
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
}

void TEXLComPosGrpReportDM::ApplyOptions(const std::vector<std::string>& options) {
    TEXLBaseComReportDM::ApplyOptions(options);
    SetCardDetail(optionFlag(options, "CardDetail", GetTitle()));
    PosGrpList = optionValue(options, "PosGrpList", GetTitle());
}

void TEXLComPosGrpReportDM::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x1E12, 0);
}

void TEXLComPosGrpReportDM::BeforeFillDictionary() {
    for (auto flag : {reportengine::TLegendFlag::lfSignsOfValues,
                      reportengine::TLegendFlag::lfDiscountAsOperationPart,
                      reportengine::TLegendFlag::lfPOSGroup, reportengine::TLegendFlag::lfClient})
        LegendFlags.include(flag);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

void TEXLComPosGrpReportDM::PrepareReport() {
    // A list of blanks counts as no choice and stops the report with an input error before the
    // base preparation begins.
    if (core::trim(PosGrpList).empty())
        throw core::Error(core::ErrorCategory::Input,
                          textbank::text(texts::rstrNotSetPOSGroupList));
    // The ids are rebuilt on every preparation, so a second run does not append the same groups
    // again. Each part is trimmed: "12, 15" gives "12" and "15".
    posGroupIds_.clear();
    for (const std::string& part : core::CommaTextToList(PosGrpList))
        posGroupIds_.push_back(core::trim(part));
    TEXLBaseComReportDM::PrepareReport();
}

// Runs the whole base processing of one item for each group. With two ids a client is processed at
// index 0 and then at index 1. The loop counter is a member because PrepareQuery reads it; once
// the loop ends it equals the size of the list, and the checked at() there would throw.
void TEXLComPosGrpReportDM::ProcessItem(core::TDBItem* item) {
    for (currentGroupIndex_ = 0; currentGroupIndex_ < posGroupIds_.size(); ++currentGroupIndex_)
        TEXLBaseComReportDM::ProcessItem(item);
}

db::Component* TEXLComPosGrpReportDM::GetWorkQuery() {
    return CardDetail ? &ospGetClientGrpPosCardBalance_ : &ospGetClientGrpPosBalance_;
}

void TEXLComPosGrpReportDM::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    db::StoredProc& proc = *GetspProc();
    proc.param("P_SEPARATE_ZQK_TRN").value = core::Variant(std::int64_t(UseGoodsTrn ? 1 : 0));
    proc.param("PID_GROUP").value =
        core::Variant(integerValue(posGroupIds_.at(currentGroupIndex_)));
    // The two procedures name this parameter differently, so the name has to follow the same
    // switch as GetWorkQuery.
    proc.param(CardDetail ? "P_GRPCARDSERV" : "P_GRPSERV").value = core::Variant(std::int64_t(0));
    // Point-of-sale detail is requested with 1 and left out with null, not with 0.
    proc.param("P_POSDETAIL").value = PosDetail ? core::Variant(std::int64_t(1)) : core::Variant();
}

// Joins id and name, for example id 12 and name "North" into "[12] North". The name comes from a
// procedure parameter that PrepareQuery does not set, so the caption is meant for use after the
// call.
core::Variant TEXLComPosGrpReportDM::currentGroupCaption() {
    db::StoredProc& proc = *GetspProc();
    return core::Variant("[" + proc.param("PID_GROUP").value.toString() + "] " +
                         proc.param("PGROUPNAME").value.toString());
}

void TEXLComPosGrpReportDM::AfterQuery(core::TDBItem* item) {
    db::StoredProc& proc = *GetspProc();
    const core::Variant group = proc.param("PID_GROUP").value;
    const core::Variant groupName = currentGroupCaption();
    const core::TDBItem::Key& k = item->key();
    const db::RowSet& rows = cursor();
    // The card column is looked for in the result itself; where it is absent the field gets an
    // empty string rather than null.
    const bool hasCard = rows.hasColumn("GRAF_NUM");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Without point-of-sale detail these columns become null and are not looked up in the
        // result at all.
        auto column = [&](const char* name) {
            return PosDetail ? rows.value(r, name) : core::Variant();
        };
        DS().appendRecord({k.at(0), k.at(1), group, groupName, proc.param("PFIRM_NAME").value,
                           proc.param("PFIRM_INN").value,
                           hasCard ? core::Variant(rows.value(r, "GRAF_NUM").toString())
                                   : core::Variant(std::string()),
                           column("POS_FULL_NAME"), column("POS_ADDRESS"), rows.value(r, "AMOUNT"),
                           rows.value(r, "BEFORE_SUMPRICE"), rows.value(r, "DISCONT"),
                           rows.value(r, "AFTER_SUMPRICE")});
    }
    // Records arrive group by group for a client, so one card's rows may lie apart; this index
    // brings them together by client, then card, then group.
    DS().setIndexFieldNames("ID;GRAF_NUM;ID_GROUP");
}

// Without card detail the card groups go, without point-of-sale detail the group headers: the
// group, its firm and the firm's tax number stand in the row itself.
void TEXLComPosGrpReportDM::layout() {
    if (!CardDetail && FindBand("GroupHeader2")) DeleteGroup("GroupHeader2");
    if (!PosDetail && FindBand("GroupHeader3")) DeleteGroup("GroupHeader3");
}

void TEXLComPosGrpReportDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    for (const char* row : {"15", "18", "20", "23", "25"})
        SetNumberFormat(std::string("G") + row + ":I" + row, {}, 3);
    if (PosDetail) return;
    setColumnWidth(sender, "E", 0);
    setColumnWidth(sender, "F", 0);
    setColumnWidth(sender, "D", 60);
    // The placeholders replace the text of D15 on both sheets, since the columns collapsed above
    // and the deleted group header no longer show these details. Either sheet may be null and is
    // then passed over.
    for (sheet::Worksheet* sheet : {sender.TemplateSheet(), sender.ReportSheet()})
        if (sheet) sheet->setText(15, ColumnToIndex("D"), "#Group_Name    #Firm_Name #Firm_INN");
}

}  // namespace summarybook
