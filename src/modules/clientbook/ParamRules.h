#pragma once

// The enabling rules between the controls of the parameter pages: each runs when its control is
// clicked, the standing ones whenever anything changes, the window's ones when its run mode or
// its client page changes.

#include <QString>

#include <string>

namespace framework {
class ParamControls;
}

namespace clientbook {

// What the rules read of the window.
struct RuleState {
    bool currentRecord = false;  // the report settings' current-record mode
    bool perRecord = false;  // one report per record ("Разделять по клиентам")
    bool groupMode = false;  // the client groups page is the current one
    QString allText;         // what a picker shows for "All"
};

// The states the pages start with (boxes disabled until another box enables them).
void applyDesignStates(framework::ParamControls& params);
// Runs the rules of the control `name`; a control without rules changes nothing else.
void applyParamRules(framework::ParamControls& params, const std::string& name,
                     const RuleState& state);
// The rules that hold at all times (pages 3, 4, 11, 61, 63), after every change.
void applyStandingRules(framework::ParamControls& params, const RuleState& state);
// The by-cards boxes of rows 1 and 54 and the signatures box follow the run mode and the page.
void applyRunModeRules(framework::ParamControls& params, const RuleState& state);

}  // namespace clientbook
