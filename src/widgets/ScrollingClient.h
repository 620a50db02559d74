#pragma once

#include "widgets/widgets_export.h"

#include <QScrollArea>

namespace widgets {

// The client area of a window that must fit a small screen: as large as its content wants when
// there is room, and scrolled, never cut, when the window is made smaller than the content's
// least size. Keys it does not need pass on to the window as if it were not there.
//
//   auto* area = new widgets::ScrollingClient(this);
//   auto* clientLayout = new QVBoxLayout(area->widget());
class WIDGETS_EXPORT ScrollingClient : public QScrollArea {
public:
    explicit ScrollingClient(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace widgets
