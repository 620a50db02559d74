/*
 * Loads one client's transactions after another into a flat dataset and sets up the sheet built
 * from it. PrepareQuery adds the report's switches to the parameters of the base class, and
 * AfterQuery copies the cursor into records headed by the client's key and caption. During the
 * build a flag in column S drives the format of each row, and EXLReportAfterBuild empties that
 * column when it has served.
 */
#include "ServicingList.h"

#include "core/TDBItem.h"

#include "db/RowSet.h"

namespace summarybook {

TEXLComTrnReportDM2::TEXLComTrnReportDM2(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetClientTrn2_(session, &Components(), "ospGetClientTrn2") {
    setObjectName("TEXLComTrnReportDM2");
    ospGetClientTrn2_.setProcName("XXX.BALANCEPACK.GET_CLIENT_TRN");
    // AfterQuery fills these 18 fields by position: two values for the client, then 16 cursor
    // columns in this same order. Change both lists together.
    addFields(DS(), {id(), name(120), dateTime("DATEOF"), text("CARDGRAFNUM", 40),
                     text("CARD_OWNER", 100), text("POS_FULL_NAME", 120), text("TERMINAL", 20),
                     text("POS_ADDRESS", 100), text("ID_SERVICE", 40), text("SERVICE_NAME", 40),
                     text("OPERATION", 40), number("AMOUNT"), number("BEFORE_PRICE"),
                     number("BEFORE_SUMPRICE"), number("AFTER_PRICE"), number("AFTER_DISCOUNT"),
                     number("AFTER_SUMPRICE"), integer("SEL")});
    exlrptMain.Title = " ";
    AutoFitColumn = true;
    AutoFitColumnName = "J";
}

void TEXLComTrnReportDM2::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ComTrn2";
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        // The same flag rule serves the transaction rows and the summary, with L as the column to
        // be formatted.
        formatRowByFlag(band, rowInReport, columnInReport, value, "S", {"MasterData", "Summary"},
                        {"L"});
    };
}

void TEXLComTrnReportDM2::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x1E1E, 0);
}

void TEXLComTrnReportDM2::BeforeFillDictionary() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    LegendFlags.include(reportengine::TLegendFlag::lfPOS);
    LegendFlags.include(reportengine::TLegendFlag::lfClient);
    // Only 0, all transactions, brings the legend entry for unconfirmed ones. The values 1 and 2
    // and the hidden choice, -1, leave it out.
    if (OnlineTrnType == 0) LegendFlags.include(reportengine::TLegendFlag::lfOnlineNotConfirmed);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

void TEXLComTrnReportDM2::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    auto set = [this](const char* name, std::int64_t value) {
        ospGetClientTrn2_.param(name).value = core::Variant(value);
    };
    set("P_SEPARATE_FIX_PRICE", -1);
    set("P_CURRENT_CL_CARD", CurrentClientCard ? 1 : 0);
    set("P_SEPARATE_ZQK_TRN", 0);
    set("P_PRICE_TERM", 0);
    set("P_ONLINE_TRN_TYPE", OnlineTrnType);
}

void TEXLComTrnReportDM2::AfterQuery(core::TDBItem* item) {
    const core::TDBItem::Key& k = item->key();
    // A key of 17 and "North" gives the caption "[17] North". The bare id is still stored in the
    // first field.
    const core::Variant caption{"[" + k.at(0).toString() + "] " + k.at(1).toString()};
    appendRows(DS(), cursor(), {k.at(0), caption},
               {"DATEOF", "CARDGRAFNUM", "CARD_OWNER", "POS_FULL_NAME", "TERMINAL", "POS_ADDRESS",
                "ID_SERVICE", "SERVICE_NAME", "OPERATION", "AMOUNT", "BEFORE_PRICE",
                "BEFORE_SUMPRICE", "AFTER_PRICE", "AFTER_DISCOUNT", "AFTER_SUMPRICE", "SEL"});
}

void TEXLComTrnReportDM2::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    SetNumberFormat("L9", {}, 1);
    SetNumberFormat("L11", {}, 1);
    SetNumberFormat("M9:Q9", {}, 3);
    SetNumberFormat("N11", {}, 3);
    SetNumberFormat("P11:Q11", {}, 3);
    // M9 and O9 were already covered by M9:Q9 above, so this call has to stay after that one.
    SetNumberFormat("M9;O9", {}, 2);
}

void TEXLComTrnReportDM2::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                              sheet::Worksheet& report, int rowCount,
                                              int colCount) {
    // Emptied only now, because the cell handler needs the flags while the rows are being written.
    clearColumn(report, "S");
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
