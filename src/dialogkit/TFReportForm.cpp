/*
 * Asks for a file and a format in a modal window and writes a master dataset, with its detail
 * dataset if wanted, to that file as HTML, text or an Excel workbook. The constructor refuses a
 * missing or closed master, builds the controls and proposes a file name. The checked radio
 * button, read through format(), decides the extension, the filter of the file dialog and the
 * writer. CreateReport settles the name, opens the file, writes it under cursor keepers, then
 * opens or announces the result; a failure on the way leaves the window open for another try.
 */
#include "dialogkit/TFReportForm.h"
#include "framework/RowMarks.h"

#include "dialogkit/GridReportWriter.h"

#include "framework/ReportFileNames.h"
#include "framework/UiAction.h"
#include "widgets/FileDialogService.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "host/DesktopService.h"
#include "ini/LocalFolders.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/FrameworkResources.h"
#include "widgets/HelpFile.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>
#include <optional>

namespace dialogkit {
namespace {

constexpr const char* kDefaultName = "Report_from_DB";
// Indexed by Format, so the order must stay that of the radio buttons: HTML, text, Excel.
const char* const kExtensions[] = {".html", ".txt", ".xlsx"};

// texts_ is built from this table in the initializer list, which is why text() already works for
// the error thrown early in the constructor body.
const KeyedText kReportTexts[] = {
    {"rstrRepFrm", &textbank::rstrRepFrm},
    {"rstrRpFrmLab1", &textbank::rstrFileOfReport},
    {"rstrRpFrmChkB1", &textbank::rstrIncludeSlaveTable},
    {"rstrRpFrmChkB2", &textbank::rstr_OnlySelected},
    {"rstrRpFrmRdGr1", &textbank::rstr_FormatOfFile},
    {"rstrRpFrmRdGrIt1", &textbank::rstr_Text1},
    {"rstrRpFrmBtBtn1", &textbank::rstr_to_Create},
    {"rstrRpFrmBtBtn2", &textbank::rstrView},
    {"rstrRpFrmBtBtn3", &textbank::rstr_to_Close},
    {"rstrTime", &textbank::rstr_Time, true},
    {"rstrDate", &textbank::rstr_Date, true},
    {"rstrMsgDSNO", &textbank::rstr_msg_DataSetNotOpen, true},
    {"rstrmsgRFBusy", &textbank::rstr_msg_ReportFileBusy, true},
    {"rstrmsgRSaved", &textbank::rstr_msg_ReportSaved, true},
    {"rstrHTMLFile", &textbank::rstr_HTMLFile, true},
    {"rstrTEXTFile", &textbank::rstr_TextFile, true},
    {"rstrEXLFile", &textbank::rstr_EXLFile, true},
};

std::string s(const QString& q) {
    return q.toStdString();
}

// The user's reports folder, made for the user alone when it is not there yet.
std::string reportFolder() {
    const auto folder = ini::LocalFolders::current().reportFolder();
    ini::LocalFolders::makePrivateFolder(folder);
    return folder.string();
}

}  // namespace

// Throws before any control is made when the master is null or closed, so a constructed form has
// an open master at that moment. The detail may be null. The datasets are held by pointer and must
// outlive the form.
TFReportForm::TFReportForm(data::DataSet* master, data::DataSet* detail,
                           const QString& masterCaption, const QString& detailCaption, bool useIni,
                           int langId, const QString& windowCaption)
    : master_(master),
      detail_(detail),
      masterCaption_(masterCaption),
      detailCaption_(detailCaption),
      texts_(kReportTexts, useIni, langId) {
    widgets::setHelp(this, "Dialogkit.hlp", "1");
    if (!master_) throw core::InternalError("TFReportForm.InitReport", "ParentDS=nil\r");
    if (!master_->active())
        throw core::Error(core::ErrorCategory::Input, s(text(textbank::rstr_msg_DataSetNotOpen)));
    setObjectName("TFReportForm");
    title_ = text(textbank::rstrRepFrm);
    setWindowTitle(title_);

    auto* label = new QLabel(text(textbank::rstrFileOfReport), this);
    FilenameEdit1_ = new QLineEdit(this);
    FilenameEdit1_->setObjectName("FilenameEdit1");
    label->setBuddy(FilenameEdit1_);
    browse_ = new QToolButton(this);
    browse_->setText("...");
    connect(browse_, &QToolButton::clicked, this, [this] { Browse(); });
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FilenameEdit1_, 1);
    fileRow->addWidget(browse_);

    CheckBox2_ = new QCheckBox(text(textbank::rstr_OnlySelected), this);
    CheckBox2_->setObjectName("CheckBox2");
    // Limiting the report to marked rows is offered only when the dataset has the mark field and
    // shows it.
    const data::Field* mark = master_->findField(framework::kRCheckField);
    CheckBox2_->setEnabled(mark && mark->visible());
    CheckBox1_ = new QCheckBox(text(textbank::rstrIncludeSlaveTable), this);
    CheckBox1_->setObjectName("CheckBox1");
    // Without a detail the box stays checked but greyed; CreateReport then still passes null,
    // because detail_ itself is null.
    CheckBox1_->setChecked(true);
    CheckBox1_->setEnabled(detail_ != nullptr);

    auto* group = new QGroupBox(text(textbank::rstr_FormatOfFile), this);
    group->setObjectName("RadioGroup1");
    auto* groupRow = new QHBoxLayout(group);
    const QString names[] = {"HTML", text(textbank::rstr_Text1), "MS Excel"};
    for (int i = 0; i < 3; ++i) {
        formats_[i] = new QRadioButton(names[i], group);
        groupRow->addWidget(formats_[i]);
        // Changing the format sends toggled from two buttons, the one switched off and the one
        // switched on; only the latter rewrites the extension.
        connect(formats_[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on) FilenameEdit1_->setText(NormalizeFileName(FilenameEdit1_->text()));
        });
    }
    // Fires the handler above, so FilenameEdit1_, title_ and the buttons must exist by now. The
    // name it produces from the empty edit is the title, and is replaced at the end of the
    // constructor.
    formats_[Html]->setChecked(true);

    BitBtn1_ = new QPushButton(text(textbank::rstr_to_Create), this);
    BitBtn1_->setObjectName("BitBtn1");
    BitBtn2_ = new QPushButton(text(textbank::rstrView), this);
    BitBtn2_->setObjectName("BitBtn2");
    // Enter therefore creates the report and opens it, rather than only saving it.
    BitBtn2_->setDefault(true);
    BitBtn3_ = new QPushButton(text(textbank::rstr_to_Close), this);
    BitBtn3_->setObjectName("BitBtn3");
    connect(BitBtn1_, &QPushButton::clicked, this, [this] { CreateReport(false); });
    connect(BitBtn2_, &QPushButton::clicked, this, [this] { CreateReport(true); });
    connect(BitBtn3_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1_);
    buttons->addWidget(BitBtn2_);
    buttons->addWidget(BitBtn3_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(fileRow);
    layout->addWidget(CheckBox2_);
    layout->addWidget(CheckBox1_);
    layout->addWidget(group);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(340, 210);

    // Reports land in the user's reports folder unless the user names another, under the name
    // of the grid's window, so that the lists of two windows do not take each other's file.
    // A dot of the caption would read as the start of the extension.
    std::string name = framework::fileNamePart(core::trim(s(windowCaption)));
    // A caption part "Stock 1.5" becomes "Stock 1_5" and ends as "Stock_1_5.html"; with its dot
    // kept it would be cut to "Stock_1.html".
    std::replace(name.begin(), name.end(), '.', '_');
    if (name.empty()) name = kDefaultName;
    FilenameEdit1_->setText(NormalizeFileName(QString::fromStdString(reportFolder() + "/" + name)));
}

// The loop index is the Format value, so formats_, the names given to the buttons and kExtensions
// share one order.
TFReportForm::Format TFReportForm::format() const {
    for (int i = 0; i < 3; ++i)
        if (formats_[i]->isChecked()) return Format(i);
    return Html;
}

QString TFReportForm::filter() const {
    switch (format()) {
        case Html:
            return text(textbank::rstr_HTMLFile) + " (*.html)";
        case Text:
            return text(textbank::rstr_TextFile) + " (*.txt)";
        case Excel:
            return text(textbank::rstr_EXLFile) + " (*.xlsx)";
    }
    return {};
}

// Trims the name, splits it after the last slash, and changes only the part behind it: the last
// extension is dropped, spaces become underscores and the extension of the current format is
// added. With Excel chosen, "/tmp/my docs/list a.v2.txt" gives "/tmp/my docs/list_a.v2.xlsx".
// Running it again on that result changes nothing, so callers may repeat it freely.
QString TFReportForm::NormalizeFileName(const QString& name) const {
    const QString trimmed = name.trimmed();
    const qsizetype slash = trimmed.lastIndexOf('/');
    const QString folder = slash >= 0 ? trimmed.left(slash + 1) : QString();
    QString base = slash >= 0 ? trimmed.mid(slash + 1) : trimmed;
    if (const qsizetype dot = base.lastIndexOf('.'); dot >= 0) base.truncate(dot);
    // Reached for an empty edit, a path ending in a slash, or a bare ".html". It comes before the
    // replacement so that spaces in the title are turned into underscores too.
    if (base.isEmpty()) base = title_;
    base.replace(' ', '_');
    return folder + base + kExtensions[format()];
}

void TFReportForm::Browse() {
    const QString chosen = widgets::FileDialogService::instance().saveFile(
        this, title_, FilenameEdit1_->text(), filter());
    // A null answer keeps the present name. An extension picked in the dialog gives way to that of
    // the checked format.
    if (!chosen.isNull()) FilenameEdit1_->setText(NormalizeFileName(chosen));
}

void TFReportForm::CreateReport(bool view) {
    // The edit may have been typed in since the last normalization, so the name is put in order
    // again here.
    QString fileName = NormalizeFileName(FilenameEdit1_->text());
    // A name without a folder is a file of the reports folder, not of the program's working
    // folder.
    if (QFileInfo(fileName).isRelative())
        fileName = QString::fromStdString(reportFolder() + "/") + fileName;
    // Another report's file is replaced only when the user says so; "No" writes beside it.
    if (QFileInfo::exists(fileName) &&
        !core::AskYesNo(textbank::format(textbank::rstrFwReplaceSavedFile, {s(fileName)}),
                        textbank::text(textbank::rstrConfirmation)))
        fileName = QString::fromStdString(core::UniqueFileName(s(fileName)));
    FilenameEdit1_->setText(fileName);
    data::DataSet* detail = CheckBox1_->isChecked() ? detail_ : nullptr;
    // Opening creates or empties the file before any row is read, so an unwritable name is
    // reported without moving the datasets. Binary mode keeps line ends exactly as the writers put
    // them.
    std::ofstream out(fileName.toStdString(), std::ios::binary | std::ios::trunc);
    if (!out) {
        core::MessageService::current()->showMessage(
            {s(text(textbank::rstr_msg_ReportFileBusy)), {}, core::MessageIcon::Error});
        return;
    }
    const bool written = framework::runAction("TFReportForm.Create", nullptr, [&] {
        // Both datasets come back to their rows, and their grids follow again, however the
        // writing ends.
        data::CursorKeeper keepMaster(*master_);
        // A keeper needs a dataset to refer to, so it is made only when there is a detail. Both
        // keepers end with the lambda, before the result is shown.
        std::optional<data::CursorKeeper> keepDetail;
        if (detail) keepDetail.emplace(*detail);
        const core::FormatSettings& fs = master_->formatSettings();
        // Time and date are formatted from one reading of the clock, so they cannot disagree
        // around midnight.
        const core::DateTime now = core::DateTime::now();
        const GridReportTexts texts{s(title_),
                                    s(masterCaption_),
                                    s(detailCaption_),
                                    s(text(textbank::rstr_Time)),
                                    s(text(textbank::rstr_Date)),
                                    core::FormatDateTime(fs.longTimeFormat, now, fs),
                                    core::FormatDateTime(fs.shortDateFormat, now, fs)};
        const bool onlyMarked = CheckBox2_->isEnabled() && CheckBox2_->isChecked();
        if (format() == Html)
            writeHtmlReport(out, *master_, detail, texts, onlyMarked);
        else if (format() == Text)
            writeTextReport(out, *master_, detail, texts, onlyMarked);
        // Closing flushes the buffer, and a failed flush marks the stream, so the check of out
        // below also catches errors that show only at this point. It also releases the file before
        // the workbook writer takes the same path.
        out.close();
        // A workbook is written whole by the sheet layer, over the file just made.
        if (format() == Excel)
            writeWorkbookReport(fileName.toStdString(), *master_, detail, texts, onlyMarked);
        if (!out)
            throw core::Error(core::ErrorCategory::File, s(text(textbank::rstr_msg_ReportFileBusy)),
                              "writing " + fileName.toStdString());
    });
    if (!written) return;
    if (view) {
        // A desktop that cannot show the file is told at the boundary; the dialog stays open.
        if (!framework::runAction("TFReportForm.View", nullptr, [&] {
                host::DesktopService::instance().openFile(fileName.toStdString());
            }))
            return;
    } else
        core::MessageService::current()->showMessage(
            {s(text(textbank::rstr_msg_ReportSaved)) + ":\n" + fileName.toStdString(),
             {},
             core::MessageIcon::Information});
    accept();
}

// Runs the window modally on the stack and returns once it is closed. What the constructor throws
// for a null or closed master passes on to the caller.
void GridReportRun(data::DataSet* master, data::DataSet* detail, const QString& masterCaption,
                   const QString& detailCaption, bool useIni, int langId,
                   const QString& windowCaption) {
    TFReportForm form(master, detail, masterCaption, detailCaption, useIni, langId, windowCaption);
    form.exec();
}

}  // namespace dialogkit
