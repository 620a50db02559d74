/*
 * Holds the window's and the exports' wording as compile-time constants, each pairing a key with a
 * Russian and an English text. The key repeats the constant's name, so a rename has to change
 * both. Some texts go on screen as they stand; others carry %s marks that textbank::format fills
 * in order from the caller's list. The two languages of a text must therefore keep the same marks
 * in the same order, because one argument list serves both.
 */
#pragma once

#include "textbank/NamedText.h"

// The data export's own texts, shown with textbank::text / textbank::format like every text of
// the catalogue.
namespace extractor {

using textbank::appText;

constexpr auto rstrExportData = appText("rstrExportData", "Экспорт данных", "Data export");
constexpr auto rstrExportParams =
    appText("rstrExportParams", "Параметры выгрузок", "Export parameters");
constexpr auto rstrNoExportFields =
    appText("rstrNoExportFields", "В структуре файла выгрузки нет выгружаемых полей",
            "The export file structure has no fields to export");
constexpr auto rstr_FileExportFieldsStructure =
    appText("rstr_FileExportFieldsStructure", "Структура полей файла выгрузки",
            "Fields of the export file");
constexpr auto rstr_NotSetFieldsForExport =
    appText("rstr_NotSetFieldsForExport", "Не выбраны поля для выгрузки",
            "No fields are chosen for the export");
constexpr auto rstrEditExportField =
    appText("rstrEditExportField", "Изменить поле файла выгрузки", "Edit the export file field");
// exportKind puts this in front of " - " and the file's path when the job reports that it created
// an empty file.
constexpr auto rstrEmptyFile = appText("rstrEmptyFile", "Пустой файл", "Empty file");
constexpr auto rstr_rep_not_reliaz =
    appText("rstr_rep_not_reliaz", "Отчет %s не реализован", "Report %s is not implemented");
// Goes to the not-saved result lines when outputFolder gives back an empty folder, before anything
// is exported.
constexpr auto rstrNoMailAddress =
    appText("rstrNoMailAddress", "Не задан адрес электронной почты: файлы выгрузки не записаны",
            "No e-mail address is set: the export files were not written");
constexpr auto rstrInDosCoding = appText("rstrInDosCoding", "В кодировке DOS", "In DOS coding");
constexpr auto rstrColExport = appText("rstrColExport", "Выгружать", "Export");
constexpr auto rrstrNomber = appText("rrstrNomber", "№", "No.");
constexpr auto rstrColField = appText("rstrColField", "Поле", "Field");
constexpr auto rstrColType = appText("rstrColType", "Тип", "Type");
constexpr auto rstrColLength = appText("rstrColLength", "Длина", "Length");
constexpr auto rstrColValue = appText("rstrColValue", "Значение", "Meaning");
constexpr auto rstrSelectAllFields = appText("rstrSelectAllFields", "Выделить все", "Select all");
constexpr auto rstrUnselectAllFields =
    appText("rstrUnselectAllFields", "Снять выделение", "Clear the selection");
constexpr auto rstrInvertFields =
    appText("rstrInvertFields", "Обратить выделение", "Invert the selection");
constexpr auto rstrFieldDescription = appText("rstrFieldDescription", "Описание", "Description");
constexpr auto rstrAddToExportFile =
    appText("rstrAddToExportFile", "Добавить в файл выгрузки", "Add to the export file");
// The marks take the invoice number, the invoice's own total and the sum of its lines, in that
// order; runSaleBook passes them so, and swapping two would still format but report the wrong
// amounts.
constexpr auto rrstrDataDisagreement1 =
    appText("rrstrDataDisagreement1",
            "Счет-фактура № %s: сумма счета-фактуры %s не совпадает с суммой строк %s",
            "Invoice No. %s: the invoice total %s differs from the sum of its lines %s");
constexpr auto rrstrDataDisagreement2 = appText(
    "rrstrDataDisagreement2", "Счет-фактура № %s: НДС счета-фактуры %s не совпадает с НДС строк %s",
    "Invoice No. %s: the invoice VAT %s differs from the VAT of its lines %s");
// The mark takes the full path, folder included, of the finished main file.
constexpr auto rrstrInvoiceSavedTo =
    appText("rrstrInvoiceSavedTo", "Счета-фактуры сохранены в %s", "Invoices saved to %s");
constexpr auto rrstrInvoiceDetailsSavedTo =
    appText("rrstrInvoiceDetailsSavedTo", "Строки счетов-фактур сохранены в %s",
            "Invoice lines saved to %s");
constexpr auto rstrApply = appText("rstrApply", "Применить", "Apply");
constexpr auto rstrCancelChanges = appText("rstrCancelChanges", "Отменить", "Cancel");

}  // namespace extractor
