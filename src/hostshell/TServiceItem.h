#pragma once

#include "core/MessageService.h"
#include "framework/BaseService.h"
#include "framework/ServiceModule.h"

#include <QObject>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace db {
class Session;
}

namespace framework {
class ITessaron;
}

namespace hostshell {

class TServiceManager;
struct Translation;

// One menu entry's service: its module file (loaded from the module folder by its bare file
// name), its window while one is open, and the hooks that tell the launcher which window was
// activated last. The module is read once for the attributes; the first activation loads it
// for good, and it stays loaded until the item goes, also after its window has closed.
class TServiceItem : public QObject, public framework::TBaseService {
public:
    // Reads the module's attributes (the module is loaded only for that). Throws core::Error
    // when the file cannot be loaded or lacks GetServiceAttribute(2).
    TServiceItem(std::filesystem::path moduleFolder, const std::string& dllName,
                 const std::string& guid, const Translation& translation);
    ~TServiceItem() override;

    void SetLoaded(bool value);
    bool loaded() const { return module_ != nullptr; }
    // The click of the item's menu entry and toolbar button: shows the window, creating it
    // first, or hides it when it is visible and not active.
    void SrvAction();
    // A command of the launcher callback; see TServiceManager::DoServiceCmd.
    int ExecCmd(int cmd);
    void Find();
    void Sort();
    void Report();
    void Filter();
    // Closes and frees the window (the module stays loaded).
    void FreeService();

    QWidget* window() const;
    framework::ITessaron* windowInterface() const { return window_; }
    // How often the module file was loaded for good (not counting the attribute read).
    int loadCount() const { return loadCount_; }

    const std::string& iconName() const { return iconName_; }
    const std::string& iconPng() const { return iconPng_; }
    int ImageIndex = -1;
    // The stored access mode of the menu item, handed to the window.
    std::string ItemMode;

    TServiceManager* GetManager() const;
    void setManager(TServiceManager* manager) { manager_ = manager; }
    void setSession(db::Session* session) { session_ = session; }
    void setShema(const std::string& schema) { schema_ = schema; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadAttributes(const Translation& translation);
    void withWindow(const char* operation, const std::function<void(framework::ITessaron&)>& f);
    void forgetWindow();

    std::filesystem::path moduleFolder_;
    std::unique_ptr<framework::ServiceModule> module_;
    framework::ITessaron* window_ = nullptr;
    QPointer<QWidget> widget_;
    std::string iconName_;
    std::string iconPng_;
    TServiceManager* manager_ = nullptr;
    db::Session* session_ = nullptr;
    std::string schema_;
    int loadCount_ = 0;
};

// The launcher's callback object, handed to every service window; it forwards to the register.
class TCallback : public framework::ServiceCallback {
public:
    int ExecServiceCmd(const char* guid, const char* srvGuid, int cmd) override;
    void bind(std::function<int(const char*, const char*, int)> target) { target_ = std::move(target); }

private:
    std::function<int(const char*, const char*, int)> target_;
};

// The register of live services: each GUID at most once, the service whose window was
// activated last, and the launcher's side of the callback.
class TServiceManager {
public:
    explicit TServiceManager(core::MessageService& prompts);

    // Throws core::Error when a live service has the same GUID (ignoring case).
    void Add(TServiceItem* item);
    void Remove(TServiceItem* item);
    TServiceItem* FindService(const std::string& guid) const;
    const std::vector<TServiceItem*>& items() const { return items_; }

    void SetSession(db::Session* session);
    void SetShema(const std::string& schema);
    void SetCallback(TCallback* callback);
    TCallback* callback() const { return callback_; }

    // 3 when no live service has the identifier (guid, else srvGuid), else the item's answer.
    int DoServiceCmd(const char* guid, const char* srvGuid, int cmd);
    void CloseOtherServices(TServiceItem* keep);

    TServiceItem* CurrentService() const { return current_; }
    void setCurrentService(TServiceItem* item) { current_ = item; }
    void Clear();

    core::MessageService& prompts() const { return prompts_; }
    // The main window's caption follows the active service; empty is the base caption.
    std::function<void(const std::string&)> onServiceCaption;

private:
    core::MessageService& prompts_;
    std::vector<TServiceItem*> items_;
    TCallback* callback_ = nullptr;
    TServiceItem* current_ = nullptr;
};

}  // namespace hostshell
