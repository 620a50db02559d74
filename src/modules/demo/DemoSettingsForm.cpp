/*
 * Lays out a report run's settings around a list of clients with marks. The constructor builds the
 * fields on the left, the edit panels on the right and the report settings beneath, and connects
 * the buttons. Field labels are created blank and remembered with their texts; SetTexts writes
 * them, so the constructor must have filled the caption list first. The panels' clicks read the
 * client list: one collects the marked names, the other takes the current row.
 */
#include "DemoSettingsForm.h"
#include "textbank/QtText.h"

#include "DemoTexts.h"

#include "framework/QueryDataSet.h"

#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TNumberEdit.h"
#include "widgets/TQMVEdit.h"
#include "widgets/TRButtonEdit.h"
#include "widgets/TRNumericEdit.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/ComResources.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include "core/DateTime.h"
#include "core/MessageService.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QVBoxLayout>

namespace demo {

namespace {

using textbank::qs;

}  // namespace

// The grid shows three captioned columns ordered by name. Row marks are on because fillClients
// works from them.
DemoSettingsForm::DemoSettingsForm(const framework::FormArgs& args)
    : ListWindow(args, QSize(1000, 800),
                 {.from = "&SHEMA.V_CLIENTS V",
                  .columns = {{"ID", &texts::rstrDemoColId},
                              {"NAME", &texts::rstrDemoColName},
                              {"INN", &texts::rstrDemoColInn}},
                  .orderBy = "NAME",
                  .marked = true,
                  .hint = &texts::rstrDemoClients}) {
    setObjectName("DemoSettingsForm");
    addMarkingButtons();
    // The number edits read and write the separators of the list's own formats.
    const core::FormatSettings& formats = OraQuery1()->formatSettings();

    // The row is added to the client layout before the report settings panel, which places it
    // above. Its two halves both get stretch 1 and so share the width equally.
    auto* row = new QHBoxLayout;
    clientLayout()->addLayout(row);
    auto* fields = new QFormLayout;
    // Makes the label, ties it to its field and notes the text for SetTexts. The address of the
    // text is kept, so pass a constant that outlives the form, never a temporary.
    auto captioned = [&](const textbank::NamedText& text, QWidget* field) {
        auto* label = new QLabel(this);
        label->setBuddy(field);
        captions_.push_back({label, &text});
        fields->addRow(label, field);
    };

    period_ = new widgets::TScrollDateTime(this);
    period_->setObjectName("PeriodSelector");
    // The selector starts on a month period, so the form opens with a usable range.
    period_->choosePeriod(widgets::TPeriod::prMonth);
    captioned(textbank::rstrPeriod, period_);

    documentDate_ = new widgets::TDateTimeSelector(this);
    documentDate_->setObjectName("DocumentDate");
    // Starts as today's date, read once when the form is built.
    documentDate_->setDate(core::DateTime::today());
    captioned(textbank::rstrDocumentDate, documentDate_);

    amount_ = new widgets::TNumberEdit(this);
    amount_->setObjectName("AmountEdit");
    amount_->setFormatSettings(formats);
    // Accepts 0 to 1,000,000,000 with two decimals.
    amount_->setMinValue(0);
    amount_->setMaxValue(1e9);
    amount_->setDecimalPlaces(2);
    // An amount that does not fit is refused with the range, never changed without a word.
    amount_->setCheckOnEndedInput(true);
    captioned(textbank::rstrAmount, amount_);

    overdraft_ = new widgets::TQMVEdit(this);
    overdraft_->setObjectName("OverdraftEdit");
    overdraft_->setFormatSettings(formats);
    // The overdraft is edited as currency and, unlike the amount above, is given no range here.
    overdraft_->setEditMode(widgets::TEditMode::teCurrency);
    captioned(texts::rstrDemoColOverdraft, overdraft_);

    copies_ = new widgets::TRNumericEdit(this);
    copies_->setObjectName("CopiesEdit");
    copies_->setFormatSettings(formats);
    // Whole numbers from 1 to 99. The limits are set before the starting value of 1, which lies
    // inside them.
    copies_->setIntegersOnly(true);
    copies_->setMin(1);
    copies_->setMax(99);
    copies_->setValue(1);
    captioned(textbank::rstrInCopies, copies_);

    printer_ = new widgets::TRButtonEdit(this);
    printer_->setObjectName("PrinterEdit");
    // The glyph comes from the current Qt style, so no picture has to be supplied.
    printer_->setButtonGlyph(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    captioned(textbank::rstrPrinter, printer_);
    row->addLayout(fields, 1);

    // The edit panels' captions stand above them, outside the panels: leave them room.
    auto* panels = new QVBoxLayout;
    // The 24 pixels between panels hold the captions of the second and third; the 18 on top hold
    // the first one's. A longer or larger caption needs both looked at.
    panels->setSpacing(24);
    panels->setContentsMargins(0, 18, 0, 0);
    clients_ = new widgets::TEditPanel(this);
    clients_->setObjectName("ClientsPanel");
    clients_->setCanDelete(true);
    panels->addWidget(clients_);
    client_ = new widgets::TEditPanelEx(this);
    client_->setObjectName("ClientPanel");
    client_->setCanDelete(true);
    panels->addWidget(client_);
    folder_ = new widgets::TEditFolder(this);
    // Unlike the two panels above, this one gets no setCanDelete call and no click handler in this
    // constructor.
    folder_->setObjectName("FolderPanel");
    panels->addWidget(folder_);
    panels->addStretch(1);
    row->addLayout(panels, 1);

    settings_ = new widgets::TReportSettings(this);
    settings_->setObjectName("ReportSettings1");
    // Added last to the client layout, so it stands below the row of fields and panels.
    clientLayout()->addWidget(settings_);

    // The handlers capture the form, which is also the parent of the panels, so the panels do not
    // outlive it. The work goes through runAction under a name made of the form and the panel;
    // keep that name in step if a panel is renamed.
    clients_->OnClick = [this](QObject*) {
        runAction("DemoSettingsForm.ClientsPanel", [this] { fillClients(); });
    };
    client_->OnClick = [this](QObject*) {
        runAction("DemoSettingsForm.ClientPanel", [this] { takeCurrentClient(); });
    };
    // The printer edit's button takes the printer chosen in the report settings.
    printer_->OnButtonClick = [this] { printer_->setText(settings_->frame()->PrinterName()); };
}

// Replaces the panel's text with the names of the marked clients: marks on A and B give "A; B".
// With no marks the text becomes empty and the former names are lost.
void DemoSettingsForm::fillClients() {
    // The marked rows come as a data set owned by this method and released when it ends.
    std::unique_ptr<data::DataSet> marked = list().markedRows();
    QStringList names;
    for (marked->first(); !marked->eof(); marked->next())
        names << QString::fromStdString(marked->fieldByName("NAME").asString());
    clients_->EditBox()->SetText(names.join("; "));
}

// Copies the name from the list's current row, whether or not that row is marked.
void DemoSettingsForm::takeCurrentClient() {
    data::DataSet& ds = *OraQuery1();
    // Without an open list or any row there is no current client: the user hears a beep and the
    // panel keeps its text.
    if (!ds.active() || ds.isEmpty()) return core::beep();
    client_->EditBox()->setText(QString::fromStdString(ds.fieldByName("NAME").asString()));
}

// Can run again after a change of language, since it writes every caption afresh from the stored
// texts.
void DemoSettingsForm::SetTexts() {
    ListWindow::SetTexts();
    // Covers the fields added through captioned. The panels carry their own captions and are set
    // one by one below, so a new panel needs its own line here.
    for (auto& [label, text] : captions_) label->setText(qs(*text));
    clients_->setCaption(qs(textbank::rstrClients));
    client_->setCaption(qs(textbank::rrstrClient));
    folder_->setCaption(qs(texts::rstrDemoReportFolder));
}

}  // namespace demo
