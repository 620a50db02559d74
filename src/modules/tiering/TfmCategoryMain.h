#pragma once

#include "framework/TMainBaseForm.h"

#include <memory>
#include <utility>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QTableView;

namespace db {
class Package;
}
namespace framework {
class MarkedList;
class SelectRadioFilter;
}  // namespace framework

namespace textbank {
struct NamedText;
}

namespace tiering {

// The window "Категории клиентов": the categories on the left, the clients of the current one
// (marked, filtered by kind, auto-attachment and state) on the right, and the schedule run.
// Rights: 1 settings and adding categories, 2 changing categories and their clients, 3
// deleting, 4 the schedule run. Every command is one unit of work, kept or undone whole.
class TfmCategoryMain : public framework::TMainBaseForm {
public:
    explicit TfmCategoryMain(const framework::FormArgs& args);
    ~TfmCategoryMain() override;

protected:
    void FillFuncAccessList() override;
    void AfterCreateForm() override;
    void FormShow() override;
    void SaveFormSettings() override;
    void SetTexts() override;

private:
    void applyClientFilter();
    void updateActions();
    std::int64_t categoryId() const;
    bool hasClients() const;
    void refreshCategories();
    void refreshClients();
    void addCategory();
    void changeCategory();
    void deleteCategory();
    void checkRanges();
    void addClients();
    void detachChosen();
    void detachAll();
    void changeAttach();
    void toggleAttach();
    void showHistory();
    void showSchedule();
    void editSettings();
    void runSchedule();
    void conflict(const std::string& text, const std::string& client);

    QTableView* dbgCategories_ = nullptr;
    std::unique_ptr<framework::MarkedList> clients_;
    framework::SelectRadioFilter *kind_ = nullptr, *attach_ = nullptr, *state_ = nullptr;
    QAction *acAddCategory_, *acChangeCategory_, *acDeleteCategory_, *acCheckRanges_;
    QAction *acAddClients_, *acDetachChosen_, *acDetachAll_, *acChangeAttach_, *acHistory_;
    QAction *acSettings_, *acSchedule_, *acScheduleHistory_;
    std::unique_ptr<db::Package> pack_;
    bool rights_[4] = {true, true, true, true};
    bool showFiltered_ = false;
    // The legends and their labels (signs and meanings), captioned in SetTexts.
    QGroupBox *attachLegend_ = nullptr, *categoryLegend_ = nullptr;
    std::vector<std::pair<QLabel*, const textbank::NamedText*>> legendSigns_, legendTexts_;
};

}  // namespace tiering
