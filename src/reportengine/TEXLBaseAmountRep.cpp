/*
 * Feeds the client reports: each listed client becomes an item whose key, together with the
 * period, sets the parameters of a stored procedure run per client. InitDataModule settles which
 * list column gives the printed name, and CreateDBItem reads that choice later. PrepareReport
 * reopens the in-memory set registered as DS and then counts. A separate data module looks up
 * service names and units in a set it opens at the first request.
 */
#include "reportengine/TEXLBaseAmountRep.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "framework/QueryDataSet.h"

#include "db/Query.h"
#include "db/StoredProc.h"

#include "data/Field.h"

#include "core/MessageKind.h"

namespace reportengine {

TEXLBaseAmountRep::TEXLBaseAmountRep(QObject* owner, db::Session* session, std::string schema,
                                     data::DataSet* listDataSet)
    : TEXLBaseJXComReport_OCDM(owner, session, std::move(schema), listDataSet) {
    ds_.setName("DS");
}

void TEXLBaseAmountRep::InitDataModule() {
    TEXLBaseJXComReport_OCDM::InitDataModule();
    RegisterDataSet("DS", &ds_);
    SetTemplateName("AmountReport_OC.xls");
    // A missing setting is the schema's error and stops the report.
    const core::Variant useName = PARAM_PACK().variable("USE_NAME_FOR_REPORT");
    // A null setting counts as off, so the name comes from NAME unless the value is true.
    reportNameField_ = (!useName.isNull() && useName.toBool()) ? "NAME_FOR_REPORT" : "NAME";
}

std::unique_ptr<core::TDBItem> TEXLBaseAmountRep::CreateDBItem(data::DataSet*,
                                                               data::DataSet* list) {
    auto text = [list](const char* name) {
        return core::Variant(list->fieldByName(name).asString());
    };
    const std::int64_t id = list->fieldByName("ID").asInteger();
    // The order of the parts is a contract: WHO is third, at index 2, where PrepareQuery reads it
    // through kKeyWho. A part put in before it needs that constant changed too.
    core::TDBItem::Key key{
        core::Variant(id), text("NAME"),   core::Variant(list->fieldByName("WHO").asInteger()),
        text("INN"),       text("ADRESS"), text("DOGOVOR")};
    const std::string name = list->fieldByName(reportNameField_).asString();
    // ID 17 with the name "Shop" gives "[17] Shop".
    return std::make_unique<core::TDBItem>(std::move(key), name,
                                           "[" + std::to_string(id) + "] " + name);
}

void TEXLBaseAmountRep::PrepareQuery(core::TDBItem* item) {
    TEXLBaseJXComReport_OCDM::PrepareQuery(item);
    db::StoredProc* proc = GetspProc();
    if (!proc) return;
    // Procedures spell the same parameter differently. The first name the procedure has gets the
    // value and the search ends there, so the value is moved from once; a procedure with none of
    // the names is left as it is.
    auto setFirst = [proc](std::initializer_list<const char*> names, core::Variant value) {
        for (const char* name : names)
            if (proc->hasParam(name)) {
                proc->param(name).value = std::move(value);
                return;
            }
    };
    setFirst({"PDATE_OF_START", "PDATEOFSTART", "PDATESTART"}, core::Variant(DT1()));
    setFirst({"PDATE_OF_END", "PDATEOFEND", "PDATEEND"}, core::Variant(DT2()));
    // A client is named by both its keys: the same number may be a firm's and a private
    // person's, so the client's own kind goes with its number, whatever kinds the report lists.
    setFirst({"PWHO", "P_WHO"},
             item ? item->key().at(kKeyWho) : core::Variant(std::int64_t(ClientKind)));
    // Without an item, the kind parameter carries ClientKind (2 for AllClients) and no client
    // number is set.
    if (item) setFirst({"PID_CLIENT", "P_ID_CLIENT", "P_CLIENT_ID"}, core::Variant(item->GetID()));
}

void TEXLBaseAmountRep::PrepareReport() {
    TEXLBaseJXComReport_OCDM::PrepareReport();
    // The set has to be open before CountData, during which the rows are appended.
    ds_.close();
    ds_.open();
    CountData();
}

// The kind is added when the title is set, so ClientKind has to be chosen before; a later change
// leaves the text as it was.
void TEXLBaseAmountRep::SetTitle(const std::string& value) {
    if (ClientKind == PrivatePersons)
        TEXLBaseJXComReport_OCDM::SetTitle(value + " (" +
                                           textbank::text(textbank::rrstrPrivatePersons) + ")");
    else if (ClientKind == Firms)
        TEXLBaseJXComReport_OCDM::SetTitle(value + " (" + textbank::text(textbank::rrstrFirms) +
                                           ")");
    else
        TEXLBaseJXComReport_OCDM::SetTitle(value);
}

void TEXLBaseAmountRep::SetSummaryDataInfo(const std::string& text, int n) {
    EXLReport()->Dictionary().FieldByName("SummaryDataInfo" + std::to_string(n)).ValueAsString =
        text;
}

// components_ is declared before service_, so it exists when the query dataset is given it as
// owner and is destroyed after that dataset.
TClientItogDM::TClientItogDM(QObject* owner)
    : framework::TBaseDM(owner),
      service_(std::make_unique<framework::QueryDataSet>(nullptr, &components_, "V_Service")) {
    db::Query& q = service_->query();
    q.setSql("SELECT ID, MEASUREMENT, NAME FROM &shema.V_SERVICE &ORDER &FIELD");
    // The two macros together give "ORDER BY ID"; the schema macro is filled by SetShema.
    q.setMacroKeyword("ORDER", "ORDER BY");
    q.setMacroIdentifier("FIELD", "ID");
}

// Defined here because the header only forward-declares QueryDataSet, and unique_ptr needs the
// complete type to delete it.
TClientItogDM::~TClientItogDM() = default;

void TClientItogDM::SetShema(const QString& shema) {
    framework::TBaseDM::SetShema(shema);
    db::setShema(components_, shema.toStdString());
}

void TClientItogDM::SetSession(db::Session* session) {
    framework::TBaseDM::SetSession(session);
    db::setSession(components_, session);
}

void TClientItogDM::GetServiceInfo(int serviceId, std::string& name, std::string& measurement) {
    framework::QueryDataSet& services = *service_;
    if (!services.active()) {
        // A failed open is swallowed here and answered by the check below. The set stays inactive,
        // so the next call tries again.
        try {
            services.open();
        } catch (const std::exception&) {
        }
    }
    if (!services.active()) {
        name = measurement = "неизв.";
        return;
    }
    // A successful locate leaves the set on the service's row, from which the two fields below are
    // read.
    if (!services.locate("ID", {core::Variant(std::int64_t(serviceId))})) {
        ShowMsg(QString::fromStdString("V_SERVICE: Не нашел ID=" + std::to_string(serviceId)), {},
                core::MessageKind::Confirmation);
        // The caller writes both texts into the report: an unknown service has none.
        name.clear();
        measurement.clear();
        return;
    }
    name = services.fieldByName("NAME").asString();
    measurement = services.fieldByName("MEASUREMENT").asString();
}

}  // namespace reportengine
