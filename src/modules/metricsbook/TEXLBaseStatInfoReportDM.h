#pragma once

#include "reportengine/TEXLBaseJXComReport_OCDM.h"
#include "reportengine/TEXLReport.h"

#include "core/DateTime.h"
#include "data/MemTable.h"
#include "db/StoredProc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace metricsbook {

// The arguments every report data module of the window is made with.
struct StatArgs {
    db::Session* session;
    std::string schema;
    data::DataSet* list;
    std::string moduleFolder;
};

// The routine's parameters that take the window's period (none when `begin` is null); whole days
// pass the begin without its time and the end's day up to 23:59:59.
struct StatPeriod {
    const char* begin = nullptr;
    const char* end = nullptr;
    bool wholeDays = false;
};

// Amount cells of the money service (service 1) take the cost format: in a report row written
// from one of `templateRows`, when the cell in `serviceColumn` (counted from 1) holds the
// first-service name, the cells of `columns` of that row.
struct MoneyServiceRule {
    int serviceColumn = 0;  // 0: the report has no such rule
    std::vector<int> templateRows = {};
    std::vector<std::string> columns = {};
};

// A field of the report dataset DS and the cursor column it is copied from (empty: its name),
// or a field the report works out itself (`calculated`, null until it does).
struct StatField {
    std::string name;
    data::FieldType type = data::FieldType::String;
    int size = 0;
    std::string source = {};
    bool calculated = false;
};

// What a statistical report is, apart from its code: its class name, its sheet of
// StatInfoOCRep.xlsx, its STAT_PACK routine and the cursor it answers, its caption groups, the
// fields of DS, the number formats its template cells take before the build (range, kind 1
// amount, 2 currency, 3 cost), its money-service rule, the parameters of its period and the
// dictionary variables it adds.
struct StatReportSpec {
    const char* name;
    const char* sheet;
    const char* routine;
    const char* cursor;
    std::uint32_t resGroups;
    std::vector<StatField> fields;
    std::vector<std::pair<std::string, int>> numberFormats = {};
    MoneyServiceRule money = {};
    StatPeriod period = {};
    std::vector<std::string> dictionary = {};
};

// The base of the statistical reports: the module's workbook StatInfoOCRep.xlsx, the report
// dataset DS filled from one STAT_PACK routine when the report is prepared, the first-service
// name (the service name of the first cursor row of service 1) and the money-service rule. A
// report class gives its spec and, where it has more, the routine's other parameters and the
// conversion of its rows.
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
    TEXLBaseStatInfoReportDM(QObject* owner, const StatArgs& args, StatReportSpec spec);

    // The routine's parameters other than its cursor; by default the period of the spec.
    virtual void SetParams(db::StoredProc& proc);
    // The window's period as the spec passes it.
    core::DateTime PeriodBegin() const;
    core::DateTime PeriodEnd() const;
    // A date-time value as text in the report's date-time format (other values as they are):
    // for the columns that show the time, which a date cell would hide.
    core::Variant DateTimeText(const core::Variant& value) const;
    // The dictionary variables "dt1" and "dt2": the period as passed, in the date-time format.
    void SetPeriodValues();
    // Reads the routine's answer into DS; by default every cursor row through AppendRow.
    virtual void ReadRows(db::StoredProc& proc);
    // Appends the DS row of a cursor row; by default FieldValues.
    virtual void AppendRow(const db::RowSet& rows, std::size_t row);
    // Each field of DS from its source column: the row a report that converts a few changes.
    std::vector<core::Variant> FieldValues(const db::RowSet& rows, std::size_t row) const;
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
    // Reports whose service column moves with the options set it before the build.
    MoneyServiceRule& Money() { return spec_.money; }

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
// The day of `value` from midnight, or (`end`) up to 23:59:59.
core::DateTime wholeDay(const core::DateTime& value, bool end);
// 0 for null: the routines' sums and counts.
double number(const core::Variant& value);
// 1 for a ticked box, 0 otherwise: how the routines take a flag.
inline core::Variant flag(bool on) {
    return core::Variant(std::int64_t(on ? 1 : 0));
}

}  // namespace metricsbook
