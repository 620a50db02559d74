#pragma once

#include "hostshell/TDM.h"

#include <optional>

namespace hostshell {

// The connect dialog: user, password and server under the schema's caption; nothing when
// cancelled.
std::optional<LoginValues> showConnectDialog(const ConnectPromptRequest& request);

}  // namespace hostshell
