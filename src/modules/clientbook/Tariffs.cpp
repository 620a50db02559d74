/*
 * Fills two client reports, the tariffs on a date and the tariff history, from the RESULT cursors
 * of two stored procedures. Both classes plug into the hooks of TEXLAmountReport: PrepareQuery
 * sets the parameters for one client item, AfterQuery turns the rows returned for that item into
 * records of DS(), and EXLReportBeforeBuild sets formats on the template. Except for AfterQuery,
 * the overrides call the base version first or, in PrepareReport, right after clearing the legend
 * flags. OnDate and ShowEnteringTariff must be set before the queries run, because PrepareQuery
 * reads them.
 */
#include "Tariffs.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "db/RowSet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

// Three adjacent bits, 0x200, 0x400 and 0x800, which both reports add to the groups of the base.
constexpr std::uint32_t kPriceGroups = 0xE00u;  // report totals, totals, prices

}  // namespace

// ---- 33: tariffs on a date -----------------------------------------------------------------

TEXLClientTarifOnDateDM::TEXLClientTarifOnDateDM(QObject* owner, db::Session* session,
                                                 std::string schema, data::DataSet* list,
                                                 std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "ClientsTarifOnDate", "BALANCEPACK.GET_TARIFF_OF_CLIENT") {
    setObjectName("TEXLClientTarifOnDateDM");
    // AfterQuery appends its values by position, so this order and the order there must change
    // together.
    addFields({{"Client", F::String, 200},
               {"srv", F::String, 400},
               {"price", F::Float},
               {"SERVICE_ID", F::Integer}});
}

void TEXLClientTarifOnDateDM::PrepareReport() {
    // Emptied before the base call, so the base prepares the report with no legend flags set.
    LegendFlags = {};
    TEXLAmountReport::PrepareReport();
}

void TEXLClientTarifOnDateDM::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The OR keeps the groups the base has just set: a base value of 0x1 would become 0xE01.
    SetResGroups(ResGroups() | kPriceGroups, 0);
}

void TEXLClientTarifOnDateDM::DoFillDictionary() {
    // The base fills its entries first, so DateOfReport below is written last under its key.
    TEXLAmountReport::DoFillDictionary();
    // Typed into a date cell whose format shows the time as well.
    SetDictValue("DateOfReport",
                 core::FormatDateTime("dd.mm.yyyy hh:nn:ss", OnDate, core::FormatSettings::ruRU()));
}

void TEXLClientTarifOnDateDM::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_CLIENT_ID").value = idOf(item);
    proc_.param("P_WHO").value = item->key().at(kKeyWho);
    proc_.param("P_DATE").value = V(OnDate);
}

void TEXLClientTarifOnDateDM::AfterQuery(core::TDBItem* item) {
    // The cursor holds one client's rows; they are added to those of earlier clients, and a client
    // without rows adds no line.
    const db::RowSet& rows = cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r)
        DS().appendRecord({captionOf(item), V(rows.value(r, "SERVICE").toString()),
                           V(rows.value(r, "PRICE").toDouble()),
                           V(rows.value(r, "SERVICE_ID").toInt64())});
}

void TEXLClientTarifOnDateDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // F11 is an address in the template, so it must follow the price cell if the template's rows
    // or columns move.
    SetNumberFormat("F11", {}, 2);
    SetSummaryDataInfo(textbank::text(textbank::rrstrNote), 1);
    SetSummaryDataInfo(textbank::text(textbank::rrstr_smb_Client), 2);
}

// ---- 34: tariff history --------------------------------------------------------------------

TEXLClientTarifHistory::TEXLClientTarifHistory(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "ClientTarifHistory", "BALANCEPACK.GET_HIST_CLIENT_TARIF") {
    setObjectName("TEXLClientTarifHistory");
    // The order is again the one AfterQuery appends in; here the date stands before the price.
    addFields({{"Client", F::String, 260},
               {"service", F::String, 260},
               {"dateof", F::DateTime},
               {"price", F::Float}});
}

void TEXLClientTarifHistory::PrepareReport() {
    LegendFlags = {};
    TEXLAmountReport::PrepareReport();
}

void TEXLClientTarifHistory::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | kPriceGroups, 0);
}

void TEXLClientTarifHistory::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_CLIENT_ID").value = idOf(item);
    proc_.param("P_WHO").value = item->key().at(kKeyWho);
    // The int flag goes to the procedure as a floating number, 0 by default.
    proc_.param("P_SHOWENTERTRF").value = V(double(ShowEnteringTariff));
}

void TEXLClientTarifHistory::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    // DATEOF is passed on as the Variant it came in, without conversion, while the service and the
    // price are converted to the types of their fields.
    for (std::size_t r = 0; r < rows.size(); ++r)
        DS().appendRecord({captionOf(item), V(rows.value(r, "SERVICE").toString()),
                           rows.value(r, "DATEOF"), V(rows.value(r, "PRICE").toDouble())});
}

void TEXLClientTarifHistory::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // The price is the fourth field here and its template cell is E12, not the F11 of the tariffs
    // on a date.
    SetNumberFormat("E12", {}, 2);
    SetSummaryDataInfo(textbank::text(textbank::rrstrNote), 1);
    SetSummaryDataInfo(textbank::text(textbank::rrstr_smb_Client), 2);
}

}  // namespace clientbook
