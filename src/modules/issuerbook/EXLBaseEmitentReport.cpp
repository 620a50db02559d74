#include "EXLBaseEmitentReport.h"
#include "IssuerbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/PickerResources.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "sheet/FormulaLocal.h"

namespace issuerbook {

std::string reportNumber(double value) {
    return core::FloatToStr(value, core::FormatSettings::ruRU());
}

TEXLBaseEmitentReportDM::TEXLBaseEmitentReportDM(QObject* owner, db::Session* session,
                                                 std::string schema, data::DataSet* list,
                                                 std::string moduleFolder, const char* sheet,
                                                 std::initializer_list<DsField> fields)
    : TEXLBaseJXComReport_OCDM(owner, session, std::move(schema), list),
      moduleFolder_(std::move(moduleFolder)) {
    // The issuer reports are Russian reports whatever the workstation's locale.
    exlrptMain_.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    exlrptMain_.SetTemplate("EmitentReport.xls");
    exlrptMain_.TemplSheet = sheet;
    ds_.setName("DS");
    ds_.setFormatSettings(core::FormatSettings::ruRU());
    ds_.addFieldDef({"ID", data::FieldType::Float, 0, true});
    ds_.addFieldDef({"NAME", data::FieldType::String, 120});
    ds_.addFieldDef({"FIRM_NAME", data::FieldType::String, 120});
    for (const DsField& f : fields) ds_.addFieldDef({f.name, f.type, f.size});
    exlrptMain_.DataSet = &ds_;
    exlrptMain_.Dictionary().SetValue("EmitentItogName", "");
    exlrptMain_.Dictionary().SetValue("DateCaption", "");
    // The items are the list's rows; no work query is opened for them.
    WorkQueryOptions = 0;
    SetEXLReport(&exlrptMain_);
}

void TEXLBaseEmitentReportDM::InitDataModule() {
    TEXLBaseJXComReport_OCDM::InitDataModule();
    if (!Session()) return;
    const core::Variant byReportName = PARAM_PACK().variable("USE_NAME_FOR_REPORT");
    nameForReportField_ =
        !byReportName.isNull() && byReportName.toString() == "1" ? "NAME_FOR_REPORT" : "FIRM_NAME";
}

void TEXLBaseEmitentReportDM::SetIsGroup(bool value) {
    isGroup_ = value;
    LegendFlags.include(value ? reportengine::TLegendFlag::lfEmitentGroup
                              : reportengine::TLegendFlag::lfEmitent);
}

void TEXLBaseEmitentReportDM::SetTitle(const std::string& value) {
    const textbank::NamedText& kind =
        isGroup_ ? textbank::rstrEmitentGroups : textbank::rstrEmitents;
    TEXLBaseJXComReport_OCDM::SetTitle(value + " (" + textbank::text(kind) + ")");
}

void TEXLBaseEmitentReportDM::DoFillDictionary() {
    TEXLBaseJXComReport_OCDM::DoFillDictionary();
    SetDictValue(
        "EmitentItogName",
        textbank::text(isGroup_ ? texts::rrstrTotalGroup : texts::rrstrTotalEmitent) + ":");
}

std::string TEXLBaseEmitentReportDM::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseJXComReport_OCDM::GetTemplateFolder() : moduleFolder_;
}

std::unique_ptr<core::TDBItem> TEXLBaseEmitentReportDM::CreateDBItem(data::DataSet*,
                                                                     data::DataSet* list) {
    const std::string caption = list->fieldByName("CAPTION").asString();
    return std::make_unique<core::TDBItem>(
        core::TDBItem::Key{list->fieldByName("ID").value(), core::Variant(caption),
                           list->fieldByName(nameForReportField_).value(),
                           list->fieldByName("NAME").value()},
        caption, caption);
}

std::unique_ptr<db::StoredProc> TEXLBaseEmitentReportDM::packageProc(const char* name) {
    auto proc = std::make_unique<db::StoredProc>(Session(), &Components(), name);
    proc->setProcName(std::string("XXX.EMITENT_BALANCE_PACK.") + name);
    return proc;
}

void TEXLBaseEmitentReportDM::PrepareReport() {
    TEXLBaseJXComReport_OCDM::PrepareReport();
    ds_.close();
    ds_.open();
    db::StoredProc& proc = GetReportProc();
    if (!proc.isPrepared()) proc.prepare();
    const core::Variant group(double(isGroup_ ? 1 : 0));
    for (const char* name : {"IS_GROUP", "P_IS_GROUP"})
        if (proc.hasParam(name)) proc.param(name).value = group;
    for (const char* name : {"PDATEOFSTART", "P_DATE_OF_START"})
        if (proc.hasParam(name)) proc.param(name).value = core::Variant(DT1());
    for (const char* name : {"PDATEOFEND", "P_DATE_OF_END"})
        if (proc.hasParam(name)) proc.param(name).value = core::Variant(DT2());
    if (!NoItemCount) CountData();
}

const db::RowSet& TEXLBaseEmitentReportDM::openFor(db::StoredProc& proc, const core::TDBItem& item,
                                                   const char* issuerParam) {
    proc.param(issuerParam).value = core::Variant(item.key().at(0).toDouble());
    proc.execute();
    return proc.cursor("DATASET");
}

void TEXLBaseEmitentReportDM::appendRow(const core::TDBItem& item,
                                        std::initializer_list<core::Variant> values) {
    std::vector<core::Variant> row = {item.key().at(0), item.key().at(1), item.key().at(2)};
    row.insert(row.end(), values.begin(), values.end());
    ds_.appendRecord(row);
}

}  // namespace issuerbook
