/*
 * Builds four balance spreadsheets from stored-procedure rows, with totals per service at the end.
 * ReadRows and AppendRow put records in the dataset and add balances to the shared totals_.
 * BeforeBuild then fits the template to the page's options and calls FillTotals, which turns
 * totals_ into dictionary values; FormatCell hides the total rows left without a service. The
 * options must therefore be set before the report is prepared, and the totals must be complete
 * before FillTotals. Records are filled by position, so a field list and the values written for it
 * have to change together.
 */
#include "StatDebtorReports.h"

#include "MetricsbookTexts.h"

#include "reportengine/TEXLReportBand.h"
#include "reportengine/TEXLReportBands.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/PickerResources.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "sheet/Worksheet.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace metricsbook {

namespace {

using FT = data::FieldType;

// The number that stands for a firm differs between the reports, so the caller passes it: the
// debtors by card and by client use 1, the account balances use 2. A null kind, like any other
// number, gives the text for private persons.
std::string clientKindText(const core::Variant& kind, std::int64_t firm,
                           const textbank::NamedText& firms) {
    return textbank::text(!kind.isNull() && kind.toInt64() == firm ? firms
                                                                   : textbank::rrstrPrivatePersons);
}

// The fields of a balance by client kind, client and service: the client's, `card` between the
// client and the service, the service's and the balance, then `last`.
std::vector<StatField> balanceFields(std::vector<StatField> card, std::vector<StatField> last) {
    // The order is a contract with the AppendRow methods, which pass bare values in the same
    // sequence. The card report gets ten fields: four for kind and client, two for the card, three
    // for service and balance, one for the manager.
    std::vector<StatField> fields{{"WHO", FT::Integer},
                                  {"NAME_WHO", FT::String, 100},
                                  {"ID_CLIENT", FT::Integer},
                                  {"Client_Name", FT::String, 100}};
    fields.insert(fields.end(), card.begin(), card.end());
    fields.push_back({"ID_SERVICE", FT::Integer});
    fields.push_back({"NAME_SERVICE", FT::String, 40});
    fields.push_back({"BALANCE", FT::Float});
    fields.insert(fields.end(), last.begin(), last.end());
    return fields;
}

// The template rows whose money-service amounts take the cost format: the master row and the
// fifteen total rows.
std::vector<int> moneyRows(int master, int firstTotal) {
    // For master 13 and first total 16 this gives 13 and 16 to 30, the same rows the card report
    // names in its range I13;I16:I30. Both have to move together when the template changes.
    std::vector<int> rows{master};
    for (int i = 0; i < ServiceTotals::kRows; ++i) rows.push_back(firstTotal + i);
    return rows;
}

}  // namespace

void TEXLServiceTotalsReport::clearTemplateCell(const std::string& address) {
    // Does nothing when the report has no template sheet.
    if (sheet::Worksheet* sheet = Report().TemplateSheet())
        sheet->clearContents(sheet::Range::parse(address));
}

// The braces around firstTotalRow make a list that holds this one row number; parentheses would
// make a list of that many zeros. A report with a second block of totals adds its first row
// afterwards, as TEXLDebtor does.
TEXLServiceTotalsReport::TEXLServiceTotalsReport(QObject* owner, const StatArgs& a,
                                                 StatReportSpec spec, int firstTotalRow,
                                                 bool withAccount)
    : TEXLBaseStatInfoReportDM(owner, a, std::move(spec)),
      totalBlocks_{firstTotalRow},
      withAccount_(withAccount) {
    // The names of the totals block get empty values at construction, so they are present before
    // FillTotals has run. The ACCOUNT names are added only for a report that shows account sums.
    auto& dictionary = Report().Dictionary();
    dictionary.SetValue("CaptionItog", "");
    for (int i = 1; i <= ServiceTotals::kRows; ++i) {
        const std::string n = std::to_string(i);
        dictionary.SetValue("SERVICE_" + n, "");
        dictionary.SetValue("BALANCE_" + n, "");
        if (withAccount_) dictionary.SetValue("ACCOUNT_" + n, "");
    }
}

// With the service in column 5 the amount column is 6, that is F. The number must be the one left
// after the template's columns were deleted, because FormatCell compares it with columns of the
// finished report.
void TEXLServiceTotalsReport::moneyAfterService(int serviceColumn) {
    Money().serviceColumn = serviceColumn;
    Money().columns = {ColumnName(serviceColumn + 1)};
}

// The AppendRow overrides add to totals_, so sums left from an earlier reading would be counted
// again without the clear.
void TEXLServiceTotalsReport::ReadRows(db::StoredProc& proc) {
    totals_.clear();
    TEXLBaseStatInfoReportDM::ReadRows(proc);
}

void TEXLServiceTotalsReport::FillTotals() {
    // The reduction has to come first: the loop below has places for kRows services only and would
    // pass over further ones.
    totals_.reduce();
    SetDictValue("CaptionItog", textbank::text(texts::rstrSumOfService) + ":");
    for (int i = 1; i <= ServiceTotals::kRows; ++i) {
        const std::string n = std::to_string(i);
        // With four services, rows 1 to 4 take a name and a balance and the rest take empty
        // strings. The empty name must stay blank, since FormatCell recognises an unused row by
        // it.
        const bool has = i <= int(totals_.rows().size());
        const ServiceTotals::Row* row = has ? &totals_.rows()[std::size_t(i - 1)] : nullptr;
        SetDictValue("SERVICE_" + n, row ? row->name : std::string());
        SetDictValue("BALANCE_" + n, row ? totalText(row->balance) : std::string());
        if (withAccount_)
            SetDictValue("ACCOUNT_" + n, row ? totalText(row->account) : std::string());
    }
}

// The service cell alone decides, so a blank amount in another column doesn't hide its row.
void TEXLServiceTotalsReport::FormatCell(reportengine::TEXLReportBand&, int rowInTemplate,
                                         int rowInReport, int columnInReport,
                                         const std::string& value) {
    // A total row without a service is hidden.
    if (columnInReport != Money().serviceColumn || !core::trim(value).empty()) return;
    // A block that starts at 16 covers template rows 16 to 30. The block is found by the template
    // row, but the height is set on the report row, because the data rows above have pushed the
    // totals down.
    for (int first : totalBlocks_)
        if (rowInTemplate >= first && rowInTemplate < first + ServiceTotals::kRows)
            if (sheet::Worksheet* sheet = Report().ReportSheet())
                sheet->setRowHeight(rowInReport, 0);
}

// ---- the debtors
// ---------------------------------------------------------------------------------

TEXLDebtorReport::TEXLDebtorReport(QObject* owner, const StatArgs& a, StatReportSpec spec,
                                   int firstTotalRow, const textbank::NamedText& kind,
                                   const textbank::NamedText& firms,
                                   std::vector<std::string> cardColumns, Layout layout)
    : TEXLServiceTotalsReport(owner, a, std::move(spec), firstTotalRow, false),
      kind_(kind),
      firms_(firms),
      cardColumns_(std::move(cardColumns)),
      layout_(std::move(layout)) {}

// The kind of debtors is added to whatever title arrives: "A (B)" becomes "A (B).K." when K is the
// text of kind_.
void TEXLDebtorReport::SetTitle(const std::string& value) {
    TEXLServiceTotalsReport::SetTitle(value + "." + textbank::text(kind_) + ".");
}

// Copies one result row into the dataset in the order of balanceFields and adds its balance to the
// service's total.
void TEXLDebtorReport::AppendRow(const db::RowSet& rows, std::size_t row) {
    const core::Variant& kind = Value(rows, row, "WHO");
    const double balance = number(Value(rows, row, "BALANCE"));
    std::vector<core::Variant> values{kind, core::Variant(clientKindText(kind, 1, firms_)),
                                      Value(rows, row, "ID_CLIENT"),
                                      Value(rows, row, "NAME_CLIENT")};
    // These columns must match the `card` fields given to balanceFields in number and order:
    // GRAF_NUM and OWNER by card, none by client. One too many or too few would shift the service,
    // the balance and the manager into wrong fields.
    for (const std::string& column : cardColumns_) values.push_back(Value(rows, row, column));
    for (const char* column : {"ID_SERVICE", "NAME_SERVICE"})
        values.push_back(Value(rows, row, column));
    values.emplace_back(balance);
    values.push_back(Value(rows, row, "MANAGER"));
    DS().appendRecord(values);
    totals_.add(Value(rows, row, "ID_SERVICE").toInt64(), textOf(Value(rows, row, "NAME_SERVICE")),
                balance, 0, false);
}

// The manager's column is the rightmost one, so it is dealt with first, while its template address
// still holds. Deleting the columns to its left beforehand would move it away from J or G.
void TEXLDebtorReport::BeforeBuild() {
    if (!ShowManager) DeleteColumn(layout_.managerColumn);
    // With the grouping the manager stands in the client's header.
    if (GroupByClient && ShowManager) clearTemplateCell(layout_.managerCell);
    // The two sets of columns exclude each other: with the grouping the row's own client columns
    // go, without it the columns of the group headers go.
    const char* column = GroupByClient ? layout_.groupedColumn : layout_.ungroupedColumn;
    const int count = GroupByClient ? layout_.groupedCount : layout_.ungroupedCount;
    // The same letter is deleted again and again because the next column slides into its place. By
    // card with the grouping, E deleted three times removes the template's E, F and G.
    for (int i = 0; i < count; ++i) DeleteColumn(column);
    // By card the service stands in H. Three deleted columns bring it to E, which is 5, and two
    // bring it to F, which is 6; these are the numbers in the layout.
    moneyAfterService(GroupByClient ? layout_.groupedServiceColumn
                                    : layout_.ungroupedServiceColumn);
    FillTotals();
    // The band removal waits for the layout step. The function holds `this` and reads
    // GroupByClient when it is called, so the option must not change between the column deletions
    // and that moment.
    Report().OnLayout = [this](reportengine::TEXLReport&) {
        if (!GroupByClient)
            for (const std::string& band : layout_.ungroupedBands) DeleteBand(band);
    };
}

// The template: C, D the card group's columns, E..G client, card and holder of a row without
// groups, H the service, I the balance, J the manager.
TEXLCardDebtor::TEXLCardDebtor(QObject* owner, const StatArgs& a)
    : TEXLDebtorReport(owner, a,
                       {"TEXLCardDebtor",
                        "CardDebtor",
                        "STAT_PACK.GET_CARD_INFO_3",
                        "RESULT",
                        0x1008,
                        balanceFields({{"Graf_num", FT::String, 20}, {"Owner", FT::String, 100}},
                                      {{"MANAGER", FT::String, 100}}),
                        {{"I13;I16:I30", 1}},
                        {0, moneyRows(13, 16)}},
                       16, texts::rstrAccordingToCards, textbank::rstrFirms, {"GRAF_NUM", "OWNER"},
                       {"J", "J13", "E", 3, "C", 2, 5, 6, {"GroupHeader3", "GroupHeader2"}}) {}

// The template: C the client group's column, D the client of a row without groups, E the
// service, F the balance, G the manager.
TEXLClientDebtor::TEXLClientDebtor(QObject* owner, const StatArgs& a)
    : TEXLDebtorReport(owner, a,
                       {"TEXLClientDebtor",
                        "ClientDebtor",
                        "STAT_PACK.GET_BALANCE_NEGATIVE",
                        "DATASET",
                        0x1008,
                        balanceFields({}, {{"MANAGER", FT::String, 100}}),
                        {{"F12;F15:F29", 1}},
                        {0, moneyRows(12, 15)}},
                       15, texts::rstrAccordingToClients, textbank::rrstrFirms, {},
                       {"G", "G12", "D", 1, "C", 1, 4, 4, {"GroupHeader2"}}) {}

// ---- the debtors, second report -----------------------------------------------------------------

namespace {

// ReadRows writes into this list by index: 0 is NAME_WHO, 9 is MAX_DATE and 10 is MD_BLNC, and the
// service names and balances must remain the last thirty. The entries that end in `true` are those
// ReadRows fills itself. A field inserted in the middle means changing these indexes.
std::vector<StatField> debtorFields() {
    std::vector<StatField> fields{{"NAME_WHO", FT::String, 100, {}, true},
                                  {"ID_GROUP", FT::Float},
                                  {"GROUP_NAME", FT::String, 100},
                                  {"CLIENT_TYPE", FT::Integer},
                                  {"CLIENT_ID", FT::Integer},
                                  {"CLIENT_NAME", FT::String, 100},
                                  {"ID_SERVICE", FT::Integer},
                                  {"SERVICE_NAME", FT::String, 40},
                                  {"BALANCE", FT::Float},
                                  {"MAX_DATE", FT::String, 20, {}, true},
                                  {"MD_BLNC", FT::String, 30, {}, true},
                                  {"PHONE_NUM", FT::String, 40},
                                  {"CONT_FACE", FT::String, 100},
                                  {"COM", FT::String, 100},
                                  {"FOR_ORDER", FT::String, 100},
                                  {"DATE_OF_BLOCKING", FT::String, 20, "BLOCKED_DATE"},
                                  {"MANAGER", FT::String, 100}};
    // The names come as one run and the balances as another, not in pairs; ReadRows reaches a
    // balance by adding kRows to the index of its name.
    for (int i = 1; i <= ServiceTotals::kRows; ++i)
        fields.push_back({"SERVICE_" + std::to_string(i), FT::String, 40, {}, true});
    for (int i = 1; i <= ServiceTotals::kRows; ++i)
        fields.push_back({"BALANCE_" + std::to_string(i), FT::Float, 0, {}, true});
    return fields;
}

// The template rows of a group's totals and of the report's totals.
constexpr int kGroupTotalRow = 17;
// With fifteen rows each, the blocks cover 17 to 31 and 35 to 49, as in the cell ranges passed to
// the constructor.
constexpr int kReportTotalRow = 35;

// Gives 31 rows: the master row 14 and both blocks of totals.
std::vector<int> debtorMoneyRows() {
    std::vector<int> rows{14};
    for (int i = 0; i < ServiceTotals::kRows; ++i) {
        rows.push_back(kGroupTotalRow + i);
        rows.push_back(kReportTotalRow + i);
    }
    return rows;
}

// A debt bound as the page shows it: a positive number without trailing zeros.
std::string boundText(double negative) {
    // Zero is handled apart because negating 0.0 gives a negative zero, which could be printed
    // with a minus sign. A bound of -500 is shown as 500.
    return core::FloatToStr(negative == 0 ? 0.0 : -negative, core::FormatSettings::ruRU());
}

}  // namespace

// Columns are hidden by width here and not deleted, so the service column 9 and the amount columns
// J and M can be fixed at once, without moneyAfterService.
TEXLDebtor::TEXLDebtor(QObject* owner, const StatArgs& a)
    : TEXLServiceTotalsReport(owner, a,
                              {"TEXLDebtor",
                               "Debtor",
                               "STAT_PACK.GET_DEBTOR",
                               "P_DATASET",
                               0x5D0E,
                               debtorFields(),
                               {{"J14;J17:J31;J35:J49;M14", 1}},
                               {9, debtorMoneyRows(), {"J", "M"}},
                               {},
                               {"Range"}},
                              kReportTotalRow, false) {
    // The group totals' cells name their fields "DS.SERVICE_n": the dictionary has the same
    // names for the report's totals.
    Report().RegisterDataSet("DS", &DS());
    // The base knows only the report's block at 35. Adding 17 lets FormatCell hide the unused rows
    // under each group as well.
    totalBlocks_.push_back(kGroupTotalRow);
    auto& dictionary = Report().Dictionary();
    for (int i = 1; i <= ServiceTotals::kRows; ++i) {
        dictionary.SetValue("GROUPSERVICE_" + std::to_string(i), "");
        dictionary.SetValue("GROUPBALANCE_" + std::to_string(i), "");
    }
}

// Only the options that choose data go to the routine. Sorting is applied in ReadRows, and the
// choice of columns and bands in BeforeBuild.
void TEXLDebtor::SetParams(db::StoredProc& proc) {
    proc.param("P_BEGIN_RANGE").value = core::Variant(BeginRange);
    proc.param("P_END_RANGE").value = core::Variant(EndRange);
    proc.param("P_FP_BALANCES").value = flag(BalancesFP);
    proc.param("P_ONLY_INWORK").value = flag(NoShowNotWorkingClients);
    proc.param("P_SEPARATE_NOTWORKS").value = flag(SeparateNotWorkClients);
}

// Replaces the base reading, because a group's totals must be known before its first record is
// written. That takes two passes over the same rows.
void TEXLDebtor::ReadRows(db::StoredProc& proc) {
    totals_.clear();
    const db::RowSet& rows = proc.cursor(Spec().cursor);
    // First the totals of every client kind and group, then the rows: the first row of a group
    // carries the group's totals, which the group's footer sums.
    std::map<std::pair<std::int64_t, double>, GroupServiceColumns> groups;
    // The key joins the client kind and the group, so group 7 of the firms and group 7 of the
    // private persons are summed apart. An entry is created the first time it is asked for, also
    // for a group whose balances are all zero.
    auto groupOf = [&](std::size_t r) -> GroupServiceColumns& {
        return groups[{Value(rows, r, "CLIENT_TYPE").toInt64(),
                       number(Value(rows, r, "ID_GROUP"))}];
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double balance = number(Value(rows, r, "BALANCE"));
        if (balance != 0)
            groupOf(r).add(Value(rows, r, "ID_SERVICE").toInt64(),
                           textOf(Value(rows, r, "SERVICE_NAME")), balance);
    }
    // There are 47 fields, 17 of them before the totals, so 47 - 30 gives index 17 for SERVICE_1.
    const std::size_t firstTotal = Spec().fields.size() - 2 * ServiceTotals::kRows;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        NoteService(rows, r);
        std::vector<core::Variant> values = FieldValues(rows, r);
        const core::Variant& kind = Value(rows, r, "CLIENT_TYPE");
        // The kind is 2 for a firm here, and null counts as a private person.
        values[0] = core::Variant(textbank::text(!kind.isNull() && kind.toInt64() == 2
                                                     ? textbank::rrstrFirms
                                                     : textbank::rrstrPrivatePersons));
        // MAX_DATE holds a date and an amount in one text; the halves go into fields 9 and 10.
        const DateAndAmount topUp = splitDateAndAmount(textOf(Value(rows, r, "MAX_DATE")));
        values[9] = core::Variant(topUp.date);
        values[10] = core::Variant(topUp.amount);
        std::vector<GroupServiceColumns::Column>& columns = groupOf(r).columns();
        // For n = 2 the name goes to index 19 and the balance to 34. This relies on a group having
        // no more than kRows columns, as further names would run into the balances.
        for (std::size_t n = 0; n < columns.size(); ++n) {
            values[firstTotal + n] = core::Variant(columns[n].name);
            values[firstTotal + ServiceTotals::kRows + n] = core::Variant(columns[n].balance);
            // Only the first row of the group keeps the sum. If it carries -300 and the later rows
            // 0, the footer's sum is -300 however many rows there are. The names stay on all rows
            // of the group.
            columns[n].balance = 0;
        }
        DS().appendRecord(values);
        const double balance = number(Value(rows, r, "BALANCE"));
        if (balance != 0)
            totals_.add(Value(rows, r, "ID_SERVICE").toInt64(),
                        textOf(Value(rows, r, "SERVICE_NAME")), balance, 0, true);
    }
    // Kind and group lead the index so that the groups stay in one piece; FOR_ORDER sorts only
    // inside a group. The sums survive the new order because it doesn't matter which row of the
    // group carries them.
    if (SortByClientName) DS().setIndexFieldNames("CLIENT_TYPE;ID_GROUP;FOR_ORDER");
}

// A width of 0 keeps the column in place, so the letters used by the formats, the money columns
// and the template addresses stay valid.
void TEXLDebtor::hideColumns(sheet::Worksheet& sheet) const {
    // The blocking date, the manager and the comment (with every card's own line only).
    if (!ShowBlockedDate) sheet.setColumnWidth(12, 0);
    if (!ShowManagerOfClients) sheet.setColumnWidth(6, 0);
    // The comment column needs both options; either one missing hides it.
    if (!(ShowCardStatus && NoGroupByClients)) sheet.setColumnWidth(5, 0);
}

void TEXLDebtor::BeforeBuild() {
    // When clients are grouped, the master row's own client cells are emptied. Without the
    // grouping they stay, and GroupHeader3 is deleted in the layout step instead.
    if (!NoGroupByClients) clearTemplateCell("D14:H14");
    if (sheet::Worksheet* sheet = Report().TemplateSheet()) hideColumns(*sheet);
    // The bounds are swapped for reading: BeginRange -5000 and EndRange -100 are shown as from 100
    // until 5000.
    SetDictValue("Range", textbank::text(texts::rrstrRange) + " " +
                              core::lowerCase(textbank::text(textbank::rrstrDateFrom)) + " " +
                              boundText(EndRange) + " " +
                              core::lowerCase(textbank::text(texts::rstr_Until)) + " " +
                              boundText(BeginRange));
    FillTotals();
    // Without the report's totals the summary band is set to rows 51 to 61, which lie below the
    // totals block ending at 49.
    Report().OnLayout = [this](reportengine::TEXLReport&) {
        if (!ShowTotalByReport) SetBandRange("Summary", "A51:N61");
        if (NoGroupByClients) DeleteBand("GroupHeader3");
    };
}

// The columns are hidden a second time, now on the finished sheet, and after the base's step so
// that these widths are set last.
void TEXLDebtor::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                     int rowCount, int colCount) {
    TEXLServiceTotalsReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
    hideColumns(report);
}

// ---- account balances --------------------------------------------------------------------------

TEXLBalanceAccount::TEXLBalanceAccount(QObject* owner, const StatArgs& a)
    : TEXLServiceTotalsReport(
          owner, a,
          {"TEXLBalanceAccount",
           "BalanceAccount",
           "STAT_PACK.GET_BALANCE_ACCOUNT",
           "P_DATASET",
           0x7D1E,
           balanceFields({}, {{"DATE_ACCOUNT", FT::String, 20}, {"ACCOUNT", FT::String, 30}}),
           {{"G12;G15:G29;H12;H15:H29", 1}},
           {6, moneyRows(12, 15), {"G", "H"}}},
          15, true) {}

// SUM_DATE is one text, the date and the account amount joined by an underscore. A row with no
// balance and no account entry ("_0") is left out of both the dataset and the totals.
void TEXLBalanceAccount::AppendRow(const db::RowSet& rows, std::size_t row) {
    const std::string sumDate = textOf(Value(rows, row, "SUM_DATE"));
    const double balance = number(Value(rows, row, "BALANCE"));
    if (balance == 0 && sumDate == "_0") return;
    const core::Variant& kind = Value(rows, row, "CLIENT_TYPE");
    DateAndAmount split = splitDateAndAmount(sumDate);
    // Only a text that is "_0" as a whole has no amount: a dated zero is an amount of 0.
    if (split.amount.empty() && sumDate != "_0" && !split.date.empty()) split.amount = "0";
    // Nine values in the order of balanceFields, with the account's date and amount as the `last`
    // fields.
    DS().appendRecord({kind, core::Variant(clientKindText(kind, 2, textbank::rrstrFirms)),
                       Value(rows, row, "CLIENT_ID"), Value(rows, row, "CLIENT_NAME"),
                       Value(rows, row, "ID_SERVICE"), Value(rows, row, "SERVICE_NAME"),
                       core::Variant(balance), core::Variant(split.date),
                       core::Variant(split.amount)});
    // The sum is taken from the raw text after the first underscore, where it is counted in
    // ten-thousandths: 150000 becomes 15. An empty amount adds 0 and isn't parsed, since std::stod
    // throws on a text without a number.
    const double account =
        split.amount.empty() ? 0.0 : std::stod(sumDate.substr(sumDate.find('_') + 1)) / 10000.0;
    totals_.add(Value(rows, row, "ID_SERVICE").toInt64(), textOf(Value(rows, row, "SERVICE_NAME")),
                balance, account, true);
}

void TEXLBalanceAccount::BeforeBuild() {
    // This report has no options that move columns, so the totals are all that is left to prepare.
    FillTotals();
}

}  // namespace metricsbook
