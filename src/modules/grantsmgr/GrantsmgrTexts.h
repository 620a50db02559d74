/*
 * Holds the fixed texts of the rights windows as compile-time constants, each with a Russian and
 * an English wording. An entry gives its own identifier as a string, the text kind, the argument
 * letters, then the Russian and the English text. The argument field has one "s" for each %s and
 * is empty when the text takes none, so it must change together with both wordings. The forms hand
 * out pointers to these constants, for column titles and action captions for example, which works
 * because they live as long as the program.
 */
#pragma once

#include "textbank/NamedText.h"
#include "textbank/PickerResources.h"

// The texts of the additional rights window and its editors, shown with textbank::text /
// textbank::format like every text of the catalogue.
namespace grantsmgr::texts {

using textbank::NamedText;
using textbank::TextKind;

// Shorthand that keeps the entries below short; every text in this header is of this kind.
constexpr TextKind A = TextKind::Application;

// The rights window.
inline constexpr NamedText rstr_msg_AdditionalAccessRights{"rstr_msg_AdditionalAccessRights", A, "",
                                                           "Дополнительные права доступа",
                                                           "Additional access rights"};
using textbank::rstr_Nomber;  // the catalogue's own
inline constexpr NamedText rstrGmActivity{"rstrGmActivity", A, "", "Активность", "Active"};
inline constexpr NamedText rstrGmRight{"rstrGmRight", A, "", "Право", "Right"};
// Takes no argument, so the question does not say which right is meant.
inline constexpr NamedText rstr_msg_ChangeAccessRightsActivity{
    "rstr_msg_ChangeAccessRightsActivity", A, "", "Изменить активность доступа?",
    "Change the activity of the access right?"};
inline constexpr NamedText rstrGmEditAccess{"rstrGmEditAccess", A, "", "Редактировать доступ",
                                            "Edit the access"};
inline constexpr NamedText rstrGmSwitchAccess{"rstrGmSwitchAccess", A, "", "Изменить активность",
                                              "Switch the activity"};

// Columns and filters shared by the editors (with the catalogue's rstrAll, rstrClients, rstrTitle,
// rstrService, rstrReport and the pickers' rstrInWork, rstrNotInWork, rstrKindFirms,
// rstrKindPersons, rstrColAddress, rstrChoice).
inline constexpr NamedText rstrGmNumber{"rstrGmNumber", A, "", "Номер", "Number"};
// Titles the F_I_O column in both staff lists of the staff-to-client editor, so a new wording
// shows on both pages.
inline constexpr NamedText rstrGmFullName{"rstrGmFullName", A, "", "ФИО", "Full name"};
// Titles DATA_UVOLNENIYA in the main staff list; the staff list of a client has the same field but
// gives it no title.
inline constexpr NamedText rstrGmDismissed{"rstrGmDismissed", A, "", "Дата увольнения",
                                           "Dismissed"};
// Used twice in the staff-to-client editor: as the name of the first tab and as the caption above
// the staff filter.
inline constexpr NamedText rstrGmStaff{"rstrGmStaff", A, "", "Персонал", "Staff"};
// Heads the radio group whose items are in work, not in work and all, in the order that
// staffStateFilter expects.
inline constexpr NamedText rstrGmStaffState{"rstrGmStaffState", A, "", "Состояние персонала",
                                            "Staff state"};
inline constexpr NamedText rstrGmClientState{"rstrGmClientState", A, "", "Состояние клиентов",
                                             "Client state"};
// The spaces at both ends are part of the text, in both languages. It is the title of the radio
// group that chooses between all clients, firms and private persons.
inline constexpr NamedText rstrGmChoose{"rstrGmChoose", A, "", " Выбрать ", " Choose "};
inline constexpr NamedText rstrGmFirmType{"rstrGmFirmType", A, "", "Тип фирмы", "Firm type"};
// This text and the next two caption the firm-type boxes for CLTYPEFILTER 0, 1 and 2; the editor
// pairs them with the boxes by position.
inline constexpr NamedText rstrGmFirmClient{"rstrGmFirmClient", A, "", "Клиент", "Client"};
inline constexpr NamedText rstrGmConsignee{"rstrGmConsignee", A, "", "Грузополучатель",
                                           "Consignee"};
inline constexpr NamedText rstrGmBuyer{"rstrGmBuyer", A, "", "Покупатель", "Buyer"};
// The default links' pseudo staff member.
inline constexpr NamedText rstr_ByDefault{"rstr_ByDefault", A, "", "По умолчанию", "Default"};

// The staff-to-client editor.
inline constexpr NamedText rstrGmInsClient{"rstrGmInsClient", A, "", "Добавить клиента",
                                           "Add a client"};
inline constexpr NamedText rstrGmDelClient{"rstrGmDelClient", A, "", "Удалить клиента",
                                           "Remove the client"};
// The command clears the links of the current staff member only; the clients themselves stay.
inline constexpr NamedText rstrGmDelAllClient{"rstrGmDelAllClient", A, "", "Удалить всех клиентов",
                                              "Remove all clients"};
inline constexpr NamedText rstrGmInsEmploye{"rstrGmInsEmploye", A, "", "Добавить персонал",
                                            "Add staff"};
// In the editor this removes the link between the staff member and the current client, not the
// staff member.
inline constexpr NamedText rstrGmDelEmploye{"rstrGmDelEmploye", A, "", "Удалить персонал",
                                            "Remove the staff member"};
inline constexpr NamedText rstrGmDelAllEmploye{"rstrGmDelAllEmploye", A, "",
                                               "Удалить весь персонал", "Remove all staff"};
// The argument is the client's name: "Alfa" gives: Remove the access to the client "Alfa"?
inline constexpr NamedText rstr_fmtmsg_DelClient{"rstr_fmtmsg_DelClient", A, "s",
                                                 "Удалить доступ к клиенту \"%s\"?",
                                                 "Remove the access to the client \"%s\"?"};
// The argument is the staff member's name, not a client's. For the default links it is the text of
// rstr_ByDefault, so the English question ends in: from "Default"?
inline constexpr NamedText rstr_fmtmsg_DelAllClientFromEmploye{
    "rstr_fmtmsg_DelAllClientFromEmploye", A, "s", "Удалить доступ ко всем клиентам у \"%s\"?",
    "Remove the access to every client from \"%s\"?"};
// Asked before a single link is deleted; the argument is the staff member's name, and the client
// is not mentioned.
inline constexpr NamedText rstr_fmtmsg_DelEmploye{"rstr_fmtmsg_DelEmploye", A, "s",
                                                  "Удалить \"%s\"?", "Remove \"%s\"?"};
// The argument is the client's name, taken from the clients list and not from the staff list
// beside it.
inline constexpr NamedText rstr_fmtmsg_DelAllEmployeeFromClient{
    "rstr_fmtmsg_DelAllEmployeeFromClient", A, "s",
    "Удалить доступ всего персонала к клиенту \"%s\"?",
    "Remove the access of all staff to the client \"%s\"?"};

// The report roles editor and its two dialogs.
inline constexpr NamedText rstrGmRoles{"rstrGmRoles", A, "", "Роли", "Roles"};
// From here to rstr_SelectReportsForService the texts take no argument and can be shown with
// textbank::text; the questions after them need textbank::format.
inline constexpr NamedText rstrGmReports{"rstrGmReports", A, "", "Отчеты", "Reports"};
inline constexpr NamedText rstrGmReportPos{"rstrGmReportPos", A, "", "Положение отчета",
                                           "Report position"};
inline constexpr NamedText rstrGmAddRoleBtn{"rstrGmAddRoleBtn", A, "", "Добавить роль",
                                            "Add a role"};
inline constexpr NamedText rstrGmEditRoleBtn{"rstrGmEditRoleBtn", A, "", "Изменить роль",
                                             "Change the role"};
inline constexpr NamedText rstrGmDelRoleBtn{"rstrGmDelRoleBtn", A, "", "Удалить роль",
                                            "Delete the role"};
inline constexpr NamedText rstrGmInsReport{"rstrGmInsReport", A, "", "Добавить отчет",
                                           "Add a report"};
inline constexpr NamedText rstrGmDelReport{"rstrGmDelReport", A, "", "Удалить отчет",
                                           "Remove the report"};
inline constexpr NamedText rstrGmDelReportsService{"rstrGmDelReportsService", A, "",
                                                   "Удалить все отчеты сервиса",
                                                   "Remove every report of the service"};
inline constexpr NamedText rstrGmDelAllReport{"rstrGmDelAllReport", A, "", "Удалить все отчеты",
                                              "Remove every report"};
inline constexpr NamedText rstrGmRoleName{"rstrGmRoleName", A, "", "Название роли", "Role name"};
inline constexpr NamedText rstrGmRoleDesc{"rstrGmRoleDesc", A, "", "Описание роли",
                                          "Role description"};
inline constexpr NamedText rstrGmAddReportHint{"rstrGmAddReportHint", A, "", "Добавление отчета",
                                               "Adding a report"};
inline constexpr NamedText rstrGmSelectAll{"rstrGmSelectAll", A, "", "Выбрать все записи",
                                           "Select every row"};
inline constexpr NamedText rstrGmRemSelection{"rstrGmRemSelection", A, "", "Снять выделение",
                                              "Clear the selection"};
inline constexpr NamedText rstrGmInvertSelection{"rstrGmInvertSelection", A, "",
                                                 "Обратить выделение", "Invert the selection"};
inline constexpr NamedText rstrWarning{"rstrWarning", A, "", "Предупреждение", "Warning"};
inline constexpr NamedText rstr_AddRole{"rstr_AddRole", A, "", "Новая роль", "New role"};
inline constexpr NamedText rstr_EditRole{"rstr_EditRole", A, "", "Изменение роли",
                                         "Changing the role"};
inline constexpr NamedText rstr_AddReport{"rstr_AddReport", A, "", "Добавление отчетов в роль",
                                          "Adding reports to the role"};
inline constexpr NamedText rstr_InputRoleName{"rstr_InputRoleName", A, "", "Введите название роли",
                                              "Enter the role's name"};
inline constexpr NamedText rstr_SelectReportsForService{"rstr_SelectReportsForService", A, "",
                                                        "Отметьте отчеты сервиса",
                                                        "Mark the reports of the service"};
// The argument is the name of the role to delete.
inline constexpr NamedText rstr_fmtmsg_DeleteRole{
    "rstr_fmtmsg_DeleteRole", A, "s", "Удалить роль \"%s\"?", "Delete the role \"%s\"?"};
// The identifier speaks of a report, but the wording asks about a role, so the argument has to be
// the role's name.
inline constexpr NamedText rstr_fmtmsg_DelAllEmployeeFromReport{
    "rstr_fmtmsg_DelAllEmployeeFromReport", A, "s", "Удалить весь персонал из роли \"%s\"?",
    "Remove all staff from the role \"%s\"?"};
// The argument is the report's name; the role it is taken from is not named.
inline constexpr NamedText rstr_fmtmsg_DelReport{
    "rstr_fmtmsg_DelReport", A, "s", "Удалить отчет \"%s\"?", "Remove the report \"%s\"?"};
// Takes two arguments, first the service and then the role. Both wordings keep that order, and a
// new one must too, since %s is filled by position: "Sales" and "Clerk" give: Remove every report
// of the service "Sales" from the role "Clerk"?
inline constexpr NamedText rstr_fmtmsg_DelSrvReportsFromRole{
    "rstr_fmtmsg_DelSrvReportsFromRole", A, "ss",
    "Удалить все отчеты сервиса \"%s\" из роли \"%s\"?",
    "Remove every report of the service \"%s\" from the role \"%s\"?"};
// Needs the role's name only, as the question covers the reports of all services.
inline constexpr NamedText rstr_fmtmsg_DelAllReportsFromRole{
    "rstr_fmtmsg_DelAllReportsFromRole", A, "s", "Удалить все отчеты из роли \"%s\"?",
    "Remove every report from the role \"%s\"?"};

}  // namespace grantsmgr::texts
