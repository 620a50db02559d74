#pragma once

#include "framework/TDlgBaseForm.h"

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace prepaybill {

// A client group as the dialog edits it: its name, its invoicing frequency (so many times in
// `quantity` days, weeks, months or years) and its description.
struct ClientGroupFields {
    std::string name;
    int frequency = 1;
    int duration = 1;  // 0 day, 1 week, 2 month, 3 year
    int quantity = 1;
    std::string description;
};

// The client group dialog: name (at most the 60 characters the database keeps), frequency and
// period 1 to 1000, the frequency as a sentence under them, kept current as they change. OK with
// a blank name stays open naming the field. Nothing is written here: the window writes after OK.
class TfmClientGroupWizard : public framework::TDlgBaseForm {
public:
    explicit TfmClientGroupWizard(const framework::FormArgs& args);

    // A new group (`editing` false) or the change of a group with its fields.
    void fill(bool editing, const ClientGroupFields& fields);
    ClientGroupFields result() const;

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    void showFrequency();

    bool editing_ = false;
    QLabel* nameLabel_;
    QLineEdit* edName_;
    QLabel* frequencyLabel_;
    QSpinBox* seFrequency_;
    QLabel* periodLabel_;
    QSpinBox* seQuantity_;
    QComboBox* cbDuration_;
    QPlainTextEdit* mmInfo_;
    QLabel* descriptionLabel_;
    QPlainTextEdit* mmDescription_;
};

}  // namespace prepaybill
