#pragma once

#include "db/db_export.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class ComponentOwner;
class Session;

// Shows a message of the schema rule ("caption", "text"); the framework puts it in a box.
using MessageSink = std::function<void(const std::string& caption, const std::string& text)>;

// A database object that a form or data module owns: a query, a stored procedure or a package
// object. The owner sets the session and the active schema on all of them at once
// (`setSession`, `setShema`); a component with a non-zero tag is left alone by the schema rule.
class DB_EXPORT Component {
public:
    Component(Session* session, ComponentOwner* owner, std::string name);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    Session* session() const { return session_; }
    virtual void setSession(Session* session) { session_ = session; }

    // The schema rule for this kind of component (see setShemaComponent).
    virtual void applySchema(const std::string& schema, const MessageSink& sink) = 0;

protected:
    Session& requireSession(const char* classAndOperation) const;

private:
    friend class ComponentOwner;
    Session* session_;
    ComponentOwner* owner_;
    std::string name_;
    int tag_ = 0;
};

// Keeps the components made with it as owner, in the order they were made.
class DB_EXPORT ComponentOwner {
public:
    ComponentOwner() = default;
    ~ComponentOwner();
    ComponentOwner(const ComponentOwner&) = delete;
    ComponentOwner& operator=(const ComponentOwner&) = delete;

    const std::vector<Component*>& components() const { return components_; }

private:
    friend class Component;
    std::vector<Component*> components_;
};

// "XXX.TEMP_SELECT_PACK" with schema TESSARON5 gives "TESSARON5.TEMP_SELECT_PACK": the text
// before the first "." is replaced. Throws core::Error (Internal) when there is no ".".
DB_EXPORT std::string setShemaName(std::string_view name, std::string_view schema);
// A query gets the schema as its "Shema" macro; a package or stored procedure gets it as the
// prefix of its name. Nothing happens to a component whose tag is not 0. Failures of queries
// and procedure parameters are shown through `sink` and passed over; a name without a schema
// prefix throws.
DB_EXPORT void setShemaComponent(Component& component, const std::string& schema,
                                 const MessageSink& sink = {});
// The schema rule for every component of the owner, in order. An empty schema is shown and
// changes nothing; an exception of a component gets its name in front.
DB_EXPORT void setShema(ComponentOwner& owner, const std::string& schema,
                        const MessageSink& sink = {});
DB_EXPORT void setSession(ComponentOwner& owner, Session* session);

}  // namespace db
