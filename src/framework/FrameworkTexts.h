#pragma once

#include "framework/framework_export.h"

#include <string>
#include <string_view>

namespace framework {

// The named texts of the framework ("rstr_fmtmsg_ServiceIsNotFound" ...) in the user's
// language. Texts with a "%s" take their values through formatText. An unknown name comes back
// as the name itself, so a missing text shows up instead of vanishing.
FRAMEWORK_EXPORT std::string namedText(std::string_view name);

// Replaces the first "%s" or "%d" of `format` by `value`.
FRAMEWORK_EXPORT std::string formatText(std::string format, std::string_view value);

}  // namespace framework

namespace framework {

// The one of the two texts that suits the user's language.
FRAMEWORK_EXPORT std::string caseMessage(std::string_view russian, std::string_view english);

}  // namespace framework
