// A list of the points of sale whose marked rows make a spreadsheet report: a whole service
// module written with the module kit, and the kit's own test.
#include "framework/ListWindow.h"

#include "reportengine/TEXLReport.h"

#include "textbank/ComLanguages.h"

namespace {

using textbank::NamedText;
using textbank::TextKind;
constexpr NamedText rstrOutlets{"rstrOutlets", TextKind::Application, "", "Точки обслуживания",
                                "Points of sale"};
constexpr NamedText rstrOutletName{"rstrOutletName", TextKind::Application, "", "Наименование",
                                   "Name"};
constexpr NamedText rstrOutletAddress{"rstrOutletAddress", TextKind::Application, "", "Адрес",
                                      "Address"};
constexpr NamedText rstrOutletIssuer{"rstrOutletIssuer", TextKind::Application, "", "Эмитент",
                                     "Issuer"};
constexpr NamedText rstrMarkedOutlets{"rstrMarkedOutlets", TextKind::Application, "",
                                      "Отмеченные точки", "Marked points of sale"};
// This one id is given both to the window's button and to the report entry in outletModule, so the
// button and the launcher's report command reach the same handler. Change it in one place only and
// the two no longer match.
constexpr const char* kMarkedReport = "5D2C8B1E-7A3F-4E60-9B14-C0FFEE0A0B01";

class OutletsForm : public framework::ListWindow {
public:
    // The list is ordered by NAME and carries marks, which markedReport reads back later. The
    // marking and report buttons are added once the base class has built the window.
    explicit OutletsForm(const framework::FormArgs& args)
        : ListWindow(args, QSize(640, 400),
                     {.from = "&SHEMA.V_POS V",
                      .columns = {{"NAME", &rstrOutletName},
                                  {"ADDRESS", &rstrOutletAddress},
                                  {"EMITENT_NAME", &rstrOutletIssuer}},
                      .orderBy = "NAME",
                      .marked = true,
                      .hint = &rstrOutlets}) {
        setObjectName("OutletsForm");
        addMarkingButtons();
        addReportButton("ReportBtn", rstrMarkedOutlets, kMarkedReport);
    }

    // Fills the Outletlist.xls template from the marked rows alone, in the list's order. With the
    // first and third rows marked, the title lands in A1, their names in A3 and A4, and A5 stays
    // empty.
    void markedReport(framework::ReportRequest& request) {
        // Owns the data set for the whole method. The report gets only a raw pointer to it, so it
        // is declared before the report and outlives it.
        auto rows = list().markedRows();
        reportengine::TEXLReport report;
        report.TemplateFolder = request.templateFolder;
        report.SetTemplate("Outletlist.xls");
        report.DataSet = rows.get();
        report.Dictionary().SetValue("Title", textbank::text(rstrMarkedOutlets));
        report.Show(request.fileName);
        // Passes on the file name the report itself holds after Show, rather than assuming it
        // equals the requested one.
        request.wrote(report.ReportFile());
    }
};

// The context is built on the first call and every later call returns the same object.
framework::ModuleContext& outletModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {{.guid = "5D2C8B1E-7A3F-4E60-9B14-C0FFEE0A0B00",
          .name = {"Точки обслуживания", "Points of sale"},
          .reports = {{kMarkedReport,
                       {"Отмеченные точки", "Marked points of sale"},
                       {},
                       framework::reportOf(&OutletsForm::markedReport)}},
          .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
              return framework::TMainBaseForm::CreateService<OutletsForm>(a);
          }}});
    return module;
}

}  // namespace

TESS_SERVICE_MODULE(outletModule)
