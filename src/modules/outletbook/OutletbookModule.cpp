// The point-of-sale reports module: one service, the point-of-sale reports window, with its nine
// rights and the 34 reports of its catalogue.
#include "OutletCatalogue.h"
#include "TRepPosFrm.h"

#include "framework/ModuleContext.h"

namespace {

// Builds the module's description on the first call, fetching the report catalogue as it does so,
// and returns the same object on every later call.
framework::ModuleContext& outletModule() {
    // The named fields of the service must stay in the order in which their struct declares them,
    // or the code does not compile.
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {
            {.guid = outletbook::kServiceGuid,
             .name = {"Отчеты по точкам обслуживания", "Point-of-sale reports"},
             .description = {"Отчеты по точкам обслуживания", "Point-of-sale reports"},
             .iconName = "ICON1",
             .rights = {{"Добавление Группы ТО", "Adding a point-of-sale group"},
                        {"Редактирование Группы ТО", "Editing a point-of-sale group"},
                        {"Удаление группы ТО", "Deleting a point-of-sale group"},
                        {"Добавление ТО в группу", "Adding points of sale to a group"},
                        {"Удаление ТО из группы", "Removing points of sale from a group"},
                        {"Отмена НДС услуги на ТО",
                         "Cancelling a service's VAT at a point of sale"},
                        {"Рассылка отчетов по e-mail", "Mailing reports"},
                        {"Редактирование эл.адреса", "Editing e-mail addresses"},
                        {"Смена признака \"Альтер. ед. изм.\"", "Switching \"Alt. unit\""}},
             .reports = outletbook::catalogueReports(),
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 // Captures nothing and only passes the arguments on; the template argument is
                 // what ties this service to its window class.
                 return framework::TMainBaseForm::CreateService<outletbook::TRepPosFrm>(a);
             }},
        },
        {"Отчеты по точкам обслуживания", "Point-of-sale reports"});
    return module;
}

}  // namespace

// Takes the function's name, not its result. That function is in the unnamed namespace, so this
// line has to stay in this source file.
TESS_SERVICE_MODULE(outletModule)
