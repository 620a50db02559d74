#pragma once

// The turnover by limits (row 49): for one month, per client, card holder, card and kind of
// limit each card limit with its size, the sum of its limits over the month, what was realised
// and what is left; under each holder and each client, when asked, its limits summed by kind,
// service and type. A limit in money covering several services is one line naming them all.

#include "AmountReports.h"

#include <map>
#include <utility>
#include <vector>

namespace clientbook {

class TEXLTurnoverByLimit : public TEXLAmountReport {
public:
    TEXLTurnoverByLimit(QObject* owner, db::Session* session, std::string schema,
                        data::DataSet* list, std::string moduleFolder);
    core::DateTime LimitMonth;
    bool GroupByHolder = false;
    bool ClientSummary = false;
    bool HolderSummary = false;
    bool UseEKPurses = false;

    // The month of `moment`: its first moment and its last (23:59:59.999 of its last day).
    static std::pair<core::DateTime, core::DateTime> monthOf(core::DateTime moment);

protected:
    void InitDataModule() override;
    void InitResFields() override;
    void PrepareReport() override;
    void PrepareQuery(core::TDBItem* item) override;
    void AfterQuery(core::TDBItem* item) override;
    void EXLReportBeforeBuild(reportengine::TEXLReport& sender) override;
    void EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                             int rowCount, int colCount) override;

private:
    // A summary line: kind, service and type texts, the four figures and the service.
    struct Line {
        std::string kind, service, type;
        double limit = 0, limitSum = 0, realized = 0, rest = 0;
        double serviceId = 0;
    };
    using Lines = std::vector<Line>;
    static void addInto(Lines& lines, const Line& line);
    void buildSummaries();
    // Fills a summary cell (column E to M) of `lines`' line `n`, or flags the row hidden.
    void fillSummary(const Lines* lines, int n, int column, int rowInReport, core::Variant& value);
    void layout();

    // Per client and holder, and per client, in the order the lines first occur.
    std::map<std::pair<std::int64_t, std::string>, Lines> holderLines_;
    std::map<std::int64_t, Lines> clientLines_;
    int maxHolderLines_ = 0, maxClientLines_ = 0;
    // The footers' group as their first rows name it while the engine writes them.
    std::int64_t footerClient_ = 0;
    std::string footerHolder_;
    const Lines* holderShown_ = nullptr;
    const Lines* clientShown_ = nullptr;
    // The report rows to hide: as many as the report needs.
    std::vector<int> hiddenRows_;
};

}  // namespace clientbook
