#pragma once

#include "invoicekit/documents/TInvoiceForms.h"

#include "db/Package.h"
#include "dbase/DbfWriter.h"

#include <string>
#include <vector>

namespace invoicekit {

// What a cell of an invoice of services shows where goods figures would stand (the quote keeps
// the dashes text).
inline const std::string kDashes = "'--------";

// The VAT invoice's sheets: the bands of form 1 as designed, the fitted rows, the closing
// footers; and the forms' sheet names and columns.
SheetConventions FacturaConventions();
inline InvoiceFormLayout FacturaLayout() {
    return {"Factura", "N", 4, 3};
}

// The VAT invoice: the library's main document, printed in the form the database prescribes
// for the invoice date (2 on the sheet "Factura", 1 on "Factura1", 0 on "Factura0"), with its
// additional signatories as rows repeated per pair, and its lines also written as a dBase
// table (SaveAsEx).
class TFactura_Exl_rep : public TInvoiceForms, public IFactura {
public:
    explicit TFactura_Exl_rep(QObject* owner);
    ~TFactura_Exl_rep() override;

    int GetVersion() override { return 21; }
    std::string SetPriceCell() override;

    bool SaveAs(const char* ext, const char* fileName, std::string& savedName,
                bool append) override;
    bool SaveAsEx(const char* ext, const char* fileName, bool withSrvCode, bool withSumPay,
                  std::string& savedName, bool append) override;
    db::Session* GetSession() override { return Session(); }
    void SetSession(db::Session* session) override { BindSession(session); }
    void GetSchema(std::string& schema) override { schema = Schema(); }
    void SetSchema(const char* schema) override { BindSchema(schema); }

    // The service's code of at least ten digits, leading zeros.
    std::string GetServiceCode(const core::Variant& serviceId);
    // The columns the dBase table gets now; SUM_PAY and SRV_CODE leave it for good.
    const std::vector<dbase::FieldDef>& DbfColumns() const { return dbfColumns_; }

protected:
    void* interfaceOf(const char* iid) override;
    // The forms' preparation, then the invoice's totals from its lines.
    void PrepareReport() override;
    void BeforeBuild(reportengine::TEXLReport& sender) override;
    bool SignatoryRowsInForm(int) const override { return true; }

private:
    void WriteDbf(const std::string& name, bool append);
    void dropColumn(const char* name);
    bool invoicesServices();

    db::Package paramPack_;
    std::vector<dbase::FieldDef> dbfColumns_;
};

}  // namespace invoicekit
