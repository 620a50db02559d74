/*
 * Fills a card statement: each client's card transactions for a period, a footer of three figures
 * per card purse and a client footer with a block for each purse. ProcessItem runs once per
 * client, appends the transactions to the data set and stores the footer figures in two maps,
 * cardFigures_ and clientPurses_. While the sheet is built, setCell remembers the client, card and
 * purse of the last detail row and uses them to look those figures up for the footer cells. The
 * data must therefore be gathered before the build, and detail rows must come before their
 * footers. Rows to be hidden are only collected during the build and are hidden once it ends.
 */
#include "CardEPFP.h"

#include "reportengine/TEXLReportBand.h"

#include "sheet/CellRef.h"
#include "sheet/Worksheet.h"

#include "db/Package.h"
#include "db/RowSet.h"

#include "core/TDBItem.h"

namespace clientbook {

namespace {

using F = data::FieldType;
using V = core::Variant;
using reportengine::TEXLReportBandType;

// Tied to the template: 16 blocks of 3 rows from row 22 take 48 rows and end at row 69. A change
// here needs the same change in the template and in kFooterLastRow.
constexpr int kPurseBlocks = 16;
// The card footer's figures (row 18: G, I, K) and the client footer's blocks: the name at F of
// row 22 + 3j, P1 .. P5 at G, I, K, L, M of row 23 + 3j; the footer's rows end at 69.
constexpr int kCardFooterFirst = 17, kCardFigureRow = 18, kCardFooterLast = 19;
constexpr int kCardFigureColumns[3] = {7, 9, 11};
constexpr int kBlockFirstRow = 22, kBlockStep = 3, kFooterLastRow = 69;
constexpr int kBlockNameColumn = 6;
constexpr int kBlockColumns[5] = {7, 9, 11, 12, 13};
constexpr int kFormatMarkerColumn = 15;  // O

}  // namespace

TEXLCardEPFP::TEXLCardEPFP(QObject* owner, db::Session* session, std::string schema,
                           data::DataSet* list, std::string moduleFolder)
    : TEXLAmountReport(owner, session, std::move(schema), list, std::move(moduleFolder), "EPFP",
                       "CARD_BALANCE_PACK.GET_CARD_TRN_EPFP"),
      spCardBalance_(session, &Components(), "ospGET_CARDBALANCE_EPFP"),
      spClientBalance_(session, &Components(), "ospGET_CLIENTBALANCE_FULL") {
    setObjectName("TEXLCardEPFP");
    spCardBalance_.setProcName("XXX.CARD_BALANCE_PACK.GET_CARDBALANCE_EPFP");
    spClientBalance_.setProcName("XXX.CARD_BALANCE_PACK.GET_CLIENTBALANCE_FULL");
    // The order matters: ProcessItem appends its records by position, so a field added or moved
    // here must be added or moved there as well.
    addFields({{"OrdClient", F::Integer},
               {"ID_CLIENT", F::Integer},
               {"CLIENT_NAME", F::String, 120},
               {"ID_CARD", F::Integer},
               {"ID_CURRENCY", F::Integer},
               {"ID_SCHEME", F::Integer},
               {"DATEOF", F::DateTime},
               {"GRAF_NUM", F::String, 12},
               {"OWNER", F::String, 255},
               {"POS_FULL_NAME", F::String, 120},
               {"ID_OPERATION", F::Integer},
               {"OPERATION", F::String, 20},
               {"SCHEME", F::String, 10},
               {"CURRENCY", F::String, 40},
               {"ID_SERVICE", F::Integer},
               {"SERVICE", F::String, 40},
               {"AMOUNT", F::Float},
               {"PRICE", F::Float},
               {"BEFORE_SUMPRICE", F::Float},
               {"DISCONT", F::Float},
               {"AFTER_SUMPRICE", F::Float},
               {"GroupOperation", F::Integer}});
    AutoFitColumn = true;
    AutoFitColumnName = "H";
}

void TEXLCardEPFP::InitDataModule() {
    TEXLAmountReport::InitDataModule();
    // Both row numbers are passed on: the template's tells setCell which footer line it is
    // filling, the report's is the one to hide.
    exlrptMain.OnSetCellValue = [this](reportengine::TEXLReport&,
                                       reportengine::TEXLReportBand& band, int rowInTemplate,
                                       int rowInReport, int column, core::Variant& value) {
        setCell(band, rowInTemplate, rowInReport, column, value);
    };
    // The marker column O: money's figures in the cost format, others in the amount format.
    exlrptMain.OnFormatCell = [this](reportengine::TEXLReport&, reportengine::TEXLReportBand& band,
                                     int, int rowInReport, int column, sheet::Worksheet&,
                                     const std::string& value) {
        // The format is chosen when the marker cell comes by, because only there does the value
        // hold the purse id. The comparison is on text: "1" gives kind 3, and anything else, an
        // empty marker included, gives kind 1.
        if (column != kFormatMarkerColumn) return;
        const int kind = value == "1" ? 3 : 1;
        const std::string row = std::to_string(rowInReport);
        if (band.BandType() == TEXLReportBandType::MasterData)
            SetNumberFormat("K" + row, {}, kind);
        else if (band.BandType() == TEXLReportBandType::GroupFooter)
            SetNumberFormat("G" + row + ";I" + row + ";K" + row + ":M" + row, {}, kind);
    };
}

void TEXLCardEPFP::InitResFields() {
    TEXLAmountReport::InitResFields();
    // The groups already set by the base class are kept; the mask only adds to them.
    SetResGroups(ResGroups() | 0x3C1Au, 0);
}

void TEXLCardEPFP::PrepareReport() {
    LegendFlags.include(reportengine::TLegendFlag::lfSignsOfValues);
    // Every build starts from nothing.
    clientNo_ = 0;
    // ProcessItem skips a key it already finds here, so entries left from an earlier build would
    // keep their old figures and would also be missing from the client's purse totals.
    cardFigures_.clear();
    clientPurses_.clear();
    TEXLAmountReport::PrepareReport();
}

// Handles one client in three steps: appends its transactions, asks the card figures once per
// card, purse and scheme while summing them by purse, then adds the account balance to each purse
// found. A purse that appears in no row gets no block.
void TEXLCardEPFP::ProcessItem(core::TDBItem* item) {
    ++clientNo_;
    const auto client = std::int64_t(item->GetID());
    const V who = item->key().at(kKeyWho);
    if (!proc_.isPrepared()) proc_.prepare();
    proc_.param("PID_CLIENT").value = V(client);
    proc_.param("PWHO").value = who;
    proc_.param("PDATESTART").value = V(DT1());
    proc_.param("PDATEEND").value = V(DT2());
    proc_.execute();
    const db::RowSet& rows = proc_.cursor("DATASET");
    const V mark = PARAM_PACK().variable("MARK");
    // Turns the sign of P_OUT when MARK is 0; a null or any other MARK leaves it as it comes.
    const double outSign = !mark.isNull() && mark.toInt64() == 0 ? -1 : 1;
    std::vector<Purse> purses;  // by purse id
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto v = [&](const char* name) { return rows.value(r, name); };
        auto text = [&](const char* name) { return V(v(name).isNull() ? "" : v(name).toString()); };
        // A null operation counts as 0 and so falls outside the grouped codes.
        const std::int64_t operation = v("ID_OPERATION").isNull() ? 0 : v("ID_OPERATION").toInt64();
        const bool grouped = operation == 11 || operation == 24 || operation == 25;
        DS().appendRecord({V(std::int64_t(clientNo_)),
                           V(client),
                           captionOf(item),
                           v("ID_CARD"),
                           v("ID_CURRENCY"),
                           v("ID_SCHEME"),
                           v("DATEOF"),
                           text("GRAF_NUM"),
                           text("OWNER"),
                           text("POS_FULL_NAME"),
                           v("ID_OPERATION"),
                           text("OPERATION"),
                           text("SCHEME"),
                           text("CURRENCY"),
                           v("ID_SERVICE"),
                           text("SERVICE"),
                           v("AMOUNT"),
                           v("PRICE"),
                           v("BEFORE_SUMPRICE"),
                           v("DISCONT"),
                           v("AFTER_SUMPRICE"),
                           V(std::int64_t(grouped ? 1 : 0))});
        // A card purse's figures once per card, purse and scheme, each scheme asked for its own.
        const auto key = std::make_tuple(client, v("ID_CARD").toInt64(), v("ID_CURRENCY").toInt64(),
                                         v("ID_SCHEME").toInt64());
        // The row itself is already appended; only the balance query and the summing are skipped.
        // Without this a card purse with five transactions would be added to the client's total
        // five times.
        if (cardFigures_.count(key)) continue;
        if (!spCardBalance_.isPrepared()) spCardBalance_.prepare();
        spCardBalance_.param("PSERVICE").value = v("ID_CURRENCY");
        spCardBalance_.param("PID_CARD").value = v("ID_CARD");
        spCardBalance_.param("PID_CLIENT").value = V(client);
        spCardBalance_.param("PWHO").value = who;
        spCardBalance_.param("PDATEOFSTART").value = V(DT1());
        spCardBalance_.param("PDATEOFEND").value = V(DT2());
        spCardBalance_.param("PSCHEME").value = v("ID_SCHEME");
        spCardBalance_.execute();
        // The sign is applied before storing, so the card footer and the client's totals show
        // P_OUT alike.
        const std::array<double, 3> figures{
            numberOrZero(spCardBalance_.param("P_IN").value),
            numberOrZero(spCardBalance_.param("P_OUT").value) * outSign,
            numberOrZero(spCardBalance_.param("P_SALDO").value)};
        cardFigures_[key] = figures;
        const std::int64_t purse = v("ID_CURRENCY").toInt64();
        auto found = std::find_if(purses.begin(), purses.end(),
                                  [purse](const Purse& p) { return p.id == purse; });
        if (found == purses.end()) {
            purses.push_back({purse, v("CURRENCY").toString()});
            // push_back may move the elements, so the iterator is taken anew.
            found = purses.end() - 1;
        }
        // Adds up all the client's cards and schemes, whereas the card footer shows scheme 1
        // alone.
        for (std::size_t k = 0; k < 3; ++k) found->p[k] += figures[k];
    }
    // The account's balance in each purse of the client's cards.
    std::sort(purses.begin(), purses.end(),
              [](const Purse& a, const Purse& b) { return a.id < b.id; });
    for (Purse& p : purses) {
        if (!spClientBalance_.isPrepared()) spClientBalance_.prepare();
        spClientBalance_.param("PID_CLIENT").value = V(client);
        spClientBalance_.param("PWHO").value = who;
        spClientBalance_.param("PDATEOFSTART").value = V(DT1());
        spClientBalance_.param("PDATEOFEND").value = V(DT2());
        spClientBalance_.param("PSERVICE").value = V(p.id);
        // Set only where the procedure has this parameter, so a procedure without it can still be
        // called.
        if (spClientBalance_.hasParam("PONLYACCOUNT"))
            spClientBalance_.param("PONLYACCOUNT").value = V(std::int64_t(1));
        spClientBalance_.execute();
        p.p[3] = numberOrZero(spClientBalance_.param("P6").value);
        // The fifth figure is the cards' closing figure plus the account's: 30 on the cards and 20
        // on the account give 50.
        p.p[4] = p.p[2] + p.p[3];
    }
    // A client without purses gets no entry, which setCell treats as an empty list and so hides
    // all its blocks.
    if (!purses.empty()) clientPurses_[client] = foldedInto(std::move(purses), kPurseBlocks, " | ");
}

void TEXLCardEPFP::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLAmountReport::EXLReportBeforeBuild(sender);
    hiddenRows_.clear();
    // Starts every figure cell in the amount format; OnFormatCell then sets the format of each
    // report row by its marker.
    SetNumberFormat("K15;G18;I18;K18", {}, 1);
    for (int j = 0; j < kPurseBlocks; ++j) {
        // The figures stand one row below the block's name: for j = 2 that is row 22 + 1 + 6 = 29.
        const std::string row = std::to_string(kBlockFirstRow + 1 + kBlockStep * j);
        SetNumberFormat("G" + row + ";I" + row + ";K" + row + ":M" + row, {}, 1);
    }
}

// Called for each cell of an unused row: every call blanks its cell, and the one for column 1
// records the row.
void TEXLCardEPFP::hide(int rowInReport, int column, core::Variant& value) {
    value = V();
    if (column == 1) hiddenRows_.insert(rowInReport);
}

void TEXLCardEPFP::setCell(reportengine::TEXLReportBand& band, int rowInTemplate, int rowInReport,
                           int column, core::Variant& value) {
    if (band.BandType() == TEXLReportBandType::MasterData) {
        // Kept for the footers, which are filled from the last detail row seen, so this must run
        // for detail rows that end up hidden too.
        client_ = DS().fieldByName("ID_CLIENT").asInteger();
        card_ = DS().fieldByName("ID_CARD").asInteger();
        purse_ = DS().fieldByName("ID_CURRENCY").asInteger();
        // A purse without transactions: its line shows nothing and is hidden.
        if (DS().fieldByName("DATEOF").isNull()) {
            if (column >= 6 && column <= 16) value = V();
            if (column == 1) hiddenRows_.insert(rowInReport);
        }
        return;
    }
    if (band.BandType() != TEXLReportBandType::GroupFooter) return;
    if (rowInTemplate >= kCardFooterFirst && rowInTemplate <= kCardFooterLast) {
        // The card purse's figures of scheme 1; without them the template's cells.
        if (rowInTemplate == kCardFigureRow) {
            // The key must have the same order as in ProcessItem: client, card, purse, scheme.
            const auto found = cardFigures_.find(std::make_tuple(client_, card_, purse_, 1));
            if (found == cardFigures_.end()) return;
            for (std::size_t k = 0; k < 3; ++k)
                if (column == kCardFigureColumns[k]) value = V(found->second[k]);
        }
        if (column == kFormatMarkerColumn) value = V(purse_);
        return;
    }
    if (rowInTemplate < kBlockFirstRow || rowInTemplate > kFooterLastRow) return;
    static const std::vector<Purse> none;
    const auto found = clientPurses_.find(client_);
    const std::vector<Purse>& purses = found == clientPurses_.end() ? none : found->second;
    // Template row 26 is 4 rows past 22, so it gives slot 1 and offset 1: the figures of the
    // second purse, whose name stands in row 25.
    const int slot = (rowInTemplate - kBlockFirstRow) / kBlockStep;
    const int offset = (rowInTemplate - kBlockFirstRow) % kBlockStep;
    // Blocks past the client's last purse are emptied and hidden in full, all three rows of each.
    if (slot >= int(purses.size())) return hide(rowInReport, column, value);
    const Purse& p = purses[std::size_t(slot)];
    if (offset == 0 && column == kBlockNameColumn) value = V(p.name);
    // The block's third row keeps the template's cells.
    if (offset != 1) return;
    if (column == kFormatMarkerColumn) value = V(p.id);
    for (std::size_t k = 0; k < 5; ++k)
        if (column == kBlockColumns[k]) value = V(p.p[k]);
}

void TEXLCardEPFP::EXLReportAfterBuild(reportengine::TEXLReport& sender, sheet::Worksheet& report,
                                       int rowCount, int colCount) {
    // Done here because setCell has no worksheet at hand, only the row number in the report.
    for (int row : hiddenRows_) report.setRowHidden(row, true);
    // The purse ids in column O serve only to choose the formats, so they are cleared after the
    // build, when OnFormatCell no longer needs them.
    clearColumn(report, "O");
    TEXLAmountReport::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

}  // namespace clientbook
