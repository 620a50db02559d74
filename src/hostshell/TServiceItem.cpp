/*
 * Runs service windows whose code lives in loadable modules and keeps a registry of them. An item
 * loads its module briefly to read the service's attributes and again when SrvAction creates the
 * window; the window has to be destroyed before the module is released. A module reports back
 * through TCallback, which hands the command to the manager, and the manager finds the item by
 * GUID and lets it act. The manager does not own its items: an item takes itself off the list when
 * destroyed, and Clear detaches the items that remain.
 */
#include "hostshell/TServiceItem.h"

#include "hostshell/Translation.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "framework/ITessaron.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cctype>

namespace hostshell {
TServiceItem::TServiceItem(std::filesystem::path moduleFolder, const std::string& dllName,
                           const std::string& guid, const Translation& translation)
    : moduleFolder_(std::move(moduleFolder)) {
    DLLName = dllName;
    GUID = guid;
    // Has to come after DLLName and GUID are set, as both are used to find the attributes. A
    // module that cannot be loaded makes the construction fail.
    ReadAttributes(translation);
}

TServiceItem::~TServiceItem() {
    // The window goes before its module: its code lives in the module. Its destruction
    // reports back through the callback while this item is still registered.
    FreeService();
    if (manager_) manager_->Remove(this);
    SetLoaded(false);
}

void TServiceItem::ReadAttributes(const Translation& translation) {
    // Held in a local, not in module_, so reading the attributes does not count as loading the
    // service and SrvAction still loads the module when it is first needed.
    auto module = framework::ServiceModule::load(moduleFolder_, DLLName);
    const auto attributes = module->attributes(GUID);
    iconName_ = attributes.iconName;
    iconPng_ = attributes.iconPng;
    // The translation is captured by value because the stored function outlives this call and the
    // reference passed to it.
    setTranslateFunc([translation](std::string& text) { text = translation.TranslateRu(text); });
    setSourceCaption(translation.TranslateAplText(attributes.name));
    setSourceDescription(translation.TranslateAplText(attributes.description));
    setTranslateCaption(attributes.translateName);
    setTranslateDescription(attributes.translateDescription);
}

// Asking for the state the item is already in does nothing, so callers need not check first.
// loadCount_ grows only after a successful load; a failed one leaves module_ empty and is reported
// again with the library's name.
void TServiceItem::SetLoaded(bool value) {
    if (value && !module_) {
        try {
            module_ = framework::ServiceModule::load(moduleFolder_, DLLName);
        } catch (const core::Error& e) {
            throw core::Error(core::ErrorCategory::External,
                              "Loading \"" + DLLName + "\" library is not successful",
                              e.userMessage());
        }
        ++loadCount_;
    } else if (!value && module_) {
        module_.reset();
    }
}

QWidget* TServiceItem::window() const { return widget_.data(); }

TServiceManager* TServiceItem::GetManager() const {
    if (!manager_) throw core::InternalError("TServiceItem.GetManager", "FManager = nil");
    return manager_;
}

void TServiceItem::SrvAction() {
    SetLoaded(true);
    if (!window_) {
        if (!module_->canCreateWindows())
            throw core::Error(core::ErrorCategory::External,
                              "\"InitServiceForm\" function does not exist");
        const TICallback* callback = manager_ && manager_->callback()
                                         ? manager_->callback()->callback()
                                         : nullptr;
        framework::ITessaron* created = nullptr;
        try {
            // The item's own ItemMode wins; GetMode() is used only when that is empty. The
            // callback may be null, when there is no manager or the manager has none.
            created = module_->initServiceForm(GUID, ItemMode.empty() ? GetMode() : ItemMode,
                                               callback);
        } catch (...) {
            SetLoaded(false);
            throw;
        }
        if (!created) {
            SetLoaded(false);
            throw core::InternalError("TServiceItem.SrvAction", "Form is not created");
        }
        if (!created->queryInterface(framework::ITessaron::IID)) {
            // A window that cannot be driven is not kept; it goes before its module, and
            // reports itself gone as this item's window.
            window_ = created;
            // Both pointers are needed for the clean-up: FreeService returns at once while window_
            // is null, and it deletes the window through widget_.
            widget_ = created->serviceWidget();
            FreeService();
            SetLoaded(false);
            if (manager_)
                manager_->prompts().showMessage(
                    {textbank::text(textbank::rstr_msg_NoServiceInterface),
                     textbank::text(textbank::rstrError), core::MessageIcon::Error});
            return;
        }
        window_ = created;
        widget_ = created->serviceWidget();
        widget_->setWindowTitle(QString::fromStdString(Caption()));
        // Session and schema may have been set before there was a window to receive them, so the
        // stored values are handed over once it is created.
        if (session_) window_->SetSession(session_);
        if (!schema_.empty()) window_->SetShema(schema_);
        widget_->installEventFilter(this);
    }
    QWidget* w = widget_.data();
    if (!w) throw core::InternalError("TServiceItem.SrvAction", "Form is not created");
    const bool visible = w->isVisible();
    const bool active = w->isActiveWindow();
    if (visible) w->hide();
    if (active || !visible) {
        w->show();
        w->raise();
        w->activateWindow();
    }
}

// Follows the window without consuming its events: activation makes this item the manager's
// current service and announces its caption, and closing announces an empty one. Without a manager
// nothing is tracked.
bool TServiceItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_.data() && manager_) {
        if (event->type() == QEvent::WindowActivate) {
            if (manager_->onServiceCaption) manager_->onServiceCaption(SourceCaption());
            manager_->setCurrentService(this);
        } else if (event->type() == QEvent::Close) {
            if (manager_->onServiceCaption) manager_->onServiceCaption(std::string());
        }
    }
    return QObject::eventFilter(watched, event);
}

// Only drops the pointers and the event filter; the window itself is not deleted. Calling it twice
// does no harm, which FreeService relies on.
void TServiceItem::forgetWindow() {
    if (widget_) widget_->removeEventFilter(this);
    window_ = nullptr;
    widget_.clear();
}

void TServiceItem::FreeService() {
    if (!window_) return;
    if (QWidget* w = widget_.data()) {
        w->removeEventFilter(this);
        // The window reports itself gone (command 1) while it is still this item's.
        delete w;
    }
    // If the window reported command 1 while being deleted, ExecCmd has already been through here
    // and this call finds nothing left. It is needed when no report came or the widget was already
    // gone.
    forgetWindow();
}

// Result codes: 0 means carried out, 1 that the item has no window, 4 that the command is unknown.
// DoServiceCmd adds 3 for a service it cannot find.
int TServiceItem::ExecCmd(int cmd) {
    if (!window_) return 1;
    int result = 4;
    switch (cmd) {
    case 0:
        if (!widget_) throw core::InternalError("TServiceItem.IsValidInterface", "Service is not created");
        window_->RefreshData();
        result = 0;
        break;
    case 1:
        // The window is being destroyed by its module: forget it, keep the module.
        forgetWindow();
        result = 0;
        break;
    case 2:
        if (manager_) manager_->CloseOtherServices(this);
        result = 0;
        break;
    default:
        // Returns directly, so an unknown command leaves the manager's current service alone.
        return 4;
    }
    if (manager_ && manager_->CurrentService() == this) manager_->setCurrentService(nullptr);
    return result;
}

void TServiceItem::withWindow(const char* operation,
                              const std::function<void(framework::ITessaron&)>& f) {
    (void)operation;
    // Without a window the user gets a message, but only if a manager is there to show it;
    // otherwise the request is dropped silently. With one, the window is made visible before the
    // command runs.
    if (!window_ || !widget_) {
        if (manager_)
            manager_->prompts().showMessage({textbank::text(textbank::rstr_msg_FormNotCreated),
                                             textbank::text(textbank::rstrError),
                                             core::MessageIcon::Error});
        return;
    }
    widget_->show();
    f(*window_);
}

void TServiceItem::Find() { withWindow("Find", [](framework::ITessaron& w) { w.Find(); }); }
void TServiceItem::Sort() { withWindow("Sort", [](framework::ITessaron& w) { w.Sort(); }); }
void TServiceItem::Report() { withWindow("Report", [](framework::ITessaron& w) { w.Report(); }); }
void TServiceItem::Filter() { withWindow("Filter", [](framework::ITessaron& w) { w.Filter(); }); }

int TCallback::ExecServiceCmd(const char* guid, const char* srvGuid, int cmd) {
    // Called from a module: nothing may escape.
    try {
        if (!target_)
            throw core::InternalError("TCallback.ExecServiceCmd", "CallBack function is not defined");
        return target_(guid, srvGuid, cmd);
    } catch (...) {
        // An unbound target ends here as well: the InternalError thrown above is caught and the
        // module just receives 4.
        return 4;
    }
}

TServiceManager::TServiceManager(core::MessageService& prompts) : prompts_(prompts) {}

void TServiceManager::Add(TServiceItem* item) {
    // Checked before anything is changed, so a refused item keeps the manager it had and the list
    // stays free of duplicate GUIDs.
    if (FindService(item->GUID))
        throw core::Error(
            core::ErrorCategory::Input,
            textbank::format(textbank::rstr_fmtmsg_ServiceObjectExists, {item->SourceCaption()}));
    item->setManager(this);
    items_.push_back(item);
}

void TServiceManager::Remove(TServiceItem* item) {
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    // The item is about to go away when its destructor calls this, so current_ must not keep
    // pointing at it.
    if (current_ == item) current_ = nullptr;
}

TServiceItem* TServiceManager::FindService(const std::string& guid) const {
    for (auto* item : items_)
        if (core::sameText(item->GUID, guid)) return item;
    return nullptr;
}

void TServiceManager::SetSession(db::Session* session) {
    // Reaches only the items registered now; Add does not pass the session on to later ones.
    for (auto* item : items_) item->setSession(session);
}

void TServiceManager::SetShema(const std::string& schema) {
    for (auto* item : items_) item->setShema(schema);
}

void TServiceManager::SetCallback(TCallback* callback) {
    callback_ = callback;
    if (callback)
        callback->bind([this](const char* guid, const char* srvGuid, int cmd) {
            return DoServiceCmd(guid, srvGuid, cmd);
        });
}

int TServiceManager::DoServiceCmd(const char* guid, const char* srvGuid, int cmd) {
    // srvGuid counts only when guid is null; a guid that matches no item is not tried again with
    // srvGuid. If both are null the answer is 3.
    const char* id = guid ? guid : srvGuid;
    TServiceItem* item = id ? FindService(id) : nullptr;
    if (!item) return 3;
    try {
        return item->ExecCmd(cmd);
    } catch (const core::Error& e) {
        prompts_.showMessage({core::trim(e.userMessage()), textbank::text(textbank::rstrError),
                              core::MessageIcon::Error});
        return 4;
    }
}

void TServiceManager::CloseOtherServices(TServiceItem* keep) {
    // Walks a copy because freeing a window runs module code that can call back into this manager
    // during the loop.
    const auto items = items_;
    for (auto* item : items)
        if (item != keep) item->FreeService();
}

void TServiceManager::Clear() {
    // Detached items no longer call Remove on this manager when they are destroyed later. Their
    // windows stay open.
    for (auto* item : items_) item->setManager(nullptr);
    items_.clear();
    current_ = nullptr;
}

}  // namespace hostshell
