#pragma once

#include "dialogkit/DialogLanguage.h"
#include "dialogkit/FindSearch.h"

#include "data/DataSet.h"

#include <QDialog>
#include <QPointer>

#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTextEdit;
class QTimer;
class QToolButton;

namespace textbank {
struct NamedText;
}

namespace dialogkit {

// The find window over one dataset: the field to search, the value typed (with a history of
// fifteen values kept with the options in FindForm.ini of the user's configuration folder),
// the match type and options; it searches from the top, down or up and shows the current
// record's value of a field with the matching part in red.
class TFFindForm : public QDialog, private data::DataSetObserver {
public:
    // tagMode 0 offers every suitable field, 1 the fields whose tag allows find. `fieldIndex`
    // names the field to start on and receives the field chosen when the window goes.
    TFFindForm(data::DataSet& dataSet, int tagMode, bool useIni, int langId, int* fieldIndex);
    ~TFFindForm() override;

    // The text of the window in the caller's language choice.
    QString text(const textbank::NamedText& named) const;

    void RunFind(int direction);
    // The history and options as stored: "2;0;1;0;0" (match type, then the four options).
    QString SettingsText() const;
    void LoadSettings(const QString& settings);
    unsigned options() const { return options_; }
    bool found() const { return found_; }
    int lastDirection() const { return lastDirection_; }
    data::Field* searchField() const;

    QComboBox* matchTypeBox() const { return cmbxTypeOfFinding_; }
    QComboBox* fieldList() const { return cmbxFieldList_; }
    QComboBox* valueBox() const { return cmbbxFindingText_; }
    QTextEdit* recordView() const { return edtCurrentRecordValue_; }
    QStatusBar* statusBar() const { return StatusBar1_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dataSetEvent(data::DataSet& dataSet, data::DataEvent event) override;
    bool IsFieldOffered(const data::Field& field) const;
    void FillFieldList();
    void ShowFieldInfo();
    void SetOption(unsigned bit, bool value);
    void ResetSearchState();
    void FollowSearchField();
    void SetViewFormatted(bool formatted);
    void ShowRecordValue();
    void RememberHistory();
    void UpdateActions();
    void ReportNotFound(const core::Variant& value);
    // Hides and shows `control` `count` times (500 ms hidden, 145 ms shown), drawing the eye to
    // it; a blink in progress stops first, its control shown again.
    void BlinkControl(QWidget* control, int count);
    void StopBlinking();
    QString NotFoundText() const;
    FindRequest request() const;
    void LoadHistory();
    void SaveHistory();

    data::DataSet* dataSet_;
    int tagMode_;
    bool useIni_;
    int* fieldIndexRef_;
    DialogTextSet texts_;
    unsigned options_ = 0;
    int lastDirection_ = 0;
    bool found_ = false;
    int lastType_ = -1;
    int viewIndex_ = -1;
    bool fixedView_ = false;
    bool viewFormatted_ = true;
    bool navigatorAction_ = false;
    bool searching_ = false;
    QTimer* blinkTimer_;
    QPointer<QWidget> blinking_;
    int blinksLeft_ = 0;

    QComboBox* cmbxTypeOfFinding_;
    QCheckBox* chkfoInversion_;
    QCheckBox* chkfoFormatedValue_;
    QCheckBox* chkfoCaseSensetive_;
    QCheckBox* chkfoTrimSpace_;
    QComboBox* cmbxFieldList_;
    QStatusBar* StatusBar1_;
    QComboBox* cmbbxFindingText_;
    QTextEdit* edtCurrentRecordValue_;
    QLabel* stxtViewFieldCaption_;
    QLabel* labRecNo_;
    QToolButton* spbtnL_;
    QToolButton* spbtnR_;
    QToolButton* spbtnFixViewField_;
    QToolButton* spbtnViewValue_;
    QPushButton* btnFirst_;
    QPushButton* btnPrior_;
    QPushButton* btnNext_;
    QPushButton* btnRcheckField_;
    QPushButton* btnClose_;
};

// The find entries: a nil or closed dataset is answered with a warning; otherwise the window
// runs modally, or (`nonModal`) stays on top and frees itself when closed with its button.
void FindByDBGridRun(data::DataSet* dataSet, const QString& caption, int* fieldIndex, int tagMode,
                     bool useIni, int langId, bool nonModal = false);

}  // namespace dialogkit
