/*
 * Makes two spreadsheet reports of the services sold to clients and writes the total lines per
 * service into the finished sheet. AfterQuery turns query rows into dataset records,
 * EXLReportBeforeBuild walks them to add up the totals, hooks set in InitDataModule note the
 * footers' report rows during the build, and EXLReportAfterBuild joins the two. Footers and totals
 * are matched by position alone, so the records must keep one order, group by group, in both
 * passes. Inserted lines move the rows beneath them, hence the insertion from the top down with a
 * running count. The second report also gathers a price table at query time.
 */
#include "ClientServices.h"

#include "ClientbookTexts.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "core/Rounding.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cmath>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;
using reportengine::TEXLReportBandType;

constexpr int kFooterRow = 14;    // the client footer's row whose D cell is recorded
// This is the middle one of the three rows 19 to 21. EXLReportAfterBuild steps from it to the
// table's top by the difference of 1, so the three constants change together.
constexpr int kPricesRow = 20;    // the price table's line in the summary
constexpr int kPricesFirst = 19;  // the price table's rows in the summary
constexpr int kPricesLast = 21;

}  // namespace

// ---- 22: by card and holder -----------------------------------------------------------------

namespace {
// The footers' rows whose place the total lines take: holder, card, client.
constexpr int kGroupFooterRows[3] = {22, 26, 30};
}  // namespace

TdmEXLClientCardsServices::TdmEXLClientCardsServices(QObject* owner, db::Session* session,
                                                     std::string schema, data::DataSet* list,
                                                     std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "ClientCardsServices", "BALANCEPACK.GET_CLIENT_CARDS_SERVICES") {
    setObjectName("TdmEXLClientCardsServices");
    // AfterQuery appends its values by position in this order, so a field added, removed or moved
    // here needs the same change there.
    addFields({{"ID", F::Integer},
               {"WHO", F::Integer},
               {"CLIENT_NAME", F::String, 4000},
               {"clientContract", F::String, 255},
               {"GRAFNUM", F::String, 50},
               {"DERJATEL", F::String, 50},
               {"ID_SERVICE", F::Integer},
               {"SERVICE", F::String, 40},
               {"DATEOF", F::DateTime},
               {"ID_POS", F::Integer},
               {"POS_NAME", F::String, 50},
               {"AMOUNT", F::Float}});
}

void TdmEXLClientCardsServices::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // The hooks capture this and read the flags when they run, so a flag set after InitDataModule
    // still counts at the build.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) {
        if (!FShowContract) SetBandRange("GroupHeader1", "A7:F7");
        if (!FUseHolderHistory) DeleteGroup("GroupHeader3");
    };
    exlrptMain.OnSetCellValue = [this](reportengine::TEXLReport&,
                                       reportengine::TEXLReportBand& band, int rowInTemplate,
                                       int rowInReport, int column, core::Variant& value) {
        // The value comes by reference, so assigning an empty Variant here replaces what the cell
        // would have held.
        if (FUseHolderHistory && rowInTemplate == 9 && column == sheet::columnNumber("E"))
            value = V();
        // Column 1 stands for the whole row. Without this test a footer would be recorded once per
        // cell, and the footers after it would be paired with the wrong totals.
        if (column != 1 || band.BandType() != TEXLReportBandType::GroupFooter) return;
        // The index k means the same kind of group here and in totals_: 0 holder, 1 card, 2
        // client.
        for (int k = 0; k < 3; ++k)
            if (rowInTemplate == kGroupFooterRows[k])
                footerRows_[std::size_t(k)].push_back(rowInReport);
    };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int column, sheet::Worksheet&,
                                     const std::string& value) {
        // Column G is a marker that picks the format of column E in the same row: with "1" in G12,
        // E12 gets format 3, otherwise 1. EXLReportAfterBuild clears the markers once they have
        // served.
        if (band.BandType() == TEXLReportBandType::MasterData && column == sheet::columnNumber("G"))
            SetNumberFormat("E" + std::to_string(rowInReport), {}, value == "1" ? 3 : 1);
    };
}

void TdmEXLClientCardsServices::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The bits are joined with OR after the base call, so groups the base has chosen stay on.
    SetResGroups(ResGroups() | 0xC0Au, 0);
}

void TdmEXLClientCardsServices::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // The same flag steers the query, the layout and the holder totals, so it must not change
    // between the query and the end of the build.
    proc_.param("P_USE_HOLDER_HISTORY").value = V(std::int64_t(FUseHolderHistory ? 1 : 0));
}

void TdmEXLClientCardsServices::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* field) { return rows.value(r, field); };
        // The holder is part of a group key in EXLReportBeforeBuild. Untrimmed, "H" and "H " would
        // count as two holders with separate totals.
        const std::string holder = core::trim(v("DERJATEL").toString());
        // One record per row, in the order of addFields. The contract is read from the item's key
        // only when it is to be shown, and is an empty string otherwise.
        DS().appendRecord({idOf(item), item->key().at(kKeyWho), captionOf(item),
                           V(FShowContract ? item->key().at(5).toString() : std::string()),
                           v("GRAFNUM"), V(holder), v("ID_USLUGI"), v("SERVICE_NAME"), v("DATEOF"),
                           v("ID_TO"), v("POS_NAME"), v("AMOUNT")});
    }
}

void TdmEXLClientCardsServices::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // Each build starts from nothing; the groups' totals in the order the groups come.
    for (int k = 0; k < 3; ++k) {
        totals_[std::size_t(k)].clear();
        footerRows_[std::size_t(k)].clear();
    }
    std::string keys[3];
    for (DS().first(); !DS().eof(); DS().next()) {
        const std::string client =
            DS().fieldByName("ID").asString() + "," + DS().fieldByName("WHO").asString();
        const std::string card = client + "/" + DS().fieldByName("GRAFNUM").asString();
        // Each key contains the wider one, so a new client also starts a new card and holder group
        // even if the card number repeats. Client 7 with WHO 1, card 100 and holder H give
        // "7,1/100/H", "7,1/100" and "7,1".
        const std::string group[3] = {card + "/" + DS().fieldByName("DERJATEL").asString(), card,
                                      client};
        const std::int64_t service = DS().fieldByName("ID_SERVICE").asInteger();
        for (int k = 0; k < 3; ++k) {
            // With no holder lists EXLReportAfterBuild has nothing to pair with holder footers and
            // inserts no lines for them.
            if (k == 0 && !FUseHolderHistory) continue;
            auto& list = totals_[std::size_t(k)];
            // Only the previous record's key is compared, so a key that returns after another one
            // opens a second list. The test for an empty list makes sure that the first record
            // opens one.
            if (list.empty() || keys[k] != group[k]) {
                keys[k] = group[k];
                list.emplace_back();
            }
            // Services stay in the order of their first appearance in the group. Services 5, 1, 5
            // with amounts 10, 20, 30 give two totals: 40 for 5, then 20 for 1.
            auto found = std::find_if(list.back().begin(), list.back().end(),
                                      [service](const Total& t) { return t.service == service; });
            if (found == list.back().end()) {
                list.back().push_back({service, DS().fieldByName("SERVICE").asString()});
                found = list.back().end() - 1;
            }
            found->amount += DS().fieldByName("AMOUNT").asFloat();
        }
    }
    // The loop leaves the dataset at its end, so it is set back to the first record for the build.
    DS().first();
}

void TdmEXLClientCardsServices::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                    sheet::Worksheet& report, int rowCount,
                                                    int colCount) {
    report.clear(sheet::Range::columns(sheet::columnNumber("G"), sheet::columnNumber("G")));
    // Every footer's lines at its row, from the top down, each moved by the lines above it.
    std::vector<std::pair<int, const std::vector<Total>*>> places;
    for (int k = 0; k < 3; ++k) {
        const auto& rows = footerRows_[std::size_t(k)];
        const auto& totals = totals_[std::size_t(k)];
        // The n-th footer of a kind belongs to the n-th list of that kind. Stopping at the shorter
        // of the two keeps the index valid if their counts differ. The pointers stay good because
        // totals_ is not changed in this method.
        for (std::size_t i = 0; i < rows.size() && i < totals.size(); ++i)
            places.emplace_back(rows[i], &totals[i]);
    }
    // The three kinds were collected one after another but alternate down the sheet. Unsorted, the
    // running count would include lines inserted further down and push a footer's lines too low.
    std::sort(places.begin(), places.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const int d = sheet::columnNumber("D"), e = sheet::columnNumber("E");
    int inserted = 0;
    for (const auto& [at, totals] : places) {
        // The recorded row dates from before the insertions. If the footer at 22 gets two lines,
        // they take rows 22 and 23, and the footer recorded at 26 starts its own at 28.
        int row = at + inserted;
        for (const Total& t : *totals) {
            report.insertRows(row, 1);
            report.setText(row, d, t.name);
            report.setNumber(row, e, t.amount);
            report.setNumberFormat(sheet::Range::cell(row, e),
                                   t.service == 1 ? GetCostFormat() : GetAmountFormat());
            ++row;
            ++inserted;
        }
    }
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 23: by price --------------------------------------------------------------------------

TdmEXLClientServices::TdmEXLClientServices(QObject* owner, db::Session* session, std::string schema,
                                           data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "ClientServices", "BALANCEPACK.GET_CLIENT_SERVICES") {
    setObjectName("TdmEXLClientServices");
    // AfterQuery fills these seven fields by position, so the two lists must stay in step.
    addFields({{"ID", F::Integer},
               {"CLIENT_NAME", F::String, 255},
               {"ID_SERVICE", F::Integer},
               {"SERVICE", F::String, 50},
               {"AMOUNT", F::Float},
               {"PRICE", F::Float},
               {"SUMPRICE", F::Float}});
}

void TdmEXLClientServices::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // The rows the lines go to, met as the rows are written (every cell of a row is).
    exlrptMain.OnSetCellValue = [this](reportengine::TEXLReport&,
                                       reportengine::TEXLReportBand& band, int rowInTemplate,
                                       int rowInReport, int column, core::Variant&) {
        // Acting on one column records each row once. The rows come in the order they are written,
        // which is what lets EXLReportAfterBuild match them to clientTotals_ by index.
        if (column != 1) return;
        if (band.BandType() == TEXLReportBandType::GroupFooter && rowInTemplate == kFooterRow)
            footerRows_.push_back(rowInReport);
        if (band.BandType() == TEXLReportBandType::Summary && rowInTemplate == kPricesRow)
            summaryRow_ = rowInReport;
    };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int column, sheet::Worksheet&,
                                     const std::string& value) {
        if (band.BandType() == TEXLReportBandType::MasterData && column == sheet::columnNumber("I"))
            SetNumberFormat("E" + std::to_string(rowInReport), {}, value == "1" ? 3 : 1);
    };
}

void TdmEXLClientServices::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | 0xE02u, 0);
}

void TdmEXLClientServices::PrepareReport() {
    // The price table is emptied before the base step, so prices added by AfterQuery during that
    // step are kept. It is not cleared in EXLReportBeforeBuild like the other totals, because by
    // then it already holds the query's results.
    prices_.clear();
    TEXLAmountReport::PrepareReport();
    SetSummaryDataInfo(textbank::text(textbank::rrstrSymbols), 1);
    SetSummaryDataInfo(textbank::text(textbank::rrstr_smb_Client), 2);
}

void TdmEXLClientServices::AfterQuery(core::TDBItem* item) {
    const std::string caption = captionOf(item).toString();
    // Cuts a leading number off the caption: "[125] Alfa" becomes "Alfa", the 2 skipping the
    // bracket and the space. A caption without "] " is used whole.
    const auto bracket = caption.find("] ");
    const std::string name = bracket == std::string::npos ? caption : caption.substr(bracket + 2);
    const db::RowSet& rows = cursor("DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* field) { return rows.value(r, field); };
        DS().appendRecord({idOf(item), V(name), v("ID_USLUGI"), v("SERVICE_NAME"), v("AMOUNT"),
                           v("PRICE"), v("SUMPRICE")});
        // A row without a service name still becomes a record above but adds nothing to the price
        // table.
        if (!FServicesTotal || v("SERVICE_NAME").isNull()) continue;
        // The map adds up over the items, since it is not cleared here. Rounding the price makes
        // values that differ only beyond the rounding share one line, and a null price counts as
        // 0. The map sorts by service and then by price, which the table in EXLReportAfterBuild
        // relies on.
        auto& [service, sums] =
            prices_[{v("ID_USLUGI").toInt64(),
                     core::roundMoney(v("PRICE").isNull() ? 0 : v("PRICE").toDouble())}];
        service = v("SERVICE_NAME").toString();
        sums[0] += v("AMOUNT").isNull() ? 0 : v("AMOUNT").toDouble();
        sums[1] += v("SUMPRICE").isNull() ? 0 : v("SUMPRICE").toDouble();
    }
}

void TdmEXLClientServices::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    SetNumberFormat("F11", "F20", 2);
    SetNumberFormat("G11", "G16", 3);
    SetNumberFormat("G20", "G21", 3);
    SetNumberFormat("E20", {}, 1);
    // Each build starts from nothing: the clients' totals in the order they come.
    footerRows_.clear();
    clientTotals_.clear();
    // Zero means that no summary row has been met, and EXLReportAfterBuild then leaves the price
    // table alone.
    summaryRow_ = 0;
    std::int64_t client = 0;
    for (DS().first(); !DS().eof(); DS().next()) {
        const std::int64_t id = DS().fieldByName("ID").asInteger();
        // The starting value of client is 0, so the test for an empty list is what opens the first
        // list if the first ID is 0 too.
        if (clientTotals_.empty() || id != client) {
            client = id;
            clientTotals_.emplace_back();
        }
        std::vector<Total>& totals = clientTotals_.back();
        const std::int64_t service = DS().fieldByName("ID_SERVICE").asInteger();
        auto found = std::find_if(totals.begin(), totals.end(),
                                  [service](const Total& t) { return t.service == service; });
        if (found == totals.end()) {
            totals.push_back({service, DS().fieldByName("SERVICE").asString()});
            found = totals.end() - 1;
        }
        found->amount += DS().fieldByName("AMOUNT").asFloat();
        found->sum += DS().fieldByName("SUMPRICE").asFloat();
    }
    DS().first();
}

// Shared by the client lines and the price table, so a service's quantity looks the same in both:
// service 1 in the cost format, the others in the amount format.
void TdmEXLClientServices::writeAmount(sheet::Worksheet& report, int row, int column,
                                       std::int64_t service, double value) {
    report.setNumber(row, column, value);
    report.setNumberFormat(sheet::Range::cell(row, column),
                           service == 1 ? GetCostFormat() : GetAmountFormat());
}

void TdmEXLClientServices::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                               sheet::Worksheet& report, int rowCount,
                                               int colCount) {
    report.clear(sheet::Range::columns(sheet::columnNumber("I"), sheet::columnNumber("I")));
    const int d = sheet::columnNumber("D"), e = sheet::columnNumber("E"),
              f = sheet::columnNumber("F"), g = sheet::columnNumber("G");
    // A line per service of each client at its footer, the footers below moving down.
    int inserted = 0;
    for (std::size_t i = 0; i < footerRows_.size() && i < clientTotals_.size(); ++i) {
        // Moved by the lines already inserted above: after three lines for the first client, a
        // footer recorded at 30 gets its lines from row 33 on.
        int row = footerRows_[i] + inserted;
        for (const Total& t : clientTotals_[i]) {
            report.insertRows(row, 1);
            report.setText(row, d, textbank::text(textbank::rrstrTotal) + " " + t.name + ":");
            writeAmount(report, row, e, t.service, t.amount);
            report.setNumber(row, g, t.sum);
            report.setNumberFormat(sheet::Range::cell(row, g), GetCostFormat());
            ++row;
            ++inserted;
        }
    }
    if (summaryRow_ > 0) {
        // The summary has moved down by all the client lines, so this has to follow their
        // insertion. With the summary row at 45 and 6 lines inserted, the table starts at 45 + 6 -
        // 1 = 50, and removing it takes rows 50 to 52.
        const int first = summaryRow_ + inserted - (kPricesRow - kPricesFirst);
        if (!FServicesTotal || prices_.empty()) {
            // No price table: its rows go (none is made without a service).
            report.deleteRows(first, kPricesLast - kPricesFirst + 1);
        } else {
            // A heading, a line per price and a total per service, from the table's line on.
            std::vector<PriceLine> lines;
            // The outer loop has no step of its own, because the inner loop moves the iterator on
            // to the next service. This works only while a service's prices lie side by side in
            // the map.
            for (auto it = prices_.begin(); it != prices_.end();) {
                const std::int64_t service = it->first.first;
                const std::string name = it->second.first;
                lines.push_back({service, 0, name});
                double amount = 0, sum = 0;
                for (; it != prices_.end() && it->first.first == service; ++it) {
                    lines.push_back({service,
                                     1,
                                     {},
                                     it->second.second[0],
                                     it->first.second,
                                     it->second.second[1]});
                    amount += it->second.second[0];
                    sum += it->second.second[1];
                }
                lines.push_back({service, 2, textbank::text(textbank::rrstrTotal) + " " + name,
                                 amount, 0, sum});
            }
            const int at = summaryRow_ + inserted;
            // The template's own line serves as the first, so one row fewer is inserted. One
            // service with two prices makes four lines (heading, two prices, total) and needs
            // three new rows.
            if (lines.size() > 1) report.insertRows(at + 1, int(lines.size()) - 1);
            int row = at;
            for (const PriceLine& l : lines) {
                // New rows take their style from the first line before writeAmount sets the number
                // format, which a later style copy could undo. The first line is a heading and
                // gets no number format here, so it remains a fit pattern for the rest.
                for (int c : {d, e, f, g})
                    if (row != at) report.setStyle(row, c, report.style(at, c));
                report.setText(row, d, l.name);
                if (l.level > 0) {
                    writeAmount(report, row, e, l.service, l.amount);
                    report.setNumber(row, g, l.sum);
                }
                // A price belongs only to a price line. On headings and totals the cell is
                // blanked, which also removes whatever the template's line left there.
                if (l.level == 1)
                    report.setNumber(row, f, l.price);
                else
                    report.setText(row, f, "");
                if (l.level == 0) {
                    report.setText(row, e, "");
                    report.setText(row, g, "");
                }
                ++row;
            }
        }
    }
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
