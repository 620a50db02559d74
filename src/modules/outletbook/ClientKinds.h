#pragma once

// Row 9 "Оборот по клиентам-3": per point of sale or group and client kind a line per client with
// the quantity (and on demand the sum) of every active service in a column of its own, the
// columns made on the sheet before the build; on demand the totals of each client kind and of the
// chosen firm and private-person groups in the summary.

#include "POSReports.h"

#include <string>
#include <vector>

namespace outletbook {

class TEXLClntKind : public TEXLBasePOSOCRepDM {
public:
    TEXLClntKind(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                 std::string moduleFolder);

    db::StoredProc& GetspProc() override;
    void ProcessItem(core::TDBItem* item) override;
    void PrepareReport() override;

    // "Показывать стоимость": the sheet with the sums (CLNTKIND) or without (CLNTKINDPRE).
    bool ShowSumPrice = false;
    // "Подводить итоги по типам клиентов".
    bool SplitBalance = false;
    // The first chosen group of firms and of private persons (id -1: none) and its name.
    std::int64_t FirmGroup = -1;
    std::string FirmGroupName;
    std::int64_t PersonGroup = -1;
    std::string PersonGroupName;

protected:
    void layout() override;
    void formatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                    int column, sheet::Worksheet& report, const std::string& value) override;

private:
    struct Line {
        int item;
        core::Variant issuer, branch, pos;
        std::string posName;
        core::Variant client, clientName;
        std::string kindText;
        std::int64_t kind;
        std::vector<double> amounts, sums;
    };
    // The totals of the kinds: 1, 2 kinds 25 and 35, 3 both, 4 to 6 kinds 20, 30 and 99, 7 those
    // three; 8 to 14 the same for the sums. A row per total, a slot per service.
    std::vector<std::vector<double>> kindTotals_;
    std::vector<std::pair<std::int64_t, std::string>> services_;
    std::vector<Line> lines_;
    std::string groupFirm_, groupPerson_;
    data::MemTable table_;  // "DSK": the lines with a column pair per service
};

}  // namespace outletbook
