#pragma once

#include "invoicekit/documents/SheetDocument.h"

#include "data/MemTable.h"
#include "db/Component.h"
#include "db/Package.h"

#include <string>

namespace invoicekit {

// What the VAT invoice and the advance-payment invoice share: the printed form in force at the
// invoice date (BGLPACK.GET_FACTURA_FORM_ON_DATE: 2 current, 1 and 0 older), each on its own
// sheet; the band layouts of the forms; the currency and seller names; the additional
// signatories in pairs (the n-th manager beside the n-th chief accountant) as rows repeated
// after the build; a blank second consignee row hidden.
struct InvoiceFormLayout {
    std::string sheet;       // form 2's sheet; forms 0 and 1 add their number
    std::string wideColumn;  // form 2's last column (forms 0 and 1 end at K)
    int groupHeader;         // the number of the client group's header band
    int groupFooter;         // and of its footer
};

class TInvoiceForms : public TSheetDocument {
public:
    // The printed form in force at the invoice date (a database call every time).
    int GetFormVersion();
    std::string GetSheetName();
    std::string GetCurrencyName() override;
    // The pairs of additional signatories the last Build read (ManagerFIO .. AccountantGround).
    data::MemTable* AdditionalSignatories() { return &signatories_; }

protected:
    TInvoiceForms(QObject* owner, SheetConventions conventions, InvoiceFormLayout layout);
    void InitDataModule() override;
    // The form, its sheet (chosen before the engine prepares, so that a price format lands on
    // the sheet printed), the engine's Build, the signatories, the manager's title and the
    // seller's name.
    void PrepareReport() override;
    void SetupBands(bool byGroup) override;
    void FormatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report) override;
    // The signatories' rows; the VAT invoice has them in every form, the advance-payment
    // invoice not in form 0.
    virtual bool SignatoryRowsInForm(int form) const = 0;
    // The invoice's totals from its printed lines: the sum with VAT, the VAT and the difference;
    // untouched when no line states its VAT.
    void SetTotalsFromLines();

    void BindSession(db::Session* session);
    void BindSchema(const char* schema);
    db::Session* Session() const { return session_; }
    const std::string& Schema() const { return schema_; }
    int Form() const { return form_; }  // as the last Build asked
    db::ComponentOwner& Components() { return components_; }

private:
    void FillAdditionalSignatories();

    InvoiceFormLayout layout_;
    db::Session* session_ = nullptr;
    std::string schema_;
    db::ComponentOwner components_;
    db::Package bglPack_;
    data::MemTable signatories_;
    int form_ = 0;
};

}  // namespace invoicekit
