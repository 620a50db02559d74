// The staff-card module: one service, the staff-card reports window, with its five rights (card
// groups) and its one report, the hand-over act.
#include "TfrmStaffpass.h"

#include "framework/ModuleContext.h"

namespace {

// Describes the module to the framework: its names, its service with rights and report, and how
// the window is made. The texts come in pairs, Russian first, then English.
framework::ModuleContext& staffpassModule() {
    // Built at the first call and kept until the program ends, so every caller gets a reference to
    // the same object.
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {{.guid = staffpass::kServiceGuid,
          .name = {"Отчеты по картам персонала", "Staff card reports"},
          .description = {"Отчеты по картам персонала", "Staff card reports"},
          .iconName = "EMP_ICON",
          .rights = {{"Добавить группу карт", "Add a card group"},
                     {"Изменить группу карт", "Change a card group"},
                     {"Удалить группу карт", "Delete a card group"},
                     {"Добавить карты в группу", "Add cards to a group"},
                     {"Удалить карту из группы", "Remove a card from a group"}},
          .reports = {{staffpass::kTakeTurnActGuid,
                       {"Акт приема-сдачи", "Hand-over act"},
                       {"Акт приема-сдачи смарт-карт", "Hand-over act of smart cards"}}},
          .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
              // Runs for each request for the service, not when the module is described.
              return framework::TMainBaseForm::CreateService<staffpass::TfrmStaffpass>(a);
          }}},
        {"Карты персонала", "Staff cards"});
    return module;
}

}  // namespace

// Gets the function, not the object, and stands outside the unnamed namespace at file scope.
TESS_SERVICE_MODULE(staffpassModule)
