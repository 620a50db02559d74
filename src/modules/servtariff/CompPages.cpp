/*
 * Builds the controls of a write-off page and a cancel page inside a window and turns what the
 * user ticks into the settings of a TdmexlComp run. The constructor creates the widgets, then
 * setTexts() and setRights() label and gate them, and shown() loads the date, number and kept
 * naming. follow() is the one place that reconciles enabled and ticked states, so whatever changes
 * a right or a box ends there. configure() fills the run before it starts and lends it two result
 * lists, which afterWriteOff() then displays. Two free functions at the end prepare row copies and
 * reports for printing.
 */
#include "CompPages.h"

#include "ServtariffReports.h"
#include "ServtariffTexts.h"
#include "SmcDialogs.h"
#include "TdmInvoice.h"

#include "framework/DialogkitInt.h"
#include "framework/FormCommands.h"
#include "framework/MarkedList.h"
#include "framework/SelectColumns.h"
#include "framework/UiAction.h"

#include "settings/FormSettings.h"
#include "textbank/QtText.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolBar>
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

// Only the calendar date is carried over; the time of day is dropped.
QDate qDate(core::DateTime d) {
    const auto parts = d.date();
    return QDate(parts.year, parts.month, parts.day);
}

// QLineEdit cuts longer text at the limit, so a kept prefix or suffix is also shortened to 8
// characters when loaded.
QLineEdit* shortEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(8);
    return edit;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here, so
// invoiceGroup_ has to be declared before the labels and edits that take it as parent. The widgets
// belong to the pages through Qt parentage, and this object only points to them.
CompPages::CompPages(framework::TBaseForm& window, QGroupBox* writeOffPage, QGroupBox* cancelPage)
    : window_(window),
      issue_(new QCheckBox(writeOffPage)),
      invoiceGroup_(new QGroupBox(writeOffPage)),
      numberLabel_(new QLabel(invoiceGroup_)),
      number_(new QLineEdit(invoiceGroup_)),
      refresh_(framework::operationAction(window, "acRefreshInvNum",
                                          [this] { RefreshInvoiceNumber(); })),
      dateLabel_(new QLabel(invoiceGroup_)),
      date_(new QDateEdit(invoiceGroup_)),
      usePrefix_(new QCheckBox(invoiceGroup_)),
      prefix_(shortEdit(invoiceGroup_, "edPrefix")),
      useSuffix_(new QCheckBox(invoiceGroup_)),
      suffix_(shortEdit(invoiceGroup_, "edSuffix")),
      carryOut_(redBox(writeOffPage, "cbCarryOut")),
      cancelOut_(redBox(cancelPage, "cbCancelOut")) {
    issue_->setObjectName("cbIssueInvoices");
    invoiceGroup_->setObjectName("gbInvoices");
    number_->setObjectName("edNextNumber");
    number_->setReadOnly(true);
    // Nine digits reach at most 999999999, which fits a 32-bit int, so toInt() in configure()
    // cannot overflow.
    number_->setMaxLength(9);
    refresh_->setText("↻");
    date_->setObjectName("dtpInvoiceDate");
    date_->setCalendarPopup(true);
    usePrefix_->setObjectName("cbUsePrefix");
    useSuffix_->setObjectName("cbUseSuffix");
    auto* grid = new QGridLayout(invoiceGroup_);
    grid->addWidget(numberLabel_, 0, 0);
    grid->addWidget(number_, 0, 1);
    grid->addWidget(framework::actionBar(invoiceGroup_, "tbRefreshInvNum", {refresh_}), 0, 2);
    grid->addWidget(dateLabel_, 1, 0);
    grid->addWidget(date_, 1, 1);
    grid->addWidget(usePrefix_, 2, 0);
    grid->addWidget(prefix_, 2, 1);
    grid->addWidget(useSuffix_, 3, 0);
    grid->addWidget(suffix_, 3, 1);
    auto* writeOff = new QVBoxLayout(writeOffPage);
    writeOff->addWidget(carryOut_);
    writeOff->addWidget(issue_);
    writeOff->addWidget(invoiceGroup_);
    writeOff->addStretch(1);
    // The page is the context object, so these connections end with the page and not with this
    // object; since the lambda captures this, the object must outlive any toggling of the boxes.
    for (QCheckBox* box : {issue_, usePrefix_, useSuffix_})
        QObject::connect(box, &QCheckBox::toggled, writeOffPage, [this] { follow(); });
    deleteInvoices_ = framework::radioGroup(
        window, cancelPage, "rgDeleteInvoices", texts::rstrDeleteInvoices,
        {&texts::rstrDeleteAll, &texts::rstrDeleteUnpaid, &texts::rstrDeleteNone}, 1, [] {});
    auto* cancel = new QVBoxLayout(cancelPage);
    cancel->addWidget(cancelOut_);
    cancel->addWidget(deleteInvoices_);
    cancel->addStretch(1);
    QObject::connect(cancelOut_, &QCheckBox::toggled, cancelPage, [this] { follow(); });
    // Sets the initial states; it must come last because follow() also uses deleteInvoices_,
    // created just above.
    follow();
}

// The constructor leaves the captions blank apart from the refresh sign, so this has to run before
// the pages are readable, and it can be repeated to renew the texts.
void CompPages::setTexts() {
    carryOut_->setText(qs(texts::rstrCarryOut));
    issue_->setText(qs(texts::rstrIssueInvoices));
    numberLabel_->setText(qs(texts::rstrNextNumber));
    refresh_->setToolTip(qs(texts::rstrRefreshInvNum));
    dateLabel_->setText(qs(texts::rstrInvoiceDate));
    usePrefix_->setText(qs(texts::rstrUsePrefix));
    useSuffix_->setText(qs(texts::rstrUseSuffix));
    cancelOut_->setText(qs(texts::rstrCancelOut));
    deleteInvoices_->setTexts();
}

// Taking a right away also clears the boxes that depend on it. Giving it back only enables them
// again: setRights(false, false) followed by setRights(true, true) leaves them unticked.
void CompPages::setRights(bool act, bool invoices) {
    act_ = act;
    invoices_ = invoices;
    follow();
}

// Unticking a connected box here emits toggled and re-enters this method. The nesting ends by
// itself, because setChecked() emits nothing when the state does not change.
void CompPages::follow() {
    carryOut_->setEnabled(act_);
    cancelOut_->setEnabled(act_);
    if (!act_) {
        carryOut_->setChecked(false);
        cancelOut_->setChecked(false);
    }
    issue_->setEnabled(invoices_);
    if (!invoices_) issue_->setChecked(false);
    const bool issuing = issue_->isChecked();
    invoiceGroup_->setEnabled(issuing);
    // Both conditions are needed: with the prefix box ticked but invoices not being issued, the
    // edit stays disabled and keeps its text.
    prefix_->setEnabled(issuing && usePrefix_->isChecked());
    suffix_->setEnabled(issuing && useSuffix_->isChecked());
    const bool choose = invoices_ && cancelOut_->isChecked();
    deleteInvoices_->setEnabled(choose);
    // Counting from zero in the list given to radioGroup, 2 is rstrDeleteNone, the same value
    // deleteMode() returns without the invoice right.
    if (!invoices_) deleteInvoices_->check(2);
}

bool CompPages::carryOut() const {
    return carryOut_->isChecked();
}

bool CompPages::cancelOut() const {
    return cancelOut_->isChecked();
}

// Without the invoice right the answer is 2 whatever the radio group holds. With it, the chosen
// entry is returned even while cancelOut_ is unticked.
int CompPages::deleteMode() const {
    return invoices_ ? deleteInvoices_->chosen() : 2;
}

// The invoice date starts from the server's date rather than the workstation clock. The naming is
// read under the same schema, form and keys that keepNaming() writes, with false and empty text as
// defaults.
void CompPages::shown(const settings::FormSettings& kept) {
    date_->setDate(qDate(invoicekit::GetServerSysDate(*window_.GetSession())));
    RefreshInvoiceNumber();
    const std::string schema = window_.GetShemaQuietly();
    const std::string form = window_.objectName().toStdString();
    auto flag = [&](const char* name) {
        return kept.GetSetting(schema, form, name, "", settings::SettingKind::Boolean, false)
            .toBool();
    };
    auto text = [&](const char* name) {
        return qs(
            kept.GetSetting(schema, form, name, "", settings::SettingKind::Text, "").toString());
    };
    usePrefix_->setChecked(flag("RepUsePrefix"));
    prefix_->setText(text("RepPrefix"));
    useSuffix_->setChecked(flag("RepUseSuffix"));
    suffix_->setText(text("RepSuffix"));
    // The boxes call follow() only when their state changes, so this call covers kept values equal
    // to the current ones.
    follow();
}

// The texts are stored even when their boxes are unticked, so a prefix switched off today is still
// there when it is switched on again.
void CompPages::keepNaming(settings::FormSettings& kept) {
    const std::string schema = window_.GetShemaQuietly();
    const std::string form = window_.objectName().toStdString();
    kept.SetSetting(schema, form, "RepUsePrefix", "", usePrefix_->isChecked());
    kept.SetSetting(schema, form, "RepPrefix", "", prefix_->text().toStdString());
    kept.SetSetting(schema, form, "RepUseSuffix", "", useSuffix_->isChecked());
    kept.SetSetting(schema, form, "RepSuffix", "", suffix_->text().toStdString());
}

bool CompPages::issueInvoices() const {
    return issue_->isChecked();
}

void CompPages::RefreshInvoiceNumber() {
    number_->setText(QString::number(
        TdmInvoice::GetNextInvoiceNumber(*window_.GetSession(), window_.GetShema())));
}

// A cancel run gets only act and deleteMode; the invoice fields and the result lists are left
// untouched.
void CompPages::configure(TdmexlComp& run, bool writeOff) {
    run.act = writeOff ? carryOut() : cancelOut();
    run.deleteMode = deleteMode();
    if (!writeOff) return;
    // The number on screen may be old by now, so it is fetched again just before nextNumber is
    // read from the field.
    RefreshInvoiceNumber();
    created_.clear();
    failed_.clear();
    run.issueInvoices = issueInvoices();
    run.nextNumber = number_->text().toInt();
    const QDate d = date_->date();
    run.invoiceDate = core::DateTime::fromDate(d.year(), d.month(), d.day());
    // An unticked box gives an empty string, although the edit may still hold text.
    run.prefix = usePrefix_->isChecked() ? prefix_->text().toStdString() : std::string();
    run.suffix = useSuffix_->isChecked() ? suffix_->text().toStdString() : std::string();
    // The run receives pointers to this object's own lists, so this object must outlive the run.
    // They were cleared above, otherwise the results of an earlier write-off would be shown again.
    run.created = &created_;
    run.failed = &failed_;
}

// Meant to follow a run set up by configure() with writeOff true. The number is renewed even when
// there is nothing to list, and the window with results opens only if at least one list has
// entries.
void CompPages::afterWriteOff() {
    RefreshInvoiceNumber();
    const std::vector<std::string> lines = resultLines();
    if (lines.empty()) return;
    QStringList list;
    for (const std::string& line : lines) list << textbank::qs(line);
    framework::ShowFileList1(&list, "Результаты формирования счетов-фактур");
}

// A list with entries gives its header, a blank line, the entries and a closing blank line; an
// empty one gives nothing. Two created invoices and no failures make five lines.
std::vector<std::string> CompPages::resultLines() const {
    std::vector<std::string> lines;
    auto add = [&](const char* header, const std::vector<std::string>& items) {
        if (items.empty()) return;
        lines.insert(lines.end(), {header, ""});
        lines.insert(lines.end(), items.begin(), items.end());
        lines.emplace_back();
    };
    add("Сформированные счета-фактуры:", created_);
    add("Не удалось сформировать счета-фактуры:", failed_);
    return lines;
}

// Returns null for a missing or closed list. Otherwise the caller owns a separate copy, holding
// all rows or just the current one, positioned on its first row.
std::unique_ptr<data::DataSet> reportSourceOf(data::DataSet* list, bool allRecords) {
    if (!list || !list->active()) return nullptr;
    auto rows = framework::copyRows(
        *list, allRecords ? framework::RowChoice::All : framework::RowChoice::Current);
    rows->first();
    return rows;
}

// An empty reference means either that create() returned null, which is silent, or that a step
// threw, in which case the user has already seen the message. Exceptions not derived from
// std::exception pass through to the caller.
framework::ReportRef makeSmcReport(framework::TBaseForm& window,
                                   const framework::TRepCaptionItem& item, core::DateTime begin,
                                   core::DateTime end,
                                   const std::function<TdmexlBaseSmc*()>& create) {
    TdmexlBaseSmc* dm = nullptr;
    try {
        dm = create();
        if (!dm) return {};
        framework::ReportRef report(dm->reportInterface());
        // The report gets the period returned by wholeMonths, not the raw begin and end, and has
        // its title and period before PrepareReport() runs.
        const auto [first, last] = wholeMonths(begin, end);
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
