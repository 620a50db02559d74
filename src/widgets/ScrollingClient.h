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
// Resizes the top-level `window` to `wanted`, as far as its screen's free area allows (the
// desktop's frame, or a title bar's height before there is one, kept free), and moves it so that
// it lies whole on that area.
WIDGETS_EXPORT void fitOnScreen(QWidget* window, QSize wanted);

class WIDGETS_EXPORT ScrollingClient : public QScrollArea {
public:
    explicit ScrollingClient(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A content that grows while the window is open (another page shown, a wider text) grows
    // the window with it as far as the screen has room, rather than hiding behind a scroll bar.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void growWindow();
    bool growPending_ = false;
    QSize grown_{0, 0};  // the least size of the content when the window last grew for it
};

}  // namespace widgets
