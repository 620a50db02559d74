#pragma once

#include "framework/TDlgBaseForm.h"

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace data {
class DataSet;
}

namespace tuneup {

// A text that is a whole number of digits only ("0042"); an empty text is none.
bool wholeNumber(const std::string& text);

// The editor of a service's accounting attributes (`TFrmServiceEdit`): the edited (New_) values
// of the services list's current row. OK with a text that is no number in a number edit is
// refused naming the field.
class TFrmServiceEdit : public framework::TDlgBaseForm {
public:
    explicit TFrmServiceEdit(const framework::FormArgs& args);

    // The controls from the row's edited values.
    void fill(data::DataSet& row);
    // Whether a control differs from the row's field of the same attribute, `prefix` "New_"
    // for the edited values, "" for the loaded ones.
    bool differsFrom(data::DataSet& row, bool loaded) const;
    // Writes the controls into the row's edited values.
    void store(data::DataSet& row) const;

protected:
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* sname_;
    QLineEdit* nds_;
    QCheckBox* vatOff_;
    QCheckBox* include_;
    QCheckBox* active_;
    QLineEdit* code_;
    QLineEdit* excise_;
    QLineEdit* smlMeasure_;
    QLineEdit* alternMeasure_;
    QComboBox* type_;
    QLineEdit* okei_;
    QCheckBox* goods_;
};

// Edits the current row of the services list; true when OK changed something (the row's edited
// values and IS_Change written and posted).
bool EditService(data::DataSet& services, QWidget* owner, db::Session* session,
                 const std::string& schema);

}  // namespace tuneup
