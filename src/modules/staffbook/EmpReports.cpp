#include "EmpReports.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "sheet/FormulaLocal.h"

namespace staffbook {

namespace {

// The caption groups of the staff report, added to the default ones.
constexpr std::uint32_t kEmpResGroups = 0x4008;

std::string text(const core::Variant& v) {
    return v.isNull() ? std::string() : v.toString();
}

}  // namespace

TEXLBaseEMPOCRepDM::TEXLBaseEMPOCRepDM(QObject* owner, db::Session* session, std::string schema,
                                       data::DataSet* list, std::string moduleFolder,
                                       const char* sheet)
    : TEXLBaseJXComReport_OCDM(owner, session, std::move(schema), list),
      moduleFolder_(std::move(moduleFolder)) {
    // The staff reports are Russian reports whatever the workstation's locale.
    EXLRptMain.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    EXLRptMain.SetTemplate("EMPOCRep.xls");
    EXLRptMain.TemplSheet = sheet;
    ds_.setName("DS");
    ds_.setFormatSettings(core::FormatSettings::ruRU());
    EXLRptMain.DataSet = &ds_;
    EXLRptMain.Dictionary().SetValue("DateCaption", "");
    // The items are the staff list's rows; no work query is opened for them.
    WorkQueryOptions = 0;
    SetEXLReport(&EXLRptMain);
}

std::unique_ptr<core::TDBItem> TEXLBaseEMPOCRepDM::CreateDBItem(data::DataSet*,
                                                                data::DataSet* list) {
    const std::int64_t id = list->fieldByName("ID_CHELOVEKA").asInteger();
    std::string caption = "[" + std::to_string(id) + "]";
    for (const char* part : {"FAMILIYA", "IMYA", "OTCHESTVO"})
        caption += " " + list->fieldByName(part).asString();
    return std::make_unique<core::TDBItem>(core::TDBItem::Key{core::Variant(id)}, caption, caption);
}

std::string TEXLBaseEMPOCRepDM::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseJXComReport_OCDM::GetTemplateFolder() : moduleFolder_;
}

void TEXLBaseEMPOCRepDM::PrepareReport() {
    TEXLBaseJXComReport_OCDM::PrepareReport();
    ds_.close();
    ds_.open();
    RowGroup = 0;
    CountData();
}

TEXLEMP::TEXLEMP(QObject* owner, db::Session* session, std::string schema, data::DataSet* list,
                 std::string moduleFolder)
    : TEXLBaseEMPOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder), "EMP"),
      qEmp_(session, &Components(), "QEmp") {
    setObjectName("TEXLEMP");
    for (data::FieldDef def : std::initializer_list<data::FieldDef>{
             {"ID", data::FieldType::Integer},
             {"ID_CHELOVEKA", data::FieldType::Float, 0, false, data::FieldKind::Data,
              "№ Сотрудника", false},
             {"ADRES", data::FieldType::String, 100, false, data::FieldKind::Data, "Адрес"},
             {"PASPORTNYE_DANNYE", data::FieldType::String, 100, false, data::FieldKind::Data,
              "Паспортные данные"},
             {"DOSTUP", data::FieldType::String, 50, false, data::FieldKind::Data, "Допуск"},
             {"OPISANIE_DOLJNOSTI", data::FieldType::String, 40, false, data::FieldKind::Data,
              "Должность"},
             {"NAME", data::FieldType::String, 100},
             {"UVOL", data::FieldType::String, 100}})
        DS().addFieldDef(def);
    qEmp_.setSql(
        "SELECT VE.id_cheloveka, VE.f_i_o, VE.familiya, VE.imya, VE.otchestvo, "
        "VE.data_uvolneniya, VE.adres, VE.pasportnye_dannye, VE.prichina_uvolneniya, "
        "VE.fail_photo, VE.dostup, VE.opisanie_doljnosti\n"
        "  FROM &SHEMA.V_EMPLOYE VE\n WHERE VE.id_cheloveka = :PID");
}

void TEXLEMP::InitResFields() {
    TEXLBaseEMPOCRepDM::InitResFields();
    SetResGroups(ResGroups() | kEmpResGroups, 0);
}

void TEXLEMP::ProcessItem(core::TDBItem* item) {
    TEXLBaseEMPOCRepDM::ProcessItem(item);
    qEmp_.close();
    qEmp_.setParam("PID", item->key().at(0));
    qEmp_.open();
    const db::RowSet& rows = qEmp_.rows();
    if (rows.empty()) return;
    ++RowGroup;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const core::Variant dismissed = rows.value(r, "DATA_UVOLNENIYA");
        std::string when;
        if (const core::DateTime* d = dismissed.get<core::DateTime>())
            when = core::FormatDateTime("dd.mm.yyyy", *d, core::FormatSettings::ruRU());
        const std::string name =
            "[" + text(rows.value(r, "ID_CHELOVEKA")) + "]  " + text(rows.value(r, "FAMILIYA")) +
            " " + text(rows.value(r, "IMYA")) + " " + text(rows.value(r, "OTCHESTVO"));
        DS().appendRecord(
            {core::Variant(std::int64_t(RowGroup)), item->key().at(0), rows.value(r, "ADRES"),
             rows.value(r, "PASPORTNYE_DANNYE"), rows.value(r, "DOSTUP"),
             rows.value(r, "OPISANIE_DOLJNOSTI"), core::Variant(name),
             core::Variant(core::trim(when + " " + text(rows.value(r, "PRICHINA_UVOLNENIYA"))))});
    }
}

void TEXLEMP::PrepareReport() {
    TEXLBaseEMPOCRepDM::PrepareReport();
    auto& dictionary = EXLReport()->Dictionary();
    dictionary.FieldByName("SummaryDataInfo1").ValueAsString =
        textbank::text(textbank::rrstrSymbols);
    dictionary.FieldByName("SummaryDataInfo2").ValueAsString =
        textbank::text(textbank::rrstr_smb_Worker);
}

}  // namespace staffbook
