/*
 * Keeps the controls of the parameter pages consistent with one another by enabling, clearing or
 * checking some of them according to others. applyDesignStates sets the starting point, and
 * applyParamRules takes the name of a control that changed, runs the branch for that name and then
 * the standing rules. applyRunModeRules stands apart: it depends on how the report is run and does
 * not call the standing rules. The functions keep no state of their own; they read and write the
 * controls through ParamControls and take the run mode and the word for all from RuleState.
 */
#include "ParamRules.h"

#include "framework/ParamControls.h"

#include "widgets/TEditPanel.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace clientbook {

namespace {

using framework::ParamControls;

// Enabled iff `on`; a disabled box is cleared.
void enableOrClear(ParamControls& p, const char* name, bool on) {
    p.setEnabled(name, on);
    // The mark is lost for good: enabling the box later leaves it unchecked until someone checks
    // it again.
    if (!on) p.setChecked(name, false);
}

// The card panel of a by-cards box: white and open while by cards is on, the button face and
// empty otherwise.
void cardPanel(ParamControls& p, const char* panel, bool on) {
    p.setEnabled(panel, on);
    widgets::TEditPanel* edit = p.picker(panel);
    QPalette palette = edit->EditBox()->palette();
    // The closed colour comes from the panel's own palette, not from the edit box, whose Base may
    // still be the white set by an earlier call.
    palette.setColor(QPalette::Base,
                     on ? QColor(Qt::white) : edit->palette().color(QPalette::Button));
    edit->EditBox()->setPalette(palette);
    // Only closing empties the box; opening leaves the text as it is.
    if (!on) edit->EditBox()->SetText(QString());
}

// By cards on row 1 takes the client totals and the cards without transactions away.
void selCards(ParamControls& p, bool on) {
    // This repeats the box's present value when called from its own rule, but applyRunModeRules
    // passes false while the box is still checked and relies on this line to clear it.
    p.setChecked("CB_SelCards", on);
    cardPanel(p, "EditPanelCards", on);
    if (on) {
        p.setChecked("CB_ClientItog", false);
        p.setChecked("CB_CardsNotTrn", false);
    }
    p.setEnabled("CB_ClientItog", !on);
    p.setEnabled("CB_CardsNotTrn", !on);
    // This must follow the clearing above, because it reads CB_CardsNotTrn: with by cards on that
    // box is already unchecked, so chkHideNullsBalance is disabled too.
    p.setEnabled("chkHideNullsBalance", p.checked("CB_CardsNotTrn"));
}

void goodsTransactions(ParamControls& p) {
    p.setEnabled("chkUseZQKTrn", p.checked("CB_Detail") || p.checked("CB_CashSRVItog") ||
                                     p.checked("chbServiceSummary"));
}

// Clearing one of the two kinds checks the other.
void oneOfTwo(ParamControls& p, const char* clicked, const char* other) {
    // Both boxes may be checked, but not neither: if only the clicked box was on and it is
    // cleared, the other takes over.
    if (!p.checked(clicked) && !p.checked(other)) p.setChecked(other, true);
}

// Pages 12 and 13: the operations only without "only postponed"; returns to the account
// neither then nor when only write-offs are shown.
void accountTurnover2Rules(ParamControls& p, const char* view, const char* only,
                           std::initializer_list<const char*> operations, const char* returnAcc,
                           bool viewClicked) {
    const bool onlyPostponed = p.checked(only);
    for (const char* op : operations) p.setEnabled(op, !onlyPostponed);
    const bool enable = p.chosen(view) != 1 && !onlyPostponed;
    p.setEnabled(returnAcc, enable);
    // Only a click on the view moves the mark. View 1 clears it; another view checks it, unless
    // "only postponed" is on, when the mark stays as it was. Changing "only postponed" alters just
    // the enabling.
    if (viewClicked)
        p.setChecked(returnAcc, (enable || p.checked(returnAcc)) && p.chosen(view) != 1);
}

void inactiveServices(ParamControls& p) {
    const bool on = p.checked("chkShowLimitCard") || p.checked("chkShowLimitClnt");
    // The mark follows the two limit boxes on every call, so a choice made by hand lasts only
    // until the next one. With both limits on, clearing one still leaves this box checked.
    p.setChecked("chkShowInactiveSrv", on);
    p.setEnabled("chkShowInactiveSrv", on);
}

void purseLimits(ParamControls& p) {
    const bool purses = p.checked("chkEK");
    for (const char* box : {"chkBalance", "chkOverdraft", "chkLimitType"}) {
        p.setEnabled(box, purses);
        // Without chkEK the three boxes lose their marks; with it they keep the ones they have.
        p.setChecked(box, p.checked(box) && purses);
    }
    const bool limit = p.checked("chkLimitForSumm") || p.checked("chkLimitForDebet");
    // Either limit box forces chkLimitSize on and locks it. When both are cleared, the box opens
    // with its mark kept if chkEK is on, and is cleared and stays disabled if it is off.
    p.setEnabled("chkLimitSize", !limit && purses);
    if (!p.checked("chkLimitSize") && limit)
        p.setChecked("chkLimitSize", true);
    else if (p.checked("chkLimitSize") && !limit && !purses)
        p.setChecked("chkLimitSize", false);
}

// Pages 4 and 11: the deadline only with a state that has one; realised not with "overdue".
void deadline(ParamControls& p, const char* choice, std::initializer_list<const char*> states,
              const char* realised) {
    bool any = false;
    for (const char* s : states) any = any || p.checked(s);
    p.setEnabled(choice, any);
    // The reset comes before the last line reads the choice. With choice 2 and one state checked,
    // the realised box is disabled; clearing that state puts the choice back to 0 and enables it
    // again.
    if (!any) p.choose(choice, 0);
    p.setEnabled(realised, !any || p.chosen(choice) != 2);
}

// A fuel rate is a plain positive number: the keys of a sign or an exponent do nothing.
class NoSignOrExponent : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const QString typed = static_cast<QKeyEvent*>(event)->text();
            if (typed == QLatin1String("-") ||
                typed.compare(QLatin1String("e"), Qt::CaseInsensitive) == 0)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void applyDesignStates(ParamControls& p) {
    // The spin box is the filter's parent, so Qt deletes the filter along with it. A second call
    // on the same controls would install a second filter.
    QDoubleSpinBox* norm = p.decimal("nedNormOfFuelRate");
    if (auto* edit = norm->findChild<QLineEdit*>())
        edit->installEventFilter(new NoSignOrExponent(norm));
    for (const char* name :
         {"chkUseZQKTrn", "chkShowHolderSummary", "chkLimitSize", "chkUseNameForReport",
          "chkUseNameForReportForSum", "chkNameForReport", "EditPanelCards", "edpOdometrCards"})
        p.setEnabled(name, false);
}

void applyParamRules(ParamControls& p, const std::string& name, const RuleState& state) {
    if (name == "CB_SelCards") {
        selCards(p, p.checked("CB_SelCards"));
    } else if (name == "CB_CardsNotTrn") {
        p.setEnabled("chkHideNullsBalance", p.checked("CB_CardsNotTrn"));
    } else if (name == "CB_Detail") {
        const bool detail = p.checked("CB_Detail");
        enableOrClear(p, "chbPOSADDRESS", detail);
        enableOrClear(p, "chkSeparateFixPrice", detail);
        goodsTransactions(p);
        // The history box needs the detail and no grouping by holder, so both are checked here and
        // again in the chkGroupByHolder branch.
        enableOrClear(p, "chkUseHistoryHolder", detail && !p.checked("chkGroupByHolder"));
    } else if (name == "CB_CashSRVItog" || name == "chbServiceSummary") {
        goodsTransactions(p);
    } else if (name == "CheckBoxOnlyAmount") {
        p.setEnabled("CheckBoxZeroDiscount", !p.checked("CheckBoxOnlyAmount"));
    } else if (name == "chkGroupByHolder") {
        // Grouping by holder excludes the history box and the cash sorting. When it is cleared,
        // sorting opens unconditionally but history only if CB_Detail is checked.
        if (p.checked("chkGroupByHolder")) {
            enableOrClear(p, "chkUseHistoryHolder", false);
            enableOrClear(p, "CB_CashSort", false);
        } else {
            p.setEnabled("chkUseHistoryHolder", p.checked("CB_Detail"));
            p.setEnabled("CB_CashSort", true);
        }
    } else if (name == "chkUseHistoryHolder" || name == "CB_CashSort") {
        const char* other = name == "CB_CashSort" ? "chkUseHistoryHolder" : "CB_CashSort";
        // Grouping opens again only when both boxes are off: clearing CB_CashSort while
        // chkUseHistoryHolder is checked leaves it disabled.
        if (p.checked(name))
            enableOrClear(p, "chkGroupByHolder", false);
        else
            p.setEnabled("chkGroupByHolder", !p.checked(other));
    } else if (name == "chkOdometrSelCards") {
        cardPanel(p, "edpOdometrCards", p.checked("chkOdometrSelCards"));
    } else if (name == "rgOdometrControl") {
        p.setEnabled("nedNormOfFuelRate", p.chosen("rgOdometrControl") == 0);
    } else if (name == "cbOPType" || name == "cbOSType") {
        oneOfTwo(p, name.c_str(), name == "cbOPType" ? "cbOSType" : "cbOPType");
    } else if (name == "chAccClnBlns2OnlyPostponed" || name == "rgViewAccClnBlns2") {
        accountTurnover2Rules(
            p, "rgViewAccClnBlns2", "chAccClnBlns2OnlyPostponed",
            {"chAccClnBlns2Postponed", "chAccClnBlns2Correct", "chAccClnBlns2Purse"},
            "chkReturnAcc", name == "rgViewAccClnBlns2");
    } else if (name == "chAccClnSumBlns2OnlyPostponed" || name == "rgViewAccClnSumBlns2") {
        accountTurnover2Rules(
            p, "rgViewAccClnSumBlns2", "chAccClnSumBlns2OnlyPostponed",
            {"chAccClnSumBlns2Postponed", "chAccClnSumBlns2Correct", "chAccClnSumBlns2Purse"},
            "chAccClnSumBlns2ReturnAcc", name == "rgViewAccClnSumBlns2");
    } else if (name == "CheckBoxNoService") {
        p.setEnabled("RadioGroupClient", !p.checked("CheckBoxNoService"));
    } else if (name == "chbIsServicesTotal") {
        enableOrClear(p, "chbEXLCardClientsOperationsShowNDS", p.checked("chbIsServicesTotal"));
    } else if (name == "chkRaiseRest" || name == "chkUseRest" || name == "chkReturnRest") {
        // At least one of the three stays checked. Unlike oneOfTwo, clearing the last one puts
        // back that same box.
        if (!p.checked("chkRaiseRest") && !p.checked("chkUseRest") && !p.checked("chkReturnRest"))
            p.setChecked(name, true);
    } else if (name == "chkDateAcRep") {
        p.setEnabled("dtsDateAcRep", p.checked("chkDateAcRep"));
    } else if (name == "lbl2") {
        // This branch flips the box instead of deriving its state, so calling it twice for one
        // click would undo the change.
        p.setChecked("chkDiscAsClientTarDif", !p.checked("chkDiscAsClientTarDif"));
    } else if (name == "chkGroupByCardHolder") {
        const bool on = p.checked("chkGroupByCardHolder");
        p.setEnabled("chkShowHolderSummary", on);
        p.setChecked("chkShowHolderSummary", on && p.checked("chkShowHolderSummary"));
    } else if (name == "chkShowInfoCard") {
        const bool on = p.checked("chkShowInfoCard");
        p.setChecked("chkShowLimitCard", on);
        p.setEnabled("chkShowLimitCard", on);
        // This has to come after chkShowLimitCard is set, since inactiveServices reads it. If
        // chkShowLimitClnt is checked, the inactive services box stays on even when the card
        // information is turned off.
        inactiveServices(p);
    } else if (name == "chkShowLimitCard" || name == "chkShowLimitClnt") {
        inactiveServices(p);
    } else if (name == "chkLimitForSumm" || name == "chkLimitForDebet" || name == "chkEK") {
        purseLimits(p);
    } else if (name == "CheckBoxNotONLYACCOUNT") {
        p.setEnabled("chkShowCreditCard", p.checked("CheckBoxNotONLYACCOUNT"));
    }
    // Runs for every name, including those without a branch, and last, so that it sees the values
    // the branch has just set.
    applyStandingRules(p, state);
}

void applyStandingRules(ParamControls& p, const RuleState& state) {
    const QString services = p.text("edpSrvCrd");
    // The totals need exactly one service id: "12" qualifies, while "12,15", an empty text and the
    // word for all do not.
    const bool oneService =
        !services.isEmpty() && !services.contains(QLatin1Char(',')) && services != state.allText;
    enableOrClear(p, "chkShowTotalsCln", oneService);
    deadline(p, "rgrpDeadline", {"chboxGenerateST", "chboxSendST", "chboxReturnedST"},
             "chboxRealizedST");
    deadline(p, "rgOIL", {"chkOILGenerateST", "chkOILSendST", "chkOILReturnedST"},
             "chkOILRealizedST");
    const bool other = p.checked("chOtherViewCover");
    // Only the enabling changes here; what these controls hold is kept while they are disabled.
    for (const char* name : {"chFormatCover", "chWithTranzaction", "rgrCodeStamp", "chPrintDogovor",
                             "edPometa", "chPrintIDClient"})
        p.setEnabled(name, other);
    p.setEnabled("chOthBody", !p.text("mmArrearsPhrase3").contains(QLatin1Char('%')));
}

void applyRunModeRules(ParamControls& p, const RuleState& state) {
    // Group mode overrides both other flags: a run per record in group mode still has no choice by
    // cards.
    const bool byCards = (state.currentRecord || state.perRecord) && !state.groupMode;
    if (!byCards) {
        // selCards with false also empties the card panel and opens the two boxes that by cards
        // had taken away, which disabling CB_SelCards alone would not do.
        if (p.checked("CB_SelCards")) selCards(p, false);
        if (p.checked("chkOdometrSelCards")) {
            p.setChecked("chkOdometrSelCards", false);
            cardPanel(p, "edpOdometrCards", false);
        }
    }
    p.setEnabled("CB_SelCards", byCards);
    p.setEnabled("chkOdometrSelCards", byCards);
    // Group mode is left out on purpose of the condition alone: signers stay available in a
    // grouped run per record, where the card choices are closed.
    enableOrClear(p, "chkShowSigners", state.currentRecord || state.perRecord);
}

}  // namespace clientbook
