#pragma once

#include "invoicekit/documents/TInvoiceForms.h"

namespace invoicekit {

// The advance-payment VAT invoice: the VAT invoice of a prepayment received, in the form of
// the invoice date ("PrepaymentInvoice", PrepaymentInvoice1, PrepaymentInvoice0), with a VAT
// rate text per line and no price cell.
class TdmPrepaymentInvoice : public TInvoiceForms, public IPrepaymentInvoice {
public:
    explicit TdmPrepaymentInvoice(QObject* owner);

    int GetVersion() override { return 2; }
    std::string SetPriceCell() override { return {}; }
    db::Session* GetSession() override { return Session(); }
    void SetSession(db::Session* session) override { BindSession(session); }
    void GetSchema(std::string& schema) override { schema = Schema(); }
    void SetSchema(const char* schema) override { BindSchema(schema); }

protected:
    void InitDataModule() override;
    void* interfaceOf(const char* iid) override;
    void FDSCalcFields(data::DataSet& fds) override;
    bool SignatoryRowsInForm(int form) const override { return form != 0; }
};

// "18% / 118%" for the rate text "18"; "Без НДС" for a text that is no number.
std::string PrepaymentVatText(const std::string& rateText, const core::FormatSettings& locale);

}  // namespace invoicekit
