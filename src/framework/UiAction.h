#pragma once

#include "framework/framework_export.h"

#include <QPointer>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace db {
class Session;
}

namespace framework {

class TBaseForm;

// The log category of failed user operations (the technical detail goes there).
inline constexpr const char* kActionLogCategory = "tess.framework.action";

// The one error boundary of the windows: every handler a person sets off (a button, a menu
// command, a key in a grid) runs through it, so that no exception reaches Qt's event loop.
// The operation runs in a transaction scope of `session` (when one is given and connected),
// committed when it ends normally; when it fails, its work is rolled back to its start, a user
// break (core::UserBreak, data::Abort) says nothing, and any other failure shows its message in
// the user's language through core's message service and writes the technical detail to the
// log. Returns whether the operation completed.
//
//   connect(button, &QPushButton::clicked, this, [this] {
//       framework::runAction("DemoCardsForm.Delete", GetSessionQuietly(), [&] { ... });
//   });
FRAMEWORK_EXPORT bool runAction(std::string_view operation, db::Session* session,
                                const std::function<void()>& handler);

// The boundary's report of a failure that was caught elsewhere (a closing window, a module's
// entry): silent for a user break, else a message box and a log line.
FRAMEWORK_EXPORT void reportFailure(std::string_view operation, std::exception_ptr failure);

// The text a person is shown for a failure: a core::Error's message for the user (trimmed), the
// unknown-error text for anything else.
FRAMEWORK_EXPORT std::string userMessageOf(const std::exception& e);

// Marks a window busy (disabled, refusing to close) for a scope, however the scope ends.
class FRAMEWORK_EXPORT BusyScope {
public:
    explicit BusyScope(TBaseForm& form);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TBaseForm& form_;
    bool wasBusy_;
};

// Disables a widget for a scope and enables it again (if it still exists) however it ends.
class FRAMEWORK_EXPORT DisabledScope {
public:
    explicit DisabledScope(QWidget* widget);
    ~DisabledScope();
    DisabledScope(const DisabledScope&) = delete;
    DisabledScope& operator=(const DisabledScope&) = delete;

private:
    QPointer<QWidget> widget_;
    bool wasEnabled_;
};

}  // namespace framework
