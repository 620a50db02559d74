#pragma once

// The sales book's buyer and period filter: the buyers chosen through Pickerlib's client picker
// and, when its box is ticked, a period.

#include "framework/TDlgBaseForm.h"

#include "core/DateTime.h"

#include <string>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace core {
class TDBItemList;
}
namespace widgets {
class TEditPanel;
class TScrollDateTime;
}  // namespace widgets

namespace vatinvoice {

class TfmInvoiceFilter : public framework::TDlgBaseForm {
public:
    explicit TfmInvoiceFilter(const framework::FormArgs& args);

    // The buyer list the dialog works on (the caller's, not copied).
    void setBuyers(core::TDBItemList* buyers);
    void setPeriod(core::DateTime begin, core::DateTime end, core::DateTime serverNow);
    bool periodUsed() const;
    core::DateTime periodBegin() const;
    core::DateTime periodEnd() const;
    // The clear button closed the dialog.
    bool cleared() const { return cleared_; }

protected:
    void SetTexts() override;

private:
    void panSelClientClick();
    void showBuyers();

    widgets::TEditPanel* panSelClient_;
    QCheckBox* chkPeriodUse_;
    QGroupBox* grboxPeriod_;
    widgets::TScrollDateTime* scrdtPeriod_;
    QPushButton* btnClear_;
    core::TDBItemList* buyers_ = nullptr;
    bool cleared_ = false;
};

// What the filter dialog decided: the buyers as "-1" (all: no buyer filter), "0" (no buyer
// filter) or their comma list of ids, and the period (0 and 0: none).
struct InvoiceFilter {
    std::string buyers = "0";
    core::DateTime begin;
    core::DateTime end;
};

// Shows the dialog over `owner` with the window's buyer list (changed in place) and the last
// period; the period proposed without one is the server's previous month. Nothing after
// Cancel.
std::optional<InvoiceFilter> ExecuteInvoiceFilter(framework::TBaseForm& owner,
                                                  core::TDBItemList& buyers, core::DateTime begin,
                                                  core::DateTime end);

}  // namespace vatinvoice
