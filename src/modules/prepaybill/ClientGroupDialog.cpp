/*
 * Edits a client group's name, description and invoicing frequency, and spells the frequency out
 * as a sentence. fill loads the fields and result reads them back; in between, a change of either
 * spin box or of the period list runs showFrequency, which rebuilds the sentence from the current
 * values. FormCloseQuery refuses OK while the name is blank.
 */
#include "ClientGroupDialog.h"

#include "NumberWords.h"
#include "PrepaybillTexts.h"

#include "textbank/QtText.h"

#include "core/MessageService.h"
#include "core/TextUtils.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace prepaybill {

namespace {

constexpr int kNameLength = 512;  // PBL_GROUP.NAME
constexpr int kDescriptionLength = 4000;

QSpinBox* spin(QWidget* parent, const char* name) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    // setValue clamps to this range, so a 0 given to fill shows as 1 and 1500 as 1000.
    box->setRange(1, 1000);
    box->setValue(1);
    return box;
}

}  // namespace

TfmClientGroupWizard::TfmClientGroupWizard(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      nameLabel_(new QLabel(this)),
      edName_(new QLineEdit(this)),
      frequencyLabel_(new QLabel(this)),
      seFrequency_(spin(this, "seFrequency")),
      periodLabel_(new QLabel(this)),
      seQuantity_(spin(this, "seQuantity")),
      cbDuration_(new QComboBox(this)),
      mmInfo_(new QPlainTextEdit(this)),
      descriptionLabel_(new QLabel(this)),
      mmDescription_(new QPlainTextEdit(this)) {
    setObjectName("fmClientGroupWizard");
    resize(480, 360);
    edName_->setObjectName("edName");
    edName_->setMaxLength(kNameLength);
    cbDuration_->setObjectName("cbDuration");
    // Four blank entries fix the positions 0 to 3 of ClientGroupFields::duration; SetTexts gives
    // them their words later.
    cbDuration_->addItems({QString(), QString(), QString(), QString()});
    mmInfo_->setObjectName("mmInfo");
    mmInfo_->setReadOnly(true);
    mmInfo_->setMaximumHeight(60);
    mmDescription_->setObjectName("mmDescription");
    mmDescription_->setTabChangesFocus(true);
    // Cutting the text raises textChanged once more; that second call finds 4000 characters, not
    // more, and does nothing, so the recursion ends there.
    QObject::connect(mmDescription_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = mmDescription_->toPlainText();
        if (text.size() > kDescriptionLength)
            mmDescription_->setPlainText(text.left(kDescriptionLength));
    });
    for (QSpinBox* box : {seFrequency_, seQuantity_})
        QObject::connect(box, &QSpinBox::valueChanged, this, [this] { showFrequency(); });
    QObject::connect(cbDuration_, &QComboBox::currentIndexChanged, this,
                     [this] { showFrequency(); });
    auto* period = new QHBoxLayout;
    period->addWidget(seQuantity_);
    period->addWidget(cbDuration_, 1);
    auto* form = new QFormLayout;
    form->addRow(nameLabel_, edName_);
    form->addRow(frequencyLabel_, seFrequency_);
    form->addRow(periodLabel_, period);
    form->addRow(mmInfo_);
    form->addRow(descriptionLabel_, mmDescription_);
    clientLayout()->addLayout(form);
    // A combo box selects position 0 with its first item; this moves it to the week. The handler
    // is already connected, so the first sentence is written by this line.
    cbDuration_->setCurrentIndex(1);
    for (QObject* typed : std::initializer_list<QObject*>{edName_, mmDescription_, mmInfo_})
        ExcludeFromTranslation(typed);
}

void TfmClientGroupWizard::fill(bool editing, const ClientGroupFields& fields) {
    editing_ = editing;
    edName_->setText(QString::fromStdString(fields.name));
    seFrequency_->setValue(fields.frequency);
    seQuantity_->setValue(fields.quantity);
    // A duration outside 0 to 3 falls back to the week: 2 stays the month, while 7 or -1 becomes
    // 1.
    cbDuration_->setCurrentIndex(fields.duration >= 0 && fields.duration <= 3 ? fields.duration
                                                                              : 1);
    mmDescription_->setPlainText(QString::fromStdString(fields.description));
    // Runs after editing_ is set, because the caption depends on it. It also refreshes the
    // sentence when the new values equal the old ones and no signal came.
    SetTexts();
}

// The values go in the field order of ClientGroupFields, duration before quantity. The name loses
// its outer blanks, the description is returned as typed.
ClientGroupFields TfmClientGroupWizard::result() const {
    return {core::trim(edName_->text().toStdString()), seFrequency_->value(),
            cbDuration_->currentIndex(), seQuantity_->value(),
            mmDescription_->toPlainText().toStdString()};
}

void TfmClientGroupWizard::showFrequency() {
    mmInfo_->setPlainText(QString::fromStdString(
        textbank::text(texts::rstrPblInvoiceEvery) + "\n" +
        FrequencyToWords(seFrequency_->value(), cbDuration_->currentIndex(), seQuantity_->value()) +
        "\n\n"));
}

void TfmClientGroupWizard::SetTexts() {
    TDlgBaseForm::SetTexts();
    using textbank::qs;
    setWindowTitle(qs(editing_ ? texts::rstrPblGroupEditCaption : texts::rstrPblGroupNewCaption));
    nameLabel_->setText(qs(texts::rstrPblGroupName));
    frequencyLabel_->setText(qs(texts::rstrPblGroupTimes));
    periodLabel_->setText(qs(texts::rstrPblGroupPeriod));
    descriptionLabel_->setText(qs(texts::rstrPblMoreInfo));
    const textbank::NamedText* periods[] = {&texts::rstrPblDay, &texts::rstrPblWeek,
                                            &texts::rstrPblMonth, &texts::rstrPblYear};
    // Renaming an item keeps the current index and raises no index signal, so the sentence is
    // rebuilt explicitly at the end.
    for (int i = 0; i < 4; ++i) cbDuration_->setItemText(i, qs(*periods[i]));
    for (QObject* o : std::initializer_list<QObject*>{nameLabel_, frequencyLabel_, periodLabel_,
                                                      descriptionLabel_, cbDuration_})
        ExcludeFromTranslation(o);
    showFrequency();
}

bool TfmClientGroupWizard::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    // Only OK is checked, so the dialog can be cancelled with an empty name.
    if (modalResult() != kResultOk) return true;
    if (!core::trim(edName_->text().toStdString()).empty()) return true;
    core::ShowNeedDataByField(nameLabel_->text().toStdString());
    edName_->setFocus();
    return false;
}

}  // namespace prepaybill
