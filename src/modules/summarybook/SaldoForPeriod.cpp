/*
 * Builds a turnover balance sheet with one row per client and fits the sheet's columns to the
 * chosen options. Each client's procedure runs with online type 0, and when online data is wanted
 * AfterQuery runs it again with type 2 and takes that turnover off the closing balance. Before the
 * build, unwanted columns are deleted and counted in columns_, which layout then uses for the
 * right edge of the bands, so the deletion has to come first. The public flags are read in both
 * stages and should not change between them.
 */
#include "SaldoForPeriod.h"

#include "reportengine/TEXLReportBand.h"

#include "core/Format.h"
#include "core/TDBItem.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

namespace summarybook {

namespace {

// The sheet as designed: a client a row (8), its totals on row 9 and the legend from row 13.
constexpr int kTemplateColumns = 15;  // A:O

}  // namespace

TEXLSaldoForPeriod::TEXLSaldoForPeriod(QObject* owner, db::Session* session, std::string schema,
                                       data::DataSet* list, std::string moduleFolder)
    : TEXLBaseComReportDM(owner, session, std::move(schema), list, std::move(moduleFolder)),
      stprocSaldoForPeriod_(session, &Components(), "stprocSaldoForPeriod") {
    setObjectName("TEXLSaldoForPeriod");
    stprocSaldoForPeriod_.setProcName("XXX.BALANCEPACK.SALDO_FOR_PERIOD");
    // AfterQuery fills these by position and overwrites positions 6 and 7, debet_end and
    // credit_end, by number.
    addFields(DS(), {number("ID"), name(100), number("debet_begin"), number("credit_begin"),
                     number("turn_debet"), number("turn_credit"), number("debet_end"),
                     number("credit_end"), number("debet_online_end"), number("credit_online_end"),
                     number("limit_overdraft"), integer("n")});
    exlrptMain.Title = " ";
    WorkQueryOptions = unsigned(WorkQueryOption::Execute);
}

std::pair<double, double> TEXLSaldoForPeriod::OnlineClosing(double debit, double credit, double td,
                                                            double tc) {
    // Credit counts as positive, and the pending turnover is undone by adding its debit and taking
    // off its credit. A credit balance of 20 with a pending credit of 50 gives 20 - 50 = -30,
    // returned as a debit of 30 and a credit of 0. At least one side of the result is zero.
    const double net = credit - debit + td - tc;
    return net < 0 ? std::pair{-net, 0.0} : std::pair{0.0, net};
}

void TEXLSaldoForPeriod::InitDataModule() {
    TEXLBaseComReportDM::InitDataModule();
    exlrptMain.TemplSheet = "SaldoForPeriod";
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int columnInReport,
                                     sheet::Worksheet& report, const std::string& value) {
        formatCell(band, rowInTemplate, rowInReport, columnInReport, report, value);
    };
}

void TEXLSaldoForPeriod::InitResFields() {
    TEXLBaseComReportDM::InitResFields();
    SetResGroups(ResGroups() | 0x1E06, 0);
}

db::Component* TEXLSaldoForPeriod::GetWorkQuery() {
    return &stprocSaldoForPeriod_;
}

void TEXLSaldoForPeriod::setOptions(int onlineType) {
    db::StoredProc& p = stprocSaldoForPeriod_;
    p.param("PONLYACCOUNT").value = core::Variant(0.0);
    p.param("P_USE_BUZZ_OP").value = core::Variant(UseSentOrders ? 1.0 : 0.0);
    p.param("P_USE_FC_REST").value = core::Variant(UseFixPriceRest ? 1.0 : 0.0);
    p.param("P_ONLINE_TRN_TYPE").value = core::Variant(double(onlineType));
}

void TEXLSaldoForPeriod::PrepareQuery(core::TDBItem* item) {
    TEXLBaseComReportDM::PrepareQuery(item);
    // The type has to go back to 0 for each client, because AfterQuery may have left it at 2 after
    // the previous one.
    setOptions(0);
}

void TEXLSaldoForPeriod::AfterQuery(core::TDBItem* item) {
    db::StoredProc& p = stprocSaldoForPeriod_;
    auto out = [&p](const char* name) { return p.param(name).value; };
    std::vector<core::Variant> values = {item->key().at(0), item->key().at(1)};
    for (const char* name : {"P_SALDO_DEBET_BEGIN", "P_SALDO_CREDIT_BEGIN", "P_TURN_DEBET",
                             "P_TURN_CREDIT", "P_SALDO_DEBET_END", "P_SALDO_CREDIT_END"})
        values.push_back(out(name));
    // These are read before the possible second run, which overwrites the output parameters of the
    // same procedure object. The overdraft limit below is taken from the first run for the same
    // reason.
    const double debit = numberOf(out("P_SALDO_DEBET_END")),
                 credit = numberOf(out("P_SALDO_CREDIT_END"));
    // The last value numbers the clients from 1, as the record is not yet in the dataset when they
    // are counted.
    values.insert(values.end(), {core::Variant(debit), core::Variant(credit),
                                 core::Variant(numberOf(out("P_LIMIT_OVERDRAFT"))),
                                 core::Variant(std::int64_t(DS().recordCount() + 1))});
    if (ShowOnlineData) {
        // The closing balance without the online transactions not confirmed yet.
        setOptions(2);
        p.execute();
        // The closing balance is the first run's and the turnover the second run's.
        const auto [d, c] = OnlineClosing(debit, credit, numberOf(out("P_TURN_DEBET")),
                                          numberOf(out("P_TURN_CREDIT")));
        // From here debet_end and credit_end hold the balance without the pending transactions,
        // while debet_online_end and credit_online_end keep the first run's closing balance.
        values[6] = core::Variant(d);
        values[7] = core::Variant(c);
    }
    DS().appendRecord(values);
}

// Columns N (overdraft), M and L (online) and D (the client's number) go unless asked for,
// the right-most first.
void TEXLSaldoForPeriod::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLBaseComReportDM::EXLReportBeforeBuild(sender);
    SetNumberFormat("F8:M8;F10:M10", "F9:M9", 3);
    sender.CloseTemplateUnsaved = true;
    // Starts from the full width for each build; otherwise a second build would go on counting
    // down from the first one's result.
    columns_ = kTemplateColumns;
    std::vector<int> gone;
    if (!ShowOverdraft) gone.push_back(ColumnToIndex("N"));
    if (!ShowOnlineData) gone.insert(gone.end(), {ColumnToIndex("M"), ColumnToIndex("L")});
    if (!ShowNumClient) gone.push_back(ColumnToIndex("D"));
    // Deleting a column moves those to its right one place left, so taking D before L and M would
    // make the later indexes hit the wrong columns. Both sheets lose the same columns to stay in
    // step, and a sheet that is absent is passed over.
    for (int column : gone) {
        for (sheet::Worksheet* s : {sender.TemplateSheet(), sender.ReportSheet()})
            if (s) s->deleteColumns(column);
        --columns_;
    }
}

void TEXLSaldoForPeriod::layout() {
    // With all three column options off, four columns go and 15 - 4 = 11 makes K the last one;
    // with only the online data shown it is M.
    const std::string last = ColumnName(columns_);
    SetBandRange("Title", "A1:" + last + "7");
    SetBandRange("MasterData", "A8:" + last + "8");
    // Without totals the summary begins at the legend, so template rows 9 to 12 stay out of the
    // band.
    SetBandRange("Summary", (TotalSumm ? "A9:" : "A13:") + last + "21");
}

// A legend line of the summary without text is hidden.
void TEXLSaldoForPeriod::formatCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                                    int rowInReport, int columnInReport, sheet::Worksheet& report,
                                    const std::string& value) {
    // Column C lies left of all removable columns, so its number holds whichever of them go. The
    // template row is tested because the report row depends on how many clients come before it.
    if (band.GetDisplayName() == "Summary" && columnInReport == 3 && rowInTemplate >= 16 &&
        value.empty())
        report.setRowHeight(rowInReport, 0);
}

}  // namespace summarybook
