#pragma once

#include "widgets/widgets_export.h"

#include <QObject>
#include <QRect>

#include <optional>

class QWidget;

namespace widgets {

// The application's main window as the windows that keep below it see it: the launcher
// registers its own; other programs have none. A window that goes away stops being it.
WIDGETS_EXPORT void setApplicationMainWindow(QWidget* window);
WIDGETS_EXPORT QWidget* applicationMainWindow();

// Keeps a window's maximised form below the application's main window, so the main window's
// menu stays visible: maximising places the window from the main window's bottom edge down
// to the work area's bottom less `bottomMargin`, across the work area's width; maximising
// again gives back the size it had before. Without a main window the fallback's top and
// height are used across the work area's width, or, without a fallback, the system's own
// maximising.
//
//   new widgets::MaximisedBelowMain(this, 5);    // owned by the window it watches
class WIDGETS_EXPORT MaximisedBelowMain : public QObject {
public:
    struct Fallback {
        int top;
        int height;
    };
    MaximisedBelowMain(QWidget* window, int bottomMargin, std::optional<Fallback> fallback = {});

    // Where the window goes when maximised now; empty when the system decides.
    QRect maximisedGeometry() const;
    bool isMaximisedBelowMain() const { return placed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeOrRestore();

    QWidget* window_;
    int bottomMargin_;
    std::optional<Fallback> fallback_;
    QRect normalGeometry_;
    bool placed_ = false;
};

}  // namespace widgets
