#include "ComReportBase.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "db/StoredProc.h"

#include "data/Field.h"

#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "sheet/FormulaLocal.h"

#include <initializer_list>

namespace summarybook {

TEXLBaseComReportDM::TEXLBaseComReportDM(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder)
    : TEXLBaseJXComReport_OCDM(owner, session, std::move(schema), list),
      moduleFolder_(std::move(moduleFolder)) {
    // The general reports are Russian workbooks whatever the workstation's locale.
    exlrptMain.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    ds_.setName("DS");
    ds_.setFormatSettings(core::FormatSettings::ruRU());
    exlrptMain.DataSet = &ds_;
    SetEXLReport(&exlrptMain);
}

void TEXLBaseComReportDM::InitDataModule() {
    TEXLBaseJXComReport_OCDM::InitDataModule();
    exlrptMain.DataSet = &ds_;
    RegisterDataSet("DS", &ds_);
    SetTemplateName("ComReport.xls");
    const core::Variant useName = PARAM_PACK().variable("USE_NAME_FOR_REPORT");
    nameField_ = (!useName.isNull() && useName.toBool()) ? "Name_For_Report" : "Name";
}

std::string TEXLBaseComReportDM::listText(data::DataSet& list, const char* field) {
    return list.fieldByName(field).asString();
}

double TEXLBaseComReportDM::listNumber(data::DataSet& list, const char* field) {
    const data::Field& f = list.fieldByName(field);
    return f.isNull() ? 0.0 : f.asFloat();
}

std::unique_ptr<core::TDBItem> TEXLBaseComReportDM::CreateDBItem(data::DataSet*,
                                                                 data::DataSet* list) {
    core::TDBItem::Key key{core::Variant(listNumber(*list, "id")),
                           core::Variant(listText(*list, nameField_.c_str())),
                           core::Variant(listText(*list, "dogovor"))};
    const std::string caption = listText(*list, "caption");
    return std::make_unique<core::TDBItem>(std::move(key), caption, caption);
}

void TEXLBaseComReportDM::PrepareReport() {
    TEXLBaseJXComReport_OCDM::PrepareReport();
    ds_.close();
    ds_.open();
    CountData();
}

void TEXLBaseComReportDM::PrepareQuery(core::TDBItem* item) {
    TEXLBaseJXComReport_OCDM::PrepareQuery(item);
    db::StoredProc* proc = GetspProc();
    if (!proc) return;
    // The first parameter of each group that the procedure declares; a group it lacks is left.
    auto setFirst = [proc](std::initializer_list<const char*> names, const core::Variant& value) {
        for (const char* name : names)
            if (proc->hasParam(name)) {
                proc->param(name).value = value;
                return;
            }
    };
    setFirst({"P_DATE_OF_START", "PDATE_OF_START", "PDATEOFSTART", "PDATESTART", "P_DATE_START",
              "P_BEGIN_DATE"},
             core::Variant(DT1()));
    setFirst(
        {"P_DATE_OF_END", "PDATE_OF_END", "PDATEOFEND", "PDATEEND", "P_DATE_END", "P_END_DATE"},
        core::Variant(DT2()));
    setFirst({"PWHO", "P_WHO"}, core::Variant(std::int64_t(ClientKind)));
    if (item)
        setFirst({"PID_CLIENT", "P_ID_CLIENT", "P_CLIENT_ID"},
                 core::Variant(item->key().at(0).toDouble()));
}

void TEXLBaseComReportDM::SetTitle(const std::string& value) {
    if (ClientKind == PrivatePersons)
        TEXLBaseJXComReport_OCDM::SetTitle(value + " (" +
                                           textbank::text(textbank::rrstrPrivatePersons) + ")");
    else if (ClientKind == Firms)
        TEXLBaseJXComReport_OCDM::SetTitle(value + " (" + textbank::text(textbank::rrstrFirms) +
                                           ")");
    else
        TEXLBaseJXComReport_OCDM::SetTitle(value);
}

void TEXLBaseComReportDM::DoFillDictionary() {
    TEXLBaseJXComReport_OCDM::DoFillDictionary();
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    LegendFlags.include(reportengine::TLegendFlag::lfDiscountAsOperationPart);
}

std::string TEXLBaseComReportDM::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseJXComReport_OCDM::GetTemplateFolder() : moduleFolder_;
}

}  // namespace summarybook
