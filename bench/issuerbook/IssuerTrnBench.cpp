// The issuer transaction report ("Оборот по обслуживанию", by the point of sale's issuer and
// date) for the issuer group Партнёры over February 2024 of the large seed, from the start of a
// process to its saved workbook, beside exceljs filling the same rows into the same layout in
// the same run. Goal: under 3 s and 300 MB. The machine's load is printed beside each figure.
//
//   scripts/install-deps bench      # Node.js and exceljs (bench/reportengine/peer)
//   cmake --preset release && cmake --build --preset release -j4 --target bench_issuertrn
//   build/release/bench/bench_issuertrn [--no-peer]
#include "EmitentTrnReports.h"

#include "support/ChildRun.h"
#include "support/LargeDatabase.h"

#include "framework/IEXLReportDM.h"

#include "ini/LocalFolders.h"

#include "data/MemTable.h"
#include "db/Query.h"
#include "db/RowSet.h"
#include "db/Session.h"
#include "db/StoredProc.h"

#include "core/DateTime.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const core::DateTime kFrom = core::DateTime::fromDate(2024, 2, 1);
const core::DateTime kTo = core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999);

// The report window's list of one marked issuer group.
void groupList(db::Session& s, data::MemTable& list) {
    db::Query q(&s);
    q.setSql(
        "SELECT '+' AS RCHECK, CAST(ID AS FLOAT) AS ID, NAME, FIRM_NAME, NAME_FOR_REPORT, "
        "CAPTION FROM V_EMITENTGROUP WHERE ID = 1");
    q.openInto(list);
}

// The report as the window makes it, saved to `out`.
bool ourReport(const benchdb::LargeDb& d, const fs::path& out) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    data::MemTable list;
    groupList(s, list);
    const fs::path bin = ini::LocalFolders::programFolder().parent_path() / "bin";
    auto* dm = framework::TQMVBaseDM::Create<issuerbook::TEXLEmitentTrnReportDM>(
        nullptr, &s, d.schema, &list, bin.string());
    dm->ShowClients = true;
    dm->AmountTotals = true;
    dm->PriceWithoutDiscount = true;
    dm->SetIsGroup(true);
    framework::IEXLReportDM* report = dm->reportInterface();
    report->SetShowProgress(false);
    report->SetTitle("Оборот по обслуживанию");
    report->SetPeriod(kFrom, kTo);
    report->PrepareReport();
    const bool saved = report->SaveToFile(out.string());
    report->release();
    return saved;
}

// The rows the report reads, as tab-separated lines for the peer; their number.
std::size_t exportRows(const benchdb::LargeDb& d, const fs::path& file) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    db::StoredProc proc(&s, nullptr, "GET_EMITENT_TRN");
    proc.setProcName(d.schema + ".EMITENT_BALANCE_PACK.GET_EMITENT_TRN");
    proc.prepare();
    proc.setValues({std::int64_t(1), std::int64_t(1), std::int64_t(1), kFrom, kTo});
    proc.execute();
    const db::RowSet& rows = proc.cursor("DATASET");
    std::ofstream out(file);
    const char* fields[] = {"POS_EMITENT",  "DATEOF",      "GRAF_NUM", "TERMINAL", "OPERATION",
                            "ID_SERVICE",   "CLIENT_NAME", "SERVICE",  "AMOUNT",   "POS_PRICE",
                            "POS_SUMPRICE", "PRICE",       "SUMPRICE", "DISCONT",  "SUMPRICE_WD"};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t f = 0; f < std::size(fields); ++f) {
            const core::Variant& v = rows.value(r, fields[f]);
            out << (f ? "\t" : "") << (v.isNull() ? std::string() : v.toString());
        }
        out << '\n';
    }
    return rows.size();
}

}  // namespace

int main(int argc, char** argv) {
    bool peerWanted = true;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--no-peer") peerWanted = false;
    const benchdb::LargeDb d = benchdb::largeDatabase("db-large");
    const fs::path folder = fs::path(TESS_BENCH_DIR) / "issuertrn";
    fs::create_directories(folder);
    ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder});

    const benchsupport::ChildResult ours =
        benchsupport::runInChild([&] { return ourReport(d, folder / "EmitentTrn.xlsx"); });
    benchsupport::ChildResult peer;
    std::size_t rows = 0;
    const bool peerThere = fs::exists(fs::path(TESS_BENCH_EXCELJS_DIR) / "exceljs");
    if (peerWanted && peerThere) {
        rows = exportRows(d, folder / "rows.tsv");
        peer = benchsupport::runProgram({"env", std::string("NODE_PATH=") + TESS_BENCH_EXCELJS_DIR,
                                         "node", std::string(TESS_BENCH_PEER_DIR) + "/trn.js",
                                         (folder / "rows.tsv").string(),
                                         (folder / "peer.xlsx").string()});
    }
    std::printf("issuer transaction report, group Партнёры, February 2024 of the large seed%s:\n",
                rows ? (" (" + std::to_string(rows) + " transactions)").c_str() : "");
    benchsupport::printFigure("template engine", ours);
    if (ours.ok)
        std::printf("  goal: under 3 s and 300 MB -> %s\n",
                    ours.seconds < 3 && ours.peakMb < 300 ? "met" : "NOT met");
    if (peerWanted && !peerThere)
        std::printf("  exceljs is not installed (scripts/install-deps bench)\n");
    if (peerWanted && peerThere) {
        benchsupport::printFigure("exceljs 4.4", peer);
        if (ours.ok && peer.ok) std::printf("  time ratio 1/%.1f\n", peer.seconds / ours.seconds);
    }
    return ours.ok ? 0 : 1;
}
