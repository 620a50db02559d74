/*
 * Runs one stored routine and turns its cursor into the dataset and the cell formats of a report,
 * driven by the StatReportSpec that a derived class passes in. The constructor sets up the engine
 * and its callbacks; PrepareReport resets the dataset, sets the parameters, executes the routine
 * and reads the rows. The first-service name is gathered while rows are read and compared with
 * cell texts while the sheet is written, so the preparation has to come before the build. Derived
 * classes step in through SetParams, ReadRows, AppendRow, BeforeBuild and FormatCell.
 */
#include "TEXLBaseStatInfoReportDM.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "sheet/FormulaLocal.h"

namespace metricsbook {

std::string textOf(const core::Variant& value) {
    return value.isNull() ? std::string() : value.toString();
}

core::DateTime wholeDay(const core::DateTime& value, bool end) {
    const auto d = value.date();
    return end ? core::DateTime::fromDateTime(d.year, d.month, d.day, 23, 59, 59)
               : core::DateTime::fromDate(d.year, d.month, d.day);
}

double number(const core::Variant& value) {
    return value.isNull() ? 0.0 : value.toDouble();
}

TEXLBaseStatInfoReportDM::TEXLBaseStatInfoReportDM(QObject* owner, const StatArgs& args,
                                                   StatReportSpec spec)
    : TEXLBaseJXComReport_OCDM(owner, args.session, args.schema, args.list),
      spProc(args.session, &Components(), "spProc"),
      moduleFolder_(args.moduleFolder),
      spec_(std::move(spec)) {
    setObjectName(spec_.name);
    // The statistical reports are Russian reports whatever the workstation's locale.
    EXLRptMain.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    EXLRptMain.SetTemplate("StatInfoOCRep.xls");
    EXLRptMain.TemplSheet = spec_.sheet;
    ds_.setName("DS");
    ds_.setFormatSettings(core::FormatSettings::ruRU());
    // The fields are defined in the order of the spec, which is what lets a record be appended as
    // a plain vector of values.
    for (const StatField& f : spec_.fields) ds_.addFieldDef({f.name, f.type, f.size});
    EXLRptMain.DataSet = &ds_;
    EXLRptMain.Dictionary().SetValue("DateCaption", "");
    for (const std::string& name : spec_.dictionary) EXLRptMain.Dictionary().SetValue(name, "");
    spProc.setProcName(std::string("xxx.") + spec_.routine);
    // The reports read no items: nothing is opened per item.
    WorkQueryOptions = 0;
    // The formats of the spec are applied first, so a derived BeforeBuild can still replace them.
    EXLRptMain.OnBeforeBuild = [this](reportengine::TEXLReport&) {
        for (const auto& [range, kind] : spec_.numberFormats) SetNumberFormat(range, {}, kind);
        BeforeBuild();
    };
    EXLRptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int columnInReport,
                                     sheet::Worksheet&, const std::string& value) {
        const MoneyServiceRule& money = spec_.money;
        // Without the test for an empty name, blank cells of the service column would match in a
        // report that had no row of service 1.
        if (money.serviceColumn == columnInReport && !firstService_.empty() &&
            core::trim(value) == firstService_) {
            // The two row numbers have different jobs: the template row decides whether the rule
            // applies, the report row gives the address. Column K and report row 27 make "K27".
            for (int row : money.templateRows) {
                if (row != rowInTemplate) continue;
                for (const std::string& column : money.columns)
                    SetNumberFormat(column + std::to_string(rowInReport), {}, 3);
            }
        }
        // Called for every cell, whether the rule matched or not, and after it, so an override has
        // the last word on the format.
        FormatCell(band, rowInTemplate, rowInReport, columnInReport, value);
    };
    SetEXLReport(&EXLRptMain);
}

std::unique_ptr<core::TDBItem> TEXLBaseStatInfoReportDM::CreateDBItem(data::DataSet*,
                                                                      data::DataSet*) {
    return nullptr;
}

void TEXLBaseStatInfoReportDM::InitResFields() {
    TEXLBaseJXComReport_OCDM::InitResFields();
    // The spec's groups are added to those the base class has set; assigning them alone would drop
    // the inherited ones.
    SetResGroups(ResGroups() | spec_.resGroups, 0);
}

std::string TEXLBaseStatInfoReportDM::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseJXComReport_OCDM::GetTemplateFolder() : moduleFolder_;
}

void TEXLBaseStatInfoReportDM::PrepareReport() {
    TEXLBaseJXComReport_OCDM::PrepareReport();
    ds_.close();
    ds_.open();
    // NoteService fills the name only while it is empty, so a name left from an earlier run would
    // otherwise stay in force.
    firstService_.clear();
    // The statement is prepared once and reused, whereas the parameters are set anew for each run.
    if (!spProc.isPrepared()) spProc.prepare();
    SetParams(spProc);
    spProc.execute();
    ReadRows(spProc);
}

void TEXLBaseStatInfoReportDM::SetParams(db::StoredProc& proc) {
    // Only the begin name is tested: a spec that gives it must give the end name too.
    if (!spec_.period.begin) return;
    proc.param(spec_.period.begin).value = core::Variant(PeriodBegin());
    proc.param(spec_.period.end).value = core::Variant(PeriodEnd());
}

core::DateTime TEXLBaseStatInfoReportDM::PeriodBegin() const {
    return spec_.period.wholeDays ? wholeDay(DT1(), false) : DT1();
}

core::DateTime TEXLBaseStatInfoReportDM::PeriodEnd() const {
    return spec_.period.wholeDays ? wholeDay(DT2(), true) : DT2();
}

core::Variant TEXLBaseStatInfoReportDM::DateTimeText(const core::Variant& value) const {
    // The pointer is null when the variant holds something other than a date-time, so nulls and
    // ready texts pass through unchanged.
    const core::DateTime* d = value.get<core::DateTime>();
    return d ? core::Variant(core::FormatDateTime(DateTimeFormat(), *d, EXLRptMain.Locale()))
             : value;
}

void TEXLBaseStatInfoReportDM::SetPeriodValues() {
    SetDictValue("dt1", core::FormatDateTime(DateTimeFormat(), PeriodBegin(), EXLRptMain.Locale()));
    SetDictValue("dt2", core::FormatDateTime(DateTimeFormat(), PeriodEnd(), EXLRptMain.Locale()));
}

void TEXLBaseStatInfoReportDM::ReadRows(db::StoredProc& proc) {
    const db::RowSet& rows = proc.cursor(spec_.cursor);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Noted before AppendRow, so the name is found even when an override skips the row. An
        // override of ReadRows has to call NoteService itself if its report uses the money rule.
        NoteService(rows, r);
        AppendRow(rows, r);
    }
}

void TEXLBaseStatInfoReportDM::AppendRow(const db::RowSet& rows, std::size_t row) {
    ds_.appendRecord(FieldValues(rows, row));
}

std::vector<core::Variant> TEXLBaseStatInfoReportDM::FieldValues(const db::RowSet& rows,
                                                                 std::size_t row) const {
    std::vector<core::Variant> values;
    values.reserve(spec_.fields.size());
    // A calculated field still takes its place as a null, otherwise the values after it would
    // slide into the wrong fields.
    for (const StatField& f : spec_.fields)
        values.push_back(f.calculated ? core::Variant()
                                      : Value(rows, row, f.source.empty() ? f.name : f.source));
    return values;
}

const core::Variant& TEXLBaseStatInfoReportDM::Value(const db::RowSet& rows, std::size_t row,
                                                     const std::string& column) {
    const int at = rows.columnIndex(column);
    // A missing column is reported as an error and not as a null, so a mismatch between the spec
    // and the cursor does not pass for empty data.
    if (at < 0)
        throw core::Error(core::ErrorCategory::Internal, "Field '" + column + "' not found");
    return rows.row(row)[std::size_t(at)];
}

void TEXLBaseStatInfoReportDM::NoteService(const db::RowSet& rows, std::size_t row) {
    const int id = rows.columnIndex("ID_SERVICE");
    if (id < 0) return;
    // The first of these columns that the cursor has is used, even if its value in this row is
    // null; the later names are then not tried.
    for (const char* name : {"SERVICE_NAME", "NAME_SERVICE", "SERVICE"}) {
        const int at = rows.columnIndex(name);
        if (at < 0) continue;
        NoteService(rows.row(row)[std::size_t(id)], rows.row(row)[std::size_t(at)]);
        return;
    }
}

void TEXLBaseStatInfoReportDM::NoteService(const core::Variant& id, const core::Variant& name) {
    // A null name of service 1 gives an empty text, which leaves the search open for the next row
    // of that service. Once a name is stored, later rows do not change it.
    if (firstService_.empty() && !id.isNull() && id.toInt64() == 1) firstService_ = textOf(name);
}

}  // namespace metricsbook
