#pragma once

#include <QDialog>
#include <QImage>

#include <memory>
#include <string>

class QLabel;
class QProgressBar;

namespace pages {
class Report;
class PreparedReport;
}

namespace pageglance {

// The small progress window of a picture export.
class TFPrgrs : public QDialog {
public:
    explicit TFPrgrs(QWidget* parent = nullptr);
    QLabel* Accion = nullptr;
    QProgressBar* PB = nullptr;
};

// Writes a prepared report's pages: pictures, one BMP or JPEG file per page, or a PDF of the
// pages with their texts as text (pages::writePdf). FileName comes without its extension. An
// error is shown ("Error exporting report") and ends the export; files already written stay.
class TExportQR {
public:
    pages::Report* Report = nullptr;              // not owned
    const pages::PreparedReport* Preview = nullptr;  // the preview's pages, not owned

    // Each returns false when the export failed (the error was shown).
    bool ExportToBMP(const std::string& fileName, bool fromPreview);
    bool ExportToJPG(const std::string& fileName, bool fromPreview);
    // The file is `fileName` + ".pdf".
    bool ExportToPDF(const std::string& fileName, bool fromPreview);

private:
    enum class Kind { Bmp, Jpg, Pdf };
    bool run(Kind kind, const std::string& fileName, bool fromPreview);
};

}  // namespace pageglance
