/*
 * Asks for a client group's name and, for a new group, whether it holds firms or private persons.
 * The constructor builds the controls without captions, SetTexts fills those in, and
 * FormCloseQuery checks the name when the user presses OK. Nothing is saved here: the caller reads
 * name() and kind() afterwards.
 */
#include "GroupEdit.h"

#include "SummarybookTexts.h"

#include "textbank/ComLanguages.h"

#include "db/Package.h"

#include "core/MessageKind.h"
#include "core/TextUtils.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace summarybook {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

constexpr int kGroupNameLength = 40;

}  // namespace

// The radio buttons take who_ as parent, so who_ must stay declared before them in the class:
// members are initialised in that order.
TFormGroupEdit::TFormGroupEdit(const framework::FormArgs& args, std::string nameAtOpen)
    : TDlgBaseForm(args),
      nameAtOpen_(std::move(nameAtOpen)),
      editName_(new QLineEdit(this)),
      who_(new QGroupBox(this)),
      firms_(new QRadioButton(who_)),
      persons_(new QRadioButton(who_)),
      pack_(new db::Package(args.session, &components(), "opCLIENT_GROUP_PACK",
                            "XXX.CLIENT_GROUP_PACK")) {
    setObjectName("FormGroupEdit");
    if (!GetShemaQuietly().empty()) db::setShemaComponent(*pack_, GetShemaQuietly());
    resize(380, 170);
    editName_->setObjectName("EditNAME");
    editName_->setMaxLength(kGroupNameLength);
    who_->setObjectName("RadioGroupWHO");
    firms_->setObjectName("RadioGroupWHOItem0");
    persons_->setObjectName("RadioGroupWHOItem1");
    firms_->setChecked(true);
    auto* kinds = new QHBoxLayout(who_);
    kinds->addWidget(firms_);
    kinds->addWidget(persons_);
    auto* form = new QFormLayout;
    auto* label = new QLabel(this);
    label->setObjectName("Label1");
    label->setBuddy(editName_);
    form->addRow(label, editName_);
    clientLayout()->addLayout(form);
    clientLayout()->addWidget(who_);
    // An existing group keeps its kind.
    who_->setVisible(nameAtOpen_.empty());
    editName_->setText(qs(nameAtOpen_));
    ExcludeFromTranslation(editName_);
}

std::string TFormGroupEdit::name() const {
    return core::trim(editName_->text().toStdString());
}

// Firms is checked at the start, so an existing group, whose choice is hidden, also reports 1
// unless setKind was called.
int TFormGroupEdit::kind() const {
    return persons_->isChecked() ? 0 : 1;
}

// Only 0 selects private persons; any other number selects firms.
void TFormGroupEdit::setKind(int kind) {
    (kind == 0 ? persons_ : firms_)->setChecked(true);
}

void TFormGroupEdit::FormShow() {
    TDlgBaseForm::FormShow();
    editName_->setFocus();
}

void TFormGroupEdit::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(textbank::text(texts::rstrGroupDialog)));
    findChild<QLabel*>("Label1")->setText(qs(textbank::text(texts::rstrGroupName)));
    firms_->setText(qs(textbank::text(texts::rstrFirmsChoice)));
    persons_->setText(qs(textbank::text(texts::rstrPersonsChoice)));
}

bool TFormGroupEdit::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    // Always returns false, so `return refuse(...)` both explains the refusal and keeps the dialog
    // open.
    auto refuse = [this](const textbank::NamedText& why) {
        ShowMsg(textbank::text(why), textbank::text(texts::rstrWarning),
                core::MessageKind::Confirmation);
        editName_->setFocus();
        return false;
    };
    if (name().empty()) return refuse(texts::rstr_MustFillFieldName);
    // An unchanged name skips the lookup, which would find the group itself. Opened as "North",
    // the text " North " passes without a query.
    if (name() != core::trim(nameAtOpen_) &&
        pack_->execFunc("CLIENTGROUP_EXIST", {core::Variant(name())}).toInt64() == 1)
        return refuse(texts::rstr_GroupNameExists);
    return true;
}

}  // namespace summarybook
