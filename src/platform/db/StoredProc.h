#pragma once

#include "db/db_export.h"
#include "db/Component.h"
#include "db/RoutineRegistry.h"

namespace db {

// A call of one routine of the schema by its qualified name (case-insensitive), its
// parameters prepared from the routine's declaration: values by position or by name, outputs
// and cursors read by name after the call.
//
//   db::StoredProc sp(&session, nullptr, "spConfig");
//   sp.setProcName("XXX.GET_CURRCONFIG");
//   db::setShemaComponent(sp, session.schema());   // "TESSARON5.GET_CURRCONFIG"
//   sp.execute();
//   sp.param("PACCESSLIST").value.toInt64();
class DB_EXPORT StoredProc : public Component {
public:
    explicit StoredProc(Session* session = nullptr, ComponentOwner* owner = nullptr,
                        std::string name = {});

    // Setting another name drops the prepared parameters.
    void setProcName(std::string name);
    const std::string& procName() const { return procName_; }
    // Builds the parameters from the routine's declaration; throws DatabaseError 4043 for an
    // unknown routine.
    void prepare();
    bool isPrepared() const { return routine_ != nullptr; }

    Params& params();
    Param& param(std::string_view name);
    bool hasParam(std::string_view name);
    void setValues(const std::vector<core::Variant>& values);
    void execute();
    // A cursor output after the call; throws core::InternalError when the parameter holds none.
    const RowSet& cursor(std::string_view name = "RESULT");
    // The same cursor handed over whole, its values to be moved out rather than copied; the
    // parameter then holds none until the next call.
    RowSet takeCursor(std::string_view name = "RESULT");

    // The name gets the schema as prefix; when it changes, the procedure is prepared again and
    // the values of the old parameters are carried over by name.
    void applySchema(const std::string& schema, const MessageSink& sink) override;

private:
    std::string procName_;
    const RoutineDef* routine_ = nullptr;
    Params params_;
};

}  // namespace db
