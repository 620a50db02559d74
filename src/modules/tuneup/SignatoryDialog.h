#pragma once

#include "framework/TDlgBaseForm.h"

#include <string>

class QLineEdit;

namespace tuneup {

// A further signatory (`TfrmEditSignatory`): full name, position and the ground of the right to
// sign. OK closes only with a name and a position.
class TfrmEditSignatory : public framework::TDlgBaseForm {
public:
    explicit TfrmEditSignatory(const framework::FormArgs& args);

protected:
    bool FormCloseQuery() override;

private:
    friend bool EditSignatory(QWidget*, db::Session*, const std::string&, std::string&,
                              std::string&, std::string&);
    QLineEdit* fio_;
    QLineEdit* position_;
    QLineEdit* ground_;
};

// Shows the three texts; they come back edited whether the dialog closed with OK or not; true
// for OK.
bool EditSignatory(QWidget* owner, db::Session* session, const std::string& schema,
                   std::string& name, std::string& position, std::string& ground);

}  // namespace tuneup
