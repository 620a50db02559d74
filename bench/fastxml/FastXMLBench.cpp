// The goods-check reader on a file of about 50 MB (Windows-1251 text, one element per line as
// the cash-register system writes them): the tokenizer alone and the whole item tree, each from
// the start of a process, beside Python's expat reading the same file in the same run; time,
// megabytes per second and peak memory, with the machine's load beside each figure.
//
//   cmake --preset release && cmake --build --preset release -j4 --target bench_fastxml
//   build/release/bench/bench_fastxml [checks]
#include "support/ChildRun.h"

#include "fastxml/FastXMLParser.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A check: its head, two goods lines and a payment; "Бензин" and the pay name in Windows-1251.
void writeChecks(const fs::path& file, int checks) {
    const std::string petrol = "\xc1\xe5\xed\xe7\xe8\xed";  // Бензин
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ZQK>\r\n"
        << "<head><manifest><document><name>check</name></document></manifest></head>\r\n"
        << "<info/>\r\n<checks>\r\n";
    for (int i = 0; i < checks; ++i) {
        const std::string id = "CHK" + std::to_string(1'000'000 + i);
        out << "<checkHead>\r\n<ID>" << id << "</ID>\r\n<objType>AZS</objType>\r\n<objCode>"
            << i % 500 << "</objCode>\r\n<date>05/04/2024</date>\r\n<time>12:" << i % 60
            << ":00</time>\r\n<checkNum>" << i << "</checkNum>\r\n<deskNum>" << i % 7
            << "</deskNum>\r\n</checkHead>\r\n";
        for (int line = 0; line < 2; ++line) {
            out << "<checkBody>\r\n<ID>" << id << "</ID>\r\n<gdsCode>" << 1000 + line
                << "</gdsCode>\r\n<gdsName>" << petrol << " &quot;" << 92 + line * 3
                << "&quot;</gdsName>\r\n<price>5" << line << ",30</price>\r\n<qnty>" << 10 + i % 40
                << "</qnty>\r\n</checkBody>\r\n";
        }
        out << "<checkPays>\r\n<payCode>CARD</payCode>\r\n<payCard>7826" << 100000000000 + i
            << "</payCard>\r\n<totSum>1234,50</totSum>\r\n<totBase>1234,50</"
               "totBase>\r\n<totRubl>1234,50"
            << "</totRubl>\r\n<currCode>810</currCode>\r\n<payName>" << petrol
            << "</payName>\r\n</checkPays>\r\n";
    }
    out << "</checks>\r\n</ZQK>\r\n";
}

bool tokenizeOnly(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    fastxml::TXMLTokenizer tokens(in);
    std::size_t bytes = 0;
    for (auto kind = tokens.TokenKind(); kind != fastxml::xtEnd; kind = tokens.NextToken())
        bytes += tokens.TokenString().size();
    return bytes > 0;
}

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
    writeChecks(file, checks);
    const double megabytes = double(fs::file_size(file)) / (1024.0 * 1024.0);
    std::printf(
        "goods-check file: %d checks, %.1f MB (goal for the loader: 50 MB in 5 s, 200 MB peak)\n",
        checks, megabytes);
    print("fastxml tokenizer", megabytes,
          benchsupport::runInChild([&] { return tokenizeOnly(file); }));
    print("fastxml item tree", megabytes,
          benchsupport::runInChild([&] { return loadTree(file, checks); }));
    print("python3 expat (peer)", megabytes,
          benchsupport::runProgram({"/usr/bin/python3",
                                    std::string(TESS_BENCH_PEER_DIR) + "/read_expat.py",
                                    file.string()}));
    return 0;
}
