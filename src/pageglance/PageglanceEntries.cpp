/*
 * Each entry builds its own objects for one call, works on the caller's report and turns a
 * std::exception into a message box. The two preview entries block until the window closes, then
 * destroy it and remove the temporary files remembered so far; the saving entry opens no preview
 * and answers by its result.
 */
#include "pageglance/PageglanceEntries.h"

#include "pageglance/SaveReport.h"
#include "pageglance/TExportQR.h"
#include "pageglance/TPreviewFrm.h"

#include "core/MessageService.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <memory>

namespace {

void showError(const std::exception& e) {
    core::MessageService::current()->showMessage(
        {e.what(), textbank::text(textbank::rstrError), core::MessageIcon::Error});
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void fRunPreview(pages::Report* report) {
    try {
        auto window = std::make_unique<pageglance::TPreviewFrm>();
        window->ShowReport(*report);
        window.reset();
        pageglance::DeleteTempFiles();
    } catch (const std::exception& e) {
        showError(e);
    }
}

extern "C" __attribute__((visibility("default"))) void fRunListPreview(pages::Report* report,
                                                                       std::int32_t number,
                                                                       std::int32_t total, bool* stop) {
    try {
        auto window = std::make_unique<pageglance::TPreviewFrm>();
        // List mode is set before ShowReport, which composes the window title from the suffix made
        // here.
        window->SetListMode(number, total);
        window->ShowReport(*report);
        // Read while the window still exists; a null stop is allowed and skips the answer.
        if (stop) *stop = window->Terminated;
        window.reset();
        pageglance::DeleteTempFiles();
    } catch (const std::exception& e) {
        showError(e);
    }
}

extern "C" __attribute__((visibility("default"))) bool fAutoSaveReport(pages::Report* report,
                                                                       const char* fileName) {
    try {
        pageglance::TExportQR exporter;
        // A null name becomes an empty one, which matches no built-in format.
        return pageglance::SaveReportToFile(*report, exporter, fileName ? fileName : "");
    } catch (const std::exception& e) {
        // Shown, and the caller learns of it by the result.
        showError(e);
        return false;
    }
}
