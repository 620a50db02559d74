#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace dialogkit {

// The list window of saved report files, error lines and editable lines. View mode: the lines
// read-only and a Close button (Esc); edit mode: Accept, enabled at the first change, and
// Cancel. The lines are never translated.
class TFFileList : public QDialog {
public:
    TFFileList();

    QWidget* topPanel() const { return panel2_; }
    QPlainTextEdit* memo() const { return memo1_; }
    QPushButton* closeButton() const { return closeBtn_; }
    QPushButton* okButton() const { return okBtn_; }
    QPushButton* cancelButton() const { return cancelBtn_; }

    void SetEditMode(bool editing);
    void setLines(const QStringList& lines);
    QStringList lines() const;
    void setErrorColour();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* panel2_;
    QLabel* label1_;
    QPlainTextEdit* memo1_;
    QPushButton* closeBtn_;
    QPushButton* okBtn_;
    QPushButton* cancelBtn_;
    bool editing_ = false;
};

// The entries: a modal run of the window, freed afterwards.
void ShowFileList(const QStringList* list);
void ShowFileList1(const QStringList* list, const QString& caption, bool errors);
// True when the user accepted; only then `list` gets the edited lines.
bool EditStringList(QStringList& list, const QString& caption);

}  // namespace dialogkit
