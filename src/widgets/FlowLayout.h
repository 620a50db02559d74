#pragma once

#include "widgets/widgets_export.h"

#include <QLayout>
#include <QList>

namespace widgets {

// Lays its items out in a row, left to right, and starts a new row below when the next item
// would pass the right edge: a row of buttons and filter boxes that a narrow window wraps
// instead of pushing its last boxes out of sight. A stretch item (addStretch) pushes the items
// after it to the right edge of their row.
//
//   auto* row = new widgets::FlowLayout;
//   row->addWidget(button);
//   row->addStretch();
//   row->addWidget(filterBox);
class WIDGETS_EXPORT FlowLayout : public QLayout {
public:
    FlowLayout() = default;
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    void insertWidget(int index, QWidget* widget);
    void addStretch();
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    // The height the rows take at `width`.
    int heightForWidth(int width) const override;
    // The widest item, and the height of the rows at the width the layout was last given: a
    // height for width told as a minimum, so that a scrolling area around it keeps the
    // minimum heights of its other contents rather than their wishes.
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (only measures when `place` is false); the height used.
    int arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> items_;
    int rowsHeight_ = -1;  // at the last width given; -1 before the first
};

}  // namespace widgets
