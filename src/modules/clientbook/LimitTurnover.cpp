/*
 * Reports the turnover against card limits for one month, with summaries under each holder and
 * client. AfterQuery gathers the cursor rows into the main data set, and EXLReportBeforeBuild sums
 * them by group, then widens the template's footers to the largest group. layout sets the bands to
 * the widened rows, OnSetCellValue fills the footer lines, and EXLReportAfterBuild hides those a
 * group did not need. The maxima link these steps: the widening, the bands and the filling all
 * derive their row numbers from them, so they must not change once the template has been widened.
 */
#include "LimitTurnover.h"

#include "reportengine/TEXLReport.h"
#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/NamedText.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "data/Field.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"

#include <algorithm>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

constexpr auto rrstr_Limit_Comment = textbank::NamedText{
    "rrstr_Limit_Comment", textbank::TextKind::Report, "",
    "Сумма лимитов - лимит за все его периоды в месяце, остаток - сумма лимитов без "
    "реализованного",
    "The sum of limits is the limit over all its periods in the month, the rest that sum less "
    "what was realised"};

// The designed rows: the holder footer opens at 21 with its summary line at 22 (A21:M23), the
// client footer at 24 with its line at 25 (A24:M26), the summary A27:L33.
constexpr int kHolderOpen = 21, kHolderLine = 22, kHolderFooterLast = 23;
// These are rows of the template before it is widened. Code that runs after the widening has to
// add the extra holder lines, and for the summary the extra client lines as well.
constexpr int kClientOpen = 24, kClientLast = 26;
constexpr int kSummaryFirst = 27, kSummaryLast = 33;
constexpr const char* kHolderFooter = "GroupFooter2 - GH2";
constexpr const char* kClientFooter = "GroupFooter1 - GH1";

// A client id as the footer's first row shows it.
std::int64_t idIn(const V& v) {
    // The cell may hold formatted text, so it is read with the Russian settings. Null or
    // unreadable text gives 0, and the lookup then finds lines only if a client has that id.
    if (v.isNull()) return 0;
    return std::int64_t(
        core::TryStrToFloat(v.toString(), core::FormatSettings::ruRU()).value_or(0));
}

std::string rowRange(int first, int last, const char* lastColumn) {
    return "A" + std::to_string(first) + ":" + lastColumn + std::to_string(last);
}

}  // namespace

TEXLTurnoverByLimit::TEXLTurnoverByLimit(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "TurnoverByLimit", "BALANCEPACK.GET_TURNOVER_BY_LIMIT") {
    setObjectName("TEXLTurnoverByLimit");
    addFields({{"CLIENT_ID", F::Integer},
               {"CLIENT_NAME", F::String, 255},
               {"CARD_NUMBER", F::Float},
               {"CARD_HOLDER", F::String, 40},
               {"KIND_LIMIT", F::Integer},
               {"KIND_LIMIT_STR", F::String, 100},
               {"TYPE_LIMIT", F::Float},
               {"TYPE_LIMIT_STR", F::String, 100},
               {"SERVICE_ID", F::Float},
               {"SERVICE_NAME", F::String, 100},
               {"LIMIT", F::Float},
               {"LIMIT_SUM", F::Float},
               {"REALIZED", F::Float},
               {"LIMIT_REST", F::Float}});
}

// Gives both ends of the month, inclusive. A moment in February of a leap year gives the 1st at
// 00:00 and the 29th at 23:59:59.999.
std::pair<core::DateTime, core::DateTime> TEXLTurnoverByLimit::monthOf(core::DateTime moment) {
    const core::DateTime first = core::DateTime::fromDate(moment.year(), moment.month(), 1);
    const int days = core::DateTime::daysInMonth(moment.year(), moment.month());
    return {first,
            core::DateTime::fromDateTime(moment.year(), moment.month(), days, 23, 59, 59, 999)};
}

void TEXLTurnoverByLimit::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    unitSwitch(*this, exlrptMain, "M", "H", "K", true);
    exlrptMain.OnSetCellValue = [this](reportengine::TEXLReport&,
                                       reportengine::TEXLReportBand& band, int rowInTemplate,
                                       int rowInReport, int column, core::Variant& value) {
        const std::string& name = band.GetDisplayName();
        const bool holder = name == kHolderFooter;
        if (!holder && name != kClientFooter) return;
        const int open = holder ? kHolderOpen : kClientOpen + std::max(maxHolderLines_ - 1, 0);
        // The opening row identifies the group, and the rows under it use the result. This relies
        // on the cells coming row by row and from left to right: the client in column 1, the
        // holder in 3, then the lookup in 5.
        if (rowInTemplate == open) {
            // The group the footer closes: its client in A (not shown) and its holder in C.
            if (column == 1) {
                footerClient_ = idIn(value);
                value = V();
            } else if (column == 3 && holder) {
                footerHolder_ = value.isNull() ? std::string() : value.toString();
            } else if (column == 5) {
                // The group's own lines, found by its client and holder.
                if (holder) {
                    // The pointer leads into the map, so the maps must not be rebuilt while the
                    // report is being built.
                    const auto found = holderLines_.find({footerClient_, footerHolder_});
                    holderShown_ = found == holderLines_.end() ? nullptr : &found->second;
                } else {
                    const auto found = clientLines_.find(footerClient_);
                    clientShown_ = found == clientLines_.end() ? nullptr : &found->second;
                }
            }
            return;
        }
        const int line = rowInTemplate - open - 1;
        const int count = holder ? maxHolderLines_ : maxClientLines_;
        // Leaves the footer's closing row and the columns outside E to M as the template has them.
        if (line < 0 || line >= count || column < 5 || column > 13) return;
        fillSummary(holder ? holderShown_ : clientShown_, line, column, rowInReport, value);
    };
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
}

void TEXLTurnoverByLimit::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | 0x160Au, 0);
}

void TEXLTurnoverByLimit::PrepareReport() {
    // The lines and maxima of an earlier run go before the base prepares the new one.
    holderLines_.clear();
    clientLines_.clear();
    maxHolderLines_ = maxClientLines_ = 0;
    TEXLAmountReport::PrepareReport();
}

void TEXLTurnoverByLimit::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // The month of the page's date, to its last moment (the schema's periods are closed).
    const auto [first, last] = monthOf(LimitMonth);
    proc_.param("PDATEOFSTART").value = V(first);
    proc_.param("PDATEOFEND").value = V(last);
    proc_.param("P_USE_EK_PURSES").value = V(double(UseEKPurses ? 1 : 0));
}

void TEXLTurnoverByLimit::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("P_DATASET");
    const V client = V(idOf(item).toInt64());
    data::DataSet& ds = DS();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        const double card = numberOrZero(v("CARD_NUMBER"));
        // A limit of kind 0 covers several services of the card: one line names them all.
        if (v("KIND_LIMIT").toInt64() == 0 &&
            ds.locate("CLIENT_ID;CARD_NUMBER;KIND_LIMIT", {client, V(card), V(std::int64_t(0))},
                      {})) {
            // The record located becomes the line for all these services. With LIMIT_SUM 100, a
            // first service realised at 30 leaves 70; a second at 20 makes REALIZED 50 and
            // LIMIT_REST 50. LIMIT and LIMIT_SUM are not added again, as the services share one
            // limit.
            const double realized = numberOrZero(v("REALIZED"));
            ds.edit();
            ds.fieldByName("SERVICE_NAME")
                .setValue(V(ds.fieldByName("SERVICE_NAME").asString() + ", " +
                            v("SERVICE_NAME").toString()));
            ds.fieldByName("REALIZED").setValue(V(ds.fieldByName("REALIZED").asFloat() + realized));
            ds.fieldByName("LIMIT_REST")
                .setValue(V(ds.fieldByName("LIMIT_REST").asFloat() - realized));
            ds.post();
            continue;
        }
        ds.appendRecord({client, captionOf(item), V(card), V(v("CARD_HOLDER").toString()),
                         V(v("KIND_LIMIT").toInt64()), V(v("KIND_LIMIT_STR").toString()),
                         V(numberOrZero(v("TYPE_LIMIT"))), V(v("TYPE_LIMIT_STR").toString()),
                         V(numberOrZero(v("SERVICE_ID"))), V(v("SERVICE_NAME").toString()),
                         V(numberOrZero(v("LIMIT"))), V(numberOrZero(v("LIMIT_SUM"))),
                         V(numberOrZero(v("REALIZED"))), V(numberOrZero(v("LIMIT_REST")))});
    }
}

void TEXLTurnoverByLimit::addInto(Lines& lines, const Line& line) {
    // Lines are the same when the kind, service and type texts all agree; their four figures are
    // then added. The service id stays that of the first line.
    for (Line& l : lines)
        if (l.kind == line.kind && l.service == line.service && l.type == line.type) {
            l.limit += line.limit;
            l.limitSum += line.limitSum;
            l.realized += line.realized;
            l.rest += line.rest;
            return;
        }
    lines.push_back(line);
}

// The holders' and the clients' lines by kind, service and type, read in the order the
// records were added.
void TEXLTurnoverByLimit::buildSummaries() {
    holderLines_.clear();
    clientLines_.clear();
    // With both summaries off the maps stay empty, and so the maxima stay 0.
    if (!HolderSummary && !ClientSummary) return;
    data::DataSet& ds = DS();
    // Without an index the records come as they were added, and the summary lines keep that order.
    // The printing order is set afterwards in EXLReportBeforeBuild.
    ds.setIndexFieldNames({});
    for (ds.first(); !ds.eof(); ds.next()) {
        auto text = [&](const char* name) { return ds.fieldByName(name).asString(); };
        auto num = [&](const char* name) { return ds.fieldByName(name).asFloat(); };
        const Line line{text("KIND_LIMIT_STR"), text("SERVICE_NAME"), text("TYPE_LIMIT_STR"),
                        num("LIMIT"),           num("LIMIT_SUM"),     num("REALIZED"),
                        num("LIMIT_REST"),      num("SERVICE_ID")};
        const std::int64_t client = ds.fieldByName("CLIENT_ID").asInteger();
        // The holder's key includes the client, so people of the same name at two clients are
        // summed apart.
        if (HolderSummary) addInto(holderLines_[{client, text("CARD_HOLDER")}], line);
        if (ClientSummary) addInto(clientLines_[client], line);
    }
}

void TEXLTurnoverByLimit::fillSummary(const Lines* lines, int n, int column, int rowInReport,
                                      core::Variant& value) {
    // A null pointer means the group was not found, and then each of its lines is blanked.
    if (!lines || n >= int(lines->size())) {
        // A line this group does not need.
        value = V();
        // The handler comes here for nine columns of the row; noting it at the first lists it
        // once.
        if (column == 5) hiddenRows_.push_back(rowInReport);
        return;
    }
    const Line& l = (*lines)[std::size_t(n)];
    switch (column) {
        case 5:
            value = V(l.kind);
            break;
        case 6:
            value = V(l.service);
            break;
        case 7:
            value = V(l.type);
            break;
        case 8:
            value = V(l.limit);
            break;
        case 9:
            value = V(l.limitSum);
            break;
        case 10:
            value = V(l.realized);
            break;
        case 11:
            value = V(l.rest);
            break;
        // Column L has no figure in a summary line, so whatever the copied template row holds
        // there is removed.
        case 12:
            value = V();
            break;
        default:
            // Column M, the one named first to unitSwitch, carries the service id. It is emptied
            // after the build.
            value = V(l.serviceId);
            break;
    }
}

// Needs the maxima of EXLReportBeforeBuild. With three holder lines and two client lines at most,
// the extras are 2 and 1: the holder footer is A21:M25, the client footer A26:M29 and the summary
// A30:L36.
void TEXLTurnoverByLimit::layout() {
    const int holderExtra = std::max(maxHolderLines_ - 1, 0);
    const int clientExtra = std::max(maxClientLines_ - 1, 0);
    // When the holder footer is dropped its maximum is 0, so nothing was inserted and the rows
    // below keep their designed numbers.
    if (!GroupByHolder)
        DeleteGroup("GroupHeader2");
    else if (!HolderSummary)
        DeleteBand(kHolderFooter);
    else
        SetBandRange(kHolderFooter, rowRange(kHolderOpen, kHolderFooterLast + holderExtra, "M"));
    const int clientTop = kClientOpen + holderExtra;
    if (ClientSummary)
        SetBandRange(kClientFooter,
                     rowRange(clientTop, kClientLast + holderExtra + clientExtra, "M"));
    else
        DeleteBand(kClientFooter);
    SetBandRange("Summary", rowRange(kSummaryFirst + holderExtra + clientExtra,
                                     kSummaryLast + holderExtra + clientExtra, "L"));
}

void TEXLTurnoverByLimit::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    SetNumberFormat("I20:K21;I24:K24", {}, 1);
    // Has to precede the sorting below, since it resets the index and leaves the data set at its
    // end.
    buildSummaries();
    SetDictValue("DateCaption",
                 core::FormatDateTime("mmmm yyyy", LimitMonth, core::FormatSettings::ruRU()));
    SetDictValue("LimitComment", textbank::text(rrstr_Limit_Comment));
    // The grouping fields lead the index, so that a client's or a holder's records stand together
    // and a group is not opened twice.
    DS().setIndexFieldNames(
        GroupByHolder ? "CLIENT_ID;CARD_HOLDER;CARD_NUMBER;KIND_LIMIT;SERVICE_ID;TYPE_LIMIT"
                      : "CLIENT_ID;CARD_NUMBER;KIND_LIMIT;SERVICE_ID;TYPE_LIMIT");
    DS().first();
    hiddenRows_.clear();
    holderShown_ = clientShown_ = nullptr;
    footerClient_ = 0;
    footerHolder_.clear();
    // The footers widened to the largest summary: the designed line copied under itself.
    maxHolderLines_ = maxClientLines_ = 0;
    if (GroupByHolder && HolderSummary)
        for (const auto& [key, lines] : holderLines_)
            maxHolderLines_ = std::max(maxHolderLines_, int(lines.size()));
    if (ClientSummary)
        for (const auto& [key, lines] : clientLines_)
            maxClientLines_ = std::max(maxClientLines_, int(lines.size()));
    sheet::Worksheet& t = *sender.TemplateSheet();
    // The rows inserted below belong to this build's data and must not be kept in the template
    // file.
    sender.CloseTemplateUnsaved = true;
    auto widen = [&t](int line, int extra) {
        if (extra <= 0) return;
        // The extra rows go in under the designed line, and the copies give them its format and
        // contents. The designed line is one of the total, so a group of three lines needs two
        // more.
        t.insertRows(line + 1, extra);
        for (int i = 1; i <= extra; ++i) t.copyRows(line, line, t, line + i);
    };
    const int holderExtra = std::max(maxHolderLines_ - 1, 0);
    widen(kHolderLine, holderExtra);
    // The holder rows already inserted have moved the client's line down: designed at 25, it is at
    // 27 after two of them. Widening the client footer first would avoid the shift, but layout and
    // OnSetCellValue count it in any case.
    widen(kClientOpen + holderExtra + 1, maxClientLines_ - 1);
}

void TEXLTurnoverByLimit::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                              sheet::Worksheet& report, int rowCount,
                                              int colCount) {
    // The footers were made for the largest group. A holder with one line where the largest has
    // three leaves two blank rows, which are hidden and not deleted, so the other noted row
    // numbers stay right.
    for (int row : hiddenRows_) report.setRowHidden(row, true);
    // The service ids in M were needed during the build and are not part of the printed report.
    clearColumn(report, "M");
    // Column C shows the holder. Setting its width to 0 keeps the letters of the other columns as
    // designed, which deleting it would not.
    if (!GroupByHolder) report.setColumnWidth(sheet::columnNumber("C"), 0);
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
