// The exchange packet load on a large packet into the demo database (SQLite): the whole file
// read, then every record judged and kept, in one transaction, from the start
// of a process to the commit; beside it the packet reader alone and a plain line read of the
// same file (the floor any reader of it stands on). Time, records per second and peak memory,
// with the machine's load beside each figure.
//
//   cmake --preset release && cmake --build --preset release -j4 --target bench_txnloader
//   build/release/bench/bench_txnloader [records]
#include "ExchangePacket.h"
#include "Swaplink.h"

#include "support/ChildRun.h"
#include "support/DemoDatabase.h"

#include "db/Session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void print(const char* who, int records, const benchsupport::ChildResult& r) {
    std::printf("%-28s %7.2f s  %9.0f records/s  peak %7.1f MB  load %.2f -> %.2f%s\n", who,
                r.seconds, r.seconds > 0 ? records / r.seconds : 0.0, r.peakMb, r.loadBefore,
                r.loadAfter, r.ok ? "" : "  FAILED");
}

}  // namespace

int main(int argc, char** argv) {
    const int records = argc > 1 ? std::atoi(argv[1]) : 200'000;
    db::Session setup;
    const std::string password = benchdb::makeDemoDatabase(setup, "txnloader-db");
    const std::string server = setup.server();
    const std::string card = setup.scalar("SELECT MIN(GRAFNUM) FROM CARD").toString();
    setup.disconnect();
    const fs::path dir = fs::path(TESS_BENCH_DIR) / "txnloader-out";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "000101_000001.dat";
    // Transactions of a known card, every tenth of a card nobody has.
    txnloader::Packet packet;
    packet.fileId = 1;
    packet.toIssuer = packet.toBranch = 1;
    packet.sent = core::DateTime::fromDateTime(2026, 12, 1, 9, 0, 0);
    packet.items.push_back({"TRN", {}});
    for (int i = 0; i < records; ++i)
        packet.items[0].records.push_back((i % 10 == 9 ? std::string("999999") : card) +
                                          ";01.12.2026 " + (i % 2 ? "08" : "09") + ":00:00;" +
                                          std::to_string(i % 500) + ".5");
    txnloader::writePacketFile(file.string(), packet);
    packet = {};
    std::printf("exchange packet: %d records, %.1f MB\n", records,
                double(fs::file_size(file)) / (1024.0 * 1024.0));
    print("line read (floor)", records, benchsupport::runInChild([&] {
              std::ifstream in(file, std::ios::binary);
              std::string line;
              int lines = 0;
              while (std::getline(in, line)) ++lines;
              return lines == records + 9;
          }));
    print("packet reader", records, benchsupport::runInChild([&] {
              return txnloader::readPacketFile(file.string()).items[0].records.size() ==
                     std::size_t(records);
          }));
    print("packet load (into SQLite)", records, benchsupport::runInChild([&] {
              db::Session s;
              s.connect({server, "ADMIN", password, benchdb::kSchema});
              std::unique_ptr<txnloader::IBlkLoader> loader;
              txnloader::GetIBlkLoader(txnloader::kSwaplinkVersion, loader, &s, benchdb::kSchema,
                                       nullptr);
              db::Transaction work(s);
              loader->Load(file.string());
              work.commit();
              // Every record kept: the refused ones and the accepted ones.
              return s.scalar("SELECT COUNT(*) FROM CHANGE_ERROR_TRN").toInt64() == records / 10 &&
                     s.scalar("SELECT COUNT(*) FROM CHANGE_FILE_IN_RECORD").toInt64() ==
                         records - records / 10;
          }));
    return 0;
}
