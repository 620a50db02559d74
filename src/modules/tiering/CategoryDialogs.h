#pragma once

#include "framework/TDlgBaseForm.h"

#include "core/DateTime.h"
#include "core/Variant.h"
#include "textbank/NamedText.h"

#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;

namespace db {
class Package;
}
namespace framework {
class MarkedList;
class SelectRadioFilter;
}  // namespace framework
namespace widgets {
class TDateTimeSelector;
class TNumberEdit;
}  // namespace widgets

namespace tiering {

// The date of the date dialogs: from the first day of `today`'s month to the first day of the
// next month, which stands for the last moment of `today`'s month.
core::DateTime firstChoosableDay(core::DateTime today);
core::DateTime lastChoosableDay(core::DateTime today);
core::DateTime chosenMoment(core::DateTime chosen, core::DateTime today);
// Makes the selector keep to those days, starting today.
void limitToMonth(widgets::TDateTimeSelector& selector);

// The conditions of the client filters (kind, auto-attachment, state) over the list's alias V.
std::vector<std::string> clientConditions(int kind, int attach, int state);

// The date dialog: the moment clients are detached from, or the schedule run's moment (then a
// moment a run exists for is refused).
class TfmDateOf : public framework::TDlgBaseForm {
public:
    explicit TfmDateOf(const framework::FormArgs& args);
    ~TfmDateOf() override;
    void setSchedule(bool schedule);
    core::DateTime moment() const;

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    widgets::TDateTimeSelector* dtsDateOf_;
    QLabel* label_;
    std::unique_ptr<db::Package> pack_;
    bool schedule_ = false;
};

// The category dialog: name, own needs, range (lower bound, upper bound or unlimited) and
// external id; OK checks them in order and writes the category.
class TfmCategory : public framework::TDlgBaseForm {
public:
    explicit TfmCategory(const framework::FormArgs& args);
    ~TfmCategory() override;
    // A new category (the dataset null) or the change of the dataset's current row.
    void fill(const data::DataSet* row);
    void save();

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;
    void FormShow() override;

private:
    void updateEnabling();
    bool refuse(const textbank::NamedText& text, const std::string& arg, QWidget* focus);

    QLineEdit* edCategoryName_;
    QCheckBox* chkCategoryPurpose_;
    QCheckBox* chkRangeUse_;
    widgets::TNumberEdit* nedRangeFrom_;
    widgets::TNumberEdit* nedRangeTo_;
    QCheckBox* chkInfinity_;
    QLineEdit* edExtID_;
    QLabel *nameLabel_, *fromLabel_, *toLabel_, *extLabel_;
    std::unique_ptr<db::Package> pack_;
    std::int64_t id_ = 0;
};

// The clients now in other categories, the marked ones attached to the category from a moment.
class TfmCliets : public framework::TDlgBaseForm {
public:
    explicit TfmCliets(const framework::FormArgs& args);
    ~TfmCliets() override;
    void setCategory(std::int64_t category);

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    void applyFilter();

    std::unique_ptr<framework::MarkedList> list_;
    framework::SelectRadioFilter *kind_, *attach_, *state_;
    widgets::TDateTimeSelector* dtsDateOf_;
    std::unique_ptr<db::Package> pack_;
    std::int64_t category_ = 0;
};

// A list window of the history (one client's attachments, or the schedule runs) with its
// delete command (right 3) and a closing button.
class TfmHistory : public framework::TDlgBaseForm {
public:
    enum class Kind { Client, Schedule };
    TfmHistory(const framework::FormArgs& args, Kind kind);
    ~TfmHistory() override;
    // The client's rows (Kind::Client); false when it has none.
    bool openClient(const core::Variant& client, const core::Variant& who, const std::string& name);
    void openSchedule();
    void setCanDelete(bool on);

protected:
    void SetTexts() override;

private:
    void updateButtons();
    void deleteRow();

    Kind kind_;
    QTableView* grid_;
    QAction* acDelete_;
    std::unique_ptr<db::Package> pack_;
    bool canDelete_ = false;
};

// The schedule settings: the measuring period's length and unit, its end, quantity or cost.
class TfmSettings : public framework::TDlgBaseForm {
public:
    explicit TfmSettings(const framework::FormArgs& args);
    ~TfmSettings() override;
    void load();
    void save();

protected:
    void SetTexts() override;

private:
    QSpinBox* sedPeriodLength_;
    QComboBox* cbxPeriodMeasurement_;
    framework::SelectRadioFilter* rgPeriodFinish_;
    framework::SelectRadioFilter* rgEstimateSumprice_;
    QLabel *lengthLabel_, *unitLabel_;
    class QGroupBox* periodGroup_;
    std::unique_ptr<db::Package> pack_;
};

}  // namespace tiering
