/*
 * Shows a list of files in turn, choosing the viewer for each by its extension in lower case. A
 * ".qrp" file is loaded into a report object and passed to an entry looked up in the Pageglance
 * library; other files go to the desktop. The entry's stop flag travels back as the return value
 * and ends the loop, while an exception becomes a message and the loop goes on.
 */
#include "ReportFileViewer.h"

#include "pageglance/PageglanceEntries.h"

#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "framework/LibraryBinding.h"
#include "host/DesktopService.h"
#include "pages/Report.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>

namespace sheetshow {

namespace {

std::string lowerExtension(const std::string& name) {
    return core::lowerCase(std::filesystem::path(name).extension().string());
}

// The module folder: where this module was loaded from, beside Pageglance.so.
std::filesystem::path moduleFolder() {
    Dl_info info{};
    // Looks up the shared object that holds this function's own address, so the result does not
    // depend on the working directory. A failed lookup gives an empty path.
    if (dladdr(reinterpret_cast<void*>(&viewReportFiles), &info) && info.dli_fname)
        return std::filesystem::path(info.dli_fname).parent_path();
    return {};
}

// Previews one page file; false when the user ended the list.
bool previewPageFile(const std::string& file, int number, int total) {
    pages::Report report;
    report.title = textbank::text(textbank::rstrReportFromFile) + " " + file;
    auto prepared = std::make_unique<pages::PreparedReport>();
    prepared->load(file);
    report.setPrinter(std::move(prepared));
    framework::LibraryBinding pageglance(PAGEGLANCE_FILE, moduleFolder());
    auto run = pageglance.entry<pageglance::TfRunListPreview>(PAGEGLANCE_ENTRY_RUNLISTPREVIEW);
    // Starts false so that an entry which leaves the flag alone lets the list continue.
    bool stop = false;
    run(&report, number, total, &stop);
    return !stop;
}

}  // namespace

void viewReportFiles(const std::vector<std::string>& files, int total) {
    int number = 0;
    for (const std::string& file : files) {
        // Counted before the try, so when the second of three files fails the third is still
        // number 3.
        ++number;
        try {
            if (lowerExtension(file) == ".qrp") {
                if (!previewPageFile(file, number, total)) return;
            } else {
                host::DesktopService::instance().openFile(file);
            }
        } catch (const std::exception& e) {
            core::MessageService::current()->showMessage({e.what(), {}, core::MessageIcon::None});
        }
    }
}

}  // namespace sheetshow
