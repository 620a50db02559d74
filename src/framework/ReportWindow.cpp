/*
 * Runs a report window with an optional list page for marking records and a parameter page per
 * report. The constructor picks the list or a one-row substitute, and page_ stays null in the
 * second case, which the later steps test. Saved ticks are restored before the list opens and
 * remembered when the form settings are saved. The chosen report decides whether the period panel
 * shows.
 */
#include "framework/ReportWindow.h"

#include "settings/FormSettings.h"
#include "textbank/QtText.h"

#include "framework/QueryDataSet.h"

#include "db/Query.h"

#include "textbank/ComLanguages.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

namespace framework {

ReportWindow::ReportWindow(const FormArgs& args, QSize designedSize, ListSpec spec)
    : TOC_DecorBaseForm(args) {
    resize(designedSize);
    // An empty `from` means the window has no list of its own.
    if (!spec.from.empty()) {
        page_ = std::make_unique<ListPage>(*this, *OraQuery1(), std::move(spec));
        pageColumn_ = new QVBoxLayout;
        // The window counts the records under its filter panel.
        page_->layInto(pageColumn_, false);
        listLayout()->addLayout(pageColumn_, 1);
    } else {
        // Nothing to mark: the list page stays out of sight, and the window's list is one row
        // marked by itself, so that a run is never refused for want of marks.
        OraQuery1()->query().setSql("SELECT '+' AS RCHECK, '' AS NAME FROM &SHEMA.DUAL");
        MainPageControl()->setTabVisible(0, false);
        MainPageControl()->setCurrentIndex(1);
    }
    const ServiceDefinition* service = module() ? module()->service(serviceGuid()) : nullptr;
    const int reports = service ? int(service->reports.size()) : 1;
    // Starts at 1, so a single report adds no page; three reports add TabSheet4 and TabSheet5.
    // Without a service definition the count is taken as 1.
    for (int page = 1; page < reports; ++page)
        AddParamPage(QStringLiteral("TabSheet%1").arg(page + 3));
    QObject::connect(RepItemBox(), &QListWidget::currentRowChanged, this,
                     [this](int entry) { showPeriodOf(entry); });
}

ReportWindow::~ReportWindow() {
    // Called while page_ still exists and virtual calls still reach this class's overrides; from
    // the base destructor they would not.
    SaveSettingsBeforeDestruction();
}

void ReportWindow::SaveFormSettings() {
    TOC_DecorBaseForm::SaveFormSettings();
    if (page_) page_->rememberTicks(formSettings(), GetShemaQuietly());
}

// Moves the list page into the first tab of a new tab widget on the first call and returns that
// same widget afterwards. The column exists only in a window with a list page.
QTabWidget* ReportWindow::listTabs() {
    if (listTabs_) return listTabs_;
    // A layout that still has a parent cannot be set on another widget, so it is taken out of the
    // list layout first.
    listLayout()->removeItem(pageColumn_);
    auto* first = new QWidget;
    first->setLayout(pageColumn_);
    listTabs_ = new QTabWidget(TabSheet1());
    listTabs_->addTab(first, QString());
    listLayout()->insertWidget(0, listTabs_, 1);
    return listTabs_;
}

void ReportWindow::FillFuncAccessList() {
    if (page_) addRightsOf(*page_);
}

void ReportWindow::FormCreate() {
    TOC_DecorBaseForm::FormCreate();
    for (int page = 0; page < ParamPageControl()->count(); ++page) {
        QGroupBox* box = GetItemBox(page);
        // Only a box still without a layout gets the "no parameters" label, so boxes already
        // filled keep their controls.
        if (!box->layout()) (new QVBoxLayout(box))->addWidget(NoParamsLabel(box));
    }
    FillReportList(ownReports(), GetSessionQuietly() != nullptr);
}

void ReportWindow::AfterCreateForm() {
    TOC_DecorBaseForm::AfterCreateForm();
    if (page_) {
        // The ticks go in before the page opens, so they are in place when its rows are loaded.
        page_->restoreTicks(formSettings(), GetShemaQuietly());
        page_->open();
    }
}

void ReportWindow::FormShow() {
    SetCurrentDataSet(OraQuery1());
    TOC_DecorBaseForm::FormShow();
    if (!page_) MainPageControl()->setCurrentWidget(TabSheet2());
    // The row signal fires only on a change, so the panel is set here for the report already
    // selected.
    showPeriodOf(RepItemBox()->currentRow());
}

void ReportWindow::showPeriodOf(int entry) {
    const TReportObject* report = ReportObject(entry);
    const ServiceDefinition* service = module() ? module()->service(serviceGuid()) : nullptr;
    // Stays false when no report is selected, the service is unknown or no GUID matches, which
    // hides the panel.
    bool period = false;
    if (report && service)
        for (const ServiceReport& r : service->reports)
            if (sameGuid(r.guid.c_str(), report->Guid.c_str())) period = r.period;
    Panel5()->setVisible(period);
}

void ReportWindow::SetTexts() {
    TOC_DecorBaseForm::SetTexts();
    if (!page_) return;
    page_->applyTexts();
    // The hint is read from the page's own spec, because the constructor moved its argument there.
    if (const textbank::NamedText* hint = page_->list().spec().hint)
        MainPageControl()->setTabText(0, textbank::qs(*hint));
}

}  // namespace framework
