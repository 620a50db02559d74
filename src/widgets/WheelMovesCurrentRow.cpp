#include "widgets/WheelMovesCurrentRow.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>

namespace widgets {

WheelMovesCurrentRow::WheelMovesCurrentRow(QAbstractItemView* view) : QObject(view), view_(view) {
    view_->viewport()->installEventFilter(this);
}

bool WheelMovesCurrentRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_->viewport() || event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (delta != 0) {
        // The view's own arrow keys move the current row as a list or a tree of any kind
        // does, selection and scrolling included.
        QKeyEvent key(QEvent::KeyPress, delta < 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        QCoreApplication::sendEvent(view_, &key);
    }
    return true;
}

}  // namespace widgets
