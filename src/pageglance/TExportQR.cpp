/*
 * Exports prepared pages to numbered picture files or to one PDF, with a progress window
 * meanwhile. The three public methods differ only in the kind they hand to run, which picks the
 * pages, from the preview or from the report, and does the work. Pictures are drawn, encoded and
 * written by worker threads, and a second callback moves the progress. The source pages must stay
 * alive and unchanged until run returns, because the workers read them through a bare pointer.
 */
#include "pageglance/TExportQR.h"
#include "textbank/QtText.h"

#include "pageglance/JpegEncoder.h"
#include "pageglance/TPrintPDF.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "core/OrderedPipeline.h"
#include "pages/ExportFilter.h"
#include "pages/PageRenderer.h"
#include "pages/Report.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cstdio>

namespace pageglance {

// CustomizeWindowHint drops the default title bar buttons, so the window has a title but no close
// button.
TFPrgrs::TFPrgrs(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    auto* layout = new QVBoxLayout(this);
    Accion = new QLabel(this);
    PB = new QProgressBar(this);
    layout->addWidget(Accion);
    layout->addWidget(PB);
    resize(320, 80);
}

bool TExportQR::ExportToBMP(const std::string& fileName, bool fromPreview) {
    return run(Kind::Bmp, fileName, fromPreview);
}

bool TExportQR::ExportToJPG(const std::string& fileName, bool fromPreview) {
    return run(Kind::Jpg, fileName, fromPreview);
}

bool TExportQR::ExportToPDF(const std::string& fileName, bool fromPreview) {
    return run(Kind::Pdf, fileName, fromPreview);
}

bool TExportQR::run(Kind kind, const std::string& fileName, bool fromPreview) {
    try {
        const pages::PreparedReport* source = fromPreview ? Preview : (Report ? Report->printer() : nullptr);
        if (!source)
            throw core::Error(core::ErrorCategory::Internal, "TExportQR: no prepared pages");
        const int n = source->pageCount();
        TFPrgrs progress;
        progress.setWindowTitle(textbank::qs(textbank::rstrPrvExporting));
        // With three pages the range is 0 to 2. The lower bound of 0 keeps an empty report from
        // giving a maximum of -1.
        progress.PB->setRange(0, std::max(n - 1, 0));
        progress.PB->setValue(0);
        progress.Accion->setText(QString::fromStdString(textbank::format(textbank::rstrPrv_fmt_ExportPage, {1, n})));
        progress.show();

        // The PDF is written in one call for all pages, so the bar goes straight to its end.
        if (kind == Kind::Pdf) {
            pages::writePdf(*source, fileName + ".pdf");
            progress.PB->setValue(progress.PB->maximum());
            return true;
        }
        // The pages are drawn and encoded on every core; the files are written in order. Only
        // BMP reduces the colours: a JPEG keeps the page's own.
        core::runOrdered(
            std::size_t(n), core::availableCores(),
            [&] {
                // Each thread draws every page it takes into one picture of its own.
                return [&, bitmap = QImage()](std::size_t index) mutable {
                    // The worker also writes the page's file and touches no widget. Pages count
                    // from 1 in file names but from 0 for the renderer.
                    const int i = int(index) + 1;
                    pages::drawPageImage(bitmap, *source, i - 1);
                    char number[16];
                    std::snprintf(number, sizeof number, "%05d", i);
                    // Five digits keep the files in page order when sorted by name: page 7 of
                    // "May" becomes "May00007.JPG".
                    const std::string name =
                        fileName + number + (kind == Kind::Bmp ? ".BMP" : ".JPG");
                    if (kind == Kind::Jpg)
                        pages::writeFileAtomically(name, encodeJpeg(bitmap));
                    else if (!reduceTo8Bit(bitmap).save(QString::fromStdString(name), "BMP"))
                        throw core::Error(core::ErrorCategory::File,
                                          "Cannot write the file " + name);
                    // A placeholder result: the file is already written, and the progress callback
                    // ignores the value.
                    return 0;
                };
            },
            [&](std::size_t index, int&&) {
                // Widgets are touched here, so this callback has to run on the GUI thread.
                const int i = int(index) + 1;
                progress.Accion->setText(QString::fromStdString(
                    textbank::format(textbank::rstrPrv_fmt_ExportPage, {i, n})));
                progress.PB->setValue(i);
            });
        return true;
    } catch (const std::exception& e) {
        // The progress window is a local of the try block and is gone before this message appears.
        // Callers get false instead of the exception.
        core::MessageService::current()->showMessage(
            {textbank::text(textbank::rstrPrvExportError), {}, core::MessageIcon::Error});
        return false;
    }
}

}  // namespace pageglance
