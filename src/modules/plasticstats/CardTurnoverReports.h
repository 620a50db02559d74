#pragma once

// The turnover of each card over the period as the database sums it: by point of sale and
// service, by price, by service, the bonuses by point of sale, and the cost by service of
// each card or card group.

#include "CardServiceReport.h"

#include <map>
#include <vector>

namespace plasticstats {

// "Оборот по ТО": per card its points of sale and services (or services and points of sale),
// the services of the whole report inserted after the build when asked.
class TEXLCardPosReportDM : public TEXLBaseCardReportDM {
public:
    TEXLCardPosReportDM(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospGetCardPosBalance_; }
    void ApplyOptions(const CardReportOptions& options) override;
    void InitResFields() override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // 0 by point of sale, 1 by service; anything else is refused.
    void SetSortOrder(int order);

    bool ShowServiceTotal = false;

private:
    void layout(reportengine::TEXLReport& report);
    db::StoredProc ospGetCardPosBalance_;
    std::string sortKey_ = "POS";
    data::MemTable ds2_;
    int summaryBottom_ = 0;
};

// "Оборот по ценам": per card its services by pair of prices.
class TEXLCardPriceReportDM : public TEXLBaseCardReportDM {
public:
    TEXLCardPriceReportDM(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospGetCardPriceBalance_; }
    void InitResFields() override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    db::StoredProc ospGetCardPriceBalance_;
};

// "Оборот по услугам-2": per card its services with the number of transactions.
class TEXLCardServiceReport2DM : public TEXLBaseCardReportDM {
public:
    TEXLCardServiceReport2DM(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospGetCardServiceBalance2_; }
    void InitResFields() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    db::StoredProc ospGetCardServiceBalance2_;
};

// "Накопленные бонусы": per card and point of sale the services and the bonuses accrued.
class TdmBonusOfCard : public TEXLBaseCardReportDM {
public:
    TdmBonusOfCard(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return stprocBonusOfCard_; }
    void InitResFields() override;
    void ProcessItem(core::TDBItem* item) override;

private:
    db::StoredProc stprocBonusOfCard_;
};

// "Оборот по стоимости": the cost of each service per card (cards tab) or per card group
// (groups tab), a service of two cards of one group summed once.
class TdmEXLCardCostReport : public TEXLBaseCardReportDM {
public:
    TdmEXLCardCostReport(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospGetCardClientCost_; }
    void InitResFields() override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    struct Line {
        core::Variant grafnum, service;
        std::string group;
        double sum = 0;
    };
    db::StoredProc ospGetCardClientCost_;
    std::map<std::int64_t, std::vector<Line>> lines_;  // by service, groups as first seen
};

}  // namespace plasticstats
