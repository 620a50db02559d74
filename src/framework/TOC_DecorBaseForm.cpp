/*
 * Asks for a parameter data module once the form exists, then answers parameter lookups and fills
 * the mail records from it. The package component is created by the constructor, after the base
 * part, so it has to be given the schema here. GetParam and PrepareByEmail both need the module
 * and throw core::Error while the pointer is empty.
 */
#include "framework/TOC_DecorBaseForm.h"

#include "framework/MailRecords.h"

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
    // Runs before the base's step, so code reached from that step can already use GetParam.
    // Without a session nothing is requested.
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
    if (!FParamDM)
        throw core::Error(core::ErrorCategory::Internal,
                          "TOC_DecorBaseForm.PrepareByEmail: FParamDM = nil");
    FillMailRecords(*FParamDM.get(), *FSMTPInfo, *FComInfo, *FToInfo, GetSessionQuietly(),
                    GetShemaQuietly());
}

}  // namespace framework
