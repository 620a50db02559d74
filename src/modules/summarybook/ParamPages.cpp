/*
 * Holds the table of the report parameter pages: for each page its number, its caption in Russian
 * and English, and its controls in order. makePages assembles the table from small maker functions
 * and shared captions, and paramPages builds it once and hands out the same constant list from
 * then on. ParamControls creates the widgets from this table and finds them by the names given
 * here, so a name is a contract with the code that reads the page. Groups are flat: a group entry
 * opens a box, and the next end entry closes it.
 */
#include "ParamPages.h"

#include <utility>

namespace summarybook {

namespace {

// The pages' building blocks under names of their own: in a unity batch the short names of the
// control makers must not reach the module's other sources.
namespace pagecontrols {

using C = framework::Caption;

using framework::param::button;
using framework::param::check;
using framework::param::choice;
using framework::param::date;
using framework::param::end;
using framework::param::group;
using framework::param::label;
using framework::param::number;
using framework::param::period;
using framework::param::text;

ParamControl picker(const char* name, C caption, PickerKind kind) {
    // The framework's picker takes a plain int, so this module's enumeration is cast here and the
    // pages can name a PickerKind instead of a number.
    return framework::param::picker(name, std::move(caption), int(kind));
}

// "Выводить online транзакции", the same on six pages.
ParamControl online(const char* name) {
    // The order of the items is part of the contract, since ParamControls::chosen returns an
    // index: 0 is all, 1 confirmed, 2 not confirmed. An item inserted in the middle would change
    // the meaning of the index for whoever reads it. Each page passes a name of its own, because
    // controls are looked up by name across all pages.
    return choice(name, {"Выводить online транзакции", "Online transactions shown"},
                  {{"Все (online и offline)", "All (online and offline)"},
                   {"Подтвержденные (online и offline)", "Confirmed (online and offline)"},
                   {"Неподтвержденные (только online)", "Not confirmed (online only)"}});
}

// Captions used on more than one page. A new wording here changes every page that uses the
// constant; a page that needs its own text must spell it out in its entry. In each pair the
// Russian text comes first and the English second.
const C kGoods{"Учитывать товарные транзакции", "Goods transactions counted"};
const C kSplitFixed{"Разбивать транзакции по ФЦ", "Transactions split by fixed price"};
const C kCardDetail{"Детализация по картам", "Detail by card"};
const C kServiceTotal{"Подводить общий итог по услугам", "Grand total by service"};
const C kGroupByContract{"Группировать по договорам", "Grouped by contract"};
const C kClientNewPage{"Клиент с новой страницы", "Each client on a new page"};
// Shared by the reconciliation act (9), the turnover-balance sheet (11) and card turnover-2 (22),
// each with a check of its own name.
const C kFixedAsFirst{"Учитывать остатки ФЦ как средства 1-ого счета",
                      "Fixed-price remainders as funds of the first account"};
const C kAccountCorrect{"Учитывать изменения счета по корректировке",
                        "Account corrections counted"};
const C kDate{"Дата", "Date"};
const C kNumber{"Номер", "Number"};
// English has the same "As of" for this and kAsOf, but the Russian texts differ, so the two cannot
// be merged. Pages 32 and 33 use this one, pages 6 and 23 the other.
const C kOnDate{"На дату", "As of"};
const C kDepot{"Название нефтебазы", "Oil depot"};
const C kAsOf{"По состоянию на", "As of"};
// Captions the box around a document's number and date on pages 32 and 33.
const C kDecode{"Расшифровка", "Document"};
// Index 0 is all and 1 is choose. Page 35 lists the elements one by one, because an array cannot
// be passed where a braced list of items is expected.
const C kAllChoose[] = {{"Все", "All"}, {"Выбрать", "Choose"}};
// Shared by pages 14 and 18, which both pass 2 after the items: counted from 0, that is the third
// one, top-ups and write-offs together. Reordering the array would silently move that index to
// another item.
const C kMarks[] = {{"Пополнения", "Top-ups"},
                    {"Списания", "Write-offs"},
                    {"Пополнения и списания", "Top-ups and write-offs"}};

// The client totals' options, on page 1 and (with their own names) page 12.
std::vector<ParamControl> clientTotalsOptions(const char* totalOnly, const char* incomes,
                                              const char* realization, const char* inRemainder,
                                              const char* withGroups, const char* plusSelect) {
    // The six arguments have the same type, so two swapped names would compile and tie a control
    // to the wrong caption. The order is: totals only, top-ups, sales, opening balance, client
    // groups, card remainders. On page 1, for example, the second argument, chkUseIncomes, gets
    // the top-ups caption.
    return {check(totalOnly, {"Только итоги", "Totals only"}),
            check(incomes,
                  {"Учитывать клиентов, по которым были пополнения", "Only clients with top-ups"}),
            check(realization,
                  {"Учитывать клиентов, по которым была реализация", "Only clients with sales"}),
            check(inRemainder, {"Учитывать клиентов с входящим остатком",
                                "Only clients with an opening balance"}),
            check(withGroups, {"Разделять по группам", "Split by client group"}),
            check(plusSelect, {"С выделением остатков карт", "Card remainders apart"})};
}

// Rules for a new page: its number equals its position in the list, which now runs without gaps
// from 0 to 37; its control names are unused on every other page, as ParamControls keeps one map
// for them all; and each group is followed by its end before another group opens. Numbers inside
// control names are no guide to the page: chkServiceSummary35 is on page 29.
std::vector<ParamPage> makePages() {
    std::vector<ParamPage> pages;
    // For a report without parameters: the page holds a label only, so there is nothing on it to
    // read back.
    pages.push_back({0,
                     {},
                     {label("lblNoParams", {"Параметры для данного отчета не предусмотрены",
                                            "The report has no parameters"})}});
    // The first use of the shared client options, under the plain names; page 12 repeats them with
    // a SecondPeriod prefix in the names.
    pages.push_back(
        {1,
         {},
         clientTotalsOptions("chkTotalOnly", "chkUseIncomes", "chkUseRealization",
                             "chkUseInRemainder", "chkWithGroupClient", "chkPlusSelectRemainder")});
    // The range box holds a check, the two bounds and a button for the defaults. The lower bound
    // passes 0 and the upper one 999999999, each beside the same limit of 999999999, so the two
    // together span the whole range. The names of the box, the check and the bounds end in
    // _ObPoUsl, the button's does not.
    pages.push_back(
        {2,
         {"Оборот по услугам", "Turnover by service"},
         {check("chkCardDetail1", kCardDetail),
          check("CheckBoxPAY", {"Разделять по расчету", "Split by payment"}),
          check("CheckBoxCommonItog", kServiceTotal),
          check("chkBalanceOfClient", {"Выводить показатели по клиенту", "Client's figures shown"}),
          check("chkUseZQKTrnSrv", kGoods), check("chkSeparateFixPrice1", kSplitFixed),
          check("chkUseDiscontFP", {"По ФЦ скидкой считать разницу между ценами клиента и ТО",
                                    "Fixed-price discount as the client's and the POS price's "
                                    "difference"}),
          picker("edUslugi2", {" Учитывать услуги ", " Services "}, PickerKind::Services),
          group("grRangeCountService_ObPoUsl", {}),
          check("chRangeCountService_ObPoUsl",
                {" Диапазон количества по дебету в \"Итого по клиенту\" ",
                 " Range of the debit quantity in \"Client total\" "}),
          number("speBegin_RangeCountService_ObPoUsl", {"от", "from"}, 999999999, 0),
          number("speEnd_RangeCountService_ObPoUsl", {"до", "to"}, 999999999, 999999999),
          button("btnDefaultRangeCountService", {"По умолчанию", "Default"}), end()}});
    // Two boxes, one for the totals and one for the prices and holders shown, split the page; the
    // goods check and the contract grouping follow the last end and so belong to the page itself.
    pages.push_back(
        {3,
         {"Оборот по ценам", "Turnover by price"},
         {check("chkCardDetail2", kCardDetail), check("chkSeparateFixPrice", kSplitFixed),
          check("chkClientNewPage", kClientNewPage),
          group("gbTotalBy", {"Подводить итог по:  ", "Totals by:  "}),
          check("chkTotalPrice", {"ценам", "price"}),
          check("chkTotalCount", {"количеству", "quantity"}), end(),
          group("gbShow", {"Показывать", "Shown"}),
          check("chkPOSPrice", {"цену по ТО", "the POS price"}),
          check("chkAVGServicePrice", {"среднюю цену по услуге", "the service's mean price"}),
          check("chkCardHolderWithHist",
                {"держателей (с учетом истории)", "holders (with their history)"}),
          end(), check("chkUseZQKTrnPrice", kGoods),
          check("chkGroupByContractPriceReport", kGroupByContract)}});
    // Here the card detail check is chkCardDetail3: the caption is shared with pages 2, 3 and 8,
    // but the name has to differ, since a lookup by name would otherwise not tell the pages apart.
    pages.push_back(
        {4,
         {"Оборот по группам ТО", "Turnover by point-of-sale group"},
         {check("chkCardDetail3", kCardDetail),
          check("chkServDetail", {"Детализация по услугам", "Detail by service"}, true),
          check("chkPriceDetail1", {"Детализация по ценам", "Detail by price"}),
          check("chkGrpTotalPrice", {"Итог по цене", "Total by price"}),
          check("chkPOSDetail", {"Детализация по ТО", "Detail by point of sale"}),
          check("chkSrvTotalOfClient", {"Итог по клиенту", "Client total"}),
          picker("pnlGrpTO", {"Группы ТО", "Point-of-sale groups"}, PickerKind::PosGroups),
          check("chkUseZQKTrnGrPOS", kGoods), check("chkTotalService", kServiceTotal)}});
    // The spaces at the start of these captions are part of the text in both languages; a
    // comparison by caption would have to include them. Lookups go by control name and are not
    // affected.
    pages.push_back(
        {5,
         {"Оборот по ТО", "Turnover by point of sale"},
         {group("gbDetailBy", {"  Детализация по:  ", "  Detail by:  "}),
          check("chkCardDetail4", {"  картам", "  card"}),
          check("chkPriceDetail", {"  ценам", "  price"}), end(),
          group("gbTotals", {"  Подводить итог:  ", "  Totals:  "}),
          check("CheckBoxTotalPrice", {"  по ценам", "  by price"}),
          check("CheckBoxTotalPOS", {"  по ТО", "  by point of sale"}),
          check("chbTotalAmount", {"  по количеству", "  by quantity"}),
          check("chbClientTotalServices", {"  клиентский по услугам", "  client's by service"}),
          end(), check("chkUseZQKTrnPOS", kGoods), check("chkTotalSrv", kServiceTotal)}});
    // A single date, read through ParamControls::date. An interval, as on page 7, is another
    // widget with its own accessor, period, so changing one kind into the other also means
    // changing the code that reads it.
    pages.push_back({6,
                     {"Остаток на р/счетах клиентов", "Remainders on clients' accounts"},
                     {date("dtsRemainder", kAsOf)}});
    pages.push_back({7,
                     {"Анализ расходов клиентов за периоды", "Clients' spending by periods"},
                     {period("sdtAnilysis", {"Текущий период", "Current period"}),
                      check("chkDetalSrv", {"Детализация по услугам", "Detail by service"})}});
    // The card detail option is called CheckBox1 here, so a search for chkCardDetail misses this
    // page. The online choice is rgOnlineTypeTrn3, with Type before Trn, while the other five are
    // rgOnlineTrnType and a digit; a name built from that pattern would not find it.
    pages.push_back(
        {8,
         {"Оборот по обслуживанию", "Servicing turnover"},
         {picker("edpComTrnService", {"Услуги", "Services"}, PickerKind::Services),
          check("CheckBox1", kCardDetail),
          check("chkShowCrdGrafNum",
                {"Отображать графический номер карты", "Card's printed number shown"}, true),
          check("CheckBoxTotalService", kServiceTotal),
          check("CheckBoxClientService",
                {"Подводить клиентский итог по услугам", "Client's total by service"}),
          group("gbShowInfo", {" Отображать информацию: ", " Shown: "}),
          check("chkPosAddress", {"Адрес ТО", "Point-of-sale address"}),
          check("chkCardHolder2", {"Держатель карты", "Card holder"}),
          check("chkCurrency", {"Валюта", "Currency"}), end(),
          choice("rdgrpOrder6", {"Порядок сортировки: ", "Sorted by: "},
                 {{"Дата", "Date"}, {"ТО", "Point of sale"}}),
          check("chkSeparateFixPriceServicing", kSplitFixed),
          check("chkCurrentClientCard",
                {"Только с учетом текущих карт клиентов", "Clients' current cards only"}),
          check("chkUseZQKTrnUse", kGoods), check("chkClientNewPageTurnover", kClientNewPage),
          check("chkPriceTerm", {"По ценам терминала", "At the terminal's prices"}),
          check("chkCreateByGenerator",
                {"Только созданные генератором транзакции", "Generated transactions only"}),
          online("rgOnlineTypeTrn3"),
          check("chkShowPOSCurrency",
                {"Отображать данные по валюте ТО", "In the point of sale's currency"})}});
    // RadioGroupSERVICE is read by index: 0 not decoded, 1 decoded, 2 by document. The last one is
    // a separate mode and not a finer level of the second, so test for equal values rather than
    // for "at least 1".
    pages.push_back(
        {9,
         {"Акт сверки", "Reconciliation act"},
         {check("CheckBoxNotONLYACCOUNT",
                {"Учитывать остатки на кошельках карт", "Card purses' remainders counted"}, true),
          check("CheckBoxUSE_CORR", kAccountCorrect, true),
          choice("RadioGroupSERVICE", {"Услуги", "Services"},
                 {{"Без расшифровки", "Not decoded"},
                  {"С расшифровкой", "Decoded"},
                  {"По документам", "By document"}}),
          check("chkUseBadOP_ACT", {"Учитывать сформированные и отправленные ОП",
                                    "Formed and sent payment orders counted"}),
          check("chkUseFCRest_ACT", kFixedAsFirst),
          check("chkShowCreditCard", {"Отображать кредитование по карте", "Card credit shown"})}});
    // Has neither caption nor controls, but has to stay: without it every later page would sit one
    // position below its number.
    pages.push_back({10, {}, {}});
    // The payment order check has the caption of chkUseBadOP_ACT on page 9 typed out again, not
    // shared through a constant, so a change of wording has to be made in both places.
    pages.push_back(
        {11,
         {"Оборотно-сальдовая ведомость", "Turnover-balance sheet"},
         {check("chkRepSaldoForPeriodTotalSumm", {"Подводить общий итог", "Grand total"}),
          check("chkUsedOPSaldo", {"Учитывать сформированные и отправленные ОП",
                                   "Formed and sent payment orders counted"}),
          check("chkShowNumClient", {"Отображать № клиента", "Client number shown"}),
          check("chkUseFCRestSaldo", kFixedAsFirst),
          check("chShowOverdraf", {"Отображать границу овердрафта", "Overdraft limit shown"}),
          check("chkShowOnlineData", {"Показать online данные", "Online data shown"})}});
    {
        // The same six checks as page 1 under second names, so that both pages can exist side by
        // side in one map of controls. The braces keep the list local to this page.
        std::vector<ParamControl> second = clientTotalsOptions(
            "chkSecondPeriodTotalOnly", "chkSecondPeriodUseIncomes",
            "chkSecondPeriodUseRealization", "chkSecondPeriodUseInRemainder",
            "chkSecondPeriodWithGroupClient", "chkSecondPeriodPlusSelectRemainder");
        // Added after the shared options, which makes it the seventh control; it is the one thing
        // page 12 has and page 1 lacks.
        second.push_back(period("sdtSecondPeriod", {"Второй период:", "Second period:"}));
        pages.push_back({12, {}, second});
    }
    // The services picker stands alone in a box that carries the caption, so the picker itself has
    // none. The points of sale to count and the grouping by them are separate controls: one
    // chooses what is included, the other how it is laid out. TdmEXLComRepBonusOfCard has the
    // matching switch in SetGroupByPOS.
    pages.push_back(
        {13,
         {"  Накопленные бонусы  ", "  Accumulated bonuses  "},
         {group("gbBonusServices", {"  Учитывать услуги  ", "  Services  "}),
          picker("edpaSrv_BonusOfCard", {}, PickerKind::Services), end(),
          check("chPOS_BonusOfCard", {"Группировать по ТО", "Grouped by point of sale"}),
          picker("edpaPOS_BonusOfCard", {"Учитывать ТО", "Points of sale"}, PickerKind::Pos)}});
    // The comment passes 100 and a string of its own after the caption; that string differs from
    // the control's name, so renaming one does not rename the other.
    pages.push_back(
        {14,
         {" Оборот по счетам клиентов за наличный расчет ",
          " Turnover of clients' accounts paid in cash "},
         {choice("rgTrn", {" Учитывать: ", " Counted: "}, {kMarks[0], kMarks[1], kMarks[2]}, 2),
          text("edComment", {"Комментарий изменения счета", "Comment of the account change"}, 100,
               "RepClientCashComment")}});
    // The period sits in a box without a caption right after the "current" debt check. The box and
    // the check have different names, gbUseCurrentDebit and chbUseCurrentDebit, that are easily
    // confused: one is a group, the other a check box.
    pages.push_back(
        {15,
         {"Дебиторская задолженность", "Receivables"},
         {date("dtsAccountsReceivable", kDate),
          check("chbUseCurrentDebit",
                {"Учитывать \"текущую\" задолженность", "\"Current\" debt counted"}),
          group("gbUseCurrentDebit", {}), period("dtsAccountsReceivablePeriod", {}), end()}});
    pages.push_back(
        {16, {"Кредиторская задолженность", "Payables"}, {date("dtsAccountsPayable", kDate)}});
    pages.push_back({17, {}, {check("chkWithAccountCorrect", kAccountCorrect)}});
    // Starts from the same three items as page 14, but under the name rgMark, not rgTrn.
    pages.push_back({18,
                     {"  Отчет по видам платежей  ", "  Payments by type  "},
                     {choice("rgMark", {"  Учитывать:  ", "  Counted:  "},
                             {kMarks[0], kMarks[1], kMarks[2]}, 2),
                      check("chkLinkPayment", {"По платежным поручениям", "By payment order"})}});
    pages.push_back({19,
                     {"Оборот по ТО в разрезе валют", "Turnover by point of sale and currency"},
                     {picker("edtpnlSelCurrency24", {"По выбранной валюте", "Currencies"},
                             PickerKind::Currencies)}});
    // "All" is the last item here, index 2, whereas in the online choice, on page 35 and on page
    // 37 it is index 0. Code that takes 0 for "no restriction" would read this choice as "in one".
    pages.push_back(
        {20,
         {"Обслуживания в разрезе счетов-фактур", "Servicing by VAT invoice"},
         {choice("rgInvoiceTrn", {" Транзакции в счетах-фактурах", " Transactions in invoices"},
                 {{"Есть", "In one"}, {"Нет", "In none"}, {"Все", "All"}}),
          check("chkSeparateFPInvoiceTrn", kSplitFixed)}});
    // The act number is the one text field that passes 0 and no further string; the other text
    // fields give a positive number and a string after the caption.
    pages.push_back(
        {21,
         {"  Акт приема-передачи нефтепродуктов  ", "  Acceptance-transfer act of oil products  "},
         {text("edActNumber", {"№ акта", "Act no."}, 0), online("rgOnlineTrnType1")}});
    // The page with the most options. The header and the footer are each a text followed by a
    // choice of position, where index 0 is left, 1 centre and 2 right, and both choices pass 1.
    // The two position captions are the same in Russian but differ in English, and the numbers
    // given with the texts differ too, 253 for the header and 245 for the footer, so neither pair
    // can be made from one shared entry.
    pages.push_back(
        {22,
         {"Оборот по картам-2", "Card turnover-2"},
         {check("CB_ClientItog", {"Подводить итог по клиентам", "Client totals"}, true),
          check("CB_CardsNotTrn", {"Учет карт без транзакций", "Cards without transactions"}, true),
          check("CB_ClientNewPage", kClientNewPage, true),
          check("CheckBoxZeroDiscount", {"Показывать нулевые скидки", "Zero discounts shown"},
                true),
          check("chbPOSADDRESS", {"Отображать адрес ТО", "Point-of-sale address shown"}, true),
          check("chkSeparateFixPriceCardTrnOver2", kSplitFixed, true),
          check("chkCashSRVItog", {"Итог по услугам кошелька", "Total by purse service"}, true),
          check("chkUseFCRest_CrdBlnc2", kFixedAsFirst, true),
          check("chkSumFirstSrvice",
                {"Показатели клиента по первой услуге", "Client's figures by the first service"},
                true),
          check("chkShowTotalCad",
                {"Отображать показатели по кошелькам карт", "Card purses' figures shown"}, true),
          check("chkShowTotalSRV", {"Отображать итог по услугам", "Total by service shown"}, true),
          check("chkShowSrvCln", {"Подводить итог по услугам клиента", "Client's total by service"},
                true),
          check("chkGroupByContractCardBalRep2", kGroupByContract),
          check("chbShowPOSPrice", {"Отображать цену терминала", "Terminal price shown"}),
          check("chbShowCardTotal", {"Подводить итог по картам", "Card totals"}),
          online("rgOnlineTrnType2"),
          picker("edpnlCardBln2Employee", {"Персонал", "Staff"}, PickerKind::Employees),
          text("edCardBln2Header", {"Верхний колонтитул отчета", "Report header"}, 253,
               "CardBln2Header"),
          choice("rgCardBln2HeaderSection", {"Расположение колонтитула", "Header position"},
                 {{"Слева", "Left"}, {"В центре", "Centre"}, {"Справа", "Right"}}, 1),
          text("edCardBln2Footer", {"Нижний колонтитул отчета", "Report footer"}, 245,
               "CardBln2Footer"),
          choice("rgCardBln2FooterSection", {"Расположение колонтитула", "Footer position"},
                 {{"Слева", "Left"}, {"В центре", "Centre"}, {"Справа", "Right"}}, 1)}});
    // The one date with a format of its own, down to the second, for example 05.03.2024 14:07:09.
    // The remainders are asked for at a moment and not just for a day, so the time must not be cut
    // off when the value is read.
    pages.push_back({23,
                     {" Остатки на счетах и картах ", " Remainders on accounts and cards "},
                     {date("dtsPurseCardsRemainsDateOf", kAsOf, "dd.MM.yyyy HH:mm:ss")}});
    // Active and not active are two independent checks, not a choice, so both, one or neither can
    // be set, and the reader of the page has to cope with all four combinations.
    pages.push_back({24,
                     {" Тарифы компенсаций ", " Compensation tariffs "},
                     {group("gbTariffActivity",
                            {" Тарифы, в которых клиент ", " Tariffs where the client is "}),
                      check("chkClientActiveInTarif", {"Активен", "Active"}, true),
                      check("chkClientNoActiveInTarif", {"Не активен", "Not active"}, true), end(),
                      number("seTarifCounter",
                             {"Показывать клиента, если у него тарифов больше чем",
                              "Clients with more tariffs than"},
                             99)}});
    // Both controls have their counterpart in TdmEXLComRepSRVTurnOverByMonth: the list of services
    // it is given and HideEmptyMonths, which goes by the whole run and not by a single client.
    pages.push_back(
        {25,
         {"  Месячные обороты по услугам  ", "  Monthly turnover by service  "},
         {picker("edpnlSRVTurnOverByMonth", {"Услуги", "Services"}, PickerKind::Services),
          check("chkHideMonth",
                {"Скрывать месяцы без обслуживаний", "Months without servicing hidden"})}});
    // Close in name to pages 15 and 32: the dates are dtsAccountsReceivable there,
    // dtsAccountsReceivable2 here and dtsAccountsReceivable3 on page 32. Check the digit when
    // reading one of them.
    pages.push_back({26,
                     {"Дебиторская задолженность-2", "Receivables-2"},
                     {date("dtsAccountsReceivable2", kDate)}});
    pages.push_back({27,
                     {},
                     {check("chkSeparateFixPriceARC", kSplitFixed),
                      check("chkUseAccCorrectARC", kAccountCorrect),
                      text("edtContractClauseARC", {"Пункт договора", "Contract clause"}, 10,
                           "ContractClauseARC"),
                      check("chkUseZQKTrnARC", kGoods)}});
    pages.push_back(
        {28,
         {"Сверка за период", "Check for the period"},
         {check("chkAmountOnly", {"Только количество", "Quantities only"}),
          check("chkShowItog", {"Подводить итог по клиентам", "Client totals"}, true),
          check("chkShowClnNoSrv",
                {"Показывать клиентов без обслуживания", "Clients without servicing shown"},
                true)}});
    // The four checks in the box choose which data of the point of sale are shown; grouping and
    // totals come before it and are independent of them.
    pages.push_back(
        {29,
         {"Оборот по обслуживанию-4", "Servicing turnover-4"},
         {check("chkGroupCard", {"Группировать по картам", "Grouped by card"}),
          check("chkServiceSummary35", kServiceTotal),
          check("chkServiceCount35", {"Подводить итог по количеству", "Total by quantity"}),
          group("gbPOSInfo", {"Отображать информацию по ТО:", "Point-of-sale data shown:"}),
          check("chkPOSNum", {"Номер", "Number"}, true), check("chkPOSName", {"Название", "Name"}),
          check("chkAddressPOS", {"Адрес", "Address"}, true),
          check("chkEmitent", {"Эмитент", "Issuer"}, true), end()}});
    pages.push_back({30,
                     {},
                     {check("chkGroupByContractTrnReport3", kGroupByContract),
                      check("chkSortByPOS", {"Сортировать по ТО", "Sorted by point of sale"}),
                      online("rgOnlineTrnType5")}});
    pages.push_back(
        {31,
         {"Оборот по обслуживанию-2", "Servicing turnover-2"},
         {check("chkCurrentCard",
                {"Только с учетом текущих карт клиентов", "Clients' current cards only"}, true),
          online("rgOnlineTrnType4")}});
    // The number and date inside the box describe a document, while the date after the end is the
    // day the debt is stated for. They are separate controls, dtsDateAccRec and
    // dtsAccountsReceivable3, and must not be exchanged.
    pages.push_back({32,
                     {"Дебиторская задолженность", "Receivables"},
                     {group("gbDecode1", kDecode), text("edtNumber1", kNumber, 10, "edtNumber1"),
                      date("dtsDateAccRec", kDate), end(), date("dtsAccountsReceivable3", kOnDate),
                      text("edtNameVintraBase", kDepot, 300, "edtNameVintraBase")}});
    // Mirrors page 32 control by control, with names ending in 2 where that page has 1. A change
    // to the layout of one usually belongs in the other as well.
    pages.push_back({33,
                     {"Кредиторская задолженность", "Payables"},
                     {group("gbDecode2", kDecode), text("edtNumber2", kNumber, 10, "edtNumber2"),
                      date("dtsDateAccPayable", kDate), end(), date("dtsAccountsPayable2", kOnDate),
                      text("edtNameVintraBase2", kDepot, 300, "edtNameVintraBase2")}});
    // Four independent checks select the kinds of tariff; cbTotals follows the end and is not one
    // of them, so code that walks the kinds must not include it.
    pages.push_back(
        {34,
         {"Оборот по услугам в разрезе тарифов", "Turnover by service and tariff"},
         {group("gbTariffKinds", {"Учитывать", "Counted"}),
          check("cbClientTariff", {"Тарифы клиентов", "Clients' tariffs"}, true),
          check("cbClientPriceTariff", {"Тарифы цен клиентов", "Clients' price tariffs"}, true),
          check("cbCompensationTariff", {"Тарифы компенсаций", "Compensation tariffs"}, true),
          check("cbTerminalTariff", {"Тарифы терминалов", "Terminals' tariffs"}, true), end(),
          check("cbTotals", {"Подводить итоги", "Totals"}, true)}});
    // Services and cards each have a choice, all or choose, followed by the picker for the second
    // case. The service picker uses PickerKind::Service, a different enumerator from the Services
    // of pages 2, 4's neighbour 8, 13 and 25.
    pages.push_back(
        {35,
         {"Оборот по обслуживанию с учетом смен на терминалах-2",
          "Servicing turnover with terminal shifts-2"},
         {picker("edpTerminal", {"Терминал", "Terminal"}, PickerKind::Terminal),
          choice("rgService", {"Учитывать услуги", "Services"}, {kAllChoose[0], kAllChoose[1]}),
          picker("edpService", {}, PickerKind::Service),
          choice("rgCard", {"Учитывать карты", "Cards"}, {kAllChoose[0], kAllChoose[1]}),
          picker("edpCard", {}, PickerKind::Cards)}});
    pages.push_back({36,
                     {"Оборот по счетам и картам", "Turnover on accounts and cards"},
                     {online("rgOnlineTrnType6")}});
    // The currency picker has the captions of page 19's but its own name. In the calculation
    // choice, index 0 is all, 1 direct and 2 recalculated.
    pages.push_back(
        {37,
         {"Оборот по клиентам", "Turnover by client"},
         {picker("edpCurrency", {"По выбранной валюте", "Currencies"}, PickerKind::Currencies),
          picker("edpPOS", {"Учитывать ТО", "Points of sale"}, PickerKind::Pos),
          choice("rgpCalculation", {"  Расчет  ", "  Calculation  "},
                 {{"Все", "All"}, {"Прямой", "Direct"}, {"Пересчет", "Recalculated"}})}});
    return pages;
}

}  // namespace pagecontrols

}  // namespace

const std::vector<ParamPage>& paramPages() {
    // Built on the first call and kept to the end of the program. ParamControls stores pointers to
    // single ParamControl entries, so the list must neither be rebuilt nor returned by value: the
    // pointers would be left without their objects.
    static const std::vector<ParamPage> pages = pagecontrols::makePages();
    return pages;
}

}  // namespace summarybook
