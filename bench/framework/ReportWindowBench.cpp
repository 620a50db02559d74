// What opening a report module's window costs: the window of a module with 60 reports, each
// with a parameter page, its list of clients with marks, the rights of each report asked of
// the server, shown once. Made afresh for the demo database (the small seed).
//
//   bench/bench_framework

#include "framework/MarkedList.h"
#include "framework/QueryDataSet.h"
#include "framework/TDecoratedMainBaseForm_1.h"

#include "support/ClosedBeforeExit.h"
#include "support/DemoDatabase.h"

#include "textbank/NamedText.h"

#include "core/MessageService.h"
#include "db/Session.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using benchdb::kSchema;
// Sizes both the report table and the parameter pages, so the two stay equal in number.
constexpr int kReports = 60;
constexpr textbank::NamedText kName{"rstrBenchClient", textbank::TextKind::Application, "",
                                    "Клиент", "Client"};

db::Session& session() {
    static db::Session s;
    // The initialiser of a local static runs once, so later calls reuse the same database and
    // session. The comma operator drops the result of the call and yields true for the flag.
    static const bool made =
        (benchdb::makeDemoDatabase(benchsupport::closedBeforeExit(s), "framework"), true);
    (void)made;
    return s;
}

// The module's report table: 60 reports with their GUIDs, names and descriptions.
const std::vector<TReportRec>& reportTable() {
    // Owns the characters that the rows of the table point to, so it must live as long as the
    // table and stay unchanged once the rows are filled.
    static std::vector<std::string> texts;
    static std::vector<TReportRec> table;
    if (table.empty()) {
        texts.reserve(kReports * 3);
        for (int i = 0; i < kReports; ++i) {
            char guid[40];
            // The number is padded to twelve digits: 7 gives
            // {B0000000-0000-4000-8000-000000000007}, 38 characters and the terminator, which fit
            // in 40.
            std::snprintf(guid, sizeof guid, "{B0000000-0000-4000-8000-%012d}", i);
            texts.push_back(guid);
            texts.push_back("Отчет по клиентам " + std::to_string(i + 1));
            texts.push_back("Описание отчета по клиентам " + std::to_string(i + 1));
        }
        // Pointers are taken only after the last text is stored, since a growing vector would move
        // its strings. Each report has three texts in a row: report 2 uses entries 6, 7 and 8.
        for (int i = 0; i < kReports; ++i)
            table.push_back({texts[std::size_t(3 * i)].c_str(),
                             texts[std::size_t(3 * i + 1)].c_str(),
                             texts[std::size_t(3 * i + 2)].c_str()});
        // The table is handed on as a bare pointer without a count, so this null row marks its
        // end.
        table.push_back({nullptr, nullptr, nullptr});
    }
    return table;
}

class SixtyReports : public framework::TDecoratedMainBaseForm_1 {
public:
    explicit SixtyReports(const framework::FormArgs& a)
        : TDecoratedMainBaseForm_1(a),
          list_(*this, *OraQuery1(),
                {.from = "&SHEMA.V_CLIENTS V",
                 .columns = {{"NAME", &kName}},
                 .orderBy = "NAME",
                 .marked = true}) {
        setObjectName("SixtyReports");
        listLayout()->addWidget(list_.grid(), 1);
        // Page 0 uses the box the form already has; the other 59 are added as Page1 to Page59.
        for (int page = 0; page < kReports; ++page) {
            QGroupBox* box =
                page == 0 ? GetItemBox(0) : AddParamPage(QStringLiteral("Page%1").arg(page));
            auto* layout = new QVBoxLayout(box);
            layout->addWidget(new QLabel(QStringLiteral("Заголовок отчета"), box));
            layout->addWidget(new QLineEdit(box));
        }
    }

protected:
    void FormCreate() override {
        TDecoratedMainBaseForm_1::FormCreate();
        FillReportList(reportTable().data(), true);
    }
    void AfterCreateForm() override {
        TDecoratedMainBaseForm_1::AfterCreateForm();
        list_.open();
    }

private:
    framework::MarkedList list_;
};

void OpenWindowWith60Reports(benchmark::State& state) {
    // Fetched before the loop, so that making the demo database is not timed.
    db::Session& s = session();
    core::MessageService::install(std::make_shared<core::RecordingMessageService>());
    int listed = 0;
    for (auto _ : state) {
        auto* window = framework::TComBaseForm::create<SixtyReports>(
            framework::FormArgs{nullptr, "", &s, kSchema});
        window->show();
        // Handles the events that showing the window has queued, so their cost falls within the
        // iteration.
        QApplication::processEvents();
        listed = window->ReportCount();
        // The deletion is inside the timed loop too, so the figure covers closing as well as
        // opening.
        delete window;
    }
    state.counters["reports"] = listed;
}
BENCHMARK(OpenWindowWith60Reports)->Unit(benchmark::kMillisecond);

}  // namespace
