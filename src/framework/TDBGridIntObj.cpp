/*
 * Puts a grid interface over a QTableView: columns, options, data source, drawing, clicks, keys
 * and row marks. Calls read the view's current model; when that is not a DataSetModel, the
 * remembered source and data set stand in for it. Setting a source tells the change callback,
 * gives the view the model and then passes the model's data set to SetDataSet. Callbacks are
 * stored here and reached through a delegate, one signal connection and an event filter, each of
 * which reads the callback when it is needed, so it can be replaced at any time.
 */
#include "framework/TDBGridIntObj.h"

#include "framework/RowMarks.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

namespace framework {

namespace {

// Lets the interface's drawing callback draw a cell before the grid's usual drawing.
class DrawDelegate : public QStyledItemDelegate {
public:
    DrawDelegate(TDBGridIntObj& owner, QObject* parent)
        : QStyledItemDelegate(parent), owner_(owner) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto& draw = owner_.drawCell();
        auto* model = owner_.GetDataSource();
        if (draw && model) {
            // True means the callback has drawn the whole cell. After false the usual drawing
            // follows and paints over whatever the callback put there.
            if (draw(owner_.GetGrid(), *painter, option.rect,
                     model->fieldOfColumn(index.column()), index.row())) {
                return;
            }
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    TDBGridIntObj& owner_;
};

}  // namespace

// The grid is the parent, so this object is deleted along with it at the latest.
TDBGridIntObj::TDBGridIntObj(QTableView* grid) : QObject(grid), grid_(grid) {
    rememberedSource_ = model();
    rememberedDataSet_ = rememberedSource_ ? rememberedSource_->dataSet() : nullptr;
    // The filter sees key presses before the grid does, which lets the key callback take them away
    // from it.
    grid_->installEventFilter(this);
}

TDBGridIntObj::~TDBGridIntObj() {
    if (grid_) grid_->removeEventFilter(this);
}

data::DataSetModel* TDBGridIntObj::model() const {
    // Gives null when the view has no model or one of another type, a proxy model included, so
    // callers must test the result.
    return dynamic_cast<data::DataSetModel*>(grid_->model());
}

int TDBGridIntObj::GetColumnCount() { return grid_->model() ? grid_->model()->columnCount() : 0; }

std::string TDBGridIntObj::GetColumnTitle(int index) {
    if (!grid_->model()) return {};
    return grid_->model()->headerData(index, Qt::Horizontal).toString().toStdString();
}

int TDBGridIntObj::GetColumnWidth(int index) { return grid_->columnWidth(index); }

data::Field* TDBGridIntObj::GetColumnField(int index) {
    auto* m = model();
    return m ? m->fieldOfColumn(index) : nullptr;
}

bool TDBGridIntObj::GetColumnVisible(int index) { return !grid_->isColumnHidden(index); }

GridOptions TDBGridIntObj::GetOptions() {
    GridOptions options;
    options.editing = grid_->editTriggers() != QAbstractItemView::NoEditTriggers;
    options.tabs = grid_->tabKeyNavigation();
    // A property that was not set reads as an invalid QVariant, which toBool turns into false.
    options.alwaysShowSelection = grid_->property("alwaysShowSelection").toBool();
    return options;
}

void TDBGridIntObj::SetOptions(const GridOptions& options) {
    // Editing is kept as a yes or no. A grid that used other triggers, such as AnyKeyPressed,
    // comes out of GetOptions followed by SetOptions with just these two.
    grid_->setEditTriggers(options.editing ? QAbstractItemView::DoubleClicked |
                                                 QAbstractItemView::EditKeyPressed
                                           : QAbstractItemView::NoEditTriggers);
    grid_->setTabKeyNavigation(options.tabs);
    grid_->setProperty("alwaysShowSelection", options.alwaysShowSelection);
    if (options.alwaysShowSelection) {
        // The inactive selection is painted like the active one.
        QPalette palette = grid_->palette();
        palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                         palette.brush(QPalette::Active, QPalette::Highlight));
        palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                         palette.brush(QPalette::Active, QPalette::HighlightedText));
        grid_->setPalette(palette);
    }
}

void TDBGridIntObj::SetOnDrawCell(DrawCellFunc draw) {
    draw_ = std::move(draw);
    // The delegate is installed once and asks its owner for the callback at each paint. The view
    // does not own its delegate, so the grid is made its parent to have it deleted.
    if (!dynamic_cast<DrawDelegate*>(grid_->itemDelegate())) {
        grid_->setItemDelegate(new DrawDelegate(*this, grid_));
    }
}

void TDBGridIntObj::SetOnCellClick(CellClickProc click) {
    click_ = std::move(click);
    // Connecting again on each call would run the callback several times per click. The lambda
    // reads click_ when the click comes, so an empty callback simply switches clicks off.
    if (!clickConnection_) {
        clickConnection_ = connect(grid_, &QAbstractItemView::clicked, this,
                                   [this](const QModelIndex& index) {
                                       if (click_) click_(grid_, GetColumnField(index.column()));
                                   });
    }
}

void TDBGridIntObj::SetOnKeyDown(KeyDownProc key) { key_ = std::move(key); }

bool TDBGridIntObj::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress && key_) {
        // Returning true ends the event here and the grid does not see the key; otherwise the
        // press goes on to its usual handling.
        if (key_(grid_, static_cast<QKeyEvent*>(event))) return true;
    }
    return QObject::eventFilter(watched, event);
}

data::DataSet* TDBGridIntObj::GetDataSet() {
    auto* m = model();
    return m ? m->dataSet() : rememberedDataSet_;
}

void TDBGridIntObj::SetDataSet(data::DataSet* dataSet) {
    // Compared with the remembered set, so giving the same one again calls nothing. The callback
    // runs before the remembered value changes.
    if (dataSetChange_ && dataSet != rememberedDataSet_) dataSetChange_(*this, dataSet);
    rememberedDataSet_ = dataSet;
}

data::DataSetModel* TDBGridIntObj::GetDataSource() {
    auto* m = model();
    return m ? m : rememberedSource_;
}

void TDBGridIntObj::SetDataSource(data::DataSetModel* source) {
    // Called before setModel, so the callback can still get the old model from GetDataSource.
    if (dataSourceChange_ && source != model()) dataSourceChange_(*this, source);
    grid_->setModel(source);
    // A null source does not clear the remembered one: GetDataSource goes on returning the last
    // real source, while the remembered data set does become null.
    if (source) rememberedSource_ = source;
    SetDataSet(source ? source->dataSet() : nullptr);
}

data::Field* TDBGridIntObj::markField() {
    data::DataSet* ds = GetDataSet();
    // A missing data set, an inactive one and an unknown field all come out as null, so the
    // methods below need only one test.
    return ds && ds->active() ? ds->findField(rcheckField_) : nullptr;
}

bool TDBGridIntObj::IsRCheckFieldVisible() {
    data::Field* f = markField();
    return f && f->visible();
}

bool TDBGridIntObj::IsRowChecked() {
    data::Field* f = markField();
    // An empty data set has no current row to read a mark from, so the answer is false.
    return f && !f->dataSet().isEmpty() && framework::GetCheckFldValue(f);
}

void TDBGridIntObj::SetRowChecked(bool checked) {
    data::Field* f = markField();
    if (!f || f->dataSet().isEmpty()) return;
    framework::SetCheckFldValue(f, checked);
}

// Mass marking always names the system's mark field, whatever the grid's own setting.
void TDBGridIntObj::SelectAll() {
    if (auto* ds = GetDataSet()) markRows(*ds, MarkMode::All, kRCheckField);
}

void TDBGridIntObj::RemoveSelection() {
    if (auto* ds = GetDataSet()) markRows(*ds, MarkMode::None, kRCheckField);
}

void TDBGridIntObj::InvertSelection() {
    if (auto* ds = GetDataSet()) markRows(*ds, MarkMode::Invert, kRCheckField);
}

// With no columns the index is -1, which FitColumn refuses.
void TDBGridIntObj::FitLastColumn(int minWidth) { FitColumn(GetColumnCount() - 1, minWidth); }

void TDBGridIntObj::FitColumn(int index, int minWidth) {
    int columns = GetColumnCount();
    if (index < 0 || columns < index + 1) return;
    int others = 0;
    for (int i = 0; i < columns; ++i) {
        if (i != index && !grid_->isColumnHidden(i)) others += grid_->columnWidth(i);
    }
    if (grid_->verticalHeader()->isVisible()) others += grid_->verticalHeader()->width();
    // One pixel per column line and one more.
    int available = grid_->viewport()->width() - (others + columns + 1);
    // With the row header hidden, a viewport of 500, three columns and the other two taking 120
    // and 130, available is 500 - (250 + 3 + 1) = 246. A minWidth of 100 sets the column to 246; a
    // minWidth of 300 leaves it as it was. Widths below 20 are refused whatever minWidth says,
    // which also covers a negative remainder.
    if (available >= minWidth && available >= 20) grid_->setColumnWidth(index, available);
}

}  // namespace framework
