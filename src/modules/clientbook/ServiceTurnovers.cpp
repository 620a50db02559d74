/*
 * Builds two client reports on top of TEXLAmountReport, each naming its stored routine and its
 * record fields in the constructor. For a list item, AfterQuery copies the rows of the "DATASET"
 * cursor into DS(), adding the client's id and name from the item, since the rows supply only
 * service data. The build hooks then set number formats beforehand and empty a helper column
 * afterwards. That column carries the service through the build, so that unitSwitch can choose
 * between cost and amount format. Overrides call the base class as well as adding their own part.
 */
#include "ServiceTurnovers.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "core/TDBItem.h"

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

}  // namespace

// ---- 60: service turnover ------------------------------------------------------------------

TdmEXLClientServicesTrn::TdmEXLClientServicesTrn(QObject* owner, db::Session* session,
                                                 std::string schema, data::DataSet* list,
                                                 std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "ClientServicesTrn", "CLIENTS_PACK.GET_CLIENT_SERVICES") {
    setObjectName("TdmEXLClientServicesTrn");
    // AfterQuery appends its values by position, so the order here and the order there must change
    // together.
    addFields({{"ID", F::Integer},
               {"CLIENT_NAME", F::String, 120},
               {"ID_SERVICE", F::Integer},
               {"SERVICE", F::String, 30},
               {"AMOUNT", F::Float},
               {"SUMPRICE", F::Float}});
}

// Cuts after the first "] ": "[15] Ivanov" has it at index 3, so the name starts at index 5 and
// gives "Ivanov". A later "] " inside the name stays, as "[7] A [b] c" gives "A [b] c".
std::string TdmEXLClientServicesTrn::nameOfCaption(const std::string& caption) {
    const std::size_t end = caption.find("] ");
    return end == std::string::npos ? caption : caption.substr(end + 2);
}

void TdmEXLClientServicesTrn::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // The service in column H: money gives the quantity the cost format.
    unitSwitch(*this, exlrptMain, "H", "E", "E");
}

void TdmEXLClientServicesTrn::InitResFields() {
    TEXLAmountReport::InitResFields();
    // OR adds these groups to the ones the base class has just chosen; plain assignment would lose
    // those.
    SetResGroups(ResGroups() | captionGroups({1, 9, 10, 11}), 0);
}

void TdmEXLClientServicesTrn::PrepareReport() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    SetSummaryDataInfo(textbank::text(textbank::rrstr_smb_FieldNumberOfClients), 3);
    TEXLAmountReport::PrepareReport();
}

// Appends one record per service row of this client. A client without rows adds nothing to DS().
// The name is worked out once, before the loop, because it is the same for each row.
void TdmEXLClientServicesTrn::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("DATASET");
    const V name(nameOfCaption(item->GetCaption()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        DS().appendRecord({V(idOf(item).toInt64()), name, V(rows.value(r, "ID_USLUGI").toInt64()),
                           rows.value(r, "SERVICE_NAME"), rows.value(r, "AMOUNT"),
                           rows.value(r, "SUMPRICE")});
}

void TdmEXLClientServicesTrn::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    SetNumberFormat("F9", {}, 3);
}

void TdmEXLClientServicesTrn::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                  sheet::Worksheet& report, int rowCount,
                                                  int colCount) {
    // H is needed only while cells are being formatted, so its contents go once the build is over,
    // ahead of the base class's closing work.
    clearColumn(report, "H");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 62: fixed-price top-ups ---------------------------------------------------------------

TEXLFixedPriceRecharge::TEXLFixedPriceRecharge(QObject* owner, db::Session* session,
                                               std::string schema, data::DataSet* list,
                                               std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "FixedPriceRecharge", "CLIENTS_PACK.GET_FP_RECHARGE") {
    setObjectName("TEXLFixedPriceRecharge");
    // The ids are Float here, unlike the Integer ids of the turnover report, which is why
    // AfterQuery converts the client id to double. The order must match the values appended there.
    addFields({{"CLIENT_ID", F::Float},
               {"CLIENT_NAME", F::String, 200},
               {"ID_SERVICE", F::Float},
               {"PRICE", F::Float},
               {"SERVICE_NAME", F::String, 40},
               {"SERVICE_MEASUREMENT", F::String, 10},
               {"AMOUNT_ACC", F::Float},
               {"AMOUNT_CARD", F::Float},
               {"TOTAL_ACC", F::Float},
               {"TOTAL_CARD", F::Float}});
}

void TEXLFixedPriceRecharge::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // The service in column J of the lines and the service's totals: money gives the
    // quantities the cost format.
    unitSwitch(*this, exlrptMain, "J", "E", "F", true);
}

void TEXLFixedPriceRecharge::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | captionGroups({1, 2, 3, 4, 10, 11, 12}), 0);
}

void TEXLFixedPriceRecharge::PrepareReport() {
    // Drops every legend flag before the base class prepares the report, where the turnover report
    // adds one instead.
    LegendFlags = {};
    TEXLAmountReport::PrepareReport();
    SetSummaryDataInfo(textbank::text(textbank::rrstrNote), 1);
    SetSummaryDataInfo(textbank::text(textbank::rrstr_smb_Client), 2);
}

// Passes AllServices to the routine as a number, 1 for every service and 0 for the session's list.
// The flag is read at each call, so it must be set before the queries run.
void TEXLFixedPriceRecharge::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("PALLSRV").value = V(AllServices ? 1.0 : 0.0);
}

void TEXLFixedPriceRecharge::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // A row without a service name gets no line in the report, whatever amounts it holds.
        if (rows.value(r, "SERVICE_NAME").toString().empty()) continue;
        DS().appendRecord({V(double(idOf(item).toInt64())), captionOf(item),
                           rows.value(r, "ID_SERVICE"), rows.value(r, "PRICE"),
                           rows.value(r, "SERVICE_NAME"), rows.value(r, "SERVICE_MEASUREMENT"),
                           rows.value(r, "AMOUNT_ACC"), rows.value(r, "AMOUNT_CARD"),
                           rows.value(r, "TOTAL_ACC"), rows.value(r, "TOTAL_CARD")});
    }
}

void TEXLFixedPriceRecharge::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    SetNumberFormat("D12", {}, 2);
    // One call formats two blocks, separated by a semicolon: G12:H13 and E15:H15 share a format,
    // while the price cell D12 above has its own.
    SetNumberFormat("G12:H13;E15:H15", {}, 3);
}

void TEXLFixedPriceRecharge::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                 sheet::Worksheet& report, int rowCount,
                                                 int colCount) {
    // As with H in the turnover report, J has served its purpose once the lines are formatted, so
    // its service values are removed from the finished sheet.
    clearColumn(report, "J");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
