// The makers of the accounting side's rows (service turnover, balances, acts, settlements):
// each row's report data module with the options of its page.
#include "AccountingDispatch.h"
#include "AcceptanceAct.h"

#include "Analysis.h"
#include "CardBalance.h"
#include "CardPurseRemains.h"
#include "CardTurnover2.h"
#include "CheckAct.h"
#include "CheckSettlement.h"
#include "ClientTurnOver.h"
#include "DispatchMakers.h"
#include "PaymentReports.h"
#include "Receivables.h"
#include "Remainder.h"
#include "ReplenishmentCard.h"
#include "SaldoForPeriod.h"
#include "ServiceMerge.h"
#include "ServiceTurnover.h"
#include "TurnoverByTariffs.h"

#include "framework/ParamControls.h"
#include "widgets/ControlFunctions.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TScrollDateTime.h"

#include "core/TDBItemList.h"

#include <QWidget>

#include <cmath>

namespace summarybook {

namespace {

// 2 "Оборот по услугам".
TEXLBaseComReportDM* serviceTurnover(DispatchContext& c) {
    auto* dm = create<TEXLComServiceReportDM>(c);
    const framework::ParamControls& p = c.params;
    dm->SetCardDetail(p.checked("chkCardDetail1"));
    dm->SetSplitByPayment(p.checked("CheckBoxPAY"));
    dm->ShowClientIndicators = p.checked("chkBalanceOfClient");
    dm->UseGoodsTrn = p.checked("chkUseZQKTrnSrv");
    // Any client kind other than 1 leaves ForFirms false; no other value is told apart here.
    dm->ForFirms = c.clientKind == 1;
    dm->SplitByFixPrice = p.checked("chkSeparateFixPrice1");
    dm->FixPriceDiscount = p.checked("chkUseDiscontFP");
    const core::TDBItemList& services = c.selection("edUslugi2");
    // An empty selection counts as all services: with IsAll() false and nothing picked, items() is
    // empty and the flag is still true. Only a list with at least one picked service narrows the
    // report.
    dm->AllServices = services.IsAll() || services.items().empty();
    dm->DebitRangeOn = p.checked("chRangeCountService_ObPoUsl");
    // Both bounds are copied even when the range box is not ticked, so DebitRangeOn is what tells
    // whether they count. The cast to int drops a fraction: 5.9 becomes 5.
    dm->DebitFrom = int(p.number("speBegin_RangeCountService_ObPoUsl"));
    dm->DebitTo = int(p.number("speEnd_RangeCountService_ObPoUsl"));
    return dm;
}

// 9 "Акт сверки".
TEXLBaseComReportDM* checkAct(DispatchContext& c) {
    auto* dm = create<TEXLComCheckActReportDM>(c);
    const framework::ParamControls& p = c.params;
    // One box drives two options: OnlyAccount is its opposite, and ShowCardCredit depends on it
    // further down.
    const bool purses = p.checked("CheckBoxNotONLYACCOUNT");
    dm->OnlyAccount = !purses;
    // The group's choice is split into two flags that cannot both be true: 1 sets ServiceDetail, 2
    // sets ByDocuments, and any other choice leaves both false.
    dm->ServiceDetail = p.chosen("RadioGroupSERVICE") == 1;
    dm->ByDocuments = p.chosen("RadioGroupSERVICE") == 2;
    dm->UseCorrection = p.checked("CheckBoxUSE_CORR");
    dm->UseSentOrders = p.checked("chkUseBadOP_ACT");
    dm->UseFixPriceRest = p.checked("chkUseFCRest_ACT");
    // A tick left in chkShowCreditCard has no effect while the purses box is off, so OnlyAccount
    // and ShowCardCredit are never true together.
    dm->ShowCardCredit = purses && p.checked("chkShowCreditCard");
    return dm;
}

// 10 "Остаток на р/счетах клиентов".
TEXLBaseComReportDM* remainder(DispatchContext& c) {
    auto* dm = create<TEXLComRemainder>(c);
    dm->RemainderDate = c.params.date("dtsRemainder")->Date();
    return dm;
}

// 11 "Анализ расходов клиентов за периоды": by service on request; the window's period is the
// first, the page's the current one.
TEXLBaseComReportDM* analysis(DispatchContext& c) {
    // Held by the base pointer because both forms keep the current period in TEXLComAnalysisBase,
    // so one pair of assignments below serves either.
    TEXLComAnalysisBase* dm = nullptr;
    if (c.params.checked("chkDetalSrv"))
        dm = create<TEXLComDetalSrvAnalysis>(c);
    else
        dm = create<TEXLComAnalysis>(c);
    // This period has to be in place before the report runs: PrepareQuery binds it as the second
    // pair of dates, and BeforeFillDictionary prints it in the caption. The first period is not
    // touched here.
    const widgets::TScrollDateTime* current = c.params.period("sdtAnilysis");
    dm->CurrentPeriodBegin = current->BeginDate();
    dm->CurrentPeriodEnd = current->EndDate();
    return dm;
}

// 12 "Оборотно-сальдовая ведомость".
TEXLBaseComReportDM* saldoForPeriod(DispatchContext& c) {
    auto* dm = create<TEXLSaldoForPeriod>(c);
    const framework::ParamControls& p = c.params;
    dm->TotalSumm = p.checked("chkRepSaldoForPeriodTotalSumm");
    dm->UseSentOrders = p.checked("chkUsedOPSaldo");
    dm->ShowNumClient = p.checked("chkShowNumClient");
    dm->UseFixPriceRest = p.checked("chkUseFCRestSaldo");
    dm->ShowOverdraft = p.checked("chShowOverdraf");
    // The box is hidden where the installation has no online transactions.
    dm->ShowOnlineData =
        p.checked("chkShowOnlineData") && !p.widget("chkShowOnlineData")->isHidden();
    return dm;
}

// 13 "Сверка расчетов".
TEXLBaseComReportDM* checkSettlement(DispatchContext& c) {
    auto* dm = create<TEXLCheckSettlement>(c);
    dm->WithAccountCorrect = c.params.checked("chkWithAccountCorrect");
    return dm;
}

// 16 "Оборот по счетам клиентов за наличный расчет".
TEXLBaseComReportDM* cashTurnover(DispatchContext& c) {
    auto* dm = create<TEXLAmountClientCash>(c);
    // The index of the chosen button is passed on as it is, so the order of the buttons in rgTrn
    // is part of the report's contract. Reordering them on the page changes what AddKind means.
    dm->AddKind = c.params.chosen("rgTrn");
    dm->Comment = c.params.text("edComment").toStdString();
    return dm;
}

// 21 "Отчет по видам платежей".
TEXLBaseComReportDM* paymentTypes(DispatchContext& c) {
    auto* dm = create<TEXLPaymentTypes>(c);
    // As with AddKind, this is the bare button index, tied to the order of the buttons in rgMark.
    dm->Mark = c.params.chosen("rgMark");
    dm->LinkPayment = c.params.checked("chkLinkPayment");
    return dm;
}

// 30 "Тарифы компенсаций": only "Активен" 1, only "Не активен" (or neither) 0, both 2.
TEXLBaseComReportDM* compensationTariffs(DispatchContext& c) {
    auto* dm = create<TdmEXLClientDTarif>(c);
    const bool active = c.params.checked("chkClientActiveInTarif");
    const bool inactive = c.params.checked("chkClientNoActiveInTarif");
    // The pair is tested first because a test of active alone would catch the case of both boxes
    // and give 1, never 2. The inactive box matters only in that pair: ticked alone it falls
    // through to the same 0 as no tick at all.
    dm->ActiveFilter = active && inactive ? 2 : active ? 1 : 0;
    dm->MinTariffCount = c.params.number("seTarifCounter");
    return dm;
}

// 32 "Акт приема-передачи и сверки расчетов".
TEXLBaseComReportDM* acceptanceAct(DispatchContext& c) {
    auto* dm = create<TdmAcceptanceReviseCertificate>(c);
    const framework::ParamControls& p = c.params;
    dm->SeparateFixPrice = p.checked("chkSeparateFixPriceARC");
    dm->UseAccountCorrection = p.checked("chkUseAccCorrectARC");
    dm->ContractClause = p.text("edtContractClauseARC").toStdString();
    dm->SeparateGoodsTrn = p.checked("chkUseZQKTrnARC");
    return dm;
}

// 29 "Остатки на счетах и картах".
TEXLBaseComReportDM* purseCardsRemains(DispatchContext& c) {
    auto* dm = create<TEXLComCardPurseRemainsDM>(c);
    // Takes DateTime() of the selector, where the account remainder of row 10 takes Date().
    dm->AsOfDate = c.params.date("dtsPurseCardsRemainsDateOf")->DateTime();
    return dm;
}

// 33 "Оборот по счетам и картам".
TEXLBaseComReportDM* accountsAndCards(DispatchContext& c) {
    auto* dm = create<TfrmEXLClientTurnOver>(c);
    dm->OnlineTrnType = c.onlineChoice("rgOnlineTrnType6");
    return dm;
}

// 17 "Дебиторская задолженность", 18 "Дебиторская задолженность-2", 19 "Кредиторская
// задолженность".
TEXLBaseComReportDM* receivable(DispatchContext& c) {
    // Rows 17, 18 and 19 share this data module and differ by its flags. This maker sets neither
    // Receivable2 nor Payable, so it relies on their initial values to get the plain receivables.
    auto* dm = create<TdmAccountsReceivable>(c);
    const framework::ParamControls& p = c.params;
    dm->ReportDate = p.date("dtsAccountsReceivable")->DateTime();
    dm->UseCurrentDebt = p.checked("chbUseCurrentDebit");
    const widgets::TScrollDateTime* period = p.period("dtsAccountsReceivablePeriod");
    // The floor cuts the time of day off the serial: 45000.75 becomes 45000. The end is cut in the
    // same way, so PeriodEnd stands for the start of the last day and not for its last moment.
    dm->PeriodBegin = core::DateTime(std::floor(period->BeginDate().serial()));
    dm->PeriodEnd = core::DateTime(std::floor(period->EndDate().serial()));
    return dm;
}
TEXLBaseComReportDM* receivable2(DispatchContext& c) {
    auto* dm = create<TdmAccountsReceivable>(c);
    dm->ReportDate = c.params.date("dtsAccountsReceivable2")->DateTime();
    // The flag selects the second form. UseCurrentDebt and the period are not read from the page
    // for this row and keep the module's initial values.
    dm->Receivable2 = true;
    return dm;
}
TEXLBaseComReportDM* payable(DispatchContext& c) {
    auto* dm = create<TdmAccountsReceivable>(c);
    dm->ReportDate = c.params.date("dtsAccountsPayable")->DateTime();
    // Turns the shared module to the payables side; as in receivable2, only the date comes from
    // the page.
    dm->Payable = true;
    return dm;
}

// 36 "Дебиторская задолженность-3" and 37 "Кредиторская задолженность-2": a numbered document;
// the page's number moves on by one when it is a whole number.
TEXLBaseComReportDM* breakdown(DispatchContext& c, bool payable, const char* number,
                               const char* docDate, const char* onDate, const char* base) {
    auto* dm = create<TdmAccountsReceivable3>(c);
    // Taken without const, unlike in the other makers, because the page's number is written back
    // below.
    framework::ParamControls& p = c.params;
    dm->Payable = payable;
    dm->ReportDate = p.date(onDate)->DateTime();
    dm->DocDate = p.date(docDate)->DateTime();
    // The document gets the number as it stands before setText moves it on. In the reverse order a
    // page showing 12 would produce document 13.
    dm->DocNumber = p.text(number).toStdString();
    dm->BaseName = p.text(base).toStdString();
    // toLongLong sets this to false for an empty text, for one such as "12a" and for a number out
    // of range. The page's text is then left alone, while the document still carries it as typed.
    bool whole = false;
    const qlonglong n = p.text(number).trimmed().toLongLong(&whole);
    // The new text is built from the parsed value, so blanks and leading zeros are lost: " 41 "
    // becomes "42" and "007" becomes "8".
    if (whole) p.setText(number, QString::number(n + 1));
    return dm;
}
TEXLBaseComReportDM* receivable3(DispatchContext& c) {
    // Each of the two rows passes its own edit and date controls, so numbering the receivables
    // does not move the number of the payables.
    return breakdown(c, false, "edtNumber1", "dtsDateAccRec", "dtsAccountsReceivable3",
                     "edtNameVintraBase");
}
TEXLBaseComReportDM* payable2(DispatchContext& c) {
    return breakdown(c, true, "edtNumber2", "dtsDateAccPayable", "dtsAccountsPayable2",
                     "edtNameVintraBase2");
}

// 34 "Оборот по услугам-2".
TEXLBaseComReportDM* serviceMerge(DispatchContext& c) {
    auto* dm = create<TEXLComMerge>(c);
    dm->AmountOnly = c.params.checked("chkAmountOnly");
    dm->ShowClientTotal = c.params.checked("chkShowItog");
    dm->ShowClientsWithoutService = c.params.checked("chkShowClnNoSrv");
    return dm;
}

// 38 "Оборот по услугам в разрезе тарифов".
TEXLBaseComReportDM* turnoverByTariffs(DispatchContext& c) {
    auto* dm = create<TEXLTurnoverByTariffs>(c);
    const framework::ParamControls& p = c.params;
    dm->ClientTariffs = p.checked("cbClientTariff");
    dm->ClientPriceTariffs = p.checked("cbClientPriceTariff");
    dm->CompensationTariffs = p.checked("cbCompensationTariff");
    dm->TerminalTariffs = p.checked("cbTerminalTariff");
    dm->ShowTotals = p.checked("cbTotals");
    return dm;
}

// 28 "Оборот по картам-2": a box that is disabled counts as not ticked.
TEXLBaseComReportDM* cardTurnover2(DispatchContext& c) {
    auto* dm = create<TEXLComCardBalanceReport2DM>(c);
    const framework::ParamControls& p = c.params;
    // Three boxes are read through this helper: CB_CardsNotTrn, chkShowTotalCad and
    // chkUseFCRest_CrdBlnc2. The others go by their tick alone, whether enabled or not.
    auto on = [&](const char* box) { return p.isEnabled(box) && p.checked(box); };
    dm->ClientNewPage = p.checked("CB_ClientNewPage");
    dm->CardsWithoutTrn = on("CB_CardsNotTrn");
    dm->ClientTotals = p.checked("CB_ClientItog");
    dm->ShowPosAddress = p.checked("chbPOSADDRESS");
    dm->SeparateFixPrice = p.checked("chkSeparateFixPriceCardTrnOver2");
    dm->PurseServiceTotals = p.checked("chkCashSRVItog");
    dm->FirstServiceIndicators = p.checked("chkSumFirstSrvice");
    dm->ShowZeroDiscounts = p.checked("CheckBoxZeroDiscount");
    dm->CardPurseIndicators = on("chkShowTotalCad");
    dm->TotalByServices = p.checked("chkShowTotalSRV");
    dm->ClientTotalServices = p.checked("chkShowSrvCln");
    dm->ShowPosPrice = p.checked("chbShowPOSPrice");
    dm->CardTotals = p.checked("chbShowCardTotal");
    // Only the first chosen employee signs; further ones are ignored. With nobody chosen, both
    // signer fields keep their initial values.
    const core::TDBItemList& signer = c.selection("edpnlCardBln2Employee");
    if (signer.Count() > 0) {
        const core::TDBItem& first = signer.GetItem(0);
        // The position is read from key element 2 and the name from element 1. Each size check
        // guards its own index, so a key of two elements gives a name without a position.
        if (first.key().size() > 2) dm->SignerPosition = first.key().at(2).toString();
        if (first.key().size() > 1) dm->SignerName = first.key().at(1).toString();
    }
    dm->PageHeaderText = p.text("edCardBln2Header").toStdString();
    dm->PageFooterText = p.text("edCardBln2Footer").toStdString();
    // Button indexes again, so the order of the buttons in both section groups must stay as the
    // report expects it.
    dm->PageHeaderSection = p.chosen("rgCardBln2HeaderSection");
    dm->PageFooterSection = p.chosen("rgCardBln2FooterSection");
    dm->UseFixPriceRest = on("chkUseFCRest_CrdBlnc2");
    dm->GroupByContract = p.checked("chkGroupByContractCardBalRep2");
    dm->OnlineTrnType = c.onlineChoice("rgOnlineTrnType2");
    return dm;
}

// 27 "Акт приема-передачи нефтепродуктов": the number is the one its build takes, the date
// the server's.
TEXLBaseComReportDM* oilProductsAct(DispatchContext& c) {
    auto* dm = create<TEXLActRecTransOilProductsDM>(c);
    const core::Variant main = dm->PARAM_PACK().execFunc("GET_MAIN_MES");
    // A null answer becomes an empty name, so toString is not called on a null value.
    dm->MainCurrencyName = main.isNull() ? std::string() : main.toString();
    // Dereferences the session, so c.session must be set before this maker runs. Taking the
    // server's date keeps a wrong workstation clock out of the act.
    dm->ActDate = widgets::GetDBCurrDate(*c.session);
    dm->OnlineTrnType = c.onlineChoice("rgOnlineTrnType1");
    return dm;
}

}  // namespace

// The row number is used directly as the index and operator[] does not check it, so the table must
// already hold at least 39 entries, the highest index here being 38. Only the make member is
// assigned; the rest of an entry and the rows not named here stay as they were. No index occurs
// twice, so the order of the lines is free.
void addAccountingRows(std::vector<DispatchEntry>& table) {
    // Rows 1 and 25 have no maker of their own in this unit and use the withoutOptions template on
    // their data module type.
    table[1].make = withoutOptions<TEXLComCardBalanceReportDM>;
    table[2].make = serviceTurnover;
    table[9].make = checkAct;
    table[10].make = remainder;
    table[11].make = analysis;
    table[12].make = saldoForPeriod;
    table[13].make = checkSettlement;
    table[16].make = cashTurnover;
    table[21].make = paymentTypes;
    table[27].make = oilProductsAct;
    table[28].make = cardTurnover2;
    table[29].make = purseCardsRemains;
    table[30].make = compensationTariffs;
    table[32].make = acceptanceAct;
    table[33].make = accountsAndCards;
    table[17].make = receivable;
    table[25].make = withoutOptions<TEXLReplenishmentCardDM>;
    table[34].make = serviceMerge;
    table[18].make = receivable2;
    table[19].make = payable;
    table[36].make = receivable3;
    table[37].make = payable2;
    table[38].make = turnoverByTariffs;
}

}  // namespace summarybook
