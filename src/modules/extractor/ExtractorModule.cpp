// The data export module: one service, the export window, without rights of its own, and the
// nineteen export kinds of its catalogue.
#include "Catalogue.h"
#include "TfrmMainExportData.h"

#include "framework/ModuleContext.h"

namespace {

framework::ModuleContext& extractorModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {
            {.guid = extractor::kServiceGuid,
             .name = {"Экспорт данных", "Data export"},
             .description = {"Экспорт данных", "Data export"},
             .iconName = "ICON1",
             .reports = extractor::catalogueReports(),
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 return framework::TMainBaseForm::CreateService<extractor::TfrmMainExportData>(a);
             }},
        },
        {"Экспорт данных", "Data export"});
    return module;
}

}  // namespace

TESS_SERVICE_MODULE(extractorModule)
