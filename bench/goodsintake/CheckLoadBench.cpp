// The goods-check loader on a file of about 50 MB into the demo database (SQLite): every check
// read, checked and sent into the session's load tables in one transaction, from the start of a
// process to the commit; beside it the XML tokenizer alone and Python's expat reading the same
// file. Time, megabytes per second and peak memory, with the machine's load beside each figure.
// Goal: 50 MB in under 5 s and under 200 MB.
//
//   cmake --preset release && cmake --build --preset release -j4 --target bench_goodsintake
//   build/release/bench/bench_goodsintake [checks]
#include "CheckFileLoader.h"

#include "support/ChildRun.h"
#include "support/DemoDatabase.h"
#include "support/GoodsCheckFile.h"

#include "db/Session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void print(const char* who, double megabytes, const benchsupport::ChildResult& r) {
    std::printf("%-26s %7.2f s  %7.1f MB/s  peak %7.1f MB  load %.2f -> %.2f%s\n", who, r.seconds,
                r.seconds > 0 ? megabytes / r.seconds : 0.0, r.peakMb, r.loadBefore, r.loadAfter,
                r.ok ? "" : "  FAILED");
}

}  // namespace

int main(int argc, char** argv) {
    const int checks = argc > 1 ? std::atoi(argv[1]) : 75'000;
    db::Session setup;
    const std::string password = benchdb::makeDemoDatabase(setup, "goodsintake-db");
    const std::string server = setup.server();
    setup.disconnect();
    const fs::path dir = fs::path(TESS_BENCH_DIR) / "goodsintake-out";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "checks.XML";
    benchsupport::writeGoodsChecks(file, checks);
    const double megabytes = double(fs::file_size(file)) / (1024.0 * 1024.0);
    std::printf(
        "goods-check file: %d checks (%d goods lines, %d payments), %.1f MB; goal 5 s, 200 MB\n",
        checks, checks * 2, checks, megabytes);
    print("python3 expat (peer)", megabytes,
          benchsupport::runProgram({"/usr/bin/python3",
                                    std::string(TESS_BENCH_PEER_DIR) + "/read_expat.py",
                                    file.string()}));
    print("fastxml tokenizer", megabytes,
          benchsupport::runInChild([&] { return benchsupport::tokenizeOnly(file); }));
    print("goods-check loader", megabytes, benchsupport::runInChild([&] {
              db::Session s;
              s.connect({server, "ADMIN", password, benchdb::kSchema});
              goodsintake::CheckFileLoader loader(s, benchdb::kSchema, {});
              const bool loaded = loader.load({file}).size() == 1;
              return loaded && s.scalar("SELECT COUNT(*) FROM X$ZQK_HEAD_PAYS").toInt64() == checks;
          }));
    return 0;
}
