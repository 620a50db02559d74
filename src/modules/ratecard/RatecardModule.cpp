// The client price tariffs module: one service, the tariffs window, with two rights (add
// tariffs; change tariffs, their periods and details) and no reports.
#include "TfmTarifPrice.h"

#include "framework/ModuleContext.h"

namespace {

framework::ModuleContext& ratecardModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {{.guid = "{B462E333-3045-41F4-9427-B00E9555FD7C}",
          .name = {"Тарифы цен клиентов (ОЦ)", "Client price tariffs (OC)"},
          .description = {"Тарифы цен клиентов (ОЦ)", "Client price tariffs (OC)"},
          .iconName = "TARIFPRICEICO",
          .rights = {{"Добавление тарифа", "Adding tariffs"},
                     {"Изменение тарифа", "Changing tariffs"}},
          .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
              return framework::TMainBaseForm::CreateService<ratecard::TfmTarifPrice>(a);
          }}},
        {"Тарифы", "Tariffs"});
    return module;
}

}  // namespace

TESS_SERVICE_MODULE(ratecardModule)
