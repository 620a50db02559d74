#pragma once

#include "framework/TDlgBaseForm.h"

#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace db {
class Package;
}
namespace widgets {
class TEditPanel;
}

namespace issuerbook {

// The issuer group dialog ("Группы эмитентов"): the group's name (40 characters), description
// (100) and firm, chosen through Pickerlib's firm picker. OK closes it only with a name that is
// not empty, not blanks only and, when changed, no other group's. Nothing is written here: the
// window writes after OK.
class TGroupEmit : public framework::TDlgBaseForm {
public:
    explicit TGroupEmit(const framework::FormArgs& args);
    ~TGroupEmit() override;

    // The group the dialog opens with; `name` is also the name it had (empty for a new one).
    void fill(const std::string& name, const std::string& description, const std::string& firm,
              double firmId);

    std::string name() const;
    std::string description() const;
    // The group's firm; -1 for none.
    double firmId() const { return firmId_; }

    QLineEdit* edName() const { return edName_; }
    QPlainTextEdit* Memo1() const { return memo1_; }
    widgets::TEditPanel* EditPanel1() const { return editPanel1_; }

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;
    void FormShow() override;

private:
    void chooseFirm();
    void clearFirm();

    QLineEdit* edName_;
    QLabel* nameLabel_;
    QPlainTextEdit* memo1_;
    QLabel* memoLabel_;
    widgets::TEditPanel* editPanel1_;
    std::unique_ptr<db::Package> pkgEmitent_;
    std::string oldName_;
    std::string firmName_;
    double firmId_ = -1;
};

}  // namespace issuerbook
