// The online parameters ("Online-параметры") for the 2,000 clients of the large seed (its 1,500
// firms and 500 private persons, a report for each kind) and their 20,000 cards, every part
// shown: per client its online account's state with three limit rows of its account, inserted
// under it after the build from the last client to the first, per online card its parameters and
// a line per purse. From the start of a process to the two saved workbooks, beside exceljs
// filling the same rows in the same run. Goal: under 4 s and 300 MB. The machine's load is
// printed beside each figure.
//
//   scripts/install-deps bench      # Node.js and exceljs (bench/reportengine/peer)
//   cmake --preset release && cmake --build --preset release -j4 --target bench_clientbook_online
//   build/release/bench/bench_clientbook_online [--no-peer]
#include "ClientbookBench.h"
#include "OnlineParams.h"

#include "support/PeerComparison.h"

#include "data/MemTable.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "db/StoredProc.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// What the copy holds beyond the seed: every client online since 1 February 2024 with three
// account limit rows (money, АИ-92, ДТ; none all zero), and every purse served on working days
// from 06:00 to 22:00.
void addOnlineState(db::Session& s) {
    s.execute(
        "INSERT INTO ONLINE_ACCOUNT (ID_CLIENT, WHO, DATE_ONLINE, BALANCE, CHECK_BALANCE, "
        "CHECK_LIMIT) SELECT ID, WHO, :D, 1000, 'Y', 'N' FROM CLIENT",
        {{"D", core::DateTime::fromDate(2024, 2, 1)}});
    s.execute(
        "INSERT INTO ONLINE_ACCOUNT_LIMIT (ID, ID_CLIENT, WHO, ID_SERVICE, LIMIT_NAME, BALANCE, "
        "OVERDRAFT, DAILY_CURRENT, DAILY_LIMIT, MONTHLY_LIMIT)\n"
        "SELECT (C.ID * 2 + C.WHO) * 100 + S.ID, C.ID, C.WHO, S.ID, 'Счёт ' || S.NAME, "
        "100 + C.ID % 50, 10, S.ID + C.ID % 7, 500, 10000\n"
        "  FROM CLIENT C CROSS JOIN SERVICE S WHERE S.ID IN (1, 2, 5)");
    s.execute("UPDATE CARD_PURSE SET WEEKDAYS = '1111100', HOUR_FROM = 6, HOUR_TO = 22");
}

benchdb::LargeDb onlineDatabase(const benchdb::LargeDb& large) {
    return benchdb::derivedDatabase(large, "clientbook/db-online", "online state 1",
                                    addOnlineState);
}

// The report of one kind of client, every part shown, saved to `out`.
bool reportOf(const benchdb::LargeDb& d, int kind, const fs::path& out) {
    db::Session& s = benchsupport::userSession();
    data::MemTable list;
    clientbookbench::clients(s, list, kind);
    return clientbookbench::runReportOn<clientbook::TEXLAmountOnlineParams>(s, d, list, kind, out,
                                                                            "Online-параметры");
}

bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    fs::path persons = out;
    persons.replace_filename(out.stem().string() + "-persons" + out.extension().string());
    return reportOf(d, 1, out) && reportOf(d, 0, persons);
}

// The rows the report reads, tab-separated for the peer: per client ("[id] name") its account
// limit rows ("A", the service, the limit's name, ten figures) and its card lines ("C", the card,
// type, activity, limit, questions, days, hours, the six figures, purse and last transaction).
std::size_t exportRows(const benchdb::LargeDb& d, const fs::path& file) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    db::StoredProc account(&s, nullptr, "GET_ONLINE_CLN_PARAM");
    account.setProcName(d.schema + ".BALANCEPACK.GET_ONLINE_CLN_PARAM");
    account.prepare();
    db::StoredProc cards(&s, nullptr, "GET_ONLINE_CARD_PARAM");
    cards.setProcName(d.schema + ".BALANCEPACK.GET_ONLINE_CARD_PARAM");
    cards.prepare();
    std::ofstream out(file);
    std::size_t count = 0;
    const std::vector<const char*> limitFields = {
        "NAME",          "LIMIT_NAME",     "BALANCE",
        "BALANCE_FP",    "OVERDRAFT",      "TIME_CREDIT_BALANCE",
        "DAILY_CURRENT", "WEEKLY_CURRENT", "MONTHLY_CURRENT",
        "DAILY_LIMIT",   "WEEKLY_LIMIT",   "MONTHLY_LIMIT"};
    const std::vector<const char*> cardFields = {
        "GR_NOMER",        "ONLINE_CARDTYPE", "ACTIVE",           "LIMIT_NAME",
        "ASK_PIN",         "ASK_PLATENUM",    "ASK_ODOMETER",     "DAYS",
        "TIME_FROM",       "TIME_TO",         "DAILY_CURRENT",    "WEEKLY_CURRENT",
        "MONTHLY_CURRENT", "DAILY_LIMIT",     "WEEKLY_LIMIT",     "MONTHLY_LIMIT",
        "LIMIT_AIR",       "PURSE_BALANCE",   "PURSE_SCHEM_NAME", "LAST_TRANSACTION"};
    for (int kind : {1, 0}) {
        data::MemTable list;
        clientbookbench::clients(s, list, kind);
        for (list.first(); !list.eof(); list.next()) {
            const std::int64_t id = list.fieldByName("ID").asInteger();
            const std::string client =
                "[" + std::to_string(id) + "] " + list.fieldByName("NAME").asString();
            account.setValues({double(id), double(kind), 1.0});
            account.execute();
            const db::RowSet& limits = account.cursor("P_DATASET");
            for (std::size_t r = 0; r < limits.size(); ++r)
                benchsupport::writePeerRow(out, client + "\tA", limits, r, limitFields);
            cards.setValues({double(id), double(kind), 1.0, 1.0});
            cards.execute();
            const db::RowSet& lines = cards.cursor("P_DATASET");
            for (std::size_t r = 0; r < lines.size(); ++r)
                benchsupport::writePeerRow(out, client + "\tC", lines, r, cardFields);
            count += limits.size() + lines.size();
        }
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::ReportComparison c{
        "online parameters, every part, the 1,500 firms and 500 private persons of the large "
        "seed with their 20,000 cards (a copy with the accounts' online state)",
        "clientbook-online",
        "OnlineParams.xlsx",
        "rows",
        4,
        300,
        "online.js",
        ourReport,
        exportRows};
    c.database = onlineDatabase;
    c.login = benchsupport::logIn;
    return benchsupport::runComparison(argc, argv, c);
}
