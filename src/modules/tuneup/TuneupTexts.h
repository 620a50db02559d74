/*
 * Defines the wording of the settings window as compile-time constants, in Russian and then in
 * English. Each constant repeats its identifier as a name string and carries a text kind and a
 * field for placeholders ahead of the two wordings. Nothing here runs or keeps state, and the
 * order of the entries carries no meaning. Where a text takes arguments, both languages take them
 * in the same order, so one call serves either language.
 */
#pragma once

#include "textbank/NamedText.h"

// The texts of the settings window, shown with textbank::text like every text of the catalogue.
namespace tuneup::texts {

using textbank::NamedText;
using textbank::TextKind;

// Shorthand for the kind that every entry below shares. It is visible to each source that includes
// this header, as tuneup::texts::A.
constexpr TextKind A = TextKind::Application;

// With inline, the sources that include this header share one object per text; constexpr alone
// would give each source its own copy.
inline constexpr NamedText rstr_GeneralSettings{"rstr_GeneralSettings", A, "", "Общие настройки",
                                                "General settings"};
inline constexpr NamedText rstr_SettingsForDebug{"rstr_SettingsForDebug", A, "",
                                                 "Настройки для отладки", "Debug settings"};
inline constexpr NamedText rstr_DelFile{"rstr_DelFile", A, "", "Удалить файл", "Delete the file"};
// The quotes belong to the wording, so the argument is the bare file name: a.txt gives: The file
// "a.txt" could not be deleted.
inline constexpr NamedText rstr_fmtErrorDelFile{"rstr_fmtErrorDelFile", A, "%s",
                                                "Не удалось удалить файл \"%s\"",
                                                "The file \"%s\" could not be deleted"};
// The identifier and the name string share this spelling; a rename has to change both, or the two
// no longer match.
inline constexpr NamedText rstr_ForCaslesshSettlement{"rstr_ForCaslesshSettlement", A, "",
                                                      "Безналичный расчет", "Cashless"};
inline constexpr NamedText rstr_ForCashSettlement{"rstr_ForCashSettlement", A, "",
                                                  "Наличный расчет", "Cash"};
inline constexpr NamedText rstrTuReports{"rstrTuReports", A, "", "Отчеты", "Reports"};
inline constexpr NamedText rstr_AccountDepartment{"rstr_AccountDepartment", A, "", "Бухгалтерия",
                                                  "Accounting"};
inline constexpr NamedText rstr_Replace{"rstr_Replace", A, "", "Заменить", "Replace"};
// The English wording continues "Replace" from the entry above (replace this with that), so it
// does not translate the Russian preposition on its own.
inline constexpr NamedText rstr_TO{"rstr_TO", A, "", "На", "With"};
inline constexpr NamedText rstrTuApply{"rstrTuApply", A, "", "Применить", "Apply"};
inline constexpr NamedText rstrTuCancel{"rstrTuCancel", A, "", "Отменить", "Cancel"};
// Only a statement, although the name mentions closing windows; the question itself is the next
// entry.
inline constexpr NamedText rstr_DoViewChangeCloseAllWndws{
    "rstr_DoViewChangeCloseAllWndws", A, "", "Изменения вступят в силу в окнах, открытых заново.",
    "The changes take effect in windows opened anew."};
inline constexpr NamedText rstr_cnf_CloseAllWindows{
    "rstr_cnf_CloseAllWindows", A, "", "Закрыть все остальные окна?", "Close every other window?"};
// States the situation without asking anything; the question that fits it, about closing without
// saving, is a separate entry.
inline constexpr NamedText rstr_SettingChangeButNotSave{"rstr_SettingChangeButNotSave", A, "",
                                                        "Настройки изменены, но не сохранены.",
                                                        "The settings were changed but not saved."};
inline constexpr NamedText rstr_CloseWithoutSaving{
    "rstr_CloseWithoutSaving", A, "", "Закрыть без сохранения?", "Close without saving?"};
// The library's name is part of the wording and not an argument, so a change to it has to be made
// in both languages.
inline constexpr NamedText rstrTuNoParams{
    "rstrTuNoParams", A, "", "Настройки не открыты: библиотека параметров (Pickerlib) недоступна.",
    "The settings are not opened: the parameter library (Pickerlib) is not available."};
inline constexpr NamedText rstr_OC{"rstr_OC", A, "", "ОЦ", "OC"};
inline constexpr NamedText rstr_fmt_DBVer{"rstr_fmt_DBVer", A, "", "версия БД %s",
                                          "database version %s"};
inline constexpr NamedText rstr_EditingOfService{"rstr_EditingOfService", A, "",
                                                 "Редактирование услуги", "Editing the service"};
inline constexpr NamedText rstr_fmtElementForChangingWitnEmt{
    "rstr_fmtElementForChangingWitnEmt", A, "%s", "Изменения, передаваемые эмитенту %s",
    "Changes passed on to the issuer %s"};
// The field's caption comes first and the rejected input second: Port and 12a give: The field
// "Port": "12a" is not a number. Swapped arguments would still format, but name the wrong thing.
inline constexpr NamedText rstrTuFieldNotANumber{"rstrTuFieldNotANumber", A, "%s%s",
                                                 "Поле \"%s\": \"%s\" не является числом.",
                                                 "The field \"%s\": \"%s\" is not a number."};
inline constexpr NamedText rstrConvertTemplate{
    "rstrConvertTemplate", A, "", "Шаблоны отчетов будут преобразованы в новый формат.",
    "The report templates will be converted to the new format."};
// Names no subject, so it makes sense only after a text that says what is about to happen, such as
// the one above.
inline constexpr NamedText rstr_cnf_ContinueOperation{"rstr_cnf_ContinueOperation", A, "",
                                                      "Продолжить?", "Continue?"};
inline constexpr NamedText rstrDeleteSignatory{
    "rstrDeleteSignatory", A, "", "Удалить подписывающее лицо?", "Delete the signatory?"};
// The first argument is the item that may be unset, the second the one printed in its place; both
// languages keep this order.
inline constexpr NamedText rstr_fmt_AddressInfo{
    "rstr_fmt_AddressInfo", A, "%s%s", "Если \"%s\" не задан в ОЦ, то будет выводиться \"%s\"",
    "When the \"%s\" is not set in the OC, the \"%s\" is printed"};
inline constexpr NamedText rstr_SelectionOfDispatchMethod{"rstr_SelectionOfDispatchMethod", A, "",
                                                          "Выбор способа отправления",
                                                          "Choosing the dispatch method"};
inline constexpr NamedText rstr_AdditionOfDispatchMethod{"rstr_AdditionOfDispatchMethod", A, "",
                                                         "Добавление способа отправления",
                                                         "Adding a dispatch method"};
inline constexpr NamedText rstr_ChangingOfDispatchMethod{"rstr_ChangingOfDispatchMethod", A, "",
                                                         "Изменение способа отправления",
                                                         "Changing the dispatch method"};
// Explains and instructs in one text, and ends in a request, not a yes-or-no question like the
// confirmations above.
inline constexpr NamedText rstr_NeedSelectRecordBecouseLastDel{
    "rstr_NeedSelectRecordBecouseLastDel", A, "",
    "Способ отправления, выбранный ранее, удален. Выберите другой.",
    "The dispatch method chosen before was deleted. Choose another one."};

}  // namespace tuneup::texts
