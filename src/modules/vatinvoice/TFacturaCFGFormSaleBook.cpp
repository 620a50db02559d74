// The sales book tab of the VAT invoice window: the invoices of one year's sales book under
// the invoice-type boxes, their payment dates, deletion and the sales-book report.

#include "TFacturaCFGForm.h"

#include "SaleBookPage.h"
#include "SaleBookRules.h"
#include "TfmExportInvoiceFor400.h"
#include "TfmInvoiceFilter.h"
#include "VatinvoiceTexts.h"

#include "invoicekit/client/CheckedDocuments.h"
#include "invoicekit/client/InvoicekitInt.h"
#include "invoicekit/client/TFacturaDM.h"
#include "invoicekit/client/TfmToPay.h"

#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"

#include "textbank/ComLanguages.h"
#include "textbank/DisplayFormats.h"
#include "textbank/QtText.h"

#include "data/DataSetFunctions.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/RowSet.h"
#include "db/Session.h"

#include "core/Format.h"
#include "core/TDBItem.h"
#include "core/TextUtils.h"

#include "widgets/FlowLayout.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace vatinvoice {

namespace {

using V = core::Variant;
using textbank::qs;

// The invoices with their buyers as the sales book shows them: the buyer's requisites from the
// buyer attribute when the invoice names one.
constexpr const char* kItemsFrom =
    "(SELECT SBI.ID, SBI.SALEBOOK, SBI.FACT_NUM, SBI.FACT_NUM_STR,\n"
    "        COALESCE(SBI.INVOICE_NUM, SBI.FACT_NUM) AS INVOICE_NUM, SBI.PREFIX, SBI.SUFFIX,\n"
    "        SBI.PREF_DIVIDER, SBI.SUFF_DIVIDER, SBI.STARTDATE, SBI.FINISHDATE, SBI.ID_CLIENT,\n"
    "        SBI.WHO, SBI.BUYER_ID,\n"
    "        CASE WHEN CIA.CLIENT_INVOICE_ATTRIBUTE_ID IS NULL THEN SBI.BUYER_NAME\n"
    "             ELSE CIA.CLIENT_NAME END AS NAME,\n"
    "        CASE WHEN CIA.CLIENT_INVOICE_ATTRIBUTE_ID IS NULL THEN SBI.BUYER_NAME_FOR_REPORT\n"
    "             ELSE CIA.CLIENT_NAME_FOR_REPORT END AS NAME_FOR_REPORT,\n"
    "        CASE WHEN CIA.CLIENT_INVOICE_ATTRIBUTE_ID IS NULL THEN SBI.INN\n"
    "             ELSE CIA.CLIENT_INN END AS INN,\n"
    "        CASE WHEN CIA.CLIENT_INVOICE_ATTRIBUTE_ID IS NULL THEN SBI.KPP\n"
    "             ELSE CIA.CLIENT_KPP END AS KPP,\n"
    "        SBI.CASH_DATE, SBI.S_4, SBI.S_5A, SBI.S_5B, SBI.S_6A, SBI.S_6B, SBI.S_7,\n"
    "        SBI.DATEOF, SBI.ROWID_QUERY, SBI.IS_PREPAYMENT, SBI.INVOICE_TYPE\n"
    "   FROM &SHEMA.V_SALEBOOKITEMS SBI\n"
    "   LEFT JOIN &SHEMA.V_CLIENT_INVOICE_ATTRIBUTE CIA\n"
    "     ON CIA.CLIENT_INVOICE_ATTRIBUTE_ID = SBI.BUYER_INVOICE_ATTRIBUTE_ID) V";

// The row colours by invoice type (IS_PREPAYMENT); goods keep the window's colour.
const QColor kTypeColours[] = {QColor(),
                               QColor(200, 255, 200),
                               QColor(200, 200, 255),
                               QColor(200, 255, 255),
                               QColor(200, 200, 200),
                               QColor(255, 223, 223)};

// The index is the invoice type as IS_PREPAYMENT stores it. This array, kTypeColours and the check
// boxes in saleBook_->types are all read by that same number, so a new type must be added to each
// at the same position.
const textbank::NamedText* const kTypeCaptions[] = {
    &texts::rstrTypeGoods,         &texts::rstrTypeAdvance,
    &texts::rstrTypeService,       &texts::rstrTypeCouponPrepayment,
    &texts::rstrTypeCouponAdvance, &texts::rstrTypeCouponService};

// A null field becomes empty text, so the captions and questions built from several fields can be
// joined without testing each one.
std::string fieldText(const data::DataSet& ds, const char* field) {
    const data::Field& f = ds.fieldByName(field);
    return f.isNull() ? std::string() : f.asString();
}

}  // namespace

// Creates saleBook_ first, because the handlers and the other sales book methods dereference it
// without a check. The tab is left without data here: PageControl1Change loads the years and leads
// to the first opening of the list.
void TFacturaCFGForm::buildSaleBookTab(QWidget* tab) {
    saleBook_ = std::make_unique<SaleBook>();
    SaleBook& sb = *saleBook_;
    auto* column = new QVBoxLayout(tab);
    auto* top = new QHBoxLayout;
    sb.years = new QComboBox(tab);
    sb.years->setObjectName("cbSaleBookYear");
    top->addWidget(sb.years);
    sb.caption = new QLabel(tab);
    sb.caption->setObjectName("lblSaleBookCaption");
    top->addWidget(sb.caption, 1);
    column->addLayout(top);
    // This signal also fires when code changes the combo box, not only when the user does.
    // PageControl1Change therefore blocks it while refilling the list.
    QObject::connect(sb.years, &QComboBox::currentIndexChanged, this, [this] {
        runAction("TFacturaCFGForm.cbSaleBookYearChange", [this] { cbSaleBookYearChange(); });
    });

    // The type boxes wrap where the window is narrow.
    auto* types = new widgets::FlowLayout;
    // The box's position is the invoice type it stands for; reopenSaleBookItems turns the ticked
    // positions into the IS_PREPAYMENT list of the query.
    for (std::size_t type = 0; type < sb.types.size(); ++type) {
        QCheckBox* box = new QCheckBox(tab);
        box->setObjectName(QStringLiteral("chkFltrInvoiceType%1").arg(type));
        box->setChecked(true);
        // Type 0 has an invalid QColor in kTypeColours, so its box keeps the default background,
        // just as its rows do.
        if (type > 0) {
            // The legend: the box on its rows' colour.
            box->setAutoFillBackground(true);
            QPalette palette = box->palette();
            palette.setColor(QPalette::Window, kTypeColours[type]);
            box->setPalette(palette);
        }
        // The box is created without text; its caption is recorded in captioned_ as a pointer to
        // the named text, not as a finished string.
        captioned_.emplace_back(box, kTypeCaptions[type]);
        // The clicked signal comes from the user's action and not from setChecked, so
        // showCouponTypes can tick or untick several boxes without running the query for each of
        // them.
        QObject::connect(box, &QCheckBox::clicked, this, [this] {
            runAction("TFacturaCFGForm.chkFltrInvoiceTypeClick",
                      [this] { chkFltrInvoiceTypeClick(); });
        });
        sb.types[type] = box;
        types->addWidget(box);
    }
    column->addLayout(types);
    auto* filters = new QHBoxLayout;
    sb.buyerLabel = new QLabel(tab);
    sb.buyerLabel->setObjectName("lblBuyerFilter");
    sb.periodLabel = new QLabel(tab);
    sb.periodLabel->setObjectName("lblPeriodFilter");
    filters->addWidget(sb.buyerLabel);
    filters->addWidget(sb.periodLabel);
    filters->addStretch(1);
    column->addLayout(filters);

    // ITEMCAPTION and PERIOD do not exist in the SELECT. They are defined as calculated fields
    // before the list is built on the query, and saleBookItemsCalcFields fills them by name.
    framework::QueryDataSet& query = *CreateQuery("qrySaleBookItem");
    for (const char* calculated : {"ITEMCAPTION", "PERIOD"})
        query.addFieldDef(
            {calculated, data::FieldType::String, 100, false, data::FieldKind::Calculated});
    query.events().onCalcFields = [this](data::DataSet& ds) { saleBookItemsCalcFields(ds); };
    // The hidden columns still have to be fetched: the calculated captions, the row colours, the
    // deletion and the report read them by name. Removing one from the list because it is not
    // displayed would break those readers.
    sb.items = std::make_unique<framework::MarkedList>(
        *this, query,
        framework::ListSpec{.from = kItemsFrom,
                            .columns = {{"ITEMCAPTION", &texts::rstrColInvoice},
                                        {"NAME", &texts::rstrColBuyer},
                                        {"INN", &texts::rstrColInn},
                                        {"KPP", &texts::rstrColKpp},
                                        {"PERIOD", &texts::rstrColPeriod},
                                        {"CASH_DATE", &texts::rstrColCashDate},
                                        {"S_4", &texts::rstrColS4},
                                        {"S_5A", &texts::rstrColS5a},
                                        {"S_5B", &texts::rstrColS5b},
                                        {"INVOICE_NUM", &texts::rstrColWaybillNum}},
                            .hidden = {"ID",
                                       "SALEBOOK",
                                       "FACT_NUM",
                                       "FACT_NUM_STR",
                                       "PREFIX",
                                       "SUFFIX",
                                       "PREF_DIVIDER",
                                       "SUFF_DIVIDER",
                                       "STARTDATE",
                                       "FINISHDATE",
                                       "DATEOF",
                                       "IS_PREPAYMENT",
                                       "NAME_FOR_REPORT",
                                       "S_6A",
                                       "S_6B",
                                       "S_7",
                                       "BUYER_ID",
                                       "WHO",
                                       "ID_CLIENT",
                                       "INVOICE_TYPE"},
                            .orderBy = "FACT_NUM",
                            .marked = true,
                            .hint = &texts::rstrTabSaleBook,
                            .queryName = "qrySaleBookItem",
                            .calculated = {"ITEMCAPTION", "PERIOD"}});
    sb.items->grid()->setObjectName("grdInvoice");
    QObject::connect(sb.items->grid(), &QAbstractItemView::doubleClicked, this, [this] {
        runAction("TFacturaCFGForm.actSaleBookItemExecute", [this] { actSaleBookItemExecute(); });
    });
    // The colours are installed only if the grid's model really is a DataSetModel; with another
    // model the rows simply stay uncoloured.
    if (auto* model = dynamic_cast<data::DataSetModel*>(sb.items->grid()->model()))
        model->setCellColours([](const data::DataSet& ds, const data::Field& field, int row) {
            data::DataSetModel::CellColours c;
            // The mark column keeps its default colours in rows of every type.
            if (field.name() == "RCHECK") return c;
            // The type is read for the row being painted, which need not be the dataset's current
            // record, so fieldByName serves only to find the column index.
            const V type = ds.valueAt(row, ds.fieldByName("IS_PREPAYMENT").index());
            const std::int64_t kind = type.isNull() ? 0 : type.toInt64();
            // Null counts as type 0, and type 0 or a number outside the array gets no colour. For
            // example, 3 takes kTypeColours[3], while 6 is past the six entries and leaves the
            // cell as it is.
            if (kind > 0 && kind < std::int64_t(std::size(kTypeColours)))
                c.background = kTypeColours[kind];
            return c;
        });
    column->addWidget(sb.items->grid(), 1);
    column->addWidget(sb.items->countLabel());

    // The commands wrap where the window is narrow.
    auto* buttons = new widgets::FlowLayout;
    // Creates one command button, records its caption and adds it to the wrapping row. The pointer
    // is returned so that the buttons whose state changes later can be kept in saleBook_.
    auto button = [&](const char* name, const textbank::NamedText& caption,
                      std::function<void()> handler) {
        QPushButton* b = framework::operationButton(*this, tab, name, std::move(handler));
        captioned_.emplace_back(b, &caption);
        buttons->addWidget(b);
        return b;
    };
    button("actFilterClientAndDate", texts::rstrFilterClientAndDate,
           [this] { actFilterClientAndDateExecute(); });
    // The three mark commands fetch the grid from saleBook_ when they are clicked. The marks they
    // leave are what acInvoiceDeleteExecute reads; the payment date and the report do not look at
    // them.
    button("SellAll", texts::rstrMarkAll, [this] { CheckAllInGrid(saleBook_->items->grid()); });
    button("UnSellAll", texts::rstrUnmarkAll,
           [this] { UnCheckAllInGrid(saleBook_->items->grid()); });
    button("InvSell", texts::rstrInvertMarks,
           [this] { InvertChecksInGrid(saleBook_->items->grid()); });
    sb.cashDateButton =
        button("actSetCashDate", texts::rstrSetCashDate, [this] { actSetCashDateExecute(); });
    sb.reportButton =
        button("actSaleBook", texts::rstrSaleBookReport, [this] { actSaleBookExecute(); });
    sb.deleteButton =
        button("acInvoiceDelete", texts::rstrDelZIV, [this] { acInvoiceDeleteExecute(); });
    sb.itemButton = button("actSaleBookItem", texts::rstr_ReportByInvoice,
                           [this] { actSaleBookItemExecute(); });
    sb.invoiceListButton =
        button("acInvoiceList", texts::rstr_InvoiceListReport, [this] { acInvoiceListExecute(); });
    sb.exportButton = button("acExportInvoiceFor400", texts::rstrExportInvoiceFor400,
                             [this] { ShowExportInvoicesDialog(*this); });
    // Hidden from the start; showCouponTypes decides whether the button appears.
    sb.exportButton->setVisible(false);
    column->addLayout(buttons);
    // The handler already present is captured and called first, since a plain assignment would
    // drop it. This has to come after the MarkedList is constructed on the query, so that a
    // handler set during construction is kept as well.
    query.events().afterOpen = [this, next = query.events().afterOpen](data::DataSet& ds) {
        if (next) next(ds);
        updateSaleBookActions();
    };
}

// Types 3 to 5 are the coupon types. Hiding a box also unticks it, otherwise an invisible box
// would still put its type into the filter; showing it ticks it again. The list is not reopened
// here, so its rows follow the new ticks only at the next reopenSaleBookItems.
void TFacturaCFGForm::showCouponTypes(bool shown) {
    for (std::size_t type = 3; type < saleBook_->types.size(); ++type) {
        saleBook_->types[type]->setVisible(shown);
        saleBook_->types[type]->setChecked(shown);
    }
    // The export serves issuer 400's accounting system, where the coupons are.
    const V issuer = paramPack_->variable("EMITENT");
    // The null test stands before toInt64 so that an unset issuer just keeps the button hidden.
    // Both conditions are needed: issuer 400 without the coupon types does not see the export
    // either.
    saleBook_->exportButton->setVisible(shown && !issuer.isNull() && issuer.toInt64() == 400);
}

// Enables the commands that need at least one row. Setting the payment date also needs rights_[2]
// and deleting needs rights_[1]. The filter and mark buttons are left alone, so a filter that
// gives an empty list can still be changed.
void TFacturaCFGForm::updateSaleBookActions() {
    const bool rows = framework::hasRows(saleBook_->items->query());
    saleBook_->cashDateButton->setEnabled(rows && rights_[2]);
    saleBook_->deleteButton->setEnabled(rows && rights_[1]);
    saleBook_->reportButton->setEnabled(rows);
    saleBook_->itemButton->setEnabled(rows);
    saleBook_->invoiceListButton->setEnabled(rows);
    saleBook_->exportButton->setEnabled(rows);
}

// Builds the two calculated texts from the record's hidden fields. With prefix A, divider "-",
// number 17 and no suffix, ITEMCAPTION is the short date followed by " №A-17". PERIOD joins the
// start and finish with their times; a null date leaves its side of the dash empty.
void TFacturaCFGForm::saleBookItemsCalcFields(data::DataSet& ds) const {
    const core::FormatSettings& formats = textbank::displayFormats();
    auto shortDate = [&](const char* field) {
        const data::Field& f = ds.fieldByName(field);
        return f.isNull() ? std::string() : core::FormatDateTime("ddddd", f.asDateTime(), formats);
    };
    auto dateTime = [&](const char* field) {
        const data::Field& f = ds.fieldByName(field);
        return f.isNull() ? std::string()
                          : core::FormatDateTime("ddddd tt", f.asDateTime(), formats);
    };
    const std::string prefix = fieldText(ds, "PREFIX");
    const std::string suffix = fieldText(ds, "SUFFIX");
    std::string caption = shortDate("DATEOF") + " №" + prefix;
    // A divider is added only next to a prefix or suffix that exists, so a divider stored without
    // one does not appear in the caption.
    if (!prefix.empty()) caption += fieldText(ds, "PREF_DIVIDER");
    caption += fieldText(ds, "FACT_NUM_STR");
    if (!suffix.empty()) caption += fieldText(ds, "SUFF_DIVIDER");
    ds.fieldByName("ITEMCAPTION").setValue(V(caption + suffix));
    ds.fieldByName("PERIOD").setValue(V(dateTime("STARTDATE") + " - " + dateTime("FINISHDATE")));
}

// Page 1 is the sales book; for other pages the form follows currentList(). Each time page 1 is
// entered, the books are read again and the selection goes back to the server's year, so a year
// chosen earlier is not kept.
void TFacturaCFGForm::PageControl1Change() {
    if (pageControl1_->currentIndex() != 1) {
        followList(currentList());
        return;
    }
    SaleBook& sb = *saleBook_;
    followList(*sb.items);
    showSaleBookFilter();
    db::Query books(GetSession());
    books.setSql("SELECT ID, DATE_OF_START FROM &shema.V_SALEBOOK ORDER BY DATE_OF_START");
    db::setShemaComponent(books, GetShema());
    books.open();
    sb.books.clear();
    // Clearing the combo box and adding the first item both change its current index. Without the
    // blocker the list would be reopened for passing values. It lasts to the end of the method and
    // so silences setCurrentIndex too, which is why cbSaleBookYearChange is called directly at the
    // end.
    const QSignalBlocker quiet(sb.years);
    sb.years->clear();
    for (std::size_t row = 0; row < books.rows().size(); ++row) {
        const int year = books.rows().value(row, "DATE_OF_START").toDateTime().date().year;
        // Each book is recorded, but a year enters the combo box only once, even if several books
        // start in it. cbSaleBookYearChange then settles which of them is shown.
        sb.books.emplace_back(year, books.rows().value(row, "ID"));
        if (sb.years->findText(QString::number(year)) < 0) sb.years->addItem(QString::number(year));
    }
    // The year comes from the database server's clock, so a wrong date on the workstation does not
    // select the wrong book.
    const int serverYear = invoicekit::GetServerSysDate(*GetSession()).date().year;
    const int index = sb.years->findText(QString::number(serverYear));
    // If the server's year has no book, the last item is taken, which is the latest year because
    // the query sorts by start date. With 2021, 2022 and 2023 listed and 2024 on the server, the
    // index is 3 - 1 = 2, the year 2023. With no books it is -1, no selection.
    sb.years->setCurrentIndex(index >= 0 ? index : sb.years->count() - 1);
    cbSaleBookYearChange();
}

// Turns the selected year into a book id and reopens the list for it. With nothing selected the
// text converts to 0, no book matches and the id stays null.
void TFacturaCFGForm::cbSaleBookYearChange() {
    SaleBook& sb = *saleBook_;
    const int year = sb.years->currentText().toInt();
    // The id.isNull() test in the loop keeps the first match. As sb.books is in order of start
    // date, the earliest book of the year wins when there are several.
    V id;
    for (const auto& [bookYear, bookId] : sb.books)
        if (bookYear == year && id.isNull()) id = bookId;
    // Returning to the tab with the same book does not run the query again. The active() test is
    // needed as well, because an equal id alone does not show that the list has ever been opened.
    if (id == sb.bookId && sb.items->query().active()) return;
    sb.bookId = id;
    sb.caption->setText(qs(texts::rstr_InvoiceFor) + " " + sb.years->currentText());
    reopenSaleBookItems();
}

void TFacturaCFGForm::chkFltrInvoiceTypeClick() {
    reopenSaleBookItems();
}

// Applies the book, buyers, period and types together. The buyer and period conditions are always
// in the SQL and are switched by parameters: with 0 the part before OR is true and the rest has no
// effect. An invoice must lie wholly within the period: for January to March, one running from 15
// March to 10 April is left out.
void TFacturaCFGForm::reopenSaleBookItems() {
    SaleBook& sb = *saleBook_;
    std::array<bool, 6> ticked{};
    for (std::size_t type = 0; type < ticked.size(); ++type)
        ticked[type] = sb.types[type]->isChecked();
    // The buyer condition looks up the temporary client rows by this list type. It must be the
    // same variable under which actFilterClientAndDateExecute stores them, or the filter would
    // find no buyers.
    const V listType = paramTempPack_->variable("C$_SELECT_CLN_ZIV");
    // The type list is made of the boxes' numbers only.
    sb.items->filterBy(
        {"V.SALEBOOK = :P_ID_SALEBOOK",
         "EXISTS (SELECT 1 FROM &SHEMA.V_BGLCLIENT C WHERE C.ID = COALESCE(V.BUYER_ID, "
         "V.ID_CLIENT) AND C.WHO = V.WHO)",
         ":P_IS_CLIENT_FILTER = 0 OR EXISTS (SELECT 1 FROM &SHEMA.V_X$TEMP_CLIENT TC WHERE "
         "TC.ID_CLIENT = COALESCE(V.BUYER_ID, V.ID_CLIENT) AND TC.WHO = GET_WHO(V.WHO) "
         "AND TC.TYPE = :P_TYPE_CLIENT_ZIV)",
         ":P_IS_DATE_FILTER = 0 OR (V.STARTDATE >= :P_BEGIN_DATE AND V.FINISHDATE <= "
         ":P_END_DATE)",
         "V.IS_PREPAYMENT IN " + invoiceTypeList(ticked)},
        {{"P_ID_SALEBOOK", sb.bookId},
         {"P_IS_CLIENT_FILTER", V(std::int64_t(sb.byBuyers ? 1 : 0))},
         {"P_TYPE_CLIENT_ZIV", listType},
         {"P_IS_DATE_FILTER", V(std::int64_t(sb.begin.serial() != 0 || sb.end.serial() != 0))},
         {"P_BEGIN_DATE", V(sb.begin)},
         {"P_END_DATE", V(sb.end)}});
    // A query that is already active is not opened a second time; this covers the case where it is
    // still closed after the filter is set.
    if (!sb.items->query().active()) sb.items->open();
    updateSaleBookActions();
}

// Works on the current row only, whatever is marked. The dialog proposes the stored payment date,
// or the server's date if there is none, and cancelling it changes nothing.
void TFacturaCFGForm::actSetCashDateExecute() {
    data::DataSet& items = saleBook_->items->query();
    if (!framework::hasRows(items)) return;
    const V id = items.fieldByName("ID").value();
    const data::Field& cash = items.fieldByName("CASH_DATE");
    const core::DateTime proposed =
        cash.isNull() ? invoicekit::GetServerSysDate(*GetSession()) : cash.asDateTime();
    const auto date = invoicekit::AskPayDate(
        this, textbank::format(texts::rstr_fmtAccountNum, {fieldText(items, "ITEMCAPTION")}),
        proposed);
    if (!date) return;
    // Committed with this action: a later review run's rollback must not take it back.
    bglPack_->execProc("UPD_SALEBOOKITEMCASH_DATE", {id, V(date->datePart())});
    // The refresh rereads the rows, so the invoice is found again by the id taken before it and
    // not by its row number.
    items.refresh();
    items.locate("ID", {id});
}

// Deletes the marked invoices or, if none is marked, the current one. When there are marks, the
// current row is spared unless it is marked too. The ids and marks are copied out by row first, so
// the deletion loop does not depend on the cursor or on the dataset's state.
void TFacturaCFGForm::acInvoiceDeleteExecute() {
    data::DataSet& items = saleBook_->items->query();
    if (!framework::hasRows(items)) return;
    const int idField = items.fieldByName("ID").index();
    const int markField = items.fieldByName(framework::kRCheckField).index();
    std::vector<bool> marked;
    std::vector<V> ids;
    for (int row = 0; row < items.recordCount(); ++row) {
        ids.push_back(items.valueAt(row, idField));
        marked.push_back(items.valueAt(row, markField).toString() == "+");
    }
    // recNo counts from 1 while valueAt and the two vectors count from 0, hence the -1 here and
    // the +1 in the setRecNo calls. The third record is ids[2].
    const int current = items.recNo() - 1;
    const auto markedCount = std::count(marked.begin(), marked.end(), true);
    std::string question;
    if (markedCount == 0)
        question = textbank::format(texts::rstr_frmDelInvoice, {fieldText(items, "ITEMCAPTION")});
    else if (markedCount == 1) {
        const int row = int(std::find(marked.begin(), marked.end(), true) - marked.begin());
        // fieldText reads the current record, so the cursor goes to the single marked row just
        // long enough to take its caption, then returns to where the user was.
        items.setRecNo(row + 1);
        question = textbank::format(texts::rstr_frmDelInvoice, {fieldText(items, "ITEMCAPTION")});
        items.setRecNo(current + 1);
    } else {
        question = textbank::format(texts::rstr_frmCnfDelInvoice, {std::to_string(markedCount)});
    }
    if (!AskYesNo(question, textbank::text(texts::rstr_act_Del))) return;
    // Has to be worked out from the row positions as they were before the deletion. A negative
    // result is treated as no row to return to.
    const int kept = rowKeptAfterDeletion(marked, current);
    for (std::size_t row = 0; row < ids.size(); ++row)
        if (markedCount == 0 ? int(row) == current : marked[row])
            bglPack_->execProc("DEL_SALEBOOKITEM", {ids[row]});
    // One commit follows the whole loop, so an exception from any of the deletions leaves the
    // method before this commit is reached.
    GetSession()->commit();
    // Row numbers shift once the deleted rows are gone, so the row to return to is located by its
    // saved id. The buttons are updated afterwards because the list may now be empty.
    items.refresh();
    if (kept >= 0) items.locate("ID", {ids[std::size_t(kept)]});
    updateSaleBookActions();
}

// Hands the rows of the list, as filtered by buyers, period and types, to the report document;
// marks play no part. If the document interface cannot be obtained, the method ends before
// anything is filled in. The period, firm details and rows must all be set before Build.
void TFacturaCFGForm::actSaleBookExecute() {
    data::DataSet& items = saleBook_->items->query();
    if (!framework::hasRows(items)) return;
    invoicekit::DocumentRef<ISaleBook> book;
    if (!invoicekit::GetCheckedSaleBookInterface(book)) return;
    // The filter's period where the period filter is on, else the book's year.
    const SaleBook& sb = *saleBook_;
    if (sb.begin.serial() != 0 || sb.end.serial() != 0) {
        book->SetPeriod(sb.begin, sb.end);
    } else {
        // The year's last day is reached from its first: for 2024, 1 January 2024 plus 12 months
        // is 1 January 2025, and minus one day is 31 December 2024.
        const core::DateTime start =
            core::DateTime::fromDate(saleBook_->years->currentText().toInt(), 1, 1);
        book->SetPeriod(start, start.addMonths(12).addDays(-1));
    }
    sFirmParams firm;
    firm.SellerName = issuer_.firmName;
    firm.SellerINN = issuer_.inn;
    firm.SellerKPP = issuer_.kpp;
    firm.MainBuh = issuer_.mainBuh;
    firm.MB_JOBTITLE = issuer_.mbJobTitle;
    book->SetFirmParams(firm);
    // This is a reference to the document's own table, so it can be used only while book is alive.
    data::MemTable& rows = *book->GetSaleBookDS();
    const bool nameForReport = chkIsnameForReport_->isChecked();
    // The loop below runs the visible list's own cursor to the end. The keeper stays in scope
    // until the method returns, so it also spans Build and Execute.
    data::CursorKeeper keep(items);
    for (items.first(); !items.eof(); items.next()) {
        const data::Field& reportName = items.fieldByName("NAME_FOR_REPORT");
        // The report name is used only when the box is ticked and the buyer has one; otherwise the
        // ordinary name goes in, so a missing report name does not blank the column.
        const V name = nameForReport && !reportName.isNull() ? reportName.value()
                                                             : items.fieldByName("NAME").value();
        auto value = [&](const char* field) { return items.fieldByName(field).value(); };
        // The values are matched to the report table by position, not by name, so their order and
        // number must follow the structure of the document's dataset.
        rows.appendRecord({value("ID"), value("ITEMCAPTION"), name, value("INN"), value("KPP"),
                           value("CASH_DATE"), value("S_4"), value("S_5A"), value("S_5B"),
                           value("STARTDATE"), value("FINISHDATE"), value("S_6A"), value("S_6B"),
                           value("S_7"), value("DATEOF")});
    }
    book->Build();
    book->Execute();
}

// Writes the state held in saleBook_ to the two labels. The period counts as set when either date
// is non-zero, the same test that reopenSaleBookItems and the report use; the three must stay
// alike, or the label would contradict the rows.
void TFacturaCFGForm::showSaleBookFilter() {
    SaleBook& sb = *saleBook_;
    auto lower = [](const textbank::NamedText& text) {
        return core::lowerCase(textbank::text(text));
    };
    sb.buyerLabel->setText(
        qs(textbank::format(texts::rstrBuyerFilter,
                            {sb.byBuyers ? lower(texts::rstr_Set) : lower(texts::rstr_Unset)})));
    const bool byPeriod = sb.begin.serial() != 0 || sb.end.serial() != 0;
    const core::FormatSettings& formats = textbank::displayFormats();
    sb.periodLabel->setText(qs(textbank::format(
        texts::rstrPeriodFilter,
        {byPeriod ? textbank::format(texts::rstr_fmt_Period,
                                     {core::FormatDateTime("ddddd", sb.begin, formats),
                                      core::FormatDateTime("ddddd", sb.end, formats)})
                  : lower(texts::rstr_Unset)})));
}

void TFacturaCFGForm::actFilterClientAndDateExecute() {
    SaleBook& sb = *saleBook_;
    const std::optional<InvoiceFilter> filter =
        ExecuteInvoiceFilter(*this, *sb.buyers, sb.begin, sb.end);
    // Cancelling the dialog leaves the filter, the labels and the list as they were.
    if (!filter) return;
    const V listType = paramTempPack_->variable("C$_SELECT_CLN_ZIV");
    // The buyer texts "0" and "-1" both mean that no buyer filter applies. The temporary rows are
    // then left untouched, since the query's 0 switch makes them irrelevant.
    sb.byBuyers = filter->buyers != "0" && filter->buyers != "-1";
    if (sb.byBuyers) {
        // The old selection is cleared before the new one is stored, otherwise buyers from an
        // earlier filter would still match. This must be finished before reopenSaleBookItems,
        // whose query reads these rows.
        paramTempPack_->execProc("CLEAR_X$TEMP_CLIENT_NAME", {listType});
        for (const auto& buyer : sb.buyers->items()) {
            // The second part of the buyer's key selects the code stored with it: 1 becomes 2, and
            // anything else, null included, becomes 3.
            const core::Variant& status = buyer->key().at(1);
            paramTempPack_->execProc(
                "INS_X$TEMP_CLIENT_NAME",
                {listType, buyer->key().at(0),
                 V(std::int64_t(!status.isNull() && status.toInt64() == 1 ? 2 : 3)), V("")});
        }
    }
    sb.begin = filter->begin;
    sb.end = filter->end;
    showSaleBookFilter();
    data::DataSet& items = sb.items->query();
    // The current invoice is remembered before the list changes, and null stands for an empty
    // list. If the new filter leaves that invoice out, locate has no matching row to go to.
    const V current = framework::hasRows(items) ? items.fieldByName("ID").value() : V();
    reopenSaleBookItems();
    if (!current.isNull()) items.locate("ID", {current});
}

}  // namespace vatinvoice
