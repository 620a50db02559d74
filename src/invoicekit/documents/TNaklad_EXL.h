#pragma once

#include "invoicekit/documents/SheetDocument.h"

#include "data/MemTable.h"

namespace invoicekit {

// The consignment note: one note per client (or per client group) listing the goods lines of
// the invoice with the parties, totals and signatures, on the sheet "Nakladn".
class TNaklad_EXL : public TSheetDocument, public INakladn {
public:
    explicit TNaklad_EXL(QObject* owner);

    int GetVersion() override { return 10; }
    std::string SetPriceCell() override { return "N24"; }
    db::Session* GetSession() override { return session_; }
    void SetSession(db::Session* session) override { session_ = session; }
    void GetSchema(std::string& schema) override { schema = schema_; }
    void SetSchema(const char* schema) override;

    data::MemTable* Managers() { return &managers_; }
    data::MemTable* Accountants() { return &accountants_; }

protected:
    void InitDataModule() override;
    void* interfaceOf(const char* iid) override;
    void PrepareReport() override;
    void SetupBands(bool byGroup) override;
    bool PrintsLine(const core::Variant& goods) const override;
    void FDSCalcFields(data::DataSet& fds) override;
    void BeforeBuild(reportengine::TEXLReport& sender) override;

private:
    void LoadSignatories();

    db::Session* session_ = nullptr;
    std::string schema_;
    data::MemTable managers_;
    data::MemTable accountants_;
};

}  // namespace invoicekit
