#include "CompPages.h"

#include "ServtariffReports.h"
#include "ServtariffTexts.h"

#include "framework/FormCommands.h"
#include "framework/MarkedList.h"
#include "framework/SelectColumns.h"
#include "framework/UiAction.h"

#include "textbank/QtText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace servtariff {

using textbank::qs;

namespace {

QCheckBox* redBox(QGroupBox* page, const char* name) {
    auto* box = new QCheckBox(page);
    box->setObjectName(name);
    box->setStyleSheet("color: red; font-weight: bold");
    return box;
}

}  // namespace

CompPages::CompPages(framework::TBaseForm& window, QGroupBox* writeOffPage, QGroupBox* cancelPage)
    : carryOut_(redBox(writeOffPage, "cbCarryOut")), cancelOut_(redBox(cancelPage, "cbCancelOut")) {
    auto* writeOff = new QVBoxLayout(writeOffPage);
    writeOff->addWidget(carryOut_);
    writeOff->addStretch(1);
    deleteInvoices_ = framework::radioGroup(
        window, cancelPage, "rgDeleteInvoices", texts::rstrDeleteInvoices,
        {&texts::rstrDeleteAll, &texts::rstrDeleteUnpaid, &texts::rstrDeleteNone}, 1, [] {});
    auto* cancel = new QVBoxLayout(cancelPage);
    cancel->addWidget(cancelOut_);
    cancel->addWidget(deleteInvoices_);
    cancel->addStretch(1);
    QObject::connect(cancelOut_, &QCheckBox::toggled, cancelPage, [this] { follow(); });
    follow();
}

void CompPages::setTexts() {
    carryOut_->setText(qs(texts::rstrCarryOut));
    cancelOut_->setText(qs(texts::rstrCancelOut));
    deleteInvoices_->setTexts();
}

void CompPages::setRights(bool act, bool invoices) {
    act_ = act;
    invoices_ = invoices;
    follow();
}

void CompPages::follow() {
    carryOut_->setEnabled(act_);
    cancelOut_->setEnabled(act_);
    if (!act_) {
        carryOut_->setChecked(false);
        cancelOut_->setChecked(false);
    }
    const bool choose = invoices_ && cancelOut_->isChecked();
    deleteInvoices_->setEnabled(choose);
    if (!invoices_) deleteInvoices_->check(2);
}

bool CompPages::carryOut() const {
    return carryOut_->isChecked();
}

bool CompPages::cancelOut() const {
    return cancelOut_->isChecked();
}

int CompPages::deleteMode() const {
    return invoices_ ? deleteInvoices_->chosen() : 2;
}

std::unique_ptr<data::DataSet> reportSourceOf(data::DataSet* list, bool allRecords) {
    if (!list || !list->active()) return nullptr;
    auto rows = framework::copyRows(
        *list, allRecords ? framework::RowChoice::All : framework::RowChoice::Current);
    rows->first();
    return rows;
}

framework::ReportRef makeSmcReport(framework::TBaseForm& window,
                                   const framework::TRepCaptionItem& item, core::DateTime begin,
                                   core::DateTime end,
                                   const std::function<TdmexlBaseSmc*()>& create) {
    TdmexlBaseSmc* dm = nullptr;
    try {
        dm = create();
        if (!dm) return {};
        framework::ReportRef report(dm->reportInterface());
        const core::DateTime first = core::DateTime::fromDate(begin.year(), begin.month(), 1);
        const core::DateTime last =
            core::DateTime::fromDate(end.year(), end.month(), 1).addMonths(1).addDays(-1);
        report->SetTitle(item.Caption);
        report->SetPeriod(first, last);
        report->PrepareReport();
        return report;
    } catch (const std::exception& e) {
        window.ShowMsgKind(framework::userMessageOf(e), core::MessageKind::Error);
        return {};
    }
}

}  // namespace servtariff
