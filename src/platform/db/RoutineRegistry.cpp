/*
 * Keeps the routines, package variables and connect hooks that stand in for stored packages, and
 * carries a call from its name to its result. A name is resolved to a definition, values are laid
 * into a Params list by position, and callRoutine runs the body, which reads and writes that same
 * list through CallContext. Keys are upper case and ordered, which both the lookups and the
 * package listings build on. A failing body has its work undone where callRoutine guards it, and
 * the error leaves with the call described.
 */
#include "db/RoutineRegistry.h"

#include "db/Session.h"
#include "db/SqlNames.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <algorithm>

namespace db {

Params::Params(const std::vector<ParamDef>& defs) {
    // The items keep the order of the definitions, which assignByPosition depends on.
    items_.reserve(defs.size());
    for (const ParamDef& d : defs) items_.push_back(Param{d, {}, nullptr});
}

Param* Params::find(std::string_view name) {
    for (Param& p : items_)
        if (core::sameText(p.def.name, name)) return &p;
    return nullptr;
}

const Param* Params::find(std::string_view name) const {
    // The cast holds as long as the other find changes nothing; the const result type keeps
    // callers from writing.
    return const_cast<Params*>(this)->find(name);
}

Param& Params::byName(std::string_view name) {
    if (Param* p = find(name)) return *p;
    throw core::InternalError("Params.ParamByName", "parameter \"" + std::string(name) +
                                                        "\" does not exist");
}

const Param& Params::byName(std::string_view name) const {
    return const_cast<Params*>(this)->byName(name);
}

// Ends up in error details, so secret values must be masked here.
std::string Params::describe() const {
    // A parameter's value can be secret because of the setting it belongs to, so the setting's
    // name in PNAME is read first and passed to the check for each parameter. An absent or null
    // PNAME counts as an empty name.
    const Param* name = find("PNAME");
    const std::string setting =
        name && !name->value.isNull() ? name->value.toString() : std::string();
    std::string out;
    for (const Param& p : items_) {
        if (!out.empty()) out += ", ";
        out += p.def.name + "=";
        // Tested before the others, so a secret parameter shows *** even when it is null or a
        // cursor.
        if (p.def.secret || isSecretName(p.def.name) || isSecretSettingValue(p.def.name, setting))
            out += "***";
        else if (p.cursor || p.open)
            out += "<cursor>";
        else if (p.value.isNull()) out += "NULL";
        else out += quoteLiteral(p.value.toString());
    }
    return out;
}

const core::Variant& CallContext::in(std::string_view name) const {
    const Param& p = params_.byName(name);
    return p.value;
}

void CallContext::out(std::string_view name, core::Variant value) {
    params_.byName(name).value = std::move(value);
}

void CallContext::outCursor(std::string_view name, RowSet rows) {
    params_.byName(name).cursor = std::make_shared<RowSet>(std::move(rows));
}

void CallContext::outCursor(std::string_view name, RowsQuery query) {
    Param& p = params_.byName(name);
    // The caller's wish decides: an open cursor reads from the session as rows are asked for and
    // so needs it alive, while the other way fetches the rows now.
    if (p.openWanted)
        p.open = std::make_shared<RowCursor>(session_.cursor(query.sql, query.binds));
    else
        p.cursor = std::make_shared<RowSet>(session_.fetch(query.sql, query.binds));
}

RoutineRegistry& RoutineRegistry::global() {
    static RoutineRegistry registry;
    return registry;
}

namespace {

// Names compare ignoring case; a function's result is its first parameter.
RoutineDef normalised(RoutineDef routine) {
    routine.package = core::upperCase(routine.package);
    routine.name = core::upperCase(routine.name);
    if (routine.result) {
        bool hasResult = false;
        // A definition that already declares RESULT is left as it is. Otherwise a function with A
        // and B becomes RESULT, A, B.
        for (const ParamDef& p : routine.params) hasResult |= core::sameText(p.name, "RESULT");
        if (!hasResult)
            routine.params.insert(routine.params.begin(),
                                  ParamDef{"RESULT", ParamMode::Out, *routine.result, false});
    }
    return routine;
}

}  // namespace

void RoutineRegistry::add(RoutineDef routine) {
    routine = normalised(std::move(routine));
    // Taken before the definition is moved into the map, since the message below still needs the
    // name.
    std::string key = routine.qualifiedName();
    // Two definitions of one routine would leave whichever came last, its callers reading the
    // other's figures: refuse the second at once.
    if (!routines_.try_emplace(key, std::move(routine)).second)
        throw core::InternalError("RoutineRegistry.add",
                                  "the routine " + key + " is defined twice");
}

void RoutineRegistry::replace(RoutineDef routine) {
    routine = normalised(std::move(routine));
    auto it = routines_.find(routine.qualifiedName());
    if (it == routines_.end())
        throw core::InternalError("RoutineRegistry.replace",
                                  "the routine " + routine.qualifiedName() + " is not defined");
    // Assigned in place, so pointers that find() handed out earlier stay valid and now see the new
    // definition.
    it->second = std::move(routine);
}

const RoutineDef* RoutineRegistry::find(std::string_view package, std::string_view name) const {
    // Must give the same form as the stored keys: "menupack" and "ins_access" look up
    // MENUPACK.INS_ACCESS, and an empty package gives the bare name without a dot.
    std::string key = package.empty() ? core::upperCase(name)
                                      : core::upperCase(package) + "." + core::upperCase(name);
    auto it = routines_.find(key);
    return it == routines_.end() ? nullptr : &it->second;
}

bool RoutineRegistry::hasPackage(std::string_view package) const {
    // The dot keeps MENU from matching the routines of MENUPACK. As the keys are sorted, the first
    // one not below the prefix settles whether there is a match.
    std::string prefix = core::upperCase(package) + ".";
    auto it = routines_.lower_bound(prefix);
    if (it != routines_.end() && it->first.starts_with(prefix)) return true;
    // A package with variables but no routines exists too.
    return variables_.count(core::upperCase(package)) > 0;
}

// The pointers lead into the registry's own entries and are not the caller's to free.
std::vector<const RoutineDef*> RoutineRegistry::routines(std::string_view package) const {
    std::vector<const RoutineDef*> out;
    std::string prefix = core::upperCase(package) + ".";
    for (auto it = routines_.lower_bound(prefix); it != routines_.end() && it->first.starts_with(prefix); ++it)
        out.push_back(&it->second);
    return out;
}

std::vector<std::string> RoutineRegistry::packages() const {
    std::vector<std::string> out;
    // Sorted keys put the routines of one package side by side, so comparing with the last name
    // added is enough to avoid duplicates.
    for (const auto& [key, routine] : routines_)
        if (!routine.package.empty() && (out.empty() || out.back() != routine.package))
            out.push_back(routine.package);
    // Variables are kept apart from the routines, so here the whole list has to be searched.
    for (const auto& [name, vars] : variables_)
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    return out;
}

void RoutineRegistry::setVariables(std::string_view package, PackageVariables variables) {
    // Replaces the package's earlier variables as a whole; nothing is merged.
    variables_[core::upperCase(package)] = std::move(variables);
}

const PackageVariables* RoutineRegistry::variables(std::string_view package) const {
    auto it = variables_.find(core::upperCase(package));
    return it == variables_.end() ? nullptr : &it->second;
}

void RoutineRegistry::addConnectHook(std::function<void(Session&)> hook) {
    connectHooks_.push_back(std::move(hook));
}

void RoutineRegistry::runConnectHooks(Session& session) const {
    // Hooks run in the order they were added, and one that throws keeps the later ones from
    // running.
    for (const auto& hook : connectHooks_) hook(session);
}

}  // namespace db

namespace db {
namespace {

std::vector<std::string> splitDots(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Runs one step past the end to close the last part. "A..B" gives three parts with an empty
    // middle one, and an empty text gives one empty part.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '.') {
            parts.push_back(core::trim(text.substr(start, i - start)));
            start = i + 1;
        }
    return parts;
}

}  // namespace

const RoutineDef& resolveRoutine(Session& session, std::string_view qualifiedName) {
    const auto& registry = RoutineRegistry::global();
    auto parts = splitDots(qualifiedName);
    const RoutineDef* found = nullptr;
    // Three parts are schema, package and routine, and a schema other than the session's finds
    // nothing.
    if (parts.size() == 3) {
        if (core::sameText(parts[0], session.schema())) found = registry.find(parts[1], parts[2]);
    } else if (parts.size() == 2) {
        // Two parts are read as package and routine first, and as schema and standalone routine if
        // that fails. A package named like the schema therefore wins.
        found = registry.find(parts[0], parts[1]);
        if (!found && core::sameText(parts[0], session.schema()))
            found = registry.find({}, parts[1]);
    } else if (parts.size() == 1) {
        found = registry.find({}, parts[0]);
    }
    // Has to throw, because the line after it dereferences the pointer.
    if (!found)
        session.raise(ora::kUnknownRoutine,
                      "Object " + core::upperCase(qualifiedName) + " does not exist",
                      "describe routine");
    return *found;
}

void assignByPosition(Session& session, const RoutineDef& routine, Params& params,
                      const std::vector<core::Variant>& values) {
    std::size_t next = 0;
    for (const core::Variant& v : values) {
        // The result takes no value from the caller: with RESULT, A, B the values 1 and 2 go to A
        // and B. Too many values raise an error, while too few leave the remaining parameters as
        // they were.
        while (next < params.size() && core::sameText(params[next].def.name, "RESULT") &&
               routine.result)
            ++next;
        if (next >= params.size())
            session.raise(ora::kWrongArguments,
                          "Wrong number or types of arguments in call to '" + routine.name + "'",
                          "call " + routine.qualifiedName());
        params[next++].value = v;
    }
}

void callRoutine(Session& session, const RoutineDef& routine, Params& params) {
    static const std::string kSavepoint = "TESS$CALL";
    // Read before the body runs, as the body may open a transaction itself and the undo depends on
    // who opened it.
    const bool wasOpen = session.inTransaction();
    // Inside the caller's transaction a savepoint limits the undo to this call. A routine marked
    // oneStatement goes without one, and then nothing is undone here.
    const bool guarded = wasOpen && !routine.oneStatement;
    if (guarded) session.savepoint(kSavepoint);
    auto undo = [&] {
        try {
            if (guarded) {
                session.rollbackToSavepoint(kSavepoint);
                session.releaseSavepoint(kSavepoint);
            } else if (!wasOpen) {
                // No transaction was open before the call, so whatever is pending came from it and
                // can be rolled back whole.
                session.rollback();
            }
        } catch (...) {
            // The original failure is what the caller must see.
        }
    };
    try {
        CallContext context(session, routine, params);
        routine.body(context);
        if (guarded) session.releaseSavepoint(kSavepoint);
    } catch (const DatabaseError& e) {
        undo();
        // Described after the undo, so the text shows the parameters as the body left them, out
        // values included.
        std::string detail = "call " + routine.qualifiedName() + "(" + params.describe() + ")";
        // Code and user message pass unchanged. In nested calls each level puts its own line in
        // front, so the detail reads from the outermost call inwards.
        throw DatabaseError(e.code(), e.userMessage(),
                            e.detail().empty() ? detail : detail + "\n" + e.detail());
    } catch (const core::Error& e) {
        undo();
        // A break by the user is undone as well but passed on as it is, so that it does not turn
        // into a value error.
        if (e.category() == core::ErrorCategory::UserBreak) throw;
        // A value a routine cannot use, as the original server reported it.
        session.raise(6502, "Numeric or value error: " + e.userMessage(),
                      "call " + routine.qualifiedName(), params.describe());
    }
}

}  // namespace db
