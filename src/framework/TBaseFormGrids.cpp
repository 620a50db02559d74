// The grid side of TBaseForm: grid interfaces, the mark column, mass marking, the record-count
// label and the grid actions.
#include "framework/TBaseForm.h"
#include "textbank/QtText.h"

#include "core/MessageService.h"
#include "framework/ChkStateQLabel.h"
#include "framework/DialogFieldTag.h"
#include "framework/DialogkitInt.h"
#include "framework/QueryDataSet.h"
#include "framework/TDBGridIntObj.h"
#include "framework/TDBGridOfQuery.h"
#include "framework/UiAction.h"

#include "textbank/ComColors.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/FrameworkResources.h"

#include "core/Error.h"
#include "core/TextUtils.h"
#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "data/TChkStateList.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/SqlNames.h"
#include "settings/LocalSettings.h"
#include "widgets/TitlesFit.h"

#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QWheelEvent>

#include <optional>

namespace framework {

namespace {

using textbank::qs;

// What every data grid of a window does in its viewport: the wheel moves the grid's dataset one
// record (toward the user the next), and a grid whose dataset has no records shows its empty
// area in the "no records" colour.
class GridViewportWatch : public QObject {
public:
    // The grid becomes the parent, so the watch made with a bare new in SettDBGrid is freed
    // together with the grid. The filter sits on the viewport because a scroll area receives its
    // wheel and paint events there, not on the grid itself.
    explicit GridViewportWatch(QTableView* grid) : QObject(grid), grid_(grid) {
        grid->viewport()->installEventFilter(this);
    }

protected:
    // The model and its dataset are looked up again for each event, so the watch keeps no dataset
    // pointer that could go stale when the grid gets another model.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* model = dynamic_cast<data::DataSetModel*>(grid_->model());
        data::DataSet* ds = model ? model->dataSet() : nullptr;
        if (event->type() == QEvent::Wheel) {
            if (ds && ds->active()) {
                if (static_cast<QWheelEvent*>(event)->angleDelta().y() > 0)
                    ds->prior();
                else
                    ds->next();
            }
            // The wheel event ends here even when there is no active dataset, so the view never
            // scrolls by itself under the wheel; it moves only as it follows the dataset's cursor.
            return true;
        }
        // The fill comes before the view's own painting: the event is passed on below, and the
        // view then draws over the coloured area. The painter must be gone by then, since a widget
        // takes one active painter at a time; the braces see to that.
        if (event->type() == QEvent::Paint && ds && ds->active() && ds->isEmpty()) {
            QPainter painter(grid_->viewport());
            painter.fillRect(grid_->viewport()->rect(), QColor(QRgb(textbank::clNotRecord)));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView* grid_;
};

// Tells a PL/SQL block from a plain statement by its first word, in any letter case. Seven
// characters are enough for the longer word, DECLARE: "  begin p; end;" gives "BEGIN P" and is a
// block, "select 1" gives "SELECT " and is not. A text that opens with a comment does not count as
// a block.
bool isBlock(const std::string& sql) {
    const std::string head = core::upperCase(core::trim(sql).substr(0, 7));
    return head.rfind("BEGIN", 0) == 0 || head.rfind("DECLARE", 0) == 0;
}

}  // namespace

// Builds the actions from one table, so that shortcut, popup menu entry and member pointer cannot
// drift apart. A new action needs a row here, a member in the class and a caption in SetTexts.
void TBaseForm::createActions() {
    struct Def {
        QAction** action;
        const char* name;
        const char* caption;
        QKeySequence keys;
        std::function<void()> run;
    };
    // The lambdas call the virtual methods when the action is triggered, so a descendant's
    // override of FindInGrid, SortByGrid and the others is the one that runs. The captions here
    // stand until SetTexts replaces them.
    const Def defs[] = {
        {&pFind_, "pFind", "Искать", QKeySequence(Qt::CTRL | Qt::Key_F), [this] { FindInGrid(); }},
        {&pSort_, "pSort", "Сортировать", QKeySequence(Qt::CTRL | Qt::Key_S),
         [this] { SortByGrid(); }},
        {&pReport_, "pReport", "Отчет", QKeySequence(Qt::CTRL | Qt::Key_R),
         [this] { ReportByGrid(); }},
        {&pFilter_, "pFilter", "Фильтровать", QKeySequence(Qt::CTRL | Qt::Key_A),
         [this] { FilterByGrid(); }},
        {&pFirst_, "pFirst", "На первую запись", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F),
         [this] { navigate([](data::DataSet& ds) { ds.first(); }); }},
        {&pPrev_, "pPrev", "На предыдущую запись", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P),
         [this] { navigate([](data::DataSet& ds) { ds.prior(); }); }},
        {&pNext_, "pNext", "На следующую запись", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N),
         [this] { navigate([](data::DataSet& ds) { ds.next(); }); }},
        {&pLast_, "pLast", "На последнюю запись", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L),
         [this] { navigate([](data::DataSet& ds) { ds.last(); }); }},
        {&pRefresh_, "pRefresh", "Обновить данные", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R),
         [this] { navigate([this](data::DataSet& ds) { RefreshDataSet(&ds); }); }},
    };
    PopupMenu1_ = new QMenu(this);
    PopupMenu1_->setObjectName("PopupMenu1");
    for (const auto& d : defs) {
        // The row is recognised by the address of its member. The separator therefore lands
        // between the dialog actions and the moves through the records, and it stays there as long
        // as pFirst is the first of the moves.
        if (d.action == &pFirst_) {
            N1_ = PopupMenu1_->addSeparator();
            N1_->setObjectName("N1");
        }
        auto* action = new QAction(QString::fromUtf8(d.caption), this);
        action->setObjectName(d.name);
        action->setShortcut(d.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // Name and procedure are captured by value because the table dies when this method
        // returns. Going through runAction gives each action the window's transaction scope and
        // its single place for reporting failures; the object name doubles as the operation name.
        QObject::connect(action, &QAction::triggered, this,
                         [this, name = d.name, run = d.run] { runAction(name, run); });
        // The action is added to the window as well as to the menu: a shortcut works only for an
        // action that belongs to a widget in the active window, and a popup menu that is not open
        // does not provide that.
        addAction(action);
        PopupMenu1_->addAction(action);
        *d.action = action;
    }
    // Find and Report are shown or hidden each time the menu opens, by the grid focused at that
    // moment. GetActiveDataSet is used since it stays silent without a grid, where GetActiveGrid
    // would put up a message.
    QObject::connect(PopupMenu1_, &QMenu::aboutToShow, this,
                     [this] { UpdateGridActions(GetActiveDataSet()); });
}

// Needs createActions to have run, as the action pointers are used unchecked.
void TBaseForm::SetTexts() {
    TComBaseForm::SetTexts();
    const std::pair<QAction*, const textbank::NamedText*> texts[] = {
        {pFind_, &textbank::rstr_to_Search},       {pSort_, &textbank::rstr_to_Sort},
        {pReport_, &textbank::rstrReport},         {pFilter_, &textbank::rstr_to_Filter},
        {pFirst_, &textbank::rstr_to_FirstRec},    {pPrev_, &textbank::rstr_to_PriorRec},
        {pNext_, &textbank::rstr_to_NextRec},      {pLast_, &textbank::rstr_to_LastRec},
        {pRefresh_, &textbank::rstr_to_RefreshData},
    };
    for (const auto& [action, text] : texts) {
        action->setText(qs(textbank::text(*text)));
        // The hint as the package holds it, not passed through the translation.
        action->setToolTip(qs(textbank::builtInText(*text)));
        ExcludeFromTranslation(action);
    }
    ExcludeFromTranslation(PopupMenu1_);
    ExcludeFromTranslation(N1_);
}

QTableView* TBaseForm::AddGrid(data::DataSet& dataSet, const QString& name, const QString& hint) {
    auto* grid = new QTableView(this);
    grid->setObjectName(name);
    grid->setToolTip(hint);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* model = new data::DataSetModel(dataSet, grid);
    grid->setModel(model);
    // Must follow setModel, which gives the view a new selection model; one fetched earlier would
    // no longer be the grid's.
    model->attachSelectionModel(grid->selectionModel());
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, hence the mapping through the viewport rather
    // than the grid. The focus matters beyond looks: the menu's actions find their grid through
    // GetFocusedGrid.
    QObject::connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](QPoint at) {
        // The popup menu opens only over a grid that has the focus.
        grid->setFocus();
        PopupMenu1_->popup(grid->viewport()->mapToGlobal(at));
    });
    return grid;
}

// Knows only grids that have been through SettDBGrid; a grid made by AddGrid has no interface
// before the setup pass.
IDBGrid* TBaseForm::FindGridIntf(QTableView* grid) const {
    for (TDBGridIntObj* intf : gridInterfaces_)
        if (intf->GetGrid() == grid) return intf;
    return nullptr;
}

IDBGrid* TBaseForm::GetGridIntf(QTableView* grid) const {
    IDBGrid* intf = FindGridIntf(grid);
    return intf && intf->IsRCheckFieldVisible() ? intf : nullptr;
}

QTableView* TBaseForm::FindGridByDataSet(const data::DataSet* dataSet) const {
    // Without this check a null argument would match the first grid that has no dataset.
    if (!dataSet) return nullptr;
    for (TDBGridIntObj* intf : gridInterfaces_)
        if (intf->GetDataSet() == dataSet) return intf->GetGrid();
    return nullptr;
}

IDBGrid* TBaseForm::FindDetailGridIntf(const data::DataSet* dataSet) const {
    // A dataset without a master would otherwise match a null argument. When several grids hang on
    // the same master, the one set up first is returned.
    if (!dataSet) return nullptr;
    for (TDBGridIntObj* intf : gridInterfaces_)
        if (data::DataSet* ds = intf->GetDataSet(); ds && ds->masterSource() == dataSet)
            return intf;
    return nullptr;
}

// Starts at the focused widget and climbs the parents, so focus in a child of the grid, such as
// its viewport, still counts as focus in the grid.
QTableView* TBaseForm::GetFocusedGrid() const {
    for (QWidget* w = focusWidget(); w; w = w->parentWidget())
        if (auto* grid = qobject_cast<QTableView*>(w)) return grid;
    return nullptr;
}

QTableView* TBaseForm::GetActiveGrid() {
    QTableView* grid = GetFocusedGrid();
    if (!grid) ShowMsgKind(textbank::text(textbank::rstr_SelectTable), MessageKind::Confirmation);
    return grid;
}

data::DataSet* TBaseForm::GetActiveDataSet() {
    QTableView* grid = GetFocusedGrid();
    IDBGrid* intf = grid ? FindGridIntf(grid) : nullptr;
    return intf ? intf->GetDataSet() : nullptr;
}

// SetRCheck reads and writes through this pair, so overriding them changes how a single row is
// marked. Mass marking bypasses them: markRows gets only the dataset, the mode and the field name.
bool TBaseForm::GetCheckValue(const data::Field* field) { return framework::GetCheckFldValue(field); }

void TBaseForm::SetCheckValue(data::Field* field, bool value) { framework::SetCheckFldValue(field, value); }

// Toggles in one edit and post of the current row. A closed or empty dataset and one without the
// mark field are left alone without a message; only a null dataset is an error.
void TBaseForm::SetRCheck(data::DataSet* ds) {
    if (!ds) throw core::InternalError("TBaseForm.SetRCheck", "\r\nDS = nil");
    if (!ds->active() || ds->isEmpty()) return;
    data::Field* mark = ds->findField(rcheckField_);
    if (!mark) return;
    ds->edit();
    // A dataset that is inserting a row after edit() has no stored row to mark, so the insertion
    // is cancelled and nothing is toggled.
    if (ds->state() == data::DataSetState::Insert) {
        ds->cancel();
        return;
    }
    SetCheckValue(mark, !GetCheckValue(mark));
    // Posts only while the edit is still open, so an override of SetCheckValue that has already
    // ended it does not cause a second post.
    if (ds->state() == data::DataSetState::Edit) ds->post();
}

// The answer follows from GetRCheckProc, so supplying a procedure there is enough to switch a list
// to server marking. runMarking asks for the procedure again after this test, so an override
// should only build it and leave the marking to the call.
bool TBaseForm::CanFastRCheck(data::DataSet* dataSet, MarkMode mode) {
    return bool(GetRCheckProc(dataSet, mode));
}

TBaseForm::RCheckProc TBaseForm::GetRCheckProc(data::DataSet*, MarkMode) { return {}; }

// The single path of all mass marking, by dataset or by grid. Locals are destroyed in reverse
// order, so the transaction ends before the busy state does, also when a step throws; in that case
// the commit at the end is not reached.
void TBaseForm::runMarking(data::DataSet* ds, MarkMode mode) {
    if (!ds) return;
    BusyScope busy(*this);
    // The marks the server keeps are stored in one unit of work: all of them or none.
    std::optional<db::Transaction> scope;
    // Without a connected session the marking still runs, only outside a transaction.
    if (session_ && session_->isConnected()) scope.emplace(*session_);
    if (CanFastRCheck(ds, mode)) {
        RCheckProc proc = GetRCheckProc(ds, mode);
        data::CursorKeeper keep(*ds);
        proc(*ds);
    } else {
        markRows(*ds, mode, rcheckField_);
    }
    if (scope) scope->commit();
}

// These three work on the dataset directly and do not ask whether a grid shows the mark column;
// the variants for a grid insist on a visible one.
void TBaseForm::CheckAll(data::DataSet* ds, bool) { runMarking(ds, MarkMode::All); }
void TBaseForm::UnCheckAll(data::DataSet* ds, bool) { runMarking(ds, MarkMode::None); }
void TBaseForm::InvertChecks(data::DataSet* ds, bool) { runMarking(ds, MarkMode::Invert); }

void TBaseForm::CheckAllInGrid(QTableView* grid) {
    IDBGrid* intf = GetGridIntf(grid);
    if (!intf) return core::beep();
    runMarking(intf->GetDataSet(), MarkMode::All);
}

void TBaseForm::UnCheckAllInGrid(QTableView* grid) {
    IDBGrid* intf = GetGridIntf(grid);
    if (!intf) return core::beep();
    runMarking(intf->GetDataSet(), MarkMode::None);
}

void TBaseForm::InvertChecksInGrid(QTableView* grid) {
    IDBGrid* intf = GetGridIntf(grid);
    if (!intf) return core::beep();
    runMarking(intf->GetDataSet(), MarkMode::Invert);
}

void TBaseForm::SetChkStateLabel(QLabel* label) {
    // The window owns this adapter and the state list receives a plain pointer to it, so replacing
    // the adapter always has to be followed by SetLabel.
    chkLabel_ = std::make_unique<ChkStateQLabel>(label);
    chkStates_->SetLabel(chkLabel_.get());
}

// Gives a grid its interface, look, handlers and place in the record count. A second call for the
// same grid does nothing, which keeps gridInterfaces_ free of duplicates; a grid whose model is
// not a DataSetModel is left as it is.
void TBaseForm::SettDBGrid(QTableView* grid) {
    if (FindGridIntf(grid) || !dynamic_cast<data::DataSetModel*>(grid->model())) return;
    new GridViewportWatch(grid);
    widgets::fitColumnsToTitles(grid);
    auto* intf = new TDBGridIntObj(grid);
    gridInterfaces_.push_back(intf);
    // The options are read, changed and written back, so those not named here keep their values.
    // With editing off, marks change through the key and click handlers below.
    GridOptions options = intf->GetOptions();
    options.editing = false;
    options.tabs = false;
    options.alwaysShowSelection = true;
    intf->SetOptions(options);
    intf->SetRCheckField(rcheckField_);
    // Setting the three attributes explicitly also stops the grid from inheriting them, for
    // example from a parent with a bold font.
    QFont font = grid->font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    grid->setFont(font);
    // A handler the grid already has is kept, here and for keys and clicks below.
    if (!intf->hasOnDrawCell()) {
        intf->SetOnDrawCell([this](QWidget* g, QPainter& painter, const QRect& rect,
                                   data::Field* field, int row) {
            return DoDrawGridCell(static_cast<QTableView*>(g), painter, rect, field, row);
        });
    }
    // Keys and clicks act on the mark column only when the grid's dataset has it at the time.
    if (!intf->hasOnKeyDown()) {
        intf->SetOnKeyDown([this](QWidget* g, QKeyEvent* event) {
            return GridKeyPress(static_cast<QTableView*>(g), event);
        });
    }
    if (!intf->hasOnCellClick()) {
        intf->SetOnCellClick([this](QWidget* g, data::Field* field) {
            GridCellClick(static_cast<QTableView*>(g), field);
        });
    }
    data::DataSet* ds = intf->GetDataSet();
    // Only queries take part in the record count, each once even when two grids show it. The
    // active dataset is set again after the addition, so the label stays with the window's current
    // dataset.
    if (dynamic_cast<QueryDataSet*>(ds) && !chkStates_->FindByDataSet(ds)) {
        chkStates_->AddDataSet(ds);
        chkStates_->SetActiveDataSet(currentDataSet_);
    }
    // A closed query is prepared now, so that a statement the server refuses is told when the
    // window opens; the window opens all the same.
    if (auto* query = dynamic_cast<QueryDataSet*>(ds)) {
        db::Session* session = query->session();
        const std::string& sql = query->query().sql();
        // Only a closed query with some text and a live connection is checked, and blocks are left
        // out. The text sent is the expanded one, with the macros filled in, so the macros must
        // have their values before the grids are set up.
        if (!query->active() && session && session->isConnected() && !core::trim(sql).empty() &&
            !isBlock(sql)) {
            try {
                session->describe(query->query().expandedSql());
            } catch (const std::exception& e) {
                ShowPrepareError(*query, e.what());
            }
        }
        // A grid of a table query shows a filter button while its query is filtered.
        if (!isBlock(sql)) gridQueries_.push_back(std::make_unique<TDBGridOfQuery>(this, intf));
    }
    SetFieldDialogFlags(ds);
}

// Composes one text from the query's name, the place, the server's error and the likely reasons.
// For query "Qry1" in window "Form1" it opens with "QRY1" in quotes, and the place reads
// "Form1.Qry1.Prepare:".
void TBaseForm::ShowPrepareError(QueryDataSet& query, const std::string& error) {
    using textbank::text;
    const std::string nl = "\r\n";
    std::string message = "\"" + core::upperCase(query.name()) + "\"" + nl + nl +
                          text(textbank::rstrFwPrepareFailed) + objectName().toStdString() + "." +
                          query.name() + ".Prepare:" + nl + nl + core::trim(error) + nl + nl +
                          text(textbank::rstrFwPossibleReasons) + nl + "1 - " +
                          text(textbank::rstrFwNoTableOrView) + text(textbank::rstrFwWrongDatabase);
    // The statement itself only for those who debug (Settings.ini [DBG_SETTINGS] CAN).
    if (settings::LocalSettings::forCurrentProgram().GetDbgCan()) {
        message += nl + text(textbank::rstrFwNoRights) + nl + text(textbank::rstrFwWrongSql) + nl +
                   text(textbank::rstrFwNoSchemaForView) + nl + text(textbank::rstrFwNoMacros) +
                   nl + nl + "---debug" + std::string(100, '-') + nl + nl +
                   text(textbank::rstrFwComponent) + "\"" + query.name() + "\"" + nl + nl +
                   "SQL:" + nl + nl + query.query().sql() + nl;
        // The statement above is printed with its macros unexpanded, so their values are listed
        // here, one "name = text" per line, to show which of them spoils the SQL.
        const std::vector<std::string> macros = query.query().macroNames();
        if (!macros.empty()) {
            message += text(textbank::rstrFwMacros) + nl + nl;
            for (const std::string& macro : macros)
                message += macro + " = " + query.query().macroText(macro) + nl;
        }
    }
    ShowMsgKind(message, MessageKind::Error);
}

// Can be repeated at will, since a tagged field is skipped. A visible field labelled "Name" is
// tagged, a hidden one labelled "ID" is not, and a hidden one labelled "Код" is, because a Russian
// label marks it as meant for people.
void TBaseForm::SetFieldDialogFlags(data::DataSet* ds) {
    if (!ds) return;
    for (int i = 0; i < ds->fieldCount(); ++i) {
        data::Field& f = ds->field(i);
        const std::string& label = f.displayLabel();
        if (f.tag() != 0 || core::trim(label).empty()) continue;
        if (!f.visible() && !textbank::RusCharExists(label)) continue;
        const bool findOnly = f.isCalculated() || core::sameText(f.name(), rcheckField_);
        f.setTag(
            MakeDialogFieldTag(findOnly ? kDialogFind : kDialogFilter | kDialogSort | kDialogFind));
    }
}

// False lets the grid handle the key as usual. True is returned once the dataset has the mark
// field, even when it is empty or the marking fails, so the space never gets a second meaning
// there. The mark column need not be visible.
bool TBaseForm::GridKeyPress(QTableView* grid, QKeyEvent* event) {
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) return false;
    IDBGrid* intf = FindGridIntf(grid);
    data::DataSet* ds = intf ? intf->GetDataSet() : nullptr;
    if (!ds || !ds->active() || !ds->findField(rcheckField_)) return false;
    runAction("TBaseForm.GridKeyPress", [this, ds] { SetRCheck(ds); });
    return true;
}

// The dataset is taken from the clicked field. A click in another column, or where there is no
// field, does nothing here.
void TBaseForm::GridCellClick(QTableView*, data::Field* field) {
    if (!field || !core::sameText(field->name(), rcheckField_)) return;
    data::DataSet& ds = field->dataSet();
    if (!ds.active() || ds.isEmpty()) return;
    runAction("TBaseForm.GridCellClick", [this, &ds] { SetRCheck(&ds); });
}

// False leaves the cell to the normal drawing; true means the cell is finished.
bool TBaseForm::DoDrawGridCell(QTableView* grid, QPainter& painter, const QRect& rect,
                               data::Field* field, int row) {
    if (!field || !core::sameText(field->name(), rcheckField_)) return false;
    data::DataSet& ds = field->dataSet();
    painter.fillRect(rect, QColor(QRgb(textbank::clMainBackground)));
    QStyleOptionButton box;
    // Centres a box of 13 by 13 pixels: in a cell at left 100 with width 33 it starts at 100 + (33
    // - 13) / 2 = 110.
    box.rect = QRect(rect.left() + (rect.width() - 13) / 2, rect.top() + (rect.height() - 13) / 2,
                     13, 13);
    const bool empty = !ds.active() || ds.isEmpty();
    box.state = empty ? QStyle::State_None : QStyle::State_Enabled;
    // The value is read by row number, so painting does not move the dataset's cursor. Without
    // records the box is drawn disabled and neither on nor off.
    if (!empty)
        box.state |= data::isMarkValue(ds.valueAt(row, field->index()), field->type())
                         ? QStyle::State_On
                         : QStyle::State_Off;
    grid->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, grid);
    return true;
}

// Shared by the record moves and by Refresh. Without a focused grid the user gets the message of
// GetActiveGrid; a closed dataset is skipped, so Refresh from the menu does not open one.
void TBaseForm::navigate(const std::function<void(data::DataSet&)>& step) {
    QTableView* grid = GetActiveGrid();
    IDBGrid* intf = grid ? FindGridIntf(grid) : nullptr;
    data::DataSet* ds = intf ? intf->GetDataSet() : nullptr;
    if (ds && ds->active()) step(*ds);
}

// Appends both the catalogue's caption and the Russian one, so the "all" button is recognised in
// either case. An override adds further captions by calling this first.
void TBaseForm::GetFilterAllCaptions(QGroupBox*, QStringList& captions) {
    captions << qs(textbank::rstrAll) << QStringLiteral("Все");
}

void TBaseForm::FilterRadioButtonClick(QObject* sender) {
    auto* group = qobject_cast<QGroupBox*>(sender);
    if (!group)
        throw core::InternalError("TBaseForm.FilterRadioButtonClick", "Sender <> TRadioGroup!!!");
    QStringList all;
    GetFilterAllCaptions(group, all);
    // The normal colour comes from the group, since a button may still carry the highlight of an
    // earlier click. Every button is recoloured, which is what clears the one just left.
    const QColor normal = group->palette().color(QPalette::WindowText);
    for (QRadioButton* button : group->findChildren<QRadioButton*>()) {
        // The shortcut mark is stripped from a copy before comparing: "&Все" becomes "Все" and
        // counts as an "all" caption.
        const bool hot = button->isChecked() && !all.contains(QString(button->text()).remove('&'));
        QPalette palette = button->palette();
        palette.setColor(QPalette::WindowText, hot ? QColor(QRgb(textbank::clHotCaption)) : normal);
        button->setPalette(palette);
    }
}

// Sort and Filter stay visible without rows, so a filter that leaves nothing can still be changed
// from the menu.
void TBaseForm::UpdateGridActions(data::DataSet* ds) {
    const bool rows = ds && ds->active() && !ds->isEmpty();
    pFind_->setVisible(rows);
    pReport_->setVisible(rows);
}

// Refreshes and returns to the same row by the value of the first field, so that field should
// identify a row. With no rows or a null there, the cursor stays where the refresh puts it.
void TBaseForm::RefreshDataSet(data::DataSet* ds) {
    if (!ds) return;
    std::optional<core::Variant> key;
    if (ds->active() && ds->fieldCount() > 0 && !ds->isEmpty() && !ds->field(0).isNull())
        key = ds->field(0).value();
    // Value and name are copied before the refresh, because the field objects may be replaced when
    // the dataset opens again. The scope on the next line lasts until the return and so covers the
    // search for the row too.
    const std::string keyField = ds->fieldCount() > 0 ? ds->field(0).name() : std::string();
    data::ControlsDisabled quiet(*ds);
    ds->refresh();
    if (key) ds->locate(keyField, {*key}, {.partialKey = true});
}

void TBaseForm::RefreshAndLast(data::DataSet* ds) {
    if (!ds) return;
    data::ControlsDisabled quiet(*ds);
    ds->refresh();
    ds->last();
}

// The find, sort, filter and report dialogs belong to the common dialog library. A server
// dataset gets its fields anew each time it opens, after the setup pass, so the dialog flags
// are set again before each dialog.
void TBaseForm::FindInGrid() {
    QTableView* grid = GetActiveGrid();
    IDBGrid* intf = grid ? FindGridIntf(grid) : nullptr;
    data::DataSet* ds = intf ? intf->GetDataSet() : nullptr;
    if (!ds || !ds->active() || ds->isEmpty()) return;
    SetFieldDialogFlags(ds);
    data::Field* start = nullptr;
    // With no current cell the search starts at field 0; the same holds when the column has no
    // field.
    if (grid->currentIndex().isValid()) start = intf->GetColumnField(grid->currentIndex().column());
    int fieldIndex = start ? start->index() : 0;
    _FindByDBGridExB(ds, grid->toolTip().toStdString(), fieldIndex);
    // The index is handed to the dialog and used again afterwards, so it is checked against the
    // fields present now before one is read.
    if (fieldIndex < 0 || fieldIndex >= ds->fieldCount()) return;
    // Dropping the old entry first keeps one per dataset. The name is stored, not the field, as
    // field objects do not outlive a reopening.
    std::erase_if(foundFields_, [ds](const auto& kept) { return kept.first == ds; });
    foundFields_.emplace_back(ds, ds->field(fieldIndex).name());
}

// Null when no search was remembered for the dataset, or when the remembered name is no longer
// among its fields.
data::Field* TBaseForm::FoundField(const data::DataSet* dataSet) const {
    for (const auto& [ds, name] : foundFields_)
        if (ds == dataSet) return dataSet->findField(name);
    return nullptr;
}

void TBaseForm::SortByGrid() {
    QTableView* grid = GetActiveGrid();
    IDBGrid* intf = grid ? FindGridIntf(grid) : nullptr;
    if (!intf) return;
    data::DataSet* ds = intf->GetDataSet();
    // A grid without any dataset ends here too, with the same message. Neither rows nor an open
    // query are required for sorting.
    if (!dynamic_cast<QueryDataSet*>(ds))
        return ShowMsgKind(textbank::text(textbank::rstr_msg_ImpossibleDatasForSorting),
                           MessageKind::Confirmation);
    SetFieldDialogFlags(ds);
    _SortDBGridB(ds, grid->toolTip().toStdString());
}

void TBaseForm::ReportByGrid() {
    QTableView* grid = GetActiveGrid();
    IDBGrid* intf = grid ? FindGridIntf(grid) : nullptr;
    data::DataSet* ds = intf ? intf->GetDataSet() : nullptr;
    if (!ds || !ds->active() || ds->isEmpty()) return;
    RunGridReport(intf, FindDetailGridIntf(ds));
}

// Titles come from the grids' tool tips, where AddGrid put them; a missing detail grid gives an
// empty title. The report's last text is the title of the top-level window, which for an embedded
// window is the one around it.
void TBaseForm::RunGridReport(IDBGrid* master, IDBGrid* detail) {
    if (!master) throw core::InternalError("TBaseForm.RunGridReport", "master grid = nil");
    data::DataSet* ds = master->GetDataSet();
    if (ds && (!ds->active() || ds->isEmpty())) return;
    auto hint = [](IDBGrid* intf) {
        return intf && intf->GetGrid() ? intf->GetGrid()->toolTip().toStdString() : std::string();
    };
    GridReport(ds, detail ? detail->GetDataSet() : nullptr, hint(master), hint(detail),
               window()->windowTitle().toStdString());
}

void TBaseForm::FilterByGrid() {
    QTableView* grid = GetActiveGrid();
    IDBGrid* intf = grid ? FindGridIntf(grid) : nullptr;
    if (!intf) return;
    data::DataSet* ds = intf->GetDataSet();
    SetFieldDialogFlags(ds);
    const bool main = ds && ds == mainQuery_;
    // 2 means the start choice is not offered, 1 that it is offered and on, 0 that it is offered
    // and off. A detail query always gets 2; the main query with showFilterAtStart_ set and
    // noStartChoice_ clear gets 1.
    int mode = !main || noStartChoice_ ? 2 : showFilterAtStart_ ? 1 : 0;
    _FilterByDBGridD(mode, intf, grid->toolTip().toStdString());
    // The mode is read back after the dialog, and only for the main query: 1 sets the flag, every
    // other value clears it.
    if (main) showFilterAtStart_ = mode == 1;
}

}  // namespace framework
