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

// Row 26 "Транзакции карт": the transactions of the cards that meet the page's selection (a
// number of servicings, a quantity or a sum after the discount within an interval), by card or
// by date, the conditions written as the legend of row 6 (sheet PosGivenCountTrnCards). The
// services chosen on the page are in the session's list "REP_POS_SRVS_CARD_TRN" before it runs.
class TEXLPOSTrnCardDM : public TEXLBasePOSOCRepDM {
public:
    TEXLPOSTrnCardDM(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                     std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void BeforePrepareReport() override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

    std::int64_t TrnCountMin = 0;
    double MinAmount = 0;
    double MinAfterSumPrice = 0;
    std::string OrderBy = "GRAPH_NUM";  // or "DATEOF"
    core::Variant IntervalType;         // the interval's code, null for none
    bool IsGroupMode = false;
    bool ShowOnlyDebet = false;
    int ConditionLineCount = 0;

    // The condition legend of the options, its lines counted into ConditionLineCount.
    std::string conditionText();

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;
};

}  // namespace outletbook
