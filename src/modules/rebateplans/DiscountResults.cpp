/*
 * Loads one client's discount information through stored procedures and shows it in three stacked
 * grids: totals, the transactions behind the current total, and the discount rows of the current
 * transaction. Moving in an upper grid reloads the ones below, and the footers are recomputed from
 * the loaded rows. A shared loading flag silences those scroll events while a table is being
 * filled. The query must be set before the window is run, because it decides which columns and
 * which procedures are used.
 */
#include "DiscountResults.h"

#include "RebateplansTexts.h"

#include "framework/IDBGrid.h"

#include "textbank/ComRepResources.h"
#include "textbank/ComResources.h"
#include "textbank/DisplayFormats.h"
#include "textbank/QtText.h"

#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/RowSet.h"
#include "db/StoredProc.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace rebateplans {

using textbank::qs;

namespace {

// Selects the display format that setQuery gives a column. Amount, Currency and Cost take their
// number of digits from package parameters, Moment is a fixed date and time pattern, and None
// leaves the format empty.
enum class Fmt { None, Amount, Currency, Cost, Moment };

// A column of a results dataset: its field, caption and format; no caption: hidden.
struct Column {
    // Must equal the cursor's column name, because loadCursor matches by name and a mismatch shows
    // up only as nulls.
    const char* name;
    data::FieldType type;
    int size;
    const textbank::NamedText* caption;
    Fmt format;
};

using T = data::FieldType;

// The hidden columns at the end of each list are the keys that loadTransactions sends to ask for
// the rows behind a total. Removing one breaks the drill-down although nothing visible changes.
const std::vector<Column>& totalColumns(bool byService) {
    static const std::vector<Column> service = {
        {"NAME", T::String, 40, &texts::rstrColService, Fmt::None},
        {"AMOUNT", T::Float, 0, &texts::rstrColInfoAmount, Fmt::Amount},
        {"BEFORE_SUMPRICE", T::Float, 0, &texts::rstrColCostAtPos, Fmt::Cost},
        {"AFTER_DISCONT", T::Float, 0, &texts::rstrColInfoDiscount, Fmt::Cost},
        {"AFTER_SUMPRICE", T::Float, 0, &texts::rstrColCostDiscounted, Fmt::Cost},
        {"ID_SERVICE", T::Integer, 0, nullptr, Fmt::None}};
    static const std::vector<Column> pos = {
        {"NAME", T::String, 130, &texts::rstrColInfoPos, Fmt::None},
        {"AMOUNT", T::Float, 0, &texts::rstrColInfoAmount, Fmt::Amount},
        {"BEFORE_SUMPRICE", T::Float, 0, &texts::rstrColCostAtPos, Fmt::Cost},
        {"AFTER_DISCONT", T::Float, 0, &texts::rstrColInfoDiscount, Fmt::Cost},
        {"AFTER_SUMPRICE", T::Float, 0, &texts::rstrColCostDiscounted, Fmt::Cost},
        {"POS_EMITENT", T::Integer, 0, nullptr, Fmt::None},
        {"ID_FILIAL", T::Integer, 0, nullptr, Fmt::None},
        {"ID_POS", T::Integer, 0, nullptr, Fmt::None}};
    return byService ? service : pos;
}

// Both layouts share every column but the third, which shows what the totals are not grouped by:
// the point of sale under a service, the service under a point of sale. TRN_GUID stays hidden and
// is the key for loadDiscounts.
const std::vector<Column>& trnColumns(bool byService) {
    auto make = [](Column place) {
        return std::vector<Column>{
            {"DATEOF", T::DateTime, 0, &texts::rstrColDate, Fmt::Moment},
            {"CARDGRAFNUM", T::String, 40, &texts::rstrColInfoCard, Fmt::None},
            place,
            {"OPERATION", T::String, 6, &texts::rstrColInfoOperation, Fmt::None},
            {"AMOUNT", T::Float, 0, &texts::rstrColInfoAmount, Fmt::Amount},
            {"BEFORE_PRICE", T::Float, 0, &texts::rstrColPriceAtPos, Fmt::Currency},
            {"BEFORE_SUMPRICE", T::Float, 0, &texts::rstrColCostAtPos, Fmt::Cost},
            {"AFTER_DISCONT", T::Float, 0, &texts::rstrColInfoDiscount, Fmt::Cost},
            {"AFTER_SUMPRICE", T::Float, 0, &texts::rstrColCostDiscounted, Fmt::Cost},
            {"AFTER_PRICE", T::Float, 0, &texts::rstrColPriceDiscounted, Fmt::Currency},
            {"TRN_GUID", T::String, 40, nullptr, Fmt::None}};
    };
    static const std::vector<Column> service =
        make({"POS_FULL_NAME", T::String, 166, &texts::rstrColInfoPos, Fmt::None});
    static const std::vector<Column> pos =
        make({"SERVICE_NAME", T::String, 40, &texts::rstrColService, Fmt::None});
    return byService ? service : pos;
}

// SGN is hidden, but the bottom grid takes its row colour from it.
const std::vector<Column>& discountColumns() {
    static const std::vector<Column> columns = {
        {"DATE_OF", T::DateTime, 0, &texts::rstrColDate, Fmt::Moment},
        {"DPRICE", T::Float, 0, &texts::rstrColDeltaPrice, Fmt::Currency},
        {"DSUMPRICE", T::Float, 0, &texts::rstrColDeltaCost, Fmt::Cost},
        {"CLIENT_VAL", T::Float, 0, &texts::rstrColInfoValue, Fmt::None},
        {"CLIENT_PARAM_VAL", T::Float, 0, &texts::rstrColCorrection, Fmt::None},
        {"CLIENT_TYPE_VAL", T::String, 4000, &texts::rstrColKind, Fmt::None},
        {"DATE_IN", T::DateTime, 0, &texts::rstrColProcessed, Fmt::Moment},
        {"EMITENT", T::String, 49, &texts::rstrColCreatedBy, Fmt::None},
        {"USER_OF", T::String, 40, &texts::rstrColAcceptedBy, Fmt::None},
        {"PACKAGE_IN", T::Integer, 0, &texts::rstrColPackageIn, Fmt::None},
        {"PACKAGE_OUT", T::Integer, 0, &texts::rstrColPackageOut, Fmt::None},
        {"SGN", T::Integer, 0, nullptr, Fmt::None}};
    return columns;
}

// The rows of a REBATEPLANS_PACK cursor with the parameters given, loaded into `table` by the
// columns' names (a column the cursor lacks stays null); BEFORE_SUMPRICE, where the table has
// it and the cursor does not, is AFTER_SUMPRICE + AFTER_DISCONT.
void loadCursor(framework::TBaseForm& form, const char* routine,
                const std::vector<std::pair<const char*, core::Variant>>& params,
                data::MemTable& table) {
    db::StoredProc proc(form.GetSession(), nullptr, "spInfo");
    proc.setProcName(std::string("XXX.REBATEPLANS_PACK.") + routine);
    db::setShemaComponent(proc, form.GetShema());
    proc.prepare();
    for (const auto& [name, value] : params) proc.param(name).value = value;
    proc.execute();
    const db::RowSet& rows = proc.cursor("P_DATASET");
    const int fields = int(table.fieldCount());
    // For each table field, the position of the cursor column with the same name, or -1 when the
    // cursor has none. The names are resolved once here rather than for every row.
    std::vector<int> at(std::size_t(fields), -1);
    int before = -1;
    const int afterSum = rows.columnIndex("AFTER_SUMPRICE");
    const int afterDiscount = rows.columnIndex("AFTER_DISCONT");
    for (int f = 0; f < fields; ++f) {
        const std::string& name = table.field(f).name();
        at[std::size_t(f)] = rows.columnIndex(name);
        if (name == "BEFORE_SUMPRICE" && at[std::size_t(f)] < 0) before = f;
    }
    // Closing and reopening drops the rows of the previous load, so the new ones do not pile up on
    // them.
    table.close();
    table.open();
    table.beginLoad(rows.size());
    // One buffer serves all rows; each slot is assigned again in every pass, with a null for a
    // missing column, so nothing carries over from the row before.
    std::vector<core::Variant> values(static_cast<std::size_t>(fields));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const db::Row& row = rows.rows()[r];
        for (int f = 0; f < fields; ++f) {
            const int c = at[std::size_t(f)];
            values[std::size_t(f)] = c < 0 ? core::Variant() : row[std::size_t(c)];
        }
        // Works only when the cursor has both parts. A discounted cost of 90.5 and a discount of
        // 9.5 give 100 as the cost before the discount.
        if (before >= 0 && afterSum >= 0 && afterDiscount >= 0)
            values[std::size_t(before)] =
                row[std::size_t(afterSum)].toDouble() + row[std::size_t(afterDiscount)].toDouble();
        table.loadRecord(values);
    }
    table.endLoad();
}

// Reads by row number and leaves the current row where it is, so adding up does not set off the
// scroll handlers. An empty dataset gives 0.
double sumOf(data::DataSet& ds, const char* field) {
    double sum = 0;
    const data::Field& f = ds.fieldByName(field);
    for (int row = 0; row < ds.recordCount(); ++row) sum += ds.valueAt(row, f.index()).toDouble();
    return sum;
}

}  // namespace

TfmDisInfoShow::TfmDisInfoShow(const framework::FormArgs& args) : TDlgBaseForm(args) {
    setObjectName("TfmDisInfoShow");
    resize(1000, 680);
    // The three formats are prepared before setQuery, which writes them into the field
    // definitions, and updateFooters uses two of them again.
    amountFormat_ = DigitsFormat(ParamPackDigits("DIGITS_AFTER_POINT_AMOUNT"));
    currencyFormat_ = DigitsFormat(ParamPackDigits("DIGITS_AFTER_POINT_CURRENCY"));
    costFormat_ = DigitsFormat(ParamPackDigits("DIGITS_AFTER_POINT_COST"));
    client_ = new QLabel(this);
    client_->setObjectName("laClient");
    clientLayout()->addWidget(client_);
    auto* split = new QSplitter(Qt::Vertical, this);
    // Puts a grid and, if there is one, its footer into one pane of the splitter; the middle grid
    // passes null because it has no totals line.
    split->setObjectName("spPanes");
    auto pane = [&](QTableView* grid, QLabel* footer) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(grid, 1);
        if (footer) l->addWidget(footer);
        split->addWidget(w);
    };
    srvFooter_ = new QLabel(this);
    srvFooter_->setObjectName("lbSrvFooter");
    compFooter_ = new QLabel(this);
    compFooter_->setObjectName("lbCompFooter");
    srvGrid_ = AddGrid(totals_, "wwdbgSrv", QString());
    trnGrid_ = AddGrid(trn_, "wwdbgTrn", QString());
    compGrid_ = AddGrid(comp_, "wwdbgComp", QString());
    pane(srvGrid_, srvFooter_);
    pane(trnGrid_, nullptr);
    pane(compGrid_, compFooter_);
    clientLayout()->addWidget(split, 1);
    // A row with SGN -1 gets the pale yellow and one with 1 the green. Any other value is red, and
    // so is a null, which is read as 0. Without an SGN field the default colours stay.
    if (auto* model = dynamic_cast<data::DataSetModel*>(compGrid_->model()))
        model->setCellColours([](const data::DataSet& ds, const data::Field&, int row) {
            data::DataSetModel::CellColours c;
            const data::Field* sgn = ds.findField("SGN");
            if (!sgn) return c;
            const core::Variant v = ds.valueAt(row, sgn->index());
            const std::int64_t s = v.isNull() ? 0 : v.toInt64();
            c.background = s == -1  ? QColor(0xFF, 0xFF, 0xE1)  // the hint colour
                           : s == 1 ? QColor(0xC0, 0xDC, 0xC0)  // money green
                                    : QColor(Qt::red);
            return c;
        });
    // Filling a table can move its current row. Without the flag, each such move during loadTotals
    // could start a query for transactions.
    totals_.events().afterScroll = [this](data::DataSet&) {
        if (!loading_) loadTransactions();
    };
    // Guarded in the same way: loadTransactions fills the table with the flag set and then loads
    // the discounts once itself.
    trn_.events().afterScroll = [this](data::DataSet&) {
        if (!loading_) loadDiscounts();
    };
    SetDlgKind(1);
    HideNavigation();
    for (QAction* a : {pSort(), pFilter(), pRefresh()})
        if (a) a->setVisible(false);
}

// Prepares the window for one query: the period line, the columns of the three tables and the
// texts. Call it before run(), since the loaders read query_ and fill the tables defined here.
void TfmDisInfoShow::setQuery(const DiscountInfoQuery& query) {
    query_ = query;
    const core::FormatSettings& fs = textbank::displayFormats();
    client_->setText(
        qs(query.caption + "   " +
           textbank::format(textbank::rrstr_fmt_Period,
                            {core::FormatDateTime("dd.mm.yyyy hh:nn", query.begin, fs),
                             core::FormatDateTime("dd.mm.yyyy hh:nn", query.end, fs)})));
    auto define = [this](data::MemTable& table, const std::vector<Column>& columns) {
        // The table is closed before its field definitions are replaced and opened again, empty,
        // at the end.
        table.close();
        // Sums and moments in the interface's forms ("266 145,90"), whatever the machine's are.
        table.setFormatSettings(textbank::displayFormats());
        table.clearFieldDefs();
        // A column without a caption becomes an invisible field with an empty caption; its values
        // can still be read by name.
        for (const Column& c : columns) {
            const std::string format = c.format == Fmt::Amount     ? amountFormat_
                                       : c.format == Fmt::Currency ? currencyFormat_
                                       : c.format == Fmt::Cost     ? costFormat_
                                       : c.format == Fmt::Moment   ? "dd.mm.yyyy hh:nn:ss"
                                                                   : "";
            table.addFieldDef({c.name, c.type, c.size, false, data::FieldKind::Data,
                               c.caption ? textbank::text(*c.caption) : std::string(),
                               c.caption != nullptr, 0, format});
        }
        table.open();
    };
    define(totals_, totalColumns(query.byService));
    define(trn_, trnColumns(query.byService));
    define(comp_, discountColumns());
    // The window title and the tooltip of the top grid depend on the grouping, so the texts are
    // set again now that query_ is known.
    SetTexts();
}

void TfmDisInfoShow::SetTexts() {
    TDlgBaseForm::SetTexts();
    setWindowTitle(
        qs(query_.byService ? texts::rstrDisInfoShow : texts::rstr_InformAboutDiscountOnTO));
    KeepOwnCaption();
    ExcludeFromTranslation(client_);
    srvGrid_->setToolTip(qs(query_.byService ? texts::rstrHintServices : texts::rstr_fullPOS));
    trnGrid_->setToolTip(qs(texts::rstrHintServiceTrn));
    compGrid_->setToolTip(qs(texts::rstrHintDiscountTrn));
    OkBtn()->setText(qs(textbank::rstrExit));  // the single button closes
    // The footers contain translated captions, so they are rebuilt along with the other texts,
    // from the sums held at that moment.
    updateFooters();
}

// Loads the totals before anything is shown. A client without data gets a message and
// kResultCancel, and the window never opens.
int TfmDisInfoShow::run() {
    loadTotals();
    if (totals_.isEmpty()) {
        ShowMsgKind(
            textbank::text(texts::rstr_NoDataAboutClient) + ":\r" + client_->text().toStdString(),
            core::MessageKind::Notification);
        return kResultCancel;
    }
    // If moving to the first total has already fetched these rows, the unchanged key makes this
    // call return at once.
    loadTransactions();
    // Column widths are fitted after all three tables are loaded, so that they follow the real
    // contents.
    for (QTableView* grid : {srvGrid_, trnGrid_, compGrid_}) grid->resizeColumnsToContents();
    return ShowModal();
}

void TfmDisInfoShow::loadTotals() {
    loading_ = true;
    loadCursor(*this, query_.byService ? "GET_INFO_SRV_CLN" : "GET_INFO_POS_CLN",
               {{"P_CLIENTID", query_.clientId},
                {"P_WHO", std::int64_t(query_.who)},
                {"P_START", query_.begin},
                {"P_FINISH", query_.end}},
               totals_);
    // Cleared before first() below, so a scroll to the first row may load its transactions in the
    // normal way.
    loading_ = false;
    // Every row counts, whichever is current.
    sums_[0] = sumOf(totals_, "BEFORE_SUMPRICE");
    sums_[1] = sumOf(totals_, "AFTER_DISCONT");
    sums_[2] = sumOf(totals_, "AFTER_SUMPRICE");
    totals_.first();
    updateFooters();
}

// Fetches the transactions of the current total. The first four parameters repeat the client and
// period of loadTotals; the ones added after them identify the row.
void TfmDisInfoShow::loadTransactions() {
    if (totals_.isEmpty()) return;
    std::vector<std::pair<const char*, core::Variant>> params = {
        {"P_CLIENTID", query_.clientId},
        {"P_WHO", std::int64_t(query_.who)},
        {"P_START", query_.begin},
        {"P_FINISH", query_.end}};
    if (query_.byService) {
        params.push_back({"P_SRVID", totals_.fieldByName("ID_SERVICE").value()});
    } else {
        // A point of sale is identified by three values together, while a service needs only its
        // ID.
        params.push_back({"P_EMITENTID", totals_.fieldByName("POS_EMITENT").value()});
        params.push_back({"P_POSID", totals_.fieldByName("ID_POS").value()});
        params.push_back({"P_FILIALID", totals_.fieldByName("ID_FILIAL").value()});
    }
    // Read again only when the row asks for other transactions.
    std::string key;
    // Starts at 4 to skip the parameters that are the same for the whole query; a new common
    // parameter would have to move this start. Values 7, 12 and 3 for a point of sale give the key
    // "7;12;3;", and the separator keeps 1 and 23 apart from 12 and 3.
    for (std::size_t i = 4; i < params.size(); ++i) key += params[i].second.toString() + ";";
    if (key == trnKey_) return;
    trnKey_ = key;
    loading_ = true;
    loadCursor(*this, query_.byService ? "GET_INFO_CLN_IN_SRV" : "GET_INFO_CLN_IN_POS", params,
               trn_);
    loading_ = false;
    // Called once after the load, because the scroll handler was silent while the rows came in.
    loadDiscounts();
}

// Needs no loading flag, because the bottom table has no scroll handler and nothing hangs below
// it.
void TfmDisInfoShow::loadDiscounts() {
    if (trn_.isEmpty()) {
        // No transaction: no discount rows, and nothing to add up.
        comp_.close();
        comp_.open();
    } else {
        loadCursor(*this, "GET_INFO_DTRN", {{"P_GUID", trn_.fieldByName("TRN_GUID").value()}},
                   comp_);
    }
    // Added up after either branch, so a total without transactions resets both sums to 0 instead
    // of keeping those of the previous transaction.
    deltas_[0] = sumOf(comp_, "DPRICE");
    deltas_[1] = sumOf(comp_, "DSUMPRICE");
    updateFooters();
}

// Only formats the stored sums and reads no table, so it can also run before anything is loaded.
// Each part reads "caption: value"; the price change uses the currency digits and the other sums
// the cost digits.
void TfmDisInfoShow::updateFooters() {
    const core::FormatSettings& fs = textbank::displayFormats();
    auto part = [&](const textbank::NamedText& caption, const std::string& format, double v) {
        return textbank::text(caption) + ": " + core::FormatFloat(format, v, fs);
    };
    const std::string total = textbank::text(textbank::rrstrTotal) + "   ";
    srvFooter_->setText(qs(total + part(texts::rstrColCostAtPos, costFormat_, sums_[0]) + "   " +
                           part(texts::rstrColInfoDiscount, costFormat_, sums_[1]) + "   " +
                           part(texts::rstrColCostDiscounted, costFormat_, sums_[2])));
    compFooter_->setText(qs(total + part(texts::rstrColDeltaPrice, currencyFormat_, deltas_[0]) +
                            "   " + part(texts::rstrColDeltaCost, costFormat_, deltas_[1])));
}

// Reports the focused grid together with the one below it, as master and detail. The bottom grid
// has no detail, so it and any other focus are left to the base class.
void TfmDisInfoShow::ReportByGrid() {
    QTableView* focused = GetFocusedGrid();
    if (focused == srvGrid_) {
        RunGridReport(FindGridIntf(srvGrid_), FindGridIntf(trnGrid_));
    } else if (focused == trnGrid_) {
        RunGridReport(FindGridIntf(trnGrid_), FindGridIntf(compGrid_));
    } else {
        TDlgBaseForm::ReportByGrid();
    }
}

// Repeats the period check of the client window, because this function can be called without that
// dialog. Here the failure is an input error that is thrown, not a message. Equal begin and end
// are accepted.
void ShowDiscountInfo(QWidget* owner, db::Session* session, const std::string& shema,
                      const DiscountInfoQuery& query) {
    if (query.end < query.begin) {
        const core::FormatSettings& fs = textbank::displayFormats();
        throw core::Error(
            core::ErrorCategory::Input,
            textbank::format(textbank::rstr_fmtmsg_ErrPeriod,
                             {core::FormatDateTime("dd.mm.yyyy hh:nn:ss", query.begin, fs),
                              core::FormatDateTime("dd.mm.yyyy hh:nn:ss", query.end, fs)}));
    }
    std::unique_ptr<TfmDisInfoShow> window(
        framework::TDlgBaseForm::CreateDlg<TfmDisInfoShow>(owner, session, shema, false, 1));
    window->setQuery(query);
    // The result is not used. The call returns after the window is closed, or after the message
    // when there is no data, and the window is then destroyed.
    window->run();
}

}  // namespace rebateplans
