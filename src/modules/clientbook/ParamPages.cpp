/*
 * Builds the table of option pages for the client reports: for each page number a caption in
 * Russian and English and a flat list of controls. The captions that several pages share are
 * constants, and two helpers make the option sets that two pages have in common under different
 * control names. One builder adds the pages in order of number, and the accessor at the end runs
 * it once and hands out the same table from then on. Controls are told apart by their names, so a
 * name is as much a part of the table as the caption.
 */
#include "ParamPages.h"

namespace clientbook {

namespace {

using C = framework::Caption;
using framework::ParamControl;
using framework::ParamPage;

// Shown by the pages that empty() makes, so that a report without options still has something on
// its page.
const C kNoParams{"Параметры для данного отчета не предусмотрены", "The report has no parameters"};
// Shared by pages 33, 41, 43, 51 and 63. The format is given at each place, since some of them
// take a time and others only the day.
const C kDate{"Дата:", "Date:"};
// Goes with the service pickers of pages 8, 24, 25 and 62, which do not all use the same list
// kind.
const C kServicesColon{"Услуги:", "Services:"};
// One wording for pages 1, 3, 21, 22 and 45; the control names differ from page to page.
const C kContract{"Выводить договор клиента", "The client's contract shown"};
// Used on pages 1, 21 and 22, each time for a check of another name.
const C kHolderHistory{"Учитывать историю держателей", "Holder history counted"};
// The plural wording, for pages 2, 10 and 35.
const C kAccountCorrect{"Учитывать изменения счета по корректировке",
                        "Account corrections counted"};
// Differs from kAccountCorrect only in the Russian text, which has the singular here; the English
// is the same. Pages 27 and 28 use it, so joining the two would change what those pages show.
const C kAccountCorrect2{"Учитывать изменение счета по корректировке",
                         "Account corrections counted"};
// For pages 1 and 9.
const C kServiceTotal{"Подводить общий итог по услугам", "Grand total by service"};
// The heading that goes with kDeadlines on pages 4 and 11.
const C kByDeadline{"По сроку", "By deadline"};
// An option is known by its place in the list, so a new one belongs at the end: put in front, it
// would shift the meaning of the others on both pages.
const std::vector<C> kDeadlines{
    {"Все", "All"}, {"Непросроченные", "Not overdue"}, {"Просроченные", "Overdue"}};
// The three kinds offered on pages 1, 9 and 21. Their order is shared as well, so a change here
// reaches all three reports.
const std::vector<C> kOnlineKinds{
    {"Все (online и offline)", "All (online and offline)"},
    {"Подтвержденные (online и offline)", "Confirmed (online and offline)"},
    {"Неподтвержденные (только online)", "Not confirmed (online only)"}};
// The heading over kOnlineKinds on the same three pages.
const C kOnline{"Выводить online транзакции", "Online transactions shown"};
// For pages 12, 13 and 64.
const C kNameForReport{"Фирмы - использовать \"Название для отчетов\"",
                       "Firms: the \"name for reports\" used"};

// The act of selling's options, on page 31 and (with their own names) page 59.
std::vector<ParamControl> actOfSelling(const char* empty, const char* bux, const char* round,
                                       const char* inn, const char* current, const char* mfo,
                                       const char* holder, const char* vat) {
    using framework::param::check;
    // The eight names are all plain text pointers, so two swapped arguments still compile and give
    // a check the wrong name. Their order in the parameter list is the order of the checks here.
    // Four of them start switched on: empty, round, current and mfo.
    return {
        check(empty, {"Выводить клиентов без транзакций", "Clients without transactions shown"},
              true),
        check(bux, {"Использовать бух. названия услуг", "Accounting names of services used"}),
        check(round, {"Округлять стоимостные значения до целых", "Money rounded to whole units"},
              true),
        check(inn, {"Выводить УНН как ИНН", "УНН shown as ИНН"}),
        check(current, {"Только с учетом текущих карт клиента", "The client's current cards only"},
              true),
        check(mfo, {"Выводить К/С как МФО", "К/С shown as МФО"}, true),
        check(holder, {"Отображать держателей карт", "Card holders shown"}),
        check(vat, {"Отображать НДС скидки", "The discount's VAT shown"})};
}

// The account turnover-2 options, on page 12 and (with their own names) page 13.
std::vector<ParamControl> accountTurnover2(const char* view, const char* onlyPostponed,
                                           const char* postponed, const char* correct,
                                           const char* purse, const char* returnAcc) {
    using framework::param::check, framework::param::choice, framework::param::end,
        framework::param::group;
    // The group gets the stand-by name "gb" and sits at index 1, right after the choice; both
    // callers rename it through that index. Putting a control before it would make them rename the
    // wrong one. The choice starts at index 2, top-ups and write-offs together.
    return {
        choice(view, {"  Показывать операции со счетом  ", "  Account operations shown  "},
               {{"Пополнение", "Top-ups"},
                {"Списание", "Write-offs"},
                {"Пополнение и списание", "Top-ups and write-offs"}},
               2),
        group("gb", {"  Учитывать  ", "  Counted  "}),
        check(onlyPostponed, {"Только отложенные пополнения", "Postponed top-ups only"}),
        check(postponed, {"Отложенные пополнения", "Postponed top-ups"}, true),
        check(correct, {"Изменение счета по корректировке", "Account corrections"}, true),
        check(purse, {"Изменение кошелька карты в ОЦ", "Card purse changes in the centre"}, true),
        check(returnAcc, {"Возврат на счет", "Returns to the account"}, true),
        end()};
}

// Makes the pages from 0 to 64 without a gap, so a page's index in the result equals its number; a
// page added out of order would end that. The control lists are flat: a group holds what follows
// it up to its end(), and no group lies inside another. A true after a check's caption means that
// it starts switched on.
std::vector<ParamPage> makePages() {
    // Here rather than in the namespace, which the next sources of a unity batch share.
    using framework::param::button, framework::param::check, framework::param::choice,
        framework::param::combo, framework::param::date, framework::param::decimal,
        framework::param::end, framework::param::group, framework::param::label,
        framework::param::memo, framework::param::number, framework::param::picker,
        framework::param::text;
    std::vector<ParamPage> pages;
    // Takes caption and controls by value and moves them on, so a caller that has built a list in
    // a variable can hand it over without a copy.
    auto add = [&](int number, C caption, std::vector<ParamControl> controls) {
        pages.push_back({number, std::move(caption), std::move(controls)});
    };
    // A page with the one label and no options. The caption may be left out, as on pages 38, 50,
    // 56 and 60.
    auto empty = [&](int number, C caption = {}) {
        add(number, std::move(caption), {label("lblNoParams", kNoParams)});
    };

    // The page has no caption of its own. The closing 1 counts from 0, so sorting starts with the
    // withdrawal date and not with the printed number.
    add(0, {},
        {choice("RG_CrdOrderBy_1", {"Сортировать по:", "Sorted by:"},
                {{"Графическому номеру", "Printed number"}, {"Дате изъятия", "Withdrawal date"}},
                1)});
    // The longest list of options. The group without a caption ties the card picker to the check
    // that asks for chosen cards, a pattern that page 54 repeats. Transactions, zero discounts and
    // the hiding of zero balances start switched on, and servicing is counted at all points of
    // sale, index 2 of three.
    add(1, {"Оборот по картам ", "Card turnover "},
        {check("CB_ClientItog", {"Подводить итог по клиентам", "Client totals"}),
         group("GroupBox2", {}),
         check("CB_SelCards", {"По картам", "By cards"}),
         picker("EditPanelCards", {"Графические номера:", "Printed numbers:"}, kCards),
         end(),
         check("CB_Detail", {"Показывать транзакции", "Transactions shown"}, true),
         check("CB_CardsNotTrn",
               {"Учет карт без транзакций", "Cards without transactions counted"}),
         choice("RG_TypeTrnDate", {"Учитывать транзакции ", "Transactions counted "},
                {{"По дате обслуживания", "By servicing date"},
                 {"По дате обработки в БД", "By processing date"}}),
         check("CB_ClientNewPage", {"Клиент с новой страницы", "Each client on a new page"}),
         check("CB_CashSRVItog", {"Итог по услугам кошелька", "Totals by purse service"}),
         check("CheckBoxOnlyAmount", {"Только количество", "Quantity only"}),
         check("CheckBoxZeroDiscount", {"Показывать нулевые скидки", "Zero discounts shown"}, true),
         check("CB_CashSort", {"Сортировка по названию кошелька", "Sorted by purse name"}),
         check("chbPOSADDRESS", {"Отображать адрес ТО", "Point-of-sale address shown"}),
         check("chbServiceSummary", kServiceTotal),
         check("chkSeparateFixPrice",
               {"Разбивать транзакции по ФЦ", "Transactions split by fixed price"}),
         check("chkEXLAmountCardBalanceCONTRACT", kContract),
         check("chkUseHistoryHolder", kHolderHistory),
         check("chkUseZQKTrn", {"Учитывать товарные транзакции", "Goods transactions counted"}),
         choice("rgTypePOS", {"Учитывать обслуживания на ТО", "Servicing counted at"},
                {{"Своих", "Own points of sale"},
                 {"Чужих", "Foreign points of sale"},
                 {"Всех", "All"}},
                2),
         check("chkGroupByHolder", {"Группировать по держателям карт", "Grouped by card holder"}),
         choice("rgAmountCardBalanceClientSort", {"Сортировка клиентов", "Clients sorted"},
                {{"По номеру", "By number"}, {"По названию", "By name"}}),
         check("chkCalcVQZDiscont",
               {"Разницу цен для VQZ считать скидкой", "VQZ price difference as discount"}),
         check("chkShowPOSPrise", {"Отображать цену ТО", "Point-of-sale price shown"}),
         check("chkShowPercentComp",
               {"Отображать компенсацию в процентах", "Compensation in percent"}),
         check("chkShowSigners", {"Подписи сторон", "Signatures of the parties"}),
         check("chkHideNullsBalance", {"Не показывать нулевые остатки", "Zero balances hidden"},
               true),
         choice("rgOnlineTrnType3", kOnline, kOnlineKinds)});
    // The group picks which kinds of account change appear, all three at first. The two checks
    // after end() stand outside it and are off.
    add(2, {"Оборот по счету клиента", "Turnover of the client's account"},
        {group("GroupBox7", {"Показывать", "Shown"}),
         check("CB_Add", {"Пополнение", "Top-ups"}, true),
         check("CB_Disc", {"Списание", "Write-offs"}, true),
         check("CB_Comp", {"Компенсации ОЦ,ПЦ", "Compensations"}, true), end(),
         check("chkWithAccountCorrect", kAccountCorrect),
         check("chbGetPaymentName", {"Учитывать названия видов изменения счетов",
                                     "Names of account change kinds used"})});
    // The services are picked with kServicesAllText, as on page 8, and not with the kServices of
    // the later pages. The picker and the client totals share a group, while the contract check
    // stands alone.
    add(3, {"Кошельки карт клиентов", "Purses of clients' cards"},
        {check("chbNeedForState", {"Отображать состояния карт", "Card states shown"}),
         check("chkShowLimit", {"Отображать лимит", "Limit shown"}, true),
         group("grbService", {"Выбор услуг", "Services"}),
         picker("edpSrvCrd", {"Услуги", "Services"}, kServicesAllText),
         check("chkShowTotalsCln", {"Подводить итог по клиентам", "Client totals"}), end(),
         check("chkShowContract1", kContract)});
    // Two groups filter by kind and by state, and everything in them starts switched on, so an
    // untouched page leaves out neither a kind nor a state. The deadline is a separate choice.
    add(4, {"Отложенные изменения", "Postponed changes"},
        {group("GroupBox48", {"Тип ОИ", "Kind"}),
         check("cbOPType", {"Отложенные пополнения", "Postponed top-ups"}, true),
         check("cbOSType", {"Отложенные списания", "Postponed write-offs"}, true), end(),
         group("GroupBox47", {"Статус ОИ", "State"}),
         check("chboxGenerateST", {"Сформированные", "Generated"}, true),
         check("chboxSendST", {"Отправленные", "Sent"}, true),
         check("chboxRealizedST", {"Реализованные", "Realised"}, true),
         check("chboxReturnedST", {"Возвращенные", "Returned"}, true), end(),
         choice("rgrpDeadline", kByDeadline, kDeadlines)});
    // Has the same caption as page 3 but no options, so the caption alone does not identify a
    // page.
    empty(5, {"Кошельки карт клиентов", "Purses of clients' cards"});
    // The first fourteen checks each stand for one item of client data. The last one is of another
    // sort: it drops the items that are empty. All of them start switched on. The abbreviations
    // ИНН and КПП stay in Russian letters in the English captions too.
    add(6, {"Данные по клиенту", "Client data"},
        {check("chkClientFullName", {"Название для отчета", "Name for reports"}, true),
         check("chkClientContract", {"Договор", "Contract"}, true),
         check("chkClientINN", {"ИНН", "ИНН"}, true), check("chkClientKPP", {"КПП", "КПП"}, true),
         check("chkClientAddress", {"Адрес", "Address"}, true),
         check("chkClientPhone", {"Телефон", "Phone"}, true),
         check("chkClientFax", {"Факс", "Fax"}, true),
         check("chkClientMail", {"e-mail", "e-mail"}, true),
         check("chkClientFace", {"Контактное лицо", "Contact person"}, true),
         check("chkClientBank", {"Банк", "Bank"}, true),
         check("chkClientComent", {"Примечание", "Comment"}, true),
         check("chkClientManager", {"Менеджер", "Manager"}, true),
         check("chkClientFactAddress", {"Фактический адрес", "Actual address"}, true),
         check("chkClientCard", {"Карта", "Card"}, true),
         check("chkNotEmpty", {"Не выводить пустые данные", "Empty data left out"}, true)});
    // Nothing is switched on at first, so top-ups, the closing rest and the history of cards come
    // in only on request.
    add(7,
        {"Кошельки карт клиентов с расходованием за период",
         "Purses of clients' cards with spending in the period"},
        {check("chkCardExpense_WrittenOn", {"Включая пополнения", "Top-ups included"}),
         check("chkOutRestAccounFirstServ", {"Исходящий остаток счета первой услуги",
                                             "Closing rest of the first service's account"}),
         check("chkConsiderHistoryCard",
               {"Учитывать историю карт и кошельков", "History of cards and purses counted"})});
    // Two checks deal with thresholds: one shows the thresholds themselves, the other the contacts
    // together with the excesses.
    add(8, {"Остатки на счетах", "Account remainders"},
        {picker("edpnlBalanceOfAccountSRV", kServicesColon, kServicesAllText),
         check("chkShowInfoThreshold", {"Показывать информационный и сигнальный пороги",
                                        "Information and signal thresholds shown"}),
         check("chkBalanceOfAccountRemainsNotNull",
               {"Не показывать нулевые остатки", "Zero remainders hidden"}),
         check("chkShowContactInfo",
               {"Отображать контактную информацию и информацию о превышении порогов",
                "Contacts and threshold excesses shown"})});
    // The grand total has the caption of page 1's check but a name ending in 9, which keeps the
    // two controls apart. The online choice likewise ends in 2 here, in 3 on page 1 and in 1 on
    // page 21.
    add(9, {},
        {check("CheckBoxNoService", {"Не показывать обслуживания", "Servicing hidden"}),
         check("chbServiceSummary9", kServiceTotal),
         check("chbShowImportID", {"Выводить ID импорта клиента", "The client's import id shown"}),
         choice("RadioGroupClient", {"Сортировать по:", "Sorted by:"},
                {{"Дате обслуживания", "Servicing date"}, {"Услугам", "Service"}}),
         choice("rgOnlineTrnType2", kOnline, kOnlineKinds)});
    // The detail by time starts switched on, the account corrections off.
    add(10,
        {"Оборот по счетам клиента за период", "Turnover of the client's accounts in the period"},
        {check("CheckBoxDetail", {"Детализация по времени", "Detail by time"}, true),
         check("chkWithAccountCorrectTA", kAccountCorrect)});
    // Much like page 4, but without a choice of kind, and the fourth state is "Deleted" where page
    // 4 has "Returned". The names carry OIL, so the two sets do not clash.
    add(11, {"ОИЛ клиентов", "Clients' postponed operations"},
        {choice("rgOIL", kByDeadline, kDeadlines), group("GroupBox61", {"Статус ОИЛ", "State"}),
         check("chkOILGenerateST", {"Сформированные", "Generated"}, true),
         check("chkOILSendST", {"Отправленные", "Sent"}, true),
         check("chkOILRealizedST", {"Реализованные", "Realised"}, true),
         check("chkOILReturnedST", {"Удаленные", "Deleted"}, true), end()});
    {
        // Page 12: the shared turnover options with this page's names, extended below before they
        // are handed over.
        std::vector<ParamControl> c = accountTurnover2(
            "rgViewAccClnBlns2", "chAccClnBlns2OnlyPostponed", "chAccClnBlns2Postponed",
            "chAccClnBlns2Correct", "chAccClnBlns2Purse", "chkReturnAcc");
        // Index 1 is the group that the helper leaves under a common name.
        c[1].name = "gbTrnAccClnBlns2";
        // Added after the group's end(), so it lies outside the frame. Only page 12 offers this
        // order; the totals on page 13 do not.
        c.push_back(choice("rgSortAccClnBlns2", {"  Сортировать по  ", "  Sorted by  "},
                           {{"Дате", "Date"}, {"Клиенту", "Client"}}));
        // The firm's name for reports starts switched off, here and on page 13.
        c.push_back(check("chkUseNameForReport", kNameForReport));
        // The list is moved out, so c must not be used after this line.
        add(12, {"Оборот по счетам клиентов-2", "Turnover of clients' accounts-2"}, std::move(c));
    }
    {
        // Page 13: the same options once more, with Sum in the control names so that none of them
        // repeats one of page 12.
        std::vector<ParamControl> c = accountTurnover2(
            "rgViewAccClnSumBlns2", "chAccClnSumBlns2OnlyPostponed", "chAccClnSumBlns2Postponed",
            "chAccClnSumBlns2Correct", "chAccClnSumBlns2Purse", "chAccClnSumBlns2ReturnAcc");
        // The same renaming by index as on page 12, with this page's own group name.
        c[1].name = "gbTrnAccClnSumBlns2";
        // The only addition to the shared set on this page.
        c.push_back(check("chkUseNameForReportForSum", kNameForReport));
        add(13,
            {"Оборот по счетам клиентов-2 (суммарные)", "Turnover of clients' accounts-2 (totals)"},
            std::move(c));
    }
    // Has a caption but no options, so it shows the label only.
    empty(14, {"Оборот по картам ЭКФЦ", "Card turnover of fixed-price purses"});
    // All five kinds start switched on, so an untouched page counts everything the group offers.
    add(15, {"Начисления на карты", "Charges to cards"},
        {group("GroupBox15", {"Учитывать", "Counted"}),
         check("CheckBoxCorrAccount", {"Корректировки счета", "Account corrections"}, true),
         check("CheckBoxDiscardingAccount", {"Списания со счета", "Account write-offs"}, true),
         check("CheckBoxCorrCard", {"Корректировки карт", "Card corrections"}, true),
         check("CheckBoxDiscardingCard", {"Списания с карт", "Card write-offs"}, true),
         check("CheckBoxReturnPostponedAdd", {"Возврат ОП", "Postponed top-ups returned"}, true),
         end()});
    // The choice lists the processing date first and the date made second, the reverse of the date
    // choice on page 1. The same index therefore means another date on the two pages.
    add(16, {"Корректировки транзакций обслуживания", "Corrections of servicing transactions"},
        {check("CheckBoxCorrection", {"Учитывать корректировки", "Corrections counted"}, true),
         check("CheckBoxDiscount", {"Учитывать компенсации", "Compensations counted"}, true),
         choice("RadioGroupIS_PROCESSING",
                {"Учитывать транзакции корректировки", "Correction transactions counted"},
                {{"По дате обработки в БД", "By processing date"},
                 {"По дате совершения", "By the date made"}})});
    // Off at first, so the report starts with its details and not with the totals alone.
    add(17, {"Оборот по ценам", "Turnover by price"},
        {check("CheckBoxClientPriceTotal", {"Только итоги", "Totals only"})});
    // The totals check has the caption of the one on page 17 but a name of its own.
    add(18, {"Оборот по эмитентам ТО", "Turnover by point-of-sale issuers"},
        {picker("edpEmitentSelect", {"Эмитенты:", "Issuers:"}, kIssuers),
         check("chbTotalsOnly", {"Только итоги", "Totals only"})});
    // The blanks around the caption belong to the text as it is kept here.
    empty(19, {"  Обороты по счетам клиентов-3  ", "  Turnover of clients' accounts-3  "});
    // A page without a caption and with a single check for the staff.
    add(20, {}, {check("chbEmployee", {"Персонал", "Staff"})});
    // VAT, discounts and the point-of-sale address each have their own check, and all the checks
    // start switched off. Contract and holder history use the shared captions.
    add(21, {"  Операции по картам клиентов  ", "  Operations on clients' cards  "},
        {check("chbIsServicesTotal", {"Итог по услугам", "Totals by service"}),
         check("chbEXLCardClientsOperationsShowNDS", {"Отображать НДС", "VAT shown"}),
         check("chkIsClientContract", kContract), check("chkUseHolderHistory", kHolderHistory),
         check("chbEXLCardClientsOperationsShowDiscount", {"Показывать скидки", "Discounts shown"}),
         check("chbEXLCardClientsOperationsShowAddress",
               {"Отображать название и адрес ТО", "Point-of-sale name and address shown"}),
         choice("rgOnlineTrnType1", kOnline, kOnlineKinds)});
    // Both checks use shared captions; the names are particular to this page, so page 21 and this
    // one can be told apart.
    add(22, {},
        {check("chkEXLClientCardsServicesCONTRACT", kContract),
         check("chkClCrdServUseHolderHistory", kHolderHistory)});
    // The caption is also found on pages 21 and 47, under other control names.
    add(23, {}, {check("chbTotalSRV", {"Итог по услугам", "Totals by service"})});
    // The two groups work in opposite ways. A check in the first hides what had no such movement
    // in the period, so switching on more of them is meant to show less; a check in the second
    // adds a kind of remainder to the count. Uses are the only check in the two groups that starts
    // switched off.
    add(24, {"Показатели по остаткам ФЦ", "Fixed-price remainder figures"},
        {picker("edpSrvList2", kServicesColon, kServices),
         group("gbTakeTrn",
               {" Не показывать, если за период не было: ", " Hidden without, in the period: "}),
         check("chkNotViewAccountOut", {"Списаний", "Write-offs"}, true),
         check("chkNotViewAccountIn", {"Пополнений", "Top-ups"}, true),
         check("chkNotViewServicing", {"Использований", "Uses"}), end(),
         group("gbRemainder", {" Учитывать остатки: ", " Remainders counted: "}),
         check("chkRaiseRest", {"Сформированные", "Generated"}, true),
         check("chkUseRest", {"Использованные", "Used"}, true),
         check("chkReturnRest", {"Возвращенные", "Returned"}, true), end(),
         check("chkChangeBeginAccount",
               {"Изменять начальный остаток при списании", "Opening rest changed on a write-off"}),
         check("chkServiceItog", {"Подводить итоги", "Totals"})});
    // The service list is picked with the same caption and list kind as on pages 24 and 62; only
    // the digit at the end of the picker's name differs.
    add(25, {"Обслуживания по ФЦ", "Fixed-price servicing"},
        {picker("edpSrvList1", kServicesColon, kServices),
         check("chkShowTerminalPrice_sumPrice",
               {"Отображать цену и стоимость ТО", "Point-of-sale price and cost shown"})});
    // The name ends in 2 because page 36 has the same picker without a digit.
    add(26, {"Количество транзакций", "Number of transactions"},
        {picker("edpTrnType2", {"Типы транзакций", "Transaction types"}, kTrnTypes)});
    // Takes kAccountCorrect2, the singular wording, like the next page.
    add(27, {}, {check("chbWithCorr", kAccountCorrect2)});
    // The same single option as page 27 under another name, so the two reports keep separate
    // settings.
    add(28, {}, {check("chbWithCorrClTRNOver2", kAccountCorrect2)});
    // Two short texts are typed in and two checks steer names and rounding. Their captions match
    // those of the act of selling, but the controls are separate; rounding starts switched on in
    // both places.
    add(29, {"Бланки отпуска товаров", "Goods release forms"},
        {text("edtOKED", {"ОКЮЛП", "ОКЮЛП"}, 20), text("edtLicense", {"Лицензия", "Licence"}, 20),
         check("chkBluBankUseBuxServiceName",
               {"Использовать бух. названия услуг", "Accounting names of services used"}),
         check("chkRoundVatSumPrice",
               {"Округлять стоимостные значения до целых", "Money rounded to whole units"}, true)});
    // Go by the captions and not by the names: the picker called Second comes first and takes the
    // reasons for cash, the one called First takes those for the bank. Both choose from the same
    // list of reasons.
    add(30, {"Ведомость платежных документов", "Payment document register"},
        {picker("edtpnlAccCngRsnListSecond", {"Наличные", "Cash"}, kReasons),
         picker("edtpnlAccCngRsnListFirst", {"Банк", "Bank"}, kReasons)});
    {
        // Page 31: the shared options under the plain names; page 59 uses the same names with a 2
        // at the end, the first one included.
        std::vector<ParamControl> c = actOfSelling(
            "chkCertificateActOfSellingEmpty", "chkUseBuxServiceName", "chkIsRound", "chkINN",
            "chkCurrentClientCards", "chkMFO", "chkShowCardHolder", "chkShowDiscountVat");
        // This check has no caption. Its text stands on the button added right after it, so the
        // two belong together and must stay next to each other.
        c.push_back(check("chkDiscAsClientTarDif", {}));
        c.push_back(button(
            "lbl2", {"Рассчитывать скидку как разницу между базовым и дополнительным тарифом WQX",
                     "Discount as the difference of the base and the extra WQX tariff"}));
        // Only this page gets the extra check and button, though page 59 has the same caption.
        add(31, {"Акт о реализации", "Act of selling"}, std::move(c));
    }
    // Again a caption and the label only.
    empty(32, {" Нереализованные остатки по счетам ", " Unrealised remainders of accounts "});
    // The date is taken with hours, minutes and seconds, as on pages 43 and 51.
    add(33, {}, {date("dtsClientTarifOnDate", kDate, "dd.MM.yyyy HH:mm:ss")});
    // Off at first, so the entering tariff appears only on request.
    add(34, {},
        {check("chkShowEnteringTariff", {"Показывать входящий тариф", "Entering tariff shown"})});
    // Purse remainders and account corrections start switched on, while the corrections check with
    // this same caption is off on pages 2 and 10. The service choice has three levels, the last of
    // them by documents.
    add(35, {},
        {check("CheckBoxNotONLYACCOUNT",
               {"Учитывать остатки на кошельках карт", "Card purse remainders counted"}, true),
         check("CheckBoxUSE_CORR", kAccountCorrect, true),
         choice("RadioGroupSERVICE", {"Услуги", "Services"},
                {{"Без расшифровки", "Without detail"},
                 {"С расшифровкой", "With detail"},
                 {"По документам", "By documents"}}),
         check("chkUseBadOP_ACT", {"Учитывать сформированные и отправленные ОП",
                                   "Generated and sent postponed top-ups counted"}),
         check("chkUseFCRest_ACT", {"Учитывать остатки ФЦ как средства 1-ого счета",
                                    "Fixed-price remainders as funds of the first account"}),
         check("chkShowCreditCard", {"Отображать кредитование по карте", "Card credit shown"})});
    // The same list kind as page 26 offers.
    add(36, {}, {picker("edpTrnType", {"Типы транзакций", "Transaction types"}, kTrnTypes)});
    // Offers as one choice what page 4 splits into two checks; "All" is the last option here.
    add(37, {},
        {choice("rgTypeOI", {"Тип ОИ", "Kind"},
                {{"Отложенные пополнения", "Postponed top-ups"},
                 {"Отложенные списания", "Postponed write-offs"},
                 {"Все", "All"}})});
    // Neither a caption nor options.
    empty(38);
    // Two pickers from the same list of employees stand in one group, one for who created the
    // notice and one for who passed it on. Their names differ only at the end, so take care not to
    // mix them up.
    add(39, {"Оповещение клиентов", "Client notices"},
        {choice("rgState", {"Состояние", "State"},
                {{"Не оповещен", "Not notified"}, {"Оповещен", "Notified"}, {"Все", "All"}}),
         picker("edpNoticeType", {"Типы оповещений", "Notice types"}, kNoticeTypes),
         group("gbEmployees", {"Персонал", "Staff"}),
         picker("edpEmployeCrt", {"Создал      ", "Created by"}, kEmployees),
         picker("edpEmployeNotice", {"Оповестил", "Notified by"}, kEmployees), end(),
         check("chkShowManager", {"Отображать менеджера клиента", "The client's manager shown"})});
    // The phrases have empty captions and are told apart only by the number in the name: Phrase_0
    // is a single text field, Phrase_1 to Phrase_5 are memos. Renumbering them would send a phrase
    // to another place. Phone and fax are off at first.
    add(40, {"Предупреждение клиентов", "Client warnings"},
        {choice("rgNoticeType", {"Тип оповещения", "Notice kind"},
                {{"Превышен ИП", "Information threshold passed"},
                 {"Превышен СП", "Signal threshold passed"}}),
         date("dtpEndDay", {"Крайний срок выставления счета", "Invoice deadline"},
              "dd.MM.yyyy HH:mm"),
         number("edCountDay", {"Количество дней до блокировки", "Days before blocking"}, 999, 3),
         group("gbThresholdShow", {"Отображать", "Shown"}),
         check("chbThresholdShowPhone", {"Телефон", "Phone"}),
         check("chbThresholdShowFax", {"Факс", "Fax"}), end(),
         group("gbPhrases", {"Фразы для шаблона", "Phrases of the template"}),
         text("Phrase_0", {"", ""}, 180), memo("Phrase_1", {"", ""}, 880),
         memo("Phrase_2", {"", ""}, 880), memo("Phrase_3", {"", ""}, 880),
         memo("Phrase_4", {"", ""}, 880), memo("Phrase_5", {"", ""}, 880), end()});
    // The group without a caption ties the application date to its check, which starts switched
    // on. The date is taken without a time.
    add(41, {},
        {group("gbDateAcRep", {}),
         check("chkDateAcRep", {"Дата заявления", "Application date"}, true),
         date("dtsDateAcRep", kDate, "dd.MM.yyyy"), end(),
         text("edtNewNameClnt", {"Новое название клиента", "New client name"}, 255),
         text("edtNameSystem", {"Название системы", "System name"}, 140)});
    // The person is picked with kEmployee and not with the kEmployees of page 39, two list kinds
    // that are one letter apart.
    add(42,
        {"Предупреждения о превышениях объема при обслуживаниях",
         "Warnings of volume excess in servicing"},
        {group("gbBigTrnServices", {"Выбор услуг", "Services"}),
         picker("edpServerListBigTrn", {"Услуги", "Services"}, kServices),
         decimal("nedBegin", {"Количество услуги не менее", "Quantity at least"}, 1000000000, 4),
         end(), picker("edpFace", {"Контактное лицо", "Contact person"}, kEmployee)});
    // The remainders are asked for a moment and not for a day, hence the format with seconds.
    add(43, {"Остатки по ФЦ", "Fixed-price remainders"},
        {date("dtsBalanceFPDateOF", kDate, "dd.MM.yyyy HH:mm:ss")});
    // The caption asks for more than the number entered: with 2, a client in two groups is not
    // meant, one in three is.
    add(44, {"Группы клиентов", "Client groups"},
        {number("seCount",
                {"Показывать клиента, если он включен более, чем в  ... групп",
                 "Client shown when in more than ... groups"},
                99999999)});
    // The card states have the caption of page 3, but the name begins with chk instead of chb and
    // the check starts switched on here, off there.
    add(45, {"Карты клиентов-2", "Clients' cards-2"},
        {check("chkNeedForState", {"Отображать состояния карт", "Card states shown"}, true),
         check("chkShowContract2", kContract)});
    // The three checks on payment and totals start switched on. The fourth is off and widens the
    // list to contracts without servicing.
    add(46, {},
        {check("chkShowContractPay", {"Отображать оплату договора", "Contract payment shown"},
               true),
         check("chkShowContractTotal",
               {"Отображать итоговую реализацию по договору", "Contract sales total shown"}, true),
         check("chkShowAmountTotal", {"Подводить итог по количеству", "Quantity totals"}, true),
         check("chkShowContractWithoutTrn",
               {"Отображать договора независимо от наличия обслуживаний",
                "Contracts shown without servicing too"}),
         choice("rgContractPrepaymentType", {"Учитывать договора", "Contracts counted"},
                {{"Все", "All"},
                 {"Без предоплаты", "Without prepayment"},
                 {"С частичной предоплатой", "With partial prepayment"},
                 {"С полной предоплатой", "With full prepayment"}})});
    // The acquirers are picked much as the issuers are on page 18, with service totals as the
    // extra option.
    add(47, {},
        {picker("edpanAcquirers", {"Эквайеры:", "Acquirers:"}, kAcquirers),
         check("chkTurnoverByAcquirerSrvTotal", {"Итог по услугам", "Totals by service"})});
    // Off at first; switched on, it asks for each chosen client to be shown.
    add(48, {},
        {check("chkEXLClientCardCountShowAllClients",
               {"Отображать всех выбранных клиентов", "Every chosen client shown"})});
    // The period is a whole month, so the format shows just its name and the year. Grouping by
    // holder and the totals by holder are separate checks.
    add(49, {},
        {date("dtpTurnoverByLimitPeriod", {"Период", "Period"}, "MMMM yyyy"),
         check("chkUseEKPurses",
               {"Учитывать лимиты электронных кошельков", "Electronic purse limits counted"}),
         check("chkGroupByCardHolder",
               {"Группировать по держателям карт", "Grouped by card holder"}),
         check("chkShowClientSummary", {"Подводить итог по клиентам", "Client totals"}),
         check("chkShowHolderSummary", {"Подводить итог по держателям карт", "Holder totals"})});
    // Neither a caption nor options, like page 38.
    empty(50);
    // The date carries a time down to the second.
    add(51, {}, {date("dtsBalAndLastNotice", kDate, "dd.MM.yyyy HH:mm:ss")});
    // The contract form takes no options, only its caption is shown above the label.
    empty(52, {"Договор для физических лиц", "Contract for private persons"});
    // The four checks match the four Show flags of TEXLAmountOnlineParams and start switched on as
    // those do. The card limits share a group with the card information, since without the latter
    // the layout drops the card bands altogether.
    add(53, {"Online-параметры", "Online parameters"},
        {check("chkShowLimitClnt",
               {"Отображать лимиты по online-счету", "Online account limits shown"}, true),
         group("grpShowInfoCrd", {}),
         check("chkShowInfoCard", {"Отображать информацию по картам", "Card information shown"},
               true),
         check("chkShowLimitCard", {"Отображать лимиты по картам", "Card limits shown"}, true),
         end(),
         check("chkShowInactiveSrv",
               {"Отображать лимиты по неактивным услугам", "Limits of inactive services shown"},
               true)});
    // The options of the odometer control. The norm's own field has an empty caption because it
    // follows the choice between one norm for the report and the card's maximum. The two checks
    // for excesses narrow the list, and the last group is for chosen cards as on page 1.
    add(54, {},
        {check("chkGroupBySrv", {"Детализация по услуге", "Detail by service"}),
         choice("rgOdometrControl", {"Норма расхода топлива", "Fuel rate norm"},
                {{"Общая для отчета", "One for the report"},
                 {"Использовать максимальный расход карты", "The card's maximum rate"}}),
         decimal("nedNormOfFuelRate", {"", ""}, 999999999, 1),
         check("chkShowOnlyOverFuelRate",
               {"Выводить только превышения нормы расхода", "Only excesses of the rate shown"}),
         check("chkShowOnlyOverVintraTank", {"Выводить только превышения объёма бензобака ТС",
                                             "Only excesses of the tank shown"}),
         group("gbOdometrCards", {}), check("chkOdometrSelCards", {"По картам", "By cards"}),
         picker("edpOdometrCards", {"Графические номера:", "Printed numbers:"}, kCards), end()});
    // A caption and the label, no options.
    empty(55, {"Количество карт клиента", "Number of the client's cards"});
    // Neither a caption nor options.
    empty(56);
    // Three parts, all switched on at first: the card's online parameters, the purses, and the
    // purse's online parameters. The purse check stands between the two groups and belongs to
    // neither.
    add(57, {},
        {group("gbCardOnline", {" Online параметры карты ", " Online parameters of the card "}),
         check("chkServTime", {"Время обслуживания", "Servicing time"}, true),
         check("chkServQuery", {"Запросы обслуживания", "Servicing requests"}, true),
         check("chkLimitForSumm", {"Лимит по сумме обслуживания", "Limit of the servicing sum"},
               true),
         check("chkLimitForDebet", {"Лимит по количеству дебетов", "Limit of the number of debits"},
               true),
         end(), check("chkEK", {"Кошельки карт", "Card purses"}, true),
         group("gbPurseOnline",
               {" Online параметры кошелька ", " Online parameters of the purse "}),
         check("chkBalance", {"Баланс", "Balance"}, true),
         check("chkOverdraft", {"Овердрафт", "Overdraft"}, true),
         check("chkLimitType", {"Вид лимита", "Limit kind"}, true),
         check("chkLimitSize", {"Размер лимита", "Limit size"}, true), end()});
    // The two dates bound different things: the first is the moment since which a card was not
    // served, the second the day before which it was issued. Only the first takes a time.
    add(58, {"Карты необслуживавшиеся более полугода", "Cards not served for half a year"},
        {date("dtsDateNotService", {"Не обслуживавшиеся с даты", "Not served since"},
              "dd.MM.yyyy HH:mm:ss"),
         date("dtpDistributedDate", {"Учитывать карты выданные до", "Cards issued before"},
              "dd.MM.yyyy")});
    // The shared act of selling options as they come, with a 2 at the end of each name. A check
    // added to the helper shows up here and on page 31 alike.
    add(59, {"Акт о реализации", "Act of selling"},
        actOfSelling("chkCertificateActOfSellingEmpty2", "chkUseBuxServiceName2", "chkIsRound2",
                     "chkINN2", "chkCurrentClientCards2", "chkMFO2", "chkShowCardHolder2",
                     "chkShowDiscountVat2"));
    // The last of the pages that have the label only.
    empty(60);
    // The Russian size names are written with Cyrillic letters that look like the Latin ones in
    // the English names, so the two do not compare equal as text. Printing the contract is the
    // only check that starts switched on.
    add(61, {" Конверт клиенту ", " Envelope to the client "},
        {check("chOtherViewCover", {"Другой вид конверта ", "Other envelope layout "}),
         combo("chFormatCover", {"Размер конверта", "Envelope size"},
               {{"С4", "C4"}, {"С5", "C5"}, {"Е65", "E65"}}),
         choice("rgrCodeStamp", {" Кодовый штамп ", " Code stamp "},
                {{"Из адреса", "From the address"}, {"Трафарет", "Stencil"}, {"Нет", "None"}}),
         check("chWithTranzaction",
               {"С учётом транзакций обслуживания", "Servicing transactions counted"}),
         check("chPrintDogovor", {"Печать договора", "Contract printed"}, true),
         check("chPrintIDClient", {"Печать номера клиента", "Client number printed"}),
         text("edPometa", {"Помета", "Note"}, 100)});
    // The third of the numbered service pickers, after those of pages 25 and 24.
    add(62, {"Пополнение счетов и карт по ФЦ", "Fixed-price top-ups of accounts and cards"},
        {picker("edpSrvList3", kServicesColon, kServices)});
    // Phrases as on page 40, but numbered 0 to 7 and with two prefixes: ed for the single text
    // field, mm for the memos. The two checks at the end stand outside the group and ask for
    // another heading or other contents.
    add(63, {},
        {date("dtmDateOf", kDate, "dd.MM.yyyy"),
         group("gbArrearsPhrases", {"Фразы для шаблона", "Phrases of the template"}),
         text("edArrearsPhrase0", {"", ""}, 180), memo("mmArrearsPhrase1", {"", ""}, 880),
         memo("mmArrearsPhrase2", {"", ""}, 880), memo("mmArrearsPhrase3", {"", ""}, 880),
         memo("mmArrearsPhrase4", {"", ""}, 880), memo("mmArrearsPhrase5", {"", ""}, 880),
         memo("mmArrearsPhrase6", {"", ""}, 880), memo("mmArrearsPhrase7", {"", ""}, 880), end(),
         check("chOthHead", {"Другой заголовок/подпись", "Other heading and signature"}),
         check("chOthBody", {"Другое содержание", "Other contents"})});
    // Sorts by date or client in the same order of options as page 12, under a control name of its
    // own.
    add(64, {"Обороты по счетам клиентов-4", "Turnover of clients' accounts-4"},
        {picker("edpanAccountOperations",
                {"Причины изменения счетов:", "Reasons of account changes:"}, kAccountOperations),
         check("chkNameForReport", kNameForReport),
         choice("rgSortBy", {"  Сортировать по  ", "  Sorted by  "},
                {{"Дате", "Date"}, {"Клиенту", "Client"}})});
    return pages;
}

}  // namespace

// The table is built on the first call and then shared, so callers may keep references to its
// pages. The captions above are set up when the program starts, so the first call must not come
// from the static initialiser of another source, which may run before them.
const std::vector<ParamPage>& paramPages() {
    static const std::vector<ParamPage> pages = makePages();
    return pages;
}

}  // namespace clientbook
