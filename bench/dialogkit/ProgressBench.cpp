// What a progress window costs a worker: one million steps of a small piece of work (a CRC of
// 64 bytes, about what a loop spends on one record) with and without advancing a progress
// window on every step. The window lives on the main thread and follows through queued calls.
#include "dialogkit/TManagerInd.h"

#include <QApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kSteps = 1'000'000;

// One record's worth of work.
std::uint32_t work(std::uint32_t seed) {
    std::array<std::uint8_t, 64> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(seed + i * 31);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The worker runs on its own thread while the main thread waits in its event loop, where the
// window's queued calls arrive.
template <class Loop>
void onWorker(Loop&& loop) {
    QEventLoop events;
    std::thread worker([&] {
        loop();
        QMetaObject::invokeMethod(
            &events, [&events] { events.quit(); }, Qt::QueuedConnection);
    });
    events.exec();
    worker.join();
}

void WithoutProgress(benchmark::State& state) {
    for (auto _ : state) {
        onWorker([] {
            std::uint32_t sum = 0;
            for (int i = 0; i < kSteps; ++i) sum += work(std::uint32_t(i));
            benchmark::DoNotOptimize(sum);
        });
    }
}

void WithProgress(benchmark::State& state) {
    dialogkit::TManagerInd window(false, "Отчет", "Клиенты", kSteps, 1);
    const char* text = "Клиент";
    for (auto _ : state) {
        window.ResetProgress(text, kSteps);
        onWorker([&] {
            std::uint32_t sum = 0;
            for (int i = 0; i < kSteps; ++i) {
                sum += work(std::uint32_t(i));
                if (!window.AdvanceProgress(text)) break;
            }
            benchmark::DoNotOptimize(sum);
        });
    }
}

// The two parts of one step alone: the work, and an advance that leaves the gauge where it is
// (the case of almost every step). The main thread's advance also looks at the clock to decide
// whether to process events.
void WorkOfOneStep(benchmark::State& state) {
    std::uint32_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(work(++i));
}

void AdvanceOfOneStep(benchmark::State& state) {
    dialogkit::TManagerInd window(false, "Отчет", "Клиенты", 2'000'000'000, 1);
    for (auto _ : state) benchmark::DoNotOptimize(window.AdvanceProgress("Клиент"));
}

BENCHMARK(WorkOfOneStep);
BENCHMARK(AdvanceOfOneStep);
BENCHMARK(WithoutProgress)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WithProgress)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
