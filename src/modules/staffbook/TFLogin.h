#pragma once

#include "framework/TDlgBaseForm.h"

#include "core/Variant.h"

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace db {
class Package;
}
namespace textbank {
struct NamedText;
}

namespace staffbook {

// The login dialog of a staff member ("Допуск"): the login (a free server account from the list,
// or a new name), the new password twice, the change at the next logon, the access type and the
// administrator flag. OK closes it only when the choice may be written: the name is valid and
// free, a new account gets a password, the last administrator keeps the flag. Nothing is written
// by the dialog itself.
class TFLogin : public framework::TDlgBaseForm {
public:
    explicit TFLogin(const framework::FormArgs& args);
    ~TFLogin() override;

    // Set by the caller before showing.
    bool AddMode = false;
    bool EditMode = false;
    core::Variant SysuserId;
    // Results of the checks made when OK is pressed.
    bool ExistingLogin = false;
    bool KeepPassword = true;
    bool LoginIsSysuser = false;
    std::string OldLogin;

    QComboBox* cbLogin() const { return cbLogin_; }
    QCheckBox* chkChangePass() const { return chkChangePass_; }
    QLineEdit* Edit2() const { return edit2_; }
    QLineEdit* Edit3() const { return edit3_; }
    QCheckBox* chbChangePassNextTime() const { return chbChangePassNextTime_; }
    QComboBox* CBAcsLst() const { return cbAcsLst_; }
    QCheckBox* CheckBox1() const { return checkBox1_; }

    // The login as typed, trimmed and in upper case.
    std::string login() const;
    std::string password() const;
    // The chosen access type's ACCESSID; null when none is chosen.
    core::Variant accessId() const;
    void setAccessId(const core::Variant& id);

    // Whether the text is one of the free server accounts listed.
    bool isFreeLogin(const std::string& login) const;

    void cbLoginChange();
    void chkChangePassClick();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    bool checkOnOk();
    // One notification with the lines collected, each after a carriage return.
    bool refuseLines(const std::vector<const textbank::NamedText*>& lines);
    void refuseRegistration(const textbank::NamedText& text);

    QLabel* label1_;
    QComboBox* cbLogin_;
    QCheckBox* chkChangePass_;
    QGroupBox* gbChangePass_;
    QLabel* lblEditPass1_;
    QLineEdit* edit2_;
    QLabel* lblEditPass2_;
    QLineEdit* edit3_;
    QCheckBox* chbChangePassNextTime_;
    QLabel* lblChangePassNextTime_;
    QLabel* label4_;
    QComboBox* cbAcsLst_;
    QCheckBox* checkBox1_;
    std::vector<std::string> freeLogins_;
    core::Variant pendingAccess_;
    std::unique_ptr<db::Package> pacEmp_;
};

}  // namespace staffbook
