#pragma once

#include "framework/ListPage.h"
#include "framework/TOC_DecorBaseForm.h"

#include <QSize>

class QTabWidget;
class QVBoxLayout;

#include <memory>

namespace framework {

// The report window of a module written with the kit: the list page (ListSpec: buttons,
// filters, marks) on the first page, the service's reports by the user's rights on the report
// page, one parameter page per report in the order of the service's table (a page the module
// leaves empty says the report has no parameters), and the period only while the chosen report
// covers one (ServiceReport::period). A report the service declares with its code is run by the
// window in every mode of the report settings; no FormReport is needed for it. A spec without
// `from` makes a window of reports that read no list: it opens on the report page, shows no list
// page, and its runs need no marked rows (page(), list() and grid() are then not to be called).
//
//   class OutletReports : public framework::ReportWindow {
//   public:
//       explicit OutletReports(const framework::FormArgs& a)
//           : ReportWindow(a, {900, 560}, {.from = "&SHEMA.V_POS V", .columns = {...},
//                                          .marked = true, .markingButtons = true}) {}
//   };
class FRAMEWORK_EXPORT ReportWindow : public TOC_DecorBaseForm {
public:
    ~ReportWindow() override;

    bool hasList() const { return page_ != nullptr; }
    ListPage& page() const { return *page_; }
    MarkedList& list() const { return page_->list(); }
    QTableView* grid() const { return page_->list().grid(); }

protected:
    ReportWindow(const FormArgs& args, QSize designedSize, ListSpec spec);

    // The parameter page of the report at `index` of the service's report table, where the
    // module puts the report's controls.
    QGroupBox* reportPage(int index) const { return GetItemBox(index); }
    // Puts the list page into the first tab of a tab set on the first page and returns the set,
    // for a window with more lists beside it, each on a tab the module adds (and captions in its
    // SetTexts). The same set on every call.
    QTabWidget* listTabs();

    void FillFuncAccessList() override;
    void FormCreate() override;
    void AfterCreateForm() override;
    void FormShow() override;
    void SetTexts() override;
    void SaveFormSettings() override;

private:
    void showPeriodOf(int entry);

    std::unique_ptr<ListPage> page_;
    QVBoxLayout* pageColumn_ = nullptr;
    QTabWidget* listTabs_ = nullptr;
};

}  // namespace framework
