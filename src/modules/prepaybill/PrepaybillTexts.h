/*
 * Gives the module's windows, reports and questions their wording in Russian and English as
 * compile-time constants. One macro turns each entry into a NamedText that holds its own
 * identifier as a string, the application kind, an argument signature and the two wordings.
 * Callers refer to the constant, either to show it as it stands or to fill its placeholders, and
 * the language is chosen when it is shown. Nothing here changes at run time, so the entries need
 * no set-up or order of calls. The macro is undefined at the end and does not reach the files that
 * include this one.
 */
#pragma once

#include "textbank/ComResources.h"
#include "textbank/NamedText.h"

// The prepayment accounts module's own texts, shown with textbank::text / textbank::format like
// every text of the catalogue.
namespace prepaybill::texts {

using textbank::NamedText;
using textbank::TextKind;

// The # operator makes the identifier the text's name as well, so rstrPblLocked is stored under
// "rstrPblLocked" and renaming the constant changes that string too. Russian comes before English;
// both are plain strings, so swapping them would compile. The constants are inline, so all source
// files share one object and pointers such as &texts::rstrPblAttach agree everywhere. The
// semicolon is part of the macro, which is why the entries have none. A long wording may be split
// into adjacent literals, which the compiler joins into one argument.
#define PB_TEXT(name, args, ru, en) \
    inline constexpr NamedText name{#name, TextKind::Application, args, ru, en};

// The second argument has one "s" for each %s, and both languages must hold the same number:
// rstrPblWzCaption has "s" and turns 15 into "Account No. 15", while rstr_msg_DelClientFromGroup
// has "ss" for the client and then the group. As arguments go in by position, a translation must
// keep their order. An empty signature means the text is shown as it stands, so the percent sign
// in "Discount (%)" is an ordinary character. Equal wordings under different names, such as
// rstrPblClients and rstrPblWho, are separate texts and can be changed apart.
PB_TEXT(rstrPblClients, "", "Клиенты", "Clients")
PB_TEXT(rstrPblClientGroups, "", "Группы клиентов", "Client groups")
PB_TEXT(rstrPblAccounts, "", "Счета", "Accounts")
PB_TEXT(rstrPblColChoice, "", "Выбор", "Choice")
PB_TEXT(rstrPblColClient, "", "[№ Клиента] Название", "[Client No.] Name")
PB_TEXT(rstrPblColGroup, "", "[№ группы] Название", "[Group No.] Name")
PB_TEXT(rstrPblColInn, "", "ИНН", "INN")
PB_TEXT(rstrPblColKpp, "", "КПП", "KPP")
PB_TEXT(rstrPblColInfo, "", "Информация", "Information")
PB_TEXT(rstrPblColAddress, "", "Адрес", "Address")
PB_TEXT(rstrPblColContract, "", "Договор", "Contract")
PB_TEXT(rstrPblColEmail, "", "Эл. адрес", "E-mail")
PB_TEXT(rstrPblColRealAddress, "", "Фактический адрес клиента", "Client's actual address")
PB_TEXT(rstrPblColCaptionNumber, "", "№ счета", "Account No.")
PB_TEXT(rstrPblColNumber, "", "№", "No.")
PB_TEXT(rstrPblColDate, "", "Дата", "Date")
PB_TEXT(rstrPblColAmount, "", "Сумма", "Amount")
PB_TEXT(rstrPblColPeriod, "", "Период", "Period")
PB_TEXT(rstrPblColInvoice, "", "Счет-фактура", "VAT invoice")
PB_TEXT(rstrPblColCashDate, "", "Дата оплаты СФ", "Invoice paid on")
PB_TEXT(rstrPblColCurrency, "", "Валюта", "Currency")
PB_TEXT(rstrPblColPaymentDate, "", "Дата п/п", "Payment date")
PB_TEXT(rstrPblColAuthor, "", "Кто создал", "Made by")
PB_TEXT(rstrPblColCreated, "", "Дата создания", "Made on")
PB_TEXT(rstrPblWho, "", "Клиенты", "Clients")
PB_TEXT(rstrPblFirms, "", "Фирмы", "Firms")
PB_TEXT(rstrPblPersons, "", "Частные лица", "Private persons")
PB_TEXT(rstrPblAll, "", "Все", "All")
PB_TEXT(rstrPblFirmType, "", "Тип фирмы", "Firm type")
PB_TEXT(rstrPblCTClient, "", "Клиент", "Client")
PB_TEXT(rstrPblCTConsignee, "", "Грузополучатель", "Consignee")
PB_TEXT(rstrPblCTBuyer, "", "Покупатель", "Buyer")
PB_TEXT(rstrPblLocked, "", "- Заблокированная запись", "- Locked record")
PB_TEXT(rstrPblAccountType, "", "Тип счета", "Account type")
PB_TEXT(rstrPblTypeAmount, "", "- На сумму", "- By amount")
PB_TEXT(rstrPblTypePeriod, "", "- За период", "- For a period")
PB_TEXT(rstrPblTypeLines, "", "- На предмет", "- By sale lines")
PB_TEXT(rstrPblTypeContract, "", "- По договору", "- By contract")
PB_TEXT(rstrPblInvoiceBox, "", "Счет-фактура", "VAT invoice")
PB_TEXT(rstrPblInvoiceMade, "", "- Создан", "- Made")
PB_TEXT(rstrPblInvoiceNotMade, "", "- Не создан", "- Not made")
PB_TEXT(rstrPblMoreInfo, "", "Дополнительная информация", "More information")
PB_TEXT(rstrPblInvoiceEvery, "", "Выставление счетов необходимо производить",
        "Accounts are to be made")
PB_TEXT(rstrPblNoParams, "", "Параметры для данного отчета не предусмотрены",
        "This report has no parameters")
PB_TEXT(rstrPblShowType, "", "Показывать тип счета", "Show the account type")
PB_TEXT(rstrPblShowTypeHint, "", "Показывать в отчете тип счета",
        "Show the account type in the report")
PB_TEXT(rstrPblCreateInvoice, "", "Создать счет-фактуру", "Make the VAT invoice")
PB_TEXT(rstrPblNextNumber, "", "Номер следующего:", "Next number:")
PB_TEXT(rstrPblInvoiceDate, "", "Дата:", "Date:")
PB_TEXT(rstrPblHideGoodsParties, "", "Не указывать \"Грузоотправителя\" и \"Грузополучателя\"",
        "Leave out the consignor and the consignee")
PB_TEXT(rstrPblSettings, "", "Настройки", "Settings")
PB_TEXT(rstrPblMembers, "", "Клиенты группы", "Clients of the group")
PB_TEXT(rstrPblAttached, "", "Закрепленные за группой", "Attached to a group")
PB_TEXT(rstrPblAttachedThis, "", "За данной", "To this one")
PB_TEXT(rstrPblAttachedOther, "", "За другими", "To others")
PB_TEXT(rstrPblAttachedNone, "", "Незакрепленные", "To none")
PB_TEXT(rstrPblRunCreated, "", "Созданы счета:", "Accounts made:")
PB_TEXT(rstrPblRunNoData, "",
        "Отсутствуют данные по следующим клиентам:", "There is no data for these clients:")
PB_TEXT(rstrPblRunWrongPeriod, "",
        "Клиенты с некорректным периодом:", "Clients with an incorrect period:")
PB_TEXT(rstrPblRunLocked, "",
        "Клиенты заблокированы другими пользователями:", "Clients held by other users:")
PB_TEXT(rstrPblRunSaved, "", "Сохранены следующие документы:", "Documents saved:")
PB_TEXT(rstrPblRunInvoicesMade, "",
        "Созданы счета-фактуры по следующим счетам:", "VAT invoices made for these accounts:")
PB_TEXT(rstrPblRunInvoicesNotMade, "",
        "Не созданы счета-фактуры по следующим счетам:", "No VAT invoice made for these accounts:")
PB_TEXT(rstrPblRunAccountsNoData, "",
        "Отсутствуют данные по следующим счетам:", "There is no data for these accounts:")
PB_TEXT(rstrPblRunLockedAccount, "s", "(заблокирован) %s", "(held) %s")
PB_TEXT(rstrPblRunNumberUsed, "ss",
        "%s (Счет-фактура с номером %s уже существует. Укажите уникальный следующий номер "
        "счета-фактуры в сервисе \"Счет-фактура\").",
        "%s (A VAT invoice numbered %s exists already. Give a unique next VAT invoice number in "
        "the service \"Счет-фактура\").")
PB_TEXT(rstr_Counting, "", "Счет", "Account")
PB_TEXT(rstrPblCreateInvoiceHint, "", "Сохранение счета-фактуры в базе",
        "The VAT invoice kept in the database")
PB_TEXT(rstrPblRefreshNumberHint, "", "Обновить номер счета-фактуры",
        "Read the VAT invoice number again")
PB_TEXT(rstrPblDiffCaption, "", "Различие счетов с данными в БД",
        "Accounts differing from the database")
PB_TEXT(rstrPblDiffDecision, "", "Создание СФ", "VAT invoice")
PB_TEXT(rstrPblDiffByAccount, "", "Сумма по счету", "Sum of the account")
PB_TEXT(rstrPblDiffByDatabase, "", "Сумма по БД", "Sum in the database")
PB_TEXT(rstrPblDiffPayments, "", "Сумма закрепленных платежей", "Sum of attached payments")
PB_TEXT(rstrPblDiffGoOn, "", "Продолжить", "Go on")
PB_TEXT(rstrPblDiffStop, "", "Прервать", "Stop")
PB_TEXT(rstrPblMembersCaption, "s", "Клиенты группы \"%s\"", "Clients of the group \"%s\"")
PB_TEXT(rstrPblNew, "", "Создать", "New")
PB_TEXT(rstrPblChange, "", "Изменить", "Change")
PB_TEXT(rstrPblView, "", "Просмотр", "View")
PB_TEXT(rstrPblDelete, "", "Удалить", "Delete")
PB_TEXT(rstrPblPayments, "", "Платежи", "Payments")
PB_TEXT(rstrPblPayDate, "", "Дата оплаты", "Payment date")
PB_TEXT(rstrPblSynchronize, "", "Синхронизировать", "Synchronise")
PB_TEXT(rstrPblGroupNew, "", "Добавить группу", "Add group")
PB_TEXT(rstrPblGroupChange, "", "Изменить группу", "Change group")
PB_TEXT(rstrPblGroupDelete, "", "Удалить группу", "Delete group")
PB_TEXT(rstrPblMemberAdd, "", "Клиенты группы", "Group's clients")
PB_TEXT(rstrPblMemberDelete, "", "Удалить из группы", "Remove from group")
PB_TEXT(rstrPblMemberDeleteAll, "", "Удалить все из группы", "Remove all from group")
PB_TEXT(rstrPblMemberAddAll, "", "Добавить всех свободных", "Add every free client")
PB_TEXT(rstrPblClientBusy, "", "С данным клиентом работает другой пользователь",
        "Another user works with this client")

PB_TEXT(rstrPblGroupNewCaption, "", "Создание группы клиентов", "New client group")
PB_TEXT(rstrPblGroupEditCaption, "", "Редактирование группы клиентов", "Client group")
PB_TEXT(rstrPblGroupName, "", "Название группы", "Group name")
PB_TEXT(rstrPblGroupTimes, "", "Сколько раз", "How many times")
PB_TEXT(rstrPblGroupPeriod, "", "Период", "Period")
PB_TEXT(rstrPblDay, "", "День", "Day")
PB_TEXT(rstrPblWeek, "", "Неделя", "Week")
PB_TEXT(rstrPblMonth, "", "Месяц", "Month")
PB_TEXT(rstrPblYear, "", "Год", "Year")
PB_TEXT(rstr_fmtcnf_DelGrp, "s", "Удалить группу клиентов \"%s\"?",
        "Delete the client group \"%s\"?")
PB_TEXT(rstr_fmtcnf_AddAllClientsToGrp, "s", "Добавить всех свободных клиентов в группу \"%s\"?",
        "Add every free client to the group \"%s\"?")
PB_TEXT(rstr_msg_DelClientFromGroup, "ss", "Удалить клиента \"%s\" из группы \"%s\"?",
        "Remove the client \"%s\" from the group \"%s\"?")
PB_TEXT(rstr_msg_DelAllClientsFromGroup, "s", "Удалить всех клиентов из группы \"%s\"?",
        "Remove every client from the group \"%s\"?")
PB_TEXT(rstrPblDeleteAccountsCaption, "", "Удаление счетов", "Deleting accounts")
PB_TEXT(rstrPblDeleteAccounts, "",
        "Вы действительно хотите удалить выбранные счета (счета-фактуры не будут удалены)?",
        "Delete the marked accounts (their VAT invoices stay)?")
PB_TEXT(rstrPblDeleteBothCaption, "", "Удаление счетов и счетов-фактур",
        "Deleting accounts and VAT invoices")
PB_TEXT(rstrPblDeleteBoth, "",
        "Вы действительно хотите удалить выбранные счета со счетами-фактурами?",
        "Delete the marked accounts with their VAT invoices?")
PB_TEXT(rstrPblDeleteInvoicesCaption, "", "Удаление счетов-фактур", "Deleting VAT invoices")
PB_TEXT(rstrPblDeleteInvoices, "",
        "Вы действительно хотите удалить счета-фактуры по выбранным счетам?",
        "Delete the VAT invoices of the marked accounts?")
PB_TEXT(rstrPblDeleteAccountsItem, "", "Удалить счета", "Delete accounts")
PB_TEXT(rstrPblDeleteBothItem, "", "Удалить счета и СФ", "Delete accounts and invoices")
PB_TEXT(rstrPblDeleteInvoicesItem, "", "Удалить СФ", "Delete invoices")
PB_TEXT(rstrPblCannotDelete, "", "Нельзя удалить счета:", "These accounts cannot be deleted:")
PB_TEXT(rstrPblLockedClients, "", "т.к. клиенты заблокированы другими пользователями:",
        "since other users hold their clients:")
PB_TEXT(rstrPblForeignAccounts, "",
        "т.к. это счета других пользователей:", "since other users made them:")
PB_TEXT(rstr_fmtAccountNum, "s", "Счет-фактура %s", "VAT invoice %s")

PB_TEXT(rstrPblPaymentOrders, "", "Платежные поручения", "Payment orders")
PB_TEXT(rstrPblTopUps, "", "Пополнения", "Top-ups")
PB_TEXT(rstrPblPayableAmount, "", "Сумма счета:", "Account amount:")
PB_TEXT(rstrPblAttachedAmount, "", "За счетом закреплено:", "Attached to the account:")
PB_TEXT(rstrPblAttach, "", "Привязать платежное поручение", "Attach the payment")
PB_TEXT(rstrPblDetach, "", "Отвязать платежное поручение от счет-фактуры", "Detach the payment")
PB_TEXT(rstrPblPaymentState, "", "Состояние платежного поручения", "State of the payment")
PB_TEXT(rstrPblLinkFree, "", "- Не закреплено за документом", "- Not attached")
PB_TEXT(rstrPblLinkThis, "", "- Закреплено за текущим документом", "- Attached to this account")
PB_TEXT(rstrPblLinkOthers, "", "- Закреплено за другими документами",
        "- Attached to other accounts")
PB_TEXT(rstrPblLinkBoth, "", "- Закреплено за текущим и другими документами",
        "- Attached to this and other accounts")
PB_TEXT(rstrPblNoPayments, "",
        "Для этого клиента платежи отсутствуют или закреплены за другими счетам.",
        "The client has no payments, or other accounts hold them.")
PB_TEXT(rstrPblClientBusyDot, "", "С данным клиентом работает другой пользователь.",
        "Another user works with this client.")
PB_TEXT(rstrPblError, "", "Ошибка", "Error")
PB_TEXT(rstrPblColComment, "", "Комментарий", "Comment")

PB_TEXT(rstrPblWzCaption, "s", "Выставление счета № %s", "Account No. %s")
PB_TEXT(rstrPblWzGroupCaption, "", "Выставление счетов", "Accounts")
PB_TEXT(rstrPblWzNumber, "", "Номер счета", "Account number")
PB_TEXT(rstrPblWzDate, "", "Дата", "Date")
PB_TEXT(rstrPblWzClient, "", "Клиент", "Client")
PB_TEXT(rstrPblWzCurrency, "", "Валюта", "Currency")
PB_TEXT(rstrPblWzChooseClient, "", "Выбрать клиента", "Choose the client")
PB_TEXT(rstrPblWzChooseCurrency, "", "Выбрать валюту", "Choose the currency")
PB_TEXT(rstrPblWzCorner, "", "Отображать в верхнем левом углу", "Top left corner shows")
PB_TEXT(rstrPblWzCornerAccount, "", "счет", "the account")
PB_TEXT(rstrPblWzCornerContract, "", "договор", "the contract")
PB_TEXT(rstrPblWzBySum, "", "На сумму", "By sum")
PB_TEXT(rstrPblWzForPeriod, "", "За период", "For a period")
PB_TEXT(rstrPblWzByLines, "", "На предмет", "By item")
PB_TEXT(rstrPblWzByContract, "", "По договору", "By contract")
PB_TEXT(rstrPblWzPeriodTitle, "", "Оплата обслуживаний за период", "Services of the period")
PB_TEXT(rstrPblColService, "", "Услуга (ед.изм.)", "Service (unit)")
PB_TEXT(rstrPblColQuantity, "", "Количество", "Quantity")
PB_TEXT(rstrPblColDiscount, "", "Скидка (%)", "Discount (%)")
PB_TEXT(rstrPblColWithDiscount, "", "Сумма со скидкой", "Amount after discount")
PB_TEXT(rstrPblColPriceNoVat, "", "Цена (без НДС)", "Price (without VAT)")
PB_TEXT(rstrPblColVat, "", "НДС", "VAT")
PB_TEXT(rstrPblWzDetachFirst, "", "Для смены клиента открепите платёжные поручения.",
        "Detach the payments to change the client.")
PB_TEXT(rstrPblWzClientLocked, "", "Клиент заблокирован другим пользователям.",
        "Another user holds the client.")
PB_TEXT(rstrPblWzNoCurrencies, "", "Отсутствуют данные по валютам.", "There are no currencies.")
PB_TEXT(rstrPblWzNoServices, "", "Отсутствуют данные по услугам.", "There are no services.")
PB_TEXT(rstrPblWzChooseCurrencyTitle, "", "Выбор валюты", "Choose the currency")
PB_TEXT(rstrPblWzChooseService, "", "Выбор услуги", "Choose the service")
PB_TEXT(rstrPblWzZeroAmount, "", "Сумма предоплаты не может быть нулевой.\nЗадайте значение.",
        "The prepayment cannot be zero.\nGive an amount.")
PB_TEXT(rstrPblWzNoLines, "", "Нет данных о предмете счета.\nЗадайте значения.",
        "The account has no items.\nGive them.")
PB_TEXT(rstrPblWzPeriodReversed, "",
        "Дата окончания периода должна быть больше даты начала.\nЗадайте корректные значения.",
        "The period must end after it begins.\nGive a correct period.")
PB_TEXT(rstrPblWzPeriodCrosses, "",
        "Указанный период пересекается с периодами других счетов, на которые не выставлены "
        "счет-фактуры.\nЗадайте другой период.",
        "The period meets that of another account without a VAT invoice.\nGive another period.")
PB_TEXT(rstrPblWzNoData, "", "Нет данных за указанный период.\nЗадайте другой период.",
        "There is no data for the period.\nGive another period.")
PB_TEXT(rstrPblWzZeroService, "", "Суммарное обслуживание равно нулю.\nЗадайте другой период.",
        "Nothing was served in the period.\nGive another period.")
PB_TEXT(rstrPblNotCreated, "s", "Для клиента %s счет не создан. Нет транзакций за указанный период",
        "No account was made for client %s: no transactions in the period")
PB_TEXT(rstrPblNotChanged, "s",
        "Для клиента %s счет не изменен. Нет транзакций за указанный период",
        "The account of client %s was not changed: no transactions in the period")
PB_TEXT(rstrPblAccountGone, "", "Счет был удален, редактированние невозможно",
        "The account was deleted and cannot be changed")
PB_TEXT(rstrPblAdd, "", "Добавить", "Add")
PB_TEXT(rstrPblLineNew, "", "Новая реализация", "New sale line")
PB_TEXT(rstrPblLineEdit, "", "Редактирование реализации", "Sale line")
PB_TEXT(rstrPblLineChooseService, "", "Выбрать услугу", "Choose the service")
PB_TEXT(rstrPblLinePrice, "", "Цена", "Price")
PB_TEXT(rstrPblLineZeroQuantity, "", "Количество должно быть не нулевым!",
        "The quantity must not be zero!")
PB_TEXT(rstrPblLineZeroAmount, "", "Сумма со скидкой должна быть не нулевой!",
        "The amount after the discount must not be zero!")
PB_TEXT(rstrPblClose, "", "Закрыть", "Close")
PB_TEXT(rstrPblEdit, "", "Редактировать", "Change")
PB_TEXT(rstrPblPaymentsLine, "", "Платежи:", "Payments:")

PB_TEXT(rstrPblSrvColTitle, "", "Название (ед.изм.)", "Title (unit)")
PB_TEXT(rstrPblSrvColName, "", "Бух. название", "Accounting name")
PB_TEXT(rstrPblSrvColVat, "", "НДС (%)", "VAT (%)")
PB_TEXT(rstrPblSrvColPrice, "", "Цена по умолчанию", "Default price")
PB_TEXT(rstrPblSrvColVatOff, "", "Без НДС", "Without VAT")
PB_TEXT(rstrPblSrvDefaultLegend, "", "- Услуга по умолчанию", "- Default service")
PB_TEXT(rstrPblSrvAddHint, "", "Добавить услугу", "Add a service")
PB_TEXT(rstrPblSrvEditHint, "", "Редактировать услугу", "Change the service")
PB_TEXT(rstrPblSrvDeleteHint, "", "Удалить услугу", "Delete the service")
PB_TEXT(rstrPblSrvMakeDefault, "", "Назначить услугой по умолчанию", "Make the default service")
PB_TEXT(rstrPblSrvUsePrefix, "", "Использовать префикс:", "Use a prefix:")
PB_TEXT(rstrPblSrvPrefix, "", "Префикс", "Prefix")
PB_TEXT(rstrPblSrvDivider, "", "Разделитель", "Divider")
PB_TEXT(rstrPblSrvUseSuffix, "", "Использовать суффикс:", "Use a suffix:")
PB_TEXT(rstrPblSrvSuffix, "", "Суффикс", "Suffix")
PB_TEXT(rstrPblSrvPriceWithVat, "", "Цена с НДС", "Price with VAT")
PB_TEXT(rstrPblSrvCostWithDiscount, "", "Выводить стоимость со скидкой",
        "Show the cost after the discount")
PB_TEXT(rstrPblSrvOtherTypeBill, "", "Другой вид счетов", "Other form of accounts")
PB_TEXT(rstrPblSrvEditPayable, "",
        "Действия со счетами \"За период\" и \"По договору\" при создании СФ:",
        "Accounts \"For a period\" and \"By contract\" when their VAT invoice is made:")
PB_TEXT(rstrPblSrvRecreate, "", "пересоздавать", "recreate")
PB_TEXT(rstrPblSrvKeep, "", "не пересоздавать ", "keep ")
PB_TEXT(rstrPblSrvAsk, "", "спрашивать", "ask")
PB_TEXT(rstrPblSrvRecreateHint, "",
        "Учесть в счете изменившиеся данные (пересоздать счет) и сформировать по нему СФ",
        "Take the changed data into the account (recreate it) and make its VAT invoice")
PB_TEXT(rstrPblSrvKeepHint, "", "Не изменять счет по изменившимся данным и сформировать по нему СФ",
        "Keep the account as it is and make its VAT invoice")
PB_TEXT(rstrPblSrvAskHint, "", "Спрашивать", "Ask")
PB_TEXT(rstrPblSrvShowExpired, "", "Выводить срок действия цены для счета \"На предмет\":",
        "Show how long the price holds on accounts \"By item\":")
PB_TEXT(rstrPblSrvExpiredDays, "", "Срок действия цены от даты создания (дни)",
        "The price holds from the account's date (days)")
PB_TEXT(rstrPblSrvNewCaption, "", "Добавление услуги", "New service")
PB_TEXT(rstr_EditingOfService, "", "Редактирование услуги", "Service")
PB_TEXT(rstrPblSrvTitle, "", "Название", "Title")
PB_TEXT(rstrPblSrvUnit, "", "Единица измерения", "Unit")
PB_TEXT(rstrPblSrvName, "", "Бухгалтерское название", "Accounting name")
PB_TEXT(rstrPblSrvSameTitle, "", "Услуга с таким названием уже есть!",
        "A service of this title exists already!")
PB_TEXT(rstrPblSrvNegativePrice, "", "Цена не может быть меньше 0!", "The price cannot be below 0!")
PB_TEXT(rstrPblSrvDeleting, "", "Удаление", "Deleting")
PB_TEXT(rstrPblSrvInUse, "s", "Услуга \"%s\" используется. Удаление не возможно!",
        "The service \"%s\" is in use and cannot be deleted!")
PB_TEXT(rstr_frmDelete, "s", "Удалить \"%s\"?", "Delete \"%s\"?")

#undef PB_TEXT

}  // namespace prepaybill::texts
