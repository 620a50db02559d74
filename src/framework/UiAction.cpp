/*
 * Runs user-triggered handlers inside an optional transaction and turns whatever they throw into a
 * log line and a message box, so callers get a plain bool. runAction catches and hands the
 * exception to reportFailure, which drops user breaks and picks the shown text through
 * userMessageOf. The two scope classes change a form's or widget's state for a block and put it
 * back on exit.
 */
#include "framework/UiAction.h"

#include "framework/TBaseForm.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "db/Session.h"

#include <QLoggingCategory>
#include <QWidget>

#include <optional>

namespace framework {

namespace {

Q_LOGGING_CATEGORY(lcAction, kActionLogCategory)

bool isSilent(const std::exception& e) {
    if (const auto* error = dynamic_cast<const core::Error*>(&e))
        if (error->category() == core::ErrorCategory::UserBreak) return true;
    return core::isUserBreak(e);
}

}  // namespace

std::string userMessageOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const core::Error*>(&e)) {
        // A message of blanks only counts as empty and falls back to the unknown-error text.
        std::string text = core::trim(error->userMessage());
        if (!text.empty()) return text;
    }
    return textbank::text(textbank::rstrUnknownError);
}

// Rethrows the stored exception to get its type back, so failure must not be null.
void reportFailure(std::string_view operation, std::exception_ptr failure) {
    const QString where = QString::fromUtf8(operation.data(), qsizetype(operation.size()));
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        if (isSilent(e)) return;
        const auto* error = dynamic_cast<const core::Error*>(&e);
        qCWarning(lcAction).noquote() << where << ":" << QString::fromStdString(e.what())
                                      << (error && !error->detail().empty()
                                              ? "| " + QString::fromStdString(error->detail())
                                              : QString());
        core::showMessage(userMessageOf(e), {}, core::MessageKind::Error);
    } catch (...) {
        qCWarning(lcAction).noquote() << where << ": a failure of an unknown kind";
        core::showMessage(textbank::text(textbank::rstrUnknownError), {}, core::MessageKind::Error);
    }
}

bool runAction(std::string_view operation, db::Session* session,
               const std::function<void()>& handler) {
    try {
        // Declared inside the try block, so a throw ends the transaction before the catch body
        // opens a message box that waits for the user.
        std::optional<db::Transaction> scope;
        if (session && session->isConnected()) scope.emplace(*session);
        handler();
        // A handler may have closed the connection (the launcher's log-off): nothing to commit.
        if (scope && session->isConnected()) scope->commit();
        return true;
    } catch (...) {
        reportFailure(operation, std::current_exception());
        return false;
    }
}

// Scopes may nest: an inner one finds the form already busy and leaves it so, and the outermost
// clears the state. The form must outlive the scope.
BusyScope::BusyScope(TBaseForm& form) : form_(form), wasBusy_(form.isBusy()) {
    form_.SetBusy(true);
}

BusyScope::~BusyScope() {
    if (!wasBusy_) form_.SetBusy(false);
}

DisabledScope::DisabledScope(QWidget* widget)
    : widget_(widget), wasEnabled_(widget && widget->isEnabled()) {
    if (widget) widget->setEnabled(false);
}

// The QPointer turns null if the widget was destroyed meanwhile. A widget that was disabled
// beforehand stays disabled.
DisabledScope::~DisabledScope() {
    if (widget_ && wasEnabled_) widget_->setEnabled(true);
}

}  // namespace framework
