// The VAT invoice module: one service, the VAT invoice window, with its four rights and no
// report list of its own.
#include "LeftoverFiles.h"
#include "TFacturaCFGForm.h"

#include "host/ModuleLibrary.h"

#include "framework/ModuleContext.h"

namespace {

// Made when the module is loaded, in the folder of the running program (not the module's); its
// end is the module's unloading.
const vatinvoice::LeftoverFiles atUnload(host::programFolder());

constexpr const char* kServiceGuid = "A26A2BA1-68B8-11D6-B3B6-008048B74763";

framework::ModuleContext& vatinvoiceModule() {
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {
            {.guid = kServiceGuid,
             .name = {"Счет-фактура", "VAT invoice"},
             .description = {"Счет-фактура", "VAT invoice"},
             .iconName = "ICON1",
             .rights = {{"Формирование С.Ф.", "Creating invoices"},
                        {"Удаление С.Ф.", "Deleting invoices"},
                        {"Изменение даты оплаты С.Ф.", "Changing an invoice's payment date"},
                        {"Изменение номера С.Ф.", "Changing the invoice number"}},
             .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
                 return framework::TMainBaseForm::CreateService<vatinvoice::TFacturaCFGForm>(a);
             }},
        },
        {"Счет-фактура", "VAT invoice"});
    return module;
}

}  // namespace

TESS_SERVICE_MODULE(vatinvoiceModule)
