// The discount tariffs module: five services (the tariffs, discount information, postponed
// top-ups, the tariffs' turnover reports and the time corrections) with their rights and
// report tables; the time corrections answer with the turnover reports' table.
#include "DiscountInfo.h"
#include "TFrmDTarifRep.h"
#include "TfmDTarif.h"
#include "TfmDTarifPeriodParam.h"
#include "TfmPostponedAdd.h"

#include "framework/ModuleContext.h"

namespace {

// Returns a fresh list by value, so each service that calls it owns its own copy and may change it
// without touching the other's. The identifiers are the same on each call, so two services answer
// with the same three reports. An entry gives the identifier, then the Russian and English
// caption, then the description in both languages.
std::vector<framework::ServiceReport> turnoverReports() {
    return {{"BDFD3D42-0CBB-4593-B5DC-99937AE895AB",
             {"Оборот по клиентам", "Turnover by client"},
             {"Отчет по обслуживаниям клиентов по выбранным тарифам скидок",
              "Services of the clients of the chosen discount tariffs"},
             {},
             true},
            {"67CC0F31-7C8E-449E-A63B-264F89BDC9FB",
             {"Оборот по ТО", "Turnover by point of sale"},
             {"Отчет по обслуживаниям на ТО по выбранным тарифам скидок",
              "Services at points of sale of the chosen discount tariffs"},
             {},
             true},
            {"9075939D-065F-4D1C-99BC-814418E63DC5",
             {"Оборот по услугам", "Turnover by service"},
             {"Оборот по услугам по выбранным тарифам скидок",
              "Turnover by service of the chosen discount tariffs"},
             {},
             true}};
}

// Assembles the descriptions of the services as local values and then builds one module object
// from them. The locals are rebuilt on each call, but the static object takes them in only on the
// first, so a later call changes nothing in the module and returns the same reference.
framework::ModuleContext& rebateplansModule() {
    auto tariffs =
        framework::namedService("59BE1079-D141-43F2-8F81-A480D1A721FF",
                                {"Тарифы скидок клиентов", "Client discount tariffs"}, "ICO_DIS");
    // A right is given by its two texts alone, without an identifier such as the reports have.
    // Check the code that tests rights before rewording or reordering this list.
    tariffs.rights = {{"Добавление тарифа", "Adding a tariff"},
                      {"Изменение тарифа", "Changing a tariff"},
                      {"Проведение компенсации", "Running the compensation"},
                      {"Удаление тарифа", "Deleting a tariff"}};
    // The compensation's reports, of the period prepared (the compensation's reports window).
    tariffs.reports = {
        {"8AF2F8A2-DA3B-42C8-8D52-47B4367CD1AD",
         "Отчет по обслуживанию",
         "Отчет по обслуживанию",
         {},
         true},
        {"1E4B4D5C-13BC-475F-9F00-2AF8301B4B1E",
         "Оборот по услугам",
         "Оборот по услугам",
         {},
         true},
        {"4F0FD17A-064A-438C-9C27-783FC20C8E20",
         "Оборот по эмитентам/ТО (и услугам)",
         "\"Оборот по эмитентам/ТО\" либо \"Оборот по эмитентам/ТО и услугам\"",
         {},
         true},
        {"00060C83-2718-41D3-B63F-E0ABA7BF3161", "Итоговый оборот", "Итоговый оборот", {}, true}};
    // The lambda captures nothing and builds the window only when it is called, not while the
    // module is being described. Its spelled-out return type makes the created form come back as
    // an ITessaron pointer, the same type for all of the services here.
    tariffs.create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
        return framework::TMainBaseForm::CreateService<rebateplans::TfmDTarif>(a);
    };
    // Neither rights nor reports are filled in for this service, so both keep what namedService
    // gave them.
    auto info =
        framework::namedService("26C16714-95A1-4C30-8E0B-4D45CDAA78E1",
                                {"Информация по скидкам", "Discount information"}, "ICO_DIS_INFO");
    info.create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
        return framework::TMainBaseForm::CreateService<rebateplans::TfmDiscontInfo>(a);
    };
    auto postponed = framework::namedService("CD64D8D2-2668-4164-9D2F-ABAC378DE528",
                                             {"Отложенные пополнения", "Postponed top-ups"},
                                             "ICO_POSTPONED_ADD");
    postponed.rights = {{"Формирование ОП", "Forming postponed top-ups"}};
    // These entries stop after the identifier, caption and description. The last two fields,
    // written out as {} and true in the other report lists, take their defaults here.
    postponed.reports = {
        {"69959051-B554-4282-8CCD-DDD90B6786F7", "ОП клиентов", "Отложенные пополнения клиентов"},
        {"515A82E1-BABE-41C0-926B-DEF986085A1E", "Формирование ОП",
         "Запуск процедуры формирования ОП"}};
    postponed.create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
        return framework::TMainBaseForm::CreateService<rebateplans::TfmPostponed_Add>(a);
    };
    auto reports = framework::namedService(
        "781BC376-4EB8-43A9-9EA9-7A68D224ED95",
        {"Отчеты по тарифам скидок клиентов (ОЦ)", "Client discount tariff reports (OC)"},
        "ICO_DIS_REP");
    // Only the reports are set, with no rights. The corrections service below calls
    // turnoverReports again, so a report added there appears under both.
    reports.reports = turnoverReports();
    reports.create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
        return framework::TMainBaseForm::CreateService<rebateplans::TFrmDTarifRep>(a);
    };
    auto corrections = framework::namedService(
        "35074B18-8B40-4B9F-9584-AC0286627513",
        {"Тарифы скидок - поправки по времени", "Discount tariffs: time corrections"},
        "ICO_DIS_PERPAR");
    corrections.rights = {{"Добавление поправки по времени", "Adding a time correction"},
                          {"Изменение поправки по времени", "Changing a time correction"},
                          {"Удаление поправки по времени", "Deleting a time correction"}};
    corrections.reports = turnoverReports();
    corrections.create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
        return framework::TMainBaseForm::CreateService<rebateplans::TfmDTarifPeriodParam>(a);
    };
    // Built once, on the first call, and kept until the program ends, which is what makes it right
    // to return a reference. A service must be completely filled in above this line and also named
    // in this list, or the module does not hold it.
    static framework::ModuleContext module(TESS_MODULE_NAME, TESS_MODULE_VERSION,
                                           {tariffs, info, postponed, reports, corrections},
                                           {"Тарифы скидок", "Discount tariffs"});
    return module;
}

}  // namespace

// Passes the function on, not a finished object. The function sits in an unnamed namespace and
// cannot be named from another source file, so this line has to stay in this one.
TESS_SERVICE_MODULE(rebateplansModule)
