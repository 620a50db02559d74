// The tariff balance reports on the large seed: one tariff over the centre's own issuer (every
// point of sale of issuer 1) whose clients are every firm, active; each of the eight reports
// saved over the whole seed for the tariff's active clients with the fixed-price split, as the
// window makes them. No goal is set: the figures are printed with the machine's load.
//
//   cmake --preset release && cmake --build --preset release -j3 --target
//   bench_rebateplans_turnover && build/release/bench/bench_rebateplans_turnover
#include "TariffTurnoverReports.h"

#include "support/ChildRun.h"
#include "support/LargeDatabase.h"

#include "framework/TQMVBaseDM.h"

#include "ini/LocalFolders.h"

#include "core/DateTime.h"
#include "core/MessageService.h"
#include "core/TMyParams.h"
#include "data/MemTable.h"
#include "db/Session.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kTariff = 320001;

// The tariff, its section over issuer 1 and its clients; made once.
void prepare(const benchdb::LargeDb& d) {
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    const db::Binds id{{"T", kTariff}};
    if (s.scalar("SELECT COUNT(*) FROM DT_TARIFF WHERE ID = :T", id).toInt64() > 0) return;
    std::fprintf(stderr, "adding the turnover tariff over every firm ...\n");
    s.execute(
        "INSERT INTO DT_TARIFF (ID, NAME, COMP_TYPE, ROUND_TYPE, SEND_FLAGS) VALUES (:T, "
        "'Оборот', 'ONESERVICE', 'ROUNDDISC', 0)",
        id);
    s.execute("INSERT INTO DT_SECTION (ID, ID_DTARIF, NAME) VALUES (:T, :T, 'Свои')", id);
    s.execute("INSERT INTO DT_SECTION_ISSUER (ID_SECTION, ID_EMITENT) VALUES (:T, 1)", id);
    s.execute(
        "INSERT INTO DT_CLIENT (ID_DTARIF, ID_CLIENT, WHO, DATE_FROM, DATE_TO, IS_ACTIVE) SELECT "
        ":T, ID, WHO, :F, :E, 1 FROM CLIENT WHERE WHO = 1",
        {{"T", kTariff},
         {"F", core::DateTime::fromDate(2000, 1, 1)},
         {"E", core::DateTime::fromDate(9999, 12, 31)}});
    s.commit();
}

struct Figure {
    double seconds = -1;
    int rows = 0;
};

bool run(const benchdb::LargeDb& d, const fs::path& folder, Figure (&figures)[8],
         std::int64_t& transactions) {
    int argc = 1;
    char name[] = "bench_rebateplans_turnover";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    core::MessageService::install(std::make_shared<core::RecordingMessageService>());
    db::Session s;
    s.connect({d.server, "ADMIN", d.password, d.schema});
    const core::DateTime begin(s.scalar("SELECT MIN(DATEOF) FROM TRN").toDateTime());
    const core::DateTime end(s.scalar("SELECT MAX(DATEOF) FROM TRN").toDateTime());
    transactions = s.scalar("SELECT COUNT(*) FROM TRN").toInt64();
    // The window's report source: the one tariff.
    data::MemTable list;
    for (const char* f : {"ID_DTARIF", "ID_DTARIF_PARAM"})
        list.addFieldDef({f, data::FieldType::Float});
    for (const char* f : {"NAME", "FULLNAME", "DESCRIPTION", "RCHECK"})
        list.addFieldDef({f, data::FieldType::String, 100});
    list.open();
    list.appendRecord({double(kTariff), 0.0, std::string("Оборот"),
                       "[" + std::to_string(kTariff) + "] Оборот", std::string("Бенч"),
                       std::string("+")});
    core::TMyParams params;
    params.CreateParam(core::TMyParamType::ptInteger, rebateplans::kClientsParam)
        .SetValue(std::int64_t(2));
    const std::string templates =
        (ini::LocalFolders::programFolder().parent_path() / "bin").string();
    bool ok = true;
    QElapsedTimer clock;
    for (std::size_t m = 0; m < rebateplans::kTurnoverMembers.size(); ++m) {
        const rebateplans::TurnoverMember& member = rebateplans::kTurnoverMembers[m];
        clock.start();
        list.first();
        auto* dm = framework::TQMVBaseDM::Create<rebateplans::TEXLBaseRep_Rebateplans>(
            nullptr, &s, d.schema, &list, templates, member);
        dm->setSplitByFixedPrice(1);
        dm->setParams(&params);
        dm->SetPeriod(begin, end);
        dm->PrepareReport();
        figures[m].rows = dm->cdsMain().recordCount();
        const fs::path file = folder / (std::string(member.sheet) + ".xlsx");
        fs::remove(file);  // the last run's, which the report would keep beside a new name
        dm->SetFileName(file.string());
        const bool saved = dm->SaveReport();
        delete dm;
        figures[m].seconds = saved ? clock.nsecsElapsed() / 1e9 : -1.0;
        ok = ok && saved && figures[m].rows > 0;
    }
    return ok;
}

}  // namespace

int main() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const benchdb::LargeDb d = benchdb::largeDatabase("db-rebateplans");
    const fs::path folder = fs::path(TESS_BENCH_DIR) / "rebateplans-turnover";
    fs::create_directories(folder);
    ini::LocalFolders::setOverride(ini::LocalFolders{folder, folder, folder});
    prepare(d);
    const benchsupport::ChildResult r = benchsupport::runInChild([&] {
        Figure figures[8];
        std::int64_t transactions = 0;
        const bool ok = run(d, folder, figures, transactions);
        std::printf("the turnover of one tariff over every firm, %lld transactions:\n",
                    static_cast<long long>(transactions));
        for (std::size_t m = 0; m < rebateplans::kTurnoverMembers.size(); ++m)
            std::printf("  %-28s %8.3f s (%d rows)\n", rebateplans::kTurnoverMembers[m].sheet,
                        figures[m].seconds, figures[m].rows);
        std::fflush(stdout);
        return ok;
    });
    benchsupport::printFigure("whole run", r);
    return r.ok ? 0 : 1;
}
