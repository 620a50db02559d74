/*
 * Fills and finishes two issuer turnover reports from stored routines. For each report, the
 * constructor fixes the field list, ProcessItem runs the routine picked by the options and appends
 * one detail row per row returned, layout prepares the template, formatCell adjusts cells as they
 * are written, and EXLReportAfterBuild finishes the built sheet. The options are plain members
 * read at each of these steps, so they must be set before the first item is processed and stay the
 * same until the sheet is done. The service report also gathers totals in ds2_, which must be
 * complete before EXLReportAfterBuild puts them in the sheet.
 */
#include "EmitentTurnoverReports.h"

#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "db/RowSet.h"
#include "reportengine/TEXLReportBand.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

namespace issuerbook {

namespace {

using data::FieldType;
using Type = reportengine::TEXLReportBandType;

// The card number as the reports group by it: empty when the routine gives none.
core::Variant cardOf(const db::RowSet& rows, std::size_t r) {
    // A missing column and a null number both end as the empty string, so rows without a card
    // share one value. The column test comes first because the row set may lack GRAF_NUM
    // altogether.
    if (!rows.hasColumn("GRAF_NUM")) return core::Variant(std::string());
    const core::Variant& v = rows.value(r, "GRAF_NUM");
    return core::Variant(v.isNull() ? std::string() : v.toString());
}

}  // namespace

// ---- Оборот по услугам ----------------------------------------------------------------------

TEXLEmitentServiceReportDM::TEXLEmitentServiceReportDM(QObject* owner, db::Session* session,
                                                       std::string schema, data::DataSet* list,
                                                       std::string moduleFolder)
    : TEXLBaseEmitentReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                              "EmitentService",
                              {{"POS_EMITENT"},
                               {"SERVICE", FieldType::String, 52},
                               {"AMOUNT"},
                               {"SUMPRICE"},
                               {"DISCONT"},
                               {"GRAF_NUM", FieldType::String, 40},
                               {"POS_FILIAL"},
                               {"SERVICE_ID"},
                               {"PRICE_OUT_DISCONT"},
                               {"pos_sumprice"}}) {
    setObjectName("TEXLEmitentServiceReportDM");
    OwnResGroups = 0xE22;
    LegendFlags.include(reportengine::TLegendFlag::lfPOS);
    // These are the same four names GetReportProc chooses from, one for each pairing of
    // DetailCards and DiffFilial.
    for (const char* name : {"GET_EMITENT_CARD_SRV_BALANCE", "GET_EMITENT_CARD_SRV_BALANCE_2",
                             "GET_EMITENT_SERVICE_BALANCE", "GET_EMITENT_SERVICE_BALANCE_2"})
        procNamed(name);
    // ProcessItem lists its values for this table in this order, with DISCONT before SUMPRICE, the
    // reverse of the detail row. SERVICE is the key, so a service met under several issuers, cards
    // or branches adds up in one line.
    defineTotals(ds2_, "DS_2",
                 {{"SERVICE", FieldType::String, 50},
                  {"AMOUNT", FieldType::Float},
                  {"DISCONT", FieldType::Float},
                  {"SUMPRICE", FieldType::Float},
                  {"SERVICE_ID", FieldType::Float},
                  {"PRICE_OUT_DISCONT", FieldType::Float},
                  {"pos_sumprice", FieldType::Float}},
                 "SERVICE");
    RegisterDataSet("DS_2", &ds2_);
}

// DetailCards picks the pair of routines and DiffFilial the one within it; the names ending in _2
// are those that don't tell branches apart. With DetailCards on and DiffFilial off the result is
// GET_EMITENT_CARD_SRV_BALANCE_2.
db::StoredProc& TEXLEmitentServiceReportDM::GetReportProc() {
    if (DetailCards)
        return procNamed(DiffFilial ? "GET_EMITENT_CARD_SRV_BALANCE"
                                    : "GET_EMITENT_CARD_SRV_BALANCE_2");
    return procNamed(DiffFilial ? "GET_EMITENT_SERVICE_BALANCE" : "GET_EMITENT_SERVICE_BALANCE_2");
}

void TEXLEmitentServiceReportDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseEmitentReportDM::ProcessItem(item);
    const db::RowSet& rows = openFor(GetReportProc(), *item);
    // The returned columns decide here, not DiffFilial: a row set without POS_FILIAL gives branch
    // 0.0 in every row, which keeps the later values in their places.
    const bool branches = rows.hasColumn("POS_FILIAL");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // The ten values stand in the order of the constructor's field list, so a field added or
        // moved there must be added or moved here too.
        appendRow(*item, {core::Variant(v("POS_EMITENT").toInt64()), v("SERVICE"), v("AMOUNT"),
                          v("SUMPRICE"), v("DISCONT"), cardOf(rows, r),
                          branches ? v("POS_FILIAL") : core::Variant(0.0), v("SERVICE_ID"),
                          v("PRICE_OUT_DISCONT"), v("POS_SUMPRICE")});
        // The last list names the fields that are summed. SERVICE_ID is left out because a sum of
        // ids means nothing: two rows of one service with amounts 10 and 5 give the amount 15
        // under the same id.
        addToTotals(ds2_, "SERVICE",
                    {v("SERVICE"), v("AMOUNT"), v("DISCONT"), v("SUMPRICE"), v("SERVICE_ID"),
                     v("PRICE_OUT_DISCONT"), v("POS_SUMPRICE")},
                    {"AMOUNT", "DISCONT", "SUMPRICE", "PRICE_OUT_DISCONT", "pos_sumprice"});
    }
}

// The addresses are those of the template before any group is deleted, so formats and clearing
// come first. F30, the summary's quantity, is formatted but not among the cells cleared, so it
// stays when AmountTotals is off.
void TEXLEmitentServiceReportDM::layout() {
    SetNumberFormat("F27;F25;F23;F21;F30", {}, 1);
    SetNumberFormat(
        "G17;G19;G21;G23;G25;G27;H27;H25;H23;H21;H19;H17;G30;H30;I17;I19;I21;I23;I25;"
        "I27;I30;J17;J19;J21;J23;J25;J27;J30",
        {}, 3);
    if (!AmountTotals) clearTemplateCells("F21;F23;F25;F27");
    if (!DetailCards) DeleteGroup("GroupHeader4");
    if (!DiffFilial) DeleteGroup("GroupHeader3");
}

void TEXLEmitentServiceReportDM::formatCell(reportengine::TEXLReportBand& band, int rowInTemplate,
                                            int rowInReport, int column, sheet::Worksheet& report,
                                            const std::string& value) {
    // Template rows 29 and 30 are the summary's caption and line. Testing for column E makes the
    // height change once per row instead of once per cell; height 0 hides the row but leaves its
    // contents, which EXLReportAfterBuild clears.
    if (!ServiceSummary && (rowInTemplate == 29 || rowInTemplate == 30) && isColumn(column, 'E'))
        report.setRowHeight(rowInReport, 0);
    // In detail rows column K only carries the value that decides the format of the quantity in F;
    // it is wiped after the build.
    if (band.BandType() == Type::MasterData && isColumn(column, 'K'))
        formatByFlag(report, rowInReport, value, 'F');
}

void TEXLEmitentServiceReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                     sheet::Worksheet& report, int rowCount,
                                                     int colCount) {
    TEXLBaseEmitentReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
    // The number of detail rows varies, so the place of the summary line, row 30 of the template,
    // has to be worked out from the built sheet's row count.
    const int row = rowFromEnd(rowCount, 30, 41);
    const std::string block = "E" + std::to_string(row) + ":J" + std::to_string(row);
    // If the line lands on row 57, a report without the summary clears E56:J57, an empty table
    // clears only E57:J57 and keeps the caption above, and otherwise the totals are inserted at
    // E57:J57.
    if (!ServiceSummary)
        // Without the summary its hidden caption and line keep no template marks.
        report.clearContents(
            sheet::Range::parse("E" + std::to_string(row - 1) + ":J" + std::to_string(row)));
    else if (ds2_.isEmpty())
        report.clearContents(sheet::Range::parse(block));
    else
        InsertDataSet(ds2_, block, false);
    // This can't move before the build, since formatCell reads the flags in K while the rows are
    // written.
    clearColumn(report, 'K');
    // Column J is filled in any case; width 0 only hides it.
    if (!PriceWithoutDiscount) report.setColumnWidth(ColumnToIndex("J"), 0);
}

// ---- Оборот по ценам ------------------------------------------------------------------------

TEXLEmitentPriceReportDM::TEXLEmitentPriceReportDM(QObject* owner, db::Session* session,
                                                   std::string schema, data::DataSet* list,
                                                   std::string moduleFolder)
    : TEXLBaseEmitentReportDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                              "EmitentPrice",
                              {{"POS_EMITENT"},
                               {"SERVICE", FieldType::String, 52},
                               {"AMOUNT"},
                               {"PRICE"},
                               {"SUMPRICE"},
                               {"DISCONT"},
                               {"GRAF_NUM", FieldType::String, 40},
                               {"SERVICE_ID"},
                               {"pos_sumprice"}}) {
    setObjectName("TEXLEmitentPriceReportDM");
    OwnResGroups = 0xA22;
    procNamed("GET_EMITENT_CARD_PRICE_BALANCE");
    procNamed("GET_EMITENT_PRICE_BALANCE");
}

// Only DetailCards matters to the routine; AveragePrice acts on the template alone, in layout.
db::StoredProc& TEXLEmitentPriceReportDM::GetReportProc() {
    return procNamed(DetailCards ? "GET_EMITENT_CARD_PRICE_BALANCE" : "GET_EMITENT_PRICE_BALANCE");
}

void TEXLEmitentPriceReportDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseEmitentReportDM::ProcessItem(item);
    const db::RowSet& rows = openFor(GetReportProc(), *item);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        // Nine values in the order of this report's own field list, which has PRICE after AMOUNT
        // and no branch or undiscounted price. No totals are gathered here, unlike in the service
        // report.
        appendRow(*item, {core::Variant(v("POS_EMITENT").toInt64()), v("SERVICE"), v("AMOUNT"),
                          v("PRICE"), v("SUMPRICE"), v("DISCONT"), cardOf(rows, r), v("SERVICE_ID"),
                          v("POS_SUMPRICE")});
    }
}

void TEXLEmitentPriceReportDM::layout() {
    SetNumberFormat("H17;H19", {}, 2);
    SetNumberFormat("G17;G19;G21;G23;G26;G28;J17;J19;J21;J23;J26;J28;I28;I26;I23;I21;I19;I17", {},
                    3);
    SetNumberFormat("F19;F27;F28", {}, 1);
    // The group names don't carry over from the service report: GroupHeader3 is the card level
    // here and the branch level there, and GroupHeader4 holds the average price here and the cards
    // there.
    if (!DetailCards) DeleteGroup("GroupHeader3");
    if (!AveragePrice) DeleteGroup("GroupHeader4");
}

void TEXLEmitentPriceReportDM::formatCell(reportengine::TEXLReportBand& band, int, int rowInReport,
                                          int column, sheet::Worksheet& report,
                                          const std::string& value) {
    // The flag column is L in this template, not K as in the service report; the quantity is in F
    // in both.
    if (band.BandType() == Type::MasterData && isColumn(column, 'L'))
        formatByFlag(report, rowInReport, value, 'F');
}

void TEXLEmitentPriceReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                   sheet::Worksheet& report, int rowCount,
                                                   int colCount) {
    // The flags in L have done their work once formatCell has set the formats, so they are removed
    // from the finished sheet.
    clearColumn(report, 'L');
    TEXLBaseEmitentReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace issuerbook
