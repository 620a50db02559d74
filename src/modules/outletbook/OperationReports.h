#pragma once

// The operation listings of the point-of-sale window: "Оборот по обслуживанию"
// (TEXLPosServiceTrn: every operation by point of sale, issuer, terminal and service, the goods
// lines' remainders put back on one goods line per item, the totals by service in the summary),
// "Кредитование на ТО" (TEXLCrediting: the
// top-ups and debits of cards and accounts at the terminals, with the totals by service in the
// summary) and "Оборот по обслуживанию-2" (TEXLPOSClntTrn: every service operation with its
// client, the totals by service laid under the summary after the build).

#include "POSReports.h"

#include <string>
#include <vector>

namespace outletbook {

// Row 6 "Оборот по обслуживанию".
class TEXLPosServiceTrn : public TEXLBasePOSOCRepDM {
public:
    TEXLPosServiceTrn(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                      std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool PriceTerm = false;
    bool ShowPOSAddress = false;
    // Goods transactions taken apart, their remainders on one goods line per item.
    bool SeparateZQKTrn = false;
    bool ShowCardHolders = false;
    // A group's points of sale as blocks of their own.
    bool DetailOnPOS = false;
    bool EmitentDetails = false;
    bool IntEmitents = true;
    bool ExtEmitents = true;
    bool ServiceTotal = false;
    int EmitentGroupID = -1;
    // The quantities listed (the smaller bound first).
    double QtyFrom = 0;
    double QtyTo = 100000;

    // The value rounded by the schema's ROUND_APS: kind 1 a price, 2 a sum.
    double RoundAps(int kind, double value);

protected:
    void layout() override;
    void adjustLegend() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;
    bool formatCellWanted(reportengine::TEXLReportBand& band, int rowInTemplate,
                          int column) override;

private:
    std::vector<outletbook::ServiceTotal> totals_;
    std::unique_ptr<db::StoredProc> roundAps_;
};

// Row 13 "Оборот по обслуживанию-3": per point of sale, issuer of the cards and service every
// operation, its figures also spread over fifteen service columns (the item's first fourteen
// services and "others"), the columns' totals under each point of sale and of the report in the
// summary.
class TEXLPOSEmitService : public TEXLBasePOSOCRepDM {
public:
    TEXLPOSEmitService(QObject* owner, db::Session* session, std::string schema,
                       data::DataSet* list, std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // "Учитывать товарные транзакции".
    bool SeparateZQKTrn = false;

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    std::vector<ServiceTotal> totals_;
};

// Row 8 "Кредитование на ТО".
class TEXLCrediting : public TEXLBasePOSOCRepDM {
public:
    TEXLCrediting(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                  std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // "1" or "0" per kind: card top-ups, card debits, account top-ups, account debits.
    std::string TypeTrn = "1100";
    // "Сортировать по": date and card, card and date, operation, date and card, ...
    int OrderIndex = 0;
    // The operator's card and the emission left on it (columns M:N).
    bool ShowEmission = false;
    // The cards counted: all (0) or the own branch's (1).
    int SelfCard = 0;

    // The order code handed to the routine for an index of the page's list.
    static std::string orderCode(int index);

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    std::vector<ServiceTotal> totals_;
};

// Row 11 "Оборот по обслуживанию-2".
class TEXLPOSClntTrn : public TEXLBasePOSOCRepDM {
public:
    TEXLPOSClntTrn(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                   std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    // "Показывать держателей карт" (column I).
    bool ShowCardHolder = false;
    // "Учитывать товарные транзакции".
    bool SeparateZQKTrn = false;

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    std::vector<ServiceTotal> totals_;
    data::MemTable serviceTotals_;  // "DS_2": by service
};

}  // namespace outletbook
