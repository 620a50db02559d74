/*
 * Builds two account turnover reports whose sheets widen by a block of columns for each active
 * service. The services are read first, and a service's place in that list numbers its dataset
 * fields, its dictionary entries and its block on the sheet, so all three must come from the same
 * reading. Query rows are then turned into dataset lines, one per operation or one per client.
 * Before the build the blocks are inserted and filled with markers and formulas on both the
 * template and the report sheet. While the lines are built their first and last rows are noted,
 * and afterwards those rows bound the SUM formulas below them.
 */
#include "ServiceBlockReports.h"

#include "ClientbookTexts.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "sheet/CellFormat.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/Package.h"
#include "db/RowSet.h"
#include "db/Session.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <map>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;
using Edge = sheet::Worksheet::Edge;

// Columns count from 1, so 12 gives L.
std::string columnLetters(int n) {
    return sheet::columnName(n);
}
// The column comes before the row, as in cellName(11, 10) for K10, while the sheet's own calls
// take the row first.
std::string cellName(int column, int row) {
    return columnLetters(column) + std::to_string(row);
}
sheet::BorderEdge solidEdge(sheet::BorderWeight weight) {
    return sheet::BorderEdge::from(sheet::LineStyle::Continuous, weight);
}
// For a word that follows another one in a heading, as after the "total" text in row 8.
std::string lower(const textbank::NamedText& t) {
    return core::lowerCase(textbank::text(t));
}

}  // namespace

// ---- what both share ------------------------------------------------------------------------

TServiceBlockReport::TServiceBlockReport(QObject* owner, db::Session* session, std::string schema,
                                         data::DataSet* list, std::string moduleFolder,
                                         const char* sheet, const char* procedure, Layout layout)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder), sheet,
                       procedure),
      layout_(layout) {}

// The handlers capture this object and are set once here; the row span they gather is reset for
// each build in EXLReportBeforeBuild.
void TServiceBlockReport::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int, sheet::Worksheet&,
                                     const std::string&) {
        // Title and summary cells must not widen the span, or the SUM formulas would take in
        // headings or their own row.
        if (band.BandType() != reportengine::TEXLReportBandType::MasterData) return;
        minRow_ = std::min(minRow_, rowInReport);
        maxRow_ = std::max(maxRow_, rowInReport);
    };
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
}

void TServiceBlockReport::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The groups the base class chose are kept, and these are added to them.
    SetResGroups(ResGroups() | 0x1A4Cu, 0);
}

// Keeps the key the base class made, since later steps read the client from it, and replaces only
// the texts. ID 42 with the name Alfa gives the name "Alfa" and the longer text "[42] Alfa". Any
// FUseNameForReport other than 1 takes the NAME field.
std::unique_ptr<core::TDBItem> TServiceBlockReport::CreateDBItem(data::DataSet* master,
                                                                 data::DataSet* list) {
    std::unique_ptr<core::TDBItem> item = TEXLAmountReport::CreateDBItem(master, list);
    const std::string name =
        list->fieldByName(FUseNameForReport == 1 ? "NAME_FOR_REPORT" : "NAME").asString();
    return std::make_unique<core::TDBItem>(
        item->key(), name, "[" + std::to_string(list->fieldByName("ID").asInteger()) + "] " + name);
}

// Both procedures must accept these four parameters. Top-ups and write-offs are not chosen here:
// the report per client passes that choice to its procedure, the report per operation applies it
// to the rows in AfterQuery.
void TServiceBlockReport::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_POSTPONED").value = V(std::int64_t(FPostponed));
    proc_.param("P_CORRECT").value = V(std::int64_t(FCorrect));
    proc_.param("P_PURSE").value = V(std::int64_t(FPurse));
    proc_.param("P_RETURNACC").value = V(std::int64_t(FReturnAcc));
}

// Every active service (money too when the report says so) gets a block, by id, up to the
// report's cap; the services past it are kept by name. The fields follow the blocks.
void TServiceBlockReport::prepareFields() {
    // Both lists start empty, so preparing again does not repeat the services of the previous run.
    services_.clear();
    servicesPastCap_.clear();
    // Id 1 is money, which is why the lower bound moves between 0 and 1. The order by id fixes the
    // block numbers.
    const db::RowSet rows = Session()->fetch("SELECT ID, MEASUREMENT, NAME FROM " + Schema() +
                                             ".V_SERVICE WHERE RACTIVE = 1 AND ID > " +
                                             (FWithMoney ? "0" : "1") + " ORDER BY ID");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Service service{rows.value(r, "ID").toInt64(), rows.value(r, "NAME").toString(),
                        rows.value(r, "MEASUREMENT").toString()};
        // The count is of services already kept, so with a cap of 3 the fourth service and those
        // after it go to the other list. A cap of 0 or less sets no limit.
        if (FServiceCap > 0 && serviceCount() == FServiceCap)
            servicesPastCap_.push_back(std::move(service));
        else
            services_.push_back(std::move(service));
    }
    // The sheet has room for so many blocks; past it the report says so rather than drop any.
    if (layout_.closingFirst(serviceCount()) + layout_.width > sheet::kMaxColumns)
        throw core::Error(
            core::ErrorCategory::Input,
            std::to_string(serviceCount()) + " active services need more columns than a sheet has");
    // The old definitions are dropped before new ones are added, because the number of fields
    // depends on the services just read.
    DS().close();
    DS().clearFieldDefs();
    defineFields();
    // Service fields come after the fixed ones, so AfterQuery can append a line by position with
    // the fixed values alone and set the service fields by name.
    for (int n = 1; n <= serviceCount(); ++n) serviceFields(n);
}

// The headings over the blocks and over the closing block, with their edges.
void TServiceBlockReport::mergeHeadings(sheet::Worksheet& s) {
    // The template already holds one block, which stays even when there are no services, so the
    // count is taken as at least 1. For three services and the layout {5, 7, 12, 10}, the closing
    // block starts at 12 + 5 * 2 = 22 and ends at 26.
    const int closing = layout_.closingFirst(std::max(serviceCount(), 1));
    const int last = closing + layout_.width - 1;
    // The old merges are undone first, since the new ones cover a different width: row 6 spans the
    // blocks and the closing block, row 7 the closing block alone.
    s.unmerge(sheet::Range(6, layout_.firstColumn, 7, last));
    s.merge(sheet::Range(6, layout_.firstColumn, 6, last));
    s.merge(sheet::Range(7, closing, 7, last));
    s.setBorder(sheet::Range(6, layout_.firstColumn, 6, last), Edge::Bottom,
                solidEdge(sheet::BorderWeight::Medium));
    s.setBorder(sheet::Range(7, closing, 12, last), Edge::Right,
                solidEdge(sheet::BorderWeight::Medium));
    s.setBorder(sheet::Range(7, closing, 7, last), Edge::Bottom,
                solidEdge(sheet::BorderWeight::Thin));
}

// The position counts from 1 so that 0 can mean no block, as for a service past the cap. With ids
// 2, 5 and 9 kept, 5 gives 2 and 7 gives 0.
int TServiceBlockReport::blockOf(std::int64_t service) const {
    for (std::size_t i = 0; i < services_.size(); ++i)
        if (services_[i].id == service) return int(i) + 1;
    return 0;
}

std::string TServiceBlockReport::text(double value) {
    return core::FloatToStr(value, core::FormatSettings::ruRU());
}

int TServiceBlockReport::writeOperationLegend() {
    int n = 1;
    for (const textbank::NamedText* t :
         {&textbank::rrstrNote, &texts::rrstr_smb_SignsOfValues3, &textbank::rrstrSymbols,
          &texts::rrstr_smb_NumberRecordInReport, &textbank::rrstr_smb_Client,
          &texts::rrstr_smb_Personal})
        SetSummaryDataInfo(textbank::text(*t), n++);
    return n;
}

// Any value but 1 sorts by date. By client, the date is still the last key, so a client's
// operations stay in time order. layout() numbers the lines in the order set here.
void TServiceBlockReport::sortLines(int sortBy) {
    DS().setIndexFieldNames(sortBy == 1 ? "ID_CLIENT;NAME_CLIENT;DATE_OF"
                                        : "DATE_OF;ID_CLIENT;NAME_CLIENT");
}

// The texts starting with # are markers: NAME_SERVICE_ and SM_ are given their values in
// DoFillDictionary, REFILL_ and DISCRD_ are dataset fields. For service 2 in a block starting at
// column 12, L10 holds #REFILL_2 and M10 holds #DISCRD_2.
void TServiceBlockReport::writePair(sheet::Worksheet& s, int n, int b) {
    const std::string k = std::to_string(n);
    const std::string unit = ", #SM_" + k;
    s.setText(7, b, "#NAME_SERVICE_" + k);
    s.setText(8, b, textbank::text(texts::rrstr_ReplenishedShort) + unit);
    s.setText(8, b + 1, textbank::text(texts::rrstr_ChargedOffShort) + unit);
    s.setText(10, b, "#REFILL_" + k);
    s.setText(10, b + 1, "#DISCRD_" + k);
    s.setText(12, b, "#SUM(REFILL_" + k + ")");
    s.setText(12, b + 1, "#SUM(DISCRD_" + k + ")");
}

// The names set here must match the markers in the headings: MM for the money unit, SM_n and
// NAME_SERVICE_n for service n.
void TServiceBlockReport::DoFillDictionary() {
    TEXLAmountReport::DoFillDictionary();
    SetDictValue("MM", PARAM_PACK().execFunc("GET_MAIN_MES").toString());
    for (int n = 1; n <= serviceCount(); ++n) {
        const Service& s = services_[std::size_t(n - 1)];
        AddFieldToDict(&exlrptMain, "NAME_SERVICE_" + std::to_string(n), s.name);
        AddFieldToDict(&exlrptMain, "SM_" + std::to_string(n), s.unit);
    }
}

void TServiceBlockReport::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // The columns are inserted into the template sheet itself, so its workbook is to be closed
    // without saving them.
    sender.CloseTemplateUnsaved = true;
    // A last row below the first means no line has been seen yet. Without this reset, the span of
    // an earlier build would carry over into the next one's sums.
    minRow_ = 10;
    maxRow_ = 9;
    const int s = std::max(serviceCount(), 1);
    // Both sheets get the same changes, so that a column means the same thing in the template and
    // in the report.
    for (sheet::Worksheet* sheet : {sender.TemplateSheet(), sender.ReportSheet()}) {
        // One block is there already, so S services need S - 1 insertions. Each goes in at the
        // same column and pushes the earlier ones and the closing block to the right.
        for (int i = 1; i < s; ++i) {
            sheet->insertColumns(layout_.insertBefore, layout_.width);
            sheet->setBorder(sheet::Range(8, layout_.insertBefore, 12, layout_.insertBefore),
                             Edge::Right, solidEdge(sheet::BorderWeight::Thin));
        }
        mergeHeadings(*sheet);
        // Blocks are written only after all insertions, when column(n, 0) gives their final
        // places: with width 5 and first column 7, blocks 1, 2 and 3 start at 7, 12 and 17.
        for (int n = 1; n <= serviceCount(); ++n) writeBlock(*sheet, n, column(n, 0));
        writeTotals(*sheet);
    }
}

// The bands end at the last block; the lines are numbered in their order.
void TServiceBlockReport::layout() {
    // With three services the layout {5, 7, 12, 10} ends the bands at 5 * 3 + 10 = 25, column Y,
    // and {2, 6, 8, 8} at 14, column N.
    const std::string last = columnLetters(layout_.last(std::max(serviceCount(), 1)));
    SetBandRange("Title", "A1:" + last + "8");
    SetBandRange("MasterData", "A10:" + last + "10");
    SetBandRange("Summary", "A12:" + last + "22");
    int n = 0;
    // NUM is not among the sort keys, so writing it does not move the line during the walk.
    for (DS().first(); !DS().eof(); DS().next()) {
        DS().edit();
        DS().fieldByName("NUM").setValue(V(std::int64_t(++n)));
        DS().post();
    }
    // The walk ends past the last line, so the dataset is put back at its start.
    DS().first();
}

// Totals columns that hold sheet formulas rather than dataset fields, which a #SUM marker by field
// name cannot reach. For lines in rows 10 to 14, column K gets SUM(K10:K14) in row 15.
void TServiceBlockReport::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                              sheet::Worksheet& report, int rowCount,
                                              int colCount) {
    const int row = maxRow_ + 1;
    for (int c : sumColumns())
        report.setFormula(row, c, "SUM(" + cellName(c, minRow_) + ":" + cellName(c, maxRow_) + ")");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 12: a line per operation ---------------------------------------------------------------

TdmEXLAmountClientBalance2::TdmEXLAmountClientBalance2(QObject* owner, db::Session* session,
                                                       std::string schema, data::DataSet* list,
                                                       std::string moduleFolder)
    : TServiceBlockReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                          "AccountClientBalance-2", "BALANCEPACK.GET_ACC_CLN_BLNS_2",
                          {5, 7, 12, 10}) {
    setObjectName("TdmEXLAmountClientBalance2");
    AutoFitColumn = true;
    AutoFitColumnName = "F";
}

// AfterQuery appends its values by position, so the order here and there must change together.
void TdmEXLAmountClientBalance2::defineFields() {
    addFields({{"NUM", F::Integer},
               {"DATE_OF", F::DateTime},
               {"ID_CLIENT", F::Integer},
               {"NAME_CLIENT", F::String, 200},
               {"FILLCUR", F::Float},
               {"EMPLOYE", F::String, 150},
               {"OPERATION", F::String, 100}});
}

void TdmEXLAmountClientBalance2::serviceFields(int n) {
    const std::string k = std::to_string(n);
    addFields({{"REFILL_" + k, F::Float}, {"DISCRD_" + k, F::Float}, {"PRICE_" + k, F::Float}});
}

// The services and fields come first, because the blocks looked up in AfterQuery and the names in
// DoFillDictionary depend on them.
void TdmEXLAmountClientBalance2::PrepareReport() {
    prepareFields();
    TServiceBlockReport::PrepareReport();
    writeOperationLegend();
}

void TdmEXLAmountClientBalance2::PrepareQuery(core::TDBItem* item) {
    TServiceBlockReport::PrepareQuery(item);
}

void TdmEXLAmountClientBalance2::DoFillDictionary() {
    TServiceBlockReport::DoFillDictionary();
    sortLines(FSortKind);
}

// Turns each operation into a line of its own. Money goes signed into FILLCUR, so a write-off of
// 50 gives -50. A service's amount stays as it came and the mark picks its column, REFILL_ or
// DISCRD_.
void TdmEXLAmountClientBalance2::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int64_t mark = rows.value(r, "MARK").toInt64();
        // A row whose mark is neither 1 nor -1 is dropped whatever the flags say.
        if (!((mark == 1 && FShowTopUps) || (mark == -1 && FShowWriteOffs))) continue;
        const std::int64_t service = rows.value(r, "ID_SERVICE").toInt64();
        const double amount = rows.value(r, "AMOUNT").toDouble();
        const int n = service == 1 ? 0 : blockOf(service);
        // This test stands before the append, so an operation of a service without a block leaves
        // no half-empty line.
        if (service != 1 && n == 0) continue;
        DS().appendRecord({V(std::int64_t(0)), rows.value(r, "DATE_OF"), idOf(item),
                           captionOf(item), service == 1 ? V(amount * double(mark)) : V(),
                           rows.value(r, "EMPLOYE"), rows.value(r, "OPERATION")});
        // A money line is complete at this point. For the others the line just appended is opened
        // again to fill the fields of its block.
        if (n == 0) continue;
        const std::string k = std::to_string(n);
        DS().edit();
        DS().fieldByName((mark == 1 ? "REFILL_" : "DISCRD_") + k).setValue(V(amount));
        DS().fieldByName("PRICE_" + k).setValue(rows.value(r, "PRICE"));
        DS().post();
    }
}

// L, M and N are the closing block's first three columns in the template, 12 to 14, so the formats
// are set before the base method inserts blocks ahead of them.
void TdmEXLAmountClientBalance2::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    for (const char* row : {"10", "12"}) {
        SetNumberFormat(std::string("L") + row, {}, 3);
        SetNumberFormat(std::string("M") + row, {}, 1);
        SetNumberFormat(std::string("N") + row, {}, 3);
    }
    TServiceBlockReport::EXLReportBeforeBuild(sender);
}

// The five columns are top-up, write-off, their difference, price and value. A top-up of 20 at
// price 3 shows 20 and 60; a write-off of 5 at the same price shows -5 and -15. Row 12 gets no
// price total, as prices do not add up, and its value total comes from the SUM formula written
// after the build.
void TdmEXLAmountClientBalance2::writeBlock(sheet::Worksheet& s, int n, int b) {
    const std::string k = std::to_string(n);
    const std::string unit = ", #SM_" + k;
    writePair(s, n, b);
    s.setText(
        8, b + 2,
        textbank::text(textbank::rrstrTotal) + " " + lower(texts::rrstr_ReplenishedShort) + unit);
    s.setText(8, b + 3, textbank::text(texts::rrstrPrice) + ", #MM");
    s.setText(8, b + 4, textbank::text(textbank::rrstrSum) + ", #MM");
    s.setFormula(10, b + 2, cellName(b, 10) + "-" + cellName(b + 1, 10));
    s.setText(10, b + 3, "#PRICE_" + k);
    s.setFormula(10, b + 4, cellName(b + 2, 10) + "*" + cellName(b + 3, 10));
    s.setFormula(12, b + 2, cellName(b, 12) + "-" + cellName(b + 1, 12));
    const std::string amount = GetAmountFormat(), cost = GetCostFormat();
    for (int row : {10, 12}) {
        for (int c = b; c <= b + 2; ++c) s.setNumberFormat(sheet::Range::cell(row, c), amount);
        s.setNumberFormat(sheet::Range::cell(row, b + 4), cost);
    }
    s.setNumberFormat(sheet::Range::cell(10, b + 3), GetCurrencyFormat());
}

// Row 10's grand totals: the quantities topped up and the values of every block.
void TdmEXLAmountClientBalance2::writeTotals(sheet::Worksheet& s) {
    const int n = serviceCount();
    std::string quantity, value;
    for (int i = 1; i <= n; ++i) {
        quantity += cellName(column(i, 2), 10) + "+";
        value += "+" + cellName(column(i, 4), 10) + "+";
    }
    s.setFormula(10, 5 * n + 8, quantity + "0");
    s.setFormula(10, 5 * n + 9, value + "0");
}

// The loop gives the fifth column of each block and of the closing block: 5 * b + 16 is 11 for b =
// -1, block 1's value in K, then 16, 21 and so on. The last two are the columns writeTotals fills,
// and must follow any change there.
std::vector<int> TdmEXLAmountClientBalance2::sumColumns() const {
    std::vector<int> columns;
    for (int b = -1; b < serviceCount(); ++b) columns.push_back(5 * b + 16);
    columns.push_back(5 * serviceCount() + 8);
    columns.push_back(5 * serviceCount() + 9);
    return columns;
}

// ---- 13: a line per client --------------------------------------------------------------------

TdmEXLAmountClientSumBalance2::TdmEXLAmountClientSumBalance2(QObject* owner, db::Session* session,
                                                             std::string schema,
                                                             data::DataSet* list,
                                                             std::string moduleFolder)
    : TServiceBlockReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                          "AccountClientSumBalance-2", "BALANCEPACK.GET_ACC_CLN_SUM_BLNS_2",
                          {2, 6, 8, 8}) {
    setObjectName("TdmEXLAmountClientSumBalance2");
}

void TdmEXLAmountClientSumBalance2::defineFields() {
    addFields({{"NUM", F::Float},
               {"ID_CLIENT", F::Integer},
               {"NAME_CLIENT", F::String, 200},
               {"INN", F::String, 30},
               {"FILLCUR", F::Float}});
}

// FILL_ takes the summed quantity and SUMM_ the summed value.
void TdmEXLAmountClientSumBalance2::serviceFields(int n) {
    const std::string k = std::to_string(n);
    addFields({{"FILL_" + k, F::Float}, {"SUMM_" + k, F::Float}});
}

void TdmEXLAmountClientSumBalance2::PrepareReport() {
    prepareFields();
    // Numbering restarts with each preparation, as AfterQuery counts on from client to client.
    recordNo_ = 1;
    TServiceBlockReport::PrepareReport();
    SetSummaryDataInfo(textbank::text(textbank::rrstrNote), 1);
    SetSummaryDataInfo(textbank::text(textbank::rrstrSymbols), 3);
    SetSummaryDataInfo(textbank::text(texts::rrstr_smb_NumberRecordInReport), 4);
    SetSummaryDataInfo(textbank::text(textbank::rrstr_smb_Client), 5);
}

// The procedure gets the choice of top-ups and write-offs, so AfterQuery adds up every row it
// returns without looking at a mark.
void TdmEXLAmountClientSumBalance2::PrepareQuery(core::TDBItem* item) {
    TServiceBlockReport::PrepareQuery(item);
    proc_.param("P_REFILL").value = V(std::int64_t(FShowTopUps ? 1 : 0));
    proc_.param("P_DISCRD").value = V(std::int64_t(FShowWriteOffs ? 1 : 0));
}

// Folds one client's rows into a single line, with money in one sum and a pair of quantity and
// value per block. Rows of services without a block are left out, yet the client still gets a
// line.
void TdmEXLAmountClientSumBalance2::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    // A client without rows takes no number, so the numbering has no gaps.
    if (rows.empty()) return;
    double money = 0;
    std::map<int, std::pair<double, double>> sums;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int64_t service = rows.value(r, "ID_SERVICE").toInt64();
        if (service == 1) {
            money += rows.value(r, "AMOUNT").toDouble();
        } else if (const int n = blockOf(service)) {
            sums[n].first += rows.value(r, "AMOUNT").toDouble();
            sums[n].second += rows.value(r, "SUMPRICE").toDouble();
        }
    }
    // A sum of zero is stored as null, whether nothing moved or top-ups and write-offs cancelled
    // out.
    auto orNull = [](double v) { return v == 0 ? V() : V(v); };
    // The values follow the order of defineFields; the key's fourth part goes to INN.
    DS().appendRecord({V(double(recordNo_++)), idOf(item), captionOf(item),
                       V(item->key().at(3).toString()), orNull(money)});
    if (sums.empty()) return;
    DS().edit();
    for (const auto& [n, s] : sums) {
        DS().fieldByName("FILL_" + std::to_string(n)).setValue(orNull(s.first));
        DS().fieldByName("SUMM_" + std::to_string(n)).setValue(orNull(s.second));
    }
    DS().post();
}

void TdmEXLAmountClientSumBalance2::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    SetNumberFormat("H10", "H12", 3);
    SetNumberFormat("J10", "J12", 3);
    SetNumberFormat("I10", "I12", 1);
    TServiceBlockReport::EXLReportBeforeBuild(sender);
}

// Two columns per service, quantity and value. Both are dataset fields, so row 12 can total them
// with #SUM markers, unlike the value column of the report per operation.
void TdmEXLAmountClientSumBalance2::writeBlock(sheet::Worksheet& s, int n, int b) {
    const std::string k = std::to_string(n);
    s.setText(7, b, "#NAME_SERVICE_" + k);
    s.setText(8, b,
              textbank::text(textbank::rrstrTotal) + " " + lower(texts::rrstr_ReplenishedShort) +
                  ", #SM_" + k);
    s.setText(8, b + 1, textbank::text(textbank::rrstrSum) + ", #MM");
    s.setText(10, b, "#FILL_" + k);
    s.setText(10, b + 1, "#SUMM_" + k);
    s.setText(12, b, "#SUM(FILL_" + k + ")");
    s.setText(12, b + 1, "#SUM(SUMM_" + k + ")");
    for (int row : {10, 12}) {
        s.setNumberFormat(sheet::Range::cell(row, b), GetAmountFormat());
        s.setNumberFormat(sheet::Range::cell(row, b + 1), GetCostFormat());
    }
}

// Row 10's grand totals: the values, then the quantities of every block.
void TdmEXLAmountClientSumBalance2::writeTotals(sheet::Worksheet& s) {
    const int n = serviceCount();
    std::string quantity = "+", value;
    for (int i = 1; i <= n; ++i) {
        quantity += cellName(column(i, 0), 10) + "+";
        value += cellName(column(i, 1), 10) + "+";
    }
    s.setFormula(10, 2 * n + 7, quantity + "0");
    s.setFormula(10, 2 * n + 8, value + "0");
}

// Only the two formula columns of writeTotals need a sheet sum, so these positions must match the
// ones there.
std::vector<int> TdmEXLAmountClientSumBalance2::sumColumns() const {
    return {2 * serviceCount() + 7, 2 * serviceCount() + 8};
}

}  // namespace clientbook
