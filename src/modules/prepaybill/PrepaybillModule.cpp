// The prepayment accounts module: one service, the accounts window, with its eight rights and
// five reports.
#include "Catalogue.h"
#include "TfmPayableAccount.h"

#include "framework/ModuleContext.h"

namespace {

// The description is a function-local static: it is built at the first call, after which every
// call returns the same object. This way catalogueReports() runs when the module is first asked
// for and not during the start-up of globals, whose order across source files is not fixed. The
// rights carry no key here, only their place in the list and their two wordings.
framework::ModuleContext& prepaybillModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {
            {.guid = prepaybill::kServiceGuid,
             .name = {"Выставление счетов", "Prepayment accounts"},
             .description = {"Выставление счетов", "Prepayment accounts"},
             .iconName = "ICON1",
             .rights = {{"Создание счета", "Making accounts"},
                        {"Редактирование чужих счетов", "Editing other users' accounts"},
                        {"Удаление чужих счетов", "Deleting other users' accounts"},
                        {"Выставление счет-фактур", "Making VAT invoices"},
                        {"Привязка платежей", "Attaching payments"},
                        {"Рассылка отчетов по e-mail", "Mailing reports"},
                        {"Добавление/изменение услуг", "Adding and changing services"},
                        {"Добавление/изменение/удаление групп",
                         "Adding, changing and deleting groups"}},
             .reports = prepaybill::catalogueReports(),
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 // Runs each time the framework asks for the service, not when the description is
                 // built. It captures nothing and hands its arguments on to CreateService, which
                 // the template argument ties to the accounts window.
                 return framework::TMainBaseForm::CreateService<prepaybill::TfmPayableAccount>(a);
             }},
        },
        {"Счета", "Accounts"});
    return module;
}

}  // namespace

// Passes the function itself, without calling it, so the description is still built on first use.
TESS_SERVICE_MODULE(prepaybillModule)
