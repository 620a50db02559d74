/*
 * Calls one routine by name, with parameters built from its declaration in the routine registry.
 * The routine is looked up at the first access to the parameters or the first call, and
 * setProcName drops it again, so the next use prepares the new one.
 */
#include "db/StoredProc.h"

#include "db/Session.h"

#include "core/Error.h"

namespace db {

StoredProc::StoredProc(Session* session, ComponentOwner* owner, std::string name)
    : Component(session, owner, std::move(name)) {}

void StoredProc::setProcName(std::string name) {
    // Setting the same name again keeps the prepared parameters and their values.
    if (name == procName_) return;
    procName_ = std::move(name);
    routine_ = nullptr;
    params_ = Params();
}

void StoredProc::prepare() {
    Session& s = requireSession("TStoredProc.Prepare");
    routine_ = &resolveRoutine(s, procName_);
    params_ = Params(routine_->params);
}

Params& StoredProc::params() {
    if (!routine_) prepare();
    return params_;
}

Param& StoredProc::param(std::string_view name) { return params().byName(name); }

bool StoredProc::hasParam(std::string_view name) { return params().has(name); }

void StoredProc::setValues(const std::vector<core::Variant>& values) {
    if (!routine_) prepare();
    assignByPosition(requireSession("TStoredProc.ExecProc"), *routine_, params_, values);
}

void StoredProc::execute() {
    if (!routine_) prepare();
    callRoutine(requireSession("TStoredProc.ExecProc"), *routine_, params_);
}

const RowSet& StoredProc::cursor(std::string_view name) {
    const Param& p = param(name);
    if (!p.cursor)
        throw core::InternalError("TStoredProc.Cursor", "parameter \"" + std::string(name) +
                                                            "\" holds no cursor");
    return *p.cursor;
}

RowSet StoredProc::takeCursor(std::string_view name) {
    Param& p = param(name);
    if (!p.cursor)
        throw core::InternalError("TStoredProc.TakeCursor",
                                  "parameter \"" + std::string(name) + "\" holds no cursor");
    // The parameter gives up its pointer here, so a count of one means that nobody else can see
    // the rows being moved.
    std::shared_ptr<RowSet> held = std::move(p.cursor);
    if (held.use_count() > 1) return *held;  // shared: the others keep theirs
    return std::move(*held);
}

void StoredProc::applySchema(const std::string& schema, const MessageSink& sink) {
    std::string renamed = setShemaName(procName_, schema);
    if (renamed == procName_) return;
    // Copied before setProcName, which clears the parameters.
    Params kept = params_;
    bool wasPrepared = routine_ != nullptr;
    setProcName(renamed);
    if (!wasPrepared) return;
    try {
        prepare();
        // A value is carried over just where the new routine declares a parameter of the same
        // name; the others stay as prepare left them.
        for (const Param& old : kept)
            if (Param* p = params_.find(old.def.name)) p->value = old.value;
    } catch (const core::Error& e) {
        // The new name stays set although its preparation failed.
        if (sink) sink("Conversion  of parameters", name() + ": " + e.userMessage());
    }
}

}  // namespace db
