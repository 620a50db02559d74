#pragma once

#include "widgets/widgets_export.h"

#include <QObject>

class QAbstractItemView;

namespace widgets {

// Makes the mouse wheel over a list move its current row, one row per turn (towards the user:
// the next row; away: the previous one), instead of scrolling the view; the view then follows
// the current row. Owned by the view it watches:
//
//   new widgets::WheelMovesCurrentRow(grid);
class WIDGETS_EXPORT WheelMovesCurrentRow : public QObject {
public:
    explicit WheelMovesCurrentRow(QAbstractItemView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* view_;
};

}  // namespace widgets
