/*
 * Sums the service turnover of the queried clients into lines keyed by acquirer and service, and
 * on request into a second table of totals by service. AfterQuery merges each client's rows into
 * DS through addFigures. EXLReportBeforeBuild then walks the finished lines once for the grand
 * totals and, if ServiceTotals is set, for cdsServiceTotal. EXLReportAfterBuild writes that table
 * into the summary, whose place is known only when the sheet has its full length. ServiceTotals
 * has to keep its value from one step to the other, since the first deletes the template's block
 * when it is off.
 */
#include "AcquirerTurnover.h"

#include "reportengine/TEXLReportBand.h"
#include "reportengine/TEXLReportDictionary.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/RowSet.h"

#include "data/Field.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;

constexpr int kServiceBlockFirst = 13, kServiceBlockLast = 16, kAcquirerServiceLine = 15;
constexpr int kAcquirerSummaryLast = 21;

// Adds the three figures of `from` (its current record) into `to`'s record of the same key, or
// appends one.
void addFigures(data::DataSet& to, const std::string& keys, const std::vector<V>& key,
                const std::vector<V>& record, const std::vector<double>& figures) {
    // The figures must come in this order. Both datasets declare these three fields last, because
    // a new record is made of the key and name values followed by the figures.
    static const char* const names[] = {"AMOUNT", "SUMPRICE_BEFORE", "SUMPRICE"};
    // A successful locate leaves `to` on the matching record, and the edit below changes that one.
    if (to.locate(keys, key, {})) {
        to.edit();
        for (std::size_t i = 0; i < 3; ++i) {
            data::Field& f = to.fieldByName(names[i]);
            f.setValue(V(f.asFloat() + figures[i]));
        }
        to.post();
        return;
    }
    std::vector<V> values = record;
    for (double v : figures) values.emplace_back(v);
    to.appendRecord(values);
}

}  // namespace

TEXLTurnoverByAcquirers::TEXLTurnoverByAcquirers(QObject* owner, db::Session* session,
                                                 std::string schema, data::DataSet* list,
                                                 std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder),
                       "TurnoverByAcquirer", "BALANCEPACK.GET_TURNOVER_BY_ACQUIRER") {
    setObjectName("TEXLTurnoverByAcquirers");
    addFields({{"ID_EMITENT", F::Float},
               {"ID_FILIALA", F::Float},
               {"EMITENT", F::String, 84},
               {"EMITENT_NAME", F::String, 40},
               {"SERVICE_ID", F::Float},
               {"SERVICE_NAME", F::String, 40},
               {"AMOUNT", F::Float},
               {"SUMPRICE_BEFORE", F::Float},
               {"SUMPRICE", F::Float}});
    cdsServiceTotal.setName("cdsServiceTotal");
    for (const data::FieldDef& d :
         std::initializer_list<data::FieldDef>{{"SERVICE_ID", F::Float},
                                               {"SERVICE_NAME", F::String, 40},
                                               {"AMOUNT", F::Float},
                                               {"SUMPRICE_BEFORE", F::Float},
                                               {"SUMPRICE", F::Float}})
        cdsServiceTotal.addFieldDef(d);
    RegisterDataSet("cdsServiceTotal", &cdsServiceTotal);
    // The lines' EMITENT and SUMPRICE are read as "DS.<field>": the dictionary's Emitent and
    // SumPrice have the same names.
    DS().setName("DS");
    exlrptMain.RegisterDataSet("DS", &DS());
}

void TEXLTurnoverByAcquirers::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // The service in column H: money gives the quantity the cost format.
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int column, sheet::Worksheet&,
                                     const std::string& value) {
        // The value is compared as the cell's text. Column H carries the service id for this check
        // alone and is emptied in EXLReportAfterBuild.
        if (band.BandType() == reportengine::TEXLReportBandType::MasterData &&
            column == ColumnToIndex("H"))
            SetNumberFormat("D" + std::to_string(rowInReport), {}, value == "1" ? 3 : 1);
    };
}

void TEXLTurnoverByAcquirers::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The groups are added to those the base class has set, so its call must come first.
    SetResGroups(ResGroups() | 0x0E12u, 0);
}

void TEXLTurnoverByAcquirers::AfterQuery(core::TDBItem*) {
    const db::RowSet& rows = cursor("P_DATASET");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const V emitent(rows.value(r, "EMITENT").toString());
        const V service(numberOrZero(rows.value(r, "SERVICE_ID")));
        // Rows of different clients with the same acquirer and service share one line: amounts of
        // 100 and 50 give a single line of 150. The ids and names stay those of the row that came
        // first.
        addFigures(
            DS(), "EMITENT;SERVICE_ID", {emitent, service},
            {V(numberOrZero(rows.value(r, "ID_EMITENT"))),
             V(numberOrZero(rows.value(r, "ID_FILIALA"))), emitent,
             V(rows.value(r, "EMITENT_NAME").toString()), service,
             V(rows.value(r, "SERVICE_NAME").toString())},
            {numberOrZero(rows.value(r, "AMOUNT")), numberOrZero(rows.value(r, "SUMPRICE_BEFORE")),
             numberOrZero(rows.value(r, "SUMPRICE"))});
    }
    // Orders the lines by acquirer and then service, whatever order the clients were queried in.
    DS().setIndexFieldNames("EMITENT;SERVICE_ID");
}

void TEXLTurnoverByAcquirers::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    // These addresses count the full template's rows, so they are used before the deletion below,
    // which takes out four rows and moves row 17 up to row 13.
    SetNumberFormat("E10;E11;F10;F11;E15;E17;F15;F17", {}, 3);
    SetNumberFormat("D15", {}, 1);
    if (!ServiceTotals)
        sender.TemplateSheet()->deleteRows(kServiceBlockFirst,
                                           kServiceBlockLast - kServiceBlockFirst + 1);
    // The totals start afresh for each build, since addFigures adds to a record it finds.
    cdsServiceTotal.close();
    cdsServiceTotal.open();
    double before = 0, sum = 0;
    data::DataSet& ds = DS();
    for (ds.first(); !ds.eof(); ds.next()) {
        const double amount = ds.fieldByName("AMOUNT").asFloat();
        const double b = ds.fieldByName("SUMPRICE_BEFORE").asFloat();
        const double s = ds.fieldByName("SUMPRICE").asFloat();
        if (ServiceTotals) {
            const V service(ds.fieldByName("SERVICE_ID").asFloat());
            // DS has a line per acquirer and service, so a service with 10 at one acquirer and 5
            // at another ends with one total of 15.
            addFigures(cdsServiceTotal, "SERVICE_ID", {service},
                       {service, ds.fieldByName("SERVICE_NAME").value()}, {amount, b, s});
        }
        before += b;
        sum += s;
    }
    // The loop leaves DS past its last record, so it is put back to the start.
    ds.first();
    cdsServiceTotal.setIndexFieldNames("SERVICE_ID");
    // The dictionary gets the sums as text, hence the Russian format with its decimal comma.
    const core::FormatSettings& ru = core::FormatSettings::ruRU();
    SetDictValue("SumPriceBefore", core::FloatToStr(before, ru));
    SetDictValue("SumPrice", core::FloatToStr(sum, ru));
}

void TEXLTurnoverByAcquirers::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                  sheet::Worksheet& report, int rowCount,
                                                  int colCount) {
    clearColumn(report, "H");
    if (ServiceTotals) {
        // The service line of the summary, counted from the report's end.
        const int row = rowCount - (kAcquirerSummaryLast - kAcquirerServiceLine);
        // With no totals to insert, the cells C to F of the template's line are emptied instead.
        if (cdsServiceTotal.isEmpty())
            report.clearContents(
                sheet::Range::parse("C" + std::to_string(row) + ":F" + std::to_string(row)));
        else
            InsertDataSet(cdsServiceTotal, "C" + std::to_string(row) + ":F" + std::to_string(row),
                          false);
    }
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
