// The settings module: one service, the operating centre's settings window, with three rights
// (the issuer's data, the common settings, the workstation's settings) and no reports.
#include "SettingsWindow.h"

#include "framework/ModuleContext.h"

namespace {

framework::ModuleContext& tuneupModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {{.guid = "11D700F2-0857-11D7-B484-008048B74763",
          .name = {"Настройки", "Settings"},
          .description = {"Настройки", "Settings"},
          .iconName = "ICON1",
          .rights = {{"Изменение настроек эмитента", "Changing the issuer's data"},
                     {"Изменение общих настроек", "Changing the common settings"},
                     {"Изменение локальных настроек", "Changing the local settings"}},
          .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
              return framework::TMainBaseForm::CreateService<tuneup::TFrmOC_Settings>(a);
          }}},
        {"Администрирование", "Administration"});
    return module;
}

}  // namespace

TESS_SERVICE_MODULE(tuneupModule)
