#include "framework/MailRecords.h"

#include "framework/IParamDM.h"

#include "settings/LocalSettings.h"

namespace framework {

void FillMailRecords(IParamDM& params, TSMTPConnectInfo& smtp, TEMailMessageComInfo& com,
                     TEMailMessageToInfo& to) {
    auto param = [&](std::string_view name) -> core::TMyParam& { return params.ParamByName(name); };
    smtp.host = param("E-MAIL&Srv").GetAsString();
    smtp.port = std::int32_t(param("E-MAIL&Port").GetAsInteger());
    smtp.authentication = param("E-MAIL&ISPswrd").GetAsBoolean() ? 1 : 0;
    smtp.mailer = kMailerName;
    if (smtp.authentication) {
        smtp.user = param("E-MAIL&Usr").GetAsString();
        // The parameter module never hands the password out; the secret store keeps it.
        smtp.password = settings::LocalSettings::forCurrentProgram().GetWrd();
    }
    com.charset = "Windows-1251";
    com.fromAddress = param("E-MAIL&From").GetAsString();
    com.fromName =
        param(param("USER_OF_EML").GetAsBoolean() ? "EML_USER_NAME" : "USER_NAME").GetAsString();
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
