/*
 * Builds two staff reports on a common base that sets the Russian formats, the template sheet and
 * the in-memory table feeding the workbook. PrepareReport reopens that table and resets the group
 * counter, and must run before the items. ProcessItem then runs once per staff member, queries the
 * database by the item's key and appends the rows it finds. Records are appended by position, so
 * each constructor's field list and the matching appendRecord call have to change together. The
 * account report also steers the workbook through callbacks during the build and tidies it
 * afterwards.
 */
#include "EmpReports.h"
#include "StaffRules.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "sheet/CellRef.h"
#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

namespace staffbook {

namespace {

// The caption groups of the staff reports, added to the default ones.
constexpr std::uint32_t kEmpResGroups = 0x4008;
constexpr std::uint32_t kMoveAccountResGroups = 0x6808;

// Turns a null into an empty string, so missing parts of a name or a reason can be joined without
// a check.
std::string text(const core::Variant& v) {
    return v.isNull() ? std::string() : v.toString();
}

}  // namespace

// The sheet name is what tells the derived reports apart in the shared template. They add their
// fields to the table in their own constructors, before PrepareReport opens it.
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

// Takes the identifier and the name from the list's current row: 17 gives "[17]" followed by the
// three name parts, each after a space. The key holds that one value, which ProcessItem later
// reads with key().at(0).
std::unique_ptr<core::TDBItem> TEXLBaseEMPOCRepDM::CreateDBItem(data::DataSet*,
                                                                data::DataSet* list) {
    const std::int64_t id = list->fieldByName("ID_CHELOVEKA").asInteger();
    std::string caption = "[" + std::to_string(id) + "]";
    for (const char* part : {"FAMILIYA", "IMYA", "OTCHESTVO"})
        caption += " " + list->fieldByName(part).asString();
    return std::make_unique<core::TDBItem>(core::TDBItem::Key{core::Variant(id)}, caption, caption);
}

// An empty module folder means the base class chooses the folder.
std::string TEXLBaseEMPOCRepDM::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseJXComReport_OCDM::GetTemplateFolder() : moduleFolder_;
}

// Starts each run with a reopened table and the group counter at zero, so the first member that
// gives rows becomes group 1 on a repeated run too.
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
    // The order of these fields is the order of the values in ProcessItem's appendRecord; a field
    // added here needs its value at the same place there.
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
    // Reads one staff member per run, with :PID taking the item's key.
    qEmp_.setSql(
        "SELECT VE.id_cheloveka, VE.f_i_o, VE.familiya, VE.imya, VE.otchestvo, "
        "VE.data_uvolneniya, VE.adres, VE.pasportnye_dannye, VE.prichina_uvolneniya, "
        "VE.fail_photo, VE.dostup, VE.opisanie_doljnosti\n"
        "  FROM &SHEMA.V_EMPLOYE VE\n WHERE VE.id_cheloveka = :PID");
}

db::StoredProc* TEXLEMP::GetInfEmitentProc() {
    if (!infEmitentTried_) {
        // Set before the attempt, so a procedure that could not be created is not tried again and
        // later calls return the stored null. The pointer returned stays owned by this object.
        infEmitentTried_ = true;
        infEmitentProc_.reset(CreateStoredProc(InfEmitentProcName(GetTemplateFolder())));
    }
    return infEmitentProc_.get();
}

// The bits are joined to those already set after the base call, so the default groups stay in
// place.
void TEXLEMP::InitResFields() {
    TEXLBaseEMPOCRepDM::InitResFields();
    SetResGroups(ResGroups() | kEmpResGroups, 0);
}

void TEXLEMP::ProcessItem(core::TDBItem* item) {
    TEXLBaseEMPOCRepDM::ProcessItem(item);
    // The query is reused for each member, so it is closed before the new key is set and then
    // opened again.
    qEmp_.close();
    qEmp_.setParam("PID", item->key().at(0));
    qEmp_.open();
    const db::RowSet& rows = qEmp_.rows();
    // Leaves before the counter moves, so group numbers have no gaps: if the second of three
    // members gives no rows, the others are groups 1 and 2.
    if (rows.empty()) return;
    ++RowGroup;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const core::Variant dismissed = rows.value(r, "DATA_UVOLNENIYA");
        std::string when;
        // The pointer is null when the value holds no date, and the text then stays empty.
        if (const core::DateTime* d = dismissed.get<core::DateTime>())
            when = core::FormatDateTime("dd.mm.yyyy", *d, core::FormatSettings::ruRU());
        const std::string name =
            "[" + text(rows.value(r, "ID_CHELOVEKA")) + "]  " + text(rows.value(r, "FAMILIYA")) +
            " " + text(rows.value(r, "IMYA")) + " " + text(rows.value(r, "OTCHESTVO"));
        // The last value joins the dismissal date and the reason with a space. The trim removes
        // that space when either is missing, and with neither the field is an empty string.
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

// Sets up the table, the procedure and two callbacks. The callbacks read the object's state when
// the report is built and not here, so SortByClients can still be set after construction.
TEXLMoveAccount::TEXLMoveAccount(QObject* owner, db::Session* session, std::string schema,
                                 data::DataSet* list, std::string moduleFolder)
    : TEXLBaseEMPOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "MoveAccount"),
      ospGET_MOVE_ACCOUNT(session, &Components(), "ospGET_MOVE_ACCOUNT") {
    setObjectName("TEXLMoveAccount");
    ospGET_MOVE_ACCOUNT.setProcName("XXX.CARD_BALANCE_PACK.GET_MOVE_ACCOUNT");
    // ProcessItem fills these by position, and some source columns have other names: ID_CURRENCY
    // goes into ID_SERVICE, CURRENCY into NAME_SERVICE and PL_INF into INFO.
    for (data::FieldDef def :
         std::initializer_list<data::FieldDef>{{"ID", data::FieldType::Integer},
                                               {"ID_EMPLOYE", data::FieldType::Float},
                                               {"NAME_EMPLOYE", data::FieldType::String, 100},
                                               {"NAME_CLIENT", data::FieldType::String, 100},
                                               {"DATE_OF", data::FieldType::String, 20},
                                               {"ID_SERVICE", data::FieldType::Float},
                                               {"NAME_SERVICE", data::FieldType::String, 100},
                                               {"OPERATION", data::FieldType::String, 50},
                                               {"SUMPRICE", data::FieldType::Float},
                                               {"INFO", data::FieldType::String, 100},
                                               {"MARK", data::FieldType::Float}})
        DS().addFieldDef(def);
    AutoFitColumn = true;
    AutoFitColumnName = "E";
    // Without the client groups the template's group on NAME_CLIENT is left out of this build.
    EXLRptMain.OnLayout = [this](reportengine::TEXLReport&) {
        if (!SortByClients) DeleteGroup("GroupHeader2");
    };
    // A line's MARK (column A) chooses the number format of its sum (column H).
    EXLRptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        // Acts once per detail line, when the cell in column A is formatted; other columns, other
        // bands and blank marks leave the format alone.
        if (columnInReport != 1 || core::trim(value).empty() ||
            band.GetDisplayName() != "MasterData")
            return;
        // The cell formatted is not the one that raised the event: a mark of "1" in row 12 gives
        // H12 format 1, and any other mark gives it format 3.
        SetNumberFormat("H" + std::to_string(rowInReport), {}, core::trim(value) == "1" ? 1 : 3);
    };
}

void TEXLMoveAccount::InitResFields() {
    TEXLBaseEMPOCRepDM::InitResFields();
    SetResGroups(ResGroups() | kMoveAccountResGroups, 0);
}

void TEXLMoveAccount::ProcessItem(core::TDBItem* item) {
    TEXLBaseEMPOCRepDM::ProcessItem(item);
    // Prepared once, for the first member, and then run again with new parameter values.
    if (!ospGET_MOVE_ACCOUNT.isPrepared()) ospGET_MOVE_ACCOUNT.prepare();
    ospGET_MOVE_ACCOUNT.param("PID_EMPLOYE").value = item->key().at(0);
    // The period and the correction flag are the same for each member unless changed between
    // items; only the key differs from call to call.
    ospGET_MOVE_ACCOUNT.param("PDATEOFSTART").value = core::Variant(DT1());
    ospGET_MOVE_ACCOUNT.param("PDATEOFEND").value = core::Variant(DT2());
    ospGET_MOVE_ACCOUNT.param("P_WITH_ACCOUNT_CORRECT").value =
        core::Variant(std::int64_t(WithAccountCorrect ? 1 : 0));
    ospGET_MOVE_ACCOUNT.execute();
    const db::RowSet& rows = ospGET_MOVE_ACCOUNT.cursor("RESULT");
    // A member without movements uses up no group number and adds no lines.
    if (rows.empty()) return;
    ++RowGroup;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string when;
        if (const core::DateTime* d = rows.value(r, "DATEOF").get<core::DateTime>())
            when = core::FormatDateTime("dd.mm.yyyy", *d, core::FormatSettings::ruRU());
        DS().appendRecord(
            {core::Variant(std::int64_t(RowGroup)), item->key().at(0), core::Variant(item->name()),
             rows.value(r, "NAME_CLIENT"), core::Variant(when), rows.value(r, "ID_CURRENCY"),
             rows.value(r, "CURRENCY"), rows.value(r, "OPERATION"), rows.value(r, "SUMPRICE"),
             rows.value(r, "PL_INF"), rows.value(r, "MARK")});
    }
}

// Runs once the cells are written. The marks in column A can be cleared only now, because the
// format callback needs their values during the build.
void TEXLMoveAccount::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                          sheet::Worksheet& report, int rowCount, int colCount) {
    // The marks have chosen the formats; the client column says nothing under client groups.
    if (SortByClients) report.setColumnWidth(ColumnToIndex("F"), 0);
    report.clearContents(sheet::Range::columns(1, 1));
    TEXLBaseEMPOCRepDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace staffbook
