#pragma once

// Row 24 "Оборот по картам": per point of sale, or per group of points of sale (detailed by
// point of sale or not), the turnover of each card and service, ordered by card or by service;
// under each point of sale's or group's footer its totals by service, and at the end those of
// the whole report (sheet TurnOverCard).

#include "POSReports.h"

#include "data/MemTable.h"

#include <vector>

namespace outletbook {

class TEXLCardTurnover : public TEXLBasePOSOCRepDM {
public:
    TEXLCardTurnover(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                     std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;
    void EXLReportSetCellValue(reportengine::TEXLReport& sender, reportengine::TEXLReportBand& band,
                               int rowInTemplate, int rowInReport, int columnInReport,
                               core::Variant& value) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    bool ShowTotalSum = false;
    bool DetailByPOS = false;
    bool SortByService = false;

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    // Where the build wrote a footer's caption (or the summary's), in the order written.
    struct Mark {
        int row;
        enum Kind { Pos, Group, Summary } kind;
    };
    std::vector<Mark> marks_;
    data::MemTable totals_;  // "DS_3": the totals by service of one block
};

}  // namespace outletbook
