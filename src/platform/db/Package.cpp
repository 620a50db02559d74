/*
 * Calls the routines and reads or writes the variables of one named package through a session. A
 * call first resolves the routine, builds its Params from the definition, fills them by position
 * or by name, and lets callRoutine run it; results are then read from the same Params. The package
 * name is checked against the session's current schema when it carries one, and both the name and
 * the schema can change between calls, so lookups depend on their present values.
 */
#include "db/Package.h"

#include "db/Session.h"
#include "db/SqlNames.h"

#include "core/Error.h"
#include "core/TextUtils.h"

#include <string>
#include <vector>

namespace db {

Package::Package(Session* session, ComponentOwner* owner, std::string name, std::string packageName)
    : Component(session, owner, std::move(name)), packageName_(std::move(packageName)) {}

// Gives the upper-case name without its schema. An unqualified name is returned without asking the
// registry; a qualified one must name the session's own schema and a registered package, or the
// call raises.
std::string Package::bareName() {
    Session& s = requireSession("TOraPackage.Prepare");
    auto dot = packageName_.find('.');
    if (dot == std::string::npos) return core::upperCase(core::trim(packageName_));
    std::string schema = core::trim(packageName_.substr(0, dot));
    std::string bare = core::upperCase(core::trim(packageName_.substr(dot + 1)));
    if (!core::sameText(schema, s.schema()) || !RoutineRegistry::global().hasPackage(bare))
        s.raise(ora::kUnknownRoutine, "Object " + core::upperCase(packageName_) + " does not exist",
                "describe package");
    return bare;
}

const RoutineDef& Package::routine(std::string_view name) {
    // A routine called row by row is looked up once: what a name resolves to depends only on
    // the session's schema, the package name and the routine name, and the registry's routines
    // stay where they are.
    struct Resolved {
        std::string schema, packageName, name;
        const RoutineDef* routine;
    };
    // One list per thread, shared by all Package objects on it, so it needs no lock. The key holds
    // everything the result depends on, which is why a hit can skip the checks in bareName. Names
    // are compared exactly here, so another letter case just takes a second entry.
    thread_local std::vector<Resolved> resolved;
    if (const Session* s = session())
        for (const Resolved& r : resolved)
            if (r.name == name && r.packageName == packageName_ && r.schema == s->schema())
                return *r.routine;
    // Without a session the list is skipped and requireSession deals with it here, so callers may
    // dereference session() once routine() has returned.
    std::string bare = bareName();
    const RoutineDef& found = resolveRoutine(*session(), bare + "." + std::string(name));
    constexpr std::size_t kKept = 64;
    // When 64 entries are held, the oldest one makes room, whether or not it is still in use.
    if (resolved.size() == kKept) resolved.erase(resolved.begin());
    resolved.push_back({session()->schema(), packageName_, std::string(name), &found});
    return found;
}

// False means the package has no such routine; a missing session or a foreign schema still goes
// through the checks in bareName.
bool Package::hasRoutine(std::string_view name) {
    return RoutineRegistry::global().find(bareName(), name) != nullptr;
}

bool Package::hasParam(std::string_view routineName, std::string_view param) {
    const RoutineDef* r = RoutineRegistry::global().find(bareName(), routineName);
    if (!r) return false;
    for (const ParamDef& p : r->params)
        if (core::sameText(p.name, param)) return true;
    return false;
}

Params Package::params(std::string_view name) { return Params(routine(name).params); }

Params Package::execProc(std::string_view name, const std::vector<core::Variant>& values) {
    const RoutineDef& r = routine(name);
    Params p(r.params);
    // The values must be in place before callRoutine, which works on p; the caller gets the same p
    // back to read the results.
    assignByPosition(*session(), r, p, values);
    callRoutine(*session(), r, p);
    return p;
}

Params Package::execProcEx(std::string_view name,
                           const std::vector<std::pair<std::string, core::Variant>>& values) {
    const RoutineDef& r = routine(name);
    Params p(r.params);
    // Parameters not listed stay as Params built them, and if one is listed twice the last value
    // counts. An unknown name raises before the routine has been called.
    for (const auto& [param, value] : values) {
        Param* target = p.find(param);
        if (!target)
            session()->raise(ora::kWrongArguments,
                             "Wrong number or types of arguments in call to '" + r.name +
                                 "': no parameter " + core::upperCase(param),
                             "call " + r.qualifiedName());
        target->value = value;
    }
    callRoutine(*session(), r, p);
    return p;
}

core::Variant Package::execFunc(std::string_view name, const std::vector<core::Variant>& values) {
    Params p = execProc(name, values);
    // A function's return value is held as a parameter named RESULT.
    return p.byName("RESULT").value;
}

RowSet Package::execCursor(std::string_view name, const std::vector<core::Variant>& values,
                           std::string_view cursorParam) {
    Params p = execProc(name, values);
    const Param& c = p.byName(cursorParam);
    if (!c.cursor)
        throw core::InternalError("TOraPackage.ExecCursor",
                                  "parameter \"" + std::string(cursorParam) + "\" holds no cursor");
    // Returns the rows themselves, because p ends with this call.
    return *c.cursor;
}

RowCursor Package::openCursor(std::string_view name, const std::vector<core::Variant>& values,
                              std::string_view cursorParam) {
    const RoutineDef& r = routine(name);
    Params p(r.params);
    assignByPosition(*session(), r, p, values);
    // Has to be set before the call, as it asks for a cursor left open, which is then found in
    // open instead of cursor.
    p.byName(cursorParam).openWanted = true;
    callRoutine(*session(), r, p);
    const Param& c = p.byName(cursorParam);
    if (!c.open)
        throw core::InternalError(
            "TOraPackage.OpenCursor",
            "parameter \"" + std::string(cursorParam) + "\" holds no open cursor");
    return std::move(*c.open);
}

core::Variant Package::variable(std::string_view name) {
    std::string bare = bareName();
    // A package without variables, one without a getter and a getter that does not know the name
    // all end in the same error below.
    if (const PackageVariables* vars = RoutineRegistry::global().variables(bare); vars && vars->get)
        if (auto value = vars->get(*session(), name)) return *value;
    session()->raise(ora::kWrongArguments,
                     "Identifier '" + bare + "." + core::upperCase(name) + "' must be declared",
                     "read package variable");
}

void Package::setVariable(std::string_view name, const core::Variant& value) {
    std::string bare = bareName();
    // The setter reports by its result whether it took the name; false leads to the same error as
    // having no setter.
    if (const PackageVariables* vars = RoutineRegistry::global().variables(bare); vars && vars->set)
        if (vars->set(*session(), name, value)) return;
    session()->raise(ora::kWrongArguments,
                     "Identifier '" + bare + "." + core::upperCase(name) + "' must be declared",
                     "write package variable");
}

void Package::applySchema(const std::string& schema, const MessageSink&) {
    // Routines resolved under the old name are not found again, since packageName_ is part of the
    // key in routine().
    packageName_ = setShemaName(packageName_, schema);
}

}  // namespace db
