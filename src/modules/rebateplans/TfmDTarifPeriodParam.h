#pragma once

#include "framework/TMainBaseForm.h"

#include "core/Variant.h"

#include <array>
#include <memory>

class QAction;
class QLabel;
class QTabWidget;
class QTableView;

namespace db {
class Package;
}
namespace framework {
class QueryDataSet;
}

namespace rebateplans {

// The window "Тарифы скидок - поправки по времени": the time corrections with their
// description, and on two pages the values of the current one by kind (time of day and
// periods; weekdays and dates). Rights: 1 adding, 2 changing, 3 deleting a time correction;
// values are added, changed and deleted under 1 or 2. Every action is one operation: its calls
// commit together, a failing call undoes them all.
class TfmDTarifPeriodParam : public framework::TMainBaseForm {
public:
    explicit TfmDTarifPeriodParam(const framework::FormArgs& args);
    ~TfmDTarifPeriodParam() override;

protected:
    void FillFuncAccessList() override;
    void AfterCreateForm() override;
    void FormShow() override;
    void SetTexts() override;
    void SaveFormSettings() override;

private:
    // One list of values: its kind code, query, grid and actions.
    struct ValueList {
        char kind;
        framework::QueryDataSet* values = nullptr;
        QTableView* grid = nullptr;
        QAction *add = nullptr, *edit = nullptr, *del = nullptr;
    };

    QWidget* valuesBox(QWidget* parent, ValueList& list, const char* grid);
    void loadValues();
    void loadList(ValueList& list);
    void updateActions();
    bool current() const;
    void refreshCorrections(const core::Variant& id);

    void addCorrection();
    void copyCorrection();
    void editCorrection();
    void deleteCorrection();
    void addValue(ValueList& list);
    void editValue(ValueList& list);
    void deleteValue(ValueList& list);

    std::unique_ptr<db::Package> pack_;
    std::array<ValueList, 4> lists_;
    QTabWidget* pages_ = nullptr;
    QLabel* description_ = nullptr;
    QAction *acAdd_ = nullptr, *acAddLike_ = nullptr, *acEdit_ = nullptr, *acDel_ = nullptr;
    bool canAdd_ = true, canChange_ = true, canDelete_ = true;
    bool showFiltered_ = false;
    bool opened_ = false;
};

}  // namespace rebateplans
