#pragma once

#include "invoicekit/documents/TInvoiceForms.h"

#include "framework/IParamDM.h"

#include <set>
#include <string>

namespace invoicekit {

// The settings of the commission invoice, read from the parameter module at every build.
struct sCommissionParams {
    bool Enabled = false;
    std::string NumberMask;
    bool ENumber = false;  // signed electronically
    std::string ManagerFIO, BuhFIO, ManagerProxy, BuhProxy;
    std::string SellerName, SellerAdr, SellerINN, SellerKPP;
};

// The VAT invoice of the operating centre's own commission services, on the VAT invoice's
// sheets: only the commission services' lines, its number from its own server counter, the
// card issuer as the consignor, the seller and signatories from the settings, and an optional
// electronic signature. A document without such lines takes no number and saves nothing.
class TdmCommissionFactura : public TInvoiceForms, public ICommissionFactura {
public:
    explicit TdmCommissionFactura(QObject* owner);
    ~TdmCommissionFactura() override;

    int GetVersion() override { return 1; }
    std::string SetPriceCell() override;
    bool SaveAs(const char* ext, const char* fileName, std::string& savedName,
                bool append) override;
    db::Session* GetSession() override { return Session(); }
    void SetSession(db::Session* session) override { BindSession(session); }
    void GetSchema(std::string& schema) override { schema = Schema(); }
    void SetSchema(const char* schema) override { BindSchema(schema); }

    const sCommissionParams& CommissionParams() const { return commission_; }

protected:
    void* interfaceOf(const char* iid) override;
    void PrepareReport() override;
    void BeforeBuild(reportengine::TEXLReport& sender) override;
    bool SignatoryRowsInForm(int) const override { return false; }

private:
    void takeIssuerAsConsignor(std::int64_t issuer);
    void readSettings();
    void keepCommissionLines();
    bool invoicesServices();

    sCommissionParams commission_;
    std::set<std::int64_t> commissionServices_;
    framework::InterfacePtr<framework::IParamDM> paramDM_;
};

}  // namespace invoicekit
