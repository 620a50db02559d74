/*
 * Collects a staff member's three name parts and address, and refuses OK until they are filled in
 * and fit their lengths. The caller may preset the fields with fill, shows the dialog, and reads
 * the values back through the getters; nothing is stored from here. The edit flag changes only the
 * window title, while the closing check is the same for adding and editing.
 */
#include "TInsEditEmpl.h"
#include "StaffbookTexts.h"
#include "textbank/QtText.h"

#include "framework/FieldLength.h"

#include "textbank/ComLanguages.h"

#include "core/MessageService.h"
#include "core/TextUtils.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace staffbook {

namespace {

// These limits must agree with the lengths of the stored columns; raising one here alone would let
// through text that the column cannot take.
constexpr int kNameLength = 40;
constexpr int kAddressLength = 100;

using textbank::qs;

}  // namespace

// The fields are created with the dialog as parent, so Qt deletes them with it and the raw
// pointers need no cleanup.
TInsEditEmpl::TInsEditEmpl(const framework::FormArgs& args, bool edit)
    : TDlgBaseForm(args),
      edit_(edit),
      edit1_(new QLineEdit(this)),
      edit2_(new QLineEdit(this)),
      edit3_(new QLineEdit(this)),
      memo1_(new QPlainTextEdit(this)) {
    setObjectName("TInsEditEmpl");
    resize(420, 260);
    auto* form = new QFormLayout;
    // One table drives the object name, caption and order of the rows, so a new field needs a line
    // here and one in each check of FormCloseQuery.
    struct Row {
        QWidget* edit;
        const char* name;
        const textbank::NamedText* label;
    };
    for (const Row& row : {Row{edit1_, "Edit1", &texts::rstrStaffSurname},
                           Row{edit2_, "Edit2", &texts::rstrStaffFirstName},
                           Row{edit3_, "Edit3", &texts::rstrStaffPatronymic},
                           Row{memo1_, "Memo1", &texts::rstrStaffAddress}}) {
        row.edit->setObjectName(row.name);
        auto* label = new QLabel(qs(textbank::text(*row.label)), this);
        // Lets a shortcut letter in the caption move the focus to its field.
        label->setBuddy(row.edit);
        form->addRow(label, row.edit);
        // What a person types is kept as typed, never translated.
        ExcludeFromTranslation(row.edit);
    }
    // Tab goes on to the next control instead of being typed into the address.
    memo1_->setTabChangesFocus(true);
    clientLayout()->addLayout(form);
}

std::string TInsEditEmpl::surname() const {
    return edit1_->text().toStdString();
}
std::string TInsEditEmpl::firstName() const {
    return edit2_->text().toStdString();
}
std::string TInsEditEmpl::patronymic() const {
    return edit3_->text().toStdString();
}
std::string TInsEditEmpl::address() const {
    return memo1_->toPlainText().toStdString();
}

void TInsEditEmpl::fill(const std::string& surname, const std::string& firstName,
                        const std::string& patronymic, const std::string& address) {
    edit1_->setText(qs(surname));
    edit2_->setText(qs(firstName));
    edit3_->setText(qs(patronymic));
    memo1_->setPlainText(qs(address));
}

// The title is set here, after the base class has set its own texts, so that it follows when the
// texts are set again.
void TInsEditEmpl::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(
        textbank::text(edit_ ? texts::rstr_EditingOfPersonnel : texts::rstr_AditionOfPersonnel)));
}

// Checks run in order: the base class may refuse first, then any result but OK closes unchecked,
// so cancelling works with empty fields.
bool TInsEditEmpl::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    // A field of spaces alone counts as empty. Trimming is for this test only; the getters return
    // the text as typed.
    for (const std::string& field : {surname(), firstName(), patronymic(), address()})
        if (core::trim(field).empty()) {
            ShowMsg(textbank::text(texts::rstrAllFieldMustField),
                    textbank::text(texts::rstrWarning), core::MessageKind::Confirmation);
            return false;
        }
    // A text longer than its column is refused whole, never cut.
    struct Limit {
        QWidget* field;
        QString text;
        const textbank::NamedText* caption;
        int length;
    };
    // Stops at the first field that does not fit, in the order shown on the form.
    for (const Limit& l :
         {Limit{edit1_, edit1_->text(), &texts::rstrStaffSurname, kNameLength},
          Limit{edit2_, edit2_->text(), &texts::rstrStaffFirstName, kNameLength},
          Limit{edit3_, edit3_->text(), &texts::rstrStaffPatronymic, kNameLength},
          Limit{memo1_, memo1_->toPlainText(), &texts::rstrStaffAddress, kAddressLength}})
        if (!framework::fitsField(l.field, qs(textbank::text(*l.caption)), l.text, l.length))
            return false;
    return true;
}

}  // namespace staffbook
