#pragma once

// The three mail records of the common dialog library filled from the network's mail settings,
// as every window that sends reports fills them:
//
//   framework::FillMailRecords(*paramDM, smtp, com, to);
//   framework::_RunMailSender(tasks, smtp, com, to, folder + "Reports.zip");
//
// The SMTP password comes from the secret store, never from the settings.

#include "framework/DialogkitInt.h"
#include "framework/framework_export.h"

namespace framework {

class IParamDM;

// The mailer name the connection record carries.
inline constexpr const char* kMailerName = "Tessaron back office";

// Throws core::TMyParamError for a mail setting the parameter module lacks.
FRAMEWORK_EXPORT void FillMailRecords(IParamDM& params, TSMTPConnectInfo& smtp,
                                      TEMailMessageComInfo& com, TEMailMessageToInfo& to);

}  // namespace framework
