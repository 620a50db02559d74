#pragma once

// Rows 4 and 5 "Оборот по услугам (ценам) с учетом смен на терминале": per point of sale or
// group, terminal and terminal shift the turnover of each service (row 4, sheet SERVTERM) or of
// each service and price (row 5, sheet PriceTerm), at the point of sale's or the terminal's
// prices: four classes from one table of shapes. The cards or clients chosen on the page are in
// the session's list before it runs.

#include "POSReports.h"

#include <string>

namespace outletbook {

struct ShiftShape;

class TEXLShiftTurnover : public TEXLBasePOSOCRepDM {
public:
    // `className`: TEXLServTerm, TEXLServTermPrice, TEXLPriceTerm or TEXLPriceTermPrice; another
    // throws.
    TEXLShiftTurnover(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                      std::string moduleFolder, const std::string& className);
    static bool isShiftClass(const std::string& className);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;

    int SelectType = 0;  // 0 every transaction, 1 the chosen cards, 2 the chosen clients

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    const ShiftShape& shape_;
};

}  // namespace outletbook
