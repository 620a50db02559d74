/*
 * Fills the online parameters report and finishes its sheet. After the card query of a client the
 * account procedure is asked too; its limit rows are kept by client id, while the card rows go
 * straight to the main data set. The layout picks the bands by the Show flags, and during the
 * build a cell callback notes at which sheet row each client block landed. After the build the
 * kept limit rows are put into those places, so the limits must be collected before the build and
 * the blocks during it.
 */
#include "OnlineParams.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/CellFormat.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"

#include <cmath>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

// The account limit rows' ten figures, in the order they are listed.
constexpr const char* kAccountFigures[] = {
    "BALANCE",        "BALANCE_FP",      "OVERDRAFT",   "TIME_CREDIT_BALANCE", "DAILY_CURRENT",
    "WEEKLY_CURRENT", "MONTHLY_CURRENT", "DAILY_LIMIT", "WEEKLY_LIMIT",        "MONTHLY_LIMIT"};

// The template's client block: the caption row, the client's id in the helper column Y, and the
// account limit part of five rows ending at the row its records go to.
constexpr int kClientRow = 7;
// Counted from the caption row: template row 7 leads to row 12, the last of A6:Y12. A caption
// built at sheet row 27 sends its limit rows to row 32.
constexpr int kLimitRowOffset = 5;
// The part includes the row the records go to: for row 12 it is rows 8 to 12, just what the
// shorter range A6:Y7 leaves out.
constexpr int kLimitPartRows = 5;
// The card's limit line, hidden when it names no limit (column L).
constexpr int kLimitLineRow = 17;

}  // namespace

// The order is a contract: records carry no names, so onlineRecordHead gives the first 8 values
// and its caller must add the other 25 in this order. The list is built on the first call and the
// reference stays good until the program ends.
const std::vector<data::FieldDef>& onlineCardFields() {
    static const std::vector<data::FieldDef> fields = {{"ID", F::Integer},
                                                       {"NAME", F::String, 255},
                                                       {"DATE_ONLINE", F::String, 20},
                                                       {"OVERDRAFT", F::Float},
                                                       {"LAST_TRN", F::String, 20},
                                                       {"CHECK_BALANCE", F::String, 1},
                                                       {"CHECK_LIMIT", F::String, 1},
                                                       {"CARD_NUMBER", F::String, 100},
                                                       {"CARD_TYPE", F::String, 50},
                                                       {"ACTIVE", F::String, 100},
                                                       {"LIMIT_NAME", F::String, 255},
                                                       {"ASK_PIN", F::String, 1},
                                                       {"ASK_PLATENUM", F::String, 1},
                                                       {"ASK_ODOMETER", F::String, 1},
                                                       {"MON", F::String, 1},
                                                       {"TUE", F::String, 1},
                                                       {"WED", F::String, 1},
                                                       {"THU", F::String, 1},
                                                       {"FRI", F::String, 1},
                                                       {"SAT", F::String, 1},
                                                       {"SUN", F::String, 1},
                                                       {"TIME", F::String, 20},
                                                       {"DAILY_CURRENT", F::Float},
                                                       {"WEEKLY_CURRENT", F::Float},
                                                       {"MONTHLY_CURRENT", F::Float},
                                                       {"DAILY_LIMIT", F::Float},
                                                       {"WEEKLY_LIMIT", F::Float},
                                                       {"MONTHLY_LIMIT", F::Float},
                                                       {"LIMIT_AIR", F::String, 10},
                                                       {"PURSE_OVERDRAFT", F::Float},
                                                       {"PURSE_BALANCE", F::Float},
                                                       {"PURSE_SCHEM_NAME", F::String, 10},
                                                       {"LAST_TRANSACTION", F::String, 50}};
    return fields;
}

// Leaves the answer inside the procedure object: the out values and the cursor are those of the
// last client asked, so they must be read before the next call.
void askOnlineAccount(db::StoredProc& account, const V& client, const V& who, bool inactive) {
    // One prepared statement serves all the clients of a run.
    if (!account.isPrepared()) account.prepare();
    // The id goes through a 64-bit integer into a double, which holds whole numbers exactly up to
    // 2^53.
    account.param("P_ID_CLIENT").value = V(double(client.toInt64()));
    account.param("P_WHO").value = who;
    account.param("P_SHOW_INACTIVE_SRV").value = V(inactive ? 1.0 : 0.0);
    account.execute();
}

// Gives the first eight values of onlineCardFields. The out values are read live, so
// askOnlineAccount must have run for the same client just before. A null number gives empty text;
// otherwise the fraction is cut, so 1234.0 becomes "1234" and not "1234.000000".
std::vector<V> onlineRecordHead(db::StoredProc& account, const V& id, const V& caption,
                                const V& grafnum) {
    auto out = [&](const char* name) { return account.param(name).value; };
    return {id,
            caption,
            V(TEXLAmountOnlineParams::dateText(out("P_DATE_ONLINE"))),
            out("P_OVERDRAFT"),
            V(TEXLAmountOnlineParams::dateText(out("P_LAST_TRN"))),
            out("P_CHECK_BALANCE"),
            out("P_CHECK_LIMIT"),
            V(grafnum.isNull() ? std::string() : std::to_string(std::int64_t(grafnum.toDouble())))};
}

// The base class gets the card procedure, while the account procedure is a second one owned here.
// DS2 is registered beside the main data set under its own name for the limit rows.
TEXLAmountOnlineParams::TEXLAmountOnlineParams(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "OnlineParams", "BALANCEPACK.GET_ONLINE_CARD_PARAM"),
      ospOnlineParams_(session, &Components(), "ospOnlineParams") {
    setObjectName("TEXLAmountOnlineParams");
    ospOnlineParams_.setProcName("XXX.BALANCEPACK.GET_ONLINE_CLN_PARAM");
    // The shared fields come first and SERVICE_ID last, as the 34th, since AfterQuery ends each
    // record with the service's id.
    addFields(onlineCardFields());
    addFields({{"SERVICE_ID", F::Float}});
    ds2_.setName("DS2");
    ds2_.setFormatSettings(core::FormatSettings::ruRU());
    // Four leading fields and then the ten figures, the same order in which AfterQuery puts
    // together a limit record.
    ds2_.addFieldDef({"CLIENT_ID", F::Integer});
    ds2_.addFieldDef({"NAME", F::String, 255});
    ds2_.addFieldDef({"ACTIVE", F::String, 100});
    ds2_.addFieldDef({"LIMIT_NAME", F::String, 255});
    // AfterQuery walks the same array, so fields and values cannot get out of step when a figure
    // is added.
    for (const char* figure : kAccountFigures) ds2_.addFieldDef({figure, F::Float});
    RegisterDataSet("DS2", &ds2_);
}

// The time is shown only when there is one: a serial of 45000.5 prints date and time, 45000.0 the
// date alone. A moment exactly at midnight therefore looks like a bare date.
std::string TEXLAmountOnlineParams::dateText(const V& date) {
    if (date.isNull()) return {};
    const core::DateTime d = date.toDateTime();
    // Only the very start of that day counts as no date; 1 January 1900 with a time is printed.
    if (d == core::DateTime::fromDate(1900, 1, 1)) return {};
    const bool midnight = d == core::DateTime(std::floor(d.serial()));
    return core::FormatDateTime(midnight ? "dd.mm.yyyy" : "dd.mm.yyyy hh:nn:ss", d,
                                core::FormatSettings::ruRU());
}

// Gives seven items whatever the length of the text, as the record has seven day columns. "11"
// marks Monday and Tuesday and leaves five empty; characters after the seventh are ignored.
std::vector<std::string> TEXLAmountOnlineParams::dayFlags(const std::string& days) {
    std::vector<std::string> flags(7);
    for (std::size_t i = 0; i < flags.size() && i < days.size(); ++i)
        if (days[i] == '1') flags[i] = "+";
    return flags;
}

// Null counts as 0 and a negative figure counts as a value. An empty list gives false.
bool TEXLAmountOnlineParams::anyFigure(const std::vector<V>& figures) {
    for (const V& f : figures)
        if (!f.isNull() && f.toDouble() != 0) return true;
    return false;
}

// Both cell callbacks work by template row and column, so moving rows 7 or 17 or columns Y or L in
// the template means changing them here as well.
void TEXLAmountOnlineParams::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
    // Only watches the cells as they are filled and leaves the value as it is.
    exlrptMain.OnSetCellValue = [this](reportengine::TEXLReport&,
                                       reportengine::TEXLReportBand& band, int rowInTemplate,
                                       int rowInReport, int column, V& value) {
        // The client blocks, found by the client's id in the helper column of the caption row.
        if (rowInTemplate != kClientRow || column != sheet::columnNumber("Y")) return;
        // The band that carries the client depends on layout(): with card information it is a
        // group header, without it MasterData has taken over the client's range.
        const auto type = band.BandType();
        const bool block = ShowInfoCard ? type == reportengine::TEXLReportBandType::GroupHeader
                                        : type == reportengine::TEXLReportBandType::MasterData;
        // A null id names no client, so no block is noted. The order of blocks_ is the order in
        // which the cells are set, which placeAccountLimits later walks backwards.
        if (block && !value.isNull())
            blocks_.push_back({value.toInt64(), rowInReport + kLimitRowOffset});
    };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand&,
                                     int rowInTemplate, int rowInReport, int column,
                                     sheet::Worksheet& report, const std::string& value) {
        // Hidden and not deleted, so the rows below keep the numbers already noted in blocks_.
        if (ShowLimitCard && rowInTemplate == kLimitLineRow && column == sheet::columnNumber("L") &&
            value.empty())
            report.setRowHidden(rowInReport, true);
    };
}

// Fits the template's bands to the three Show flags. The steps build on each other: the last one
// may override the MasterData range set by the one before.
void TEXLAmountOnlineParams::layout() {
    const std::string client = ShowLimitClnt ? "A6:Y12" : "A6:Y7";
    if (!ShowLimitClnt) SetBandRange("GroupHeader1", client);
    // Without card limits the middle group goes and the card record shrinks to rows 13 and 14,
    // which leaves the limit line in row 17 out.
    if (!ShowLimitCard) {
        DeleteBand("GroupHeader2");
        SetBandRange("MasterData", "A13:Y14");
    }
    // MasterData now repeats the client block itself, which fits AfterQuery giving at most one
    // record per client in this mode.
    if (!ShowInfoCard) {
        // One block per client.
        SetBandRange("MasterData", client);
        DeleteBand("GroupHeader1");
        // Without card limits GroupHeader2 was already deleted above, so it is deleted here only
        // in the other case.
        if (ShowLimitCard) DeleteBand("GroupHeader2");
    }
}

// Joined with the groups the base class has chosen, so that those stay in the set.
void TEXLAmountOnlineParams::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({2, 3, 11, 12, 20}), 0);
}

// Cleared before the base class prepares anything, because AfterQuery appends: a second run would
// otherwise turn a client's 3 limit rows into 6.
void TEXLAmountOnlineParams::PrepareReport() {
    accountLimits_.clear();
    TEXLAmountReport::PrepareReport();
}

// The flags travel as 1 or 0. The inactive services flag is given to the account procedure as
// well, so that both answers cover the same services.
void TEXLAmountOnlineParams::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_SHOW_LIMIT").value = V(ShowLimitCard ? 1.0 : 0.0);
    proc_.param("P_SHOW_INACTIVE_SRV").value = V(ShowInactiveSrv ? 1.0 : 0.0);
}

// Makes the records of one client from two answers: the account's limit rows go to accountLimits_,
// the card rows to the main data set, each headed by the account's state.
void TEXLAmountOnlineParams::AfterQuery(core::TDBItem* item) {
    TEXLAmountReport::AfterQuery(item);
    // Brought to a 64-bit integer so that the records and the map key agree with the id read back
    // from column Y.
    const V id(idOf(item).toInt64());
    const V caption = captionOf(item);
    // Must come before the card loop, as onlineRecordHead takes its values from this call. P_WHO
    // is the one the card query used.
    askOnlineAccount(ospOnlineParams_, id, proc_.param("P_WHO").value, ShowInactiveSrv);

    const db::RowSet& limits = ospOnlineParams_.cursor("P_DATASET");
    // Makes an entry even if no row is kept; placeAccountLimits treats an empty list like a
    // missing one.
    auto& clientLimits = accountLimits_[id.toInt64()];
    for (std::size_t r = 0; r < limits.size(); ++r) {
        std::vector<V> figures;
        for (const char* figure : kAccountFigures) {
            const V v = limits.value(r, figure);
            figures.push_back(V(v.isNull() ? 0.0 : v.toDouble()));
        }
        // Rows with nothing but zeros are left out here and so do not count when the list is
        // placed.
        if (!anyFigure(figures)) continue;
        // Texts never null: every cell of an inserted row is written.
        auto text = [&](const char* name) {
            const V v = limits.value(r, name);
            return V(v.isNull() ? std::string() : v.toString());
        };
        std::vector<V> record = {id, caption, text("ACTIVE"), text("LIMIT_NAME")};
        record.insert(record.end(), figures.begin(), figures.end());
        clientLimits.push_back(std::move(record));
    }

    const db::RowSet& cards = cursor("P_DATASET");
    // Without card information one record is enough to carry the client block. A client whose
    // cursor is empty gets no record at all.
    const std::size_t count = ShowInfoCard ? cards.size() : std::min<std::size_t>(cards.size(), 1);
    for (std::size_t r = 0; r < count; ++r) {
        auto c = [&](const char* name) { return cards.value(r, name); };
        V limitName = c("LIMIT_NAME");
        // A limit without a name shows its type instead.
        if (ShowInfoCard && (limitName.isNull() || limitName.toString().empty()))
            limitName = c("LIMIT_TYPE");
        // Seven empty items keep the record's length when the days are not read; otherwise the
        // values after them would slide into the wrong fields.
        std::vector<std::string> days(7);
        if (ShowInfoCard) days = dayFlags(c("DAYS").isNull() ? "" : c("DAYS").toString());
        // Both ends may be missing: "08:00" and "20:00" give "08:00 - 20:00", and with neither
        // only the dash is left.
        const std::string time = (c("TIME_FROM").isNull() ? "" : c("TIME_FROM").toString()) +
                                 " - " + (c("TIME_TO").isNull() ? "" : c("TIME_TO").toString());
        std::vector<V> record = onlineRecordHead(ospOnlineParams_, id, caption, c("GR_NOMER"));
        record.insert(record.end(), {c("ONLINE_CARDTYPE"), c("ACTIVE"), limitName, c("ASK_PIN"),
                                     c("ASK_PLATENUM"), c("ASK_ODOMETER")});
        for (const std::string& d : days) record.push_back(V(d));
        // The last 13 values. Without card information the purse columns and LIMIT_AIR get neutral
        // values of the field's type, and the cursor is not asked for them.
        record.insert(record.end(),
                      {V(time), c("DAILY_CURRENT"), c("WEEKLY_CURRENT"), c("MONTHLY_CURRENT"),
                       c("DAILY_LIMIT"), c("WEEKLY_LIMIT"), c("MONTHLY_LIMIT"),
                       ShowInfoCard ? c("LIMIT_AIR") : V(std::string()),
                       ShowInfoCard ? c("PURSE_OVERDRAFT") : V(0.0),
                       ShowInfoCard ? c("PURSE_BALANCE") : V(0.0),
                       ShowInfoCard ? c("PURSE_SCHEM_NAME") : V(std::string()),
                       V(dateText(c("LAST_TRANSACTION"))), c("SERVICES_ID")});
        DS().appendRecord(record);
    }
}

// These three names are given empty text after the base class has filled the dictionary.
void TEXLAmountOnlineParams::DoFillDictionary() {
    TEXLAmountReport::DoFillDictionary();
    for (const char* name : {"Day", "Week", "Month"}) SetDictValue(name, "");
}

void TEXLAmountOnlineParams::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // The cell callback appends during the build, so rows noted in an earlier build must go first.
    blocks_.clear();
    // Row 12 takes the account's limit figures and row 17 is the card's limit line.
    SetNumberFormat("N12:P12;R12:W12;O17;P17;R17:W17", {}, 1);
    exlrptMain.Dictionary().SetValue("DateCaption",
                                     textbank::text(textbank::rrstrOnDate) + " " +
                                         core::FormatDateTime("dd.mm.yyyy", core::DateTime::today(),
                                                              core::FormatSettings::ruRU()));
}

// Needs blocks_ from the finished build and accountLimits_ from the queries, joined by the
// client's id.
void TEXLAmountOnlineParams::placeAccountLimits(sheet::Worksheet& report) {
    // From the last block to the first, so that the rows inserted under a block leave the rows
    // of the blocks above it where they were recorded.
    const auto none = sheet::BorderEdge{};
    for (auto b = blocks_.rbegin(); b != blocks_.rend(); ++b) {
        const int r = b->row;
        const auto found = accountLimits_.find(b->client);
        const std::size_t n = found == accountLimits_.end() ? 0 : found->second.size();
        // A list is shown from two rows on. With none or one, the row is cleared and the whole
        // part hidden: for r = 32 that is rows 28 to 32.
        if (n < 2) {
            report.clearContents(
                sheet::Range::parse("J" + std::to_string(r) + ":W" + std::to_string(r)));
            for (int row = r - kLimitPartRows + 1; row <= r; ++row) report.setRowHidden(row, true);
            continue;
        }
        // One table serves all the clients, so it is reopened before the rows of each.
        ds2_.close();
        ds2_.open();
        for (const std::vector<V>& record : found->second) ds2_.appendRecord(record);
        const std::string at = std::to_string(r);
        InsertDataSet(ds2_, "J" + at + ":W" + at, false);
        // Covers the list and the row above it: with r = 12 and n = 3, rows 11 to 14 of columns J
        // and K.
        const sheet::Range names{r - 1, sheet::columnNumber("J"), r + int(n) - 1,
                                 sheet::columnNumber("K")};
        report.setBorder(names, sheet::Worksheet::Edge::Bottom, none);
        report.setBorder(names, sheet::Worksheet::Edge::Top, none);
        // Draws the line over the first list row beside the names only, from L to W.
        report.setBorder({r, sheet::columnNumber("L"), r, sheet::columnNumber("W")},
                         sheet::Worksheet::Edge::Top,
                         sheet::BorderEdge::from(sheet::LineStyle::Continuous));
    }
}

// The ids in column Y have done their work once blocks_ is filled, so they are wiped. The limits
// are placed before the base class finishes the sheet, so it meets the sheet with those rows in.
void TEXLAmountOnlineParams::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                 sheet::Worksheet& report, int rowCount,
                                                 int colCount) {
    clearColumn(report, "Y");
    if (ShowLimitClnt) placeAccountLimits(report);
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
