/*
 * Holds the wording of the staff windows and their messages as named constants, each with a
 * Russian and then an English text. Every constant defined here repeats its own name as a string,
 * followed by its kind, its placeholder letters and the two texts. The placeholder field is "s"
 * exactly where the texts contain %s and empty elsewhere, so both languages must keep the same
 * placeholders. Code passes a constant to textbank::text, qs or format, or keeps its address in a
 * table, as the login history does for its column titles.
 */
#pragma once

#include "textbank/NamedText.h"
#include "textbank/PickerResources.h"

// The staff module's own texts, shown with textbank::text / textbank::format like every text of
// the catalogue. The question of a new password for an existing user is the two texts
// rstr_cnfChangeCurrentPassword and rstr_changeOnNewPass joined, formatted with the login.
namespace staffbook::texts {

using textbank::NamedText;
using textbank::TextKind;

using textbank::rstrStaff;  // the catalogue's own
// As inline constexpr variables the texts are one object each across all translation units, so
// their addresses can be kept in tables.
inline constexpr NamedText rstrStaffState{"rstrStaffState", TextKind::Application, "",
                                          "Состояние персонала", "Staff state"};
inline constexpr NamedText rstrStaffInWork{"rstrStaffInWork", TextKind::Application, "", "В работе",
                                           "In work"};
inline constexpr NamedText rstrStaffNotInWork{"rstrStaffNotInWork", TextKind::Application, "",
                                              "Не в работе", "Not in work"};
// The command form; rstr_AditionOfPersonnel has the noun form of the same action, so a change of
// term concerns both.
inline constexpr NamedText rstrStaffAddPerson{"rstrStaffAddPerson", TextKind::Application, "",
                                              "Добавить персонал", "Add staff"};
inline constexpr NamedText rstrStaffEditPerson{"rstrStaffEditPerson", TextKind::Application, "",
                                               "Редактировать персонал", "Edit staff"};
// The three texts on marking share one root in each language; change the term in all three
// together.
inline constexpr NamedText rstrStaffCheckAll{"rstrStaffCheckAll", TextKind::Application, "",
                                             "Выделить все", "Mark all"};
inline constexpr NamedText rstrStaffUnCheckAll{"rstrStaffUnCheckAll", TextKind::Application, "",
                                               "Снять выделение", "Unmark all"};
inline constexpr NamedText rstrStaffInvertCheck{"rstrStaffInvertCheck", TextKind::Application, "",
                                                "Обратить выделение", "Invert marks"};
// Reads the same as the second right in the service's registration, which has its own literals, so
// new wording here does not reach the list of rights.
inline constexpr NamedText rstr_EditingOfPersonnel{"rstr_EditingOfPersonnel", TextKind::Application,
                                                   "", "Редактирование данных сотрудника",
                                                   "Editing a staff member"};
// Likewise the same words as the first right of the service, held there separately.
inline constexpr NamedText rstr_AditionOfPersonnel{"rstr_AditionOfPersonnel", TextKind::Application,
                                                   "", "Добавление сотрудника",
                                                   "Adding a staff member"};
inline constexpr NamedText rstrAllFieldMustField{"rstrAllFieldMustField", TextKind::Application, "",
                                                 "Все поля должны быть заполнены",
                                                 "All fields must be filled in"};
inline constexpr NamedText rstrWarning{"rstrWarning", TextKind::Application, "", "Предупреждение",
                                       "Warning"};
// The quotes belong to the text, so the title is passed bare: Staff report gives: The report
// "Staff report" is not implemented.
inline constexpr NamedText rstr_rep_not_reliaz{"rstr_rep_not_reliaz", TextKind::Application, "s",
                                               "Отчет \"%s\" не реализован",
                                               "The report \"%s\" is not implemented"};
// The names of the personal data, from here to the address, have no colon, whereas login labels
// such as rstrStaffLoginLabel include one. A window that adds its own colon must tell the two
// kinds apart.
inline constexpr NamedText rstrStaffSurname{"rstrStaffSurname", TextKind::Application, "",
                                            "Фамилия", "Surname"};
inline constexpr NamedText rstrStaffFirstName{"rstrStaffFirstName", TextKind::Application, "",
                                              "Имя", "First name"};
inline constexpr NamedText rstrStaffPatronymic{"rstrStaffPatronymic", TextKind::Application, "",
                                               "Отчество", "Patronymic"};
inline constexpr NamedText rstrStaffAddress{"rstrStaffAddress", TextKind::Application, "", "Адрес",
                                            "Address"};
// The heading announces the layout of the cell: a number in square brackets, then the surname with
// initials, the form that MakeShortName builds.
inline constexpr NamedText rstrStaffColName{"rstrStaffColName", TextKind::Application, "",
                                            "[№ Сотрудника] Фамилия И.О.",
                                            "[Staff no.] Surname and initials"};
inline constexpr NamedText rstrStaffColDismissed{"rstrStaffColDismissed", TextKind::Application, "",
                                                 "Дата увольнения", "Dismissed on"};
inline constexpr NamedText rstrStaffColPassport{"rstrStaffColPassport", TextKind::Application, "",
                                                "Паспортные данные", "Passport"};
inline constexpr NamedText rstrStaffColReason{"rstrStaffColReason", TextKind::Application, "",
                                              "Причина увольнения", "Reason of dismissal"};
// Shares its Russian word with rstrStaffLoginPage, but the English differs, "Clearance" here and
// "Login" there, so the two cannot be merged.
inline constexpr NamedText rstrStaffColAccess{"rstrStaffColAccess", TextKind::Application, "",
                                              "Допуск", "Clearance"};
inline constexpr NamedText rstrStaffColPost{"rstrStaffColPost", TextKind::Application, "",
                                            "Должность", "Post"};
inline constexpr NamedText rstrStaffLoginPage{"rstrStaffLoginPage", TextKind::Application, "",
                                              "Допуск", "Login"};
// The colon is part of the text; rstr_Login is the same word without it, for column headings.
inline constexpr NamedText rstrStaffLoginLabel{"rstrStaffLoginLabel", TextKind::Application, "",
                                               "Логин:", "Login:"};
inline constexpr NamedText rstrStaffLoginCreated{"rstrStaffLoginCreated", TextKind::Application, "",
                                                 "Дата заведения:", "Created on:"};
// The label form of rstr_SelectNewLevelOfRight, which has the same words without the colon.
inline constexpr NamedText rstrStaffAccessType{"rstrStaffAccessType", TextKind::Application, "",
                                               "Тип допуска:", "Access type:"};
inline constexpr NamedText rstrStaffLoginState{"rstrStaffLoginState", TextKind::Application, "",
                                               "Состояние:", "State:"};
// Also heads the ADMIN_MARK column of the login history, so it has to remain a noun that suits a
// column.
inline constexpr NamedText rstrStaffAdministrator{"rstrStaffAdministrator", TextKind::Application,
                                                  "", "Администратор", "Administrator"};
// Names no object, unlike rstrStaffAddPerson, so it is clear only beside the login data.
inline constexpr NamedText rstrStaffAddLogin{"rstrStaffAddLogin", TextKind::Application, "",
                                             "Добавить", "Add"};
inline constexpr NamedText rstrStaffChangeLogin{"rstrStaffChangeLogin", TextKind::Application, "",
                                                "Изменить", "Change"};
// The history dialog uses it both as its window title and as the title of its grid.
inline constexpr NamedText rstrStaffLoginHistory{"rstrStaffLoginHistory", TextKind::Application, "",
                                                 "История логинов", "Login history"};
// Three messages speak of a login already taken: this one says only that it exists,
// rstr_BusyLoginSelected that another staff member has it, and rstr_ErrorCoincidenceOfLogins that
// it is a system user. Choose by the case found.
inline constexpr NamedText rstr_LoginAlreadyExists{"rstr_LoginAlreadyExists", TextKind::Application,
                                                   "", "Логин уже существует",
                                                   "The login exists already"};
inline constexpr NamedText rstr_Login{"rstr_Login", TextKind::Application, "", "Логин", "Login"};
inline constexpr NamedText rstr_InputNewPass{"rstr_InputNewPass", TextKind::Application, "",
                                             "Введите новый пароль", "Enter the new password"};
inline constexpr NamedText rstr_ConfirmNewPass{"rstr_ConfirmNewPass", TextKind::Application, "",
                                               "Подтвердите новый пароль",
                                               "Confirm the new password"};
// The name speaks of selecting, but the text is a plain noun and also heads the ACCESS_TYPE column
// of the login history. Rewording it as a request would change that heading too.
inline constexpr NamedText rstr_SelectNewLevelOfRight{
    "rstr_SelectNewLevelOfRight", TextKind::Application, "", "Тип допуска", "Access type"};
inline constexpr NamedText rstr_ChangePassNextTime{"rstr_ChangePassNextTime", TextKind::Application,
                                                   "", "Сменить пароль при следующем входе",
                                                   "Change the password at the next logon"};
inline constexpr NamedText rstrStaffChangePassword{"rstrStaffChangePassword", TextKind::Application,
                                                   "", "Изменить пароль", "Change the password"};
// The Russian terms differ where the English ones agree: this is "Доступ", while the access type
// is "Тип допуска".
inline constexpr NamedText rstr_Access{"rstr_Access", TextKind::Application, "", "Доступ",
                                       "Access"};
// Speaks of removing the administrator right only; refusing another action on the last
// administrator would need its own text.
inline constexpr NamedText rstr_LastAdmin{
    "rstr_LastAdmin", TextKind::Application, "",
    "Это единственный администратор: право администратора снять нельзя",
    "This is the only administrator: the administrator right cannot be removed"};
inline constexpr NamedText rstr_ErrorOfRegistration{"rstr_ErrorOfRegistration",
                                                    TextKind::Application, "", "Ошибка регистрации",
                                                    "Registration error"};
inline constexpr NamedText rstr_BusyLoginSelected{
    "rstr_BusyLoginSelected", TextKind::Application, "",
    "Этот логин уже зарегистрирован за другим сотрудником",
    "This login is registered to another staff member"};
// Kept apart from rstr_BlockedUserSelected: a system account is refused for what it is, a locked
// user for its present state.
inline constexpr NamedText rstr_SYSUserSelected{"rstr_SYSUserSelected", TextKind::Application, "",
                                                "Системного пользователя выбрать нельзя",
                                                "A system account cannot be chosen"};
inline constexpr NamedText rstr_BlockedUserSelected{
    "rstr_BlockedUserSelected", TextKind::Application, "", "Выбранный пользователь заблокирован",
    "The chosen user is locked"};
// Spells out the rule that CheckLoginSyntax applies, so both must change together; the 30 here is
// kLoginLength there. The function returns only true or false, so one message has to list every
// condition: a login of 31 characters and the login "SELECT" call for the same words.
inline constexpr NamedText rstr_LoginSyntaxError{
    "rstr_LoginSyntaxError", TextKind::Application, "",
    "Логин должен начинаться с латинской буквы, содержать только латинские буквы, цифры, \"_\", "
    "\"$\", \"#\", быть не длиннее 30 символов и не совпадать с зарезервированным словом",
    "A login must begin with a Latin letter, hold only Latin letters, digits, \"_\", \"$\" and "
    "\"#\", be at most 30 characters long and not be a reserved word"};
// This text and the two after it each name a single missing entry, where rstrAllFieldMustField
// speaks of all fields at once.
inline constexpr NamedText rstr_NotSetTypeOfRigths{"rstr_NotSetTypeOfRigths", TextKind::Application,
                                                   "", "Не задан тип допуска",
                                                   "No access type is chosen"};
inline constexpr NamedText rstr_NotSetLogin{"rstr_NotSetLogin", TextKind::Application, "",
                                            "Не задан логин", "No login is given"};
inline constexpr NamedText rstr_NotSetPass{"rstr_NotSetPass", TextKind::Application, "",
                                           "Не задан пароль", "No password is given"};
// For two entries that differ; an empty password has its own message in rstr_NotSetPass.
inline constexpr NamedText rstr_PassNotComp{"rstr_PassNotComp", TextKind::Application, "",
                                            "Пароль и подтверждение не совпадают",
                                            "The password and its confirmation differ"};
// Takes the login for the whole joined question: IVANOV gives "The user IVANOV exists already."
// and then the second text. Neither text has a space at the joint, so the joining has to supply
// it.
inline constexpr NamedText rstr_cnfChangeCurrentPassword{
    "rstr_cnfChangeCurrentPassword", TextKind::Application, "s", "Пользователь %s уже существует.",
    "The user %s exists already."};
// Has no placeholder of its own although the joined question is formatted; a %s added here would
// call for a second argument.
inline constexpr NamedText rstr_changeOnNewPass{"rstr_changeOnNewPass", TextKind::Application, "",
                                                "Сменить пароль пользователя на новый?",
                                                "Change the user's password to the new one?"};
inline constexpr NamedText rstr_ErrorCoincidenceOfLogins{
    "rstr_ErrorCoincidenceOfLogins", TextKind::Application, "",
    "Этот логин уже является пользователем системы", "This login is a system user already"};
// Heads the DATE_OF column, whose cells show the time to the second besides the date.
inline constexpr NamedText rstrStaffHistoryDate{"rstrStaffHistoryDate", TextKind::Application, "",
                                                "Дата операции", "Date"};
// In English only the bracketed words tell this heading from rstrStaffHistoryUser, so they must
// stay different: this one is for OPER_NAME, the other for EMPL_NAME.
inline constexpr NamedText rstrStaffHistoryOperator{
    "rstrStaffHistoryOperator", TextKind::Application, "", "[№ Оператора] Фамилия И.О.",
    "[Operator no.] Name"};
inline constexpr NamedText rstrStaffHistoryOperation{
    "rstrStaffHistoryOperation", TextKind::Application, "", "Операция", "Operation"};
inline constexpr NamedText rstrStaffHistoryUser{"rstrStaffHistoryUser", TextKind::Application, "",
                                                "[№ Пользователя] Фамилия И.О.", "[User no.] Name"};
inline constexpr NamedText rstrStaffHistoryState{"rstrStaffHistoryState", TextKind::Application, "",
                                                 "Состояние", "State"};
// Shown twice in the menu view, as the title of the group box and as the root node of the tree.
inline constexpr NamedText rstr_MenuConfiguration{"rstr_MenuConfiguration", TextKind::Application,
                                                  "", "Конфигурация меню", "Menu configuration"};
// Takes the place of the service name for a menu item whose ITEMID is not above 0.
inline constexpr NamedText rstr_Indefinite{"rstr_Indefinite", TextKind::Application, "",
                                           "Не определено", "Undefined"};
// Ends in a colon because the view puts the library name straight after it in a separate label.
inline constexpr NamedText rstrStaffLibrary{"rstrStaffLibrary", TextKind::Application, "",
                                            "Библиотека:", "Library:"};
inline constexpr NamedText rstrStaffNoParams{"rstrStaffNoParams", TextKind::Application, "",
                                             "Параметры для данного отчета не предусмотрены",
                                             "This report has no parameters"};
inline constexpr NamedText rstrStaffSortByClients{"rstrStaffSortByClients", TextKind::Application,
                                                  "", "Сортировать по клиентам", "Sort by client"};
inline constexpr NamedText rstrStaffWithCorrection{"rstrStaffWithCorrection", TextKind::Application,
                                                   "", "Учитывать изменения счета по корректировке",
                                                   "Include corrections of the account"};
inline constexpr NamedText rstrStaffClients{"rstrStaffClients", TextKind::Application, "",
                                            "Клиенты", "Clients"};
// The system's own text, the same in both languages.
inline constexpr NamedText rstrStaffNoMenuService{"rstrStaffNoMenuService", TextKind::Application,
                                                  "s", "Not found ItemID=%s",
                                                  "Not found ItemID=%s"};

}  // namespace staffbook::texts
