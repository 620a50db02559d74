#pragma once

// The older service contract: a module without InitServiceForm exports InitService, which
// returns a service object; the launcher shows the object's form, hands it the session and
// schema and asks it to refresh.
//
//   extern "C" TIServiceObject* InitService(const char* guid, const char* accessMode,
//                                           const TICallback* callback);
//
// The returned object is the launcher's from then on: it deletes it once the form is gone.

#include "framework/ServiceContract.h"
#include "framework/framework_export.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

class QIcon;

namespace db {
class Session;
}

namespace framework {

// The service object of the older contract.
class FRAMEWORK_EXPORT TIService {
public:
    virtual ~TIService();
    virtual QWidget* GetForm() = 0;
    virtual db::Session* GetSession() = 0;
    virtual std::string GetDescription() = 0;
    virtual std::string GetCaption() = 0;
    virtual std::string GetGUID() = 0;
    virtual void SetSession(db::Session* session, const std::string& shema) = 0;
    virtual void AssignIcon(QIcon& dest) = 0;
    virtual void RefreshData() = 0;
};

// The service object over one form: it owns the form (deleting the object deletes the form);
// the form tells it when it goes first (FormDestroyed, from the form's destructor).
class FRAMEWORK_EXPORT TTRQService : public TIService {
public:
    using SessionHandler = std::function<void(db::Session*, const std::string&)>;

    TTRQService(QWidget* form, SessionHandler onSetSession = {});
    ~TTRQService() override;

    QWidget* GetForm() override { return form_.data(); }
    db::Session* GetSession() override { return session_; }
    std::string GetDescription() override { return description_; }
    std::string GetCaption() override { return caption_; }
    std::string GetGUID() override { return guid_; }
    void SetSession(db::Session* session, const std::string& shema) override;
    // Errors are shown in an error box captioned with the translated rstr_GetingIcons.
    void AssignIcon(QIcon& dest) override;
    void RefreshData() override;

    // Setting the caption also sets the form's; the description also sets its hint.
    void SetCaption(const std::string& caption);
    void SetDescription(const std::string& description);
    void SetGUID(const std::string& guid) { guid_ = guid; }
    std::function<void()> onRefresh;

    void FormDestroyed() { form_.clear(); }

private:
    QPointer<QWidget> form_;
    SessionHandler onSetSession_;
    db::Session* session_ = nullptr;
    std::string caption_, description_, guid_;
};

}  // namespace framework

extern "C" {
typedef struct TIServiceObject TIServiceObject;
typedef TIServiceObject* (*TInitService)(const char* guid, const char* accessMode,
                                         const TICallback* callback);
}
#define TESS_ENTRY_INITSERVICE "InitService"
