// The issuer module: one service, the issuer reports window, with its five rights and the
// thirteen reports of its catalogue.
#include "IssuerCatalogue.h"
#include "TEmitentFrm.h"

#include "framework/ModuleContext.h"

namespace {

// The module object is built on the first call and the same one is returned ever after, so the
// report table is read from the catalogue once. The five rights must keep the order of the Right
// enum, which counts from 1: adding a group is kRightAddGroup, removing issuers is
// kRightRemoveIssuers, the fifth.
framework::ModuleContext& issuerModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {
            {.guid = issuerbook::kServiceGuid,
             .name = {"Отчеты по эмитентам (ОЦ)", "Issuer reports (OC)"},
             .description = {"Отчеты по эмитентам (ОЦ)", "Issuer reports (OC)"},
             .iconName = "ICON1",
             .rights = {{"Добавление Группы Эмитентов", "Adding an issuer group"},
                        {"Редактирование Группы Эмитентов", "Editing an issuer group"},
                        {"Удаление группы Эмитентов", "Deleting an issuer group"},
                        {"Добавление Эмитентов в группу", "Adding issuers to a group"},
                        {"Удаление Эмитентов из группы", "Removing issuers from a group"}},
             .reports = issuerbook::catalogueReports(),
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 // The lambda's stated return type hands the window out as the framework's
                 // interface, so callers needn't know TEmitentFrm.
                 return framework::TMainBaseForm::CreateService<issuerbook::TEmitentFrm>(a);
             }},
        },
        {"Отчеты по эмитентам", "Issuer reports"});
    return module;
}

}  // namespace

TESS_SERVICE_MODULE(issuerModule)
