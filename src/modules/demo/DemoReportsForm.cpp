/*
 * Shows the client list with marks and turns a chosen report into a prepared one. The constructor
 * puts a title edit on the pages that have one, and FormCreate fills those edits with the reports'
 * translated names. For a run, GetReportSource hands over either the whole list or a one-row copy
 * of the current client; FormReport then builds the data module that matches the report's GUID
 * over FReportSource and gives it the title and period. The title edits are found by report index,
 * so the page order and the module's report list must agree.
 */
#include "DemoReportsForm.h"
#include "DemoIds.h"
#include "DemoTexts.h"
#include "textbank/QtText.h"

#include "reports/DemoReports.h"

#include "framework/ModuleContext.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"

#include "textbank/ComLanguages.h"

#include "data/Field.h"
#include "data/MemTable.h"

#include "core/Error.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace demo {

namespace {

// The reports of the window by their GUIDs; each is a report data module of the marked clients.
reportengine::TEXLBaseJXComReportDM* makeReport(const std::string& guid, db::Session* session,
                                                const std::string& schema, data::DataSet* clients) {
    using framework::TQMVBaseDM;
    // GUIDs are compared through sameGuid, not as plain strings. Each branch passes the same
    // session, schema and client set and differs only in the data module's class.
    if (framework::sameGuid(guid.c_str(), kClientCardsReportGuid))
        return TQMVBaseDM::Create<demoreports::TDemoCardsDM>(nullptr, session, schema, clients);
    if (framework::sameGuid(guid.c_str(), kTransactionsReportGuid))
        return TQMVBaseDM::Create<demoreports::TDemoTransactionsDM>(nullptr, session, schema,
                                                                    clients);
    if (framework::sameGuid(guid.c_str(), kTurnoverReportGuid))
        return TQMVBaseDM::Create<demoreports::TDemoTurnoverDM>(nullptr, session, schema, clients);
    // The names differ here: the GUID constant speaks of service turnover, while the class is
    // TDemoCaptionsDM, the totals with column captions.
    if (framework::sameGuid(guid.c_str(), kServiceTurnoverReportGuid))
        return TQMVBaseDM::Create<demoreports::TDemoCaptionsDM>(nullptr, session, schema, clients);
    // Null tells FormReport that the GUID is not one of the four, and it then leaves the report to
    // the base class.
    return nullptr;
}

}  // namespace

DemoReportsForm::DemoReportsForm(const framework::FormArgs& args)
    : ReportWindow(args, {980, 620},
                   {.from = "&SHEMA.V_CLIENTS V",
                    .columns = {{"NAME", &texts::rstrDemoColName},
                                {"INN", &texts::rstrDemoColInn},
                                {"PHONE", &texts::rstrDemoColPhone}},
                    .hidden = {"ID", "WHO", "E_MAIL", "NAME_FOR_REPORT", "ADRESS", "DOGOVOR"},
                    .orderBy = "NAME",
                    .marked = true,
                    .hint = &texts::rstrDemoClients}) {
    // GetReportSource later sets the mark field in a copy of a row from this list, so the list
    // must keep that field.
    setObjectName("DemoReportsForm");
    // The cards report has no parameters; the others take the title their workbook carries.
    const int reports = 4;
    // Every slot starts null and slot 0 stays so; code that reads titles_ has to test for it.
    titles_.assign(reports, nullptr);
    // The page number is also the slot in titles_ and the suffix of the object name: page 2 gives
    // titles_[2] and TitleEdit2.
    for (int page = 1; page < reports; ++page) {
        QGroupBox* box = reportPage(page);
        // The box owns the layout, label and edit, so titles_ holds plain pointers and deletes
        // nothing.
        auto* layout = new QVBoxLayout(box);
        auto* label = new QLabel(textbank::qs(texts::rstrDemoReportTitle), box);
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QStringLiteral("TitleEdit%1").arg(page));
        label->setBuddy(edit);
        layout->addWidget(label);
        layout->addWidget(edit);
        layout->addStretch(1);
        titles_[std::size_t(page)] = edit;
    }
}

// Defined here, where MemTable is a complete type, because the header only declares it and the
// unique_ptr member needs the full type to delete it.
DemoReportsForm::~DemoReportsForm() = default;

// The default titles are set after the base class has done its own creation step.
void DemoReportsForm::FormCreate() {
    ReportWindow::FormCreate();
    // The loop position is not used as the slot: a report at position 0 with Index 2 fills
    // titles_[2]. A null report or a page without an edit is skipped, and at() throws for an index
    // above 3.
    for (int i = 0; i < ReportCount(); ++i) {
        const framework::TReportObject* report = ReportObject(i);
        QLineEdit* edit = report ? titles_.at(std::size_t(report->Index)) : nullptr;
        if (edit) edit->setText(QString::fromStdString(report->TranslatedName));
    }
}

// The set passed in must not be the table an earlier call returned, since that table is destroyed
// before the fields are read.
data::DataSet* DemoReportsForm::GetReportSource(data::DataSet* dataSet, bool allRecords) {
    if (allRecords || !dataSet) return dataSet;
    // One record: the current client alone, marked, in a table of the window's own.
    currentRow_ = std::make_unique<data::MemTable>();
    currentRow_->setName(dataSet->name());
    // The fields are defined before the table is opened, in the source's order, so the values
    // gathered below line up with them by position.
    for (int i = 0; i < dataSet->fieldCount(); ++i)
        currentRow_->addFieldDef(dataSet->field(i).def());
    currentRow_->open();
    std::vector<core::Variant> values;
    for (int i = 0; i < dataSet->fieldCount(); ++i) values.push_back(dataSet->field(i).value());
    currentRow_->appendRecord(values);
    // The mark is forced on, so the current client is reported even if the user has not ticked it.
    framework::SetCheckFldValue(&currentRow_->fieldByName(framework::kRCheckField), true);
    currentRow_->first();
    // The form keeps ownership. The pointer holds until the next one-record request replaces the
    // table or the form goes away.
    return currentRow_.get();
}

// Takes the data module by the item's GUID and the title by its page index, so both must describe
// the same report.
framework::ReportRef DemoReportsForm::FormReport(const framework::TRepCaptionItem& item) {
    reportengine::TEXLBaseJXComReportDM* dm =
        makeReport(item.RGuid, GetSession(), GetShema(), FReportSource);
    if (!dm) return ReportWindow::FormReport(item);
    framework::ReportRef report(dm->reportInterface());
    const QLineEdit* title = titles_.at(std::size_t(item.PageIndex));
    // A title of spaces alone counts as empty and gives way to the item's caption. Otherwise the
    // text goes in as typed, with any outer spaces kept.
    report->SetTitle(title && !title->text().trimmed().isEmpty() ? title->text().toStdString()
                                                                 : item.Caption);
    // Title and period are set before PrepareReport. The period is passed to every report made
    // here, the cards report included, though that one is not listed with a period.
    report->SetPeriod(GetDateBegin(), GetDateEnd());
    report->PrepareReport();
    return report;
}

}  // namespace demo
