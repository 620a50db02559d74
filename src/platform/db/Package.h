#pragma once

#include "db/db_export.h"
#include "db/Component.h"
#include "db/RoutineRegistry.h"

namespace db {

// A package of the schema ("XXX.MENUPACK" before the schema rule, "TESSARON5.MENUPACK" after):
// its routines called with values by position or by name, its variables read and written by
// name. Each call returns its parameters, so outputs are read by name afterwards.
//
//   db::Package menu(&session, nullptr, "opMENUPACK", "XXX.MENUPACK");
//   db::setShemaComponent(menu, session.schema());
//   auto out = menu.execProc("INS_ACCESS", {0, "Operators"});
//   out.byName("PID").value.toInt64();
class DB_EXPORT Package : public Component {
public:
    Package(Session* session = nullptr, ComponentOwner* owner = nullptr, std::string name = {},
            std::string packageName = {});

    void setPackageName(std::string name) { packageName_ = std::move(name); }
    const std::string& packageName() const { return packageName_; }

    bool hasRoutine(std::string_view routine);
    bool hasParam(std::string_view routine, std::string_view param);
    // The declared parameters of a routine (values empty).
    Params params(std::string_view routine);

    Params execProc(std::string_view routine, const std::vector<core::Variant>& values = {});
    Params execProcEx(std::string_view routine,
                      const std::vector<std::pair<std::string, core::Variant>>& values);
    // A function's scalar RESULT.
    core::Variant execFunc(std::string_view routine, const std::vector<core::Variant>& values = {});
    // A cursor: the function RESULT or the named out parameter.
    RowSet execCursor(std::string_view routine, const std::vector<core::Variant>& values = {},
                      std::string_view cursorParam = "RESULT");
    // The same cursor left open, its rows read as they come, for a routine that hands it out as
    // a query (CallContext::outCursor with a RowsQuery). The session must outlive it.
    RowCursor openCursor(std::string_view routine, const std::vector<core::Variant>& values = {},
                         std::string_view cursorParam = "RESULT");

    // Package variables; throws DatabaseError 6550 for a name the package does not have.
    core::Variant variable(std::string_view name);
    void setVariable(std::string_view name, const core::Variant& value);

    // The package name gets the schema as prefix; a name without a prefix throws.
    void applySchema(const std::string& schema, const MessageSink& sink) override;

private:
    const RoutineDef& routine(std::string_view name);
    std::string bareName();  // the package without its schema, checked against the session's
    std::string packageName_;
};

}  // namespace db
