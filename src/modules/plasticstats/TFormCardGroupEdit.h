#pragma once

#include "framework/TDlgBaseForm.h"

class QLineEdit;
class QPlainTextEdit;
class QLabel;

namespace plasticstats {

// The card group dialog: a group's name (at most 40 characters, not blank) and description
// (at most 100). It writes nothing: the window writes the group after OK.
class TFormCardGroupEdit : public framework::TDlgBaseForm {
public:
    explicit TFormCardGroupEdit(const framework::FormArgs& args);

    QLineEdit* EditNAME() const { return editName_; }
    QPlainTextEdit* MemoDESCRIPTION() const { return memoDescription_; }
    std::string name() const;
    std::string description() const;
    void setGroup(const std::string& name, const std::string& description);

protected:
    void SetTexts() override;
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    QLabel* label1_;
    QLabel* label2_;
    QLineEdit* editName_;
    QPlainTextEdit* memoDescription_;
};

}  // namespace plasticstats
