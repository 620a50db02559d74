/*
 * Builds a turnover sheet of client purse transactions, with service totals below and an accounts
 * section on top. AfterQuery copies the transactions, adds certain operations of purse 1 into
 * dsSrvTotal_ and keeps the accounts cursor for later. While the sheet is built, the hooks set in
 * InitDataModule format cells and note the rows that must go. EXLReportAfterBuild then works
 * upwards through totals, recorded rows and accounts, since an insertion or deletion moves the
 * rows beneath it. InitDataModule resets the state these steps share, so it must run before the
 * clients are processed.
 */
#include "ClientTurnOver.h"

#include "AccountingTexts.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/TDBItem.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <algorithm>
#include <cmath>

namespace summarybook {

namespace {

// The designed sheet: the accounts section goes in from row 9, row 11 heads the transactions,
// rows 14 (purse header), 16 (transaction) and 17 (purse footer) carry a cell in column B, the
// transaction's column M its purse (the flag), the summary's rows 21 to 23 the money purse's
// operations by service with the model row G23:J23; the summary ends on row 27.
constexpr int kAccountsRow = 9;
constexpr int kTableHeadRow = 11;
constexpr int kPurseHeaderRow = 14;
constexpr int kTransactionRow = 16;
constexpr int kPurseFooterRow = 17;
constexpr int kServiceBlockRow = 21;
constexpr int kServiceModelRow = 23;
// What matters is the distance to the model row: 27 - 23 puts it four rows above the report's last
// row.
constexpr int kClientTurnoverSummaryLastRow = 27;
constexpr int kClientTurnoverFlagColumn = 13;  // M

bool isPurseOperation(std::int64_t operation) {
    return operation == 11 || operation == 24 || operation == 25;
}

sheet::BorderEdge borderLine(sheet::BorderWeight weight) {
    return sheet::BorderEdge::from(sheet::LineStyle::Continuous, weight);
}

}  // namespace

TfrmEXLClientTurnOver::TfrmEXLClientTurnOver(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* list,
                                             std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      ospTurnOverClient_(session, &Components(), "ospTurnOverClient"),
      ospTurnOverClientAcc_(session, &Components(), "ospTurnOverClientAcc"),
      ospNameOperation_(session, &Components(), "ospNameOperation") {
    setObjectName("TfrmEXLClientTurnOver");
    ospTurnOverClient_.setProcName("XXX.BALANCEPACK.GET_CLIENT_PURSE_TRN");
    ospTurnOverClientAcc_.setProcName("XXX.BALANCEPACK.GET_CLIENT_ACCOUNTS");
    ospNameOperation_.setProcName("XXX.PARAM_PACK.GET_NAME_OPERATION");
    // AfterQuery appends 23 values by position, so this list and that call must stay in step;
    // amount_written goes into balance_update and amount_selling into balance_serve.
    addFields(DS(), {id(),
                     name(100),
                     integer("id_service"),
                     text("service", 40),
                     integer("id_purse"),
                     text("purse_name", 50),
                     integer("id_scheme"),
                     text("card_num", 20),
                     dateTime("dateof"),
                     text("operation", 50),
                     number("price"),
                     number("sumprice"),
                     number("before_sumprice"),
                     number("amount"),
                     text("pos_name", 200),
                     text("state", 20),
                     text("holder", 40),
                     number("balance_on_begin"),
                     number("balance_on_end"),
                     number("balance_update"),
                     number("balance_serve"),
                     number("id_operation"),
                     integer("sel")});
    dsSrvTotal_.setName("DSSrvTotal");
    addFields(dsSrvTotal_, {integer("id_service"), text("service", 60), number("amount"),
                            number("sumprice"), number("before_sumprice")});
    ds2_.setName("DS_2");
    // writeAccounts fills these 13 fields by position. Some of the names also appear in the #ds_2
    // placeholders of the model row, so a renamed field has to be changed there too.
    addFields(ds2_,
              {integer("id_account"), text("account_name", 50), text("card_num", 15),
               dateTime("dateof"), text("operation", 20), number("sumprice"), text("Realized", 5),
               number("balance_on_begin"), number("balance_on_end"), number("balance_compensation"),
               number("balance_written"), number("balance_selling"), integer("sel")});
    exlrptMain.Title = " ";
    WorkQueryOptions = unsigned(WorkQueryOption::Execute);
}

void TfrmEXLClientTurnOver::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "ClientTurnOver";
    RegisterDataSet("DSSrvTotal", &dsSrvTotal_);
    RegisterDataSet("DS_2", &ds2_);
    SetDictValue("ClientName", "");
    keepColumnJ_ = false;
    // One header serves all the account blocks; the first block written clears this flag.
    accountsHeaderPending_ = true;
    // Row numbers belong to one built sheet; left over from an earlier one, they would remove the
    // wrong rows.
    rowsToDelete_.clear();
    rowsToHide_.clear();
    accounts_ = {};
    // The totals are emptied here and not per client, so they add up over the clients of a run.
    dsSrvTotal_.close();
    dsSrvTotal_.open();
    dsSrvTotal_.setIndexFieldNames("id_service");
    exlrptMain.OnSetCellValue = [this](reportengine::TEXLReport&,
                                       reportengine::TEXLReportBand& band, int rowInTemplate,
                                       int rowInReport, int columnInReport, core::Variant&) {
        recordRowsToDelete(band, rowInTemplate, rowInReport, columnInReport);
    };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        // The value in column M decides the format of column G in the same row: 3 for "1",
        // otherwise 1.
        if (columnInReport == kClientTurnoverFlagColumn && band.GetDisplayName() == "MasterData")
            SetNumberFormat("G" + std::to_string(rowInReport), {}, value == "1" ? 3 : 1);
    };
}

void TfrmEXLClientTurnOver::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x1E8A, 0);
}

db::Component* TfrmEXLClientTurnOver::GetWorkQuery() {
    return &ospTurnOverClient_;
}

void TfrmEXLClientTurnOver::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    // Each client overwrites the name, so the last one prepared is the one that remains.
    SetDictValue("ClientName", item->key().at(1).toString());
    ospTurnOverClient_.param("P_ONLINE_TRN_TYPE").value = core::Variant(double(OnlineTrnType));
}

void TfrmEXLClientTurnOver::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = ospTurnOverClient_.cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto value = [&](const char* column) { return rows.value(r, column); };
        const double sumprice = numberOf(value("sumprice"));
        const double before = numberOf(value("before_sumprice"));
        const double amount = numberOf(value("amount"));
        if (value("id_purse").toInt64() == 1 && isPurseOperation(value("id_operation").toInt64())) {
            // The first matching row of a service creates its total and later ones add to it:
            // amounts 10 and 15 for one service leave a single row with 25.
            if (dsSrvTotal_.locate("id_service", {value("id_service")})) {
                dsSrvTotal_.edit();
                for (auto [field, add] : {std::pair{"amount", amount},
                                          {"sumprice", sumprice},
                                          {"before_sumprice", before}})
                    dsSrvTotal_.fieldByName(field).setValue(
                        core::Variant(dsSrvTotal_.fieldByName(field).asFloat() + add));
                dsSrvTotal_.post();
            } else {
                dsSrvTotal_.appendRecord({value("id_service"), value("service_name"),
                                          core::Variant(amount), core::Variant(sumprice),
                                          core::Variant(before)});
            }
        }
        // One row whose sumprice exceeds before_sumprice, such as 100 against 95, is enough to
        // keep column J for the whole sheet; no later row takes that back.
        if (sumprice - before > 0) keepColumnJ_ = true;
        // Each cursor row is added whatever its purse or operation; the test above concerns the
        // totals alone.
        DS().appendRecord({item->key().at(0),
                           item->key().at(1),
                           value("id_service"),
                           value("service_name"),
                           value("id_purse"),
                           value("purse_name"),
                           value("id_scheme"),
                           value("card_num"),
                           value("date_of"),
                           value("operation"),
                           value("price"),
                           value("sumprice"),
                           value("before_sumprice"),
                           value("amount"),
                           value("pos_full_name"),
                           value("state"),
                           value("holder"),
                           value("amount_on_begin"),
                           value("amount_on_end"),
                           value("amount_written"),
                           value("amount_selling"),
                           value("id_operation"),
                           value("sel")});
    }
    // The accounts are fetched for the same client, period and online type as the transactions.
    db::StoredProc& acc = ospTurnOverClientAcc_;
    acc.param("PID_CLIENT").value = item->key().at(0);
    acc.param("P_WHO").value = core::Variant(double(ClientKind));
    acc.param("PDATEOFSTART").value = core::Variant(DT1());
    acc.param("PDATEOFEND").value = core::Variant(DT2());
    acc.param("P_ONLINE_TRN_TYPE").value = core::Variant(double(OnlineTrnType));
    acc.execute();
    // The assignment replaces the previous client's accounts, whereas DS and the totals keep
    // growing.
    accounts_ = acc.cursor("RESULT");
    // This is false just when both results are empty. A client with accounts but no transactions
    // sets it to true, and its accounts section can be written although it added no rows to DS.
    AllowEmpty = !(rows.empty() && accounts_.empty());
}

// The rows a purse of scheme 2 does not show (its header's second row, its footer's second and
// third) and the transaction rows on the zero date (a purse without transactions), recorded
// while the sheet is built and deleted after it.
void TfrmEXLClientTurnOver::recordRowsToDelete(reportengine::TEXLReportBand& band,
                                               int rowInTemplate, int rowInReport,
                                               int columnInReport) {
    // The hook is called per cell; reacting to column B alone records a row once.
    if (columnInReport != 2) return;
    const std::string name = band.GetDisplayName();
    // The scheme is read from the record DS stands on at this point of the build.
    const bool scheme2 = DS().fieldByName("id_scheme").asFloat() == 2;
    if (name == "GroupHeader2" && rowInTemplate == kPurseHeaderRow && scheme2) {
        // A purse header at row 30 records row 31, its second row; the header's first row stays.
        rowsToDelete_.push_back(rowInReport + 1);
    } else if (name == "MasterData" && rowInTemplate == kTransactionRow) {
        // floor drops the time of day, so a serial of 0.75 counts as the zero date too. These rows
        // later get height 0 and are not deleted, so hiding them leaves the numbers in
        // rowsToDelete_ valid.
        const core::Variant date = DS().fieldByName("dateof").value();
        if (!date.isNull() && std::floor(date.toDateTime().serial()) == 0)
            rowsToHide_.push_back(rowInReport);
    } else if (name == GetGroupFooterNameOf(1, 2) && rowInTemplate == kPurseFooterRow && scheme2) {
        // The two rows go in ascending order, 41 and 42 for a footer at row 40, because the list
        // is later worked off from its end.
        rowsToDelete_.push_back(rowInReport + 1);
        rowsToDelete_.push_back(rowInReport + 2);
    }
}

void TfrmEXLClientTurnOver::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    SetNumberFormat("G15:G16", "G17:G19", 1);
    SetNumberFormat("I16:J16", "I23:J23", 3);
    SetNumberFormat("H16", {}, 2);
    SetNumberFormat("H23", {}, 1);
    // Deleting row 21 three times removes rows 21 to 23, as each deletion moves the next row up
    // into its place.
    if (dsSrvTotal_.isEmpty())
        for (int i = 0; i < 3; ++i) DeleteRow(kServiceBlockRow);
}

void TfrmEXLClientTurnOver::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                sheet::Worksheet& report, int rowCount,
                                                int colCount) {
    // Column M is emptied while it still has that letter; deleting column J further down would
    // turn it into L.
    clearColumn(report, "M");
    // The summary is the report's last band: its rows end the report.
    if (!dsSrvTotal_.isEmpty()) {
        // A report of 60 rows has its model row at 60 + 23 - 27 = 56, which gives G56:J56.
        // rowCount is the count as built, so this has to come before rows are deleted or inserted.
        const std::string r =
            std::to_string(rowCount + kServiceModelRow - kClientTurnoverSummaryLastRow);
        // The totals lie below the recorded rows, so the rows added here do not move those.
        InsertDataSet(dsSrvTotal_, "G" + r + ":J" + r, false);
    }
    // Without transactions the heading has nothing under it. Row 11 is its place only until the
    // accounts are inserted above it.
    if (DS().isEmpty()) DeleteRow(kTableHeadRow);
    // The last recorded first, so that the earlier numbers stay valid.
    for (int r : rowsToHide_) report.setRowHeight(r, 0);
    // Recorded rows 20, 31 and 32 are deleted as 32, 31, 20; starting with 20 would turn 31 into
    // 30.
    for (auto r = rowsToDelete_.rbegin(); r != rowsToDelete_.rend(); ++r) DeleteRow(*r);
    // The accounts go in at row 9 and push down what lies below, so the recorded rows must be
    // dealt with first.
    writeAccounts(report);
    reportengine::TEXLBaseReportDM::AutoFitColumn("E");
    if (!keepColumnJ_) DeleteColumn("J");
    TEXLBaseComReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// The accounts section: a block per account of the last processed client, in the order the
// routine gives them, under one header.
void TfrmEXLClientTurnOver::writeAccounts(sheet::Worksheet& report) {
    // Ids are kept in order of first appearance. The rows of one account need not be adjacent,
    // because the loop below scans the whole cursor for each id.
    std::vector<std::int64_t> accountIds;
    for (std::size_t r = 0; r < accounts_.size(); ++r) {
        const std::int64_t id = accounts_.value(r, "id_account").toInt64();
        if (std::find(accountIds.begin(), accountIds.end(), id) == accountIds.end())
            accountIds.push_back(id);
    }
    int row = kAccountsRow;
    for (std::int64_t account : accountIds) {
        // Emptied per account, so that recordCount and the figures belong to this account alone.
        ds2_.close();
        ds2_.open();
        for (std::size_t r = 0; r < accounts_.size(); ++r) {
            if (accounts_.value(r, "id_account").toInt64() != account) continue;
            std::vector<core::Variant> values;
            for (const char* column :
                 {"id_account", "account_name", "card_num", "date_of", "Operation", "sumprice",
                  "realized", "amount_on_begin", "amount_on_end", "amount_compensation",
                  "amount_written", "amount_selling", "sel"})
                values.push_back(std::string_view(column) == "date_of" &&
                                         !accounts_.value(r, column).isNull()
                                     ? core::Variant(accounts_.value(r, column).toDateTime())
                                     : accounts_.value(r, column));
            ds2_.appendRecord(values);
        }
        // writeAccountBlock reads the balances from the current record, so the data set is put
        // back on its first one after the appends.
        ds2_.first();
        // The block steps down before it writes, so it starts one row higher: row 8 for the first
        // account, which puts the header on row 9.
        --row;
        writeAccountBlock(report, row, account == 1);
        // The block has already counted its model row, and the arithmetic relies on that row
        // holding one of the records. If the block ends at row 17 with 3 records, row becomes 20,
        // the decrement gives 19, and the next block's first insert lands on row 20. An account
        // without movements has one record and no model row, so the addition and the decrement
        // cancel out.
        row += ds2_.recordCount();
    }
}

void TfrmEXLClientTurnOver::formatAccountCell(sheet::Worksheet& report, int row,
                                              const std::string& column, sheet::HAlign align,
                                              bool bold) {
    const int c = ColumnToIndex(column);
    report.updateFormat({row, c, row, c}, [&](sheet::CellFormat& f) {
        f.font.italic = false;
        f.font.size = 8;
        f.font.bold = bold;
        f.alignment.horizontal = align;
        f.alignment.vertical = sheet::VAlign::Bottom;
        // Centred cells get no indent, which would push them off the middle.
        f.alignment.indent = align == sheet::HAlign::Center ? 0 : 1;
    });
}

// Leaves row on the inserted line, ready for the caller to write to. The merge is made for each
// new row, so a text put into E spans E and F.
void TfrmEXLClientTurnOver::insertAccountRow(sheet::Worksheet& report, int& row) {
    ++row;
    report.insertRows(row);
    report.merge({row, ColumnToIndex("E"), row, ColumnToIndex("F")});
}

std::string TfrmEXLClientTurnOver::operationName(std::int64_t operation) {
    ospNameOperation_.param("P_ID_OPERATION").value = core::Variant(double(operation));
    ospNameOperation_.execute();
    const core::Variant name = ospNameOperation_.param("RESULT").value;
    // A null name becomes an empty string, so the cell stays blank.
    return name.isNull() ? std::string() : name.toString();
}

// On entry row is the line above the block, and on return it is the last line inserted, an empty
// spacer. The rows added by expanding the records are not counted in it; writeAccounts adds them.
void TfrmEXLClientTurnOver::writeAccountBlock(sheet::Worksheet& report, int& row, bool isMain) {
    using sheet::HAlign;
    using Edge = sheet::Worksheet::Edge;
    const int kind = isMain ? 3 : 1;
    // The lambdas hold row by reference, so each call works on the line reached at that moment.
    auto cell = [&](const std::string& column) {
        const int c = ColumnToIndex(column);
        return sheet::Range{row, c, row, c};
    };
    auto put = [&](const std::string& column, const core::Variant& value, HAlign align, bool bold) {
        report.setVariant(row, ColumnToIndex(column), value);
        formatAccountCell(report, row, column, align, bold);
    };
    // The format goes to the row as numbered now, so the sums are formatted before the records
    // below are expanded.
    auto sum = [&](const std::string& column, const core::Variant& value, bool bold) {
        put(column, value, HAlign::Right, bold);
        SetNumberFormat(column + std::to_string(row), {}, kind);
    };
    auto figure = [&](const char* field) { return ds2_.fieldByName(field).value(); };
    auto text = [](const textbank::NamedText& t) { return core::Variant(textbank::text(t)); };
    if (accountsHeaderPending_) {
        accountsHeaderPending_ = false;
        ++row;
        report.insertRows(row);
        const std::pair<const char*, const textbank::NamedText*> captions[] = {
            {"C", &texts::rrstrAccount},   {"D", &textbank::rrstrDate},
            {"E", &texts::rrstrOperation}, {"G", &textbank::rrstrCount},
            {"H", &textbank::rrstrCard},   {"I", &texts::rrstr_abrDepReplRealized}};
        for (const auto& [column, caption] : captions)
            report.setText(row, ColumnToIndex(column), textbank::text(*caption));
        for (const char* column : {"C", "D", "G", "H", "I", "E"}) {
            for (Edge e : {Edge::Bottom, Edge::Left, Edge::Top})
                report.setBorder(cell(column), e, borderLine(sheet::BorderWeight::Thin));
            formatAccountCell(report, row, column, HAlign::Center, false);
        }
        // F gets no left edge, so E and F look like one cell although this line does not pass
        // through insertAccountRow and its merge.
        for (Edge e : {Edge::Bottom, Edge::Top})
            report.setBorder(cell("F"), e, borderLine(sheet::BorderWeight::Thin));
        report.setBorder(cell("I"), Edge::Right, borderLine(sheet::BorderWeight::Thin));
        // Steps onto the line that the insertion has just pushed down, row 10 when the header is
        // on row 9; nothing is inserted here. The account's own rows follow beneath it.
        ++row;
        for (const char* column : {"F", "E"})
            report.setBorder(cell(column), Edge::Bottom, sheet::BorderEdge{});
    }
    insertAccountRow(report, row);
    put("C", figure("account_name"), HAlign::Left, true);
    for (const char* column : {"C", "D", "G", "H", "I", "E", "F"})
        report.setBorder(cell(column), Edge::Bottom, borderLine(sheet::BorderWeight::Medium));
    insertAccountRow(report, row);
    put("D", core::Variant(textbank::text(texts::rrstrIncBlnc) + ": "), HAlign::Left, true);
    sum("G", figure("balance_on_begin"), true);
    // A lone record with an empty operation brings balances but no transaction, so the block then
    // goes without a model row. Two or more records count as movements whatever they hold.
    const bool movements =
        ds2_.recordCount() >= 2 ||
        (ds2_.recordCount() == 1 && !ds2_.fieldByName("operation").asString().empty());
    int modelRow = 0;
    if (movements) {
        insertAccountRow(report, row);
        // These placeholders stand for one record's fields until InsertDataSet expands the row.
        // Their prefix is the name under which ds2_ is registered, so the two must agree.
        put("D", core::Variant("#ds_2.dateof"), HAlign::Left, false);
        report.setNumberFormat(cell("D"), "dd.mm.yyyy hh:mm:ss");
        put("E", core::Variant("#ds_2.operation"), HAlign::Left, false);
        sum("G", core::Variant("#ds_2.sumprice"), false);
        put("H", core::Variant("#ds_2.card_num"), HAlign::Left, false);
        put("I", core::Variant("#ds_2.realized"), HAlign::Center, false);
        modelRow = row;
    }
    insertAccountRow(report, row);
    put("D", text(texts::rstr_Summary), HAlign::Left, false);
    put("E", core::Variant(operationName(11)), HAlign::Left, false);
    // The figure is shown with the opposite sign: a balance_selling of 250 appears as -250.
    sum("G", core::Variant(-numberOf(figure("balance_selling"))), false);
    // The extra line needs the account with id 1 and an amount above zero, so blocks differ in
    // length; row carries the difference on to the lines below.
    if (isMain && numberOf(figure("balance_compensation")) > 0) {
        insertAccountRow(report, row);
        put("D", text(texts::rstr_Summary), HAlign::Left, false);
        put("E", text(textbank::rrstrCompensation), HAlign::Left, false);
        sum("G", figure("balance_compensation"), false);
    }
    insertAccountRow(report, row);
    put("D", core::Variant(textbank::text(texts::rstr_ItogoReplenish) + ":"), HAlign::Left, true);
    sum("G", figure("balance_written"), true);
    for (const char* column : {"D", "G", "H", "I", "E", "F"})
        report.setBorder(cell(column), Edge::Top, borderLine(sheet::BorderWeight::Medium));
    insertAccountRow(report, row);
    put("D", core::Variant(textbank::text(texts::rrstrOutBlnc) + ":"), HAlign::Left, true);
    sum("G", figure("balance_on_end"), true);
    insertAccountRow(report, row);
    // Expanding comes last, because the rows it adds would shift lines still to be written while
    // row kept its old number. A modelRow of 0 means there were no movements.
    if (modelRow) {
        const std::string r = std::to_string(modelRow);
        InsertDataSet(ds2_, "D" + r + ":I" + r, false);
    }
}

}  // namespace summarybook
