/*
 * Builds the data of the window's parameter pages and of four tables that go with them, and runs
 * no window logic itself. Small helpers make the runs of controls that recur on several pages,
 * join splices them between a page's own controls, and makePages lists the finished pages. The
 * tables tie controls together by name alone, so a control renamed in makePages must be renamed in
 * each table that holds it, and the compiler notices no mismatch. Each of the five public
 * functions builds its data on its first call and returns the same constant object from then on;
 * none depends on another having been called.
 */
#include "OutletPages.h"

namespace outletbook {

namespace {

using C = framework::Caption;
using framework::ParamControl;
using framework::ParamPage;

// These captions are shared so that a box meaning the same thing reads the same on each page that
// uses it: this one serves pages 0, 2, 13 and 23. Changing a text here changes it on all its
// pages; a page that needs other words takes a literal in makePages instead, as page 4 does for
// its card owners.
const C kServiceTotal{"Отображать общий итог по услугам", "Grand total by service shown"};
const C kGoodsTrn{"Учитывать товарные транзакции", "Goods transactions counted"};
// Used on ten pages under ten different control names. The names are no guide to the meaning: on
// page 27 the box with this caption is chkShowPrice.
const C kTermPrice{"По ценам терминала", "At the terminal's prices"};
const C kPosAddress{"Отображать адрес ТО", "The point of sale's address shown"};
// Heading of the client group in clientChoices and of the hand-written one on page 5. Pages 29 and
// 30 pass a literal with wider padding, so their headings do not follow a change here.
const C kClientChoice{" Выбор клиентов ", " Clients "};
const C kOtherClients{"Учитывать клиентов других эмитентов", "Other issuers' clients counted"};
const C kOwnClients{"Учитывать своих клиентов", "Own clients counted"};
// On pages 0, 4 and 8. The digit at the end of a control name is not the page number: page 4 has
// chkSepareteReport5.
const C kSeparate{"Разделять (группы) ТО по отчетам", "A report per point of sale (group)"};
const C kSplitFp{"Разбивать транзакции по ФЦ", "Transactions split by fixed price"};
const C kDiscountFp{"По ФЦ скидкой считать разницу между ценами клиента и ТО",
                    "For fixed prices the discount is the client's price less the point's"};
const C kIssuerGroup{"Группа эмитентов", "Issuer group"};
const C kIssuerDetails{"Детализация по эмитентам", "Detailed by issuer"};
const C kPosCurrency{"Отображать данные по валюте ТО", "In the point of sale's currency"};
const C kChoose{"Выбрать", "Choose"};
// The position in the list is what tells the options apart: 0 is all, 1 is choose. Nine controls
// share this list, and each has a row in either issuerGroupPanels or listChoices, so an option
// added or moved here changes all nine at once. A control that needs a third option, such as
// rgAgentClients on page 29, lists its own.
const std::vector<C> kAllOrChoose{{"Все", "All"}, {"Выбрать", "Choose"}};
// The options of shifts, which follows them with one picker for cards and one for clients, in the
// same order.
const std::vector<C> kShiftChoices{{"Все", "All"}, {"Карты", "Cards"}, {"Клиенты", "Clients"}};
const C kCards{"Карты", "Cards"};
const C kClients{"Клиенты", "Clients"};
// Heads a choice on pages 4, 21 and 25, but a group box on pages 29 and 30, where the services are
// picked without an "all" option before them.
const C kServices{"Учитывать услуги", "Services counted"};
const C kCardHolders{"Показывать держателей карт", "Card holders shown"};
const C kNoParams{"Параметры для данного отчета не предусмотрены", "The report has no parameters"};
// For a control whose meaning is given by its neighbour: a picker inside a titled group or under a
// titled choice. On page 8 it is the other way round, and the group goes without a title because
// the first box inside it carries the text.
const C kEmpty{"", ""};

// Makes the client group of pages 0, 1, 2, 4, 13, 18 and 28. The arguments come as box, panel,
// other, own, while a ClientPair row reads own, other, panel. All are plain strings, so swapped
// names compile and the two boxes silently trade their captions. Each use needs its row in
// clientPairs. Page 5 writes its group by hand because it has no picker, and page 30 because its
// picker hangs on a three-way choice.
std::vector<ParamControl> clientChoices(const char* box, const char* panel, const char* other,
                                        const char* own) {
    using framework::param::check, framework::param::end, framework::param::group,
        framework::param::picker;
    // Both boxes pass true, and the panel is accordingly absent from disabledAtDesign: the own
    // clients' box enables it, so box and panel start in agreement. The closing end() is part of
    // the run; without it the controls that follow on the page would fall into this group.
    return {group(box, kClientChoice), picker(panel, kEmpty, kPickClients),
            check(other, kOtherClients, true), check(own, kOwnClients, true), end()};
}

// Makes the issuer group of pages 0, 1 and 4: four controls, with the picker for a single group
// under an all-or-choose choice. A new use needs two more entries, the pair in issuerGroupPanels
// and the panel's name in disabledAtDesign. Page 29 spells out the same four controls because its
// heading is padded differently.
std::vector<ParamControl> issuerGroupChoice(const char* box, const char* choice,
                                            const char* panel) {
    using framework::param::end, framework::param::group, framework::param::picker;
    // The call is written with its full namespace because the parameter named choice hides the
    // function of that name, and a using-declaration for it would clash with the parameter.
    return {group(box, kIssuerGroup), framework::param::choice(choice, kEmpty, kAllOrChoose),
            picker(panel, kEmpty, kPickIssuerGroup), end()};
}

// Makes the three controls that open pages 3, 19 and 20. Unlike the two helpers above it opens no
// group, so there is no end() and the page's next control simply follows. Both pickers are in
// disabledAtDesign on all three pages, which suits a choice whose first option is "all". Neither
// listChoices nor issuerGroupPanels has a row for them, as those tables hold one panel per choice
// and this choice has two.
std::vector<ParamControl> shifts(const char* choice, const char* cards, const char* clients) {
    using framework::param::picker;
    // Full namespace again, since the parameter choice hides the function. The pickers have
    // captions of their own here, because the choice above them covers both.
    return {framework::param::choice(choice, kChoose, kShiftChoices),
            picker(cards, kCards, kPickCards), picker(clients, kClients, kPickClients)};
}

// Flattens the parts of a page into one list. It is needed because a braced list of controls
// cannot take in a helper's vector directly. Page 13, for example, passes a list of one box, the
// five controls of clientChoices and a list of one more box, and gets seven controls. A page made
// of one run alone, such as 18 or 28, needs no join.
std::vector<ParamControl> join(std::vector<std::vector<ParamControl>> parts) {
    std::vector<ParamControl> all;
    // Appends in the order given, which must be kept: a group and its end() are only markers in
    // the flat list, so what stands between them is what belongs to the group. An empty part adds
    // nothing.
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Runs once, from paramPages. The braced lists copy the controls as they nest, a cost that is paid
// only on that one call.
std::vector<ParamPage> makePages() {
    // Here rather than in the namespace, which the next sources of a unity batch share.
    using framework::param::check, framework::param::choice, framework::param::combo,
        framework::param::date, framework::param::decimal, framework::param::end,
        framework::param::group, framework::param::label, framework::param::number,
        framework::param::picker, framework::param::text;
    // Each entry is the page number, a member left empty on every page, and the controls in order.
    // Look a page up by its number, not by its position: the numbers go from 21 to 23, so page 23
    // stands at index 22 and page 30 at index 29. Groups do not nest, and each is closed on its
    // own page. The tables below name controls without their page, so a name used there must be
    // unique over all the pages; hence endings such as panSelClient, panSelClient2 and
    // panSelClient28.
    return {
        {0,
         {},
         join({{check("CheckBox1", kServiceTotal), check("CheckBoxGoodTrn", kGoodsTrn),
                check("CheckBoxSORT_TYPE_CLIENT",
                      {"Группировать по типу клиента", "Grouped by client type"}),
                check("CheckBoxPriceTerm", kTermPrice), check("chbSRVShowPOSAddress", kPosAddress)},
               clientChoices("grpClients2", "edpnlPosTurnoverClients", "chbAnotherEmitentClients",
                             "chbIncSelfClients"),
               {check("chkSepareteReport0", kSeparate), check("chkSeparateFixPrice1", kSplitFp),
                check("chkUseDiscontFP1", kDiscountFp)},
               issuerGroupChoice("grpIssuerGroup2", "rgGroupEmitent0", "edpanGroupEmitent"),
               {check("chkEmitentDetails", kIssuerDetails),
                check("chkShowPOSCurrency1", kPosCurrency)}})},
        {1,
         {},
         join({{check("CheckBoxPriceTotal", {"Подводить итог по ценам", "Totals by price"}),
                check("CheckBoxPriceTerm_2", kTermPrice),
                check("chbAmountSummary", {"Подводить итог по количеству", "Totals of quantity"}),
                check("chbPriceShowPOSAddress", kPosAddress),
                check("chkSeparateFixPrice2", kSplitFp), check("chkUseDiscontFP2", kDiscountFp)},
               clientChoices("grpClients3", "edpanClientSelect", "chkIncludeOtherClients",
                             "chkIncludeSelfClients"),
               issuerGroupChoice("grpIssuerGroup3", "rgGroupEmitent1", "edpanEmitentGroup"),
               {check("chkEmitentDetalization1", kIssuerDetails)}})},
        {2,
         {},
         join({{choice("boxSort", {"  Сортировать по  ", "  Sorted by  "},
                       {{"Услуге", "Service"}, {"Клиенту", "Client"}}),
                check("chkShowTrn", {"Показывать транзакции", "Transactions shown"}, true),
                check("CB_FE240", {"Выделить по \"FE240\"", "Set apart by \"FE240\""}),
                check("chbPriceGroup", {"Разбивать по ценам", "Split by price"})},
               clientChoices("grpClients4", "panSelClient", "chkAllowExtClients1",
                             "chkAllowIntClients1"),
               {check("chkShowVAT", {"Отображать НДС", "VAT shown"}),
                check("chkShowDetailPOS",
                      {"Отображать детализацию по терминалам", "Detailed by terminal"}),
                check("chkShowCardHolder", kCardHolders), check("chkShowSRVTotal", kServiceTotal),
                check("chkTurnoverByClientTermPrice", kTermPrice)}})},
        {3,
         {},
         join({shifts("RG1_Param_Workline", "EditPanel_CRD", "EditPanel_CLNT"),
               {check("CB_PriceTerminal", kTermPrice)}})},
        {4,
         {},
         join({{check("CheckBoxPriceTerm_3", kTermPrice),
                check("chbSERVShowPOSAddress", kPosAddress), check("chkSepareteReport5", kSeparate),
                check("chkUseZQKTrn", kGoodsTrn),
                group("grpQuantityRange", {"Диапазон количества услуги", "The service's quantity"}),
                decimal("nedBegin", {"от", "from"}, 1000000000, 4),
                decimal("nedEnd", {"до", "to"}, 1000000000, 4, 100000), end(),
                check("chkShowClnCrd", {"Показывать владельцев карт", "Card owners shown"}),
                choice("rgServiseTrn", kServices, kAllOrChoose),
                picker("edpnlSrvTrnList", kEmpty, kPickServices),
                check("chkDetailOnPOS", {"Детализация по ТО", "Detailed by point of sale"})},
               clientChoices("grpClients5", "edpanClientSelectionSrv", "chkIncludeOtherClientsSrv",
                             "chkIncludeSelfClientsSrv"),
               issuerGroupChoice("grpIssuerGroup4", "rgGroupEmitent4", "edpanEmitentGroupSrv"),
               {check("chkEmitentDetalizationSrv", kIssuerDetails),
                check("chkServiceTotal", {"Подводить итог по услугам", "Totals by service"}),
                check("chkShowPOSCurrency2", kPosCurrency)}})},
        {5,
         {},
         {choice("RadioGroupCalc", {"  Расчет  ", "  Calculation  "},
                 {{"Все", "All"}, {"Прямой", "Direct"}, {"Пересчет", "Recounted"}}),
          group("grpClientsCalc", kClientChoice), check("chkUseOtherClients", kOtherClients, true),
          check("chkUseOwnClients", kOwnClients, true), end()}},
        {6, {}, {label("lblNoParams6", kNoParams)}},
        {7,
         {},
         {group("grpTrnKinds", {"  Учитывать  ", "  Counted  "}),
          check("chTrn15", {"Пополнение карты на терминале", "Card top-up at the terminal"}, true),
          check("chTrn18", {"Списание с карты на терминале", "Card write-off at the terminal"},
                true),
          check("chTrn17", {"Пополнение счета на терминале", "Account top-up at the terminal"}),
          check("chTrn19", {"Списание со счета на терминале", "Account write-off at the terminal"}),
          end(),
          choice("rgOrdersCREDIT", {"  Сортировать по  ", "  Sorted by  "},
                 {{"Дате и карте", "Date and card"},
                  {"Карте и дате", "Card and date"},
                  {"Операции, дате и карте", "Operation, date and card"},
                  {"Операции, карте и дате", "Operation, card and date"},
                  {"Карте, операции и дате", "Card, operation and date"},
                  {"Дате, операции и карте", "Date, operation and card"}}),
          check("chbEmission", {"Показывать номер карты оператора и остаток эмиссии на ней",
                                "The operator card's number and its emission remainder shown"}),
          choice("rgServCard",
                 {"  Учитывать обслуживания карт  ", "  Servicing of cards counted  "},
                 {{"Все", "All"}, {"Своего филиала", "Of the own branch"}})}},
        {8,
         {},
         {check("CheckBoxShowSumprice", {"Показывать стоимость", "Cost shown"}),
          check("chkSepareteReports", kSeparate), group("grpClientGroupTotals", kEmpty),
          // The second letter "с" of "расcчитать" is a Latin c, as the original text has it.
          check("chkShowGroup", {"Отдельно расcчитать итог по группам клиентов:",
                                 "Totals of client groups apart:"}),
          picker("edpGroupFirm", {"Группа фирм", "Group of firms"}, kPickFirmGroup),
          picker("edpGroupPerson", {"Группа ЧЛ", "Group of private persons"}, kPickPersonGroup),
          end(),
          check("chkSplitBalance",
                {"Подводить итоги по типам клиентов", "Totals by client type"})}},
        {9,
         {},
         {choice("rgOrdersOPER", {"  Сортировать по  ", "  Sorted by  "},
                 {{"Дате и карте клиента", "Date and client card"},
                  {"Карте клиента и дате", "Client card and date"}})}},
        {10, {}, {check("chbCardHolder", kCardHolders), check("chkUseZQKTrn2", kGoodsTrn)}},
        {11,
         {},
         {date("dtsTariffOfTerminal", {"Дата:", "Date:"}, "dd.MM.yyyy HH:mm:ss"),
          check("chkDateBeginPrice",
                {"Отображать дату начала действия цены", "The price's start date shown"})}},
        {12,
         {},
         {choice("RadioGroupEmit", {"Эмитенты", "Issuers"}, kAllOrChoose),
          picker("EditPanelEmit", kEmpty, kPickIssuers), check("chkUseZQKTrn3", kGoodsTrn)}},
        {13,
         {},
         join({{check("chbShowSRVTotals", kServiceTotal)},
               clientChoices("grpClients6", "edClientSelect", "chkAllowExtClients3",
                             "chkAllowIntClients3"),
               {check("chbServiceEmitentPOSRepShowPosAddress", kPosAddress)}})},
        {14,
         {},
         {check("chbIncTarif", {"Показывать входящий тариф", "Incoming tariff shown"}),
          check("chkTrmService", {"Отображать только те услуги, которые сейчас закреплены за "
                                  "терминалами",
                                  "Only the services the terminals hold now"})}},
        {15,
         {},
         {check("chbOnlyTotal", {"Показывать только итог", "Totals only"}),
          group("grpReviseFirm", {"  Фирма для сверки  ", "  Firm of the reconciliation  "}),
          text("edDirector", {"Директор", "Director"}, 100),
          text("edMainAcc", {"Гл. бухгалтер", "Chief accountant"}, 100),
          text("edFirmReviseName", {"Название", "Name"}, 100), end(),
          check("chbNeedAmountTotals", {"Подводить итог по количеству", "Totals of quantity"}),
          check("chkShowTRNCount", {"Отображать количество транзакций", "Transaction count shown"}),
          check("chkPriceTerm", kTermPrice)}},
        {16,
         {},
         {check("chbSchemaTRNDetail",
                {"Детализация по схемам обслуживания", "Detailed by service scheme"}),
          check("chkDivideOnCurrency",
                {"Разделять по валюте обслуживания", "Split by the currency of servicing"}),
          check("chkPriceSeparate", {"Разбивать по ценам", "Split by price"}),
          check("chkTermPrice", kTermPrice),
          check("chkOnlyAmount", {"Только количество", "Quantity only"}),
          check("chkFPTotals", {"С выделением по ФЦ", "Fixed prices set apart"})}},
        {17,
         {},
         {choice("rgrEmitents", {"  Эмитенты  ", "  Issuers  "}, kAllOrChoose),
          picker("edpnlEmitents", kEmpty, kPickIssuers),
          check("chkTerminalState",
                {"Учитывать терминалы не в работе", "Terminals not in work counted"}),
          check("chkOneTerminal",
                {"Блокировка хотя бы на одном терминале", "Locked on at least one terminal"}),
          check("chkTermDetalized", {"Детализация по терминалам", "Detailed by terminal"})}},
        {18,
         {},
         clientChoices("grpClients7", "panSelClient2", "chkAllowExtClients2",
                       "chkAllowIntClients2")},
        {19,
         {},
         join({shifts("RG2_Param_Workline", "EditPanel_CRDPrice", "EditPanel_CLNTprice"),
               {check("CB_PriceTerminalForPrices", kTermPrice)}})},
        {20,
         {},
         join({shifts("RG3_Param_Workline", "EditPanel_CRDDaily", "EditPanel_CLNTDaily"),
               {choice("rgrpWichSales", {"Реализация", "Sales"},
                       {{"По количеству", "By quantity"}, {"По стоимости", "By cost"}}),
                check("chkDivideTerm", {"Разбивать по терминалам", "Split by terminal"})}})},
        {21,
         {},
         {group("grpAgentFee", {" Вознаграждение (агентское) ", " Agent's fee "}),
          decimal("EdAgentPercent", {"Размер", "Size"}, 100, 2),
          check("chWithoutDiscont", {" без учета компенсаций", " without compensations"}), end(),
          choice("rgCheckService", kServices, kAllOrChoose),
          picker("edpnlSrvList", kEmpty, kPickServices)}},
        {23,
         {},
         {check("chkShowTotalSum", kServiceTotal),
          choice("rgSortingBlock", {"Сортировка по", "Sorted by"},
                 {{"карте и услуге", "card and service"}, {"услуге и карте", "service and card"}}),
          check("chkDetailByPOS", {"Отображать детализацию по ТО", "Detailed by point of sale"})}},
        {24,
         {},
         {picker("edpClientGroupFull", {"Группы клиентов", "Client groups"}, kPickClientGroups)}},
        {25,
         {},
         {group("grpCardChoice", {" Показатели выбора карт ", " Cards chosen by "}),
          combo("cbbComBoxTypeInterval6", {"В заданном временном интервале", "Within the interval"},
                // In the order of the interval codes the dispatch hands the report.
                {{"Весь период", "The whole period"},
                 {"Год", "Year"},
                 {"Месяц", "Month"},
                 {"День", "Day"},
                 {"Час", "Hour"},
                 {"10 минут", "Ten minutes"},
                 {"Минута", "Minute"},
                 {"Смена", "Shift"}},
                3),
          check("chkTrnCount6", {"Кол-во обслуживаний", "Servicings"}),
          number("sedtTrnCount6", {"От", "From"}, 999999999, 2),
          check("chkAfterSumprice6", {"Стоимость со скидкой", "Cost after discount"}),
          decimal("edtAfterSumPrice6", {"От", "From"}, 1000000000, 2),
          check("chkAmount6", {"Кол-во услуги", "Quantity of the service"}),
          decimal("edtAmount6", {"От", "From"}, 1000000000, 3), end(),
          choice("rgrOrdBy6", {" Сортировать ", " Sorted "},
                 {{"по гр. номеру карты", "by the card's number"}, {"по дате", "by date"}}),
          choice("rgServices", kServices, kAllOrChoose),
          picker("edpanServicesCardTrn", kEmpty, kPickServices),
          check("chkShowOnlyDebet", {"Показывать только обслуживания", "Servicings only"})}},
        {26,
         {},
         {choice("rgSelectEmt", kChoose,
                 {{"Эмитенты", "Issuers"}, {"Группы эмитентов", "Issuer groups"}}),
          picker("edpEmitent", {"Эмитенты", "Issuers"}, kPickIssuers),
          picker("edpGroupEmitent", {"Группы эмитентов", "Issuer groups"}, kPickIssuerGroups),
          check("chkPriceBreakdown", {"Разбивать по ценам", "Split by price"}),
          check("chkPriceTerminal", kTermPrice), check("chkEmitShowPosAddress", kPosAddress)}},
        {27,
         {},
         {picker("edpClient", {"Клиенты", "Clients"}, kPickClients),
          check("chkShowPrice", kTermPrice),
          check("chbTurOvByPriceTerShftAlnEmClns", kOtherClients)}},
        {28,
         {},
         clientChoices("grpClients8", "panSelClient28", "chkAllowExtClients28",
                       "chkAllowIntClients28")},
        {29,
         {},
         {group("grpAgentServices", kServices),
          picker("edpanAgentRepServices", kEmpty, kPickServices), end(),
          group("grpAgentClients", {"  Клиенты  ", "  Clients  "}),
          choice("rgAgentClients", kEmpty,
                 {{"Все", "All"}, {"Выбрать", "Choose"}, {"Группы", "Groups"}}),
          picker("edpanClients", kEmpty, kPickClients),
          picker("edpanClientsGroups", kEmpty, kPickAgentClientGroups),
          check("chkIncludeOtherClient", {"Включить чужих клиентов", "Other clients included"},
                true),
          end(), group("grpAgentEmit", {"  Группа эмитентов  ", "  Issuer group  "}),
          choice("rgAgentEmit", kEmpty, kAllOrChoose),
          picker("edpanAgentEmit", kEmpty, kPickIssuerGroup), end(),
          check("chkSingleGroup_1",
                {"Для каждой группы ТО отдельный отчет", "A report per point-of-sale group"}),
          decimal("nedEditPercent", {"Процент агентского вознаграждения", "The agent's percent"},
                  100, 2),
          date("dtpAgentDate", {"Дата формирования:", "Made on:"}),
          check("chkGenerateStatementOfContract",
                {"Сформировать \"акт по договору\" на группу ТО",
                 "An \"act of the contract\" per point-of-sale group"}),
          check("chkAgentUseBasePrice", {"Агентское вознаграждение рассчитывать по базовой цене",
                                         "The agent's fee at the base price"})}},
        {30,
         {},
         {group("grpAgent6Services", kServices), picker("edtServiceA6", kEmpty, kPickServices),
          end(), group("grpAgent6Clients", {"  Клиенты  ", "  Clients  "}),
          choice("rgClientA6", kEmpty,
                 {{"Все", "All"}, {"Выбрать", "Choose"}, {"Группы", "Groups"}}),
          picker("edtClientSelectA6", kEmpty, kPickClients),
          picker("edtClientGrA6", kEmpty, kPickAgentClientGroups), end(),
          check("chkOtherClientA6", kOtherClients), check("chkAgent6Self", kOwnClients, true)}},
    };
}

}  // namespace

// The reference stays valid until the program ends, so callers may keep it or pointers into it.
const std::vector<framework::ParamPage>& paramPages() {
    // Built on the first call, and only once even if threads race for it. The build reads the
    // captions and option lists at the top, and the two vectors among them are filled at run time
    // during start-up. So this must not be called from the initialiser of a global in another
    // source file, which may run before they exist.
    static const std::vector<framework::ParamPage> pages = makePages();
    return pages;
}

// Twenty-eight names, and not just pickers: chbPriceGroup, chkFPTotals and chkDetailByPOS are
// check boxes, and the last three are the number fields of page 25, each of which follows its own
// check box there. The client panels named in clientPairs are left out on purpose, because their
// own clients' boxes start with true.
const std::vector<std::string>& disabledAtDesign() {
    // Nine of these are the panels of issuerGroupPanels and listChoices; the other nineteen, such
    // as the six shift pickers, have no row in any table here. On page 26 only edpGroupEmitent is
    // listed and edpEmitent is not, which matches a choice whose first option is the issuers.
    static const std::vector<std::string> names = {
        "edpanGroupEmitent",  "edpanEmitentGroup",    "EditPanel_CRD",        "EditPanel_CLNT",
        "edpnlSrvTrnList",    "edpanEmitentGroupSrv", "chbPriceGroup",        "edpGroupFirm",
        "edpGroupPerson",     "EditPanelEmit",        "chkFPTotals",          "edpnlEmitents",
        "EditPanel_CRDPrice", "EditPanel_CLNTprice",  "EditPanel_CRDDaily",   "EditPanel_CLNTDaily",
        "edpnlSrvList",       "chkDetailByPOS",       "edpanServicesCardTrn", "edpGroupEmitent",
        "edpanClients",       "edpanClientsGroups",   "edpanAgentEmit",       "edtClientSelectA6",
        "edtClientGrA6",      "sedtTrnCount6",        "edtAfterSumPrice6",    "edtAmount6"};
    return names;
}

// One row for each page that has both boxes: seven from clientChoices, plus pages 5 and 30. Pages
// 27 and 29 have a box for other issuers' clients but none for own clients, so they have no row.
const std::vector<ClientPair>& clientPairs() {
    // The order is own, other, panel, the reverse of the last three arguments of clientChoices.
    // Page 30 leaves the panel empty although it has a client picker, since that picker goes with
    // the choice rgClientA6 and not with the own clients' box.
    static const std::vector<ClientPair> pairs = {
        {"chbIncSelfClients", "chbAnotherEmitentClients", "edpnlPosTurnoverClients"},
        {"chkIncludeSelfClients", "chkIncludeOtherClients", "edpanClientSelect"},
        {"chkAllowIntClients1", "chkAllowExtClients1", "panSelClient"},
        {"chkIncludeSelfClientsSrv", "chkIncludeOtherClientsSrv", "edpanClientSelectionSrv"},
        {"chkUseOwnClients", "chkUseOtherClients", ""},
        {"chkAllowIntClients3", "chkAllowExtClients3", "edClientSelect"},
        {"chkAllowIntClients2", "chkAllowExtClients2", "panSelClient2"},
        {"chkAllowIntClients28", "chkAllowExtClients28", "panSelClient28"},
        {"chkAgent6Self", "chkOtherClientA6", ""}};
    return pairs;
}

// Kept apart from listChoices because these panels pick one issuer group, held in a window field,
// whereas those pick a list. All four panels use kPickIssuerGroup.
const std::vector<IssuerGroupPanel>& issuerGroupPanels() {
    // The first three rows match the issuerGroupChoice calls of pages 0, 1 and 4; the last is the
    // hand-written group of page 29. Each panel is also in disabledAtDesign.
    static const std::vector<IssuerGroupPanel> panels = {
        {"rgGroupEmitent0", "edpanGroupEmitent"},
        {"rgGroupEmitent1", "edpanEmitentGroup"},
        {"rgGroupEmitent4", "edpanEmitentGroupSrv"},
        {"rgAgentEmit", "edpanAgentEmit"}};
    return panels;
}

// Holds the choices built on kAllOrChoose whose panel picks a list: issuers on pages 12 and 17,
// services on pages 4, 21 and 25. Choices with three options, such as rgAgentClients and
// rgClientA6, do not fit a row of one choice and one panel and are left out.
const std::vector<ListChoice>& listChoices() {
    // Each panel here must also be in disabledAtDesign, so that it starts disabled under the first
    // option, "all".
    static const std::vector<ListChoice> choices = {{"RadioGroupEmit", "EditPanelEmit"},
                                                    {"rgrEmitents", "edpnlEmitents"},
                                                    {"rgServiseTrn", "edpnlSrvTrnList"},
                                                    {"rgCheckService", "edpnlSrvList"},
                                                    {"rgServices", "edpanServicesCardTrn"}};
    return choices;
}

}  // namespace outletbook
