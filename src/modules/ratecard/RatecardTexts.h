#pragma once

#include "textbank/NamedText.h"

// The texts of the client price tariffs window and its dialogs.
namespace ratecard::texts {

using textbank::NamedText;
using textbank::TextKind;

constexpr TextKind A = TextKind::Application;

inline constexpr NamedText rstrTariffs{"rstrRcTariffs", A, "", "Тарифы", "Tariffs"};
inline constexpr NamedText rstrTariffsHint{"rstrRcTariffsHint", A, "", "Тарифы цен",
                                           "Price tariffs"};
inline constexpr NamedText rstrPeriods{"rstrRcPeriods", A, "", "Периоды действия тарифов",
                                       "Periods of the tariffs"};
inline constexpr NamedText rstrAddTariffAct{"rstrRcAddTariffAct", A, "", "Добавить тариф",
                                            "Add tariff"};
inline constexpr NamedText rstrChangeTariffAct{"rstrRcChangeTariffAct", A, "", "Изменить тариф",
                                               "Change tariff"};
inline constexpr NamedText rstrClientPriceAct{"rstrRcClientPriceAct", A, "", "Цена клиента",
                                              "Client price"};
inline constexpr NamedText rstrAddPeriodAct{"rstrRcAddPeriodAct", A, "", "Добавить период",
                                            "Add period"};
inline constexpr NamedText rstrAddAsPeriodAct{"rstrRcAddAsPeriodAct", A, "", "Создать как",
                                              "Add as copy"};
inline constexpr NamedText rstrChangePeriodAct{"rstrRcChangePeriodAct", A, "", "Изменить период",
                                               "Change period"};
inline constexpr NamedText rstrDeletePeriodAct{"rstrRcDeletePeriodAct", A, "", "Удалить период",
                                               "Delete period"};
inline constexpr NamedText rstrClearPeriodsAct{"rstrRcClearPeriodsAct", A, "",
                                               "Удалить все периоды", "Delete all periods"};
inline constexpr NamedText rstrDetailsAct{"rstrRcDetailsAct", A, "", "Детали", "Details"};
inline constexpr NamedText rstrStartDate{"rstrRcStartDate", A, "", "Дата начала", "Start date"};
inline constexpr NamedText rstrFinishDate{"rstrRcFinishDate", A, "", "Дата окончания",
                                          "Finish date"};
inline constexpr NamedText rstrTariffName{"rstrRcTariffName", A, "", "Наименование", "Name"};
inline constexpr NamedText rstrTariffDescription{"rstrRcTariffDescription", A, "", "Описание",
                                                 "Description"};
inline constexpr NamedText rstrTariffCaption{"rstrRcTariffCaption", A, "", "Тариф", "Tariff"};
inline constexpr NamedText rstrCreateAs{"rstrRcCreateAs", A, "", "Создать как", "Create as"};

inline constexpr NamedText rstrAddTarif{"rstrAddTarif", A, "", "Добавление тарифа",
                                        "Adding a tariff"};
inline constexpr NamedText rstrChangeTarif{"rstrChangeTarif", A, "", "Изменение тарифа",
                                           "Changing a tariff"};
inline constexpr NamedText rstrFieldNotAdded{"rstrFieldNotAdded", A, "", "Заполнены не все поля",
                                             "Not every field is filled"};
inline constexpr NamedText rstrTitleAlreadyExists{"rstrTitleAlreadyExists", A, "",
                                                  "Такое наименование уже существует",
                                                  "That name exists already"};
inline constexpr NamedText rstrAdditionDateOfStartTarif{"rstrAdditionDateOfStartTarif", A, "",
                                                        "Добавление даты начала действия тарифа",
                                                        "Adding a start date of the tariff"};
inline constexpr NamedText rstrChangingDateOfStartTarif{"rstrChangingDateOfStartTarif", A, "",
                                                        "Изменение даты начала действия тарифа",
                                                        "Changing a start date of the tariff"};
inline constexpr NamedText rstr_CreateAsDateOfBeginTarif{
    "rstr_CreateAsDateOfBeginTarif", A, "", "Создание даты начала действия тарифа как копии",
    "Creating a start date of the tariff as a copy"};
inline constexpr NamedText rstrThisDateOfTarifExists{
    "rstrThisDateOfTarifExists", A, "", "Такая дата начала действия тарифа уже существует",
    "The tariff has that start date already"};
inline constexpr NamedText rstr_fmtcnf_DelDateOfBeginTariff{
    "rstr_fmtcnf_DelDateOfBeginTariff", A, "", "Удалить дату начала действия тарифа %s?",
    "Delete the start date %s of the tariff?"};
inline constexpr NamedText rstr_DelAllDateOfBegintariff{"rstr_DelAllDateOfBegintariff", A, "",
                                                        "Удалить все даты начала действия тарифа",
                                                        "Delete every start date of the tariff"};
inline constexpr NamedText rstrDateOfTariffOperationBegin{"rstrDateOfTariffOperationBegin", A, "",
                                                          "Дата начала действия тарифа",
                                                          "Start date of the tariff"};

}  // namespace ratecard::texts
