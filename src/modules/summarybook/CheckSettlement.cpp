/*
 * Builds a sheet of client settlements with one pair of columns per active service. The
 * constructor and AfterQuery agree on one field order, so each cursor row lands in the report's
 * data set behind the client's id and name. DoFillDictionary counts the active services and names
 * their columns, and EXLReportBeforeBuild uses that count to cut the unused pairs, so the
 * dictionary must be filled before the sheet is built.
 */
#include "CheckSettlement.h"

#include "AccountingTexts.h"

#include "textbank/ComLanguages.h"

#include "core/TDBItem.h"

#include "db/RowSet.h"
#include "sheet/Worksheet.h"

namespace summarybook {

TEXLCheckSettlement::TEXLCheckSettlement(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetCheckSettlement_(session, &Components(), "ospGET_CHECK_SETTLEMENT"),
      ospGetActiveServices_(session, &Components(), "ospGET_ACTIVE_SERVICES") {
    setObjectName("TEXLCheckSettlement");
    ospGetCheckSettlement_.setProcName("XXX.BALANCEPACK.GET_CHECK_SETTLEMENT");
    setActiveServicesSql(ospGetActiveServices_);
    addFields(DS(), {number("ID"), name(100), integer("ID_TYPE"), text("NAME_TYPE", 20),
                     dateTime("DATEOF")});
    // The ten AMOUNT_ fields come first, then the ten SUMPRICE_ fields; AfterQuery lists its
    // columns in the same order, so the two loops must change together.
    for (const char* prefix : {"AMOUNT_", "SUMPRICE_"})
        for (int n = 1; n <= kServiceColumns; ++n)
            DS().addFieldDef(number((prefix + std::to_string(n)).c_str()));
    exlrptMain.Title = " ";
}

void TEXLCheckSettlement::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "CheckSettlement";
    // Names are blanked for the full ten columns, so a column without a service still has a
    // dictionary value.
    for (int n = 1; n <= kServiceColumns; ++n)
        SetDictValue("NAME_SERVICE_" + std::to_string(n), "");
}

void TEXLCheckSettlement::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x1E06, 0);
}

db::Component* TEXLCheckSettlement::GetWorkQuery() {
    return &ospGetCheckSettlement_;
}

void TEXLCheckSettlement::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    ospGetCheckSettlement_.param("PID_CLIENT").value = core::Variant(item->key().at(0).toDouble());
    ospGetCheckSettlement_.param("P_WITH_ACCOUNT_CORRECT").value =
        core::Variant(WithAccountCorrect ? 1.0 : 0.0);
}

void TEXLCheckSettlement::AfterQuery(core::TDBItem* item) {
    std::vector<const char*> columns = {"ID_TYPE", "NAME_TYPE", "DATEOF"};
    std::vector<std::string> names;
    for (const char* prefix : {"AMOUNT_", "SUMPRICE_"})
        for (int n = 1; n <= kServiceColumns; ++n) names.push_back(prefix + std::to_string(n));
    // Pointers are taken once names is complete; taken while it grows, they could dangle when the
    // vector reallocates.
    for (const std::string& n : names) columns.push_back(n.c_str());
    appendRows(DS(), ospGetCheckSettlement_.cursor("RESULT"),
               {item->key().at(0), item->key().at(1)}, columns);
}

void TEXLCheckSettlement::DoFillDictionary() {
    TEXLBaseComReportDM::DoFillDictionary();
    // Counting starts again on each fill, because ServiceCount doubles as the suffix: the first
    // service becomes NAME_SERVICE_1.
    ServiceCount = 0;
    const core::Variant emitent = PARAM_PACK().variable("EMITENT_NAME");
    SetTitle(textbank::format(texts::rrstrfmtReviseCalculationWithClients,
                              {emitent.isNull() ? std::string() : emitent.toString()}));
    ospGetActiveServices_.open();
    const db::RowSet& services = ospGetActiveServices_.rows();
    for (std::size_t i = 0; i < services.size(); ++i)
        SetDictValue("NAME_SERVICE_" + std::to_string(++ServiceCount),
                     services.value(i, "NAME").toString());
    ospGetActiveServices_.close();
}

void TEXLCheckSettlement::BeforeFillDictionary() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

// With 3 services the deletion starts at column 10 (J) and takes 14 columns, ending at column 23
// (W); with ten services nothing is deleted.
void TEXLCheckSettlement::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    // The addresses span D through W, all ten pairs, so they are set before the unused pairs go.
    SetNumberFormat("D14;D16", {}, 3);
    SetNumberFormat("F14;H14;J14;L14;N14;P14;R14;T14;V14;F16;H16;J16;L16;N16;P16;R16;T16;V16", {},
                    1);
    SetNumberFormat(
        "E14;G14;I14;K14;M14;O14;Q14;S14;U14;W14;E16;G16;I16;K16;M16;O16;Q16;S16;U16;W16", {}, 3);
    // The column pairs past the run's services: from D + 2 x ServiceCount through W.
    if (ServiceCount < kServiceColumns)
        sender.TemplateSheet()->deleteColumns(4 + 2 * ServiceCount,
                                              2 * (kServiceColumns - ServiceCount));
}

}  // namespace summarybook
