#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace data {
class DataSet;
class DataSetModel;
}  // namespace data

namespace dialogkit {

// The modal read-only grid over any dataset: a description line above (when there is one),
// navigation buttons and the grid report below, Close (Enter and Esc). The mouse wheel moves
// the current record.
class TShowDataSet : public QDialog {
public:
    explicit TShowDataSet(data::DataSet& dataSet);
    ~TShowDataSet() override;

    void SetDescription(const QString& text);
    QLabel* description() const { return panDesc_; }
    QTableView* grid() const { return grid_; }
    QToolButton* reportButton() const { return report_; }
    QPushButton* closeButton() const { return close_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runReport();
    void followCurrent();

    data::DataSet& dataSet_;
    std::unique_ptr<data::DataSetModel> model_;
    QLabel* panDesc_;
    QTableView* grid_;
    QToolButton* report_;
    QPushButton* close_;
};

// The viewer entries: nil, closed and (unless `showEmpty`) empty datasets are answered with a
// box; otherwise the window runs modally. Height and width apply only when 0 or more.
void ShowDataSetDescRC(data::DataSet* dataSet, const QString& caption, const QString& description,
                       int height, int width, bool showEmpty);

}  // namespace dialogkit
