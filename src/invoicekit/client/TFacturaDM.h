#pragma once

// The invoice printing data module of the callers: the seller's, sender's and signatories'
// requisites of the installation's own firm for any accounting document, read on the caller's
// session and schema. Prepaybill and Servtariff make it only for those requisites:
//
//   auto* dm = framework::TBaseDM::CreateWithSession<invoicekit::TFacturaDM>(this, session,
//                                                                           schema);
//   sFirmParams firm;
//   dm->FillFirmParams(firm);
//   dm->Free();
//
// Making it throws core::Error naming Pickerlib when the parameter library cannot be had: every
// requisite that the database's parameters decide needs it.

#include "invoicekit/client/FactInterface.h"

#include "framework/DialogkitInt.h"
#include "framework/TBaseDM.h"

#include "widgets/ControlFunctions.h"

#include "core/Variant.h"

#include <memory>
#include <string>
#include <string_view>

namespace core {
class TMyParam;
}
namespace db {
class Package;
class Session;
}  // namespace db
namespace framework {
class IParamDM;
}

namespace invoicekit {

class TFacturaDM : public framework::TBaseDM {
public:
    explicit TFacturaDM(QObject* owner);
    ~TFacturaDM() override;

    // Takes the session's parameter module from Pickerlib (core::Error naming the library when
    // it cannot be had).
    void InitDataModule() override;

    // The seller, sender, goods sender and signatories. Without the installation's issuer row the
    // user is told so ("InfEmitentProc: ...") and `params` stays as it was.
    void FillFirmParams(sFirmParams& params);

    // A database parameter, or a Settings.ini key for a name "SECTION&Key".
    core::TMyParam& ParamByName(std::string_view name);
    // BGLPACK.GET_FIRM_ATRIBUT of the client: its name for reports ("NAME_FOR_REPORT"), "KPP" ...
    std::string GetFirmAttribute(int who, const std::string& name, const core::Variant& clientId);
    framework::IParamDM* paramDM() const { return FParamDM.get(); }

protected:
    db::Package& bglPack();
    db::Package& paramPack();

private:
    framework::InterfacePtr<framework::IParamDM> FParamDM;
    std::unique_ptr<db::Package> bglPack_;
    std::unique_ptr<db::Package> paramPack_;
};

// The basis the Kazakh invoice prints: "по доверенности " where the contract text is blank and
// the settings (KZKH_IsByProxy) say the buyer acts by proxy, else `underContract` + " " + the
// contract text.
std::string ContractOrByProxyText(const std::string& contractText,
                                  const std::string& underContract);

// The proxy line of a signer: `lead` (the document's name, PROXY_DOC_TEXT) + " " + "по
// доверенности № <number> от <date>", or the number's or the date's form alone; empty without
// both. `storedDate` is the day number the settings keep; 1 January 1980 (29221), or no number,
// is no date.
std::string ProxyLineText(const std::string& lead, const std::string& number,
                          const core::Variant& storedDate);

// The own firm's additional signatories of `type` (1 heads, 2 chief accountants; the table
// ZOLV_ADDITIONAL_SIGNATORIES, by id) as one text of their positions, signature lines or names,
// an entry a signatory and the entries' lines joined by line feeds. A signatory with a ground
// takes two lines: its position and "(ground)", or its line or name and an empty line.
enum class SignatoryColumn { Positions, Lines, Names };
std::string JoinAdditionalSignatories(db::Session& session, const std::string& schema, int type,
                                      SignatoryColumn column, const std::string& signatureLine,
                                      bool slashedNames);

// The date and time of the database server, which the invoices use wherever today must not
// depend on the workstation's clock.
inline core::DateTime GetServerSysDate(db::Session& session) {
    return widgets::GetDBCurrDate(session);
}

}  // namespace invoicekit
