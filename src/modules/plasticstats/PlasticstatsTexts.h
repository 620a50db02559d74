/*
 * Declares the card reports' own wording as compile-time constants, each with a name, a kind,
 * argument letters and a Russian and an English text. repText and appText make the plain texts of
 * the two kinds, while a text with placeholders is written out as NamedText so that its letters
 * can be given. Where letters are given they follow the placeholders in order, "ss" for two
 * strings or "d" for a number, so a change of wording must keep both languages in step with them.
 * The constants are inline, which gives one object for the whole program, and the window takes
 * their addresses for column captions.
 */
#pragma once

#include "textbank/NamedText.h"

// The card reports module's own texts (the catalogue's are used where it has them).
namespace plasticstats::texts {

using textbank::appText;

// A report text of the module's own (it follows the user's report language).
constexpr textbank::NamedText repText(std::string_view name, std::string_view russian,
                                      std::string_view english) {
    // The empty third item says that the text takes no arguments. A text with placeholders can't
    // be made here, because its letters would be lost.
    return {name, textbank::TextKind::Report, "", russian, english};
}

// The Russian abbreviation carries its own trailing blank and the English text is empty, so a
// city's name can be put straight after it in either language.
inline constexpr auto rrstrPsShortCity = repText("rrstrPsShortCity", "г. ", "");
inline constexpr auto rrstrPsTotalProduce =
    repText("rrstrPsTotalProduce", "Всего выдано карт", "Cards handed over");
inline constexpr auto rrstrPsPublicLimit =
    repText("rrstrPsPublicLimit", "Общий лимит", "Public limit");
inline constexpr auto rrstrPsDateFrom = repText("rrstrPsDateFrom", "от", "of");
inline constexpr auto rrstrPsNomber = repText("rrstrPsNomber", "№", "No.");
// The number comes first and the date second in both languages. The Russian text adds its own "г."
// after the date, so the date argument must not bring one.
inline constexpr auto rrstrPsGoodsInvoice =
    textbank::NamedText{"rrstrPsGoodsInvoice", textbank::TextKind::Report, "ss",
                        "товарная накладная №%s от %s г.", "goods invoice no. %s of %s"};
// Application kind, since it tells the user what to mark and isn't printed on the act.
inline constexpr auto rstrPsAct6OneClient =
    appText("rstrPsAct6OneClient",
            "Акт-6 составляется на карты одного клиента: отметьте карты только одного клиента",
            "Act 6 is made for the cards of one client: mark the cards of one client only");
// The argument is the reason, put after the colon. The text itself says that the number stays
// free, so it fits only a failure that left no entry in the journal.
inline constexpr auto rstrPsActNotJournalled = textbank::NamedText{
    "rstrPsActNotJournalled", textbank::TextKind::Application, "s",
    "Акт не внесен в журнал актов, его номер не занят: %s",
    "The act was not entered in the journal of acts, its number is not taken: %s"};
// Worded as a lower-case phrase without a full stop, so that it can stand after the colon of
// rstrPsActNotJournalled.
inline constexpr auto rstrPsActRefused =
    appText("rstrPsActRefused", "журнал актов отказал в записи", "the journal refused the act");
inline constexpr auto rstrPsNoPinView =
    appText("rstrPsNoPinView", "PIN-конверты не печатаются: просмотр PIN-кодов выключен",
            "PIN envelopes are not printed: viewing PIN codes is off");
// The Russian is in the genitive, to follow a person named as "в лице ...". The arguments are the
// warrant's number and then its date.
inline constexpr auto rrstrPsActTrust = textbank::NamedText{
    "rrstrPsActTrust", textbank::TextKind::Report, "ss",
    "действующего на основании доверенности № %s от %s", "acting under the warrant no. %s of %s"};
// Takes the letter's date alone, unlike the warrant texts beside it, which need a number before
// the date.
inline constexpr auto rrstrPsActRule =
    textbank::NamedText{"rrstrPsActRule", textbank::TextKind::Report, "s",
                        "действующего на основании письма от %s", "acting under the letter of %s"};
// Reads like rrstrPsActTrust in English, but the Russian is in the nominative. Exchanging the two
// would pass unnoticed in English and break the grammar of the Russian act.
inline constexpr auto rrstrPsActTrustDeposit = textbank::NamedText{
    "rrstrPsActTrustDeposit", textbank::TextKind::Report, "ss",
    "действующий на основании доверенности № %s от %s", "acting under the warrant no. %s of %s"};
inline constexpr auto rrstrPsActExpert = textbank::NamedText{
    "rrstrPsActExpert", textbank::TextKind::Report, "", "Карты изготовлены и проверены эмитентом",
    "The cards were made and checked by the issuer"};
inline constexpr auto rrstrPsActAgent = textbank::NamedText{
    "rrstrPsActAgent", textbank::TextKind::Report, "", "Эмитент выступает агентом системы",
    "The issuer acts as the system's agent"};
inline constexpr auto rrstrPsArtificialPerson =
    textbank::NamedText{"rrstrPsArtificialPerson", textbank::TextKind::Report, "",
                        "Клиент - юридическое лицо", "The client is a legal person"};
inline constexpr auto rrstrPsClientNameCard =
    textbank::NamedText{"rrstrPsClientNameCard", textbank::TextKind::Report, "",
                        "Карты выданы на имя клиента", "The cards are issued in the client's name"};
// Past tense, paired with rrstrPsPass for the two sides of a handover already done;
// rrstrPsTurnOver and rrstrPsTake are the present-tense pair.
inline constexpr auto rrstrPsAccept =
    textbank::NamedText{"rrstrPsAccept", textbank::TextKind::Report, "", "принял", "received"};
inline constexpr auto rrstrPsPass =
    textbank::NamedText{"rrstrPsPass", textbank::TextKind::Report, "", "сдал", "handed back"};
// The argument stands at the head of the sentence in both languages, so it must be a name in the
// nominative.
inline constexpr auto rrstrPsTurnOver = textbank::NamedText{
    "rrstrPsTurnOver", textbank::TextKind::Report, "s", "%s передает", "%s hands over"};
inline constexpr auto rrstrPsTake =
    textbank::NamedText{"rrstrPsTake", textbank::TextKind::Report, "", "принимает", "takes back"};
// The argument is the card system's name, which rrstrPsActInfo takes as well; give both the same
// name when they stand on one act.
inline constexpr auto rrstrPsActCard =
    textbank::NamedText{"rrstrPsActCard", textbank::TextKind::Report, "s", "Карты системы %s",
                        "Cards of the %s system"};
inline constexpr auto rrstrPsPaymentCard =
    textbank::NamedText{"rrstrPsPaymentCard", textbank::TextKind::Report, "", "Карты оплачены",
                        "The cards are paid for"};
// The counterpart of rrstrPsPaymentCard. The two contradict each other, so an act can carry one of
// them at most.
inline constexpr auto rrstrPsNotPaymentCard =
    textbank::NamedText{"rrstrPsNotPaymentCard", textbank::TextKind::Report, "",
                        "Карты переданы без оплаты", "The cards are handed over without payment"};
inline constexpr auto rrstrPsPINCard =
    textbank::NamedText{"rrstrPsPINCard", textbank::TextKind::Report, "",
                        "ПИН-коды карт переданы в запечатанных конвертах",
                        "The cards' PINs are handed over in sealed envelopes"};
inline constexpr auto rrstrPsActInfo =
    textbank::NamedText{"rrstrPsActInfo", textbank::TextKind::Report, "s",
                        "Карты системы %s переданы с информацией о лимитах",
                        "The %s system cards are handed over with their limits"};
// Number first, then date, as in the warrant texts. The Russian begins in lower case because the
// phrase continues a sentence.
inline constexpr auto rrstrPsPact =
    textbank::NamedText{"rrstrPsPact", textbank::TextKind::Report, "ss", "по договору № %s от %s",
                        "under the contract no. %s of %s"};
// The default preamble of act 27: its eight arguments %0:s to %7:s are the issuer's firm, the
// supplier's person, the supplier's warrant and its date, the client, the client's person, the
// client's warrant and its date.
inline constexpr auto rrstrPsActComment = textbank::NamedText{
    "rrstrPsActComment", textbank::TextKind::Report, "",
    "%0:s, в лице %1:s, действующего на основании доверенности № %2:s от %3:s, передает, а %4:s, "
    "в лице %5:s, действующего на основании доверенности № %6:s от %7:s, принимает карты",
    "%0:s, represented by %1:s acting under the warrant no. %2:s of %3:s, hands over, and %4:s, "
    "represented by %5:s acting under the warrant no. %6:s of %7:s, receives the cards"};
inline constexpr auto rrstrPsIndividualLimit =
    repText("rrstrPsIndividualLimit", "Индивидуальный лимит", "Individual limit");

// From here on most texts are of the application kind: column captions, buttons and messages of
// the window, not lines of a printed report.
inline constexpr auto rstrPsGrafnum = appText("rstrPsGrafnum", "Гр. номер карты", "Card number");
inline constexpr auto rstrPsState = appText("rstrPsState", "Состояние", "State");
inline constexpr auto rstrPsEMail = appText("rstrPsEMail", "Эл. адрес", "E-mail");
// The choice of the address a report prepared for e-mail goes to, per record.
inline constexpr auto rstrPsEMailChoiceHint =
    appText("rstrPsEMailChoiceHint", "Определение индивидуального эл.адреса",
            "Whose e-mail address each report goes to");
inline constexpr auto rstrPsCardEMail =
    appText("rstrPsCardEMail", "Эл. адрес карты", "The card's e-mail address");
inline constexpr auto rstrPsClientEMail =
    appText("rstrPsClientEMail", "Эл. адрес клиента", "The client's e-mail address");
inline constexpr auto rstrPsPan = appText("rstrPsPan", "PAN-код", "PAN code");
// The brackets show how the column's value is put together, the number first and then the name.
// The window shows the CAPTION field under it, and rstrPsGroup does the same for card groups.
inline constexpr auto rstrPsClient =
    appText("rstrPsClient", "[№ Клиента] Название", "[Client no.] Name");
inline constexpr auto rstrPsGroup =
    appText("rstrPsGroup", "[№ Группы карт] Название", "[Card group no.] Name");
inline constexpr auto rstrPsGroupId = appText("rstrPsGroupId", "Номер группы", "Group no.");
inline constexpr auto rstrPsDescription = appText("rstrPsDescription", "Описание", "Description");
inline constexpr auto rstrPsCardsOfClients =
    appText("rstrPsCardsOfClients", "Карты клиентов", "Client cards");
// Kept without decoration: TCards::GetEmptyCaption sets it between "< " and " >", so brackets
// added here would be doubled.
inline constexpr auto rstrPsNoCards = appText("rstrPsNoCards", "Нет карт", "No cards");
inline constexpr auto rstrPsMarkAll = appText("rstrPsMarkAll", "Выделить все", "Mark all");
inline constexpr auto rstrPsUnmarkAll = appText("rstrPsUnmarkAll", "Снять выделение", "Unmark all");
inline constexpr auto rstrPsInvert = appText("rstrPsInvert", "Обратить выделение", "Invert marks");
inline constexpr auto rstrPsMarkByGroup =
    appText("rstrPsMarkByGroup", "Выделить по группе карт", "Mark by card group");
// The blanks at both ends belong to the text, which is the title of a group box, and keep the
// words off the frame line. rstrPsClientType is padded the same way.
inline constexpr auto rstrPsOnlineTypes =
    appText("rstrPsOnlineTypes", " Типы online карт ", " Online card types ");
inline constexpr auto rstrPsClientType =
    appText("rstrPsClientType", " Тип клиента ", " Client type ");
inline constexpr auto rstrPsFirms = appText("rstrPsFirms", "Фирмы", "Firms");
inline constexpr auto rstrPsPersons = appText("rstrPsPersons", "Частные лица", "Private persons");
inline constexpr auto rstrPsFirmType = appText("rstrPsFirmType", "Тип фирмы", "Firm type");
inline constexpr auto rstrPsFirmClient = appText("rstrPsFirmClient", "Клиент", "Client");
inline constexpr auto rstrPsConsignee = appText("rstrPsConsignee", "Грузополучатель", "Consignee");
inline constexpr auto rstrPsBuyer = appText("rstrPsBuyer", "Покупатель", "Buyer");
// TCards::CheckRight puts the number of the refused right and a colon before this text, and uses
// rstrPsForbidden as the title of the message.
inline constexpr auto rstrPsNoRights =
    appText("rstrPsNoRights", "Нет прав на выполнение", "You have no right to do this");
inline constexpr auto rstrPsForbidden =
    appText("rstrPsForbidden", "Выполнение запрещено", "Forbidden");

// The text's name is rstrDescription, unlike the constant's, which keeps it apart from
// rstrPsDescription although the two read the same.
inline constexpr auto rstrPsDescriptionLabel =
    appText("rstrDescription", "Описание", "Description");
// The argument is the caption of the field left empty. The quotation marks are part of the text,
// so the caption is passed bare.
inline constexpr textbank::NamedText rstr_fmt_MustFillFieldName{
    "rstr_fmt_MustFillFieldName", textbank::TextKind::Application, "s",
    "Необходимо заполнить поле \"%s\"", "Fill in the field \"%s\""};
inline constexpr auto rstrAddGrp = appText("rstrAddGrp", "Добавить группу", "Add a group");
inline constexpr auto rstrChangeGrp =
    appText("rstrChangeGrp", "Изменить группу", "Change the group");
inline constexpr auto rstrDelGrp = appText("rstrDelGrp", "Удалить группу", "Delete the group");
// A question that names the group, so the user sees which one is about to go. The quotation marks
// are already in the text.
inline constexpr textbank::NamedText rstr_fmtcnf_DelGrp{
    "rstr_fmtcnf_DelGrp", textbank::TextKind::Application, "s", "Удалить группу \"%s\"?",
    "Delete the group \"%s\"?"};
inline constexpr auto rstrAddInGrp =
    appText("rstrAddInGrp", "Включить в группу", "Add to the group");
inline constexpr auto rstrDelItemFromGrp =
    appText("rstrDelItemFromGrp", "Исключить из группы", "Remove from the group");
// The card comes first and the group second in both languages. Both arguments are strings, so an
// exchange of the two would compile and ask the wrong question.
inline constexpr textbank::NamedText rstr_fmtcnf_DelItemFromGrp{
    "rstr_fmtcnf_DelItemFromGrp", textbank::TextKind::Application, "ss",
    "Исключить карту %s из группы \"%s\"?", "Remove card %s from the group \"%s\"?"};
inline constexpr auto rstrClearGrp = appText("rstrClearGrp", "Очистить группу", "Clear the group");
// Concerns the cards of the group and not the group itself, which rstr_fmtcnf_DelGrp asks about.
inline constexpr textbank::NamedText rstr_fmtcnf_ClearGrp{
    "rstr_fmtcnf_ClearGrp", textbank::TextKind::Application, "s",
    "Исключить все карты из группы \"%s\"?", "Remove every card from the group \"%s\"?"};
inline constexpr auto rstrEditEMail =
    appText("rstrEditEMail", "Изменить эл. адрес", "Change the e-mail address");

inline constexpr auto rstrPsSortOrderUnknown =
    appText("rstrPsSortOrderUnknown", "Неизвестный порядок сортировки", "Unknown sort order");

// The caption of the n-th purse column of the statistics by client.
inline constexpr textbank::NamedText rrstrPsPurseNumber = {
    "rrstrPsPurseNumber", textbank::TextKind::Report, "d", "Кошелек %d", "Purse %d"};

// Ends in a colon because the list of what was left out is meant to follow it; a full stop here
// would cut the note in two.
inline constexpr auto rstrPsPursesLeftOut =
    appText("rstrPsPursesLeftOut", "не показаны кошельки с номером больше числа кошельков карты:",
            "purses numbered beyond a card's number of purses are not shown:");

}  // namespace plasticstats::texts
