/*
 * Defines the texts as inline constants, so a user needs this header alone and no matching
 * definition elsewhere. A text handed to textbank::text carries its own name and both built-in
 * forms. Being defined here does not enter it in the catalogue's index, which is built from the
 * .inc lists.
 */
#pragma once

#include "textbank/NamedText.h"

// Texts of the program's own dialogs (message box buttons, file dialogs) and of refused input,
// shown with textbank::text / textbank::format like every named text.
namespace textbank {

inline constexpr NamedText rstr_to_Yes{"rstr_to_Yes", TextKind::Application, "", "Да", "Yes"};
inline constexpr NamedText rstr_to_No{"rstr_to_No", TextKind::Application, "", "Нет", "No"};
inline constexpr NamedText rstr_to_Ok{"rstr_to_Ok", TextKind::Application, "", "ОК", "OK"};
inline constexpr NamedText rstrDlgLookIn{"rstrDlgLookIn", TextKind::Application, "",
                                         "Папка:", "Look in:"};
inline constexpr NamedText rstrDlgFileName{"rstrDlgFileName", TextKind::Application, "",
                                           "Имя файла:", "File name:"};
// Shares its Russian form with rstrDlgLookIn but not its English one. A provider's phrase for
// "Папка:" serves both, so only an entry by name can tell them apart.
inline constexpr NamedText rstrDlgFolderName{"rstrDlgFolderName", TextKind::Application, "",
                                             "Папка:", "Folder:"};
inline constexpr NamedText rstrDlgFileType{"rstrDlgFileType", TextKind::Application, "",
                                           "Тип файлов:", "Files of type:"};
inline constexpr NamedText rstrDlgFolderType{"rstrDlgFolderType", TextKind::Application, "",
                                             "Папка", "Folder"};
inline constexpr NamedText rstrDlgOpen{"rstrDlgOpen", TextKind::Application, "", "Открыть", "Open"};
inline constexpr NamedText rstrDlgSave{"rstrDlgSave", TextKind::Application, "", "Сохранить",
                                       "Save"};
inline constexpr NamedText rstrDlgChoose{"rstrDlgChoose", TextKind::Application, "", "Выбрать",
                                         "Choose"};
// "sdd" fixes the argument order: field caption, limit, entered length. A provider's translation
// whose placeholders differ from this is passed over.
inline constexpr NamedText rstr_fmtmsg_FieldTooLong{
    "rstr_fmtmsg_FieldTooLong", TextKind::Application, "sdd",
    "Поле \"%s\" вмещает не более %d знаков, а введено %d. Сократите текст.",
    "The field \"%s\" holds at most %d characters, and %d were entered. Shorten the text."};
// The adjacent literals join into one string, so a provider's phrase must match the whole text,
// including the spaces at the joins.
inline constexpr NamedText rstrFilterNotAccepted{
    "rstrFilterNotAccepted", TextKind::Application, "",
    "Условия фильтрации не могут быть выполнены. Проверьте названия полей, операции и значения. "
    "Действует прежний фильтр.",
    "The filter conditions cannot be run. Check the field names, the operators and the values. "
    "The previous filter stays in force."};

}  // namespace textbank
