/*
 * Makes the PIN envelopes of the marked cards from one of two tables: the base's table with a
 * record per envelope, or ds2_ with three envelopes side by side in a record. PrepareReport
 * empties what the last build left and has the base read the cards, ProcessItem fills the tables,
 * the cell handler notes where blocks end, and EXLReportAfterBuild sets page breaks and row
 * heights from those notes. SetCustomTemplate switches flag, template sheet and table together, so
 * it has to run before the cards are read.
 */
#include "CardPinReport.h"

#include "PlasticstatsTexts.h"

#include "textbank/ComLanguages.h"

#include "core/Error.h"
#include "core/FormatSettings.h"
#include "core/TDBItem.h"
#include "sheet/Worksheet.h"

namespace plasticstats {

namespace {

// Each number is both the height of a block and the template row of its last line, as the blocks
// start at template row 1.
constexpr int kBlockRows = 11, kCustomBlockRows = 13;
// Excel accepts row heights only up to a little over 400 points, so a larger shift has to be
// split.
constexpr double kMostRowHeight = 400;

}  // namespace

std::vector<double> rowShiftHeights(int shift) {
    std::vector<double> heights;
    // A shift of 900 gives 400, 400 and 100. Zero or a negative shift gives an empty list, and no
    // row is touched.
    for (double left = shift; left > 0; left -= kMostRowHeight)
        heights.push_back(std::min(left, kMostRowHeight));
    return heights;
}

TdmEXLPINCardReport::TdmEXLPINCardReport(QObject* owner, const CardReportArgs& args)
    : TEXLBaseCardReportDM(owner, args, "CardPIN"),
      ospGetCardPIN_(args.session, &Components(), "ospGetCardPIN") {
    setObjectName("TdmEXLPINCardReport");
    ospGetCardPIN_.setProcName("XXX.CARDS_PACK.GET_CARD_PIN");
    addFields(DS(), {{"PIN_COD", data::FieldType::String, 8},
                     {"GR_NOMER", data::FieldType::String, 11},
                     {"CLIENT_NAME", data::FieldType::String, 4000},
                     {"EMT_FIRM_NAME", data::FieldType::String, 255},
                     {"pin_cod_online", data::FieldType::String, 20}});
    ds2_.setName("DS_2");
    ds2_.setFormatSettings(core::FormatSettings::ruRU());
    // Each slot has the same seven fields with its number at the end; takeSlot builds the field
    // names by the same pattern.
    for (const char* slot : {"1", "2", "3"})
        addFields(ds2_, {{std::string("GRAFNUM_") + slot, data::FieldType::Float},
                         {std::string("OWNER_") + slot, data::FieldType::String, 100},
                         {std::string("PIN_COD_") + slot, data::FieldType::String, 8},
                         {std::string("GR_NOMER_") + slot, data::FieldType::String, 11},
                         {std::string("CLIENT_NAME_") + slot, data::FieldType::String, 4000},
                         {std::string("EMT_FIRM_NAME_") + slot, data::FieldType::String, 255},
                         {std::string("PIN_COD_ONLINE_") + slot, data::FieldType::String, 20}});
    // Testing the first column notes each block's last row once instead of once per cell. The rows
    // are only collected here and used after the build.
    exlrptMain().OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand&,
                                       int rowInTemplate, int rowInReport, int column,
                                       sheet::Worksheet&, const std::string&) {
        // A page of its own for each block: the break follows the block's last row.
        if (column == 1 && rowInTemplate == (CustomTemplate ? kCustomBlockRows : kBlockRows))
            pageBreakRows_.push_back(rowInReport);
    };
}

// Changing CustomTemplate alone would leave the engine on the other sheet and table, so the three
// are set here in one go.
void TdmEXLPINCardReport::SetCustomTemplate(bool custom) {
    CustomTemplate = custom;
    exlrptMain().TemplSheet = custom ? "CardPIN_Gor" : "CardPIN";
    exlrptMain().DataSet = custom ? &ds2_ : &DS();
}

void TdmEXLPINCardReport::ApplyOptions(const CardReportOptions& options) {
    TEXLBaseCardReportDM::ApplyOptions(options);
    SetCustomTemplate(options.flag("CustomTemplate"));
    RowShift = options.number("RowShift", 0);
    // The fields of the custom template are chosen only with it.
    ShowFirmName = CustomTemplate && options.flag("ShowFirmName");
    // These lines depend on SetCustomTemplate having run above. The flags matter to takeSlot only,
    // so the plain template shows its fields whatever they say.
    ShowClientName = CustomTemplate && options.flag("ShowClientName");
    ShowGraphicNumber = CustomTemplate && options.flag("ShowGraphicNumber");
    ShowPIN = CustomTemplate && options.flag("ShowPIN");
    ShowOnlinePIN = CustomTemplate && options.flag("ShowOnlinePIN");
}

void TdmEXLPINCardReport::PrepareReport() {
    // No PIN envelope is made while PIN codes may not be shown.
    if (!IsPinView())
        throw core::Error(core::ErrorCategory::Input, textbank::text(texts::rstrPsNoPinView));
    // What one build collected is made anew for the next.
    pageBreakRows_.clear();
    // ds2_ must be open before the base runs, because the base reads the cards and takeSlot
    // appends to it.
    ds2_.close();
    ds2_.open();
    TEXLBaseCardReportDM::PrepareReport();
    // Filling leaves the table on its last record; the build has to start from the first.
    ds2_.first();
}

void TdmEXLPINCardReport::ProcessItem(core::TDBItem* item) {
    TEXLBaseCardReportDM::ProcessItem(item);
    const db::RowSet& rows = openForCard(item, "PGRAPH_NUM");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The base's table is filled with either template; ds2_ gets the same row in addition when
        // the custom one is chosen.
        appendCardRow(item, {rows.value(r, "PIN_COD"), rows.value(r, "GR_NOMER"),
                             rows.value(r, "CLIENT_NAME"), rows.value(r, "EMT_FIRM_NAME"),
                             rows.value(r, "PIN_COD_ONLINE")});
        if (CustomTemplate) takeSlot(item, rows, r);
    }
}

// Puts one row into the next free slot. Four rows give two records: the first three fill slots 1
// to 3 of one record, the fourth opens another with slot 1.
void TdmEXLPINCardReport::takeSlot(core::TDBItem* item, const db::RowSet& rows, std::size_t r) {
    auto blank = [this](int slot) {
        // The card number tells whether a slot is taken.
        return ds2_.fieldByName("GRAFNUM_" + std::to_string(slot)).value().isNull();
    };
    int slot = 1;
    // The comma moves to the last record before slot 1 is tested, and the tests of slots 2 and 3
    // below rely on that position. An empty table is caught first, without moving.
    if (ds2_.isEmpty() || (ds2_.last(), blank(1))) {
        ds2_.append();
    } else if (blank(2)) {
        slot = 2;
        ds2_.edit();
    } else if (blank(3)) {
        slot = 3;
        ds2_.edit();
    } else {
        ds2_.append();
    }
    const std::string n = std::to_string(slot);
    // Number and owner are written whatever the options say, since a slot without a number would
    // be taken as free by the next row. Fields not chosen are simply left unset.
    ds2_.fieldByName("GRAFNUM_" + n).setValue(core::Variant(item->key().at(0).toDouble()));
    ds2_.fieldByName("OWNER_" + n).setValue(item->key().at(1));
    if (ShowPIN) ds2_.fieldByName("PIN_COD_" + n).setValue(rows.value(r, "PIN_COD"));
    if (ShowGraphicNumber) ds2_.fieldByName("GR_NOMER_" + n).setValue(rows.value(r, "GR_NOMER"));
    if (ShowClientName) ds2_.fieldByName("CLIENT_NAME_" + n).setValue(rows.value(r, "CLIENT_NAME"));
    if (ShowFirmName)
        ds2_.fieldByName("EMT_FIRM_NAME_" + n).setValue(rows.value(r, "EMT_FIRM_NAME"));
    if (ShowOnlinePIN)
        ds2_.fieldByName("PIN_COD_ONLINE_" + n).setValue(rows.value(r, "PIN_COD_ONLINE"));
    // The record is posted after each slot and opened again by edit() for the next one.
    ds2_.post();
}

void TdmEXLPINCardReport::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                              sheet::Worksheet& report, int rowCount,
                                              int colCount) {
    for (const int row : pageBreakRows_) {
        report.addRowBreak(row + 1);
        if (!CustomTemplate) continue;
        // For a block that ends at row 26 the first row is 26 - 13 + 1 = 14; a shift of 900 then
        // sets rows 14 and 15 to 400 points and row 16 to 100.
        const std::vector<double> heights = rowShiftHeights(RowShift);
        for (std::size_t i = 0; i < heights.size(); ++i)
            report.setRowHeight(row - kCustomBlockRows + 1 + int(i), heights[i]);
    }
    pageBreakRows_.clear();
    TEXLBaseCardReportDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace plasticstats
