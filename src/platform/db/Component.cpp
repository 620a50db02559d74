/*
 * Keeps an owner's list and its components' back pointers in step, and applies a session or a
 * schema to the whole list at once. A component enters the list in its constructor and leaves it
 * in its destructor; neither side deletes the other. setShema goes through the list in order of
 * creation, and setShemaComponent passes untagged components on to their own applySchema.
 */
#include "db/Component.h"

#include "db/Session.h"

#include "core/Error.h"

#include <algorithm>

namespace db {

Component::Component(Session* session, ComponentOwner* owner, std::string name)
    : session_(session), owner_(owner), name_(std::move(name)) {
    if (owner_) owner_->components_.push_back(this);
}

Component::~Component() {
    if (!owner_) return;
    auto& list = owner_->components_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Session& Component::requireSession(const char* classAndOperation) const {
    if (!session_) throw core::InternalError(classAndOperation, "session = nil");
    return *session_;
}

ComponentOwner::~ComponentOwner() {
    // An owner may go before its components; with the pointer cleared, their destructors no longer
    // reach for its list.
    for (Component* c : components_) c->owner_ = nullptr;
}

std::string setShemaName(std::string_view name, std::string_view schema) {
    auto dot = name.find('.');
    if (dot == std::string_view::npos)
        throw core::Error(core::ErrorCategory::Internal,
                          "uOraFunctions.fSetShemaName: Symbol \".\" is not found in \"" +
                              std::string(name) + "\"");
    // The rest keeps its dot, and only the first dot counts: "A.B.C" with schema "S" gives
    // "S.B.C".
    return std::string(schema) + std::string(name.substr(dot));
}

void setShemaComponent(Component& component, const std::string& schema, const MessageSink& sink) {
    if (component.tag() != 0) return;
    component.applySchema(schema, sink);
}

void setShema(ComponentOwner& owner, const std::string& schema, const MessageSink& sink) {
    if (schema.empty()) {
        if (sink) sink("", "uOraFunctions.fSetShema: \r\nSchema is not define");
        return;
    }
    // A copy: applying the schema never adds components, but a sink might.
    std::vector<Component*> components = owner.components();
    for (Component* c : components) {
        try {
            setShemaComponent(*c, schema, sink);
        } catch (const core::Error& e) {
            // The exception ends the loop: components earlier in the list keep the new schema,
            // later ones are not reached.
            throw core::Error(e.category(), c->name() + ": " + e.userMessage(), e.detail());
        }
    }
}

void setSession(ComponentOwner& owner, Session* session) {
    for (Component* c : owner.components()) c->setSession(session);
}

}  // namespace db
