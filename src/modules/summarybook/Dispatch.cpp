/*
 * Turns a catalogue row number into the report data module for that row. makeTable builds a vector
 * in which index equals row number and hangs up to two functions on an entry: `before` fills the
 * session lists the report reads, `make` creates the module and hands it the page's options. A
 * caller finds the entry through dispatchEntry, has to run `before` ahead of `make`, and gets back
 * a module that is not yet prepared. Both functions read the same DispatchContext, so where a list
 * and an option express one choice, as with the cards of row 39, they must apply the same test.
 */
#include "Dispatch.h"

#include "AccountingDispatch.h"
#include "CardTrnPos.h"
#include "ClientTotals.h"
#include "ClientTurnoverByPos.h"
#include "DispatchMakers.h"
#include "MonthlyReports.h"
#include "PosGroupServiceTurnover.h"
#include "PosGroupTurnover.h"
#include "PosOfCurrency.h"
#include "PosTurnover.h"
#include "PosTurnover2.h"
#include "PriceTurnover.h"
#include "ServicingInvoices.h"
#include "ServicingList.h"
#include "ServicingTurnover.h"
#include "ServicingTurnover3.h"
#include "TemporaryLists.h"
#include "TotalBalanceForPeriod.h"
#include "WorkLineTurnover.h"
#include "framework/ParamControls.h"
#include "widgets/TScrollDateTime.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "core/TDBItemList.h"
#include "core/TextUtils.h"

#include <QString>

#include "framework/TQMVBaseDM.h"

namespace summarybook {

namespace {

// 0 "Итог по клиентам".
TEXLBaseComReportDM* clientTotals(DispatchContext& c) {
    auto* dm = create<TEXLComClientItogReportDM>(c);
    const framework::ParamControls& p = c.params;
    dm->SetUseIncomes(p.checked("chkUseIncomes"));
    dm->SetUseRealization(p.checked("chkUseRealization"));
    dm->SetUseInRemainder(p.checked("chkUseInRemainder"));
    dm->SetPlusSelectRemainder(p.checked("chkPlusSelectRemainder"));
    // Splitting by groups needs both the window in group mode and the box ticked; a tick left over
    // while the window works on single clients has no effect.
    dm->SplitByGroups = c.groupMode && p.checked("chkWithGroupClient");
    dm->ForFirms = c.clientKind == 1;
    dm->SetOnlyTotal(p.checked("chkTotalOnly"));
    return dm;
}

// 3 "Оборот по ТО", with the totals by price a form of its own.
TEXLBaseComReportDM* posTurnover(DispatchContext& c) {
    const framework::ParamControls& p = c.params;
    // A ticked box counts only while it is enabled, so a tick that remains on a greyed-out box
    // still gives the plain report.
    const bool totalsByPrice = p.isEnabled("CheckBoxTotalPrice") && p.checked("CheckBoxTotalPrice");
    // Both forms are handled through a TEXLComPosReportDM pointer, so the options below are set
    // once for either. An option added to the plain form reaches the form with totals by price as
    // well.
    TEXLComPosReportDM* dm =
        totalsByPrice ? create<TEXLComTotalPriceDM>(c) : create<TEXLComPosReportDM>(c);
    dm->SetCardDetail(p.checked("chkCardDetail4"));
    dm->SetByPrice(p.checked("chkPriceDetail"));
    dm->TotalByPOS = p.checked("CheckBoxTotalPOS");
    dm->ByAmount = p.checked("chbTotalAmount");
    dm->ClientTotalServices = p.checked("chbClientTotalServices");
    dm->UseGoodsTrn = p.checked("chkUseZQKTrnPOS");
    dm->TotalByServices = p.checked("chkTotalSrv");
    return dm;
}

// 4 "Оборот по ценам".
TEXLBaseComReportDM* priceTurnover(DispatchContext& c) {
    const framework::ParamControls& p = c.params;
    auto* dm = create<TEXLComPriceReportDM>(c);
    dm->SetAvgServicePrice(p.checked("chkAVGServicePrice"));
    dm->SetCardHolderWithHistory(p.checked("chkCardHolderWithHist"));
    dm->SetCardDetail(p.checked("chkCardDetail2"));
    dm->SplitByFixPrice = p.checked("chkSeparateFixPrice");
    dm->POSPrice = p.checked("chkPOSPrice");
    dm->TotalByPrices = p.checked("chkTotalPrice");
    // The controls of each page have their own names for a shared option: ByAmount is read from
    // chkTotalCount here and from chbTotalAmount in posTurnover. Copying a line between makers
    // therefore means changing the control's name too.
    dm->ByAmount = p.checked("chkTotalCount");
    dm->UseGoodsTrn = p.checked("chkUseZQKTrnPrice");
    dm->ClientNewPage = p.checked("chkClientNewPage");
    dm->SetGroupByContract(p.checked("chkGroupByContractPriceReport"));
    return dm;
}

// 5 "Оборот по группам ТО", by service on request.
TEXLBaseComReportDM* posGroups(DispatchContext& c) {
    const framework::ParamControls& p = c.params;
    if (p.checked("chkServDetail")) {
        // With the totals by price a form of its own, always by price.
        const bool totalsByPrice = p.isEnabled("chkGrpTotalPrice") && p.checked("chkGrpTotalPrice");
        // The common pointer type lets one block of options serve both forms. Only the price
        // detail differs, and it is skipped for the totals by price, where the box chkPriceDetail1
        // must not switch off what that form fixes itself.
        TEXLComPosGrpUslReportDM* dm =
            totalsByPrice ? create<TEXLComGrpTotalPriceDM>(c) : create<TEXLComPosGrpUslReportDM>(c);
        dm->SetCardDetail(p.checked("chkCardDetail3"));
        dm->PosGrpList = p.text("pnlGrpTO").toStdString();
        if (!totalsByPrice) dm->SetPriceDetail(p.checked("chkPriceDetail1"));
        dm->PosDetail = p.checked("chkPOSDetail");
        dm->ClientTotalServices = p.checked("chkSrvTotalOfClient");
        dm->UseGoodsTrn = p.checked("chkUseZQKTrnGrPOS");
        dm->TotalByServices = p.checked("chkTotalService");
        return dm;
    }
    // Without the detail by service, the price detail, the client's service totals and the totals
    // by service are not passed on, even if their boxes are ticked; the group list, card detail,
    // point detail and goods option are shared with the branch above.
    auto* dm = create<TEXLComPosGrpReportDM>(c);
    dm->SetCardDetail(p.checked("chkCardDetail3"));
    dm->PosGrpList = p.text("pnlGrpTO").toStdString();
    dm->PosDetail = p.checked("chkPOSDetail");
    dm->UseGoodsTrn = p.checked("chkUseZQKTrnGrPOS");
    return dm;
}

// 6 "Оборот по обслуживанию".
TEXLBaseComReportDM* servicingTurnover(DispatchContext& c) {
    auto* dm = create<TEXLComTrnReportDM>(c);
    const framework::ParamControls& p = c.params;
    dm->SetCardDetail(p.checked("CheckBox1"));
    dm->TotalByServices = p.checked("CheckBoxTotalService");
    dm->ClientTotalServices = p.checked("CheckBoxClientService");
    dm->ShowPosAddress = p.checked("chkPosAddress");
    // One box drives two options: the card holder is shown and also put in the card header, or
    // neither.
    dm->ShowCardHolder = p.checked("chkCardHolder2");
    dm->CardHeaderHolder = p.checked("chkCardHolder2");
    dm->ShowCurrency = p.checked("chkCurrency");
    dm->ClientNewPage = p.checked("chkClientNewPageTurnover");
    dm->SeparateFixPrice = p.checked("chkSeparateFixPriceServicing") ? 1 : 0;
    dm->UseGoodsTrn = p.checked("chkUseZQKTrnUse");
    dm->ShowCardGraphNum = p.checked("chkShowCrdGrafNum");
    dm->ShowPosCurrency = p.checked("chkShowPOSCurrency");
    // Only index 1 sorts by point of sale and then by date. Index 0, or no choice at all, falls
    // back to the date alone, so a third button would need a case of its own here.
    dm->SetSortOrder(p.chosen("rdgrpOrder6") == 1 ? "POS_FULL_NAME;DATEOF" : "DATEOF");
    dm->CurrentClientCard = p.checked("chkCurrentClientCard");
    dm->PriceTerm = p.checked("chkPriceTerm");
    dm->CreateByGenerator = p.checked("chkCreateByGenerator");
    dm->OnlineTrnType = c.onlineChoice("rgOnlineTypeTrn3");
    return dm;
}

// 14 "Итоги клиентов по периодам": the main period is the window's, the second the page's.
TEXLBaseComReportDM* clientTotalsForTwoPeriods(DispatchContext& c) {
    auto* dm = create<TEXLTotalBalanceForPeriodDM>(c);
    const framework::ParamControls& p = c.params;
    // The group mode comes from the window while the box is this page's own, separate from
    // chkWithGroupClient of row 0. Both must be on.
    dm->SplitByGroups = c.groupMode && p.checked("chkSecondPeriodWithGroupClient");
    dm->SetOnlyTotal(p.checked("chkSecondPeriodTotalOnly"));
    dm->SetUseIncomes(p.checked("chkSecondPeriodUseIncomes"));
    dm->SetUseRealization(p.checked("chkSecondPeriodUseRealization"));
    dm->SetUseInRemainder(p.checked("chkSecondPeriodUseInRemainder"));
    dm->PlusSelectRemainder = p.checked("chkSecondPeriodPlusSelectRemainder");
    // The page must have this period control, as its dates are read without a check for null.
    const widgets::TScrollDateTime* second = p.period("sdtSecondPeriod");
    dm->SecondPeriodBegin = second->BeginDate();
    dm->SecondPeriodEnd = second->EndDate();
    return dm;
}

// 15 "Накопленные бонусы".
TEXLBaseComReportDM* bonuses(DispatchContext& c) {
    auto* dm = create<TdmEXLComRepBonusOfCard>(c);
    dm->SetGroupByPOS(c.params.checked("chPOS_BonusOfCard"));
    return dm;
}

// 31 "Месячные обороты по услугам".
TEXLBaseComReportDM* monthlyServiceTurnover(DispatchContext& c) {
    auto* dm = create<TdmEXLComRepSRVTurnOverByMonth>(c);
    dm->HideEmptyMonths = c.params.checked("chkHideMonth");
    return dm;
}

// 20 "Оборот по обслуживанию-2".
TEXLBaseComReportDM* servicingList(DispatchContext& c) {
    auto* dm = create<TEXLComTrnReportDM2>(c);
    dm->CurrentClientCard = c.params.checked("chkCurrentCard");
    dm->OnlineTrnType = c.onlineChoice("rgOnlineTrnType4");
    return dm;
}

// 23 "Оборот по обслуживанию-3".
TEXLBaseComReportDM* servicingTurnover3(DispatchContext& c) {
    auto* dm = create<TEXLComTrnReport3DM>(c);
    dm->SetGroupByContract(c.params.checked("chkGroupByContractTrnReport3"));
    dm->SetSortByPos(c.params.checked("chkSortByPOS"));
    dm->OnlineTrnType = c.onlineChoice("rgOnlineTrnType5");
    return dm;
}

// 24 "Оборот по ТО в разрезе валют".
TEXLBaseComReportDM* posOfCurrency(DispatchContext& c) {
    auto* dm = create<TEXLComPosOfCurrencyDM>(c);
    // The report receives the address of the picker's selection and not a list of its own. The
    // selection has to stay alive, and at the same address, for as long as the report may read it.
    dm->Currencies = &c.selection("edtpnlSelCurrency24");
    return dm;
}

// 26 "Обслуживания в разрезе счетов-фактур".
TEXLBaseComReportDM* servicingInvoices(DispatchContext& c) {
    auto* dm = create<TEXLServicingInvoiceTrnDM>(c);
    // The button's index goes to the report unmapped, so the order of the buttons in the group is
    // part of the contract: moving one changes what the report does.
    dm->InvoiceTrn = c.params.chosen("rgInvoiceTrn");
    dm->SeparateFixPrice = c.params.checked("chkSeparateFPInvoiceTrn");
    return dm;
}

// 35 "Оборот по обслуживанию-4": by card or by client.
template <class Report>
TEXLBaseComReportDM* servicingWithPos(DispatchContext& c) {
    // The two report classes are tied together only by this template: each must offer the six
    // options set below under the same names, or the instantiation in servicing4 fails to compile.
    auto* dm = create<Report>(c);
    const framework::ParamControls& p = c.params;
    dm->TotalByServices = p.checked("chkServiceSummary35");
    dm->ServiceCount = p.checked("chkServiceCount35");
    dm->ShowPosName = p.checked("chkPOSName");
    dm->ShowPosNum = p.checked("chkPOSNum");
    dm->ShowEmitent = p.checked("chkEmitent");
    dm->ShowPosAddress = p.checked("chkAddressPOS");
    return dm;
}
TEXLBaseComReportDM* servicing4(DispatchContext& c) {
    return c.params.checked("chkGroupCard") ? servicingWithPos<TEXLComCardTrnPOS>(c)
                                            : servicingWithPos<TEXLComCardTrnPOS2>(c);
}

// 40 "Оборот по клиентам".
TEXLBaseComReportDM* clientTurnoverByPos(DispatchContext& c) {
    auto* dm = create<TEXLComRepClntTurnPOS>(c);
    // As with rgInvoiceTrn, the index itself is the value, so the buttons' order must match what
    // the report expects of CalcMode.
    dm->CalcMode = c.params.chosen("rgpCalculation");
    return dm;
}

// 39 "Оборот по обслуживанию с учетом смен на терминалах-2": the chosen terminal, the chosen
// service when "Выбрать" is on and one is chosen, the chosen cards likewise (their list filled
// before).
TEXLBaseComReportDM* terminalServicing(DispatchContext& c) {
    const framework::ParamControls& p = c.params;
    auto* dm = create<TEXLComTrnWorkLineReportDM2>(c);
    // The terminal's key must have at least four parts, since parts 0 and 3 are read and narrowed
    // to int. With no terminal chosen both fields keep the defaults of the report.
    if (const core::TDBItem* terminal = c.chosenItem("edpTerminal")) {
        dm->TerminalEmitent = int(terminal->key().at(0).toInt64());
        dm->TerminalNumber = int(terminal->key().at(3).toInt64());
    }
    const std::string all = textbank::text(textbank::rstrAll);
    // Three conditions must hold before the service filters: an item is kept by the picker, the
    // radio group stands on index 1, and the picker's text is not the word for all in the current
    // language. The last one matters because the text may say all while the picker still keeps an
    // item.
    if (const core::TDBItem* service = c.chosenItem("edpService");
        service && p.chosen("rgService") == 1 &&
        core::trim(p.text("edpService").toStdString()) != all)
        dm->ServiceFilter = std::int64_t(service->GetID());
    // This flag only says that cards filter; the cards themselves come from the list that
    // cardsOfShifts has filled. The test must stay equal to `chosen` there: if they differed, the
    // report would filter by an emptied list or ignore the cards chosen.
    dm->CardFilter = p.chosen("rgCard") == 1 && core::trim(p.text("edpCard").toStdString()) != all;
    return dm;
}

using AllCase = TemporaryLists::AllCase;

// The session lists of the rows that read them (the chosen services, points of sale,
// currencies, cards).
void servicesOfTurnover(DispatchContext& c) {
    c.lists->fillIds("C$_REP_OBPOUSL_SRV_LIST", c.selection("edUslugi2"), 0, AllCase::EveryService);
}
void servicesOfServicing(DispatchContext& c) {
    c.lists->fillIds("C$_REP_POS_SRVS_LIST", c.selection("edpComTrnService"), 0,
                     AllCase::EveryService);
}
void everyServiceOfServicing2(DispatchContext& c) {
    // This is the same session list that servicesOfServicing fills for row 6. Row 20 offers no
    // choice of services, so it fills in every one and does not depend on what a run of row 6 put
    // there.
    c.lists->fillEveryService("C$_REP_POS_SRVS_LIST");
}
void bonusLists(DispatchContext& c) {
    c.lists->fillIds("C$_REP_BONUS_SRV_LIST", c.selection("edpaSrv_BonusOfCard"), 0,
                     AllCase::EveryService);
    // The box is the one that `bonuses` passes to SetGroupByPOS. When it is off, the list of
    // points of sale is not touched and keeps its former content.
    if (c.params.checked("chPOS_BonusOfCard"))
        c.lists->fillPairs("C$_REP_BONUS_POS_LIST", c.selection("edpaPOS_BonusOfCard"),
                           AllCase::EveryPos);
}
void servicesByMonth(DispatchContext& c) {
    c.lists->fillIds("C$_REP_SRV_MONTH_TO_SRV_LST", c.selection("edpnlSRVTurnOverByMonth"), 0,
                     AllCase::EveryService);
}
// Every card: the list emptied, so that a previous run's cards no longer filter.
void cardsOfShifts(DispatchContext& c) {
    const std::string all = textbank::text(textbank::rstrAll);
    // Same test as for CardFilter in terminalServicing; change both together.
    const bool chosen =
        c.params.chosen("rgCard") == 1 && core::trim(c.params.text("edpCard").toStdString()) != all;
    // An item list with no items but marked as all: together with AllCase::Empty it makes fillIds
    // leave the session list empty.
    core::TDBItemList every;
    every.setIsAll(true);
    c.lists->fillIds("C$_REP_POS_TRN_WRL_SRV_CRD", chosen ? c.selection("edpCard") : every, 1,
                     AllCase::Empty, true);
}
void clientTurnoverLists(DispatchContext& c) {
    // Under AllCase::Empty a choice of all is stored as an empty list, whereas the EveryService
    // and EveryPos lists above are filled with the items. The reader of a list has to know which
    // of the two conventions it follows.
    c.lists->fillPairs("C$_REP_COM_CLNT_TURN_POS", c.selection("edpPOS"), AllCase::Empty);
    c.lists->fillIds("C$_REP_COM_CLNT_TURN_SRV", c.selection("edpCurrency"), 0, AllCase::Empty);
}

std::vector<DispatchEntry> makeTable() {
    std::vector<DispatchEntry> table;
    // Creates entries 0 to 40 in order, so that table[n] below is row n. The assignments do not
    // check the index: a row above 40 needs this bound raised first. Entries that nobody fills
    // keep a null maker and a null `before`, and callers must test both.
    for (int row = 0; row <= 40; ++row) table.push_back({row, nullptr});
    table[0].make = clientTotals;
    table[3].make = posTurnover;
    table[4].make = priceTurnover;
    table[5].make = posGroups;
    table[6].make = servicingTurnover;
    table[7].make = withoutOptions<TEXLComPosWorkLineReportDM>;
    table[8].make = withoutOptions<TEXLComTrnWorkLineReportDM>;
    table[14].make = clientTotalsForTwoPeriods;
    table[15].make = bonuses;
    table[20].make = servicingList;
    table[22].make = withoutOptions<TEXLComPosReport2DM>;
    table[23].make = servicingTurnover3;
    table[24].make = posOfCurrency;
    table[26].make = servicingInvoices;
    table[31].make = monthlyServiceTurnover;
    table[39].make = terminalServicing;
    table[40].make = clientTurnoverByPos;
    table[35].make = servicing4;
    table[2].before = servicesOfTurnover;
    table[6].before = servicesOfServicing;
    table[15].before = bonusLists;
    table[20].before = everyServiceOfServicing2;
    table[31].before = servicesByMonth;
    table[39].before = cardsOfShifts;
    table[40].before = clientTurnoverLists;
    // Runs after the assignments above, so whatever it writes to one of these rows replaces the
    // value set here.
    addAccountingRows(table);
    return table;
}

}  // namespace

const std::vector<DispatchEntry>& dispatchTable() {
    // Built on the first call and kept until the program ends, so references and entry pointers
    // handed out stay valid. It is const, hence rows cannot be added later.
    static const std::vector<DispatchEntry> table = makeTable();
    return table;
}

const DispatchEntry* dispatchEntry(int row) {
    const auto& table = dispatchTable();
    // The size is cast to int to keep the comparison signed. With rows 0 to 40, row 40 gives the
    // last entry, while -1 and 41 give null.
    if (row < 0 || row >= int(table.size())) return nullptr;
    return &table[std::size_t(row)];
}

}  // namespace summarybook
