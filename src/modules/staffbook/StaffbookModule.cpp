// The staff module: one service, the staff window, with its six rights and two reports.
#include "StaffbookIds.h"
#include "TFOCEmp_2.h"

#include "framework/ModuleContext.h"

namespace {

// The context is built on the first call and the same object is returned afterwards. The position
// of an entry is its meaning: the rights follow enum Right from 1, so the third, "Adding a login",
// is kRightAddLogin = 3, and the reports follow kStaffReportIndex = 0 and kTurnoverReportIndex =
// 1. Inserting or moving an entry needs the same change in those constants. In each pair of texts
// Russian comes first.
framework::ModuleContext& staffModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {
            {.guid = staffbook::kStaffGuid,
             .name = {"Персонал", "Staff"},
             .description = {"Персонал", "Staff"},
             .iconName = "ICON_EMP",
             .rights = {{"Добавление сотрудника", "Adding a staff member"},
                        {"Редактирование данных сотрудника", "Editing a staff member"},
                        {"Добавление доступа", "Adding a login"},
                        {"Редактирование доступа", "Editing a login"},
                        {"Блокирование доступа", "Locking a login"},
                        {"Смена логина", "Changing the login name"}},
             .reports = {{staffbook::kStaffReportGuid,
                          {"Отчет по персоналу", "Staff report"},
                          {"Отчет по персоналу", "Staff report"}},
                         {staffbook::kTurnoverReportGuid,
                          {"Оборот по счетам клиентов", "Turnover of client accounts"},
                          {"Оборот по счетам клиентов (с учетом прав доступа персонала к клиентам)",
                           "Turnover of client accounts (by the staff's access to clients)"},
                          {},
                          /*period=*/true}},
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 // Captures nothing: whatever the new window needs has to arrive in the service
                 // arguments.
                 return framework::TMainBaseForm::CreateService<staffbook::TFOCEmp_2>(a);
             }},
        },
        {"Персонал и доступ", "Staff and access"});
    return module;
}

}  // namespace

// Receives the function, not the context itself.
TESS_SERVICE_MODULE(staffModule)
