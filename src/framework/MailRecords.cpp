/*
 * Fills the connection, message and recipient records of an e-mail from named parameters. The
 * password comes from the local settings instead, and the sender's name may come from the staff
 * table. Recipients and attachments are emptied, so a caller adds them after this call.
 */
#include "framework/MailRecords.h"

#include "framework/IParamDM.h"

#include "settings/LocalSettings.h"

#include "db/Session.h"

#include "core/TextUtils.h"

namespace framework {

namespace {

// The signed-in user's full name from the staff list; empty when the login has none.
std::string employeeName(db::Session* session, const std::string& schema) {
    if (!session || schema.empty()) return {};
    // A failed query does not stop the mail: it ends in an empty name, just as a missing session
    // or schema does.
    try {
        return core::trim(session
                              ->scalar("SELECT E.F_I_O FROM " + schema +
                                       ".EMPLOYEE E WHERE E.ID_CHELOVEKA = CURRENT_STAFF_ID()")
                              .toString());
    } catch (const std::exception&) {
        return {};  // the login stands in
    }
}

}  // namespace

void FillMailRecords(IParamDM& params, TSMTPConnectInfo& smtp, TEMailMessageComInfo& com,
                     TEMailMessageToInfo& to, db::Session* session, const std::string& schema) {
    auto param = [&](std::string_view name) -> core::TMyParam& { return params.ParamByName(name); };
    smtp.host = param("E-MAIL&Srv").GetAsString();
    smtp.port = std::int32_t(param("E-MAIL&Port").GetAsInteger());
    smtp.authentication = param("E-MAIL&ISPswrd").GetAsBoolean() ? 1 : 0;
    smtp.mailer = kMailerName;
    // User and password are written only with authentication on; otherwise the caller's record
    // keeps what it held.
    if (smtp.authentication) {
        smtp.user = param("E-MAIL&Usr").GetAsString();
        // The parameter module never hands the password out; the secret store keeps it.
        smtp.password = settings::LocalSettings::forCurrentProgram().GetWrd();
    }
    com.charset = "Windows-1251";
    com.fromAddress = param("E-MAIL&From").GetAsString();
    if (param("USER_OF_EML").GetAsBoolean()) {
        com.fromName = param("EML_USER_NAME").GetAsString();
    } else {
        com.fromName = employeeName(session, schema);
        // Last resort, when the staff lookup gave no name.
        if (com.fromName.empty()) com.fromName = param("USER_NAME").GetAsString();
    }
    com.organization =
        param(param("FIRM_OF_EML").GetAsBoolean() ? "EML_FIRM_NAME" : "FIRM_NAME").GetAsString();
    com.encoded = false;
    to.to.clear();
    to.copyTo = param("E-MAIL&Copy").GetAsString();
    to.attachments.clear();
    to.subject = param("E-MAIL&Sbct").GetAsString();
    to.text = param("E-MAIL&Txt").GetAsString();
}

}  // namespace framework
