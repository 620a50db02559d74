/*
 * Holds the wording of the terminal window, its dialogs and its reports as compile-time constants,
 * each a key with a Russian and an English text. The %s marks are filled in by the caller, so both
 * languages of a text must keep the same number of them in the same order. Many keys contain Jrw
 * where the constant's name does not, so search for both when tracing a text. Spaces at the ends
 * of some texts are part of the wording.
 */
#pragma once

#include "textbank/ComLanguages.h"
#include "textbank/NamedText.h"
#include "textbank/PickerResources.h"

// The cash-collection module's own texts, shown with textbank::text / textbank::format like
// every text of the catalogue.
namespace cashpickup::texts {

using textbank::appText;
using textbank::rstrInWork;
using textbank::rstrNotInWork;
using textbank::rstrTerminals;

// ---- the lists ----------------------------------------------------------------------------
constexpr auto rstrColPosNumber = appText("rstrJrwColPosNumber", "№ ТО", "POS No.");
// The brackets show how a cell is composed, number first and name after it, as in "[12] Hall". The
// POS and POS group headings below use the same pattern, so cells under them should be composed
// alike.
constexpr auto rstrColTerminal =
    appText("rstrJrwColTerminal", "[№ Терминала] Название", "[Terminal No.] Name");
constexpr auto rstrColLastCollection =
    appText("rstrJrwColLastCollection", "Дата инкассации", "Collection date");
constexpr auto rstrColPhone = appText("rstrJrwColPhone", "Телефон", "Telephone");
constexpr auto rstrColInstalled = appText("rstrJrwColInstalled", "Дата установки", "Installed");
constexpr auto rstrColSerial = appText("rstrJrwColSerial", "Серийный номер", "Serial number");
constexpr auto rstrColPosCaption =
    appText("rstrJrwColPosCaption", "[№ ТО] Название", "[POS No.] Name");
constexpr auto rstrColGroupCaption =
    appText("rstrJrwColGroupCaption", "[№ Группы ТО] Название", "[POS group No.] Name");
constexpr auto rstrPos = appText("rstrJrwPos", "ТО", "POS");
constexpr auto rstrPosTerminals = appText("rstrJrwPosTerminals", "Терминалы ТО", "POS terminals");
constexpr auto rstrGroupTerminals =
    appText("rstrJrwGroupTerminals", "Терминалы группы ТО", "POS group terminals");
constexpr auto rstrAddress = appText("rstrJrwAddress", "Адрес", "Address");
constexpr auto rstrFirmName = appText("rstrJrwFirmName", "Название фирмы", "Firm name");
// The Russian names the POS, but the English is the same word as rstrDescription below. The two
// must stay separate constants, since merging them would lose the difference in Russian.
constexpr auto rstrPosDescription = appText("rstrJrwPosDescription", "Описание ТО", "Description");
// Too short to say what the selection goes by; the hint that follows completes it.
constexpr auto rstrSelectByPos = appText("rstrJrwSelectByPos", "Выделить", "Select");
constexpr auto rstrSelectByPosHint =
    appText("rstrJrwSelectByPosHint", "Выделить по ТО", "Select by POS");
constexpr auto rstrDescription = appText("rstrJrwDescription", "Описание", "Description");
// Keep the spaces at both ends when editing either language.
constexpr auto rstrState = appText("rstrJrwState", " Состояние ", " State ");

// ---- collection time --------------------------------------------------------------------
constexpr auto rstrCollectionDone =
    appText("rstrJrwCollectionDone", "Инкассация проведена:", "Collected:");
constexpr auto rstr_ToSet = appText("rstr_ToSet", "Задать", "Set");
// With the default first limit of 12 it reads "Less than 12 hours ago".
constexpr auto rstr_UntilHours =
    appText("rstr_UntilHours", "Менее %s часов назад", "Less than %s hours ago");
// The nearer limit goes first: the defaults 12 and 24 give "12 to 24 hours ago". Swapped arguments
// would still format, but read backwards.
constexpr auto rrstr_fmt_ValueSpanHours =
    appText("rrstr_fmt_ValueSpanHours", "от %s до %s часов назад", "%s to %s hours ago");
// With the default third limit of 24 it reads "More than 24 hours ago".
constexpr auto rstr_FromHours =
    appText("rstr_FromHours", "Более %s часов назад", "More than %s hours ago");
constexpr auto rrstr_DateForCurrentFiltering =
    appText("rrstr_DateForCurrentFiltering", "Дата, от которой отсчитывается фильтр",
            "The time the filter counts back from");
constexpr auto rstr_ForPeriod = appText("rstr_ForPeriod", "За период", "For the period");
// Takes the beginning, then the end. Each can be a limitText result, so a mark may receive the
// word for an open end instead of a date.
constexpr auto rstr_fmt_Period = appText("rstr_fmt_Period", "с %s по %s", "from %s to %s");
constexpr auto rstr_Interval = appText("rstr_Interval", "Интервал", "Interval");
// Forms a pair with the next text; each takes one value, so either bound of an interval can be
// shown alone.
constexpr auto rrstr_from_back = appText("rrstr_from_back", "от %s назад", "from %s ago");
constexpr auto rrstr_to_back = appText("rrstr_to_back", "до %s назад", "to %s ago");
// limitText returns this for an open beginning and an open end alike, so the wording has to suit
// both sides of a period.
constexpr auto rstrUnlimited = appText("rstrJrwUnlimited", "Не ограничено", "Unlimited");
// The English is a bare preposition and makes sense just with a date after it.
constexpr auto rstrOnDate = appText("rstrJrwOnDate", "На дату", "On");
constexpr auto rstrSetFilter = appText("rstrJrwSetFilter", "Задать фильтр", "Set the filter");
constexpr auto rstrSetFilterParams = appText(
    "rstrJrwSetFilterParams", "Задать параметры для фильтра", "Set the filter's parameters");
constexpr auto rstrSetColours = appText("rstrJrwSetColours", "Настроить цвет", "Set the colours");

// ---- the dialogs ----------------------------------------------------------------------------
constexpr auto rstr_FilterParametrs =
    appText("rstr_FilterParametrs", "Параметры фильтра", "Filter parameters");
constexpr auto rstrIntervals = appText("rstrJrwIntervals", "Интервалы", "Intervals");
// The space after the colon, here and in rstrFrom, keeps the label apart from a value joined to
// it.
constexpr auto rstrUpTo = appText("rstrJrwUpTo", "До: ", "To: ");
constexpr auto rstrFrom = appText("rstrJrwFrom", "От: ", "From: ");
// Fits LimitFault::SecondInterval, for instance a second interval from 24 to 12. checkLimits
// corrects nothing in this case, so the user has to.
constexpr auto rstr_IncorrectSecondInterval =
    appText("rstr_IncorrectSecondInterval", "Неверно задан второй интервал",
            "The second interval is wrong");
// Fits a first limit of 12 with a second interval starting at 10; checkLimits then raises the 10
// to 12.
constexpr auto rstr_FirstIntervalEndLessSecondBegin =
    appText("rstr_FirstIntervalEndLessSecondBegin", "Начало второго интервала меньше конца первого",
            "The second interval begins before the first one ends");
// Fits a second interval ending at 24 with a third limit of 20; checkLimits then raises the 20 to
// 24.
constexpr auto rstr_SecondIntervalEndLessThirdBegin = appText(
    "rstr_SecondIntervalEndLessThirdBegin", "Начало третьего интервала меньше конца второго",
    "The third interval begins before the second one ends");
// The limits are stored as int, so an entry such as 1.5 cannot be kept.
constexpr auto rstrNotWholeHours = appText("rstrJrwNotWholeHours", "Число часов должно быть целым",
                                           "The number of hours must be a whole number");
constexpr auto rstrWarning = appText("rstrJrwWarning", "Предупреждение", "Warning");
constexpr auto rstrPeriod = appText("rstrJrwPeriod", "Период", "Period");
constexpr auto rstrColourSetting = appText("rstrJrwColourSetting", "Настройка цвета", "Colours");
constexpr auto rstrPickColour = appText("rstrJrwPickColour", "Определить цвет", "Pick the colour");

// ---- the reports ----------------------------------------------------------------------------
constexpr auto rstr_rep_not_reliaz =
    appText("rstr_rep_not_reliaz", "Отчет %s не реализован", "Report %s is not implemented");
constexpr auto rstrDetail =
    appText("rstrJrwDetail", "Подробная информация по инкассации", "Collection details");
// The colon leads into the two outcomes that follow, so they are worded as its continuation.
constexpr auto rstrCollections = appText("rstrJrwCollections", " Инкассации: ", " Collections: ");
constexpr auto rstrSuccessful = appText("rstrJrwSuccessful", "Успешные", "Successful");
constexpr auto rstrUnsuccessful = appText("rstrJrwUnsuccessful", "Неуспешные", "Unsuccessful");
constexpr auto rstrShowStatusDesc =
    appText("rstrJrwShowStatusDesc", "Показывать причину неуспешной инкассации",
            "Show why a collection failed");
// The English "it" leans on the collection options around it; reword it if it is shown elsewhere.
constexpr auto rstrShowDuration = appText(
    "rstrJrwShowDuration", "Показывать продолжительность инкассации", "Show how long it took");
constexpr auto rstrGroupByPos = appText("rstrJrwGroupByPos", "Группировать по ТО", "Group by POS");
// The day asked for is the first of seven: a start on the 3rd covers the 3rd to the 9th.
constexpr auto rstrWeekStart =
    appText("rstrJrwWeekStart", "Дата начала формирования отчета:", "The report's first day:");
constexpr auto rstrPosView =
    appText("rstrJrwPosView", "Способ отображения ТО", "How the POS is shown");
constexpr auto rstrPosInCaption =
    appText("rstrJrwPosInCaption", "ТО в заголовок", "POS as heading");
constexpr auto rstrPosName = appText("rstrJrwPosName", "Название ТО", "POS name");
constexpr auto rstrPosNumber = appText("rstrJrwPosNumber", "Номер ТО", "POS number");
constexpr auto rstrReplacementHistory =
    appText("rstrJrwReplacementHistory", "История замены терминалов", "Terminal replacements");
constexpr auto rstrNoParams =
    appText("rstrJrwNoParams", "Параметры для данного отчета не предусмотрены",
            "This report has no parameters");
// The closing space separates the text from whatever is joined to it; the report's name in the
// module's list has none.
constexpr auto rstrInventory =
    appText("rstrJrwInventory", "Инвентаризация терминалов ", "Terminal inventory ");
constexpr auto rstrShow = appText("rstrJrwShow", "Отображать", "Show");
constexpr auto rstrTerminalType = appText("rstrJrwTerminalType", "Тип терминала", "Terminal type");
constexpr auto rstrSoftType = appText("rstrJrwSoftType", "Тип приложения", "Application type");
constexpr auto rstrVersion = appText("rstrJrwVersion", "Версия", "Version");
constexpr auto rstr_ShortTelephone = appText("rstrJrwShortTelephone", "Тел.", "Tel.");
// Lower case, as it takes the place of a serial number. Not supported, not correct and no serial
// number are three different answers, so keep their wordings distinct.
constexpr auto rrstr_TerminalSNNotSupport =
    appText("rrstr_TerminalSNNotSupport", "не поддерживается", "not supported");
constexpr auto rrstr_TerminalSNNotCorrect =
    appText("rrstr_TerminalSNNotCorrect", "некорректный", "not correct");
// Speaks of a legend below, so it holds just while the legend stands under the day cells.
constexpr auto rrstrForEditSetCellsFormat =
    appText("rrstrForEditSetCellsFormat", "Цвет ячеек дня задан легендой ниже",
            "The day cells take the colours of the legend below");
constexpr auto rrstr_WithoutSerial =
    appText("rrstr_WithoutSerial", "Без серийного номера", "No serial number");
constexpr auto rrstr_LastTerminal =
    appText("rrstr_LastTerminal", "Последний терминал", "Last terminal");
// The shared catalogue's rstrNotInWork is also visible in this namespace under nearly the same
// name; the two are separate texts, so check which one a caller uses.
constexpr auto rrstr_NotInWork = appText("rrstr_NotInWork", "Не в работе", "Not in work");
constexpr auto rstr_flt_InWord = appText("rstr_flt_InWord", "В работе", "In work");
// The days are seven separate constants, not an array. Their order from Sunday carries no index,
// and code that starts from a day number must map it to a name itself.
constexpr auto rstrSunday = appText("rstrJrwSunday", "Воскресенье", "Sunday");
constexpr auto rstrMonday = appText("rstrJrwMonday", "Понедельник", "Monday");
constexpr auto rstrTuesday = appText("rstrJrwTuesday", "Вторник", "Tuesday");
constexpr auto rstrWednesday = appText("rstrJrwWednesday", "Среда", "Wednesday");
constexpr auto rstrThursday = appText("rstrJrwThursday", "Четверг", "Thursday");
constexpr auto rstrFriday = appText("rstrJrwFriday", "Пятница", "Friday");
constexpr auto rstrSaturday = appText("rstrJrwSaturday", "Суббота", "Saturday");
// The number stands first in Russian and last in English, so the brackets and words belong here
// and not in the caller: 14 gives "(14 неделя года)" or "(week 14)".
constexpr auto rstrWeekOfYear = appText("rstrJrwWeekOfYear", "(%s неделя года)", "(week %s)");

}  // namespace cashpickup::texts
