/*
 * Fills the data sets of six client list reports that share one frame. Each constructor hands the
 * base class a report name and a stored procedure and declares the record's fields; PrepareQuery,
 * where overridden, adds the call's own parameters after the base class has set its part, and
 * AfterQuery turns one client's result into records of DS(). Records are positional, so the values
 * appended in AfterQuery must follow the order given to addFields. Counters local to AfterQuery
 * start again with each client, while the register of active clients keeps its number in a member
 * that runs on from client to client.
 */
#include "ClientListReports.h"

#include "ClientbookTexts.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"

#include "settings/LocalSettings.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "data/Field.h"

#include "core/TDBItem.h"
#include "core/TextUtils.h"

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

// Gives a switch the form of an integer parameter, 1 or 0. The contract type parameter of the
// client data report is the exception and takes a string.
V integerFlag(bool on) {
    return V(std::int64_t(on ? 1 : 0));
}

// Null counts as 0, so callers can compare and sum without a check of their own. The value passes
// through double and loses its fraction toward zero: 2.9 gives 2.
std::int64_t intOf(const V& v) {
    return v.isNull() ? 0 : std::int64_t(v.toDouble());
}

}  // namespace

// ---- 0: the clients' cards -----------------------------------------------------------------

TEXLAmountCardsClient::TEXLAmountCardsClient(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "AmountCardsClient", "CARD_BALANCE_PACK.GET_CLIENT_CARDS") {
    setObjectName("TEXLAmountCardsClient");
    // AfterQuery supplies these nine values in this order and in these types: the issue date as a
    // date and time, the withdrawal date as text. A field added here needs its value at the same
    // place there.
    addFields({{"ID", F::Integer},
               {"CLIENT_NAME", F::String, 120},
               {"GRAFNUM", F::String, 50},
               {"STATE", F::String, 16},
               {"CARDTYPE", F::String, 19},
               {"DATA_VYDACHI", F::DateTime},
               {"DATA_IZYATIYA", F::String, 20},
               {"CrdCount", F::Integer},
               {"CrdCountInWork", F::Integer}});
}

void TEXLAmountCardsClient::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The caption groups are joined to those already set, so the base call has to come first.
    SetResGroups(ResGroups() | captionGroups({3}), 0);
}

void TEXLAmountCardsClient::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // The order chosen here also decides the numbering, since AfterQuery numbers the cards as the
    // rows arrive.
    proc_.param("PSORT").value = V(CardsSortOrder);
}

// Each record carries its card's number and the count in work up to and including it. Three cards
// of which the first and third are in work give the pairs 1 and 1, 2 and 1, 3 and 2, so the
// client's last record holds both totals. A client without rows adds no record.
void TEXLAmountCardsClient::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    // The state arrives as text and is counted only when it equals this wording exactly.
    const std::string inWork = textbank::text(texts::rstr_st_InWork);
    std::int64_t inWorkSoFar = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string state = rows.value(r, "STATE").toString();
        if (state == inWork) ++inWorkSoFar;
        DS().appendRecord(
            {idOf(item), captionOf(item), V(rows.value(r, "GRAFNUM").toString()), V(state),
             V(rows.value(r, "CARDTYPE").toString()), V(rows.value(r, "DATA_VYDACHI").toDateTime()),
             V(rows.value(r, "DATA_IZYATIYA").toString()), V(std::int64_t(r + 1)), V(inWorkSoFar)});
    }
}

// ---- 4: postponed changes ------------------------------------------------------------------

TEXLSleppingTask::TEXLSleppingTask(QObject* owner, db::Session* session, std::string schema,
                                   data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "AmountPostponedAdditions", "CARD_BALANCE_PACK.GET_OP_HISTORY") {
    setObjectName("TEXLSleppingTask");
    addFields({{"client_id", F::Float},
               {"client_name", F::String, 255},
               {"card_gr_num", F::String, 255},
               {"date_create", F::String, 255},
               {"state_name", F::String, 255},
               {"begin_period", F::String, 255},
               {"end_period", F::String, 255},
               {"end_deadline", F::String, 255},
               {"service_name", F::String, 255},
               {"service_count", F::Float},
               {"date_exec", F::String, 255},
               {"type_oper", F::String, 20},
               {"id_service", F::Float}});
}

void TEXLSleppingTask::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // Runs while the sheet is being built, when column N still holds its values;
    // EXLReportAfterBuild empties that column later.
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        // The service in column N: money takes the cost format, any other service the amount's.
        if (columnInReport != ColumnToIndex("N") || band.GetDisplayName() != "MasterData") return;
        // Touches one cell, in the row just made: in report row 12 the value "1" gives I12 format
        // 3, and any other value, an empty one included, gives it format 1.
        SetNumberFormat("I" + std::to_string(rowInReport), {}, value == "1" ? 3 : 1);
    };
}

void TEXLSleppingTask::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({2, 3, 11}), 0);
}

void TEXLSleppingTask::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    const std::pair<const char*, bool> flags[] = {
        {"P_GENERATED_OP", ShowGenerated}, {"P_SEND_OP", ShowSent},
        {"P_REALIZED_OP", ShowRealized},   {"P_RETURNED_OP", ShowReturned},
        {"P_SHOW_OP", ShowReplenishments}, {"P_SHOW_OS", ShowDebits}};
    // A switch that is off is sent as 0 rather than left out, so no parameter keeps the value of
    // an earlier call.
    for (const auto& [name, on] : flags) proc_.param(name).value = integerFlag(on);
    proc_.param("P_END_DEADLINE").value = V(std::int64_t(DeadlineFilter));
}

void TEXLSleppingTask::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    // The leading space is there because this mark is appended to the state's name, while the
    // overdue mark fills a field of its own.
    const std::string partly = " (" + textbank::text(texts::rrstrPartly) + ")";
    const std::string overdue = "(" + core::lowerCase(textbank::text(texts::rstrOverdue)) + ")";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto text = [&](const char* name) { return V(rows.value(r, name).toString()); };
        const std::int64_t initial = intOf(rows.value(r, "initial_summ"));
        const std::int64_t count = intOf(rows.value(r, "service_count"));
        std::string state = rows.value(r, "state_name").toString();
        // An initial sum of 100 with a count of 60 marks the state as partly done; 100 with 100
        // leaves it as it is. An initial sum of null or 0 never gets the mark.
        if (initial != 0 && initial != count) state += partly;
        // The sign of the count picks the kind of operation: 60 and 0 take the first label, -60
        // the second. The count itself is stored with its sign.
        DS().appendRecord(
            {V(double(idOf(item).toInt64())), captionOf(item), text("number_card"),
             text("create_time"), V(state), text("begin_period"), text("end_period"),
             V(intOf(rows.value(r, "end_deadline")) == 1 ? overdue : std::string()),
             text("service_name"), V(rows.value(r, "service_count").toDouble()),
             text("operation_date"),
             V(textbank::text(count >= 0 ? texts::rrstr_abrDepRepl : texts::rrstr_abrDepReplOS)),
             V(rows.value(r, "id_service").toDouble())});
    }
}

void TEXLSleppingTask::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                           sheet::Worksheet& report, int rowCount, int colCount) {
    const int n = ColumnToIndex("N");
    // The column served only to choose the formats, so it is emptied once the rows are made and
    // before the base class finishes the sheet.
    report.clear(sheet::Range::columns(n, n));
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 6: client data ------------------------------------------------------------------------

TEXLDataOnClients::TEXLDataOnClients(QObject* owner, db::Session* session, std::string schema,
                                     data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "DataOnClients", "CARD_BALANCE_PACK.GET_DATA_ON_CLIENTS2") {
    setObjectName("TEXLDataOnClients");
    addFields(
        {{"client", F::String, 120}, {"name_info", F::String, 255}, {"info", F::String, 255}});
}

void TEXLDataOnClients::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({2, 11, 14}), 0);
}

void TEXLDataOnClients::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_CLIENTID").value = idOf(item);
    // The setting is read again for each client, so a change during a run would reach the clients
    // still to come.
    const bool contractType = settings::LocalSettings::forCurrentProgram().GetPrintContractType();
    proc_.param("P_PRINT_CONTRACT_TYPE").value = V(std::string(contractType ? "1" : "0"));
}

void TEXLDataOnClients::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    const std::string client =
        "[" + item->key().at(0).toString() + "] " + item->key().at(1).toString();
    // Local to the call, so each client's card list gets its caption anew. It is set only after a
    // row has passed both filters below: if the first card's text is blank and skipped, the
    // caption goes to the next card.
    bool cardCaptioned = false;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int64_t kind = intOf(rows.value(r, "ID"));
        // Kinds count from 1 and the array from 0, so kind 14 reads Kinds[13]. The range test must
        // stand before the array access; a null ID becomes 0 and is dropped by it.
        if (kind < 1 || kind > kKinds || !Kinds[kind - 1]) continue;
        const std::string info = rows.value(r, "info").toString();
        // Text made of blanks alone counts as empty too.
        if (SkipEmpty && core::trim(info).empty()) continue;
        std::string caption = rows.value(r, "name_info").toString() + " :";
        // The cards are one list under one caption.
        if (kind == kCardKind) {
            if (cardCaptioned) caption.clear();
            cardCaptioned = true;
        }
        DS().appendRecord({V(client), V(caption), V(info)});
    }
}

// ---- 36: the register of active clients ----------------------------------------------------

TEXLClientList::TEXLClientList(QObject* owner, db::Session* session, std::string schema,
                               data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "ClientList", "BALANCEPACK.CHECK_CLIENT_ACTIVE") {
    setObjectName("TEXLClientList");
    addFields({{"NUM_ORDER", F::Float},
               {"ID", F::Float},
               {"NAME", F::String, 255},
               {"REAL_ADDRESS", F::String, 255}});
}

// Takes all that the record will show from the client list, since the procedure only answers
// whether the client is active. The positions in the key matter: AfterQuery reads the id, name and
// address at 0 to 2, and PrepareQuery the kind at 3. A client 15 is displayed as "[15] " and its
// name.
std::unique_ptr<core::TDBItem> TEXLClientList::CreateDBItem(data::DataSet*, data::DataSet* list) {
    const std::int64_t id = list->fieldByName("ID").asInteger();
    const std::string name = list->fieldByName(ReportNameField()).asString();
    // The client's kind goes last: the work call names the client by both keys.
    core::TDBItem::Key key{V(id), V(name), V(list->fieldByName("REAL_ADDRESS").asString()),
                           V(list->fieldByName("WHO").asInteger())};
    return std::make_unique<core::TDBItem>(std::move(key), name,
                                           "[" + std::to_string(id) + "] " + name);
}

void TEXLClientList::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // Numbering starts again when the data module is set up, not with each client, so a further
    // run of the same object begins at 1.
    NextNum = 1;
}

void TEXLClientList::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({1, 2}), 0);
}

void TEXLClientList::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("PWHO").value = item->key().at(3);
    proc_.param("P_NEED_TRN_TYPE").value = integerFlag(NeedTrnType);
}

void TEXLClientList::AfterQuery(core::TDBItem* item) {
    // The answer is the procedure's RESULT parameter, not a cursor. Anything but 1, null included,
    // leaves the client out before a number is used: of three clients with only the second
    // inactive, the others get 1 and 2.
    if (intOf(proc_.param("RESULT").value) != 1) return;
    const core::TDBItem::Key& key = item->key();
    // The number and the id are converted to double because their fields are declared as Float.
    DS().appendRecord({V(double(NextNum)), V(double(key.at(0).toInt64())), key.at(1), key.at(2)});
    ++NextNum;
}

// ---- 44: client groups ---------------------------------------------------------------------

TEXLGroupClient::TEXLGroupClient(QObject* owner, db::Session* session, std::string schema,
                                 data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder), "ClnGroup",
                       "BALANCEPACK.GET_CLN_GROUP") {
    setObjectName("TEXLGroupClient");
    addFields({{"CLIENT_ID", F::Float},
               {"CLIENT_NAME", F::String, 255},
               {"WHO", F::Float},
               {"CROUP_ID", F::Float},
               {"CROUP_NAME", F::String, 40}});
}

void TEXLGroupClient::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({1, 2, 8}), 0);
}

void TEXLGroupClient::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("P_DATASET");
    // The threshold applies to the client as a whole: with a minimum of 2, a client in one group
    // adds nothing and a client in three adds three records. At the default 0 the test passes for
    // everyone, yet a client without groups still has no rows to append.
    if (double(rows.size()) < MinGroupCount) return;
    for (std::size_t r = 0; r < rows.size(); ++r)
        DS().appendRecord({V(double(idOf(item).toInt64())), captionOf(item),
                           V(double(item->key().at(kKeyWho).toInt64())),
                           V(rows.value(r, "CROUP_ID").toDouble()), rows.value(r, "CROUP_NAME")});
}

// ---- 48: card counts over the period -------------------------------------------------------

TEXLClientCardCount::TEXLClientCardCount(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "PurseCard2", "CARD_BALANCE_PACK.GET_CARD_LIST_COUNT") {
    setObjectName("TEXLClientCardCount");
    addFields({{"Client_Name", F::String, 120},
               {"CardCountAtBegin", F::Integer},
               {"GivedCardCount", F::Integer},
               {"ReturnedCardCount", F::Integer},
               {"DeltaCount", F::Integer},
               {"CardCountAtEnd", F::Integer}});
}

void TEXLClientCardCount::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({3, 11, 12}), 0);
}

void TEXLClientCardCount::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("P_DATASET");
    // A client without a row is left out, or listed with zeros in every count when all clients are
    // asked for.
    if (rows.empty() && !ShowAllClients) return;
    auto count = [&](const char* name) {
        // Only the first row is used, and the test for an empty set keeps row 0 from being read
        // when there is none. A null count also becomes 0.
        return V(rows.empty() ? std::int64_t(0) : intOf(rows.value(0, name)));
    };
    // The difference is taken from the procedure's own column and is not worked out from the other
    // counts.
    DS().appendRecord({captionOf(item), count("card_count_at_start"), count("vidano"),
                       count("izyato"), count("delta"), count("card_count_at_end")});
}

}  // namespace clientbook
