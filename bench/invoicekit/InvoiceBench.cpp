// One document of the library over a month's preview: 2,000 clients with 30 lines each filled
// into the document's datasets, built and its workbook saved; and the register of consignment
// notes over a year of 10,000 stored invoices of 20 lines, each loaded and built, then the
// register saved. Peak memory (MB) and the machine load are printed beside the time.
//
//   bench/bench_invoicekit

#include "support/ChildRun.h"

#include "invoicekit/TBaseZIV_EXL_Rep.h"
#include "invoicekit/documents/TInvoiceList_EXL.h"

#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "data/MemTable.h"
#include "framework/TQMVBaseDM.h"
#include "host/RecordingDesktopService.h"
#include "sheet/FormulaLocal.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Together 60,000 lines: the count that the build is checked against and that the lines counter
// shows.
constexpr int kClients = 2000;
// Sets both the size of each client's block of lines and, through the line index, the spread of
// amounts: 30 lines give 10 to 39.
constexpr int kLinesPerClient = 30;

// An engine document laid out on the benchmark's own sheet, one row per transaction line.
class BenchDocument : public invoicekit::TBaseZIV_EXL_Rep {
public:
    // Only the names of the template and its sheet are given here; the folder follows in
    // InitDataModule. The progress display is switched off so that drawing it is no part of the
    // measured time.
    explicit BenchDocument(QObject* owner) : TBaseZIV_EXL_Rep(owner) {
        setObjectName("BenchDocument");
        report().SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
        report().Options.set(reportengine::TEXLReportOption::ShowProgress, false);
        report().SetTemplate("InvoiceBench.xls");
        report().TemplSheet = "InvoiceBench";
    }
    // The base class goes first, then the folder, then ApplyTemplate, which takes no argument and
    // so depends on the template name and folder already set on the document.
    void InitDataModule() override {
        TBaseZIV_EXL_Rep::InitDataModule();
        SetTemplateFolder(TESS_BIN_DIR);
        ApplyTemplate();
    }
    int GetVersion() override { return 21; }
    std::string SetPriceCell() override { return "D3"; }
    void SetupBands(bool) override {}
};

// Writes each client row just before its lines. Both rows begin with the client number c, which is
// what ties a line to its client, so the two must stay equal.
void fill(invoicekit::TBaseZIV_EXL_Rep& doc) {
    data::MemTable& clients = *doc.GetClientDS();
    data::MemTable& lines = *doc.GetTrnDS();
    for (int c = 1; c <= kClients; ++c) {
        // The LL matters: 7700000000 does not fit a 32-bit int. Client 5 gets the number
        // 7700000005.
        clients.appendRecord({c, "Клиент " + std::to_string(c),
                              "Москва, ул. Новая, " + std::to_string(c),
                              std::to_string(7700000000LL + c)});
        for (int l = 0; l < kLinesPerClient; ++l) {
            const double amount = 10.0 + l;
            // Amounts rise by one a line while prices repeat every seven lines, from 45.5 to 51.5,
            // and services every eight, from 90 to 97, so neighbouring lines differ.
            const double price = 45.5 + (l % 7);
            // The price includes 20 percent tax, so the sum splits into sum / 1.2 without tax and
            // sum / 6 of tax. The first line has 10 * 45.5 = 455, that is about 379.17 and 75.83.
            lines.appendRecord({c, std::to_string(90 + l % 8), 0,
                                "Топливо АИ-" + std::to_string(90 + l % 8), "л", amount, price, 0.0,
                                amount * price, amount * price / 1.2, amount * price / 6.0, 20.0});
        }
    }
}

// The peak memory, the machine load and the lines beside the time; the stand-ins go.
void finish(benchmark::State& state, double lines) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, and as the highest value since the process started. When
    // both benchmarks run in one process, the second can therefore show no less than the first;
    // run one alone with the benchmark filter for a figure of its own.
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["load1"] = benchsupport::loadAverage();
    state.counters["lines"] = lines;
    // The desktop service is a local variable of the calling benchmark, so the global pointer to
    // it must be cleared before that function returns.
    host::DesktopService::setInstance(nullptr);
    core::MessageService::install(nullptr);
}

void BM_MonthPreview(benchmark::State& state) {
    core::MessageService::install(std::make_shared<core::RecordingMessageService>());
    host::RecordingDesktopService desktop;
    host::DesktopService::setInstance(&desktop);
    const auto folder = std::filesystem::path(TESS_BENCH_DIR) / "invoicekit";
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        auto* doc = framework::TQMVBaseDM::Create<BenchDocument>(nullptr);
        // The document is held through a raw pointer; this reference is given back by the Release
        // at the end of the pass.
        doc->AddRef();
        sFactParams params;
        params.FactNum = "1";
        params.Precision = 2;
        doc->SetFactParams(params);
        sFirmParams firm;
        firm.SellerName = "ООО «Тессарон»";
        doc->SetFirmParams(firm);
        fill(*doc);
        doc->Build();
        // SkipWithError marks the run as failed but does not leave the loop body, so the save and
        // the Release below still take place.
        if (doc->FDS()->recordCount() != kClients * kLinesPerClient)
            state.SkipWithError("the build did not make one printed row per line");
        std::string saved;
        if (!doc->Save((folder / "preview").c_str(), saved, false))
            state.SkipWithError("the workbook was not saved");
        doc->Release();
    }
    finish(state, double(kClients * kLinesPerClient));
}
// A single pass: the time is that of one document, not a mean over several.
BENCHMARK(BM_MonthPreview)->Unit(benchmark::kMillisecond)->Iterations(1);

// With 20 lines each this makes 200,000 lines, the count the finished register is checked against.
constexpr int kInvoices = 10000;
constexpr int kLinesPerInvoice = 20;

// The stored form of one invoice of a client: 20 lines of eight services.
TInvoicekitStream storedInvoice(int number) {
    // This document only turns rows into a stream: it is filled and exported, never built or
    // saved.
    auto* doc = framework::TQMVBaseDM::Create<invoicekit::TInvoiceList_EXL>(
        nullptr, invoicekit::ExportArgs{"2024", ""});
    doc->AddRef();
    // Spreads the invoices over 500 clients, 20 invoices each: invoice 1 goes to client 2, invoice
    // 500 to client 1.
    const int client = 1 + number % 500;
    doc->GetClientDS()->appendRecord({client, "Клиент " + std::to_string(client),
                                      "Москва, ул. Новая, " + std::to_string(client),
                                      std::to_string(7700000000LL + client)});
    for (int l = 0; l < kLinesPerInvoice; ++l) {
        const double amount = 10.0 + l;
        const double price = 45.5 + (l % 7);
        doc->GetTrnDS()->appendRecord(
            {client, std::to_string(90 + l % 8), 0, "Топливо АИ-" + std::to_string(90 + l % 8), "л",
             amount, price, 0.0, amount * price, amount * price / 1.2, amount * price / 6.0, 20.0});
    }
    sFactParams params;
    params.FactNum = std::to_string(number);
    params.InvoiceNum = std::to_string(number);
    // The day stays within 1 to 28, so it exists in every month, February included. Invoice 1 is
    // dated 2 February and invoice 12 is dated 13 January, so the invoices do not come in date
    // order.
    params.FactDate = core::DateTime::fromDate(2024, 1 + number % 12, 1 + number % 28);
    params.Precision = 2;
    doc->SetFactParams(params);
    TInvoicekitStream stream;
    // The export has to come before the Release, after which the document may no longer be used.
    doc->ExportToStream(stream);
    doc->Release();
    return stream;
}

void BM_RegisterOfYear(benchmark::State& state) {
    core::MessageService::install(std::make_shared<core::RecordingMessageService>());
    host::RecordingDesktopService desktop;
    host::DesktopService::setInstance(&desktop);
    const auto folder = std::filesystem::path(TESS_BENCH_DIR) / "invoicekit";
    std::filesystem::create_directories(folder);
    // The stored invoices as the caller reads them from the database, made before the clock.
    std::vector<TInvoicekitStream> stored;
    // Kept out of the timed loop, yet all 10,000 streams stay in memory during it and count
    // towards the peak.
    for (int i = 1; i <= kInvoices; ++i) stored.push_back(storedInvoice(i));
    for (auto _ : state) {
        // One document takes in the whole year: each stored invoice is loaded and built in turn on
        // the same object, and FillList runs once after the last.
        auto* doc = framework::TQMVBaseDM::Create<invoicekit::TInvoiceList_EXL>(
            nullptr, invoicekit::ExportArgs{"2024", "Бензин АИ-92"});
        doc->AddRef();
        doc->EXLReport()->SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
        doc->EXLReport()->Options.set(reportengine::TEXLReportOption::ShowProgress, false);
        doc->SetTemplateFolder(std::string(TESS_BIN_DIR) + "/ReportTemplates");
        doc->ApplyTemplate();
        for (const auto& invoice : stored) {
            doc->LoadFromStream(invoice);
            doc->Build();
        }
        doc->FillList();
        // Shows that the lines add up from invoice to invoice instead of each load replacing the
        // one before, which would leave 20.
        if (doc->Lines()->recordCount() != kInvoices * kLinesPerInvoice)
            state.SkipWithError("the register does not hold every invoice's lines");
        std::string saved;
        if (!doc->Save((folder / "register").c_str(), saved, false))
            state.SkipWithError("the register was not saved");
        doc->Release();
    }
    finish(state, double(kInvoices * kLinesPerInvoice));
}
BENCHMARK(BM_RegisterOfYear)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Runs both benchmarks in one process, in the order they are registered.
BENCHMARK_MAIN();
