#pragma once

// 35 "Акт сверки": per client a reconciliation act of the settlements over the period, its
// opening balance split into debit and credit, its lines by month, its closing balance, the
// client's contract and the signatories of both sides.

#include "AmountReports.h"

#include <memory>
#include <string>

namespace clientbook {

class TfrmEXLAmountActReport : public TEXLAmountReport {
public:
    TfrmEXLAmountActReport(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder);
    bool FServiceDetail = false;
    bool FOnlyAccount = false;
    bool FDocum = false;
    bool FUseBadOP = false;
    bool FUseCorr = false;
    bool FShowCredit = false;
    bool FUseFCRest = false;

    // The month's name of a "YYYYMM" period; empty for a text that is no such month.
    static std::string MonthName(const std::string& sortPeriod);
    // The proxy's text: the document text before the warrant's number and date ("01.01.1980" or
    // no date stands for none); empty with neither.
    static std::string ProxyText(const std::string& documentText, const std::string& number,
                                 const core::Variant& date);

    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void SetTitle(const std::string& value) override;
    void BeforeFillDictionary() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;

private:
    std::string FManagerPosition, FManagerName;
    std::string FExtSignPosition, FExtSignName, FExtSignReason;
    int FExtSignForNewClients = 0;
};

}  // namespace clientbook
