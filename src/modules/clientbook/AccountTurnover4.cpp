/*
 * Writes one line for each account operation and puts its amount into one column of a service's
 * pair, REFILL_n or DISCRD_n, where n is the block number that blockOf gives the service.
 * AfterQuery fills the lines and counts in leftOut_ the operations whose service has no block.
 * PrepareReport clears those counts before the base class runs and reads them afterwards to name
 * what is not shown. The two sets of names, those in serviceFields and those built in AfterQuery,
 * have to stay alike.
 */
#include "AccountTurnover4.h"

#include "ClientbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/Worksheet.h"

#include "db/RowSet.h"
#include "db/Session.h"

#include "core/TDBItem.h"

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

}  // namespace

TdmEXLClientBalanceTurnover::TdmEXLClientBalanceTurnover(QObject* owner, db::Session* session,
                                                         std::string schema, data::DataSet* list,
                                                         std::string moduleFolder)
    : TServiceBlockReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                          "AccountClientBalanceTurnover", "BALANCEPACK.get_acc_cln_blns",
                          {2, 6, 8, 12}) {
    setObjectName("TdmEXLClientBalanceTurnover");
    FWithMoney = true;
    FServiceCap = kServiceCap;
    AutoFitColumn = false;
    AutoFitColumnName = "E";
}

void TdmEXLClientBalanceTurnover::defineFields() {
    addFields({{"NUM", F::Integer},
               {"DATE_OF", F::DateTime},
               {"ID_CLIENT", F::Integer},
               {"NAME_CLIENT", F::String, 200},
               {"COMMENT", F::String, 100}});
}

// Block 3 gets REFILL_3 and DISCRD_3.
void TdmEXLClientBalanceTurnover::serviceFields(int n) {
    const std::string k = std::to_string(n);
    addFields({{"REFILL_" + k, F::Float}, {"DISCRD_" + k, F::Float}});
}

void TdmEXLClientBalanceTurnover::PrepareReport() {
    prepareFields();
    // Without this a second run of the same object would add its counts to those of the first.
    leftOut_.clear();
    TServiceBlockReport::PrepareReport();
    const int n = writeOperationLegend();
    // What has no column is named rather than dropped unseen: the services past the cap, and
    // the services whose operations were left out with their count.
    std::string names;
    auto add = [&names](const std::string& name) { names += (names.empty() ? "" : ", ") + name; };
    for (const Service& s : servicesPastCap_) add(s.name);
    for (const auto& [service, count] : leftOut_) {
        // A service past the cap is already in the list, so it is skipped here; otherwise it would
        // be named twice.
        bool named = false;
        for (const Service& s : servicesPastCap_) named = named || s.id == service;
        if (named) continue;
        // A service with no row in V_SERVICE is shown by its id: three operations of service 17
        // read "17 (3)".
        const db::RowSet row = Session()->fetch(
            "SELECT NAME FROM " + Schema() + ".V_SERVICE WHERE ID = :I", {{"I", service}});
        add((row.empty() ? std::to_string(service) : row.value(0, "NAME").toString()) + " (" +
            std::to_string(count) + ")");
    }
    if (!names.empty())
        SetSummaryDataInfo(textbank::format(texts::rstrServicesLeftOut, {names}), n);
}

void TdmEXLClientBalanceTurnover::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("POPERATIONS").value = V(Operations);
}

void TdmEXLClientBalanceTurnover::DoFillDictionary() {
    TServiceBlockReport::DoFillDictionary();
    sortLines(SortBy);
}

void TdmEXLClientBalanceTurnover::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int64_t service = rows.value(r, "ID_SERVICE").toInt64();
        const int n = blockOf(service);
        // Blocks are numbered from 1, so 0 stands for a service without a column.
        if (n == 0) {
            ++leftOut_[service];
            continue;
        }
        // The five values follow the order of defineFields. The amount is set by name below, as
        // its column depends on the service and on MARK.
        DS().appendRecord({V(std::int64_t(0)), rows.value(r, "DATE_OF"), idOf(item),
                           captionOf(item), rows.value(r, "kommentaryi")});
        const std::string k = std::to_string(n);
        DS().edit();
        DS().fieldByName((rows.value(r, "MARK").toInt64() == 1 ? "REFILL_" : "DISCRD_") + k)
            .setValue(rows.value(r, "AMOUNT"));
        DS().post();
    }
}

void TdmEXLClientBalanceTurnover::writeBlock(sheet::Worksheet& s, int n, int b) {
    writePair(s, n, b);
    // Blocks count from 1 but services_ from 0. Service 1 is money and takes the cost format.
    const std::string format =
        services_[std::size_t(n - 1)].id == 1 ? GetCostFormat() : GetAmountFormat();
    // With b = 7 this formats columns 7 and 8 of rows 10 and 12.
    for (int row : {10, 12})
        for (int c = b; c <= b + 1; ++c) s.setNumberFormat(sheet::Range::cell(row, c), format);
}

}  // namespace clientbook
