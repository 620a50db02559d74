/*
 * Turns a report's row number and the chosen options into a prepared report module. Control enters
 * at prepareRow, which asks reportMaker for the row's maker, a function that creates one module
 * class and copies the options into its fields. prepareRow then wraps the module in a reference,
 * adds the settings common to the run and calls PrepareReport. The helpers on, onOr and number
 * decide what an option that was left out means, so a report's defaults are set here as well as in
 * its class. No state is kept between calls.
 */
#include "ReportMakers.h"

#include "AccountReports.h"
#include "AccountTurnover4.h"
#include "AcquirerTurnover.h"
#include "ActOfSelling.h"
#include "AmountReports.h"
#include "BalanceReports.h"
#include "CardEPFP.h"
#include "CardOperations.h"
#include "CardTurnover.h"
#include "CardsClientParams.h"
#include "ClientListReports.h"
#include "ClientServices.h"
#include "ClientsCover.h"
#include "ContractPhysicClient.h"
#include "ContractTurnover.h"
#include "DebtNotice.h"
#include "FixedPriceActivities.h"
#include "FixedPriceServicing.h"
#include "Letters.h"
#include "LimitTurnover.h"
#include "NoticeReports.h"
#include "OdometrControl.h"
#include "OnlineParams.h"
#include "PriceReports.h"
#include "PurseReports.h"
#include "ReconciliationAct.h"
#include "RecordLists.h"
#include "ServiceBlockReports.h"
#include "ServiceTurnovers.h"
#include "StatClientCard.h"
#include "Tariffs.h"
#include "TransactionOfServices.h"
#include "TurnoverForBLUBlank.h"

#include "framework/TQMVBaseDM.h"

#include <sstream>

namespace clientbook {

namespace {

// Builds a module from the four values of the dispatch context, in the order session, schema,
// list, module folder that the constructors in RecordLists.h take after their owner. nullptr is
// passed first, so the module gets no owner here and its lifetime rests on the reference that
// prepareRow makes from it. The result keeps its concrete type, which lets a maker set fields the
// base class does not have.
template <class Report>
Report* create(DispatchContext& c) {
    return framework::TQMVBaseDM::Create<Report>(nullptr, c.session, c.schema, c.list,
                                                 c.moduleFolder);
}

// A switch that counts as off when the options leave it out. The null test comes first, so toBool
// is asked only of a value that is there. Use onOr where a missing switch has to mean on.
bool on(const ReportOptions& o, const char* name) {
    const core::Variant v = option(o, name);
    return !v.isNull() && v.toBool();
}

// A switch the options may leave out: `fallback` then.
bool onOr(const ReportOptions& o, const char* name, bool fallback) {
    // Only a missing option takes the fallback; one that is present wins even when it is false.
    // With fallback true, a missing HideWithoutTopUps gives true, while the same option set to
    // false gives false.
    const core::Variant v = option(o, name);
    return v.isNull() ? fallback : v.toBool();
}

// A whole-number option; `fallback` when the options leave it out.
int number(const ReportOptions& o, const char* name, int fallback) {
    // Zero is a real value here, not a missing one: with fallback -1, an option holding 0 gives 0
    // and only a null one gives -1. The 64-bit value is narrowed to int, so the option has to fit
    // that range.
    const core::Variant v = option(o, name);
    return v.isNull() ? fallback : int(v.toInt64());
}

}  // namespace

// The options the acts of selling share.
template <class Act>
Act* actOfSelling(Act* dm, const ReportOptions& o) {
    // Works on two unrelated uses, rows 31 and 59, by field name: a class passed as Act must have
    // all the fields set below, or the call does not compile. The pointer comes back with its own
    // type, so the caller can go on to set fields that only its class has, as row 31 does.
    dm->FShowClientsWithoutTrn = on(o, "WithoutTransactions");
    dm->FUseBuxServiceName = number(o, "AccountingNames", 0);
    dm->FShowINN = number(o, "UnnAsInn", 0);
    // Rounding, current cards only and the MFO setting fall back to 1, while the other numbers
    // here fall back to 0 and the switches to false. Options with none of these keys therefore
    // still turn three settings on.
    dm->FIsRound = number(o, "Round", 1);
    dm->FOnlyCurrentClientCards = number(o, "CurrentCards", 1);
    dm->FShowMFO = number(o, "KsAsMfo", 1);
    dm->FShowCardHolder = on(o, "CardHolders");
    dm->FShowDiscountVat = on(o, "DiscountVat");
    return dm;
}

// Chooses the maker for a row without creating anything: the module comes into being only when the
// returned function is called with a context and options. Each maker states the base pointer as
// its return type, so that makers of different classes fit the one ReportMaker type. A row that is
// not listed gives an empty maker, which the caller must test before calling.
ReportMaker reportMaker(int row) {
    // Rows 0 to 64 each have a case, though not in numeric order: 24 and 29 stand before 10, 25
    // after 28, 38 before 33 and 59 before 57. Search for the number before adding a row, since a
    // second case with the same number does not compile. The order itself has no effect, as each
    // case returns.
    switch (row) {
        case 0:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLAmountCardsClient>(c);
                    // The order is handed on as text, with no default chosen here. Several other
                    // rows do the same with their text options.
                    dm->CardsSortOrder = option(o, "CardOrder").toString();
                    return dm;
                };
        case 1:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLAmountCardBalance>(c);
                    // Each switch of this row is read through on, so one that is left out is off,
                    // whatever the class sets at the start. Some keys differ from the fields they
                    // fill: ServiceTotals goes to ServiceSummary and OnlyQuantity to OnlyAmount.
                    // To find where an option ends up, search by its key.
                    dm->ByCards = on(o, "ByCards");
                    // The chosen cards' ids, separated by commas, in the window's order.
                    std::istringstream cards(option(o, "CardIds").toString());
                    // Splits the text at the commas and keeps the order, which CardList then
                    // carries. Empty pieces are skipped: "12,,15," gives 12 and 15. Without that
                    // test std::stoll would throw on the empty piece; it also throws on a piece
                    // that does not start with a number or does not fit in long long, so the
                    // option must hold plain ids.
                    for (std::string id; std::getline(cards, id, ',');)
                        if (!id.empty()) dm->CardList.push_back(std::stoll(id));
                    dm->ShowTrn = on(o, "Detail");
                    dm->CardsWithoutTrn = on(o, "CardsWithoutTrn");
                    dm->ClientTotals = on(o, "ClientTotals");
                    dm->ClientNewPage = on(o, "ClientNewPage");
                    dm->ProcessingDate = on(o, "ByProcessingDate");
                    dm->PurseServiceTotals = on(o, "PurseServiceTotals");
                    dm->ServiceSummary = on(o, "ServiceTotals");
                    dm->OnlyAmount = on(o, "OnlyQuantity");
                    dm->ZeroDiscount = on(o, "ZeroDiscounts");
                    dm->SortByPurseName = on(o, "SortByPurseName");
                    dm->ShowPOSAddress = on(o, "PosAddress");
                    dm->SeparateFixPrice = on(o, "SplitByFixedPrice");
                    dm->ShowContract = on(o, "ClientContract");
                    dm->UseHolderHistory = on(o, "HolderHistory");
                    dm->UseGoodsTrn = on(o, "GoodsTransactions");
                    const core::Variant pos = option(o, "PosKind");
                    // A missing PosKind becomes 2 and not 0, so leaving the option out differs
                    // from sending 0. This is the same rule that number applies, written out in
                    // full.
                    dm->TypePOS = pos.isNull() ? 2 : int(pos.toInt64());
                    dm->GroupByHolder = on(o, "GroupByHolder");
                    dm->SortClientsByName = on(o, "ClientsByName");
                    dm->CalcVQZDiscont = on(o, "VqzDifferenceAsDiscount");
                    dm->ShowPOSPrice = on(o, "PosPrice");
                    dm->ShowPercentComp = on(o, "CompensationInPercent");
                    dm->ShowSigners = on(o, "Signers");
                    dm->ShowZeroBalances = on(o, "ZeroBalances");
                    const core::Variant online = option(o, "OnlineTrnKind");
                    // The fallback -1 lies apart from 0, so a kind of 0 can still be chosen. Rows
                    // 9 and 21 read the same key with the same fallback; a change to the default
                    // belongs in all three.
                    dm->OnlineTrnType = online.isNull() ? -1 : int(online.toInt64());
                    return dm;
                };
        case 2:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLAmountClientBalance>(c);
                    dm->FWithAccountCorrect = on(o, "AccountCorrections");
                    dm->FShowTopUps = on(o, "TopUps");
                    dm->FShowWriteOffs = on(o, "WriteOffs");
                    dm->FShowCompensations = on(o, "Compensations");
                    dm->FGetPaymentName = on(o, "PaymentNames");
                    return dm;
                };
        case 3:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLCashsCardClient>(c);
                    dm->ShowCardState = on(o, "CardStates");
                    dm->ClientTotals = on(o, "ClientTotals");
                    dm->ShowLimits = on(o, "Limit");
                    dm->ShowContract = on(o, "ClientContract");
                    return dm;
                };
        case 4:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLSleppingTask>(c);
                    dm->ShowGenerated = on(o, "Generated");
                    dm->ShowSent = on(o, "Sent");
                    dm->ShowRealized = on(o, "Realized");
                    dm->ShowReturned = on(o, "Returned");
                    dm->ShowReplenishments = on(o, "PostponedTopUps");
                    dm->ShowDebits = on(o, "PostponedWriteOffs");
                    dm->DeadlineFilter = int(option(o, "Deadline").toInt64());
                    return dm;
                };
        case 5:
            return
                [](DispatchContext& c, const ReportOptions&) -> reportengine::TEXLBaseAmountRep* {
                    // This maker reads no options, and its second parameter is there only because
                    // every maker has the same signature. Rows 14, 19, 26, 30, 32, 38, 50, 52, 55,
                    // 56 and 60 are alike in this; their modules get just the context here and the
                    // run settings in prepareRow.
                    return create<TEXLPurseCard>(c);
                };
        case 6:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLDataOnClients>(c);
                    // The page's boxes in kind order after "skip empty".
                    static const char* const kinds[TEXLDataOnClients::kKinds] = {
                        "chkClientFullName",    "chkClientContract", "chkClientINN",
                        "chkClientKPP",         "chkClientAddress",  "chkClientPhone",
                        "chkClientFax",         "chkClientMail",     "chkClientFace",
                        "chkClientBank",        "chkClientComent",   "chkClientManager",
                        "chkClientFactAddress", "chkClientCard"};
                    // Position ties a name to its kind: the first name, chkClientFullName, sets
                    // Kinds[0] and the fourteenth, chkClientCard, sets Kinds[13]. A new kind needs
                    // its name at the matching place. The array takes its size from kKinds, so too
                    // many names do not compile, but too few do compile and leave null pointers
                    // that this loop would pass to on.
                    for (int k = 0; k < TEXLDataOnClients::kKinds; ++k)
                        dm->Kinds[k] = on(o, kinds[k]);
                    dm->SkipEmpty = on(o, "chkNotEmpty");
                    return dm;
                };
        case 7:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    // With top-ups the purse turnover, without them the expense.
                    if (option(o, "Module").toString() == "TEXLPurseTurnoverOfClient") {
                        // The same two options are set in both branches because dm is a different
                        // class in each. An option added to this row has to be added twice if both
                        // reports are to follow it.
                        auto* dm = create<TEXLPurseTurnoverOfClient>(c);
                        dm->OutAccountRest = on(o, "OutRestOfFirstService");
                        dm->ConsiderHistory = on(o, "CardHistory");
                        return dm;
                    }
                    // Reached for each Module text other than the exact class name tested above,
                    // so a differently spelled name also ends in the expense report and raises no
                    // error.
                    auto* dm = create<TEXLCardExpense>(c);
                    dm->OutAccountRest = on(o, "OutRestOfFirstService");
                    dm->ConsiderHistory = on(o, "CardHistory");
                    return dm;
                };
        case 8:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLBalanceOfAccount>(c);
                    dm->FShowThresholds = on(o, "Thresholds");
                    dm->FHideZeroRemains = on(o, "HideZeroRests");
                    dm->FShowContactInfo = on(o, "ContactInfo");
                    return dm;
                };
        case 9:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLTransactionOfServices>(c);
                    dm->FNoService = on(o, "NoServices");
                    dm->FServiceTotals = on(o, "ServiceTotals");
                    dm->FShowImportID = on(o, "ImportId");
                    const core::Variant sort = option(o, "Sort");
                    // DATEOF is used only when Sort is missing. Text that is present goes to the
                    // module as it stands, with no check here that it names a field.
                    dm->FSortField = sort.isNull() ? "DATEOF" : sort.toString();
                    dm->FOnlineTrnType = number(o, "OnlineTrnKind", -1);
                    return dm;
                };
        case 24:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLFixedPriceActivities>(c);
                    // ServicesChosen tells the module only that a choice was made; the chosen
                    // services themselves are not read from the options here. The same goes for
                    // ServicesChosen in row 25, IssuersChosen in row 18 and TypesChosen in row 36.
                    dm->FNeedSrvList = on(o, "ServicesChosen");
                    // Hiding by write-offs and by top-ups is on unless the option is present and
                    // false, whereas hiding by uses is off unless asked for. With no options at
                    // all, the first two fields are therefore true and FHideWithoutServicing is
                    // false.
                    dm->FHideWithoutAccountOut = onOr(o, "HideWithoutWriteOffs", true);
                    dm->FHideWithoutAccountIn = onOr(o, "HideWithoutTopUps", true);
                    dm->FHideWithoutServicing = on(o, "HideWithoutUses");
                    const core::Variant rests = option(o, "RemainderKinds");
                    // The setting is handled as text, not as a number, so a value such as 010
                    // keeps its leading zero. Reading it through number would turn that into 10.
                    dm->FRemainder = rests.isNull() ? "111" : rests.toString();
                    dm->FServiceTotals = on(o, "Totals");
                    dm->FChangeBeginAccount = on(o, "ChangeOpeningRest");
                    return dm;
                };
        case 29:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TdmTurnoverForBLUBlank>(c);
                    // Only the value 1 gives true; 0, 2 or a missing option give false. The acts
                    // of selling read the same key but pass the number on unchanged, so a further
                    // value would reach them and be lost here.
                    dm->UseAccountingServiceNames = number(o, "AccountingNames", 0) == 1;
                    dm->RoundSums = on(o, "Round");
                    dm->OKEDText = option(o, "Okjulp").toString();
                    dm->LicenseText = option(o, "Licence").toString();
                    return dm;
                };
        case 10:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLAccount>(c);
                    dm->FTimeDetail = on(o, "TimeDetail");
                    dm->FWithAccountCorrect = on(o, "AccountCorrections");
                    return dm;
                };
        case 11:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLOIL>(c);
                    // The class starts these four states as true, but each is overwritten here
                    // through on, so a state missing from the options ends up false. The defaults
                    // in RecordLists.h matter only to a module created without this maker.
                    dm->Generated = on(o, "Generated");
                    dm->Sent = on(o, "Sent");
                    dm->Realized = on(o, "Realized");
                    // The key for this state is Deleted, while row 4 fills its ShowReturned from
                    // the key Returned. The two rows can't share one set of option names for the
                    // states.
                    dm->Returned = on(o, "Deleted");
                    // A missing deadline gives 0, which the class takes as no narrowing by
                    // deadline.
                    dm->EndDeadline = number(o, "Deadline", 0);
                    return dm;
                };
        case 12:
        case 13:
            // The row is captured by value because the maker is called after reportMaker has
            // returned, when a reference to the parameter would dangle. The other makers need no
            // capture, as each serves a single row.
            return [row](DispatchContext& c,
                         const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                // The common base lets the options below be set once for both rows. FSortKind is
                // set through the concrete pointer before it is converted, since that option is
                // read for row 12 alone; in row 13 a Sort option has no effect.
                TServiceBlockReport* dm = nullptr;
                if (row == 12) {
                    auto* lines = create<TdmEXLAmountClientBalance2>(c);
                    lines->FSortKind = number(o, "Sort", 0);
                    dm = lines;
                } else {
                    dm = create<TdmEXLAmountClientSumBalance2>(c);
                }
                dm->FShowTopUps = on(o, "TopUps");
                dm->FShowWriteOffs = on(o, "WriteOffs");
                // Corrections, purse changes and postponed operations default to 1, returns to the
                // account and the report name to 0. The top-up and write-off switches above
                // default to off, so these settings can be on while both of those are off.
                dm->FCorrect = number(o, "Corrections", 1);
                dm->FPurse = number(o, "PurseChanges", 1);
                dm->FReturnAcc = number(o, "ReturnsToAccount", 0);
                dm->FUseNameForReport = number(o, "NameForReport", 0);
                dm->FPostponed = number(o, "Postponed", 1);
                return dm;
            };
        case 14:
            return
                [](DispatchContext& c, const ReportOptions&) -> reportengine::TEXLBaseAmountRep* {
                    return create<TEXLCardEPFP>(c);
                };
        case 15:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLChargeCards>(c);
                    dm->CorrAccount = on(o, "AccountCorrections");
                    dm->DiscardingAccount = on(o, "AccountWriteOffs");
                    dm->CorrCard = on(o, "CardCorrections");
                    dm->DiscardingCard = on(o, "CardWriteOffs");
                    dm->ReturnPostponedAdd = on(o, "PostponedReturns");
                    return dm;
                };
        case 16:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLCorrTrn>(c);
                    dm->WithCorrections = on(o, "Corrections");
                    dm->WithCompensations = on(o, "Compensations");
                    dm->ByProcessingDate = on(o, "ByProcessingDate");
                    return dm;
                };
        case 17:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    // The two returns have different pointer types, which is allowed only because
                    // the lambda names its return type; without it the code would not compile. Any
                    // text other than TEXLClientPriceTotal gives TEXLClientPrice.
                    if (option(o, "Module").toString() == "TEXLClientPriceTotal")
                        return create<TEXLClientPriceTotal>(c);
                    return create<TEXLClientPrice>(c);
                };
        case 18:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLClientEmitentPosBalanceDM>(c);
                    dm->FNeedEmit = on(o, "IssuersChosen");
                    dm->FTotalsOnly = on(o, "TotalsOnly");
                    return dm;
                };
        case 19:
            return
                [](DispatchContext& c, const ReportOptions&) -> reportengine::TEXLBaseAmountRep* {
                    return create<TdmEXLAmountClientBalance3>(c);
                };
        case 20:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLStatClientCard>(c);
                    dm->FShowEmployee = on(o, "Staff");
                    return dm;
                };
        case 21:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TdmEXLCardClientsOperations>(c);
                    dm->FServicesTotal = on(o, "ServiceTotals");
                    dm->FShowContract = on(o, "ClientContract");
                    dm->FUseHolderHistory = on(o, "HolderHistory");
                    dm->FShowDiscount = on(o, "Discounts");
                    dm->FShowVat = on(o, "Vat");
                    dm->FShowPOSAddress = on(o, "PosNameAndAddress");
                    dm->FOnlineTrnType = number(o, "OnlineTrnKind", -1);
                    return dm;
                };
        case 22:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TdmEXLClientCardsServices>(c);
                    dm->FShowContract = on(o, "ClientContract");
                    dm->FUseHolderHistory = on(o, "HolderHistory");
                    return dm;
                };
        case 23:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TdmEXLClientServices>(c);
                    dm->FServicesTotal = on(o, "ServiceTotals");
                    return dm;
                };
        case 26:
            return
                [](DispatchContext& c, const ReportOptions&) -> reportengine::TEXLBaseAmountRep* {
                    // Only the class is chosen here. The period over which transactions are
                    // counted arrives later, when prepareRow calls SetPeriod, and the transaction
                    // types come from the session's list as the class comment says.
                    return create<TEXLAmount_TrnCount>(c);
                };
        case 27:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TdmEXLAmountClientBalance4>(c);
                    dm->FWithCorr = on(o, "AccountCorrections");
                    return dm;
                };
        case 28:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TdmEXLAmountClientTurnOver2>(c);
                    dm->WithAccountCorrection = on(o, "AccountCorrections");
                    return dm;
                };
        case 25:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLAmountFixedPrice>(c);
                    dm->FNeedSrvList = on(o, "ServicesChosen");
                    dm->FShowTerminalPrice = on(o, "PosPriceAndCost");
                    return dm;
                };
        case 30:
            return
                [](DispatchContext& c, const ReportOptions&) -> reportengine::TEXLBaseAmountRep* {
                    return create<TdmPaySheet>(c);
                };
        case 31:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    // create runs first, then the shared options are set, and the same pointer
                    // comes back as TdmCertificateActOfSelling. That type is needed for the next
                    // line, because FCalcDiscDiffTarif is not among the fields that actOfSelling
                    // sets for both acts.
                    auto* dm = actOfSelling(create<TdmCertificateActOfSelling>(c), o);
                    dm->FCalcDiscDiffTarif = number(o, "DiscountAsTariffDifference", 0);
                    return dm;
                };
        case 32:
            return
                [](DispatchContext& c, const ReportOptions&) -> reportengine::TEXLBaseAmountRep* {
                    return create<TdmEXNoRealizeAccountRest>(c);
                };
        case 38:
            return
                [](DispatchContext& c, const ReportOptions&) -> reportengine::TEXLBaseAmountRep* {
                    return create<TEXLCardBalanceClnt>(c);
                };
        case 33:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLClientTarifOnDateDM>(c);
                    dm->OnDate = option(o, "Date").toDateTime();
                    return dm;
                };
        case 34:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLClientTarifHistory>(c);
                    dm->ShowEnteringTariff = number(o, "EnteringTariff", 0);
                    return dm;
                };
        case 35:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TfrmEXLAmountActReport>(c);
                    dm->FOnlyAccount = on(o, "OnlyAccount");
                    dm->FServiceDetail = on(o, "ServicesWithDetail");
                    dm->FDocum = on(o, "ByDocuments");
                    dm->FUseCorr = on(o, "AccountCorrections");
                    // Several keys of this row do not resemble their fields:
                    // GeneratedAndSentPostponed fills FUseBadOP, and FixedPriceAsFirstAccount
                    // fills FUseFCRest. Renaming a key here without changing the code that fills
                    // the options would quietly leave the switch off.
                    dm->FUseBadOP = on(o, "GeneratedAndSentPostponed");
                    dm->FUseFCRest = on(o, "FixedPriceAsFirstAccount");
                    dm->FShowCredit = on(o, "CreditByCard");
                    return dm;
                };
        case 36:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLClientList>(c);
                    dm->NeedTrnType = on(o, "TypesChosen");
                    return dm;
                };
        case 37:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLClientOP>(c);
                    // The fallback is the same value the class gives TypeOI, so leaving the option
                    // out and never setting the field agree. A present 0 selects top-ups and 1
                    // write-offs; 2 selects both.
                    dm->TypeOI = number(o, "PostponedKind", TEXLClientOP::kBoth);
                    return dm;
                };
        case 39:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLClientNotices>(c);
                    dm->FState = int(option(o, "State").toInt64());
                    dm->FShowManager = on(o, "ClientManager");
                    return dm;
                };
        case 40:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLClientThreshold>(c);
                    dm->FNoticeType = int(option(o, "NoticeKind").toInt64());
                    dm->FCountDay = option(o, "DaysBeforeBlocking").toString();
                    dm->FEndDay = option(o, "Deadline").toDateTime();
                    dm->FReportPerRecord = on(o, "PerRecord");
                    // The keys run from Phrase_0 to Phrase_5. The bound 6 is written by hand and
                    // must not exceed the size of FPhrase, unlike row 63, which asks its container
                    // for the size.
                    for (int i = 0; i < 6; ++i)
                        dm->FPhrase[i] = option(o, "Phrase_" + std::to_string(i)).toString();
                    dm->FShowPhone = on(o, "Phone");
                    dm->FShowFax = on(o, "Fax");
                    return dm;
                };
        case 41:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLAcceptanceReport>(c);
                    // The application date is taken as text, whereas rows 33, 43 and 63 convert
                    // their Date option with toDateTime.
                    dm->FDateText = option(o, "ApplicationDate").toString();
                    dm->FSystemName = option(o, "SystemName").toString();
                    dm->FNewClientName = option(o, "NewClientName").toString();
                    return dm;
                };
        case 42:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLBigTrnRep>(c);
                    dm->FContactFaceId = option(o, "ContactId").toString();
                    dm->FContactFaceName = option(o, "ContactName").toString();
                    const core::Variant minimum = option(o, "MinimumQuantity");
                    // Without a minimum the limit is 0. The value is read as a double, so a
                    // quantity such as 12.5 keeps its fraction, which number would drop.
                    dm->FMinAmount = minimum.isNull() ? 0 : minimum.toDouble();
                    dm->FReportPerRecord = on(o, "PerRecord");
                    return dm;
                };
        case 43:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLBalanceFP>(c);
                    dm->FDateOf = option(o, "Date").toDateTime();
                    return dm;
                };
        case 44:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLGroupClient>(c);
                    dm->MinGroupCount = option(o, "MinimumGroups").toDouble();
                    return dm;
                };
        case 45:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLSmallFormatCashsCardClnt>(c);
                    // Reads CardStates and ClientContract, two of the four options of row 3.
                    // ClientTotals and Limit have no effect in this row.
                    dm->ShowCardState = on(o, "CardStates");
                    dm->ShowContract = on(o, "ClientContract");
                    return dm;
                };
        case 46:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLTurnoverByContract>(c);
                    dm->ShowContractPay = on(o, "ContractPayment");
                    dm->ShowContractTotal = on(o, "ContractTotals");
                    dm->PrepaymentType = number(o, "PrepaymentKind", 0);
                    dm->ShowAmountTotals = on(o, "QuantityTotals");
                    dm->WithoutTrn = on(o, "WithoutServicing");
                    return dm;
                };
        case 47:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLTurnoverByAcquirers>(c);
                    dm->ServiceTotals = on(o, "ServiceTotals");
                    return dm;
                };
        case 48:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLClientCardCount>(c);
                    dm->ShowAllClients = on(o, "AllClients");
                    return dm;
                };
        case 49:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLTurnoverByLimit>(c);
                    dm->LimitMonth = option(o, "Month").toDateTime();
                    dm->GroupByHolder = on(o, "GroupByHolder");
                    dm->ClientSummary = on(o, "ClientTotals");
                    dm->HolderSummary = on(o, "HolderTotals");
                    dm->UseEKPurses = on(o, "PurseLimits");
                    return dm;
                };
        case 50:
            return
                [](DispatchContext& c, const ReportOptions&) -> reportengine::TEXLBaseAmountRep* {
                    return create<TEXLAmountCardActivity>(c);
                };
        case 51:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLAmountBalLastNotice>(c);
                    dm->NoticeDate = option(o, "NoticeDate").toDateTime();
                    return dm;
                };
        case 52:
            return
                [](DispatchContext& c, const ReportOptions&) -> reportengine::TEXLBaseAmountRep* {
                    return create<TContractPhysicClient>(c);
                };
        case 53:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLAmountOnlineParams>(c);
                    // All four parts are on by default, so a part is left out only if its option
                    // is present and false. Changing onOr to on here would empty the report for
                    // callers that send no options.
                    dm->ShowLimitClnt = onOr(o, "AccountLimits", true);
                    dm->ShowInfoCard = onOr(o, "CardInfo", true);
                    dm->ShowLimitCard = onOr(o, "CardLimits", true);
                    dm->ShowInactiveSrv = onOr(o, "InactiveServices", true);
                    return dm;
                };
        case 54:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLOdometrControl>(c);
                    dm->GroupBySrv = number(o, "GroupByService", 0);
                    const core::Variant norm = option(o, "Norm");
                    // A missing norm becomes 0.0 and is passed on like a norm that was entered as
                    // zero, so the module can't tell the two apart from this field.
                    dm->FuelRateNorm = norm.isNull() ? 0.0 : norm.toDouble();
                    dm->OnlyOverFuelRate = on(o, "OnlyOverRate");
                    dm->OnlyOverTank = on(o, "OnlyOverTank");
                    dm->BySelectedCards = number(o, "ByCards", 0);
                    dm->UseCardMaxConsumption = on(o, "CardMaximum");
                    return dm;
                };
        case 55:
            return
                [](DispatchContext& c, const ReportOptions&) -> reportengine::TEXLBaseAmountRep* {
                    return create<TEXLAmountCardClient>(c);
                };
        case 56:
            return
                [](DispatchContext& c, const ReportOptions&) -> reportengine::TEXLBaseAmountRep* {
                    return create<TEXLTemporaryCredits>(c);
                };
        case 59:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    // This act takes the shared options and nothing more;
                    // DiscountAsTariffDifference is read for row 31 only. An option added to
                    // actOfSelling reaches both acts.
                    return actOfSelling(create<TdmCertificateActOfSelling2>(c), o);
                };
        case 57:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLCardsClientParams>(c);
                    // All nine parts default to on, as in row 53. The keys are the names of check
                    // boxes, so they must match the names under which the options are filled; a
                    // misspelled key reads as missing and leaves its part on for good.
                    dm->PurseInfo = onOr(o, "chkEK", true);
                    dm->ServTime = onOr(o, "chkServTime", true);
                    dm->ServQuery = onOr(o, "chkServQuery", true);
                    dm->LimitForSumm = onOr(o, "chkLimitForSumm", true);
                    dm->LimitForDebet = onOr(o, "chkLimitForDebet", true);
                    dm->ShowBalance = onOr(o, "chkBalance", true);
                    dm->ShowOverdraft = onOr(o, "chkOverdraft", true);
                    dm->ShowLimitType = onOr(o, "chkLimitType", true);
                    dm->ShowLimitSize = onOr(o, "chkLimitSize", true);
                    return dm;
                };
        case 58:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLAmountCardService>(c);
                    dm->NotServedSince = option(o, "NotServedSince").toDateTime();
                    // The key IssuedBefore fills DistributedBefore; both dates of this row are
                    // converted with toDateTime and have no fallback here.
                    dm->DistributedBefore = option(o, "IssuedBefore").toDateTime();
                    return dm;
                };
        case 60:
            return
                [](DispatchContext& c, const ReportOptions&) -> reportengine::TEXLBaseAmountRep* {
                    return create<TdmEXLClientServicesTrn>(c);
                };
        case 61:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TdmEXLClientsCover>(c);
                    // The view and the size go through methods of the module, while the other
                    // values of this row are assigned straight to its fields. A missing CoverSize
                    // is passed as 0.
                    dm->SetOtherView(on(o, "OtherView"));
                    dm->SetCoverFormat(number(o, "CoverSize", 0));
                    dm->CodeStamp = number(o, "CodeStamp", 0);
                    dm->WithTransactions = on(o, "WithTransactions");
                    dm->PrintContract = on(o, "PrintContract");
                    dm->PrintClientId = on(o, "PrintClientId");
                    dm->Note = option(o, "Note").toString();
                    return dm;
                };
        case 62:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLFixedPriceRecharge>(c);
                    dm->AllServices = on(o, "AllServices");
                    return dm;
                };
        case 63:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TEXLAmountArrearsOnAccDateRep>(c);
                    dm->DateOf = option(o, "Date").toDateTime();
                    dm->PerRecord = on(o, "PerRecord");
                    // The number of phrases follows the container, and the keys count from
                    // ArrearsPhrase0 without an underscore, unlike Phrase_0 in row 40. If Phrase
                    // grows, the loop asks for the further keys by itself, and the code that fills
                    // the options must then supply them.
                    for (std::size_t n = 0; n < dm->Phrase.size(); ++n)
                        dm->Phrase[n] = option(o, "ArrearsPhrase" + std::to_string(n)).toString();
                    dm->OtherHead = on(o, "OtherHead");
                    dm->OtherBody = on(o, "OtherBody");
                    return dm;
                };
        case 64:
            return
                [](DispatchContext& c, const ReportOptions& o) -> reportengine::TEXLBaseAmountRep* {
                    auto* dm = create<TdmEXLClientBalanceTurnover>(c);
                    dm->SortBy = number(o, "Sort", 0);
                    dm->FUseNameForReport = number(o, "NameForReport", 0);
                    // The reasons are passed as one text and are not split here, unlike the card
                    // ids of row 1.
                    dm->Operations = option(o, "Reasons").toString();
                    return dm;
                };
        default:
            // The empty maker stands for an unknown row. prepareRow tests for it and answers with
            // an empty reference, so such a row ends without an exception.
            return {};
    }
}

// Carries a row from number to prepared report: find the maker, create the module with its
// options, put it under a reference, apply the run settings, prepare. An empty reference means
// that there is no maker for the row or that the maker gave no module, so the caller has to test
// the result before using it.
framework::ReportRef prepareRow(int row, DispatchContext& context, const ReportOptions& options,
                                const RunSettings& run) {
    const ReportMaker make = reportMaker(row);
    if (!make) return {};
    reportengine::TEXLBaseAmountRep* dm = make(context, options);
    if (!dm) return {};
    // The reference frees the module however the preparation ends.
    framework::ReportRef report(dm->reportInterface());
    // The run settings come after the maker, so they replace whatever the constructor or the maker
    // put into these fields. dm stays usable beside the reference because report holds the module
    // until the function returns.
    dm->ClientKind = run.clientKind;
    // A title the module already has is kept, and the run's caption only fills an empty one. A
    // report that names itself therefore ignores the caption.
    if (dm->GetTitle().empty()) dm->SetTitle(run.caption);
    dm->SetPeriod(run.begin, run.end);
    dm->UseCurrentRecord = run.useCurrentRecord;
    // Comes last so that the options, title, period and client settings are all in place when the
    // module prepares itself; a setting added below this call would come too late for it. If it
    // throws, report is destroyed as the stack unwinds and gives up its hold on the module.
    dm->PrepareReport();
    // The returned reference is now what keeps the module alive, so the caller must hold it as
    // long as the report is in use.
    return report;
}

}  // namespace clientbook
