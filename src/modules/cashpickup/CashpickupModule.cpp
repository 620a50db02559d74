// The cash-collection module: one service, the terminal window with its four reports.
#include "TFrmTerminal.h"

#include "framework/ModuleContext.h"

namespace {

// The description is a function-local static: it is built on the first call, and each later call
// returns the same object, so the reference stays good until the program ends. In the report
// entries, the two that take a period end with an empty brace and true. The other two stop after
// the description and keep the defaults, so a new report with a period needs both trailing values.
framework::ModuleContext& cashpickupModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {
            {.guid = cashpickup::kServiceGuid,
             .name = {"Отчеты по инкассациям (JRW)", "Cash collection reports (JRW)"},
             .description = {"Отчеты по инкассациям (JRW)", "Cash collection reports (JRW)"},
             .iconName = "ICON1",
             // In the order of the parameter pages; the week and the inventory take no period.
             .reports = {{"11254D97-5CB3-479C-9809-27FB5D65C5B6",
                          {"Инкассация терминалов", "Terminal collections"},
                          {"Сеансы инкассации терминалов", "Collection sessions of terminals"},
                          {},
                          true},
                         {"53E08D14-FA26-4235-9953-F2BD0C87C396",
                          {"Инкассация терминалов за неделю", "Terminal collections of a week"},
                          {"Инкассация терминалов за 7 дней, начиная с указанной даты",
                           "Terminal collections of 7 days from the date given"}},
                         {"3053E0AA-E3E0-4C1A-A0DB-17085C62077F",
                          {"История замены терминалов", "Terminal replacement history"},
                          {"История замены терминалов", "Terminal replacement history"},
                          {},
                          true},
                         {"1C2D717E-6FBE-40A0-8D1F-303D97ED7E98",
                          {"Инвентаризация терминалов", "Terminal inventory"},
                          {"Инвентаризация терминалов", "Terminal inventory"}}},
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 // Captures nothing, because all the window needs comes in the arguments; that
                 // also makes it independent of when the static was built.
                 return framework::TMainBaseForm::CreateService<cashpickup::TFrmTerminal>(a);
             }},
        },
        {"Инкассация", "Cash collection"});
    return module;
}

}  // namespace

// The macro is given the function's name, not a finished object.
TESS_SERVICE_MODULE(cashpickupModule)
