// The agent report form 4 with its statement of contract for 50 groups of 10 points of sale, 20
// services and two currencies over February 2024 (a row per group, currency, point of sale and
// service: 20,000 rows; 100 service blocks inserted after the build), from the start of a
// process to its two saved workbooks, beside exceljs filling the same rows in the same run. The
// groups, their points of sale and their sales are made by the benchmark in a copy of the large
// seed (bench/outletbook/db-agent), so that the seed itself stays as the other benchmarks read it.
// Goal: under 3 s and 250 MB. The machine's load is printed beside each figure.
//
//   scripts/install-deps bench      # Node.js and exceljs (bench/reportengine/peer)
//   cmake --preset release && cmake --build --preset release -j4 --target bench_outletbook_agent
//   build/release/bench/bench_outletbook_agent [--no-peer]
#include "AgentReports.h"

#include "support/PeerComparison.h"

#include "framework/IEXLReportDM.h"

#include "data/MemTable.h"
#include "db/Driver.h"
#include "db/Query.h"
#include "db/RowCursor.h"
#include "db/Session.h"
#include "db/StoredProc.h"

#include "core/DateTime.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

const core::DateTime kFrom = core::DateTime::fromDate(2024, 2, 1);
const core::DateTime kTo = core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999);

constexpr int kGroups = 50, kPosPerGroup = 10, kServices = 20, kCurrencies = 2;
constexpr int kFirstGroup = 101, kFirstPos = 1001;
constexpr std::int64_t kFirstTrn = 60'000'001;

// What the copy holds beyond the seed: the groups 101 to 150 of firm 2, each of ten new points
// of sale of issuer 1 (1001 to 1500), and two sales a day apart of each of the 20 services in
// each of the two currencies at each of them (40,000 transactions).
void addAgentGroups(db::Session& s) {
    const db::RowSet card = s.fetch(
        "SELECT ID, ID_CLIENT, WHO FROM CARD WHERE ID_CLIENT IS NOT NULL AND HOLDER_KIND = 0 "
        "ORDER BY ID");
    if (card.size() == 0) throw std::runtime_error("the seed has no client cards");
    auto prepared = [&](const char* sql) { return s.connection().prepare(sql); };
    auto run = [](db::Statement& st, const std::vector<core::Variant>& values) {
        st.reset();
        for (std::size_t i = 0; i < values.size(); ++i) st.bind(int(i), values[i]);
        while (st.step()) {
        }
    };
    const auto group = prepared(
        "INSERT INTO POS_GROUP (ID, NAME, ID_FIRM, USE_IN_EXP_INVOICE) VALUES (?1, ?2, 2, 0)");
    const auto pos = prepared(
        "INSERT INTO POS (ID_EMITENT, ID_FILIAL, ID_POS, NAME, ADDRESS, POS_CURRENCY, IN_WORK) "
        "VALUES (1, 1, ?1, ?2, ?3, 1, 1)");
    const auto member = prepared(
        "INSERT INTO POS_GROUP_ITEM (ID_GROUP, ID_EMITENT, ID_FILIAL, ID_POS) VALUES (?1, 1, 1, "
        "?2)");
    const auto trn = prepared(
        "INSERT INTO TRN (ID, TRN_GUID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, "
        "ID_EMITENT, ID_FILIAL, ID_POS, POS_EMITENT_OWN, ID_SERVICE, ID_OPERATION, ID_CURRENCY, "
        "ID_SCHEME, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, AFTER_PRICE, AFTER_SUMPRICE, "
        "NDS, NDS_SUM, IS_CONFIRMED) VALUES (?1, ?2, ?3, ?3, ?4, ?5, ?6, 1, 1, ?7, 1, ?8, 1, ?9, "
        "1, ?10, ?11, ?12, ?13, ?14, ?15, 20, ?16, 1)");
    std::int64_t id = kFirstTrn;
    for (int g = 0; g < kGroups; ++g) {
        run(*group, {kFirstGroup + g, "Агентская группа " + std::to_string(g + 1)});
        for (int p = 0; p < kPosPerGroup; ++p) {
            const int number = kFirstPos + g * kPosPerGroup + p;
            run(*pos, {number, "АЗС агента №" + std::to_string(number),
                       "Трасса А" + std::to_string(g + 1) + ", км " + std::to_string(p + 1)});
            run(*member, {kFirstGroup + g, number});
            for (int service = 1; service <= kServices; ++service)
                for (int currency = 1; currency <= kCurrencies; ++currency)
                    for (int day = 0; day < 2; ++day, ++id) {
                        const std::size_t k = std::size_t(id % std::int64_t(card.size()));
                        const double amount = double(1 + (id % 40));
                        const double price = 40.0 + service + currency * 0.5;
                        const double before = amount * price;
                        const double discount = double(std::llround(before * 3)) / 100.0;
                        const double after = before - discount;
                        run(*trn,
                            {id, "AG-" + std::to_string(id),
                             core::DateTime::fromDateTime(2024, 2, 3 + 10 * day + p % 7,
                                                          8 + service % 12, 0, 0),
                             card.value(k, "ID"), card.value(k, "ID_CLIENT"), card.value(k, "WHO"),
                             number, service, currency, amount, price, before, discount,
                             double(std::llround(after / amount * 100)) / 100.0, after,
                             double(std::llround(after * 20 / 1.2)) / 100.0});
                    }
        }
    }
}

// The large seed's copy with the agent groups added, made once and reused while the seed stays.
benchdb::LargeDb agentDatabase(const benchdb::LargeDb& large) {
    return benchdb::derivedDatabase(large, "outletbook/db-agent", "agent groups 1", addAgentGroups);
}

// The window's list of groups: the agent groups marked.
void groupList(db::Session& s, data::MemTable& list) {
    db::Query q(&s);
    q.setSql("SELECT '+' AS RCHECK, G.* FROM V_POSGROUP_REP G WHERE G.ID BETWEEN " +
             std::to_string(kFirstGroup) + " AND " + std::to_string(kFirstGroup + kGroups - 1) +
             " ORDER BY G.ID");
    q.openInto(list);
}

bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    data::MemTable list;
    groupList(s, list);
    const fs::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    auto* dm = framework::TQMVBaseDM::Create<outletbook::TdmAgent4>(nullptr, &s, d.schema, &list,
                                                                    bin.string());
    dm->AgentPercent = 2;
    dm->MakeStatement = true;
    dm->AgentDate = dm->StatementDateTime = core::DateTime::fromDate(2024, 3, 5);
    framework::IEXLReportDM* report = dm->reportInterface();
    report->SetShowProgress(false);
    report->SetTitle("Отчет агента (форма 4)");
    report->SetPeriod(kFrom, kTo);
    report->PrepareReport();
    const bool saved = report->SaveToFile(out.string());
    report->release();
    fs::path statement = out;
    statement.replace_filename(out.stem().string() + "_АктТ1" + out.extension().string());
    return saved && fs::exists(statement);
}

// The rows the report reads (each group's turnover by currency, point of sale and service), as
// tab-separated lines for the peer, the group first; their number.
std::size_t exportRows(const benchdb::LargeDb& d, const fs::path& file) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    data::MemTable list;
    groupList(s, list);
    std::ofstream out(file);
    const std::vector<const char*> fields = {"CURRENCY_NAME", "POS_NAME", "ID_USLUGI",
                                             "USLNAME",       "AMOUNT",   "BEFORE_SUMPRICE",
                                             "DISCONT",       "SUMPRICE", "NDS"};
    std::size_t count = 0;
    db::StoredProc proc(&s, nullptr, "GET_GRPOS_SERVICE_BALANCE");
    proc.setProcName(d.schema + ".OC_AGENT_PACK.GET_GRPOS_SERVICE_BALANCE");
    proc.prepare();
    for (list.first(); !list.eof(); list.next()) {
        proc.setValues({list.fieldByName("ID").asFloat(), -1.0, kFrom, kTo, 0.0, core::Variant()});
        proc.execute();
        const db::RowSet& rows = proc.cursor("RESULT");
        for (std::size_t r = 0; r < rows.size(); ++r)
            benchsupport::writePeerRow(out, list.fieldByName("NAME").asString(), rows, r, fields);
        count += rows.size();
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::ReportComparison c{
        "agent report form 4 with its statement of contract, 50 groups of 10 points of sale, 20 "
        "services, two currencies, February 2024 (a copy of the large seed)",
        "outletbook",
        "Agent4.xlsx",
        "rows",
        3,
        250,
        "agentform4.js",
        ourReport,
        exportRows};
    c.database = agentDatabase;
    return benchsupport::runComparison(argc, argv, c);
}
