/*
 * Builds a sheet of clients by kind with a column for each active service, so its data table and
 * its template are both shaped at run time. PrepareReport() reads the services, has the items
 * processed into lines and totals, and then turns the lines into the table "DSK". A service's
 * position in services_ links everything: it is the index into a line's amounts, the number in the
 * field names and the offset from column F. layout() widens the template to that number of
 * columns, writes the expressions into it and removes summary rows that do not apply, so it needs
 * the services, the totals and the group names beforehand.
 */
#include "ClientKinds.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "db/Query.h"
#include "db/RowSet.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include <map>

namespace outletbook {

namespace {

using data::FieldType;
using V = core::Variant;

constexpr int kFirstColumn = 6;  // F: the first service's column

// The template rows of a sheet: the master line, the footers and the summary's total (a row
// for the quantity, one below for the sum where the sheet has sums), the seven kind totals.
struct KindSheet {
    // Also the name of the template sheet that PrepareReport() selects.
    const char* name;
    int master, kindFooter, posFooter, total;
    int kindRows[7];
    bool sums;
    const char* bands[7];  // title, header 1, header 2, master, footer 2, footer 1 (from A)
    int summaryFirst, summaryFirstSplit, summaryLast;
    int groupRows;  // the rows of the three group lines
};

// These rows also stand as plain numbers in the formats and row deletions of layout() and in the
// limits of formatCell(), so a row moved in the template has to be changed in all of them. With
// sums, the quantities of the lines are in row 14 and their sums in row 15.
const KindSheet kWithSums{"CLNTKIND", 14,
                          18,         21,
                          41,         {26, 28, 30, 33, 35, 37, 39},
                          true,       {"1:8", "10:11", "13:13", "14:15", "18:19", "20:22", nullptr},
                          41,         25,
                          55,         7};
// One row for a total instead of two, so the kind totals lie closer together and the group lines
// take 4 rows from row 26, not 7.
const KindSheet kQuantities{"CLNTKINDPRE",
                            14,
                            19,
                            21,
                            34,
                            {26, 27, 28, 30, 31, 32, 33},
                            false,
                            {"1:8", "10:11", "13:13", "14:14", "19:19", "21:21", nullptr},
                            34,
                            25,
                            48,
                            4};

// The kind total rows (from 0) a kind adds to: its own and its pair's.
std::vector<int> totalRowsOf(std::int64_t kind) {
    // A quantity of 10 of kind 25 adds 10 to row 0 and 10 to row 2, which it shares with kind 35.
    // Any other kind adds to none of the seven rows, but its line still counts in the sheet's
    // total, which is summed from "DSK".
    switch (kind) {
        case 25:
            return {0, 2};
        case 35:
            return {1, 2};
        case 20:
            return {3, 6};
        case 30:
            return {4, 6};
        case 99:
            return {5, 6};
        default:
            return {};
    }
}

}  // namespace

// The base gets no fields: the columns depend on the services, which are known only when the
// report is prepared, so the rows go into table_ instead.
TEXLClntKind::TEXLClntKind(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder)
    : TEXLBasePOSOCRepDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                         "CLNTKINDPRE", {}) {
    setObjectName("TEXLClntKind");
    OwnResGroups = 0xE06;
    procNamed("GET_POS_CLIENT_BALANCE_3");
    table_.setName("DSK");
    table_.setFormatSettings(core::FormatSettings::ruRU());
    for (const char* v : {"CaptionItog", "GroupFirm", "GroupPRV"})
        EXLRptMain().Dictionary().SetValue(v, "");
}

db::StoredProc& TEXLClntKind::GetspProc() {
    return procNamed("GET_POS_CLIENT_BALANCE_3");
}

// The order matters: ProcessItem() sizes its lines by services_ and adds to kindTotals_, so both
// are set up, and the results of an earlier run cleared, before the base's preparation. The table
// is filled after it, from the collected lines.
void TEXLClntKind::PrepareReport() {
    // The active services, by id: a column each.
    services_.clear();
    db::Query q(Session());
    q.setSql("SELECT ID, NAME FROM " + Schema() + ".V_SERVICE WHERE RACTIVE = 1 ORDER BY ID");
    data::MemTable active;
    q.openInto(active);
    for (active.first(); !active.eof(); active.next())
        services_.emplace_back(active.fieldByName("ID").value().toInt64(),
                               active.fieldByName("NAME").asString());
    // The name stays as it was when service 1 is not among the active ones.
    for (const auto& [id, name] : services_)
        if (id == 1) BaseServiceName = name;
    // Rows 0 to 6 hold the quantities of the seven kind totals and rows 7 to 13 their sums, with a
    // column per service.
    kindTotals_.assign(14, std::vector<double>(services_.size(), 0.0));
    lines_.clear();
    groupFirm_.clear();
    groupPerson_.clear();
    EXLRptMain().TemplSheet = ShowSumPrice ? kWithSums.name : kQuantities.name;
    TEXLBasePOSOCRepDM::PrepareReport();
    // The lines with a quantity and a sum per service, ordered by item, then kind.
    table_.close();
    // The number of services can differ between runs, so the fields are defined anew.
    table_.clearFieldDefs();
    table_.addFieldDef({"ID", FieldType::Integer});
    for (const char* f : {"ID_EMITENT", "ID_FILIAL", "ID_POS"}) table_.addFieldDef({f});
    table_.addFieldDef({"POS_NAME", FieldType::String, 200});
    table_.addFieldDef({"CLIENT_ID", FieldType::Integer});
    table_.addFieldDef({"CLIENT_FULL_NAME", FieldType::String, 200});
    table_.addFieldDef({"NAME_KIND", FieldType::String, 200});
    table_.addFieldDef({"KIND", FieldType::Integer});
    // Fields are numbered by position, not by service id: services 1, 4 and 9 get AMOUNT_1,
    // AMOUNT_2 and AMOUNT_3. layout() writes its expressions with the same numbers.
    for (std::size_t n = 1; n <= services_.size(); ++n) {
        table_.addFieldDef({"AMOUNT_" + std::to_string(n)});
        table_.addFieldDef({"SUMPRICE_" + std::to_string(n)});
    }
    table_.open();
    for (const Line& l : lines_) {
        std::vector<V> values{V(std::int64_t(l.item)),
                              l.issuer,
                              l.branch,
                              l.pos,
                              V(l.posName),
                              l.client,
                              l.clientName,
                              V(l.kindText),
                              V(l.kind)};
        for (std::size_t n = 0; n < services_.size(); ++n) {
            values.emplace_back(l.amounts[n]);
            values.emplace_back(l.sums[n]);
        }
        table_.appendRecord(values);
    }
    // Rows of an item, and within it of a kind, must stand together for the two group footers to
    // total them.
    table_.setIndexFieldNames("ID;KIND");
    table_.first();
    EXLRptMain().RegisterDataSet("DSK", &table_);
    EXLRptMain().DataSet = &table_;
    // Both names are found while the items are processed and stay empty when no client of that
    // kind came up.
    SetDictValue("GroupFirm", groupFirm_);
    SetDictValue("GroupPRV", groupPerson_);
}

// Runs the procedure once per service and joins the results, so a client found under three
// services becomes one line with three columns filled.
void TEXLClntKind::ProcessItem(core::TDBItem* item) {
    TEXLBasePOSOCRepDM::ProcessItem(item);
    // Every item takes a number, one without clients too.
    ++ItemNo;
    db::StoredProc& proc = GetspProc();
    setItemKey(proc, *item, "PID_EMITENT", "PID_FILIAL", "PID_POS");
    // A negative group means none was chosen and goes as null.
    proc.param("PID_UCLIENT").value = FirmGroup >= 0 ? V(double(FirmGroup)) : V();
    proc.param("PID_FCLIENT").value = PersonGroup >= 0 ? V(double(PersonGroup)) : V();
    const auto& key = item->key();
    // Lives for one item: the same client at another point of sale gets a new line, and so does a
    // client who appears under a second kind.
    std::map<std::pair<std::int64_t, std::int64_t>, std::size_t> lineOf;
    for (std::size_t slot = 0; slot < services_.size(); ++slot) {
        proc.param("PID_SERVICE").value = V(double(services_[slot].first));
        proc.execute();
        const db::RowSet& rows = proc.cursor("RESULT");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            auto v = [&](const char* name) { return rows.value(r, name); };
            const std::int64_t kind = v("KIND").toInt64();
            std::string kindText = v("NAME_KIND").toString();
            // The chosen group's name is added to the kind's text, and its first appearance also
            // fills the name used in the summary, which layout() later takes as the sign that the
            // group has clients.
            if (kind == 25) {
                kindText += " " + FirmGroupName;
                if (groupFirm_.empty()) groupFirm_ = FirmGroupName;
            } else if (kind == 35) {
                kindText += " " + PersonGroupName;
                if (groupPerson_.empty()) groupPerson_ = PersonGroupName;
            }
            const auto client = std::make_pair(kind, v("CLIENT_ID").toInt64());
            auto at = lineOf.find(client);
            // The new line starts with zeros for all services, so a service without rows for this
            // client shows 0. The map keeps an index, because a reference into lines_ could be
            // left dangling when the vector grows.
            if (at == lineOf.end()) {
                at = lineOf.emplace(client, lines_.size()).first;
                lines_.push_back({ItemNo, key.at(0), key.at(1), key.at(2), item->name(),
                                  v("CLIENT_ID"), v("CLIENT_FULL_NAME"), kindText, kind,
                                  std::vector<double>(services_.size(), 0.0),
                                  std::vector<double>(services_.size(), 0.0)});
            }
            Line& line = lines_[at->second];
            const double amount = v("AMOUNT").toDouble(), sum = v("SUMPRICE").toDouble();
            line.amounts[slot] += amount;
            line.sums[slot] += sum;
            // The seven quantity rows come first, so the matching sum is 7 rows further: kind 20
            // adds to rows 3 and 6 and, with its sums, to rows 10 and 13.
            for (int row : totalRowsOf(kind)) {
                kindTotals_[std::size_t(row)][slot] += amount;
                kindTotals_[std::size_t(row) + 7][slot] += sum;
            }
        }
    }
}

void TEXLClntKind::layout() {
    const KindSheet& s = ShowSumPrice ? kWithSums : kQuantities;
    sheet::Worksheet& templ = *EXLRptMain().TemplateSheet();
    // Formats are set on column F alone, before its styles are copied to the other services'
    // columns below.
    if (ShowSumPrice) {
        SetNumberFormat("F14;F15;F18;F19;F21;F22;F26;F28;F30;F33;F35;F37;F39;F41", {}, 1);
        SetNumberFormat("F27;F29;F31;F34;F36;F38;F40;F42", {}, 2);
    } else {
        SetNumberFormat("F14:F34", {}, 1);
    }
    // With no active service the template keeps its one column F, which the loop over the services
    // then leaves untouched.
    const int n = std::max<int>(1, int(services_.size()));
    // The columns of the services after the first, made like F at G.
    const int lastRow = s.summaryLast;
    std::vector<sheet::StyleId> styles;
    for (int row = 1; row <= lastRow; ++row) styles.push_back(templ.style(row, kFirstColumn));
    const double width = templ.columnWidth(kFirstColumn);
    // Each pass inserts at G and pushes the earlier copies to the right; as they are all alike,
    // the order does not matter. Three services take two passes and fill F, G and H.
    for (int i = 1; i < n; ++i) {
        templ.insertColumns(kFirstColumn + 1, 1);
        for (int row = 1; row <= lastRow; ++row)
            templ.setStyle(row, kFirstColumn + 1, styles[std::size_t(row - 1)]);
        templ.setColumnWidth(kFirstColumn + 1, width);
    }
    const bool firms = FirmGroup >= 0, persons = PersonGroup >= 0;
    for (int i = 1; i <= int(services_.size()); ++i) {
        const int c = kFirstColumn + i - 1;
        const std::string k = std::to_string(i);
        SetDictValue("NAME_SERVICE_" + k, services_[std::size_t(i - 1)].second);
        templ.setText(8, c, "#NAME_SERVICE_" + k);
        templ.setText(s.master, c, "#DSK.AMOUNT_" + k);
        templ.setText(s.kindFooter, c, "#SUM(DSK.AMOUNT_" + k + ")");
        templ.setText(s.posFooter, c, "#SUM(DSK.AMOUNT_" + k + ")");
        templ.setText(s.total, c, "#SUM(DSK.AMOUNT_" + k + ")");
        if (s.sums) {
            templ.setText(s.master + 1, c, "#DSK.SUMPRICE_" + k);
            templ.setText(s.kindFooter + 1, c, "#SUM(DSK.SUMPRICE_" + k + ")");
            templ.setText(s.posFooter + 1, c, "#SUM(DSK.SUMPRICE_" + k + ")");
            templ.setText(s.total + 1, c, "#SUM(DSK.SUMPRICE_" + k + ")");
        }
        if (!SplitBalance) continue;
        for (int r = 1; r <= 7; ++r) {
            // Of the three group lines, the first needs a firm group, the second a person group
            // and the third both; the other four rows are filled regardless.
            if ((r == 1 && !firms) || (r == 2 && !persons) || (r == 3 && !(firms && persons)))
                continue;
            // The name joins row and service: "3_2" is the third kind total for the second
            // service. Its quantity is in row 2 of kindTotals_ and its sum in row r + 6 = 9.
            const std::string t = std::to_string(r) + "_" + k;
            const std::size_t slot = std::size_t(i - 1);
            SetDictValue("Amount_" + t, core::FloatToStr(kindTotals_[std::size_t(r - 1)][slot],
                                                         core::FormatSettings::ruRU()));
            templ.setText(s.kindRows[r - 1], c, "#Amount_" + t);
            if (s.sums) {
                SetDictValue("SUMPRICE_" + t,
                             core::FloatToStr(kindTotals_[std::size_t(r + 6)][slot],
                                              core::FormatSettings::ruRU()));
                templ.setText(s.kindRows[r - 1] + 1, c, "#SUMPRICE_" + t);
            }
        }
    }
    const std::string last = ColumnName(n + kFirstColumn);
    for (int row : {4, 5})
        templ.merge(
            sheet::Range::parse("B" + std::to_string(row) + ":" + last + std::to_string(row)));
    // Widens a span of rows to the sheet's last column: "10:11" with the last column "I" becomes
    // "A10:I11". The bands must be set again because columns were added.
    auto rows = [&](const char* span) {
        const std::string text(span);
        const std::size_t colon = text.find(':');
        return "A" + text.substr(0, colon) + ":" + last + text.substr(colon + 1);
    };
    SetBandRange("Title", rows(s.bands[0]));
    SetBandRange("GroupHeader1", rows(s.bands[1]));
    SetBandRange("GroupHeader2", rows(s.bands[2]));
    SetBandRange("MasterData", rows(s.bands[3]));
    SetBandRange(GetGroupFooterName(2), rows(s.bands[4]));
    SetBandRange(GetGroupFooterName(1), rows(s.bands[5]));
    int summaryLast = s.summaryLast;
    if (SplitBalance) {
        // The group lines of the summary that have no group go.
        std::vector<int> deleted;
        // A group's line stays if the group was chosen and has clients. Rows are removed one at a
        // time and those below move up, so the numbers allow for that: with sums and persons
        // alone, 26 twice removes the firms' two rows, the persons' move to 26 and 27, and 28
        // twice removes the joint pair. If neither group has a line to show, the whole block from
        // row 26 goes.
        if (!firms && persons && !groupPerson_.empty())
            deleted = s.sums ? std::vector<int>{26, 26, 28, 28} : std::vector<int>{26, 27};
        else if (firms && !persons && !groupFirm_.empty())
            deleted = std::vector<int>(s.sums ? 4 : 2, s.sums ? 28 : 27);
        else if (!((firms || persons) && (!groupPerson_.empty() || !groupFirm_.empty())))
            deleted = std::vector<int>(std::size_t(s.groupRows), 26);
        // Comes after the totals were written, as those use the template's original rows. The
        // summary's end moves up by the same number: 55 less 4 gives 51.
        for (int row : deleted) templ.deleteRows(row, 1);
        summaryLast -= int(deleted.size());
    }
    // Without the split the summary starts at its total row and the kind totals above it are left
    // out.
    SetBandRange("Summary",
                 "A" + std::to_string(SplitBalance ? s.summaryFirstSplit : s.summaryFirst) + ":" +
                     last + std::to_string(summaryLast));
}

// Looks at column F alone: the services are ordered by id, so service 1 is expected in the first
// column, and the comparison of names confirms it. If that service is not active, another one
// stands there and keeps the formats from layout().
void TEXLClntKind::formatCell(reportengine::TEXLReportBand&, int rowInTemplate, int rowInReport,
                              int column, sheet::Worksheet& report, const std::string&) {
    const int lastRow = ShowSumPrice ? 42 : 34;
    if (column != kFirstColumn || rowInTemplate < 14 || rowInTemplate > lastRow) return;
    if (!services_.empty() && !BaseServiceName.empty() &&
        services_.front().second == BaseServiceName)
        report.setNumberFormat(sheet::Range::parse("F" + std::to_string(rowInReport)),
                               GetCostFormat());
}

}  // namespace outletbook
