#pragma once

#include "dialogkit/DialogLanguage.h"
#include "dialogkit/FilterText.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QToolButton;

namespace data {
class DataSet;
class Field;
}  // namespace data

namespace framework {
class IDBGrid;
class QueryDataSet;
}  // namespace framework

namespace dialogkit {

// The filter window over a server query: a condition row per offered field (an operator and a
// value; an upper and a lower row for dates), a condition typed by hand with menus of operators
// and functions, AND or OR between the two, and a limit on the rows. Apply writes the condition
// text into the query's filter and reopens it; a condition the query refuses is told, the old
// filter is put back and the window stays. Opened again on a filtered query, it shows the
// filter's rows.
class TFilterForm : public QDialog {
public:
    // tagMode 0 offers the fields the window finds suitable, 1 the fields tagged for filter.
    TFilterForm(framework::QueryDataSet& dataSet, int tagMode, bool useIni, int langId);

    QString text(const textbank::NamedText& named) const { return texts_(named); }
    // The "every row" text of the row-limit box.
    QString allText() const;

    // The rows as the controls hold them, and the controls set from a model.
    FilterModel model() const;
    void setModel(const FilterModel& model);

    // Shows the "show when the service opens" option, ticked or not.
    void offerShowAtStart(bool ticked);
    bool showAtStart() const;

    QComboBox* rowLimitBox() const { return MyComboBox1_; }
    QPlainTextEdit* manualBox() const { return Memo1_; }
    QToolButton* andButton() const { return SpeedButton1_; }
    QToolButton* orButton() const { return SpeedButton2_; }
    QMenu* operatorMenu() const { return PopupMenu1_; }
    QMenu* functionMenu() const { return PopupMenu2_; }
    QPushButton* applyButton() const { return OkBtn_; }
    QPushButton* resetButton() const { return BitBtn3_; }
    QStatusBar* statusBar() const { return StatusBar1_; }

    // Inserts `text` at the manual box's cursor, replacing its selection.
    void InsertText(const QString& text);
    void Reset();
    // Builds the text and applies it; true when the query took it.
    bool Apply();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillFieldList();
    bool IsFieldOffered(const data::Field& field) const;
    void AddConditionRow(int index, const data::Field& field, int top);
    void AddRangeGroup(int index, const data::Field& field, int top);
    QComboBox* operatorBox(QWidget* parent, const QString& name);
    QLineEdit* valueBox(QWidget* parent, const QString& name, const data::Field& field, bool range);
    void OperatorChange(QComboBox* box, QLineEdit* value, bool cut);
    void buildMenus();

    framework::QueryDataSet* dataSet_;
    int tagMode_;
    DialogTextSet texts_;
    std::vector<data::Field*> offered_;
    bool readBack_ = false;

    QComboBox* MyComboBox1_;
    QWidget* rows_;
    QScrollArea* ScrollBox1_;
    QToolButton* SpeedButton1_;
    QToolButton* SpeedButton2_;
    QMenu* PopupMenu1_;
    QMenu* PopupMenu2_;
    QPlainTextEdit* Memo1_;
    QCheckBox* chkShowBeforeRun_;
    QWidget* Panel5_;
    QStatusBar* StatusBar1_;
    QPushButton* BitBtn3_;
    QPushButton* OkBtn_;
    QPushButton* BitBtn2_;
};

// The filter entries. `state` (null for the entries without it): 0 or 1 offers the "show when
// the service opens" option, ticked for 1, and receives the choice; 2 offers nothing.
// `needsOpen`: a closed dataset is answered with a warning (the entries without `state`).
void FilterByDBGridRun(data::DataSet* dataSet, const QString& caption, int* state, int tagMode,
                       bool useIni, int langId, bool needsOpen);

}  // namespace dialogkit
