// The client categories module: one service, the categories window, with four rights
// (settings and adding categories; changing categories and their clients; deleting; the
// schedule run) and no reports.
#include "TfmCategoryMain.h"

#include "framework/ModuleContext.h"

namespace {

framework::ModuleContext& tieringModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {{.guid = "922FDB42-9E5C-4E13-A18D-6185ED2C60EF",
          .name = {"Категории клиентов", "Client categories"},
          .description = {"Категории клиентов", "Client categories"},
          .iconName = "ICON1",
          .rights = {{"Настройки", "Settings"},
                     {"Изменение данных и состава категорий", "Changing categories and clients"},
                     {"Удаление данных", "Deleting data"},
                     {"Регламент", "Schedule run"}},
          .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
              return framework::TMainBaseForm::CreateService<tiering::TfmCategoryMain>(a);
          }}},
        {"Категории", "Categories"});
    return module;
}

}  // namespace

TESS_SERVICE_MODULE(tieringModule)
