/*
 * Lets a person edit a group's name, description and firm, and holds the edits until the caller
 * reads them back. fill() loads the widgets and remembers the starting name in oldName_. The name
 * and description are read straight from their widgets, while the firm lives in firmId_ and
 * firmName_ and the panel only displays it, so chooseFirm() and clearFirm() change the pair and
 * the panel together. When the form is asked to close with OK, FormCloseQuery() checks the name
 * and asks the database through pkgEmitent_ whether it is taken.
 */
#include "TGroupEmit.h"
#include "IssuerbookTexts.h"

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

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace issuerbook {

namespace {

constexpr int kNameLength = 40;
constexpr int kDescriptionLength = 100;

using textbank::qs;

}  // namespace

TGroupEmit::TGroupEmit(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      edName_(new QLineEdit(this)),
      nameLabel_(new QLabel(this)),
      memo1_(new QPlainTextEdit(this)),
      memoLabel_(new QLabel(this)),
      editPanel1_(new widgets::TEditPanel(this)),
      pkgEmitent_(std::make_unique<db::Package>(args.session, &components(), "PkgEmitent",
                                                "XXX.EMITENTGROUPPACK")) {
    setObjectName("TGroupEmit");
    resize(440, 260);
    edName_->setObjectName("edName");
    edName_->setMaxLength(kNameLength);
    memo1_->setObjectName("Memo1");
    memo1_->setTabChangesFocus(true);
    editPanel1_->setObjectName("EditPanel1");
    editPanel1_->setCanDelete(true);
    editPanel1_->OnClick = [this](QObject*) {
        runAction("TGroupEmit.EditPanel1Click", [this] { chooseFirm(); });
    };
    editPanel1_->OnDeleteClick = [this](QObject*, bool& remove) {
        // The handler answers false in remove and empties the firm itself, so that the id and the
        // name go together with the text.
        remove = false;
        clearFirm();
    };
    // The description keeps at most its column's characters.
    QObject::connect(memo1_, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText() fires textChanged again, so this handler is re-entered once; by then the
        // text fits and the condition ends it. Pasting 130 characters leaves the first 100.
        const QString text = memo1_->toPlainText();
        if (text.size() > kDescriptionLength) memo1_->setPlainText(text.left(kDescriptionLength));
    });
    auto* form = new QFormLayout;
    nameLabel_->setBuddy(edName_);
    memoLabel_->setBuddy(memo1_);
    form->addRow(nameLabel_, edName_);
    form->addRow(memoLabel_, memo1_);
    form->addRow(editPanel1_);
    clientLayout()->addLayout(form);
    // What a person types is kept as typed, never translated.
    ExcludeFromTranslation(edName_);
    ExcludeFromTranslation(memo1_);
    ExcludeFromTranslation(editPanel1_);
}

TGroupEmit::~TGroupEmit() = default;

void TGroupEmit::fill(const std::string& name, const std::string& description,
                      const std::string& firm, double firmId) {
    oldName_ = name;
    edName_->setText(qs(name));
    memo1_->setPlainText(qs(description));
    firmName_ = firm;
    // An id of zero or less means no firm and is stored as -1. The panel then stays blank even if
    // firm holds text.
    firmId_ = firmId > 0 ? firmId : -1;
    editPanel1_->EditBox()->setText(qs(firmId_ > 0 ? firm : std::string()));
}

std::string TGroupEmit::name() const {
    return edName_->text().toStdString();
}

std::string TGroupEmit::description() const {
    return memo1_->toPlainText().toStdString();
}

void TGroupEmit::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(textbank::text(texts::rstrGroupsDialog)));
    nameLabel_->setText(qs(textbank::text(textbank::rstrTitle)));
    memoLabel_->setText(qs(textbank::text(texts::rstrColDescription)));
    editPanel1_->setCaption(qs(textbank::text(texts::rstrFirmName)));
    OkBtn()->setText(qs(textbank::text(texts::rstrApply)));
    CancelBtn()->setText(qs(textbank::text(texts::rstrCancel)));
    for (QObject* o : std::initializer_list<QObject*>{OkBtn(), CancelBtn(), nameLabel_, memoLabel_})
        ExcludeFromTranslation(o);
}

void TGroupEmit::FormShow() {
    TDlgBaseForm::FormShow();
    // The schema reaches the package before OK can lead to a call through it; an empty schema
    // leaves the package as it was constructed.
    if (!GetShemaQuietly().empty()) db::setShemaComponent(*pkgEmitent_, GetShemaQuietly());
    edName_->setFocus();
}

void TGroupEmit::chooseFirm() {
    core::TDBItemList firms;
    // The list carries the current firm in and the choice out; without a firm it starts empty.
    if (firmId_ > 0)
        firms.Add(std::make_unique<core::TDBItem>(core::TDBItem::Key{core::Variant(firmId_)},
                                                  firmName_, firmName_));
    // A failed call or an empty list returns before anything is assigned, so the previous firm
    // stays.
    if (!framework::callPickerlib<framework::TPlGetList>("GetFirmFull", GetSession(),
                                                         GetShema().c_str(), &firms) ||
        firms.Count() == 0)
        return;
    const core::TDBItem& chosen = *firms.items().front();
    firmId_ = chosen.key().at(0).toDouble();
    firmName_ = chosen.GetCaption();
    editPanel1_->EditBox()->setText(qs(firmName_));
}

void TGroupEmit::clearFirm() {
    firmId_ = -1;
    firmName_.clear();
    editPanel1_->EditBox()->setText(QString());
}

bool TGroupEmit::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    const std::string warning = textbank::text(texts::rstrWarning);
    if (name().empty()) {
        ShowMsg(textbank::text(texts::rstr_NeedFillField), warning,
                core::MessageKind::Confirmation);
        return false;
    }
    // An unchanged name skips the existence query, which could otherwise match the group's own
    // record. A new group's old name is empty, but the check above has already refused an empty
    // name.
    if (name() == oldName_) return true;
    bool ok = true;
    if (core::trim(name()).empty()) {
        ShowMsg(textbank::text(texts::rstr_MustFillFieldName), warning,
                core::MessageKind::Confirmation);
        edName_->setFocus();
        ok = false;
    }
    // The lookup uses the trimmed name, so " Alpha " is asked about as "Alpha"; an answer of 1
    // keeps the dialog open.
    if (pkgEmitent_->execFunc("EMITENT_GROUP_EXIST", {core::trim(name())}).toInt64() == 1) {
        ShowMsg(textbank::text(texts::rstr_GroupNameExists), warning,
                core::MessageKind::Confirmation);
        ok = false;
    }
    return ok;
}

}  // namespace issuerbook
