#pragma once

#include "reportengine/reportengine_export.h"

#include <functional>
#include <memory>
#include <string>

namespace reportengine {

// Where a report's band output shows how far it got and learns whether the user wants it to
// stop. The engine itself has no windows: until a program installs one (the progress window
// of reportwindow does so once loaded), the work runs directly and is never cancelled, which
// is what command-line runs and the golden tests want.
//
//   reportengine::ReportProgress::install(std::make_shared<MyProgress>());
class REPORTENGINE_EXPORT ReportProgress {
public:
    virtual ~ReportProgress();
    // Runs `work` and answers its result. A display may wrap what `work` throws.
    virtual bool execute(const std::string& caption, const std::function<bool()>& work) = 0;
    virtual void progress(int rows) = 0;
    virtual void status(const std::string& text) = 0;
    // True once the user asked to stop; the work stops at its next check.
    virtual bool cancelled() = 0;

    // The installed display, else the default, else the direct run; never null.
    static std::shared_ptr<ReportProgress> current();
    // Installs `progress` for the whole process; nullptr puts the default back.
    static void install(std::shared_ptr<ReportProgress> progress);
    // The display that stands while none is installed; nullptr makes it the direct run again.
    static void installDefault(std::shared_ptr<ReportProgress> progress);
};

// The engine's calls on the current display, by the names the report code uses.
REPORTENGINE_EXPORT bool EXLReportSplExecute(const std::string& caption,
                                             const std::function<bool()>& proc);
REPORTENGINE_EXPORT void EXLReportSplProgress(int rows);
REPORTENGINE_EXPORT void EXLReportSplStatus(const std::string& text);
REPORTENGINE_EXPORT bool EXLReportSplCancelled();

}  // namespace reportengine
