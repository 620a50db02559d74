/*
 * Lists the card operations of each client and adds to every row the running sums and the period
 * totals of the purse it belongs to. PrepareQuery sets the client and period for the main
 * procedure, and AfterQuery walks its cursor, calling a second procedure once for each run of rows
 * with the same card and purse. Both procedures take the same client kind and period, so the
 * operations and the totals cover the same span. While the sheet is built, a flag in column L
 * picks the number format of the quantities, and it is wiped once the build is over.
 */
#include "ReplenishmentCard.h"

#include "reportengine/TEXLReportBand.h"

#include "core/TDBItem.h"

#include "db/RowSet.h"
#include "sheet/Worksheet.h"

namespace summarybook {

namespace {

// Column L of the transaction and purse-footer rows carries the purse (the flag of the
// quantities' format), cleared after the build.
constexpr int kReplenishmentFlagColumn = 12;

}  // namespace

TEXLReplenishmentCardDM::TEXLReplenishmentCardDM(QObject* owner, db::Session* session,
                                                 std::string schema, data::DataSet* list,
                                                 std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospGetReplenishmentCard_(session, &Components(), "ospGetReplenishmentCard"),
      ospGetPurseActivities_(session, &Components(), "ospGetPurseActivities") {
    setObjectName("TEXLReplenishmentCardDM");
    ospGetReplenishmentCard_.setProcName("XXX.BALANCEPACK.GET_REPLENISHMENT_CARD");
    ospGetPurseActivities_.setProcName("XXX.CARD_BALANCE_PACK.GET_CARDBALANCE_PURSE");
    // AfterQuery appends its values by position in this order, so a field added or moved here has
    // to be added or moved there too.
    addFields(DS(), {id(),
                     name(100),
                     number("CARD_GRAPH_NUM"),
                     text("CARD_HOLDER", 255),
                     number("PURSE_ID"),
                     text("SERVICE_NAME", 40),
                     text("SERVICE_UNIT", 10),
                     text("SCHEMA_NAME", 4000),
                     number("MARK"),
                     text("OPERATION_NAME", 4000),
                     dateTime("DATEOF"),
                     number("AMOUNT"),
                     number("PRICE"),
                     number("SUMPRICE"),
                     number("Additional"),
                     number("Discarding"),
                     number("In_rest"),
                     number("Out_rest"),
                     number("AmountAdditional"),
                     number("AmountDiscarding")});
    exlrptMain.Title = " ";
    AutoFitColumn = true;
    AutoFitColumnName = "F";
    WorkQueryOptions = unsigned(WorkQueryOption::Execute);
}

void TEXLReplenishmentCardDM::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ReplenishmentCard";
    // The handler keeps a pointer to this object, which must therefore outlive the handler's use.
    // It acts only on the flag column, so each row is formatted once, when its cell in L comes up.
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        if (columnInReport != kReplenishmentFlagColumn) return;
        const std::string r = std::to_string(rowInReport);
        // A flag of "1" selects format kind 3; another value, an empty one included, selects kind
        // 1.
        const int kind = value == "1" ? 3 : 1;
        // Operation rows have their quantity in G, while the purse's footer row has quantities in
        // E and G. Other bands are left alone even if they have text in L.
        const std::string name = band.GetDisplayName();
        if (name == "MasterData")
            SetNumberFormat("G" + r, {}, kind);
        else if (name == GetGroupFooterNameOf(1, 3))
            SetNumberFormat("E" + r, "G" + r, kind);
    };
}

void TEXLReplenishmentCardDM::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    // Adds to the groups chosen by the base class instead of replacing them.
    SetResGroups(ResGroups() | 0x1E1E, 0);
}

db::Component* TEXLReplenishmentCardDM::GetWorkQuery() {
    return &ospGetReplenishmentCard_;
}

void TEXLReplenishmentCardDM::PrepareReport() {
    // The set is emptied first so that flags from an earlier preparation do not linger, and it is
    // filled before the base class call so that the base sees lfClient alone.
    LegendFlags = {};
    LegendFlags.include(reportengine::TLegendFlag::lfClient);
    TEXLBaseComReportDM::PrepareReport();
}

void TEXLReplenishmentCardDM::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    db::StoredProc& p = ospGetReplenishmentCard_;
    // The first element of the item's key is the client's id and the second the name; AfterQuery
    // reads them in the same way.
    p.param("P_ID_CLIENT").value = core::Variant(item->key().at(0).toDouble());
    p.param("P_WHO").value = core::Variant(double(ClientKind));
    p.param("P_DATE_OF_START").value = core::Variant(DT1());
    p.param("P_DATE_OF_END").value = core::Variant(DT2());
}

// The purse's figures of the period as the card balance package gives them: its top-ups P1,
// write-offs P2 (negative), incoming rest P8 and outgoing rest P9.
TEXLReplenishmentCardDM::PurseFigures TEXLReplenishmentCardDM::purseActivities(double purse,
                                                                               double client,
                                                                               double card) {
    // A procedure object of its own is used because AfterQuery is still reading the main
    // procedure's cursor when it calls this. All inputs are set anew on each call, so nothing
    // carries over from the previous purse.
    db::StoredProc& p = ospGetPurseActivities_;
    p.param("IS_PROCESSING").value = core::Variant(std::int64_t(0));
    p.param("PID_CARD").value = core::Variant(card);
    p.param("PSERVICE").value = core::Variant(purse);
    p.param("PID_CLIENT").value = core::Variant(client);
    p.param("PWHO").value = core::Variant(double(ClientKind));
    p.param("PDATEOFSTART").value = core::Variant(DT1());
    p.param("PDATEOFEND").value = core::Variant(DT2());
    p.param("PSCHEME").value = core::Variant(1.0);
    p.execute();
    // The order matches the members of PurseFigures: topUps, writeOffs, inRest, outRest.
    // Write-offs keep their negative sign here and AfterQuery turns it.
    return {outNumber(p, "P1"), outNumber(p, "P2"), outNumber(p, "P8"), outNumber(p, "P9")};
}

// A row per operation; the running sums restart, and the purse's figures are asked, whenever the
// card or the purse changes.
void TEXLReplenishmentCardDM::AfterQuery(core::TDBItem* item) {
    // Rows of one card and purse have to stand next to each other in the cursor. If a pair came
    // back after another one, its running sums would start from zero again and its figures would
    // be asked a second time.
    const db::RowSet& rows = ospGetReplenishmentCard_.cursor("RESULT");
    const double client = item->key().at(0).toDouble();
    double card = 0, purse = 0;
    double topUps = 0, writeOffs = 0;
    PurseFigures figures;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto value = [&](const char* column) { return rows.value(r, column); };
        // A null counts as 0 in comparisons and sums, while the record appended below gets the raw
        // value and so keeps the null.
        auto number = [&](const char* column) {
            return value(column).isNull() ? 0.0 : value(column).toDouble();
        };
        // The test for the first row is needed because card and purse start at 0: a first row with
        // zero or null ids would otherwise look unchanged and keep empty figures.
        if (r == 0 || number("CARD_ID") != card || number("PURSE_ID") != purse) {
            card = number("CARD_ID");
            purse = number("PURSE_ID");
            topUps = writeOffs = 0;
            figures = purseActivities(purse, client, card);
        }
        // A MARK of zero or null goes to the write-offs. Their SUMPRICE is negated, so rows of 100
        // with MARK 1, then -30 and -20 with MARK -1, leave topUps at 100 and writeOffs at 30 and
        // then 50.
        if (number("MARK") > 0)
            topUps += number("SUMPRICE");
        else
            writeOffs += -number("SUMPRICE");
        // The purse's period figures repeat on each of its rows, while the last two values grow
        // from row to row. The period write-offs change sign here to be positive like the running
        // ones.
        DS().appendRecord({item->key().at(0),
                           item->key().at(1),
                           value("CARD_GRAPH_NUM"),
                           value("CARD_HOLDER"),
                           value("PURSE_ID"),
                           value("SERVICE_NAME"),
                           value("SERVICE_UNIT"),
                           value("SCHEMA_NAME"),
                           value("MARK"),
                           value("OPERATION_NAME"),
                           value("DATEOF"),
                           value("AMOUNT"),
                           value("PRICE"),
                           value("SUMPRICE"),
                           core::Variant(figures.topUps),
                           core::Variant(-figures.writeOffs),
                           core::Variant(figures.inRest),
                           core::Variant(figures.outRest),
                           core::Variant(topUps),
                           core::Variant(writeOffs)});
    }
}

void TEXLReplenishmentCardDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    SetNumberFormat("H13", {}, 2);
    SetNumberFormat("I13", "I15:I17", 3);
}

void TEXLReplenishmentCardDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                  sheet::Worksheet& report, int rowCount,
                                                  int colCount) {
    // This has to wait until the build is over, since the format handler reads the flags from this
    // column during it.
    clearColumn(report, "L");
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace summarybook
