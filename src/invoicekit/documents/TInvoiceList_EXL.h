#pragma once

#include "invoicekit/Exports.h"
#include "invoicekit/TBaseZIV_EXL_Rep.h"

#include "data/MemTable.h"

#include <string>
#include <vector>

namespace invoicekit {

// The register of consignment notes of a year, on the sheet "InvoiceList": the caller loads
// stored invoices one after the other into one register and builds after each load; the
// register lists every invoice's lines under its note number and ends with the quantity and
// sum per service over the whole register.
class TInvoiceList_EXL : public TBaseZIV_EXL_Rep, public IInvoiceList {
public:
    // The year and the main service the register is for, as the export was given them.
    TInvoiceList_EXL(QObject* owner, const ExportArgs& args);

    int GetVersion() override { return 1; }
    std::string SetPriceCell() override { return "A1"; }
    // The register lines anew from every invoice built so far (calling it twice changes
    // nothing).
    void FillList() override;
    bool IsEmpty() override;

    data::MemTable* Lines() {
        if (listStale_) FillList();
        return &ds_;
    }
    data::MemTable* Summary() { return &summary_; }

protected:
    void InitDataModule() override;
    void* interfaceOf(const char* iid) override;
    void PrepareReport() override;
    void SetupBands(bool) override {}
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    void fillSummary();

    std::string year_;
    std::string mainService_;
    // The register lines of every invoice built on this register, in the order built: each
    // build makes the flat rows of the loaded invoice alone.
    std::vector<std::vector<core::Variant>> kept_;
    bool listStale_ = false;  // lines were built since the list was last made
    data::MemTable ds_;
    data::MemTable summary_;
};

}  // namespace invoicekit
