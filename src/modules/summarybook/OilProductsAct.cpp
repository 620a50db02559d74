/*
 * Builds an act sheet on top of the shared card turnover report. makeRow turns each record into a
 * row and feeds the service sums in ds2_; the handlers that layout binds to the bands fill and
 * hide cells, and formatCell picks number formats. Cells noted while values are filled are looked
 * up again when they are formatted. The act number is drawn before the build, inside a transaction
 * held in actScope_, which SaveReport or ShowReport then commits.
 */
#include "CardTurnover2.h"

#include "reportengine/TEXLReportBand.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"

#include "core/Format.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include "db/RowSet.h"
#include "db/Session.h"
#include "sheet/Worksheet.h"

namespace summarybook {

namespace {

// The designed sheet CardBalance: column R flags a money purse ("1"); the summary's row 206 is
// the model of the service totals.
constexpr int kOilActFlagColumn = 18;  // R
constexpr int kOilActServiceTotalsRow = 206;
// Used only with the row above: 215 - 206 = 9, so the service totals sit nine rows before the
// summary's end, however long the report grows.
constexpr int kOilActSummaryLastRow = 215;

}  // namespace

TEXLActRecTransOilProductsDM::TEXLActRecTransOilProductsDM(QObject* owner, db::Session* session,
                                                           std::string schema, data::DataSet* list,
                                                           std::string moduleFolder)
    : TEXLCardTurnoverBaseDM(owner, session, std::move(schema), list, std::move(moduleFolder),
                             cardcells::oilProductsActCells()),
      ospIncActNumber_(session, &Components(), "opBALANCEPACK") {
    setObjectName("TEXLActRecTransOilProductsDM");
    ospIncActNumber_.setProcName("XXX.BALANCEPACK.inc_act_number_oil_product");
    addLeadingFields(30, 50);
    // makeRow appends its values by position in this same order, from PRICE to sel, so a field
    // added, dropped or moved here needs the same change there.
    addFields(DS(), {number("PRICE"), number("BEFORE_SUMPRICE"), number("DISCONT"),
                     number("AFTER_SUMPRICE"), integer("GroupOperation"), integer("sel")});
    defineServiceSums(ds2_, "DS_2");
    exactItemNames_ = true;
    addedResGroups_ = 0x1E1E;
    AutoFitColumn = true;
    AutoFitColumnName = "I";
    WorkQueryOptions = 0;
}

void TEXLActRecTransOilProductsDM::InitDataModule() {
    TEXLCardTurnoverBaseDM::InitDataModule();
    exlrptMain.TemplSheet = "CardBalance";
    openServiceSums(ds2_);
    // Blank until EXLReportBeforeBuild knows the act's number, date and currency name.
    for (const char* name : {"ActNumberDate", "date", "Mes"}) SetDictValue(name, "");
    actNumber_ = 0;
    // The positions belong to one built sheet; left over, they would put money formats on
    // unrelated cells of the next.
    currencyBlockCells_.clear();
}

void TEXLActRecTransOilProductsDM::layout() {
    const std::string currencyFooter = footerOf(3);
    const std::string clientFooter = GetGroupFooterName(1);
    // Kept because formatCell recognises this footer by comparing band names.
    currencyFooter_ = currencyFooter;
    setBandRows(currencyFooter, 35, 0);
    setBandRows(clientFooter, 60, 0);
    // The same row as kOilActServiceTotalsRow and the L206 and N206:P206 formats; if the designed
    // sheet moves it, all of them must follow.
    setBandRows("Summary", 206, 0);
    // Handlers are added, not replaced, so a repeated call has to start from an empty list.
    clearHandlers();
    using C = const Cell&;
    using V = core::Variant&;
    using W = sheet::Worksheet&;
    using S = const std::string&;
    addValueHandler(
        "MasterData", [this](C c, V v) { blankCardWithoutTrn(c, v); },
        [this](int) { return cardWithoutTrnRow(); });
    addFormatHandler("MasterData", [this](C c, W w, S) { hideMarkedRow(c, w); });
    addValueHandler(
        currencyFooter, [this](C c, V v) { fillCardBalances(c, v); },
        [](int t) { return cardBalanceRow(t); });
    addFormatHandler(currencyFooter, [this](C c, W w, S) { hideMarkedRow(c, w); });
    addValueHandler(clientFooter, [this](C c, V v) { fillActCurrencyBlocks(c, v); });
    addValueHandler(clientFooter, [this](C c, V v) { fillClientBlocks(c, v); });
    addFormatHandler(clientFooter, [this](C c, W w, S) { hideMarkedRow(c, w); });
}

// The card figures per currency; the name cells of the main currency's blocks remembered for
// their money formats.
void TEXLActRecTransOilProductsDM::fillActCurrencyBlocks(const Cell& c, core::Variant& v) {
    // Outlives the call, so the reference below binds to it without a copy; a client with no card
    // figures takes the same path with an empty list.
    static const std::vector<NamedFigures> none;
    const double client = currentClient();
    const auto found = allCard_.find(client);
    const std::vector<NamedFigures>& entries = found == allCard_.end() ? none : found->second;
    std::string cardBaseItemName;
    // With no entry of id 1 the name stays empty and no cell is remembered.
    for (const NamedFigures& e : entries)
        if (e.id == 1) cardBaseItemName = e.name;
    // fillBlocks has to come first, because it fills v, which is then compared with the currency's
    // name. The row stored is the name cell's; formatCell counts the figure rows from it.
    if (fillBlocks(cells_.currencyBlocks, entries, c, v, true) && !cardBaseItemName.empty() &&
        v.toString() == cardBaseItemName)
        currencyBlockCells_.insert({c.reportRow, c.column});
}

void TEXLActRecTransOilProductsDM::setTrnParams(db::StoredProc& proc) {
    // A constant here: the act does not offer the fixed-price split as an option on its page.
    proc.param("P_SEPARATE_FIX_PRICE").value = core::Variant(std::int64_t(0));
}

TEXLCardTurnoverBaseDM::Row TEXLActRecTransOilProductsDM::makeRow(const Cursor& rows, std::size_t r,
                                                                  bool withTrn,
                                                                  core::TDBItem* item) {
    // Without a transaction the column is not read; the empty Variant still holds its place in the
    // row, so later fields do not shift.
    auto trn = [&](const char* column) {
        return withTrn ? rows.value(r, column) : core::Variant();
    };
    Row cellOf = readRow(rows, r, withTrn, item);
    for (const core::Variant& v : {core::Variant(num(trn("PRICE"))), core::Variant(cellOf.before),
                                   core::Variant(cellOf.discount), core::Variant(cellOf.after),
                                   core::Variant(std::int64_t(cellOf.purseOperation)), trn("SEL")})
        cellOf.values.push_back(v);
    // A card listed without a transaction has no service to add sums to.
    if (withTrn) addServiceSums(ds2_, cellOf, trn("SERVICE"));
    return cellOf;
}

void TEXLActRecTransOilProductsDM::formatCell(reportengine::TEXLReportBand& band, const Cell& c,
                                              sheet::Worksheet& report, const std::string& value) {
    const int r = c.reportRow;
    const std::string name = band.GetDisplayName();
    // A "1" in column R selects kind 3, anything else kind 1. A detail row formats its own L. In
    // the currency footer the flag sits on the third row: for r = 37 the ranges are G35:G37, J35,
    // L35:L37 and O35:O37. An empty footer flag leaves the formats alone.
    if (c.column == kOilActFlagColumn) {
        const int kind = value == "1" ? 3 : 1;
        if (name == "MasterData")
            setNumber(cellOf("L", r), kind);
        else if (name == currencyFooter_ && !value.empty())
            setNumber(cellOf("G", r - 2) + ":" + cellOf("G", r) + ";" + cellOf("J", r - 2) + ";" +
                          cellOf("L", r - 2) + ":" + cellOf("L", r) + ";" + cellOf("O", r - 2) +
                          ":" + cellOf("O", r),
                      kind);
    }
    // Overrides the kind 1 set before the build. With the name in row 100 the ranges are
    // G101:G103, J101, L101:L103 and O101:O103.
    if (currencyBlockCells_.count({r, c.column}))
        setNumber(cellOf("G", r + 1) + ":" + cellOf("G", r + 3) + ";" + cellOf("J", r + 1) + ";" +
                      cellOf("L", r + 1) + ":" + cellOf("L", r + 3) + ";" + cellOf("O", r + 1) +
                      ":" + cellOf("O", r + 3),
                  3);
    // Here J starts on the name row itself: for row 100 it is J100:J102, while G, L and O take
    // rows 101 to 102.
    if (clientBlockCells_.count({r, c.column}))
        setNumber(cellOf("G", r + 1) + ":" + cellOf("G", r + 2) + ";" + cellOf("J", r) + ":" +
                      cellOf("J", r + 2) + ";" + cellOf("L", r + 1) + ":" + cellOf("L", r + 2) +
                      ";" + cellOf("O", r + 1) + ":" + cellOf("O", r + 2),
                  3);
    runFormatHandlers(band, c, report, value);
}

// The number of the act is taken when its sheet is built, in the build's own scope: it stays
// taken when the workbook is made, and a failed build takes none.
void TEXLActRecTransOilProductsDM::EXLReportBeforeBuild(reportengine::TEXLReport& sender) {
    TEXLCardTurnoverBaseDM::EXLReportBeforeBuild(sender);
    setNumber("M15", 2);
    setNumber("N15:P15;N18:P32;L35;N35;J39:J40;N206:P206", 3);
    setNumber("L18:L32;J35;G38:G40;J38;L38:L40;N38;L44:L58;L206", 1);
    setNumber("N44:P58", 3);
    // Block k starts `width` rows below block k - 1. Which block will hold the main currency is
    // not known yet, so kind 1 is the default and formatCell switches that block to kind 3.
    for (int k = 0; k < cardcells::kCurrencyBlocks.count; ++k) {
        const int a = cardcells::kCurrencyBlocks.first + cardcells::kCurrencyBlocks.width * k;
        setNumber(cellOf("G", a + 1) + ":" + cellOf("G", a + 3) + ";" + cellOf("J", a + 1) + ";" +
                      cellOf("L", a + 1) + ":" + cellOf("L", a + 3) + ";" + cellOf("O", a + 1),
                  1);
        setNumber(cellOf("J", a + 2) + ":" + cellOf("J", a + 3), 3);
    }
    for (int k = 0; k < cardcells::kClientBlocks.count; ++k) {
        const int a = cardcells::kClientBlocks.first + cardcells::kClientBlocks.width * k;
        setNumber(cellOf("G", a + 1) + ":" + cellOf("G", a + 2) + ";" + cellOf("J", a) + ";" +
                      cellOf("J", a + 2) + ";" + cellOf("L", a + 1) + ":" + cellOf("L", a + 2) +
                      ";" + cellOf("O", a + 1),
                  1);
        setNumber(cellOf("J", a + 1), 3);
    }
    setColumnWidth(sender, "H", 0);
    // Opened before the procedure runs, so that the increment falls inside the scope and can still
    // be undone.
    actScope_ = std::make_unique<db::Transaction>(*Session());
    ospIncActNumber_.execute();
    actNumber_ = ospIncActNumber_.param("RESULT").value.toInt64();
    // Set only now that the number is known: for 57 the text is "57 " and the lower-cased
    // rrstrDateFrom text.
    SetDictValue("ActNumberDate", std::to_string(actNumber_) + " " +
                                      core::lowerCase(textbank::text(textbank::rrstrDateFrom)));
    SetDictValue("date", core::FormatDateTime("dd.mm.yyyy", ActDate, exlrptMain.Locale()));
    SetDictValue("Mes", MainCurrencyName);
}

void TEXLActRecTransOilProductsDM::EXLReportAfterBuild(reportengine::TEXLReport& sender,
                                                       sheet::Worksheet& report, int rowCount,
                                                       int colCount) {
    // The flags in R were there for formatCell and are not part of the finished act.
    clearColumn(report, "R");
    // With rowCount 300 the row is 300 + 206 - 215 = 291, and the sums, ordered by ID_SERVICE, go
    // to K291:P291.
    if (!ds2_.isEmpty()) {
        // The summary is the report's last band: its rows end the report.
        const int r = rowCount + kOilActServiceTotalsRow - kOilActSummaryLastRow;
        ds2_.setIndexFieldNames("ID_SERVICE");
        InsertDataSet(ds2_, cellOf("K", r) + ":" + cellOf("P", r), false);
    }
    TEXLCardTurnoverBaseDM::EXLReportAfterBuild(sender, report, rowCount, colCount);
}

// The act's number is kept once the workbook is made; a build or save that fails gives it back.
bool TEXLActRecTransOilProductsDM::SaveReport() {
    try {
        const bool saved = TEXLCardTurnoverBaseDM::SaveReport();
        // Null when no build has opened a scope. Should the commit itself throw, the catch drops
        // the scope and passes the error on.
        if (actScope_) actScope_->commit();
        actScope_.reset();
        return saved;
    } catch (...) {
        actScope_.reset();
        throw;
    }
}

bool TEXLActRecTransOilProductsDM::ShowReport() {
    try {
        const bool shown = TEXLCardTurnoverBaseDM::ShowReport();
        // Showing settles the scope as saving does. Whichever comes first leaves it null, so the
        // other skips the commit unless a new build has opened another.
        if (actScope_) actScope_->commit();
        actScope_.reset();
        return shown;
    } catch (...) {
        actScope_.reset();
        throw;
    }
}

}  // namespace summarybook
