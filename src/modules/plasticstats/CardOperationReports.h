#pragma once

// The operations of each card over the period one by one: "Операции по карте" (by purse),
// "Операции по картам-2" (by card group, card and service) and "Отчет по возвратам".

#include "TEXLBaseCardReportDM.h"

namespace plasticstats {

// "Операции по карте": per card and purse its operations; amounts, sums and discounts signed
// by the issuer's mark (spending negative while MARK is 0), prices as written.
class TEXLCardOperationReportDM : public TEXLBaseCardReportDM {
public:
    TEXLCardOperationReportDM(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospGetCardOperation_; }
    void ApplyOptions(const CardReportOptions& options) override;
    void InitResFields() override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool OnlyRealizedOP = false;
    int OnlineTrnKind = -1;

private:
    db::StoredProc ospGetCardOperation_;
};

// "Операции по картам-2": by card group (from the groups tab), card and service, the totals by
// count when asked.
class TdmEXLCardOperation2Report : public TEXLBaseCardReportDM {
public:
    TdmEXLCardOperation2Report(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospGetCardOperation2_; }
    void ApplyOptions(const CardReportOptions& options) override;
    void InitResFields() override;
    void PrepareReport() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool TotalByCount = false;
    bool OnlyRealizedOP = false;
    int OnlineTrnKind = -1;

private:
    void layout(reportengine::TEXLReport& report);
    db::StoredProc ospGetCardOperation2_;
};

// "Отчет по возвратам": the returns to the account, onto the card or both.
class TEXLReturnTransactionsDM : public TEXLBaseCardReportDM {
public:
    TEXLReturnTransactionsDM(QObject* owner, const CardReportArgs& args);
    db::StoredProc& GetReportDataSet() override { return ospReturnTrn_; }
    void ApplyOptions(const CardReportOptions& options) override;
    void InitResFields() override;
    void ProcessItem(core::TDBItem* item) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    int ReturnKind = 3;  // 1 to the account, 2 onto the card, 3 both
    int OnlineTrnKind = -1;

private:
    db::StoredProc ospReturnTrn_;
};

// The card group's text of a card: "[id] name", or the card's number outside any group.
std::string cardGroupText(const core::TDBItem& item);

}  // namespace plasticstats
