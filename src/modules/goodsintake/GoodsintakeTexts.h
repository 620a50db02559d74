/*
 * Defines the module's captions, messages and refusal reasons as constants, each built by appText
 * from a key, the Russian text and the English text. Window tables take them by address, as
 * TFormGoodsintake does for its columns, buttons and filters, which works because namespace-scope
 * constants live as long as the program. A text with %s or %d is a template whose places
 * textbank::format fills from a list of values, so both languages must keep the same places in the
 * same order. The texts are grouped by the window or step they belong to, but some are shared
 * across groups, so a rewording can show in more than one window.
 */
#pragma once

#include "textbank/NamedText.h"

// The goods-check import's own texts, shown with textbank::text / textbank::format like every
// text of the catalogue. The refusal reasons are stored with the refused lines in the user's
// language.
namespace goodsintake {

using textbank::appText;

// Refusal reasons of the import and of the refused-checks editors.
constexpr auto rstr_IDMoreThen32 =
    appText("rstr_IDMoreThen32", "Длина идентификатора чека больше 32 символов",
            "The check ID is longer than 32 characters");
constexpr auto rstr_IncorrectDateOfService = appText(
    "rstr_IncorrectDateOfService", "Некорректная дата обслуживания", "Incorrect date of service");
// A code that is wrong in itself and a code that is too long have separate reasons, so that
// whoever corrects the refused line knows what to change.
constexpr auto rstr_IncorrectCodeOfGood =
    appText("rstr_IncorrectCodeOfGood", "Некорректный код товара", "Incorrect goods code");
// By the wording a code of 20 characters still fits and one of 21 does not. The limit is written
// out in both languages, so a new limit means editing both texts along with the check that picks
// this reason.
constexpr auto rstr_LengthCodeOfGoodMore20 =
    appText("rstr_LengthCodeOfGoodMore20", "Длина кода товара больше 20 символов",
            "The goods code is longer than 20 characters");
constexpr auto rstr_LengthNameOfGoodMore200 =
    appText("rstr_LengthNameOfGoodMore200", "Длина названия товара больше 200 символов",
            "The goods name is longer than 200 characters");
constexpr auto rstr_IncorrectPriceOfGood =
    appText("rstr_IncorrectPriceOfGood", "Некорректная цена товара", "Incorrect goods price");
constexpr auto rstr_IncorrectCount =
    appText("rstr_IncorrectCount", "Некорректное количество", "Incorrect quantity");
constexpr auto rstr_LengthCodeOfPaymenMore10 =
    appText("rstr_LengthCodeOfPaymenMore10", "Длина кода платежа больше 10 символов",
            "The payment code is longer than 10 characters");
constexpr auto rstr_IncorrectNumOfCard =
    appText("rstr_IncorrectNumOfCard", "Некорректный номер карты", "Incorrect card number");
constexpr auto rstr_LengthNumOfCardMore16 =
    appText("rstr_LengthNumOfCardMore16", "Длина номера карты больше 16 символов",
            "The card number is longer than 16 characters");
// The payment's three sums, in its own currency, in the base currency and in roubles, each have a
// reason, so the text tells which of them to look at.
constexpr auto rstr_IncorrectCostInCurPayment =
    appText("rstr_IncorrectCostInCurPayment", "Некорректная стоимость в валюте платежа",
            "Incorrect sum in the payment currency");
constexpr auto rstr_IncorrectCostInBasePayment =
    appText("rstr_IncorrectCostInBasePayment", "Некорректная стоимость в базовой валюте",
            "Incorrect sum in the base currency");
constexpr auto rstr_IncorrectCostInRubles = appText(
    "rstr_IncorrectCostInRubles", "Некорректная стоимость в рублях", "Incorrect sum in roubles");
// This reason is about the check as a whole, so the values of the line it is stored with need not
// be wrong themselves.
constexpr auto rstr_CheckRefusedEarlier =
    appText("rstr_CheckRefusedEarlier", "Чек отказан ранее", "check refused earlier");
// The limits are not named, so they can change without an edit here.
constexpr auto rstr_PriceOutOfRange =
    appText("rstr_PriceOutOfRange", "Цена товара вне допустимых пределов",
            "The goods price is out of range");
constexpr auto rstr_CountOutOfRange = appText(
    "rstr_CountOutOfRange", "Количество вне допустимых пределов", "The quantity is out of range");
// Zero has a reason of its own, apart from the range, because the user can then see at once what
// is wrong with the quantity.
constexpr auto rstr_ZeroCount =
    appText("rstr_ZeroCount", "Количество равно нулю", "The quantity is zero");
// Unlike the three reasons for incorrect sums, this one does not say which of the sums is meant.
constexpr auto rstr_SumOutOfRange =
    appText("rstr_SumOutOfRange", "Стоимость платежа вне допустимых пределов",
            "A sum of the payment is out of range");
// One reason covers two causes, bytes that do not fit the coding and a NUL character, and the text
// names both.
constexpr auto rstr_InvalidCharacters =
    appText("rstr_InvalidCharacters", "Недопустимые символы в тексте (неверная кодировка или NUL)",
            "Invalid characters in a text (a wrong coding or NUL)");

// The load of goods-check files.
constexpr auto rstr_msg_WrongFormatXML =
    appText("rstr_msg_WrongFormatXML", "Неверный формат XML-файла", "Wrong format of the XML file");
// What is wrong with a file refused whole, said after the format's message; a line number where
// the reader knows it.
constexpr auto rstrXmlLineTooLong =
    appText("rstrXmlLineTooLong", "Слишком длинная строка %d", "Line %d is too long");
constexpr auto rstrXmlZeroByteInTag =
    appText("rstrXmlZeroByteInTag", "Нулевой байт внутри тега в строке %d",
            "A zero byte inside a tag on line %d");
// This is about a single tag. A document that ends too early has rstrXmlNotClosed, and an end tag
// for the wrong element has rstrXmlEndTagMismatch.
constexpr auto rstrXmlTagNotClosed =
    appText("rstrXmlTagNotClosed", "Тег в строке %d не закрыт", "The tag on line %d is not closed");
constexpr auto rstrXmlContentAfterEnd =
    appText("rstrXmlContentAfterEnd", "Строка %d стоит после конца документа",
            "Line %d stands after the end of the document");
// There is no %d here, because a document without elements has no line to point to.
constexpr auto rstrXmlNoElements =
    appText("rstrXmlNoElements", "В документе нет элементов", "The document has no elements");
// A goods-check file needs three sections because its check list is the third. A goods base file
// needs only two, so this text does not fit a failure of readGoodsFile.
constexpr auto rstrXmlTooFewSections =
    appText("rstrXmlTooFewSections", "В документе меньше трех разделов",
            "The document has fewer than three sections");
// The number tells where the file breaks off, not where the unclosed element began.
constexpr auto rstrXmlNotClosed =
    appText("rstrXmlNotClosed", "Документ не закрыт: файл обрезан на строке %d",
            "The document is not closed: the file is cut short at line %d");
constexpr auto rstrXmlTooDeep =
    appText("rstrXmlTooDeep", "Элемент в строке %d вложен глубже %d уровней",
            "The element on line %d is nested deeper than %d levels");
// The line given is that of the opening tag, so the end tag at fault has to be looked for further
// down.
constexpr auto rstrXmlEndTagMismatch = appText(
    "rstrXmlEndTagMismatch", "Закрывающий тег не соответствует элементу, открытому в строке %d",
    "An end tag does not match the element opened on line %d");
// The text counts sections from one. Counted from zero, as Items does in GoodsFile.cpp, the third
// section has index 2.
constexpr auto rstrXmlChecksMisplaced =
    appText("rstrXmlChecksMisplaced", "Чеки стоят вне списка чеков (третьего раздела документа)",
            "Checks stand outside the check list (the document's third section)");
// This text names neither a line nor a cause, so a more exact one from this group helps the user
// more wherever it applies.
constexpr auto rstrXmlUnexpectedShape =
    appText("rstrXmlUnexpectedShape", "Строение документа не соответствует формату",
            "The document is not built as the format requires");
// Failing to open and failing to read are told apart: the first points to the path or the access
// to it, the second to a failure after the file was opened.
constexpr auto rstrFileNotOpened =
    appText("rstrFileNotOpened", "Не удалось открыть файл", "The file could not be opened");
constexpr auto rstrFileNotRead =
    appText("rstrFileNotRead", "Не удалось прочитать файл", "The file could not be read");
constexpr auto rstrFileNotRenamed =
    appText("rstrFileNotRenamed", "Не удалось переименовать файл %s в %s",
            "The file %s could not be renamed to %s");
constexpr auto rstrFileNotDeleted =
    appText("rstrFileNotDeleted", "Не удалось удалить файл %s", "The file %s could not be deleted");
constexpr auto rstr_NotFileOfGoodsTrn =
    appText("rstr_NotFileOfGoodsTrn", "Файл не является файлом товарных транзакций",
            "The file is not a file of goods transactions");
// It starts in lower case in both languages, so it reads as the continuation of a sentence. It
// also tells the user where the file belongs, which rstr_NotFileOfGoodsTrn does not.
constexpr auto rstr_msgLoadFileOfGoodTrn =
    appText("rstr_msgLoadFileOfGoodTrn", "это файл товарной базы: загрузите его в товарную базу",
            "it is a goods base file: load it into the goods base");
constexpr auto rstr_FileNotSelect =
    appText("rstr_FileNotSelect", "Не выбраны файлы для загрузки", "No files are chosen to load");
constexpr auto rstr_SelectFile =
    appText("rstr_SelectFile", "Выбор файлов товарных транзакций", "Choose goods-check files");
constexpr auto rstr_msgLoadRuning = appText("rstr_msgLoadRuning", "Идет загрузка", "Loading");
constexpr auto rstrChooseFiles = appText("rstrChooseFiles", "Выбрать файлы", "Choose files");
constexpr auto rstrRemoveFiles = appText("rstrRemoveFiles", "Удалить файлы", "Remove files");
// With this option importPasses compiles the pass straight after loading it and does not call
// AskImportAction.
constexpr auto rstrProcessAfterLoad =
    appText("rstrProcessAfterLoad", "Обработать после загрузки", "Process after loading");
// A fragment, not a sentence: the Russian is in the genitive and needs a noun before it, as in
// "Идет загрузка товарных транзакций из файла". The same holds for rstr_GoodsTrnInDB2.
constexpr auto rstr_GoodsTrnFromFile2 = appText(
    "rstr_GoodsTrnFromFile2", "товарных транзакций из файла", "goods transactions from the file");
constexpr auto rstr_GoodsTrnInDB2 =
    appText("rstr_GoodsTrnInDB2", "товарных транзакций в базу данных",
            "goods transactions into the database");

// The import window.
constexpr auto rstrGoodsTransactions =
    appText("rstrGoodsTransactions", "Товарные транзакции", "Goods transactions");
constexpr auto rstrColChoice = appText("rstrColChoice", "Выбрать", "Choice");
constexpr auto rstrColServiceDate =
    appText("rstrColServiceDate", "Дата обслуживания", "Date of service");
constexpr auto rstrColCheckNumber = appText("rstrColCheckNumber", "Номер чека", "Check number");
// The heading spells out the layout of the cells, which come ready from POS_FULL_NAME, so the
// order of the three parts must match what that column holds.
constexpr auto rstrColPosFullName =
    appText("rstrColPosFullName", "[№ Эмитента, №ТО, №Терм.]", "[Issuer, POS, terminal]");
// Heads the EMITENT column. The filter by points of sale compares POS_EMITENT instead, which is a
// hidden column of the same list.
constexpr auto rstrColClientIssuer =
    appText("rstrColClientIssuer", "Эмитент клиента", "Client's issuer");
constexpr auto rstrColCard = appText("rstrColCard", "Карта", "Card");
constexpr auto rstrColTrnCost =
    appText("rstrColTrnCost", "Стоимость транзакции", "Transaction cost");
// Heads STATE_NAME, the state in words, while the clients filter tests the number in V.STATE.
constexpr auto rstrColTrnState =
    appText("rstrColTrnState", "Состояние транзакции", "Transaction state");
constexpr auto rstrPosFilter = appText("rstrPosFilter", "ТО", "Points of sale");
// Both "own" and "others'" of this filter demand V.STATE = 1 and differ only in whether GUID_139
// is filled. A transaction in another state is therefore listed only under "all".
constexpr auto rstrClients = appText("rstrClients", "Клиенты", "Clients");
// "Yes" stands for PACKNUM_OUT <> 0 and "no" for PACKNUM_OUT = 0, so a row with a null there is
// listed only under "all". The filter is disabled and put back to "all" while the others' points
// of sale are chosen.
constexpr auto rstrSentToCentre =
    appText("rstrSentToCentre", "Отправлены в ПЦ", "Sent to the centre");
// Shared by the filters for points of sale and for clients, where it has different conditions: the
// issuer of the installation in the first, a filled GUID_139 in the second. The wording has to
// suit both.
constexpr auto rstrOwn = appText("rstrOwn", "свои", "own");
constexpr auto rstrOthers = appText("rstrOthers", "чужие", "others'");
// The third choice, index 2, of all three filters of the import window. It carries no condition
// and is the one chosen at the start; followPosFilter relies on that index.
constexpr auto rstrAllOf = appText("rstrAllOf", "все", "all");
// The key differs from the constant's name here and in rstrNo, rstrLoad and rstrDelete. Search for
// both when tracing one of these texts, and do not change a key merely to match the name.
constexpr auto rstrYes = appText("rstrYesSent", "да", "yes");
constexpr auto rstrNo = appText("rstrNoSent", "нет", "no");
constexpr auto rstrLoad = appText("rstrLoadChecks", "Загрузить", "Load");
constexpr auto rstrDelete = appText("rstrDeleteChecks", "Удалить", "Delete");
// deleteChecks joins the check numbers with a comma and a space: 17 and 18 give "Delete the goods
// transactions of the checks: 17, 18?". Without marked rows the place holds the current check
// alone.
constexpr auto rstr_cnfDelSelectedGoodsTrn =
    appText("rstr_cnfDelSelectedGoodsTrn", "Удалить товарные транзакции чеков: %s?",
            "Delete the goods transactions of the checks: %s?");

// The services window.
constexpr auto rstrServicesBtn = appText("rstrServicesBtn", "Услуги", "Services");
constexpr auto rstrServicesHint =
    appText("rstrServicesHint", "Загружаемые услуги", "Services taking part in the import");
// The same words as rstrServicesBtn under a key of its own, so the button in the import window can
// be reworded without touching this one.
constexpr auto rstrServices = appText("rstrServices", "Услуги", "Services");
constexpr auto rstrCloseServices = appText("rstrCloseServices", "Закрыть", "Close");
constexpr auto rstrSrvName = appText("rstrSrvName", "Название", "Name");
constexpr auto rstrSrvMeasurement = appText("rstrSrvMeasurement", "Ед. Изм.", "Unit");
constexpr auto rstrSrvVat = appText("rstrSrvVat", "НДС", "VAT");
constexpr auto rstrSrvLoad = appText("rstrSrvLoad", "Загружать", "Load");
constexpr auto rstrSrvVatOff = appText("rstrSrvVatOff", "Без НДС", "Without VAT");
constexpr auto rstrSrvCheckAll = appText("rstrSrvCheckAll", "Выделить все", "Select all");
constexpr auto rstrSrvUnCheckAll =
    appText("rstrSrvUnCheckAll", "Снять выделение", "Clear the selection");
constexpr auto rstrSrvInvertCheck =
    appText("rstrSrvInvertCheck", "Инвертировать выделение", "Invert the selection");

// The import's action dialog and its result window.
constexpr auto rstr_SelectAction =
    appText("rstr_SelectAction", "Выбор действия", "Choose the action");
constexpr auto rstrLoadedTrn =
    appText("rstrLoadedTrn", "Загружено транзакций", "Transactions loaded");
// importPasses hands AskImportAction the files of all passes so far, not of the last one: passes
// of 2 and then 3 files give 5.
constexpr auto rstrLoadedFiles = appText("rstrLoadedFiles", "Загружено файлов", "Files loaded");
constexpr auto rstrImportAction = appText("rstrImportAction", "Действие", "Action");
// This choice compiles what was loaded and reads the list again. The result window follows only if
// at least one head and one goods line were loaded.
constexpr auto rstrActProcess =
    appText("rstrActProcess", "Обработать загруженные файлы", "Process the loaded files");
// The load tables are not emptied between passes, so the files of the next pass are added to those
// already there and compiled together with them.
constexpr auto rstrActLoadMore =
    appText("rstrActLoadMore", "Загрузить еще файлы", "Load more files");
// Ends the import without compiling: the load tables are emptied and the files keep their names,
// since only compiled files are marked as loaded.
constexpr auto rstrActAbort = appText("rstrActAbort", "Прервать операцию", "Abort the operation");
// The Russian is feminine singular, to agree with "транзакция", as is rstr_Repeting. The filter
// texts for the same states are plural, which is why they are separate constants.
constexpr auto rstr_Processing = appText("rstr_Processing", "Обработана", "Processed");
constexpr auto rstr_TransactionsNotFound =
    appText("rstr_TransactionsNotFound", "Транзакции не найдены", "Transactions not found");
constexpr auto rstr_RefusalByService =
    appText("rstr_RefusalByService", "Отказ по услуге", "Refused by the service");
constexpr auto rstr_Repeting = appText("rstr_Repeting", "Повторная", "Repeated");
constexpr auto rstr_ErrOfData = appText("rstr_ErrOfData", "Ошибка данных", "Data error");
// Despite the name, the heading speaks of the results in general, and the filter choices below
// include processed transactions as well as refused ones.
constexpr auto rstr_ResultIncorrectProcessGoodTrn =
    appText("rstr_ResultIncorrectProcessGoodTrn", "Результаты обработки товарных транзакций",
            "Results of processing the goods transactions");
constexpr auto rstrResultFilter = appText("rstrResultFilter", "Фильтр", "Filter");
constexpr auto rstrFltAll = appText("rstrFltAll", "Все", "All");
constexpr auto rstrFltRefusedOwn = appText("rstrFltRefusedOwn", "Отказные свои", "Refused, own");
constexpr auto rstrFltRefusedOthers =
    appText("rstrFltRefusedOthers", "Отказные чужие", "Refused, others'");
constexpr auto rstrFltRepeated = appText("rstrFltRepeated", "Повторные", "Repeated");
constexpr auto rstrFltProcessed = appText("rstrFltProcessed", "Обработанные", "Processed");
constexpr auto rstrColObjType = appText("rstrColObjType", "Тип объекта", "Object type");
constexpr auto rstrColObjCode = appText("rstrColObjCode", "Код объекта", "Object code");
// The same words as rstrColCheckNumber, which heads ID_CHECK in the import window's list; a
// rewording meant for both has to be made twice.
constexpr auto rstrColCheckNum = appText("rstrColCheckNum", "Номер чека", "Check number");
constexpr auto rstrColDeskNum = appText("rstrColDeskNum", "Номер кассы", "Cash desk");
constexpr auto rstrColPayCode = appText("rstrColPayCode", "Код платежа", "Payment code");
constexpr auto rstrColCurrCode = appText("rstrColCurrCode", "Код валюты", "Currency code");
constexpr auto rstrColPayName = appText("rstrColPayName", "Название платежа", "Payment name");
constexpr auto rstrColCurrAbbr = appText("rstrColCurrAbbr", "Валюта", "Currency");
constexpr auto rstrColTotSum =
    appText("rstrColTotSum", "Стоимость в валюте платежа", "Sum in the payment currency");
// The Russian text ends in two spaces, which belong to the constant and count when texts are
// compared. rstrColTotBaseShort is a shorter Russian heading with the same English.
constexpr auto rstrColTotBase =
    appText("rstrColTotBase", "Стоимость платежа в базовой валюте  ", "Sum in the base currency");
constexpr auto rstrColTotRubl = appText("rstrColTotRubl", "Стоимость в рублях", "Sum in roubles");
constexpr auto rstrColCashRate = appText("rstrColCashRate", "Курс валюты", "Exchange rate");
constexpr auto rstrColStatus = appText("rstrColStatus", "Состояние обработки", "Processing state");
constexpr auto rstrColBarcode = appText("rstrColBarcode", "Штрих-код", "Barcode");
// Also heads GDSCODE in the goods lines of the import window, where rstrColGoodsName and
// rstrColPrice are used too, so a rewording shows there as well.
constexpr auto rstrColGoodsCode = appText("rstrColGoodsCode", "Код товара", "Goods code");
constexpr auto rstrColArticle = appText("rstrColArticle", "Артикул товара", "Article");
constexpr auto rstrColProdType = appText("rstrColProdType", "Тип продукта", "Product type");
constexpr auto rstrColProdCode = appText("rstrColProdCode", "Код продукта", "Product code");
constexpr auto rstrColGoodsName = appText("rstrColGoodsName", "Наименование товара", "Goods name");
constexpr auto rstrColPrice = appText("rstrColPrice", "Цена", "Price");
constexpr auto rstrColQuantity = appText("rstrColQuantity", "Количество", "Quantity");

// The refused-checks window.
constexpr auto rstr_RejectedCheques =
    appText("rstr_RejectedCheques", "Отказные чеки", "Refused checks");
// The caption of BitBtn5, which opens the refused checks and passes on whether the user holds
// rights 1 and 5.
constexpr auto rstrRefusedBtn = appText("rstrRefusedBtn", "Отказные", "Refused");
constexpr auto rstrRefusedHint =
    appText("rstrRefusedHint", "Отказные транзакции", "Refused transactions");
constexpr auto rstrDelChecks = appText("rstrDelChecks", "Удалить чеки", "Delete the checks");
constexpr auto rstrReload = appText("rstrReload", "Обработать", "Process");
constexpr auto rstrInvertMarks =
    appText("rstrInvertMarks", "Обратить выделение", "Invert the selection");
// Unlike rstr_cnfDelSelectedGoodsTrn it has no place for the check numbers and no question mark,
// so there is nothing to format.
constexpr auto rstr_DelSelectedGoodsTicket =
    appText("rstr_DelSelectedGoodsTicket", "Удалить выбранные отказные чеки",
            "Delete the chosen refused checks");
constexpr auto rstrFltRefusedXjw = appText("rstrFltRefusedXjw", "Отказные XJW", "Refused, XJW");
constexpr auto rstrFltDataError = appText("rstrFltDataError", "Ошибка данных", "Data error");
constexpr auto rstrColNumber = appText("rstrColNumber", "Номер", "Number");
constexpr auto rstrColTotBaseShort =
    appText("rstrColTotBaseShort", "Стоимость в базовой валюте", "Sum in the base currency");
constexpr auto rstr_msg_ExecutingIsForbidden =
    appText("rstr_msg_ExecutingIsForbidden", "Выполнение запрещено", "Not allowed");
// It starts in lower case in both languages and so reads as the reason after another text, such as
// "Not allowed".
constexpr auto rstr_msg_NotHaveExecutiveRights =
    appText("rstr_msg_NotHaveExecutiveRights", "нет прав на выполнение", "no right to run it");

// The goods lines of the import window and their editor.
constexpr auto rstrEditLineCaption =
    appText("rstrEditLineCaption", "Редактирование ед. изм. и НДС", "Unit and VAT of the line");
constexpr auto rstrLineUnit = appText("rstrLineUnit", "Ед. измерения", "Unit");
constexpr auto rstrLineVat = appText("rstrLineVat", "НДС", "VAT");
// One message serves both for input that is no number and for a number outside the limits. A line
// stored without a rate enters the editor as 0, which lies within them.
constexpr auto rstrVatOutOfRange = appText("rstrVatOutOfRange", "НДС должен быть числом от 0 до 99",
                                           "The VAT must be a number from 0 to 99");
// The action is enabled only when the user holds right 2 and the current transaction has lines; a
// double click on a line triggers it under the same condition.
constexpr auto rstrEditLineBtn =
    appText("rstrEditLineBtn", "Редактировать ед. измер. и НДС", "Edit the unit and VAT");
constexpr auto rstr_LengthNumOfTicketMore32 =
    appText("rstr_LengthNumOfTicketMore32", "Длина номера чека больше 32 символов",
            "The check number is longer than 32 characters");
constexpr auto rstr_LengthTypeObjectMore10 =
    appText("rstr_LengthTypeObjectMore10", "Длина типа объекта больше 10 символов",
            "The object type is longer than 10 characters");
constexpr auto rstr_LengthCodeObjectMore10 =
    appText("rstr_LengthCodeObjectMore10", "Длина кода объекта больше 10 символов",
            "The object code is longer than 10 characters");
// The limit the user is told is 10 characters, whatever number the name carries.
constexpr auto rstr_LengthNumOfCassaMore32 =
    appText("rstr_LengthNumOfCassaMore32", "Длина номера кассы больше 10 символов",
            "The desk number is longer than 10 characters");
constexpr auto rstr_LengthCodeOfCurrencyMore10 =
    appText("rstr_LengthCodeOfCurrencyMore10", "Длина кода валюты больше 10 символов",
            "The currency code is longer than 10 characters");
constexpr auto rstr_LengthGoodMore10 =
    appText("rstr_LengthGoodMore10", "Длина обозначения валюты больше 10 символов",
            "The currency abbreviation is longer than 10 characters");
// The limit is on the length of the text, not on the value, so the decimal sign counts as well:
// "12.3456789" has exactly 10 characters.
constexpr auto rstr_LengthExschangeMore10 =
    appText("rstr_LengthExschangeMore10", "Длина курса валюты больше 10 символов",
            "The exchange rate is longer than 10 characters");
constexpr auto rstr_LengthShKodMore20 =
    appText("rstr_LengthShKodMore20", "Длина штрих-кода больше 20 символов",
            "The bar code is longer than 20 characters");
constexpr auto rstr_LengthMarkingOfFoodsMore20 =
    appText("rstr_LengthMarkingOfFoodsMore20", "Длина артикула товара больше 20 символов",
            "The article is longer than 20 characters");
// The text gives 10 characters, while the product code below may have 20, so the two are not
// interchangeable.
constexpr auto rstr_LengthTypeProductMore20 =
    appText("rstr_LengthTypeProductMore20", "Длина типа продукта больше 10 символов",
            "The product type is longer than 10 characters");
constexpr auto rstr_LengthCodeOfProductMore20 =
    appText("rstr_LengthCodeOfProductMore20", "Длина кода продукта больше 20 символов",
            "The product code is longer than 20 characters");
constexpr auto rstrLabelCheckId = appText("rstrLabelCheckId", "№ чека", "Check No.");
// About a number already taken; one that is too long has rstr_LengthNumOfTicketMore32.
constexpr auto rstrCheckNumberExists =
    appText("rstrCheckNumberExists", "Чек с таким номером уже существует",
            "A check with this number already exists");
constexpr auto rstrGiWarning = appText("rstrGiWarning", "Предупреждение", "Warning");
constexpr auto rstrGiError = appText("rstrGiError", "Ошибка", "Error");
constexpr auto rstrEditRefusedHead =
    appText("rstrEditRefusedHead", "Редактирование отказного чека", "Edit a refused check");
constexpr auto rstrEditRefusedLine =
    appText("rstrEditRefusedLine", "Редактирование содержания отказного чека",
            "Edit a refused check's line");
constexpr auto rstrEditHeadAction =
    appText("rstrEditHeadAction", "Редактировать заголовок", "Edit the head");
constexpr auto rstrEditBodyAction =
    appText("rstrEditBodyAction", "Редактировать содержание чека", "Edit the check's contents");
constexpr auto rstrReasonsHint = appText("rstrReasonsHint", "Ошибки", "Errors");
constexpr auto rstrColMeasurement = appText("rstrColMeasurement", "Ед. измерения", "Unit");
// Heads AMOUNT in the goods lines of the import window. rstrColQuantity has the same words but is
// a separate constant.
constexpr auto rstrColAmount = appText("rstrColAmount", "Количество", "Quantity");
constexpr auto rstrColVat = appText("rstrColVat", "НДС", "VAT");

// The goods base window and its dialogs.
constexpr auto rstrGoodsBaseBtn = appText("rstrGoodsBaseBtn", "Товарная база", "Goods base");
constexpr auto rstr_GoodsBase = appText("rstr_GoodsBase", "Товарная база", "Goods base");
// The English matches rstrColChoice, but the Russian is a noun here and a verb there.
constexpr auto rstrColSelect = appText("rstrColSelect", "Выбор", "Choice");
constexpr auto rstrColGdsName = appText("rstrColGdsName", "Название", "Name");
constexpr auto rstrColGdsUnit = appText("rstrColGdsUnit", "Ед. Измерения", "Unit");
constexpr auto rstrColGdsType = appText("rstrColGdsType", "Тип", "Type");
constexpr auto rstrColCountry = appText("rstrColCountry", "Страна", "Country");
constexpr auto rstrEditGood = appText("rstrEditGood", "Редактировать товар", "Edit the good");
constexpr auto rstrLoadGoodsFromFile =
    appText("rstrLoadGoodsFromFile", "Загрузить из файла", "Load from a file");
constexpr auto rstrUpdateTrn =
    appText("rstrUpdateTrn", "Обновить товарные транзакции", "Update the goods transactions");
constexpr auto rstr_Goods = appText("rstr_Goods", "Товар", "Goods");
constexpr auto rstrGoodsService = appText("rstrGoodsService", "Услуга", "Service");
constexpr auto rstr_OwnerProduct =
    appText("rstr_OwnerProduct", "Собственная продукция", "Own product");
constexpr auto rstr_EditingGood =
    appText("rstr_EditingGood", "Редактирование товара", "Editing a good");
constexpr auto rstrLabelGoodsCode = appText("rstrLabelGoodsCode", "Код товара", "Goods code");
constexpr auto rstrLabelGoodsName = appText("rstrLabelGoodsName", "Название", "Name");
constexpr auto rstrLabelUnit = appText("rstrLabelUnit", "Ед. измерения", "Unit");
constexpr auto rstrLabelVat = appText("rstrLabelVat", "НДС", "VAT");
constexpr auto rstrLabelType = appText("rstrLabelType", "Тип", "Type");
constexpr auto rstrLabelCountry = appText("rstrLabelCountry", "Страна", "Country");
// Only a lower limit is named, unlike rstrVatOutOfRange for a transaction's line: a rate of 120
// goes against that text but not against this one.
constexpr auto rstr_FillVAT = appText("rstr_FillVAT", "Заполните поле НДС числом не меньше 0",
                                      "Fill in the VAT with a number of at least 0");
constexpr auto rstr_LoadingXMLFile =
    appText("rstr_LoadingXMLFile", "Загрузка XML-файла", "Loading an XML file");
constexpr auto rstrOpenFileHint = appText("rstrOpenFileHint", "Открыть файл", "Open a file");
constexpr auto rstrLoadWithUpdate = appText("rstrLoadWithUpdate", "Делать обновление при загрузке",
                                            "Update the goods while loading");
constexpr auto rstrLoadFileBtn = appText("rstrLoadFileBtn", "Загрузить", "Load");
constexpr auto rstrOpenGoodsBase =
    appText("rstrOpenGoodsBase", "Открыть товарную базу", "Open a goods base");
// Genitive in Russian, like rstr_GoodsTrnFromFile2, so it needs a noun before it: "Идет загрузка
// товарной базы из файла".
constexpr auto rstr_GoodsBaseFromFile =
    appText("rstr_GoodsBaseFromFile", "товарной базы из файла", "of the goods base from the file");
constexpr auto rstr_GoodsBaseInDB2 = appText("rstr_GoodsBaseInDB2", "товарной базы в базу данных",
                                             "of the goods base into the database");
// The counterpart of rstr_NotFileOfGoodsTrn. readGoodsFile tells such a file by isGoodsFile being
// false, with no goods returned, and not by throwing.
constexpr auto rstr_NotFileOfGoodsBase =
    appText("rstr_NotFileOfGoodsBase", "Файл не является файлом товарной базы",
            "The file is not a goods base file");
constexpr auto rstr_ErrInFormatOfFile =
    appText("rstr_ErrInFormatOfFile", "Ошибка в формате файла", "Error in the file's format");
constexpr auto rstr_ErrOfType = appText("rstr_ErrOfType", "Тип ошибки:", "Kind of error:");
// The leading space is part of the text: it parts the word from whatever stands before it, so
// trimming would run the two together.
constexpr auto rstr_In = appText("rstr_In", " в", " in");
constexpr auto rstr_GoodsBaseSuccessLoadFromFile =
    appText("rstr_GoodsBaseSuccessLoadFromFile", "Товарная база успешно загружена из файла",
            "The goods base was loaded from the file");
constexpr auto rstr_NotSelectUpdateForUpdateTrn =
    appText("rstr_NotSelectUpdateForUpdateTrn", "Не выбраны товары для обновления транзакций",
            "No goods are chosen to update the transactions");
constexpr auto rstr_UpdateForPeriod =
    appText("rstr_UpdateForPeriod", "Обновление за период", "Update for a period");
constexpr auto rstrUpdateOtherPos =
    appText("rstrUpdateOtherPos", "Обновлять также транзакции с чужих ТО",
            "Also update the transactions of other points of sale");
constexpr auto rstr_Refreshing = appText("rstr_Refreshing", "Обновление", "Updating");
// It gives neither a count nor the period, so it needs no values and is shown as it stands.
constexpr auto rstr_UpdateFinished =
    appText("rstr_UpdateFinished", "Обновление завершено", "The update is finished");

}  // namespace goodsintake
