/*
 * Fills and formats three per-card reports on top of TEXLBaseCardReportDM. Each constructor names
 * a stored procedure, declares the dataset's fields and hooks the cell formatting. ApplyOptions
 * copies the user's choices into members, which later steps turn into procedure parameters, legend
 * flags or layout changes. ProcessItem handles one card: it sets the parameters, opens the
 * procedure and appends one dataset row per result row. While the sheet is built, the format
 * callback waits for one late column in a data row, whose value picks the quantity format, and
 * EXLReportAfterBuild clears that column at the end.
 */
#include "CardOperationReports.h"

#include "CardCaptionGroups.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/TDBItem.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

namespace plasticstats {

namespace {

using reportengine::TEXLReportBandType;

// The assignment replaces the whole set, so flags that depend on an option have to be included
// after this call, as TEXLCardOperationReportDM::PrepareReport does.
void signsAndDiscount(reportengine::TLegendFlags& flags) {
    using reportengine::TLegendFlag;
    flags = {TLegendFlag::lfSignsOfValues, TLegendFlag::lfDiscountAsOperationPart,
             TLegendFlag::lfPOSOfTerminal};
}

// A null stays null instead of becoming 0, so an empty value is not turned into a number; 25 with
// sign -1 gives -25.
core::Variant times(const core::Variant& value, double sign) {
    return value.isNull() ? value : core::Variant(value.toDouble() * sign);
}

}  // namespace

// Reads the item's key by position: slot 0 is the fallback text, slot 2 the group's id and slot 3
// its name. A null id counts as 0, and both mean that the card has no group.
std::string cardGroupText(const core::TDBItem& item) {
    const double group = item.key().at(2).isNull() ? 0 : item.key().at(2).toDouble();
    if (group == 0) return item.key().at(0).toString();
    // The cast to an integer keeps decimals out of the text: id 7 with the name "Fleet" gives "[7]
    // Fleet", while std::to_string on the double would give "[7.000000] Fleet".
    return "[" + std::to_string(std::int64_t(group)) + "] " + item.key().at(3).toString();
}

TEXLCardOperationReportDM::TEXLCardOperationReportDM(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "CardOperation"),
      ospGetCardOperation_(args.session, &Components(), "ospGetCardOperation") {
    setObjectName("TEXLCardOperationReportDM");
    ospGetCardOperation_.setProcName("XXX.CARDS_PACK.GET_CARD_OPERATION");
    // ProcessItem passes its thirteen values without names, in exactly this order, so a field
    // added, removed or moved here needs the same change in the appendCardRow call.
    addFields(DS(), {{"CURRENCY", data::FieldType::String, 53},
                     {"DATEOF", data::FieldType::DateTime},
                     {"POS_FULL_NAME", data::FieldType::String, 139},
                     {"OPERATION", data::FieldType::String, 40},
                     {"SCHEME", data::FieldType::String, 10},
                     {"ID_SERVICE", data::FieldType::Float},
                     {"SERVICE", data::FieldType::String, 40},
                     {"AMOUNT", data::FieldType::Float},
                     {"PRICE", data::FieldType::Float},
                     {"BEFORE_SUMPRICE", data::FieldType::Float},
                     {"DISCONT", data::FieldType::Float},
                     {"AFTER_SUMPRICE", data::FieldType::Float},
                     {"sel", data::FieldType::Integer}});
    AutoFitColumnName = "E";
    AutoFitColumn = true;
    exlrptMain().OnFormatCell = [this](reportengine::TEXLReport&,
                                       reportengine::TEXLReportBand& band, int rowInTemplate,
                                       int rowInReport, int column, sheet::Worksheet& report,
                                       const std::string& value) {
        const TEXLReportBandType type = band.BandType();
        // Acting at a single column formats each data row once rather than once per cell. Column
        // 14 is the one to wait for because its value decides the format of H.
        if (type == TEXLReportBandType::MasterData && column == 14) {
            FormatByService(report, rowInReport, value, {"H"});
            FormatCells(report, rowInReport, GetCurrencyFormat(), {"I"});
            FormatCells(report, rowInReport, GetCostFormat(), {"J:L"});
        } else if (column == 12 && (type == TEXLReportBandType::GroupFooter ||
                                    (type == TEXLReportBandType::Summary && rowInTemplate == 17))) {
            // Totals rows are caught at column 12, which is L, the last of the cost columns. They
            // get no service format, and in the summary band only template row 17 is treated this
            // way.
            FormatCells(report, rowInReport, GetCostFormat(), {"J:L"});
        }
    };
}

void TEXLCardOperationReportDM::ApplyOptions(const CardReportOptions& options) {
    TEXLBaseCardReportDM::ApplyOptions(options);
    OnlyRealizedOP = options.flag("OnlyRealizedOP");
    // The fallback of -1 equals the member's initial value, so a missing option leaves the report
    // as if nothing had been chosen.
    OnlineTrnKind = options.number("OnlineTrnKind", -1);
}

void TEXLCardOperationReportDM::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    // The operation groups are added to those the base class has just set up; the OR keeps the
    // base's choice, which is why the base call comes first.
    SetResGroups(ResGroups() | kOperationResGroups, 0);
}

void TEXLCardOperationReportDM::PrepareReport() {
    // The flags are completed before the base class prepares the report. This call must also stay
    // ahead of the include below, since it overwrites the set and would drop the extra flag.
    signsAndDiscount(LegendFlags);
    if (OnlineTrnKind == 0) LegendFlags.include(reportengine::TLegendFlag::lfOnlineNotConfirmed);
    TEXLBaseCardReportDM::PrepareReport();
}

void TEXLCardOperationReportDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    // The issuer's mark says which way spending counts: negative while it is 0.
    const core::Variant mark = PARAM_PACK().variable("MARK");
    // A null mark is treated like 0, so the sign is -1 unless the mark holds a non-zero number: an
    // AMOUNT of 40 is reported as -40 with mark 0 and as 40 with mark 1.
    const double sign = !mark.isNull() && mark.toInt64() != 0 ? 1.0 : -1.0;
    db::StoredProc& proc = GetReportDataSet();
    // This method runs once per card, so the procedure is prepared for the first card and reused
    // for the rest; only the parameter values are set again each time.
    if (!proc.isPrepared()) proc.prepare();
    proc.param("P_ONLY_REALIZED_OP").value = core::Variant(OnlyRealizedOP ? 1.0 : 0.0);
    proc.param("P_ONLINE_TRN_TYPE").value = core::Variant(std::int64_t(OnlineTrnKind));
    const db::RowSet& rows = openForCard(item);
    // Amount, both sums and the discount take the sign but PRICE does not, so amount times price
    // still agrees with the sum: -40 at a price of 2 goes with -80.
    for (std::size_t r = 0; r < rows.size(); ++r)
        appendCardRow(
            item,
            {rows.value(r, "CURRENCY"), rows.value(r, "DATEOF"), rows.value(r, "POS_FULL_NAME"),
             rows.value(r, "OPERATION"), rows.value(r, "SCHEME"), rows.value(r, "ID_SERVICE"),
             rows.value(r, "SERVICE"), times(rows.value(r, "AMOUNT"), sign), rows.value(r, "PRICE"),
             times(rows.value(r, "BEFORE_SUMPRICE"), sign), times(rows.value(r, "DISCONT"), sign),
             times(rows.value(r, "AFTER_SUMPRICE"), sign), rows.value(r, "SEL")});
}

void TEXLCardOperationReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                    sheet::Worksheet& report, int rowCount,
                                                    int colCount) {
    // Column 14 is needed until the last data row has been formatted. Clearing it earlier would
    // leave FormatByService without its value, so it is emptied only here, before the base class
    // finishes the sheet.
    report.clearContents(sheet::Range::columns(14, 14));
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

TdmEXLCardOperation2Report::TdmEXLCardOperation2Report(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "CardOperation2"),
      ospGetCardOperation2_(args.session, &Components(), "ospGetCardOperation2") {
    setObjectName("TdmEXLCardOperation2Report");
    HolderPrefix = false;
    ospGetCardOperation2_.setProcName("XXX.CARD_BALANCE_PACK.GET_CARD_OPERATION_2");
    // Several names differ from the procedure's columns: POS_NAME is filled from POS_FULL_NAME,
    // SHEMA from SCHEME and SERVICE_ID from ID_SERVICE. Position alone ties these fifteen fields
    // to the values in ProcessItem, and GROUP_CARD is computed there rather than read from the
    // result.
    addFields(DS(), {{"DATE_OF", data::FieldType::DateTime},
                     {"POS_NAME", data::FieldType::String, 150},
                     {"POS_ADDRESS", data::FieldType::String, 100},
                     {"OPERATION", data::FieldType::String, 40},
                     {"SHEMA", data::FieldType::String, 40},
                     {"SERVICE_ID", data::FieldType::Integer},
                     {"SERVICE_NAME", data::FieldType::String, 40},
                     {"GROUP_CARD", data::FieldType::String, 100},
                     {"AMOUNT", data::FieldType::Float},
                     {"BEFORE_PRICE", data::FieldType::Float},
                     {"BEFORE_SUMPRICE", data::FieldType::Float},
                     {"AFTER_PRICE", data::FieldType::Float},
                     {"AFTER_SUMPRICE", data::FieldType::Float},
                     {"CURRENCY", data::FieldType::String, 40},
                     {"sel", data::FieldType::Integer}});
    AutoFitColumnName = "H";
    AutoFitColumn = true;
    exlrptMain().OnLayout = [this](reportengine::TEXLReport& report) { layout(report); };
    exlrptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int, int rowInReport,
               int column, sheet::Worksheet& report, const std::string& value) {
            // Column 16 lies just past O, the last formatted column, and carries the value that
            // FormatByService needs for K.
            if (column != 16) return;
            if (band.BandType() == TEXLReportBandType::MasterData) {
                FormatByService(report, rowInReport, value, {"K"});
                FormatCells(report, rowInReport, GetCurrencyFormat(), {"L", "N"});
                FormatCells(report, rowInReport, GetCostFormat(), {"M", "O"});
            } else if (band.GetDisplayName() == GetGroupFooterName(3)) {
                // This footer takes its quantity format from its own column 16, so the band has to
                // supply a value there just as data rows do. L and N, which get the currency
                // format in data rows, are left alone.
                FormatByService(report, rowInReport, value, {"K"});
                FormatCells(report, rowInReport, GetCostFormat(), {"M", "O"});
            }
        };
}

void TdmEXLCardOperation2Report::ApplyOptions(const CardReportOptions& options) {
    TEXLBaseCardReportDM::ApplyOptions(options);
    // TotalByCount only affects layout, while the two options below it go to the stored procedure
    // with every card.
    TotalByCount = options.flag("TotalByCount");
    OnlyRealizedOP = options.flag("OnlyRealizedOP");
    OnlineTrnKind = options.number("OnlineTrnKind", -1);
}

void TdmEXLCardOperation2Report::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kOperationResGroups, 0);
}

void TdmEXLCardOperation2Report::PrepareReport() {
    signsAndDiscount(LegendFlags);
    TEXLBaseCardReportDM::PrepareReport();
}

void TdmEXLCardOperation2Report::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    db::StoredProc& proc = GetReportDataSet();
    if (!proc.isPrepared()) proc.prepare();
    proc.param("P_ONLY_REALIZED_OP").value = core::Variant(OnlyRealizedOP ? 1.0 : 0.0);
    proc.param("P_ONLINE_TRN_TYPE").value = core::Variant(std::int64_t(OnlineTrnKind));
    // This procedure is opened with explicit parameter names, whereas the other two reports call
    // openForCard with the item alone.
    const db::RowSet& rows = openForCard(item, "P_GRAPH_NUM", "P_RESULT");
    // The group text depends on the card and not on the operation, so it is built once and
    // repeated on each of the card's rows. A card outside any group shows its own number here.
    const core::Variant group(cardGroupText(*item));
    for (std::size_t r = 0; r < rows.size(); ++r)
        appendCardRow(item, {rows.value(r, "DATE_OF"), rows.value(r, "POS_FULL_NAME"),
                             rows.value(r, "ADDRESS"), rows.value(r, "OPERATION"),
                             rows.value(r, "SCHEME"), rows.value(r, "ID_SERVICE"),
                             rows.value(r, "SERVICE"), group, rows.value(r, "AMOUNT"),
                             rows.value(r, "BEFORE_PRICE"), rows.value(r, "BEFORE_SUMPRICE"),
                             rows.value(r, "AFTER_PRICE"), rows.value(r, "AFTER_SUMPRICE"),
                             rows.value(r, "CURRENCY"), rows.value(r, "SEL")});
}

// Runs from the OnLayout hook and adapts the sheets to the ByCardGroups and TotalByCount choices;
// EXLReportAfterBuild completes the first of these by hiding a column.
void TdmEXLCardOperation2Report::layout(reportengine::TEXLReport& report) {
    SetNumberFormat("K18:K22", {}, 1);
    SetNumberFormat("M18:M22;O18:O22", {}, 3);
    if (ByCardGroups) {
        SetDictValue("SummaryDataInfo6", textbank::text(textbank::rrstr_smb_CardGroup));
    } else {
        // Without grouping, the header band goes and its summary entry is blanked, so that neither
        // mentions card groups.
        DeleteGroup("GroupHeader1");
        SetDictValue("SummaryDataInfo6", "");
    }
    // The quantities of different services make no total unless asked for.
    if (!TotalByCount)
        for (sheet::Worksheet* sheet : {report.TemplateSheet(), report.ReportSheet()})
            for (const char* cell : {"K18", "K20", "K22"})
                sheet->clearContents(sheet::Range::parse(cell));
}

void TdmEXLCardOperation2Report::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                     sheet::Worksheet& report, int rowCount,
                                                     int colCount) {
    report.clearContents(sheet::Range::columns(17, 17));
    // This goes with the DeleteGroup call in layout: when card groups are off, column B is given
    // zero width on both sheets, which hides it without shifting the columns that are addressed by
    // letter or number elsewhere.
    if (!ByCardGroups) {
        sender.TemplateSheet()->setColumnWidth(2, 0);
        report.setColumnWidth(2, 0);
    }
    // By now OnFormatCell has used the values in column 16, so they can be removed before the base
    // class finishes the sheet.
    report.clearContents(sheet::Range::columns(16, 16));
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

TEXLReturnTransactionsDM::TEXLReturnTransactionsDM(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "ReturnTransactions"),
      ospReturnTrn_(args.session, &Components(), "ospReturnTrn") {
    setObjectName("TEXLReturnTransactionsDM");
    ospReturnTrn_.setProcName("XXX.CARDS_PACK.GET_TRN_RETURN");
    // The order matches the values appended in ProcessItem. GROUP_ID and GROUP_NAME are filled
    // from the item's key and the other eleven fields from the procedure's result.
    addFields(DS(), {{"DATEOF", data::FieldType::DateTime},
                     {"SERVICE_NAME", data::FieldType::String, 53},
                     {"OPERATION", data::FieldType::String, 4000},
                     {"AMOUNT", data::FieldType::Float},
                     {"BEFORE_PRICE", data::FieldType::Float},
                     {"BEFORE_SUMPRICE", data::FieldType::Float},
                     {"AFTER_PRICE", data::FieldType::Float},
                     {"AFTER_DISCOUNT", data::FieldType::Float},
                     {"AFTER_SUMPRICE", data::FieldType::Float},
                     {"GROUP_ID", data::FieldType::Float},
                     {"GROUP_NAME", data::FieldType::String, 500},
                     {"SEL", data::FieldType::Integer},
                     {"ID_SERVICE", data::FieldType::Integer}});
    AutoFitColumnName = "G";
    AutoFitColumn = true;
    exlrptMain().OnLayout = [this](reportengine::TEXLReport&) {
        SetNumberFormat("J11:J12;L11:L12;M11:M12", {}, 3);
    };
    exlrptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int, int rowInReport,
               int column, sheet::Worksheet& report, const std::string& value) {
            // Only data rows are formatted here, once each, when column 15 arrives with the value
            // that selects the format of H.
            if (column != 15 || band.BandType() != TEXLReportBandType::MasterData) return;
            FormatByService(report, rowInReport, value, {"H"});
            FormatCells(report, rowInReport, GetCurrencyFormat(), {"I", "K"});
            FormatCells(report, rowInReport, GetCostFormat(), {"J", "L:M"});
        };
}

void TEXLReturnTransactionsDM::ApplyOptions(const CardReportOptions& options) {
    TEXLBaseCardReportDM::ApplyOptions(options);
    // The fallback of 3 asks for both kinds of return, the same as the member's initial value.
    ReturnKind = options.number("ReturnKind", 3);
    OnlineTrnKind = options.number("OnlineTrnKind", -1);
}

void TEXLReturnTransactionsDM::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kReturnResGroups, 0);
}

void TEXLReturnTransactionsDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    db::StoredProc& proc = GetReportDataSet();
    if (!proc.isPrepared()) proc.prepare();
    proc.param("P_TYPE_TRN").value = core::Variant(std::int64_t(ReturnKind));
    proc.param("P_ONLINE_TRN_TYPE").value = core::Variant(std::int64_t(OnlineTrnKind));
    const db::RowSet& rows = openForCard(item);
    // Slots 2 and 3 are the group id and name that cardGroupText also reads. Here they are passed
    // on raw, so a card without a group keeps its null or 0 instead of getting the card's number.
    const core::TDBItem::Key& key = item->key();
    for (std::size_t r = 0; r < rows.size(); ++r)
        appendCardRow(item, {rows.value(r, "DATEOF"), rows.value(r, "SERVICE_NAME"),
                             rows.value(r, "OPERATION"), rows.value(r, "AMOUNT"),
                             rows.value(r, "BEFORE_PRICE"), rows.value(r, "BEFORE_SUMPRICE"),
                             rows.value(r, "AFTER_PRICE"), rows.value(r, "AFTER_DISCOUNT"),
                             rows.value(r, "AFTER_SUMPRICE"), key.at(2), key.at(3),
                             rows.value(r, "SEL"), rows.value(r, "ID_SERVICE")});
}

void TEXLReturnTransactionsDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                   sheet::Worksheet& report, int rowCount,
                                                   int colCount) {
    // Column 15 is emptied only after the data rows have taken their quantity format from it.
    report.clearContents(sheet::Range::columns(15, 15));
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace plasticstats
