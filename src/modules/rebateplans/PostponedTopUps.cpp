/*
 * Lists the cards of the marked clients for a service period and forms the top-ups of the chosen
 * ones through a database package. FormPostponedTopUps sets the request, gathers the cards and
 * only then shows the window, because gathering needs the request and an empty list needs no
 * window. One query feeds the list: applyOrder reads it again in another order, applyFilter
 * narrows it, and showBalance follows the current row, remembering whose balance is on screen.
 * formTopUps first collects the card numbers, then forms them one by one, and at the end reads the
 * list again and puts the marks back.
 */
#include "PostponedTopUps.h"

#include "FlagBoxes.h"
#include "RebateplansTexts.h"

#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/SelectColumns.h"
#include "framework/UiAction.h"

#include "widgets/QMVComFunctions.h"
#include "widgets/TDateTimeSelector.h"

#include "textbank/ComRepResources.h"
#include "textbank/ComResources.h"
#include "textbank/QtText.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace rebateplans {

using textbank::qs;

namespace {

// Shared by the grid cells and the legend's samples, so that the two agree; kNoFunds also fills
// the balance field when the balance is zero.
const QColor kFullyFormed = widgets::bgrColor(0xBEF1B6);
const QColor kNoFunds = widgets::bgrColor(0xBECDD1);

// A titled group of radio buttons named `<name>Item<n>`, item `chosen` checked; a click runs
// `onClick`.
QGroupBox* radios(QWidget* parent, const char* name, int items, int chosen,
                  std::function<void()> onClick) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < items; ++i) {
        auto* b = new QRadioButton(box);
        b->setObjectName(QString("%1Item%2").arg(name).arg(i));
        b->setChecked(i == chosen);
        // The id is the item's position, the same number that chosen() returns and that indexes
        // the order and filter tables.
        group->addButton(b, i);
        layout->addWidget(b);
    }
    // idClicked comes from a user's click and not from setChecked, so checking an item in code
    // runs nothing.
    QObject::connect(group, &QButtonGroup::idClicked, box, [onClick](int) { onClick(); });
    return box;
}

// Position of the checked button, counted in creation order, or -1 when none is checked; callers
// that index an array with it raise -1 to 0.
int chosen(const QGroupBox* box) {
    const auto buttons = box->findChildren<QRadioButton*>();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return i;
    return -1;
}

// Pairs texts and buttons by position; a text beyond the last button is dropped, so a surplus does
// no harm.
void caption(QGroupBox* box, const textbank::NamedText& title,
             std::initializer_list<const textbank::NamedText*> items) {
    box->setTitle(qs(title));
    const auto buttons = box->findChildren<QRadioButton*>();
    int i = 0;
    for (const textbank::NamedText* item : items)
        if (i < buttons.size()) buttons[i++]->setText(qs(*item));
}

}  // namespace

TfmSelectCardsClient::TfmSelectCardsClient(const framework::FormArgs& args)
    : TSelectBaseFrm(args),
      topPanel_(new QLabel(this)),
      current_(new QCheckBox(this)),
      from_(new QDateEdit(this)),
      to_(new QDateEdit(this)),
      balanceTitle_(new QLabel(this)),
      balance_(new QLineEdit(this)) {
    setObjectName("TfmSelectCardsClient");
    resize(900, 600);
    framework::QueryDataSet& q = *OraQuery1();
    // The mark is a constant of the query and no stored column, so each reading of the list starts
    // with every card unmarked. That is why formTopUps has to save the marks and set them again.
    // SUMPRICE, the amount due, is the sum of the two partial amounts.
    q.query().setSql(
        "SELECT '-' AS RCHECK,\n"
        "       CRD.SUMPRICE_PC + CRD.SUMPRICE_OC AS SUMPRICE,\n"
        "       CRD.GRAF_NUM, CRD.ID_SHEME, CRD.ID_CLIENT, CRD.WHO, CRD.SUMPRICE_PC,\n"
        "       CRD.SUMPRICE_OC, CRD.MAKE_SUMPRICE, CRD.IS_NULL_BLNS\n"
        "FROM &shema.V_CARDS_OP CRD\n"
        "&order &field");
    // The same order as the first item of the order group, which starts checked.
    framework::setOrder(q, "ID_CLIENT, SUMPRICE");
    setKeyField("GRAF_NUM");
    topPanel_->setObjectName("TopPanel");
    QTableView* grid = AddGrid(q, "DBGrid1", QString());
    framework::dressSelectDataSet(q, grid,
                                  {{framework::kRCheckField, &texts::rstrColOpMark},
                                   {"ID_CLIENT", &texts::rstrColClientNo},
                                   {"GRAF_NUM", &texts::rstrColGrafNum},
                                   {"SUMPRICE_PC", &texts::rstrColOpPC},
                                   {"SUMPRICE_OC", &texts::rstrColOpOC},
                                   {"SUMPRICE", &texts::rstrColOpTotal},
                                   {"MAKE_SUMPRICE", &texts::rstrColOpMade}},
                                  nullptr);
    if (auto* model = dynamic_cast<data::DataSetModel*>(grid->model()))
        model->setCellColours([](const data::DataSet& ds, const data::Field& field, int row) {
            data::DataSetModel::CellColours c;
            // The mark column keeps its default look whatever the state of the card.
            if (field.name() == framework::kRCheckField) return c;
            auto value = [&](const char* name) {
                const data::Field* f = ds.findField(name);
                // A field that is absent from the data set counts as 0, which sets no colour.
                return f ? ds.valueAt(row, f->index()).toDouble() : 0.0;
            };
            const double made = value("MAKE_SUMPRICE"), due = value("SUMPRICE");
            // Later tests override earlier ones. With 100 due, 100 made gives the fully formed
            // colour, 120 made gives red and 40 made leaves the cell plain; a card flagged
            // IS_NULL_BLNS gets the no-funds colour in each of these cases.
            if (made > 0 && due == made) c.background = kFullyFormed;
            if (made > 0 && due < made) c.background = QColor(Qt::red);
            if (value("IS_NULL_BLNS") == 1) c.background = kNoFunds;
            return c;
        });
    // Scrolling among the cards of one client runs no new balance query, because false lets
    // showBalance skip an unchanged client.
    q.events().afterScroll = [this](data::DataSet&) { showBalance(false); };

    // Item 2 of both filter groups is the one without a condition, so at first no card is hidden;
    // gatherCards counts on this when it tests for rows.
    selection_ = radios(this, "SelectionBox", 3, 2, [this] { applyFilter(); });
    formed_ = radios(this, "RG_OPCrd", 3, 2, [this] { applyFilter(); });
    // A change of order reads the list from the database again, so it runs as an action under its
    // own name.
    order_ = radios(this, "RG_OrderBy", 3, 0, [this] {
        runAction("TfmSelectCardsClient.RG_OrderByClick", [this] { applyOrder(); });
    });
    current_->setObjectName("CB_CurrRecord");
    QObject::connect(current_, &QCheckBox::toggled, this, [this](bool on) {
        // In the current-card mode formTopUps handles one card, so the order has no effect there;
        // the panel's colour shows which mode is on.
        order_->setEnabled(!on);
        topPanel_->setStyleSheet(on ? "background: #99B4D1" : "background: #C0DCC0");
    });
    from_->setObjectName("DTSel1");
    to_->setObjectName("DTSel2");
    for (QDateEdit* d : {from_, to_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat("dd.MM.yyyy");
    }
    balance_->setObjectName("DBEdit1");
    balance_->setReadOnly(true);
    balanceTitle_->setObjectName("lbBalance");

    auto* filters = new QHBoxLayout;
    filters->addWidget(selection_);
    filters->addWidget(formed_);
    auto* priority = new QGroupBox(this);
    priority->setObjectName("gbPriority");
    (new QVBoxLayout(priority))->addWidget(order_);
    priority->layout()->addWidget(current_);
    filters->addWidget(priority);
    auto* period = new QGroupBox(this);
    period->setObjectName("gbOpPeriod");
    auto* periodLayout = new QHBoxLayout(period);
    auto* fromLabel = new QLabel(period);
    fromLabel->setObjectName("Label1");
    auto* toLabel = new QLabel(period);
    toLabel->setObjectName("Label2");
    periodLayout->addWidget(fromLabel);
    periodLayout->addWidget(from_);
    periodLayout->addWidget(toLabel);
    periodLayout->addWidget(to_);
    filters->addWidget(period);
    filters->addStretch(1);

    auto* legend = new QGroupBox(this);
    legend->setObjectName("gbLegend");
    auto* legendLayout = new QHBoxLayout(legend);
    auto* fully = new QLabel(legend);
    fully->setObjectName("lbFullyFormed");
    auto* noFunds = new QLabel(legend);
    noFunds->setObjectName("lbNoFunds");
    legendLayout->addWidget(swatch(legend, kFullyFormed));
    legendLayout->addWidget(fully);
    legendLayout->addWidget(swatch(legend, kNoFunds));
    legendLayout->addWidget(noFunds);
    legendLayout->addStretch(1);
    auto* money = new QHBoxLayout;
    money->addWidget(balanceTitle_);
    money->addWidget(balance_);
    money->addStretch(1);

    clientLayout()->insertWidget(0, topPanel_);
    clientLayout()->addLayout(filters);
    clientLayout()->addWidget(grid, 1);
    clientLayout()->addLayout(money);
    clientLayout()->addWidget(legend);
    // Not one operation: each card is one, committed as it ends.
    auto* create = new QPushButton(Panel1());
    create->setObjectName("actCreateOPBtn");
    // An exception must not leave a slot into Qt's event loop, so whatever formTopUps throws is
    // reported here.
    QObject::connect(create, &QPushButton::clicked, this, [this] {
        try {
            formTopUps();
        } catch (...) {
            framework::reportFailure("TfmSelectCardsClient.actCreateOP", std::current_exception());
        }
    });
    create->setDefault(true);
    if (auto* bar = Panel1()->layout()) bar->addWidget(create);
    // The create button takes the place of OK, and the window stays open after a run so that more
    // cards can be formed.
    OkBtn()->hide();
}

// Has to come before gatherCards, which uses the clients, the payer kind and the period kept here.
// The two date editors only start from the request's realisation dates; formTopUps reads them
// back, so the user's changes count.
void TfmSelectCardsClient::setRequest(const TopUpRequest& request) {
    request_ = request;
    from_->setDate(widgets::toQDateTime(request.realisationBegin).date());
    to_->setDate(widgets::toQDateTime(request.realisationEnd).date());
    const core::FormatSettings& fs = core::FormatSettings::system();
    topPanel_->setText(
        qs(textbank::text(textbank::rrstrServicePeriod) + ": " +
           textbank::format(texts::rstr_fmt_Period,
                            {core::FormatDateTime("dd.mm.yyyy hh:nn:ss", request.begin, fs),
                             core::FormatDateTime("dd.mm.yyyy hh:nn:ss", request.end, fs)})));
    // The window title includes the request's caption, so the texts are set again now that it is
    // known.
    SetTexts();
}

// Clears the package's card set, fills it client by client and then reads the result into the
// list. False means that there is no card to show, which is also the outcome when no client is
// marked and the set stays empty.
bool TfmSelectCardsClient::gatherCards() {
    std::unique_ptr<db::Package> pack = framework::schemaPackage(*this, "OP_PACK");
    framework::BusyScope busy(*this);
    // Must come before the loop, or cards from an earlier gathering would mix with those of this
    // request.
    pack->execProc("CLEAR_CLIENT_CARDS", {});
    data::DataSet& clients = *request_.clients;
    const data::Field& mark = clients.fieldByName(framework::kRCheckField);
    const data::Field& id = clients.fieldByName("ID");
    // The rows are read by number, so the caller's current client is not moved.
    for (int row = 0; row < clients.recordCount(); ++row) {
        if (clients.valueAt(row, mark.index()).toString() != "+") continue;
        pack->execProc("FULL_CLIENT_CARDS",
                       {clients.valueAt(row, id.index()), std::int64_t(request_.who),
                        request_.begin, request_.end});
    }
    // Opens the query after the package has filled the set, so the list shows the new cards.
    applyOrder();
    return framework::hasRows(*OraQuery1());
}

void TfmSelectCardsClient::FormShow() {
    TSelectBaseFrm::FormShow();
    applyFilter();
    // Forced, so that the balance on screen is read anew for the row that is current after the
    // filter.
    showBalance(true);
}

void TfmSelectCardsClient::SetTexts() {
    TSelectBaseFrm::SetTexts();
    setWindowTitle(qs(texts::rstrFormingOP) +
                   (request_.caption.empty() ? QString() : " " + qs(request_.caption)));
    KeepOwnCaption();
    ExcludeFromTranslation(topPanel_);
    caption(selection_, texts::rstrSelection,
            {&texts::rstrMarked, &texts::rstrUnmarked, &texts::rstrAllKinds});
    caption(formed_, texts::rstrOpOfCards,
            {&texts::rstrOpFormed, &texts::rstrOpNotFormed, &texts::rstrAllKinds});
    caption(order_, texts::rstrInOrder,
            {&texts::rstrOrderUp, &texts::rstrOrderDown, &texts::rstrOrderCard});
    if (auto* priority = findChild<QGroupBox*>("gbPriority"))
        priority->setTitle(qs(texts::rstrOpPriority));
    if (auto* period = findChild<QGroupBox*>("gbOpPeriod"))
        period->setTitle(qs(texts::rstrOpPeriod));
    if (auto* legend = findChild<QGroupBox*>("gbLegend"))
        legend->setTitle(qs(textbank::rrstrSymbols));
    findChild<QLabel*>("Label1")->setText(qs(texts::rstrFrom));
    findChild<QLabel*>("Label2")->setText(qs(texts::rstrTill));
    findChild<QLabel*>("lbFullyFormed")->setText(qs(texts::rstrOpFullyFormed));
    findChild<QLabel*>("lbNoFunds")->setText(qs(texts::rstrOpNoFunds));
    current_->setText(qs(texts::rstrOnlyCurrent));
    // Once showBalance has put a client's number into the title, setting the texts again must not
    // replace it with the general wording.
    if (balanceClient_ < 0) balanceTitle_->setText(qs(texts::rstrFundsOnAccount));
    CancelBtn()->setText(qs(textbank::rstrExit));
    if (auto* create = findChild<QPushButton*>("actCreateOPBtn"))
        create->setText(qs(texts::rstrCreateOP));
}

// Closes the query, changes its order and opens it again. Each order begins with the client, so
// the cards of one client stay together whichever item is chosen.
void TfmSelectCardsClient::applyOrder() {
    framework::QueryDataSet& q = *OraQuery1();
    const char* orders[] = {"ID_CLIENT, SUMPRICE", "ID_CLIENT, SUMPRICE desc",
                            "ID_CLIENT, GRAF_NUM"};
    q.close();
    framework::setOrder(q, orders[std::max(chosen(order_), 0)]);
    q.open();
    // Set again after each opening, for the amounts that the data set has.
    for (const char* f : {"SUMPRICE_PC", "SUMPRICE_OC", "SUMPRICE", "MAKE_SUMPRICE"})
        if (data::Field* field = q.findField(f)) field->setDisplayFormat(GetCostFormat());
    // The filter is applied to the freshly read rows, so the radio buttons and the list stay in
    // step.
    applyFilter();
    showBalance(true);
}

// Joins the conditions of the two groups. The first item of the mark group with the second of the
// other gives RCHECK='+' AND MAKE_SUMPRICE = 0; the last item of both gives an empty filter.
void TfmSelectCardsClient::applyFilter() {
    const char* marks[] = {"RCHECK='+'", "RCHECK='-'", ""};
    const char* made[] = {"MAKE_SUMPRICE > 0", "MAKE_SUMPRICE = 0", ""};
    std::string filter = marks[std::max(chosen(selection_), 0)];
    const std::string part = made[std::max(chosen(formed_), 0)];
    if (!part.empty()) filter += (filter.empty() ? "" : " AND ") + part;
    framework::applySelectFilter(*OraQuery1(), filter);
}

// Shows the balance of the current card's client. With always false the query is skipped while
// client and WHO are both unchanged; with true it is run even then, as needed after the data may
// have changed. An empty list leaves the last balance on screen.
void TfmSelectCardsClient::showBalance(bool always) {
    data::DataSet& cards = *OraQuery1();
    if (!framework::hasRows(cards)) return;
    const std::int64_t client = cards.fieldByName("ID_CLIENT").asInteger();
    const std::int64_t who = cards.fieldByName("WHO").asInteger();
    if (!always && client == balanceClient_ && who == balanceWho_) return;
    // Remembered before the query runs, as the key for the next comparison.
    balanceClient_ = client;
    balanceWho_ = who;
    balanceTitle_->setText(qs(textbank::text(texts::rstr_FundsOnClientAccounts) + " [" +
                              std::to_string(client) + "]"));
    const core::Variant money =
        GetSession()->scalar("SELECT B.BALANCE FROM " + GetShema() +
                                 ".V_CLIENT_BALANCE B WHERE B.WHO = :PWHO AND B.ID_CLIENT = "
                                 ":PID_CLIENT",
                             {{"PWHO", who}, {"PID_CLIENT", client}});
    // A null balance counts as 0 and so gets the no-funds colour.
    const double value = money.isNull() ? 0 : money.toDouble();
    balance_->setText(
        qs(core::FormatFloat(GetCostFormat(), value, core::FormatSettings::system())));
    QPalette p = balance_->palette();
    // A positive balance takes the application's normal base colour, which also clears the red or
    // no-funds colour left by the client before.
    p.setColor(QPalette::Base, value > 0   ? QApplication::palette().color(QPalette::Base)
                               : value < 0 ? QColor(Qt::red)
                                           : kNoFunds);
    balance_->setPalette(p);
}

// Forms the top-ups of the marked cards, or of the current one, and then rebuilds the list. The
// numbers are collected before the first package call, so the walk through the list and the
// changes in the database do not overlap.
void TfmSelectCardsClient::formTopUps() {
    // Equal dates pass, so a period of a single day is allowed.
    if (to_->date() < from_->date()) {
        ShowMsg(textbank::text(texts::rstr_msg_DateBeginMustBigestDateEnd),
                textbank::text(texts::rstr_msg_ErrorParamOfReport),
                core::MessageKind::Notification);
        from_->setFocus();
        return;
    }
    framework::QueryDataSet& cards = *OraQuery1();
    if (!framework::hasRows(cards)) return;
    std::unique_ptr<db::Package> pack = framework::schemaPackage(*this, "OP_PACK");
    const bool onlyCurrent = current_->isChecked();
    // The row number is kept because the walk, the refresh and the search for marks all move the
    // current row.
    const int at = cards.recNo();
    // The cards to form, in the list's order: marked (or the current one), with something due
    // that is not formed yet.
    std::vector<core::Variant> numbers;
    {
        framework::BusyScope busy(*this);
        auto qualifies = [&] {
            // With 100 due a card qualifies at 40 made but not at 100; a card with 0 due never
            // does.
            const double due = cards.fieldByName("SUMPRICE").asFloat();
            return (onlyCurrent || cards.fieldByName(framework::kRCheckField).asString() == "+") &&
                   due != 0 && due > cards.fieldByName("MAKE_SUMPRICE").asFloat();
        };
        if (onlyCurrent) {
            if (qualifies()) numbers.push_back(cards.fieldByName("GRAF_NUM").value());
        } else {
            // The walk makes each row current in turn, so attached controls are held off until it
            // ends.
            cards.disableControls();
            for (cards.first(); !cards.eof(); cards.next())
                if (qualifies()) numbers.push_back(cards.fieldByName("GRAF_NUM").value());
            cards.enableControls();
        }
        // The service period comes from the request, the realisation period from the editors; each
        // editor date is passed as the midnight at which that day begins.
        const core::Variant begin(request_.begin), end(request_.end);
        const core::Variant from(widgets::fromQDateTime(from_->date().startOfDay()));
        const core::Variant to(widgets::fromQDateTime(to_->date().startOfDay()));
        // Each card committed alone: one refused stops the run (undone to its start), the cards
        // before it stay formed.
        for (const core::Variant& number : numbers) {
            if (!runAction("TfmSelectCardsClient.actCreateOP", [&] {
                    pack->execProc("CREATION_OP_CARD_CLIENT", {number, begin, end, from, to});
                }))
                break;
            // Committing inside the loop makes each card final before the next begins: if the
            // third of five is refused, the first two stay and the last two are not tried.
            GetSession()->commit();
        }
    }
    // The marks stay the user's: they live in the list, which is read again.
    std::vector<core::Variant> marked;
    for (int row = 0; row < cards.recordCount(); ++row)
        if (cards.valueAt(row, cards.fieldByName(framework::kRCheckField).index()).toString() ==
            "+")
            marked.push_back(cards.valueAt(row, cards.fieldByName("GRAF_NUM").index()));
    // The filter goes off before the marks are restored, so that locate can find a card that the
    // chosen filter would hide.
    cards.setFiltered(false);
    cards.refresh();
    // Cards are found again by number because row positions may differ after the refresh; one that
    // is no longer in the list is passed over.
    for (const core::Variant& number : marked)
        if (cards.locate("GRAF_NUM", {number})) {
            cards.edit();
            framework::SetCheckFldValue(&cards.fieldByName(framework::kRCheckField), true);
            cards.post();
        }
    // Comes after the marks, since the filter may test them.
    applyFilter();
    cards.setRecNo(at);
    // Forced, because the client may be the same while the forming has changed the balance.
    showBalance(true);
}

// False means that no cards were found and the window was not shown. True says only that it was
// shown, not that a top-up was formed.
bool FormPostponedTopUps(QWidget* owner, db::Session* session, const std::string& shema,
                         const TopUpRequest& request) {
    std::unique_ptr<TfmSelectCardsClient> dialog(
        framework::TSelectBaseFrm::CreateSelect<TfmSelectCardsClient>(owner, session, shema, true));
    dialog->setRequest(request);
    if (!dialog->gatherCards()) return false;
    dialog->Execute();
    return true;
}

}  // namespace rebateplans
