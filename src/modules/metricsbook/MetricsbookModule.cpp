// The statistical reports module: one service, the statistical reports window with its
// twenty-eight reports.

#include "StatCatalogue.h"
#include "TStatInfo_OC.h"

#include "framework/ModuleContext.h"

namespace {

// The module is a function-local static: it is built, with its report list, on the first call, and
// later calls return the same object.
framework::ModuleContext& metricsbookModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {
            {.guid = metricsbook::kServiceGuid,
             .name = {"Статистические отчеты", "Statistical reports"},
             .description = {"Статистические отчеты", "Statistical reports"},
             .iconName = "ICON1",
             .reports = metricsbook::declaredStatReports(),
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 // Runs for each requested service, so the window is created from that request's
                 // arguments and not when the module is built.
                 return framework::TMainBaseForm::CreateService<metricsbook::TStatInfo_OC>(a);
             }},
        },
        {"Отчеты", "Reports"});
    return module;
}

}  // namespace

TESS_SERVICE_MODULE(metricsbookModule)
