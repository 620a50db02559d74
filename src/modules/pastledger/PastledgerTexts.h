/*
 * Gives each text of the archive reports a constexpr name that holds its key, its Russian and its
 * English wording. The window points to these objects from its column, filter and check box tables
 * and turns them into strings when it sets its captions, so a table can be built before a wording
 * is needed. The using-declarations bring shared texts into the same namespace, and callers write
 * texts:: for both kinds. The keys carry "Arc" after the prefix while the C++ names do not, so the
 * two are not interchangeable.
 */
#pragma once

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/NamedText.h"
#include "textbank/PickerResources.h"

// The archive reports' own texts, shown with textbank::text / textbank::format like every text
// of the catalogue.
namespace pastledger::texts {

using textbank::appText;
using textbank::rrstrClient;
using textbank::rrstrFirm;
using textbank::rrstrFirms;
using textbank::rrstrPrivatePersons;
using textbank::rstrColAddress;
using textbank::rstrColContract;
using textbank::rstrColInn;
using textbank::rstrColKpp;

// ---- the lists ----------------------------------------------------------------------------
constexpr auto rstrClientsTab = appText("rstrArcClientsTab", "Клиенты", "Clients");
constexpr auto rstrClientGroupsTab =
    appText("rstrArcClientGroupsTab", "Группы клиентов", "Client groups");
// Heads the CAPTION column, which the query builds as '[' || ID || '] ' || NAME: client 12 named
// Alfa reads "[12] Alfa". The heading follows that pattern and has to change with it.
constexpr auto rstrColClient =
    appText("rstrArcColClient", "[№ Клиента] Название", "[Client No.] Name");
// The same pattern for groups, whose CAPTION is built in the same way.
constexpr auto rstrColGroup = appText("rstrArcColGroup", "[№ Группы] Название", "[Group No.] Name");
// Heads the PASPORT column of the client list.
constexpr auto rstrColInfo = appText("rstrArcColInfo", "Информация", "Information");
constexpr auto rstrColEmail = appText("rstrArcColEmail", "Эл.адрес", "E-mail");
// Titles the InWorkBox filter; the two texts after it are its first two choices.
constexpr auto rstrClientsState =
    appText("rstrArcClientsState", "Состояние клиентов", "Clients' state");
constexpr auto rstrInWork = appText("rstrArcInWork", "В работе", "In work");
constexpr auto rstrNotInWork = appText("rstrArcNotInWork", "Не в работе", "Not in work");
// Titles the WHOBox filter. It reads the same as the tab's text but has its own key, so either can
// be reworded alone.
constexpr auto rstrWho = appText("rstrArcWho", "Клиенты", "Clients");
// The first choice of WHOBox, which binds WHO to 1; private persons come second and bind 0.
constexpr auto rstrFirmsChoice = appText("rstrArcFirmsChoice", "Фирмы", "Firms");
constexpr auto rstrPersonsChoice =
    appText("rstrArcPersonsChoice", "Частные лица", "Private persons");
// Kept bare, because GetEmptyCaption adds the "< " and " >" around it.
constexpr auto rstrNoClients = appText("rstrArcNoClients", "Нет клиентов", "No clients");

// ---- the parameter pages -----------------------------------------------------------------
constexpr auto rstrNoParams =
    appText("rstrArcNoParams", "Параметры для данного отчета не предусмотрены",
            "This report has no parameters");
// From here to rstrServiceSummary stand the captions of the card turnover page.
constexpr auto rstrClientItog =
    appText("rstrArcClientItog", "Подводить итог по клиентам", "Totals per client");
constexpr auto rstrDetail =
    appText("rstrArcDetail", "Показывать транзакции", "Show the transactions");
constexpr auto rstrCardsNotTrn =
    appText("rstrArcCardsNotTrn", "Учет карт без транзакций", "Cards without transactions too");
constexpr auto rstrClientNewPage =
    appText("rstrArcClientNewPage", "Клиент с новой страницы", "Each client on a new page");
constexpr auto rstrCashSrvItog =
    appText("rstrArcCashSrvItog", "Итог по услугам кошелька", "Totals per purse service");
constexpr auto rstrOnlyAmount =
    appText("rstrArcOnlyAmount", "Только количество", "Quantities only");
// Captions the one box of the page table that starts ticked.
constexpr auto rstrZeroDiscount =
    appText("rstrArcZeroDiscount", "Показывать нулевые скидки", "Show zero discounts");
constexpr auto rstrCashSort =
    appText("rstrArcCashSort", "Сортировка по названию кошелька", "Sort by the purse's name");
constexpr auto rstrPosAddress =
    appText("rstrArcPosAddress", "Отображать адрес ТО", "Show the point of sale's address");
constexpr auto rstrServiceSummary = appText(
    "rstrArcServiceSummary", "Подводить общий итог по услугам", "Totals per service over all");
// The captions of the client totals page start here.
constexpr auto rstrTotalOnly = appText("rstrArcTotalOnly", "Только итоги", "Totals only");
constexpr auto rstrUseIncomes = appText(
    "rstrArcUseIncomes", "Учитывать клиентов, по которым были пополнения", "Clients with top-ups");
constexpr auto rstrUseRealization =
    appText("rstrArcUseRealization", "Учитывать клиентов, по которым была реализация",
            "Clients with sales");
constexpr auto rstrUseInRemainder =
    appText("rstrArcUseInRemainder", "Учитывать клиентов с входящим остатком",
            "Clients with an opening balance");
// Its box can be ticked only while the groups tab is open.
constexpr auto rstrWithGroupClient =
    appText("rstrArcWithGroupClient", "Разделять по группам", "Split by group");
constexpr auto rstrPlusSelectRemainder = appText(
    "rstrArcPlusSelectRemainder", "С выделением остатков карт", "With the cards' balances apart");
// Its box stands beside the parameter pages, not on one of them, and so applies to whichever
// report is chosen.
constexpr auto rstrNewPage =
    appText("rstrArcNewPage", "Разделять клиентов по отчетам", "A report per client");

// ---- the reports --------------------------------------------------------------------------
constexpr auto rstrMailReports =
    appText("rstrArcMailReports", "Рассылка отчетов по e-mail", "Mailing reports");
constexpr auto rrstrTotalPersonal =
    appText("rrstrArcTotalPersonal", "Итог по частным лицам", "Totals of private persons");
constexpr auto rrstrTotalFirm = appText("rrstrArcTotalFirm", "Итог по фирмам", "Totals of firms");
// The client's name goes in at %s, so both wordings need that one placeholder.
constexpr auto rstrNoFolderName =
    appText("rstrArcNoFolderName", "Название клиента \"%s\" не дает имени папки",
            "The client's name \"%s\" gives no folder name");
// Its Russian wording equals the heading the sheet writer puts above the service lines.
constexpr auto rstrTotalOfServices =
    appText("rstrArcTotalOfServices", "Итого по услугам:", "Totals by service:");

}  // namespace pastledger::texts
