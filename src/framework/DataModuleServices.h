#pragma once

#include "framework/framework_export.h"

#include <QString>

#include <functional>
#include <memory>

namespace framework {

// A progress window of a long operation, as the common dialog library shows it.
class FRAMEWORK_EXPORT ProgressWindow {
public:
    virtual ~ProgressWindow();
    // Each returns false once the user has cancelled in the window.
    virtual bool setText(const QString& text) = 0;
    virtual bool advance(const QString& text) = 0;
    virtual bool reset(const QString& text, int max) = 0;
};

// The progress windows of the data modules. The dialog library installs its own; tests install
// scripted ones.
class FRAMEWORK_EXPORT DataModuleServices {
public:
    using ProgressFactory = std::function<std::unique_ptr<ProgressWindow>(
        const QString& caption, const QString& text, int max, int step)>;

    // Null restores the default: the common dialog library's progress window (Dialogkit.so),
    // or without that library a progress that shows nothing and is never cancelled.
    static void setProgressFactory(ProgressFactory factory);
    static std::unique_ptr<ProgressWindow> createProgress(const QString& caption,
                                                          const QString& text, int max, int step);
};

}  // namespace framework
