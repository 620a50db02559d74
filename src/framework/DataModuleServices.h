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

// What the data modules need of the user interface: progress windows and message boxes. The
// dialog library and the message service install theirs; tests install scripted ones.
class FRAMEWORK_EXPORT DataModuleServices {
public:
    using ProgressFactory = std::function<std::unique_ptr<ProgressWindow>(
        const QString& caption, const QString& text, int max, int step)>;
    // kind: the message kind of the message service (0 information, 1 warning, 2 error ...).
    using MessageHandler =
        std::function<void(const QString& text, const QString& caption, int kind)>;

    // Null restores the default: a progress that shows nothing and is never cancelled.
    static void setProgressFactory(ProgressFactory factory);
    static std::unique_ptr<ProgressWindow> createProgress(const QString& caption,
                                                          const QString& text, int max, int step);
    // Null restores the default: a message box on the active window.
    static void setMessageHandler(MessageHandler handler);
    static void showMessage(const QString& text, const QString& caption, int kind);
};

}  // namespace framework
