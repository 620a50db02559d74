/*
 * Runs a modal form in which the person types some figures of a sale line while the others are
 * recalculated at each change. An edit's textChanged leads to calcLine, which parses the five
 * fields, passes them to CalcLine and writes the results back; the calculating_ flag breaks the
 * loop this would otherwise start. SetNew or SetEdited comes before showing and decides whether OK
 * creates a line or updates one. On OK, FormCloseQuery checks the fields again and calls the
 * package, and the form stays open unless that write is accepted.
 */
#include "SaleLineDialog.h"

#include "PayableWizard.h"
#include "PrepaybillTexts.h"
#include "ServiceDialog.h"

#include "framework/FormCommands.h"

#include "textbank/DisplayFormats.h"
#include "textbank/QtText.h"

#include "db/Package.h"

#include "core/Format.h"
#include "core/MessageService.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace prepaybill {

namespace {

// These values index edits_, labels_, kLengths and kNames, and the local arrays of values, titles
// and typed flags follow the same order. A new or moved field has to change in each of them
// together.
enum Field { kQuantity, kPrice, kAmount, kDiscount, kWithDiscount };
constexpr int kLengths[] = {7, 7, 14, 6, 14};
const char* const kNames[] = {"edQuantity", "edPrice", "edAmount", "edDiscount", "edWithDiscount"};

// Two decimals in the display formats, the same formats fieldNumber parses with, so a figure
// written into a field can be read back from it.
std::string fixed(double value) {
    return core::FloatToStrF(value, core::FloatFormat::Fixed, 15, 2, textbank::displayFormats());
}

}  // namespace

TfmSelling::TfmSelling(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      serviceLabel_(new QLabel(this)),
      edService_(new QLineEdit(this)),
      btnService_(
          framework::operationButton(*this, this, "btnService", [this] { chooseService(); })),
      modeGroup_(new QButtonGroup(this)) {
    setObjectName("fmSelling");
    resize(460, 330);
    pblMain_ = framework::schemaPackage(*this, "PCK_ZOLV_PBL_MAIN");
    edService_->setObjectName("edService");
    edService_->setReadOnly(true);
    edService_->setMaxLength(512);
    auto* form = new QFormLayout;
    auto* serviceRow = new QHBoxLayout;
    serviceRow->addWidget(edService_, 1);
    serviceRow->addWidget(btnService_);
    form->addRow(serviceLabel_, serviceRow);
    for (int f = 0; f < 5; ++f) {
        labels_[f] = new QLabel(this);
        edits_[f] = new QLineEdit(this);
        edits_[f]->setObjectName(kNames[f]);
        edits_[f]->setMaxLength(kLengths[f]);
        // The text is set before textChanged is connected. Connected first, it would run calcLine
        // while the later entries of edits_ are still null.
        edits_[f]->setText("0");
        form->addRow(labels_[f], edits_[f]);
        QObject::connect(edits_[f], &QLineEdit::textChanged, this, [this] { calcLine(); });
        ExcludeFromTranslation(edits_[f]);
    }
    auto* modeBox = new QGroupBox(this);
    modeBox->setObjectName("rgMode");
    auto* modeLayout = new QHBoxLayout(modeBox);
    const char* modeNames[] = {"rbPrice", "rbAmount", "rbDiscount", "rbWithDiscount"};
    for (int m = 0; m < 4; ++m) {
        auto* button = new QRadioButton(modeBox);
        button->setObjectName(modeNames[m]);
        // The button id is the numeric value of SaleLineMode, which mode() casts back. This order
        // differs from Field: id 2 is the discount here, while field 2 is the amount.
        modeGroup_->addButton(button, m);
        modeLayout->addWidget(button);
    }
    modeGroup_->button(0)->setChecked(true);
    QObject::connect(modeGroup_, &QButtonGroup::idClicked, this, [this] { modeChosen(); });
    clientLayout()->addLayout(form);
    clientLayout()->addWidget(modeBox);
    clientLayout()->addStretch(1);
    ExcludeFromTranslation(edService_);
    // idClicked reports clicks, not setChecked, so the first mode has to be applied by hand to set
    // the read-only fields.
    modeChosen();
}

TfmSelling::~TfmSelling() = default;

void TfmSelling::SetTexts() {
    TDlgBaseForm::SetTexts();
    using textbank::qs;
    setWindowTitle(qs(creating_ ? texts::rstrPblLineNew : texts::rstrPblLineEdit));
    serviceLabel_->setText(qs(texts::rstrPblColService));
    btnService_->setText(qs(texts::rstrPblLineChooseService));
    const textbank::NamedText* titles[] = {&texts::rstrPblColQuantity, &texts::rstrPblLinePrice,
                                           &texts::rstrPblColAmount, &texts::rstrPblColDiscount,
                                           &texts::rstrPblColWithDiscount};
    for (int f = 0; f < 5; ++f) {
        labels_[f]->setText(qs(*titles[f]));
        ExcludeFromTranslation(labels_[f]);
    }
    const textbank::NamedText* modes[] = {&texts::rstrPblLinePrice, &texts::rstrPblColAmount,
                                          &texts::rstrPblColDiscount,
                                          &texts::rstrPblColWithDiscount};
    for (int m = 0; m < 4; ++m) {
        modeGroup_->button(m)->setText(qs(*modes[m]));
        ExcludeFromTranslation(modeGroup_->button(m));
    }
    for (QObject* o : std::initializer_list<QObject*>{serviceLabel_, btnService_})
        ExcludeFromTranslation(o);
}

void TfmSelling::SetNew(std::int64_t payableId) {
    creating_ = true;
    payableId_ = payableId;
    // The base texts were chosen from creating_, so the caption is set again once that flag is
    // known.
    SetTexts();
}

void TfmSelling::SetEdited(std::int64_t sellingId, std::int64_t serviceId,
                           const std::string& caption, const SaleLine& line) {
    creating_ = false;
    sellingId_ = sellingId;
    serviceId_ = serviceId;
    // Remembers the service the line came with. serviceId_ changes when another one is chosen,
    // while this one keeps telling the chooser which service already belongs to the line.
    oldServiceId_ = serviceId;
    edService_->setText(textbank::qs(caption));
    // Holds calcLine back while the fields are filled one by one. Without it the first setText
    // would compute from a half-filled line and overwrite figures still to come; this way the
    // stored figures appear as passed in.
    calculating_ = true;
    const double values[] = {line.quantity, line.price, line.amount, line.discount,
                             line.amountWithDiscount};
    for (int f = 0; f < 5; ++f) edits_[f]->setText(textbank::qs(fixed(values[f])));
    calculating_ = false;
    SetTexts();
}

SaleLineMode TfmSelling::mode() const {
    return SaleLineMode(modeGroup_->checkedId());
}

// The figure given is typed, those that follow from it are read only.
void TfmSelling::modeChosen() {
    const SaleLineMode m = mode();
    // In Field order. Quantity and discount are typed in each mode, and the mode adds one more:
    // price, amount or amount with discount.
    const bool typed[] = {true, m == SaleLineMode::Price || m == SaleLineMode::Discount,
                          m == SaleLineMode::Amount, true, m == SaleLineMode::AmountWithDiscount};
    for (int f = 0; f < 5; ++f) {
        edits_[f]->setReadOnly(!typed[f]);
        edits_[f]->setBackgroundRole(typed[f] ? QPalette::Base : QPalette::Button);
    }
    // Recomputes at once, since the figures shown were derived from the field given in the
    // previous mode.
    calcLine();
}

void TfmSelling::put(int field, double value) {
    const QString text = textbank::qs(fixed(value));
    // setText moves the cursor to the end and clears the undo history, so an equal text is not
    // written again.
    if (edits_[field]->text() != text) edits_[field]->setText(text);
}

// The figures that follow from the one given, each written into its field; a field that is no
// number leaves them as they are until it is.
void TfmSelling::calcLine() {
    // The writes below fire textChanged and come back here; the flag turns those nested calls into
    // no-ops.
    if (calculating_) return;
    SaleLine line;
    double* values[] = {&line.quantity, &line.price, &line.amount, &line.discount,
                        &line.amountWithDiscount};
    for (int f = 0; f < 5; ++f) {
        const std::optional<double> v =
            fieldNumber(edits_[f]->text().toStdString(), textbank::displayFormats());
        if (!v) return;
        *values[f] = *v;
    }
    calculating_ = true;
    // CalcLine caps the discount in its own copy and the discount is not among the results put
    // back, so the field is corrected here. A typed 150 becomes 100.
    if (line.discount > 100) edits_[kDiscount]->setText("100");
    const SaleLine result = CalcLine(mode(), line);
    put(kPrice, result.price);
    put(kAmount, result.amount);
    put(kWithDiscount, result.amountWithDiscount);
    calculating_ = false;
}

void TfmSelling::chooseService() {
    std::unique_ptr<TfmService> chooser(
        CreateDlg<TfmService>(this, GetSession(), GetShema(), false, 0));
    chooser->SetServicesRight(servicesRight_);
    // Asks for services rather than currencies, with no practical upper bound on the id. The last
    // value is an id to leave out of the list: the current service, or 255 while none is chosen,
    // which lies below the ids TfmService treats as services.
    if (!chooser->open({2147483647, false, payableId_, double(oldServiceId_),
                        double(serviceId_ == 0 ? 255 : serviceId_)})) {
        core::ShowTranslatedMessageBox(textbank::text(texts::rstrPblWzNoServices),
                                       textbank::text(texts::rstrPblError));
        return;
    }
    chooser->locate(serviceId_);
    chooser->setWindowTitle(textbank::qs(texts::rstrPblWzChooseService));
    if (chooser->ShowModal() != kResultOk) return;
    serviceId_ = chooser->chosen("SERVICE_ID").toInt64();
    edService_->setText(textbank::qs(chooser->chosenCaption()));
    // Four fields change together, so recalculation waits for the single calcLine below. In price
    // mode, quantity 2 and a default price of 50.00 then give an amount of 100.00. A service
    // without a default price puts 0 in the field.
    calculating_ = true;
    const core::Variant price = chooser->chosen("PRICE_DEFAULT");
    edits_[kPrice]->setText(
        textbank::qs(price.isNull() ? std::string("0") : fixed(price.toDouble())));
    for (int f : {kAmount, kDiscount, kWithDiscount}) edits_[f]->setText("0");
    calculating_ = false;
    calcLine();
    btnService_->setFocus();
}

// The service, then every figure a number, the quantity and the amount after the discount above
// 0, each refusal naming its field.
bool TfmSelling::CheckInput(SaleLine& line) {
    if (serviceId_ == 0) {
        core::ShowNeedDataByField(serviceLabel_->text().toStdString());
        return false;
    }
    double* values[] = {&line.quantity, &line.price, &line.amount, &line.discount,
                        &line.amountWithDiscount};
    for (int f = 0; f < 5; ++f) {
        const std::optional<double> v =
            fieldNumber(edits_[f]->text().toStdString(), textbank::displayFormats());
        if (!v) {
            core::ShowNeedDataByField(labels_[f]->text().toStdString());
            edits_[f]->setFocus();
            return false;
        }
        *values[f] = *v;
    }
    // Checked after the loop has filled the line. In price mode a discount of 100 leaves 0 after
    // the discount, so such a line is refused here even with a price and a quantity.
    const std::pair<int, const textbank::NamedText*> positive[] = {
        {kQuantity, &texts::rstrPblLineZeroQuantity},
        {kWithDiscount, &texts::rstrPblLineZeroAmount}};
    for (auto [f, message] : positive)
        if (*values[f] <= 0) {
            core::ShowTranslatedMessageBox(textbank::text(*message),
                                           textbank::text(texts::rstrPblError));
            return false;
        }
    return true;
}

bool TfmSelling::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    // Stays false until the write has returned, so a refused check keeps the form open with the
    // typed figures.
    bool accepted = false;
    runAction("fmSelling.Ok", [this, &accepted] {
        SaleLine l;
        if (!CheckInput(l)) return;
        if (creating_) {
            // The arguments go by position: the amount with discount stands before the discount
            // here, while the SELLING_UPDATING call passes the discount first. An id of 0 counts
            // as not created and keeps the form open.
            sellingId_ = pblMain_
                             ->execFunc("SELLING_CREATION",
                                        {double(serviceId_), l.quantity, l.price, l.amount,
                                         l.amountWithDiscount, l.discount, double(payableId_)})
                             .toInt64();
            accepted = sellingId_ != 0;
        } else {
            pblMain_->execProc("SELLING_UPDATING",
                               {double(sellingId_), double(serviceId_), l.quantity, l.price,
                                l.amount, l.discount, l.amountWithDiscount});
            accepted = true;
        }
    });
    return accepted;
}

}  // namespace prepaybill
