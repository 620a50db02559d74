/*
 * Builds a dialog of three line edits, holds it open on OK while a required one is blank, and runs
 * it for a caller. EditSignatory fills the edits, shows the dialog modally and copies the texts
 * back. The close query judges the dialog's result before it may end.
 */
#include "SignatoryDialog.h"

#include "textbank/QtText.h"

#include "core/TextUtils.h"

#include <QFormLayout>
#include <QLineEdit>

#include <memory>

namespace tuneup {

TfrmEditSignatory::TfrmEditSignatory(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      fio_(new QLineEdit(this)),
      position_(new QLineEdit(this)),
      ground_(new QLineEdit(this)) {
    setObjectName("TfrmEditSignatory");
    setWindowTitle("Подписывающее лицо");
    KeepOwnCaption();
    resize(420, 160);
    const std::pair<QLineEdit*, const char*> edits[] = {
        {fio_, "edFIO"}, {position_, "edPosition"}, {ground_, "edGround"}};
    for (auto [edit, name] : edits) {
        edit->setObjectName(name);
        // The limit holds for setText too: a stored text of 120 characters is shown, and handed
        // back, as its first 100.
        edit->setMaxLength(100);
        ExcludeFromTranslation(edit);
    }
    auto* form = new QFormLayout;
    form->addRow("ФИО", fio_);
    form->addRow("Должность", position_);
    form->addRow("Основание для подписи", ground_);
    clientLayout()->addLayout(form);
}

bool TfrmEditSignatory::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    // Any result but OK closes without the check, so blank fields never block cancelling.
    if (modalResult() != kResultOk) return true;
    // Spaces alone count as blank, and the ground may stay empty.
    return !core::trim(fio_->text().toStdString()).empty() &&
           !core::trim(position_->text().toStdString()).empty();
}

bool EditSignatory(QWidget* owner, db::Session* session, const std::string& schema,
                   std::string& name, std::string& position, std::string& ground) {
    std::unique_ptr<TfrmEditSignatory> dlg(
        framework::TDlgBaseForm::CreateDlg<TfrmEditSignatory>(owner, session, schema, false, 0));
    dlg->fio_->setText(textbank::qs(name));
    dlg->position_->setText(textbank::qs(position));
    dlg->ground_->setText(textbank::qs(ground));
    const bool ok = dlg->ShowModal() == framework::TDlgBaseForm::kResultOk;
    // Copied after a cancel too, so the caller must test the result before storing these.
    name = dlg->fio_->text().toStdString();
    position = dlg->position_->text().toStdString();
    ground = dlg->ground_->text().toStdString();
    return ok;
}

}  // namespace tuneup
