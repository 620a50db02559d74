#pragma once

// What the tariffs and the clients windows share of their report pages: the write-off page
// (the box that carries the write-offs out), the cancellation page (its box and which invoices
// go with the cancelled write-offs) and the making of a report data module.
#include "framework/TDecoratedMainBaseForm_1.h"

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;

namespace framework {
class SelectRadioFilter;
}

namespace servtariff {

class TdmexlBaseSmc;

class CompPages {
public:
    CompPages(framework::TBaseForm& window, QGroupBox* writeOffPage, QGroupBox* cancelPage);

    void setTexts();
    // `act`: the user may carry out and cancel; `invoices`: may delete invoices (without it the
    // cancellations delete none).
    void setRights(bool act, bool invoices);
    bool carryOut() const;
    bool cancelOut() const;
    int deleteMode() const;

private:
    void follow();

    QCheckBox* carryOut_;
    QCheckBox* cancelOut_;
    framework::SelectRadioFilter* deleteInvoices_;
    bool act_ = true, invoices_ = true;
};

// The rows a run reports on: every row the list shows in the run (the marked ones), or the
// current one; held by the window for the run.
std::unique_ptr<data::DataSet> reportSourceOf(data::DataSet* list, bool allRecords);

// Makes the report data module, gives it the report's caption and whole months of the period
// and prepares it; a failure is shown with its reason and gives no report (the run lists it as
// not made), while the months made before it stay made.
framework::ReportRef makeSmcReport(framework::TBaseForm& window,
                                   const framework::TRepCaptionItem& item, core::DateTime begin,
                                   core::DateTime end,
                                   const std::function<TdmexlBaseSmc*()>& create);

}  // namespace servtariff
