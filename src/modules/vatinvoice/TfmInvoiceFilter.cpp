/*
 * Asks for buyers and a period and turns the answer into an InvoiceFilter. ExecuteInvoiceFilter
 * hands the caller's buyer list and last period to a new dialog, runs it, and reads the controls
 * back while the dialog still exists. The buyer list is shared by pointer, so the picker and the
 * delete button work on the caller's object. The clear button leaves through the Cancel button,
 * and the cleared flag is what tells it from a plain Cancel.
 */
#include "TfmInvoiceFilter.h"

#include "VatinvoiceTexts.h"

#include "invoicekit/client/TFacturaDM.h"

#include "framework/PickerlibInt.h"
#include "framework/ReportPeriod.h"

#include <QLabel>

#include "widgets/TEditPanel.h"
#include "widgets/TScrollDateTime.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "core/TextUtils.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include <memory>
#include <optional>

namespace vatinvoice {

// The period control takes grboxPeriod_ as its parent, so the group box must remain declared
// before it in the class. Disabling the group box then disables the period fields with it, as Qt
// does for child widgets.
TfmInvoiceFilter::TfmInvoiceFilter(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      panSelClient_(new widgets::TEditPanel(this)),
      chkPeriodUse_(new QCheckBox(this)),
      grboxPeriod_(new QGroupBox(this)),
      scrdtPeriod_(new widgets::TScrollDateTime(grboxPeriod_)),
      btnClear_(new QPushButton(this)) {
    setObjectName("fmInvoiceFilter");
    resize(357, 180);
    panSelClient_->setObjectName("panSelClient");
    panSelClient_->setCanDelete(true);
    panSelClient_->OnClick = [this](QObject*) {
        runAction("TfmInvoiceFilter.panSelClientClick", [this] { panSelClientClick(); });
    };
    // The handler answers remove = false and does the work itself: it empties the shared list and
    // redraws the panel from it, so the text and the list stay in step. Before setBuyers there is
    // no list, hence the null check.
    panSelClient_->OnDeleteClick = [this](QObject*, bool& remove) {
        remove = false;
        if (buyers_) buyers_->Clear();
        showBuyers();
    };
    chkPeriodUse_->setObjectName("chkPeriodUse");
    grboxPeriod_->setObjectName("grboxPeriod");
    scrdtPeriod_->setObjectName("scrdtPeriod");
    (new QVBoxLayout(grboxPeriod_))->addWidget(scrdtPeriod_);
    // The toggled signal comes only when the state changes, so this connection alone does not set
    // the group's initial state; setPeriod does that explicitly.
    QObject::connect(chkPeriodUse_, &QCheckBox::toggled, grboxPeriod_, &QWidget::setEnabled);
    btnClear_->setObjectName("btnClear");
    QObject::connect(btnClear_, &QPushButton::clicked, this, [this] {
        // The flag has to be set before the click, because click() runs the Cancel handling at
        // once and ExecuteInvoiceFilter checks the flag after the dialog has closed.
        cleared_ = true;
        CancelBtn()->click();
    });
    clientLayout()->addWidget(panSelClient_);
    clientLayout()->addWidget(chkPeriodUse_);
    clientLayout()->addWidget(grboxPeriod_);
    clientLayout()->addWidget(btnClear_);
}

void TfmInvoiceFilter::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(textbank::qs(texts::rstr_FilterByInvoice));
    panSelClient_->setCaption(textbank::qs(texts::rstrSelClientCaption));
    chkPeriodUse_->setText(textbank::qs(texts::rstrPeriod));
    btnClear_->setText(textbank::qs(texts::rstr_Drop));
}

// Keeps only the pointer, so the list must outlive the dialog. The panel is redrawn at once to
// show what the list already holds.
void TfmInvoiceFilter::setBuyers(core::TDBItemList* buyers) {
    buyers_ = buyers;
    showBuyers();
}

// Redraws the panel from the list; call it after each change to the list. IsAll is tested before
// the counts, so "all" wins whatever Count returns. One buyer is shown by its text, two or more by
// their ids, and an empty or absent list gives an empty panel.
void TfmInvoiceFilter::showBuyers() {
    QString text;
    if (buyers_ && buyers_->IsAll())
        text = textbank::qs(textbank::rstrAll);
    else if (buyers_ && buyers_->Count() == 1)
        text = QString::fromStdString(buyers_->GetItem(0).GetText());
    else if (buyers_ && buyers_->Count() > 1)
        text = QString::fromStdString(buyers_->GetIDList());
    panSelClient_->EditBox()->SetText(text);
}

void TfmInvoiceFilter::panSelClientClick() {
    // The picker receives the shared list itself, and the panel is redrawn only when the call
    // returns true.
    if (framework::callPickerlib<framework::TPlGetList>("GetClientList", GetSession(),
                                                        GetShema().c_str(), buyers_))
        showBuyers();
}

void TfmInvoiceFilter::setPeriod(core::DateTime begin, core::DateTime end,
                                 core::DateTime serverNow) {
    // A period counts as kept only when both ends are set: a begin of 0 with an end of 45000 is
    // treated as no period, and both ends are replaced below.
    const bool kept = begin.serial() > 0 && end.serial() > 0;
    chkPeriodUse_->setChecked(kept);
    // Needed besides the toggled connection: a new check box is already unticked, so
    // setChecked(false) sends no signal and the group would stay enabled.
    grboxPeriod_->setEnabled(kept);
    if (!kept) {
        // The previous month of the server's date, to its last day's end.
        const framework::Period previous = framework::GetDefaultPeriod(0, serverNow);
        begin = previous.begin;
        end = previous.end;
    }
    // The fields are filled even when the box is unticked, so ticking it starts from the proposed
    // month instead of whatever the control held.
    scrdtPeriod_->setBeginDate(begin);
    scrdtPeriod_->setEndDate(end);
}

// Ask this before using periodBegin and periodEnd: they return the contents of the fields even
// when the box is unticked, which may be just the proposed period.
bool TfmInvoiceFilter::periodUsed() const {
    return chkPeriodUse_->isChecked();
}
core::DateTime TfmInvoiceFilter::periodBegin() const {
    return scrdtPeriod_->BeginDate();
}
core::DateTime TfmInvoiceFilter::periodEnd() const {
    return scrdtPeriod_->EndDate();
}

// Runs the dialog once and returns the decision, or nullopt when it was left without OK and
// without the clear button. The list and period must be set before ShowModal, since the dialog
// displays them. An OK with no buyers and the box unticked still returns a filter, with buyers "0"
// and no period, so callers must not take that for Cancel.
std::optional<InvoiceFilter> ExecuteInvoiceFilter(framework::TBaseForm& owner,
                                                  core::TDBItemList& buyers, core::DateTime begin,
                                                  core::DateTime end) {
    std::unique_ptr<TfmInvoiceFilter> dialog(framework::TDlgBaseForm::CreateDlg<TfmInvoiceFilter>(
        &owner, owner.GetSession(), owner.GetShema(), false, 0));
    dialog->setBuyers(&buyers);
    dialog->setPeriod(begin, end, invoicekit::GetServerSysDate(*owner.GetSession()));
    const int result = dialog->ShowModal();
    const bool cleared = dialog->cleared();
    // The clear button also ends without OK, so the result alone cannot decide; both conditions
    // are needed to recognise a real Cancel.
    if (result != framework::TDlgBaseForm::kResultOk && !cleared) return std::nullopt;
    InvoiceFilter filter;
    // Clearing is checked first and overrides the list and the fields: the result is "0" with no
    // period even if buyers are still chosen and the box is still ticked.
    if (cleared) {
        filter.buyers = "0";
    } else if (buyers.IsAll()) {
        // All buyers: no buyer filter.
        buyers.Clear();
        // The list has just been emptied, so "-1" is the only trace in the result that "all" was
        // chosen; an empty list on OK keeps the default "0".
        filter.buyers = "-1";
    } else if (buyers.Count() > 0) {
        // With the ids 12 and 15 chosen, the filter carries both in one comma list.
        filter.buyers = buyers.GetIDList();
    }
    // Without a used period both ends keep their defaults, which mean "none"; passed back into the
    // next call, they make setPeriod untick the box and propose a month again.
    if (!cleared && dialog->periodUsed()) {
        filter.begin = dialog->periodBegin();
        filter.end = dialog->periodEnd();
    }
    return filter;
}

}  // namespace vatinvoice
