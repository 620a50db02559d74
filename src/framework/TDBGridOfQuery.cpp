/*
 * Keeps a small button in the corner of a grid in step with the filter of the grid's query. Two
 * sources drive it: the grid reports a change of dataset, which hook follows by moving the
 * observer, and the dataset reports opening, closing and destruction. Both end in showing or
 * hiding the button. The grid's change handler is a single slot, so the constructor wraps the
 * earlier handler and the destructor puts it back.
 */
#include "framework/TDBGridOfQuery.h"

#include "framework/QueryDataSet.h"
#include "framework/TBaseForm.h"
#include "framework/TDBGridIntObj.h"

#include "core/Error.h"
#include "db/Query.h"

#include <QAction>
#include <QEvent>
#include <QTableView>
#include <QToolButton>

namespace framework {
namespace {

constexpr int kButtonSize = 24;
// The condition the filter window writes when nothing is chosen.
constexpr const char* kEmptyFilter = "((1=1)aNd(1=1))";

// The button's place: the bottom-right corner inside the grid's frame.
QRect cornerOf(const QWidget* grid) {
    // QRect::right() is the last pixel inside, hence the + 1. With contents 200 wide from 0,
    // right() is 199 and the button starts at 176, covering 176 to 199.
    const QRect inside = grid->contentsRect();
    return {inside.right() + 1 - kButtonSize, inside.bottom() + 1 - kButtonSize, kButtonSize,
            kButtonSize};
}

}  // namespace

TDBGridOfQuery::TDBGridOfQuery(TBaseForm* window, TDBGridIntObj* grid)
    : window_(window), grid_(grid) {
    if (!window) throw core::InternalError("constructor TDBGridOfQuery.Create", "AOwner = nil");
    if (!grid) throw core::InternalError("constructor TDBGridOfQuery.Create", "Grig = nil");
    button_ = new QToolButton;
    button_->setObjectName(grid->GetGrid()->objectName() + "_SQLFilterButton");
    button_->setFixedSize(kButtonSize, kButtonSize);
    button_->setAutoRaise(true);
    button_->hide();
    QObject::connect(button_, &QToolButton::clicked, this, [this] { ButtonClick(); });
    grid->GetGrid()->installEventFilter(this);
    // Copied before the next statement overwrites the slot; the new handler calls it first.
    previousChange_ = grid->onDataSetChange();
    grid->SetOnDataSetChange([this](IDBGrid& g, data::DataSet* ds) {
        if (previousChange_) previousChange_(g, ds);
        hook(ds);
    });
    hook(grid->GetDataSet());
}

TDBGridOfQuery::~TDBGridOfQuery() {
    // Comes first, so that the grid no longer holds a lambda with this object's pointer. It
    // expects no other handler to have been set on top meanwhile.
    grid_->SetOnDataSetChange(previousChange_);
    hook(nullptr);
    delete button_.data();
}

QToolButton* TDBGridOfQuery::button() const {
    return button_;
}

void TDBGridOfQuery::hook(data::DataSet* dataSet) {
    // Leaves the old dataset before joining the new one; null on either side just skips that half.
    if (dataSet_) dataSet_->removeObserver(this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->addObserver(this);
    UpdateButton();
}

void TDBGridOfQuery::dataSetEvent(data::DataSet& dataSet, data::DataEvent event) {
    switch (event) {
        case data::DataEvent::Opened:
            UpdateButton();
            break;
        case data::DataEvent::Closed:
            HideButton();
            break;
        case data::DataEvent::Destroyed:
            dataSet.removeObserver(this);
            // With the pointer null, a later hook does not call removeObserver on a destroyed
            // dataset.
            dataSet_ = nullptr;
            HideButton();
            break;
        default:
            break;
    }
}

bool TDBGridOfQuery::HasSQLFilter() const {
    const auto* query = dynamic_cast<const QueryDataSet*>(dataSet_);
    if (!query) return false;
    const std::string& filter = query->query().filterSQL();
    return !filter.empty() && filter != kEmptyFilter;
}

void TDBGridOfQuery::UpdateButton() {
    if (dataSet_ && dataSet_->active() && HasSQLFilter())
        ShowButton();
    else
        HideButton();
}

void TDBGridOfQuery::ShowButton() {
    QTableView* grid = grid_->GetGrid();
    QString hint = " \"" + grid->toolTip() + "\"";
    button_->setIcon({});
    button_->setText({});
    if (QAction* filter = window_->pFilter()) {
        hint += " " + filter->toolTip();
        if (!filter->icon().isNull())
            button_->setIcon(filter->icon());
        else
            button_->setText("F");
    }
    button_->setToolTip(hint);
    button_->setParent(grid);
    button_->setGeometry(cornerOf(grid));
    button_->show();
    button_->raise();
}

void TDBGridOfQuery::HideButton() {
    if (!button_) return;
    button_->hide();
    button_->setIcon({});
    // Without a parent the button is not deleted along with the grid and can be shown again later.
    button_->setParent(nullptr);
}

void TDBGridOfQuery::ButtonClick() {
    QTableView* grid = grid_->GetGrid();
    if (grid->isEnabled() && grid->focusPolicy() != Qt::NoFocus) grid->setFocus();
    if (QAction* filter = window_->pFilter()) filter->trigger();
}

bool TDBGridOfQuery::eventFilter(QObject* watched, QEvent* event) {
    // Anchored to the grid's bottom-right corner.
    if (event->type() == QEvent::Resize && button_ && button_->parent() == watched)
        button_->setGeometry(cornerOf(grid_->GetGrid()));
    return QObject::eventFilter(watched, event);
}

}  // namespace framework
