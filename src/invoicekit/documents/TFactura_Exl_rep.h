#pragma once

#include "invoicekit/documents/SheetDocument.h"

#include "data/MemTable.h"
#include "db/Component.h"
#include "db/Package.h"
#include "dbase/DbfWriter.h"

#include <string>
#include <vector>

namespace invoicekit {

// The VAT invoice: the library's main document, printed in the form the database prescribes
// for the invoice date (2 on the sheet "Factura", 1 on "Factura1", 0 on "Factura0"), with its
// additional signatories as rows repeated per pair, and its lines also written as a dBase
// table (SaveAsEx).
class TFactura_Exl_rep : public TSheetDocument, public IFactura {
public:
    explicit TFactura_Exl_rep(QObject* owner);
    ~TFactura_Exl_rep() override;

    int GetVersion() override { return 21; }
    std::string SetPriceCell() override;
    std::string GetCurrencyName() override;

    bool SaveAs(const char* ext, const char* fileName, std::string& savedName,
                bool append) override;
    bool SaveAsEx(const char* ext, const char* fileName, bool withSrvCode, bool withSumPay,
                  std::string& savedName, bool append) override;
    db::Session* GetSession() override { return session_; }
    void SetSession(db::Session* session) override;
    void GetSchema(std::string& schema) override { schema = schema_; }
    void SetSchema(const char* schema) override;

    // The printed form in force at the invoice date (a database call every time).
    int GetFormVersion();
    std::string GetSheetName();
    // The service's code of at least ten digits, leading zeros.
    std::string GetServiceCode(const core::Variant& serviceId);
    // The pairs of additional signatories the last Build read (ManagerFIO .. AccountantGround).
    data::MemTable* AdditionalSignatories() { return &signatories_; }
    // The columns the dBase table gets now; SUM_PAY and SRV_CODE leave it for good.
    const std::vector<dbase::FieldDef>& DbfColumns() const { return dbfColumns_; }

protected:
    void InitDataModule() override;
    void* interfaceOf(const char* iid) override;
    void PrepareReport() override;
    void SetupBands(bool byGroup) override;
    void BeforeBuild(reportengine::TEXLReport& sender) override;
    void FormatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report) override;

private:
    void FillAdditionalSignatories();
    void WriteDbf(const std::string& name, bool append);
    void dropColumn(const char* name);
    bool invoicesServices();

    db::Session* session_ = nullptr;
    std::string schema_;
    db::ComponentOwner components_;
    db::Package paramPack_;
    db::Package bglPack_;
    data::MemTable signatories_;
    std::vector<dbase::FieldDef> dbfColumns_;
    int form_ = 0;  // as the last Build asked
};

}  // namespace invoicekit
