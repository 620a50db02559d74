#pragma once

// The enabling rules between the controls of the parameter pages: each runs when its control
// is clicked (or, for the range of page 2, whenever a control changes).

#include <string>

namespace framework {
class ParamControls;
}

namespace summarybook {

using framework::ParamControls;

// Runs the rules of the control `name`; a control without rules changes nothing else.
void applyParamRules(ParamControls& params, const std::string& name);
// The rules that hold at all times (the range of page 2, the box of chosen points of sale),
// after the first show and after every change.
void applyStandingRules(ParamControls& params);

}  // namespace summarybook
