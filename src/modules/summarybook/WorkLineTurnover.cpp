/*
 * Fills three reports on sales by terminal shift, each a data module with its own stored procedure
 * and template sheet. For each client AfterQuery copies the procedure's cursor into DS, with the
 * client's id and name in front. InitDataModule installs a handler that runs during the build and
 * picks the format of the quantity cell by the row's service. EXLReportBeforeBuild sets the fixed
 * formats, and where the handler works from a helper column K, EXLReportAfterBuild empties it.
 * TEXLComTrnWorkLineReportDM2 also sends filters with the query and makes a grouping key for each
 * row.
 */
#include "WorkLineTurnover.h"

#include "core/TDBItem.h"

#include "db/RowSet.h"

namespace summarybook {

namespace {

// Signs of values, discount as part of the operation, client, point of sale of the issuer.
void includeShiftLegend(reportengine::TLegendFlags& flags) {
    // Shared by the two reports that show a point of sale; flags already in the set stay.
    for (auto flag :
         {reportengine::TLegendFlag::lfSignsOfValues,
          reportengine::TLegendFlag::lfDiscountAsOperationPart, reportengine::TLegendFlag::lfClient,
          reportengine::TLegendFlag::lfPOSOfEmitent})
        flags.include(flag);
}

}  // namespace

TEXLComPosWorkLineReportDM::TEXLComPosWorkLineReportDM(QObject* owner, db::Session* session,
                                                       std::string schema, data::DataSet* list,
                                                       std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetClientPosWorkLine_(session, &Components(), "ospGetClientPosWorkLine") {
    setObjectName("TEXLComPosWorkLineReportDM");
    ospGetClientPosWorkLine_.setProcName("XXX.BALANCEPACK.GET_CLIENT_POS_WORKLINE");
    // The id and name come from the item's key, the rest in the order in which AfterQuery lists
    // the cursor columns. A field added here needs its column at the same place there.
    addFields(DS(), {id(), name(100), number("ID_WORKLINE"), text("WORK_NAME", 89),
                     number("TERMINAL"), number("ID_POS"), text("POS_NAME", 124),
                     number("ID_SERVICE"), text("SERVICE", 53), number("AMOUNT"),
                     number("BEFORE_SUMPRICE"), number("DISCONT"), number("AFTER_SUMPRICE")});
    exlrptMain.Title = " ";
}

void TEXLComPosWorkLineReportDM::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ComPosWorkLine";
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        // The value in K decides the format of the quantity in F, for data rows alone; the other
        // bands are not named here.
        formatRowByFlag(band, rowInReport, columnInReport, value, "K", {"MasterData"}, {"F"});
    };
}

void TEXLComPosWorkLineReportDM::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    // Adds bits to the groups the base class has set, so the base call has to come first.
    SetResGroups(ResGroups() | 0x1E02, 0);
}

void TEXLComPosWorkLineReportDM::BeforeFillDictionary() {
    // Goes before the base call, so that the flags are in place when the base class fills the
    // dictionary.
    includeShiftLegend(LegendFlags);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

void TEXLComPosWorkLineReportDM::AfterQuery(core::TDBItem* item) {
    appendRows(DS(), cursor(), {item->key().at(0), item->key().at(1)},
               {"ID_WORKLINE", "WORK_NAME", "TERMINAL", "ID_POS", "POS_NAME", "ID_SERVICE",
                "SERVICE", "AMOUNT", "BEFORE_SUMPRICE", "DISCONT", "AFTER_SUMPRICE"});
}

void TEXLComPosWorkLineReportDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    // These are cells of the template, so the addresses must follow when a row or column of the
    // ComPosWorkLine sheet moves.
    SetNumberFormat("F15", {}, 1);
    SetNumberFormat("G15:I15;G17:I17;G20:I20;G22:I22", {}, 3);
}

void TEXLComPosWorkLineReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                     sheet::Worksheet& report, int rowCount,
                                                     int colCount) {
    // K is needed as long as cells are being formatted, so it is emptied only after the build.
    clearColumn(report, "K");
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

TEXLComTrnWorkLineReportDM::TEXLComTrnWorkLineReportDM(QObject* owner, db::Session* session,
                                                       std::string schema, data::DataSet* list,
                                                       std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetClientTrnWorkLine_(session, &Components(), "ospGetClientTrnWorkLine") {
    setObjectName("TEXLComTrnWorkLineReportDM");
    ospGetClientTrnWorkLine_.setProcName("XXX.BALANCEPACK.GET_CLIENT_TRN_WORKLINE");
    addFields(DS(), {id(), name(100), dateTime("DATEOF"), text("CARDGRAFNUM", 40),
                     text("POS_FULL_NAME", 125), text("SERVICE_NAME", 40), text("OPERATION", 20),
                     number("AMOUNT"), number("BEFORE_PRICE"), number("BEFORE_SUMPRICE"),
                     number("AFTER_PRICE"), number("AFTER_DISCOUNT"), number("AFTER_SUMPRICE"),
                     text("WORK_NAME", 89), number("ID_WORKLINE"), number("TERMINAL"),
                     number("ID_SERVICE")});
    exlrptMain.Title = " ";
    AutoFitColumn = true;
    AutoFitColumnName = "H";
}

void TEXLComTrnWorkLineReportDM::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ComTrnWorkLine";
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        // This sheet is formatted by the service's name, so the flag is made on the spot: "1" if
        // the cell's text equals baseItemName_, "0" if not. The member is read at each call, which
        // is why the handler can be installed before EXLReportBeforeBuild sets it. G is not
        // cleared afterwards.
        formatRowByFlag(band, rowInReport, columnInReport, value == baseItemName_ ? "1" : "0", "G",
                        {"MasterData"}, {"I"});
    };
}

void TEXLComTrnWorkLineReportDM::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    // The mask of the point of sale report plus 0x08.
    SetResGroups(ResGroups() | 0x1E0A, 0);
}

void TEXLComTrnWorkLineReportDM::BeforeFillDictionary() {
    includeShiftLegend(LegendFlags);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

void TEXLComTrnWorkLineReportDM::AfterQuery(core::TDBItem* item) {
    // The key gives two values and the cursor fifteen, which makes the seventeen fields of DS, in
    // the constructor's order.
    appendRows(DS(), cursor(), {item->key().at(0), item->key().at(1)},
               {"DATEOF", "CARDGRAFNUM", "POS_FULL_NAME", "SERVICE_NAME", "OPERATION", "AMOUNT",
                "BEFORE_PRICE", "BEFORE_SUMPRICE", "AFTER_PRICE", "AFTER_DISCOUNT",
                "AFTER_SUMPRICE", "WORK_NAME", "ID_WORKLINE", "TERMINAL", "ID_SERVICE"});
}

void TEXLComTrnWorkLineReportDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    // Looked up in the collected rows, so DS has to be filled by now, and the name has to be known
    // before the first cell is formatted.
    baseItemName_ = GetBaseItemName(DS());
    SetNumberFormat("I15", {}, 1);
    SetNumberFormat("J15:N15;K17;K20;K22;M17:N17;M20:N20;M22:N22", {}, 3);
    // Must stay after the call above, whose range J15:N15 covers both cells: J15 and L15 end with
    // format 2, while K15, M15 and N15 keep 3.
    SetNumberFormat("J15;L15", {}, 2);
}

TEXLComTrnWorkLineReportDM2::TEXLComTrnWorkLineReportDM2(QObject* owner, db::Session* session,
                                                         std::string schema, data::DataSet* list,
                                                         std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetClientTrnWorkLine_(session, &Components(), "ospGetClientTrnWorkLine") {
    setObjectName("TEXLComTrnWorkLineReportDM2");
    // The member and component are named as in TEXLComTrnWorkLineReportDM, but the procedure is
    // another one, with parameters for terminal, issuer and service.
    ospGetClientTrnWorkLine_.setProcName("XXX.BALANCEPACK.GET_CLIENT_TRN_WORKLINE_2");
    // CLIENT_CARD has room for the longest key: up to 19 digits of a positive client id, the
    // underscore and the 40 characters of CARDGRAFNUM make 60.
    addFields(
        DS(),
        {id(), name(100), dateTime("DATEOF"), text("CARDGRAFNUM", 40), text("SERVICE_NAME", 40),
         text("OPERATION", 40), number("AMOUNT"), number("AFTER_PRICE"), number("AFTER_SUMPRICE"),
         text("WORK_NAME", 89), number("ID_WORKLINE"), number("TERMINAL"), text("CLIENT_CARD", 60),
         text("Param_Service_Name", 40), text("Param_CardGrafNum", 40), number("SERVICE_ID")});
    exlrptMain.Title = " ";
}

void TEXLComTrnWorkLineReportDM2::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ComTrnWorkLine_2";
    SetDictValue("Service_Name", "");
    SetDictValue("CardGrafNum", "");
    exlrptMain.RegisterDataSet("DS", &DS());
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        // The footer of group 3 is formatted by the same flag as the data rows, so the quantity in
        // its G cell reads like those above it.
        formatRowByFlag(band, rowInReport, columnInReport, value, "K",
                        {"MasterData", GetGroupFooterName(3)}, {"G"});
    };
}

void TEXLComTrnWorkLineReportDM2::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x1E1A, 0);
}

void TEXLComTrnWorkLineReportDM2::BeforeFillDictionary() {
    // The list of includeShiftLegend without the issuer's point of sale, as these rows have no
    // such field.
    for (auto flag : {reportengine::TLegendFlag::lfSignsOfValues,
                      reportengine::TLegendFlag::lfDiscountAsOperationPart,
                      reportengine::TLegendFlag::lfClient})
        LegendFlags.include(flag);
    TEXLBaseComReportDM::BeforeFillDictionary();
}

void TEXLComTrnWorkLineReportDM2::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    db::StoredProc& proc = *GetspProc();
    // Set after the base class has prepared the query, for each client anew. Terminal and issuer
    // go as they are, even when 0.
    proc.param("P_TERMINAL").value = core::Variant(std::int64_t(TerminalNumber));
    proc.param("P_EMITENT").value = core::Variant(std::int64_t(TerminalEmitent));
    // Null stands for every service: a filter of 0 is sent as null, a filter of 15 as 15.
    proc.param("P_ID_SERVICE").value =
        ServiceFilter != 0 ? core::Variant(ServiceFilter) : core::Variant();
}

// A row per transaction; the block key names the client, and the card when cards were chosen.
void TEXLComTrnWorkLineReportDM2::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor();
    const core::TDBItem::Key& k = item->key();
    // The underscore keeps ids and cards apart. Client 12 with card 5001 gives "12_5001" and
    // client 125 with card 001 gives "125_001", which would be equal without it. With CardFilter
    // off the key is just "12_", so all cards of the client fall into one block.
    const std::string client = std::to_string(k.at(0).toInt64()) + "_";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto value = [&](const char* name) { return rows.value(r, name); };
        const std::string card = value("CARDGRAFNUM").toString();
        // Filled by position in the constructor's field order. The two Param_ fields stay empty
        // unless their filter is on, and the cursor's ID_SERVICE goes into the field named
        // SERVICE_ID.
        DS().appendRecord(
            {k.at(0), k.at(1), value("DATEOF"), core::Variant(card), value("SERVICE_NAME"),
             value("OPERATION"), value("AMOUNT"), value("AFTER_PRICE"), value("AFTER_SUMPRICE"),
             value("WORK_NAME"), value("ID_WORKLINE"), value("TERMINAL"),
             core::Variant(client + (CardFilter ? card : std::string())),
             core::Variant(ServiceFilter != 0 ? value("SERVICE_NAME").toString() : std::string()),
             core::Variant(CardFilter ? card : std::string()), value("ID_SERVICE")});
    }
}

void TEXLComTrnWorkLineReportDM2::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    // Cells of the ComTrnWorkLine_2 template; G is left out because the handler formats it by
    // service.
    SetNumberFormat("H19:I19;I21", {}, 3);
}

void TEXLComTrnWorkLineReportDM2::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                      sheet::Worksheet& report, int rowCount,
                                                      int colCount) {
    // Both the data rows and the group footer take their flag from K, so it can go only when the
    // whole sheet is built.
    clearColumn(report, "K");
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
