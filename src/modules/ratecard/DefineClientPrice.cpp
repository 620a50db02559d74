/*
 * Lets the user pick a place and a service, enter a moment and a terminal price, and shows the
 * price that the database procedure GET_PRICE returns for them. The two pickers store their items
 * in placeItem_ and serviceItem_, and determine() reads these together with the input fields and
 * tariffId_. The tariff has to be set after the dialog is created and before it is shown, as
 * ShowDefineClientPrice does. The dialog stays open after a query, so inputs can be changed and
 * asked again.
 */
#include "DefineClientPrice.h"

#include "PriceKeyFilter.h"
#include "RatecardTexts.h"

#include "framework/FormCommands.h"
#include "framework/PickerlibInt.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TQMVEdit.h"

#include "textbank/ComLanguages.h"
#include "textbank/DisplayFormats.h"
#include "textbank/QtText.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/LocaleFormats.h"
#include "core/MessageService.h"
#include "db/Package.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace ratecard {

using textbank::qs;

namespace {

// Adding `inner` to the group's layout makes the group its Qt parent, in place of the dialog it
// was created with.
QGroupBox* boxed(QWidget* parent, const char* name, QWidget* inner) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(name);
    auto* box = new QVBoxLayout(group);
    box->addWidget(inner);
    return group;
}

// Key parts are read as doubles and rounded to the nearest whole number. Callers check that the
// key is long enough before asking for position `at`.
std::int64_t keyNumber(const core::TDBItem& item, std::size_t at) {
    return std::llround(item.key().at(at).toDouble());
}

}  // namespace

// The widgets get the dialog as parent, so Qt deletes them with it; pack_ and the picked items
// belong to unique_ptr members. Captions are left to SetTexts.
TFormDefineClientPrice::TFormDefineClientPrice(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      place_(new widgets::TEditPanel(this)),
      service_(new widgets::TEditPanel(this)),
      moment_(new widgets::TDateTimeSelector(this)),
      price_(new widgets::TQMVEdit(this)),
      result_(new QLabel(this)),
      momentLabel_(new QLabel(this)),
      priceLabel_(new QLabel(this)),
      pack_(framework::schemaPackage(*this, "OC_PLIST_PACK")) {
    setObjectName("TFormDefineClientPrice");
    resize(480, 360);
    place_->setObjectName("EditPanelPOS");
    service_->setObjectName("EditPanelService");
    // The boxes cannot be typed in, so their text changes only together with the stored item,
    // through the pickers.
    for (widgets::TEditPanel* p : {place_, service_}) p->EditBox()->setReadOnly(true);
    placeGroup_ = boxed(this, "GroupPlace", place_);
    serviceGroup_ = boxed(this, "GroupService", service_);
    clientLayout()->addWidget(placeGroup_);
    clientLayout()->addWidget(serviceGroup_);
    moment_->setObjectName("DateTimeSelector1");
    const core::FormatSettings& fs = textbank::displayFormats();
    moment_->setFormat(textbank::qs(core::localeDateFormat(fs) + " " + core::localeTimeFormat(fs)));
    moment_->setDateTime(core::DateTime::now());
    price_->setObjectName("EditPRICE");
    price_->setEditMode(widgets::TEditMode::teFloat);
    price_->setAlignment(Qt::AlignRight);
    // The limit counts the separator and decimals too: "1234567.89" fills it.
    price_->setMaxLength(10);
    price_->setOnKeyPress([this](QChar& key) {
        const char separator = price_->formatSettings().decimalSeparator.at(0);
        // Characters from 128 up are refused before the narrowing to char, which could otherwise
        // turn them into a digit or separator. A refused key is handed back as a null QChar.
        const std::optional<char> typed =
            key.unicode() < 128
                ? priceKey(price_->text().toStdString(), std::size_t(price_->cursorPosition()),
                           char(key.unicode()), separator)
                : std::nullopt;
        key = typed ? QChar(*typed) : QChar();
    });
    auto* form = new QFormLayout;
    form->addRow(momentLabel_, moment_);
    form->addRow(priceLabel_, price_);
    clientLayout()->addLayout(form);
    result_->setObjectName("Panel2");
    result_->setAlignment(Qt::AlignCenter);
    result_->setFrameShape(QFrame::Panel);
    result_->setMinimumHeight(32);
    resultGroup_ = boxed(this, "GroupResult", result_);
    clientLayout()->addWidget(resultGroup_);
    determine_ = framework::operationButton(*this, this, "btnDetermine", [this] { determine(); });
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(determine_);
    clientLayout()->addLayout(row);
    place_->OnClick = [this](QObject*) {
        runAction("TFormDefineClientPrice.ChoosePOS", [this] { choosePlace(); });
    };
    service_->OnClick = [this](QObject*) {
        runAction("TFormDefineClientPrice.ChooseService", [this] { chooseService(); });
    };
    // These two show numbers, not captions.
    ExcludeFromTranslation(result_);
    ExcludeFromTranslation(price_);
}

// Defined here because the header only forward-declares db::Package, and the unique_ptr needs the
// complete type to delete it.
TFormDefineClientPrice::~TFormDefineClientPrice() = default;

void TFormDefineClientPrice::SetTexts() {
    // The base goes first, so that the captions set below, such as the one of the OK button, are
    // the last ones written.
    TDlgBaseForm::SetTexts();
    setWindowTitle(qs(texts::rstrdeterminationCLientPrice));
    KeepOwnCaption();
    placeGroup_->setTitle(" " + qs(texts::rstrPlace) + " ");
    serviceGroup_->setTitle(" " + qs(texts::rstrService) + " ");
    resultGroup_->setTitle(qs(texts::rstrPriceByTariff));
    momentLabel_->setText(qs(texts::rstrServiceDate));
    priceLabel_->setText(qs(texts::rstrTerminalPrice));
    determine_->setText(qs(texts::rstrDetermine));
    OkBtn()->setText(qs(texts::rstrClose));
}

// The picker fills a temporary item. A failed call or a key with fewer than three parts returns
// early, and the earlier choice and its text stay.
void TFormDefineClientPrice::choosePlace() {
    auto item = std::make_unique<core::TDBItem>(core::TDBItem::Key{});
    if (!framework::callPickerlib<framework::TPlGetItem>("GetSinglePOS", GetSession(),
                                                         GetShema().c_str(), item.get()) ||
        item->key().size() < 3)
        return;
    placeItem_ = std::move(item);
    // Key parts 1, 20 and 300 show as "[1, 20, 300] " and the name; determine() sends the same
    // three parts in this order.
    place_->EditBox()->SetText(qs("[" + std::to_string(keyNumber(*placeItem_, 0)) + ", " +
                                  std::to_string(keyNumber(*placeItem_, 1)) + ", " +
                                  std::to_string(keyNumber(*placeItem_, 2)) + "] " +
                                  placeItem_->name()));
}

// Works like choosePlace, but one key part is enough.
void TFormDefineClientPrice::chooseService() {
    auto item = std::make_unique<core::TDBItem>(core::TDBItem::Key{});
    if (!framework::callPickerlib<framework::TPlGetItem>("GetSingleService", GetSession(),
                                                         GetShema().c_str(), item.get()) ||
        item->key().empty())
        return;
    serviceItem_ = std::move(item);
    service_->EditBox()->SetText(
        qs("[" + std::to_string(keyNumber(*serviceItem_, 0)) + "] " + serviceItem_->name()));
}

// Checks the price, then the place, then the service, and stops at the first that is missing. The
// result of an earlier query stays on display in that case.
void TFormDefineClientPrice::determine() {
    const core::FormatSettings& fs = price_->formatSettings();
    const std::optional<double> price = core::TryStrToFloat(price_->text().toStdString(), fs);
    if (!price) {
        // Text that is no number is replaced by zero and no query is made; pressing the button
        // again then asks with a price of 0.
        price_->setText(qs("0" + fs.decimalSeparator + "00"));
        return;
    }
    if (!placeItem_) {
        ShowMsgKind(textbank::text(texts::rstr_NotSelectPOS), core::MessageKind::Error);
        place_->setFocus();
        return;
    }
    if (!serviceItem_) {
        ShowMsgKind(textbank::text(texts::rstr_NotSelectServices), core::MessageKind::Error);
        service_->setFocus();
        return;
    }
    // The tariff id is held as a double and rounded to a whole number here; it is -1 until
    // setTariff is called.
    const core::Variant result =
        pack_
            ->execProcEx("GET_PRICE", {{"P_ID_PRICE_LIST", std::int64_t(std::llround(tariffId_))},
                                       {"P_DATEOF", moment_->DateTime()},
                                       {"P_ID_POS_EMITENT", keyNumber(*placeItem_, 0)},
                                       {"P_ID_POS_FILIAL", keyNumber(*placeItem_, 1)},
                                       {"P_ID_POS", keyNumber(*placeItem_, 2)},
                                       {"P_ID_SERVICE", keyNumber(*serviceItem_, 0)},
                                       {"P_POS_PRICE", *price}})
            .byName("RESULT")
            .value;
    // Uses the price field's format settings, so the result shows the same decimal separator as
    // the input.
    result_->setText(qs(core::FormatFloat("0.00", result.toDouble(), fs)));
}

bool ShowDefineClientPrice(QWidget* owner, db::Session* session, const std::string& shema,
                           double tariffId) {
    std::unique_ptr<TFormDefineClientPrice> dialog(
        framework::TDlgBaseForm::CreateDlg<TFormDefineClientPrice>(owner, session, shema, false,
                                                                   1));
    // determine() sends this id, so it has to be set before ShowModal, which returns only when the
    // dialog is closed.
    dialog->setTariff(tariffId);
    return dialog->ShowModal() == framework::TDlgBaseForm::kResultOk;
}

}  // namespace ratecard
