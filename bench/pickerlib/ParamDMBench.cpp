// What loading every parameter of the operating centre costs: the module made for the demo
// database (the small seed) and a Settings.ini of its own, and a refresh of a made module.
//
//   bench/bench_pickerlib

#include "pickerlib/TOC_ParamsDM.h"

#include "schema/core/StandIn.h"
#include "schema/seed/Seed.h"

#include "core/MessageService.h"
#include "db/PasswordHash.h"
#include "db/Session.h"
#include "ini/LocalFolders.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const char* kSchema = "TESSARON5";

// The demo database, made afresh for each run under the build tree.
db::Session& session() {
    static db::Session s;
    static const bool connected = [] {
        const auto root = std::filesystem::path(TESS_BENCH_DIR) / "pickerlib";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "local");
        ini::LocalFolders::setOverride(
            ini::LocalFolders{root / "local", root / "local", root / "local"});
        const std::string password = db::PasswordHash::generate(16);
        schema::registerStandIn();
        schema::createSchema({(root / "server").string(), kSchema, "ADMIN", password});
        s.connect({(root / "server").string(), "ADMIN", password, kSchema});
        schema::seed(s, schema::SeedOptions::small());
        return true;
    }();
    (void)connected;
    return s;
}

void MakeAndLoadAll(benchmark::State& state) {
    db::Session& s = session();
    core::MessageService::install(std::make_shared<core::RecordingMessageService>());
    std::size_t count = 0;
    for (auto _ : state) {
        framework::IParamDM* intf = nullptr;
        if (!pickerlib::GetIntParamDM([&] { return new pickerlib::TOC_ParamsDM(&s, kSchema); },
                                      &intf)) {
            state.SkipWithError("the module could not be made");
            return;
        }
        count = intf->GetParams().Count();
        intf->Release();
    }
    state.counters["parameters"] = double(count);
}
BENCHMARK(MakeAndLoadAll)->Unit(benchmark::kMillisecond);

void Refresh(benchmark::State& state) {
    db::Session& s = session();
    framework::IParamDM* intf = nullptr;
    if (!pickerlib::GetIntParamDM([&] { return new pickerlib::TOC_ParamsDM(&s, kSchema); },
                                  &intf)) {
        state.SkipWithError("the module could not be made");
        return;
    }
    for (auto _ : state) intf->Refresh();
    intf->Release();
}
BENCHMARK(Refresh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
