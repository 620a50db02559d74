/*
 * Reports the card events of each client, with a column per purse in use and a count of events per
 * state under each client. PrepareReport finds how many purse fields are needed, rebuilds the
 * record layout and runs the queries, whose rows AfterQuery stores. EXLReportBeforeBuild then
 * picks the purses really used, widens both sheets and counts states into DS_2. During the build
 * layout() sizes the bands and the cell handler notes the footer rows, where EXLReportAfterBuild
 * finally inserts the counts. The steps share maxPurseCount_, keptPurses_, footerRows_ and
 * clientCount_, so their order matters.
 */
#include "StatClientCard.h"

#include "ClientbookTexts.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/CellFormat.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"
#include "db/Session.h"

#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;
using Edge = sheet::Worksheet::Edge;

constexpr int kFirstPurseColumn = 7;  // G
constexpr int kCaptionRow = 6;
constexpr int kDetailRow = 12;
constexpr int kFooterStateRow = 17;

// The index is the ID_STATE value, so entries may not be reordered. There must be kStateCount of
// them: a shorter list would leave null pointers that are dereferenced when the counts are set up.
const textbank::NamedText* const kStates[TEXLStatClientCard::kStateCount] = {
    &texts::rstr_st_add,
    &texts::rstr_st_InWork,
    &texts::rstr_st_AddToBL,
    &texts::rstr_st_lost,
    &texts::rstr_st_NotGiven,
    &texts::rstr_st_Blocked,
    &texts::rstr_st_Stop,
    &texts::rstr_st_FirmInBL,
    &texts::rstr_st_AddPurce,
    &texts::rstr_st_DelPurce,
    &texts::rstr_st_AddPurceOnTerminal,
    &texts::rstr_st_AddPurceOnCorrection,
    &texts::rstr_st_DelPurceOnCorrection};

sheet::BorderEdge edge(bool medium) {
    return sheet::BorderEdge::from(sheet::LineStyle::Continuous, medium
                                                                     ? sheet::BorderWeight::Medium
                                                                     : sheet::BorderWeight::Thin);
}

// One purse column: its caption (numbered 1..K whatever the purse), its field and its edges.
void writePurseColumn(sheet::Worksheet& s, int position, int column, int purse) {
    // Position and purse differ when purses are skipped: if only 2 and 5 are in use, the columns
    // are captioned 1 and 2 but take their data from #PURSE_2 and #PURSE_5.
    s.setText(kCaptionRow, column,
              textbank::text(textbank::rrstrPurse) + " " + std::to_string(position));
    s.setText(kDetailRow, column, "#PURSE_" + std::to_string(purse));
    // Rows 6 and 17 close the table with medium lines at top and bottom, and the rows between get
    // thin ones. Each row belongs to one of the bands sized in layout().
    for (int row : {6, 8, 10, 12, 16, 17}) {
        const sheet::Range cell = sheet::Range::cell(row, column);
        s.setBorder(cell, Edge::Bottom, edge(row == 6 || row == 17));
        s.setBorder(cell, Edge::Top, edge(row == 6));
        s.setBorder(cell, Edge::Right, edge(true));
        if (row == 8)
            s.setBorder(cell, Edge::Left, {});
        else
            s.setBorder(cell, Edge::Left, edge(false));
    }
}

}  // namespace

TEXLStatClientCard::TEXLStatClientCard(QObject* owner, db::Session* session, std::string schema,
                                       data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "StatClientCard", "BALANCEPACK.GET_STAT_CLIENT_CARD"),
      ospStatClientCardPurseCount_(session, &Components(), "ospStatClientCardPurseCount") {
    setObjectName("TEXLStatClientCard");
    AutoFitColumn = true;
    AutoFitColumnName = "D";
    ospStatClientCardPurseCount_.setProcName("XXX.BALANCEPACK.GET_STAT_CL_CRD_PRS_COUNT");
    // DS_2 holds kStateCount records per client, one for each state. Its CLIENT_NAME receives the
    // "id,kind" key rather than a name.
    for (const data::FieldDef& d :
         std::initializer_list<data::FieldDef>{{"Client_NumInList", F::Integer},
                                               {"CLIENT_NAME", F::String, 50},
                                               {"ID_STATE", F::Integer},
                                               {"STATE", F::String, 46},
                                               {"AMOUNT", F::Integer}})
        DS_2.addFieldDef(d);
}

void TEXLStatClientCard::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // layout() reads keptPurses_, so it gives the right width only after EXLReportBeforeBuild has
    // filled it.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int column,
                                     sheet::Worksheet&, const std::string&) {
        // The handler is called for cells, so fixing one column and one template row records each
        // group footer once, in report order.
        if (band.BandType() == reportengine::TEXLReportBandType::GroupFooter && column == 3 &&
            rowInTemplate == kFooterStateRow)
            footerRows_.push_back(rowInReport);
    };
}

void TEXLStatClientCard::InitResFields() {
    TEXLAmountReport::InitResFields();
    // Sets bits 1, 3 and 9 (0x200 + 0x8 + 0x2) on top of the groups of the base class.
    SetResGroups(ResGroups() | 0x20Au, 0);
}

void TEXLStatClientCard::PrepareReport() {
    // Every build starts from nothing, so a second build is the same.
    maxPurseCount_ = 1;
    leftOut_.clear();
    data::DataSet& list = *ListDataSet();
    if (!ospStatClientCardPurseCount_.isPrepared()) ospStatClientCardPurseCount_.prepare();
    // Takes the largest purse count over all listed clients, as one record layout must serve them
    // all. Counts of 2, null and 4 give 4; with only nulls the starting value 1 stays, so there is
    // at least one purse field pair.
    for (list.first(); !list.eof(); list.next()) {
        ospStatClientCardPurseCount_.param("PDATEEND").value = V(DT2());
        ospStatClientCardPurseCount_.param("PWHO").value = V(std::int64_t(ClientKind));
        ospStatClientCardPurseCount_.param("PID_CLIENT").value =
            V(double(list.fieldByName("ID").asInteger()));
        ospStatClientCardPurseCount_.execute();
        const V count = ospStatClientCardPurseCount_.param("PURSE_COUNT").value;
        if (!count.isNull()) maxPurseCount_ = std::max(maxPurseCount_, int(count.toInt64()));
    }
    // The number of purse fields changes with the client list, so the old definitions must go
    // before the new ones are added; otherwise a second run would define them twice.
    DS().close();
    DS().clearFieldDefs();
    addFields({{"CLIENT_ID", F::Float},
               {"CLIENT_NAME", F::String, 4000},
               {"WHO", F::Float},
               {"GR_NOMER", F::String, 12},
               {"DERJATEL", F::String, 4000},
               {"DATEOF", F::DateTime},
               {"ID_STATE", F::Integer},
               {"STATE", F::String, 46},
               {"EMPLOYEE", F::String, 40}});
    for (int k = 1; k <= maxPurseCount_; ++k)
        addFields({{"PURSE_" + std::to_string(k), F::String, 10},
                   {"ID_PURSE_" + std::to_string(k), F::Integer}});
    TEXLAmountReport::PrepareReport();
    SetSummaryDataInfo(textbank::text(textbank::rrstrSymbols), 1);
    SetSummaryDataInfo(textbank::text(textbank::rrstr_smb_Client), 2);
    // Read only after the base class's PrepareReport, because leftOut_ is filled by AfterQuery
    // while the queries run.
    if (!leftOut_.empty()) {
        std::string list;
        for (const std::string& p : leftOut_) list += (list.empty() ? "" : ", ") + p;
        SetSummaryDataInfo(textbank::format(texts::rrstrPursesLeftOut, {list}), 3);
    }
}

void TEXLStatClientCard::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("DATASET");
    // Remembers purse names for this one call, so that a purse found in many rows of the client is
    // looked up once.
    std::map<int, std::string> names;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // Fills the nine fixed fields in the order PrepareReport defined them; the purse fields
        // stay unset until the loop below reaches them.
        DS().appendRecord({V(double(idOf(item).toInt64())), captionOf(item),
                           V(item->key().at(kKeyWho).toDouble()), v("GR_NOMER"), v("DERJATEL"),
                           v("DATEOF"), v("ID_STATE"), v("STATE"), v("EMPLOYEE")});
        // PURSES is a comma-separated list of purse numbers; blanks and empty pieces are dropped,
        // so "1, 3,,4" gives 1, 3 and 4. The number picks the field, not the place in the list: 3
        // goes to PURSE_3 even if it comes first.
        std::istringstream purses(v("PURSES").toString());
        for (std::string e; std::getline(purses, e, ',');) {
            e = core::trim(e);
            if (e.empty()) continue;
            const int k = std::stoi(e);
            // A purse past the count has no field: left out, and named under the report.
            if (k < 1 || k > maxPurseCount_) {
                leftOut_.insert(e + " (" + v("GR_NOMER").toString() + ")");
                continue;
            }
            // The purse number also serves as the service id under which its name is found.
            if (!names.count(k))
                names[k] = Session()
                               ->scalar("SELECT NAME FROM " + Schema() + ".V_SERVICE WHERE ID = :I",
                                        {{"I", std::int64_t(k)}})
                               .toString();
            // Edits the record appended above, which must still be the current one.
            DS().edit();
            DS().fieldByName("PURSE_" + std::to_string(k)).setValue(V(names[k]));
            DS().fieldByName("ID_PURSE_" + std::to_string(k)).setValue(V(std::int64_t(k)));
            DS().post();
        }
    }
}

void TEXLStatClientCard::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // The template sheet itself gets extra columns below, and these must not be saved into the
    // template.
    sender.CloseTemplateUnsaved = true;
    // Each build starts from nothing: a second build of the same module is the same.
    keptPurses_.clear();
    footerRows_.clear();
    clientCount_ = 0;
    DS_2.close();
    DS_2.open();
    // The purses used by any event, ascending.
    for (int k = 1; k <= maxPurseCount_; ++k) {
        const std::string field = "ID_PURSE_" + std::to_string(k);
        // One record that uses the purse is enough to keep its column, so the scan stops there.
        for (DS().first(); !DS().eof(); DS().next())
            if (DS().fieldByName(field).asInteger() != 0) {
                keptPurses_.push_back(k);
                break;
            }
    }
    const int kept = int(keptPurses_.size());
    for (sheet::Worksheet* s : {sender.TemplateSheet(), sender.ReportSheet()}) {
        if (kept >= 2) s->insertColumns(kFirstPurseColumn + 1, kept - 1);
        for (int p = 0; p < kept; ++p)
            writePurseColumn(*s, p + 1, kFirstPurseColumn + p, keptPurses_[std::size_t(p)]);
    }
    // The state counts of every client, numbered in the order the clients first come.
    std::map<std::string, int> numbers;
    for (DS().first(); !DS().eof(); DS().next()) {
        // The key joins id and kind, so equal ids of different kinds count as separate clients.
        const std::string key =
            DS().fieldByName("CLIENT_ID").asString() + "," + DS().fieldByName("WHO").asString();
        auto [it, added] = numbers.emplace(key, clientCount_ + 1);
        if (added) {
            ++clientCount_;
            // Every state gets a zero record at once, which gives each client a block of fixed
            // size and lets a record be found by arithmetic instead of a search.
            for (int k = 0; k < kStateCount; ++k)
                DS_2.appendRecord({V(std::int64_t(clientCount_)), V(key), V(std::int64_t(k)),
                                   V(textbank::text(*kStates[k])), V(std::int64_t(0))});
        }
        const std::int64_t state = DS().fieldByName("ID_STATE").asInteger();
        // An event with an unknown state keeps its line in the report but is not counted; its
        // number would point into another client's block.
        if (state < 0 || state >= kStateCount) continue;
        // Record numbers start at 1: state 3 of client 2 is record kStateCount + 4.
        DS_2.setRecNo(int((it->second - 1) * kStateCount + state) + 1);
        DS_2.edit();
        DS_2.fieldByName("AMOUNT").setValue(V(DS_2.fieldByName("AMOUNT").asInteger() + 1));
        DS_2.post();
    }
    // The scans above leave DS() at its end, so it is rewound for the build.
    DS().first();
}

// The bands end where the purse columns and the fixed ones after them end.
void TEXLStatClientCard::layout() {
    // Thirteen columns plus one per kept purse: three purses give column 16, so the first band
    // becomes A1:P6.
    const std::string last = sheet::columnName(int(keptPurses_.size()) + 13);
    const char* const ranges[] = {"A1:%6", "A8:%8", "A10:%10", "A12:%12", "A16:%17", "A19:%24"};
    reportengine::TEXLReportBands& bands = exlrptMain.Bands();
    // Stops at the shorter of the two, so a template with fewer bands than ranges is accepted.
    for (int i = 0; i < bands.GetCount() && i < int(std::size(ranges)); ++i) {
        std::string range = ranges[i];
        range.replace(range.find('%'), 1, last);
        bands.GetItem(i)->SetRange(range);
    }
}

// Inserts a row for each state that occurred and returns how many, so the caller can shift later
// footers. With row 20 and two such states, rows 20 and 21 are new and the old row 20 moves to 22.
// States with a zero count take no row.
int TEXLStatClientCard::writeClientStates(sheet::Worksheet& report, int client, int row) {
    int written = 0;
    for (int k = 0; k < kStateCount; ++k) {
        DS_2.setRecNo((client - 1) * kStateCount + k + 1);
        const std::int64_t amount = DS_2.fieldByName("AMOUNT").asInteger();
        if (amount <= 0) continue;
        const int r = row + written;
        report.insertRows(r, 1);
        report.setText(r, sheet::columnNumber("D"), DS_2.fieldByName("STATE").asString());
        report.setText(r, sheet::columnNumber("E"), std::to_string(amount));
        ++written;
    }
    return written;
}

void TEXLStatClientCard::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                             sheet::Worksheet& report, int rowCount, int colCount) {
    int inserted = 0;
    // The footer rows were noted before any insertion, so each is shifted by the rows added so
    // far: with footers at 20 and 30 and two rows for the first client, the second starts at 32.
    // Footer i is paired with client i + 1, which requires the groups to come in the order the
    // clients were numbered.
    for (std::size_t i = 0; i < footerRows_.size() && int(i) < clientCount_; ++i)
        inserted += writeClientStates(report, int(i) + 1, footerRows_[i] + inserted);
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // Deleting F moves the purse columns one to the left, so it waits until all work that relies
    // on the original letters is done.
    if (!FShowEmployee) DeleteColumn("F");
}

}  // namespace clientbook
