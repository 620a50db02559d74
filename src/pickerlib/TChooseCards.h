#pragma once

#include "framework/TDlgBaseForm.h"

#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTableView;
class QToolButton;

namespace core {
class TDBItemList;
}
namespace data {
class DataSet;
}

namespace pickerlib {

// The card chooser: a caller's dataset of cards (or its own query of client cards) with the
// marking buttons, the card-state filter and the markers by client and card group. "Применить"
// closes it only with a marked row.
class TChooseCards : public framework::TDlgBaseForm {
public:
    explicit TChooseCards(const framework::FormArgs& args);
    ~TChooseCards() override;

    // Shows the caller's dataset (not owned) instead of the own query; the state filter is not
    // applied to it until the user changes the states.
    void setDataSet(data::DataSet* dataSet);
    // Shows the own query of client cards, opening it when closed.
    void useOwnQuery();
    data::DataSet* shownDataSet() const { return shown_; }
    // Marks the rows whose card number is in the comma-separated numbers: each number is looked
    // for after the previous match, a number not found is skipped. The dataset then stands on
    // its first marked row (its first row without one).
    void PreMark(const std::string& cardNumbers);
    // A new list of the marked rows of the view in their order: [ID, GRAFNUM], no name.
    std::unique_ptr<core::TDBItemList> ChosenCards() const;
    // The card states (0 .. 8) that the filter lets through.
    std::vector<int> checkedStates() const;
    void setStateChecked(int state, bool on);
    QAction* actSelectClients() const { return actSelectClients_; }

protected:
    void SetTexts() override;
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    void applyStates();
    void showStates();
    void bind(data::DataSet* dataSet);

    QTableView* grid_ = nullptr;
    data::DataSet* shown_ = nullptr;
    // The caller's own filter, given back when the dialog ends.
    std::string callerFilter_;
    bool callerFiltered_ = false;
    QToolButton* stateButton_ = nullptr;
    QMenu* stateMenu_ = nullptr;
    std::vector<QAction*> states_;
    QAction* actSelectAll_ = nullptr;
    QAction* actRemSelection_ = nullptr;
    QAction* actInvert_ = nullptr;
    QAction* actSelectClients_ = nullptr;
    QAction* actByCardGroup_ = nullptr;
};

}  // namespace pickerlib
