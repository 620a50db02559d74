/*
 * Builds a compile-time table of bilingual constants: the captions, column headings, questions and
 * messages of the client categories window and its dialogs, each with a Russian and an English
 * wording. One short-lived macro turns every entry into a NamedText object and derives its key
 * from the constant's own identifier, so code refers to a text by a checked C++ name while the
 * string key follows along. The objects have static storage, so a pointer to one, such as those
 * TfmCategoryMain keeps beside its legend labels, stays valid while the program runs. Nothing here
 * picks a language or fills in a placeholder.
 */
#pragma once

#include "textbank/NamedText.h"

// The texts of the client categories window and its dialogs.
namespace tiering::texts {

using textbank::NamedText;
using textbank::TextKind;

// Shortens the macro body below, which gives this same kind to every text in the header. Unlike
// the macro, it is not withdrawn at the end, so it stays visible as tiering::texts::A to whoever
// includes the header.
constexpr TextKind A = TextKind::Application;

// The # operator turns the identifier into a string and joins it to the prefix: TG_TEXT(Firms,
// ...) defines the constant Firms with the key "rstrTgFirms". Renaming a constant therefore
// changes its key too. The values are positional, and ru and en are both plain strings, so
// swapping them would still compile and show the wrong language. With inline, all source files
// that include the header share one object per text, with one address. The expansion brings its
// own semicolon, which is why the entries have none.
#define TG_TEXT(name, ru, en) inline constexpr NamedText name{"rstrTg" #name, A, "", ru, en};

// An identifier can appear only once, since a repeat would be a redefinition, but wordings may
// repeat: AddCategory and CategoryAdd read the same yet have separate keys, so editing one leaves
// the other as it was. Both languages of an entry carry the same number of %s marks, for instance
// two in ErrRange for the two bounds; keep the counts and their order equal when rewording. Spaces
// at the ends belong to the text: ClientPrefix ends with one and HasAttachment begins with one, so
// a name placed between them reads "The client X has an attachment at that time".
TG_TEXT(Categories, "Категории", "Categories")
TG_TEXT(Clients, "Клиенты", "Clients")
TG_TEXT(ColNumber, "№", "No.")
TG_TEXT(ColName, "Название", "Name")
TG_TEXT(ColFrom, "От", "From")
TG_TEXT(ColTo, "До", "To")
TG_TEXT(ColExtId, "Внешний ID", "External ID")
TG_TEXT(ColAttach, "Автозакрепление", "Auto-attachment")
TG_TEXT(ColNextCategory, "Следующая категория", "Next category")
TG_TEXT(ColNextDate, "Начнет действовать с", "Starts on")
TG_TEXT(ColCategoryNo, "№ Категории", "Category No.")
TG_TEXT(ColCategory, "Категория", "Category")
TG_TEXT(ColDateOf, "Закрепление действует с", "Attached from")
TG_TEXT(ColDateOperation, "Дата операции", "Date of operation")
TG_TEXT(ColStaff, "Персонал", "Staff")
TG_TEXT(AddCategory, "Добавить категорию", "Add category")
TG_TEXT(ChangeCategory, "Изменить категорию", "Change category")
TG_TEXT(DeleteCategory, "Удалить категорию", "Delete category")
TG_TEXT(CheckRanges, "Проверить диапазоны", "Check ranges")
TG_TEXT(AddClients, "Добавить клиентов", "Add clients")
TG_TEXT(DetachChosen, "Открепить выбранных", "Detach chosen")
TG_TEXT(DetachAll, "Открепить всех", "Detach all")
TG_TEXT(ChangeAttach, "Изменить автозакрепление", "Change auto-attachment")
TG_TEXT(ShowHistory, "История", "History")
TG_TEXT(Settings, "Настройка", "Settings")
TG_TEXT(ScheduleRun, "Перезакрепление", "Re-attachment")
TG_TEXT(ScheduleHistory, "Регламентные операции", "Schedule runs")
TG_TEXT(KindGroup, "  Клиенты  ", "  Clients  ")
TG_TEXT(Firms, "Фирмы", "Firms")
TG_TEXT(Persons, "Частные лица", "Private persons")
TG_TEXT(AttachGroup, "Автоперезакрепление", "Auto re-attachment")
TG_TEXT(Allowed, "Разрешено", "Allowed")
TG_TEXT(Forbidden, "Запрещено", "Forbidden")
TG_TEXT(Undefined, "Не определено", "Undefined")
TG_TEXT(StateGroup, "  Состояние клиентов  ", "  State of clients  ")
TG_TEXT(Legend, "Обозначения автозакрепления", "Auto-attachment signs")
TG_TEXT(OwnNeeds, "Собственные нужды", "Own needs")
TG_TEXT(LegendAllowed, " - Разрешено", " - Allowed")
TG_TEXT(LegendForbidden, " - Запрещено", " - Forbidden")
TG_TEXT(LegendUndefined, " - Не определено", " - Undefined")
TG_TEXT(LegendOwnNeeds, " - Собственные нужды", " - Own needs")
TG_TEXT(Warning, "Предупреждение", "Warning")
TG_TEXT(ConfirmDelete, "Удалить категорию %s?", "Delete the category %s?")
TG_TEXT(HasClients, "За категорией были закреплены клиенты!",
        "Clients were attached to the category!")
TG_TEXT(ConfirmAttach, "Изменить автозакрепление у клиентов?",
        "Change the clients' auto-attachment?")
TG_TEXT(CannotDetach, "Нельзя открепить клиентов от категории!", "The clients cannot be detached!")
TG_TEXT(ClientPrefix, "У клиента ", "The client ")
TG_TEXT(HasAttachment, " уже есть закрепление в это время ", " has an attachment at that time ")
TG_TEXT(NoHistory, " нет истории закрепления за категориями", " has no attachment history")
TG_TEXT(FreeRanges, "Свободные диапазоны", "Free ranges")
TG_TEXT(IntervalCorrect, "Диапазоны корректны", "The ranges are correct")
TG_TEXT(CheckingInterval, "Проверка диапазонов", "Checking the ranges")
TG_TEXT(ScheduleTitle, "Проведение регламента", "Schedule run")
TG_TEXT(AttachDate, "Дата закрепления", "Attachment date")
TG_TEXT(DetachTitle, "Открепить клиентов", "Detach clients")
TG_TEXT(DetachDate, "Дата открепления", "Detachment date")
TG_TEXT(ScheduleExists, "На данное время уже проведен регламент!",
        "A schedule run exists for that time!")
TG_TEXT(CannotRun, "Нельзя провести регламент.", "The schedule cannot be run.")
TG_TEXT(AttachedCount, "Количество клиентов, имеющих закрепление в это же время: %s ",
        "Clients with an attachment at that time: %s ")
TG_TEXT(AttachedOn, "Клиенты закрепленые на дату %s", "Clients attached on %s")
TG_TEXT(RunDone, "Регламент завершен.", "The schedule run is done.")
TG_TEXT(RunCount, "Количество клиентов для регламента: %s.", "Clients of the run: %s.")
TG_TEXT(RunMoved, "Из них перезакреплено за новыми категориями: %s",
        "Re-attached to new categories: %s")
TG_TEXT(CategoryAdd, "Добавить категорию", "Add category")
TG_TEXT(CategoryChange, "Изменить категорию", "Change category")
TG_TEXT(RangeUse, "Диапазон значения", "Range of the value")
TG_TEXT(Infinity, "Неограничен", "Unlimited")
TG_TEXT(MustFillName, "Необходимо заполнить поле \"Название\"", "The name must be filled")
TG_TEXT(LowerCrosses, "Нижняя граница пересекается с существующими диапазонами",
        "The lower bound meets existing ranges")
TG_TEXT(UpperCrosses, "Верхняя граница пересекается с существующими диапазонами",
        "The upper bound meets existing ranges")
TG_TEXT(RangeCrosses, "Диапазон пересекается с уже существующими диапазонами",
        "The range meets existing ranges")
TG_TEXT(UnknownCross, "Неизвестный ответ проверки диапазона: %s",
        "Unknown answer of the range check: %s")
TG_TEXT(ErrRange, "Неверный диапазон: %s - %s", "Wrong range: %s - %s")
TG_TEXT(ExtIdNotUnique, "Внешний ID %s уже используется", "The external ID %s is in use")
TG_TEXT(CannotReattach, "Провести перезакрепление нельзя!", "The clients cannot be attached!")
TG_TEXT(ClientHistory, "История клиента ", "History of the client ")
TG_TEXT(DeleteHistory, "Удалить запись в истории закрепления", "Delete the history entry")
TG_TEXT(ConfirmDeleteHistory, "Удалить запись в истории закрепления за категорией ",
        "Delete the history entry of the category ")
TG_TEXT(DeleteLastRun, "Удалить последний регламент", "Delete the last run")
TG_TEXT(ConfirmDeleteRun, "Удалить последний регламент?", "Delete the last run?")
TG_TEXT(Close, "Закрыть", "Close")
TG_TEXT(SettingsTitle, "Настройка регламента", "Schedule settings")
TG_TEXT(PeriodGroup, "  Определение периода  ", "  Period  ")
TG_TEXT(Length, "Длина", "Length")
TG_TEXT(Unit, "Ед.измерения", "Unit")
TG_TEXT(Day, "День", "Day")
TG_TEXT(Month, "Месяц", "Month")
TG_TEXT(Year, "Год", "Year")
TG_TEXT(FinishGroup, "  Окончание  ", "  End  ")
TG_TEXT(FinishRun, "дата проведения регламента", "the date of the run")
TG_TEXT(FinishAttach, "дата закрепления", "the attachment date")
TG_TEXT(FinishMonth, "1-е число месяца от даты закрепления",
        "the 1st of the month of the attachment date")
TG_TEXT(EstimateGroup, "  Определять по:  ", "  Measure by:  ")
TG_TEXT(Quantity, "Количеству", "Quantity")
TG_TEXT(Cost, "Стоимости", "Cost")

#undef TG_TEXT

}  // namespace tiering::texts
