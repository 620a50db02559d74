// The dBase writer on a transaction-shaped table of a million records (a date, four texts with
// Cyrillic, an integer, a quantity and a sum), from the start of a process to its finished
// file, beside Python's dbf module writing the same records in the same run; records per second
// and peak memory, with the machine's load beside each figure.
//
//   cmake --preset release && cmake --build --preset release -j4 --target bench_dbase
//   build/release/bench/bench_dbase [records] [peer records]
#include "support/ChildRun.h"

#include "dbase/DbfWriter.h"

#include "core/Currency.h"
#include "core/DateTime.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

bool writeOurs(const fs::path& file, int count) {
    using dbase::FieldDef;
    dbase::DbfWriter out(
        file.string(),
        {FieldDef::date("DATA"), FieldDef::text("AZSCODE", 8), FieldDef::text("GRAFNUM", 20),
         FieldDef::text("SERVICE", 30), FieldDef::integer("ID"), FieldDef::floating("AMOUNT"),
         FieldDef::currency("SUMMA"), FieldDef::text("NAME", 100)});
    const core::DateTime start = core::DateTime::fromDate(2024, 1, 1);
    char graf[32];
    std::vector<core::Variant> row(8);
    for (int i = 0; i < count; ++i) {
        std::snprintf(graf, sizeof graf, "7826%016d", i);
        row[0] = start.addDays(i % 31);
        row[1] = "АЗС" + std::to_string(i % 500);
        row[2] = std::string(graf);
        row[3] = i % 3 ? "ДТ" : "АИ-95";
        row[4] = i;
        row[5] = double(i % 1000) / 8;
        row[6] = core::Currency::fromScaled(std::int64_t(i % 100000) * 100);
        row[7] = "ООО \"Клиент " + std::to_string(i % 2000) + "\"";
        out.append(row);
    }
    out.finish();
    return out.recordCount() == count;
}

void print(const char* who, int count, const benchsupport::ChildResult& r) {
    std::printf(
        "%-28s %8d records  %7.2f s  %10.0f records/s  peak %6.1f MB  load %.2f -> %.2f%s\n", who,
        count, r.seconds, r.seconds > 0 ? count / r.seconds : 0.0, r.peakMb, r.loadBefore,
        r.loadAfter, r.ok ? "" : "  FAILED");
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    const int peerCount = argc > 2 ? std::atoi(argv[2]) : 100'000;
    const fs::path dir = fs::path(TESS_BENCH_DIR) / "dbase-out";
    fs::create_directories(dir);

    const fs::path ours = dir / "ours.dbf";
    print("dbase::DbfWriter", count,
          benchsupport::runInChild([&] { return writeOurs(ours, count); }));
    std::printf("  file %.1f MB\n", double(fs::file_size(ours)) / (1024.0 * 1024.0));

    const fs::path peer = dir / "peer.dbf";
    print("python3 dbf (peer)", peerCount,
          benchsupport::runProgram({"/usr/bin/python3",
                                    std::string(TESS_BENCH_PEER_DIR) + "/write_dbf.py",
                                    peer.string(), std::to_string(peerCount)}));
    return 0;
}
