#pragma once

#include "framework/TDlgBaseForm.h"

#include <string>

class QLineEdit;
class QPlainTextEdit;

namespace staffbook {

// The dialog that adds a staff member or edits one: surname, first name, patronymic (40
// characters each) and address (100). OK closes it only when all four are filled in and fit.
class TInsEditEmpl : public framework::TDlgBaseForm {
public:
    TInsEditEmpl(const framework::FormArgs& args, bool edit);

    QLineEdit* Edit1() const { return edit1_; }
    QLineEdit* Edit2() const { return edit2_; }
    QLineEdit* Edit3() const { return edit3_; }
    QPlainTextEdit* Memo1() const { return memo1_; }

    std::string surname() const;
    std::string firstName() const;
    std::string patronymic() const;
    std::string address() const;
    void fill(const std::string& surname, const std::string& firstName,
              const std::string& patronymic, const std::string& address);

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    bool edit_;
    QLineEdit* edit1_;
    QLineEdit* edit2_;
    QLineEdit* edit3_;
    QPlainTextEdit* memo1_;
};

}  // namespace staffbook
