#include "pageglance/TExportQR.h"

#include "pageglance/TPrintPDF.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "pages/PageRenderer.h"
#include "pages/Report.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cstdio>

namespace pageglance {

TFPrgrs::TFPrgrs(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    auto* layout = new QVBoxLayout(this);
    Accion = new QLabel(this);
    PB = new QProgressBar(this);
    layout->addWidget(Accion);
    layout->addWidget(PB);
    resize(320, 80);
}

bool TExportQR::ExportToBMP(const std::string& fileName, bool fromPreview) {
    return run(Kind::Bmp, fileName, false, fromPreview);
}

bool TExportQR::ExportToJPG(const std::string& fileName, bool fromPreview) {
    return run(Kind::Jpg, fileName, false, fromPreview);
}

bool TExportQR::ExportToPDF(const std::string& fileName, bool indexed, bool fromPreview) {
    return run(Kind::Pdf, fileName, indexed, fromPreview);
}

bool TExportQR::run(Kind kind, const std::string& fileName, bool indexed, bool fromPreview) {
    try {
        const pages::PreparedReport* source = fromPreview ? Preview : (Report ? Report->printer() : nullptr);
        if (!source)
            throw core::Error(core::ErrorCategory::Internal, "TExportQR: no prepared pages");
        const int n = source->pageCount();
        TFPrgrs progress;
        progress.setWindowTitle(QString::fromStdString(textbank::text(textbank::rstrPrvExporting)));
        progress.PB->setRange(0, std::max(n - 1, 0));
        progress.PB->setValue(0);
        progress.Accion->setText(QString::fromStdString(textbank::format(textbank::rstrPrv_fmt_ExportPage, {1, n})));
        progress.show();

        std::unique_ptr<TPrintPDF> pdf;
        if (kind == Kind::Pdf) {
            pdf = std::make_unique<TPrintPDF>();
            pdf->FileName = fileName + ".PDF";
            pdf->TITLE = source->title;
            pdf->ScreenDpiX = pdf->ScreenDpiY = pages::kScreenDpi;
            pdf->BeginDoc();
            if (!fromPreview && source->paper.landscape) {
                pdf->PageWidth = 792;
                pdf->PageHeight = 612;
            }
        }
        for (int i = 1; i <= n; ++i) {
            progress.Accion->setText(
                QString::fromStdString(textbank::format(textbank::rstrPrv_fmt_ExportPage, {i, n})));
            QImage bitmap = pages::pageImage(*source, i - 1);
            char number[16];
            std::snprintf(number, sizeof number, "%05d", i);
            if (kind == Kind::Bmp || kind == Kind::Jpg) {
                QImage reduced = reduceTo8Bit(bitmap);
                std::string name = fileName + number + (kind == Kind::Bmp ? ".BMP" : ".JPG");
                bool ok = kind == Kind::Bmp
                              ? reduced.save(QString::fromStdString(name), "BMP")
                              : reduced.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(name), "JPG");
                if (!ok) throw core::Error(core::ErrorCategory::File, "Cannot write the file " + name);
            } else {
                if (!fromPreview) bitmap = reduceTo8Bit(bitmap);
                if (indexed) pdf->DrawBitmap(52, 0, bitmap);
                else pdf->DrawJPEG(52, 0, bitmap);
                if (i < n) pdf->NewPage();
            }
            progress.PB->setValue(i);
        }
        if (pdf) pdf->EndDoc();
        return true;
    } catch (const std::exception& e) {
        core::MessageService::current()->showMessage(
            {textbank::text(textbank::rstrPrvExportError), {}, core::MessageIcon::Error});
        return false;
    }
}

}  // namespace pageglance
