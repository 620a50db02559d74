#pragma once

#include "db/RowCursor.h"
#include "db/RowSet.h"
#include "db/db_export.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class Session;

enum class ParamMode { In, Out, InOut };
enum class ParamType { Integer, Float, Text, DateTime, Blob, Cursor };

// One parameter of a routine as the schema declares it. `secret` values (passwords) never
// appear in error details.
struct ParamDef {
    std::string name;
    ParamMode mode = ParamMode::In;
    ParamType type = ParamType::Text;
    bool secret = false;
};

// A parameter with its value: the unit in which calls pass values in and out.
struct Param {
    ParamDef def;
    core::Variant value;
    std::shared_ptr<RowSet> cursor;  // a cursor parameter after the call
    // A cursor parameter the caller reads as its rows come (Package::openCursor): asked for
    // before the call, left open by it.
    bool openWanted = false;
    std::shared_ptr<RowCursor> open;
};

// The query of a cursor a routine hands out: run when the routine returns, its rows read as
// they come by a caller that asks for an open cursor, else fetched whole.
struct RowsQuery {
    std::string sql;
    std::vector<std::pair<std::string, core::Variant>> binds;
};

// The parameters of one call, in declared order, found by name ignoring case.
class DB_EXPORT Params {
public:
    Params() = default;
    explicit Params(const std::vector<ParamDef>& defs);

    std::size_t size() const { return items_.size(); }
    Param& operator[](std::size_t i) { return items_.at(i); }
    const Param& operator[](std::size_t i) const { return items_.at(i); }
    Param* find(std::string_view name);
    const Param* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    // Throws core::InternalError naming the parameter when there is none.
    Param& byName(std::string_view name);
    const Param& byName(std::string_view name) const;
    void add(Param param) { items_.push_back(std::move(param)); }
    std::vector<Param>::iterator begin() { return items_.begin(); }
    std::vector<Param>::iterator end() { return items_.end(); }
    std::vector<Param>::const_iterator begin() const { return items_.begin(); }
    std::vector<Param>::const_iterator end() const { return items_.end(); }
    // "PID=5, PPASSWORD=***" for error details.
    std::string describe() const;

private:
    std::vector<Param> items_;
};

struct RoutineDef;

// What a routine body sees: its session and its parameters.
class DB_EXPORT CallContext {
public:
    CallContext(Session& session, const RoutineDef& routine, Params& params)
        : session_(session), routine_(routine), params_(params) {}

    Session& session() { return session_; }
    const RoutineDef& routine() const { return routine_; }
    // The value of an in or in-out parameter (null when not given).
    const core::Variant& in(std::string_view name) const;
    void out(std::string_view name, core::Variant value);
    void outCursor(std::string_view name, RowSet rows);
    void outCursor(std::string_view name, RowsQuery query);
    // The RESULT of a function.
    void result(core::Variant value) { out("RESULT", std::move(value)); }
    void resultCursor(RowSet rows) { outCursor("RESULT", std::move(rows)); }

private:
    Session& session_;
    const RoutineDef& routine_;
    Params& params_;
};

using RoutineBody = std::function<void(CallContext&)>;

// A routine of the schema: a package member ("MENUPACK", "INS_MENUITEM") or a stand-alone
// routine (empty package). A function has a `result` type and returns it as RESULT.
struct RoutineDef {
    std::string package;
    std::string name;
    std::vector<ParamDef> params;
    std::optional<ParamType> result;
    RoutineBody body;
    // The body runs one statement at most, which the database applies whole or not at all, so
    // a failing call leaves nothing to undo and needs no savepoint of its own.
    bool oneStatement = false;

    std::string qualifiedName() const { return package.empty() ? name : package + "." + name; }
};

// The variables of one package, read and written by name through the session.
struct PackageVariables {
    std::function<std::optional<core::Variant>(Session&, std::string_view name)> get;
    std::function<bool(Session&, std::string_view name, const core::Variant& value)> set;
};

// The one registry of the routines that run "server side". Names compare ignoring case.
// The schema library fills it (schema::registerStandIn); calls go through StoredProc and
// Package, never to a bare routine name that several packages share.
class DB_EXPORT RoutineRegistry {
public:
    static RoutineRegistry& global();

    // Adds a routine; a second definition of the same name throws core::InternalError.
    void add(RoutineDef routine);
    // Puts another body in place of a defined routine (a test counting its calls); an unknown
    // name throws core::InternalError.
    void replace(RoutineDef routine);
    const RoutineDef* find(std::string_view package, std::string_view name) const;
    bool hasPackage(std::string_view package) const;
    std::vector<const RoutineDef*> routines(std::string_view package) const;
    std::vector<std::string> packages() const;

    void setVariables(std::string_view package, PackageVariables variables);
    const PackageVariables* variables(std::string_view package) const;

    // Run after every connect of a session, in the order added (SQL functions, session
    // context). A hook that throws fails the connect.
    void addConnectHook(std::function<void(Session&)> hook);
    void runConnectHooks(Session& session) const;

private:
    std::map<std::string, RoutineDef> routines_;  // "PACKAGE.NAME" upper case
    std::map<std::string, PackageVariables> variables_;
    std::vector<std::function<void(Session&)>> connectHooks_;
};

}  // namespace db

namespace db {

// Finds the routine a qualified name means for the session: "SCHEMA.PACKAGE.NAME",
// "PACKAGE.NAME", "SCHEMA.NAME" or "NAME". A schema part must be the session's schema. Throws
// DatabaseError 4043 when there is no such routine.
DB_EXPORT const RoutineDef& resolveRoutine(Session& session, std::string_view qualifiedName);
// Runs a routine with its parameters. A failing call leaves no change behind (the changes of
// the call are undone, those made before it stay); errors carry the call and its values.
DB_EXPORT void callRoutine(Session& session, const RoutineDef& routine, Params& params);
// Sets parameters by position (the function RESULT does not count); throws DatabaseError 6550
// for more values than parameters.
DB_EXPORT void assignByPosition(Session& session, const RoutineDef& routine, Params& params,
                                const std::vector<core::Variant>& values);

}  // namespace db
