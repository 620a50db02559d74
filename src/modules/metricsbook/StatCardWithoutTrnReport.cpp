/*
 * Builds the report on cards without recent service and adds up its balances per service at three
 * levels while the rows are read. SetParams() passes the filter to the procedure and empties the
 * totals, then AppendRow() stores each detail row and adds it to the three tables. During the
 * build FormatCell() only notes the rows where tables belong, in pending_ and summaryRow_.
 * EXLReportAfterBuild() inserts them once the sheet is complete, because inserting rows earlier
 * would shift the rows still being written.
 */
#include "StatCardWithoutTrnReport.h"
#include "MetricsbookTexts.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "reportengine/TEXLReportBand.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "data/Field.h"
#include "sheet/Worksheet.h"

namespace metricsbook {

namespace {

using FT = data::FieldType;

// The template's rows: the summary's first row, under which the report's totals go; the
// footers' column A holds the filter of their group (filled by the engine), the row below a
// footer's caption takes its totals in G:I.
constexpr int kSummaryFirstRow = 23;
// Compared exactly with the band's display name in FormatCell(), so a band renamed in the template
// must be renamed here too.
constexpr const char* kKindFooter = "GroupFooter2 - GH2";
constexpr const char* kActivityFooter = "GroupFooter1 - GH1";

// The name set here is also the prefix of the table's placeholders in Insert(), such as
// "#DS_2.BALANCE". The fields are added before the table opens, and their order is the order of
// values that appendRecord() is given.
void define(data::MemTable& table, const char* name, std::initializer_list<data::FieldDef> fields) {
    table.setName(name);
    table.setFormatSettings(core::FormatSettings::ruRU());
    for (const data::FieldDef& f : fields) table.addFieldDef(f);
    table.open();
}

// Adds BALANCE and BALANCE_SUM to the row whose `keys` hold the values of `row` (the table's
// fields in order but the two sums, which are its last), or appends `row` with them.
void addTo(data::MemTable& table, std::vector<core::Variant> row,
           std::initializer_list<const char*> keys, double balance, double sum) {
    // A linear search is enough as each table has one row per group and service; an empty table
    // falls straight through to the append.
    for (table.first(); !table.eof(); table.next()) {
        bool same = true;
        for (const char* key : keys) {
            const data::Field& field = table.fieldByName(key);
            // The field's index picks the matching value in row. This works only for keys that
            // stand before the two sums, because row does not hold those yet.
            same = same && field.value() == row[std::size_t(field.index())];
        }
        if (!same) continue;
        table.edit();
        data::Field& balanceField = table.fieldByName("BALANCE");
        data::Field& sumField = table.fieldByName("BALANCE_SUM");
        balanceField.setValue(core::Variant(balanceField.asFloat() + balance));
        sumField.setValue(core::Variant(sumField.asFloat() + sum));
        table.post();
        return;
    }
    // The order matters: BALANCE comes before BALANCE_SUM in each totals table.
    row.emplace_back(balance);
    row.emplace_back(sum);
    table.appendRecord(row);
}

}  // namespace

// AppendRow() addresses three of these fields by position: NAME_TYPE is 0, NAME_WHO is 2 and
// AFTER_SUMPRICE is 11. Inserting or moving a field means changing those indexes as well.
TEXLCardWithoutTrn::TEXLCardWithoutTrn(QObject* owner, const StatArgs& a)
    : TEXLBaseStatInfoReportDM(owner, a,
                               {"TEXLCardWithoutTrn",
                                "CardWithoutTrn",
                                "STAT_PACK.GET_CARD_WITHOUT_TRN_2",
                                "DATASET",
                                0x1E0A,
                                {{"NAME_TYPE", FT::String, 200, {}, true},
                                 {"TYPE_CARD", FT::Integer},
                                 {"NAME_WHO", FT::String, 100, {}, true},
                                 {"WHO", FT::Integer},
                                 {"ID_CLIENT", FT::Integer},
                                 {"CLIENT_NAME", FT::String, 255},
                                 {"GRAFNUM", FT::String, 40},
                                 {"STATE", FT::String, 40},
                                 {"SERVICE", FT::String, 40},
                                 {"BALANCE", FT::Float},
                                 {"PRICE", FT::Float},
                                 {"AFTER_SUMPRICE", FT::Float, 0, {}, true},
                                 {"BALANCE_SUM", FT::Float},
                                 {"DATE_OF", FT::DateTime}},
                                {{"H15:H24", 1}, {"I15", 2}, {"J15", 3}, {"I17:I24", 3}},
                                {},
                                {},
                                {"prDate"}}) {
    define(kindTotals_, "DS_2",
           {{"NAME_TYPE", FT::String, 200},
            {"TYPE_CARD", FT::Integer},
            {"NAME_WHO", FT::String, 100},
            {"WHO", FT::Integer},
            {"SERVICE", FT::String, 40},
            {"BALANCE", FT::Float},
            {"BALANCE_SUM", FT::Float}});
    define(activityTotals_, "DS_3",
           {{"NAME_TYPE", FT::String, 200},
            {"TYPE_CARD", FT::Integer},
            {"SERVICE", FT::String, 40},
            {"BALANCE", FT::Float},
            {"BALANCE_SUM", FT::Float}});
    define(totals_, "DS_Total",
           {{"SERVICE", FT::String, 40}, {"BALANCE", FT::Float}, {"BALANCE_SUM", FT::Float}});
    RegisterDataSet("DS_2", &kindTotals_);
    RegisterDataSet("DS_3", &activityTotals_);
    RegisterDataSet("DS_Total", &totals_);
}

void TEXLCardWithoutTrn::SetParams(db::StoredProc& proc) {
    proc.param("P_DATE_OF").value = core::Variant(wholeDay(DateOf, false));
    proc.param("P_DATE_BEGIN").value = core::Variant(DateBegin);
    proc.param("P_USE_DATE_BEGIN").value = flag(UseDateBegin);
    proc.param("P_PERIOD_LENGTH").value = core::Variant(std::int64_t(PeriodLength));
    proc.param("P_PERIOD_MEASUREMENT").value = core::Variant(PeriodMeasurement);
    // The totals are accumulated, so a second run without this reset would add its balances to
    // those of the first. The noted rows belong to the previous sheet and go too.
    kindTotals_.emptyDataSet();
    activityTotals_.emptyDataSet();
    totals_.emptyDataSet();
    pending_.clear();
    // Zero means that the summary has not been met yet; FormatCell() and EXLReportAfterBuild()
    // both test for it.
    summaryRow_ = 0;
}

void TEXLCardWithoutTrn::AppendRow(const db::RowSet& rows, std::size_t row) {
    std::vector<core::Variant> values = FieldValues(rows, row);
    // The keys as integers, whatever number type the server gives them in.
    const core::Variant type(std::int64_t(number(Value(rows, row, "TYPE_CARD"))));
    const core::Variant who(std::int64_t(number(Value(rows, row, "WHO"))));
    // Type 1 is captioned as inactive and any other value as active; below, 2 is captioned as
    // firms and any other value as private persons.
    const core::Variant nameType(
        textbank::text(type.toInt64() == 1 ? texts::rrstrNotActiveCards : texts::rrstrActiveCards));
    const core::Variant nameWho(
        textbank::text(who.toInt64() == 2 ? textbank::rrstrFirms : textbank::rrstrPrivatePersons));
    values[0] = nameType;
    values[2] = nameWho;
    values[11] = core::Variant(0.0);
    DS().appendRecord(values);
    const core::Variant& service = Value(rows, row, "SERVICE");
    const double balance = number(Value(rows, row, "BALANCE"));
    const double sum = number(Value(rows, row, "BALANCE_SUM"));
    // The values follow the field order of DS_2, and those of activity the order of DS_3. Suppose
    // service S has inactive cards with balance 100 and sum 500 for firms, then 50 and 200 for
    // private persons. DS_2 gets two rows, while DS_3 and DS_Total each keep one row for S with
    // 150 and 700.
    std::vector<core::Variant> kind;
    for (const core::Variant* v : {&nameType, &type, &nameWho, &who, &service}) kind.push_back(*v);
    addTo(kindTotals_, std::move(kind), {"TYPE_CARD", "WHO", "SERVICE"}, balance, sum);
    std::vector<core::Variant> activity;
    for (const core::Variant* v : {&nameType, &type, &service}) activity.push_back(*v);
    addTo(activityTotals_, std::move(activity), {"TYPE_CARD", "SERVICE"}, balance, sum);
    addTo(totals_, std::vector<core::Variant>(1, service), {"SERVICE"}, balance, sum);
}

void TEXLCardWithoutTrn::BeforeBuild() {
    SetDictValue("prDate", core::FormatDateTime(Report().Locale().shortDateFormat, DateOf,
                                                Report().Locale()));
}

void TEXLCardWithoutTrn::FormatCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                                    int rowInReport, int, const std::string& value) {
    const std::string name = band.GetDisplayName();
    // The method is called for cell after cell, so only the first cell of that template row sets
    // summaryRow_.
    if (band.BandType() == reportengine::TEXLReportBandType::Summary &&
        rowInTemplate == kSummaryFirstRow && summaryRow_ == 0)
        summaryRow_ = rowInReport;
    if (name != kKindFooter && name != kActivityFooter) return;
    const std::string caption = core::upperCase(textbank::text(texts::rrstrTotalBy));
    // Only a cell containing the caption queues its row; the footer's other cells are passed over,
    // so that one caption gives one table.
    if (core::upperCase(value).find(caption) == std::string::npos) return;
    pending_.push_back({name == kKindFooter, rowInReport});
}

void TEXLCardWithoutTrn::Insert(sheet::Worksheet& report, data::MemTable& totals, int row,
                                const std::string& filter) {
    const std::string at = std::to_string(row);
    const std::string prefix = "#" + totals.name() + ".";
    // Writes one row of placeholders into columns G, H and I, which InsertDataSetRows() then fills
    // from the table. For DS_2 at row 30 the range is G30:I30 and its first cell reads
    // "#DS_2.SERVICE".
    report.setText(row, 7, prefix + "SERVICE");
    report.setText(row, 8, prefix + "BALANCE");
    report.setText(row, 9, prefix + "BALANCE_SUM");
    totals.setFilter(filter);
    // An empty filter, as the report's own totals pass, leaves every row in. Filtering is switched
    // off again afterwards because the same table serves several footers.
    totals.setFiltered(!filter.empty());
    InsertDataSetRows(totals, "G" + at + ":I" + at, false);
    totals.setFiltered(false);
}

void TEXLCardWithoutTrn::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                             sheet::Worksheet& report, int rowCount, int colCount) {
    // The footers' filters are read before any table moves the rows under them.
    std::vector<std::string> filters;
    for (const Pending& p : pending_) filters.push_back(report.displayText(p.row, 1));
    // Column A held the filter only for this method, so it is cleared from the finished sheet;
    // filters keeps the texts in the same order as pending_.
    for (const Pending& p : pending_) report.clearContents(sheet::Range::cell(p.row, 1));
    // The summary lies below the footers, so its table goes first. With footers in rows 12 and 20
    // and the summary in row 25, tables are placed at 26, then 21, then 13, and each insertion
    // moves only rows already dealt with.
    if (summaryRow_ > 0) Insert(report, totals_, summaryRow_ + 1, {});
    // From the last footer up, so that the rows a table adds move none still to be filled.
    for (std::size_t i = pending_.size(); i-- > 0;)
        Insert(report, pending_[i].kindFooter ? kindTotals_ : activityTotals_, pending_[i].row + 1,
               filters[i]);
    TEXLBaseStatInfoReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace metricsbook
