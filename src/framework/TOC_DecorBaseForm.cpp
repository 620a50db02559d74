#include "framework/TOC_DecorBaseForm.h"

#include "settings/LocalSettings.h"

#include "db/Component.h"
#include "db/Package.h"

#include "core/Error.h"
#include "core/TMyParams.h"

namespace framework {

TOC_DecorBaseForm::TOC_DecorBaseForm(const FormArgs& args)
    : TDecoratedMainBaseForm_1(args),
      opTemp_Tbls_(std::make_unique<db::Package>(args.session, &components(), "opTemp_Tbls",
                                                 "XXX.TEMPORARY_TABLES_PACK")) {
    // The base handed its components the schema before this one was made.
    if (!GetShemaQuietly().empty()) db::setShemaComponent(*opTemp_Tbls_, GetShemaQuietly());
}

TOC_DecorBaseForm::~TOC_DecorBaseForm() = default;

void TOC_DecorBaseForm::AfterCreateForm() {
    if (GetSessionQuietly()) GetParamDMInterface(FParamDM, GetSessionQuietly(), GetShemaQuietly());
    TDecoratedMainBaseForm_1::AfterCreateForm();
}

core::TMyParam& TOC_DecorBaseForm::GetParam(const std::string& name) {
    if (!FParamDM)
        throw core::Error(core::ErrorCategory::Internal,
                          "TOC_DecorBaseForm.GetParam: FParamDM = nil", name);
    return FParamDM->ParamByName(name);
}

void TOC_DecorBaseForm::PrepareByEmail() {
    TDecoratedMainBaseForm_1::PrepareByEmail();
    TSMTPConnectInfo& smtp = *FSMTPInfo;
    smtp.host = GetParam("E-MAIL&Srv").GetAsString();
    smtp.port = std::int32_t(GetParam("E-MAIL&Port").GetAsInteger());
    smtp.authentication = GetParam("E-MAIL&ISPswrd").GetAsBoolean() ? 1 : 0;
    smtp.mailer = kMailerName;
    if (smtp.authentication) {
        smtp.user = GetParam("E-MAIL&Usr").GetAsString();
        // The parameter module never hands the password out; the secret store keeps it.
        smtp.password = settings::LocalSettings::forCurrentProgram().GetWrd();
    }
    TEMailMessageComInfo& com = *FComInfo;
    com.charset = "Windows-1251";
    com.fromAddress = GetParam("E-MAIL&From").GetAsString();
    com.fromName = GetParam(GetParam("USER_OF_EML").GetAsBoolean() ? "EML_USER_NAME" : "USER_NAME")
                       .GetAsString();
    com.organization =
        GetParam(GetParam("FIRM_OF_EML").GetAsBoolean() ? "EML_FIRM_NAME" : "FIRM_NAME")
            .GetAsString();
    com.encoded = false;
    TEMailMessageToInfo& to = *FToInfo;
    to.to.clear();
    to.copyTo = GetParam("E-MAIL&Copy").GetAsString();
    to.attachments.clear();
    to.subject = GetParam("E-MAIL&Sbct").GetAsString();
    to.text = GetParam("E-MAIL&Txt").GetAsString();
}

}  // namespace framework
