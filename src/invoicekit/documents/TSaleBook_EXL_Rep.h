#pragma once

#include "invoicekit/TBaseFactura_EXL_Rep.h"

#include "data/MemTable.h"

namespace invoicekit {

// The sales book: the VAT invoices of a period, one row each with its buyer, payment date and
// amounts, and their totals. No engine: the caller appends one record per invoice to the
// book's own dataset, giving its first fifteen fields by position (SaleBookFields).
class TSaleBook_EXL_Rep : public TBaseFactura_EXL_Rep, public ISaleBook {
public:
    explicit TSaleBook_EXL_Rep(QObject* owner);

    int GetVersion() override { return 1; }
    std::string SetPriceCell() override { return {}; }
    data::MemTable* GetSaleBookDS() override { return &fds_; }

protected:
    void InitDataModule() override;
    void* interfaceOf(const char* iid) override;

private:
    void FDSCalcFields(data::DataSet& fds);

    data::MemTable fds_;
};

// The book's fields in their binding order: fifteen data fields, then Period and ItemCaption.
const std::vector<data::FieldDef>& SaleBookFields();

}  // namespace invoicekit
