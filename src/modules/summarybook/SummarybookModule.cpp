// The general reports module: one service, the general reports window, with its six rights and
// its catalogue of 41 reports.
#include "Catalogue.h"
#include "TComReportFrm.h"

#include "framework/ModuleContext.h"

namespace {

framework::ModuleContext& summaryModule() {
    // A function-local static: built on the first call, then the same object each time. The order
    // of the rights is a contract with the window, whose FillFuncAccessList registers them as 0 to
    // 5 and whose buttons test them by that position: 0 adds a group, 3 adds clients, 5 mails
    // reports.
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {
            {.guid = summarybook::kServiceGuid,
             .name = {"Общие Отчеты", "General reports"},
             .description = {"Общие отчеты", "General reports"},
             .iconName = "ICON1",
             .rights = {{"Добавление Группы", "Adding a group"},
                        {"Редактирование Группы", "Editing a group"},
                        {"Удаление группы", "Deleting a group"},
                        {"Добавление клиентов в группу", "Adding clients to a group"},
                        {"Удаление клиентов из группы", "Removing clients from a group"},
                        {"Рассылка отчетов по e-mail", "Mailing reports"}},
             .reports = summarybook::catalogueReports(),
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 // Captures nothing; all that the new window needs comes in through the arguments.
                 return framework::TMainBaseForm::CreateService<summarybook::TComReportFrm>(a);
             }},
        },
        {"Отчеты по клиентам", "Client reports"});
    return module;
}

}  // namespace

TESS_SERVICE_MODULE(summaryModule)
