#pragma once

#include "framework/TMainBaseForm.h"

#include "core/DateTime.h"

#include <functional>
#include <memory>
#include <string>

class QAction;
class QTabWidget;
class QTableView;

namespace framework {
class FirmTypeBoxes;
class QueryDataSet;
}  // namespace framework

namespace rebateplans {

class RadioChoice;

// What the period dialog asks the results window for: one client, a period and the grouping.
struct DiscountInfoQuery {
    bool byService = true;  // by service, else by point of sale
    int who = 0;
    std::int64_t clientId = 0;
    core::DateTime begin, end;
    std::string caption;  // "[id] name"
};

// The window "Информация по скидкам": the clients the user sees, or the client groups with their
// members, under local filters (kind, work state and, for firms or every kind, the firm types);
// "Просмотр" asks for a period for the current client and hands it to the results window.
// Nothing is written.
class TfmDiscontInfo : public framework::TMainBaseForm {
public:
    explicit TfmDiscontInfo(const framework::FormArgs& args);
    ~TfmDiscontInfo() override;

    // The results window that a confirmed period opens.
    void setShowResults(std::function<void(const DiscountInfoQuery&)> show) {
        showResults_ = std::move(show);
    }

protected:
    void AfterCreateForm() override;
    void FormShow() override;
    void SetTexts() override;
    void SaveFormSettings() override;

private:
    void pageChanged();
    void applyFilter();
    void updateActions();
    void showInfo();
    data::DataSet* current() const;

    QTabWidget* pages_ = nullptr;
    framework::QueryDataSet* groups_ = nullptr;
    framework::QueryDataSet* members_ = nullptr;
    std::unique_ptr<RadioChoice> who_, workState_;
    std::unique_ptr<framework::FirmTypeBoxes> types_;
    QAction* acDisInfo_ = nullptr;
    bool showFiltered_ = false;
    std::function<void(const DiscountInfoQuery&)> showResults_;
};

}  // namespace rebateplans
