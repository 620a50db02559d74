/*
 * Holds the module's captions, messages and report phrases as compile-time constants, each pairing
 * a name and a kind with a Russian and an English wording. Window texts are mostly made with
 * appText and report texts with the local helper report; a few that state their placeholders are
 * written out in full. Code that uses a text with %s or %d must supply the values in the order of
 * the placeholders, which is the same in both languages. The constants do not depend on one
 * another in code, but some wordings quote or explain others and must be changed with them.
 */
#pragma once

// The client reports module's own texts (the catalogue's entries are used where it has them).

#include "textbank/NamedText.h"

namespace clientbook::texts {

using textbank::appText;

// Fixes the kind to Report so that the entries below give only a name and two wordings. The
// arguments are views that own no characters, so pass string literals, which last as long as the
// program.
constexpr textbank::NamedText report(std::string_view name, std::string_view russian,
                                     std::string_view english) {
    return {name, textbank::TextKind::Report, "", russian, english};
}

// The client page.
constexpr auto rstrClientsTab = appText("rstrClientsTab", "Клиенты", "Clients");
constexpr auto rstrClientGroupsTab =
    appText("rstrClientGroupsTab", "Группы клиентов", "Client groups");
// The caption describes the form "[number] name". TdmEXLClientServices::AfterQuery looks for the
// same "] " in a client's caption when it cuts the number off.
constexpr auto rstrColClientFullName =
    appText("rstrColClientFullName", "[№ Клиента] Название", "[Client no.] Name");
constexpr auto rstrColGroupFullName =
    appText("rstrColGroupFullName", "[№ группы] Название", "[Group no.] Name");
constexpr auto rstrColInformation = appText("rstrColInformation", "Информация", "Information");
// The quoted name need not equal the constant's: here it is rstrColAddressClient. The same holds
// for the three blocking captions, rstrWho, rstrNewPage, rstrCurrentRecord and rstrYes. Anything
// that finds a text by name depends on the quoted one, so renaming the constant does not rename
// the text.
constexpr auto rstrColAddress = appText("rstrColAddressClient", "Адрес", "Address");
constexpr auto rstrColEmail = appText("rstrColEmail", "Эл. адрес", "E-mail");
constexpr auto rstrColRealAddress =
    appText("rstrColRealAddress", "Фактический адрес клиента", "The client's actual address");
// The Russian caption shortens the daily limit to СЛ, while the legend line rrstr_smb_DayLimit has
// ДЛ. Search for both when the wording of limits is changed.
constexpr auto rstrColBlockDay =
    appText("rstrColBlockDaySL", "Автоблокировка по СЛ", "Automatic blocking by the daily limit");
constexpr auto rstrColBlockMonth = appText("rstrColBlockMonthML", "Автоблокировка по МЛ",
                                           "Automatic blocking by the monthly limit");
constexpr auto rstrColBlockWeek =
    appText("rstrColBlockWeekNL", "Автоблокировка по НЛ", "Automatic blocking by the weekly limit");
constexpr auto rstrColWarrantUse =
    appText("rstrColWarrantUse", "Использовать доверенность", "Warrant used");
// Reads the same as rstrClientsTab but is a text of its own, so changing one caption leaves the
// other as it is.
constexpr auto rstrWho = appText("rstrWhoBox", "Клиенты", "Clients");
constexpr auto rstrFirmsChoice = appText("rstrFirmsChoice", "Фирмы", "Firms");
constexpr auto rstrPersonsChoice = appText("rstrPersonsChoice", "Частные лица", "Private persons");
constexpr auto rstrClientsState =
    appText("rstrClientsState", "Состояние клиентов", "Clients' state");
constexpr auto rstrInWork = appText("rstrInWork", "В работе", "In work");
constexpr auto rstrNotInWork = appText("rstrNotInWork", "Не в работе", "Not in work");
constexpr auto rstrFirmType = appText("rstrFirmType", "Тип фирмы", "Firm type");
constexpr auto rstrCTClient = appText("rstrCTClient", "Клиент", "Client");
constexpr auto rstrCTConsignee = appText("rstrCTConsignee", "Грузополучатель", "Consignee");
constexpr auto rstrCTBuyer = appText("rstrCTBuyer", "Покупатель", "Buyer");
// The spaces at both ends belong to the text in both languages, so compare or measure it with them
// in mind.
constexpr auto rstrOnlineCardTypes =
    appText("rstrOnlineCardTypes", " Типы online карт ", " Online card types ");
constexpr auto rstrCardTypeA = appText("rstrCardTypeA", "A", "A");
constexpr auto rstrCardTypeB = appText("rstrCardTypeB", "B", "B");
constexpr auto rstrCardTypeC = appText("rstrCardTypeC", "C", "C");
constexpr auto rstrCardTypeD = appText("rstrCardTypeD", "D", "D");
// The letters go from D straight to F, so a card type's letter cannot be worked out by counting on
// from A.
constexpr auto rstrCardTypeF = appText("rstrCardTypeF", "F", "F");
constexpr auto rstrSetExtParams =
    appText("rstrSetExtParams", "Определение дополнительных параметров", "Additional parameters");
// rstr_OnlyForNewPages quotes this caption word for word in both languages. Change the two
// together, or the message will send the user to an option that has no such name.
constexpr auto rstrNewPage =
    appText("rstrNewPageByClient", "Разделять по клиентам", "One report per client");
constexpr auto rstrControlOdometr =
    appText("rstrControlOdometr", "Контроль по показаниям одометра", "Odometer reading control");

// Refusals of the dispatcher.
constexpr auto rstr_msg_ErrorParamOfReport =
    appText("rstr_msg_ErrorParamOfReport", "Ошибка в параметрах отчета", "Wrong report parameters");
constexpr auto rstr_msg_CardsNotChosen =
    appText("rstr_msg_CardsNotChosen", "Не выбраны карты", "No card is chosen");
constexpr auto rstr_OnlyForNewPages =
    appText("rstr_OnlyForNewPages",
            "Отчет формируется только при включенном режиме \"Разделять по клиентам\"",
            "The report is made only with \"One report per client\" on");
constexpr auto rstr_ShortYear = appText("rstr_ShortYear", "г.", "");
// The %s takes the caption of the option to be ticked. Pass that option's text in the same
// language as this one, so that the quoted words match what the window shows.
constexpr auto rstr_msg_SetFlagForEnableFlag =
    appText("rstr_msg_SetFlagForEnableFlag", "Для включения установите флаг \"%s\"",
            "Tick \"%s\" to enable it");
constexpr auto rstrCurrentRecord =
    appText("rstrCurrentRecordMode", "Текущая запись", "Current record");

// The signatory dialog.
constexpr auto rstrSignPersonBox = appText("rstrSignPersonBox", "Подписывает документы от эмитента",
                                           "Documents signed for the issuer by");
constexpr auto rstrSignHead =
    appText("rstrSignHead", "Руководитель организации", "The head of the firm");
constexpr auto rstrSignExtra =
    appText("rstrSignExtra", "Дополнительное лицо", "An additional person");
// Differs from rstrColWarrantUse, whose Russian wording lacks the mention of accounting documents,
// so the two cannot stand in for each other.
constexpr auto rstrWarrantUse =
    appText("rstrWarrantUse", "Использовать доверенность в бух.документах",
            "Warrant used in accounting documents");
constexpr auto rstrYes = appText("rstrYesWord", "Да", "Yes");

// The reports.
// The odometer control's label of a card's maximum fuel rate.
constexpr auto rstrMaxConsumtion =
    report("rstrMaxConsumtion", "Максимальный расход", "Maximum consumption");
// The account turnover-4 names the services it shows no column for.
constexpr textbank::NamedText rstrServicesLeftOut{
    "rstrServicesLeftOut", textbank::TextKind::Report, "s",
    "Не показаны услуги (в скобках - операций): %s",
    "Services not shown (operations in brackets): %s"};
// The debt notice refuses a phrase that does not fit its data.
constexpr textbank::NamedText rstrArrearsPhraseMisfit{
    "rstrArrearsPhraseMisfit", textbank::TextKind::Application, "ds",
    "Фраза %d уведомления не подходит к своим данным: %s",
    "Phrase %d of the notice does not fit its data: %s"};
constexpr auto rrstrActiveCards = report("rrstrActiveCards", "Активные карты", "Active cards");
constexpr auto rrstrNotActiveCards =
    report("rrstrNotActiveCards", "Неактивные карты", "Inactive cards");
constexpr auto rrstrExceededIT =
    report("rrstrExceededIT", "Превышен информационный порог", "Information threshold crossed");
constexpr auto rrstrExceededSP =
    report("rrstrExceededSP", "Превышен сигнальный порог", "Signal threshold crossed");
constexpr auto rstrCFace = appText("rstrCFace", "Контактное лицо", "Contact person");
// A legend line: the abbreviation before the dash explains a mark in the report. Each language has
// its own, as with ДЛ and DL, so a mark changed in a report must be changed here in the same
// language. The week, month and threshold lines follow the same rule.
constexpr auto rrstr_smb_DayLimit =
    report("rrstr_smb_DayLimit", "ДЛ - дневной лимит", "DL daily limit");
constexpr auto rrstr_smb_WeekLimit =
    report("rrstr_smb_WeekLimit", "НЛ - недельный лимит", "WL weekly limit");
constexpr auto rrstr_smb_MonthLimit =
    report("rrstr_smb_MonthLimit", "МЛ - месячный лимит", "ML monthly limit");
constexpr auto rrstr_smb_SignalThreshold =
    report("rrstr_smb_SignalThreshold", "СП - сигнальный порог", "ST signal threshold");
constexpr auto rrstr_smb_InformThreshold =
    report("rrstr_smb_InformThreshold", "ИП - информационный порог", "IT information threshold");
// In English this reads "Manager", just like rrstrChief below, but the Russian words differ
// (Менеджер and Руководитель). Mixing up the two shows only in a Russian report.
constexpr auto rrstrManager = report("rrstrManager", "Менеджер", "Manager");
// Same wording as rstrInWork but a separate entry, used as a card state together with the rstr_st_
// texts further down.
constexpr auto rstr_st_InWork = appText("rstr_st_InWork", "В работе", "In work");
constexpr auto rrstrPartly = report("rrstrPartly", "частично", "partly");
constexpr auto rstrOverdue = appText("rstrOverdue", "Просрочено", "Overdue");
constexpr auto rrstr_abrDepRepl = report("rrstr_abrDepRepl", "ОП", "PT");
constexpr auto rrstr_abrDepReplOS = report("rrstr_abrDepReplOS", "ОС", "PW");

// The months in the genitive, for dates written out ("5" марта 2020 год).
constexpr auto rrstrMonth01_gen = report("rrstrMonth01_gen", "января", "January");
constexpr auto rrstrMonth02_gen = report("rrstrMonth02_gen", "февраля", "February");
constexpr auto rrstrMonth03_gen = report("rrstrMonth03_gen", "марта", "March");
constexpr auto rrstrMonth04_gen = report("rrstrMonth04_gen", "апреля", "April");
constexpr auto rrstrMonth05_gen = report("rrstrMonth05_gen", "мая", "May");
constexpr auto rrstrMonth06_gen = report("rrstrMonth06_gen", "июня", "June");
constexpr auto rrstrMonth07_gen = report("rrstrMonth07_gen", "июля", "July");
constexpr auto rrstrMonth08_gen = report("rrstrMonth08_gen", "августа", "August");
constexpr auto rrstrMonth09_gen = report("rrstrMonth09_gen", "сентября", "September");
constexpr auto rrstrMonth10_gen = report("rrstrMonth10_gen", "октября", "October");
constexpr auto rrstrMonth11_gen = report("rrstrMonth11_gen", "ноября", "November");
constexpr auto rrstrMonth12_gen = report("rrstrMonth12_gen", "декабря", "December");

// The account turnovers with a block per service.
constexpr auto rrstr_ReplenishedShort = report("rrstr_ReplenishedShort", "Попол.", "Topped up");
constexpr auto rrstr_ChargedOffShort = report("rrstr_ChargedOffShort", "Спис.", "Written off");
constexpr auto rrstrPrice = report("rrstrPrice", "Цена", "Price");
// Explains the minus sign, so it is true only for a report that shows write-offs as negative
// values.
constexpr auto rrstr_smb_SignsOfValues3 =
    report("rrstr_smb_SignsOfValues3", "\"-\" - списание со счета", "\"-\" a write-off");
constexpr auto rrstr_smb_NumberRecordInReport =
    report("rrstr_smb_NumberRecordInReport", "№ - номер записи в отчете",
           "No. the record's number in the report");
constexpr auto rrstr_smb_Personal =
    report("rrstr_smb_Personal", "Сотрудник - кто внес изменение", "Employee: who made the change");

// The card operations.
constexpr auto rrstrPOSName = report("rrstrPOSName", "Название АЗС", "Point of sale");
constexpr auto rrstrPOSNum = report("rrstrPOSNum", "№ АЗС", "Point of sale no.");
// Ends in a colon: the currency is to be added after it by the code that uses the text.
constexpr auto rrstr_smb_SignsOfValues4 =
    report("rrstr_smb_SignsOfValues4", "Суммы указаны в валюте:", "Sums are in the currency:");
constexpr auto rrstrTotalForPeriod =
    report("rrstrTotalForPeriod", "Итого за период", "Total for the period");

// The corrections of transactions.
constexpr auto rrstrCorrection = report("rrstrCorrection", "Корректировка", "Correction");

// The card states of the card statistics (state 1 is rstr_st_InWork above).
constexpr auto rstr_st_add = appText("rstr_st_add", "Добавлена", "Added");
constexpr auto rstr_st_AddToBL = appText("rstr_st_AddToBL", "В черном списке", "Black-listed");
constexpr auto rstr_st_lost = appText("rstr_st_lost", "Утеряна", "Lost");
constexpr auto rstr_st_NotGiven = appText("rstr_st_NotGiven", "Не выдана", "Not issued");
constexpr auto rstr_st_Blocked = appText("rstr_st_Blocked", "Заблокирована", "Blocked");
constexpr auto rstr_st_Stop = appText("rstr_st_Stop", "Остановлена", "Stopped");
constexpr auto rstr_st_FirmInBL =
    appText("rstr_st_FirmInBL", "Фирма в черном списке", "The firm black-listed");
constexpr auto rstr_st_AddPurce = appText("rstr_st_AddPurce", "Добавлен кошелек", "Purse added");
constexpr auto rstr_st_DelPurce = appText("rstr_st_DelPurce", "Удален кошелек", "Purse removed");
// Adding a purse has three wordings: plain, at a terminal and by a correction. Removing one has
// only the plain wording and the one for a correction.
constexpr auto rstr_st_AddPurceOnTerminal = appText(
    "rstr_st_AddPurceOnTerminal", "Добавлен кошелек на терминале", "Purse added at a terminal");
constexpr auto rstr_st_AddPurceOnCorrection =
    appText("rstr_st_AddPurceOnCorrection", "Добавлен кошелек корректировкой",
            "Purse added by a correction");
constexpr auto rstr_st_DelPurceOnCorrection =
    appText("rstr_st_DelPurceOnCorrection", "Удален кошелек корректировкой",
            "Purse removed by a correction");
// The %s takes the list of purses as one string, so the caller joins several purses into it
// beforehand.
constexpr auto rrstrPursesLeftOut =
    report("rrstrPursesLeftOut", "Не показаны кошельки вне счета клиента: %s",
           "Purses past the client's count not shown: %s");

// The letters: the acceptance statement and the volume warning.
constexpr auto rrstrOutGoingSmall = report("rrstrOutGoingSmall", "исх. №", "ref. no.");
constexpr auto rrstrStatement = report("rrstrStatement", "ЗАЯВЛЕНИЕ", "STATEMENT");
// The %s is the name of the system that is to serve the cards. The sentence ends in a colon, so
// the cards have to follow it.
constexpr auto rrstrStatementBody =
    report("rrstrStatementBody", "Просим принять на обслуживание в системе %s следующие карты:",
           "Please take over the following cards for service in the %s system:");
constexpr auto rrstrCountCards = report("rrstrCountCards", "шт.", "pcs.");
constexpr auto rrstrSignEncode =
    report("rrstrSignEncode", "(подпись, расшифровка):", "(signature, name):");
constexpr auto rrstrRespect = report("rrstrRespect", "С уважением,", "Yours faithfully,");
// Neighbouring literals are joined with nothing between them, so the space before each closing
// quote is what parts the words at the line breaks. The one %s opens the sentence and names the
// sender.
constexpr auto rrstrBigTrnNotice = report(
    "rrstrBigTrnNotice",
    "%s сообщает Вам, что по картам, использующимся в Вашей Компании, произошли единовременные "
    "заправки, которые превышают объем топливного бака среднестатистического автомобиля. Просим "
    "Вас обратить внимание  на этот факт.",
    "%s informs you that the cards used in your company had single fillings that exceed the "
    "tank of an average car. Please pay attention  to this fact.");
// Two strings in a fixed order: the contact person, then the telephone number. As both are %s,
// swapped values would still print, only in the wrong places.
constexpr auto rrstrBigTrnContact = report(
    "rrstrBigTrnContact",
    "Сообщите нам, если данная информация не представляет для Вас интереса, тогда мы исключим "
    "Вашу Компанию из данной рассылки. Контактное лицо %s тел. %s",
    "Let us know if this information is of no interest to you, and we shall take your company "
    "off this mailing. Contact person %s tel. %s");

// The act of selling's caption of the tax number.
constexpr auto rrstrVATNumber = appText("rrstrVATNumber", "ИНН", "VAT number");
constexpr auto rrstrUVATNumber = appText("rrstrUVATNumber", "УНН", "Payer's number");

// The reconciliation act: the months of its lines, the signatories' defaults, the proxy texts
// (the document text, then the warrant's number and date, its number or its date).
constexpr auto rrstrMonth01 = report("rrstrMonth01", "Январь", "January");
constexpr auto rrstrMonth02 = report("rrstrMonth02", "Февраль", "February");
constexpr auto rrstrMonth03 = report("rrstrMonth03", "Март", "March");
constexpr auto rrstrMonth04 = report("rrstrMonth04", "Апрель", "April");
constexpr auto rrstrMonth05 = report("rrstrMonth05", "Май", "May");
constexpr auto rrstrMonth06 = report("rrstrMonth06", "Июнь", "June");
constexpr auto rrstrMonth07 = report("rrstrMonth07", "Июль", "July");
constexpr auto rrstrMonth08 = report("rrstrMonth08", "Август", "August");
constexpr auto rrstrMonth09 = report("rrstrMonth09", "Сентябрь", "September");
constexpr auto rrstrMonth10 = report("rrstrMonth10", "Октябрь", "October");
constexpr auto rrstrMonth11 = report("rrstrMonth11", "Ноябрь", "November");
constexpr auto rrstrMonth12 = report("rrstrMonth12", "Декабрь", "December");
constexpr auto rrstrChief = report("rrstrChief", "Руководитель", "Manager");
constexpr auto rrstrshrChiefAccountant =
    report("rrstrshrChiefAccountant", "Гл. бухгалтер", "Chief accountant");
// The number comes first and the date second, both as strings. With only one of them known, use
// one of the next two texts instead of passing an empty value: number 15 alone gives "by warrant
// No. 15" from rstrByProxyNum.
constexpr auto rstrByProxy =
    appText("rstrByProxy", "по доверенности № %s от %s", "by warrant No. %s of %s");
constexpr auto rstrByProxyNum =
    appText("rstrByProxyNum", "по доверенности № %s", "by warrant No. %s");
constexpr auto rstrByProxyDate =
    appText("rstrByProxyDate", "по доверенности от %s", "by warrant of %s");

// The goods release form's kinds of service and the fixed-price activities' totals.
constexpr auto rstr_ByOilProducts =
    appText("rstr_ByOilProducts", "По нефтепродуктам", "By oil products");
constexpr auto rstr_ByGas = appText("rstr_ByGas", "По газу", "By gas");
constexpr auto rstr_ByGoods = appText("rstr_ByGoods", "По товарам", "By goods");
constexpr auto rstr_ByServices = appText("rstr_ByServices", "По услугам", "By services");
constexpr auto rstr_ByTravelFeets =
    appText("rstr_ByTravelFeets", "По проездным сборам", "By travel fees");
constexpr auto rstrSumOfService = appText("rstrSumOfService", "Итого по услугам", "Service totals");

}  // namespace clientbook::texts
