// The export of card services at points of sale (one record per transaction, kind 3) over the
// large seed's transactions, from the start of a process to its finished dBase file: records,
// seconds, records per second and peak memory, with the machine's load beside each figure.
// Goal: a month of a million transactions under 3 s and 100 MB.
//
//   cmake --preset release && cmake --build --preset release -j4 --target bench_export
//   build/release/bench/bench_export
#include "Catalogue.h"
#include "ExportData.h"

#include "support/ChildRun.h"
#include "support/LargeDatabase.h"

#include "db/Session.h"

#include <cstdio>
#include <filesystem>

int main() {
    namespace fs = std::filesystem;
    const benchdb::LargeDb d = benchdb::largeDatabase("db-large");
    const fs::path out = fs::path(TESS_BENCH_DIR) / "export-out";
    fs::create_directories(out);
    core::DateTime from, to;
    std::int64_t transactions = 0;
    {
        db::Session s;
        s.connect({d.server, "ADMIN", d.password, d.schema});
        const db::RowSet span = s.fetch("SELECT MIN(DATEOF), MAX(DATEOF), COUNT(*) FROM TRN");
        from = span.row(0)[0].toDateTime();
        to = span.row(0)[1].toDateTime();
        transactions = span.row(0)[2].toInt64();
    }
    extractor::ExportJob job;
    const benchsupport::ChildResult r = benchsupport::runInChild([&] {
        db::Session s;
        s.connect({d.server, "ADMIN", d.password, d.schema});
        job.row = extractor::kServiceCardByPos;
        job.guid = extractor::kCatalogue[extractor::kServiceCardByPos].guid;
        job.schema = d.schema;
        job.outFolder = out.string() + "/";
        job.outFileName = "exp_trn_cards_on_poses.dbf";
        job.begin = from;
        job.end = to;
        extractor::runExport(s, job);
        return !job.outFileName.empty();
    });
    const double records = double(transactions);
    std::printf(
        "export kind 3, %lld transactions: %.2f s  %.0f records/s  peak %.1f MB  load %.2f -> "
        "%.2f%s\n",
        static_cast<long long>(transactions), r.seconds, r.seconds > 0 ? records / r.seconds : 0.0,
        r.peakMb, r.loadBefore, r.loadAfter, r.ok ? "" : "  FAILED");
    return r.ok ? 0 : 1;
}
