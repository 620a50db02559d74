/*
 * Holds Russian and English wordings for the accounting reports as compile-time constants, each
 * with its lookup name, text kind and placeholder signature. Plain captions are passed to
 * textbank::text, as the card balance report does, and those with marks to textbank::format with a
 * list of strings, as the spending analysis does. The signature has one letter s for each %s. Both
 * wordings must keep the same number and order of marks, because one argument list serves either
 * language.
 */
#pragma once

// The texts of the general reports' accounting side (service turnover, balances, acts,
// settlements) that the common catalogue lacks.

#include "textbank/NamedText.h"

namespace summarybook::texts {

// Fixes the kind to Report, so only a text of another kind has to spell out its NamedText. All
// four parameters have the same type, so the compiler will not notice a Russian and an English
// wording passed in the wrong order. The name is expected to repeat the constant's identifier
// letter for letter, as it does throughout.
constexpr textbank::NamedText reportText(std::string_view name, std::string_view placeholders,
                                         std::string_view russian, std::string_view english) {
    return {name, textbank::TextKind::Report, placeholders, russian, english};
}

// The captions of a client's balance block in "Оборот по услугам".
constexpr auto rrstr_Currency = reportText("rrstr_Currency", "", "Валюта", "Currency");
// The mark takes ready text: "01.03.2024" gives "Opening balance on 01.03.2024". The closing
// caption further down is built in the same way.
constexpr auto rrstr_fmt_IncBlncOnDate =
    reportText("rrstr_fmt_IncBlncOnDate", "s", "Входящий остаток на %s", "Opening balance on %s");
constexpr auto rrstr_stt_ChargedOff =
    reportText("rrstr_stt_ChargedOff", "", "Списано", "Charged off");
constexpr auto rrstrServed = reportText("rrstrServed", "", "Обслужено", "Served");
constexpr auto rrstrCreditOnTerminal =
    reportText("rrstrCreditOnTerminal", "", "Кредит на терминалах", "Credit on terminals");
constexpr auto rrstr_DRRealized =
    reportText("rrstr_DRRealized", "", "Реализовано в других сетях", "Sold in other networks");
constexpr auto rrstrDRRealizedOS =
    reportText("rrstrDRRealizedOS", "", "Отложенные пополнения", "Postponed top-ups");
constexpr auto rrstr_fmt_OutBlncOnDate =
    reportText("rrstr_fmt_OutBlncOnDate", "s", "Исходящий остаток на %s", "Closing balance on %s");
// Both marks are strings, so arguments in the wrong order would still compile: the count comes
// first, then the list after the colon.
constexpr auto rstrMoreCurrenciesThanBlocks =
    reportText("rstrMoreCurrenciesThanBlocks", "ss", "Показаны только первые %s валют клиентов: %s",
               "Only the first %s currencies shown of the clients: %s");

// The row kinds of "Остатки на картах".
constexpr auto rrstr_BlncBegin =
    reportText("rrstr_BlncBegin", "", "Остаток на картах на начало", "Cards' opening balance");
// The middle one of the three kinds in the card balance report's kKinds table, where it is paired
// with the figure SERVED_C. The caption goes both into the dictionary and into the dataset rows.
constexpr auto rrstr_ChooseFromCard =
    reportText("rrstr_ChooseFromCard", "", "Выбрано с карт", "Served from the cards");
constexpr auto rrstrOutBlnc = reportText("rrstrOutBlnc", "", "Остаток на конец", "Closing balance");

// "Оборот по счетам и картам": the accounts section.
constexpr auto rrstrAccount = reportText("rrstrAccount", "", "Счет", "Account");
constexpr auto rrstrOperation = reportText("rrstrOperation", "", "Операция", "Operation");
// The Russian is abbreviated and the English is not, so a column that fits one language may be too
// narrow for the other.
constexpr auto rrstr_abrDepReplRealized =
    reportText("rrstr_abrDepReplRealized", "", "Реализ.", "Realized");
constexpr auto rrstrIncBlnc =
    reportText("rrstrIncBlnc", "", "Остаток на начало", "Opening balance");
// Written out in full because its kind is Application, which reportText cannot give.
constexpr auto rstr_Summary =
    textbank::NamedText{"rstr_Summary", textbank::TextKind::Application, "", "Итого", "Total"};
// Also of the Application kind, hence no reportText.
constexpr auto rstr_ItogoReplenish =
    textbank::NamedText{"rstr_ItogoReplenish", textbank::TextKind::Application, "",
                        "Итого пополнено", "Total replenished"};

// "Оборот по услугам-2".
constexpr auto rrstr_smb_FieldNumEXTOfClients =
    reportText("rrstr_smb_FieldNumEXTOfClients", "", "Внешний № - номер клиента во внешней системе",
               "External no. - the client's number in the outside system");

// "Дебиторская задолженность-3" and "Кредиторская задолженность-2".
constexpr auto rrstrDecryptionCredit =
    reportText("rrstrDecryptionCredit", "s", "Расшифровка кредиторской задолженности по %s",
               "Breakdown of the payables of %s");
// Has the same single mark as rrstrDecryptionCredit, so either title can be filled with the same
// argument.
constexpr auto rrstrDecryptionDebtor =
    reportText("rrstrDecryptionDebtor", "s", "Расшифровка дебиторской задолженности по %s",
               "Breakdown of the receivables of %s");
// The Russian participle is feminine to agree with the breakdown title; under a masculine noun it
// would read wrongly.
constexpr auto rrstrFormedOnCondition =
    reportText("rrstrFormedOnCondition", "s", "Сформирована по состоянию на %s", "As of %s");

// The reconciliation act: its months and the signatories without a setting.
constexpr auto rrstrMonth01 = reportText("rrstrMonth01", "", "Январь", "January");
// The Russian months are in the nominative, fit for a heading of their own. A full date needs the
// genitive, so these cannot be joined to a day number.
constexpr auto rrstrMonth02 = reportText("rrstrMonth02", "", "Февраль", "February");
constexpr auto rrstrMonth03 = reportText("rrstrMonth03", "", "Март", "March");
constexpr auto rrstrMonth04 = reportText("rrstrMonth04", "", "Апрель", "April");
constexpr auto rrstrMonth05 = reportText("rrstrMonth05", "", "Май", "May");
constexpr auto rrstrMonth06 = reportText("rrstrMonth06", "", "Июнь", "June");
constexpr auto rrstrMonth07 = reportText("rrstrMonth07", "", "Июль", "July");
constexpr auto rrstrMonth08 = reportText("rrstrMonth08", "", "Август", "August");
constexpr auto rrstrMonth09 = reportText("rrstrMonth09", "", "Сентябрь", "September");
constexpr auto rrstrMonth10 = reportText("rrstrMonth10", "", "Октябрь", "October");
constexpr auto rrstrMonth11 = reportText("rrstrMonth11", "", "Ноябрь", "November");
constexpr auto rrstrMonth12 = reportText("rrstrMonth12", "", "Декабрь", "December");
constexpr auto rrstrChief = reportText("rrstrChief", "", "Руководитель", "Manager");
constexpr auto rrstrshrChiefAccountant =
    reportText("rrstrshrChiefAccountant", "", "Гл. бухгалтер", "Chief accountant");

// "Остаток на р/счетах клиентов".
constexpr auto rrstrfmtAverageOnMonth =
    reportText("rrstrfmtAverageOnMonth", "s", "Средний расход в месяц (за %s мес.)",
               "Average monthly spending (over %s months)");

// "Анализ расходов клиентов за периоды".
constexpr auto rrstrfmtFirstPeriod =
    reportText("rrstrfmtFirstPeriod", "ss", "Первый период: с %s по %s", "First period: %s to %s");
// The arguments are the period's begin and then its end, already formatted by
// BeforeFillDictionary: "Current period: 01.02.2024 to 29.02.2024".
constexpr auto rrstrfmtCurrentPeriod = reportText(
    "rrstrfmtCurrentPeriod", "ss", "Текущий период: с %s по %s", "Current period: %s to %s");

// "Сверка расчетов".
constexpr auto rrstrfmtReviseCalculationWithClients =
    reportText("rrstrfmtReviseCalculationWithClients", "s", "Сверка расчетов %s с клиентами",
               "Settlement check of %s with the clients");

// "Акт приема-передачи и сверки расчетов": the act's contract text and clause.
constexpr auto rrstrCompanyContract = reportText(
    "rrstrCompanyContract", "ssssss",
    "%s, именуемое в дальнейшем \"Эмитент\", в лице %s, с одной стороны, и %s, именуемое в "
    "дальнейшем \"Клиент\", в лице %s, с другой стороны, составили настоящий акт о том, что за "
    "период с %s по %s Эмитент оказал, а Клиент принял следующие услуги:",
    "%s, hereinafter \"the Issuer\", represented by %s, and %s, hereinafter \"the Client\", "
    "represented by %s, state that from %s to %s the Issuer supplied and the Client accepted the "
    "following services:");
// The mark stands in the middle of the sentence: "4.2" gives "under clause 4.2 of the contract",
// while an empty argument leaves a gap where the number belongs.
constexpr auto rrstrCompanyTookClientAccept =
    reportText("rrstrCompanyTookClientAccept", "s",
               "Услуги оказаны в соответствии с пунктом %s договора, претензий стороны не имеют.",
               "The services were supplied under clause %s of the contract; the parties have no "
               "claims.");

// "Остатки на счетах и картах" with more active services than the sheet has columns for.
constexpr auto rstrTooManyServiceColumns =
    reportText("rstrTooManyServiceColumns", "s", "Слишком много активных услуг для листа: %s",
               "Too many active services for the sheet: %s");

}  // namespace summarybook::texts
