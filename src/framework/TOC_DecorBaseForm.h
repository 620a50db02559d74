#pragma once

#include "framework/IParamDM.h"
#include "framework/MailRecords.h"
#include "framework/TDecoratedMainBaseForm_1.h"

namespace db {
class Package;
}

namespace framework {

// The report window of the operating-centre modules: it holds the parameter data module of
// the window's session and schema and fills the mail records from it, so that prepared reports
// can be sent. Its package component opTemp_Tbls (TEMPORARY_TABLES_PACK) serves descendants
// that pass id lists to the server.
class FRAMEWORK_EXPORT TOC_DecorBaseForm : public TDecoratedMainBaseForm_1 {
public:
    ~TOC_DecorBaseForm() override;

    // The parameter of that name; throws core::Error when there is no parameter data module
    // (Pickerlib.so missing) and core::TMyParamError for an unknown name.
    core::TMyParam& GetParam(const std::string& name);
    IParamDM* ParamDM() const { return FParamDM.get(); }
    db::Package& opTemp_Tbls() const { return *opTemp_Tbls_; }

    // The mailer name the connection record carries.
    static constexpr const char* kMailerName = framework::kMailerName;

protected:
    explicit TOC_DecorBaseForm(const FormArgs& args);

    void AfterCreateForm() override;
    void PrepareByEmail() override;

    InterfacePtr<IParamDM> FParamDM;

private:
    std::unique_ptr<db::Package> opTemp_Tbls_;
};

}  // namespace framework
