/*
 * Shows a print dialog over a report and prints when it is confirmed. The constructor builds the
 * widgets and wires them, showEvent fills in printers and page range, and fromChanged and
 * toChanged check the page fields at each change. accepted gathers the choices into the report's
 * print settings, closes the dialog and runs the job. The filling_ flag tells the code's own
 * changes of the page fields from the user's, and makePrinter can be replaced between construction
 * and showing.
 */
#include "pageglance/TfmPrint.h"

#include "pageglance/SaveReport.h"
#include "textbank/QtText.h"

#include "core/MessageService.h"
#include "pages/PageRenderer.h"
#include "pages/Report.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/PrintTexts.h"
#include "widgets/HelpFile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pageglance {

namespace {

using textbank::qs;
std::string tx(const textbank::NamedText& t) { return textbank::text(t); }

void warn(const std::string& text, const std::string& caption) {
    core::MessageService::current()->showMessage({text, caption, core::MessageIcon::Warning});
}

}  // namespace

TfmPrint::TfmPrint(pages::Report& report, QWidget* parent) : QDialog(parent), report_(report) {
    widgets::setHelp(this, "Pageglance.hlp", "ReportPrintForm");
    setWindowTitle(qs(tx(textbank::rstrPrvPrint)));
    auto* layout = new QVBoxLayout(this);
    auto* printerRow = new QHBoxLayout;
    Label1 = new QLabel(qs(tx(textbank::rstrPrinter)), this);
    cbPrinters = new QComboBox(this);
    printerRow->addWidget(Label1);
    printerRow->addWidget(cbPrinters, 1);
    layout->addLayout(printerRow);

    GroupBox1 = new QGroupBox(qs(tx(textbank::rstrPrvPagesBox)), this);
    auto* pagesGrid = new QGridLayout(GroupBox1);
    AllPagesRb = new QRadioButton(qs(tx(textbank::rstrPrvAllPages)), GroupBox1);
    RangeRb = new QRadioButton(qs(tx(textbank::rstrPrvFrom)), GroupBox1);
    feFrom = new QLineEdit(GroupBox1);
    Label3 = new QLabel(qs(tx(textbank::rstrPrvTo)), GroupBox1);
    feTo = new QLineEdit(GroupBox1);
    pagesGrid->addWidget(AllPagesRb, 0, 0);
    pagesGrid->addWidget(RangeRb, 1, 0);
    pagesGrid->addWidget(feFrom, 1, 1);
    pagesGrid->addWidget(Label3, 1, 2);
    pagesGrid->addWidget(feTo, 1, 3);
    layout->addWidget(GroupBox1);

    GroupBox2 = new QGroupBox(qs(tx(textbank::rstrPrvCopiesBox)), this);
    auto* copiesRow = new QHBoxLayout(GroupBox2);
    udCopies = new QSpinBox(GroupBox2);
    // The minimum also lifts the spin box's initial 0 to 1, so one copy is the starting choice.
    udCopies->setRange(1, 99999);
    copiesRow->addWidget(udCopies);
    layout->addWidget(GroupBox2);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(qs(tx(textbank::rstrPrvPrint)), this);
    BitBtn2 = new QPushButton(qs(tx(textbank::rstrPrvCancel)), this);
    BitBtn1->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    // setText emits textChanged, and both change handlers select the range button. filling_ holds
    // them off, or filling the fields here would undo the user's choice of all pages.
    connect(AllPagesRb, &QRadioButton::clicked, this, [this] {
        filling_ = true;
        feFrom->setText("1");
        feTo->setText(QString::number(pageCount()));
        AllPagesRb->setChecked(true);
        filling_ = false;
    });
    connect(feFrom, &QLineEdit::textChanged, this, [this] { if (!filling_) fromChanged(); });
    connect(feTo, &QLineEdit::textChanged, this, [this] { if (!filling_) toChanged(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { accepted(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The lambda reads the combo box when it is called, not now, so it gets the printer chosen
    // last. With no entry selected the QPrinter keeps its own default.
    makePrinter = [this] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (cbPrinters->currentIndex() >= 0) printer->setPrinterName(cbPrinters->currentText());
        return printer;
    };
}

// Gives 0 when the report has no prepared pages.
int TfmPrint::pageCount() const { return report_.printer() ? report_.printer()->pageCount() : 0; }

// Runs at each showing, so the printer list is fresh and the range goes back to all pages; the
// number of copies is left as it was.
void TfmPrint::showEvent(QShowEvent* event) {
    filling_ = true;
    cbPrinters->clear();
    cbPrinters->addItems(QPrinterInfo::availablePrinterNames());
    QString wanted = qs(report_.printSettings.printerName);
    int index = wanted.isEmpty() ? cbPrinters->findText(QPrinterInfo::defaultPrinterName())
                                 : cbPrinters->findText(wanted);
    // findText gives -1 for a printer that is gone. The first in the list then stands in, or no
    // selection when the list is empty.
    cbPrinters->setCurrentIndex(index >= 0 ? index : (cbPrinters->count() ? 0 : -1));
    feFrom->setText("1");
    feTo->setText(QString::number(pageCount()));
    AllPagesRb->setChecked(true);
    filling_ = false;
    QDialog::showEvent(event);
}

// Runs at each keystroke. In a 12-page report, typing 15 passes "1", then warns at "15" and puts
// 12 in the field; that setText calls this method again, where 12 passes.
void TfmPrint::fromChanged() {
    RangeRb->setChecked(true);
    QString text = feFrom->text();
    // An emptied field is let be, as it is the usual step before typing another number.
    if (text.isEmpty()) return;
    bool ok = false;
    int value = text.toInt(&ok);
    if (!ok) {
        warn(textbank::format(textbank::rstrPrv_fmt_NotNumber, {text.toStdString()}), tx(textbank::rstrPrvInputError));
    } else if (value > pageCount()) {
        warn(textbank::format(textbank::rstrPrv_fmt_PageBeyond, {value, pageCount()}), tx(textbank::rstrPrvPrintSetup));
        feFrom->setText(QString::number(pageCount()));
    }
}

void TfmPrint::toChanged() {
    QString text = feTo->text();
    bool ok = false;
    int value = text.toInt(&ok);
    if (!ok) {
        warn(textbank::format(textbank::rstrPrv_fmt_NotNumber, {text.toStdString()}), tx(textbank::rstrPrvInputError));
        return;
    }
    // Comes after the number test, so text that is not a number leaves the choice of pages as it
    // was.
    RangeRb->setChecked(true);
    if (value > pageCount()) {
        warn(textbank::format(textbank::rstrPrv_fmt_PageBeyond, {value, pageCount()}), tx(textbank::rstrPrvPrintSetup));
        feTo->setText(QString::number(pageCount()));
    }
}

void TfmPrint::accepted() {
    pages::PrintSettings settings;
    bool ok = true;
    // For all pages, firstPage and lastPage keep the defaults of PrintSettings; the fields are
    // read only for a range.
    if (!AllPagesRb->isChecked()) {
        bool a = false, b = false;
        settings.firstPage = feFrom->text().toInt(&a);
        settings.lastPage = feTo->text().toInt(&b);
        ok = a && b;
    }
    if (!ok) {
        core::MessageService::current()->showMessage(
            {tx(textbank::rstrPrvBadRange), tx(textbank::rstrPrvInputError), core::MessageIcon::None});
        accept();
        return;
    }
    settings.copies = udCopies->value();
    settings.printerName = cbPrinters->currentIndex() >= 0 ? cbPrinters->currentText().toStdString() : std::string();
    report_.printSettings = settings;
    // Made while the dialog is still open. The accept() that follows hides the dialog before the
    // job starts, but exec() returns only after this handler has finished, so the members stay
    // usable below.
    auto printer = makePrinter();
    accept();
    try {
        if (HasNoPrinter(*printer)) {
            // The dialog is hidden by now, so its parent serves as the parent for the offer.
            OfferPdfInstead(report_, parentWidget());
            return;
        }
        report_.print(*printer, settings);
    } catch (const pages::PrinterNotStarted&) {
        core::MessageService::current()->showMessage({tx(textbank::rstrPrvPrinterNotStarted),
                                                      tx(textbank::rstrError),
                                                      core::MessageIcon::Error});
    } catch (const std::exception& e) {
        // Standard exceptions from the job end here as a message, since Qt does not support
        // exceptions leaving a slot.
        core::MessageService::current()->showMessage({e.what(), tx(textbank::rstrError), core::MessageIcon::Error});
    }
}

// The result tells how the dialog closed, not whether anything was printed: accepted reports a
// failed job itself and the result is still true.
bool ShowPrintDialog(pages::Report& report, QWidget* parent,
                     std::function<std::unique_ptr<QPrinter>()> makePrinter) {
    TfmPrint dialog(report, parent);
    if (makePrinter) dialog.makePrinter = std::move(makePrinter);
    bool ok = dialog.exec() == QDialog::Accepted;
    // After Cancel the remembered printer name is dropped, so the next showEvent looks for the
    // system's default printer.
    if (!ok) report.printSettings.printerName.clear();
    return ok;
}

}  // namespace pageglance
