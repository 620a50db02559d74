/*
 * Asks for a single date in a modal dialog: AskPayDate creates the form, fills in the caption and
 * the proposed date, and hands back the date only when the dialog ends with OK.
 */
#include "invoicekit/client/TfmToPay.h"

#include "widgets/TDateTimeSelector.h"

#include "textbank/NamedText.h"
#include "textbank/QtText.h"

#include <QBoxLayout>
#include <QLabel>

#include <memory>

namespace invoicekit {

namespace {

constexpr auto rstrPayDate = textbank::appText("rstrPayDate", "Дата оплаты", "Payment date");

}  // namespace

TfmToPay::TfmToPay(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      label_(new QLabel(this)),
      dtpPayDate_(new widgets::TDateTimeSelector(this)) {
    setObjectName("fmToPay");
    resize(260, 102);
    dtpPayDate_->setObjectName("dtpPayDate");
    dtpPayDate_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtpPayDate_->setCalendarPopup(true);
    auto* row = new QHBoxLayout;
    row->addWidget(label_);
    // The stretch of 1 gives the selector the spare width; the label keeps its own.
    row->addWidget(dtpPayDate_, 1);
    clientLayout()->addLayout(row);
}

void TfmToPay::SetTexts() {
    TDlgBaseForm::SetTexts();
    label_->setText(textbank::qs(rstrPayDate));
}

std::optional<core::DateTime> AskPayDate(QWidget* owner, const std::string& caption,
                                         core::DateTime proposed) {
    // The unique_ptr deletes the dialog on every return, so the date is read from it before that.
    std::unique_ptr<TfmToPay> dialog(
        framework::TDlgBaseForm::CreateDlg<TfmToPay>(owner, nullptr, {}, false, 0));
    dialog->setWindowTitle(QString::fromStdString(caption));
    dialog->dtpPayDate()->setDate(proposed);
    // Any result but OK counts as no answer, and the proposed date is not returned.
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return std::nullopt;
    return dialog->dtpPayDate()->Date();
}

}  // namespace invoicekit
