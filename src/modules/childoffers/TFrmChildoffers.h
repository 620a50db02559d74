#pragma once

#include "framework/TMainBaseForm.h"

#include "core/DateTime.h"
#include "textbank/NamedText.h"

#include <array>
#include <memory>

class QAction;
class QLabel;
class QTableView;

namespace db {
class Package;
}
namespace framework {
class QueryDataSet;
}

namespace childoffers {

// "Подуслуги": services 9 and 10 and, for the current one, its sub-services with their
// description; the sub-services are kept (right 1), their goods-check transactions loaded and
// reset (right 2) and viewed for a period the window keeps. Every saving command is one
// operation of the window, committed at its end.
class TFrmChildoffers : public framework::TMainBaseForm {
public:
    explicit TFrmChildoffers(const framework::FormArgs& args);
    ~TFrmChildoffers() override;

protected:
    void FillFuncAccessList() override;
    void AfterCreateForm() override;
    void SetTexts() override;
    void ReportByGrid() override;

private:
    void SyncChildoffers();
    void updateActions();
    bool CheckRight(int right);
    bool AskPeriod();
    std::string periodQuestion(const textbank::NamedText& question);
    std::int64_t serviceId() const;

    void addSubService();
    void editSubService();
    void deleteSubService();
    void loadTransactions();
    void resetTransactions();
    void viewTransactions();

    std::unique_ptr<db::Package> pack_;
    framework::QueryDataSet* subs_ = nullptr;
    QTableView* servicesGrid_ = nullptr;
    QTableView* subsGrid_ = nullptr;
    QLabel* description_ = nullptr;
    std::array<bool, 2> rights_{true, true};
    core::DateTime begin_, end_;
    QAction *acAdd_ = nullptr, *acEdit_ = nullptr, *acDelete_ = nullptr, *acLoad_ = nullptr,
            *acView_ = nullptr, *acReset_ = nullptr;
};

}  // namespace childoffers
