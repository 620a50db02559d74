/*
 * Builds the preview window and drives it: the constructor makes the actions, buttons, page view
 * and status line, SetupReport attaches a report, and ShowReport runs the window modally. For a
 * list, SetListMode has to come before ShowReport, since the title takes its suffix. QRPreview1
 * holds the current page and zoom; page moves go through movePage, which then refreshes the status
 * line and the enabled actions from it. The pages shown come from the report, or from a page file
 * once loadReport has read one. The report is only pointed to, so it must live as long as the
 * window uses it.
 */
#include "pageglance/TPreviewFrm.h"
#include "textbank/QtText.h"

#include "pageglance/SaveReport.h"
#include "pageglance/TQRPreview.h"
#include "pageglance/TfmPrint.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "pages/PageRenderer.h"
#include "pages/Report.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/PrintTexts.h"
#include "widgets/FileDialogService.h"
#include "widgets/HelpFile.h"
#include "widgets/InterfaceLocale.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <filesystem>

namespace pageglance {

namespace {

using textbank::qs;

void plainMessage(const std::string& text) {
    core::MessageService::current()->showMessage({text, {}, core::MessageIcon::None});
}

}  // namespace

TPreviewFrm::TPreviewFrm(QWidget* parent) : QDialog(parent) {
    widgets::setHelp(this, "Pageglance.hlp", "reportPreviewForm");
    setWindowTitle(qs(textbank::rstrPrvCaption));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    ToolBar1 = new QToolBar(this);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->addWidget(ToolBar1, 1);
    layout->addLayout(bar);

    QStyle* st = style();
    // Makes an action owned by the window. The handlers capture this and look up QRPreview1 when
    // they run, which is why they can be connected before the page view is created further down.
    auto action = [&](const QString& caption, const QString& hint, QStyle::StandardPixmap icon,
                      std::function<void()> run) {
        auto* a = new QAction(st->standardIcon(icon), caption, this);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    ZoomToFit = action(qs(textbank::rstrPrvZoomToFit), qs(textbank::rstrPrvZoomToFitHint),
                       QStyle::SP_TitleBarMaxButton, [this] { QRPreview1->ZoomToFit(); });
    ZoomToWidth =
        action({}, qs(textbank::rstrPrvZoomToWidthHint),
               QStyle::SP_ToolBarHorizontalExtensionButton, [this] { QRPreview1->ZoomToWidth(); });
    PlusZoom = action(qs(textbank::rstrPrvPlusZoom), qs(textbank::rstrPrvPlusZoomHint),
                      QStyle::SP_ArrowUp, [this] {
                          // The zoom is read after the pending events have run, so the step of 10
                          // starts from the value they leave.
                          QApplication::processEvents();
                          QRPreview1->setZoom(QRPreview1->Zoom() + 10);
                      });
    MinusZoom = action(qs(textbank::rstrPrvMinusZoom), qs(textbank::rstrPrvMinusZoomHint),
                       QStyle::SP_ArrowDown, [this] {
                           QApplication::processEvents();
                           // Keeps the zoom above zero: 20 becomes 10 and 15 becomes 5, but at 10
                           // nothing happens.
                           if (QRPreview1->Zoom() > 10)
                               QRPreview1->setZoom(QRPreview1->Zoom() - 10);
                       });
    ToFirst = action(qs(textbank::rstrPrvToFirst), qs(textbank::rstrPrvToFirstHint),
                     QStyle::SP_MediaSkipBackward, [this] { movePage(1); });
    Prior =
        action(qs(textbank::rstrPrvPrior), qs(textbank::rstrPrvPrior), QStyle::SP_MediaSeekBackward,
               [this] { movePage(QRPreview1->PageNumber() - 1); });
    Next = action(qs(textbank::rstrPrvNext), qs(textbank::rstrPrvNextHint),
                  QStyle::SP_MediaSeekForward, [this] { movePage(QRPreview1->PageNumber() + 1); });
    ToLast = action(qs(textbank::rstrPrvToLast), qs(textbank::rstrPrvToLast),
                    QStyle::SP_MediaSkipForward, [this] {
                        // Without page data there is no count to go to.
                        if (QRPreview1->printer()) movePage(QRPreview1->pageCount());
                    });
    Save = action(qs(textbank::rstrPrvSave), qs(textbank::rstrPrvSaveHint),
                  QStyle::SP_DialogSaveButton, [this] {
                      // SaveReport lets the errors of the writers through; they are caught here
                      // because an exception must not leave a slot into Qt's event loop.
                      try {
                          SaveReport();
                      } catch (const std::exception& e) {
                          core::MessageService::current()->showMessage(
                              {e.what(), {}, core::MessageIcon::Error});
                      }
                  });
    Load = action(qs(textbank::rstrPrvLoad), qs(textbank::rstrPrvLoadHint),
                  QStyle::SP_DialogOpenButton, [this] { loadReport(); });
    PrinterCFG = action(qs(textbank::rstrPrvPrinterCfg), qs(textbank::rstrPrvPrinterCfgHint),
                        QStyle::SP_FileDialogDetailedView, [this] {
                            // The dialog receives the same printer factory that printNow uses.
                            if (report_) ShowPrintDialog(*report_, this, makePrinter);
                        });
    Print = action(qs(textbank::rstrPrvPrint), qs(textbank::rstrPrvPrint),
                   QStyle::SP_DialogApplyButton, [this] { printNow(); });

    // Wraps an action in a tool button that can be kept in a member. The button follows its
    // action, so disabling Print in UpdateStatus also greys PrintBtn.
    auto button = [&](QAction* a) {
        auto* b = new QToolButton(ToolBar1);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        ToolBar1->addWidget(b);
        return b;
    };
    ToolBar1->addAction(ZoomToFit);
    ToolBar1->addAction(ZoomToWidth);
    ToolBar1->addAction(PlusZoom);
    ToolBar1->addAction(MinusZoom);
    ToolBar1->addSeparator();
    FirstBtn = button(ToFirst);
    PrevBtn = button(Prior);
    NextBtn = button(Next);
    LastBtn = button(ToLast);
    ToolBar1->addSeparator();
    PrintBtn = button(Print);
    ToolButton3 = button(PrinterCFG);
    ToolBar1->addAction(Save);
    ToolBar1->addAction(Load);
    // These buttons have no action behind them; their clicks are connected below. The tool bar is
    // only their first parent: adding them to the layout beside it moves them to the window.
    auto textButton = [&](const QString& caption, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(ToolBar1);
        b->setText(caption);
        b->setIcon(st->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return b;
    };
    ContinueBtn = textButton(qs(textbank::rstrPrvContinue), QStyle::SP_ArrowForward);
    TerminateBtn = textButton(qs(textbank::rstrPrvTerminate), QStyle::SP_BrowserStop);
    ExitBtn = textButton(qs(textbank::rstrPrvClose), QStyle::SP_DialogCloseButton);
    // The closing buttons stand beside the tool bar, so a narrow window never hides them.
    bar->addWidget(ContinueBtn);
    bar->addWidget(TerminateBtn);
    bar->addWidget(ExitBtn);
    ContinueBtn->hide();
    TerminateBtn->hide();
    connect(ContinueBtn, &QToolButton::clicked, this, &QDialog::accept);
    // The flag is set before accept, so it is already valid when exec returns and the caller reads
    // it. Continue and Close leave it false.
    connect(TerminateBtn, &QToolButton::clicked, this, [this] {
        Terminated = true;
        accept();
    });
    connect(ExitBtn, &QToolButton::clicked, this, &QDialog::accept);

    QRPreview1 = new TQRPreview(this);
    layout->addWidget(QRPreview1, 1);
    // The sign for an empty report lies over the page view: equal stretches above and below centre
    // it vertically. It stays hidden until SetupReport finds no pages.
    auto* overlay = new QVBoxLayout(QRPreview1->viewport());
    Image1 = new QLabel(QRPreview1->viewport());
    Image1->setPixmap(st->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(64, 64));
    Image1->setAlignment(Qt::AlignCenter);
    Label1 = new QLabel(qs(textbank::rstrPrvNoData), QRPreview1->viewport());
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    Label1->setFont(big);
    overlay->addStretch();
    overlay->addWidget(Image1);
    overlay->addWidget(Label1);
    overlay->addStretch();
    Image1->hide();
    Label1->hide();

    auto* status = new QStatusBar(this);
    StaticText1 = new QLabel(status);
    status->addWidget(StaticText1);
    layout->addWidget(status);

    // Returns the chosen path, or an empty string when the dialog is cancelled; loadReport relies
    // on that to stop quietly.
    chooseOpenFile = [this](const QString& filter) {
        QFileDialog dialog(this);
        dialog.setNameFilter(filter);
        dialog.setDefaultSuffix("qrp");
        widgets::dressFileDialog(dialog);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0).toStdString() : std::string();
    };
    // Each call gives a new printer, so settings made on one do not carry over to the next print.
    makePrinter = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
}

TPreviewFrm::~TPreviewFrm() = default;

void TPreviewFrm::SetupReport(pages::Report& report) {
    report_ = &report;
    // Prepares a report that has no page data, and once more if the data holds no pages. A report
    // still empty after that is shown with the no-data sign.
    if (!report.printer()) report.prepare();
    if (report.printer() && report.printer()->pageCount() < 1) report.prepare();

    QRPreview1->setPrinter(report.printer());
    // The cap is written back to the report: a zoom of 150 is 100 from here on, for the caller
    // too.
    if (report.zoom > 100) report.zoom = 100;
    QRPreview1->setZoom(report.zoom);

    // The platform's own formats, then what this library adds for reports over a data set.
    QString filter = qs(textbank::rstrPrvFilterQrp) + "|" + qs(textbank::rstrPrvFilterTxt) + "|" +
                     qs(textbank::rstrPrvFilterCsv) + "|" + qs(textbank::rstrPrvFilterHtml);
    // The formats offered depend on the report: without a data set only the page file, text, CSV
    // and HTML are listed. Workbook and RTF also need page data at this moment. The "|" separates
    // the entries, and SaveReport uses the finished string later.
    if (report.hasDataSet()) {
        if (report.printer())
            filter += "|" + qs(textbank::rstrPrvFilterXls) + "|" + qs(textbank::rstrPrvFilterRtf);
        filter += "|" + qs(textbank::rstrPrvFilterBmp) + "|" + qs(textbank::rstrPrvFilterJpg) +
                  "|" + qs(textbank::rstrPrvFilterPdf);
    }
    saveFilter_ = filter;

    if (report.printer()) {
        // The page label is measured after the pages and the zoom are set, as both decide its
        // size. A page 800 wide gives a window of 808, one 500 wide gives the minimum of 640.
        QSize page = QRPreview1->pageLabel()->size();
        resize(std::max(page.width() + 8, 640), 700);
    }
    setWindowTitle(qs(report.title + captionSuffix_));
    if (!report.printer()) plainMessage(textbank::text(textbank::rstrPrvNoPrinter));
    // Two different cases: no page data at all turns the print buttons off, while page data with
    // zero pages brings up the no-data sign.
    if (!QRPreview1->printer()) {
        PrintBtn->setEnabled(false);
        ToolButton3->setEnabled(false);
    } else if (QRPreview1->pageCount() < 1) {
        Label1->show();
        Image1->show();
    }
    UpdateStatus();
    UpdateNavigation();
}

void TPreviewFrm::ShowReport(pages::Report& report) {
    SetupReport(report);
    // The state is set after SetupReport has resized the window, so that size is the one it
    // returns to when no longer maximised. exec then blocks until the window is closed.
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

// Swaps the Close button for the list buttons. Report 2 of 5 gets Continue and Terminate; report 5
// of 5 gets only Continue, dressed as Close, because nothing is left to end.
void TPreviewFrm::SetListMode(int number, int total) {
    Terminated = false;
    ExitBtn->setVisible(false);
    if (number > 0 && total > 0)
        captionSuffix_ = textbank::format(textbank::rstrPrv_fmt_Viewed, {number, total});
    // The test of total keeps 0 of 0 from counting as the last report.
    bool last = number == total && total > 0;
    ContinueBtn->setVisible(true);
    TerminateBtn->setVisible(!last);
    if (last) {
        ContinueBtn->setText(qs(textbank::rstrPrvClose));
        ContinueBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    }
}

void TPreviewFrm::UpdateStatus() {
    // Print, printer setup and save need at least one page. Without page data the status text is
    // left as it was.
    bool printable = QRPreview1->printer() && QRPreview1->pageCount() > 0;
    if (QRPreview1->printer())
        StaticText1->setText(qs(textbank::format(textbank::rstrPrv_fmt_PageOf,
                                                 {QRPreview1->PageNumber(), QRPreview1->pageCount()})));
    Print->setEnabled(printable);
    PrinterCFG->setEnabled(printable);
    Save->setEnabled(printable);
}

void TPreviewFrm::UpdateNavigation() {
    int count = QRPreview1->printer() ? QRPreview1->pageCount() : 0;
    int page = QRPreview1->PageNumber();
    // On page 1 of 3 the first two actions are off and the last two on; on page 3 it is the other
    // way round. This is what stops Prior and Next at the ends, as movePage does not check the
    // number itself.
    ToFirst->setEnabled(page != 1);
    Prior->setEnabled(page != 1);
    Next->setEnabled(page != count);
    ToLast->setEnabled(page != count);
}

void TPreviewFrm::movePage(int page) {
    // The page is set first because both updates read the number back from the preview.
    QRPreview1->setPageNumber(page);
    UpdateStatus();
    UpdateNavigation();
}

bool TPreviewFrm::SaveReport() {
    if (!report_) return false;
    const std::string chosen =
        widgets::FileDialogService::instance()
            .saveFile(this, Save->text(), SaveDialogStart(*report_), saveFilter_)
            .toStdString();
    // An empty path means the dialog was cancelled; nothing has been touched yet.
    if (chosen.empty()) return false;
    ExportQR1.Preview = QRPreview1->printer();
    return SaveReportToFile(*report_, ExportQR1, chosen);
}

void TPreviewFrm::loadReport() {
    if (!QRPreview1->printer()) return;
    std::string name = chooseOpenFile(qs(textbank::rstrPrvReportFiles) + " (*.qrp)");
    if (name.empty()) return;
    std::error_code ec;
    // Checked ahead of the load so that a missing file gets its own message.
    if (!std::filesystem::exists(name, ec)) {
        plainMessage(textbank::format(textbank::rstrPrv_fmt_FileMissing, {name}));
        return;
    }
    try {
        // The file is read into a new object first, so when load throws, the preview keeps the
        // pages it has. loaded_ owns the pages afterwards and the preview holds a bare pointer, so
        // loaded_ must not be released while they are shown.
        auto loaded = std::make_unique<pages::PreparedReport>();
        loaded->load(name);
        loaded_ = std::move(loaded);
        QRPreview1->setPrinter(loaded_.get());
        // Besides showing the first page, this refreshes the status line and the navigation for
        // the new page count.
        movePage(1);
    } catch (const std::exception& e) {
        core::MessageService::current()->showMessage({e.what(), {}, core::MessageIcon::Error});
    }
}

void TPreviewFrm::printNow() {
    if (!QRPreview1->printer()) return;
    try {
        auto printer = makePrinter();
        // With no printer to start, the report is offered as a PDF and the print ends here,
        // whatever the answer.
        if (HasNoPrinter(*printer)) {
            if (report_) OfferPdfInstead(*report_, this);
            return;
        }
        // One branch is an object and the other a temporary, so the result is a copy; binding it
        // to a const reference keeps it alive to the end of the block.
        const pages::PrintSettings& s = report_ ? report_->printSettings : pages::PrintSettings{};
        // An empty name leaves the printer that QPrinter chose by itself.
        if (!s.printerName.empty()) printer->setPrinterName(qs(s.printerName));
        pages::printPages(*QRPreview1->printer(), *printer, s.firstPage, s.lastPage, s.copies);
    } catch (const pages::PrinterNotStarted&) {
        // Caught ahead of the general handler so that a printer that did not start gets its own
        // text.
        core::MessageService::current()->showMessage(
            {textbank::text(textbank::rstrPrvPrinterNotStarted), {}, core::MessageIcon::Error});
    } catch (const std::exception& e) {
        core::MessageService::current()->showMessage({e.what(), {}, core::MessageIcon::Error});
    }
}

}  // namespace pageglance
