// Figures of the dataset library on a million rows: appending, indexing, locating, filtering
// and walking with an aggregate. Prints one line per figure; see README.md for the command.

#include "data/Aggregate.h"
#include "data/MemTable.h"

#include "core/FormatSettings.h"

#include <gperftools/malloc_extension_c.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The process's processor time (user and system): on a shared machine the wall clock also
// counts the time other processes had the processor, so the figures use this one.
double cpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct Stopwatch {
    double cpu = cpuNow();
    Clock::time_point wall = Clock::now();
};

double seconds(const Stopwatch& since) { return cpuNow() - since.cpu; }

// Bytes the allocator (TCMalloc, as in the program) has handed out and not taken back.
// Resident memory would count less when the dataset reuses memory the calibration freed, more
// when the allocator keeps slack.
std::size_t allocatedBytes() {
    std::size_t bytes = 0;
    MallocExtension_GetNumericProperty("generic.current_allocated_bytes", &bytes);
    return bytes;
}

void define(data::MemTable& t) {
    t.setFormatSettings(core::FormatSettings::ruRU());
    t.addFieldDef({"ID", data::FieldType::LargeInt});
    t.addFieldDef({"CLIENT", data::FieldType::Integer});
    t.addFieldDef({"POS", data::FieldType::Integer});
    t.addFieldDef({"NAME", data::FieldType::String, 40});
    t.addFieldDef({"CITY", data::FieldType::String, 20});
    t.addFieldDef({"AMOUNT", data::FieldType::Float});
    t.addFieldDef({"PRICE", data::FieldType::Float});
    t.addFieldDef({"SUM", data::FieldType::Currency});
    t.addFieldDef({"D", data::FieldType::DateTime});
    t.addFieldDef({"OK", data::FieldType::Boolean});
}

const char* const kCities[] = {"Moscow", "Tver", "Omsk", "Kazan", "Samara", "Perm"};

// The values of every row, made before any clock runs, so that each row the dataset gets is
// distinct (as a query's rows are) and the clock measures the dataset, not the making of values.
struct Source {
    std::vector<std::int32_t> client, pos;
    std::vector<std::int64_t> sum;
    std::vector<double> amount, price;
    std::vector<std::string> name;
    std::size_t raw = 0;  // 8 bytes a number or date, 1 a Boolean, the characters of a text

    explicit Source(int rows) {
        std::mt19937 rng(42);
        for (auto* v : {&client, &pos}) v->reserve(std::size_t(rows));
        for (int i = 0; i < rows; ++i) {
            client.push_back(std::int32_t(rng() % 2000));
            pos.push_back(std::int32_t(rng() % 500));
            amount.push_back(double(rng() % 10000) / 100.0);
            price.push_back(double(rng() % 5000) / 100.0);
            sum.push_back(std::int64_t(rng() % 10000000));
            name.push_back("Client " + std::to_string(client.back()) + " card " + std::to_string(i % 97));
            raw += 8 * 8 + 1 + name.back().size() + std::strlen(kCities[i % 6]);
        }
    }
    // Row i in a buffer the dataset copies from, as a driver hands over one row after another.
    void fill(std::vector<core::Variant>& row, int i) const {
        const auto k = std::size_t(i);
        row[0] = core::Variant(std::int64_t(i));
        row[1] = core::Variant(std::int64_t(client[k]));
        row[2] = core::Variant(std::int64_t(pos[k]));
        row[3] = core::Variant(name[k]);
        row[4] = core::Variant(kCities[i % 6]);
        row[5] = core::Variant(amount[k]);
        row[6] = core::Variant(price[k]);
        row[7] = core::Variant(core::Currency::fromScaled(sum[k]));
        row[8] = core::Variant(core::DateTime(45000.0 + double(i % 365)));
        row[9] = core::Variant(i % 3 == 0);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::stoi(argv[1]) : 1'000'000;
    std::printf("dataset figures, %d distinct rows of 10 fields (processor time of this process)\n", rows);

    const Source source(rows);
    const std::size_t raw = source.raw;
    std::vector<core::Variant> buffer(10);
    auto rowFor = [&](int i) -> const std::vector<core::Variant>& {
        source.fill(buffer, i);
        return buffer;
    };

    // Calibration: the same amount of fresh memory written by plain vectors (eight numbers and
    // one text a row). On a virtual machine taking first touches of memory is most of the cost
    // of a load, so this line tells how far the figures below are from what the machine allows.
    {
        Stopwatch start;
        std::vector<std::vector<std::int64_t>> cols(8);
        for (auto& c : cols) c.reserve(std::size_t(rows));
        std::string arena;
        std::vector<std::uint64_t> refs;
        refs.reserve(std::size_t(rows));
        for (int i = 0; i < rows; ++i) {
            for (auto& c : cols) c.push_back(i);
            refs.push_back(arena.size());
            arena.append(source.name[std::size_t(i)]);
        }
        const double s0 = seconds(start);
        std::printf("machine baseline (plain vectors): %7.0f rows/s  (%.3f s)\n", rows / s0, s0);
    }

    data::MemTable t;
    define(t);
    t.open();
    const std::size_t before = allocatedBytes();
    Stopwatch start;
    t.beginLoad(std::size_t(rows));
    for (int i = 0; i < rows; ++i) t.loadRecord(rowFor(i));
    t.endLoad();
    double s = seconds(start);
    const std::size_t used = allocatedBytes() - before;
    std::printf("bulk load (loadRecord):        %10.0f rows/s  (%.3f s)\n", rows / s, s);
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        data::MemTable again;  // the same load again: the best of three shows the cost without
        define(again);         // the other processes of a shared machine
        again.open();
        start = Stopwatch();
        again.beginLoad(std::size_t(rows));
        for (int i = 0; i < rows; ++i) again.loadRecord(rowFor(i));
        again.endLoad();
        best = std::min(best, seconds(start));
    }
    std::printf("bulk load, best of 3 more:     %10.0f rows/s  (%.3f s)\n", rows / best, best);
    std::printf("memory:                        %10.1f bytes/row, raw values %.1f bytes/row, ratio %.2f\n",
                double(used) / rows, double(raw) / rows, double(used) / double(raw));

    // appendRecord: the full protocol (append, set by position, post), controls disabled.
    {
        data::MemTable a;
        define(a);
        a.open();
        a.disableControls();
        const int n = std::min(rows, 200'000);
        start = Stopwatch();
        for (int i = 0; i < n; ++i) a.appendRecord(rowFor(i));
        s = seconds(start);
        a.enableControls();
        std::printf("appendRecord (events, posts):  %10.0f rows/s  (%d rows, %.3f s)\n", n / s, n, s);
    }

    start = Stopwatch();
    t.setIndexFieldNames("CLIENT;POS");
    s = seconds(start);
    std::printf("two-field index (CLIENT;POS):  %10.3f s\n", s);

    const int lookups = 100'000;
    std::mt19937 keys(7);
    int found = 0;
    start = Stopwatch();
    for (int i = 0; i < lookups; ++i) {
        if (t.locate("CLIENT;POS", {std::int64_t(keys() % 2000), std::int64_t(keys() % 500)}))
            ++found;
    }
    s = seconds(start);
    std::printf("locate by index:               %10.0f locates/s, %.2f us each (%d found of %d)\n",
                lookups / s, s * 1e6 / lookups, found, lookups);

    t.setIndexName("");
    start = Stopwatch();
    t.setFilter("CLIENT < 500 AND AMOUNT > 50 OR CITY = 'Moscow'");
    t.setFiltered(true);
    s = seconds(start);
    std::printf("filter, three terms:           %10.0f rows/s  (%d of %d rows kept, %.3f s)\n",
                rows / s, t.recordCount(), rows, s);
    t.setFiltered(false);

    t.addIndex({"BY_CLIENT", "CLIENT"});
    t.setIndexName("BY_CLIENT");
    auto& perClient = t.addAggregate({"S", data::AggregateKind::Sum, "AMOUNT", "BY_CLIENT", 1});
    double total = 0;
    start = Stopwatch();
    t.disableControls();
    for (t.first(); !t.eof(); t.next()) total += perClient.value().toDouble();
    t.enableControls();
    s = seconds(start);
    std::printf("walk with a group aggregate:   %10.0f rows/s  (%.3f s, checksum %.0f)\n", rows / s,
                s, total);
    return 0;
}
