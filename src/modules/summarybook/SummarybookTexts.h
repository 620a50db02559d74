/*
 * Holds the captions, questions and messages of the client lists, the group dialog and the reports
 * as compile-time constants, each pairing a name with a Russian and an English wording. Plain
 * window texts are made by `appText`, those with placeholders by `fmt`, and those printed in
 * reports by `report`. The window passes the constants to `textbank::text` or `textbank::format`
 * when it needs the words, and the list specifications keep pointers to them. A text with
 * placeholders has to carry the same ones, in the same order, in both languages.
 */
#pragma once

// The general reports module's own texts (the catalogue's entries are used where it has them).

#include "textbank/NamedText.h"

namespace summarybook::texts {

using textbank::appText;

// The placeholder string has one letter for each argument of the text: "s" for one string, "ss"
// for two. It must agree with the marks in both wordings and with the number of values the caller
// passes.
constexpr textbank::NamedText fmt(std::string_view name, std::string_view placeholders,
                                  std::string_view russian, std::string_view english) {
    return {name, textbank::TextKind::Application, placeholders, russian, english};
}
// Differs from `fmt` in the text kind alone. Report texts without arguments pass an empty
// placeholder string.
constexpr textbank::NamedText report(std::string_view name, std::string_view placeholders,
                                     std::string_view russian, std::string_view english) {
    return {name, textbank::TextKind::Report, placeholders, russian, english};
}

// The client page.
constexpr auto rstrClientsTab = appText("rstrClientsTab", "Клиенты", "Clients");
constexpr auto rstrClientGroupsTab =
    appText("rstrClientGroupsTab", "Группы клиентов", "Client groups");
// The brackets describe the cell: the query builds the caption as the number in brackets, a space
// and the name, so client 15 reads "[15]" and then its name.
constexpr auto rstrColClientCaption =
    appText("rstrColClientCaption", "[№ Клиента] Название", "[Client no.] Name");
// The groups' query builds its caption in the same way from the group's number and name.
constexpr auto rstrColGroupCaption =
    appText("rstrColGroupCaption", "[№ Группы] Название", "[Group no.] Name");
constexpr auto rstrWho = appText("rstrWho", "Клиенты", "Clients");
// The first choice of the filter, position 0, which stands for WHO = 1; the persons below are
// position 1 and WHO = 0. `clientKind` in the window turns the position back into the kind.
constexpr auto rstrFirmsChoice = appText("rstrFirmsChoice", "Фирмы", "Firms");
constexpr auto rstrPersonsChoice = appText("rstrPersonsChoice", "Частные лица", "Private persons");
constexpr auto rstrClientsState =
    appText("rstrClientsState", "Состояние клиентов", "Clients' state");
// This choice is preset in the client list, so clients not in work stay out of sight until the
// filter is changed.
constexpr auto rstrInWork = appText("rstrInWork", "В работе", "In work");
constexpr auto rstrNotInWork = appText("rstrNotInWork", "Не в работе", "Not in work");
// The spaces at both ends belong to the text in both languages.
constexpr auto rstrOnlineCardTypes =
    appText("rstrOnlineCardTypes", " Типы online карт ", " Online card types ");
constexpr auto rstrCardTypeA = appText("rstrCardTypeA", "A", "A");
constexpr auto rstrCardTypeB = appText("rstrCardTypeB", "B", "B");
constexpr auto rstrCardTypeC = appText("rstrCardTypeC", "C", "C");
constexpr auto rstrCardTypeD = appText("rstrCardTypeD", "D", "D");
constexpr auto rstrCardTypeF = appText("rstrCardTypeF", "F", "F");

// The group toolbars and the group dialog.
constexpr auto rstrAddGroup = appText("rstrAddGroup", "Добавить группу", "Add a group");
constexpr auto rstrEditGroup = appText("rstrEditGroup", "Редактировать группу", "Edit the group");
constexpr auto rstrDeleteGroup = appText("rstrDeleteGroup", "Удалить группу", "Delete the group");
constexpr auto rstrDeleteAllGroups =
    appText("rstrDeleteAllGroups", "Удалить все группы", "Delete all groups");
constexpr auto rstrAddClientToGroup =
    appText("rstrAddClientToGroup", "Добавить клиента в группу", "Add a client to the group");
constexpr auto rstrAddAllClientsToGroup = appText(
    "rstrAddAllClientsToGroup", "Добавить всех клиентов в группу", "Add all clients to the group");
constexpr auto rstrRemoveClientFromGroup = appText(
    "rstrRemoveClientFromGroup", "Убрать клиента из группы", "Remove the client from the group");
constexpr auto rstrRemoveAllClientsFromGroup =
    appText("rstrRemoveAllClientsFromGroup", "Удалить всех клиентов из группы",
            "Remove all clients from the group");
constexpr auto rstrGroupName = appText("rstrGroupName", "Название", "Name");
constexpr auto rstrGroupDialog = appText("rstrGroupDialog", "Группа клиентов", "Client group");
constexpr auto rstrWarning = appText("rstrWarning", "Предупреждение", "Warning");
constexpr auto rstr_MustFillFieldName =
    appText("rstr_MustFillFieldName", "Необходимо заполнить поле \"Название\"",
            "The field \"Name\" must be filled in");
constexpr auto rstr_GroupNameExists =
    appText("rstr_GroupNameExists", "Группа с таким названием уже существует",
            "A group of that name exists already");
// The group's name is the one argument.
constexpr auto rstr_fmtcnf_DelGrp =
    fmt("rstr_fmtcnf_DelGrp", "s", "Удалить группу \"%s\"?", "Delete the group \"%s\"?");
// Takes no argument, so it goes through `text` and not `format`, unlike the question for a single
// group.
constexpr auto rstr_cnf_DelAllGrps =
    appText("rstr_cnf_DelAllGrps", "Удалить все группы?", "Delete all groups?");
constexpr auto rstr_fmtcnf_AddAllClientsToGrp =
    fmt("rstr_fmtcnf_AddAllClientsToGrp", "s", "Добавить всех клиентов в группу \"%s\"?",
        "Add all clients to the group \"%s\"?");
// Two arguments in a fixed order, the client first and then the group. Swapping them at the call
// would still format without complaint but ask the wrong question.
constexpr auto rstr_msg_DelClientFromGroup =
    fmt("rstr_msg_DelClientFromGroup", "ss", "Убрать клиента \"%s\" из группы \"%s\"?",
        "Remove the client \"%s\" from the group \"%s\"?");
// Asks about the members of the group; the group itself remains.
constexpr auto rstr_msg_DelAllClientsFromGroup =
    fmt("rstr_msg_DelAllClientsFromGroup", "s", "Удалить всех клиентов из группы \"%s\"?",
        "Remove all clients from the group \"%s\"?");

// The reports page.
constexpr auto rstr_rpt_POSActRevise =
    appText("rstr_rpt_POSActRevise", "Акт сверки", "Reconciliation act");
// The starting text of the cash turnover's comment field, used until a remembered text replaces
// it.
constexpr auto rstr_Cash = appText("rstr_Cash", "Наличные", "Cash");
constexpr auto rstr_fmtmsg_DateMustBeGreater =
    appText("rstr_fmtmsg_DateMustBeGreater",
            "Начало периода текущей задолженности должно быть не позже даты отчета",
            "The current debt's period must not begin after the report's date");
// Caption of the box that sets one report per record. The window gives it to CB_NewPage, which is
// not among the parameter pages and so gets its text separately.
constexpr auto rstrNewPage =
    appText("rstrNewPage", "Разделять по клиентам", "One report per client");

// The reports.
constexpr auto rrstrfmtFirstDatePeriod =
    report("rrstrfmtFirstDatePeriod", "ss", "Первый период: с %s по %s", "First period: %s to %s");
// Both arguments are texts, so dates have to be formatted before they are passed in, the beginning
// first.
constexpr auto rrstrfmtSecondDatePeriod = report(
    "rrstrfmtSecondDatePeriod", "ss", "Второй период: с %s по %s", "Second period: %s to %s");

// The reports.
constexpr auto rstrNotSetPOSGroupList =
    appText("rstrNotSetPOSGroupList", "Не выбраны группы ТО", "No point-of-sale group is chosen");
// The argument is a ready list of services in one string.
constexpr auto rstrServicesWithoutColumn =
    fmt("rstrServicesWithoutColumn", "s", "Не показаны обороты по неактивным услугам: %s",
        "Turnover of inactive services not shown: %s");
// Ends in an open phrase: whatever follows the number is appended by the user of the text.
constexpr auto rstrNumberFrom = fmt("rstrNumberFrom", "s", "№ %s от", "No. %s of");

// "Оборот по ТО" and "Оборот по ценам": their second workbooks.
constexpr auto rrstrRepTotalServices = report("rrstrRepTotalServices", "", "Итоги по ТО и услугам",
                                              "Totals by point of sale and service");
constexpr auto rrstrInvoice = report("rrstrInvoice", "", "Итоги", "Totals");
constexpr auto rrstrRepTotalPricesTurnoverPrice =
    report("rrstrRepTotalPricesTurnoverPrice", "", "Итоги по услугам и ценам",
           "Totals by service and price");
constexpr auto rrstrPrice = report("rrstrPrice", "", "Цена", "Price");

}  // namespace summarybook::texts
