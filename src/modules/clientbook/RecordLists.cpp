/*
 * Four list reports that share one path: the constructor names the template, the stored procedure
 * and the fields, PrepareQuery adds the filters where a report has them, and AfterQuery copies the
 * cursor's rows for one client into the common data set. The records are appended by position, so
 * their order has to follow the field list. Two reports also write the service into a helper
 * column, which chooses the number format while the sheet is being built and is cleared
 * afterwards. Two others, the operations and the payment documents among them, rely on an index
 * for their final order.
 */
#include "RecordLists.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "data/Field.h"

#include "core/TDBItem.h"

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

}  // namespace

// ---- 37: postponed account operations ------------------------------------------------------

TEXLClientOP::TEXLClientOP(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder), "ClientOP",
                       "BALANCEPACK.GET_CLIENT_OI") {
    setObjectName("TEXLClientOP");
    // AfterQuery fills these by position. The last three are not read from the cursor but worked
    // out from the operation's code and amount.
    addFields({{"ID", F::Integer},
               {"NAME", F::String, 255},
               {"SERVICE_ID", F::Integer},
               {"SERVICE_NAME", F::String, 40},
               {"DATE_OF", F::DateTime},
               {"CARD_NUMBER", F::String, 100},
               {"AMOUNT", F::Float},
               {"OPERATION_ID", F::Integer},
               {"OPERATION_NAME", F::String, 255},
               {"TypeOI", F::Float},
               {"TypeOIName", F::String, 200},
               {"SUM_FORMED", F::Float},
               {"SUM_REALIZED", F::Float},
               {"SUM_RETURN", F::Float}});
}

void TEXLClientOP::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // The line's service in column I: money gives its sums the cost format, any other service
    // the amount format; in the service's footer too.
    unitSwitch(*this, exlrptMain, "I", "F", "H", true);
}

void TEXLClientOP::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The caption groups are added to those the base has set, so the base method must run before
    // this line.
    SetResGroups(ResGroups() | captionGroups({1, 2, 3, 7, 9, 10, 11, 12}), 0);
}

void TEXLClientOP::BeforeFillDictionary() {
    // The flag is raised before the base method is called, so that the base already finds it set
    // while it does its part.
    LegendFlags.include(reportengine::TLegendFlag::lfClient);
    TEXLAmountReport::BeforeFillDictionary();
}

void TEXLClientOP::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // The filter goes to the procedure, so AfterQuery need not drop rows of an unwanted kind. The
    // base call comes first and this adds to the parameters it prepares.
    proc_.param("P_TYPE_OI").value = V(std::int64_t(TypeOI));
}

// Called once per client, it adds to the records already there, so the data set grows over all the
// clients.
void TEXLClientOP::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double amount = numberOrZero(rows.value(r, "AMOUNT"));
        const std::int64_t operation = std::int64_t(numberOrZero(rows.value(r, "OPERATION_ID")));
        // A missing kind reads as the top-ups'.
        const double kind = numberOrZero(rows.value(r, "TYPEOI"));
        // Spreads the amount over three columns by operation code, each column taking one code of
        // either kind. An amount of 100 with operation 62 gives 0, 100 and 0; a code outside the
        // six gives three zeros, though AMOUNT still shows the 100.
        auto sumOf = [&](std::int64_t topUp, std::int64_t writeOff) {
            return V(operation == topUp || operation == writeOff ? amount : 0.0);
        };
        // The codes of the last three values are not in numeric order: SUM_REALIZED takes 52 and
        // 62, and SUM_RETURN takes 51 and 61, following the order of the fields. For the kind's
        // name 0 means replenishment and any other number retirement.
        DS().appendRecord({V(idOf(item).toInt64()), captionOf(item),
                           V(std::int64_t(numberOrZero(rows.value(r, "SERVICE_ID")))),
                           V(rows.value(r, "SERVICE_NAME").toString()), rows.value(r, "DATE_OF"),
                           V(rows.value(r, "CARD_NUMBER").toString()), V(amount), V(operation),
                           V(rows.value(r, "OPERATION_NAME").toString()), V(kind),
                           V(textbank::text(kind == 0 ? textbank::rrstrDefferedReplenishments
                                                      : textbank::rrstrDefferedRetirement)),
                           sumOf(50, 60), sumOf(52, 62), sumOf(51, 61)});
    }
    // The kinds head the report: each kind's clients together, whichever client came first.
    DS().setIndexFieldNames("TypeOI;ID;SERVICE_ID;DATE_OF");
}

void TEXLClientOP::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                       int rowCount, int colCount) {
    clearColumn(report, "I");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 11: OIL records ----------------------------------------------------------------------

TEXLOIL::TEXLOIL(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                 std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder), "OIL",
                       "CARD_BALANCE_PACK.GET_CLIENT_OIL") {
    setObjectName("TEXLOIL");
    // The dates and periods are text fields here, so they are shown just as the procedure words
    // them and would sort as text, not by time.
    addFields({{"ID_CLIENT", F::Float},
               {"NAME_CLIENT", F::String, 100},
               {"GR_NOMER", F::Float},
               {"OWNER", F::String, 100},
               {"ID_SERVICE", F::Float},
               {"NAME_SERVICE", F::String, 40},
               {"DAY_LIMIT", F::Float},
               {"TYPE_LIMIT", F::String, 20},
               {"DATE_OIL", F::String, 20},
               {"LIMIT_OIL", F::Float},
               {"state_name", F::String, 255},
               {"begin_period", F::String, 255},
               {"end_period", F::String, 255},
               {"date_exec", F::String, 255}});
}

void TEXLOIL::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // The purse's service in column O: money gives the day limit (G) and the limit (J) the
    // cost format, any other service the amount format.
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int column, sheet::Worksheet&,
                                     const std::string& value) {
        // The handler acts once per data row, at the cell of column O, and ignores all other cells
        // and bands. The template therefore has to keep the service in that column.
        if (column != ColumnToIndex("O") ||
            band.BandType() != reportengine::TEXLReportBandType::MasterData)
            return;
        const std::string row = std::to_string(rowInReport);
        // For row 12 and a service of "1" this sets format 3 on "G12;J12"; any other text, an
        // empty one included, sets format 1.
        SetNumberFormat("G" + row + ";J" + row, {}, value == "1" ? 3 : 1);
    };
}

void TEXLOIL::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({2, 3, 12}), 0);
}

void TEXLOIL::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // Each state has its own switch, so several can be asked for together. They are sent as whole
    // numbers, 1 for on and 0 for off.
    const std::pair<const char*, bool> flags[] = {{"P_GENERATED", Generated},
                                                  {"P_SEND", Sent},
                                                  {"P_REALIZED", Realized},
                                                  {"P_RETURNED", Returned}};
    for (const auto& [name, on] : flags) proc_.param(name).value = V(std::int64_t(on ? 1 : 0));
    // Sent as a number as it stands, unlike the four switches above.
    proc_.param("P_END_DEADLINE").value = V(std::int64_t(EndDeadline));
}

// The last text is the one whose names differ: the cursor's OPERATION_DATE goes into the field
// date_exec.
void TEXLOIL::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto text = [&](const char* name) { return V(rows.value(r, name).toString()); };
        // A null stays null instead of turning into 0, so a limit that is not set can be told from
        // a limit of zero.
        auto number = [&](const char* name) {
            const V v = rows.value(r, name);
            return v.isNull() ? V() : V(v.toDouble());
        };
        DS().appendRecord({V(idOf(item).toDouble()), captionOf(item), number("GR_NOMER"),
                           text("OWNER"), number("ID_SERVICE"), text("NAME_SERVICE"),
                           number("DAY_LIMIT"), text("TYPE_LIMIT"), text("DATE_OIL"),
                           number("LIMIT_OIL"), text("STATE_NAME"), text("BEGIN_PERIOD"),
                           text("END_PERIOD"), text("OPERATION_DATE")});
    }
}

void TEXLOIL::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                  int rowCount, int colCount) {
    // The service was needed only by the format handler, so it is removed after the last row has
    // been formatted and does not appear in the finished sheet.
    clearColumn(report, "O");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 26: transaction count -----------------------------------------------------------------

TEXLAmount_TrnCount::TEXLAmount_TrnCount(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "AmountTrnCount", "BALANCEPACK.GET_CLIENT_TRNCOUNT") {
    setObjectName("TEXLAmount_TrnCount");
    addFields({{"ID", F::Integer},
               {"WHO", F::Integer},
               {"CLIENT_NAME", F::String, 120},
               {"TRN_COUNT", F::Float}});
}

void TEXLAmount_TrnCount::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({2, 3, 9}), 0);
}

void TEXLAmount_TrnCount::AfterQuery(core::TDBItem* item) {
    // This procedure's cursor is called DATASET, while the other reports here read RESULT.
    const db::RowSet& rows = cursor("DATASET");
    // WHO comes from the item's key and not from the cursor, so the record keeps both parts that
    // identify the client. A client whose cursor is empty gets no line at all, not a line with 0.
    for (std::size_t r = 0; r < rows.size(); ++r)
        DS().appendRecord({V(idOf(item).toInt64()), V(item->key().at(kKeyWho).toInt64()),
                           captionOf(item), V(numberOrZero(rows.value(r, "TRN_COUNT")))});
}

// ---- 30: payment documents -----------------------------------------------------------------

TdmPaySheet::TdmPaySheet(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder), "PaySheet",
                       "BALANCEPACK.PAY_SHEET") {
    setObjectName("TdmPaySheet");
    // The two sums are separate columns of one record, so a document takes one line whichever of
    // them it fills.
    addFields({{"client_id", F::Float},
               {"client_name", F::String, 255},
               {"sumprice_first", F::Float},
               {"sumprice_second", F::Float},
               {"pay_desc", F::String, 255},
               {"date_of", F::DateTime}});
}

void TdmPaySheet::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({2, 4, 13}), 0);
}

void TdmPaySheet::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    // The sums go through numberOrZero, but DATE_OF is passed on as it comes, and it is the value
    // the index below sorts by.
    for (std::size_t r = 0; r < rows.size(); ++r)
        DS().appendRecord({V(idOf(item).toDouble()), captionOf(item),
                           V(numberOrZero(rows.value(r, "SUMPRICE_FIRST"))),
                           V(numberOrZero(rows.value(r, "SUMPRICE_SECOND"))),
                           V(rows.value(r, "PAY_DESC").toString()), rows.value(r, "DATE_OF")});
    // Every client's documents together by date.
    DS().setIndexFieldNames("date_of");
}

void TdmPaySheet::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // Set after the base method, so these formats are added to whatever it has prepared. The
    // ranges are fixed template cells and have to follow any change of its rows.
    SetNumberFormat("D7;E7;D9:D11;D13:D15", {}, 3);
}

}  // namespace clientbook
