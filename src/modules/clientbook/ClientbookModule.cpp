// The client reports module: one service, the client reports window, with its two rights and its
// catalogue of 65 reports.
#include "Catalogue.h"
#include "TAmountFrm.h"

#include "framework/ModuleContext.h"

namespace {

// The context is a local static, built on the first call and kept until the program ends. The
// reference therefore stays good, and catalogueReports() is called here only once, so later
// changes to its result would not show.
framework::ModuleContext& clientbookModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {
            {.guid = clientbook::kServiceGuid,
             .name = {"Клиентские отчеты", "Client reports"},
             .description = {"Клиентские отчеты", "Client reports"},
             .iconName = "ICON1",
             .rights = {{"Рассылка отчетов по e-mail", "Mailing reports"},
                        {"Определение дополнительных параметров", "Additional parameters"}},
             .reports = clientbook::catalogueReports(),
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 // The lambda captures nothing, so whatever the window needs from its caller has
                 // to come through the arguments.
                 return framework::TMainBaseForm::CreateService<clientbook::TAmountFrm>(a);
             }},
        },
        {"Отчеты по клиентам", "Client reports"});
    return module;
}

}  // namespace

TESS_SERVICE_MODULE(clientbookModule)
