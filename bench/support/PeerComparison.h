#pragma once

// A report benchmark on the large seed: our report, from the start of a process to its saved
// workbook, beside exceljs (installed in bench/reportengine/peer) filling the same rows into the
// same layout in the same run, with the machine's load beside each figure. A benchmark gives
// its report, its rows for the peer and its goal; `runComparison` is its whole `main`.
// Header-only: it needs the benchmark's TESS_BENCH_DIR, TESS_BENCH_PEER_DIR and
// TESS_BENCH_EXCELJS_DIR.

#include "support/ChildRun.h"
#include "support/ClosedBeforeExit.h"
#include "support/LargeDatabase.h"

#include "ini/LocalFolders.h"

#include "db/RowSet.h"
#include "db/Session.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace benchsupport {

// Writes `rows` as tab-separated lines for the peer, the columns `fields` in that order (empty:
// every column); their number.
inline std::size_t writePeerRows(const db::RowSet& rows, const std::filesystem::path& file,
                                 const std::vector<const char*>& fields = {}) {
    std::ofstream out(file);
    const std::size_t columns = fields.empty() ? rows.columns().size() : fields.size();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t f = 0; f < columns; ++f) {
            const core::Variant& v = fields.empty() ? rows.rows()[r][f] : rows.value(r, fields[f]);
            out << (f ? "\t" : "") << (v.isNull() ? std::string() : v.toString());
        }
        out << '\n';
    }
    return rows.size();
}

// Writes row `r` of `rows` as one tab-separated line for the peer: `first`, then the columns
// `fields` in that order.
inline void writePeerRow(std::ostream& out, const std::string& first, const db::RowSet& rows,
                         std::size_t r, const std::vector<const char*>& fields) {
    out << first;
    for (const char* f : fields) {
        const core::Variant& v = rows.value(r, f);
        out << "\t" << (v.isNull() ? std::string() : v.toString());
    }
    out << '\n';
}

// The session of our report's process, its user logged in (`logIn`) before the clock starts.
inline db::Session& userSession() {
    static db::Session session;
    return session;
}

inline void logIn(const benchdb::LargeDb& d) {
    benchsupport::closedBeforeExit(userSession())
        .connect({d.server, "ADMIN", d.password, d.schema});
}

struct ReportComparison {
    std::string title;     // what is measured, printed above the figures
    std::string folder;    // the benchmark's own folder under the bench folder
    std::string workbook;  // the name our report is saved under
    std::string rowsUnit;  // what the peer's rows are ("transactions")
    double goalSeconds = 0;
    double goalMb = 0;
    std::string peerScript;  // in the benchmark's peer folder: <script> <rows.tsv> <out.xlsx>
    // Our report on the seed, saved to the path given.
    std::function<bool(const benchdb::LargeDb&, const std::filesystem::path&)> ours;
    // The rows the report reads, written for the peer (writePeerRows) to the path given.
    std::function<std::size_t(const benchdb::LargeDb&, const std::filesystem::path&)> peerRows;
    // The seed it runs on, in its own folder under the bench folder when not the large one.
    std::string databaseFolder = "db-large";
    schema::SeedOptions seed = schema::SeedOptions::large();
    // The database both contenders read, made from the seed above (a copy with rows of the
    // benchmark's own); empty: the seed itself.
    std::function<benchdb::LargeDb(const benchdb::LargeDb&)> database;
    // The user's login ahead of the report, in our report's process before its clock starts
    // (the figures are the report's: `logIn`, `ours` then reading `userSession`); empty: `ours`
    // logs in on the clock.
    std::function<void(const benchdb::LargeDb&)> login;
};

// Runs both contenders and prints their figures; `--no-peer` leaves exceljs out. The exit
// status is our report's.
inline int runComparison(int argc, char** argv, const ReportComparison& c) {
    namespace fs = std::filesystem;
    bool peerWanted = true;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--no-peer") peerWanted = false;
    const benchdb::LargeDb seeded = benchdb::largeDatabase(c.databaseFolder, c.seed);
    const benchdb::LargeDb d = c.database ? c.database(seeded) : seeded;
    const fs::path folder = fs::path(TESS_BENCH_DIR) / c.folder;
    fs::create_directories(folder);
    ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder});

    std::function<void()> login;
    if (c.login) login = [&] { c.login(d); };
    const ChildResult ours = runInChild([&] { return c.ours(d, folder / c.workbook); }, login);
    ChildResult peer;
    std::size_t rows = 0;
    const bool peerThere = fs::exists(fs::path(TESS_BENCH_EXCELJS_DIR) / "exceljs");
    if (peerWanted && peerThere) {
        rows = c.peerRows(d, folder / "rows.tsv");
        peer = runProgram({"env", std::string("NODE_PATH=") + TESS_BENCH_EXCELJS_DIR, "node",
                           (fs::path(TESS_BENCH_PEER_DIR) / c.peerScript).string(),
                           (folder / "rows.tsv").string(), (folder / "peer.xlsx").string()});
    }
    const std::string counted = rows ? " (" + std::to_string(rows) + " " + c.rowsUnit + ")" : "";
    std::printf("%s%s:\n", c.title.c_str(), counted.c_str());
    printFigure("template engine", ours);
    if (ours.ok)
        std::printf("  goal: under %g s and %g MB -> %s\n", c.goalSeconds, c.goalMb,
                    ours.seconds < c.goalSeconds && ours.peakMb < c.goalMb ? "met" : "NOT met");
    if (peerWanted && !peerThere)
        std::printf("  exceljs is not installed (scripts/install-deps bench)\n");
    if (peerWanted && peerThere) {
        printFigure("exceljs 4.4", peer);
        if (ours.ok && peer.ok) std::printf("  time ratio 1/%.1f\n", peer.seconds / ours.seconds);
    }
    closeBeforeExit();
    return ours.ok ? 0 : 1;
}

}  // namespace benchsupport
