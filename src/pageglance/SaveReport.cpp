/*
 * Turns a file name into a saved report: the name is cleaned, an existing file is confirmed and
 * removed, and the extension picks the writer. Hooks of the report itself are asked first, then
 * come the page file, the export filters and the picture and PDF exporter. Pages are prepared on
 * demand, except for the hooks and the page file. The preview, the automatic save and the PDF
 * offer share this one path. A process-wide set keeps the temporary page files until
 * DeleteTempFiles runs.
 */
#include "pageglance/SaveReport.h"

#include "pageglance/RepExportInterface.h"
#include "pageglance/TExportQR.h"
#include "pageglance/TQRRTFExportFilter.h"
#include "pageglance/TQRXLSFilter.h"

#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "pages/ExportFilter.h"
#include "pages/Report.h"
#include "settings/LocalSettings.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/QtText.h"
#include "widgets/FileDialogService.h"

#include <QDir>
#include <QPrinter>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>

namespace pageglance {

namespace {

std::set<std::filesystem::path>& tempFiles() {
    static std::set<std::filesystem::path> files;
    return files;
}

}  // namespace

std::string CleanFileName(const std::string& fileName) {
    auto slash = fileName.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // Only the part after the last slash changes: "/out/May 1:2.pdf" becomes "/out/May_1_2.pdf".
    // strchr also finds the terminating zero of its list, so a zero character in the name needs
    // the extra test to stay as it is.
    for (char& c : name)
        if (std::strchr("\r \"*/:<>?\\|", c) && c != '\0') c = '_';
    return folder + name;
}

void RememberTempFile(const std::filesystem::path& path) { tempFiles().insert(path); }

void DeleteTempFiles() {
    for (const auto& path : tempFiles()) {
        // The error code keeps one file that cannot be removed from stopping the loop; the set is
        // emptied all the same, so that file is not tried again.
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    tempFiles().clear();
}

bool SaveReportToFile(pages::Report& report, TExportQR& exporter, const std::string& fileName) {
    std::string name = CleanFileName(fileName);
    auto& messages = *core::MessageService::current();
    std::error_code ec;
    if (std::filesystem::exists(name, ec)) {
        if (!messages.askYesNo(textbank::format(textbank::rstrPrv_fmt_FileExists, {name}),
                               textbank::text(textbank::rstrConfirmation)))
            return false;
        // remove also returns false when the file has vanished meanwhile, so only a set error code
        // counts as a failure. A failure is shown, and the save still goes on to the writer.
        if (!std::filesystem::remove(name, ec) && ec)
            messages.showMessage({textbank::format(textbank::rstrPrv_fmt_DeleteFailed, {name, ec.message()}),
                                  {}, core::MessageIcon::None});
    }
    // "Report.PDF" gives ".pdf"; a name without an extension gives an empty string, which ends at
    // the message for unknown extensions unless a hook claims it.
    std::string ext = core::lowerCase(core::trim(std::filesystem::path(name).extension().string()));

    // The hooks come before the built-in formats, so a report that names ".pdf" here replaces the
    // PDF export below.
    if (auto* hook = dynamic_cast<IRepExport*>(&report);
        hook && core::lowerCase(hook->GetExtension()) == ext) {
        hook->SaveToFile(name);
        return true;
    }
    if (auto* hook = dynamic_cast<IRepExportEx*>(&report)) {
        std::vector<std::string> list;
        hook->GetExtensions(list);
        if (std::any_of(list.begin(), list.end(),
                        [&](const std::string& e) { return core::lowerCase(e) == ext; })) {
            hook->SaveToFile(ext, name);
            return true;
        }
    }

    // Set only by the branches that go on to the common export at the end; the others return by
    // themselves, so it is never null there.
    std::unique_ptr<pages::ExportFilter> filter;
    if (ext == ".qrp" || ext == ".tmp") {
        // A page file stores pages that already exist; unlike the other built-in formats it does
        // not prepare the report.
        if (!report.printer()) {
            messages.showMessage({textbank::text(textbank::rstrPrvCannotSave),
                                  textbank::text(textbank::rstrPrvSavingData), core::MessageIcon::Warning});
            return false;
        }
        report.printer()->save(name);
        // A page file saved into the temporary folder is this run's temporary file.
        if (ext == ".tmp" && std::filesystem::path(name).parent_path() == QDir::tempPath().toStdString())
            RememberTempFile(name);
        return true;
    } else if (ext == ".txt") {
        filter = std::make_unique<pages::TextExportFilter>(name);
    } else if (ext == ".csv") {
        filter = std::make_unique<pages::CsvExportFilter>(name);
    } else if (ext == ".htm" || ext == ".html") {
        filter = std::make_unique<pages::HtmlExportFilter>(name);
    } else if (ext == ".xls") {
        filter = std::make_unique<TQRXLSFilter>(name);
    } else if (ext == ".rtf") {
        filter = std::make_unique<TQRRTFExportFilter>(name);
    } else if (ext == ".bmp" || ext == ".pdf" || ext == ".jpg") {
        // The exporter adds its own ending, so the extension is cut by its length in the name:
        // "/out/May.PDF" leaves "/out/May".
        std::string stem = name.substr(0, name.size() - std::filesystem::path(name).extension().string().size());
        exporter.Report = &report;
        if (!report.printer()) report.prepare();
        // A failed export has been shown and wrote no complete file.
        if (ext == ".bmp") return exporter.ExportToBMP(stem, false);
        if (ext == ".pdf") return exporter.ExportToPDF(stem, false);
        return exporter.ExportToJPG(stem, false);
    } else {
        messages.showMessage({textbank::format(textbank::rstrPrv_fmt_BadExtension, {ext}), {}, core::MessageIcon::None});
        return false;
    }
    if (!report.printer()) report.prepare();
    pages::exportToFilter(*report.printer(), *filter);
    return true;
}

bool HasNoPrinter(const QPrinter& printer) {
    // Both tests are needed: a PDF printer that has a file name can print.
    return printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty();
}

QString SaveDialogStart(const pages::Report& report, const std::string& extension) {
    const std::string folder = settings::LocalSettings::forCurrentProgram().GetAutoSaveFolder();
    return QDir(QString::fromStdString(folder))
        .filePath(QString::fromStdString(CleanFileName(report.title) + extension));
}

bool OfferPdfInstead(pages::Report& report, QWidget* parent) {
    auto& messages = *core::MessageService::current();
    if (!messages.askYesNo(textbank::text(textbank::rstrPrvNoPrinterPdf),
                           textbank::text(textbank::rstrConfirmation)))
        return false;
    std::string chosen =
        widgets::FileDialogService::instance()
            .saveFile(parent, textbank::qs(textbank::rstrPrvSave), SaveDialogStart(report, ".pdf"),
                      textbank::qs(textbank::rstrPrvFilterPdf))
            .toStdString();
    if (chosen.empty()) return false;
    // Makes the name reach the PDF format whatever was typed: "May.txt" becomes "May.txt.pdf",
    // while "May.PDF" stays.
    if (core::lowerCase(std::filesystem::path(chosen).extension().string()) != ".pdf")
        chosen += ".pdf";
    TExportQR exporter;
    return SaveReportToFile(report, exporter, chosen);
}

}  // namespace pageglance
