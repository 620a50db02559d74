/*
 * Builds the turnover reports of tariffs on one class whose layouts differ only by a row of
 * kTurnoverMembers: procedure, sheet, columns, footers, and whether clients are shown. For a
 * tariff taken from the list, PrepareQuery() fills the procedure's parameters from the item's key
 * and AfterQuery() copies the returned cursor into the in-memory ds_, which ExlRep lays out.
 * TypeClient links the steps: BeforePrepareReport() has to set and check it before PrepareQuery()
 * passes it on. A helper column, UNITS, travels with the rows so that formatCell() can choose a
 * number format for amounts, and it is wiped once the sheet is built.
 */
#include "TariffTurnoverReports.h"

#include "TariffWords.h"
#include "TurnoverTexts.h"

#include "textbank/ComLanguages.h"

#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TMyParams.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "db/RowSet.h"
#include "sheet/CellRef.h"
#include "sheet/FormulaLocal.h"
#include "sheet/Worksheet.h"

#include <algorithm>

namespace rebateplans {

// clang-format off
const std::vector<TurnoverMember> kTurnoverMembers = {
//   class                               procedure              sheet                          levels under the tariff                     flag amount cost     service footers  clients split
    {"TEXLRebateplans_OfClient_SRV_POS", "DTrfBlns_CL_SRV_POS", "DTarifTurnOver_CLNT_SRV_POS", {"CLIENT_FIELDFORFIND", "SERVICE_ID"},        "O", "I", "J17:J28", {3},    true,  true},
    {"TEXLRebateplans_OfClient_POS_SRV", "DTrfBlns_CL_POS_SRV", "DTarifTurnOver_CLNT_POS_SRV", {"CLIENT_FIELDFORFIND", "POS_FIELDFORFIND"},  "O", "I", "J17:J28", {},     true,  false},
    {"TEXLRebateplans_OfPOS_CL_SRV",     "DTRFBLNS_POS_CL_SRV", "DTarifTurnOver_POS_CL_SRV",   {"POS_FIELDFORFIND", "CLIENT_FIELDFORFIND"},  "O", "I", "J17:J28", {},     true,  true},
    {"TEXLRebateplans_OfPOS_SRV_CL",     "DTRFBLNS_POS_SRV_CL", "DTarifTurnOver_POS_SRV_CL",   {"POS_FIELDFORFIND", "SERVICE_ID"},           "O", "I", "J17:J28", {3},    true,  true},
    {"TEXLRebateplans_OfPOS_SRV",        "DTRFBLNS_POS_SRV",    "DTarifTurnOver_POS_SRV",      {"POS_FIELDFORFIND"},                         "N", "H", "I15:I23", {},     false, true},
    {"TEXLRebateplans_OfSRV_POS",        "DTRFBLNS_SRV_POS",    "DTarifTurnOver_SRV_POS",      {"SERVICE_ID"},                               "N", "H", "I15:I24", {2},    false, true},
    {"TEXLRebateplans_OfSRV_POS_CL",     "DTRFBLNS_SRV_POS_CL", "DTarifTurnOver_SRV_POS_CL",   {"SERVICE_ID", "POS_FIELDFORFIND"},           "O", "I", "J17:J28", {2, 3}, true,  true},
    {"TEXLRebateplans_OfSRV_CL_POS",     "DTRFBLNS_SRV_CL_POS", "DTarifTurnOver_SRV_CL_POS",   {"SERVICE_ID", "CLIENT_FIELDFORFIND"},        "O", "I", "J17:J28", {2, 3}, true,  true},
};
// clang-format on

const TurnoverMember* turnoverMember(std::string_view className) {
    // The match is exact and case-sensitive. The pointer refers into the constant table, so the
    // caller must not delete it.
    for (const TurnoverMember& m : kTurnoverMembers)
        if (className == m.className) return &m;
    // An unknown class name gives null, so callers have to test the result before building a
    // report from it.
    return nullptr;
}

namespace {

// Money (service 1) is counted in roubles; every other service in units of its own.
constexpr std::int64_t kMoneyService = 1;

}  // namespace

// Prepares what stays the same for the report's lifetime: the procedure name, the columns of ds_
// and the link from ds_ to ExlRep. The settings that InitDataModule() makes, such as the template
// sheet and the cell handler, come later.
TEXLBaseRep_Rebateplans::TEXLBaseRep_Rebateplans(QObject* owner, db::Session* session,
                                                 std::string schema, data::DataSet* list,
                                                 std::string moduleFolder,
                                                 const TurnoverMember& member)
    : TEXLBaseJXComReport_OCDM(owner, session, std::move(schema), list),
      member_(member),
      moduleFolder_(std::move(moduleFolder)),
      proc_(session, &Components(), "spTurnover") {
    setObjectName(member.className);
    proc_.setProcName(std::string("XXX.REBATEPLANS_PACK.") + member.procedure);
    ds_.setName("DS");
    ds_.setFormatSettings(core::FormatSettings::ruRU());
    using F = data::FieldType;
    // The order of these definitions is a contract with AfterQuery(), which appends its values by
    // position. A column added, moved or removed here needs the same change there.
    ds_.addFieldDef({"ID_DTARIF", F::Float});
    ds_.addFieldDef({"DTARIF_FULLNAME", F::String, 500});
    ds_.addFieldDef({"DTARIF_DESCR", F::String, 500});
    // The same member.clients test guards the two client values in AfterQuery(); if the two tests
    // differed, every later value would land in the wrong column.
    if (member.clients) {
        ds_.addFieldDef({"CLIENT_FIELDFORFIND", F::String, 100});
        ds_.addFieldDef({"CLIENT_FULLNAME", F::String, 200});
    }
    ds_.addFieldDef({"SERVICE_ID", F::Float});
    ds_.addFieldDef({"SERVICE_NAME", F::String, 100});
    ds_.addFieldDef({"POS_FIELDFORFIND", F::String, 100});
    ds_.addFieldDef({"POS_FULLNAME", F::String, 200});
    ds_.addFieldDef({"AMOUNT", F::Float});
    ds_.addFieldDef({"SUMPRICE", F::Float});
    // What the flag column shows: "1" a service counted in units of its own, "0" money.
    ds_.addFieldDef({"UNITS", F::String, 1});
    ExlRep.SetLocale(core::FormatSettings::ruRU(), sheet::FunctionNames::russian());
    ExlRep.DataSet = &ds_;
    SetEXLReport(&ExlRep);
}

void TEXLBaseRep_Rebateplans::InitDataModule() {
    TEXLBaseJXComReport_OCDM::InitDataModule();
    // The split starts at 0, and PrepareQuery() sends it as P_SEP_FIX_PRICE to the procedures that
    // have that parameter.
    split_ = 0;
    SetTemplateName("Rebateplans_Report.xls");
    ExlRep.TemplSheet = member_.sheet;
    ExlRep.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int,
                                 int rowInReport, int columnInReport, sheet::Worksheet&,
                                 const std::string& value) {
        formatCell(band, rowInReport, columnInReport, value);
    };
    InitLegendFlags();
}

void TEXLBaseRep_Rebateplans::InitResFields() {
    TEXLBaseJXComReport_OCDM::InitResFields();
    // The bits are OR-ed in, so the groups already set by the base class are kept.
    SetResGroups(ResGroups() | 0xE12, 0);
}

void TEXLBaseRep_Rebateplans::InitLegendFlags() {
    using reportengine::TLegendFlag;
    LegendFlags.include(TLegendFlag::lfDiscountTariff);
    LegendFlags.include(TLegendFlag::lfPOS);
    if (member_.clients) LegendFlags.include(TLegendFlag::lfClient);
}

void TEXLBaseRep_Rebateplans::BeforePrepareReport() {
    TEXLBaseJXComReport_OCDM::BeforePrepareReport();
    // Without parameters the kind falls back to 0, which passes the range check below.
    TypeClient = params_ ? int(params_->ParamByName(kClientsParam).GetAsInteger()) : 0;
    // The procedures know three kinds of clients; any other is refused before anything is read.
    if (TypeClient < 0 || TypeClient > 2)
        throw core::Error(core::ErrorCategory::Input,
                          textbank::format(texts::rstrUnknownClientKind, {TypeClient}));
}

void TEXLBaseRep_Rebateplans::PrepareReport() {
    TEXLBaseJXComReport_OCDM::PrepareReport();
    ds_.close();
    ds_.open();
    CountData();
}

std::unique_ptr<core::TDBItem> TEXLBaseRep_Rebateplans::CreateDBItem(data::DataSet*,
                                                                     data::DataSet* list) {
    // Other methods read the key by position: 0 is the tariff's id, 2 its full name, 3 its
    // description. New fields therefore belong at the end of the list.
    core::TDBItem::Key key;
    for (const char* f : {"ID_DTARIF", "NAME", "FULLNAME", "DESCRIPTION", "COMP_ROUND", "COMP_TYPE",
                          "COMP_SEND_SELF", "COMP_SEND_FORIENG", "ID_DTARIF_PARAM"}) {
        // A column absent from the list still adds a null value, so the positions after it do not
        // shift.
        const data::Field* field = list->findField(f);
        key.push_back(field ? field->value() : core::Variant());
    }
    const std::string caption =
        core::lowerCase(textbank::text(texts::rstr_tarif)) + " " + key.at(2).toString();
    return std::make_unique<core::TDBItem>(std::move(key), caption, caption);
}

db::Component* TEXLBaseRep_Rebateplans::GetWorkQuery() {
    return &proc_;
}

void TEXLBaseRep_Rebateplans::PrepareQuery(core::TDBItem* item) {
    TEXLBaseJXComReport_OCDM::PrepareQuery(item);
    db::StoredProc& p = proc_;
    // The procedures do not all have to declare the same parameters; one that is not declared is
    // skipped instead of raising an error.
    auto setIfThere = [&p](const char* name, core::Variant value) {
        if (p.hasParam(name)) p.param(name).value = std::move(value);
    };
    setIfThere("P_ID_DTARIF", core::Variant(item->key().at(0).toDouble()));
    setIfThere("P_START", core::Variant(DT1()));
    setIfThere("P_FINISH", core::Variant(DT2()));
    setIfThere("P_SEP_FIX_PRICE", core::Variant(double(split_)));
    // Looked up strictly: a procedure without it is an error.
    p.param("PTYPE_CLIENT").value = core::Variant(double(TypeClient));
}

void TEXLBaseRep_Rebateplans::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = proc_.cursor("P_DATASET");
    std::string description = item->key().at(3).toString();
    // Line breaks in the description become single spaces, so "a\r\nb" turns into "a b". The loop
    // ends because a replacement never creates a new pair; a lone "\n" is left as it is.
    for (std::size_t at; (at = description.find("\r\n")) != std::string::npos;)
        description.replace(at, 2, " ");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* column) { return rows.value(r, column); };
        std::vector<core::Variant> values{item->key().at(0), item->key().at(2),
                                          core::Variant(description)};
        if (member_.clients) {
            // The key is made from both WHO and CLIENT_ID, not from the id alone.
            values.push_back(core::Variant(
                MakeClientGroupKey(std::uint16_t(v("WHO").toInt64()), v("CLIENT_ID").toDouble())));
            values.push_back(
                core::Variant(idCaption(v("CLIENT_ID").toDouble(), v("CLIENT_NAME").toString())));
        }
        const core::Variant service = v("SERVICE_ID");
        // These values follow the column order from SERVICE_ID to UNITS. The last one is "0" only
        // for service 1; service 5 gives "1", and so does a null service.
        values.insert(
            values.end(),
            {service, v("SERVICE_NAME"),
             core::Variant(MakePOSGroupKey(v("POS_EMITENT_ID").toDouble(), v("POS_ID").toDouble())),
             v("POS_FULLNAME"), v("AMOUNT"), v("SUMPRICE"),
             core::Variant(std::string(
                 !service.isNull() && service.toInt64() == kMoneyService ? "0" : "1"))});
        ds_.appendRecord(values);
    }
}

std::string TEXLBaseRep_Rebateplans::GetTemplateFolder() {
    return moduleFolder_.empty() ? TEXLBaseJXComReport_OCDM::GetTemplateFolder() : moduleFolder_;
}

void TEXLBaseRep_Rebateplans::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseJXComReport_OCDM::EXLReportBeforeBuild(sender);
    // The range is in the template's own rows, so it has to be formatted before the build fills
    // the sheet.
    SetNumberFormat(member_.costRange, {}, 3);
}

void TEXLBaseRep_Rebateplans::formatCell(reportengine::TEXLReportBand& band, int rowInReport,
                                         int columnInReport, const std::string& value) {
    // The flag cell triggers the work, but the amount cell of the same row gets the format. With
    // flag column O and amount column I, a "1" in O20 gives I20 format 1, and any other value
    // gives it format 3.
    if (columnInReport != ColumnToIndex(member_.flagColumn)) return;
    const std::string name = band.GetDisplayName();
    const bool counted =
        name == "MasterData" ||
        std::any_of(member_.serviceFooters.begin(), member_.serviceFooters.end(),
                    [&](int footer) { return name == GetGroupFooterName(footer); });
    if (counted)
        SetNumberFormat(member_.amountColumn + std::to_string(rowInReport), {},
                        core::trim(value) == "1" ? 1 : 3);
}

void TEXLBaseRep_Rebateplans::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                  sheet::Worksheet& report, int rowCount,
                                                  int colCount) {
    TEXLBaseJXComReport_OCDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    const int flag = ColumnToIndex(member_.flagColumn);
    // The flags have served formatCell() by now, so the column is cleared to keep them out of the
    // finished sheet.
    report.clear(sheet::Range::columns(flag, flag));
}

}  // namespace rebateplans
