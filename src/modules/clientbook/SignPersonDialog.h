#pragma once

// The signatory dialog of a client: who signs the issuer's accounting documents for it and
// whether a warrant is named in them.

#include "framework/TDlgBaseForm.h"

#include "core/Variant.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace data {
class DataSet;
}

namespace clientbook {

class TfmSetSignPerson : public framework::TDlgBaseForm {
public:
    explicit TfmSetSignPerson(const framework::FormArgs& args);

    // 0 the head of the firm, 1 an additional person.
    int signPerson() const;
    void setSignPerson(int index);
    bool warrantUse() const;
    void setWarrantUse(bool on);

protected:
    void SetTexts() override;

private:
    QGroupBox* rgSignPerson_;
    QRadioButton* head_;
    QRadioButton* extra_;
    QCheckBox* chkWarrantUse_;
};

// Shows the dialog for the client (`clients` stands on it) over `owner`'s session: the client's
// SIGN_PERSON or `defaultSignPerson` when it has none, the warrant when WARRANT_USE_VIEW is the
// yes-word in any letter case. On OK both choices are written as one operation (a failure of
// either leaves neither and passes on); returns the dialog's result.
int SetSignPerson(framework::TBaseForm& owner, const core::Variant& clientId, int defaultSignPerson,
                  data::DataSet& clients, const core::Variant& who);

}  // namespace clientbook
