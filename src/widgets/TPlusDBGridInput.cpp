// The marking grid's titles as buttons, its corner button and column chooser, the rows selected
// with Ctrl and Shift, the fixed columns and the hints of text that does not fit.
#include "widgets/TPlusDBGrid.h"

#include "widgets/TVirtualKeys.h"

#include "widgets/TQSearch.h"
#include "widgets/TfmColumnView.h"

#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "data/DataSetModel.h"
#include "data/Field.h"

#include "textbank/ComLanguages.h"
#include "textbank/GridResources.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolTip>

#include <algorithm>

namespace widgets {
namespace {

// Modifiers outside kShiftKeys are masked from both sides, so one of those held down neither sets
// off a shortcut nor blocks it.
bool matchesKey(const TShortCut& shortCut, int key, Qt::KeyboardModifiers shift) {
    return key == int(shortCut.key()) &&
           (shift & kShiftKeys) == (shortCut.keyboardModifiers() & kShiftKeys);
}

// A caption without surrounding blanks and control characters.
QString cleanCaption(const QString& caption) {
    return QString::fromStdString(core::trim(caption.toStdString()));
}

}  // namespace

// The title row: a press on a title tracks the pointer (drawn pressed while over the same
// title) and a release over it is the title click; presses near a border resize as usual.
class PlusGridTitles : public QHeaderView {
public:
    explicit PlusGridTitles(TPlusDBGridCustom* grid)
        : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
        // A bare QHeaderView is not clickable by default, unlike the header a QTableView makes for
        // itself.
        setSectionsClickable(true);
    }

protected:
    // The base fills the option first and this override has the last word: both pressed flags are
    // set or cleared from the grid's own tracking, whatever the base put there. The text is
    // replaced too, since titleCaption adds the blanks that make room for a picture.
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (logicalIndex == grid_->pressedTitle_ && grid_->titleDown_)
            option->state |= QStyle::State_Sunken | QStyle::State_On;
        else
            option->state &= ~(QStyle::State_Sunken | QStyle::State_On);
        if (grid_->isFixedColumn(logicalIndex)) option->state |= QStyle::State_Raised;
        option->text = grid_->titleCaption(logicalIndex);
    }
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        // The base may leave clip, pen or font changed, so its changes are undone before the
        // picture goes on top. The picture must come second, or the title's background would cover
        // it. It is centred in height: 16 pixels high in a 24 pixel title, it starts 4 below the
        // top.
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        const auto own = grid_->columns_.find(logicalIndex);
        if (own == grid_->columns_.end() || own->second.Image().isNull()) return;
        const QPixmap& image = own->second.Image();
        painter->drawPixmap(rect.left() + 1, rect.top() + (rect.height() - image.height()) / 2,
                            image);
    }
    // Whether the point lies on a column border; `column` then gets the column left of it.
    bool onBorder(QPoint pos, int* column = nullptr) const {
        // Positions are in viewport pixels. For a section from 100 to 150, x of 146 and more is
        // its right border, and 100 to 103 is the border of its left neighbour. The right side is
        // tested first, so a section 4 pixels wide or less is border all over. The first shown
        // section has no neighbour, hence the test of visualIndex. `column` is written only when
        // the result is true.
        const int section = logicalIndexAt(pos);
        if (section < 0) return false;
        const int left = sectionViewportPosition(section);
        const int right = left + sectionSize(section);
        if (right - pos.x() <= 4) {
            if (column) *column = section;
            return true;
        }
        if (pos.x() - left < 4 && visualIndex(section) > 0) {
            if (column) *column = logicalIndexAt(left - 1);
            return true;
        }
        return false;
    }
    // A press starts two things at once, a possible drag and a possible click; the release decides
    // between them. The base does not see such a press, so it begins no resize or section
    // selection of its own. Presses on a border or beside the titles go to the base.
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint pos = event->position().toPoint();
        const int section = logicalIndexAt(pos);
        // A right press on a title acts as a left one, so a right drag moves a column too.
        const bool titleButton =
            event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
        if (!titleButton || section < 0 || onBorder(pos)) {
            QHeaderView::mousePressEvent(event);
            return;
        }
        grid_->dragPrepare(section);
        grid_->titlePressed(section);
    }
    // The base gets the move only when neither a click nor a drag is under way, which keeps border
    // resizing and its cursor working. A drag can run without a pressed title, because
    // titlePressed declines when title buttons are off or the column is refused.
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint pos = event->position().toPoint();
        grid_->dragMoved(pos);
        if (grid_->pressedTitle_ < 0) {
            if (grid_->dragColumn_ < 0) QHeaderView::mouseMoveEvent(event);
            return;
        }
        grid_->titleTracked(viewport()->rect().contains(pos) &&
                            logicalIndexAt(pos) == grid_->pressedTitle_);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const QPoint pos = event->position().toPoint();
        // Read before dragReleased, which sets dragColumn_ back to -1; afterwards one could no
        // longer tell that the press had been held back from the base.
        const bool dragging = grid_->dragColumn_ >= 0;
        // A title moved elsewhere is no title click.
        const bool moved = dragging && grid_->dragReleased(pos);
        if (grid_->pressedTitle_ < 0) {
            if (!dragging) QHeaderView::mouseReleaseEvent(event);
            return;
        }
        // This last tracking settles titleDown_, which titleReleased reads to decide on the click,
        // so the order of the two calls matters. After a move it is forced to false, since the
        // titles now lie elsewhere under the pointer.
        grid_->titleTracked(!moved && viewport()->rect().contains(pos) &&
                            logicalIndexAt(pos) == grid_->pressedTitle_);
        grid_->titleReleased();
    }
    // Without Ctrl the fit can only widen the column; with Ctrl it may also shrink it. The column
    // fitted is the one left of the border, even when the pointer is just right of it.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        int column = -1;
        if (event->button() == Qt::LeftButton && onBorder(event->position().toPoint(), &column)) {
            grid_->fitColumnWidth(column, event->modifiers() & Qt::ControlModifier);
            return;
        }
        QHeaderView::mouseDoubleClickEvent(event);
    }

private:
    // Not owned: the grid is this header's parent and deletes it.
    TPlusDBGridCustom* grid_;
};

// The new header must be in place before the filter is installed, because the filter sits on that
// header's viewport. The corner button has no public accessor in QTableView, so it is looked up as
// a button that is a direct child of the grid; buttons nested deeper are passed over. corner_
// stays as it was if there is none.
void TPlusDBGridCustom::installInput() {
    setHorizontalHeader(new PlusGridTitles(this));
    horizontalHeader()->viewport()->installEventFilter(this);
    for (auto* button : findChildren<QAbstractButton*>())
        if (button->parentWidget() == this) corner_ = button;
    if (corner_) {
        corner_->installEventFilter(this);
        corner_->setMouseTracking(true);
    }
}

// ---- title buttons -------------------------------------------------------------------------

bool TPlusDBGridCustom::pCheckTitleButton(int column) {
    // A column out of range is refused without asking the handler. `enabled` starts as true, so
    // with no handler set every existing column can be clicked.
    if (!model_ || column < 0 || column >= model_->columnCount()) return false;
    bool enabled = true;
    if (OnCheckButton) OnCheckButton(this, column, model_->fieldOfColumn(column), enabled);
    return enabled;
}

// pressedTitle_ and titleDown_ are set together: the first names the title that holds the press
// until release, the second tells whether the pointer is over it now. A refused title beeps and
// leaves both alone, but a drag prepared for it goes on.
void TPlusDBGridCustom::titlePressed(int column) {
    if (!titleGrid_.TitleButtons || !isActive()) return;
    if (!pCheckTitleButton(column)) {
        core::beep();
        return;
    }
    pressedTitle_ = column;
    titleDown_ = true;
    horizontalHeader()->viewport()->update();
}

void TPlusDBGridCustom::titleTracked(bool down) {
    // Moves come in quick succession, so the titles are repainted only when the pressed look
    // really changes.
    if (pressedTitle_ < 0 || down == titleDown_) return;
    titleDown_ = down;
    horizontalHeader()->viewport()->update();
}

void TPlusDBGridCustom::titleReleased() {
    // The state is copied and reset before the click is reported, so whatever DoTitleClick sets
    // off finds no title still pressed. titleDown_ is false if the pointer was let go elsewhere,
    // and then there is no click.
    const int column = pressedTitle_;
    const bool click = titleDown_;
    pressedTitle_ = -1;
    titleDown_ = false;
    horizontalHeader()->viewport()->update();
    if (click) DoTitleClick(column);
}

// ---- the corner button and the column chooser ----------------------------------------------

bool TPlusDBGridCustom::inputEvent(QObject* watched, QEvent* event) {
    // A result of true means the event was dealt with here. Of the titles' events only the tool
    // tip is handled; the corner button's painting and mouse events are taken over entirely.
    QWidget* titles = horizontalHeader()->viewport();
    if (event->type() == QEvent::ToolTip && ShowTruncText &&
        (watched == titles || watched == corner_)) {
        auto* help = static_cast<QHelpEvent*>(event);
        QWidget* area = static_cast<QWidget*>(watched);
        QRect place;
        // `place` comes back in the coordinates of `area`. Passing it to showText makes the tip
        // vanish once the pointer leaves that rectangle, so the next title can bring up its own.
        const QString hint = truncTextHint(area, help->pos(), &place);
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(area->mapToGlobal(place.topLeft()), hint, area, place);
        return true;
    }
    if (watched != corner_) return false;
    auto* corner = static_cast<QWidget*>(watched);
    switch (event->type()) {
        // The whole button is painted here. Without GridEditorBtn it ends as a plain face, with
        // neither icon nor pressed edge.
        case QEvent::Paint: {
            QPainter p(corner);
            const QRect r = corner->rect();
            p.fillRect(r, palette().color(QPalette::Button));
            if (!titleGrid_.GridEditorBtn) return true;
            // An invalid colour stands for the palette's button colour. The handler runs after
            // that choice, so it receives the colour about to be used and can replace it.
            QColor face = titleGrid_.GridEditorColor.isValid() ? titleGrid_.GridEditorColor
                                                               : palette().color(QPalette::Button);
            if (titleGrid_.OnGridEditorDraw) titleGrid_.OnGridEditorDraw(this, face);
            p.fillRect(r.adjusted(1, 1, -1, -1), face);
            // The handler is asked only when icons are switched on, so it can suppress the icon
            // but not bring one up against the property.
            bool icon = titleGrid_.GridEditorIconView;
            if (icon && titleGrid_.OnGridEditorIconDraw)
                titleGrid_.OnGridEditorIconDraw(this, icon);
            if (icon && !titleGrid_.Image().isNull()) {
                // Drawn unscaled; TTitleGrid::setImage has already refused anything over 10 by 16.
                p.drawPixmap(r.topLeft(), titleGrid_.Image());
            } else if (icon) {
                // Three column bars of a table, 10 by 16 at most.
                p.setPen(palette().color(QPalette::WindowText));
                // The bars start at x = 2, 5 and 8. A button 20 high gets a height of 10, one 14
                // high gets 8, which keeps a margin above and below.
                for (int i = 0; i < 3; ++i)
                    p.drawRect(QRect(2 + 3 * i, 3, 2, std::min(10, r.height() - 6)));
            }
            // Dark edges at the top and left with light ones at the bottom and right make the
            // button look sunken while it is held with the pointer inside.
            if (editorState_ == TGridEditorState::gesVisible) {
                p.setPen(palette().color(QPalette::Dark));
                p.drawLine(r.topLeft(), r.topRight());
                p.drawLine(r.topLeft(), r.bottomLeft());
                p.setPen(palette().color(QPalette::Light));
                p.drawLine(r.bottomLeft(), r.bottomRight());
                p.drawLine(r.topRight(), r.bottomRight());
            }
            return true;
        }
        // Only the left button starts a press, but presses of the others are swallowed as well, so
        // QTableView's own select-all click on the corner does not happen.
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                editorState_ = TGridEditorState::gesVisible;
                corner->update();
            }
            return true;
        case QEvent::MouseMove:
            if (editorState_ != TGridEditorState::gesNone) {
                // gesActive means held with the pointer outside: the button is drawn raised, yet
                // coming back inside presses it again. Moves with no press begun stay at gesNone.
                const bool inside =
                    corner->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
                editorState_ = inside ? TGridEditorState::gesVisible : TGridEditorState::gesActive;
                corner->update();
            }
            return true;
        case QEvent::MouseButtonRelease: {
            const bool inside =
                corner->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
            // The state is read and then reset before GetColumn, because the chooser is modal and
            // the button would otherwise count as held while it is open.
            const bool pressed = editorState_ != TGridEditorState::gesNone;
            editorState_ = TGridEditorState::gesNone;
            corner->update();
            if (pressed && inside && titleGrid_.GridEditorBtn) {
                bool show = true;
                if (titleGrid_.OnGridEditorClick) titleGrid_.OnGridEditorClick(this, show);
                if (show) GetColumn();
            }
            return true;
        }
        // Qt sends the second press of a double click as this event. Swallowing it leaves
        // editorState_ at gesNone, so the release that follows does not count as another click.
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
    }
}

void TPlusDBGridCustom::pViewColumns(int key, Qt::KeyboardModifiers shift) {
    if (!columnActions_.ColumnRepresent || !matchesKey(columnActions_.ColRepShortCut, key, shift))
        return;
    if (!model_ || model_->columnCount() == 0) return;
    // The handler can call the chooser off by clearing `can`; with no handler it opens.
    bool can = true;
    if (columnActions_.OnViewColumns) columnActions_.OnViewColumns(this, can);
    if (can) GetColumn();
}

void TPlusDBGridCustom::ColumnView() {
    int key = Qt::Key_V;
    MarkKeyDown(key, Qt::ControlModifier | Qt::ShiftModifier);
}

// Returns true when the chooser was accepted, even if no column changed, and false on cancel or
// when there is nothing to show.
bool TPlusDBGridCustom::GetColumn() {
    if (!isActive() || !model_) return false;
    TfmColumnView chooser(this);
    // One line per column in the order they are shown.
    const int columns = model_->columnCount();
    for (int line = 0; line < columns; ++line) {
        // The line number is the visual position and is turned into the model's column. The loop
        // after the dialog repeats this mapping, so the titles must keep their order while the
        // chooser is open.
        const int c = horizontalHeader()->logicalIndex(line);
        const QString caption = model_->headerData(c, Qt::Horizontal).toString();
        // Fixed columns are listed too, so that lines and positions match, but they cannot be
        // ticked or unticked.
        const bool enabled = !isFixedColumn(c) && Column(c).CanRepresent;
        chooser.addColumn(cleanCaption(caption), !isColumnHidden(c), enabled);
    }
    if (chooser.exec() != QDialog::Accepted) return false;
    for (int line = 0; line < columns; ++line) {
        const int c = horizontalHeader()->logicalIndex(line);
        const bool show = chooser.isTicked(line);
        // Columns whose state did not change are passed over, so the handler hears only of real
        // changes and may refuse each one singly.
        if (show == !isColumnHidden(c)) continue;
        bool can = true;
        if (columnActions_.OnChangeViewStateCol) columnActions_.OnChangeViewStateCol(this, c, can);
        if (can) setColumnHidden(c, !show);
    }
    return true;
}

// ---- rows selected -------------------------------------------------------------------------

void TPlusDBGridCustom::setMultiSelect(bool on) {
    // Switching off drops the marks, so none reappear when it is switched on again.
    multiSelect_ = on;
    if (!on) UnselectAll();
}

// Rows count from 0. Marks are kept as bookmarks, not row numbers, so they belong to records. The
// lookup is linear in the number of marks, and the cheap tests come first to spare it when nothing
// is marked.
bool TPlusDBGridCustom::isRowSelected(int row) const {
    if (!multiSelect_ || selection_.empty() || !isActive() || row < 0 ||
        row >= dataSet_->recordCount())
        return false;
    const data::Bookmark b = dataSet_->bookmarkAt(row);
    return std::find(selection_.begin(), selection_.end(), b) != selection_.end();
}

// Repeating a call changes nothing: a marked row is not added twice, and unmarking an unmarked row
// is ignored. selection_ therefore holds no duplicates, which GetSelCount and deleteRows count on.
// multiSelect_ is not tested here; the callers do that.
void TPlusDBGridCustom::selectRow(int row, bool on) {
    if (!isActive() || row < 0 || row >= dataSet_->recordCount()) return;
    const data::Bookmark b = dataSet_->bookmarkAt(row);
    const auto it = std::find(selection_.begin(), selection_.end(), b);
    if (on && it == selection_.end()) selection_.push_back(b);
    if (!on && it != selection_.end()) selection_.erase(it);
    viewport()->update();
    verticalHeader()->viewport()->update();
}

bool TPlusDBGridCustom::fActiveRowSelected() const {
    // recNo counts from 1 and rows from 0. A record number of 0 gives row -1, which isRowSelected
    // answers with false.
    return isActive() && isRowSelected(dataSet_->recNo() - 1);
}

void TPlusDBGridCustom::SelectAll() {
    if (!multiSelect_ || !isActive() || dataSet_->isEmpty()) return;
    // Emptied first, so rows already marked do not get in twice and the marks end up in row order.
    selection_.clear();
    for (int row = 0; row < dataSet_->recordCount(); ++row)
        selection_.push_back(dataSet_->bookmarkAt(row));
    viewport()->update();
    verticalHeader()->viewport()->update();
}

void TPlusDBGridCustom::UnselectAll() {
    selection_.clear();
    // Ends a run of Shift and arrow keys too; the next one sets a fresh anchor.
    selecting_ = false;
    viewport()->update();
    verticalHeader()->viewport()->update();
}

void TPlusDBGridCustom::ToggleRowSelection() {
    if (!multiSelect_ || !isActive() || dataSet_->isEmpty()) return;
    const int row = dataSet_->recNo() - 1;
    selectRow(row, !isRowSelected(row));
}

// `index` counts in the order the rows were marked, not from top to bottom: after Ctrl clicks on
// row 5 and then row 2, index 0 leads to row 5.
void TPlusDBGridCustom::GotoSelection(int index) {
    if (!multiSelect_ || !isActive() || index < 0 || index >= int(selection_.size())) return;
    dataSet_->gotoBookmark(selection_[std::size_t(index)]);
}

int TPlusDBGridCustom::GetSelCount() const {
    return multiSelect_ && isActive() ? int(selection_.size()) : 0;
}

void TPlusDBGridCustom::deleteRows() {
    if (ReadOnly || dataSet_->isEmpty()) return;
    // With nothing marked the current record is deleted; with even one mark only the marked
    // records go, and the current one stays unless it is among them.
    const int selected = GetSelCount();
    if (ConfirmDelete && !core::MessageService::current()->askYesNo(
                             textbank::text(selected > 1 ? textbank::rstr_cnf_DeleteRecords
                                                         : textbank::rstr_cnf_DeleteRecord),
                             {}))
        return;
    reportExceptions([&] {
        if (selected == 0) {
            dataSet_->deleteRecord();
            return;
        }
        // A copy is needed because UnselectAll empties selection_. Unmarking comes before
        // deleting, so no bookmark of a deleted record stays behind. If a deletion throws, the
        // loop ends there: the remaining records are kept, but their marks are already gone.
        const std::vector<data::Bookmark> rows = selection_;
        UnselectAll();
        for (const data::Bookmark& row : rows) {
            // A bookmark may have lost its record since it was marked, and is then skipped.
            if (!dataSet_->bookmarkValid(row)) continue;
            dataSet_->gotoBookmark(row);
            dataSet_->deleteRecord();
        }
    });
}

// ---- the scroll lock -----------------------------------------------------------------------

void TPlusDBGridCustom::DisableScroll() {
    // Calls nest: only the step from 0 to 1 detaches the selection model, later ones just count.
    if (scrollLock_++ == 0 && model_) model_->attachSelectionModel(nullptr);
}

void TPlusDBGridCustom::EnableScroll() {
    // The tests run in this order on purpose. A call without a matching DisableScroll is ignored,
    // so the count cannot drop below 0; a nested one only counts down, 2 to 1; and the count falls
    // even when there is no model to attach.
    if (scrollLock_ == 0 || --scrollLock_ > 0 || !model_) return;
    // Attaching again takes the grid to the cursor's row.
    model_->attachSelectionModel(selectionModel());
    scrollTo(currentIndex());
    viewport()->update();
    verticalHeader()->viewport()->update();
}

// ---- fixed columns -------------------------------------------------------------------------

int TPlusDBGridCustom::fixedCols() const {
    // At least one column is always left to scroll: FixedCols of 5 with three columns gives 2. The
    // early return also keeps the upper bound of the clamp from falling below its lower one when
    // there are no columns.
    const int columns = model_ ? model_->columnCount() : 0;
    if (columns <= 1) return 0;
    return std::clamp(columnActions_.FixedCols, 0, columns - 1);
}

// Walks the shown order but returns the model's column number. If every column right of the fixed
// ones is hidden, the first position after them is returned all the same.
int TPlusDBGridCustom::fCalcLeftColumn() const {
    const int columns = model_ ? model_->columnCount() : 0;
    for (int shown = fixedCols(); shown < columns; ++shown) {
        const int c = horizontalHeader()->logicalIndex(shown);
        if (!isColumnHidden(c) && columnWidth(c) > 0) return c;
    }
    return horizontalHeader()->logicalIndex(fixedCols());
}

void TPlusDBGridCustom::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The current column stays right of the fixed ones.
    if (current.isValid() && isFixedColumn(current.column())) {
        // Coming from a column that is not fixed, the cursor keeps that column and only the row
        // changes. setCurrentIndex enters this method again with the corrected column, and that
        // inner call reaches the base, so the outer one must return without doing so.
        const int column = previous.isValid() && !isFixedColumn(previous.column())
                               ? previous.column()
                               : fCalcLeftColumn();
        setCurrentIndex(model_->index(current.row(), column));
        return;
    }
    QTableView::currentChanged(current, previous);
}

// ---- keys and clicks -----------------------------------------------------------------------

bool TPlusDBGridCustom::selectionKey(QKeyEvent* event) {
    // True means the key is used up; false lets it go on to its normal handling, even when marks
    // were cleared on the way.
    if (!browsing()) return false;
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & kShiftKeys;
    const QModelIndex at = currentIndex();
    // Fixed columns: Left stops right of them, Ctrl+Left and Home go there.
    if (fixedCols() > 0 && at.isValid()) {
        const int left = fCalcLeftColumn();
        if ((key == Qt::Key_Left && mods == Qt::ControlModifier) ||
            (key == Qt::Key_Home && mods == Qt::NoModifier)) {
            setCurrentIndex(model_->index(at.row(), left));
            return true;
        }
        // Visual positions are compared, since columns may have been moved and their model numbers
        // say nothing about left and right.
        if (key == Qt::Key_Left && mods == Qt::NoModifier &&
            horizontalHeader()->visualIndex(at.column()) <= horizontalHeader()->visualIndex(left))
            return true;
    }
    // Stands before the test of multiSelect_, so the current record can be deleted this way
    // without multiple selection as well.
    if (key == Qt::Key_Delete && mods == Qt::ControlModifier) {
        deleteRows();
        return true;
    }
    if (!multiSelect_) return false;
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    // Example: from row 3, Shift+Down marks 3 as the anchor, moves and marks 4; again, and 5 is
    // marked. Shift+Up on 5 now points towards the anchor, so 5 is unmarked and the cursor goes to
    // 4. Back on 3 the comparison gives 0, so a further Shift+Up marks 2 and the run grows
    // upwards. The test relies on compareBookmarks returning -1, 0 or 1.
    if (vertical && mods == Qt::ShiftModifier) {
        const int direction = key == Qt::Key_Down ? 1 : -1;
        const int row = dataSet_->recNo() - 1;
        bool addAfter = false;
        if (!selecting_) {
            anchor_ = dataSet_->bookmark();
            selectRow(row, true);
            selecting_ = true;
            addAfter = true;
        } else {
            // Moving back towards the anchor leaves the row unselected.
            addAfter = dataSet_->compareBookmarks(dataSet_->bookmark(), anchor_) != -direction;
            if (!addAfter) selectRow(row, false);
        }
        dataSet_->moveBy(direction);
        // recNo is read again after the move. At the first or last record the cursor may not have
        // moved, and marking the same row again does no harm.
        if (addAfter) selectRow(dataSet_->recNo() - 1, true);
        return true;
    }
    const bool clears =
        (vertical && mods == Qt::NoModifier) || key == Qt::Key_Escape || key == Qt::Key_PageUp ||
        key == Qt::Key_PageDown ||
        (mods == Qt::ControlModifier && (key == Qt::Key_End || key == Qt::Key_Home || vertical));
    // The key itself is not used up: the marks go, and the cursor still moves as usual.
    if (clears && ClearSelection) UnselectAll();
    return false;
}

void TPlusDBGridCustom::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid() || !browsing()) {
        QTableView::mousePressEvent(event);
        return;
    }
    if (isFixedColumn(index.column())) {
        // A click in a fixed column makes its row current, as the indicator does.
        const int column = std::max(currentIndex().column(), fCalcLeftColumn());
        // The base and the marking below are skipped, so a click here changes the current row and
        // leaves the marks alone.
        setCurrentIndex(model_->index(index.row(), column));
        return;
    }
    // The base goes first, so the clicked row is current before its mark changes.
    QTableView::mousePressEvent(event);
    if (!multiSelect_) return;
    if (event->modifiers() & Qt::ControlModifier) {
        selectRow(index.row(), !isRowSelected(index.row()));
    } else {
        // A plain click always drops the earlier marks; ClearSelection decides only whether the
        // clicked row is then marked.
        UnselectAll();
        if (ClearSelection) selectRow(index.row(), true);
    }
}

// ---- hints ---------------------------------------------------------------------------------

QString TPlusDBGridCustom::truncTextHint(QWidget* area, QPoint pos, QRect* place) const {
    // An empty result means no hint. `place` may be null; otherwise it gets the hinted rectangle
    // in the coordinates of `area`. A value that throws while being read yields no hint instead of
    // an error.
    if (!ShowTruncText || !isActive() || !model_) return {};
    try {
        if (area == corner_) {
            if (place) *place = corner_->rect();
            return titleGrid_.GridEditorHint + " (" +
                   QKeySequence(columnActions_.ColRepShortCut).toString(QKeySequence::NativeText) +
                   ")";
        }
        if (area == horizontalHeader()->viewport()) {
            const int column = horizontalHeader()->logicalIndexAt(pos);
            if (column < 0) return {};
            const QRect r(horizontalHeader()->sectionViewportPosition(column), 0,
                          horizontalHeader()->sectionSize(column), horizontalHeader()->height());
            if (place) *place = r;
            const auto own = columns_.find(column);
            // A column's own hint is shown whether or not the caption fits; the caption serves
            // only when it is as wide as the title or wider.
            if (own != columns_.end() && !own->second.Hint.isEmpty()) return own->second.Hint;
            const QString caption = model_->headerData(column, Qt::Horizontal).toString();
            return fontMetrics().horizontalAdvance(caption) >= r.width() ? caption : QString();
        }
        if (area == viewport()) {
            const QModelIndex index = indexAt(pos);
            if (!index.isValid() || hasGlyph(model_->fieldOfColumn(index.column()))) return {};
            const QRect r = visualRect(index);
            if (place) *place = r;
            const QString text = index.data().toString();
            // Take a cell 100 wide with 60 in view. Text of 56 plus 4 for margins reaches 60 and
            // gets a hint; text of 50 does not if left aligned. Aligned otherwise it does, as part
            // of it may lie in the hidden portion.
            const QRect shown = r.intersected(viewport()->rect());
            const bool partly = shown.width() < r.width();
            const QVariant align = index.data(Qt::TextAlignmentRole);
            const bool leftAligned =
                !align.isValid() || (Qt::Alignment(align.toInt()) & Qt::AlignLeft);
            // The cell's text with its margins against the part of the cell one sees.
            if (fontMetrics().horizontalAdvance(text) + 4 >= shown.width() ||
                (partly && !leftAligned))
                return text;
        }
    } catch (const std::exception&) {
    }
    return {};
}

bool TPlusDBGridCustom::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && ShowTruncText) {
        auto* help = static_cast<QHelpEvent*>(event);
        QRect place;
        const QString hint = truncTextHint(viewport(), help->pos(), &place);
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(viewport()->mapToGlobal(place.topLeft()), hint, viewport(), place);
        // Handled even with an empty hint, so the base does not bring up a tip of its own.
        return true;
    }
    return QTableView::viewportEvent(event);
}

}  // namespace widgets
