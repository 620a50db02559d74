/*
 * Fills and formats three reports on the state of cards: their purses with balances and day
 * limits, the same as a block per card with client and PIN, and the history of operations. For
 * each card ProcessItem opens the report's stored procedure and copies its rows into DS(), where
 * the two purse reports keep only purses with a positive day limit. During the build the purse
 * reports choose number formats from a helper column, which they clear afterwards. Options and
 * layout decisions, such as a dropped column, have to be settled before the cells are written.
 */
#include "CardWalletReports.h"

#include "CardCaptionGroups.h"

#include "reportengine/TEXLReportBand.h"

#include "core/TDBItem.h"
#include "core/TextUtils.h"
#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

namespace plasticstats {

namespace {

// The null test comes first so that only a real value is converted. A limit of 0, a negative one
// and a missing one all leave the purse out; 0.5 keeps it.
bool positiveDayLimit(const db::RowSet& rows, std::size_t r) {
    const core::Variant& limit = rows.value(r, "DAY_LIMIT");
    return !limit.isNull() && limit.toDouble() > 0;
}

// A master row's marker cell (the purse's service) chooses the format of its two value cells.
void formatByService(TEXLBaseCardReportDM& dm, reportengine::TEXLReportBand& band, int rowInReport,
                     int column, int markerColumn, const char* first, const char* second,
                     const std::string& value) {
    // Called for each cell, but acts once per detail row, when the marker column comes by. The
    // name must match exactly, so headers and footers are passed over.
    if (column != markerColumn || band.GetDisplayName() != "MasterData") return;
    // Has to be a std::string: first and second are plain char pointers, and adding a number to
    // them would move the pointer instead of building an address. With row 12 and "F" the result
    // is F12.
    const std::string row = std::to_string(rowInReport);
    // The marker arrives as text, so it is trimmed before the comparison. Service 1 gets the cost
    // format, any other value, an empty one included, the amount format.
    dm.SetNumberFormat(first + row, second + row,
                       core::trim(value) == "1" ? kFormatCost : kFormatAmount);
}

}  // namespace

TEXLCardWalletReportDM::TEXLCardWalletReportDM(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "CardWallet"),
      ospGetCardInfo_(args.session, &Components(), "ospGetCardInfo") {
    setObjectName("TEXLCardWalletReportDM");
    ospGetCardInfo_.setProcName("XXX.CARDS_PACK.GET_CARD_INFO");
    // ProcessItem supplies its values in this order, with ID_CURRENCY last as the marker for the
    // format callback.
    addFields(DS(), {{"CURRENCY", data::FieldType::String, 53},
                     {"BALANCE", data::FieldType::Float},
                     {"SCHEME", data::FieldType::String, 10},
                     {"DAY_LIMIT", data::FieldType::Float},
                     {"Type_Limit", data::FieldType::String, 3},
                     {"ID_CURRENCY", data::FieldType::Integer}});
    exlrptMain().OnFormatCell = [this](reportengine::TEXLReport&,
                                       reportengine::TEXLReportBand& band, int, int rowInReport,
                                       int column, sheet::Worksheet&, const std::string& value) {
        // Column 9 (I) is the marker here, and F and G are the cells it formats.
        formatByService(*this, band, rowInReport, column, 9, "F", "G", value);
    };
}

void TEXLCardWalletReportDM::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kWalletResGroups, 0);
}

// The filter works on purses, not cards, so a card with no positive day limit at all adds no row
// to the report.
void TEXLCardWalletReportDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    const db::RowSet& rows = openForCard(item);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!positiveDayLimit(rows, r)) continue;
        appendCardRow(item, {rows.value(r, "CURRENCY"), rows.value(r, "BALANCE"),
                             rows.value(r, "SCHEME"), rows.value(r, "DAY_LIMIT"),
                             rows.value(r, "TYPE_LIMIT"), rows.value(r, "ID_CURRENCY")});
    }
}

void TEXLCardWalletReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                 sheet::Worksheet& report, int rowCount,
                                                 int colCount) {
    // Clears marker column I, which the format callback needed until the build was over.
    report.clearContents(sheet::Range::columns(9, 9));
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

TEXLCardRollAroundReportDM::TEXLCardRollAroundReportDM(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "CardRollAround"),
      ospGetCardRollInfo_(args.session, &Components(), "ospGetCardRollInfo") {
    setObjectName("TEXLCardRollAroundReportDM");
    HolderPrefix = false;
    ospGetCardRollInfo_.setProcName("XXX.CARDS_PACK.GET_CARD_ROLLINFO");
    addFields(DS(), {{"HOLDER", data::FieldType::String, 255},
                     {"CURRENCY", data::FieldType::String, 53},
                     {"BALANCE", data::FieldType::Float},
                     {"SCHEME", data::FieldType::String, 10},
                     {"DAY_LIMIT", data::FieldType::Float},
                     {"Type_Limit", data::FieldType::String, 3},
                     {"PIN_COD", data::FieldType::String, 12},
                     {"ID_CURRENCY", data::FieldType::Integer}});
    // An empty text holds the place until layout puts in the real name.
    exlrptMain().Dictionary().SetValue("EmitentName", "");
    // Before anything is written: whether PIN codes may be shown, and the issuer's name.
    exlrptMain().OnLayout = [this](reportengine::TEXLReport& report) {
        // Asked once per layout and kept in a member, so all cards of one build are treated alike
        // and the check is not repeated for each cell.
        pinView_ = IsPinView();
        report.Dictionary().SetValue("EmitentName", FirmName());
    };
    exlrptMain().OnFormatCell =
        [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band, int rowInTemplate,
               int rowInReport, int column, sheet::Worksheet& report, const std::string& value) {
            // Same rule as in the purse report, but this template has the marker in column 6 (F)
            // and the two values in C and D.
            formatByService(*this, band, rowInReport, column, 6, "C", "D", value);
            // The PIN line of a card's block says nothing while PIN codes may not be shown.
            if (!pinView_ && column == 1 && rowInTemplate == 6 &&
                core::startsWithText(band.GetDisplayName(), "GroupHeader1")) {
                report.clearContents(sheet::Range::rows(rowInReport, rowInReport));
                // Clearing alone would leave a blank line in the card's block; height 0 closes the
                // gap.
                report.setRowHeight(rowInReport, 0);
            }
        };
}

void TEXLCardRollAroundReportDM::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    SetResGroups(ResGroups() | kRollAroundResGroups, 0);
}

void TEXLCardRollAroundReportDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    const db::RowSet& rows = openForCard(item);
    db::StoredProc& proc = GetReportDataSet();
    // Client and PIN come from the procedure's parameters, not from its rows, so they are read
    // after openForCard has run it for this card. They are then repeated in each purse row of the
    // card.
    const core::Variant client = proc.param("P_CLIENT_NAME").value;
    const core::Variant pin = proc.param("P_PIN_CODE").value;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!positiveDayLimit(rows, r)) continue;
        // The client's name stands where the other reports print the holder.
        DS().appendRecord({core::Variant(item->key().at(0).toDouble()), client, item->key().at(1),
                           rows.value(r, "CURRENCY"), rows.value(r, "BALANCE"),
                           rows.value(r, "SCHEME"), rows.value(r, "DAY_LIMIT"),
                           rows.value(r, "TYPE_LIMIT"), pin, rows.value(r, "ID_CURRENCY")});
    }
}

void TEXLCardRollAroundReportDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                     sheet::Worksheet& report, int rowCount,
                                                     int colCount) {
    // The marker column is F in this report, so the number differs from the 9 of the purse report.
    report.clearContents(sheet::Range::columns(6, 6));
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

TEXLCardHistoryReportDM::TEXLCardHistoryReportDM(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "CardHistory"),
      ospGetCardHistory_(args.session, &Components(), "ospGetCardHistory") {
    setObjectName("TEXLCardHistoryReportDM");
    ospGetCardHistory_.setProcName("XXX.CARDS_PACK.GET_CARD_HISTORY");
    addFields(DS(), {{"DATEOF", data::FieldType::DateTime},
                     {"OPERATION", data::FieldType::String, 16},
                     {"CLIENT_NAME", data::FieldType::String, 100},
                     {"INFO", data::FieldType::String, 255}});
    // Without the reasons their column F goes from the template and the report alike.
    exlrptMain().OnLayout = [this](reportengine::TEXLReport&) {
        // Only the printed column goes: ProcessItem loads INFO either way, so the data set has the
        // same fields with or without the option.
        if (!ShowStateReason) DeleteColumn("F");
    };
}

// OnlyCurrentState is read for each card and ShowStateReason at layout, so both have to be set
// before the report is prepared.
void TEXLCardHistoryReportDM::ApplyOptions(const CardReportOptions& options) {
    TEXLBaseCardReportDM::ApplyOptions(options);
    OnlyCurrentState = options.flag("OnlyCurrentState");
    ShowStateReason = options.flag("ShowStateReason");
}

void TEXLCardHistoryReportDM::InitResFields() {
    TEXLBaseCardReportDM::InitResFields();
    // Shares its caption groups with the purse report, so a change to kWalletResGroups affects
    // both.
    SetResGroups(ResGroups() | kWalletResGroups, 0);
}

void TEXLCardHistoryReportDM::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    // The choice is left to the database: the flag goes in as 1 or 0 before openForCard, and each
    // row that comes back is printed, with no day limit filter here.
    GetReportDataSet().param("P_DATAFORSYSDATE").value =
        core::Variant(std::int64_t(OnlyCurrentState ? 1 : 0));
    const db::RowSet& rows = openForCard(item);
    for (std::size_t r = 0; r < rows.size(); ++r)
        appendCardRow(item, {rows.value(r, "DATEOF"), rows.value(r, "OPERATION"),
                             rows.value(r, "CLIENT_NAME"), rows.value(r, "INFO")});
}

}  // namespace plasticstats
