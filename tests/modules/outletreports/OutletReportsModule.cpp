// Points of sale with marks and a filter, and one report of the marked points grouped by issuer
// with totals, from its button and from the report page: the kit's report-window example.
#include "framework/ReportWindow.h"

#include "reportengine/SheetReport.h"

#include "textbank/ComLanguages.h"
#include "textbank/PickerResources.h"

namespace {

constexpr auto rstrByIssuer = textbank::appText("rstrByIssuer", "По эмитентам", "By issuer");
// Shared by the button's description and the report entry below; the two must stay equal for the
// button to start this report.
constexpr const char* kByIssuer = "5D2C8B1E-7A3F-4E60-9B14-C0FFEE0A0B11";

class OutletReports : public framework::ReportWindow {
public:
    // The filter's first two choices use one condition and differ only in the bound OWN value, 1
    // for own points and 0 for the others. The third has no condition, and chosen = 2 counts from
    // zero, so the window opens on all points.
    explicit OutletReports(const framework::FormArgs& args)
        : ReportWindow(
              args, {900, 560},
              {.from = "&SHEMA.V_POS V",
               .columns = {{"NAME", &textbank::rstrColGroupTitle},
                           {"ADDRESS", &textbank::rstrColAddress},
                           {"EMITENT_NAME", &textbank::rstrColIssuer}},
               .hidden = {"ID_POS"},
               .orderBy = "NAME",
               .marked = true,
               .hint = &textbank::rstrPointsOfSale,
               .buttons = {{"ReportBtn", &rstrByIssuer, {}, kByIssuer}},
               .markingButtons = true,
               .filters = {
                   {.name = "OwnFilter",
                    .caption = &textbank::rstrColIssuer,
                    .choices = {{&textbank::rstrOwnPos, "V.MYEMITENT = :OWN", {{"OWN", 1}}},
                                {&textbank::rstrForeignPos, "V.MYEMITENT = :OWN", {{"OWN", 0}}},
                                {&textbank::rstrAllPos}},
                    .chosen = 2}}}) {
        setObjectName("OutletReports");
    }
};

// The report needs no method in the window: sheetReport makes it from the workbook and the
// grouping column. Groups follow the issuer, not the list's NAME order. With АЗС №1 of Тессарон
// and АЗС №6 of Сосед marked, Сосед comes first, each group counts 1, and the grand total is
// SUM(C5,C8) = 2.
framework::ModuleContext& outletReportsModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {{.guid = "5D2C8B1E-7A3F-4E60-9B14-C0FFEE0A0B10",
          .name = {"Отчеты по точкам", "Point of sale reports"},
          .reports = {{kByIssuer,
                       {"Точки по эмитентам", "Points of sale by issuer"},
                       {},
                       reportengine::sheetReport(
                           {.workbook = "Outletreports.xls", .groupBy = {"EMITENT_NAME"}})}},
          .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
              return framework::TMainBaseForm::CreateService<OutletReports>(a);
          }}});
    return module;
}

}  // namespace

TESS_SERVICE_MODULE(outletReportsModule)
