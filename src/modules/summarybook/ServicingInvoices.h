#pragma once

// "Обслуживания в разрезе счетов-фактур": every servicing transaction of every marked client
// with the VAT invoice that covers it (BALANCEPACK.GET_INVOICE_TRN, one call per client): only
// the invoiced ones, only the others, or all, the invoiced ones coloured.

#include "ComReportBase.h"

#include "db/StoredProc.h"

#include <vector>

namespace summarybook {

class TEXLServicingInvoiceTrnDM : public TEXLBaseComReportDM {
public:
    enum InvoiceTrnValue : int { WithInvoice = 0, WithoutInvoice = 1, All = 2 };

    TEXLServicingInvoiceTrnDM(QObject* owner, db::Session* session, std::string schema,
                              data::DataSet* list, std::string moduleFolder);

    int InvoiceTrn = WithInvoice;
    bool SeparateFixPrice = false;

    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int columnInReport, const std::string& value);

    db::StoredProc ospGetInvoiceTrn_;
    std::vector<int>
        invoicedRows_;  // report rows of invoiced transactions, coloured after the build
};

}  // namespace summarybook
