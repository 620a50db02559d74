/*
 * Wraps items into rows, with one routine, arrange(), for both measuring and placing so that the
 * two agree. heightForWidth() runs it without placing; setGeometry() runs it with placing and
 * keeps the height in rowsHeight_. minimumSize() takes that height into account, and a changed
 * height invalidates the layout. The item list owns its items until takeAt() hands one out.
 */
#include "widgets/FlowLayout.h"

#include <QSpacerItem>
#include <QWidget>

#include <algorithm>

namespace widgets {
namespace {

bool isStretch(QLayoutItem* item) {
    return item->spacerItem() && item->spacerItem()->expandingDirections() & Qt::Horizontal;
}

}  // namespace

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

void FlowLayout::insertWidget(int index, QWidget* widget) {
    addChildWidget(widget);
    // A negative index goes to the front and one past the end to the back. addChildWidget() only
    // gives the widget its parent; the new item is what puts it in the rows.
    items_.insert(std::clamp(index, 0, int(items_.size())), new QWidgetItem(widget));
    invalidate();
}

void FlowLayout::addStretch() {
    addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    size += QSize(m.left() + m.right(), m.top() + m.bottom());
    // Before the first setGeometry() the height is -1 and the tallest item alone decides.
    if (rowsHeight_ >= 0) size.setHeight(std::max(size.height(), rowsHeight_));
    return size;
}

QSize FlowLayout::sizeHint() const {
    // One row of every item: the width it takes when there is room.
    int width = 0, height = 0, shown = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty() || isStretch(item)) continue;
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
        ++shown;
    }
    const QMargins m = contentsMargins();
    // Gaps stand between items only: three items 50 wide with spacing 6 take 150 + 12 = 162, plus
    // margins.
    return QSize(width + std::max(0, shown - 1) * std::max(0, spacing()) + m.left() + m.right(),
                 height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const int height = arrange(rect, true);
    // Rows added or taken away: the layouts around ask again for the new minimum.
    if (height != rowsHeight_) {
        // Stored before invalidate(), so that minimumSize() answers with the new height. A pass
        // that gives the same height does not get here, which keeps the layouts from asking each
        // other without end.
        rowsHeight_ = height;
        invalidate();
    }
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = std::max(0, spacing());
    // The items row by row; a stretch ends nothing but pushes the rest of its row right.
    struct Row {
        QList<QLayoutItem*> items;
        int width = 0, height = 0;
        int stretchAt = -1;  // the index in `items` the stretch stands before
    };
    QList<Row> rows(1);
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        Row& row = rows.back();
        if (isStretch(item)) {
            row.stretchAt = int(row.items.size());
            continue;
        }
        const QSize size = item->sizeHint();
        // In an area 100 wide with gap 6, items 40 wide bring the row to 40, then 86; a third
        // would make 132 and starts a new row.
        const int needed = row.items.isEmpty() ? size.width() : row.width + gap + size.width();
        // The first item of a row is never wrapped: one wider than the area keeps that row and is
        // cut to the area's width when placed.
        if (!row.items.isEmpty() && needed > area.width()) {
            rows.append(Row{});
            rows.back().items.append(item);
            rows.back().width = size.width();
            rows.back().height = size.height();
            continue;
        }
        row.items.append(item);
        row.width = needed;
        row.height = std::max(row.height, size.height());
    }
    int y = area.y();
    for (const Row& row : rows) {
        if (row.items.isEmpty()) continue;
        if (place) {
            int x = area.x();
            for (int i = 0; i < row.items.size(); ++i) {
                if (i == row.stretchAt) x = std::max(x, area.right() + 1 - (row.width - (x - area.x())));
                QLayoutItem* item = row.items.at(i);
                const QSize size = item->sizeHint();
                item->setGeometry(QRect(QPoint(x, y), QSize(std::min(size.width(), area.width()),
                                                            size.height())));
                x += size.width() + gap;
            }
        }
        y += row.height + gap;
    }
    // Each row added a gap below itself, so the last one is taken off: two rows 20 high with gap 6
    // give 52 - 6 = 46, plus margins.
    return y - gap - area.y() + contentsMargins().top() + contentsMargins().bottom();
}

}  // namespace widgets
