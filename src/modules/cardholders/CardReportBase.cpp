/*
 * Runs one stored routine again for every card of a list and feeds its cursor rows to a template
 * sheet. The constructor ties the in-memory table to the report engine. PrepareReport empties that
 * table, puts the period on the routine and calls CountData, and derived reports fetch a card's
 * rows through rowsFor. All of them work on the one routine GetProc returns, so the period is set
 * once and rowsFor changes just the parameter it is given.
 */
#include "CardReportBase.h"

#include "core/FormatSettings.h"
#include "db/RowSet.h"
#include "sheet/FormulaLocal.h"

namespace cardholders {

TEXLCardReportDM::TEXLCardReportDM(QObject* owner, db::Session* session, std::string schema,
                                   data::DataSet* list, std::string moduleFolder,
                                   const char* workbook, const char* sheet,
                                   std::initializer_list<DsField> fields)
    : TEXLBaseJXComReport_OCDM(owner, session, std::move(schema), list),
      moduleFolder_(std::move(moduleFolder)) {
    // The card-holder reports are Russian reports whatever the workstation's locale.
    exlrptMain_.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    exlrptMain_.SetTemplate(workbook);
    exlrptMain_.TemplSheet = sheet;
    ds_.setName("DS");
    ds_.setFormatSettings(core::FormatSettings::ruRU());
    for (const DsField& f : fields) {
        data::FieldDef def{f.name, f.type, f.size, f.required};
        def.displayFormat = f.format;
        ds_.addFieldDef(def);
    }
    // The report keeps a pointer to ds_; ds_ is declared before exlrptMain_ and so is destroyed
    // after it.
    exlrptMain_.DataSet = &ds_;
    // The items are the list's rows; the reports open their routine themselves.
    WorkQueryOptions = 0;
    SetEXLReport(&exlrptMain_);
}

std::string TEXLCardReportDM::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseJXComReport_OCDM::GetTemplateFolder() : moduleFolder_;
}

std::unique_ptr<db::StoredProc> TEXLCardReportDM::routine(const std::string& name) {
    auto proc = std::make_unique<db::StoredProc>(Session(), &Components(), name);
    proc->setProcName("XXX." + name);
    return proc;
}

void TEXLCardReportDM::PrepareReport() {
    TEXLBaseJXComReport_OCDM::PrepareReport();
    ds_.close();
    ds_.open();
    db::StoredProc& proc = GetProc();
    if (!proc.isPrepared()) proc.prepare();
    // Routines spell the parameter one way or the other; one with neither spelling runs without a
    // start date.
    for (const char* name : {"PDATEOFSTART", "P_DATE_OF_START"})
        if (proc.hasParam(name)) proc.param(name).value = core::Variant(DT1());
    for (const char* name : {"PDATEOFEND", "P_DATE_OF_END"})
        if (proc.hasParam(name)) proc.param(name).value = core::Variant(DT2());
    CountData();
}

const db::RowSet& TEXLCardReportDM::rowsFor(const char* param, const core::Variant& value,
                                            const char* cursor) {
    db::StoredProc& proc = GetProc();
    if (!proc.isPrepared()) proc.prepare();
    proc.param(param).value = value;
    // Each call executes the same routine again, so finish with the returned rows before the next
    // call.
    proc.execute();
    return proc.cursor(cursor);
}

}  // namespace cardholders
