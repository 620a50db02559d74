/*
 * Builds the report of service transactions per client and currency, with balances in the currency
 * footer and optional totals by service in the summary. AfterQuery writes signed lines to DS()
 * and, when FServiceTotals is set, sums the same rows into DS_2. While the sheet is being built,
 * the handlers set in InitDataModule remember the client and currency of the current line, and
 * balanceCell uses them to query the balances for the footer. Column P carries a currency marker
 * that formatCell turns into number formats; EXLReportAfterBuild clears it once the build is over
 * and puts the service totals in place.
 */
#include "TransactionOfServices.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComRepResources.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"
#include "db/Session.h"

#include "data/Field.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;
using reportengine::TEXLReportBandType;

// The template's rows: the currency footer's grid and the summary's line of service totals.
constexpr int kGridFirst = 16, kGridLast = 18, kTransactionServiceLine = 23,
              kTransactionSummaryLast = 35;
constexpr int kCurrencyMarkerColumn = 16;  // column P: the line's currency, 1 for money
// These names serve both to delete the bands in layout and to recognise them by GetDisplayName, so
// they must match the template's bands exactly; a mismatch would leave the footer without its
// balances.
const char* const kCurrencyFooter = "GroupFooter2 - GH2";
const char* const kServiceFooter = "GroupFooter3 - GH3";

// A figure shown signed as it moved the account; an empty cell for 0.
V signedOrEmpty(double mark, const V& value) {
    // With mark -1 a value of 250 becomes -250. The test looks at the figure before the sign is
    // applied, so only a zero figure gives an empty cell.
    const double x = numberOrZero(value);
    return x == 0 ? V() : V(mark * x);
}

}  // namespace

// Sets up the two data sets and the second procedure, stprocBalance, which is separate from the
// main query because balanceCell runs it during the sheet's build.
TEXLTransactionOfServices::TEXLTransactionOfServices(QObject* owner, db::Session* session,
                                                     std::string schema, data::DataSet* list,
                                                     std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "TransactionOfServices", "CARD_BALANCE_PACK.TRANSACTION_OF_SERVICE"),
      stprocBalance(session, &Components(), "stprocBalance") {
    setObjectName("TEXLTransactionOfServices");
    stprocBalance.setProcName("XXX.BALANCEPACK.GET_CLIENTBALANCE_FULL");
    // AfterQuery appends 18 values by position in this order; a field added or moved here needs
    // the same change there.
    addFields({{"client_id", F::Float},
               {"client_name", F::String, 255},
               {"currency_id", F::Float},
               {"dateof", F::DateTime},
               {"amount", F::Float},
               {"service_id", F::Float},
               {"service_name", F::String, 255},
               {"price", F::Float},
               {"currency_size", F::Float},
               {"discount", F::Float},
               {"sumprice", F::Float},
               {"operation", F::String, 4000},
               {"card_gr_number", F::String, 40},
               {"scheme", F::String, 4000},
               {"currency_name", F::String, 255},
               {"mark", F::Integer},
               {"sel", F::Integer},
               {"where_from", F::Float}});
    // The totals table has one record per service, found by ID_SERVICE. Its fields are also filled
    // by position in AfterQuery.
    for (const data::FieldDef& d : std::initializer_list<data::FieldDef>{{"ID_SERVICE", F::Integer},
                                                                         {"SERVICE", F::String, 50},
                                                                         {"AMOUNT", F::Float},
                                                                         {"DISCOUNT", F::Float},
                                                                         {"SUMPRICE", F::Float}})
        DS_2.addFieldDef(d);
    DS_2.setName("DS_2");
    RegisterDataSet("DS_2", &DS_2);
    AutoFitColumn = true;
    AutoFitColumnName = "K";
}

void TEXLTransactionOfServices::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // The handlers capture this and work on the state of this report, so they belong to this
    // instance alone.
    exlrptMain.OnLayout = [this](reportengine::TEXLReport&) { layout(); };
    exlrptMain.OnSetCellValue = [this](reportengine::TEXLReport&,
                                       reportengine::TEXLReportBand& band, int rowInTemplate, int,
                                       int column, core::Variant& value) {
        if (band.BandType() == TEXLReportBandType::MasterData) {
            // balanceCell takes the client and currency from these two members and not from the
            // data set, so a line of the group has to be written before its footer.
            client_ = DS().fieldByName("client_id").asFloat();
            currency_ = DS().fieldByName("currency_id").asFloat();
        } else if (band.GetDisplayName() == kCurrencyFooter) {
            balanceCell(rowInTemplate, column, value);
        }
    };
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int rowInTemplate, int rowInReport, int column,
                                     sheet::Worksheet&, const std::string& value) {
        formatCell(band, rowInTemplate, rowInReport, column, value);
    };
}

void TEXLTransactionOfServices::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The OR adds eight group bits, 0x2, 0x4, 0x10 and 0x200 to 0x2000, and leaves the groups of
    // the base in place.
    SetResGroups(ResGroups() | 0x3E16u, 0);
}

void TEXLTransactionOfServices::PrepareReport() {
    LegendFlags = {reportengine::TLegendFlag::lfSignsOfValues,
                   FShowImportID ? reportengine::TLegendFlag::lfImportIDClientIDName
                                 : reportengine::TLegendFlag::lfClient};
    // Every build gathers its totals afresh.
    DS_2.close();
    // DS_2 must be open and empty before AfterQuery searches it; records left from an earlier
    // build would be counted twice.
    DS_2.open();
    who_.clear();
    TEXLAmountReport::PrepareReport();
    // Set after the base call, so the totals are in order of service id when they are inserted
    // into the sheet, whatever order the rows arrived in.
    DS_2.setIndexFieldNames("ID_SERVICE");
}

void TEXLTransactionOfServices::layout() {
    // Without the servicings neither footer of the lines; sorted by date no service footer.
    if (FNoService) DeleteBand(kCurrencyFooter);
    // Both conditions matter: the service footer goes when the lines are sorted by date, and also
    // when servicings are left out under any sorting.
    if (byDate() || FNoService) DeleteBand(kServiceFooter);
    // The summary normally includes template row 23, the line of service totals. Starting its
    // range at row 24 drops that line when no totals are wanted.
    if (!FServiceTotals) SetBandRange("Summary", "A24:O35");
}

void TEXLTransactionOfServices::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_SORT").value = V(FSortField);
    // This is the report's own setting for the main query; balanceCell passes fixed values for the
    // parameter of the same name in its procedure.
    proc_.param("P_ONLINE_TRN_TYPE").value = V(double(FOnlineTrnType));
}

void TEXLTransactionOfServices::AfterQuery(core::TDBItem* item) {
    // Currency names are looked up among the services by id, and the lookup is read again for each
    // client item.
    const db::RowSet services =
        Session()->fetch("SELECT V.ID, V.NAME FROM " + Schema() + ".V_SERVICE V");
    // Keyed by double because ID_CURRENCY is also read as a double. A currency that is not in the
    // view gets a default Variant as its name.
    std::map<double, V> currencyName;
    for (std::size_t r = 0; r < services.size(); ++r)
        currencyName[numberOrZero(services.value(r, "ID"))] =
            V(services.value(r, "NAME").toString());
    const V id(double(idOf(item).toInt64()));
    // The key is the same double that goes into client_id, so balanceCell finds the entry with the
    // value read back from that field. Whole numbers stay exact in a double up to 2^53.
    who_[id.toDouble()] = item->key().at(kKeyWho);
    const db::RowSet& rows = cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // With import ids shown, the name takes the form "[77,15] Name": the import id, the client
        // id, then the second element of the item's key.
        const V name = FShowImportID ? V(core::Format("[%s,%s] %s",
                                                      {V(rows.value(r, "ID_IMPORTA").toString()),
                                                       V(std::to_string(idOf(item).toInt64())),
                                                       V(item->key().at(1).toString())},
                                                      core::FormatSettings::ruRU()))
                                     : captionOf(item);
        const double mark = numberOrZero(rows.value(r, "MARK"));
        const double currency = numberOrZero(rows.value(r, "ID_CURRENCY"));
        // Price and currency size carry no sign; a zero in either becomes an empty cell.
        const V price = rows.value(r, "PRICE"), size = rows.value(r, "SIZE_CURRENCY");
        DS().appendRecord(
            {id, name, V(currency), rows.value(r, "DATEOF"),
             signedOrEmpty(mark, rows.value(r, "AMOUNT")),
             V(numberOrZero(rows.value(r, "ID_SERVICE"))),
             V(rows.value(r, "SERVICE_NAME").toString()),
             numberOrZero(price) == 0 ? V() : V(numberOrZero(price)),
             numberOrZero(size) == 0 ? V() : V(numberOrZero(size)),
             signedOrEmpty(mark, rows.value(r, "DISCONT")),
             signedOrEmpty(mark, rows.value(r, "SUMPRICE")),
             V(rows.value(r, "OPERATION").toString()), V(rows.value(r, "GRAF_NUM").toString()),
             V(rows.value(r, "SCHEME").toString()), currencyName[currency], V(std::int64_t(mark)),
             V(rows.value(r, "SEL").isNull() ? std::int64_t(0) : rows.value(r, "SEL").toInt64()),
             V(numberOrZero(rows.value(r, "WHERE_FROM")))});
        // The detail line is already stored at this point; only the totals are skipped.
        if (!FServiceTotals) continue;
        const V service(rows.value(r, "ID_SERVICE").toInt64());
        // The sign is applied here again, this time with zeros kept as numbers, because the totals
        // are added up and an empty value would not do.
        const double amount = mark * numberOrZero(rows.value(r, "AMOUNT"));
        const double discount = mark * numberOrZero(rows.value(r, "DISCONT"));
        const double sum = mark * numberOrZero(rows.value(r, "SUMPRICE"));
        // One record per service gathers all clients and currencies of the build. A service with
        // amount 10 at mark 1 and then 4 at mark -1 ends with 10 - 4 = 6.
        if (DS_2.locate("ID_SERVICE", {service}, {})) {
            DS_2.edit();
            for (const auto& [field, add] :
                 {std::pair{"AMOUNT", amount}, std::pair{"DISCOUNT", discount},
                  std::pair{"SUMPRICE", sum}}) {
                // DS_2 is in edit mode from the call above, so the sum is read and written on the
                // located record until post stores it.
                data::Field& f = DS_2.fieldByName(field);
                f.setValue(V(f.asFloat() + add));
            }
            DS_2.post();
        } else {
            DS_2.appendRecord({service, V(rows.value(r, "SERVICE_NAME").toString()), V(amount),
                               V(discount), V(sum)});
        }
    }
}

void TEXLTransactionOfServices::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // These are template addresses, set before the build; formatCell works later with report rows
    // and chooses its formats by the currency marker.
    SetNumberFormat("G12", {}, 2);
    SetNumberFormat("I12:J12", "I13:J13", 3);
    SetNumberFormat("H17", {}, 3);
    SetNumberFormat("I23", {}, 1);
    SetNumberFormat("J23:K23", {}, 3);
}

// Fills nine cells of the currency footer from B. The procedure runs only at E16, so that cell
// must come first in each footer: the other eight reuse its results, and would otherwise show the
// previous currency's figures.
void TEXLTransactionOfServices::balanceCell(int rowInTemplate, int column, core::Variant& value) {
    if (rowInTemplate < kGridFirst || rowInTemplate > kGridLast) return;
    if (rowInTemplate == kGridFirst && column == 5) {
        // The currency's balances over the period, and its unconfirmed online sales.
        if (!stprocBalance.isPrepared()) stprocBalance.prepare();
        stprocBalance.param("PID_CLIENT").value = V(client_);
        // who_ was filled by AfterQuery for the same client id, which is why the queries must be
        // finished before the sheet is built.
        stprocBalance.param("PWHO").value = who_[client_];
        stprocBalance.param("PDATEOFSTART").value = V(DT1());
        stprocBalance.param("PDATEOFEND").value = V(DT2());
        stprocBalance.param("PSERVICE").value = V(currency_);
        stprocBalance.param("PONLYACCOUNT").value = V(0.0);
        stprocBalance.param("P_ONLINE_TRN_TYPE").value = V(0.0);
        stprocBalance.execute();
        // Output P1 goes to B[0] and P8 to B[7]; the grid below numbers the figures from 1.
        for (int p = 0; p < 8; ++p)
            B[std::size_t(p)] =
                numberOrZero(stprocBalance.param("P" + std::to_string(p + 1)).value);
        // The second run changes only the transaction type. Just its P3 is taken, as the ninth
        // figure, and the eight from the first run stay as they are.
        stprocBalance.param("P_ONLINE_TRN_TYPE").value = V(2.0);
        stprocBalance.execute();
        B[8] = numberOrZero(stprocBalance.param("P3").value);
    }
    // Rows 16 to 18 by columns E, H and K: the figures B1 .. B9 as the grid places them.
    static const int grid[3][3] = {{2, 3, 1}, {4, 7, 6}, {5, 8, 9}};
    // Cells in other columns keep the value they came with.
    const int at = column == 5 ? 0 : column == 8 ? 1 : column == 11 ? 2 : -1;
    if (at < 0) return;
    // For H17 the row index is 1 and the column index 1, so the grid gives 7 and the cell shows
    // B[6], which is P7. K18 gives 9, the figure from the second run.
    value = V(B[std::size_t(grid[rowInTemplate - kGridFirst][at] - 1)]);
}

void TEXLTransactionOfServices::formatCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                                           int rowInReport, int column, const std::string& value) {
    // Template rows 10 to 14 are still built but get height 0. This stands before the column test,
    // so it does not depend on the marker cell.
    if (FNoService && rowInTemplate >= 10 && rowInTemplate <= 14)
        EXLReport()->ReportSheet()->setRowHeight(rowInReport, 0);
    // The row's formats are set when its marker cell in column P is reached; the other columns
    // need nothing more.
    if (column != kCurrencyMarkerColumn) return;
    // A marker of 1 means money and selects format kind 3; another value selects kind 1.
    const int kind = value == "1" ? 3 : 1;
    const std::string row = std::to_string(rowInReport);
    const std::string name = band.GetDisplayName();
    if (band.BandType() == TEXLReportBandType::MasterData) {
        SetNumberFormat("E" + row + ";H" + row, {}, kind);
    } else if (name == kCurrencyFooter) {
        // A footer row with no marker is passed over. The row that has one formats all three rows
        // of the grid.
        if (value.empty()) return;
        // The marker's row is taken as the last of the three: at report row 40 the ranges are
        // E38:E40, H38:H40 and K38:K40.
        const std::string first = std::to_string(rowInReport - 2);
        for (const char* c : {"E", "H", "K"})
            SetNumberFormat(std::string(c) + first + ":" + c + row, {}, kind);
    } else if (band.BandType() == TEXLReportBandType::Summary) {
        SetNumberFormat("H" + row, {}, kind);
    } else if (name == kServiceFooter) {
        SetNumberFormat("E" + row, {}, kind);
    }
}

void TEXLTransactionOfServices::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                    sheet::Worksheet& report, int rowCount,
                                                    int colCount) {
    // The markers have done their work in formatCell by now, so the column can be emptied without
    // affecting the formats.
    clearColumn(report, "P");
    if (FNoService) report.setRowHeight(6, 0);
    // Column F stays visible only when the lines are sorted by date and the servicings are shown.
    if (!byDate() || FNoService) report.setColumnWidth(sheet::columnNumber("F"), 0);
    if (FServiceTotals) {
        // The summary closes the report, so the line is found by counting back from the end: 35 -
        // 23 = 12 rows, which gives row 108 for a rowCount of 120. Rows added to the template's
        // summary change both constants.
        const std::string row =
            std::to_string(rowCount - (kTransactionSummaryLast - kTransactionServiceLine));
        // With no totals gathered, the cells of the template's line are cleared so that their
        // contents do not remain in the report.
        if (DS_2.isEmpty())
            report.clearContents(sheet::Range::parse("H" + row + ":K" + row));
        else
            InsertDataSet(DS_2, "H" + row + ":K" + row, false);
    }
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
