#pragma once

// The issuer transaction reports: "Оборот по обслуживанию" in its three sorts (by the point of
// sale's issuer and date, by service and the point of sale's issuer, by the point of sale's
// issuer and service) and "Оборот по обслуживанию - 2", each with the summary of totals per
// service in fifteen lines (the fourteen lowest service ids and the others).

#include "EXLBaseEmitentReport.h"
#include "ServiceSummary.h"

namespace issuerbook {

// What tells the transaction reports apart: the sheet, the routine and the template's rows and
// columns their options and formats work on.
struct TrnLayout {
    const char* sheet;
    const char* proc;
    int firstSlotRow;  // the template rows of the summary's fifteen lines
    char slotColumn;   // empty there: the line has no service and is hidden
    char flagColumn;   // "1" (the money service): the quantity gets the cost format
    char amountColumn;
    const char* currencyCells;
    const char* costCells;
    const char* amountCells;
    const char* amountTotalCells;  // emptied without amount totals
    const char* autoFitColumn;
    std::uint32_t resGroups;
    // Report 6: the flag also works in the service footer, every other line of those bands
    // gets the amount format, and "Прочие" stands untranslated.
    bool variant2 = false;
};

// What the transaction reports share: the routine per item, the summary by service and the
// formats its lines and flags give.
class TEXLTrnSummaryReportDM : public TEXLBaseEmitentReportDM {
public:
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;
    db::StoredProc& GetReportProc() override { return *proc_; }

    const ServiceSummary& Summary() const { return summary_; }

protected:
    TEXLTrnSummaryReportDM(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder, const TrnLayout& layout,
                           std::initializer_list<DsField> fields,
                           std::vector<std::string> summaryFields);

    db::StoredProc& proc() { return *proc_; }
    ServiceSummary& summary() { return summary_; }
    const TrnLayout& layout() const { return layout_; }
    // Column options applied to the built sheet.
    virtual void hideColumns(sheet::Worksheet&) {}
    bool AmountTotals = true;

    void layout() override { EXLReportBeforeBuild(EXLRptMain()); }
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    const TrnLayout& layout_;
    std::unique_ptr<db::StoredProc> proc_;
    ServiceSummary summary_;
};

// Report 2: the transactions of each marked issuer one by one, in the layout of its sort.
class TEXLEmitentTrnReportDM : public TEXLTrnSummaryReportDM {
public:
    TEXLEmitentTrnReportDM(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);

    void ProcessItem(core::TDBItem* item) override;

    bool ShowClients = false;
    using TEXLTrnSummaryReportDM::AmountTotals;
    bool PriceWithoutDiscount = false;

protected:
    TEXLEmitentTrnReportDM(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder, const TrnLayout& layout,
                           std::initializer_list<DsField> fields);
    void hideColumns(sheet::Worksheet& report) override;

private:
    bool byService_;  // the fields of sorts 1 and 2 (ID_SERVICE before SERVICE, BY_PAY)
};

// Report 2 sorted by service, then the point of sale's issuer.
class TEXLEmitTrnServicePOS : public TEXLEmitentTrnReportDM {
public:
    TEXLEmitTrnServicePOS(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* list, std::string moduleFolder);
};

// Report 2 sorted by the point of sale's issuer, then service.
class TEXLEmitTrnService : public TEXLEmitentTrnReportDM {
public:
    TEXLEmitTrnService(QObject* owner, db::Session* session, std::string schema,
                       data::DataSet* list, std::string moduleFolder);
};

// Report 6 "Оборот по обслуживанию - 2": the transactions by service with prices before and
// after the discount.
class TEXLEmitTrn : public TEXLTrnSummaryReportDM {
public:
    TEXLEmitTrn(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                std::string moduleFolder);

    void ProcessItem(core::TDBItem* item) override;
};

}  // namespace issuerbook
