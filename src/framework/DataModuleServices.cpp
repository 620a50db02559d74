/*
 * Supplies progress windows from the first source that yields one: the installed factory, then the
 * dialog library, then a silent window. Callers of createProgress() therefore need no null check.
 * The factory is one setting for the whole program, and replacing it affects later calls only, not
 * windows already handed out.
 */
#include "framework/DataModuleServices.h"

#include "framework/DialogkitInt.h"
#include "framework/LibraryBinding.h"

namespace framework {
namespace {

// Answers true throughout, because false would tell the caller that the user has cancelled.
class SilentProgress : public ProgressWindow {
public:
    bool setText(const QString&) override { return true; }
    bool advance(const QString&) override { return true; }
    bool reset(const QString&, int) override { return true; }
};

// The common dialog library's progress window behind the data modules' calls.
class DialogkitProgress : public ProgressWindow {
public:
    explicit DialogkitProgress(InterfacePtr<IProgress_001> progress)
        : progress_(std::move(progress)) {}
    bool setText(const QString& text) override {
        // The UTF-8 bytes are a temporary that lives until the end of this statement, so the
        // pointer is good only during the call.
        return progress_->SetProgressName(text.toUtf8().constData());
    }
    bool advance(const QString& text) override {
        return progress_->AdvanceProgress(text.toUtf8().constData());
    }
    bool reset(const QString& text, int max) override {
        return progress_->ResetProgress(text.toUtf8().constData(), max);
    }

private:
    InterfacePtr<IProgress_001> progress_;
};

std::unique_ptr<ProgressWindow> dialogkitProgress(const QString& caption, const QString& text,
                                                  int max, int step) {
    // The entry is looked up before it is called, so that a missing one gives null and
    // createProgress() moves on to the silent window.
    if (!Dialogkit().find("GetIProgressEx")) return nullptr;
    auto progress = GetIProgressEx(caption.toStdString(), text.toStdString(), max, step);
    if (!progress) return nullptr;
    return std::make_unique<DialogkitProgress>(std::move(progress));
}

DataModuleServices::ProgressFactory& progressFactory() {
    static DataModuleServices::ProgressFactory factory;
    return factory;
}

}  // namespace

ProgressWindow::~ProgressWindow() = default;

void DataModuleServices::setProgressFactory(ProgressFactory factory) {
    progressFactory() = std::move(factory);
}

std::unique_ptr<ProgressWindow> DataModuleServices::createProgress(const QString& caption,
                                                                   const QString& text, int max,
                                                                   int step) {
    // A factory that returns null declines this one window, and the search goes on with the dialog
    // library.
    if (progressFactory())
        if (auto window = progressFactory()(caption, text, max, step)) return window;
    if (auto window = dialogkitProgress(caption, text, max, step)) return window;
    return std::make_unique<SilentProgress>();
}

}  // namespace framework
