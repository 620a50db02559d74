/*
 * Lets the user type a card group's name and description and hands both back as strings. setGroup
 * fills the fields, name() and description() read them, and FormCloseQuery keeps the dialog open
 * on OK while the name is blank. The description may stay empty.
 */
#include "TFormCardGroupEdit.h"
#include "PlasticstatsTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/QtText.h"

#include "core/TextUtils.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace plasticstats {

namespace {

constexpr int kNameLength = 40;
constexpr int kDescriptionLength = 100;

}  // namespace

TFormCardGroupEdit::TFormCardGroupEdit(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      label1_(new QLabel(this)),
      label2_(new QLabel(this)),
      editName_(new QLineEdit(this)),
      memoDescription_(new QPlainTextEdit(this)) {
    setObjectName("FormCardGroupEdit");
    label1_->setObjectName("Label1");
    label2_->setObjectName("Label2");
    editName_->setObjectName("EditNAME");
    editName_->setMaxLength(kNameLength);
    memoDescription_->setObjectName("MemoDESCRIPTION");
    // QPlainTextEdit has no length limit of its own, so each change, typed, pasted or set by
    // setGroup, is checked here: a text of 105 characters is cut to its first 100.
    QObject::connect(memoDescription_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = memoDescription_->toPlainText();
        if (text.size() <= kDescriptionLength) return;
        // Without the blocker setPlainText would raise textChanged again from inside its own
        // handler. It also puts the cursor at the start, hence the move to the end.
        const QSignalBlocker quiet(memoDescription_);
        memoDescription_->setPlainText(text.left(kDescriptionLength));
        memoDescription_->moveCursor(QTextCursor::End);
    });
    for (QWidget* w :
         std::initializer_list<QWidget*>{label1_, editName_, label2_, memoDescription_})
        clientLayout()->addWidget(w);
    resize(360, 220);
}

std::string TFormCardGroupEdit::name() const {
    return editName_->text().toStdString();
}

std::string TFormCardGroupEdit::description() const {
    return memoDescription_->toPlainText().toStdString();
}

void TFormCardGroupEdit::setGroup(const std::string& name, const std::string& description) {
    editName_->setText(textbank::qs(name));
    memoDescription_->setPlainText(textbank::qs(description));
}

void TFormCardGroupEdit::SetTexts() {
    TDlgBaseForm::SetTexts();
    label1_->setText(textbank::qs(textbank::rstrTitle));
    label2_->setText(textbank::qs(texts::rstrPsDescriptionLabel));
    for (QWidget* w :
         std::initializer_list<QWidget*>{label1_, label2_, editName_, memoDescription_})
        ExcludeFromTranslation(w);
}

void TFormCardGroupEdit::FormShow() {
    TDlgBaseForm::FormShow();
    editName_->setFocus();
}

bool TFormCardGroupEdit::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    // Only OK needs a name; any other result closes the dialog with the fields as they are.
    if (modalResult() != kResultOk) return true;
    // The trim serves this test alone; name() still returns the text with its outer blanks.
    if (!core::trim(name()).empty()) return true;
    ShowMsgKind(
        textbank::format(texts::rstr_fmt_MustFillFieldName, {label1_->text().toStdString()}),
        core::MessageKind::Confirmation);
    editName_->setFocus();
    return false;
}

}  // namespace plasticstats
