/*
 * Lets the user mark cards in a grid and returns the marked ones as a list. A dataset arrives
 * through setDataSet or useOwnQuery, and both end in bind, which rebuilds the grid and titles the
 * columns; until then the toolbar actions do nothing. Marks live in the dataset's check field,
 * which PreMark writes, ChosenCards reads and FormCloseQuery searches before it accepts OK. The
 * state menu is turned into a filter on the same dataset, and the destructor gives a caller's
 * dataset its former filter back.
 */
#include "pickerlib/TChooseCards.h"
#include "textbank/QtText.h"

#include "pickerlib/PickerForms.h"

#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "db/Query.h"
#include "textbank/ComLanguages.h"
#include "textbank/PickerResources.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace pickerlib {

namespace {

using textbank::qs;
using textbank::text;

// The position is the state number compared with id_sostoyanya, so the order matters. SetTexts
// indexes this table by the menu's entries, so it needs at least as many texts as the constructor
// makes states.
const textbank::NamedText* const kStateTexts[] = {
    &textbank::rstrCardState0, &textbank::rstrCardState1, &textbank::rstrCardState2,
    &textbank::rstrCardState3, &textbank::rstrCardState4, &textbank::rstrCardState5,
    &textbank::rstrCardState6, &textbank::rstrCardState7, &textbank::rstrCardState8};

}  // namespace

TChooseCards::TChooseCards(const framework::FormArgs& args) : TDlgBaseForm(args) {
    setObjectName("TChooseCards");
    setMinimumSize(525, 425);
    resize(560, 460);
    auto& q = OraQuery1()->query();
    // The constant '-' column starts each row unmarked; a marked row holds "+", the value PreMark
    // and FormCloseQuery locate. ORDER and FIELD are filled in below and give ORDER BY GRAFNUM.
    q.setSql(
        "SELECT '-' AS RCHECK, V.ID, V.GRAFNUM, V.ID_SOSTOYANYA, V.SOSTOYANYA, V.OWNER,\n"
        "       V.CLIENT_NAME, V.ID_CLIENT, V.WHO, V.ROWID_QUERY\n"
        "  FROM &shema.V_CARD_CLIENT V\n&ORDER &FIELD");
    q.setMacroKeyword("ORDER", "ORDER BY");
    q.setMacroIdentifier("FIELD", "GRAFNUM");

    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    // The member pointer and the name are captured by value because the slot outlives the
    // constructor's locals. The grid is read at click time, as bind may have replaced it since.
    auto marking = [this, bar](const char* name, void (TBaseForm::*run)(QTableView*)) {
        auto* a = bar->addAction(QString());
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, this, [this, name, run] {
            runAction(std::string("TChooseCards.") + name, [this, run] {
                if (grid_) (this->*run)(grid_);
            });
        });
        return a;
    };
    actSelectAll_ = marking("actSelectAll", &TBaseForm::CheckAllInGrid);
    actRemSelection_ = marking("actRemSelection", &TBaseForm::UnCheckAllInGrid);
    actInvert_ = marking("actInvertSelection", &TBaseForm::InvertChecksInGrid);
    bar->addSeparator();
    // These actions work on the dataset directly, not on the grid, so they also need the session
    // and the schema, both asked for at click time.
    auto marker = [this, bar](const char* name, auto run) {
        auto* a = bar->addAction(QString());
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, this, [this, name, run] {
            runAction(std::string("TChooseCards.") + name, [this, run] {
                if (shown_) run(GetSession(), GetShema(), *shown_);
            });
        });
        return a;
    };
    // Starts disabled and hidden; the actSelectClients accessor hands the action out so that it
    // can be switched on from outside.
    actSelectClients_ = marker("actSelectClients", markCardsByClient);
    actSelectClients_->setEnabled(false);
    actSelectClients_->setVisible(false);
    actByCardGroup_ = marker("actSelectByCardGroup", markCardsByGroup);
    bar->addSeparator();
    stateButton_ = new QToolButton(bar);
    stateButton_->setObjectName("cbStates");
    stateButton_->setPopupMode(QToolButton::InstantPopup);
    stateMenu_ = new QMenu(stateButton_);
    stateMenu_->setObjectName("StatesMenu");
    // State 0 starts unchecked and 1 to 8 checked, so the first filter lets through eight states.
    // The push order makes the index in states_ the state number.
    for (int i = 0; i < 9; ++i) {
        QAction* a = stateMenu_->addAction(QString());
        a->setCheckable(true);
        a->setChecked(i != 0);
        states_.push_back(a);
    }
    // The filter follows the states when the list closes.
    QObject::connect(stateMenu_, &QMenu::aboutToHide, this,
                     [this] { runAction("TChooseCards.States", [this] { applyStates(); }); });
    stateButton_->setMenu(stateMenu_);
    bar->addWidget(stateButton_);
    clientLayout()->addWidget(bar);
    showStates();
}

TChooseCards::~TChooseCards() {
    // A caller's dataset goes back with its own filter.
    if (shown_ && shown_ != OraQuery1()) {
        // Filtering is switched off while the text changes and its former on or off state is set
        // last. The caller's dataset must therefore still exist when the dialog is destroyed.
        shown_->setFiltered(false);
        shown_->setFilter(callerFilter_);
        shown_->setFiltered(callerFiltered_);
    }
}

void TChooseCards::SetTexts() {
    TDlgBaseForm::SetTexts();
    actSelectAll_->setText(qs(text(textbank::rstrMarkAllCards)));
    actRemSelection_->setText(qs(text(textbank::rstrRemoveSelection)));
    actInvert_->setText(qs(text(textbank::rstrInvertSelection)));
    actSelectClients_->setText(qs(text(textbank::rstrSelectCardsOfClients)));
    actSelectClients_->setToolTip(qs(text(textbank::rstrSelectCardsOfClientsHint)));
    actByCardGroup_->setText(qs(text(textbank::rstrSelectByCardGroup)));
    stateButton_->setToolTip(qs(text(textbank::rstrStateFilter)));
    for (std::size_t i = 0; i < states_.size(); ++i) states_[i]->setText(qs(text(*kStateTexts[i])));
    // The button's caption is joined from the entries' texts, so it has to be rebuilt after they
    // change language.
    showStates();
    OkBtn()->setText(qs(text(textbank::rstrApply)));
    CancelBtn()->setText(qs(text(textbank::rstrClose)));
    setWindowTitle(qs(text(textbank::rstr_dbf_SelectCards)));
}

// Used for both sources, and may be called again: the old grid is taken out of the layout and
// deleted before the new one is made. It leaves the filter alone; useOwnQuery applies the states
// itself afterwards.
void TChooseCards::bind(data::DataSet* dataSet) {
    shown_ = dataSet;
    if (grid_) {
        clientLayout()->removeWidget(grid_);
        delete grid_;
    }
    grid_ = AddGrid(*dataSet, "DBGrid1", qs(text(textbank::rstrCards)));
    // Position 0 puts the grid above the toolbar added by the constructor, and stretch 1 gives it
    // the spare height.
    clientLayout()->insertWidget(0, grid_, 1);
    SettDBGrid(grid_);
    SetCurrentDataSet(dataSet);
    const std::pair<const char*, const textbank::NamedText*> titles[] = {
        {framework::kRCheckField, &textbank::rstrChoice},
        {"GRAFNUM", &textbank::rstrColGrafnum},
        {"SOSTOYANYA", &textbank::rstrColCardState},
        {"OWNER", &textbank::rstrColHolder}};
    // A closed dataset gets its grid but no titles or hidden columns, so a caller should open it
    // before handing it over.
    if (!dataSet->active()) return;
    data::ControlsDisabled quiet(*dataSet);
    for (int i = 0; i < dataSet->fieldCount(); ++i) {
        data::Field& f = dataSet->field(i);
        const textbank::NamedText* title = nullptr;
        for (const auto& [name, t] : titles)
            if (core::sameText(f.name(), name)) title = t;
        // A field without a title is hidden but stays in the dataset, so ChosenCards can still
        // read ID.
        f.setVisible(title != nullptr);
        if (title) f.setDisplayLabel(text(*title));
    }
    if (!dataSet->isEmpty()) dataSet->first();
}

void TChooseCards::setDataSet(data::DataSet* dataSet) {
    // Read before anything here can change the filter, as applyStates later overwrites it and the
    // destructor needs the original.
    callerFilter_ = dataSet->filter();
    callerFiltered_ = dataSet->filtered();
    bind(dataSet);
}

void TChooseCards::useOwnQuery() {
    // Opened before bind, which dresses the fields of an active dataset only.
    if (!OraQuery1()->active()) {
        data::ControlsDisabled quiet(*OraQuery1());
        OraQuery1()->open();
    }
    bind(OraQuery1());
    applyStates();
}

std::vector<int> TChooseCards::checkedStates() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i]->isChecked()) out.push_back(int(i));
    return out;
}

// Changes the check mark alone; neither the filter nor the button's caption follows until
// applyStates runs. A state outside 0 to 8 throws from at().
void TChooseCards::setStateChecked(int state, bool on) {
    states_.at(std::size_t(state))->setChecked(on);
}

void TChooseCards::showStates() {
    QStringList names;
    for (int i : checkedStates()) names << states_[std::size_t(i)]->text();
    stateButton_->setText(names.isEmpty() ? qs(text(textbank::rstrStateFilterNone))
                                          : names.join(';'));
}

// Joins the checked states with OR: with 1 and 3 checked the text is "(id_sostoyanya = 1) OR
// (id_sostoyanya =3)", and with none it is empty. The result replaces the whole filter, including
// one the caller had set.
void TChooseCards::applyStates() {
    showStates();
    if (!shown_) return;
    std::string filter;
    for (int i : checkedStates())
        filter += filter.empty() ? "(id_sostoyanya = " + std::to_string(i) + ")"
                                 : " OR (id_sostoyanya =" + std::to_string(i) + ")";
    data::ControlsDisabled quiet(*shown_);
    shown_->setFiltered(false);
    shown_->setFilter(filter);
    shown_->setFiltered(true);
}

void TChooseCards::FormShow() {
    TDlgBaseForm::FormShow();
    showStates();
}

// Makes one forward pass, so the numbers should come in row order. With rows 5, 7, 9 the text
// "7,5" marks row 2 for 7, then looks for 5 from row 3 on and skips it. A repeated number marks a
// later row with the same number, if there is one.
void TChooseCards::PreMark(const std::string& cardNumbers) {
    if (!shown_ || !shown_->active()) return;
    data::DataSet& ds = *shown_;
    data::Field& mark = ds.fieldByName(framework::kRCheckField);
    data::Field& number = ds.fieldByName("GRAFNUM");
    data::ControlsDisabled quiet(ds);
    int from = 1;  // the row after the last match
    std::size_t start = 0;
    // The test includes the end position so that the piece after the last comma is taken too;
    // start then becomes size + 1 and ends the loop. An empty text gives one empty piece, which is
    // skipped.
    while (start <= cardNumbers.size()) {
        std::size_t comma = cardNumbers.find(',', start);
        if (comma == std::string::npos) comma = cardNumbers.size();
        const std::string wanted = core::trim(cardNumbers.substr(start, comma - start));
        start = comma + 1;
        if (wanted.empty()) continue;
        // Record numbers count from 1. A miss leaves `from` as it was, so the next number is
        // searched over the same rows.
        for (int row = from; row <= ds.recordCount(); ++row) {
            ds.setRecNo(row);
            if (number.asString() != wanted) continue;
            framework::SetCheckFldValue(&mark, true);
            from = row + 1;
            break;
        }
    }
    if (!ds.locate(framework::kRCheckField, {core::Variant("+")})) ds.first();
}

// Walks the dataset from first to last, so it moves the current row and leaves it at the end.
// Without an open dataset the list is empty, not null.
std::unique_ptr<core::TDBItemList> TChooseCards::ChosenCards() const {
    auto list = std::make_unique<core::TDBItemList>();
    if (!shown_ || !shown_->active()) return list;
    data::DataSet& ds = *shown_;
    data::ControlsDisabled quiet(ds);
    data::Field& mark = ds.fieldByName(framework::kRCheckField);
    // Looked up with findField because a caller's dataset may lack ID; the key then carries an
    // empty Variant in that place. GRAFNUM has no such fallback.
    data::Field* id = ds.findField("ID");
    for (ds.first(); !ds.eof(); ds.next())
        if (framework::GetCheckFldValue(&mark))
            list->Add(std::make_unique<core::TDBItem>(core::TDBItem::Key{
                id ? id->value() : core::Variant(), ds.fieldByName("GRAFNUM").value()}));
    return list;
}

bool TChooseCards::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    // Any result other than OK closes without the check. For OK, the search also moves the dataset
    // to the first marked row; with none found, the message appears and the dialog stays open.
    if (modalResult() != kResultOk) return true;
    if (shown_ && shown_->active() && shown_->locate(framework::kRCheckField, {core::Variant("+")}))
        return true;
    ErrorMsg(text(textbank::rstr_msg_NotSelectedRecords));
    return false;
}

}  // namespace pickerlib
