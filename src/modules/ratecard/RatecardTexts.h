/*
 * Pairs a Russian and an English wording under one text name, for captions, page titles, questions
 * and error messages. Code hands a constant to a textbank function and gets the string to show, as
 * TFormDefineClientPrice does with qs() for captions and textbank::text() for messages. Nothing
 * here runs or holds state, and the entries do not depend on each other, only on A. The text name
 * in the first field often differs from the constant's own name, so a search for one may miss the
 * other.
 */
#pragma once

#include "textbank/NamedText.h"

// The texts of the client price tariffs window and its dialogs.
namespace ratecard::texts {

using textbank::NamedText;
using textbank::TextKind;

// Shorthand for the kind that the entries below share; it has to stand before the first of them.
constexpr TextKind A = TextKind::Application;

// The last two fields are the Russian and the English wording, in that order. Both are plain
// strings, so the compiler would not notice them swapped.
inline constexpr NamedText rstrTariffs{"rstrRcTariffs", A, "", "Тарифы", "Tariffs"};
inline constexpr NamedText rstrTariffsHint{"rstrRcTariffsHint", A, "", "Тарифы цен",
                                           "Price tariffs"};
inline constexpr NamedText rstrPeriods{"rstrRcPeriods", A, "", "Периоды действия тарифов",
                                       "Periods of the tariffs"};
inline constexpr NamedText rstrAddTariffAct{"rstrRcAddTariffAct", A, "", "Добавить тариф",
                                            "Add tariff"};
inline constexpr NamedText rstrChangeTariffAct{"rstrRcChangeTariffAct", A, "", "Изменить тариф",
                                               "Change tariff"};
// Separate from the title of the dialog that determines the price, which is
// rstrdeterminationCLientPrice; a change of term has to be made in both.
inline constexpr NamedText rstrClientPriceAct{"rstrRcClientPriceAct", A, "", "Цена клиента",
                                              "Client price"};
inline constexpr NamedText rstrAddPeriodAct{"rstrRcAddPeriodAct", A, "", "Добавить период",
                                            "Add period"};
// The Russian wording is the same as in rstrCreateAs but the English one differs, so the two
// cannot be merged without changing a text.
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
// Same wordings as rstrName, under a text name of its own, so either can be reworded alone.
inline constexpr NamedText rstrTariffName{"rstrRcTariffName", A, "", "Наименование", "Name"};
inline constexpr NamedText rstrTariffDescription{"rstrRcTariffDescription", A, "", "Описание",
                                                 "Description"};
// The singular; rstrTariffs is the plural.
inline constexpr NamedText rstrTariffCaption{"rstrRcTariffCaption", A, "", "Тариф", "Tariff"};
inline constexpr NamedText rstrCreateAs{"rstrRcCreateAs", A, "", "Создать как", "Create as"};

// Names the operation ("Adding a tariff"), where rstrAddTariffAct gives the command ("Add
// tariff"). The other adding and changing texts come in the same two forms. The module's list of
// rights holds its own similar wordings, which do not follow a change here.
inline constexpr NamedText rstrAddTarif{"rstrAddTarif", A, "", "Добавление тарифа",
                                        "Adding a tariff"};
inline constexpr NamedText rstrChangeTarif{"rstrChangeTarif", A, "", "Изменение тарифа",
                                           "Changing a tariff"};
// Speaks of several fields and names none of them; rstr_FieldNotFill is the message for a single
// field.
inline constexpr NamedText rstrFieldNotAdded{"rstrFieldNotAdded", A, "", "Заполнены не все поля",
                                             "Not every field is filled"};
// Worded like rstr_ThisNameAlreadyExists, which has a separate text name; rewording one leaves the
// other as it is.
inline constexpr NamedText rstrTitleAlreadyExists{"rstrTitleAlreadyExists", A, "",
                                                  "Такое наименование уже существует",
                                                  "That name exists already"};
// This and the next two texts tell apart adding, changing and copying a start date, so their
// wordings should stay distinct.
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
// Takes one argument, the start date, for %s. The placeholder stands at the end in Russian and in
// the middle in English, so a caller must format the whole text and not append the date.
inline constexpr NamedText rstr_fmtcnf_DelDateOfBeginTariff{
    "rstr_fmtcnf_DelDateOfBeginTariff", A, "", "Удалить дату начала действия тарифа %s?",
    "Delete the start date %s of the tariff?"};
// Concerns every date at once and so has no placeholder, unlike the text above.
inline constexpr NamedText rstr_DelAllDateOfBegintariff{"rstr_DelAllDateOfBegintariff", A, "",
                                                        "Удалить все даты начала действия тарифа",
                                                        "Delete every start date of the tariff"};
inline constexpr NamedText rstrDateOfTariffOperationBegin{"rstrDateOfTariffOperationBegin", A, "",
                                                          "Дата начала действия тарифа",
                                                          "Start date of the tariff"};

// The period details window, its section and content dialogs and the section points picker.
inline constexpr NamedText rstr_detail_of_tarif{"rstr_detail_of_tarif", A, "", "Детали тарифа",
                                                "Details of the tariff"};
inline constexpr NamedText rstrSections{"rstrRcSections", A, "", "Секции", "Sections"};
inline constexpr NamedText rstrSectionCaption{"rstrRcSectionCaption", A, "", "Секция", "Section"};
inline constexpr NamedText rstrContentPage{"rstrRcContentPage", A, "", "Содержание тарифа",
                                           "Content of the tariff"};
// The Russian "ТО" has several English forms here: "POS" in page and column style captions, "point
// of sale" in questions and messages, and "Terminal" in rstrTerminalPrice. A search for one
// English term does not find them all.
inline constexpr NamedText rstrIssuersPage{"rstrRcIssuersPage", A, "", "Эмитент ТО",
                                           "Issuer of POS"};
inline constexpr NamedText rstrPointsPage{"rstrRcPointsPage", A, "", "ТО", "POS"};
inline constexpr NamedText rstrAddSectionAct{"rstrRcAddSectionAct", A, "", "Добавить секцию",
                                             "Add section"};
inline constexpr NamedText rstrChangeSectionAct{"rstrRcChangeSectionAct", A, "", "Изменить секцию",
                                                "Change section"};
inline constexpr NamedText rstrDeleteSectionAct{"rstrRcDeleteSectionAct", A, "", "Удалить секцию",
                                                "Delete section"};
// This and the next three captions name no object, unlike the section commands above, so they fit
// whichever list they are put beside.
inline constexpr NamedText rstrAddAct{"rstrRcAddAct", A, "", "Добавить", "Add"};
inline constexpr NamedText rstrChangeAct{"rstrRcChangeAct", A, "", "Изменить", "Change"};
inline constexpr NamedText rstrDeleteAct{"rstrRcDeleteAct", A, "", "Удалить", "Delete"};
inline constexpr NamedText rstrDeleteAllAct{"rstrRcDeleteAllAct", A, "", "Удалить все",
                                            "Delete all"};
// Carries no blanks of its own; TFormDefineClientPrice adds one on each side when it uses this as
// a group title. The same goes for rstrService.
inline constexpr NamedText rstrPlace{"rstrRcPlace", A, "", "Место предоставления",
                                     "Place of service"};
inline constexpr NamedText rstrService{"rstrRcService", A, "", "Услуга", "Service"};
inline constexpr NamedText rstrValue{"rstrRcValue", A, "", "Значение", "Value"};
inline constexpr NamedText rstrKind{"rstrRcKind", A, "", "Тип", "Kind"};
inline constexpr NamedText rstrIssuer{"rstrRcIssuer", A, "", "Эмитент", "Issuer"};
// Same wordings as rstrPointsPage, under a separate text name.
inline constexpr NamedText rstrPoint{"rstrRcPoint", A, "", "ТО", "POS"};
inline constexpr NamedText rstrAddress{"rstrRcAddress", A, "", "Адрес", "Address"};
inline constexpr NamedText rstrName{"rstrRcName", A, "", "Наименование", "Name"};
// Same wordings as rstr_OtherWise below, but a separate entry: a change of term has to be made in
// both.
inline constexpr NamedText rstrOtherwiseChoice{"rstrRcOtherwiseChoice", A, "", "Иначе",
                                               "Otherwise"};
inline constexpr NamedText rstrChooseChoice{"rstrRcChooseChoice", A, "", "Выбрать", "Choose"};
// Mark-up and discount are opposite directions of a price change, so the wordings of this pair
// must not be exchanged.
inline constexpr NamedText rstrMarkUp{"rstrRcMarkUp", A, "", "Наценка", "Mark-up"};
inline constexpr NamedText rstrDiscount{"rstrRcDiscount", A, "", "Скидка", "Discount"};
// The first of three long kind names. The percent and money kinds say that they relate to the
// terminal price, while this one does not. Short forms of the three follow as rstr_FixedPrice,
// rstr_Percents and rstr_InCurrency.
inline constexpr NamedText rstrKindFixed{"rstrRcKindFixed", A, "", "Фиксированная цена",
                                         "Fixed price"};
inline constexpr NamedText rstrKindPercent{"rstrRcKindPercent", A, "",
                                           "В процентах (от цены терминала)",
                                           "In percent (of the terminal price)"};
// The English says "In money" here and "In currency" in the short form rstr_InCurrency, though
// both Russian texts begin with the same words.
inline constexpr NamedText rstrKindCurrency{"rstrRcKindCurrency", A, "",
                                            "В валюте (от цены терминала)",
                                            "In money (of the terminal price)"};
// A general warning without a placeholder: it cannot say which data would be deleted.
inline constexpr NamedText rstrConflictNotice{
    "rstrRcConflictNotice", A, "",
    "Внимание! Добавление и изменение параметров может привести к удалению конфликтных данных!",
    "Attention! Adding and changing parameters may delete conflicting data!"};
inline constexpr NamedText rstr_OtherWise{"rstrRcOtherWise", A, "", "Иначе", "Otherwise"};
inline constexpr NamedText rstr_FixedPrice{"rstrRcFixedPrice", A, "", "Фиксированная цена",
                                           "Fixed price"};
inline constexpr NamedText rstr_Percents{"rstrRcPercents", A, "", "Проценты", "Percent"};
inline constexpr NamedText rstr_InCurrency{"rstrRcInCurrency", A, "", "В валюте", "In currency"};
inline constexpr NamedText rstr_NoDiscount{"rstrRcNoDiscount", A, "", "Без скидки", "No discount"};
inline constexpr NamedText rstr_Deleted{"rstrRcDeleted", A, "", "Удалено", "Deleted"};
// Ends in "за" / "per" and is incomplete on its own: the unit has to follow, with a blank put in
// between.
inline constexpr NamedText rstr_1unit_100{"rstr_1unit_100", A, "", "1 = 1.00 за", "1 = 1.00 per"};
// The percent sign is literal text, not a placeholder, so this must not be used as a format
// string.
inline constexpr NamedText rstr_1unit_1percent{"rstr_1unit_1percent", A, "", "1 = 1%", "1 = 1%"};
// %s takes the section. In this group a name with "fmt" is no guide to which texts need an
// argument: rstrDelEmitentFromSection and rstrDelPOSFromSection have a %s as well.
inline constexpr NamedText rstr_fmtDelSection{"rstr_fmtDelSection", A, "", "Удалить секцию %s?",
                                              "Delete the section %s?"};
// %s takes the issuer, once in each language; a translation that drops or doubles it no longer
// matches the single argument.
inline constexpr NamedText rstrDelEmitentFromSection{"rstrDelEmitentFromSection", A, "",
                                                     "Удалить эмитента %s из секции?",
                                                     "Remove the issuer %s from the section?"};
// Covers all issuers and takes no argument, so it cannot be swapped with the text above without
// changing the call.
inline constexpr NamedText rstrDelAllEmitentFromSection{"rstrDelAllEmitentFromSection", A, "",
                                                        "Удалить всех эмитентов из секции?",
                                                        "Remove every issuer from the section?"};
// %s takes the point of sale; the form for all points below has none.
inline constexpr NamedText rstrDelPOSFromSection{"rstrDelPOSFromSection", A, "",
                                                 "Удалить ТО %s из секции?",
                                                 "Remove the point of sale %s from the section?"};
inline constexpr NamedText rstrDelAllPOSFromSection{"rstrDelAllPOSFromSection", A, "",
                                                    "Удалить все ТО из секции?",
                                                    "Remove every point of sale from the section?"};
// Has no placeholder although it concerns a single row, unlike the questions for one issuer or one
// point.
inline constexpr NamedText rstrDelContentFromSection{"rstrDelContentFromSection", A, "",
                                                     "Удалить строку содержания тарифа?",
                                                     "Delete the row of the tariff's content?"};
inline constexpr NamedText rstrDelAllContentFromSection{"rstrDelAllContentFromSection", A, "",
                                                        "Удалить всё содержание тарифа секции?",
                                                        "Delete the whole content of the section?"};
inline constexpr NamedText rstrAddingSection{"rstrAddingSection", A, "", "Добавление секции",
                                             "Adding a section"};
inline constexpr NamedText rstrChangeOfSection{"rstrChangeOfSection", A, "", "Изменение секции",
                                               "Changing a section"};
// For one empty field, where rstrFieldNotAdded speaks of several. The text name has "Rc" in it,
// the constant's name does not.
inline constexpr NamedText rstr_FieldNotFill{"rstrRcFieldNotFill", A, "", "Поле не заполнено",
                                             "The field is not filled"};
inline constexpr NamedText rstr_ThisNameAlreadyExists{"rstrRcThisNameAlreadyExists", A, "",
                                                      "Такое наименование уже существует",
                                                      "That name exists already"};
inline constexpr NamedText rstr_PointOfServiceSectionPOS{"rstr_PointOfServiceSectionPOS", A, "",
                                                         "ТО секции", "Points of the section"};
// Names the operation on a content row; rstrChangingOfTariffContent is its counterpart for a
// change.
inline constexpr NamedText rstrAdittionOfTariffContent{"rstrAdittionOfTariffContent", A, "",
                                                       "Добавление содержания тарифа",
                                                       "Adding content of the tariff"};
inline constexpr NamedText rstrChangingOfTariffContent{"rstrChangingOfTariffContent", A, "",
                                                       "Изменение содержания тарифа",
                                                       "Changing content of the tariff"};
// Shown by TFormDefineClientPrice::determine() when no place has been picked; the focus then goes
// to the place field.
inline constexpr NamedText rstr_NotSelectPOS{"rstrRcNotSelectPOS", A, "", "Не выбраны ТО",
                                             "No point of sale is chosen"};
// The counterpart for the service, reached only once a place has been picked.
inline constexpr NamedText rstr_NotSelectServices{"rstrRcNotSelectServices", A, "",
                                                  "Не выбраны услуги", "No service is chosen"};
// The wording rules out 0 itself, not just negative prices.
inline constexpr NamedText rstr_ErrValueOfFixedPrice{"rstr_ErrValueOfFixedPrice", A, "",
                                                     "Фиксированная цена должна быть больше 0",
                                                     "A fixed price must be above 0"};

// The client price dialog.
inline constexpr NamedText rstrdeterminationCLientPrice{"rstrdeterminationCLientPrice", A, "",
                                                        "Определение цены клиента",
                                                        "Determining the client price"};
// Labels a field that holds a time as well as a date; both are sent to the price query.
inline constexpr NamedText rstrServiceDate{"rstrRcServiceDate", A, "", "Дата обслуживания",
                                           "Date of service"};
// Labels the price that the user enters, as opposed to rstrPriceByTariff, which heads the
// calculated one.
inline constexpr NamedText rstrTerminalPrice{"rstrRcTerminalPrice", A, "", "Цена ТО",
                                             "Terminal price"};
// The blanks at both ends belong to the text: the dialog uses it as a group title without adding
// its own, unlike rstrPlace and rstrService.
inline constexpr NamedText rstrPriceByTariff{
    "rstrRcPriceByTariff", A, "", " Цена по тарифу клиента ", " Price by the client's tariff "};
inline constexpr NamedText rstrDetermine{"rstrRcDetermine", A, "", "Определить", "Determine"};
// Replaces the caption of the dialog's OK button, so closing with it counts as an OK result.
inline constexpr NamedText rstrClose{"rstrRcClose", A, "", "Закрыть", "Close"};

}  // namespace ratecard::texts
