/*
 * Defines the wording of the discount tariffs module as compile-time constants, each tying a
 * catalogue name to a Russian and an English text. appText takes just the name and the two
 * wordings, while NamedText is spelled out where a text is of the report kind or declares its
 * arguments. The constants are inline, so several source files can include them and share the same
 * objects. Some general texts are borrowed from textbank by using declarations and are reached by
 * the same short names. A constant and its catalogue name are separate things and differ for a few
 * texts, so neither can be derived blindly from the other.
 */
#pragma once

#include "textbank/ComResources.h"
#include "textbank/NamedText.h"
#include "textbank/PickerResources.h"

// The texts of the discount tariffs module, shown with textbank::text / textbank::format like
// every text of the catalogue.
namespace rebateplans::texts {

using textbank::appText;
using textbank::NamedText;
using textbank::rstrColFirmCaption;
using textbank::rstrConfirmation;
using textbank::rstrDay;
using textbank::rstrMonth;
using textbank::rstrNoFrm;
using textbank::rstrYar;
using textbank::TextKind;

// The word tables' captions.
inline constexpr auto rstr_BeginOfReportingPeriod = appText(
    "rstr_BeginOfReportingPeriod", "Начало отчетного периода", "Start of the reporting period");
inline constexpr auto rstr_EndOfReportingPeriod =
    appText("rstr_EndOfReportingPeriod", "Конец отчетного периода", "End of the reporting period");
// Names the first day of the month in which the reporting period starts, not the start itself. For
// a period from mid-March to mid-May this is the first of March, and rstr_FirstDayFromEndRepPeriod
// is the first of May.
inline constexpr auto rstr_FirstDayFromBeginRepPeriod =
    appText("rstr_FirstDayFromBeginRepPeriod", "1-е число месяца от начала отчетного периода",
            "1st of the month of the reporting period's start");
inline constexpr auto rstr_FirstDayFromEndRepPeriod =
    appText("rstr_FirstDayFromEndRepPeriod", "1-е число месяца от конца отчетного периода",
            "1st of the month of the reporting period's end");
inline constexpr auto rstrMonths = appText("rstrMonths", "Месяцы", "Months");
// rstrDay and rstrMonth, borrowed from textbank above, differ from rstrDays and rstrMonths only by
// the final letter. Dropping it still compiles and picks another text.
inline constexpr auto rstrDays = appText("rstrDays", "Дни", "Days");
inline constexpr auto rstrYears = appText("rstrYears", "Годы", "Years");

// Codes of a tariff.
inline constexpr auto rstrFromSumCostServices =
    appText("rstrFromSumCostServices", "От суммы стоимости обслуживаний",
            "From the sum of the services' costs");
inline constexpr auto rstrFromCostServices =
    appText("rstrFromCostServices", "От стоимости обслуживания", "From the cost of the service");
// Price (цена) and cost (стоимость) are different bases. In the usual sense 20 units at a price of
// 50 make a cost of 1000, so 10 percent is 5 of the price but 100 of the cost. The wording must
// keep them apart.
inline constexpr auto rstrFromServicePrice =
    appText("rstrFromServicePrice", "От цены обслуживания", "From the price of the service");
inline constexpr auto rstrRoundingOfCost =
    appText("rstrRoundingOfCost", "Округление стоимости", "Rounding of the cost");
inline constexpr auto rstrRoundingOfDiscont =
    appText("rstrRoundingOfDiscont", "Округление компенсации", "Rounding of the compensation");
// Truncation drops the surplus digits where rounding goes to the nearest value: cut to two places,
// 12.347 becomes 12.34, while rounding gives 12.35. Both this text and rstrRoundingOfDiscont speak
// of the compensation, although their names say Discont.
inline constexpr auto rstrTruncateOfDiscont =
    appText("rstrTruncateOfDiscont", "Усечение компенсации", "Truncation of the compensation");

// Kinds of a content row.
inline constexpr auto rstr_FixedPrice =
    appText("rstr_FixedPrice", "Фиксированная цена", "Fixed price");
inline constexpr auto rstr_Percents = appText("rstr_Percents", "Проценты", "Percent");
// A value of this kind is money, not a share. On a cost of 200 a value of 5 under rstr_Percents
// means 10, so the kind has to be shown together with the number.
inline constexpr auto rstr_InCurrency = appText("rstr_InCurrency", "В валюте", "In currency");
// The text says that there is no compensation, which is not the same as cancelling one. The
// cancellations have their own kinds below.
inline constexpr auto rstr_NoDiscount =
    appText("rstr_NoDiscount", "Без компенсации", "No compensation");
inline constexpr auto rstr_CompleteCancelOfDiscount =
    appText("rstr_CompleteCancelOfDiscount", "Полная отмена компенсации",
            "Full cancellation of the compensation");
// The name reads like a completed discount, but the text is a cancellation, limited to the
// compensation assigned in the OC. rstr_DiscountCompleteFromDPC is its counterpart for the one
// accepted from the PC, and rstr_CompleteCancelOfDiscount sets no such limit.
inline constexpr auto rstr_DiscountCompleteFromOC =
    appText("rstr_DiscountCompleteFromOC", "Отмена компенсации, назначенной в ОЦ",
            "Cancellation of the compensation assigned in the OC");
inline constexpr auto rstr_DiscountCompleteFromDPC =
    appText("rstr_DiscountCompleteFromDPC", "Отмена компенсации, принятой из ПЦ",
            "Cancellation of the compensation accepted from the PC");
inline constexpr auto rstr_Deleted = appText("rstr_Deleted", "Удалено", "Deleted");

// Places and scales.
inline constexpr auto rstr_OtherWise = appText("rstr_OtherWise", "Все остальные", "All the others");
// Agrees with a neuter word in Russian, while rstrUnlimited below has the masculine form. The
// English is the same for both, so a mix-up shows only in Russian.
inline constexpr auto rstr_NotBordering =
    appText("rstr_NotBordering", "Не ограничено", "Unlimited");
// NamedText is written out because this text is of the report kind and appText is given no kind.
// The empty third field declares no arguments. The Russian carries its own preposition, unlike
// rstrByCount, which holds only the word that follows it.
inline constexpr NamedText rrstrByCount{"rrstrByCount", textbank::TextKind::Report, "",
                                        "По количеству", "By quantity"};
inline constexpr NamedText rrstrByCost{"rrstrByCost", textbank::TextKind::Report, "",
                                       "По стоимости", "By cost"};

// The tariffs window.
inline constexpr auto rstrTariffsTitle =
    appText("rstrTariffsTitle", "Тарифы скидок клиентов", "Client discount tariffs");
inline constexpr auto rstrColChoice = appText("rstrColChoice", "Выбор", "Choice");
// The heading describes the pattern of the cells under it: a number in brackets, then the name, as
// in "[12] Name". The Russian says that this is the number in the database, which the English
// leaves out.
inline constexpr auto rstrColTariffCaption =
    appText("rstrColTariffCaption", "[№ в БД] Название", "[No.] Name");
inline constexpr auto rstrPageData = appText("rstrPageData", "Данные", "Data");
inline constexpr auto rstrPageParams = appText("rstrPageParams", "Параметры", "Parameters");
inline constexpr auto rstrPageClients = appText("rstrPageClients", "Клиенты", "Clients");
inline constexpr auto rstrPageGroups =
    appText("rstrPageGroups", "Группы клиентов", "Client groups");
inline constexpr auto rstrPageMinPrices =
    appText("rstrPageMinPrices", "Мин.цены услуг", "Minimum prices");
inline constexpr auto rstrColService = appText("rstrColService", "Услуга", "Service");
// От and До bound an amount, while rstrColSince and rstrColTill say С and По for times and dates.
// In English both pairs are From and To, so the wrong pair is noticed only in Russian.
inline constexpr auto rstrColFrom = appText("rstrColFrom", "От", "From");
inline constexpr auto rstrColTo = appText("rstrColTo", "До", "To");
inline constexpr auto rstrColCorrection = appText("rstrColCorrection", "Поправка", "Correction");
inline constexpr auto rstrColActive = appText("rstrColActive", "Активен", "Active");
// The feminine form, to agree with the Russian word for a group. rstrColActive is the masculine
// one, which fits a client, and in English the two look the same.
inline constexpr auto rstrColActiveGroup = appText("rstrColActiveGroup", "Активна", "Active");
// rstrColClientTotal further down has the same Russian and English wording under its own catalogue
// name. Rewording one leaves the other as it was.
inline constexpr auto rstrColClientCaption =
    appText("rstrColClientCaption", "[№ Клиента] Название", "[Client No.] Name");
inline constexpr auto rstrColGroupCaption =
    appText("rstrColGroupCaption", "[№ Группы клиентов] Название", "[Group No.] Name");
inline constexpr auto rstrColServiceCaption =
    appText("rstrColServiceCaption", "[№ Услуги] Название", "[Service No.] Name");
inline constexpr auto rstrColMinPrice =
    appText("rstrColMinPrice", "Мин. допустимая цена", "Minimum price");
inline constexpr auto rstrTimeCorrection =
    appText("rstrTimeCorrection", "Поправка по времени", "Time correction");
// Words the action itself. The question that asks for consent is a separate text,
// rstr_cnf_DelDiscountTariff, and the same split runs through the other deletions.
inline constexpr auto rstrDelTarif =
    appText("rstrDelTarif", "Удалить тариф скидки", "Delete the discount tariff");
// Differs from rstr_DelParam only by an underscore. This one is the name of the action, the other
// is the question with its question mark, and swapping them still compiles.
inline constexpr auto rstrDelParam =
    appText("rstrDelParam", "Удалить параметр", "Delete the parameter");
inline constexpr auto rstrDelParamVal =
    appText("rstrDelParamVal", "Удалить значение", "Delete the value");
// Clearing empties the parameter of its values and leaves the parameter in place. rstrDelParamVal
// removes a single value, and rstrDelParam the parameter itself.
inline constexpr auto rstrClrParamVal = appText(
    "rstrClrParamVal", "Очистить значения параметра тарифа", "Clear the parameter's values");
// The check has two outcomes with texts of their own: rstr_IntervalCorrect when the intervals are
// in order and rstr_IdleInterval for stretches left uncovered.
inline constexpr auto rstrVldParamVal =
    appText("rstrVldParamVal", "Проверка интервалов", "Check the intervals");
inline constexpr auto rstrAddService = appText("rstrAddService", "Добавить услуги", "Add services");
inline constexpr auto rstrDeleteService =
    appText("rstrDeleteService", "Удалить услугу", "Delete the service");
// The ending Act separates the action from the question rstr_ClearServices. rstrDelSectionAct and
// rstrDelSection are told apart in the same way.
inline constexpr auto rstrClearServicesAct =
    appText("rstrClearServicesAct", "Удалить все услуги", "Delete every service");
// Takes the time correction off without deleting it. Deleting the correction itself is worded by
// rstrDelPeriodParam, so the two must not be swapped.
inline constexpr auto rstrUnlinkPeriod =
    appText("rstrUnlinkPeriod", "Убрать поправку по времени", "Remove the time correction");
inline constexpr auto rstrLinkPeriod =
    appText("rstrLinkPeriod", "Выбрать поправку по времени", "Choose the time correction");
// Detaching ends the client's tie to the tariff and does not delete the client. The Russian names
// the tariff as well, which the shorter English leaves to the context.
inline constexpr auto rstrDelClient =
    appText("rstrDelClient", "Открепить клиента от тарифа", "Detach the client");
inline constexpr auto rstrClrClient =
    appText("rstrClrClient", "Открепить всех клиентов от тарифа", "Detach every client");
inline constexpr auto rstrDelGroupClnt =
    appText("rstrDelGroupClnt", "Открепить группу клиентов от тарифа", "Detach the group");
inline constexpr auto rstrClrGroupClnt =
    appText("rstrClrGroupClnt", "Открепить все группы клиентов от тарифа", "Detach every group");
// Despite Active in the name, the wording is about selecting rows. The active state of a client or
// group is the matter of rstrColActive and rstrColActiveGroup.
inline constexpr auto rstrActiveAll = appText("rstrActiveAll", "Выделить все", "Select all");
inline constexpr auto rstrActiveNobody =
    appText("rstrActiveNobody", "Снять выделение", "Select none");
inline constexpr auto rstrActiveInvert =
    appText("rstrActiveInvert", "Обратить выделение", "Invert the selection");
inline constexpr auto rstrMinPriceDelete =
    appText("rstrMinPriceDelete", "Удалить цену", "Delete the price");
inline constexpr auto rstrMinPriceDeleteAll =
    appText("rstrMinPriceDeleteAll", "Удалить все цены тарифа", "Delete every price");
// The colon belongs to the text, so a value can follow directly and the caller must not add
// another. rstrLength, the shorter label, has none.
inline constexpr auto rstrPeriodLength =
    appText("rstrPeriodLength", "Длина периода:", "Period length:");
inline constexpr auto rstrPeriodFinish =
    appText("rstrPeriodFinish", "Определение конца периода:", "End of the period:");

// Questions and answers.
inline constexpr auto rstr_ConfirmDelete =
    appText("rstr_ConfirmDelete", "Подтверждение удаления", "Confirm deletion");
inline constexpr auto rstr_cnf_DelDiscountTariff =
    appText("rstr_cnf_DelDiscountTariff", "Удалить тариф скидки?", "Delete the discount tariff?");
inline constexpr auto rstr_DelParam =
    appText("rstr_DelParam", "Удалить параметр тарифа?", "Delete the tariff's parameter?");
inline constexpr auto rstr_cnf_DelValueParamOfTariff =
    appText("rstr_cnf_DelValueParamOfTariff", "Удалить значение параметра тарифа?",
            "Delete the parameter's value?");
inline constexpr auto rstr_cnf_ClearValueParamOfTariff =
    appText("rstr_cnf_ClearValueParamOfTariff", "Очистить значения параметра тарифа?",
            "Clear the parameter's values?");
// Does not say what kind of record is meant, so it suits different tables. Where the user must
// know what is lost, the more exact questions around it serve better.
inline constexpr auto rstr_cfnDelRecord =
    appText("rstr_cfnDelRecord", "Удалить запись?", "Delete the record?");
inline constexpr auto rstr_ClearServices =
    appText("rstr_ClearServices", "Удалить все услуги параметра?",
            "Delete every service of the parameter?");
// Has the same Russian wording as rstrVldParamVal, but the English is a noun phrase here and a
// command there. They are separate catalogue entries, so a change to the Russian has to be made in
// both.
inline constexpr auto rstr_CheckingInterval =
    appText("rstr_CheckingInterval", "Проверка интервалов", "Checking the intervals");
inline constexpr auto rstr_IntervalCorrect =
    appText("rstr_IntervalCorrect", "Интервалы заданы корректно", "The intervals are correct");
// Stands for the gaps in a scale. With intervals of 0 to 100 and 200 to 500, the stretch from 100
// to 200 belongs to neither and is uncovered.
inline constexpr auto rstr_IdleInterval =
    appText("rstr_IdleInterval", "Незаданные интервалы", "Uncovered intervals");
// Asks about one client, while rstr_cnf_StrikeAllClientOffTariff asks about all of them. The names
// differ by a single word and the consequences by far more, so pair them carefully with
// rstrDelClient and rstrClrClient.
inline constexpr auto rstr_cnf_StrikeClientOffTariff =
    appText("rstr_cnf_StrikeClientOffTariff", "Открепить клиента от тарифа?",
            "Detach the client from the tariff?");
inline constexpr auto rstr_cnf_StrikeAllClientOffTariff =
    appText("rstr_cnf_StrikeAllClientOffTariff", "Открепить всех клиентов от тарифа?",
            "Detach every client from the tariff?");
inline constexpr auto rstr_cnf_StrikeGroupClnOffTariff =
    appText("rstr_cnf_StrikeGroupClnOffTariff", "Открепить группу клиентов от тарифа?",
            "Detach the client group from the tariff?");
inline constexpr auto rstr_cnf_StrikeAllGroupClnOffTariff =
    appText("rstr_cnf_StrikeAllGroupClnOffTariff", "Открепить все группы клиентов от тарифа?",
            "Detach every client group from the tariff?");
// Concerns the price of one service, although the name speaks of the tariff. Removing all the
// prices of the tariff is asked by rstr_cnf_DelAllPriceOfTariff.
inline constexpr auto rstr_cnf_DelPriceOfTariff =
    appText("rstr_cnf_DelPriceOfTariff", "Удалить цену услуги?", "Delete the service's price?");
inline constexpr auto rstr_cnf_DelAllPriceOfTariff =
    appText("rstr_cnf_DelAllPriceOfTariff", "Удалить все цены тарифа?",
            "Delete every price of the tariff?");
// The letters "ss" declare two string arguments, one for each %s, and must change together with
// the wording. The service comes first and the reason second in both languages: with "Wash" and
// "no access" the English reads "The service Wash was not added: no access".
inline constexpr NamedText rstrServiceNotAdded{"rstrServiceNotAdded", TextKind::Application, "ss",
                                               "Услуга %s не добавлена: %s",
                                               "The service %s was not added: %s"};

// The tariff window's editors.
inline constexpr auto rstrInsTarif =
    appText("rstrInsTarif", "Добавление тарифа скидки", "Add a discount tariff");
// The Russian for adding, copying and changing a tariff repeats that of the dialog titles below.
// Only the English differs, with "Copy" here and "Copying" in rstrCopyTarifOfDiscount.
inline constexpr auto rstrInsLikeTarif =
    appText("rstrInsLikeTarif", "Копирование тарифа скидки", "Copy the discount tariff");
inline constexpr auto rstrUpdTarif =
    appText("rstrUpdTarif", "Изменение тарифа скидки", "Change the discount tariff");
inline constexpr auto rstrInsParam =
    appText("rstrInsParam", "Добавить параметр", "Add a parameter");
inline constexpr auto rstrUpdParam =
    appText("rstrUpdParam", "Изменить параметр", "Change the parameter");
inline constexpr auto rstrInsParamVal =
    appText("rstrInsParamVal", "Добавить значение", "Add a value");
inline constexpr auto rstrUpdParamVal =
    appText("rstrUpdParamVal", "Изменить значение", "Change the value");

// The tariff and section dialogs.
inline constexpr auto rstrAddTarifOfDiscount =
    appText("rstrAddTarifOfDiscount", "Добавление тарифа скидки", "Adding a discount tariff");
inline constexpr auto rstrCopyTarifOfDiscount =
    appText("rstrCopyTarifOfDiscount", "Копирование тарифа скидки", "Copying a discount tariff");
inline constexpr auto rstrChangeTarifOfDiscount =
    appText("rstrChangeTarifOfDiscount", "Изменение тарифа скидки", "Changing a discount tariff");
inline constexpr auto rstrAddingSection =
    appText("rstrAddingSection", "Добавление секции", "Adding a section");
// The name mentions the tariff, but the text is about changing a section. It pairs with
// rstrAddingSection; the title for changing a tariff is rstrChangeTarifOfDiscount.
inline constexpr auto rstrChangeOfTariffDiscount =
    appText("rstrChangeOfTariffDiscount", "Изменение секции", "Changing a section");
// Expects the label of the empty field as its one argument and sets the quotation marks itself.
// Filled with "Name" it reads: The field "Name" must be filled in. A label with a colon or padding
// would show them inside the quotes.
inline constexpr NamedText rstr_fmt_MustFillFieldName{
    "rstr_fmt_MustFillFieldName", TextKind::Application, "s", "Необходимо заполнить поле \"%s\"",
    "The field \"%s\" must be filled in"};
inline constexpr auto rstrThisNameAlreadyExists =
    appText("rstrThisNameAlreadyExists", "Тариф с таким названием уже существует",
            "A tariff of that name exists already");
// Section names and tariff names clash separately and have separate messages.
// rstrThisNameAlreadyExists speaks of a tariff and would mislead here.
inline constexpr auto rstrThisNameSectionAlreadyExists =
    appText("rstrThisNameSectionAlreadyExists", "Секция с таким названием уже существует",
            "A section of that name exists already");
// The catalogue name is rstrRpName, not the name of the constant. A search of the catalogue for
// rstrName does not lead to this entry, and renaming the constant does not rename it.
inline constexpr auto rstrName = appText("rstrRpName", "Название", "Name");
// Here too the catalogue name has an Rp that the constant lacks: rstrRpNote.
inline constexpr auto rstrNote = appText("rstrRpNote", "Примечание", "Note");
inline constexpr auto rstrSendSelf =
    appText("rstrSendSelf", "Отправлять в ПЦ компенсации клиентов на своих ТО",
            "Send the compensations of clients at own points of sale to the PC");
// Complements rstrSendSelf. Both concern compensations sent to the PC and differ in whose points
// of sale are meant, own there and other ones here, so the two can be switched independently.
inline constexpr auto rstrSendForeign =
    appText("rstrSendForeign", "Отправлять в ПЦ компенсации клиентов на чужих ТО",
            "Send the compensations of clients at other points of sale to the PC");
// The two blanks on either side are part of the text in both languages and set the caption off
// from what surrounds it. Keep them when rewording, and do not compare the text with an unpadded
// one.
inline constexpr auto rstrRoundMethod =
    appText("rstrRoundMethod", "  Метод округления  ", "  Rounding  ");
inline constexpr auto rstrCompMethod =
    appText("rstrCompMethod", "  Метод расчета компенсации  ", "  Compensation calculated  ");
inline constexpr auto rstrCancelTariff =
    appText("rstrCancelTariff", "Тариф отмены", "Cancellation tariff");

// The parameter and value dialogs.
inline constexpr auto rstrAdittionOfParameter =
    appText("rstrAdittionOfParameter", "Добавление параметра", "Adding a parameter");
inline constexpr auto rstrChangeOfParameter =
    appText("rstrChangeOfParameter", "Изменение параметра", "Changing a parameter");
// The single argument is the name of the setting being changed, and the text adds the quotes. With
// "Cost" it reads: Changing "Cost" deletes every value of the parameter. Go on? The question has
// to come before the change, while the values still exist.
inline constexpr NamedText rstr_cfnClearIntervals{
    "rstr_cfnClearIntervals", TextKind::Application, "s",
    "Изменение признака \"%s\" удалит все значения параметра. Продолжить?",
    "Changing \"%s\" deletes every value of the parameter. Go on?"};
inline constexpr auto rstrLength = appText("rstrLength", "Длина", "Length");
inline constexpr auto rstrMeasure = appText("rstrMeasure", "Ед.измерения", "Unit");
// Padded with one blank on either side, not two as in rstrRoundMethod, so code that trims or
// compares captions cannot count on a fixed width.
inline constexpr auto rstrPeriodFinishBox =
    appText("rstrPeriodFinishBox", " Окончание периода обслуживаний для расчета поправки ",
            " End of the services' period for the correction ");
// The Russian ends in a preposition that governs the dative, so rstrByCount and rstrByCost are in
// that case and complete the phrase. They do not read well alone; a standing phrase is in
// rrstrByCount and rrstrByCost.
inline constexpr auto rstrEstimateBy = appText("rstrEstimateBy", "  Определять по:  ", "  By:  ");
inline constexpr auto rstrByCount = appText("rstrByCount", "Количеству", "Quantity");
inline constexpr auto rstrByCost = appText("rstrByCost", "Стоимости", "Cost");
inline constexpr auto rstrWithDBase =
    appText("rstrWithDBase", "С учетом компенсации по БД", "With the compensation in the database");
// Names the compensation at the point of sale, while rstrWithDBase names the one in the database.
// The two describe different sources and are not opposites, so one does not imply that the other
// is off.
inline constexpr auto rstrWithDPos = appText("rstrWithDPos", "С учетом компенсации на ТО",
                                             "With the compensation at the point of sale");
// Summed, the clients count together. Two clients with 300 and 400 each stay below a limit of 500
// on their own, but their joint 700 is above it, so this choice can move both into another
// interval.
inline constexpr auto rstrSumClient =
    appText("rstrSumClient", "Суммарно по клиентам тарифа", "Summed over the tariff's clients");
inline constexpr auto rstrDivideByService =
    appText("rstrDivideByService", "Разделять по услугам", "Divided by services");
inline constexpr auto rstrAdittionOfValue =
    appText("rstrAdittionOfValue", "Добавление значения", "Adding a value");
inline constexpr auto rstrChangeOfValue =
    appText("rstrChangeOfValue", "Изменение значения", "Changing a value");
// The same Russian as rstrColTo, but "Up to" in English. The two messages about wrong bounds below
// quote "Up to" literally, so they must follow if this label is reworded.
inline constexpr auto rstrUpTo = appText("rstrUpTo", "До", "Up to");
inline constexpr auto rstrUnlimited = appText("rstrUnlimited", "Неограничен", "Unlimited");
inline constexpr auto rstrMarkUp = appText("rstrMarkUp", "Наценка", "Mark-up");
// Counterpart of rstrMarkUp. The pair puts the direction of a value into words, so that it need
// not be read from a sign alone.
inline constexpr auto rstrDiscount = appText("rstrDiscount", "Скидка", "Discount");
inline constexpr auto rstrIncorrectValues =
    appText("rstrIncorrectValues", "Некорректные значения", "Incorrect values");
// The wording allows equal bounds and refuses only a lower one above the upper: 100 to 100 is not
// covered by it, 200 to 100 is. It is a statement, although cnf in other names marks a question.
inline constexpr auto rstr_cnf_ValueOT_DO =
    appText("rstr_cnf_ValueOT_DO", "Значение \"От\" не может быть больше значения \"До\"",
            "\"From\" cannot be above \"Up to\"");
// Completes the message before it. Bounds of 0 and 0 do not break the rule that "From" may not be
// above "Up to", so a zero upper bound needs a text of its own.
inline constexpr auto rstr_cnf_ValueOfDO =
    appText("rstr_cnf_ValueOfDO", "Значение \"До\" не может быть равно 0", "\"Up to\" cannot be 0");
// Takes the label of the field as its one string argument and adds the quotes itself. It concerns
// input that is not a number at all; numbers that break a rule have the messages above.
inline constexpr NamedText rstr_fmt_NotANumber{"rstr_fmt_NotANumber", TextKind::Application, "s",
                                               "В поле \"%s\" должно быть число",
                                               "The field \"%s\" must hold a number"};

// The time corrections window and its dialogs.
inline constexpr auto rstrPeriodParamTitle =
    appText("rstrPeriodParamTitle", "Тарифы скидок - поправки по времени",
            "Discount tariffs: time corrections");
inline constexpr auto rstrPeriodParams =
    appText("rstrPeriodParams", "Поправки по времени", "Time corrections");
inline constexpr auto rstrPageIntervals =
    appText("rstrPageIntervals", "Интервальные поправки", "Interval corrections");
// Periodic corrections are contrasted with the interval corrections of rstrPageIntervals. The two
// names are close in both languages, so check the constant when a caption looks wrong.
inline constexpr auto rstrPagePeriodic =
    appText("rstrPagePeriodic", "Периодические поправки", "Periodic corrections");
// First of four headings: time of day, period, weekday and date. The same four kinds recur in the
// add, change and delete actions and in the singular page titles, so a new kind would need a text
// in all of these groups.
inline constexpr auto rstrTimeValues =
    appText("rstrTimeValues", "Поправки по времени суток", "Corrections by time of day");
inline constexpr auto rstrPeriodValues =
    appText("rstrPeriodValues", "Поправки за период", "Corrections for a period");
inline constexpr auto rstrWeekValues =
    appText("rstrWeekValues", "Поправки по дням недели", "Corrections by weekday");
inline constexpr auto rstrDateValues =
    appText("rstrDateValues", "Поправки на даты", "Corrections for dates");
// С and По are the Russian pair for moments in time. For amounts the pair is rstrColFrom and
// rstrColTo, which has the same English.
inline constexpr auto rstrColSince = appText("rstrColSince", "С", "From");
inline constexpr auto rstrColTill = appText("rstrColTill", "По", "To");
inline constexpr auto rstrColWeekday = appText("rstrColWeekday", "День недели", "Weekday");
inline constexpr auto rstrColDate = appText("rstrColDate", "Дата", "Date");
inline constexpr auto rstrAddPeriodParam =
    appText("rstrAddPeriodParam", "Добавить поправку по времени", "Add a time correction");
// The text says copy, while the name says AddLike: a new correction is made in the likeness of an
// existing one. The matching dialog title is rstr_CopyTimeCorrection.
inline constexpr auto rstrAddLikePeriodParam =
    appText("rstrAddLikePeriodParam", "Копировать поправку по времени", "Copy the time correction");
inline constexpr auto rstrEditPeriodParam =
    appText("rstrEditPeriodParam", "Изменить поправку по времени", "Change the time correction");
// Concerns a whole time correction. The four rstrDelParam texts that end in Time, Per, Week and
// Date remove a single value inside it, so the difference matters to what the user loses.
inline constexpr auto rstrDelPeriodParam =
    appText("rstrDelPeriodParam", "Удалить поправку по времени", "Delete the time correction");
inline constexpr auto rstrAddParamTime = appText(
    "rstrAddParamTime", "Добавить поправку по времени суток", "Add a correction by time of day");
inline constexpr auto rstrAddParamPer =
    appText("rstrAddParamPer", "Добавить поправку за период", "Add a correction for a period");
inline constexpr auto rstrAddParamWeek = appText(
    "rstrAddParamWeek", "Добавить поправку на день недели", "Add a correction for a weekday");
inline constexpr auto rstrAddParamDate =
    appText("rstrAddParamDate", "Добавить поправку на дату", "Add a correction for a date");
inline constexpr auto rstrEditParamTime =
    appText("rstrEditParamTime", "Изменить поправку по времени суток",
            "Change the correction by time of day");
// Russian uses за for a period and на for a weekday or date, so these texts cannot be put together
// from one pattern with the kind filled in. That is a reason to keep them whole.
inline constexpr auto rstrEditParamPer = appText("rstrEditParamPer", "Изменить поправку за период",
                                                 "Change the correction for a period");
inline constexpr auto rstrEditParamWeek = appText(
    "rstrEditParamWeek", "Изменить поправку на день недели", "Change the correction for a weekday");
inline constexpr auto rstrEditParamDate =
    appText("rstrEditParamDate", "Изменить поправку на дату", "Change the correction for a date");
inline constexpr auto rstrDelParamTime =
    appText("rstrDelParamTime", "Удалить поправку по времени суток",
            "Delete the correction by time of day");
inline constexpr auto rstrDelParamPer =
    appText("rstrDelParamPer", "Удалить поправку за период", "Delete the correction for a period");
inline constexpr auto rstrDelParamWeek = appText(
    "rstrDelParamWeek", "Удалить поправку на день недели", "Delete the correction for a weekday");
inline constexpr auto rstrDelParamDate =
    appText("rstrDelParamDate", "Удалить поправку на дату", "Delete the correction for a date");
// A full statement with its own full stop. rstr_ProceedDeleting supplies the question, so the two
// can be read one after the other: the correction is in use, go on deleting?
inline constexpr auto rstr_ParamLinkedToTariff =
    appText("rstr_ParamLinkedToTariff", "Поправка по времени используется в тарифах скидок.",
            "The time correction is used by discount tariffs.");
inline constexpr auto rstr_ProceedDeleting =
    appText("rstr_ProceedDeleting", "Продолжить удаление?", "Go on deleting?");
inline constexpr auto rstrWarning = appText("rstrWarning", "Предупреждение", "Warning");
// Speaks of a name in general, without saying whose. The messages for tariffs and sections name
// their object, so this one fits only where the context already makes it clear.
inline constexpr auto rstrTitleAlreadyExists = appText(
    "rstrTitleAlreadyExists", "Такое наименование уже существует", "That name exists already");
// Stored in the catalogue as rstrRpDescription. As with rstrName and rstrNote, look for the quoted
// name and not for the constant.
inline constexpr auto rstrDescription = appText("rstrRpDescription", "Описание", "Description");
inline constexpr auto rstr_AddTimeCorrection =
    appText("rstr_AddTimeCorrection", "Добавление поправки по времени", "Adding a time correction");
inline constexpr auto rstr_CopyTimeCorrection = appText(
    "rstr_CopyTimeCorrection", "Копирование поправки по времени", "Copying a time correction");
inline constexpr auto rstr_ChangeTimeCorrection = appText(
    "rstr_ChangeTimeCorrection", "Изменение поправки по времени", "Changing a time correction");
// ParTarif in the name notwithstanding, the text is about one value of a time correction. Adding
// the correction as a whole is rstr_AddTimeCorrection.
inline constexpr auto rstr_AddParTarif =
    appText("rstr_AddParTarif", "Добавление значения поправки", "Adding a correction value");
inline constexpr auto rstr_EditParTarif =
    appText("rstr_EditParTarif", "Изменение значения поправки", "Changing a correction value");
// The four page titles are the singular of the headings from rstrTimeValues on, since a page deals
// with one correction and a heading with a list of them.
inline constexpr auto rstrParamTimePage =
    appText("rstrParamTimePage", "Поправка по времени суток", "Correction by time of day");
inline constexpr auto rstrParamPerPage =
    appText("rstrParamPerPage", "Поправка за период", "Correction for a period");
inline constexpr auto rstrParamWeekPage =
    appText("rstrParamWeekPage", "Поправка на день недели", "Correction for a weekday");
inline constexpr auto rstrParamDatePage =
    appText("rstrParamDatePage", "Поправка на дату", "Correction for a date");
inline constexpr auto rstrBegin = appText("rstrBegin", "Начало", "Begin");
inline constexpr auto rstrEnd = appText("rstrEnd", "Окончание", "End");
// Read the text and not the name, which suggests the reverse. The begin may not be later than the
// end, and an equal begin and end are not refused by this wording: 08:00 to 08:00 is outside it,
// 12:00 to 08:00 is what it describes.
inline constexpr auto rstr_msg_DateBeginMustBigestDateEnd =
    appText("rstr_msg_DateBeginMustBigestDateEnd", "Начало не может быть позже окончания",
            "The begin cannot be after the end");
// Rules out zero alone. By this wording 5 and -5 are both acceptable, so it must not be shown for
// a negative value.
inline constexpr auto rstr_RebateplansPerParZero = appText(
    "rstr_RebateplansPerParZero", "Поправка не может быть равна 0", "The correction cannot be 0");
// Meant for a clash with a correction that exists already: with 08:00 to 12:00 given, a new one
// from 11:00 to 14:00 shares an hour with it.
inline constexpr auto rstr_RebateplansPerParValErr =
    appText("rstr_RebateplansPerParValErr", "Такая поправка пересекается с уже заданной",
            "The correction overlaps one given already");
// The days are declared from Monday to Sunday but carry no number. Code that turns a weekday
// number into one of these texts has to fix the first day and the base, 0 or 1, by itself.
inline constexpr auto rstrMonday = appText("rstrMonday", "Понедельник", "Monday");
inline constexpr auto rstrTuesday = appText("rstrTuesday", "Вторник", "Tuesday");
inline constexpr auto rstrWednesday = appText("rstrWednesday", "Среда", "Wednesday");
inline constexpr auto rstrThursday = appText("rstrThursday", "Четверг", "Thursday");
inline constexpr auto rstrFriday = appText("rstrFriday", "Пятница", "Friday");
inline constexpr auto rstrSaturday = appText("rstrSaturday", "Суббота", "Saturday");
inline constexpr auto rstrSunday = appText("rstrSunday", "Воскресенье", "Sunday");

// The minimum prices' dialog and service picker.
inline constexpr auto rstrAddMinPrice = appText("rstrAddMinPrice", "Добавить цену", "Add a price");
inline constexpr auto rstrEdMinPrice =
    appText("rstrEdMinPrice", "Изменить цену", "Change the price");
// The noun form suits a dialog title, and rstrAddMinPrice is the command that leads to it.
// Changing a price has the same pair in rstrChangeOnMinPrice and rstrEdMinPrice.
inline constexpr auto rstrAdditionOnMinPrice =
    appText("rstrAdditionOnMinPrice", "Добавление минимальной цены", "Adding a minimum price");
inline constexpr auto rstrChangeOnMinPrice =
    appText("rstrChangeOnMinPrice", "Изменение минимальной цены", "Changing a minimum price");
inline constexpr auto rstr_ServiceSelection =
    appText("rstr_ServiceSelection", "Выбор услуги", "Choose a service");
inline constexpr auto rstrThereAreNoDataOnServices =
    appText("rstrThereAreNoDataOnServices", "Нет данных по услугам", "There are no services");
// An instruction in Russian, while rstr_ServiceSelection is a noun phrase suited to a title. The
// English is the same for both, so only the Russian shows which of them belongs where.
inline constexpr auto rstr_SelectService =
    appText("rstr_SelectService", "Выберите услугу", "Choose a service");
inline constexpr auto rstrServiceLabel = appText("rstrServiceLabel", "Услуга", "Service");
// Spells out in full what the column heading rstrColMinPrice abbreviates. Both mean the lowest
// price that is still allowed, so a price equal to it is admissible.
inline constexpr auto rstrMinPriceLabel =
    appText("rstrMinPriceLabel", "Минимально допустимая цена", "Minimum admissible price");
inline constexpr auto rstrColNumber = appText("rstrColNumber", "Номер", "Number");
inline constexpr auto rstrColName = appText("rstrColName", "Название", "Name");

// The clients and groups pages and their pickers.
inline constexpr auto rstrInsClient =
    appText("rstrInsClient", "Добавить клиента к тарифу", "Attach clients to the tariff");
// The Russian names one group and the English several. Do not conclude from either wording how
// many can be chosen at once.
inline constexpr auto rstrInsGroupClnt = appText(
    "rstrInsGroupClnt", "Добавить группу клиентов к тарифу", "Attach client groups to the tariff");
inline constexpr auto rstrKindClients = appText("rstrKindClients", "  Клиенты  ", "  Clients  ");
inline constexpr auto rstrKindGroups =
    appText("rstrKindGroups", "  Группы клиентов  ", "  Client groups  ");
// Firms and private persons are the two kinds that TopUpRequest::who numbers 1 and 0. The texts
// carry no number, so the mapping has to be made where they are used.
inline constexpr auto rstrFirms = appText("rstrFirms", "Фирмы", "Firms");
inline constexpr auto rstrPersons = appText("rstrPersons", "Частные лица", "Private persons");
// Means both kinds of client together. TopUpRequest::who describes no number for that, so this
// choice cannot simply be passed on there as a kind.
inline constexpr auto rstrAllKinds = appText("rstrAllKinds", "Все", "All");
inline constexpr auto rstrClientState =
    appText("rstrClientState", "  Состояние клиентов  ", "  State of the clients  ");
// In work and active are two separate pairs of words. Do not use rstrActiveOnes in place of this
// text, since a client may be described by both.
inline constexpr auto rstrInWork = appText("rstrInWork", "В работе", "In work");
inline constexpr auto rstrNotInWork = appText("rstrNotInWork", "Не в работе", "Not in work");
inline constexpr auto rstrActiveOnes = appText("rstrActiveOnes", "Активные", "Active");
inline constexpr auto rstrInactiveOnes = appText("rstrInactiveOnes", "Неактивные", "Inactive");
inline constexpr auto rstrClientsTitle = appText("rstrClientsTitle", "Клиенты", "Clients");
inline constexpr auto rstrGroupsTitle =
    appText("rstrGroupsTitle", "Группы клиентов", "Client groups");
// The leading dash makes the text read as an explanation after a coloured or drawn sign.
// rstrNotInWork is the same wording without it, for use as a plain choice.
inline constexpr auto rstrNotInWorkLegend =
    appText("rstrNotInWorkLegend", "- Не в работе", "- Not in work");
inline constexpr auto rstrColClientNo = appText("rstrColClientNo", "№ Клиента", "Client No.");
inline constexpr auto rstrColInn = appText("rstrColInn", "ИНН", "Tax number");
inline constexpr auto rstrColInfo = appText("rstrColInfo", "Информация", "Information");
// The catalogue name is rstrColRpAddress, with Rp in the middle and not after rstr as in
// rstrRpName.
inline constexpr auto rstrColAddress = appText("rstrColRpAddress", "Адрес", "Address");
inline constexpr auto rstrColContract = appText("rstrColContract", "Договор", "Contract");

// The sections window.
inline constexpr auto rstrTarifDetail =
    appText("rstrTarifDetail", "Секции тарифа скидки", "Sections of the discount tariff");
// Repeats the wording of rstrTarifDetail in both languages under another catalogue name. A
// correction to one has to be made in the other as well, or the two drift apart.
inline constexpr auto rstrSectionOfTariffOfDiscount = appText(
    "rstrSectionOfTariffOfDiscount", "Секции тарифа скидки", "Sections of the discount tariff");
inline constexpr auto rstrTariffSections =
    appText("rstrTariffSections", "Секции тарифа", "Sections of the tariff");
inline constexpr auto rstrPageContent =
    appText("rstrPageContent", "Содержание секции", "Content of the section");
inline constexpr auto rstrPagePos = appText("rstrPagePos", "ТО", "Points of sale");
inline constexpr auto rstrPagePosGroups =
    appText("rstrPagePosGroups", "Группы ТО", "Point of sale groups");
// Singular in Russian and plural in English. The Russian also says that the issuer is that of a
// point of sale, which the English leaves out here but keeps in rstrAddSectionIssuer.
inline constexpr auto rstrPageIssuers = appText("rstrPageIssuers", "Эмитент ТО", "Issuers");
inline constexpr auto rstrAddSection =
    appText("rstrAddSection", "Добавить секцию", "Add a section");
inline constexpr auto rstrUpdSection =
    appText("rstrUpdSection", "Изменить секцию", "Change the section");
inline constexpr auto rstrDelSectionAct =
    appText("rstrDelSectionAct", "Удалить секцию", "Delete the section");
// The Russian speaks of the tariff's content as a whole, but the English shows that one row is
// meant. Deleting all the rows is rstrClearContent.
inline constexpr auto rstrDelContent =
    appText("rstrDelContent", "Удалить содержание тарифа", "Delete the content row");
inline constexpr auto rstrClearContent =
    appText("rstrClearContent", "Удалить все содержание тарифа", "Delete every content row");
inline constexpr auto rstrDelPos = appText("rstrDelPos", "Удалить ТО", "Delete the point of sale");
inline constexpr auto rstrClearPos =
    appText("rstrClearPos", "Удалить все ТО", "Delete every point of sale");
inline constexpr auto rstrDelPosGroup =
    appText("rstrDelPosGroup", "Удалить группу ТО", "Delete the point of sale group");
inline constexpr auto rstrClearPosGroups =
    appText("rstrClearPosGroups", "Удалить все группы ТО", "Delete every point of sale group");
// Removes the issuer from the section and not the issuer as such, and both languages say so. The
// texts for points of sale and their groups are shorter and leave that to the question asked
// before deletion.
inline constexpr auto rstrDelIssuer =
    appText("rstrDelIssuer", "Удалить эмитента ТО из секции", "Delete the issuer from the section");
inline constexpr auto rstrClearIssuers =
    appText("rstrClearIssuers", "Удалить всех эмитентов ТО из секции",
            "Delete every issuer from the section");
// A question, despite a name like that of an action. The action is rstrDelSectionAct, which has
// neither the question mark nor the mention of the tariff.
inline constexpr auto rstrDelSection =
    appText("rstrDelSection", "Удалить секцию тарифа?", "Delete the tariff's section?");
inline constexpr auto rstrDelContentFromSection =
    appText("rstrDelContentFromSection", "Удалить содержание из секции?",
            "Delete the content row from the section?");
inline constexpr auto rstrDelAllContentFromSection =
    appText("rstrDelAllContentFromSection", "Удалить все содержание из секции?",
            "Delete every content row from the section?");
// Names the point of sale through its one string argument, so the user sees which row is about to
// go: with "No. 15" the English asks "Delete the point of sale No. 15 from the section?" The text
// adds no quotes.
inline constexpr NamedText rstrDelPOSFromSection{"rstrDelPOSFromSection", TextKind::Application,
                                                 "s", "Удалить ТО %s из секции?",
                                                 "Delete the point of sale %s from the section?"};
// Asks about all the points of sale at once, so there is no single name to insert and appText is
// enough. The questions for groups and issuers are paired in the same way.
inline constexpr auto rstrDelAllPOSFromSection =
    appText("rstrDelAllPOSFromSection", "Удалить все ТО из секции?",
            "Delete every point of sale from the section?");
inline constexpr NamedText rstrDelGrPOSFromSection{
    "rstrDelGrPOSFromSection", TextKind::Application, "s", "Удалить группу ТО %s из секции?",
    "Delete the point of sale group %s from the section?"};
inline constexpr auto rstrDelAllGrPOSFromSection =
    appText("rstrDelAllGrPOSFromSection", "Удалить все группы ТО из секции?",
            "Delete every point of sale group from the section?");
inline constexpr NamedText rstrDelEmitentFromSection{
    "rstrDelEmitentFromSection", TextKind::Application, "s", "Удалить эмитента %s из секции?",
    "Delete the issuer %s from the section?"};
inline constexpr auto rstrDelAllEmitentFromSection =
    appText("rstrDelAllEmitentFromSection", "Удалить всех эмитентов из секции?",
            "Delete every issuer from the section?");
// The brackets hold three numbers separated by commas and the name follows, as in "[7,2,15] Name"
// for issuer 7, branch 2, point 15. The order is part of the meaning, so cells must be put
// together in the same order.
inline constexpr auto rstrColPlace =
    appText("rstrColPlace", "[Эмитент,Филиал,№ТО] Название", "[Issuer,Branch,No.] Name");
inline constexpr auto rstrColPosGroup =
    appText("rstrColPosGroup", "[№ Группы ТО] Название", "[Group No.] Name");
inline constexpr auto rstrColValue = appText("rstrColValue", "Значение", "Value");
inline constexpr auto rstrColKind = appText("rstrColKind", "Тип", "Kind");
inline constexpr auto rstrColIssuerCaption =
    appText("rstrColIssuerCaption", "[Эмитент] Название", "[Issuer] Name");

// The content dialog and the section's pickers.
inline constexpr auto rstrAddContent =
    appText("rstrAddContent", "Добавить содержание тарифа", "Add a content row");
inline constexpr auto rstrEditContent =
    appText("rstrEditContent", "Изменить содержание тарифа", "Change the content row");
inline constexpr auto rstrAdittionOfTariffContent =
    appText("rstrAdittionOfTariffContent", "Добавление содержания тарифа", "Adding tariff content");
// A title in the noun form, while rstrEditContent is the command. Here the English says "tariff
// content" where the command says "content row", yet both are about the same change.
inline constexpr auto rstrChangingOfTariffContent = appText(
    "rstrChangingOfTariffContent", "Изменение содержания тарифа", "Changing tariff content");
inline constexpr auto rstrPlaceBox =
    appText("rstrPlaceBox", "Место предоставления", "Where it is granted");
// Easily confused with rstr_OtherWise, which differs by an underscore and a capital letter. This
// one says "otherwise", the other "all the others", and the compiler accepts either.
inline constexpr auto rstrOtherwise = appText("rstrOtherwise", "Иначе", "Otherwise");
inline constexpr auto rstrChoosePos =
    appText("rstrChoosePos", "Выбрать ТО", "Choose points of sale");
inline constexpr auto rstrChooseGroup =
    appText("rstrChooseGroup", "Выбрать группу ТО", "Choose point of sale groups");
inline constexpr auto rstrServiceBox = appText("rstrServiceBox", "  Услуга  ", "  Service  ");
inline constexpr auto rstrChoose = appText("rstrChoose", "Выбрать", "Choose");
inline constexpr auto rstrCompPage = appText("rstrCompPage", "Компенсация", "Compensation");
// Counterpart of rstrCompPage: one is for granting a compensation and the other for cancelling it.
// The cancellation kinds at the top of the file word the individual cases.
inline constexpr auto rstrCompUndoPage =
    appText("rstrCompUndoPage", "Отмена компенсации", "Cancellation of the compensation");
inline constexpr auto rstrInPercent = appText("rstrInPercent", "В процентах", "In percent");
// Means that nothing is granted, which is a decision of its own and not a value of zero percent.
// rstr_NoDiscount words the same idea for a row that is listed.
inline constexpr auto rstrNotGranted =
    appText("rstrNotGranted", "Не предоставляется", "Not granted");
// Ends in a blank because the phrase is unfinished and the unit is to be appended: with "litre" it
// reads "1 = 1.00 per litre". Trimming the text would join the words. The decimal sign is a comma
// in Russian and a point in English.
inline constexpr auto rstr_1unit_100 = appText("rstr_1unit_100", "1 = 1,00 за ", "1 = 1.00 per ");
inline constexpr auto rstr_1unit_1percent = appText("rstr_1unit_1percent", "1 = 1%", "1 = 1%");
inline constexpr auto rstr_NotSelectPOS =
    appText("rstr_NotSelectPOS", "Не выбраны ТО", "No point of sale is chosen");
// The three messages about a missing choice differ in what is missing: points of sale, their
// groups or services. A shared text would not tell the user which choice to make.
inline constexpr auto rstr_NotSelectGroupPOS =
    appText("rstr_NotSelectGroupPOS", "Не выбраны группы ТО", "No point of sale group is chosen");
inline constexpr auto rstr_NotSelectServices =
    appText("rstr_NotSelectServices", "Не выбраны услуги", "No service is chosen");
// Zero is refused along with negative numbers, since the price must be above 0: 0.01 is
// acceptable, 0 is not. A correction, by contrast, may be negative and only not zero.
inline constexpr auto rstr_ErrValueOfFixedPrice =
    appText("rstr_ErrValueOfFixedPrice", "Фиксированная цена должна быть больше 0",
            "A fixed price must be above 0");
inline constexpr auto rstr_PointOfServiceSection = appText(
    "rstr_PointOfServiceSection", "Точки обслуживания секции", "Points of sale of the section");
// The short form of what other texts call "Point of sale". The Russian ТО is an abbreviation
// already, so only the English differs in length from the captions.
inline constexpr auto rstr_abr_POS = appText("rstr_abr_POS", "ТО", "POS");
inline constexpr auto rstr_GroupPointOfServiceSectionPG = appText(
    "rstr_GroupPointOfServiceSectionPG", "Группы ТО секции", "Point of sale groups of the section");
inline constexpr auto rstrAddPos = appText("rstrAddPos", "Добавить ТО", "Add points of sale");
inline constexpr auto rstrAddPosGroup =
    appText("rstrAddPosGroup", "Добавить группу ТО", "Add point of sale groups");
inline constexpr auto rstrAddSectionIssuer =
    appText("rstrAddSectionIssuer", "Добавить эмитента ТО в секцию",
            "Add issuers of points of sale to the section");

// The compensation: its start, preparation, reports window, run and totals.
inline constexpr auto rstrCompensate = appText("rstrCompensate", "Компенсация", "Compensation");
// A finding followed by a question, so it calls for a yes or no answer. A point of sale in two
// chosen tariffs is already enough for it, and rstr_ReportPOSRepeat names the list to show on a
// yes.
inline constexpr auto rstr_msg_POSRepeat = appText(
    "rstr_msg_POSRepeat", "Обнаружены ТО, входящие в несколько выбранных тарифов. Показать их?",
    "Some points of sale belong to several of the chosen tariffs. Show them?");
// Made with appText, although rrstrByCount and rrstrByCost, which share its prefix, are declared
// with the report kind. The prefix alone does not tell which kind a text has.
inline constexpr auto rrstrDscntTarif =
    appText("rrstrDscntTarif", "Тариф скидок", "Discount tariff");
inline constexpr auto rstr_ReportPOSRepeat =
    appText("rstr_ReportPOSRepeat", "ТО в нескольких тарифах", "Points of sale in several tariffs");
// Preparing and carrying out are separate steps with separate texts. rstrRunCompensation belongs
// to the second, which according to its warning cannot be undone, so the order of the two matters.
inline constexpr auto rstrPrepareComp =
    appText("rstrPrepareComp", "Подготовить компенсацию", "Prepare the compensation");
inline constexpr auto rstrColTariffs = appText("rstrColTariffs", "Тарифы", "Tariffs");
inline constexpr auto rstrTrnKindBox =
    appText("rstrTrnKindBox", "  Учитывать транзакции  ", "  Transactions taken  ");
inline constexpr auto rstrTrnAll = appText("rstrTrnAll", "Все", "All");
// The name says NotFirst and the text explains it: there was a discount earlier. rstrTrnFirst is
// the opposite, and together the two make up what rstrTrnAll covers.
inline constexpr auto rstrTrnNotFirst =
    appText("rstrTrnNotFirst", "Если была скидка", "With an earlier discount");
inline constexpr auto rstrTrnFirst =
    appText("rstrTrnFirst", "Если не было скидки", "Without an earlier discount");
inline constexpr auto rstr_ExecuteTakeSeveralMinutes =
    appText("rstr_ExecuteTakeSeveralMinutes", "Выполнение может занять несколько минут",
            "This may take several minutes");
inline constexpr auto rstr_TarifDiscountClientsRep =
    appText("rstr_TarifDiscountClientsRep", "Тариф скидок клиентов - отчеты",
            "Client discount tariff - reports");
inline constexpr auto rstrRunCompensation =
    appText("rstrRunCompensation", "Провести компенсацию", "Carry the compensation out");
inline constexpr auto rstrCarryOut = appText("rstrCarryOut", "Провести", "Carry out");
// States a consequence and asks nothing, so the buttons beside it have to make the choice clear;
// rstrCarryOut is worded for that. Keep the sentence that it cannot be undone, as it is the reason
// for showing the message.
inline constexpr auto rstr_CarriedCompensOnSelectedTariff = appText(
    "rstr_CarriedCompensOnSelectedTariff",
    "Будет проведена компенсация по выбранным тарифам скидок. Отменить её будет нельзя.",
    "The compensation of the chosen discount tariffs will be carried out. It cannot be undone.");
inline constexpr auto rstr_TotalCompensOnSelectedTariff =
    appText("rstr_TotalCompensOnSelectedTariff", "Итоги компенсации по выбранным тарифам",
            "Totals of the compensation of the chosen tariffs");
inline constexpr auto rstrColClientTotal =
    appText("rstrColClientTotal", "[№ Клиента] Название", "[Client No.] Name");
inline constexpr auto rstrColBalanceChange =
    appText("rstrColBalanceChange", "Изменение счета", "Change of the account");
inline constexpr auto rstrColCompSum =
    appText("rstrColCompSum", "Сумма компенсации", "Compensation");
inline constexpr auto rstrColDiscountSum =
    appText("rstrColDiscountSum", "Сумма скидки", "Discount");
// Discount and mark-up have columns of their own, so they are not offset against one another: 30
// and 10 are shown as such and not as 20.
inline constexpr auto rstrColExtraSum = appText("rstrColExtraSum", "Сумма наценки", "Mark-up");
inline constexpr auto rstrCompTariffs =
    appText("rstrCompTariffs", "Тарифы компенсации:", "Tariffs of the compensation:");
// Narrower than rstrTrnKindBox, since it speaks only of the transactions of the tariff's clients.
// Its choices are four and not three, because rstrRepTrnCurrent is added.
inline constexpr auto rstrRepTrnKindBox =
    appText("rstrRepTrnKindBox", "  Учитывать транзакции клиентов тарифа  ",
            "  Transactions of the tariff's clients taken  ");
// Concerns a compensation worked out now and says nothing about earlier discounts. rstrRepTrnFirst
// and rstrRepTrnNotFirst are about earlier ones, so the choices rest on two different questions.
inline constexpr auto rstrRepTrnCurrent = appText(
    "rstrRepTrnCurrent", "Если расчитана текущая скидка", "With a compensation worked out now");
inline constexpr auto rstrRepTrnAll = appText("rstrRepTrnAll", "Все", "All");
inline constexpr auto rstrRepTrnFirst =
    appText("rstrRepTrnFirst", "Если ранее скидки не проводились", "Without an earlier discount");
inline constexpr auto rstrRepTrnNotFirst =
    appText("rstrRepTrnNotFirst", "Если ранее была проведена скидка", "With an earlier discount");
// Introduces one of the four descriptions that follow. They stand in the order of the four choices
// above: current, all, without an earlier discount, with one. Keep that pairing, or a report would
// describe another choice than the one made.
inline constexpr auto rstrTakenIntoAccount =
    appText("rstrTakenIntoAccount", "Учтены:", "Taken into account:");
inline constexpr auto rstr_TransWithCompOnTariff =
    appText("rstr_TransWithCompOnTariff", "Транзакции с компенсацией по тарифу",
            "Transactions with a compensation under the tariff");
inline constexpr auto rstr_AllTransOnClientTariff =
    appText("rstr_AllTransOnClientTariff", "Все транзакции клиентов тарифа",
            "All transactions of the tariff's clients");
inline constexpr auto rstr_TransWithOutDiscount =
    appText("rstr_TransWithOutDiscount", "Транзакции без проведенной ранее скидки",
            "Transactions without an earlier discount");
// Describes the choice rstrRepTrnNotFirst, where "not first" means that a discount was carried out
// before. The description without an earlier discount belongs to rstrRepTrnFirst.
inline constexpr auto rstr_TransWithDiscount =
    appText("rstr_TransWithDiscount", "Транзакции с проведенной ранее скидкой",
            "Transactions with an earlier discount");
inline constexpr auto rstrQuantityTotals =
    appText("rstrQuantityTotals", "Подводить итог по количеству", "Totals of the quantity");
// The Russian ends in a preposition, and rstrSortClient stands in the dative to follow it. Used
// alone, as a column heading for instance, that word would be in the wrong case.
inline constexpr auto rstrSortBox = appText("rstrSortBox", "  Сортировать по  ", "  Sort by  ");
inline constexpr auto rstrSortClient = appText("rstrSortClient", "Клиенту", "Client");
inline constexpr auto rstrSortPos = appText("rstrSortPos", "ТО", "Point of sale");
inline constexpr auto rstrDetailByService =
    appText("rstrDetailByService", "Детализация по услугам", "Services in detail");
inline constexpr auto rstr_rpt_ServiceOnEmitentPOS =
    appText("rstr_rpt_ServiceOnEmitentPOS", "Оборот по эмитентам/ТО",
            "Turnover by issuer and point of sale");
// One report with two titles: this one when services are included and rstr_rpt_ServiceOnEmitentPOS
// when they are not. The module's report list describes the same alternative in one entry, so a
// new title should be changed there too.
inline constexpr auto rstr_rpt_ServiceOnEmtPOSSrv =
    appText("rstr_rpt_ServiceOnEmtPOSSrv", "Оборот по эмитентам/ТО и услугам",
            "Turnover by issuer, point of sale and service");
// Takes the title of the report as its one string argument, without quotes around it. With
// "Turnover by service" the English reads "The report Turnover by service is not made yet".
inline constexpr NamedText rstr_rep_not_reliaz{"rstr_rep_not_reliaz", TextKind::Application, "s",
                                               "Отчет %s не реализован",
                                               "The report %s is not made yet"};

// The discount information window and its period dialog.
inline constexpr auto rstrDiscontInfo =
    appText("rstrDiscontInfo", "Информация по скидкам", "Discount information");
inline constexpr auto rstrDisInfo = appText("rstrDisInfo", "Просмотр", "View");
inline constexpr auto rstrDisInfoFilter =
    appText("rstrDisInfoFilter", "Получить информацию по скидкам", "Get the discount information");
// Another Russian phrase that the choices complete: rstrViewByService and rstrViewByPos are in the
// dative for that reason. rstrColService has the plain form for headings.
inline constexpr auto rstrViewType = appText("rstrViewType", "Отображать по", "Show by");
inline constexpr auto rstrViewByService = appText("rstrViewByService", "Услуге", "Service");
inline constexpr auto rstrViewByPos =
    appText("rstrViewByPos", "Точке обслуживания", "Point of sale");

// The discount results window.
inline constexpr auto rstrDisInfoShow =
    appText("rstrDisInfoShow", "Информация по скидкам на услуги", "Discounts on services");
inline constexpr auto rstr_InformAboutDiscountOnTO = appText(
    "rstr_InformAboutDiscountOnTO", "Информация по скидкам на ТО", "Discounts at points of sale");
inline constexpr auto rstr_fullPOS =
    appText("rstr_fullPOS", "Точки обслуживания", "Points of sale");
// Says that this client has no data, which is an empty result and not a failure. rstrNoClients is
// for the case where there is no client to ask about.
inline constexpr auto rstr_NoDataAboutClient =
    appText("rstr_NoDataAboutClient", "Нет данных по клиенту", "No data on the client");
inline constexpr auto rstrHintServices = appText("rstrHintServices", "Услуги", "Services");
inline constexpr auto rstrHintServiceTrn =
    appText("rstrHintServiceTrn", "Транзакции обслуживания", "Service transactions");
// Discount transactions are listed apart from the service transactions of rstrHintServiceTrn. The
// two captions differ by one word, and a swap would put the wrong name on a list of figures.
inline constexpr auto rstrHintDiscountTrn =
    appText("rstrHintDiscountTrn", "Транзакции скидок", "Discount transactions");
inline constexpr auto rstrColInfoAmount = appText("rstrColInfoAmount", "Кол-во", "Quantity");
inline constexpr auto rstrColCostAtPos =
    appText("rstrColCostAtPos", "Стоим. на ТО", "Cost at the point");
inline constexpr auto rstrColInfoDiscount = appText("rstrColInfoDiscount", "Скидка", "Discount");
inline constexpr auto rstrColCostDiscounted =
    appText("rstrColCostDiscounted", "Стоим. со скидкой", "Discounted cost");
inline constexpr auto rstrColInfoPos = appText("rstrColInfoPos", "ТО", "Point of sale");
inline constexpr auto rstrColInfoCard = appText("rstrColInfoCard", "Карта", "Card");
inline constexpr auto rstrColInfoOperation = appText("rstrColInfoOperation", "Опер.", "Op.");
inline constexpr auto rstrColPriceAtPos =
    appText("rstrColPriceAtPos", "Цена на ТО", "Price at the point");
inline constexpr auto rstrColPriceDiscounted =
    appText("rstrColPriceDiscounted", "Цена со скидкой", "Discounted price");
inline constexpr auto rstrColDeltaPrice =
    appText("rstrColDeltaPrice", "Дельта цены", "Price change");
// The change of the cost and not of the price. With 20 units and a price that goes from 50 to 48,
// the price changes by 2 and the cost by 40, so these columns and rstrColDeltaPrice must not be
// interchanged.
inline constexpr auto rstrColDeltaCost =
    appText("rstrColDeltaCost", "Дельта стоимости", "Cost change");
inline constexpr auto rstrColInfoValue = appText("rstrColInfoValue", "Величина", "Value");
// The Russian says that the column holds the date of processing, while the English gives only
// "Processed". It is not a yes or no mark.
inline constexpr auto rstrColProcessed = appText("rstrColProcessed", "Дата обработки", "Processed");
inline constexpr auto rstrColCreatedBy = appText("rstrColCreatedBy", "Создал", "Created by");
inline constexpr auto rstrColAcceptedBy = appText("rstrColAcceptedBy", "Принял", "Accepted by");
inline constexpr auto rstrColPackageIn =
    appText("rstrColPackageIn", "Входящий пакет", "Incoming packet");
// Outgoing as opposed to the incoming packet of rstrColPackageIn. The names differ only in the
// ending, and the direction is all that tells the columns apart.
inline constexpr auto rstrColPackageOut =
    appText("rstrColPackageOut", "Исходящий пакет", "Outgoing packet");

// Forming postponed top-ups.
inline constexpr auto rstrFormingOP =
    appText("rstrFormingOP", "Формирование ОП", "Forming top-ups");
// Two leading blanks are part of the heading in both languages. They move the word to the right,
// so trimming the text changes where it appears.
inline constexpr auto rstrColOpMark = appText("rstrColOpMark", "  ОП", "  Top-up");
inline constexpr auto rstrColGrafNum = appText("rstrColGrafNum", "Гр. номер", "Card No.");
inline constexpr auto rstrColOpPC = appText("rstrColOpPC", "ОП (ПЦ)", "Top-up (PC)");
inline constexpr auto rstrColOpOC = appText("rstrColOpOC", "ОП (ОЦ)", "Top-up (OC)");
// The amount due in all, as against rstrColOpMade for what has been formed. With 500 in all and
// 200 formed, 300 is still open, and the card is not yet formed in full.
inline constexpr auto rstrColOpTotal = appText("rstrColOpTotal", "Всего ОП", "Top-up in all");
inline constexpr auto rstrColOpMade = appText("rstrColOpMade", "Создано ОП", "Top-up formed");
inline constexpr auto rstrSelection = appText("rstrSelection", "Выбор", "Choice");
inline constexpr auto rstrMarked = appText("rstrMarked", "Выделенные", "Marked");
// The marks and the formed state are two separate filters. This text belongs to the first, with
// rstrMarked, while rstrOpFormed and rstrOpNotFormed belong to the second.
inline constexpr auto rstrUnmarked = appText("rstrUnmarked", "Невыделенные", "Not marked");
inline constexpr auto rstrOpOfCards = appText("rstrOpOfCards", "ОП карты", "Card top-ups");
inline constexpr auto rstrOpFormed = appText("rstrOpFormed", "Сформировано", "Formed");
inline constexpr auto rstrOpNotFormed = appText("rstrOpNotFormed", "Не сформировано", "Not formed");
inline constexpr auto rstrOpPriority =
    appText("rstrOpPriority", "Приоритет при формировании ОП", "Forming order");
// Read together with the choices after it. Those on the amount are in the genitive in Russian, so
// "В порядке" and "Увеличения суммы ОП" form one phrase.
inline constexpr auto rstrInOrder = appText("rstrInOrder", "В порядке", "In order of");
inline constexpr auto rstrOrderUp = appText("rstrOrderUp", "Увеличения суммы ОП", "Rising top-up");
inline constexpr auto rstrOrderDown =
    appText("rstrOrderDown", "Уменьшения суммы ОП ", "Falling top-up");
inline constexpr auto rstrOrderCard = appText("rstrOrderCard", "Гр. номера карты", "Card number");
// Limits the work to one row. The marks of the other rows are then beside the point, which is why
// the word "only" should stay in the text.
inline constexpr auto rstrOnlyCurrent =
    appText("rstrOnlyCurrent", "Только по текущей записи", "The current row only");
// Starts with a dash like the other legend texts. It applies only to a card whose top-up is formed
// in full; one formed in part is not covered by this wording.
inline constexpr auto rstrOpFullyFormed =
    appText("rstrOpFullyFormed", "- ОП сформировано полностью", "- top-up formed in full");
inline constexpr auto rstrOpNoFunds = appText("rstrOpNoFunds", "- Недостаточно средств на счете",
                                              "- not enough money on the account");
inline constexpr auto rstrOpPeriod =
    appText("rstrOpPeriod", "Период действия ОП", "Realisation period");
// The constant is rstrFrom but the catalogue entry is rstrOpFrom, and rstrTill likewise has
// rstrOpTill. Use the quoted names when looking for them.
inline constexpr auto rstrFrom = appText("rstrOpFrom", "С", "From");
inline constexpr auto rstrTill = appText("rstrOpTill", "По", "To");
inline constexpr auto rstr_fmt_Period = appText("rstr_fmt_Period", "с %s по %s", "from %s to %s");
// The command to form the top-ups. rstrFormingOP is the noun for the same work and suits a title;
// in English they differ only as "Form" and "Forming".
inline constexpr auto rstrCreateOP = appText("rstrCreateOP", "Сформировать ОП", "Form top-ups");
inline constexpr auto rstrFundsOnAccount =
    appText("rstrFundsOnAccount", "Средств на счете:", "Money on the account:");
// Names the client's account in Russian, while rstrFundsOnAccount above ends in a colon and is
// made to stand before an amount.
inline constexpr auto rstr_FundsOnClientAccounts =
    appText("rstr_FundsOnClientAccounts", "Средств на счете клиента", "Money of the client");
inline constexpr auto rstr_msg_ErrorParamOfReport =
    appText("rstr_msg_ErrorParamOfReport", "Ошибка в параметрах", "Wrong parameters");

// The postponed top-ups window.
inline constexpr auto rstrColEmail = appText("rstrColEmail", "Эл. адрес", "E-mail");
inline constexpr auto rstrClientKinds = appText("rstrClientKinds", "Клиенты", "Clients");
// The Russian speaks of separating the clients and the English of one report per client, while the
// name speaks of a page. Go by the wording when deciding what the option promises.
inline constexpr auto rstrNewPage =
    appText("rstrNewPage", "Разделять клиентов", "One report per client");
inline constexpr auto rstrGeneratedST = appText("rstrGeneratedST", "Сформированные", "Formed");
inline constexpr auto rstrSendST = appText("rstrSendST", "Отправленные", "Sent");
inline constexpr auto rstrRealizedST = appText("rstrRealizedST", "Реализованные", "Realised");
inline constexpr auto rstrReturnedST = appText("rstrReturnedST", "Возвращенные", "Returned");
inline constexpr auto rstrAllST = appText("rstrAllST", "Все ОП", "All top-ups");
// Overdue or not is a second question beside the states from rstrGeneratedST to rstrReturnedST. A
// top-up can be described by both, so this is not one more state in that list.
inline constexpr auto rstrOkDeadlineST =
    appText("rstrOkDeadlineST", "Не просроченные", "Not overdue");
inline constexpr auto rstrEndDeadLineST = appText("rstrEndDeadLineST", "Просроченные", "Overdue");
// Has the same Russian wording as rstrOpPeriod, but the English here adds "of the top-ups". They
// are separate entries, so a change to the Russian must be repeated.
inline constexpr auto rstrPeriodOP =
    appText("rstrPeriodOP", "Период действия ОП", "Realisation period of the top-ups");
inline constexpr auto rstrViewOP =
    appText("rstrViewOP", "Выводить отчет по ОП", "Report the top-ups formed");
// The name speaks of compensation, but the message says that there is no card to form a top-up
// for. FormPostponedTopUps reports that case by returning false, without a dialog, so its caller
// is the one to tell the user.
inline constexpr auto rstr_NoCompensation =
    appText("rstr_NoCompensation", "Нет карт для формирования ОП", "No cards to form top-ups for");
inline constexpr auto rstr_ClientsDR =
    appText("rstr_ClientsDR", "Сформированные ОП клиентов", "Postponed top-ups formed");
// For an empty set of clients. It differs from rstr_NoCompensation, where clients are there but
// have no cards, and the user would have to correct something else.
inline constexpr auto rstrNoClients = appText("rstrNoClients", "Нет клиентов", "No clients");

}  // namespace rebateplans::texts
