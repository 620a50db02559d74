#pragma once

#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReport.h"

#include "data/MemTable.h"
#include "db/StoredProc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace metricsbook {

// Amount cells of the money service (service 1) take the cost format: in a report row written
// from one of `templateRows`, when the cell in `serviceColumn` (counted from 1) holds the
// first-service name, the cells of `columns` of that row.
struct MoneyServiceRule {
    int serviceColumn = 0;  // 0: the report has no such rule
    std::vector<int> templateRows = {};
    std::vector<std::string> columns = {};
};

// A field of the report dataset DS and the cursor column it is copied from (empty: its name).
struct StatField {
    std::string name;
    data::FieldType type = data::FieldType::String;
    int size = 0;
    std::string source = {};
};

// What a statistical report is, apart from its code: its sheet of StatInfoOCRep.xlsx, its
// STAT_PACK routine and the cursor it answers, its caption groups, the fields of DS, the number
// formats its template cells take before the build (range, kind 1 amount, 2 currency, 3 cost)
// and its money-service rule.
struct StatReportSpec {
    const char* sheet;
    const char* routine;
    const char* cursor;
    std::uint32_t resGroups;
    std::vector<StatField> fields;
    std::vector<std::pair<std::string, int>> numberFormats = {};
    MoneyServiceRule money = {};
};

// The base of the statistical reports: the module's workbook StatInfoOCRep.xlsx, the report
// dataset DS filled from one STAT_PACK routine when the report is prepared, the first-service
// name (the service name of the first cursor row of service 1) and the money-service rule. A
// report class gives its spec, the routine's parameters and, where it converts, its rows.
class TEXLBaseStatInfoReportDM : public reportengine::TEXLBaseJXComReport_OCDM {
public:
    // No items: a statistical report reads no list.
    std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master,
                                                data::DataSet* list) override;
    void InitResFields() override;
    void PrepareReport() override;
    std::string GetTemplateFolder() override;

    data::MemTable& DS() { return ds_; }
    const std::string& FirstServiceName() const { return firstService_; }
    reportengine::TEXLReport& Report() { return EXLRptMain; }

protected:
    TEXLBaseStatInfoReportDM(QObject* owner, db::Session* session, std::string schema,
                             data::DataSet* list, std::string moduleFolder, StatReportSpec spec);

    // The routine's parameters other than its cursor.
    virtual void SetParams(db::StoredProc& proc) { (void)proc; }
    // Reads the routine's answer into DS; by default every cursor row through AppendRow.
    virtual void ReadRows(db::StoredProc& proc);
    // Appends the DS row of a cursor row; by default each field from its source column.
    virtual void AppendRow(const db::RowSet& rows, std::size_t row);
    // After the number formats of the spec, before the engine writes the sheet.
    virtual void BeforeBuild() {}
    // Every cell the engine writes, after the money-service rule.
    virtual void FormatCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                            int columnInReport, const std::string& value) {
        (void)band, (void)rowInTemplate, (void)rowInReport, (void)columnInReport, (void)value;
    }
    // Remembers the first-service name from a cursor row that has ID_SERVICE and a service name.
    void NoteService(const db::RowSet& rows, std::size_t row);
    void NoteService(const core::Variant& id, const core::Variant& name);
    // The row's value of a column; the dataset's field-not-found error when it has none.
    static const core::Variant& Value(const db::RowSet& rows, std::size_t row,
                                      const std::string& column);
    const StatReportSpec& Spec() const { return spec_; }

    reportengine::TEXLReport EXLRptMain;
    db::StoredProc spProc;

private:
    std::string moduleFolder_;
    StatReportSpec spec_;
    data::MemTable ds_;
    std::string firstService_;
};

// The text of a value, empty for null.
std::string textOf(const core::Variant& value);
// 1 for a ticked box, 0 otherwise: how the routines take a flag.
inline core::Variant flag(bool on) {
    return core::Variant(std::int64_t(on ? 1 : 0));
}

}  // namespace metricsbook
