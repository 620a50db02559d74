// What loading every parameter of the operating centre costs: the module made for the demo
// database (the small seed) and a Settings.ini of its own, and a refresh of a made module.
//
//   bench/bench_pickerlib

#include "pickerlib/TOC_ParamsDM.h"

#include "support/BenchmarkMain.h"
#include "support/DemoDatabase.h"

#include "core/MessageService.h"
#include "db/Session.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using benchdb::kSchema;

// Connects and fills the demo database on the first call only; both benchmarks then work on the
// same session.
db::Session& session() {
    static db::Session s;
    static const bool connected = [] {
        benchdb::makeDemoDatabase(benchsupport::closedBeforeExit(s), "pickerlib");
        return true;
    }();
    (void)connected;
    return s;
}

void MakeAndLoadAll(benchmark::State& state) {
    db::Session& s = session();
    core::MessageService::install(std::make_shared<core::RecordingMessageService>());
    std::size_t count = 0;
    // Each iteration makes a module through the factory lambda, reads its parameter count and
    // releases it, so the time covers the release as well as the load.
    for (auto _ : state) {
        framework::IParamDM* intf = nullptr;
        if (!pickerlib::GetIntParamDM([&] { return new pickerlib::TOC_ParamsDM(&s, kSchema); },
                                      &intf)) {
            // Google Benchmark needs the loop left after SkipWithError, hence the return.
            state.SkipWithError("the module could not be made");
            return;
        }
        count = intf->GetParams().Count();
        // Balances the interface handed out by GetIntParamDM before the next iteration asks for
        // another.
        intf->Release();
    }
    state.counters["parameters"] = double(count);
}
BENCHMARK(MakeAndLoadAll)->Unit(benchmark::kMillisecond);

// The module is made once before the loop and released after it, so the first load is left out and
// only the Refresh calls are timed.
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

int main(int argc, char** argv) {
    return benchsupport::runRegisteredBenchmarks(argc, argv);
}
