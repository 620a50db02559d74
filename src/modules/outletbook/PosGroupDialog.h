#pragma once

#include "framework/TDlgBaseForm.h"

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace db {
class Package;
}
namespace widgets {
class TEditPanel;
}

namespace outletbook {

// The group of points of sale as the dialog edits it.
struct PosGroupFields {
    std::string name;
    std::string description;
    std::string firmName;
    double firmId = -1;  // above 0: the group's firm
    bool useInExpInvoice = false;
};

// The POS group dialog ("Группы ТО"): the name (40 characters), the description (100), the
// firm chosen with Pickerlib's firm picker and the invoice-split flag. OK closes it only with a
// name that is not blank, no other group's (unless it is the group's own) and, for a changed
// group of the invoice split, none of its points of sale in another such group. Nothing is
// written here: the window writes after OK.
class TSelTO : public framework::TDlgBaseForm {
public:
    explicit TSelTO(const framework::FormArgs& args);
    ~TSelTO() override;

    // A new group (kind 1) or the change of group `groupId` (kind 2) with its fields.
    void fill(int kind, double groupId, const PosGroupFields& fields);
    // What OK gives: a new group's name trimmed, a changed group's as typed.
    PosGroupFields result() const;

    QLineEdit* edName() const { return edName_; }

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;
    void FormShow() override;

private:
    void chooseFirm();

    QLineEdit* edName_;
    QLabel* nameLabel_;
    QPlainTextEdit* memo1_;
    QLabel* memoLabel_;
    widgets::TEditPanel* editPanel1_;
    QCheckBox* chkUseInExpInvoice_;
    std::unique_ptr<db::Package> posPackage_;
    int kind_ = 1;
    double groupId_ = 0;
    std::string oldName_;
    std::string firmName_;
    double firmId_ = -1;
};

}  // namespace outletbook
