#pragma once

#include "framework/TDlgBaseForm.h"

#include <string>

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace db {
class Package;
}

namespace summarybook {

// The client group dialog: a name (at most 40 characters) and, for a new group, its kind. It
// refuses a blank name and the name of another group; the window writes after OK.
class TFormGroupEdit : public framework::TDlgBaseForm {
public:
    // `nameAtOpen` empty: a new group.
    TFormGroupEdit(const framework::FormArgs& args, std::string nameAtOpen);

    QLineEdit* EditNAME() const { return editName_; }
    QGroupBox* RadioGroupWHO() const { return who_; }
    std::string name() const;
    // 1 firms, 0 private persons.
    int kind() const;
    void setKind(int kind);

protected:
    bool FormCloseQuery() override;
    void FormShow() override;
    void SetTexts() override;

private:
    std::string nameAtOpen_;
    QLineEdit* editName_;
    QGroupBox* who_;
    QRadioButton* firms_;
    QRadioButton* persons_;
    db::Package* pack_;
};

}  // namespace summarybook
