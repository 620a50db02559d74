#pragma once

#include "framework/TDlgBaseForm.h"

#include "data/MemTable.h"

#include <cstdint>
#include <string>

class QTableView;

namespace metricsbook {

// The question dialog: every question of the questionnaires (STAT_PACK.GET_FORM_QUESTION) as
// "[question, questionnaire] text"; a double click or OK takes the current one.
class TfrmFormQuestion : public framework::TDlgBaseForm {
public:
    TfrmFormQuestion(const framework::FormArgs& args, std::int64_t questionId);

    QTableView* DBGrid1() const { return grid_; }
    std::int64_t formId() const;
    std::int64_t questionId() const;
    std::string question() const;
    std::string caption() const;

protected:
    void AfterCreateForm() override;
    void SetTexts() override;

private:
    std::int64_t startQuestion_;
    data::MemTable rows_;
    QTableView* grid_ = nullptr;
};

}  // namespace metricsbook
