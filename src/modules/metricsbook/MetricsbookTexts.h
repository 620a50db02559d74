/*
 * Defines bilingual texts as compile-time constants, each made by appText() from a string key, the
 * Russian wording and the English wording. Code refers to the constant and the text bank supplies
 * the wording, so a text changed in one language needs the same change in the other.
 */
#pragma once

#include "textbank/NamedText.h"

// The statistical reports' own texts, shown with textbank::text / textbank::format like every
// text of the catalogue.
namespace metricsbook::texts {

using textbank::appText;

constexpr auto rstrStatistics = appText("rstrStatistics", "Статистика", "Statistics");
// Both wordings hold one %s for the report's name; they must keep the same placeholders, since the
// caller passes the same arguments for either language.
constexpr auto rstr_rep_not_reliaz =
    appText("rstr_rep_not_reliaz", "Отчет %s не реализован", "Report %s is not implemented");
constexpr auto rstr_msg_SelectParam =
    appText("rstr_msg_SelectParam", "Для отчета \"%s\" не выбран вопрос анкеты",
            "No questionnaire question is chosen for the report \"%s\"");
constexpr auto rstr_SelectQuestion =
    appText("rstr_SelectQuestion", "Выбор вопроса", "Choose a question");
constexpr auto rstrQuestionColumn =
    appText("rstrQuestionColumn", "[Номер вопроса, Номер анкеты] Текст вопроса",
            "[Question number, Questionnaire number] Question");
// The key differs from the constant's name here: a lookup by key needs rstrStatNoParams.
constexpr auto rstrNoParams =
    appText("rstrStatNoParams", "Параметры для данного отчета не предусмотрены",
            "This report has no parameters");
constexpr auto rstrSumOfService =
    appText("rstrSumOfService", "Итого по услугам", "Totals by service");
constexpr auto rstrAccordingToCards = appText("rstrAccordingToCards", "По картам", "By cards");
constexpr auto rstrAccordingToClients =
    appText("rstrAccordingToClients", "По клиентам", "By clients");
constexpr auto rrstrOthersClients =
    appText("rrstrOthersClients", "Прочие клиенты", "Other clients");
constexpr auto rrstrPassport = appText("rrstrPassport", "Паспорт", "Passport");
constexpr auto rrstrVATNumber = appText("rrstrVATNumber", "ИНН", "VAT number");
constexpr auto rrstrAddress = appText("rrstrAddress", "Адрес", "Address");
constexpr auto rrstrIThresholdExceeded =
    appText("rrstrIThresholdExceeded", "Превышен первый порог", "First threshold exceeded");
constexpr auto rrstrSThresholdExceeded =
    appText("rrstrSThresholdExceeded", "Превышен второй порог", "Second threshold exceeded");
constexpr auto rrstrActiveCards = appText("rrstrActiveCards", "Активные карты", "Active cards");
constexpr auto rrstrNotActiveCards =
    appText("rrstrNotActiveCards", "Неактивные карты", "Inactive cards");
// TEXLCardWithoutTrn also searches for this wording, ignoring case, in its footer cells to decide
// where the totals tables go. If it no longer matches the caption in the template's footers, those
// tables are not inserted.
constexpr auto rrstrTotalBy = appText("rrstrTotalBy", "Итого по", "Total by");
constexpr auto rrstrRange = appText("rrstrRange", "Диапазон", "Range");
constexpr auto rstr_Until = appText("rstr_Until", "До", "To");

}  // namespace metricsbook::texts
