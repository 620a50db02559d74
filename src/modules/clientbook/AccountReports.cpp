/*
 * Builds six spreadsheet reports on client accounts from stored-procedure cursors. Constructors
 * name the procedure and lay out the dataset; PrepareQuery passes the user's options in, and
 * AfterQuery takes one list item at a time and copies its rows into the dataset the report is
 * built from. In five of the reports a marker column travels with the data: a cell hook reads it
 * while the sheet is filled and picks the units of the other cells in that row, and
 * EXLReportAfterBuild then empties it. Overrides lean on the base class's steps, so whether they
 * act before or after the base call matters.
 */
#include "AccountReports.h"

#include "ClientbookTexts.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/InvoicekitResources.h"

#include "sheet/CellFormat.h"
#include "sheet/CellRef.h"
#include "sheet/Workbook.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include <cmath>

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;
using reportengine::TEXLReportBandType;

// The procedures take their switches as numbers, so a flag is sent as 1.0 or 0.0 and not as a
// boolean.
V oneOrZero(bool on) {
    return V(double(on ? 1 : 0));
}

// In this format "mm" is the month and "nn" the minutes. The result is 19 characters long and
// holds no " - ", which the turnover-3 relies on when it cuts a range of two moments apart again.
std::string moment(const V& v) {
    return core::FormatDateTime("dd.mm.yyyy hh:nn:ss", v.toDateTime(),
                                core::FormatSettings::ruRU());
}

// The unit switch: the marker column's "1" (money) gives the cells the cost format, any other
// service the amount format.
void formatByService(TEXLAmountReport& dm, const std::string& value, int row,
                     std::initializer_list<const char*> columns) {
    // The row number is glued to the column letter, so "H" and row 12 address "H12"; the empty
    // second argument leaves it at that single cell. The marker is compared as text, so an empty
    // one falls to the amount format.
    for (const char* column : columns)
        dm.SetNumberFormat(column + std::to_string(row), {}, value == "1" ? 3 : 1);
}

}  // namespace

// ---- 2: the turnover of the accounts -------------------------------------------------------

TEXLAmountClientBalance::TEXLAmountClientBalance(QObject* owner, db::Session* session,
                                                 std::string schema, data::DataSet* list,
                                                 std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "AmountClientBalance", "CARD_BALANCE_PACK.PL_INFO") {
    // AfterQuery fills these fields by position, not by name: a field added or moved here has to
    // be added or moved in its appendRecord as well.
    setObjectName("TEXLAmountClientBalance");
    addFields({{"ID_CLIENT", F::Integer},
               {"CLIENT_NAME", F::String, 120},
               {"ID_CURRENCY", F::Integer},
               {"DATEOF", F::DateTime},
               {"CURRENCY", F::String, 40},
               {"OPERATION", F::String, 50},
               {"MARK", F::Integer},
               {"SUMPRICE", F::Float},
               {"PL_INF", F::String, 100},
               {"Amount_Add", F::Float},
               {"Amount_Disc", F::Float}});
    AutoFitColumn = true;
    AutoFitColumnName = "G";
}

void TEXLAmountClientBalance::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        if (columnInReport != ColumnToIndex("K")) return;
        if (band.BandType() == TEXLReportBandType::MasterData)
            formatByService(*this, value, rowInReport, {"H"});
        else if (band.BandType() == TEXLReportBandType::GroupFooter)
            formatByService(*this, value, rowInReport, {"G", "I"});
    };
}

void TEXLAmountClientBalance::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The OR adds this report's groups to those the base has already set; a plain assignment would
    // lose the base's.
    SetResGroups(ResGroups() | 0x3C80u, 0);
}

// Two of the options shape the query itself. The three FShow switches are not sent: they filter
// the returned rows in AfterQuery.
void TEXLAmountClientBalance::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_WITH_ACCOUNT_CORRECT").value = oneOrZero(FWithAccountCorrect);
    proc_.param("P_GET_PAYMENT_NAME").value = oneOrZero(FGetPaymentName);
}

// Carries two running totals down the rows and stores their current values in each record. For
// rows of +1 with 100, -1 with 30 and +1 with 50 in one currency, the records hold (100, 0), (100,
// 30) and (150, 30). The totals are locals, so the next client starts from zero.
void TEXLAmountClientBalance::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    double topUps = 0, writeOffs = 0;
    std::int64_t currency = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int64_t id = rows.value(r, "ID_CURRENCY").toInt64();
        // A change of currency restarts the totals, so the rows have to come grouped by currency:
        // one that returned after another would count from zero again. The check stands before the
        // filter, so a row that is then dropped still restarts them.
        if (id != currency) {
            currency = id;
            topUps = writeOffs = 0;
        }
        const std::int64_t mark = rows.value(r, "MARK").toInt64();
        // Marks 1, -1 and 0 each depend on their own switch, -2 passes whatever the switches say,
        // and a row with another mark is dropped. A dropped row does not enter the totals either,
        // so they agree with the lines on show.
        const bool kept = (mark == 1 && FShowTopUps) || (mark == -1 && FShowWriteOffs) ||
                          (mark == 0 && FShowCompensations) || mark == -2;
        if (!kept) continue;
        const double sum = rows.value(r, "SUMPRICE").toDouble();
        // Rows marked 0 or -2 add to neither total; they repeat the figures reached so far.
        if (mark == 1) topUps += sum;
        if (mark == -1) writeOffs += sum;
        DS().appendRecord({V(idOf(item).toInt64()), captionOf(item), V(id),
                           V(rows.value(r, "DATEOF").toDateTime()), rows.value(r, "CURRENCY"),
                           rows.value(r, "OPERATION"), V(mark), V(sum), rows.value(r, "PL_INF"),
                           V(topUps), V(writeOffs)});
    }
}

void TEXLAmountClientBalance::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                  sheet::Worksheet& report, int rowCount,
                                                  int colCount) {
    // The hook needed K while the sheet was being filled; now the marker would just be a stray
    // number beside the figures.
    clearColumn(report, "K");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 8: the remainders of the accounts -----------------------------------------------------

TEXLBalanceOfAccount::TEXLBalanceOfAccount(QObject* owner, db::Session* session, std::string schema,
                                           data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "BalanceOfAccount", "CARD_BALANCE_PACK.GET_BALANCE_OF_ACCOUNT") {
    // The client field has to hold more than a name: AfterQuery joins the caption, a threshold
    // note and the contact line into it. The order of the fields is the order of the values in its
    // appendRecord.
    setObjectName("TEXLBalanceOfAccount");
    addFields({{"client", F::String, 911},
               {"service_name", F::String, 255},
               {"balance_account", F::Float},
               {"overdraft", F::Float},
               {"size_overdraft", F::String, 255},
               {"dl_inform_barrier", F::Float},
               {"dl_alarm_barrier", F::Float},
               {"wl_inform_barrier", F::Float},
               {"wl_alarm_barrier", F::Float},
               {"ml_inform_barrier", F::Float},
               {"ml_alarm_barrier", F::Float},
               {"signal_status", F::Integer},
               {"TEMP_CREDIT", F::Float},
               {"id_service", F::Float}});
}

// Column O means different things by band. On a group header "1" or "2" tells of a crossed
// threshold; on a detail row "1" tells of a money account, as in formatByService.
void TEXLBalanceOfAccount::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport,
                                     sheet::Worksheet& report, const std::string& value) {
        if (columnInReport != ColumnToIndex("O")) return;
        if (band.BandType() == TEXLReportBandType::GroupHeader) {
            // Without contact info the client cell holds just the caption, so one line's height is
            // enough and the threshold is not highlighted. With it the text may run over several
            // lines, and the height is left alone.
            if (!FShowContactInfo) {
                report.setRowHeight(rowInReport, 14);
            } else if (value == "1" || value == "2") {
                // A crossed threshold: the client in red and bold.
                const int b = sheet::columnNumber("B");
                // The format is copied, changed and registered as a new one. Changing the
                // registered format itself would recolour whatever other cells use the same style.
                sheet::CellFormat format = report.workbook().format(report.style(rowInReport, b));
                format.font.bold = true;
                format.font.color = sheet::Color::rgb(0xFF0000);
                report.setStyle(rowInReport, b, report.workbook().addFormat(format));
            }
        } else if (band.BandType() == TEXLReportBandType::MasterData) {
            // One range covers all ten figures, D to M. The thresholds among them are formatted
            // even when they are to be hidden, because their columns are removed after the build.
            SetNumberFormat("D" + std::to_string(rowInReport), "M" + std::to_string(rowInReport),
                            value == "1" ? 3 : 1);
        }
    };
}

void TEXLBalanceOfAccount::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | 0x1084u, 0);
}

void TEXLBalanceOfAccount::PrepareReport() {
    int n = 1;
    for (const textbank::NamedText* text :
         {&textbank::rrstrSymbols, &textbank::rrstr_smb_Client, &texts::rrstr_smb_DayLimit,
          &texts::rrstr_smb_WeekLimit, &texts::rrstr_smb_MonthLimit,
          &texts::rrstr_smb_SignalThreshold, &texts::rrstr_smb_InformThreshold})
        SetSummaryDataInfo(textbank::text(*text), n++);
    TEXLAmountReport::PrepareReport();
}

// FShowThresholds is absent here because it does not change the query; it takes effect on the
// finished sheet. FShowContactInfo works in three places: this parameter, the client text in
// AfterQuery and the group header's format.
void TEXLBalanceOfAccount::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_ISNULLREMAINS").value = oneOrZero(FHideZeroRemains);
    proc_.param("P_SHOW_CONTACT_INFO").value = oneOrZero(FShowContactInfo);
}

// Turns each returned row into one record, with the client text put together anew for every row
// from the item's caption and, if asked for, that row's status and contacts.
void TEXLBalanceOfAccount::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        std::string client = item->GetCaption();
        if (FShowContactInfo) {
            // A missing status counts as 0, which adds no note. Statuses 1 and 2 exclude each
            // other, so at most one note line follows the caption.
            const std::int64_t status =
                v("signal_status").isNull() ? 0 : v("signal_status").toInt64();
            if (status == 2) client += "\n" + textbank::text(texts::rrstrExceededIT) + " ";
            if (status == 1) client += "\n" + textbank::text(texts::rrstrExceededSP) + " ";
            std::string contact;
            // A name of nothing but blanks counts as absent, while the phone and the fax are
            // tested for null. The parts present share one line: the name, then the phone, then
            // the fax, each behind its label.
            if (!core::trim(v("contact_fio").toString()).empty())
                contact = textbank::text(texts::rstrCFace) + ": " + v("contact_fio").toString();
            if (!v("phone").isNull())
                contact += " " + core::lowerCase(textbank::text(textbank::rstr_ShortTelephone)) +
                           ": " + v("phone").toString();
            if (!v("fax").isNull())
                contact += " " + core::lowerCase(textbank::text(textbank::rstr_Fax)) + ": " +
                           v("fax").toString();
            if (!contact.empty()) client += "\n" + contact;
        }
        // A threshold that is not set shows as 0. The balance, the overdraft and the temporary
        // credit do not go through this, so a null there stays null in the record.
        auto number = [&](const char* name) {
            return V(v(name).isNull() ? 0.0 : v(name).toDouble());
        };
        DS().appendRecord(
            {V(client), v("service_name"), v("balance_account"), v("overdraft"),
             v("size_overdraft"), number("dl_inform_barrier"), number("dl_alarm_barrier"),
             number("wl_inform_barrier"), number("wl_alarm_barrier"), number("ml_inform_barrier"),
             number("ml_alarm_barrier"), v("signal_status"), v("TEMP_CREDIT"), v("id_service")});
    }
}

// The marker has to be cleared before the columns go. Deleting the six from H to M moves O, the
// 15th column, to the 9th, I; clearing "O" after that would leave the marker on the sheet.
void TEXLBalanceOfAccount::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                               sheet::Worksheet& report, int rowCount,
                                               int colCount) {
    clearColumn(report, "O");
    if (!FShowThresholds) report.deleteColumns(sheet::columnNumber("H"), 6);
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 18: the transactions by issuer of the point of sale ------------------------------------

TEXLClientEmitentPosBalanceDM::TEXLClientEmitentPosBalanceDM(QObject* owner, db::Session* session,
                                                             std::string schema,
                                                             data::DataSet* list,
                                                             std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "ClientEmitentPosBalance", "BALANCEPACK.GET_CLIENT_EMITENT_POS_BALANCE") {
    // No marker field here: this report sets its units on fixed cells before the build, not row by
    // row.
    setObjectName("TEXLClientEmitentPosBalanceDM");
    addFields({{"CLIENT_ID", F::Integer},
               {"CLIENT_NAME", F::String, 200},
               {"EMITENT_ID", F::Integer},
               {"EMITENT_NAME", F::String, 200},
               {"POS_NAME", F::String, 200},
               {"DATE_OF", F::DateTime},
               {"SERVICE_NAME", F::String, 200},
               {"OPERATION_NAME", F::String, 200},
               {"QUANTITY", F::Float},
               {"PRICE", F::Float},
               {"AMOUNT", F::Float}});
    AutoFitColumn = true;
    AutoFitColumnName = "H";
}

void TEXLClientEmitentPosBalanceDM::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | 0x0E22u, 0);
}

// FTotalsOnly is used twice: the procedure gets it here, and EXLReportAfterBuild removes the
// columns that totals have no use for. The two have to stay in step.
void TEXLClientEmitentPosBalanceDM::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_NEED_EMIT").value = oneOrZero(FNeedEmit);
    proc_.param("P_TOTALS_ONLY").value = oneOrZero(FTotalsOnly);
}

// Reads the cursor "DATASET" where the other reports read "RESULT". The cursor's names differ from
// the dataset's, and position pairs them: EMITENT_NUM goes to EMITENT_ID, AMOUNT to QUANTITY and
// SUMPRICE to AMOUNT.
void TEXLClientEmitentPosBalanceDM::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = proc_.cursor("DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r)
        DS().appendRecord({V(idOf(item).toInt64()), captionOf(item), rows.value(r, "EMITENT_NUM"),
                           rows.value(r, "EMITENT_NAME"), rows.value(r, "POS_NAME"),
                           rows.value(r, "DATEOF"), rows.value(r, "SERVICE_NAME"),
                           rows.value(r, "OPERATION_NAME"), rows.value(r, "AMOUNT"),
                           rows.value(r, "PRICE"), rows.value(r, "SUMPRICE")});
}

void TEXLClientEmitentPosBalanceDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    for (const char* cell : {"I13", "I15", "I17", "I19", "I21"}) SetNumberFormat(cell, {}, 1);
    SetNumberFormat("J13", {}, 2);
    for (const char* cell : {"K13", "K15", "K17", "K19", "K21"}) SetNumberFormat(cell, {}, 3);
}

void TEXLClientEmitentPosBalanceDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                        sheet::Worksheet& report, int rowCount,
                                                        int colCount) {
    // Each deletion moves the columns to its right one place left, so the letters below are not
    // those of the built sheet. Once F is gone the old H stands at G; once that is gone the old J
    // stands at H. Another order of deletion would need other letters.
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // Totals alone: no date, operation or price (the built sheet's F, H and J).
    if (FTotalsOnly)
        for (const char* column : {"F", "G", "H"}) DeleteColumn(column);
}

// ---- 19: the turnover-3 --------------------------------------------------------------------

TdmEXLAmountClientBalance3::TdmEXLAmountClientBalance3(QObject* owner, db::Session* session,
                                                       std::string schema, data::DataSet* list,
                                                       std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "AmountClientBalance3", "BALANCEPACK.AMOUNT_CLIENT_BALANCE_3"),
      ospBalance_(session, &Components(), "ospBalance") {
    // This report fills its own table, DS_2, and asks a second procedure for the balances. DATEOF
    // is text because a merged line shows a range: two moments of 19 characters and " - " make 41,
    // within the field's 50.
    setObjectName("TdmEXLAmountClientBalance3");
    ospBalance_.setProcName("XXX.BALANCEPACK.GET_CLIENTBALANCE_FULL");
    // The lines merge straight into the report's dataset.
    for (const data::FieldDef& d :
         std::initializer_list<data::FieldDef>{{"ID", F::Integer},
                                               {"NAME", F::String, 50},
                                               {"ID_CURRENCY", F::Integer},
                                               {"DATEOF", F::String, 50},
                                               {"CURRENCY", F::String, 40},
                                               {"OPERATION", F::String, 50},
                                               {"SUMPRICE", F::Float},
                                               {"BALANCE_IN", F::Float},
                                               {"BALANCE_OUT", F::Float},
                                               {"RECORD_ID", F::Integer}})
        DS_2.addFieldDef(d);
    DS_2.setName("DS_2");
    DS_2.setFormatSettings(core::FormatSettings::ruRU());
    AutoFitColumn = true;
    AutoFitColumnName = "D";
}

// Besides setting the hook, this clears what the last build left behind, because the table, the
// line counter and the kept balances are members and outlive a build.
void TdmEXLAmountClientBalance3::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // A second build starts from nothing.
    DS_2.close();
    DS_2.open();
    // The clients apart, each currency's lines together in the order they came. (Ordered by the
    // currency alone, the clients of a run would mix under one another's headings.)
    DS_2.setIndexFieldNames("ID;ID_CURRENCY;RECORD_ID");
    // The report has to be pointed at DS_2, since AfterQuery puts nothing into the base's own
    // dataset.
    exlrptMain.DataSet = &DS_2;
    // The counter restarts along with the emptied table. The balances have to go too: their key
    // holds the client and the currency but not the period, so figures kept from an earlier build
    // would be shown for a new period.
    FRecordId = 0;
    balances_.clear();
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        if (columnInReport != ColumnToIndex("H")) return;
        // The footer is picked by its display name, not its band type, so other footers keep their
        // format. If the band is renamed, this text has to follow.
        if (band.BandType() == TEXLReportBandType::MasterData)
            formatByService(*this, value, rowInReport, {"F"});
        else if (band.GetDisplayName() == "GroupFooter2 - GH2")
            formatByService(*this, value, rowInReport, {"D", "F"});
    };
}

void TdmEXLAmountClientBalance3::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | 0x3C02u, 0);
}

void TdmEXLAmountClientBalance3::PrepareReport() {
    // Emptied before the base call, so the base prepares the report with no legend flags set.
    LegendFlags = {};
    TEXLAmountReport::PrepareReport();
}

// Returns the figures from the map when the pair is known, otherwise runs the procedure and keeps
// the answer. The who value is passed on but is not part of the key, so within one build a client
// has to come with the same one throughout.
std::pair<double, double> TdmEXLAmountClientBalance3::balances(std::int64_t client, const V& who,
                                                               std::int64_t currency) {
    // Kept per client and currency: a currency that comes back after another keeps its own.
    const auto key = std::make_pair(client, currency);
    if (const auto found = balances_.find(key); found != balances_.end()) return found->second;
    // Prepared on first use; later calls just change the parameters and execute again.
    if (!ospBalance_.isPrepared()) ospBalance_.prepare();
    ospBalance_.param("PID_CLIENT").value = V(double(client));
    ospBalance_.param("PWHO").value = who;
    ospBalance_.param("PDATEOFSTART").value = V(DT1());
    ospBalance_.param("PDATEOFEND").value = V(DT2());
    ospBalance_.param("PSERVICE").value = V(double(currency));
    ospBalance_.param("PONLYACCOUNT").value = V(0.0);
    ospBalance_.execute();
    // P1 is the opening balance and P6 the closing one, the order in which the caller unpacks
    // them.
    const std::pair<double, double> figures{ospBalance_.param("P1").value.toDouble(),
                                            ospBalance_.param("P6").value.toDouble()};
    balances_.emplace(key, figures);
    return figures;
}

// Neighbouring rows with the same operation and currency share one record number and end up as one
// line. Operations A, A, B, A in one currency get numbers 1, 1, 2, 3: the last A is a line of its
// own, because B came between.
void TdmEXLAmountClientBalance3::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    const std::int64_t client = idOf(item).toInt64();
    std::string operation;
    std::int64_t currency = rows.empty() ? 0 : rows.value(0, "ID_CURRENCY").toInt64();
    // The run's lines of this client, merged by operation group into DS_2.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string op = rows.value(r, "OPERATION").toString();
        const std::int64_t id = rows.value(r, "ID_CURRENCY").toInt64();
        // The test for the first row opens a new line for each client, even if its operation and
        // currency match the last ones of the client before. The counter runs on across clients,
        // so a number is not used twice in a build.
        if (r == 0 || op != operation || id != currency) {
            ++FRecordId;
            operation = op;
            currency = id;
        }
        // Asked for on every row, but the procedure runs just for the first row of a client's
        // currency; the rest come from the map.
        const auto [in, out] = balances(client, item->key().at(kKeyWho), id);
        const V dateOf = rows.value(r, "DATEOF");
        const double sum = rows.value(r, "SUMPRICE").toDouble();
        // The first row of a run finds no record with its number and is appended; the following
        // ones find it and are added in. Rows of 100 and 50 leave one line of 150.
        if (DS_2.locate("RECORD_ID", {V(std::int64_t(FRecordId))})) {
            DS_2.edit();
            data::Field& total = DS_2.fieldByName("SUMPRICE");
            total.setValue(V(total.asFloat() + sum));
            std::string dates = DS_2.fieldByName("DATEOF").asString();
            // Keeps the start and replaces the end. For rows at moments A, B and C the text goes
            // from A to "A - B" to "A - C"; while there is no " - " yet, the whole text is the
            // start. The end is the moment of the last row read, not the latest found by
            // comparing, so the rows' order decides it.
            dates = dates.substr(0, dates.find(" - ")) + " - " + moment(dateOf);
            DS_2.fieldByName("DATEOF").setValue(V(dates));
            DS_2.post();
        } else {
            // The balances are stored with the first row of the run and stay as they are when
            // later rows merge in, since they belong to the currency and not to the line.
            DS_2.appendRecord({V(client), captionOf(item), V(id), V(moment(dateOf)),
                               rows.value(r, "CURRENCY"), V(op), V(sum), V(in), V(out),
                               V(std::int64_t(FRecordId))});
        }
    }
}

void TdmEXLAmountClientBalance3::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                     sheet::Worksheet& report, int rowCount,
                                                     int colCount) {
    // H held the service marker for the hook and has no place in the finished sheet.
    clearColumn(report, "H");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 27: top-ups and write-offs per service ------------------------------------------------

TdmEXLAmountClientBalance4::TdmEXLAmountClientBalance4(QObject* owner, db::Session* session,
                                                       std::string schema, data::DataSet* list,
                                                       std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "AmountClientBalance4", "BALANCEPACK.GET_ACC_CLN_BLNS_4") {
    // The names are matched by position in AfterQuery, so both lists change together.
    setObjectName("TdmEXLAmountClientBalance4");
    addFields({{"ID_CLIENT", F::Integer},
               {"CLIENT_NAME", F::String, 120},
               {"id_service", F::Integer},
               {"service", F::String, 40},
               {"summa_plus", F::Float},
               {"summa_minus", F::Float}});
}

void TdmEXLAmountClientBalance4::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // Rows arrive client by client, as the list is queried, but the report is grouped by service.
    // The index brings the clients of one service together; without it a service's group would
    // break at each client.
    DS().setIndexFieldNames("id_service;ID_CLIENT");
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        if (columnInReport != ColumnToIndex("H")) return;
        // Detail rows and the service footer carry their figures in the same three columns, so one
        // call serves both. The footer is known by its display name, which has to match the
        // band's.
        if (band.BandType() == TEXLReportBandType::MasterData ||
            band.GetDisplayName() == "GroupFooter1 - GH1")
            formatByService(*this, value, rowInReport, {"D", "E", "F"});
    };
}

void TdmEXLAmountClientBalance4::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | 0x1602u, 0);
}

void TdmEXLAmountClientBalance4::PrepareReport() {
    // The base must find the legend flags already empty, so this comes before its call.
    LegendFlags = {};
    TEXLAmountReport::PrepareReport();
}

void TdmEXLAmountClientBalance4::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    // The procedure's own names of the period.
    proc_.param("P_DATE_OF_START").value = V(DT1());
    proc_.param("P_DATE_OF_END").value = V(DT2());
    proc_.param("P_WITH_CORR").value = oneOrZero(FWithCorr);
}

// The client's id and caption come from the list item, not from the cursor, which supplies the
// service and its two sums. The explicit conversions give the record a whole number for the
// service and floating-point sums.
void TdmEXLAmountClientBalance4::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r)
        DS().appendRecord({V(idOf(item).toInt64()), captionOf(item),
                           V(rows.value(r, "id_service").toInt64()), rows.value(r, "service"),
                           V(rows.value(r, "summa_plus").toDouble()),
                           V(rows.value(r, "summa_minus").toDouble())});
}

// The two explanatory lines are written after the base's own preparation and before the sheet is
// built, the heading in slot 1 and the client text in slot 2.
void TdmEXLAmountClientBalance4::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    SetSummaryDataInfo(textbank::text(textbank::rrstrNote), 1);
    SetSummaryDataInfo(textbank::text(textbank::rrstr_smb_Client), 2);
}

void TdmEXLAmountClientBalance4::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                     sheet::Worksheet& report, int rowCount,
                                                     int colCount) {
    // The marker in H has done its work once the rows and footers are formatted.
    clearColumn(report, "H");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// ---- 28: the turnover-2 ------------------------------------------------------------------------

TdmEXLAmountClientTurnOver2::TdmEXLAmountClientTurnOver2(QObject* owner, db::Session* session,
                                                         std::string schema, data::DataSet* list,
                                                         std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "ClientTurnOver2", "BALANCEPACK.GET_ACC_CLN_TRNOVER_2") {
    // ID_USLUGI stands last here and in the record AfterQuery appends; the values are matched by
    // place.
    setObjectName("TdmEXLAmountClientTurnOver2");
    addFields({{"ID_CLIENT", F::Integer},
               {"CLIENT_NAME", F::String, 120},
               {"date_of", F::DateTime},
               {"service", F::String, 40},
               {"currency", F::String, 40},
               {"summa_plus", F::Float},
               {"summa_minus", F::Float},
               {"ID_USLUGI", F::Integer}});
}

// Detail rows alone are formatted, the two sums in G and H, by the marker in J. Footers and
// headers are left with the format they have.
void TdmEXLAmountClientTurnOver2::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int columnInReport, sheet::Worksheet&,
                                     const std::string& value) {
        if (band.BandType() == TEXLReportBandType::MasterData &&
            columnInReport == ColumnToIndex("J"))
            formatByService(*this, value, rowInReport, {"G", "H"});
    };
}

void TdmEXLAmountClientTurnOver2::InitResFields() {
    TEXLAmountReport::InitResFields();
    SetResGroups(ResGroups() | 0x2016u, 0);
}

// The period goes in under this procedure's own parameter names, after the base has set up the
// call.
void TdmEXLAmountClientTurnOver2::PrepareQuery(core::TDBItem* item) {
    TEXLAmountReport::PrepareQuery(item);
    proc_.param("P_DATE_OF_START").value = V(DT1());
    proc_.param("P_DATE_OF_END").value = V(DT2());
    proc_.param("P_WITH_CORR").value = oneOrZero(WithAccountCorrection);
}

// Copies the cursor's values without converting them, so a null sum stays null and is not turned
// into 0. The rows keep the order the procedure gave them; nothing is filtered, merged or summed
// here.
void TdmEXLAmountClientTurnOver2::AfterQuery(core::TDBItem* item) {
    const db::RowSet& rows = cursor("RESULT");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* field) { return rows.value(r, field); };
        DS().appendRecord({V(idOf(item).toInt64()), captionOf(item), v("DATE_OF"), v("SERVICE"),
                           v("CURRENCY"), v("SUMMA_PLUS"), v("SUMMA_MINUS"), v("ID_USLUGI")});
    }
}

void TdmEXLAmountClientTurnOver2::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                      sheet::Worksheet& report, int rowCount,
                                                      int colCount) {
    // J is emptied after the hook has read it on the detail rows, so the marker does not show
    // beside the sums.
    clearColumn(report, "J");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
