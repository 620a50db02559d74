#pragma once

// The base of the card-holder modules' reports (staff cards, operator cards, vehicle tags): one
// item per row of the list the window hands over, the report's routine run per item, its
// cursor rows appended by the report to its own table DS, which fills the report's sheet of the
// module's workbook. The three modules compile it in; none links another.

#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReport.h"

#include "data/MemTable.h"
#include "db/StoredProc.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace db {
class RowSet;
}

namespace cardholders {

// A column of a report's table DS.
struct DsField {
    const char* name;
    data::FieldType type = data::FieldType::Float;
    int size = 0;
    bool required = false;
    // How the sheet shows a date ("dd.mm.yyyy hh:nn"); empty: the field's own way.
    const char* format = "";
};

class TEXLCardReportDM : public reportengine::TEXLBaseJXComReport_OCDM {
public:
    // DS emptied, the routine's period parameters (any of PDATEOFSTART, PDATEOFEND,
    // P_DATE_OF_START, P_DATE_OF_END it has) set, then one ProcessItem per item.
    void PrepareReport() override;
    // The module's folder, where its workbook is built.
    std::string GetTemplateFolder() override;

    // The report's routine.
    virtual db::StoredProc& GetProc() = 0;

    data::MemTable& DS() { return ds_; }
    reportengine::TEXLReport& EXLRptMain() { return exlrptMain_; }

protected:
    TEXLCardReportDM(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                     std::string moduleFolder, const char* workbook, const char* sheet,
                     std::initializer_list<DsField> fields);

    // A routine of the report's schema ("PACKAGE.NAME").
    std::unique_ptr<db::StoredProc> routine(const std::string& name);
    // Runs GetProc with `param` := value and returns its cursor `cursor`.
    const db::RowSet& rowsFor(const char* param, const core::Variant& value,
                              const char* cursor = "RESULT");

private:
    std::string moduleFolder_;
    data::MemTable ds_;
    reportengine::TEXLReport exlrptMain_;
};

}  // namespace cardholders
