/*
 * Builds the fixed-price activities on top of TEXLAmountReport: PrepareQuery adds this report's
 * options to the procedure call, and AfterQuery turns a client's cursor rows into records of the
 * main data set. While reading them it asks a second procedure for the rest on the client's cards
 * and, with FServiceTotals set, sums the figures by service in DS_2. DS_2 gathers over the clients
 * of one build, so PrepareReport empties it first and EXLReportAfterBuild writes it into the
 * summary at the end. FServiceTotals must not change in between, since the gathering, the layout
 * and that last step read it.
 */
#include "FixedPriceActivities.h"

#include "ClientbookTexts.h"

#include "reportengine/TEXLReport.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "data/Field.h"

#include "core/TDBItem.h"

#include <cmath>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

// The summary's line of totals by service and the summary's last row.
constexpr int kActivityServiceLine = 19, kActivitySummaryLast = 32;

}  // namespace

TEXLFixedPriceActivities::TEXLFixedPriceActivities(QObject* owner, db::Session* session,
                                                   std::string schema, data::DataSet* list,
                                                   std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "FixedPriceActivities", "BALANCEPACK.GET_FP_ACTIVITIES"),
      ospGetSumRestOnCards(session, &Components(), "ospGetSumRestOnCards") {
    setObjectName("TEXLFixedPriceActivities");
    ospGetSumRestOnCards.setProcName("XXX.BALANCEPACK.GET_SUM_REST_ON_CARDS");
    addFields({{"CLIENT_ID", F::Float},
               {"CLIENT_NAME", F::String, 200},
               {"ID_SERVICE", F::Float},
               {"SERVICE_NAME", F::String, 40},
               {"SERVICE_MEASUREMENT", F::String, 10},
               {"PRICE", F::Float},
               {"AMOUNT", F::Float},
               {"DATEOF", F::DateTime},
               {"CURRENT_BALANCE", F::Float},
               {"REST_STATE", F::String, 100},
               {"CREDITING_ON_POS", F::String, 100},
               {"CURRENT_REST", F::Float},
               {"SUM_REST_ON_CARD", F::Float},
               {"IN_REST", F::Float},
               {"ACCOUNT_IN", F::Float},
               {"ACCOUNT_OUT", F::Float},
               {"SERVICING", F::Float},
               {"OUT_REST", F::Float}});
    // The order of these fields is a contract with addTotals: it appends its line by position and
    // takes the service name from index 1 and the five figures from index 2 on.
    for (const data::FieldDef& d :
         std::initializer_list<data::FieldDef>{{"ID_SERVICE", F::Float},
                                               {"SERVICE_NAME", F::String, 40},
                                               {"IN_REST", F::Float},
                                               {"ACCOUNT_IN", F::Float},
                                               {"ACCOUNT_OUT", F::Float},
                                               {"SERVICING", F::Float},
                                               {"OUT_REST", F::Float}})
        DS_2.addFieldDef(d);
    DS_2.setName("DS_2");
    RegisterDataSet("DS_2", &DS_2);
}

void TEXLFixedPriceActivities::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // Without the totals the summary leaves out their block (rows 15 to 20).
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        if (!FServiceTotals) SetBandRange("Summary", "A21:P32");
    };
}

void TEXLFixedPriceActivities::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The bits are added to what the base has chosen, so the base's InitResFields has to run
    // first.
    SetResGroups(ResGroups() | 0x1C1Eu, 0);
}

void TEXLFixedPriceActivities::PrepareReport() {
    LegendFlags = {};
    // Every build gathers its totals afresh.
    DS_2.close();
    // DS_2 has to be open before AfterQuery reaches addTotals, which locates in it from the first
    // row on.
    DS_2.open();
    TEXLAmountReport::PrepareReport();
    SetSummaryDataInfo(textbank::text(textbank::rrstrNote), 1);
    SetSummaryDataInfo(textbank::text(textbank::rrstr_smb_Client), 2);
    SetSummaryDataInfo(textbank::text(textbank::rrstr_smb_SignsOfValues2), 3);
}

void TEXLFixedPriceActivities::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_NEED_SRV_LIST").value = V(FNeedSrvList ? 1.0 : 0.0);
    proc_.param("P_REMAINDER").value = V(FRemainder);
    // One character per condition in the order taken, given, serviced, "1" meaning hide. The
    // defaults of the class give "110": entries without takings or givings are hidden, those
    // without servicing are kept.
    std::string show;
    for (bool hide : {FHideWithoutAccountIn, FHideWithoutAccountOut, FHideWithoutServicing})
        show += hide ? '1' : '0';
    proc_.param("P_ACTIVITIES_SHOW").value = V(show);
}

double TEXLFixedPriceActivities::sumRestOnCards(core::TDBItem* item, double service) {
    // Only the last service asked is remembered. Consecutive rows of one service cost a single
    // call; rows that alternate between services still get the right rest, but with a call at each
    // change.
    if (int(service) == FSumRestServiceId) return FSumRest;
    if (!ospGetSumRestOnCards.isPrepared()) ospGetSumRestOnCards.prepare();
    ospGetSumRestOnCards.param("P_CLIENT_ID").value = V(double(idOf(item).toInt64()));
    // The client's own kind (2 a firm, 3 a private person), whatever kinds the report lists.
    ospGetSumRestOnCards.param("P_WHO").value =
        V(item->key().at(kKeyWho).toInt64() == 1 ? 2.0 : 3.0);
    ospGetSumRestOnCards.param("P_SRV_ID").value = V(service);
    ospGetSumRestOnCards.param("P_SCHEMA").value = V(7.0);
    ospGetSumRestOnCards.execute();
    FSumRestServiceId = int(service);
    FSumRest = numberOrZero(ospGetSumRestOnCards.param("RESULT").value);
    return FSumRest;
}

void TEXLFixedPriceActivities::AfterQuery(core::TDBItem* item) {
    // The remembered rest belongs to one client. Without this reset a client whose first service
    // equals the previous client's last one would be given that client's rest.
    FSumRestServiceId = -1;
    FSumRest = 0;
    const db::RowSet& rows = cursor("RESULT");
    const V id(double(idOf(item).toInt64())), name = captionOf(item);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string serviceName = rows.value(r, "SERVICE_NAME").toString();
        // A row without a service name is left out of both the records and the totals.
        if (serviceName.empty()) continue;
        auto figure = [&](const char* field) { return numberOrZero(rows.value(r, field)); };
        const double out = std::fabs(figure("ACCOUNT_OUT"));
        // Unless FChangeBeginAccount is set, what was given is put back on the amount. With AMOUNT
        // 100, ACCOUNT_OUT -30 and ACCOUNT_OUT_SYSDATE -5 the record shows 135; with the flag set
        // it shows 100. The absolute values make the sign of the two figures irrelevant.
        const double amount =
            FChangeBeginAccount ? figure("AMOUNT")
                                : figure("AMOUNT") + out + std::fabs(figure("ACCOUNT_OUT_SYSDATE"));
        const double service = figure("ID_SERVICE");
        // The values go in by position, in the order of the constructor's addFields list: a field
        // added or moved there has to be added or moved here too.
        DS().appendRecord({id, name, V(service), V(serviceName),
                           V(rows.value(r, "SERVICE_MEASUREMENT").toString()), V(figure("PRICE")),
                           V(amount), rows.value(r, "DATEOF"), V(figure("CURRENT_BALANCE")),
                           V(rows.value(r, "REST_STATE").toString()),
                           V(rows.value(r, "CREDITING_ON_POS").toString()),
                           V(figure("CURRENT_REST")), V(sumRestOnCards(item, service)),
                           V(figure("IN_REST")), V(figure("ACCOUNT_IN")), V(out),
                           V(figure("SERVICING")), V(figure("OUT_REST"))});
        if (FServiceTotals)
            addTotals({V(service), V(serviceName), V(figure("IN_REST")), V(figure("ACCOUNT_IN")),
                       V(out), V(figure("SERVICING")), V(figure("OUT_REST"))});
    }
}

void TEXLFixedPriceActivities::addTotals(const std::vector<V>& line) {
    // Services are matched by name, not by id. The first row of a name creates the record, and its
    // ID_SERVICE stays when later rows of that name are added.
    if (!DS_2.locate("SERVICE_NAME", {line[1]}, {})) {
        DS_2.appendRecord(line);
        return;
    }
    DS_2.edit();
    static const char* const figures[] = {"IN_REST", "ACCOUNT_IN", "ACCOUNT_OUT", "SERVICING",
                                          "OUT_REST"};
    // figures[i] pairs with line[i + 2], past the id and the name. A service standing at IN_REST
    // 10 that meets a line with 5 becomes 15.
    for (std::size_t i = 0; i < 5; ++i) {
        data::Field& f = DS_2.fieldByName(figures[i]);
        f.setValue(V(f.asFloat() + line[i + 2].toDouble()));
    }
    DS_2.post();
}

void TEXLFixedPriceActivities::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    SetNumberFormat("C12:D12", {}, 2);
    SetNumberFormat("F12:H13;K12:O13;H14", {}, 1);
    SetDictValue("CAPTIONITOG", textbank::text(texts::rstrSumOfService) + ":");
}

void TEXLFixedPriceActivities::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                   sheet::Worksheet& report, int rowCount,
                                                   int colCount) {
    if (FServiceTotals) {
        // The line is found from the bottom, because the number of rows above the summary depends
        // on the data. It lies 32 - 19 = 13 rows above the last one: with rowCount 60 it is row
        // 47. Changing the summary's rows in the template means changing both constants.
        const std::string row =
            std::to_string(rowCount - (kActivitySummaryLast - kActivityServiceLine));
        if (DS_2.isEmpty())
            report.clearContents(sheet::Range::parse("A" + row + ":P" + row));
        else
            InsertDataSet(DS_2, "A" + row + ":P" + row, false);
    }
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
