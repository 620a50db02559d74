// The archive reports module: one service, the archived-transaction reports window with its
// right to mail reports and its three reports.
#include "TPastledgerFrm.h"

#include "framework/ModuleContext.h"

namespace {

// Hands out the one description of the module. The local static is built on the first call and
// lives until the program ends, so the reference stays valid for its callers. The single entry
// under rights is the one the window answers with its single AddAccessProc call.
framework::ModuleContext& pastledgerModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {
            {.guid = pastledger::kServiceGuid,
             .name = {"Отчеты по архивным транзакциям (ОЦ)", "Archived transaction reports (OC)"},
             .description = {"Отчеты по архивным транзакциям (ОЦ)",
                             "Archived transaction reports (OC)"},
             .iconName = "ICON1",
             .rights = {{"Рассылка отчетов по e-mail", "Mailing reports"}},
             // In the order of the dispatcher; every one covers the period.
             .reports = {{"3973FDFE-6BC0-4EC8-B692-9647E6304B22",
                          {"Оборот по обслуживанию", "Service turnover"},
                          {"Оборот по обслуживанию", "Service turnover"},
                          {},
                          true},
                         {"69599AB9-7A99-40FB-957D-AC06A7FE6DD9",
                          {"Оборот по картам", "Card turnover"},
                          {"Оборот по картам", "Card turnover"},
                          {},
                          true},
                         {"1D2A0AF1-ABAD-479D-BBD0-338848669DAA",
                          {"Итог по клиентам", "Client totals"},
                          {"Итог по клиентам", "Client totals"},
                          {},
                          true}},
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 // Runs when the service is asked for, so building the module's description
                 // creates no window. The template argument ties this service to its window class.
                 return framework::TMainBaseForm::CreateService<pastledger::TPastledgerFrm>(a);
             }},
        },
        {"Архив", "Archive"});
    return module;
}

}  // namespace

// Takes the function and not the object, which leaves the building of the description to the first
// call.
TESS_SERVICE_MODULE(pastledgerModule)
