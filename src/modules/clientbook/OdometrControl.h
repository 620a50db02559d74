#pragma once

// The odometer control (row 54): the fuel transactions of the clients' cards with the reading,
// the distance since the previous one and the fuel rate, rates above the norm and quantities
// above the tank marked, or alone.

#include "AmountReports.h"

namespace clientbook {

class TEXLOdometrControl : public TEXLAmountReport {
public:
    TEXLOdometrControl(QObject* owner, db::Session* session, std::string schema,
                       data::DataSet* list, std::string moduleFolder);
    int GroupBySrv = 0;
    double FuelRateNorm = 0;
    bool OnlyOverFuelRate = false;
    bool OnlyOverTank = false;
    int BySelectedCards = 0;
    bool UseCardMaxConsumption = false;

    // Whether a rate is over its norm: strictly above it; no rate, or a card maximum asked for
    // but missing, is never over.
    static bool overRate(const core::Variant& rate, double norm, bool useCardMaximum,
                         const core::Variant& cardMaximum);
    // Whether a quantity, returns too, is over the tank; no tank is never over.
    static bool overTank(const core::Variant& amount, const core::Variant& tank);

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void DoFillDictionary() override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    void layout();
};

}  // namespace clientbook
