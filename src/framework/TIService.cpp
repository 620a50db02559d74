/*
 * Ties a service object to one form: the session goes to a handler, refreshing to a callback, and
 * caption and description to the form as well as to stored copies. The form may go first, so each
 * use of it tests the guarded pointer.
 */
#include "framework/TIService.h"

#include "core/MessageService.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <QIcon>

namespace framework {

TIService::~TIService() = default;

TTRQService::TTRQService(QWidget* form, SessionHandler onSetSession)
    : form_(form), onSetSession_(std::move(onSetSession)) {}

// Clearing form_ before the delete means that GetForm() already answers null while the form's
// destructor runs. A form that went earlier leaves nothing to delete.
TTRQService::~TTRQService() {
    if (QWidget* form = form_.data()) {
        form_.clear();
        delete form;
    }
}

void TTRQService::SetSession(db::Session* session, const std::string& shema) {
    // Stored first, so the handler can already read it through GetSession().
    session_ = session;
    if (onSetSession_) onSetSession_(session, shema);
}

void TTRQService::AssignIcon(QIcon& dest) {
    try {
        // Thrown inside the try, so a missing form ends in the same error box and leaves dest
        // unchanged.
        if (!form_) throw std::runtime_error("no form");
        dest = form_->windowIcon();
    } catch (const std::exception& e) {
        core::MessageService::current()->showMessage(
            {e.what(), textbank::text(textbank::rstr_GetingIcons), core::MessageIcon::Error});
    }
}

void TTRQService::RefreshData() {
    if (onRefresh) onRefresh();
}

void TTRQService::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (form_) form_->setWindowTitle(QString::fromStdString(caption));
}

void TTRQService::SetDescription(const std::string& description) {
    description_ = description;
    if (form_) form_->setToolTip(QString::fromStdString(description));
}

}  // namespace framework
