/*
 * Decides by a file's extension whether it is a page file to be loaded as a report or a file for
 * the desktop to open. Viewing goes through the preview library, bound anew for each call by
 * `withPreviewLibrary`; printing loads the report the same way but drives the printer directly.
 * Loading errors are thrown by `loadReport` and become message boxes in its callers. The two name
 * finders at the end stand apart and only probe the disk.
 */
#include "dialogkit/ReportFiles.h"
#include "dialogkit/Texts.h"

#include "framework/LibraryBinding.h"

#include "core/MessageService.h"
#include "host/DesktopService.h"
#include "pageglance/PageglanceEntries.h"
#include "pages/PageRenderer.h"
#include "pages/Report.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/PrintTexts.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPrinter>

#include <dlfcn.h>

#include <filesystem>
#include <memory>

namespace dialogkit {
namespace {

// Case is ignored and only the last extension counts, so "A.QRP" is a page file and "a.qrp.zip" is
// not. `withQr` is what separates viewing from printing: a .qr file can be previewed but not
// printed here.
bool isPageFile(const QString& fileName, bool withQr) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    return ext == "qrp" || ext == "tmp" || (withQr && ext == "qr");
}

// The pages are loaded before the report takes them over, so a file that fails to load throws and
// leaves no half-made report. A .tmp file gets the plain title, without its name.
std::unique_ptr<pages::Report> loadReport(const QString& fileName) {
    auto report = std::make_unique<pages::Report>();
    report->title = (QFileInfo(fileName).suffix().toLower() == "tmp"
                         ? qs(textbank::rstrReport)
                         : qs(textbank::rstrReportFromFile) + " " + fileName)
                        .toStdString();
    auto pages = std::make_unique<pages::PreparedReport>();
    pages->load(fileName.toStdString());
    report->setPrinter(std::move(pages));
    return report;
}

// The folder this library was loaded from: the preview library lies beside it.
std::filesystem::path ownFolder() {
    // Looking up this function's own address finds the library that contains it, wherever the host
    // program lies. If the lookup fails the path is empty.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) && info.dli_fname)
        return std::filesystem::path(info.dli_fname).parent_path();
    return {};
}

// Runs the preview library's entry on the report; a failure is told and not passed on.
template <class Call>
void withPreviewLibrary(Call&& call) {
    try {
        // The binding outlives the call, and the callers create their report inside it, so the
        // report is gone before the binding is.
        framework::LibraryBinding pageglance(PAGEGLANCE_FILE, ownFolder());
        call(pageglance);
    } catch (const std::exception& e) {
        core::MessageService::current()->showMessage({e.what(), {}, core::MessageIcon::None});
    }
}

void openByDesktop(const QString& fileName) {
    host::DesktopService::instance().openFile(fileName.toStdString());
}

}  // namespace

void RepView(const QString& fileName) {
    if (!isPageFile(fileName, true)) {
        openByDesktop(fileName);
        return;
    }
    withPreviewLibrary([&](framework::LibraryBinding& pageglance) {
        auto report = loadReport(fileName);
        pageglance.entry<pageglance::TfRunPreview>(PAGEGLANCE_ENTRY_RUNPREVIEW)(report.get());
    });
}

void RepViewListBox(QListWidget* list, int total) {
    if (!list || list->count() == 0) {
        core::MessageService::current()->showMessage({list ? "ChLstBx.Items=nil" : "ChLstBx=nil",
                                                      "RepViewListBox", core::MessageIcon::Error});
        return;
    }
    // Counts checked items, including those that go to the desktop: with a checked PDF first, the
    // following checked .qrp is previewed as number 2.
    int number = 0;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() != Qt::Checked) continue;
        ++number;
        const QString fileName = list->item(i)->text();
        // Narrower than `RepView`: in a list, .qr and .tmp files go to the desktop too.
        if (QFileInfo(fileName).suffix().toLower() != "qrp") {
            openByDesktop(fileName);
            continue;
        }
        // Stays false when the preview fails, so after the message the list goes on with the next
        // item.
        bool stop = false;
        withPreviewLibrary([&](framework::LibraryBinding& pageglance) {
            auto report = loadReport(fileName);
            pageglance.entry<pageglance::TfRunListPreview>(PAGEGLANCE_ENTRY_RUNLISTPREVIEW)(
                report.get(), number, total, &stop);
        });
        if (stop) return;
    }
}

void RepPrint(const QString& fileName) {
    if (!isPageFile(fileName, false)) {
        openByDesktop(fileName);
        return;
    }
    try {
        auto report = loadReport(fileName);
        QPrinter printer;
        // A printer that does not start has a text and an error icon of its own; other failures
        // show the exception's text.
        report->print(printer, report->printSettings);
    } catch (const pages::PrinterNotStarted&) {
        core::MessageService::current()->showMessage(
            {textbank::text(textbank::rstrPrvPrinterNotStarted), {}, core::MessageIcon::Error});
    } catch (const std::exception& e) {
        core::MessageService::current()->showMessage({e.what(), {}, core::MessageIcon::None});
    }
}

// If "r.qrp" exists, "r0.qrp" is tried, then "r1.qrp"; "r.tar.gz" becomes "r.tar0.gz", as only the
// last extension is split off. The name is not reserved: nothing is created here.
QString GetFileName(const QString& base) {
    const QFileInfo info(base);
    const QString ext = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    const QString stem = base.left(base.size() - ext.size());
    QString candidate = base;
    for (int i = 0; QFileInfo::exists(candidate); ++i) candidate = stem + QString::number(i) + ext;
    return candidate;
}

QString GetSHFileName(const QString& base) {
    const QFileInfo info(base);
    // For a bare file name this is ".", so a copy's name then starts with "./". The number goes
    // before the name, which leaves the extension intact.
    const QString dir = info.path();
    QString candidate = base;
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = dir + "/" + qs(textbank::rstr_Copies) + " (" + QString::number(n) + ") " +
                    info.fileName();
    return candidate;
}

}  // namespace dialogkit
