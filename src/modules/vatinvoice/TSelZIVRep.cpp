/*
 * Asks the user what to do with stored invoices and hands the answer back as one OutputChoice. Two
 * radio buttons switch between a page for viewing, saving or mailing a set of documents and a page
 * for the dBase export. FormShow loads the last ticks and folders, FormCloseQuery refuses an
 * incomplete choice and stores an accepted one, and the caller reads choice() after OK. The table
 * of documents and the array of check boxes run in parallel by index through creation, loading,
 * checking and storing.
 */
#include "TSelZIVRep.h"

#include "StoredDocuments.h"
#include "VatinvoiceTexts.h"

#include "widgets/FileDialogService.h"
#include "widgets/TReportSettings.h"
#include "widgets/TSettingsFrame.h"

#include "settings/LocalSettings.h"
#include "settings/ZivSettings.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/QtText.h"

#include "core/MessageService.h"
#include "core/TextUtils.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <filesystem>

namespace vatinvoice {

namespace {

// Ties a check box to its bit in the document set and to the settings key under which its tick is
// kept. Changing a key makes the dialog forget the stored tick.
struct DocumentBox {
    const char* name;
    const char* caption;
    int bit;
    const char* key;
};

// The order fixes the place in the grid and must agree with boxes_, whose size drives the loops. A
// new row therefore needs a larger array; an array longer than this table would read past its end.
const DocumentBox kBoxes[] = {
    {"chkFact", "Счет-фактура", kBitFactura, "FacturaView"},
    {"chkNakl", "Накладная", kBitNakladn, "NaklView"},
    {"chkAccount", "Счет на предоплату", kBitAccount, "AccountView"},
    {"chkAgent", "Отчет агента", kBitAgent, "AgentView"},
    {"chkDecodeAgentRep", "Расшифровка к отчету агента", kBitDecodeAgent, "DecodeAgentRepView"},
    {"chInvoiceUkr", "Накладная (укр.)", kBitInvoiceUkr, "InvoiceUkrView"},
    {"chkKazakhInvoice", "Счет-фактура (казах.)", kBitKazakh, "KazakhInvoiceView"},
    {"chkZarnInvoice", "Ведомость отпуска", kBitZarn, "ZarnInvoice"},
    {"chkAcceptanceReport", "Акт сдачи-приемки работ", kBitAcceptance, "AcceptanceRepView"},
    {"chkCheckAct", "Акт сверки", kBitCheckAct, "CheckActRepView"},
    {"chkActSale", "Акт реализации", kBitActSale, "ActSaleRepView"},
    {"chkCheckAct2", "Акт сверки  2", kBitCheckAct2, "CheckAct2RepView"},
    {"chkAcceptanceReport2", "Акт сдачи-приемки работ 2", kBitAcceptance2, "AcceptanceRepView2"},
};

// Refuses an empty path and the root itself. A failing lookup counts as not usable instead of
// throwing.
bool folderUsable(const std::string& folder) {
    std::error_code error;
    return !folder.empty() && folder != "/" && std::filesystem::is_directory(folder, error);
}

// Cuts the last character without looking at it, so a path ending in a separator is expected:
// "/docs/" gives "/docs". An empty path is returned unchanged, as there is nothing to cut.
std::string withoutLast(const std::string& folder) {
    return folder.empty() ? folder : folder.substr(0, folder.size() - 1);
}

}  // namespace

// Builds both pages at once. The members that start as null get their widgets further down, when
// the page that becomes their parent exists.
TSelZIVRep::TSelZIVRep(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      viewPage_(new QRadioButton(this)),
      dbfPage_(new QRadioButton(this)),
      PageControl1_(new QStackedWidget(this)),
      ReportSettings1_(nullptr),
      Label1_(nullptr),
      Edit1_(nullptr),
      BitBtn1_(nullptr),
      append_(nullptr),
      overwrite_(nullptr),
      chService_Code_(nullptr),
      chkShowSumPay_(nullptr) {
    setObjectName("SelZIVRep");
    setWindowTitle(QStringLiteral("Просмотр отчетов"));
    resize(422, 456);
    auto* radio = new QGroupBox(this);
    radio->setObjectName("RadioGroup1");
    auto* radioLayout = new QVBoxLayout(radio);
    viewPage_->setObjectName("rbViewReports");
    viewPage_->setText(QStringLiteral("Просмотр отчетов"));
    // Checked before the signals are connected, so RadioGroup1Click does not run while the dialog
    // is still being built; FormShow makes the first call.
    viewPage_->setChecked(true);
    dbfPage_->setObjectName("rbDbfExport");
    dbfPage_->setText(QStringLiteral("Экспорт фактуры в dBase"));
    radioLayout->addWidget(viewPage_);
    radioLayout->addWidget(dbfPage_);
    // A switch makes both buttons emit toggled, one with false and one with true. Acting only on
    // true runs the page change once.
    for (QRadioButton* b : {viewPage_, dbfPage_})
        QObject::connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) RadioGroup1Click();
        });
    PageControl1_->setObjectName("PageControl1");

    auto* page0 = new QWidget(PageControl1_);
    auto* column0 = new QVBoxLayout(page0);
    auto* types = new QGroupBox(QStringLiteral("  Типы отчетов  "), page0);
    auto* grid = new QGridLayout(types);
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i] = new QCheckBox(QString::fromUtf8(kBoxes[i].caption), types);
        boxes_[i]->setObjectName(kBoxes[i].name);
        // Seven boxes to a column: index 6 lands in row 6 of column 0, index 7 in row 0 of column
        // 1.
        grid->addWidget(boxes_[i], int(i % 7), int(i / 7));
    }
    column0->addWidget(types);
    ReportSettings1_ = new widgets::TReportSettings(page0);
    ReportSettings1_->setObjectName("ReportSettings1");
    widgets::TSettingsFrame& frame = *ReportSettings1_->frame();
    frame.setModeList(
        {widgets::TRepMode::rmdPreview, widgets::TRepMode::rmdSave, widgets::TRepMode::rmdByEmail});
    frame.setCurrentRecordVisible(false);
    frame.setChangeStyleButtons(false);
    frame.OnChangeMode = [this](QObject*) { ReportSettings1ChangeMode(); };
    column0->addWidget(ReportSettings1_);
    column0->addStretch(1);
    PageControl1_->addWidget(page0);

    auto* page1 = new QWidget(PageControl1_);
    auto* column1 = new QVBoxLayout(page1);
    Label1_ = new QLabel(page1);
    Label1_->setObjectName("Label1");
    column1->addWidget(Label1_);
    auto* fileRow = new QHBoxLayout;
    Edit1_ = new QLineEdit(page1);
    Edit1_->setObjectName("Edit1");
    BitBtn1_ = new QPushButton(QStringLiteral("..."), page1);
    BitBtn1_->setObjectName("BitBtn1");
    QObject::connect(BitBtn1_, &QPushButton::clicked, this,
                     [this] { runAction("TSelZIVRep.BitBtn1Click", [this] { BitBtn1Click(); }); });
    fileRow->addWidget(Edit1_, 1);
    fileRow->addWidget(BitBtn1_);
    column1->addLayout(fileRow);
    auto* group2 = new QGroupBox(page1);
    group2->setObjectName("RadioGroup2");
    auto* group2Layout = new QVBoxLayout(group2);
    append_ = new QRadioButton(QStringLiteral("Добавление в файл"), group2);
    append_->setObjectName("rbAppend");
    append_->setChecked(true);
    overwrite_ = new QRadioButton(QStringLiteral("Перезапись файла"), group2);
    overwrite_->setObjectName("rbOverwrite");
    group2Layout->addWidget(append_);
    group2Layout->addWidget(overwrite_);
    column1->addWidget(group2);
    chService_Code_ =
        new QCheckBox(QStringLiteral("Выгружать с кодом товара (только в новый файл)"), page1);
    chService_Code_->setObjectName("chService_Code");
    chkShowSumPay_ = new QCheckBox(
        QStringLiteral("Выгружать сумму поступивших денежных средств (только в новый файл)"),
        page1);
    chkShowSumPay_->setObjectName("chkShowSumPay");
    // The signal is clicked and not toggled, so only the user's action, not a setChecked in code,
    // forces the overwrite mode.
    for (QCheckBox* box : {chService_Code_, chkShowSumPay_})
        QObject::connect(box, &QCheckBox::clicked, this, [this] { chService_CodeClick(); });
    column1->addWidget(chService_Code_);
    column1->addWidget(chkShowSumPay_);
    column1->addStretch(1);
    PageControl1_->addWidget(page1);

    clientLayout()->addWidget(radio);
    clientLayout()->addWidget(PageControl1_, 1);
    // These widgets hold settings, a folder and a file name, which are data and not captions to
    // translate.
    ExcludeFromTranslation(ReportSettings1_);
    ExcludeFromTranslation(Label1_);
    ExcludeFromTranslation(Edit1_);
}

// The caption of the OK button depends on the mode, so it is set again after the base class has
// set its texts.
void TSelZIVRep::SetTexts() {
    TDlgBaseForm::SetTexts();
    ReportSettings1ChangeMode();
}

// Brings the dialog to its last accepted state. An empty stored address is not applied, so the
// frame keeps its own. The button caption comes last, when the frame is filled.
void TSelZIVRep::FormShow() {
    TDlgBaseForm::FormShow();
    RadioGroup1Click();
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    const settings::ZivSettings ziv(local.zivIniFile());
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setChecked(ziv.isViewed(kBoxes[i].key));
    widgets::TSettingsFrame& frame = *ReportSettings1_->frame();
    frame.setAutoPrint(ziv.autoPrintView());
    frame.setFldrSavingRep(textbank::qs(local.GetAutoSaveFolder()));
    frame.setFldrSendRep(textbank::qs(local.GetSendRepFldr()));
    const std::string address = ziv.eMailRepMail();
    if (!address.empty()) frame.setCurrentEmail(textbank::qs(address));
    ReportSettings1ChangeMode();
}

// Shows the page of the checked button and fits the height to it. The default dBase folder is read
// on the first switch to the export page and then remembered, so a folder picked later with the
// file dialog survives switching back and forth.
void TSelZIVRep::RadioGroup1Click() {
    const bool dbf = dbfPage_->isChecked();
    PageControl1_->setCurrentIndex(dbf ? 1 : 0);
    if (dbf) {
        resize(width(), 243);
        if (initialFolder_.empty()) {
            settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
            initialFolder_ = withoutLast(local.GetDocAutoSavePath(0));
            Label1_->setText(textbank::qs(initialFolder_));
        }
    } else {
        resize(width(), 469);
    }
}

void TSelZIVRep::BitBtn1Click() {
    const QString chosen = widgets::FileDialogService::instance().saveFile(
        this, QStringLiteral("Выбор файла для сохранения СФ в формате dBase"),
        Label1_->text() + "/" + Edit1_->text(),
        QStringLiteral("файл dBase (*.dbf);;Все файлы (*.*)"));
    // A null name means the file dialog was cancelled; folder and name stay as they were.
    if (chosen.isNull()) return;
    const QFileInfo file(chosen);
    Edit1_->setText(file.fileName());
    Label1_->setText(file.absolutePath());
}

// The extra columns can go only into a new file. Each click on either box selects overwriting, and
// while at least one is ticked both radio buttons are locked. Clearing the last tick unlocks them
// but leaves overwriting selected, so appending has to be chosen again.
void TSelZIVRep::chService_CodeClick() {
    overwrite_->setChecked(true);
    const bool free = !chService_Code_->isChecked() && !chkShowSumPay_->isChecked();
    append_->setEnabled(free);
    overwrite_->setEnabled(free);
}

void TSelZIVRep::ReportSettings1ChangeMode() {
    const textbank::NamedText* caption = &textbank::rstr_to_View;
    if (ReportSettings1_->GetSaveMode()) caption = &textbank::rstr_to_Save;
    if (ReportSettings1_->GetByEmailMode()) caption = &textbank::rstr_to_Send;
    OkBtn()->setText(textbank::qs(*caption));
}

// Gives the mode numbers the stored run works with: 0 view, 1 dBase export, 2 mail, 3 save. The
// export page is asked first, because the settings on the hidden page keep their own mode.
int TSelZIVRep::GetOutputMode() const {
    if (dbfPage_->isChecked()) return 1;
    if (ReportSettings1_->GetSaveMode()) return 3;
    if (ReportSettings1_->GetByEmailMode()) return 2;
    return 0;
}

// Returns the bits of the ticked documents joined by OR, and their number. Two ticks, invoice and
// consignment note, give kBitFactura | kBitNakladn and 2; the number is later passed along when a
// document is shown.
std::pair<int, int> TSelZIVRep::GetDocumentSet() const {
    int bits = 0, count = 0;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->isChecked()) {
            bits |= kBoxes[i].bit;
            ++count;
        }
    return {bits, count};
}

// Adds ".dbf" only if the name has no suffix at all: "sales" becomes "sales.dbf", while
// "sales.txt" stays. Whatever follows the last dot counts as a suffix, so "12.5" stays too.
std::string TSelZIVRep::GetDbfFileName() const {
    std::string name = Edit1_->text().toStdString();
    if (QFileInfo(Edit1_->text()).suffix().isEmpty()) name += ".dbf";
    return Label1_->text().toStdString() + "/" + name;
}

bool TSelZIVRep::IsOverwrite() const {
    return overwrite_->isChecked();
}

void TSelZIVRep::SetDbfFileName(const std::string& name) {
    Edit1_->setText(textbank::qs(name));
}

// Returning false keeps the dialog open. Closing without OK passes at once and stores nothing. On
// OK the checks run from the missing selection to the final question before mailing, and the
// settings are written only after all of them have passed.
bool TSelZIVRep::FormCloseQuery() {
    if (modalResult() != kResultOk) return true;
    // Shows the message and returns false, so that a check can refuse and leave in one statement.
    const auto warn = [this](const std::string& text) {
        ShowMsg(text, textbank::text(texts::rstrIncorrectDatas), core::MessageKind::Confirmation);
        return false;
    };
    const int mode = GetOutputMode();
    widgets::TSettingsFrame& frame = *ReportSettings1_->frame();
    if (mode != 1 && GetDocumentSet().second == 0)
        return warn(textbank::text(textbank::rstr_msg_RepsIsNotSel));
    if (mode == 1 && core::trim(Edit1_->text().toStdString()).empty())
        return warn(textbank::text(texts::rstr_NotSelectFileForSaving));
    std::string folder;
    if (mode == 3) folder = frame.FldrSavingRep().toStdString();
    if (mode == 2) folder = frame.FldrSendRep().toStdString();
    // Only mailing and saving write to a chosen folder, so viewing does not require one.
    if ((mode == 2 || mode == 3) && !folderUsable(folder))
        return warn(
            textbank::format(textbank::rstr_fmtmsg_FldrNotExstsNotCrtd, {withoutLast(folder)}));
    // Applies to viewing and saving as well as mailing: once the common address is switched on, it
    // may not be blank.
    if (mode != 1 && frame.UseCurrentAddress() && frame.CurrentEmail().trimmed().isEmpty())
        return warn(textbank::text(textbank::rstr_msg_ReceiveAddressNotSet));
    if (mode == 2 && !AskYesNo(textbank::text(textbank::rstr_cnf_SentPreparedReports),
                               textbank::text(textbank::rstrConfirmation)))
        return false;
    settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
    settings::ZivSettings ziv(local.zivIniFile());
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        ziv.setViewed(kBoxes[i].key, boxes_[i]->isChecked());
    ziv.setAutoPrintView(frame.AutoPrint());
    ziv.setFolderRepMail(frame.FldrSendRep().toStdString());
    ziv.setEMailRepMail(frame.CurrentEmail().toStdString());
    return true;
}

// Copies the state of the widgets into plain values, so the result outlives the dialog, which
// ChooseOutput destroys on return. The address is trimmed just as in the check on closing. The
// folders are passed as typed, and the users of the choice add a missing separator.
OutputChoice TSelZIVRep::choice() const {
    widgets::TSettingsFrame& frame = *ReportSettings1_->frame();
    OutputChoice c;
    c.mode = GetOutputMode();
    std::tie(c.documents, c.count) = GetDocumentSet();
    c.dbfFile = GetDbfFileName();
    c.overwrite = IsOverwrite();
    c.withGoodsCode = chService_Code_->isChecked();
    c.withPaidSum = chkShowSumPay_->isChecked();
    c.commonAddress = frame.UseCurrentAddress();
    c.address = frame.CurrentEmail().trimmed().toStdString();
    c.sendFolder = frame.FldrSendRep().toStdString();
    c.saveFolder = frame.FldrSavingRep().toStdString();
    c.autoPrint = frame.AutoPrint();
    c.copies = frame.Copies();
    c.printerIndex = frame.PrinterIndex();
    c.newFileName = frame.IsNewFileName();
    return c;
}

}  // namespace vatinvoice
