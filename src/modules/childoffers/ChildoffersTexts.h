/*
 * Defines the module's user-visible texts as compile-time constants, each with a key, a Russian
 * wording and an English one. The window and its dialogs refer to the constants and obtain the
 * wording through the textbank functions, filling each %s in order with textbank::format. Several
 * texts are fragments joined in code, so their trailing blanks, missing full stops and missing
 * question marks matter to the finished message.
 */
#pragma once

// The texts of the sub-services module.
#include "textbank/NamedText.h"

namespace childoffers::texts {

using textbank::appText;

constexpr auto rstrServices = appText("rstrCoServices", "Услуги", "Services");
constexpr auto rstrSubServices = appText("rstrCoSubServices", "Подуслуги", "Sub-services");
constexpr auto rstrColUnit = appText("rstrCoColUnit", "Ед.Изм.", "Unit");
constexpr auto rstrColName = appText("rstrCoColName", "Название", "Name");
constexpr auto rstrColPrice = appText("rstrCoColPrice", "Цена", "Price");
constexpr auto rstrColMeasure = appText("rstrCoColMeasure", "Ед. Измерения", "Unit of measure");
constexpr auto rstrColDate = appText("rstrCoColDate", "Дата", "Date");
constexpr auto rstrColCard = appText("rstrCoColCard", "Гр. номер", "Card number");
constexpr auto rstrColGoods = appText("rstrCoColGoods", "Товар", "Goods");
constexpr auto rstrColAmount = appText("rstrCoColAmount", "Кол-во", "Quantity");
constexpr auto rstrAdd = appText("rstrCoAdd", "Добавить", "Add");
constexpr auto rstrChange = appText("rstrCoChange", "Изменить", "Change");
constexpr auto rstrDelete = appText("rstrCoDelete", "Удалить", "Delete");
constexpr auto rstrLoad = appText("rstrCoLoad", "Загрузить ", "Load ");
constexpr auto rstrView = appText("rstrCoView", "Просмотреть", "View");
// Reads the same as rstrDelete but has its own key, because it labels the command that deletes
// transactions rather than a sub-service.
constexpr auto rstrReset = appText("rstrCoReset", "Удалить", "Delete");
// Follows the number of the right, as in "2: no right to run it".
constexpr auto rstr_msg_NotHaveExecutiveRights =
    appText("rstrCo_msg_NotHaveExecutiveRights", "нет прав на выполнение", "no right to run it");
constexpr auto rstr_msg_ExecutingIsForbidden =
    appText("rstrCo_msg_ExecutingIsForbidden", "Выполнение запрещено", "Running is forbidden");
// Takes the name of the current sub-service.
constexpr auto rstr_fmtDelChildofferss =
    appText("rstr_fmtDelChildofferss", "Удалить подуслугу \"%s\"?", "Delete sub-service \"%s\"?");
constexpr auto rstr_act_Del = appText("rstrCo_act_Del", "Удаление", "Deleting");
// Has no question mark because periodQuestion adds the period on a second line and closes with "
// ?". The same holds for rstr_fmtDropForAllChildofferss. The placeholder takes the SNAME of the
// service.
constexpr auto rstr_LoadTransForAllSuServices =
    appText("rstr_LoadTransForAllSuServices", "Загрузить транзакции всех подуслуг услуги \"%s\"",
            "Load the transactions of every sub-service of \"%s\"");
constexpr auto rstr_fmtDropForAllChildofferss =
    appText("rstr_fmtDropForAllChildofferss", "Удалить транзакции всех подуслуг услуги \"%s\"",
            "Delete the transactions of every sub-service of \"%s\"");
constexpr auto rstr_TradePsevdoTrans =
    appText("rstr_TradePsevdoTrans", "Загрузка транзакций", "Loading transactions");
constexpr auto rstr_DropPsevdoTrans =
    appText("rstr_DropPsevdoTrans", "Удаление транзакций", "Deleting transactions");
// The count is appended directly, so the blank at the end is needed: "Transactions found: 12". The
// loaded count below is joined in the same way.
constexpr auto rstr_TransactionFind =
    appText("rstr_TransactionFind", "Найдено транзакций: ", "Transactions found: ");
constexpr auto rstr_TransactionLoad =
    appText("rstr_TransactionLoad", "Загружено транзакций: ", "Transactions loaded: ");
constexpr auto rstr_TransactionNotFound =
    appText("rstr_TransactionNotFound", "Транзакции не найдены", "No transactions were found");
// Opens the title of the transactions view; the code adds a colon and the service name in quotes.
constexpr auto rstr_TransactionsLoaded =
    appText("rstr_TransactionsLoaded", "Загруженные транзакции", "Loaded transactions");
// Stands inside a sentence when shown, so periodQuestion puts it in lower case.
constexpr auto rrstr_ForPeriod = appText("rstrCoForPeriod", "За период", "For the period");
// The first placeholder is the begin and the second the end; a translation has to keep that order.
constexpr auto rrstr_fmt_Period = appText("rstrCo_fmt_Period", "с %s по %s", "from %s to %s");
// Receives the dialog's own field caption, rstrNameCaption or rstrPriceCaption, so the message
// names the field just as its label does.
constexpr auto rstr_fmt_MustFillFieldName =
    appText("rstrCo_fmt_MustFillFieldName", "Необходимо заполнить поле \"%s\"",
            "The field \"%s\" must be filled in");
// Carries its own full stop, since the advice in rstr_InputNameOfChildoffers follows on a new
// line. That advice has none, because the dialog appends it.
constexpr auto rstr_fmtNameAlreadyExists =
    appText("rstr_fmtNameAlreadyExists", "Название \"%s\" уже существует.",
            "The name \"%s\" exists already.");
constexpr auto rstr_InputNameOfChildoffers =
    appText("rstr_InputNameOfChildoffers", "Введите другое название подуслуги",
            "Enter another name of the sub-service");
// Used as it stands, without placeholders. The blank at the end separates it from
// rstr_TakeOtherPriceForChildoffers, which follows on the same line.
constexpr auto rstr_fmtLongPhrase =
    appText("rstr_fmtLongPhrase", "Подуслуга с такой ценой уже существует. ",
            "A sub-service of that price exists already. ");
constexpr auto rstr_TakeOtherPriceForChildoffers =
    appText("rstr_TakeOtherPriceForChildoffers", "Укажите другую цену подуслуги",
            "Give the sub-service another price");
// Caption of the message box for both a taken name and a taken price.
constexpr auto rstr_InvalidParameter =
    appText("rstr_InvalidParameter", "Неверный параметр", "Invalid parameter");
constexpr auto rstr_PeriodSelection =
    appText("rstr_PeriodSelection", "Выбор периода", "Choosing the period");
constexpr auto rrstr_FromPeriod = appText("rstrCoFromPeriod", "С", "From");
constexpr auto rstrTo = appText("rstrCoTo", "По", "To");
// Shown only when the end is strictly earlier than the begin.
constexpr auto rstr_msg_DateBeginMustBigestDateEnd = appText(
    "rstr_msg_DateBeginMustBigestDateEnd", "Дата окончания не может быть раньше даты начала",
    "The end cannot be before the beginning");

}  // namespace childoffers::texts

namespace childoffers::texts {

// The dialogs' own captions, shown as they stand whatever the language.
constexpr auto rstrAddCaption =
    appText("rstrCoAddCaption", "Добавление под-услуги", "Добавление под-услуги");
// Chosen when the row has a non-zero id; id 0 gets rstrAddCaption.
constexpr auto rstrEditCaption =
    appText("rstrCoEditCaption", "Изменение под-услуги", "Изменение под-услуги");
// Serves both as the field's label and as the name put into rstr_fmt_MustFillFieldName, so a
// change here alters both.
constexpr auto rstrNameCaption = appText("rstrCoNameCaption", "Наименование", "Наименование");
constexpr auto rstrPriceCaption = appText("rstrCoPriceCaption", "Цена", "Цена");
constexpr auto rstrMeasureCaption =
    appText("rstrCoMeasureCaption", "Ед. Измерения", "Ед. Измерения");
constexpr auto rstrDescCaption = appText("rstrCoDescCaption", "Описание", "Описание");

}  // namespace childoffers::texts
