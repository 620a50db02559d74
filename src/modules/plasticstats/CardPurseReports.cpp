/*
 * Builds five card reports on balances, purse turnover, unspent rests, monthly turnover and cards
 * by client. In the first four ProcessItem appends a card's rows to the table at once, a service
 * id in a marker column chooses the number format of its row while cells are written, and
 * EXLReportAfterBuild blanks that column. The client report differs: its number of purse columns
 * depends on the cards, so ProcessItem only collects rows and PrepareReport builds the table
 * afterwards. Field definitions and value lists match by position throughout.
 */
#include "CardPurseReports.h"

#include "CardCaptionGroups.h"

#include "PlasticstatsTexts.h"

#include "reportengine/TEXLReportBand.h"
#include "reportengine/TEXLReportBands.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "sheet/CellFormat.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

namespace plasticstats {

namespace {

using reportengine::TEXLReportBandType;
using reportengine::TLegendFlag;

bool isMasterData(const reportengine::TEXLReportBand& band) {
    return band.BandType() == TEXLReportBandType::MasterData;
}

// Null counts as zero, so the sums and comparisons below need no null checks of their own.
double number(const core::Variant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

// The result is a number even when both columns are null, while columns copied directly keep their
// null.
core::Variant sumOf(const db::RowSet& rows, std::size_t r, const char* a, const char* b) {
    return core::Variant(number(rows.value(r, a)) + number(rows.value(r, b)));
}

}  // namespace

// ---------------------------------------------------------------- balances

TEXLCardBalanceReportDM::TEXLCardBalanceReportDM(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "CardBalance"),
      ospGetCardInOutBalance_(args.session, &Components(), "ospGetCardInOutBalance"),
      ospGetCardInOutBalance2_(args.session, &Components(), "ospGetCardInOutBalance2") {
    setObjectName("TEXLCardBalanceReportDM");
    ospGetCardInOutBalance_.setProcName("XXX.CARDS_PACK.GET_CARD_IN_OUT_BALANCE");
    ospGetCardInOutBalance2_.setProcName("XXX.CARDS_PACK.GET_CARD_IN_OUT_BALANCE2");
    addFields(DS(),
              {{"ID_SERVICE", data::FieldType::Integer}, {"SERVICE", data::FieldType::String, 52}});
    // Three balances come first, then six OP figures and six OS figures, each six ending in its
    // two sums. ProcessItem lists its values in this order.
    for (const char* name :
         {"IN_BALANCE", "SERVED_C", "OUT_BALANCE", "FORMED_OVERDUE", "FORMED_NOT_OVERDUE",
          "SENT_OVERDUE", "SENT_NOT_OVERDUE", "SUM_OP_OVERDUE", "SUM_OP_NOT_OVERDUE",
          "FORMED_OVERDUE_OS", "FORMED_NOT_OVERDUE_OS", "SENT_OVERDUE_OS", "SENT_NOT_OVERDUE_OS",
          "SUM_OS_OVERDUE", "SUM_OS_NOT_OVERDUE"})
        DS().addFieldDef({name, data::FieldType::Float});
    exlrptMain().OnLayout = [this](reportengine::TEXLReport&) { layout(); };
    // The marker's column is read at each call, since layout moves it according to the options.
    exlrptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int, int rowInReport,
               int column, sheet::Worksheet& report, const std::string& value) {
            if (!isMasterData(band) || column != markerColumn_) return;
            FormatByService(report, rowInReport, value, {"E:G"});
            // With both groups the figures fill H to S. With only one they fill H to M in either
            // case: if the OP columns are deleted, the OS columns move from N:S into their place.
            if (ShowOP && ShowOS)
                FormatByService(report, rowInReport, value, {"H:S"});
            else if (ShowOP || ShowOS)
                FormatByService(report, rowInReport, value, {"H:M"});
        };
}

db::StoredProc& TEXLCardBalanceReportDM::GetReportDataSet() {
    // The second procedure is used as soon as one of the groups is shown, as ProcessItem then
    // reads the formed and sent columns. ApplyOptions must have set the flags by then.
    return ShowOP || ShowOS ? ospGetCardInOutBalance2_ : ospGetCardInOutBalance_;
}

void TEXLCardBalanceReportDM::ApplyOptions(const CardReportOptions& options) {
    TEXLBaseCardReportDM::ApplyOptions(options);
    ShowOP = options.flag("ShowOP");
    ShowOS = options.flag("ShowOS");
}

void TEXLCardBalanceReportDM::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kBalanceResGroups, 0);
}

void TEXLCardBalanceReportDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    const db::RowSet& rows = openForCard(item, "PGRAF_NUM", "DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Without OP and OS the record ends after the three balances, and the twelve remaining
        // fields get no value.
        std::vector<core::Variant> values = {rows.value(r, "ID_SERVICE"), rows.value(r, "SERVICE"),
                                             rows.value(r, "IN_BALANCE"), rows.value(r, "SERVED_C"),
                                             rows.value(r, "OUT_BALANCE")};
        // Both groups are filled even if only one is asked for, because the fields are positional;
        // layout removes the columns of the other.
        if (ShowOP || ShowOS) {
            for (const char* name :
                 {"FORMED_OVERDUE", "FORMED_NOT_OVERDUE", "SENT_OVERDUE", "SENT_NOT_OVERDUE"})
                values.push_back(rows.value(r, name));
            // The sums are made here, not fetched: 120 formed and 30 sent overdue give 150 in
            // SUM_OP_OVERDUE.
            values.push_back(sumOf(rows, r, "FORMED_OVERDUE", "SENT_OVERDUE"));
            values.push_back(sumOf(rows, r, "FORMED_NOT_OVERDUE", "SENT_NOT_OVERDUE"));
            for (const char* name : {"FORMED_OVERDUE_OS", "FORMED_NOT_OVERDUE_OS",
                                     "SENT_OVERDUE_OS", "SENT_NOT_OVERDUE_OS"})
                values.push_back(rows.value(r, name));
            values.push_back(sumOf(rows, r, "FORMED_OVERDUE_OS", "SENT_OVERDUE_OS"));
            values.push_back(sumOf(rows, r, "FORMED_NOT_OVERDUE_OS", "SENT_NOT_OVERDUE_OS"));
        }
        appendCardRow(item, std::move(values));
    }
}

// The six OS columns (N:S) go unless asked for, then the six OP columns (H:M); the service
// marker at the bands' last column U moves left with them.
void TEXLCardBalanceReportDM::layout() {
    // The marker starts afresh at U for each build; otherwise the subtractions of an earlier build
    // would add up.
    markerColumn_ = 21;
    if (!ShowOS) {
        // N is deleted before H because the letters count the columns as they stand: after
        // deleting H six times the OS group would no longer begin at N. With both groups gone the
        // marker is at 21 - 12 = 9, column I.
        for (int i = 0; i < 6; ++i) DeleteColumn("N");
        markerColumn_ -= 6;
    }
    if (!ShowOP) {
        for (int i = 0; i < 6; ++i) DeleteColumn("H");
        markerColumn_ -= 6;
    }
}

void TEXLCardBalanceReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                  sheet::Worksheet& report, int rowCount,
                                                  int colCount) {
    // The marker column depends on the options, so the number layout left is used here too. It is
    // blanked only now because the cell handler needed its values.
    report.clearContents(sheet::Range::columns(markerColumn_, markerColumn_));
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---------------------------------------------------------------- purses

TdmCardsPurses::TdmCardsPurses(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "CardsPurses"),
      ospCardsPurses_(args.session, &Components(), "ospCardsPurses") {
    setObjectName("TdmCardsPurses");
    ospCardsPurses_.setProcName("XXX.CARD_BALANCE_PACK.PURSE_TURNOVER_OF_CARD");
    // The order is that of the values in ProcessItem: three descriptive fields, eight amounts, the
    // computed expense, then the limit and its type.
    addFields(DS(), {{"currency_id", data::FieldType::Integer},
                     {"currency_name", data::FieldType::String, 512},
                     {"scheme", data::FieldType::String, 24}});
    for (const char* name : {"amount_in_purse", "amount_on_begin", "amount_on_end",
                             "amount_written_on", "amount_written_off", "amount_selling",
                             "amount_compensation", "not_realized_posponed", "expense"})
        DS().addFieldDef({name, data::FieldType::Float});
    addFields(DS(), {{"day_limit", data::FieldType::String, 20},
                     {"type_limit", data::FieldType::String, 3}});
    exlrptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int, int rowInReport,
               int column, sheet::Worksheet& report, const std::string& value) {
            // Column 14 (N) holds the marker; the amounts it formats stand in D to L.
            if (isMasterData(band) && column == 14)
                FormatByService(report, rowInReport, value, {"D:L"});
        };
}

void TdmCardsPurses::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kPursesResGroups, 0);
}

void TdmCardsPurses::PrepareReport() {
    // The flag is added to the legend before the base prepares the report, and the flags already
    // set are kept.
    LegendFlags.include(TLegendFlag::lfCardDataOfReportDate);
    TEXLBaseCardReportDM::PrepareReport();
}

void TdmCardsPurses::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    db::StoredProc& proc = GetReportDataSet();
    if (!proc.isPrepared()) proc.prepare();
    // The period is set again for every card, before openForCard fetches its rows.
    proc.param("P_BEGIN_DATE").value = core::Variant(DT1());
    proc.param("P_END_DATE").value = core::Variant(DT2());
    const db::RowSet& rows = openForCard(item, "P_GRAPH_NUM");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<core::Variant> values = {
            rows.value(r, "CURRENCY_ID"), rows.value(r, "CURRENCY_NAME"), rows.value(r, "SCHEME")};
        for (const char* name : {"AMOUNT_IN_PURSE", "AMOUNT_ON_BEGIN", "AMOUNT_ON_END",
                                 "AMOUNT_WRITTEN_ON", "AMOUNT_WRITTEN_OFF", "AMOUNT_SELLING",
                                 "AMOUNT_COMPENSATION", "NOT_REALIZED_POSPONED"})
            values.push_back(rows.value(r, name));
        // Money's expense counts the compensation too.
        const bool money = number(rows.value(r, "CURRENCY_ID")) == 1;
        // With 500 sold and 40 compensated, currency 1 shows an expense of 540 and any other
        // currency 500.
        const double selling = number(rows.value(r, "AMOUNT_SELLING"));
        values.emplace_back(money ? selling + number(rows.value(r, "AMOUNT_COMPENSATION"))
                                  : selling);
        // A null or zero limit becomes an empty text instead of "0"; day_limit is a text field for
        // this reason. The type of limit is passed on unchanged.
        const double limit = number(rows.value(r, "DAY_LIMIT"));
        values.emplace_back(limit == 0 ? std::string() : rows.value(r, "DAY_LIMIT").toString());
        values.push_back(rows.value(r, "TYPE_LIMIT"));
        appendCardRow(item, std::move(values));
    }
}

void TdmCardsPurses::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                         int rowCount, int colCount) {
    report.clearContents(sheet::Range::columns(14, 14));
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---------------------------------------------------------------- rests not realised

TdmEXLNoRealizeCardRest::TdmEXLNoRealizeCardRest(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "NoRealizeCardRest"),
      ospGetNoRealizeCardRest_(args.session, &Components(), "ospGetNoRealizeCardRest") {
    setObjectName("TdmEXLNoRealizeCardRest");
    ospGetNoRealizeCardRest_.setProcName("XXX.CARD_BALANCE_PACK.GET_NO_REALIZE_CARD_REST");
    addFields(DS(), {{"service_id", data::FieldType::Integer},
                     {"service_unit", data::FieldType::String, 10},
                     {"service_name", data::FieldType::String, 40},
                     {"amount_on_begin", data::FieldType::Float},
                     {"amount_written_on", data::FieldType::Float},
                     {"amount_selling", data::FieldType::Float},
                     {"client_name", data::FieldType::String, 255},
                     {"amount_rest", data::FieldType::Float}});
    exlrptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int, int rowInReport,
               int column, sheet::Worksheet& report, const std::string& value) {
            if (isMasterData(band) && column == 10)
                FormatByService(report, rowInReport, value, {"F:I"});
        };
}

void TdmEXLNoRealizeCardRest::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kPursesResGroups, 0);
}

void TdmEXLNoRealizeCardRest::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    db::StoredProc& proc = GetReportDataSet();
    if (!proc.isPrepared()) proc.prepare();
    proc.param("P_BEGIN_DATE").value = core::Variant(DT1());
    proc.param("P_END_DATE").value = core::Variant(DT2());
    const db::RowSet& rows = openForCard(item, "P_GRAPH_NUM", "P_RESULT_SET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double begin = number(rows.value(r, "AMOUNT_ON_BEGIN"));
        const double selling = number(rows.value(r, "AMOUNT_SELLING"));
        // Only lines where less was sold than stood on the card at the start are kept. With 100 at
        // the start and 60 sold the rest is 40; with 100 sold, or with both values null, the line
        // is dropped.
        if (!(selling < begin)) continue;
        // The owner is taken from the fetched row, not from the item, so the record is put
        // together here from its first field on. The amount written on is shown but has no part in
        // the rest.
        DS().appendRecord({core::Variant(item->key().at(0).toDouble()), rows.value(r, "CARD_OWNER"),
                           rows.value(r, "SERVICE_ID"), rows.value(r, "SERVICE_UNIT"),
                           rows.value(r, "SERVICE_NAME"), rows.value(r, "AMOUNT_ON_BEGIN"),
                           rows.value(r, "AMOUNT_WRITTEN_ON"), rows.value(r, "AMOUNT_SELLING"),
                           rows.value(r, "CLIENT_NAME"), core::Variant(begin - selling)});
    }
}

void TdmEXLNoRealizeCardRest::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                  sheet::Worksheet& report, int rowCount,
                                                  int colCount) {
    report.clearContents(sheet::Range::columns(10, 10));
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---------------------------------------------------------------- months

TdmCardMonthTurnoverServices::TdmCardMonthTurnoverServices(QObject* owner,
                                                           const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "CardMonthTurnoverServices"),
      ospCardMonthTurnoverServices_(args.session, &Components(), "ospCardMonthTurnoverServices") {
    setObjectName("TdmCardMonthTurnoverServices");
    HolderPrefix = false;
    ospCardMonthTurnoverServices_.setProcName("XXX.CARD_BALANCE_PACK.CARD_MONTH_TURNOVER_SERVICES");
    addFields(DS(), {{"Name", data::FieldType::String, 50},
                     {"ID_SERVICE", data::FieldType::Integer},
                     {"SERVICE", data::FieldType::String, 52}});
    // The twelve month fields stand in calendar order, because ProcessItem fills them from
    // AMOUNT_1 to AMOUNT_12 by position.
    for (const char* month :
         {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
        DS().addFieldDef({month, data::FieldType::Float});
    exlrptMain().OnLayout = [this](reportengine::TEXLReport&) { layout(); };
    exlrptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int, int rowInReport,
               int column, sheet::Worksheet& report, const std::string& value) {
            // The marker in column 19 (S) counts only with the detail by services. Without it
            // layout deletes column E and the columns to its right move one to the left.
            if (DetailByServices && isMasterData(band) && column == 19)
                FormatByService(report, rowInReport, value, {"F:Q"});
        };
}

void TdmCardMonthTurnoverServices::ApplyOptions(const CardReportOptions& options) {
    TEXLBaseCardReportDM::ApplyOptions(options);
    DetailByServices = options.flag("DetailByServices");
}

void TdmCardMonthTurnoverServices::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kMonthsResGroups, 0);
}

void TdmCardMonthTurnoverServices::PrepareReport() {
    // The legend is replaced as a whole here, not extended.
    LegendFlags = {TLegendFlag::lfSignsOfValues, TLegendFlag::lfClient};
    TEXLBaseCardReportDM::PrepareReport();
}

void TdmCardMonthTurnoverServices::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    db::StoredProc& proc = GetReportDataSet();
    if (!proc.isPrepared()) proc.prepare();
    proc.param("P_DATE_BEGIN").value = core::Variant(DT1());
    proc.param("P_DATE_END").value = core::Variant(DT2());
    // The procedure is told whether to split by service, so the rows it returns have to suit the
    // layout chosen by the same flag.
    proc.param("P_SERVICE").value = core::Variant(std::int64_t(DetailByServices ? 1 : 0));
    const db::RowSet& rows = openForCard(item, "P_GRAPH_NUM", "P_RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<core::Variant> values = {rows.value(r, "CLIENT_NAME"),
                                             rows.value(r, "SERVICE_ID"), rows.value(r, "SERVICE")};
        // AMOUNT_1 goes to Jan and AMOUNT_12 to Dec.
        for (int m = 1; m <= 12; ++m)
            values.push_back(rows.value(r, "AMOUNT_" + std::to_string(m)));
        appendCardRow(item, std::move(values));
    }
}

// Without the detail a card is one line (template row 14) without the service column.
void TdmCardMonthTurnoverServices::layout() {
    if (DetailByServices) {
        SetNumberFormat("F16:Q16", {}, 1);
        return;
    }
    // The months are still in F to Q at this point; once E is deleted they stand in E to P.
    SetNumberFormat("F14:Q14", {}, 1);
    DeleteColumn("E");
    DeleteGroup("GroupHeader1");
    // The range is given in the new columns: what stood in S before the deletion is now in R.
    SetBandRange("MasterData", "A14:R14");
}

void TdmCardMonthTurnoverServices::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                       sheet::Worksheet& report, int rowCount,
                                                       int colCount) {
    // Column S is the marker only while column E is still there.
    if (DetailByServices) report.clearContents(sheet::Range::columns(19, 19));
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---------------------------------------------------------------- statistics

namespace {

// The first purse column is G; purse column i (from 0) stands i columns to its right.
std::string purseColumn(int i) {
    // Column 7 is G, so i = 2 gives I.
    return sheet::columnName(7 + i);
}

}  // namespace

TdmEXLCardStatByClient::TdmEXLCardStatByClient(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "StatClientCard"),
      ospCardStatByClient_(args.session, &Components(), "ospCardStatByClient"),
      ospStatCardClientPurseCount_(args.session, &Components(), "ospStatCardClientPurseCount"),
      oqServices_(args.session, &Components(), "oqServices") {
    setObjectName("TdmEXLCardStatByClient");
    ospCardStatByClient_.setProcName("XXX.CARD_BALANCE_PACK.GET_STAT_CARD_CLIENT");
    ospStatCardClientPurseCount_.setProcName("XXX.CARD_BALANCE_PACK.GET_STAT_CRD_CL_PRS_COUNT");
    // Looks up one service by its id; PrepareReport runs it once for each purse id it meets.
    oqServices_.setSql("SELECT SRV.NAME FROM &shema.V_SERVICE SRV WHERE SRV.ID = :id");
    oqServices_.setSchema(args.schema);
    exlrptMain().CloseTemplateUnsaved = true;
    exlrptMain().OnLayout = [this](reportengine::TEXLReport& report) { layout(report); };
}

void TdmEXLCardStatByClient::ApplyOptions(const CardReportOptions& options) {
    TEXLBaseCardReportDM::ApplyOptions(options);
    ShowEmployees = options.flag("ShowEmployees");
}

void TdmEXLCardStatByClient::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kStatResGroups, 0);
}

// The purse columns are known once every card is read: the rows wait until then, and a purse
// id beyond the largest purse count (a card of purses 1 and 3 has two) is left out and named
// instead of failing the report.
void TdmEXLCardStatByClient::PrepareReport() {
    rows_.clear();
    leftOut_.clear();
    // At least one purse column exists even if no card has a purse, as the template has one too.
    maxPurseCount_ = 1;
    // The base reads the cards here, and ProcessItem fills rows_ and raises maxPurseCount_;
    // everything below depends on both.
    TEXLBaseCardReportDM::PrepareReport();
    data::MemTable& ds = DS();
    ds.close();
    // All definitions are dropped, those of the base included, so the card number and owner are
    // defined again among the eight fixed fields.
    ds.clearFieldDefs();
    addFields(ds, {{"CLIENT_ID", data::FieldType::Float},
                   {"CLIENT_NAME", data::FieldType::String, 100},
                   {"GRAFNUM", data::FieldType::Float},
                   {"OWNER", data::FieldType::String, 100},
                   {"DATEOF", data::FieldType::DateTime},
                   {"ID_STATE", data::FieldType::Integer},
                   {"STATE", data::FieldType::String, 46},
                   {"EMPLOYEE", data::FieldType::String, 40}});
    // Each purse gets a pair of fields, its name for the sheet and its id for layout.
    for (int n = 1; n <= maxPurseCount_; ++n)
        addFields(ds, {{"PURSE_" + std::to_string(n), data::FieldType::String, 10},
                       {"ID_PURSE_" + std::to_string(n), data::FieldType::Integer}});
    ds.open();
    // Service names are kept by id, so a purse found on many cards is queried once; an unknown id
    // is remembered with an empty name.
    std::map<int, std::string> names;
    for (Row& row : rows_) {
        // The row is widened to its full length first, so purses the card lacks stay null. Purse n
        // goes to places 8 + 2(n - 1) and the one after: purse 3 to 12 and 13, the last two of 14
        // values when the largest count is 3.
        row.values.resize(8 + 2 * std::size_t(maxPurseCount_));
        for (const int purse : row.purses) {
            if (purse < 1 || purse > maxPurseCount_) {
                leftOut_.insert(purse);
                continue;
            }
            if (!names.count(purse)) {
                oqServices_.setParam("id", core::Variant(std::int64_t(purse)));
                oqServices_.open();
                names[purse] = oqServices_.rows().empty()
                                   ? std::string()
                                   : oqServices_.rows().value(0, "NAME").toString();
            }
            // The field keeps ten characters of the service's name.
            const std::string& name = names[purse];
            // The length is cut by characters and then turned into bytes, so that a letter of
            // several bytes is not split.
            row.values[8 + 2 * std::size_t(purse - 1)] =
                core::Variant(name.substr(0, core::characterBytes(name, 10)));
            // The id is stored even when the name is empty, since layout tells by the id whether a
            // purse column is used.
            row.values[9 + 2 * std::size_t(purse - 1)] = core::Variant(std::int64_t(purse));
        }
        ds.appendRecord(row.values);
    }
    SetDictValue("SummaryDataInfo1", textbank::text(textbank::rrstrSymbols) + ":");
    SetDictValue("SummaryDataInfo2", textbank::text(textbank::rrstr_smb_Client));
}

std::string TdmEXLCardStatByClient::RunNote() const {
    // An empty text means that no purse was left out; otherwise the ids follow the message as a
    // list such as "3, 7".
    if (leftOut_.empty()) return {};
    std::string ids;
    for (const int id : leftOut_) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
    return textbank::text(texts::rstrPsPursesLeftOut) + " " + ids;
}

// Asks for the card's number of purses first and then for its rows. Nothing is appended to the
// table yet, because its fields depend on the largest count over all cards.
void TdmEXLCardStatByClient::ProcessItem(core::TDBItem* item) {
    if (!ospStatCardClientPurseCount_.isPrepared()) ospStatCardClientPurseCount_.prepare();
    ospStatCardClientPurseCount_.param("P_GRAPH_NUM").value = cardNumber(*item);
    ospStatCardClientPurseCount_.param("PDATEOFEND").value = core::Variant(DT2());
    ospStatCardClientPurseCount_.execute();
    // The count is read after the procedure has run. A null counts as 0 and cannot lower the
    // maximum reached so far.
    maxPurseCount_ = std::max(maxPurseCount_,
                              int(number(ospStatCardClientPurseCount_.param("PURSE_COUNT").value)));
    db::StoredProc& proc = GetReportDataSet();
    if (!proc.isPrepared()) proc.prepare();
    proc.param("PDATEOFSTART").value = core::Variant(DT1());
    proc.param("PDATEOFEND").value = core::Variant(DT2());
    const db::RowSet& rows = openForCard(item, "P_GRAPH_NUM", "DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double client = number(rows.value(r, "CLIENT_ID"));
        Row row;
        // The eight values match the fixed fields of PrepareReport. A client id of 0 or null
        // leaves the client text blank, otherwise it reads like "[15] Name".
        row.values = {
            core::Variant(client),
            core::Variant(client == 0 ? std::string()
                                      : "[" + std::to_string(std::int64_t(client)) + "] " +
                                            rows.value(r, "CLIENT_NAME").toString()),
            core::Variant(item->key().at(0).toDouble()),
            item->key().at(1),
            rows.value(r, "DATEOF"),
            rows.value(r, "ID_STATE"),
            rows.value(r, "STATE"),
            rows.value(r, "EMPLOYEE")};
        // PURSES is a comma list such as "1, 3". Blank entries are skipped; the others have to be
        // whole numbers, as std::stoi throws on anything it can't read.
        for (const std::string& id : core::CommaTextToList(rows.value(r, "PURSES").toString()))
            if (!core::trim(id).empty()) row.purses.push_back(std::stoi(core::trim(id)));
        rows_.push_back(std::move(row));
    }
}

void TdmEXLCardStatByClient::layout(reportengine::TEXLReport& report) {
    keptPurses_.clear();
    data::MemTable& ds = DS();
    // Only purses that occur on at least one row get a column. If purse 2 of three is never used,
    // 1 and 3 are kept.
    for (int n = 1; n <= maxPurseCount_; ++n) {
        const std::string field = "ID_PURSE_" + std::to_string(n);
        for (ds.first(); !ds.eof(); ds.next())
            if (ds.fieldByName(field).asInteger() != 0) {
                keptPurses_.push_back(n);
                break;
            }
    }
    const int kept = int(keptPurses_.size());
    // Template and report sheet are changed alike, so that their columns stay in step.
    sheet::Worksheet* sheets[] = {report.TemplateSheet(), report.ReportSheet()};
    // The template already has one purse column, G, and only the others are inserted before H:
    // three kept purses need two more and then stand in G, H and I. With one or none nothing is
    // inserted.
    for (sheet::Worksheet* ws : sheets)
        if (kept > 1) ws->insertColumns(8, kept - 1);
    using Edge = sheet::Worksheet::Edge;
    const auto line = [](sheet::BorderWeight weight) {
        return sheet::BorderEdge::from(sheet::LineStyle::Continuous, weight);
    };
    const auto thin = line(sheet::BorderWeight::Thin);
    const auto medium = line(sheet::BorderWeight::Medium);
    for (int i = 0; i < kept; ++i) {
        const std::string column = purseColumn(i);
        for (sheet::Worksheet* ws : sheets) {
            const auto at = [&](int row) {
                return sheet::Range::parse(column + std::to_string(row));
            };
            // The heading counts the columns shown, while the field below names the purse: with
            // purses 1 and 3 kept, the second column is headed as number 2 but reads PURSE_3.
            ws->setValue(6, 7 + i, textbank::format(texts::rrstrPsPurseNumber, {i + 1}));
            ws->setValue(12, 7 + i, "#PURSE_" + std::to_string(keptPurses_[i]));
            ws->setBorder(at(6), Edge::Bottom, medium);
            ws->setBorder(at(6), Edge::Left, thin);
            ws->setBorder(at(6), Edge::Top, medium);
            ws->setBorder(at(6), Edge::Right, medium);
            // In row 8 the left edge is reset to the default edge, unlike the rows below, which
            // get a thin line between purses.
            ws->setBorder(at(8), Edge::Left, sheet::BorderEdge{});
            ws->setBorder(at(8), Edge::Right, medium);
            for (const int row : {10, 12}) {
                ws->setBorder(at(row), Edge::Left, thin);
                ws->setBorder(at(row), Edge::Right, medium);
            }
            ws->setBorder(at(16), Edge::Bottom, medium);
            ws->setBorder(at(16), Edge::Left, thin);
            ws->setBorder(at(16), Edge::Right, medium);
        }
    }
    // The last column moves with the inserted ones: one purse gives column 14 (N), three give 16
    // (P). No purse counts as one, because the template's own column remains.
    const std::string last = purseColumn(std::max(kept, 1) + 6);
    // The ranges are listed in the order of the bands, and each % stands for the last column. A
    // change to the template's rows or to the order of its bands has to be repeated here.
    const char* ranges[] = {"A1:%6",   "A8:%8",   "A10:%10", "A12:%12",
                            "A14:%14", "A16:%16", "A19:%23"};
    reportengine::TEXLReportBands& bands = report.Bands();
    for (int i = 0; i < bands.GetCount() && i < 7; ++i) {
        std::string range = ranges[i];
        for (std::size_t at = range.find('%'); at != std::string::npos; at = range.find('%'))
            range.replace(at, 1, last);
        bands.GetItem(i)->SetRange(range);
    }
}

void TdmEXLCardStatByClient::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                 sheet::Worksheet& report, int rowCount,
                                                 int colCount) {
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    TEXLBaseReportDM::AutoFitColumn("D");
    // The employee column stands to the left of the purse columns, so it is deleted only after the
    // build; any earlier and the fixed positions from G on that layout uses would no longer fit.
    if (!ShowEmployees) DeleteColumn("F");
}

}  // namespace plasticstats
