/*
 * Defines the captions, column titles, command labels, hints, questions and messages of the
 * exchange window as compile-time constants. Each entry passes appText a name that repeats the
 * constant's identifier, then the Russian wording, then the English one. Code that includes this
 * header hands a constant to textbank::text, or to textbank::format when the wording holds %s
 * places to fill. Entries share no state and do not depend on one another, so their order matters
 * only to the reader. Being constexpr at namespace scope, they have internal linkage, and several
 * source files can include the header without duplicate definitions.
 */
#pragma once

#include "textbank/NamedText.h"

// The exchange window's own texts, shown with textbank::text / textbank::format.
namespace txnloader {

using textbank::appText;

// Pages, lists and columns.
constexpr auto rstrTlExchange = appText("rstrTlExchange", "Обмен", "Exchange");
constexpr auto rstrTlOutFiles = appText("rstrTlOutFiles", "Исходящие файлы", "Outgoing files");
constexpr auto rstrTlInFiles = appText("rstrTlInFiles", "Входящие файлы", "Incoming files");
constexpr auto rstrTlRefused =
    appText("rstrTlRefused", "Отказные транзакции", "Refused transactions");
// Both wordings end in a blank, which keeps words apart when something is appended directly;
// trimming it would join them.
constexpr auto rstrTlHistory =
    appText("rstrTlHistory", "История обработки ", "Processing history ");
constexpr auto rstrTlColFileNo = appText("rstrTlColFileNo", "№ файла", "File no.");
// Same wording as rstr_Sended below, but under a separate name, so an edit to one leaves the other
// unchanged.
constexpr auto rstrTlColSent = appText("rstrTlColSent", "Отправлен", "Sent");
constexpr auto rstrTlColTaken = appText("rstrTlColTaken", "Принят", "Taken");
constexpr auto rstrTlColFile = appText("rstrTlColFile", "Файл", "File");
constexpr auto rstrTlColDescription = appText("rstrTlColDescription", "Описание", "Description");
constexpr auto rstrTlColRecords = appText("rstrTlColRecords", "Записей", "Records");
// Takes two values, the file number first and the quoted name second. Both are %s, the number
// included, so it has to be supplied as text. With "17" and "a.dat" the English reads: Exchange
// file no. 17 "a.dat" is loaded. Keep the places in the same order in both languages, because they
// carry no position numbers and one argument list has to serve either.
constexpr auto rstrTlPacketLoaded = appText("rstrTlPacketLoaded", "Загружен файл обмена №%s \"%s\"",
                                            "Exchange file no. %s \"%s\" is loaded");
constexpr auto rstrTlColTakenAt = appText("rstrTlColTakenAt", "Дата принятия", "Taken at");
// The Russian here means "date of creation", while rstr_Created says just "created"; the English
// is the same for both, so the two are interchangeable only in English.
constexpr auto rstrTlColCreated = appText("rstrTlColCreated", "Дата создания", "Created");
constexpr auto rstrTlColCount = appText("rstrTlColCount", "Кол-во", "Count");
constexpr auto rstrTlColType = appText("rstrTlColType", "Тип", "Type");
constexpr auto rstrTlColElements =
    appText("rstrTlColElements", "Элементы обмена", "Exchange elements");
constexpr auto rstrTlColTrnTypes =
    appText("rstrTlColTrnTypes", "Типы транзакций", "Transaction types");
constexpr auto rstrTlColRecord = appText("rstrTlColRecord", "Запись", "Record");
constexpr auto rstrTlColReason = appText("rstrTlColReason", "Причина отказа", "Reason");

// Commands and their hints.
constexpr auto rstrTlUnload = appText("rstrTlUnload", "Выгрузка", "Unload");
constexpr auto rstrTlLoad = appText("rstrTlLoad", "Загрузка", "Load");
constexpr auto rstrTlLoadHint =
    appText("rstrTlLoadHint", "Принять транзакции", "Take transactions");
constexpr auto rstrTlShowChgElem =
    appText("rstrTlShowChgElem", "Элементы обмена с ПЦ", "Exchange elements with the centre");
constexpr auto rstrTlReunload = appText("rstrTlReunload", "Повт. выгрузка", "Unload again");
constexpr auto rstrTlReunloadHint =
    appText("rstrTlReunloadHint", "Выгрузить повторно", "Unload once more");
// Shortened in both languages; the full wording is in the hint that follows.
constexpr auto rstrTlOutTrn = appText("rstrTlOutTrn", "Тр-ции", "Trans.");
constexpr auto rstrTlOutTrnHint =
    appText("rstrTlOutTrnHint", "Транзакции пакета", "The packet's transactions");
constexpr auto rstrTlInErrors = appText("rstrTlInErrors", "Ошибки", "Errors");
constexpr auto rstrTlInErrorsHint = appText(
    "rstrTlInErrorsHint", "Просмотреть транзакции с ошибками", "View the transactions with errors");
// The user sees "Process"; the identifier does not match the wording, so search by the text as
// well.
constexpr auto rstrTlRecompile = appText("rstrTlRecompile", "Обработать", "Process");

// Captions and messages.
constexpr auto rstrFile = appText("rstrFile", "Файл", "File");
constexpr auto rstr_Sended = appText("rstr_Sended", "Отправлен", "Sent");
constexpr auto rstr_Commited = appText("rstr_Commited", "Принят", "Taken");
constexpr auto rstr_Created = appText("rstr_Created", "Создан", "Created");
// Despite "Upload" in the identifier, this refusal concerns loading a file, and the next one
// covers unloading.
constexpr auto rstr_NotHaveRightToUploadPacket =
    appText("rstr_NotHaveRightToUploadPacket", "Нет права на загрузку файла обмена",
            "You have no right to load an exchange file");
constexpr auto rstr_NotHaveRightToUnloadPacket =
    appText("rstr_NotHaveRightToUnloadPacket", "Нет права на выгрузку файлов обмена",
            "You have no right to unload exchange files");
constexpr auto rstr_NotHaveRightToRepeatUnPckt =
    appText("rstr_NotHaveRightToRepeatUnPckt", "Нет права на повторную выгрузку файлов обмена",
            "You have no right to unload exchange files again");
constexpr auto rstr_NotHaveRightToWorkBadTrn =
    appText("rstr_NotHaveRightToWorkBadTrn", "Нет права на обработку некорректных транзакций",
            "You have no right to process refused transactions");
constexpr auto rstr_cnfUnLoadTrn =
    appText("rstr_cnfUnLoadTrn", "Выгрузить транзакции в файл обмена?",
            "Unload the transactions into an exchange file?");
// Needs the file number as its one value, unlike the question above, which is complete as it
// stands. With "17" it asks: Unload exchange file no. 17 again?
constexpr auto rstr_fmtUnLoadFileNum =
    appText("rstr_fmtUnLoadFileNum", "Выгрузить повторно файл обмена №%s?",
            "Unload exchange file no. %s again?");
constexpr auto rstr_ConfirmUnloadFile =
    appText("rstr_ConfirmUnloadFile", "Повторная выгрузка", "Unloading again");
// The spelling "Exhange" occurs in both the identifier and the quoted name; change them together
// to keep the two equal.
constexpr auto rstr_fmtServerOfExhangeNum =
    appText("rstr_fmtServerOfExhangeNum", "Сервер обмена №%s", "Exchange server no. %s");
constexpr auto rstr_FileOfExchange =
    appText("rstr_FileOfExchange", "Файл обмена №%s", "Exchange file no. %s");
// Asks about transactions with errors, whereas the next question asks about refused ones; the
// wordings are close, so check which set is about to be processed.
constexpr auto rstr_WorkedIncorrectTrn =
    appText("rstr_WorkedIncorrectTrn", "Обработать транзакции с ошибками повторно?",
            "Process the transactions with errors again?");
constexpr auto rstr_WorkedNegativeTrn =
    appText("rstr_WorkedNegativeTrn", "Обработать отказные транзакции повторно?",
            "Process the refused transactions again?");
constexpr auto rstr_msg_PleaseWait =
    appText("rstr_msg_PleaseWait", "Подождите, пожалуйста", "Please wait");
constexpr auto rstr_ProcessWorkedTrn =
    appText("rstr_ProcessWorkedTrn", "Идет обработка транзакций", "Processing the transactions");
constexpr auto rstr_ResultWorkedOfNegativeTrn =
    appText("rstr_ResultWorkedOfNegativeTrn", "Результат обработки отказных транзакций",
            "Result of processing the refused transactions");
constexpr auto rstr_AllTrnWorkedCorrect =
    appText("rstr_AllTrnWorkedCorrect", "Все транзакции обработаны без ошибок",
            "All transactions were processed without errors");
// The escaped quotes are part of the displayed text, and the interface name inside them stays
// untranslated in both languages.
constexpr auto rstrTlNoSelFile =
    appText("rstrTlNoSelFile", "Интерфейс \"ISelFile\" не поддерживается",
            "The interface \"ISelFile\" is not supported");
constexpr auto rstrTlNoBlkLoader =
    appText("rstrTlNoBlkLoader", "Интерфейс \"IBlkLoader\" неподдерживается",
            "The interface \"IBlkLoader\" is not supported");
constexpr auto rstrTlNoDataExport =
    appText("rstrTlNoDataExport", "Не смог получить интерфейс \"IDataExport\"",
            "Could not get the interface \"IDataExport\"");

}  // namespace txnloader
