#pragma once

#include "framework/TDlgBaseForm.h"

#include <cstdint>
#include <string>

class QTableView;

namespace staffbook {

// The history of a staff member's login (read-only): when, by whom, what was done, and the
// login's state, access type and administrator flag after it, oldest first.
class TEmployeLoginHistory : public framework::TDlgBaseForm {
public:
    TEmployeLoginHistory(const framework::FormArgs& args, std::int64_t staffId);

    QTableView* dbgMain() const { return grid_; }

protected:
    int GetButtonsGap() override { return 370; }
    void AfterCreateForm() override;
    void SetTexts() override;

private:
    void applyTitles();

    std::int64_t staffId_;
    QTableView* grid_ = nullptr;
};

// Shows the history of the staff member's login modally; true when it was closed with OK.
bool ShowEmployeLoginHistory(db::Session* session, const std::string& schema, std::int64_t staffId);

}  // namespace staffbook
