#pragma once

// The reports with a fixed block of columns for each of the first ten active services, titled by
// them, the blocks past the active services taken away before the build: the turnover by prices
// by day (row 17), its totals (17 "Только итоги") and the account turnover (10).

#include "AmountReports.h"

namespace clientbook {

// The ten-block reports' common part: the active services named NAME_SERVICE_n.
class TEXLServiceColumnsReport : public TEXLAmountReport {
public:
    static constexpr int kBlocks = 10;
    int ServiceCount() const { return FServiceCount; }

protected:
    using TEXLAmountReport::TEXLAmountReport;
    // Counts the active services and names each in the dictionary.
    void nameActiveServices();
    int FServiceCount = 0;
};

// The two price reports' common part: their caption groups, legend and service names.
class TEXLPriceReport : public TEXLServiceColumnsReport {
protected:
    using TEXLServiceColumnsReport::TEXLServiceColumnsReport;
    void InitResFields() override;
    void BeforeFillDictionary() override;
    void DoFillDictionary() override;
};

// 17 "Оборот по ценам": each client's sales by day and price line, a block (quantity, price,
// sum) per service, the line's totals.
class TEXLClientPrice : public TEXLPriceReport {
public:
    TEXLClientPrice(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                    std::string moduleFolder);

protected:
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
};

// 17 "Оборот по ценам", totals only: each client's price lines over the period, a block
// (quantity, price, sum, period) per service; the rows of a line merged into it.
class TEXLClientPriceTotal : public TEXLPriceReport {
public:
    TEXLClientPriceTotal(QObject* owner, db::Session* session, std::string schema,
                         data::DataSet* list, std::string moduleFolder);

protected:
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
};

// 10 "Оборот по счетам клиента за период": each client's account movements, a block (put on,
// taken) per service; with the time detail each movement, without it the clients' totals.
class TEXLAccount : public TEXLServiceColumnsReport {
public:
    TEXLAccount(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                std::string moduleFolder);
    bool FTimeDetail = false;
    bool FWithAccountCorrect = false;

protected:
    void InitResFields() override;
    void DoFillDictionary() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
};

}  // namespace clientbook
