/*
 * Forwards core's message calls to a MessageBoxService through a small adapter, so that one
 * installed object receives them. The icon of a request is translated to a message kind on the
 * way, and the parent widget is passed as null.
 */
#include "framework/MessageBoxService.h"

#include "core/MessageService.h"

#include <memory>

namespace framework {

namespace {

MessageKind kindOf(const core::MessageBoxRequest& r) {
    switch (r.icon) {
        case core::MessageIcon::Warning: return MessageKind::Confirmation;
        case core::MessageIcon::Error: return MessageKind::Error;
        case core::MessageIcon::Information:
            return r.topMost ? MessageKind::Information : MessageKind::Notification;
        case core::MessageIcon::Question:
        case core::MessageIcon::None: break;
    }
    return MessageKind::Plain;
}

class Adapter : public core::MessageService {
public:
    explicit Adapter(framework::MessageBoxService& boxes) : boxes_(boxes) {}
    void showMessage(const core::MessageBoxRequest& r) override {
        boxes_.show(nullptr, r.caption, r.text, kindOf(r));
    }
    bool askYesNo(const std::string& text, const std::string& caption) override {
        return boxes_.askYesNo(nullptr, caption, text);
    }
    void beep() override { boxes_.beep(); }

private:
    framework::MessageBoxService& boxes_;
};

}  // namespace

void MessageBoxService::install(MessageBoxService* service) {
    // The shared pointer owns the adapter, not the service behind it: the service must stay alive
    // until another install() replaces it.
    core::MessageService::install(service ? std::make_shared<Adapter>(*service) : nullptr);
}

}  // namespace framework
