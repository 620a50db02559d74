/*
 * Keeps the process-wide choice of progress display and forwards the engine's calls to it. An
 * installed display wins over the default one, and the default over a direct run that exists from
 * the start, so a lookup finds something to call in each case. One mutex guards the choice and is
 * released before the display is called.
 */
#include "reportengine/ReportProgress.h"

#include <mutex>

namespace reportengine {

namespace {

class DirectRun : public ReportProgress {
public:
    bool execute(const std::string&, const std::function<bool()>& work) override { return work(); }
    void progress(int) override {}
    void status(const std::string&) override {}
    bool cancelled() override { return false; }
};

struct Displays {
    std::mutex mutex;
    std::shared_ptr<ReportProgress> installed;
    std::shared_ptr<ReportProgress> fallback;
    std::shared_ptr<ReportProgress> direct = std::make_shared<DirectRun>();
};

// Built on first use, so a display installed from a static initializer elsewhere finds it ready.
Displays& displays() {
    static Displays d;
    return d;
}

}  // namespace

ReportProgress::~ReportProgress() = default;

// The caller gets a reference of its own: a display replaced meanwhile lives until the call on it
// ends.
std::shared_ptr<ReportProgress> ReportProgress::current() {
    Displays& d = displays();
    std::lock_guard lock(d.mutex);
    if (d.installed) return d.installed;
    return d.fallback ? d.fallback : d.direct;
}

void ReportProgress::install(std::shared_ptr<ReportProgress> progress) {
    Displays& d = displays();
    std::lock_guard lock(d.mutex);
    d.installed = std::move(progress);
}

void ReportProgress::installDefault(std::shared_ptr<ReportProgress> progress) {
    Displays& d = displays();
    std::lock_guard lock(d.mutex);
    d.fallback = std::move(progress);
}

bool EXLReportSplExecute(const std::string& caption, const std::function<bool()>& proc) {
    return ReportProgress::current()->execute(caption, proc);
}

void EXLReportSplProgress(int rows) {
    ReportProgress::current()->progress(rows);
}

void EXLReportSplStatus(const std::string& text) {
    ReportProgress::current()->status(text);
}

bool EXLReportSplCancelled() {
    return ReportProgress::current()->cancelled();
}

}  // namespace reportengine
