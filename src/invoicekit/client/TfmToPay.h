#pragma once

// The payment date of one invoice, asked for by the sales book of the VAT invoices and of the
// prepayment accounts.
//
//   if (auto date = invoicekit::AskPayDate(window, caption, serverToday)) store(*date);

#include "framework/TDlgBaseForm.h"

#include "core/DateTime.h"

#include <optional>
#include <string>

namespace widgets {
class TDateTimeSelector;
}

namespace invoicekit {

class TfmToPay : public framework::TDlgBaseForm {
public:
    explicit TfmToPay(const framework::FormArgs& args);

    widgets::TDateTimeSelector* dtpPayDate() const { return dtpPayDate_; }

protected:
    void SetTexts() override;

private:
    QLabel* label_;
    widgets::TDateTimeSelector* dtpPayDate_;
};

// Shows the dialog over `owner` with the caption and the proposed date; the date chosen with OK
// (midnight), nothing after Cancel.
std::optional<core::DateTime> AskPayDate(QWidget* owner, const std::string& caption,
                                         core::DateTime proposed);

}  // namespace invoicekit
