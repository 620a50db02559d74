/*
 * Keeps the controls of the parameter pages consistent with one another after a change. The
 * changed control's name is looked up in a table that pairs names with functions; a matching
 * function reads other controls and ticks, clears, enables or disables them through ParamControls.
 * The standing rules run last, so they see what the specific rules have just set. Nothing is
 * stored here: the state is in the controls themselves.
 */
#include "ParamRules.h"

#include "framework/ParamControls.h"

#include "widgets/TEditPanel.h"

#include <QLabel>
#include <QSpinBox>
#include <QWidget>

#include <initializer_list>

namespace summarybook {

namespace {

using P = ParamControls;

// Unchecks as well as disables, so that no greyed box keeps a tick the user can no longer remove.
void offAndDisabled(P& p, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        p.setChecked(n, false);
        p.setEnabled(n, false);
    }
}

// "Итог по ТО" only without card, price or price-total detail; unchecked after every change.
void updateTotalByPOS(P& p) {
    p.setEnabled("CheckBoxTotalPOS", !p.checked("chkCardDetail4") && !p.checked("chkPriceDetail") &&
                                         !p.checked("CheckBoxTotalPrice"));
    p.setChecked("CheckBoxTotalPOS", false);
}

// The box must be enabled as well as ticked, since a disabled box must not open the total that
// depends on it.
void priceDetail1(P& p) {
    const bool on = p.isEnabled("chkPriceDetail1") && p.checked("chkPriceDetail1");
    p.setEnabled("chkGrpTotalPrice", on);
    if (!on) p.setChecked("chkGrpTotalPrice", false);
}

struct Rule {
    const char* control;
    void (*apply)(P&);
};

const Rule kRules[] = {
    {"chkServDetail",
     [](P& p) {
         if (p.checked("chkServDetail")) {
             for (const char* n : {"chkPriceDetail1", "chkSrvTotalOfClient", "chkUseZQKTrnGrPOS",
                                   "chkTotalService"})
                 p.setEnabled(n, true);
         } else {
             // chkGrpTotalPrice is switched off here but not switched on above: it hangs on
             // chkPriceDetail1, which comes back unticked, so it waits for that box's own rule.
             offAndDisabled(p, {"chkPriceDetail1", "chkGrpTotalPrice", "chkSrvTotalOfClient",
                                "chkUseZQKTrnGrPOS", "chkTotalService"});
         }
     }},
    {"chkPriceDetail1", priceDetail1},
    {"chkPriceDetail",
     [](P& p) {
         p.setEnabled("CheckBoxTotalPrice", p.checked("chkPriceDetail"));
         if (!p.checked("chkPriceDetail")) p.setChecked("CheckBoxTotalPrice", false);
         // Comes last because it reads CheckBoxTotalPrice: a tick not yet cleared would leave
         // CheckBoxTotalPOS disabled.
         updateTotalByPOS(p);
     }},
    {"chkCardDetail4", updateTotalByPOS},
    {"CheckBoxTotalPrice", updateTotalByPOS},
    {"chkCardDetail2",
     [](P& p) {
         const bool cards = p.checked("chkCardDetail2");
         p.setEnabled("chkTotalPrice", !cards);
         if (cards) p.setChecked("chkTotalPrice", false);
         p.setEnabled("chkCardHolderWithHist", cards);
         if (!cards) p.setChecked("chkCardHolderWithHist", false);
     }},
    {"CheckBox1",
     [](P& p) {
         const bool cards = p.checked("CheckBox1");
         p.setEnabled("chkShowCrdGrafNum", !cards);
         p.setChecked("chkShowCrdGrafNum", !cards);
     }},
    {"CheckBoxNotONLYACCOUNT",
     [](P& p) { p.setEnabled("chkShowCreditCard", p.checked("CheckBoxNotONLYACCOUNT")); }},
    {"chbUseCurrentDebit",
     [](P& p) { p.setEnabled("gbUseCurrentDebit", p.checked("chbUseCurrentDebit")); }},
    {"chkSumFirstSrvice",
     [](P& p) { p.setEnabled("chkUseFCRest_CrdBlnc2", p.checked("chkSumFirstSrvice")); }},
    {"chkAmountOnly", [](P& p) { p.setEnabled("chkShowItog", !p.checked("chkAmountOnly")); }},
    {"chkClientActiveInTarif",
     [](P& p) {
         // One of the pair stays ticked: clearing chkClientActiveInTarif while the other is clear
         // puts its own tick straight back.
         if (!p.checked("chkClientNoActiveInTarif")) p.setChecked("chkClientActiveInTarif", true);
     }},
    {"chkClientNoActiveInTarif",
     [](P& p) {
         if (!p.checked("chkClientActiveInTarif")) p.setChecked("chkClientNoActiveInTarif", true);
     }},
    {"chPOS_BonusOfCard",
     [](P& p) { p.setEnabled("edpaPOS_BonusOfCard", p.checked("chPOS_BonusOfCard")); }},
    {"rgService", [](P& p) { p.setEnabled("edpService", p.chosen("rgService") == 1); }},
    {"btnDefaultRangeCountService",
     [](P& p) {
         // These are the two values that applyStandingRules takes as the full range, so the button
         // goes disabled in the same pass.
         p.spin("speBegin_RangeCountService_ObPoUsl")->setValue(0);
         p.spin("speEnd_RangeCountService_ObPoUsl")->setValue(999999999);
     }},
};

// Disables without unchecking, so both boxes still have their earlier ticks when the grouping is
// removed.
void contractGrouping(P& p) {
    const bool grouped = p.checked("chkGroupByContractCardBalRep2");
    p.setEnabled("chkShowTotalCad", !grouped);
    p.setEnabled("CB_CardsNotTrn", !grouped);
}

}  // namespace

void applyParamRules(ParamControls& params, const std::string& name) {
    for (const Rule& rule : kRules)
        if (name == rule.control) rule.apply(params);
    if (name == "chkGroupByContractCardBalRep2" || name == "chbShowPOSPrice" ||
        name == "chbShowCardTotal")
        contractGrouping(params);
    applyStandingRules(params);
}

void applyStandingRules(ParamControls& params) {
    const bool range = params.checked("chRangeCountService_ObPoUsl");
    params.setEnabled("speBegin_RangeCountService_ObPoUsl", range);
    params.setEnabled("speEnd_RangeCountService_ObPoUsl", range);
    // With the range on, 0 and 999999999 leave the button disabled, while 5 and 999999999 enable
    // it, as there is something to reset.
    params.setEnabled("btnDefaultRangeCountService",
                      range && (params.number("speBegin_RangeCountService_ObPoUsl") != 0 ||
                                params.number("speEnd_RangeCountService_ObPoUsl") != 999999999));
}

}  // namespace summarybook
