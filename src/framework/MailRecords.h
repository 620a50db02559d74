#pragma once

// The three mail records of the common dialog library filled from the network's mail settings,
// as every window that sends reports fills them:
//
//   framework::FillMailRecords(*paramDM, smtp, com, to, GetSession(), GetShema());
//   framework::_RunMailSender(tasks, smtp, com, to, folder + "Reports.zip");
//
// The SMTP password comes from the secret store, never from the settings.

#include "framework/DialogkitInt.h"
#include "framework/framework_export.h"

#include <string>

namespace framework {}  // namespace framework
namespace db {
class Session;
}
namespace framework {

class IParamDM;

// The mailer name the connection record carries.
inline constexpr const char* kMailerName = "Tessaron back office";

// The sender's name is the mail settings' own when they say so, else the signed-in user's
// full name from the staff list (read on `session` in `schema`), else the login.
// Throws core::TMyParamError for a mail setting the parameter module lacks.
FRAMEWORK_EXPORT void FillMailRecords(IParamDM& params, TSMTPConnectInfo& smtp,
                                      TEMailMessageComInfo& com, TEMailMessageToInfo& to,
                                      db::Session* session = nullptr,
                                      const std::string& schema = {});

}  // namespace framework
