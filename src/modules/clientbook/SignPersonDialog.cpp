/*
 * Lets the user choose a client's signatory and warrant setting, and stores both on OK.
 * SetSignPerson drives it: it creates the dialog, presets it from the client's current record,
 * shows it modally, then writes the choices through two packages in one transaction. The form
 * itself only holds the controls and never touches the database.
 */
#include "SignPersonDialog.h"

#include "ClientbookTexts.h"

#include "textbank/ComLanguages.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Session.h"

#include "core/TextUtils.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include <memory>

namespace clientbook {

namespace {

QString qs(const textbank::NamedText& text) {
    return QString::fromStdString(textbank::text(text));
}

}  // namespace

TfmSetSignPerson::TfmSetSignPerson(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      rgSignPerson_(new QGroupBox(this)),
      head_(new QRadioButton(rgSignPerson_)),
      extra_(new QRadioButton(rgSignPerson_)),
      chkWarrantUse_(new QCheckBox(this)) {
    setObjectName("fmSetSignPerson");
    resize(420, 180);
    rgSignPerson_->setObjectName("rgSignPerson");
    head_->setObjectName("rgSignPersonItem0");
    extra_->setObjectName("rgSignPersonItem1");
    chkWarrantUse_->setObjectName("chkWarrantUse");
    // Both radio buttons are children of the same group box, so Qt makes them exclusive. Checking
    // one at the start means that one is always selected and signPerson() has a definite answer.
    auto* items = new QVBoxLayout(rgSignPerson_);
    items->addWidget(head_);
    items->addWidget(extra_);
    head_->setChecked(true);
    clientLayout()->addWidget(rgSignPerson_);
    auto* warrant = new QWidget(this);
    warrant->setObjectName("pnlWarrant");
    (new QVBoxLayout(warrant))->addWidget(chkWarrantUse_);
    clientLayout()->addWidget(warrant);
}

int TfmSetSignPerson::signPerson() const {
    return extra_->isChecked() ? 1 : 0;
}
// Any index other than 1 selects the head, so an unexpected stored value still gives a valid
// choice. The other button is unchecked by Qt.
void TfmSetSignPerson::setSignPerson(int index) {
    (index == 1 ? extra_ : head_)->setChecked(true);
}
bool TfmSetSignPerson::warrantUse() const {
    return chkWarrantUse_->isChecked();
}
void TfmSetSignPerson::setWarrantUse(bool on) {
    chkWarrantUse_->setChecked(on);
}

void TfmSetSignPerson::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(texts::rstrSetExtParams));
    rgSignPerson_->setTitle(qs(texts::rstrSignPersonBox));
    head_->setText(qs(texts::rstrSignHead));
    extra_->setText(qs(texts::rstrSignExtra));
    chkWarrantUse_->setText(qs(texts::rstrWarrantUse));
    // The list type is spelled out because the pointers have different classes and need converting
    // to QWidget*. The texts are set here already, so the widgets are kept out of translation.
    for (QWidget* w : std::initializer_list<QWidget*>{rgSignPerson_, head_, extra_, chkWarrantUse_})
        ExcludeFromTranslation(w);
}

int SetSignPerson(framework::TBaseForm& owner, const core::Variant& clientId, int defaultSignPerson,
                  data::DataSet& clients, const core::Variant& who) {
    std::unique_ptr<TfmSetSignPerson> dialog(framework::TDlgBaseForm::CreateDlg<TfmSetSignPerson>(
        &owner, owner.GetSession(), owner.GetShema(), false, 0));
    // A missing field and a null value are treated alike: both fall back to the default. A missing
    // warrant field below leaves the box unchecked.
    const data::Field* sign = clients.findField("SIGN_PERSON");
    dialog->setSignPerson(sign && !sign->isNull() ? int(sign->value().toInt64())
                                                  : defaultSignPerson);
    const data::Field* warrant = clients.findField("WARRANT_USE_VIEW");
    dialog->setWarrantUse(warrant &&
                          core::sameText(warrant->asString(), textbank::text(texts::rstrYes)));
    const int result = dialog->ShowModal();
    // Anything but OK returns before the transaction opens, so cancelling writes nothing and no
    // transaction stays open while the user decides.
    if (result != framework::TDlgBaseForm::kResultOk) return result;
    db::Session& session = *owner.GetSession();
    db::Transaction both(session);  // the two choices commit together or not at all
    db::Package balance(&session, nullptr, "ospSetSignPerson", owner.GetShema() + ".BALANCEPACK");
    balance.execProc("UPD_SIGN_PERSON", {clientId, who, std::int64_t(dialog->signPerson())});
    db::Package params(&session, nullptr, "ospWarrantUse", owner.GetShema() + ".PARAM_PACK");
    params.execProc("UPD_WARRANT_USE", {clientId, who, std::int64_t(dialog->warrantUse() ? 1 : 0)});
    both.commit();
    return result;
}

}  // namespace clientbook
