/*
 * Holds the module's wording as constants, each with its key, its kind, the types of its
 * arguments, and the Russian and English texts. The key repeats the constant's name, so the two
 * should be renamed together. The argument string has one letter per %s in the text: empty for
 * fixed texts, "s" for one string, "ss" for two. Both languages must therefore keep the same
 * placeholders in the same order. The constants are inline, so several source files can include
 * them without clashing definitions.
 */
#pragma once

#include "textbank/NamedText.h"

// The issuer module's own texts, shown with textbank::text / textbank::format like every text
// of the catalogue.
namespace issuerbook::texts {

using textbank::NamedText;
using textbank::TextKind;

// The first four texts are of the kind Report; all those after them are of the kind Application.
inline constexpr NamedText rrstrTotalGroup{"rrstrTotalGroup", TextKind::Report, "",
                                           "Итого по группе", "Total of the group"};
inline constexpr NamedText rrstrTotalEmitent{"rrstrTotalEmitent", TextKind::Report, "",
                                             "Итого по эмитенту", "Total of the issuer"};
// Its English wording is the same as that of rstrServiceSummary, but the Russian and the kind
// differ, so the two can't be merged.
inline constexpr NamedText rrstrTotalOfService{"rrstrTotalOfService", TextKind::Report, "",
                                               "Итого по услугам", "Total by service"};
inline constexpr NamedText rrstrEmitentGroup{"rrstrEmitentGroup", TextKind::Report, "",
                                             "Группа эмитентов", "Issuer group"};
// The one argument is the report's name, and the escaped quotes belong to the text: for Sale it
// reads The report "Sale" is not implemented.
inline constexpr NamedText rstr_rep_not_reliaz{"rstr_rep_not_reliaz", TextKind::Application, "s",
                                               "Отчет \"%s\" не реализован",
                                               "The report \"%s\" is not implemented"};
inline constexpr NamedText rstrNotSetPOSGroupList{"rstrNotSetPOSGroupList", TextKind::Application,
                                                  "", "Не выбраны группы ТО",
                                                  "No point-of-sale group is chosen"};
inline constexpr NamedText rstrIssuerState{"rstrIssuerState", TextKind::Application, "",
                                           "Состояние эмитентов", "Issuer state"};
inline constexpr NamedText rstrIssuerInWork{"rstrIssuerInWork", TextKind::Application, "",
                                            "В работе", "In work"};
inline constexpr NamedText rstrIssuerNotInWork{"rstrIssuerNotInWork", TextKind::Application, "",
                                               "Не в работе", "Not in work"};
// The brackets show how the column's entries are written, the number in brackets and then the
// name. rstr_DelEmitentNumber names an issuer in the same form.
inline constexpr NamedText rstrColIssuerCaption{"rstrColIssuerCaption", TextKind::Application, "",
                                                "[№ Эмитента] Название", "[Issuer no.] Name"};
inline constexpr NamedText rstrColGroupCaption{"rstrColGroupCaption", TextKind::Application, "",
                                               "[№ Группы] Название", "[Group no.] Name"};
inline constexpr NamedText rstrColFirm{"rstrColFirm", TextKind::Application, "", "Фирма", "Firm"};
inline constexpr NamedText rstrColDescription{"rstrColDescription", TextKind::Application, "",
                                              "Описание", "Description"};
inline constexpr NamedText rstrMarkByGroup{"rstrMarkByGroup", TextKind::Application, "",
                                           "Выделить по группе эмитентов", "Mark by issuer group"};
inline constexpr NamedText rstrAddGroup{"rstrAddGroup", TextKind::Application, "",
                                        "Добавить группу", "Add a group"};
inline constexpr NamedText rstrEditGroup{"rstrEditGroup", TextKind::Application, "",
                                         "Редактировать группу", "Edit the group"};
// This caption is fixed, while the matching question, rstr_fmtcnf_DelGrp, takes the group's name.
inline constexpr NamedText rstrDeleteGroup{"rstrDeleteGroup", TextKind::Application, "",
                                           "Удалить группу", "Delete the group"};
inline constexpr NamedText rstrDeleteAllGroups{"rstrDeleteAllGroups", TextKind::Application, "",
                                               "Удалить все группы", "Delete all groups"};
inline constexpr NamedText rstrAddIssuer{"rstrAddIssuer", TextKind::Application, "",
                                         "Добавить эмитента", "Add an issuer"};
// The caption leaves the group unnamed; rstr_AddAllEmitentToGrp is the question that names it.
inline constexpr NamedText rstrAddAllIssuers{"rstrAddAllIssuers", TextKind::Application, "",
                                             "Добавить всех эмитентов", "Add all issuers"};
inline constexpr NamedText rstrRemoveIssuer{"rstrRemoveIssuer", TextKind::Application, "",
                                            "Удалить эмитента", "Remove the issuer"};
inline constexpr NamedText rstrRemoveAllIssuers{"rstrRemoveAllIssuers", TextKind::Application, "",
                                                "Удалить всех эмитентов", "Remove all issuers"};
inline constexpr NamedText rstr_ViewGroupForEmitent{
    "rstr_ViewGroupForEmitent", TextKind::Application, "", "Показать группы для эмитента",
    "Show the issuer's groups"};
// One letter apart from rstr_DelEmitentFromAllGrp, which is a question with an argument; this one
// is a plain caption and takes none. The Russian is abbreviated and the English is not.
inline constexpr NamedText rstr_DelEmitentsFromAllGrp{
    "rstr_DelEmitentsFromAllGrp", TextKind::Application, "", "Удалить эмит. из всех групп",
    "Remove the issuer from all groups"};
// Worded for the choice the turnover reports hold in DetailCards, which switches them to the
// routines that return rows per card.
inline constexpr NamedText rstrDetailCards{"rstrDetailCards", TextKind::Application, "",
                                           "Детализация по картам", "Detail by card"};
// Matches AveragePrice of the price report: without it layout deletes GroupHeader4 from the
// template.
inline constexpr NamedText rstrAveragePrice{"rstrAveragePrice", TextKind::Application, "",
                                            "Показывать среднюю цену по услуге",
                                            "Show the average price of a service"};
// The brackets make one caption serve both cases, a report per issuer and a report per group of
// issuers.
inline constexpr NamedText rstrSeparateReports{"rstrSeparateReports", TextKind::Application, "",
                                               "Разделять (группы) эмитентов по отчетам",
                                               "A report per issuer (group)"};
inline constexpr NamedText rstrPosGroups{"rstrPosGroups", TextKind::Application, "", "Группы ТО",
                                         "Point-of-sale groups"};
inline constexpr NamedText rstrDivideByPrice{"rstrDivideByPrice", TextKind::Application, "",
                                             "Разбивать по ценам", "Divide by price"};
inline constexpr NamedText rstrSort{"rstrSort", TextKind::Application, "", "Сортировка", "Sort"};
// In the three sort captions the comma sets off the second key, so rows go by the point of sale's
// issuer first and by date within it. rstrSortByPosIssuer names no second key.
inline constexpr NamedText rstrSortByPosIssuerDate{"rstrSortByPosIssuerDate", TextKind::Application,
                                                   "", "По эмитенту ТО, дате",
                                                   "By point-of-sale issuer, date"};
inline constexpr NamedText rstrSortByPosIssuerService{
    "rstrSortByPosIssuerService", TextKind::Application, "", "По эмитенту ТО, услуге",
    "By point-of-sale issuer, service"};
inline constexpr NamedText rstrSortByPosIssuer{"rstrSortByPosIssuer", TextKind::Application, "",
                                               "По эмитенту ТО", "By point-of-sale issuer"};
inline constexpr NamedText rstrShowClients{"rstrShowClients", TextKind::Application, "",
                                           "Показывать владельцев карт", "Show the card holders"};
// Concerns the totals only: in the service report, turning AmountTotals off empties the quantity
// cells of the template's total rows, and the detail rows keep theirs.
inline constexpr NamedText rstrAmountTotals{"rstrAmountTotals", TextKind::Application, "",
                                            "Подводить итог по количеству", "Total the quantities"};
// Fits PriceWithoutDiscount, which in the service report shows or hides column J without changing
// what is read.
inline constexpr NamedText rstrPriceWithoutDiscount{
    "rstrPriceWithoutDiscount", TextKind::Application, "", "Показывать стоимость без скидки",
    "Show the cost without discount"};
// Fits DiffFilial, which in the service report changes both the routine and the template: without
// it the branch group is deleted.
inline constexpr NamedText rstrDiffFilial{"rstrDiffFilial", TextKind::Application, "",
                                          "Различать филиалы", "Tell branches apart"};
// Fits ServiceSummary, the closing block of the service report; without it template rows 29 and 30
// are hidden and emptied.
inline constexpr NamedText rstrServiceSummary{"rstrServiceSummary", TextKind::Application, "",
                                              "Подводить общий итог по услугам",
                                              "Total by service"};
inline constexpr NamedText rstrWithoutPosDiscount{"rstrWithoutPosDiscount", TextKind::Application,
                                                  "", "Без учета скидки на ТО ",
                                                  "Without the point of sale's discount"};
// The two spaces on each side are part of the text in both languages, so a comparison with the
// bare word would fail.
inline constexpr NamedText rstrCalculation{"rstrCalculation", TextKind::Application, "",
                                           "  Расчет  ", "  Calculation  "};
inline constexpr NamedText rstrCalcDirect{"rstrCalcDirect", TextKind::Application, "", "Прямой",
                                          "Direct"};
inline constexpr NamedText rstrCalcRecount{"rstrCalcRecount", TextKind::Application, "", "Пересчет",
                                           "Recount"};
inline constexpr NamedText rstrTotalsOnly{"rstrTotalsOnly", TextKind::Application, "",
                                          "Только итоги", "Totals only"};
inline constexpr NamedText rstrOnTerminalPrice{"rstrOnTerminalPrice", TextKind::Application, "",
                                               "По ценам терминала", "At the terminal's prices"};
inline constexpr NamedText rstrClients{"rstrClients", TextKind::Application, "", "Клиенты",
                                       "Clients"};
inline constexpr NamedText rstrServices{"rstrServices", TextKind::Application, "", "Услуги",
                                        "Services"};
// The Russian is a two-letter abbreviation and the English is written out, so room measured by the
// Russian is too narrow for the English.
inline constexpr NamedText rstrPos{"rstrPos", TextKind::Application, "", "ТО", "Points of sale"};
inline constexpr NamedText rstrClientGroups{"rstrClientGroups", TextKind::Application, "",
                                            "Группы клиентов", "Client groups"};
inline constexpr NamedText rstrExcludePos{"rstrExcludePos", TextKind::Application, "",
                                          "Исключать ТО", "Exclude points of sale"};
// States that the list works by exclusion: the points of sale named in it are the ones dropped,
// and the rest are counted.
inline constexpr NamedText rstrExcludePosHint{
    "rstrExcludePosHint", TextKind::Application, "",
    "Транзакции перечисленных ТО не будут учтены при выбоке",
    "The transactions of these points of sale are left out"};
// The plural heading for issuer groups; rrstrEmitentGroup is the singular and belongs to the
// report texts.
inline constexpr NamedText rstrGroupsDialog{"rstrGroupsDialog", TextKind::Application, "",
                                            "Группы эмитентов", "Issuer groups"};
inline constexpr NamedText rstrGroupName{"rstrGroupName", TextKind::Application, "", "Наименование",
                                         "Name"};
inline constexpr NamedText rstrFirmName{"rstrFirmName", TextKind::Application, "", "Название фирмы",
                                        "Firm name"};
inline constexpr NamedText rstrApply{"rstrApply", TextKind::Application, "", "Применить", "Apply"};
inline constexpr NamedText rstrCancel{"rstrCancel", TextKind::Application, "", "Отменить",
                                      "Cancel"};
inline constexpr NamedText rstr_NeedFillField{"rstr_NeedFillField", TextKind::Application, "",
                                              "Заполните поле", "Fill in the field"};
// Speaks of the name alone, while rstr_NeedFillField fits any field left blank.
inline constexpr NamedText rstr_MustFillFieldName{"rstr_MustFillFieldName", TextKind::Application,
                                                  "", "Название должно быть заполнено",
                                                  "The name must be filled in"};
// Takes no argument, so the message for a duplicate doesn't repeat the name that was entered.
inline constexpr NamedText rstr_GroupNameExists{"rstr_GroupNameExists", TextKind::Application, "",
                                                "Группа с таким названием уже существует",
                                                "A group of that name exists"};
// The argument is the group's name, set in quotes so that a name of several words stands out from
// the question.
inline constexpr NamedText rstr_fmtcnf_DelGrp{"rstr_fmtcnf_DelGrp", TextKind::Application, "s",
                                              "Удалить группу \"%s\"?", "Delete the group \"%s\"?"};
inline constexpr NamedText rstr_act_Del{"rstr_act_Del", TextKind::Application, "", "Удаление",
                                        "Deleting"};
// It concerns every group, so there is no name to pass and the argument string is empty.
inline constexpr NamedText rstr_cnf_DelAllGrps{"rstr_cnf_DelAllGrps", TextKind::Application, "",
                                               "Удалить все группы?", "Delete all groups?"};
inline constexpr NamedText rstr_AddAllEmitentToGrp{"rstr_AddAllEmitentToGrp", TextKind::Application,
                                                   "s", "Добавить всех эмитентов в группу \"%s\"?",
                                                   "Add every issuer to the group \"%s\"?"};
// The first string is the issuer's number and the second its name: "12" and "North" give Remove
// the issuer [12] North from the group? Both are declared as strings, so the number must be passed
// as text, and swapped arguments would not show up as a type error.
inline constexpr NamedText rstr_DelEmitentNumber{"rstr_DelEmitentNumber", TextKind::Application,
                                                 "ss", "Удалить эмитента [%s] %s из группы?",
                                                 "Remove the issuer [%s] %s from the group?"};
// The argument is the group, whose issuers are all removed. In rstr_DelEmitentFromAllGrp, a name
// that differs only in where All stands, the argument is the issuer.
inline constexpr NamedText rstr_DelAllEmitentFromGrp{
    "rstr_DelAllEmitentFromGrp", TextKind::Application, "s", "Удалить всех эмитентов из группы %s?",
    "Remove every issuer from the group %s?"};
// The plural form, for removing several issuers; rstr_DeleteEmitent is the singular, and the two
// keys differ by one letter.
inline constexpr NamedText rstr_DeleteEmitents{"rstr_DeleteEmitents", TextKind::Application, "",
                                               "Удаление эмитентов", "Removing issuers"};
// Here one issuer leaves every group, so the issuer is the argument and no group is named.
inline constexpr NamedText rstr_DelEmitentFromAllGrp{
    "rstr_DelEmitentFromAllGrp", TextKind::Application, "s",
    "Удалить эмитента \"%s\" из всех групп?", "Remove the issuer \"%s\" from all groups?"};
inline constexpr NamedText rstr_DeleteEmitent{"rstr_DeleteEmitent", TextKind::Application, "",
                                              "Удаление эмитента", "Removing the issuer"};
inline constexpr NamedText rstr_msg_ExecutingIsImpossible{
    "rstr_msg_ExecutingIsImpossible", TextKind::Application, "", "Выполнение невозможно",
    "It cannot be done here"};
// The argument names the issuer whose groups are listed, while the caption
// rstr_ViewGroupForEmitent has no argument and speaks of the issuer in general.
inline constexpr NamedText rstr_GroupsForEmitent{"rstr_GroupsForEmitent", TextKind::Application,
                                                 "s", "Группы эмитента %s",
                                                 "Groups of the issuer %s"};
inline constexpr NamedText rstrWarning{"rstrWarning", TextKind::Application, "", "Предупреждение",
                                       "Warning"};

}  // namespace issuerbook::texts
