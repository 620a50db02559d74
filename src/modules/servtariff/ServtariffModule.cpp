// The service-fee tariffs module: the tariffs service and the clients service, with their
// rights and report tables.
#include "ServtariffWindows.h"
#include "TfmTariff.h"

#include "framework/ModuleContext.h"

namespace {

// The static inside is built on the first call, and later calls return that same object. The two
// descriptions above it are put together again on each call, but only the first set reaches the
// module.
framework::ModuleContext& servtariffModule() {
    auto tariffs = framework::namedService(
        servtariff::kTariffsService,
        {"Тарифы сервисного обслуживания", "Service maintenance tariffs"}, "TARIFF");
    // An entry holds only its Russian and English captions, so a right can be told apart by
    // nothing but its caption or its place in the list. Look at the code that asks for a right
    // before reordering or rewording.
    tariffs.rights = {{"Создание тарифа", "Creating a tariff"},
                      {"Редактирование тарифа", "Editing a tariff"},
                      {"Создание услуг", "Creating services"},
                      {"Редактирование услуг", "Editing services"},
                      {"Удаление услуг", "Deleting services"},
                      {"Прикрепление/Открепление услуг", "Attaching and detaching services"},
                      {"Прикрепление/Открепление клиентов", "Attaching and detaching clients"},
                      {"Создание/удаление СФ", "Creating and deleting invoices"}};
    // The two write-off tables set the last member to true, while the tariff's state and its
    // attached clients, which are read without a period, leave it at its default.
    tariffs.reports = {
        {"1AAED613-7EB5-4815-B526-F71C5B4E1934", "Состояние тарифа", "Состояние тарифа"},
        {"4752136A-6254-46DA-8E39-F384AF316926", "Закрепленные клиенты", "Закрепленные клиенты"},
        {"6D722B81-BBB8-4453-A6C3-4EBD642732E1",
         "Списания за СО",
         "Списания за сервисное обслуживание",
         {},
         true},
        {"EC6B2AF7-A392-4F8D-AE67-7A5A352F8C47",
         "Отмененные списания за СО",
         "Отмененные списания за сервисное обслуживание",
         {},
         true}};
    // Captures nothing, so the module can call it long after this function's locals are gone.
    tariffs.create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
        return framework::TMainBaseForm::CreateService<servtariff::TfmTariff>(a);
    };
    auto clients = framework::namedService(
        servtariff::kClientsService,
        {"Клиенты сервисного обслуживания", "Service maintenance clients"}, "CLIENT");
    clients.rights = {{"Проведение компенсации", "Running write-offs"},
                      {"Создание/удаление СФ", "Creating and deleting invoices"}};
    clients.reports = {{"72E62CB2-B739-44B4-BF76-D04D8DEFF8B3",
                        "Списания за СО",
                        "Списания за сервисное обслуживание",
                        {},
                        true},
                       {"E240D2FA-16AC-433F-B19A-D4C83D1909B9",
                        "Отмененные списания за СО",
                        "Отмененные списания за сервисное обслуживание",
                        {},
                        true},
                       {"8821DE4A-11E3-4894-9E4A-AC0816E97A97",
                        "Непроведенные списания за СО",
                        "Непроведенные списания за сервисное обслуживание",
                        {},
                        true}};
    clients.create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
        return framework::TMainBaseForm::CreateService<servtariff::TfmClient>(a);
    };
    // Both descriptions must be complete before this line, because the initialiser runs only once
    // and a change made further down would not be picked up.
    static framework::ModuleContext module(TESS_MODULE_NAME, TESS_MODULE_VERSION,
                                           {tariffs, clients},
                                           {"Сервисное обслуживание", "Service maintenance"});
    return module;
}

}  // namespace

// The macro is given the function, not an object, so the module comes into being with the first
// call.
TESS_SERVICE_MODULE(servtariffModule)
