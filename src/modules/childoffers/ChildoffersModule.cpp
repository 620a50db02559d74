// The sub-services module: one service, the sub-services of services 9 and 10 and the loading
// of their goods-check transactions.
#include "TFrmChildoffers.h"

#include "framework/ModuleContext.h"

namespace {

// The context is a function-local static: it is built on the first call and the returned reference
// stays valid afterwards. Later calls fill subServices again, but the static no longer takes it.
framework::ModuleContext& childoffersModule() {
    auto subServices = framework::namedService("C5C5DEF2-2BEF-40C0-A95F-E10BD44B19E5",
                                               {"Подуслуги", "Sub-services"}, "ICON1");
    subServices.description = {"Загрузка транзакций подуслуг", "Loading sub-service transactions"};
    // The order lines up with the numbers TFrmChildoffers passes to CheckRight: 1 for changing
    // sub-services, 2 for loading and resetting.
    subServices.rights = {{"Добавление/Изменение подуслуг", "Adding and changing sub-services"},
                          {"Загрузка/Сброс транзакций", "Loading and resetting transactions"}};
    subServices.create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
        return framework::TMainBaseForm::CreateService<childoffers::TFrmChildoffers>(a);
    };
    static framework::ModuleContext module(TESS_MODULE_NAME, TESS_MODULE_VERSION, {subServices},
                                           {"Сервисное обслуживание", "Service maintenance"});
    return module;
}

}  // namespace

TESS_SERVICE_MODULE(childoffersModule)
