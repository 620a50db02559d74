/*
 * Lets a user edit a point-of-sale group's fields in widgets and hands them back as a struct,
 * checking them against the database before OK may close the dialog. fill() has to run before the
 * dialog is shown, because the kind it stores picks the title, the way the name is returned and
 * the checks made. The chosen firm lives in firmId_ and firmName_, not in the edit panel, which
 * just displays the name; chooseFirm(), the delete button and fill() keep the three in step.
 * FormCloseQuery() runs the checks through posPackage_, and result() then reads the widgets and
 * the firm fields.
 */
#include "PosGroupDialog.h"

#include "OutletbookTexts.h"

#include "framework/PickerlibInt.h"

#include "widgets/TEditPanel.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/QtText.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "core/TextUtils.h"
#include "db/Component.h"
#include "db/Package.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace outletbook {

namespace {

// Both limits count QString characters, not bytes. QLineEdit enforces the first itself;
// QPlainTextEdit has no such property, so the constructor's textChanged handler enforces the
// second.
constexpr int kNameLength = 40;
constexpr int kDescriptionLength = 100;

using textbank::qs;

}  // namespace

TSelTO::TSelTO(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      edName_(new QLineEdit(this)),
      nameLabel_(new QLabel(this)),
      memo1_(new QPlainTextEdit(this)),
      memoLabel_(new QLabel(this)),
      editPanel1_(new widgets::TEditPanel(this)),
      chkUseInExpInvoice_(new QCheckBox(this)),
      posPackage_(std::make_unique<db::Package>(args.session, &components(), "PosPackage",
                                                "XXX.POSGROUPPACK")) {
    setObjectName("TSelTO");
    resize(460, 280);
    edName_->setObjectName("edName");
    edName_->setMaxLength(kNameLength);
    memo1_->setObjectName("Memo1");
    // Tab moves on to the next widget instead of being typed into the description.
    memo1_->setTabChangesFocus(true);
    editPanel1_->setObjectName("EditPanel1");
    editPanel1_->setCanDelete(true);
    chkUseInExpInvoice_->setObjectName("chkUseInExpInvoice");
    editPanel1_->OnClick = [this](QObject*) {
        runAction("TSelTO.EditPanel1Click", [this] { chooseFirm(); });
    };
    editPanel1_->OnDeleteClick = [this](QObject*, bool& allow) {
        // The handler empties the firm itself, so allow comes back false. Id, name and box must be
        // cleared together, or result() and the screen would disagree.
        allow = false;
        firmId_ = -1;
        firmName_.clear();
        editPanel1_->EditBox()->SetText(QString());
    };
    // setPlainText() fires textChanged again from inside the handler. A pasted text of 130
    // characters is cut to 100, and the nested call finds 100, which is not above the limit, so
    // the recursion ends there.
    QObject::connect(memo1_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = memo1_->toPlainText();
        if (text.size() > kDescriptionLength) memo1_->setPlainText(text.left(kDescriptionLength));
    });
    auto* form = new QFormLayout;
    form->addRow(nameLabel_, edName_);
    form->addRow(memoLabel_, memo1_);
    form->addRow(editPanel1_);
    form->addRow(chkUseInExpInvoice_);
    clientLayout()->addLayout(form);
    for (QObject* typed : std::initializer_list<QObject*>{edName_, memo1_, editPanel1_})
        ExcludeFromTranslation(typed);
}

TSelTO::~TSelTO() = default;

void TSelTO::fill(int kind, double groupId, const PosGroupFields& fields) {
    kind_ = kind;
    groupId_ = groupId;
    // Kept so that FormCloseQuery() can tell a renamed group from one that still has its own name.
    oldName_ = fields.name;
    edName_->setText(qs(fields.name));
    memo1_->setPlainText(qs(fields.description));
    chkUseInExpInvoice_->setChecked(fields.useInExpInvoice);
    // An id of 0 or below becomes -1 and its name is dropped, so a firm name is not shown without
    // a firm: id 0 with a name gives -1 and an empty box.
    firmId_ = fields.firmId > 0 ? fields.firmId : -1;
    firmName_ = firmId_ > 0 ? fields.firmName : std::string();
    editPanel1_->EditBox()->SetText(qs(firmName_));
}

PosGroupFields TSelTO::result() const {
    const std::string typed = edName_->text().toStdString();
    // The values are positional and must follow the order of the members of PosGroupFields.
    return {kind_ == 1 ? core::trim(typed) : typed, memo1_->toPlainText().toStdString(),
            firmId_ > 0 ? firmName_ : std::string(), firmId_ > 0 ? firmId_ : -1,
            chkUseInExpInvoice_->isChecked()};
}

void TSelTO::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(
        qs(textbank::text(kind_ == 1 ? texts::rstrNewPOSGroup : texts::rstrChangePosGroup)));
    nameLabel_->setText(qs(textbank::text(textbank::rstrTitle)));
    memoLabel_->setText(qs(textbank::text(texts::rstrDescription)));
    editPanel1_->setCaption(qs(textbank::text(texts::rstrChooseFirm)));
    chkUseInExpInvoice_->setText(qs(textbank::text(texts::rstrUseInExpInvoice)));
    OkBtn()->setText(qs(textbank::text(texts::rstrApply)));
    CancelBtn()->setText(qs(textbank::text(texts::rstrCancel)));
    for (QObject* o : std::initializer_list<QObject*>{OkBtn(), CancelBtn(), nameLabel_, memoLabel_,
                                                      chkUseInExpInvoice_})
        ExcludeFromTranslation(o);
}

void TSelTO::FormShow() {
    TDlgBaseForm::FormShow();
    // The package needs its schema before FormCloseQuery() calls it; an empty schema leaves the
    // package as it was built.
    if (!GetShemaQuietly().empty()) db::setShemaComponent(*posPackage_, GetShemaQuietly());
    setWindowTitle(
        qs(textbank::text(kind_ == 1 ? texts::rstrNewPOSGroup : texts::rstrChangePosGroup)));
    edName_->setFocus();
}

void TSelTO::chooseFirm() {
    core::TDBItemList firms;
    // The current firm goes into the list handed to the picker, and the same list brings the
    // choice back. A false return or an empty list leaves the current firm as it was.
    if (firmId_ > 0)
        firms.Add(std::make_unique<core::TDBItem>(core::TDBItem::Key{core::Variant(firmId_)},
                                                  firmName_, firmName_));
    if (!framework::callPickerlib<framework::TPlGetList>("GetFirmFull", GetSession(),
                                                         GetShema().c_str(), &firms) ||
        firms.Count() == 0)
        return;
    const core::TDBItem& chosen = *firms.items().front();
    firmId_ = chosen.key().at(0).toDouble();
    firmName_ = chosen.GetCaption();
    editPanel1_->EditBox()->SetText(qs(firmName_));
}

bool TSelTO::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    // Leaving the dialog by another way than OK skips the checks below.
    if (modalResult() != kResultOk) return true;
    const std::string name = core::trim(edName_->text().toStdString());
    bool ok = true;
    if (name.empty()) {
        ShowMsgKind(
            textbank::format(texts::rstr_fmt_MustFillFieldName, {nameLabel_->text().toStdString()}),
            core::MessageKind::Confirmation);
        ok = false;
    }
    // Outer spaces do not count as a rename: an old name "Shop " and a typed "Shop" are equal
    // after trimming, so a changed group does not collide with itself. A failed check does not end
    // the method, so one OK can bring several messages.
    if (kind_ == 1 || name != core::trim(oldName_)) {
        if (posPackage_->execFunc("POSGROUP_EXIST", {name}).toInt64() == 1) {
            ShowMsgKind(textbank::text(texts::rstr_msg_ThisNameAllreadyExists),
                        core::MessageKind::Confirmation);
            ok = false;
        }
    }
    if (kind_ == 2 && chkUseInExpInvoice_->isChecked()) {
        const std::string used =
            core::trim(posPackage_->execFunc("GROUP_HAS_USED_IN_EXP_POS", {std::int64_t(groupId_)})
                           .toString());
        // The function answers with text: an empty one means no conflict, another is shown under
        // the message and keeps the dialog open.
        if (!used.empty()) {
            ShowMsgKind(textbank::text(texts::rstrPosUsedInExpInvInOtherGroup) + "\r\n" + used,
                        core::MessageKind::Confirmation);
            ok = false;
        }
    }
    if (!ok) edName_->setFocus();
    return ok;
}

}  // namespace outletbook
