/*
 * Shows the clients of the service tariffs with filters by work state, status and firm type, and
 * builds the reports for the marked rows. The constructor describes the query, columns and filters
 * to ReportWindow, while CompPages handles the settings of the write-off and cancellation pages.
 * For a report, GetReportSource fixes the rows, FormReport picks the data module by page index and
 * CompPages puts its settings into it. After a write-off run, good or failed, CompPages is told so
 * that its page can catch up.
 */
#include "ServtariffWindows.h"

#include "CompPages.h"
#include "ServtariffReports.h"
#include "ServtariffRules.h"
#include "ServtariffTexts.h"

#include "framework/ModuleContext.h"
#include "framework/TQMVBaseDM.h"
#include "widgets/TScrollDateTime.h"

#include "textbank/PickerResources.h"

#include <QAbstractButton>
#include <QGroupBox>

#include <array>

namespace servtariff {

namespace {

// "Тип фирмы" only carries the ticks: its part of the filter is the window's (firmTypePart),
// since it depends on the kind of clients shown.
framework::ListFilter firmTypes() {
    // No data set and empty conditions are given, because the condition comes from firmTypePart.
    framework::ListFilter f = framework::firmTypeFilter(nullptr, 0, {"", "", ""});
    f.itemName = "cbClientType";
    f.noneMeansAll = true;
    return f;
}

// For private persons the box is hidden and no type part applies; for firms and for all
// clients the ticked types pass (none ticked, no firm), and for all the private persons
// (type 3) too.
std::vector<std::string> firmTypePart(QWidget& window, const framework::ListPage& page) {
    const int kind = page.chosen("rgStatus");
    if (auto* box = window.findChild<QGroupBox*>("gbFirmType")) box->setVisible(kind != 1);
    // An empty list adds no condition, so hidden ticks cannot narrow the list of private persons.
    if (kind == 1) return {};
    std::array<bool, 3> ticked{};
    for (std::size_t type = 0; type < ticked.size(); ++type) {
        // The boxes are found by the filter's itemName plus the type number, cbClientType0 to
        // cbClientType2. A box that is not found counts as unticked.
        auto* item = window.findChild<QAbstractButton*>("cbClientType" + QString::number(type));
        ticked[type] = item && item->isChecked();
    }
    // The part is asked for as if no filter stood before it, so it comes without a leading " AND
    // ". Ticks 0 and 1 with all clients give types 0, 1 and 3.
    return {buildFirmTypeFilter(ticked, kind == 2, true)};
}

}  // namespace

TfmClient::TfmClient(const framework::FormArgs& args)
    : ReportWindow(args, {900, 560},
                   {.from = "&SHEMA.V_ZOLV_SMC_CLIENT V",
                    .columns = {{"CLIENT_CAPTION", &texts::rstrColCaption},
                                {"DOGOVOR", &textbank::rstrColContract}},
                    .hidden = {"CLIENT_ID", "CLIENT_STATUS", "CLIENT_NAME",
                               "CLIENT_NAME_FOR_REPORT", "IN_WORK", "CLIENTTYPE"},
                    .orderBy = "CLIENT_ID, CLIENT_STATUS",
                    .marked = true,
                    .hint = &texts::rstrClients,
                    .markingButtons = true,
                    .filters = {{.name = "rgWork",
                                 .caption = &texts::rstrClientState,
                                 .choices = {{&texts::rstrInWork, "V.IN_WORK = 1"},
                                             {&texts::rstrNotInWork, "V.IN_WORK = 0"},
                                             {&texts::rstrAll}}},
                                {.name = "rgStatus",
                                 .caption = &texts::rstrClientsBox,
                                 .choices = {{&texts::rstrFirms, "V.CLIENT_STATUS = 1"},
                                             {&texts::rstrPersons, "V.CLIENT_STATUS = 0"},
                                             {&texts::rstrAll}},
                                 .chosen = 2},
                                firmTypes()}}) {
    setObjectName("TfmClient");
    // Evaluated through the window on each call, so the condition follows the ticks and the status
    // choice of that moment.
    page().windowConditions = [this](auto&) { return firmTypePart(*this, page()); };
    compPages_ = std::make_unique<CompPages>(*this, reportPage(0), reportPage(1));
}

TfmClient::~TfmClient() {
    // Done in this destructor, while compPages_ still exists and the overrides of this class still
    // apply; in the base class's destructor neither would hold.
    SaveSettingsBeforeDestruction();
}

void TfmClient::FillFuncAccessList() {
    // The order of the two calls matters: the first right is for carrying out runs, the second for
    // invoices. Each passes both flags on, since setRights takes the pair.
    AddAccessProc([this](bool on) {
        act_ = on;
        compPages_->setRights(act_, invoices_);
    });
    AddAccessProc([this](bool on) {
        invoices_ = on;
        compPages_->setRights(act_, invoices_);
    });
}

void TfmClient::AfterCreateForm() {
    ReportWindow::AfterCreateForm();
    compPages_->shown(formSettings());
    // Write-offs run over whole months: the period is chosen as months.
    ScrollDateTime()->setFormat("MMMM yyyy");
}

void TfmClient::SaveFormSettings() {
    ReportWindow::SaveFormSettings();
    compPages_->keepNaming(formSettings());
}

void TfmClient::SetTexts() {
    ReportWindow::SetTexts();
    compPages_->setTexts();
}

data::DataSet* TfmClient::GetReportSource(data::DataSet* dataSet, bool allRecords) {
    // The window owns the source and hands out a bare pointer, which stays valid until the next
    // call replaces it.
    reportSource_ = reportSourceOf(dataSet, allRecords);
    return reportSource_.get();
}

bool TfmClient::ProceedReport(framework::TRepCaptionItem& item, framework::IEXLReportDM* report,
                              int index, int count) {
    const bool done = ReportWindow::ProceedReport(item, report, index, count);
    // Runs whatever the result was, and only for page 0, the write-offs.
    if (item.PageIndex == 0) compPages_->afterWriteOff();
    return done;
}

framework::ReportRef TfmClient::FormReport(const framework::TRepCaptionItem& item) {
    const std::string folder = module() ? module()->folder() : std::string();
    framework::ReportRef report =
        makeSmcReport(*this, item, GetDateBegin(), GetDateEnd(), [&]() -> TdmexlBaseSmc* {
            // Page 2 takes no settings from CompPages; pages 0 and 1 share TdmexlComp, where page
            // 1 sets its cancel flag. A higher index gives no data module.
            if (item.PageIndex == 2)
                return framework::TQMVBaseDM::Create<TdmexlErrorComp>(
                    nullptr, GetSession(), GetShema(), FReportSource, folder);
            if (item.PageIndex > 2) return nullptr;
            auto* dm = framework::TQMVBaseDM::Create<TdmexlComp>(
                nullptr, GetSession(), GetShema(), FReportSource, folder, ItemKind::Client,
                item.PageIndex == 1);
            compPages_->configure(*dm, item.PageIndex == 0);
            return dm;
        });
    // A failed write-off run still shows the number and the invoices of its months made.
    if (!report && item.PageIndex == 0) compPages_->afterWriteOff();
    return report;
}

}  // namespace servtariff
