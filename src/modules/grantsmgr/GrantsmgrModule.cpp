// The additional access rights module: one service, the rights window, with two rights (switch
// a right's activity, edit a right's contents) and no reports.
#include "TfmAccessRightsMain.h"

#include "framework/ModuleContext.h"

namespace {

framework::ModuleContext& grantsmgrModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {{.guid = "{E6D03BA6-47DA-4B6A-B12A-3AB9123D8FD2}",
          .name = {"Дополнительные права доступа", "Additional access rights"},
          .description = {"Дополнительные права доступа", "Additional access rights"},
          .iconName = "ICO_ACCRIGHTS",
          .rights = {{"Изменение активности доступов", "Switching the rights' activity"},
                     {"Изменение наполнения доступов", "Editing the rights' contents"}},
          .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
              return framework::TMainBaseForm::CreateService<grantsmgr::TfmAccessRightsMain>(a);
          }}},
        {"Персонал и доступ", "Staff and access"});
    return module;
}

}  // namespace

TESS_SERVICE_MODULE(grantsmgrModule)
