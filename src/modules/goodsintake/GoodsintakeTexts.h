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
constexpr auto rstr_IncorrectCodeOfGood =
    appText("rstr_IncorrectCodeOfGood", "Некорректный код товара", "Incorrect goods code");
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
constexpr auto rstr_IncorrectCostInCurPayment =
    appText("rstr_IncorrectCostInCurPayment", "Некорректная стоимость в валюте платежа",
            "Incorrect sum in the payment currency");
constexpr auto rstr_IncorrectCostInBasePayment =
    appText("rstr_IncorrectCostInBasePayment", "Некорректная стоимость в базовой валюте",
            "Incorrect sum in the base currency");
constexpr auto rstr_IncorrectCostInRubles = appText(
    "rstr_IncorrectCostInRubles", "Некорректная стоимость в рублях", "Incorrect sum in roubles");
constexpr auto rstr_CheckRefusedEarlier =
    appText("rstr_CheckRefusedEarlier", "Чек отказан ранее", "check refused earlier");

// The load of goods-check files.
constexpr auto rstr_msg_WrongFormatXML =
    appText("rstr_msg_WrongFormatXML", "Неверный формат XML-файла", "Wrong format of the XML file");
constexpr auto rstr_NotFileOfGoodsTrn =
    appText("rstr_NotFileOfGoodsTrn", "Файл не является файлом товарных транзакций",
            "The file is not a file of goods transactions");
constexpr auto rstr_msgLoadFileOfGoodTrn =
    appText("rstr_msgLoadFileOfGoodTrn", "это файл товарной базы: загрузите его в товарную базу",
            "it is a goods base file: load it into the goods base");
constexpr auto rstr_FileNotSelect =
    appText("rstr_FileNotSelect", "Не выбраны файлы для загрузки", "No files are chosen to load");
constexpr auto rstr_SelectFile =
    appText("rstr_SelectFile", "Выбор файлов товарных транзакций", "Choose goods-check files");
constexpr auto rstr_msgLoadRuning = appText("rstr_msgLoadRuning", "Идет загрузка", "Loading");
constexpr auto rstr_GoodsTrnFromFile2 = appText(
    "rstr_GoodsTrnFromFile2", "товарных транзакций из файла", "goods transactions from the file");
constexpr auto rstr_GoodsTrnInDB2 =
    appText("rstr_GoodsTrnInDB2", "товарных транзакций в базу данных",
            "goods transactions into the database");

// The import window.
constexpr auto rstrGoodsTransactions =
    appText("rstrGoodsTransactions", "Товарные транзакции", "Goods transactions");
constexpr auto rstrColServiceDate =
    appText("rstrColServiceDate", "Дата обслуживания", "Date of service");
constexpr auto rstrColCheckNumber = appText("rstrColCheckNumber", "Номер чека", "Check number");
constexpr auto rstrColPosFullName =
    appText("rstrColPosFullName", "[№ Эмитента, №ТО, №Терм.]", "[Issuer, POS, terminal]");
constexpr auto rstrColClientIssuer =
    appText("rstrColClientIssuer", "Эмитент клиента", "Client's issuer");
constexpr auto rstrColCard = appText("rstrColCard", "Карта", "Card");
constexpr auto rstrColTrnCost =
    appText("rstrColTrnCost", "Стоимость транзакции", "Transaction cost");
constexpr auto rstrColTrnState =
    appText("rstrColTrnState", "Состояние транзакции", "Transaction state");
constexpr auto rstrClients = appText("rstrClients", "Клиенты", "Clients");
constexpr auto rstrSentToCentre =
    appText("rstrSentToCentre", "Отправлены в ПЦ", "Sent to the centre");
constexpr auto rstrOwn = appText("rstrOwn", "свои", "own");
constexpr auto rstrOthers = appText("rstrOthers", "чужие", "others'");
constexpr auto rstrAllOf = appText("rstrAllOf", "все", "all");
constexpr auto rstrYes = appText("rstrYesSent", "да", "yes");
constexpr auto rstrNo = appText("rstrNoSent", "нет", "no");
constexpr auto rstrLoad = appText("rstrLoadChecks", "Загрузить", "Load");
constexpr auto rstrDelete = appText("rstrDeleteChecks", "Удалить", "Delete");
constexpr auto rstr_cnfDelSelectedGoodsTrn =
    appText("rstr_cnfDelSelectedGoodsTrn", "Удалить товарную транзакцию чека %s?",
            "Delete the goods transaction of check %s?");
constexpr auto rstr_cnfProcessLoaded =
    appText("rstr_cnfProcessLoaded", "Загружено файлов: %s. Обработать загруженные файлы?",
            "Files loaded: %s. Process the loaded files?");

// The services window.
constexpr auto rstrServicesBtn = appText("rstrServicesBtn", "Услуги", "Services");
constexpr auto rstrServicesHint =
    appText("rstrServicesHint", "Загружаемые услуги", "Services taking part in the import");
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

}  // namespace goodsintake
