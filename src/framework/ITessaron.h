#pragma once

#include <string>

class QWidget;

namespace db {
class Session;
}

namespace framework {

// The interface through which the launcher drives a service window: its toolbar's find, sort,
// report and filter, the shared session and schema, and the refresh command. The window owns
// itself (it is freed when closed and then reports itself gone through the launcher's
// callback); holders keep the interface only while the window lives, and reference counting
// does not govern its life.
class ITessaron {
public:
    static constexpr const char* IID = "{E025F012-3FB5-11D6-B378-008048B74763}";

    // The object's interface of the given id (ITessaron::IID), or null.
    virtual void* queryInterface(const char* iid) = 0;
    virtual int addRef() = 0;
    virtual int release() = 0;

    virtual void SetSession(db::Session* session) = 0;
    virtual void Find() = 0;
    virtual void Sort() = 0;
    virtual void Report() = 0;
    virtual void Filter() = 0;
    virtual void RefreshData() = 0;
    virtual void SetShema(const std::string& shema) = 0;

    // The window itself, to show, caption and close.
    virtual QWidget* serviceWidget() = 0;

protected:
    ~ITessaron() = default;
};

}  // namespace framework
