/*
 * Builds one window that shows the widget library's controls together with fixed sample data, in a
 * language that can be switched while it is open. The constructor fills two in-memory datasets,
 * lays the grid and the captioned fields out on the left and the panels on the right, and ties the
 * panels to one shared reference to the text sources. It ends with setLanguage, which refills
 * those sources, passes them on through the reference and lets setTexts write the window's own
 * captions. Later language changes take the same path.
 */
#include "ControlsWindow.h"
#include "textbank/QtText.h"

#include "widgets/CatalogueSources.h"
#include "widgets/QMVComFunctions.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TEditPanel.h"
#include "widgets/TEnvOptions.h"
#include "widgets/TNumberEdit.h"
#include "widgets/TQMVEdit.h"
#include "widgets/TQSearch.h"
#include "widgets/TRButtonEdit.h"
#include "widgets/TRNumericEdit.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "settings/SecretStore.h"

#include "core/FormatSettings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace widgets::test {
using textbank::qs;

// The settings file and the secrets live in the window's temporary folder. The initialiser already
// uses folder, so folder has to be declared before localSettings in the class.
ControlsWindow::ControlsWindow()
    : localSettings(ini::LocalFolders{folder.path().toStdString(), folder.path().toStdString()},
                    std::make_shared<settings::FileSecretStore>(folder.path().toStdString() + "/secrets.ini")) {
    configurations.addFieldDef({"NAME", data::FieldType::String, 40});
    configurations.open();
    configurations.appendRecord({"Август"});
    clients.addFieldDef({"NAME", data::FieldType::String, 40, false, data::FieldKind::Data, "Клиент"});
    clients.addFieldDef({"CODE", data::FieldType::Integer, 0, false, data::FieldKind::Data, "Код"});
    clients.open();
    // The seven clients get the codes 100 to 106 in the order of the list.
    int code = 100;
    for (const char* name : {"Альфа", "Бета-Ойл", "Вектор", "Гранит", "Жасмин", "Заря", "Факел"})
        clients.appendRecord({name, code++});
    // Appending leaves the dataset on the last record; this returns it to the first client.
    clients.first();

    const auto& ru = core::FormatSettings::ruRU();
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    grid = new QTableView(this);
    grid->setObjectName("GridClients");
    grid->setModel(&model);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Has to follow setModel, which gives the view a new selection model; one fetched earlier
    // would no longer be the grid's.
    model.attachSelectionModel(grid->selectionModel());
    left->addWidget(grid, 1);
    auto* fields = new QFormLayout;
    fields->setVerticalSpacing(8);
    // Keeps the address of the text and leaves the label empty; setTexts fills it in, then and
    // after each language change. The text object must therefore live as long as the window.
    auto caption = [&](const textbank::NamedText& text, QWidget* field) {
        auto* label = new QLabel(this);
        captions_.push_back({label, &text});
        fields->addRow(label, field);
    };
    price = new TQMVEdit(this);
    // The formats are set before the text, whose "12,50" is written with the Russian decimal
    // comma.
    price->setFormatSettings(ru);
    price->setEditMode(TEditMode::teCurrency);
    price->setText("12,50");
    caption(textbank::rstrPrice, price);
    quantity = new TQMVEdit(this);
    quantity->setFormatSettings(ru);
    quantity->setEditMode(TEditMode::teNumber);
    quantity->setText("3");
    caption(textbank::rstrQuantity, quantity);
    amount = new TNumberEdit(this);
    amount->setFormatSettings(ru);
    amount->setValue(1234.5);
    caption(textbank::rstrAmount, amount);
    copies = new TRNumericEdit(this);
    copies->setFormatSettings(ru);
    copies->setMin(1);
    copies->setMax(99);
    copies->setValue(2);
    caption(textbank::rstrInCopies, copies);
    printer = new TRButtonEdit(this);
    printer->setText("HP LaserJet 1020");
    printer->setButtonGlyph(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    caption(textbank::rstrPrinter, printer);
    documentDate = new TDateTimeSelector(this);
    documentDate->setDisplayFormat("dd.MM.yyyy HH:mm");
    documentDate->setDateTime(core::DateTime::fromDateTime(2024, 8, 5, 9, 30, 0));
    caption(textbank::rstrDocumentDate, documentDate);
    left->addLayout(fields);
    columns->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(24);
    configurationBar = new TEnvOptions(localSettings, this);
    configurationBar->setDSGroup(&configurations);
    // Names the record appended to configurations above, so the dataset is attached first.
    configurationBar->setConfName("Август");
    right->addWidget(configurationBar);
    clientsPanel = new TEditPanel(this);
    clientsPanel->setCanDelete(true);
    clientsPanel->EditBox()->SetText("Альфа; Вектор");
    right->addWidget(clientsPanel);
    folderPanel = new TEditFolder(this);
    folderPanel->SetDirectory("/srv/reports");
    right->addWidget(folderPanel);
    reportPanel = new TEditPanelEx(this);
    reportPanel->setCanDelete(true);
    reportPanel->EditBox()->setText("Оборот по картам");
    right->addWidget(reportPanel);
    period = new TScrollDateTime(this);
    period->setFormat("dd.MM.yyyy");
    period->setBeginDate(core::DateTime::fromDate(2024, 8, 1));
    // The last millisecond of 31 August, so the period takes in the whole final day.
    period->setEndDate(core::DateTime::fromDateTime(2024, 8, 31, 23, 59, 59, 999));
    right->addWidget(period);
    settings = new TReportSettings(this);
    settings->frame()->setFldrSavingRep("/srv/reports");
    settings->frame()->setFldrSendRep("/srv/outbox");
    settings->frame()->setEmailList({"petrov", "ivanov"});
    // Picks an entry of the list set on the line before.
    settings->frame()->setCurrentEmail("petrov");
    right->addWidget(settings);
    right->addStretch();
    columns->addLayout(right);

    // A child of the window that is put into no layout.
    quickSearch = new TFrmQSearch(this);
    // The element type is spelled out because the pointers are of different classes and a bare
    // braced list could not deduce a common one.
    for (QMVSourcesClient* client : std::initializer_list<QMVSourcesClient*>{
             clientsPanel, folderPanel, period, settings->frame(), quickSearch})
        client->AssignSourcesReference(&reference);
    // Comes after the controls exist and are tied to the reference, since it writes captions into
    // them and hands the sources on through that reference.
    setLanguage(textbank::StartupLanguage());
    resize(900, 600);
}

void ControlsWindow::setLanguage(int language) {
    textbank::SetStartupLanguage(language);
    FillSourcesFromCatalogue(sources);
    // On the first call the reference does not point at these sources yet and is given them. Later
    // the same object has merely been refilled, so the linked controls are told to read it again.
    if (reference.QMVSources() != &sources)
        reference.SetQMVSources(&sources);
    else
        reference.UpdateLinkSources();
    // Last, because the folder panel's caption is looked up by its number in the sources just
    // filled.
    setTexts();
}

void ControlsWindow::setTexts() {
    setWindowTitle(qs(textbank::rstrControlsDemo));
    // The entries come from the constructor's caption helper, which stored addresses of NamedText
    // objects, so the cast returns to their true type.
    for (auto& [label, text] : captions_)
        label->setText(qs(*static_cast<const textbank::NamedText*>(text)));
    clientsPanel->setCaption(qs(textbank::rstrClients));
    folderPanel->setCaption(GetTextOfID(&sources, 114));
    reportPanel->setCaption(qs(textbank::rstrReport));
}

}  // namespace widgets::test
