// The goods-check reader on a file of about 50 MB (Windows-1251 text, one element per line as
// the cash-register system writes them): the tokenizer alone and the whole item tree, each from
// the start of a process, beside Python's expat reading the same file in the same run; time,
// megabytes per second and peak memory, with the machine's load beside each figure.
//
//   cmake --preset release && cmake --build --preset release -j4 --target bench_fastxml
//   build/release/bench/bench_fastxml [checks]
#include "support/ChildRun.h"
#include "support/GoodsCheckFile.h"

#include "fastxml/FastXMLParser.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

bool loadTree(const fs::path& file, int checks) {
    fastxml::TFastXMLParser parser;
    parser.FastReplResChar = true;
    parser.LoadFromFile(file);
    return parser.XMLItem().Items(2).Count() == checks * 4;
}

void print(const char* who, double megabytes, const benchsupport::ChildResult& r) {
    std::printf("%-26s %7.2f s  %7.1f MB/s  peak %7.1f MB  load %.2f -> %.2f%s\n", who, r.seconds,
                r.seconds > 0 ? megabytes / r.seconds : 0.0, r.peakMb, r.loadBefore, r.loadAfter,
                r.ok ? "" : "  FAILED");
}

}  // namespace

int main(int argc, char** argv) {
    const int checks = argc > 1 ? std::atoi(argv[1]) : 60'000;
    const fs::path dir = fs::path(TESS_BENCH_DIR) / "fastxml-out";
    fs::create_directories(dir);
    const fs::path file = dir / "checks.xml";
    benchsupport::writeGoodsChecks(file, checks);
    const double megabytes = double(fs::file_size(file)) / (1024.0 * 1024.0);
    std::printf(
        "goods-check file: %d checks, %.1f MB (goal for the loader: 50 MB in 5 s, 200 MB peak)\n",
        checks, megabytes);
    print("fastxml tokenizer", megabytes,
          benchsupport::runInChild([&] { return benchsupport::tokenizeOnly(file); }));
    print("fastxml item tree", megabytes,
          benchsupport::runInChild([&] { return loadTree(file, checks); }));
    print("python3 expat (peer)", megabytes,
          benchsupport::runProgram({"/usr/bin/python3",
                                    std::string(TESS_BENCH_PEER_DIR) + "/read_expat.py",
                                    file.string()}));
    return 0;
}
