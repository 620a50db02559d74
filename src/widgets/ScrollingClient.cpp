#include "widgets/ScrollingClient.h"

#include <QKeyEvent>
#include <QStyle>

namespace widgets {

ScrollingClient::ScrollingClient(QWidget* parent) : QScrollArea(parent) {
    setObjectName("ScrollingClient");
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    auto* client = new QWidget;
    client->setObjectName("ClientArea");
    setWidget(client);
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
