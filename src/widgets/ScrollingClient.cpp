#include "widgets/ScrollingClient.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace widgets {
namespace {

// The content of the area. A word-wrapped label anywhere in it gives its layout a height for
// width, which the scroll area would take as the content's height: the content's wishes
// (pages hundreds of pixels taller than they need) instead of its least height, scrolled.
class ClientArea : public QWidget {
public:
    int heightForWidth(int) const override { return minimumSizeHint().height(); }
};

}  // namespace

ScrollingClient::ScrollingClient(QWidget* parent) : QScrollArea(parent) {
    setObjectName("ScrollingClient");
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    auto* client = new ClientArea;
    client->setObjectName("ClientArea");
    setWidget(client);
    client->installEventFilter(this);
}

bool ScrollingClient::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest && !growPending_) {
        growPending_ = true;
        QMetaObject::invokeMethod(
            this, [this] { growWindow(); }, Qt::QueuedConnection);
    }
    return QScrollArea::eventFilter(watched, event);
}

void ScrollingClient::growWindow() {
    growPending_ = false;
    QWidget* top = window();
    QWidget* content = widget();
    if (!content || !top->isVisible() || top->isMaximized() || top->isFullScreen()) return;
    const QSize view = viewport()->size();
    const QSize least = content->minimumSizeHint();
    const int height =
        content->hasHeightForWidth() ? content->heightForWidth(view.width()) : least.height();
    // Only a content that asks for more than before grows the window: a window the user made
    // smaller stays so.
    const QSize need(least.width(), height);
    const bool more = need.width() > grown_.width() || need.height() > grown_.height();
    grown_ = need;
    if (!more) return;
    const QSize grow(std::max(0, least.width() - view.width()),
                     std::max(0, height - view.height()));
    if (grow.isNull()) return;
    fitOnScreen(top, top->size() + grow);
}

void fitOnScreen(QWidget* window, QSize wanted) {
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    QSize frame = window->frameGeometry().size() - window->size();
    if (frame.isEmpty()) frame = QSize(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    wanted = wanted.boundedTo(free.size() - frame);
    if (wanted != window->size()) window->resize(wanted);
    const QSize whole = wanted + frame;
    const int x = std::clamp(window->pos().x(), free.left(), free.right() + 1 - whole.width());
    const int y = std::clamp(window->pos().y(), free.top(), free.bottom() + 1 - whole.height());
    if (QPoint(x, y) != window->pos()) window->move(x, y);
}

QSize ScrollingClient::sizeHint() const {
    // The content's own wish, not the scroll area's fixed guess: a window sized to its content
    // shows it whole.
    return widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint())
                    : QScrollArea::sizeHint();
}

QSize ScrollingClient::minimumSizeHint() const {
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return {4 * bar, 4 * bar};
}

void ScrollingClient::keyPressEvent(QKeyEvent* event) {
    // Arrows and pages belong to the window's own controls and commands.
    event->ignore();
}

}  // namespace widgets
