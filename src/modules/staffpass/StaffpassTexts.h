/*
 * Holds the Russian and English wording of the staff-card window: tabs, column headings, filter
 * choices, group commands and confirmation questions. Each constant pairs a key with its two
 * texts, and code refers to the constant rather than to the wording. Plain texts go through
 * appText; those with placeholders are written out as NamedText, since they also state their
 * argument types.
 */
#pragma once

#include "textbank/NamedText.h"

// The staff-card module's own texts.
namespace staffpass::texts {

using textbank::appText;
using textbank::NamedText;
using textbank::TextKind;

// A constexpr at namespace scope is local to each source that includes it, so the header can be
// included in several without clashing definitions.
constexpr auto rstrCardsTab = appText("rstrCardsTab", "Карты", "Cards");
constexpr auto rstrStaffTab = appText("rstrStaffTab", "Персонал", "Staff");
constexpr auto rstrGroupsTab = appText("rstrGroupsTab", "Группы карт", "Card groups");
constexpr auto rstrNoCards = appText("rstrNoCards", "Нет карт", "No cards");
constexpr auto rstrCardTypes = appText("rstrCardTypes", "Тип карт", "Card types");
constexpr auto rstrCardStates = appText("rstrCardStates", "Состояние карт", "Card states");
// The key here is not the constant's name: it ends in "Staff", as do those of the holder, state,
// type, owner and e-mail columns. Changing a key to match its constant would change what the text
// is looked up by.
constexpr auto rstrColGrafnum = appText("rstrColGrafnumStaff", "Гр. номер карты", "Card number");
constexpr auto rstrColHolder = appText("rstrColHolderStaff", "Держатель", "Holder");
constexpr auto rstrColState = appText("rstrColStateStaff", "Состояние", "State");
constexpr auto rstrColType = appText("rstrColTypeStaff", "Тип", "Type");
constexpr auto rstrColOwner = appText("rstrColOwnerStaff", "Владелец", "Owner");
// The brackets belong to the heading and show how the column is laid out: the number, then the
// name.
constexpr auto rstrColEmploye = appText("rstrColEmploye", "[№ п/п] Ф.И.О.", "[No.] Full name");
constexpr auto rstrColGroup = appText("rstrColGroup", "[№ п/п] Название", "[No.] Name");
constexpr auto rstrColEmail = appText("rstrColEmailStaff", "Эл. адрес", "E-mail");

// Wording for card states; the card kinds follow from the operator card on.
constexpr auto rstr_flt_InWord = appText("rstr_flt_InWord", "В работе", "In work");
constexpr auto rstr_flt_InBL = appText("rstr_flt_InBL", "В ЧС", "Blacklisted");
constexpr auto rstr_flt_Lost = appText("rstr_flt_Lost", "Утеряна", "Lost");
constexpr auto rstr_flt_NotGiven = appText("rstr_flt_NotGiven", "Не выдана", "Not issued");
constexpr auto rstr_flt_Blocked = appText("rstr_flt_Blocked", "Заблокирована", "Blocked");
constexpr auto rstr_flt_Stoped = appText("rstr_flt_Stoped", "Остановлена", "Stopped");
constexpr auto rstr_flt_Operators = appText("rstr_flt_Operators", "Операторская", "Operator");
constexpr auto rstr_flt_Adminstrator =
    appText("rstr_flt_Adminstrator", "Администраторская", "Administrator");
constexpr auto rstr_flt_Inkasator =
    appText("rstr_flt_Inkasator", "Инкасаторская", "Cash collector");
constexpr auto rstr_flt_Service = appText("rstr_flt_Service", "Сервис", "Service");
constexpr auto rstr_flt_Transaction =
    appText("rstr_flt_Transaction", "Тразакционная", "Transaction");
constexpr auto rstr_flt_SL = appText("rstr_flt_SL", "Стоп лист", "Stop list");
constexpr auto rstr_flt_POSCard = appText("rstr_flt_POSCard", "POS карта", "POS card");
constexpr auto rstr_flt_WLCard = appText("rstr_flt_WLCard", "БС карта", "WL card");
constexpr auto rstr_flt_OPCard = appText("rstr_flt_OPCard", "Карта ОП", "OP card");

constexpr auto rstrAddGrp = appText("rstrAddGrp", "Добавить группу", "Add a group");
constexpr auto rstrChangeGrp = appText("rstrChangeGrp", "Изменить группу", "Change the group");
// The "s" declares one string argument and must match the single %s in both languages. The key
// ends in "Card", unlike the constant's name.
inline constexpr NamedText rstr_fmtcnf_DelGrp{"rstr_fmtcnf_DelGrpCard", TextKind::Application, "s",
                                              "Удалить группу карт \"%s\"?",
                                              "Delete the card group \"%s\"?"};
// Two strings, the card first and then the group, in the same order in both languages. With 1042
// and Night it reads: Remove the card 1042 from the group "Night"?
inline constexpr NamedText rstr_act_DelCard{"rstr_act_DelCard", TextKind::Application, "ss",
                                            "Удалить карту %s из группы \"%s\"?",
                                            "Remove the card %s from the group \"%s\"?"};
// Takes the group's name alone, as the question covers all its cards.
inline constexpr NamedText rstr_act_DelAllCardFromGroup{
    "rstr_act_DelAllCardFromGroup", TextKind::Application, "s",
    "Удалить все карты из группы \"%s\"?", "Remove every card from the group \"%s\"?"};

}  // namespace staffpass::texts
