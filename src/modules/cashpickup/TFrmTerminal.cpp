/*
 * This window lists terminals in three views (all of them, by point of sale, by group), filters
 * them by the time of their last collection, colours their rows by band and runs reports on them.
 * A change of filter goes through ApplyTerminalFilters to collectionConditions, whose result also
 * filters the terminals of the other two views. The server time, limits and colours kept as
 * members are shared by the conditions, the date label and the row painting. FormReport sets up a
 * report from the parameter pages, and GetReportSource copies the terminals it covers into a
 * memory table.
 */
#include "TFrmTerminal.h"
#include "CashpickupTexts.h"
#include "FilterDialogs.h"
#include "TerminalReports.h"

#include "framework/MarkedList.h"
#include "framework/ModuleContext.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/TReportObject.h"
#include "widgets/ControlFunctions.h"
#include "widgets/TReportSettings.h"
#include "widgets/TSettingsFrame.h"

#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"
#include "textbank/QtText.h"

#include "data/DataSetFunctions.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "settings/FormSettings.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TDBItemList.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <functional>
#include <tuple>

namespace cashpickup {

namespace {

using textbank::NamedText;
using textbank::qs;

// The settings' keys.
constexpr const char* kColourKeys[3] = {"COL_Dec_12", "COL_Dec_24", "COL_Dec_More24"};

// A control of a parameter page: a check box, a radio group (its items named <name>Item<n>) or a
// plain caption.
struct PageControl {
    // Compared with the page number in buildParamPages, so it must be one of the report rows.
    int page;
    // The object name, by which Checked, Chosen and SetTexts find the control again; it has to be
    // unique in the window.
    const char* name;
    const NamedText* caption;
    // An empty list makes the control a check box; otherwise it becomes a group with one radio
    // button for each entry.
    std::vector<const NamedText*> items = {};
    // The index of the item checked at first; it matters for groups alone.
    int chosen = 0;
    // The first state of a check box; groups ignore it.
    bool on = false;
};

// Controls appear on their page in the order of this table. The order of a group's items is also
// the value passed to the report: in rgIncass, 0 asks for all collections, 1 for the successful
// and 2 for the unsuccessful ones. Reordering the items therefore changes what a report selects.
const std::vector<PageControl> kPageControls = {
    {kSessions, "ChBox_Detail", &texts::rstrDetail},
    {kSessions,
     "rgIncass",
     &texts::rstrCollections,
     {&textbank::rstrAll, &texts::rstrSuccessful, &texts::rstrUnsuccessful}},
    {kSessions, "chkShowSessionStatusDesc", &texts::rstrShowStatusDesc, {}, 0, true},
    {kSessions, "chkShowDurationIncas", &texts::rstrShowDuration, {}, 0, true},
    {kSessions, "chkGroupTerminal0", &texts::rstrGroupByPos, {}, 0, true},
    {kWeek, "chkGroupTerminal1", &texts::rstrGroupByPos, {}, 0, true},
    {kWeek,
     "grTypePosView",
     &texts::rstrPosView,
     {&texts::rstrPosInCaption, &texts::rstrPosName, &texts::rstrPosNumber},
     1},
    {kInventory, "chbInvTerminalType", &texts::rstrTerminalType},
    {kInventory, "chbInvSoftType", &texts::rstrSoftType},
    {kInventory, "chbInvVersion", &texts::rstrVersion},
};

// The terminals' columns every view reads; the views show the first ones.
const std::vector<std::string> kTerminalHidden = {"ID_EMITENT", "ID_FILIAL",   "NUM_TERMINAL",
                                                  "NAME",       "IS_OP",       "IN_WORK",
                                                  "POS_NAME",   "POS_ADDRESS", "POSFULLNAME"};
// DATE_LAST_INCAS does more than fill a column: paintRows finds the band of a row by it and
// GetReportSource copies it. If the name changed, the row colours would vanish without an error,
// because a missing field is simply skipped there.
const std::vector<framework::ListColumn> kTerminalColumns = {
    {"FULLNAME", &texts::rstrColTerminal},
    {"DATE_LAST_INCAS", &texts::rstrColLastCollection},
    {"PHONE", &texts::rstrColPhone},
    {"DATEOF", &texts::rstrColInstalled},
    {"TERMINAL_SERIAL_NUMBER", &texts::rstrColSerial}};

// The POS number goes in front when asked for. The list under a POS leaves it out, as its rows
// share the number of the master row, but keeps ID_POS among the hidden fields because the link to
// the master needs it.
std::vector<framework::ListColumn> terminalColumns(bool withPos) {
    std::vector<framework::ListColumn> columns = kTerminalColumns;
    if (withPos) columns.insert(columns.begin(), {"ID_POS", &texts::rstrColPosNumber});
    return columns;
}

// Works on a copy, so the shared list stays the same for the other views.
std::vector<std::string> terminalHidden(std::initializer_list<const char*> more) {
    std::vector<std::string> hidden = kTerminalHidden;
    hidden.insert(hidden.end(), more.begin(), more.end());
    return hidden;
}

// The points of sale and the groups, each with its terminals: the lists, the link of the
// terminals to their master, and the object names of the tab and its three marking buttons.
struct ViewSpec {
    const char* tab;
    framework::ListSpec master;
    framework::ListSpec terminals;
    // Two lists separated by semicolons and paired by position: the master's ID_FILIALA matches
    // the terminals' ID_FILIAL. Both must have the same number of names.
    const char* masterFields;
    const char* terminalFields;
    // In the order mark all, unmark all, invert, the same as kMarkCaptions and the marking array
    // in buildPosViews.
    std::array<const char*, 3> markButtons;
};

// A value other than kTerminalsOfPos gets the lists of the groups, so this is meant for the two
// master-detail views and not for kAllTerminals.
ViewSpec viewSpec(TerminalView view) {
    if (view == kTerminalsOfPos)
        // A POS is its issuer, branch and number: the same number in another branch is another.
        return {"TS_POS",
                {.from = "&SHEMA.V_JRW_POS V",
                 .columns = {{"CAPTION", &texts::rstrColPosCaption}},
                 .hidden = {"ID_EMITENT", "ID_FILIALA", "ID_POS", "NAME", "ADRES"},
                 .orderBy = "ID_POS",
                 .marked = true,
                 .hint = &textbank::rstrPointsOfSale,
                 .queryName = "Q_POS"},
                // The terminals under a POS are all in its report: their mark is always "+".
                {.from = "(SELECT T.*, '+' AS RCHECK FROM &SHEMA.V_JRW_TERMINAL T) V",
                 .columns = terminalColumns(false),
                 .hidden = terminalHidden({"ID_POS", "RCHECK"}),
                 .orderBy = "NUM_TERMINAL",
                 .hint = &texts::rstrPosTerminals,
                 .queryName = "Q_TrmOfPOS"},
                "ID_EMITENT;ID_FILIALA;ID_POS",
                "ID_EMITENT;ID_FILIAL;ID_POS",
                {"MarkAllPosBtn", "UnmarkAllPosBtn", "InvertPosBtn"}};
    // A group is linked by its one ID. Its terminals carry the constant "+" mark as those of a POS
    // do, and show the POS number as a column, since the master row here does not give it.
    return {"TS_GrPOS",
            {.from = "&SHEMA.V_JRW_POSGROUP V",
             .columns = {{"CAPTION", &texts::rstrColGroupCaption}},
             .hidden = {"ID", "NAME", "FIRM_NAME", "DESCRIPTION"},
             .orderBy = "ID",
             .marked = true,
             .hint = &textbank::rstrPosGroups,
             .queryName = "Q_GrPOS"},
            {.from = "(SELECT T.*, '+' AS RCHECK FROM &SHEMA.V_JRW_GROUP_TERMINAL T) V",
             .columns = terminalColumns(true),
             .hidden = terminalHidden({"ID_GROUP", "RCHECK"}),
             .orderBy = "NUM_TERMINAL",
             .hint = &texts::rstrGroupTerminals,
             .queryName = "Q_TrmOFGrPOS"},
            "ID",
            "ID_GROUP",
            {"MarkAllGroupBtn", "UnmarkAllGroupBtn", "InvertGroupBtn"}};
}

// Indexed together with ViewSpec::markButtons.
const textbank::NamedText* const kMarkCaptions[3] = {
    &textbank::rstrMarkAll, &textbank::rstrUnmarkAll, &textbank::rstrInvertMarks};

// The terminals' date-times to the second.
void showSeconds(framework::QueryDataSet& query) {
    // The handler already set is captured and called first; assigning without it would drop
    // whatever else reacts to the opening. The formats are set on each opening, when the fields
    // can be looked up, and a field that is not there is passed over.
    query.events().afterOpen = [previous = query.events().afterOpen](data::DataSet& ds) {
        if (previous) previous(ds);
        for (const char* name : {"DATE_LAST_INCAS", "DATEOF"})
            if (data::Field* f = ds.findField(name)) f->setDisplayFormat("dd.mm.yyyy hh:nn:ss");
    };
}

// A read-only memo showing `field` of the current row of `ds`, kept current as the row moves;
// `also` runs beside it (a caption of the row).
QPlainTextEdit* fieldMemo(QWidget* parent, const char* name, data::DataSet& ds, const char* field,
                          std::function<void(data::DataSet&)> also = {}) {
    // The handlers keep the plain memo pointer and the field name pointer, so the memo must live
    // as long as the data set raises these events, and the name should be a literal.
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setMaximumHeight(48);
    // A closed or empty data set, or one without the field, clears the memo, so the text of an
    // earlier row does not stay behind.
    auto show = [memo, field, also](data::DataSet& d) {
        const data::Field* f = d.active() && !d.isEmpty() ? d.findField(field) : nullptr;
        memo->setPlainText(f ? QString::fromStdString(f->asString()) : QString());
        if (also) also(d);
    };
    // Each handler wraps the one before it. That is what lets several memos follow one data set,
    // as the firm name and the description do on the group master.
    for (data::DataSetEvents::Handler* event :
         {&ds.events().afterOpen, &ds.events().afterScroll, &ds.events().afterClose})
        *event = [previous = *event, show](data::DataSet& d) {
            if (previous) previous(d);
            show(d);
        };
    return memo;
}

// A group titled with the point of sale of the current terminal of `ds`, holding its address.
QGroupBox* terminalPosBox(QWidget* parent, const char* name, const char* memoName,
                          data::DataSet& ds) {
    // The title is refreshed by the memo's own handlers through its extra callback, so the title
    // and the address change together when the row moves.
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    (new QVBoxLayout(box))
        ->addWidget(fieldMemo(box, memoName, ds, "POS_ADDRESS", [box](data::DataSet& d) {
            const data::Field* f =
                d.active() && !d.isEmpty() ? d.findField("POSFULLNAME") : nullptr;
            box->setTitle(f ? QString::fromStdString(f->asString()) : QString());
        }));
    return box;
}

}  // namespace

// The lowest byte is red, then green, then blue: 65280 is 255 * 256 and gives pure green.
QColor colourOf(std::uint32_t value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

TFrmTerminal::TFrmTerminal(const framework::FormArgs& args)
    : ReportWindow(args, {1100, 680},
                   {.from = "&SHEMA.V_JRW_TERMINAL V",
                    .columns = terminalColumns(true),
                    .hidden = kTerminalHidden,
                    .orderBy = "ID_POS,NUM_TERMINAL",
                    .marked = true,
                    .hint = &texts::rstrTerminals,
                    .queryName = "OraQuery1",
                    .markingButtons = true,
                    .filters = {{.name = "rgInWork",
                                 .caption = &texts::rstrState,
                                 .choices = {{&texts::rstrInWork, "V.IN_WORK = 1"},
                                             {&texts::rstrNotInWork, "V.IN_WORK = 2"},
                                             {&textbank::rstrAll}},
                                 .chosen = 2,
                                 .rowsPerColumn = 3}}}) {
    setObjectName("TFrmTerminal");
    grid()->setObjectName("DBGrd_Term");
    page()
        .addButton({"ToolButton4", &texts::rstrSelectByPos, [this] { actSelOfPosExecute(); }})
        ->setToolTip(qs(texts::rstrSelectByPosHint));
    // The three build steps come before the hooks below, because the hooks use what they create:
    // collectionConditions writes to the date label and the memo, and onFiltered walks the
    // terminal lists in views_.
    FNameFld = "FULLNAME";
    buildCollectionFilter();
    buildParamPages();
    buildPosViews();
    page().windowConditions = [this](Binds& binds) { return collectionConditions(binds); };
    // The terminals of the other views pass the same state and collection-time filters.
    page().onFiltered = [this] {
        // The state conditions are built first and the collection ones appended, with the binds
        // joined in the same order so that they still match. The stored collection_ is reused
        // rather than computed again, so the other views are filtered by the same server time as
        // the main list. It must therefore have been refreshed by collectionConditions beforehand.
        Binds binds;
        std::vector<std::string> conditions = page().conditions(binds);
        conditions.insert(conditions.end(), collection_.begin(), collection_.end());
        binds.insert(binds.end(), collectionBinds_.begin(), collectionBinds_.end());
        for (MasterDetail& v : views_) v.terminals->filterBy(conditions, binds);
    };
    // The main list gets the date format and the row colours here; the lists of the other views
    // get them in buildPosViews.
    showSeconds(*OraQuery1());
    paintRows(grid());
}

TFrmTerminal::~TFrmTerminal() = default;

// Empty when the window was made outside a module.
std::string TFrmTerminal::moduleFolder() const {
    return module() ? module()->folder() : std::string();
}

// ---- the collection-time filter ------------------------------------------------------------

void TFrmTerminal::buildCollectionFilter() {
    // The panel must already exist and have a vertical box layout, as the group is inserted at its
    // top and the state filter just below.
    QWidget* panel = findChild<QWidget*>("pnlFilter");
    panel->setFixedWidth(230);
    auto* column = qobject_cast<QVBoxLayout*>(panel->layout());
    groupInkas_ = new QGroupBox(panel);
    groupInkas_->setObjectName("RzGroup1");
    auto* inkas = new QVBoxLayout(groupInkas_);
    selectBoxInkas_ = new QGroupBox(groupInkas_);
    selectBoxInkas_->setObjectName("SelectBox_Inkas");
    auto* items = new QVBoxLayout(selectBoxInkas_);
    auto* group = new QButtonGroup(selectBoxInkas_);
    // The button's number doubles as the CollectionChoice value that chosenItem returns, so the
    // order of the five items is fixed. Items 1 to 3 are the bands and get a colour frame, stored
    // one lower: item 1 uses samples_[0].
    for (int i = 0; i < 5; ++i) {
        auto* row = new QHBoxLayout;
        auto* item = new QRadioButton(selectBoxInkas_);
        item->setObjectName(QStringLiteral("SelectBox_InkasItem%1").arg(i));
        group->addButton(item, i);
        row->addWidget(item, 1);
        if (i >= 1 && i <= 3) {
            auto* sample = new QFrame(selectBoxInkas_);
            sample->setObjectName(i == 1   ? "Shape_Col12"
                                  : i == 2 ? "Shape_Col24"
                                           : "Shape_ColMore24");
            sample->setFixedSize(14, 14);
            sample->setFrameShape(QFrame::Box);
            sample->setAutoFillBackground(true);
            samples_[std::size_t(i - 1)] = sample;
            row->addWidget(sample);
        }
        items->addLayout(row);
        inkasItems_[std::size_t(i)] = item;
    }
    inkasItems_[4]->setChecked(true);
    // idClicked comes from clicks and not from setChecked, so choosing an item in code, as
    // FormShow does, does not apply the filter by itself.
    QObject::connect(group, &QButtonGroup::idClicked, this, [this](int) {
        runAction("TFrmTerminal.SelectionBoxClick", [this] { ApplyTerminalFilters(); });
    });
    inkas->addWidget(selectBoxInkas_);
    auto* buttons = new QHBoxLayout;
    // The name serves both as the button's object name and as the action's name. The lambda copies
    // the name and the member pointer, because both parameters are gone when the click comes.
    auto tool = [this, buttons](const char* name, const char* text, void (TFrmTerminal::*run)()) {
        auto* b = new QToolButton(groupInkas_);
        b->setObjectName(name);
        b->setText(QString::fromUtf8(text));
        QObject::connect(b, &QToolButton::clicked, this, [this, name, run] {
            runAction(std::string("TFrmTerminal.") + name, [this, run] { (this->*run)(); });
        });
        buttons->addWidget(b);
        return b;
    };
    btnColours_ = tool("SpeedButtonSetColor", "▦", &TFrmTerminal::actSetColorsExecute);
    btnFilter_ = tool("btnFilter", "...", &TFrmTerminal::actSetFilterExecute);
    btnParams_ = tool("PlusButton1", "...", &TFrmTerminal::actSetParamFilterExecute);
    buttons->addStretch(1);
    inkas->addLayout(buttons);
    dateLabel_ = new QLabel(groupInkas_);
    dateLabel_->setObjectName("ST_DateFilterInkas");
    dateLabel_->setAutoFillBackground(true);
    inkas->addWidget(dateLabel_);
    currFilter_ = new QPlainTextEdit(groupInkas_);
    currFilter_->setObjectName("mCurrFilter");
    currFilter_->setReadOnly(true);
    currFilter_->setMaximumHeight(70);
    inkas->addWidget(currFilter_);
    // Position 0 puts the collection time above whatever the panel already holds.
    column->insertWidget(0, groupInkas_);
    // The state filter stands beside every view, under the collection time.
    if (auto* inWork = findChild<QGroupBox*>("rgInWork")) column->insertWidget(1, inWork);
}

void TFrmTerminal::buildPosViews() {
    // The tab numbers are the TerminalView values, since view() casts the current index. The tab
    // of all terminals already exists, so the loop has to add the POS tab before the group tab.
    viewTabs_ = listTabs();
    viewTabs_->setObjectName("PageControl_Terminals");
    QWidget* terminalsTab = viewTabs_->widget(kAllTerminals);
    qobject_cast<QBoxLayout*>(terminalsTab->layout())
        ->addWidget(
            terminalPosBox(terminalsTab, "grTermianlPOSName", "mTermPosAddress", *OraQuery1()));
    for (TerminalView v : {kTerminalsOfPos, kTerminalsOfGroup}) {
        const ViewSpec spec = viewSpec(v);
        // The tab of all terminals has no master, so views_ starts with the POS view and is
        // indexed one below the view's number.
        MasterDetail& md = views_[std::size_t(v - 1)];
        md.master = std::make_unique<framework::MarkedList>(
            *this, *CreateQuery(spec.master.queryName.c_str()), spec.master);
        md.terminals = std::make_unique<framework::MarkedList>(
            *this, *CreateQuery(spec.terminals.queryName.c_str()), spec.terminals);
        // From here on the terminals follow the master's current row. GetReportSource depends on
        // this link when it steps through the master and reads the terminals under each row.
        md.terminals->query().setMasterSource(&md.master->query(), spec.masterFields,
                                              spec.terminalFields);
        showSeconds(md.terminals->query());
        paintRows(md.terminals->grid());
        md.master->grid()->setObjectName(v == kTerminalsOfPos ? "DBGrid_POS" : "DBGrid_GrPOS");
        md.terminals->grid()->setObjectName(v == kTerminalsOfPos ? "DBGrid_TrmOfPOS"
                                                                 : "DBGrid_TrmOfGrPOS");
        md.master->countLabel()->hide();
        md.terminals->countLabel()->hide();

        // The caption stays empty until SetTexts sets it.
        auto* tab = new QWidget;
        tab->setObjectName(spec.tab);
        viewTabs_->addTab(tab, QString());
        auto* split = new QSplitter(tab);
        (new QVBoxLayout(tab))->addWidget(split);
        auto* left = new QWidget;
        auto* leftColumn = new QVBoxLayout(left);
        leftColumn->setContentsMargins(0, 0, 0, 0);
        auto* buttons = new QHBoxLayout;
        QTableView* masterGrid = md.master->grid();
        // The order must match markButtons, or a button would run the action of its neighbour.
        void (TFrmTerminal::*const marking[3])(QTableView*) = {&TFrmTerminal::CheckAllInGrid,
                                                               &TFrmTerminal::UnCheckAllInGrid,
                                                               &TFrmTerminal::InvertChecksInGrid};
        for (std::size_t i = 0; i < 3; ++i) {
            auto* b = new QPushButton(left);
            b->setObjectName(spec.markButtons[i]);
            // The buttons act on the master's grid, not on the terminals: marks in this view
            // belong to the points of sale or groups. The loop's values are copied into the lambda
            // because they change with the next button.
            QObject::connect(b, &QPushButton::clicked, this, [this, b, masterGrid, m = marking[i]] {
                runAction("TFrmTerminal." + b->objectName().toStdString(),
                          [this, masterGrid, m] { (this->*m)(masterGrid); });
            });
            buttons->addWidget(b);
        }
        buttons->addStretch(1);
        leftColumn->addLayout(buttons);
        leftColumn->addWidget(masterGrid, 1);
        auto* about = new QGroupBox(left);
        auto* aboutColumn = new QVBoxLayout(about);
        data::DataSet& master = md.master->query();
        if (v == kTerminalsOfPos) {
            about->setObjectName("gbPosAddress");
            aboutColumn->addWidget(fieldMemo(about, "mPosAddress", master, "ADRES"));
        } else {
            about->setObjectName("gbGroupDescription");
            // Both memos listen to the same master query, each adding its handler to those already
            // there.
            for (const auto& [label, memo, field] :
                 {std::tuple{"lblFirmName", "mFirmName", "FIRM_NAME"},
                  {"lblPosDescription", "mPosDescription", "DESCRIPTION"}}) {
                auto* caption = new QLabel(about);
                caption->setObjectName(label);
                aboutColumn->addWidget(caption);
                aboutColumn->addWidget(fieldMemo(about, memo, master, field));
            }
        }
        leftColumn->addWidget(about);
        split->addWidget(left);
        // Under a POS the address already stands beside the master, so the terminals' grid is
        // added alone. Under a group the POS belongs to the terminal, so a box following the
        // terminal's row is added below the grid.
        if (v == kTerminalsOfPos) {
            split->addWidget(md.terminals->grid());
        } else {
            auto* right = new QWidget;
            auto* rightColumn = new QVBoxLayout(right);
            rightColumn->setContentsMargins(0, 0, 0, 0);
            rightColumn->addWidget(md.terminals->grid(), 1);
            rightColumn->addWidget(terminalPosBox(right, "grPosGroupPOSName",
                                                  "mGroupTermPosAddress", md.terminals->query()));
            split->addWidget(right);
        }
        split->setStretchFactor(1, 2);
    }
    QObject::connect(viewTabs_, &QTabWidget::currentChanged, this, [this](int) {
        runAction("TFrmTerminal.PageControl_TerminalsChange", [this] { viewChanged(); });
    });
}

// Until buildPosViews has set the tabs the answer is kAllTerminals, which sends ApplyFilter and
// HasMarkedRecords to the base class instead of into views_.
TerminalView TFrmTerminal::view() const {
    return viewTabs_ ? TerminalView(viewTabs_->currentIndex()) : kAllTerminals;
}

// The view's lists become the window's: on the POS and group views the marks are the master's
// and the reports cover the terminals of the marked ones.
void TFrmTerminal::viewChanged() {
    const TerminalView v = view();
    // The two flags are set as opposites: master-detail handling for the POS and group views,
    // FFastRCheck for the plain list.
    FMasterDetail = v != kAllTerminals;
    FFastRCheck = v == kAllTerminals;
    if (v == kAllTerminals) {
        SetMasterQuery(nullptr);
        SetCurrentDataSet(OraQuery1());
    } else {
        MasterDetail& md = views_[std::size_t(v - 1)];
        // A view's lists are opened on the first visit and kept open afterwards, the master before
        // the terminals that depend on it. Without a session they stay closed and just the
        // window's current lists are switched.
        if (GetSessionQuietly()) {
            if (!md.master->query().active()) md.master->open();
            if (!md.terminals->query().active()) md.terminals->open();
        }
        SetMasterQuery(&md.master->query());
        SetCurrentDataSet(&md.terminals->query());
    }
    // Filters are applied after the switch so that they work on the new view: first the terminals'
    // conditions, then the choice of marked or unmarked rows on the master.
    ApplyTerminalFilters();
    ApplyFilter();
    UpdateTopPanel();
}

// On the POS and group views the selection by marks is a filter on the master's rows; the
// terminals follow through the link and need no filter of their own here.
void TFrmTerminal::ApplyFilter() {
    if (view() == kAllTerminals) {
        ReportWindow::ApplyFilter();
        return;
    }
    // The marked, unmarked or all POS (groups); their terminals as the server filtered them.
    framework::QueryDataSet& master = views_[std::size_t(view() - 1)].master->query();
    const std::string selection = GetSelectionFilter();
    master.setFilter(selection);
    // An empty selection means all rows, so filtering is switched off rather than left on with an
    // empty expression.
    master.setFiltered(!selection.empty());
}

// On a master-detail view the marks are looked for in the master. Rows are read by number, so the
// master's current row does not move and the terminals under it are not changed. A closed query or
// one without the mark field counts as unmarked.
bool TFrmTerminal::HasMarkedRecords() {
    if (view() == kAllTerminals) return ReportWindow::HasMarkedRecords();
    const data::DataSet& master = views_[std::size_t(view() - 1)].master->query();
    if (!master.active()) return false;
    const data::Field* mark = master.findField(framework::kRCheckField);
    for (int row = 0; mark && row < master.recordCount(); ++row)
        if (master.valueAt(row, mark->index()).toString() == "+") return true;
    return false;
}

// On the POS and group views a report covers the terminals (the detail rows) of the marked rows.
bool TFrmTerminal::RunReportMD(framework::TRepCaptionItem& item, int index, int count, bool) {
    // The last argument is passed as true whatever the caller gave, which is why the parameter has
    // no name.
    return ReportWindow::RunReportMD(item, index, count, true);
}

void TFrmTerminal::buildParamPages() {
    // A window made outside its module (a benchmark's) has no report pages.
    for (int page = 0; page < kReportRows && page < ParamPageControl()->count(); ++page) {
        QGroupBox* box = reportPage(page);
        auto* column = new QVBoxLayout(box);
        // The calendar is found by name in two other places: FormShow selects the Monday in it and
        // createReport takes the start date from it.
        if (page == kWeek) {
            auto* label = new QLabel(box);
            label->setObjectName("lblWeekStart");
            column->addWidget(label);
            auto* calendar = new QCalendarWidget(box);
            calendar->setObjectName("MonthCalendar_RepOfWeek");
            calendar->setFirstDayOfWeek(Qt::Monday);
            column->addWidget(calendar);
        }
        if (page == kReplacements) {
            auto* label = new QLabel(box);
            label->setObjectName("lblNoParams");
            column->addWidget(label);
        }
        for (const PageControl& control : kPageControls) {
            if (control.page != page) continue;
            // Check boxes are finished here; what follows builds the radio groups.
            if (control.items.empty()) {
                auto* check = new QCheckBox(box);
                check->setObjectName(control.name);
                check->setChecked(control.on);
                column->addWidget(check);
                continue;
            }
            auto* group = new QGroupBox(box);
            group->setObjectName(control.name);
            auto* items = new QVBoxLayout(group);
            for (std::size_t i = 0; i < control.items.size(); ++i) {
                auto* item = new QRadioButton(group);
                // The number in the name is what Chosen counts by: the third item of rgIncass is
                // rgIncassItem2. The numbers must start at 0 and have no gaps.
                item->setObjectName(QStringLiteral("%1Item%2").arg(control.name).arg(i));
                item->setChecked(int(i) == control.chosen);
                items->addWidget(item);
            }
            column->addWidget(group);
        }
        column->addStretch(1);
    }
    // With fewer pages the controls connected below may not have been built, and findChild would
    // give null for them.
    if (ParamPageControl()->count() < kReportRows) return;
    // Failure reasons make sense unless only the successful collections are asked for; the POS
    // display is chosen only when the week is not grouped by POS.
    for (int i = 0; i < 3; ++i)
        QObject::connect(findChild<QRadioButton*>(QStringLiteral("rgIncassItem%1").arg(i)),
                         &QRadioButton::toggled, this, [this] {
                             // Item 1 is the choice of successful collections. The check box is
                             // just greyed: it keeps its state, and createReport reads that state
                             // whether the box is enabled or not.
                             findChild<QCheckBox*>("chkShowSessionStatusDesc")
                                 ->setEnabled(Chosen("rgIncass") != 1);
                         });
    auto* grouped = findChild<QCheckBox*>("chkGroupTerminal1");
    auto posView = [this](bool groupedByPos) {
        findChild<QGroupBox*>("grTypePosView")->setEnabled(!groupedByPos);
    };
    QObject::connect(grouped, &QCheckBox::toggled, this, posView);
    // The grouping starts checked, before the signal is connected, so the first state has to be
    // applied by hand.
    posView(grouped->isChecked());
}

// A control that was not built counts as unchecked.
bool TFrmTerminal::Checked(const char* name) const {
    const auto* check = findChild<QCheckBox*>(name);
    return check && check->isChecked();
}

// Tries item 0, 1, 2 and so on until a name is not found. The result is -1 both for a group that
// does not exist and for one with nothing chosen, so callers must be ready for it.
int TFrmTerminal::Chosen(const char* name) const {
    for (int i = 0;; ++i) {
        const auto* item = findChild<QRadioButton*>(QStringLiteral("%1Item%2").arg(name).arg(i));
        if (!item) return -1;
        if (item->isChecked()) return i;
    }
}

// With no item checked the answer is All, which sets no limit on the collection time.
CollectionChoice TFrmTerminal::chosenItem() const {
    for (int i = 0; i < 5; ++i)
        if (inkasItems_[std::size_t(i)]->isChecked()) return CollectionChoice(i);
    return CollectionChoice::All;
}

// Reads the settings on each call, so limits just stored by the limits dialog are picked up
// without being passed along.
Limits TFrmTerminal::readLimits() {
    const Limits defaults;
    const int values[4] = {defaults.first, defaults.secondFrom, defaults.secondTo, defaults.third};
    int read[4];
    for (int i = 0; i < 4; ++i)
        read[i] = int(formSettings()
                          .GetSetting(GetShemaQuietly(), "", kLimitKeys[i], "",
                                      settings::SettingKind::Integer, core::Variant(values[i]))
                          .toInt64());
    return {read[0], read[1], read[2], read[3]};
}

// Values that were not saved fall back to the given server time, so an untouched period begins and
// ends at that same moment, and an unsaved page index means the period page.
UserFilter TFrmTerminal::readUserFilter(core::DateTime serverNow) {
    settings::FormSettings& s = formSettings();
    const std::string schema = GetShemaQuietly();
    auto read = [&](const char* key, settings::SettingKind kind, core::Variant fallback) {
        return s.GetSetting(schema, "", key, "", kind, fallback);
    };
    UserFilter user;
    user.page = int(
        read("JRW_ActivePageIndex", settings::SettingKind::Integer, core::Variant(0)).toInt64());
    const core::Variant now(serverNow);
    user.begin = read("JRW_DateBegin", settings::SettingKind::DateTime, now).toDateTime();
    user.end = read("JRW_DateEnd", settings::SettingKind::DateTime, now).toDateTime();
    user.from = read("JRW_DateFrom", settings::SettingKind::Time, now).toDateTime();
    user.to = read("JRW_DateTo", settings::SettingKind::Time, now).toDateTime();
    return user;
}

// Besides building the condition this refreshes all that displays it: the label's time, the memo
// with the user's filter, the button that edits it and the row colours. The returned list is also
// kept in collection_, which onFiltered hands to the other views.
std::vector<std::string> TFrmTerminal::collectionConditions(Binds& binds) {
    const CollectionChoice choice = chosenItem();
    // Taken anew whenever the filters are applied, so the bands are counted from the server's
    // present time. Without a session the earlier value stays.
    if (GetSessionQuietly()) filterTime_ = widgets::GetDBCurrDate(*GetSession());
    dateLabel_->setText(qs(limitText(filterTime_)));
    currFilter_->clear();
    const bool user = choice == CollectionChoice::UserDefined;
    currFilter_->setVisible(user);
    btnFilter_->setVisible(user);
    dateLabel_->setVisible(choice != CollectionChoice::All);
    UserFilter userFilter;
    if (user) {
        userFilter = readUserFilter(filterTime_);
        // Page 0 describes the period by its two date-times, page 1 the interval by two times of
        // day; with another number the memo stays empty. The text comes from the same userFilter
        // that the condition is built from, so the two agree.
        if (userFilter.page == 0)
            currFilter_->setPlainText(
                qs(textbank::text(texts::rstr_ForPeriod) + ":\r\n" +
                   textbank::format(texts::rstr_fmt_Period,
                                    {limitText(userFilter.begin), limitText(userFilter.end)})));
        else if (userFilter.page == 1)
            currFilter_->setPlainText(
                qs(textbank::text(texts::rstr_Interval) + " : \r\n" +
                   textbank::format(texts::rrstr_from_back,
                                    {core::FormatDateTime("hh:nn:ss", userFilter.from,
                                                          core::FormatSettings::ruRU())}) +
                   "\r\n" +
                   textbank::format(texts::rrstr_to_back,
                                    {core::FormatDateTime("hh:nn:ss", userFilter.to,
                                                          core::FormatSettings::ruRU())})));
    } else if (choice != CollectionChoice::All) {
        // The limits are read again whenever their band is applied.
        limits_ = readLimits();
    }
    // Painting comes after the time and the limits are set, because the colour callback in
    // paintRows reads both from the members.
    paintDateLabel();
    repaintGrids();
    // The list may already hold the binds of other filters, and just the part added here is kept
    // for the other views. If it held 2 and the condition adds 2 more, entries 2 and 3 are copied.
    const std::size_t before = binds.size();
    std::string condition = collectionCondition(choice, filterTime_, limits_, userFilter, binds);
    collectionBinds_.assign(binds.begin() + std::ptrdiff_t(before), binds.end());
    collection_.clear();
    // An empty condition is left out, so the filter never gets a blank clause from here.
    if (!condition.empty()) collection_.push_back(std::move(condition));
    return collection_;
}

// Clicks on the items, both filter dialogs and a change of view come through here, which keeps the
// three views on the same conditions.
void TFrmTerminal::ApplyTerminalFilters() {
    page().applyFilters();
}

// ---- colours -------------------------------------------------------------------------------

std::uint32_t TFrmTerminal::readColour(int band) {
    // Bands run from 1 to 3; the check also protects the two arrays indexed by band - 1 below.
    if (band < 1 || band > 3) return 0;
    const std::uint32_t defaults[3] = {kDefaultColours.band1, kDefaultColours.band2,
                                       kDefaultColours.band3};
    // The section name must stay exactly as in writeColour, spelling included, or the saved
    // colours would no longer be found and the defaults would return.
    settings::FormSettings& s = formSettings();
    return std::uint32_t(s.file().readInteger(s.GetFormSection(GetShemaQuietly(), "CLORS"),
                                              kColourKeys[band - 1], int(defaults[band - 1])));
}

// Stores the packed number, red in the lowest byte, under the key that readColour reads.
void TFrmTerminal::writeColour(int band, std::uint32_t colour) {
    if (band < 1 || band > 3) return;
    settings::FormSettings& s = formSettings();
    s.file().writeInteger(s.GetFormSection(GetShemaQuietly(), "CLORS"), kColourKeys[band - 1],
                          std::int64_t(colour));
}

// Changes the colour in memory and in everything that shows it: the sample frame, the date label
// and the grids. Nothing is saved here; FormClose writes the colours.
void TFrmTerminal::setColour(int band, std::uint32_t colour) {
    if (band < 1 || band > 3) return;
    (band == 1 ? colours_.band1 : band == 2 ? colours_.band2 : colours_.band3) = colour;
    QPalette palette = samples_[std::size_t(band - 1)]->palette();
    palette.setColor(QPalette::Window, colourOf(colour));
    samples_[std::size_t(band - 1)]->setPalette(palette);
    paintDateLabel();
    repaintGrids();
}

// The date label shows the colour of the chosen band (the third for the user's own filter).
void TFrmTerminal::paintDateLabel() {
    // The third colour is also set when all terminals are chosen, but collectionConditions hides
    // the label then.
    std::uint32_t colour = colours_.band3;
    switch (chosenItem()) {
        case CollectionChoice::Band1:
            colour = colours_.band1;
            break;
        case CollectionChoice::Band2:
            colour = colours_.band2;
            break;
        default:
            break;
    }
    QPalette palette = dateLabel_->palette();
    palette.setColor(QPalette::Window, colourOf(colour));
    dateLabel_->setPalette(palette);
}

// Each terminal row on the colour of its band at the filter's server time; the grid's own
// selection colours stand over it.
void TFrmTerminal::paintRows(QTableView* grid) {
    // A grid with another kind of model is left in its own colours.
    auto* model = dynamic_cast<data::DataSetModel*>(grid->model());
    if (!model) return;
    // The callback is asked while cells are drawn and reads the colours, time and limits from the
    // window at that moment. A change of any of them therefore needs a repaint, not a new
    // callback.
    model->setCellColours([this](const data::DataSet& ds, const data::Field& field, int row) {
        data::DataSetModel::CellColours c;
        // The mark column keeps the grid's own background.
        if (field.name() == "RCHECK") return c;
        const data::Field* last = ds.findField("DATE_LAST_INCAS");
        if (!last) return c;
        const core::Variant value = ds.valueAt(row, last->index());
        // A terminal with no collection date is passed to bandOf as an empty value rather than as
        // some date; bandOf decides whether it has a band.
        std::optional<core::DateTime> when;
        if (!value.isNull()) when = value.toDateTime();
        switch (bandOf(when, filterTime_, limits_)) {
            case 1:
                c.background = colourOf(colours_.band1);
                break;
            case 2:
                c.background = colourOf(colours_.band2);
                break;
            case 3:
                c.background = colourOf(colours_.band3);
                break;
            // A row outside the three bands keeps the normal background.
            default:
                break;
        }
        return c;
    });
}

// Updating the viewports makes the cells ask for their colours again without running a query.
void TFrmTerminal::repaintGrids() {
    grid()->viewport()->update();
    // The lists are tested because a colour or filter change may come before they have been built.
    for (MasterDetail& v : views_)
        if (v.terminals) v.terminals->grid()->viewport()->update();
}

// The captions carry the limits, so they must be rebuilt after the limits change. With 12, 12, 24
// and 24, item 1 is given 12, item 2 the span from 12 to 24, and item 3 is given 24. The colours
// dialog later takes its captions from these items.
void TFrmTerminal::LimitItems() {
    limits_ = readLimits();
    const int values[4] = {limits_.first, limits_.secondFrom, limits_.secondTo, limits_.third};
    std::string t[4];
    for (int i = 0; i < 4; ++i) t[i] = std::to_string(values[i]);
    inkasItems_[0]->setText(qs(texts::rstr_ToSet));
    inkasItems_[1]->setText(qs(textbank::format(texts::rstr_UntilHours, {t[0]})));
    inkasItems_[2]->setText(qs(textbank::format(texts::rrstr_fmt_ValueSpanHours, {t[1], t[2]})));
    inkasItems_[3]->setText(qs(textbank::format(texts::rstr_FromHours, {t[3]})));
    inkasItems_[4]->setText(qs(textbank::rstrAll));
}

// ---- the dialogs -----------------------------------------------------------------------------

// The points of sale chosen in the picker mark, each, the first terminal of theirs not marked
// yet: a point of sale is its issuer, branch and number.
void TFrmTerminal::actSelOfPosExecute() {
    // When the picker returns false the function ends before any mark is touched.
    core::TDBItemList chosen;
    if (!framework::callPickerlib<framework::TPlGetTOList>("GetListMyPOS", GetSession(),
                                                           GetShema().c_str(), 0, &chosen))
        return;
    framework::RcheckAssign(OraQuery1(), &chosen, {"ID_EMITENT", "ID_FILIAL", "ID_POS"}, false);
}

// LimitItems is needed for more than the captions. With all terminals or the user's own filter
// chosen, collectionConditions does not read the limits again, so this call is what brings the new
// ones to the row colours.
void TFrmTerminal::actSetParamFilterExecute() {
    if (runLimitsDialog(*this)) {
        LimitItems();
        ApplyTerminalFilters();
    }
}

// The server's time is used when there is a session and this computer's clock otherwise. The
// dialog stores the filter itself, so after OK it is enough to apply the filters again.
void TFrmTerminal::actSetFilterExecute() {
    if (runPeriodDialog(*this, GetSessionQuietly() ? widgets::GetDBCurrDate(*GetSession())
                                                   : core::DateTime::now()))
        ApplyTerminalFilters();
}

void TFrmTerminal::actSetColorsExecute() {
    std::array<QString, 3> captions;
    // Items 1 to 3 are the bands, so item i + 1 names the colour in row i of the dialog.
    for (int i = 0; i < 3; ++i) captions[std::size_t(i)] = inkasItems_[std::size_t(i + 1)]->text();
    // The dialog gets a copy, and the window's colours change through setColour alone, so that the
    // samples, the label and the grids follow.
    Colours chosen = colours_;
    if (runColoursDialog(*this, chosen, captions)) {
        setColour(1, chosen.band1);
        setColour(2, chosen.band2);
        setColour(3, chosen.band3);
    }
    // The repaint and the return of the focus to the current view's terminals happen after a
    // cancel too.
    repaintGrids();
    (view() == kAllTerminals ? grid() : views_[std::size_t(view() - 1)].terminals->grid())
        ->setFocus();
}

// ---- window hooks ---------------------------------------------------------------------------

void TFrmTerminal::FormCreate() {
    ReportWindow::FormCreate();
    MainPageControl()->setCurrentIndex(0);
}

void TFrmTerminal::FormShow() {
    // Comes first because the start of the week below is computed from this time.
    if (GetSessionQuietly()) filterTime_ = widgets::GetDBCurrDate(*GetSession());
    setColour(1, readColour(1));
    setColour(2, readColour(2));
    setColour(3, readColour(3));
    ReportWindow::FormShow();
    // The week report starts on the Monday of the current week.
    const core::DateTime today = filterTime_.datePart();
    // dayOfWeek counts from Sunday as 1, while the week here starts on Monday. A Wednesday is 4,
    // so isoDay is 3 and Monday lies 2 days back; a Sunday is 1, becomes 7 and goes 6 days back.
    const int isoDay = today.dayOfWeek() == 1 ? 7 : today.dayOfWeek() - 1;
    const core::DateTime monday = today.addDays(1 - isoDay);
    // The calendar exists only if the page of the week report was built.
    if (auto* calendar = findChild<QCalendarWidget*>("MonthCalendar_RepOfWeek"))
        calendar->setSelectedDate(QDate(monday.year(), monday.month(), monday.day()));
    LimitItems();
    // Each showing starts with no limit on the collection time. Checking the item in code does not
    // apply the filter, which is left to viewChanged below.
    inkasItems_[4]->setChecked(true);
    dateLabel_->setToolTip(qs(texts::rrstr_DateForCurrentFiltering));
    viewTabs_->setCurrentIndex(kAllTerminals);
    // Called directly because currentChanged is not raised when the first tab is already the
    // current one, and the lists would then not be set up.
    viewChanged();
}

// The colours are saved once, on closing, whereas the limits and the period were already stored by
// their dialogs on OK.
void TFrmTerminal::FormClose() {
    ReportWindow::FormClose();
    writeColour(1, colours_.band1);
    writeColour(2, colours_.band2);
    writeColour(3, colours_.band3);
}

void TFrmTerminal::SetTexts() {
    ReportWindow::SetTexts();
    groupInkas_->setTitle(qs(texts::rstrCollectionDone));
    btnFilter_->setToolTip(qs(texts::rstrSetFilter));
    btnParams_->setToolTip(qs(texts::rstrSetFilterParams));
    btnColours_->setToolTip(qs(texts::rstrSetColours));
    for (QWidget* w :
         std::initializer_list<QWidget*>{groupInkas_, selectBoxInkas_, dateLabel_, currFilter_,
                                         btnFilter_, btnParams_, btnColours_})
        ExcludeFromTranslation(w);
    for (QRadioButton* item : inkasItems_) ExcludeFromTranslation(item);
    const textbank::NamedText* tabs[3] = {&texts::rstrTerminals, &texts::rstrPos,
                                          &textbank::rstrPosGroups};
    for (int t = 0; t < 3; ++t) viewTabs_->setTabText(t, qs(*tabs[t]));
    const std::pair<const char*, const textbank::NamedText*> captions[] = {
        {"gbPosAddress", &texts::rstrAddress},
        {"gbGroupDescription", &texts::rstrDescription},
        {"lblFirmName", &texts::rstrFirmName},
        {"lblPosDescription", &texts::rstrPosDescription}};
    // One table serves two kinds of widget: the cast that succeeds decides whether the text
    // becomes a group's title or a label's text.
    for (const auto& [name, text] : captions) {
        QWidget* w = findChild<QWidget*>(name);
        if (auto* box = qobject_cast<QGroupBox*>(w)) box->setTitle(qs(*text));
        if (auto* label = qobject_cast<QLabel*>(w)) label->setText(qs(*text));
        ExcludeFromTranslation(w);
    }
    // Their texts are data.
    for (const char* name : {"grTermianlPOSName", "grPosGroupPOSName", "mTermPosAddress",
                             "mGroupTermPosAddress", "mPosAddress", "mFirmName", "mPosDescription"})
        ExcludeFromTranslation(findChild<QWidget*>(name));
    for (TerminalView v : {kTerminalsOfPos, kTerminalsOfGroup}) {
        MasterDetail& md = views_[std::size_t(v - 1)];
        md.master->applyTitles();
        md.terminals->applyTitles();
        for (std::size_t i = 0; i < 3; ++i) {
            // The view's specification is built again just for the button names, which keeps them
            // in one place.
            auto* b = findChild<QPushButton*>(viewSpec(v).markButtons[i]);
            b->setText(qs(*kMarkCaptions[i]));
            ExcludeFromTranslation(b);
        }
    }
    // This label and the next belong to report pages, which a window made outside its module does
    // not have.
    if (auto* label = findChild<QLabel*>("lblWeekStart")) {
        label->setText(qs(texts::rstrWeekStart));
        ExcludeFromTranslation(label);
    }
    if (auto* label = findChild<QLabel*>("lblNoParams")) {
        label->setText(qs(texts::rstrNoParams));
        ExcludeFromTranslation(label);
    }
    for (const PageControl& control : kPageControls) {
        QWidget* widget = findChild<QWidget*>(control.name);
        // Controls of pages that were not built are passed over.
        if (!widget) continue;
        if (auto* check = qobject_cast<QCheckBox*>(widget)) check->setText(qs(*control.caption));
        if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            group->setTitle(qs(*control.caption));
            // The items are found by the same numbered names that buildParamPages gave them, and
            // take their texts in the table's order.
            for (std::size_t i = 0; i < control.items.size(); ++i)
                group->findChild<QRadioButton*>(QStringLiteral("%1Item%2").arg(control.name).arg(i))
                    ->setText(qs(*control.items[i]));
        }
        ExcludeFromTranslation(widget);
    }
    // The highest of the two page numbers is tested, so both pages exist when their titles are
    // set.
    if (ParamPageControl()->count() > kInventory) {
        reportPage(kReplacements)->setTitle(qs(texts::rstrReplacementHistory));
        reportPage(kInventory)->setTitle(qs(texts::rstrInventory));
    }
}

void TFrmTerminal::ShowParamPage(int index) {
    ReportWindow::ShowParamPage(index);
}

// ---- reports --------------------------------------------------------------------------------

data::DataSet* TFrmTerminal::GetReportSource(data::DataSet* dataSet, bool allRecords) {
    // The window owns the table, and each call replaces the previous one. A pointer from an
    // earlier call is no longer valid after the next.
    DS_TempReport = std::make_unique<data::MemTable>();
    DS_TempReport->setName("DS_TempReport");
    using FT = data::FieldType;
    // The order of these fields must match the values in appendRecord below, which are given by
    // position.
    for (data::FieldDef def :
         std::initializer_list<data::FieldDef>{{"RCHECK", FT::String, 1},
                                               {"ID_EMITENT", FT::Float},
                                               {"ID_FILIAL", FT::Float},
                                               {"ID_POS", FT::Float},
                                               {"POS_NAME", FT::String, 40},
                                               {"POS_ADDRESS", FT::String, 100},
                                               {"NUM_TERMINAL", FT::Float},
                                               {"NAME", FT::String, 40},
                                               {"FULLNAME", FT::String, 51},
                                               {"PHONE", FT::String, 40},
                                               {"IS_OP", FT::String, 3},
                                               {"DATEOFINKAS", FT::DateTime},
                                               {"DATEOF", FT::DateTime}})
        DS_TempReport->addFieldDef(def);
    DS_TempReport->open();
    // Without an open source the report still gets an open table with all its columns, just no
    // rows.
    if (!dataSet || !dataSet->active()) return DS_TempReport.get();
    // Copies the source's current row, so the callers below move the cursor first. The rows are
    // marked "+", and DATE_LAST_INCAS is stored under the name DATEOFINKAS.
    auto append = [&] {
        auto v = [&](const char* name) { return dataSet->fieldByName(name).value(); };
        DS_TempReport->appendRecord({core::Variant("+"), v("ID_EMITENT"), v("ID_FILIAL"),
                                     v("ID_POS"), v("POS_NAME"), v("POS_ADDRESS"),
                                     v("NUM_TERMINAL"), v("NAME"), v("FULLNAME"), v("PHONE"),
                                     v("IS_OP"), v("DATE_LAST_INCAS"), v("DATEOF")});
    };
    // True when the run covers one record at a time: the caller did not ask for all, the report is
    // made per record, or the settings say to use the current record.
    const bool oneRecord =
        !allRecords || IsReportPerRecord() || ReportSettings1()->frame()->UseCurrentRecord();
    data::DataSet* master = MasterQuery();
    if (FMasterDetail && master && !oneRecord) {
        // Every terminal of every POS (group) the run sees.
        data::CursorKeeper keep(*master);
        // Moving the master changes the terminals seen through the link, so the inner loop starts
        // over for each master row. Two points of sale with 3 and 1 terminals give 4 records; a
        // terminal listed under two masters is added once for each.
        for (master->first(); !master->eof(); master->next())
            for (dataSet->first(); !dataSet->eof(); dataSet->next()) append();
    } else if (allRecords) {
        // Reached with all records wanted but no walk over the master: in the plain list these are
        // all its rows, in a per-record run on the other views the terminals of the current master
        // row.
        data::CursorKeeper keep(*dataSet);
        for (dataSet->first(); !dataSet->eof(); dataSet->next()) append();
    } else if (!dataSet->isEmpty()) {
        // Just the current row is copied.
        append();
    }
    DS_TempReport->first();
    return DS_TempReport.get();
}

// Turns the controls of a parameter page into the properties of a new report module. The module is
// made without an owner, so the caller has to take charge of it, as FormReport does with its
// ReportRef.
TEXLBaseRep_Terminals* TFrmTerminal::createReport(int row) {
    const ReportArgs args{GetSession(), GetShema(), FReportSource, moduleFolder()};
    switch (row) {
        case kSessions: {
            auto* dm = framework::TQMVBaseDM::Create<TEXLRepTerminals_InkasList>(nullptr, args);
            dm->Detail = Checked("ChBox_Detail");
            dm->IncassKind = Chosen("rgIncass");
            dm->ShowStatusDesc = Checked("chkShowSessionStatusDesc");
            dm->ShowDuration = Checked("chkShowDurationIncas");
            dm->GroupByPOS = Checked("chkGroupTerminal0");
            return dm;
        }
        case kWeek: {
            auto* dm = framework::TQMVBaseDM::Create<TEXLTerminalsInkasOfWeek>(nullptr, args);
            // The date goes to the report as selected; FormShow preselects the Monday.
            const QDate start =
                findChild<QCalendarWidget*>("MonthCalendar_RepOfWeek")->selectedDate();
            dm->SetStartDate(core::DateTime::fromDate(start.year(), start.month(), start.day()));
            const int view = Chosen("grTypePosView");
            // With no item chosen the report gets 2, the position of the POS number in the group.
            dm->POSView = view < 0 ? 2 : view;
            dm->GroupByPOS = Checked("chkGroupTerminal1");
            return dm;
        }
        // The replacement history and the inventory share one module and differ by its last
        // constructor argument. The three options come from the inventory page's check boxes in
        // both cases.
        case kReplacements:
        case kInventory: {
            auto* dm = framework::TQMVBaseDM::Create<TEXLRepTerminals_ReplacementHistory>(
                nullptr, args, row == kInventory);
            dm->ShowTerminalType = Checked("chbInvTerminalType");
            dm->ShowVersion = Checked("chbInvVersion");
            dm->ShowSoftType = Checked("chbInvSoftType");
            return dm;
        }
        default:
            // No report exists for this row; FormReport tells the user so.
            return nullptr;
    }
}

// The title and the period are set before PrepareReport, so the preparation can use them.
framework::ReportRef TFrmTerminal::FormReport(const framework::TRepCaptionItem& item) {
    TEXLBaseRep_Terminals* dm = createReport(item.PageIndex);
    if (!dm) {
        // Names the report by number and caption, for example "[7] Stock" for index 7, and returns
        // an empty reference, which callers have to expect.
        ShowMsgKind(textbank::format(texts::rstr_rep_not_reliaz,
                                     {"[" + std::to_string(item.Index) + "] " + item.Caption}),
                    core::MessageKind::Confirmation);
        return {};
    }
    // The reference frees the data module when anything below fails.
    framework::ReportRef report(dm->reportInterface());
    report->SetTitle(item.Caption + " (" + textbank::text(texts::rstrTerminals) + ")");
    report->SetPeriod(GetDateBegin(), GetDateEnd());
    report->PrepareReport();
    return report;
}

}  // namespace cashpickup
