/*
 * Turns the state of a report's parameter page into named options, keyed by the report's row
 * number from 0 to 64. Each row may get three callbacks: one that can refuse the run, one that
 * fills id lists beforehand, and one that reads the page's controls into name and value pairs. The
 * callbacks hold no page state; they read controls, pickers and lists from the context passed in
 * at call time, so one table serves any number of runs. The table is built on first use, looked up
 * by row, and the resulting options are read back by name with a linear search.
 */
#include "Dispatch.h"

#include "ClientbookTexts.h"
#include "SessionLists.h"

#include "framework/ParamControls.h"

#include "widgets/TDateTimeSelector.h"

#include "textbank/ComLanguages.h"

#include "core/DateTime.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"

namespace clientbook {

namespace {

using Ctx = DispatchContext;
using O = ReportOptions;
using V = core::Variant;

// Hands on the box's state as it comes, while int01 turns it into a 64-bit 0 or 1. The two are not
// interchangeable: an option's value type is part of what its reader receives, so keep the helper
// a row already uses.
V flag(Ctx& c, const char* box) {
    return V(c.params.checked(box));
}
V int01(Ctx& c, const char* box) {
    return V(std::int64_t(c.params.checked(box) ? 1 : 0));
}
// The value is the position within the group, so reordering the choices on the form changes what a
// stored number means. The same holds for the rows that compare chosen() with 0, 1 or 2.
V index(Ctx& c, const char* choice) {
    return V(std::int64_t(c.params.chosen(choice)));
}
V editText(Ctx& c, const char* edit) {
    return V(c.params.text(edit).toStdString());
}
V dateTime(Ctx& c, const char* selector) {
    return V(c.params.date(selector)->DateTime());
}
// The ItemIndex of an online choice when the online choices show, else -1.
V onlineChoice(Ctx& c, const char* choice) {
    return V(std::int64_t(c.onlineShown ? c.params.chosen(choice) : -1));
}
// Callers ask IsAll() before they use the items, since "all" stands for no restriction and is
// handled differently from row to row: some lists are emptied, some left alone, some filled with
// the full set.
const core::TDBItemList& chosen(Ctx& c, const char* picker) {
    return c.selection(picker);
}
V anyChosen(Ctx& c, const char* picker) {
    return V(!chosen(c, picker).IsAll());
}
// Takes one element out of each item's key, keeping the list's order and any repeats; an empty
// list gives an empty vector. Element 0 serves nearly all callers, but row 54 takes element 1 of
// its cards' keys.
std::vector<V> keyElements(const core::TDBItemList& list, std::size_t element) {
    std::vector<V> ids;
    for (const auto& item : list.items()) ids.push_back(item->key().at(element));
    return ids;
}

// A list filled from a picker only when something was chosen (rows 18, 24, 25, 42, 62).
std::function<void(Ctx&)> listOfChosen(const char* type, const char* picker) {
    // The lambda keeps the bare pointers, not copies of the text, and lives as long as the static
    // table. That works because the callers pass string literals; a pointer into a temporary
    // string would dangle by the time a report runs.
    return [type, picker](Ctx& c) {
        const core::TDBItemList& list = chosen(c, picker);
        // With "all" the list is not touched, not even cleared, so its content says nothing about
        // the choice. Rows 18, 24 and 25 therefore pass anyChosen as an option too, and row 62
        // passes AllServices.
        if (!list.IsAll()) c.lists->fill(V(std::string(type)), keyElements(list, 0));
    };
}

// Ids separated by commas.
std::string idText(const std::vector<V>& ids) {
    // The comma goes in front of each id but the first, because the text is empty only then: 7, 12
    // and 30 grow as "7", "7,12", "7,12,30". No ids give an empty text.
    std::string text;
    for (const V& id : ids) text += (text.empty() ? "" : ",") + std::to_string(id.toInt64());
    return text;
}

// Shared by rows 1 and 54. It refuses only when the "by cards" box is ticked and the picker holds
// no card; with the box off the picker's content does not matter. An empty optional means there is
// no objection.
std::optional<Refusal> noCards(Ctx& c, const char* byCards, const char* picker) {
    if (!c.params.checked(byCards) || chosen(c, picker).Count() > 0) return std::nullopt;
    return Refusal{true, textbank::text(texts::rstr_msg_ErrorParamOfReport),
                   textbank::text(texts::rstr_msg_CardsNotChosen) + "!"};
}

// The account turnover-2 options of pages 12 and 13.
O accountTurnover2Options(Ctx& c, const char* view, const char* correct, const char* purse,
                          const char* nameForReport, const char* returnAcc, const char* only,
                          const char* postponed) {
    // Position 0 shows top-ups, 1 write-offs and 2 both: with v = 2 both comparisons hold, with v
    // = 0 just the first. Any other value leaves both options false.
    const int v = c.params.chosen(view);
    // Postponed has three states: -1 when the "only" box is ticked, whatever the postponed box
    // says, otherwise 1 or 0 from the postponed box. The first two places of this list matter to
    // row 12, which inserts its Sort right after them.
    return {{"TopUps", V(v == 0 || v == 2)},
            {"WriteOffs", V(v == 1 || v == 2)},
            {"Corrections", int01(c, correct)},
            {"PurseChanges", int01(c, purse)},
            {"NameForReport", int01(c, nameForReport)},
            {"ReturnsToAccount", int01(c, returnAcc)},
            {"Postponed", c.params.checked(only) ? V(std::int64_t(-1)) : int01(c, postponed)}};
}

// The application date of row 41: the date, or a blank form to fill in by hand.
V applicationDate(Ctx& c) {
    // The Russian format settings are passed explicitly, so the printed date does not depend on
    // the settings of the machine.
    if (c.params.checked("chkDateAcRep"))
        return V(core::FormatDateTime("dd.mm.yyyy", c.params.date("dtsDateAcRep")->Date(),
                                      core::FormatSettings::ruRU()));
    // The blank is a quoted gap of four underscores for the day, fifteen underscores for the month
    // and eight spaces for the year, 29 characters in all with the quotes, followed by the short
    // word for "year".
    return V("\"____\"" + std::string(15, '_') + std::string(8, ' ') +
             textbank::text(texts::rstr_ShortYear));
}

// An entry's position equals its row number, which dispatchEntry relies on when it indexes by row.
// Rows without a callback of some kind keep the default: 5 and 14 get none here, 26 only fills a
// list and 52 only has a refusal. Code that runs an entry has to allow for the absent ones. A new
// row needs the size and the loop bound raised together.
std::vector<DispatchEntry> makeTable() {
    std::vector<DispatchEntry> t(65);
    for (int row = 0; row < 65; ++row) t[std::size_t(row)].row = row;
    // This helper and the next capture the local table by reference, so they are of use only
    // inside this function. A second call for the same row would replace the first one's callback
    // without notice.
    auto options = [&](int row, std::function<O(Ctx&)> read) {
        t[std::size_t(row)].options = read;
    };
    auto before = [&](int row, std::function<void(Ctx&)> fill) {
        t[std::size_t(row)].before = fill;
    };

    options(0, [](Ctx& c) { return O{{"CardOrder", V(c.cardOrder)}}; });
    t[1].refuse = [](Ctx& c) { return noCards(c, "CB_SelCards", "EditPanelCards"); };
    // Cards and CardIds are filled from the picker even when CB_SelCards is off, so ByCards is
    // what tells whether they apply. With cards 5 and 8 picked they are 2 and "5,8". ZeroBalances
    // is the inverse of its box, which hides the zero balances when ticked.
    options(1, [](Ctx& c) {
        return O{{"ClientNewPage", flag(c, "CB_ClientNewPage")},
                 {"Detail", flag(c, "CB_Detail")},
                 {"CardsWithoutTrn", flag(c, "CB_CardsNotTrn")},
                 {"ByCards", flag(c, "CB_SelCards")},
                 {"ClientTotals", flag(c, "CB_ClientItog")},
                 {"ByProcessingDate", V(c.params.chosen("RG_TypeTrnDate") == 1)},
                 {"PurseServiceTotals", flag(c, "CB_CashSRVItog")},
                 {"Cards", V(std::int64_t(chosen(c, "EditPanelCards").Count()))},
                 {"CardIds", V(idText(keyElements(chosen(c, "EditPanelCards"), 0)))},
                 {"OnlyQuantity", flag(c, "CheckBoxOnlyAmount")},
                 {"ZeroDiscounts", flag(c, "CheckBoxZeroDiscount")},
                 {"SortByPurseName", flag(c, "CB_CashSort")},
                 {"PosAddress", flag(c, "chbPOSADDRESS")},
                 {"ServiceTotals", flag(c, "chbServiceSummary")},
                 {"SplitByFixedPrice", flag(c, "chkSeparateFixPrice")},
                 {"ClientContract", flag(c, "chkEXLAmountCardBalanceCONTRACT")},
                 {"HolderHistory", flag(c, "chkUseHistoryHolder")},
                 {"GoodsTransactions", flag(c, "chkUseZQKTrn")},
                 {"PosKind", index(c, "rgTypePOS")},
                 {"GroupByHolder", flag(c, "chkGroupByHolder")},
                 {"ClientsByName", V(c.params.chosen("rgAmountCardBalanceClientSort") == 1)},
                 {"VqzDifferenceAsDiscount", flag(c, "chkCalcVQZDiscont")},
                 {"PosPrice", flag(c, "chkShowPOSPrise")},
                 {"CompensationInPercent", flag(c, "chkShowPercentComp")},
                 {"Signers", flag(c, "chkShowSigners")},
                 {"ZeroBalances", V(!c.params.checked("chkHideNullsBalance"))},
                 {"OnlineTrnKind", onlineChoice(c, "rgOnlineTrnType3")}};
    });
    options(2, [](Ctx& c) {
        return O{{"PaymentNames", flag(c, "chbGetPaymentName")},
                 {"TopUps", flag(c, "CB_Add")},
                 {"WriteOffs", flag(c, "CB_Disc")},
                 {"Compensations", flag(c, "CB_Comp")},
                 {"AccountCorrections", flag(c, "chkWithAccountCorrect")}};
    });
    before(3, [](Ctx& c) {
        // Always cleared, filled only with a choice.
        const core::TDBItemList& list = chosen(c, "edpSrvCrd");
        // An empty vector is passed for "all" so that ids from an earlier run do not stay in the
        // list. The list type comes from a constant looked up by name, whereas listOfChosen passes
        // its type as plain text.
        c.lists->fill(c.lists->constant("C$_REP_AMOUNT_SRV_CRD"),
                      list.IsAll() ? std::vector<V>{} : keyElements(list, 0));
    });
    options(3, [](Ctx& c) {
        return O{{"CardStates", flag(c, "chbNeedForState")},
                 {"ClientTotals", flag(c, "chkShowTotalsCln")},
                 {"Limit", flag(c, "chkShowLimit")},
                 {"ClientContract", flag(c, "chkShowContract1")}};
    });
    options(4, [](Ctx& c) {
        return O{
            {"Generated", flag(c, "chboxGenerateST")}, {"Sent", flag(c, "chboxSendST")},
            {"Realized", flag(c, "chboxRealizedST")},  {"Returned", flag(c, "chboxReturnedST")},
            {"PostponedTopUps", int01(c, "cbOPType")}, {"PostponedWriteOffs", int01(c, "cbOSType")},
            {"Deadline", index(c, "rgrpDeadline")}};
    });
    // The option names are the control names themselves, here and in row 57. Renaming a box on the
    // form thus renames the option as well, and whoever reads it by the old name gets an empty
    // value.
    options(6, [](Ctx& c) {
        O o;
        for (const char* box :
             {"chkNotEmpty", "chkClientFullName", "chkClientContract", "chkClientINN",
              "chkClientKPP", "chkClientAddress", "chkClientPhone", "chkClientFax", "chkClientMail",
              "chkClientFace", "chkClientBank", "chkClientComent", "chkClientManager",
              "chkClientFactAddress", "chkClientCard"})
            o.emplace_back(box, flag(c, box));
        return o;
    });
    // Module carries one of two report names picked by a box, so this row stands for two reports;
    // row 17 does the same with its own pair.
    options(7, [](Ctx& c) {
        return O{{"Module", V(std::string(c.params.checked("chkCardExpense_WrittenOn")
                                              ? "TEXLPurseTurnoverOfClient"
                                              : "TEXLCardExpense"))},
                 {"OutRestOfFirstService", flag(c, "chkOutRestAccounFirstServ")},
                 {"CardHistory", flag(c, "chkConsiderHistoryCard")}};
    });
    // Unlike row 3, "all" is written out here as the full set of services, so the list is filled
    // in both cases and needs no option saying whether a choice was made.
    before(8, [](Ctx& c) {
        const core::TDBItemList& list = chosen(c, "edpnlBalanceOfAccountSRV");
        c.lists->fill(c.lists->constant("C$_BLNC_ACC_SECOND"),
                      list.IsAll() ? c.lists->everyService() : keyElements(list, 0));
    });
    options(8, [](Ctx& c) {
        return O{{"Thresholds", flag(c, "chkShowInfoThreshold")},
                 {"HideZeroRests", flag(c, "chkBalanceOfAccountRemainsNotNull")},
                 {"ContactInfo", flag(c, "chkShowContactInfo")}};
    });
    // The sort goes out as a word, not as a position: 1 gives "SERVICE" and anything else,
    // including no selection, falls back to "DATEOF".
    options(9, [](Ctx& c) {
        return O{{"NoServices", flag(c, "CheckBoxNoService")},
                 {"ServiceTotals", flag(c, "chbServiceSummary9")},
                 {"ImportId", flag(c, "chbShowImportID")},
                 {"Sort",
                  V(std::string(c.params.chosen("RadioGroupClient") == 1 ? "SERVICE" : "DATEOF"))},
                 {"OnlineTrnKind", onlineChoice(c, "rgOnlineTrnType2")}};
    });
    options(10, [](Ctx& c) {
        return O{{"TimeDetail", flag(c, "CheckBoxDetail")},
                 {"AccountCorrections", flag(c, "chkWithAccountCorrectTA")}};
    });
    // The box chkOILReturnedST feeds the option Deleted, while row 4 calls its counterpart
    // Returned. The option lists of the two rows look alike but cannot be swapped.
    options(11, [](Ctx& c) {
        return O{{"Generated", flag(c, "chkOILGenerateST")},
                 {"Sent", flag(c, "chkOILSendST")},
                 {"Realized", flag(c, "chkOILRealizedST")},
                 {"Deleted", flag(c, "chkOILReturnedST")},
                 {"Deadline", index(c, "rgOIL")}};
    });
    options(12, [](Ctx& c) {
        O o = accountTurnover2Options(c, "rgViewAccClnBlns2", "chAccClnBlns2Correct",
                                      "chAccClnBlns2Purse", "chkUseNameForReport", "chkReturnAcc",
                                      "chAccClnBlns2OnlyPostponed", "chAccClnBlns2Postponed");
        // Places Sort third, between WriteOffs and Corrections. Lookup through option() does not
        // depend on the place; only code that walks the options in order sees it. The offset of 2
        // needs the shared function to go on returning at least two entries.
        o.insert(o.begin() + 2, {"Sort", index(c, "rgSortAccClnBlns2")});
        return o;
    });
    options(13, [](Ctx& c) {
        return accountTurnover2Options(c, "rgViewAccClnSumBlns2", "chAccClnSumBlns2Correct",
                                       "chAccClnSumBlns2Purse", "chkUseNameForReportForSum",
                                       "chAccClnSumBlns2ReturnAcc", "chAccClnSumBlns2OnlyPostponed",
                                       "chAccClnSumBlns2Postponed");
    });
    options(15, [](Ctx& c) {
        return O{{"AccountCorrections", flag(c, "CheckBoxCorrAccount")},
                 {"AccountWriteOffs", flag(c, "CheckBoxDiscardingAccount")},
                 {"CardCorrections", flag(c, "CheckBoxCorrCard")},
                 {"CardWriteOffs", flag(c, "CheckBoxDiscardingCard")},
                 {"PostponedReturns", flag(c, "CheckBoxReturnPostponedAdd")}};
    });
    // Processing date is position 0 in this row's group but position 1 in row 1, so the comparison
    // cannot be copied from one to the other.
    options(16, [](Ctx& c) {
        return O{{"Corrections", flag(c, "CheckBoxCorrection")},
                 {"Compensations", flag(c, "CheckBoxDiscount")},
                 {"ByProcessingDate", V(c.params.chosen("RadioGroupIS_PROCESSING") == 0)}};
    });
    options(17, [](Ctx& c) {
        return O{{"Module", V(std::string(c.params.checked("CheckBoxClientPriceTotal")
                                              ? "TEXLClientPriceTotal"
                                              : "TEXLClientPrice"))}};
    });
    before(18, listOfChosen("REP_CL_EMIT_POS_BLC", "edpEmitentSelect"));
    options(18, [](Ctx& c) {
        return O{{"IssuersChosen", anyChosen(c, "edpEmitentSelect")},
                 {"TotalsOnly", flag(c, "chbTotalsOnly")}};
    });
    options(20, [](Ctx& c) { return O{{"Staff", flag(c, "chbEmployee")}}; });
    options(21, [](Ctx& c) {
        return O{{"ServiceTotals", flag(c, "chbIsServicesTotal")},
                 {"ClientContract", flag(c, "chkIsClientContract")},
                 {"HolderHistory", flag(c, "chkUseHolderHistory")},
                 {"Discounts", flag(c, "chbEXLCardClientsOperationsShowDiscount")},
                 {"Vat", flag(c, "chbEXLCardClientsOperationsShowNDS")},
                 {"PosNameAndAddress", flag(c, "chbEXLCardClientsOperationsShowAddress")},
                 {"OnlineTrnKind", onlineChoice(c, "rgOnlineTrnType1")}};
    });
    options(22, [](Ctx& c) {
        return O{{"ClientContract", flag(c, "chkEXLClientCardsServicesCONTRACT")},
                 {"HolderHistory", flag(c, "chkClCrdServUseHolderHistory")}};
    });
    options(23, [](Ctx& c) { return O{{"ServiceTotals", flag(c, "chbTotalSRV")}}; });
    before(24, listOfChosen("REP_FP_ACTIVITIES", "edpSrvList2"));
    options(24, [](Ctx& c) {
        // Builds a mask of three characters with a fixed place for each box: raise, use, return.
        // With the first and last ticked it is "101". An unticked box still writes its '0',
        // otherwise the later places would shift.
        std::string rests;
        for (const char* box : {"chkRaiseRest", "chkUseRest", "chkReturnRest"})
            rests += c.params.checked(box) ? '1' : '0';
        return O{{"ServicesChosen", anyChosen(c, "edpSrvList2")},
                 {"HideWithoutWriteOffs", flag(c, "chkNotViewAccountOut")},
                 {"HideWithoutTopUps", flag(c, "chkNotViewAccountIn")},
                 {"HideWithoutUses", flag(c, "chkNotViewServicing")},
                 {"RemainderKinds", V(rests)},
                 {"Totals", flag(c, "chkServiceItog")},
                 {"ChangeOpeningRest", flag(c, "chkChangeBeginAccount")}};
    });
    before(25, listOfChosen("REP_AMOUNT_FP", "edpSrvList1"));
    options(25, [](Ctx& c) {
        return O{{"ServicesChosen", anyChosen(c, "edpSrvList1")},
                 {"PosPriceAndCost", flag(c, "chkShowTerminalPrice_sumPrice")}};
    });
    // Follows row 3 in emptying the list for "all". As the row passes no options, the list is the
    // only thing this entry contributes.
    before(26, [](Ctx& c) {
        const core::TDBItemList& list = chosen(c, "edpTrnType2");
        c.lists->fill(c.lists->constant("C$_REP_AMOUNT_TRN_TYPE2"),
                      list.IsAll() ? std::vector<V>{} : keyElements(list, 0));
    });
    options(27, [](Ctx& c) { return O{{"AccountCorrections", flag(c, "chbWithCorr")}}; });
    options(28, [](Ctx& c) { return O{{"AccountCorrections", flag(c, "chbWithCorrClTRNOver2")}}; });
    // Round is a plain flag here but a 0 or 1 number in rows 31 and 59, although the name is the
    // same.
    options(29, [](Ctx& c) {
        return O{{"AccountingNames", int01(c, "chkBluBankUseBuxServiceName")},
                 {"Round", flag(c, "chkRoundVatSumPrice")},
                 {"Okjulp", editText(c, "edtOKED")},
                 {"Licence", editText(c, "edtLicense")}};
    });
    // ClientNewPage reads the same box as row 1, so the two rows share one setting. Row 59 offers
    // nearly the same options from its own boxes, whose names end in 2, but has neither
    // ClientNewPage nor DiscountAsTariffDifference.
    options(31, [](Ctx& c) {
        return O{{"WithoutTransactions", flag(c, "chkCertificateActOfSellingEmpty")},
                 {"ClientNewPage", flag(c, "CB_ClientNewPage")},
                 {"AccountingNames", int01(c, "chkUseBuxServiceName")},
                 {"UnnAsInn", int01(c, "chkINN")},
                 {"Round", int01(c, "chkIsRound")},
                 {"CurrentCards", int01(c, "chkCurrentClientCards")},
                 {"KsAsMfo", int01(c, "chkMFO")},
                 {"CardHolders", flag(c, "chkShowCardHolder")},
                 {"DiscountVat", flag(c, "chkShowDiscountVat")},
                 {"DiscountAsTariffDifference", int01(c, "chkDiscAsClientTarDif")}};
    });
    options(33, [](Ctx& c) { return O{{"Date", dateTime(c, "dtsClientTarifOnDate")}}; });
    options(34, [](Ctx& c) { return O{{"EnteringTariff", int01(c, "chkShowEnteringTariff")}}; });
    // OnlyAccount is the inverse of its box. In the service group, position 1 means detail, 2
    // means by documents, and 0 leaves both false. CreditByCard also needs the purses to be
    // included, so a tick left in its box has no effect when only the account is reported.
    options(35, [](Ctx& c) {
        const bool purses = c.params.checked("CheckBoxNotONLYACCOUNT");
        return O{{"OnlyAccount", V(!purses)},
                 {"ServicesWithDetail", V(c.params.chosen("RadioGroupSERVICE") == 1)},
                 {"ByDocuments", V(c.params.chosen("RadioGroupSERVICE") == 2)},
                 {"AccountCorrections", flag(c, "CheckBoxUSE_CORR")},
                 {"GeneratedAndSentPostponed", flag(c, "chkUseBadOP_ACT")},
                 {"FixedPriceAsFirstAccount", flag(c, "chkUseFCRest_ACT")},
                 {"CreditByCard", V(purses && c.params.checked("chkShowCreditCard"))}};
    });
    // In contrast to rows 3 and 26, the list stays as it was when nothing is chosen; TypesChosen
    // is then false and tells the report not to go by it.
    before(36, [](Ctx& c) {
        const core::TDBItemList& list = chosen(c, "edpTrnType");
        if (!list.IsAll())
            c.lists->fill(c.lists->constant("C$_REP_AMOUNT_TRN_TYPE"), keyElements(list, 0));
    });
    options(36, [](Ctx& c) { return O{{"TypesChosen", anyChosen(c, "edpTrnType")}}; });
    options(37, [](Ctx& c) { return O{{"PostponedKind", index(c, "rgTypeOI")}}; });
    // Each of the three lists is settled on its own: chosen ids are copied in, and "all" is left
    // to a filler named together with "BALANCEPACK". A user may pick one notice type and leave
    // noticers and creators open; then the first list gets that id and the other two go through
    // their fillers. Since none is skipped, the options carry no "chosen" flags.
    before(39, [](Ctx& c) {
        const struct {
            const char* constant;
            const char* picker;
            const char* filler;
        } lists[] = {{"C$_REP_AMOUNT_NOTICE_TYPE", "edpNoticeType", "FILL_NOTICE_TYPE"},
                     {"C$_REP_AMOUNT_NOTICE_NOTICER", "edpEmployeNotice", "FILL_NOTICE_NOTICER"},
                     {"C$_REP_AMOUNT_NOTICE_CREATOR", "edpEmployeCrt", "FILL_NOTICE_CREATOR"}};
        for (const auto& l : lists) {
            const core::TDBItemList& list = chosen(c, l.picker);
            const V type = c.lists->constant(l.constant);
            if (list.IsAll())
                c.lists->fillBy(type, "BALANCEPACK", l.filler);
            else
                c.lists->fill(type, keyElements(list, 0));
        }
    });
    options(39, [](Ctx& c) {
        return O{{"State", index(c, "rgState")}, {"ClientManager", flag(c, "chkShowManager")}};
    });
    // The day count is sent as text, so 5 becomes "5". The phrases use the edit's name as the
    // option's name, and PerRecord comes from the context, not from a control on the page.
    options(40, [](Ctx& c) {
        O o{{"NoticeKind", index(c, "rgNoticeType")},
            {"DaysBeforeBlocking", V(std::to_string(c.params.number("edCountDay")))},
            {"Deadline", dateTime(c, "dtpEndDay")},
            {"PerRecord", V(c.perRecord)}};
        for (const char* phrase :
             {"Phrase_0", "Phrase_1", "Phrase_2", "Phrase_3", "Phrase_4", "Phrase_5"})
            o.emplace_back(phrase, editText(c, phrase));
        o.emplace_back("Phone", flag(c, "chbThresholdShowPhone"));
        o.emplace_back("Fax", flag(c, "chbThresholdShowFax"));
        return o;
    });
    options(41, [](Ctx& c) {
        return O{{"ApplicationDate", applicationDate(c)},
                 {"SystemName", editText(c, "edtNameSystem")},
                 {"NewClientName", editText(c, "edtNewNameClnt")}};
    });
    before(42, listOfChosen("REP_AMOUNT_SRV_LIST", "edpServerListBigTrn"));
    options(42, [](Ctx& c) {
        const core::TDBItemList& face = chosen(c, "edpFace");
        // An emptied edit counts as no contact even if the picker still holds an item, so clearing
        // the text is enough to drop the choice.
        const bool none = c.params.text("edpFace").isEmpty() || face.Count() == 0;
        // One branch is a temporary, so the whole expression yields a temporary, which the const
        // reference keeps alive to the end of the lambda. Without a contact the key is empty; the
        // tests below then stop before its elements are read.
        const auto& key = none ? core::TDBItem::Key{} : face.items().front()->key();
        return O{{"ContactId", V(none ? std::string("-1") : key.at(0).toString())},
                 {"ContactName", V(none || key.size() < 2 ? std::string() : key.at(1).toString())},
                 {"MinimumQuantity", V(c.params.decimalValue("nedBegin"))},
                 {"PerRecord", V(c.perRecord)}};
    });
    options(43, [](Ctx& c) { return O{{"Date", dateTime(c, "dtsBalanceFPDateOF")}}; });
    options(44, [](Ctx& c) { return O{{"MinimumGroups", V(double(c.params.number("seCount")))}}; });
    options(45, [](Ctx& c) {
        return O{{"CardStates", flag(c, "chkNeedForState")},
                 {"ClientContract", flag(c, "chkShowContract2")}};
    });
    options(46, [](Ctx& c) {
        return O{{"ContractPayment", flag(c, "chkShowContractPay")},
                 {"ContractTotals", flag(c, "chkShowContractTotal")},
                 {"PrepaymentKind", index(c, "rgContractPrepaymentType")},
                 {"QuantityTotals", flag(c, "chkShowAmountTotal")},
                 {"WithoutServicing", flag(c, "chkShowContractWithoutTrn")}};
    });
    // An acquirer is identified by two key elements, so pairs are sent instead of single ids.
    // "All" is written out through everyAcquirer, which means the list is refilled in both cases.
    before(47, [](Ctx& c) {
        const core::TDBItemList& list = chosen(c, "edpanAcquirers");
        std::vector<std::pair<V, V>> pairs;
        if (list.IsAll())
            pairs = c.lists->everyAcquirer();
        else
            for (const auto& item : list.items())
                pairs.emplace_back(item->key().at(0), item->key().at(1));
        c.lists->fillPairs(c.lists->constant("C$_REP_AMOUNT_TRN_ACQUIRER"), pairs);
    });
    options(47, [](Ctx& c) {
        return O{{"ServiceTotals", flag(c, "chkTurnoverByAcquirerSrvTotal")}};
    });
    options(48, [](Ctx& c) {
        return O{{"AllClients", flag(c, "chkEXLClientCardCountShowAllClients")}};
    });
    options(49, [](Ctx& c) {
        return O{{"Month", dateTime(c, "dtpTurnoverByLimitPeriod")},
                 {"GroupByHolder", flag(c, "chkGroupByCardHolder")},
                 {"ClientTotals", flag(c, "chkShowClientSummary")},
                 {"HolderTotals", flag(c, "chkShowHolderSummary")},
                 {"PurseLimits", flag(c, "chkUseEKPurses")}};
    });
    options(51, [](Ctx& c) { return O{{"NoticeDate", dateTime(c, "dtsBalAndLastNotice")}}; });
    // The return type is spelled out because the branches return a Refusal and an empty optional,
    // from which none could be deduced. The client kind and mail mode are tested first: such a run
    // gets a Refusal without texts from this row, even if one document per client is switched off
    // too.
    t[52].refuse = [](Ctx& c) -> std::optional<Refusal> {
        // Only for private persons, one document per client, never mailed.
        if (c.clientKind != 0 || c.emailMode) return Refusal{};
        // Only this case carries a title and a message, as it is the one the user can put right by
        // switching to separate pages.
        if (!c.perRecord)
            return Refusal{false, textbank::text(texts::rstr_msg_ErrorParamOfReport),
                           textbank::text(texts::rstr_OnlyForNewPages)};
        return std::nullopt;
    };
    options(53, [](Ctx& c) {
        return O{{"AccountLimits", flag(c, "chkShowLimitClnt")},
                 {"CardInfo", flag(c, "chkShowInfoCard")},
                 {"CardLimits", flag(c, "chkShowLimitCard")},
                 {"InactiveServices", flag(c, "chkShowInactiveSrv")}};
    });
    t[54].refuse = [](Ctx& c) { return noCards(c, "chkOdometrSelCards", "edpOdometrCards"); };
    // Takes the second element of each card's key, where row 1 sends the first, so the two sets of
    // ids must not be mixed. With the box off the list is left alone and ByCards is 0.
    before(54, [](Ctx& c) {
        if (c.params.checked("chkOdometrSelCards"))
            c.lists->fill(V(std::string("ODOMETR")), keyElements(chosen(c, "edpOdometrCards"), 1));
    });
    options(54, [](Ctx& c) {
        return O{{"GroupByService", int01(c, "chkGroupBySrv")},
                 {"Norm", V(c.params.decimalValue("nedNormOfFuelRate"))},
                 {"OnlyOverRate", flag(c, "chkShowOnlyOverFuelRate")},
                 {"ByCards", int01(c, "chkOdometrSelCards")},
                 {"CardMaximum", V(c.params.chosen("rgOdometrControl") == 1)},
                 {"OnlyOverTank", flag(c, "chkShowOnlyOverVintraTank")}};
    });
    options(57, [](Ctx& c) {
        O o;
        for (const char* box :
             {"chkEK", "chkServTime", "chkServQuery", "chkLimitForSumm", "chkLimitForDebet",
              "chkBalance", "chkOverdraft", "chkLimitType", "chkLimitSize"})
            o.emplace_back(box, flag(c, box));
        return o;
    });
    // The first date keeps what the selector's DateTime() gives, the second takes Date() alone, so
    // a time of day can count only for NotServedSince.
    options(58, [](Ctx& c) {
        return O{{"NotServedSince", dateTime(c, "dtsDateNotService")},
                 {"IssuedBefore", V(c.params.date("dtpDistributedDate")->Date())}};
    });
    options(59, [](Ctx& c) {
        return O{{"WithoutTransactions", flag(c, "chkCertificateActOfSellingEmpty2")},
                 {"AccountingNames", int01(c, "chkUseBuxServiceName2")},
                 {"UnnAsInn", int01(c, "chkINN2")},
                 {"Round", int01(c, "chkIsRound2")},
                 {"CurrentCards", int01(c, "chkCurrentClientCards2")},
                 {"KsAsMfo", int01(c, "chkMFO2")},
                 {"CardHolders", flag(c, "chkShowCardHolder2")},
                 {"DiscountVat", flag(c, "chkShowDiscountVat2")}};
    });
    options(61, [](Ctx& c) {
        return O{{"OtherView", flag(c, "chOtherViewCover")},
                 {"CoverSize", index(c, "chFormatCover")},
                 {"CodeStamp", index(c, "rgrCodeStamp")},
                 {"WithTransactions", flag(c, "chWithTranzaction")},
                 {"PrintContract", flag(c, "chPrintDogovor")},
                 {"PrintClientId", flag(c, "chPrintIDClient")},
                 {"Note", editText(c, "edPometa")}};
    });
    before(62, listOfChosen("REP_FP_RECHARGE", "edpSrvList3"));
    options(62, [](Ctx& c) { return O{{"AllServices", V(chosen(c, "edpSrvList3").IsAll())}}; });
    // Collects eight phrases, as many as the debt notice's Phrase array has places. The first
    // comes from an edit, the other seven from memos.
    options(63, [](Ctx& c) {
        O o{{"Date", dateTime(c, "dtmDateOf")}, {"PerRecord", V(c.perRecord)}};
        o.emplace_back("ArrearsPhrase0", editText(c, "edArrearsPhrase0"));
        // The number links memo and option: i = 3 reads mmArrearsPhrase3 into ArrearsPhrase3.
        // Changing the bound means changing the form and the notice's array with it.
        for (int i = 1; i <= 7; ++i) {
            const std::string memo = "mmArrearsPhrase" + std::to_string(i);
            o.emplace_back("ArrearsPhrase" + std::to_string(i),
                           V(c.params.text(memo).toStdString()));
        }
        o.emplace_back("OtherHead", flag(c, "chOthHead"));
        // A disabled box can still be ticked, so the tick counts only while the box is enabled.
        // OtherHead has no such condition.
        o.emplace_back("OtherBody",
                       V(c.params.checked("chOthBody") && c.params.isEnabled("chOthBody")));
        return o;
    });
    // Reasons are joined as in idText but through toString, so the ids need not be numbers: 4 and
    // 9 give "4,9". For "all" the text stays empty, which is how the report learns there is no
    // restriction.
    options(64, [](Ctx& c) {
        const core::TDBItemList& reasons = chosen(c, "edpanAccountOperations");
        std::string ids;
        if (!reasons.IsAll())
            for (const auto& item : reasons.items())
                ids += (ids.empty() ? "" : ",") + item->key().at(0).toString();
        return O{{"Sort", index(c, "rgSortBy")},
                 {"NameForReport", int01(c, "chkNameForReport")},
                 {"Reasons", V(ids)}};
    });
    return t;
}

}  // namespace

// The local static is built once, on the first call, and the language makes that initialisation
// safe across threads. References and entry pointers into it stay valid until the program shuts
// down.
const std::vector<DispatchEntry>& dispatchTable() {
    static const std::vector<DispatchEntry> table = makeTable();
    return table;
}

// Valid rows are 0 to 64; -1 and 65 both give null. The sign is tested before the cast, which
// would turn -1 into a huge index. The entry still belongs to the table, so the caller must not
// delete it.
const DispatchEntry* dispatchEntry(int row) {
    if (row < 0 || row >= int(dispatchTable().size())) return nullptr;
    return &dispatchTable()[std::size_t(row)];
}

// Returns a copy of the first value with that exact name; a later duplicate is ignored. An unknown
// name gives a default Variant and no error, so a misspelt name looks just like an option the row
// does not supply.
core::Variant option(const ReportOptions& options, const std::string& name) {
    for (const auto& [n, v] : options)
        if (n == name) return v;
    return {};
}

}  // namespace clientbook
