// A banded listing of about 100 pages prepared and written to PDF as the preview's export writes
// it, against Qt's own QPdfWriter drawing the same prepared pages; and the peak memory of a
// process that prepares a listing of 10,000 pages.
#include "ListingFixture.h"
#include "support/ChildRun.h"

#include "data/MemTable.h"
#include "pageglance/JpegEncoder.h"
#include "pageglance/TExportQR.h"
#include "pageglance/TPrintPDF.h"
#include "pages/PageRenderer.h"

#include <QApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fuel sales of one client per group, the amounts in kopecks made roubles.
void fillSales(data::MemTable& t, int rows) {
    t.addFieldDef({"CLIENT", data::FieldType::String, 40});
    t.addFieldDef({"CARD", data::FieldType::String, 20});
    t.addFieldDef({"AMOUNT", data::FieldType::Float});
    t.open();
    t.beginLoad(rows);
    for (int i = 0; i < rows; ++i) {
        const core::Variant row[] = {core::Variant("ООО Клиент " + std::to_string(i / 250)),
                                     core::Variant("7005" + std::to_string(10'000'000 + i)),
                                     core::Variant(double(i % 100'000) / 100.0)};
        t.loadRecord(row);
    }
    t.endLoad();
}

void describe(pages::BandedReport& r) {
    pagestest::describeListing(r, "Продажи по картам",
                               {{"CARD", "Карта", 0, 600},
                                {"CLIENT", "Клиент", 650, 800},
                                {"AMOUNT", "Сумма", 1500, 400, true}},
                               "CLIENT", "AMOUNT", 1500, 400);
}

// Rows that make at least `pages` pages of the listing (1% more), measured on a sample once.
int rowsFor(int pages) {
    static const double rowsPerPage = [] {
        constexpr int kSample = 20'000;
        data::MemTable t;
        fillSales(t, kSample);
        pages::BandedReport r(t);
        describe(r);
        r.prepare();
        return double(kSample) / r.printer()->pageCount();
    }();
    return int(pages * rowsPerPage * 1.01);
}

data::MemTable& hundredPages() {
    static data::MemTable* table = [] {
        auto* t = new data::MemTable;
        fillSales(*t, rowsFor(100));
        return t;
    }();
    return *table;
}

const std::string& outputFolder() {
    static QTemporaryDir dir;
    static const std::string path = dir.path().toStdString();
    return path;
}

void Prepare(benchmark::State& state) {
    data::MemTable& t = hundredPages();
    for (auto _ : state) {
        pages::BandedReport r(t);
        describe(r);
        r.prepare();
        benchmark::DoNotOptimize(r.printer()->pageCount());
    }
}

void PrepareAndExportPdf(benchmark::State& state) {
    data::MemTable& t = hundredPages();
    int pages = 0;
    for (auto _ : state) {
        pages::BandedReport r(t);
        describe(r);
        r.prepare();
        pageglance::TExportQR exporter;
        exporter.Report = &r;
        if (!exporter.ExportToPDF(outputFolder() + "/listing", false))
            state.SkipWithError("the export failed");
        pages = r.printer()->pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["file_MB"] =
        double(std::filesystem::file_size(outputFolder() + "/listing.pdf")) / 1e6;
}

void QPdfWriterDrawsTheSamePages(benchmark::State& state) {
    data::MemTable& t = hundredPages();
    pages::BandedReport r(t);
    describe(r);
    r.prepare();
    const pages::PreparedReport& prepared = *r.printer();
    constexpr int kDpi = 300;
    for (auto _ : state) {
        QPdfWriter writer(QString::fromStdString(outputFolder() + "/qt.pdf"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(kDpi);
        QPainter painter(&writer);
        for (int i = 0; i < prepared.pageCount(); ++i) {
            if (i > 0) writer.newPage();
            pages::drawPage(painter, prepared, i, kDpi / 254.0);
        }
    }
    state.counters["pages"] = prepared.pageCount();
}

// The stages of one page picture of the picture exports, one page at a time on one thread.
const pages::PreparedReport& preparedHundredPages() {
    static pages::BandedReport* report = [] {
        auto* r = new pages::BandedReport(hundredPages());
        describe(*r);
        r->prepare();
        return r;
    }();
    return *report->printer();
}

void DrawPagePicture(benchmark::State& state) {
    const pages::PreparedReport& prepared = preparedHundredPages();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pages::pageImage(prepared, i++ % prepared.pageCount()));
}

void ReducePagePictureTo8Bit(benchmark::State& state) {
    const QImage page = pages::pageImage(preparedHundredPages(), 1);
    for (auto _ : state) benchmark::DoNotOptimize(pageglance::reduceTo8Bit(page));
}

// Ten different pages in turn: the encoder keeps the blocks it has coded on its thread, and an
// export's thread encodes page after page, not one page again.
void EncodePagePictureAsJpeg(benchmark::State& state) {
    std::vector<QImage> pictures;
    for (int i = 1; i <= 10; ++i) pictures.push_back(pages::pageImage(preparedHundredPages(), i));
    std::size_t size = 0, i = 0;
    for (auto _ : state) size = pageglance::encodeJpeg(pictures[i++ % pictures.size()]).size();
    state.counters["jpeg_kB"] = double(size) / 1e3;
}

BENCHMARK(DrawPagePicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReducePagePictureTo8Bit)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncodePagePictureAsJpeg)->Unit(benchmark::kMicrosecond);

BENCHMARK(Prepare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PrepareAndExportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QPdfWriterDrawsTheSamePages)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kManyPages = 10'000;

// The child's work: prepare the big listing and say how many pages it made.
int prepareManyPages() {
    data::MemTable t;
    fillSales(t, rowsFor(kManyPages));
    pages::BandedReport r(t);
    describe(r);
    r.prepare();
    const int made = r.printer()->pageCount();
    if (made < kManyPages) std::fprintf(stderr, "only %d pages\n", made);
    return made >= kManyPages ? 0 : 1;
}

// The whole process's peak, its QApplication and the listing's rows included.
void PrepareManyPagesInAProcessOfItsOwn(benchmark::State& state) {
    benchsupport::ChildResult r;
    for (auto _ : state) r = benchsupport::runProgram({"/proc/self/exe", "--prepare-many-pages"});
    if (!r.ok) state.SkipWithError("the child failed or made too few pages");
    state.counters["pages"] = kManyPages;
    state.counters["peak_MB"] = r.peakMb;
}

BENCHMARK(PrepareManyPagesInAProcessOfItsOwn)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--prepare-many-pages") == 0) return prepareManyPages();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
