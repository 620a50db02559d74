/*
 * Turns a window's maximising into a placement of its normal form. The event filter sees the
 * window become maximised and queues placeOrRestore(), which takes that state off again and
 * switches between the computed place and the geometry kept from before. The registered main
 * window is looked up anew for each calculation.
 */
#include "widgets/MaximisedBelowMain.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace widgets {

namespace {

// The QPointer goes null when the window is destroyed, so a later lookup finds no main window
// instead of a dangling pointer.
QPointer<QWidget>& mainWindowSlot() {
    static QPointer<QWidget> window;
    return window;
}

}  // namespace

void setApplicationMainWindow(QWidget* window) {
    mainWindowSlot() = window;
}

QWidget* applicationMainWindow() {
    return mainWindowSlot().data();
}

MaximisedBelowMain::MaximisedBelowMain(QWidget* window, int bottomMargin,
                                       std::optional<Fallback> fallback)
    : QObject(window), window_(window), bottomMargin_(bottomMargin), fallback_(fallback) {
    window->installEventFilter(this);
}

QRect MaximisedBelowMain::maximisedGeometry() const {
    QWidget* main = applicationMainWindow();
    if (main == window_) main = nullptr;
    const QScreen* screen = main ? main->screen() : window_->screen();
    if (!screen) return {};
    const QRect area = screen->availableGeometry();
    if (!main) {
        if (!fallback_) return {};
        return QRect(area.left(), fallback_->top, area.width(), fallback_->height);
    }
    const int top = main->frameGeometry().bottom() + 1;
    // With the main frame ending at 99, a work area ending at 1039 and a margin of 5, the top is
    // 100 and the height 1040 - 100 - 5 = 935.
    return QRect(area.left(), top, area.width(),
                 std::max(0, area.bottom() + 1 - top - bottomMargin_));
}

bool MaximisedBelowMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::WindowStateChange &&
        window_->isMaximized() && !maximisedGeometry().isEmpty())
        // The state change is finished first; then the window becomes a normal one at the
        // place a maximised one has here.
        QTimer::singleShot(0, this, [this] { placeOrRestore(); });
    return QObject::eventFilter(watched, event);
}

void MaximisedBelowMain::placeOrRestore() {
    // The state may have changed again before the timer fired.
    if (!window_->isMaximized()) return;
    const QRect target = maximisedGeometry();
    window_->setWindowState(window_->windowState() & ~Qt::WindowMaximized);
    if (placed_) {
        window_->setGeometry(normalGeometry_);
        placed_ = false;
        return;
    }
    normalGeometry_ = window_->normalGeometry();
    // The target is the window with its frame, as a maximised window's is.
    const QSize frame = window_->frameGeometry().size() - window_->geometry().size();
    // resize() takes the size without the frame while move() places the frame's corner, so only
    // the size is corrected.
    window_->resize(target.size() - frame);
    window_->move(target.topLeft());
    placed_ = true;
}

}  // namespace widgets
