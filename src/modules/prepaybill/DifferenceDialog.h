#pragma once

#include "framework/TDlgBaseForm.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QTableView;

namespace data {
class MemTable;
}
namespace db {
class Package;
}

namespace prepaybill {

// The accounts of an invoice run whose sum differs from what their transactions now give
// (GET_PAYABLE_DIFFERENCE), each with the decision the run takes for it: the decisions of
// V_ZOLV_PBL_ITEMS by name, every row starting with the last of them; "recreate" (1) is not
// offered for a row whose database sum is 0. OK ("Продолжить") goes on with the decisions,
// Cancel ("Прервать") ends the run.
class TfmPayableDifirenceSelect : public framework::TDlgBaseForm {
public:
    explicit TfmPayableDifirenceSelect(const framework::FormArgs& args);
    ~TfmPayableDifirenceSelect() override;

    // Reads the decisions and the differences; false when no account differs.
    bool openDifferences();
    // The decision of each account, in the list's order: (PAYABLE_ID, item number).
    std::vector<std::pair<std::int64_t, int>> decisions() const;

protected:
    void SetTexts() override;

private:
    void offerDecisions();
    int itemNumber(const std::string& name) const;

    std::unique_ptr<db::Package> pblMain_;
    std::unique_ptr<data::MemTable> rows_;
    std::vector<std::pair<int, std::string>> items_;
    QTableView* grid_ = nullptr;
    QComboBox* cbDecision_;
    bool offering_ = false;
};

}  // namespace prepaybill
