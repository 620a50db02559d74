#pragma once

#include "widgets/TIconList.h"
#include "widgets/widgets_export.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;

namespace widgets {

enum class TrayButton { Left, Right, Middle };

// The program's icon in the desktop's notification area: a hint, a pop-up menu on the right
// button, restore on double click, an optional animation through an icon list and, with
// HideOnRestore, standing in for the minimised main window. The animation is stepped by a timer
// on the user-interface thread, so it shares nothing with another thread.
//
//   widgets::TTrayIcon tray(window);
//   tray.setMainWindow(window);
//   tray.setPopupMenu(menu);         // a default, enabled item runs on double click
//   tray.setHideOnRestore(true);     // minimising hides the window behind the icon
class WIDGETS_EXPORT TTrayIcon : public QObject {
public:
    static constexpr int MaxTipLength = 63;

    explicit TTrayIcon(QObject* parent = nullptr);
    ~TTrayIcon() override;

    bool Active() const { return active_; }
    void setActive(bool on);
    // Off: clicks on the icon are ignored.
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    void setIcon(const QIcon& icon);
    // The short part (before "|") cut to 63 characters is the tip.
    void setHint(const QString& hint);
    QString tip() const;
    void setPopupMenu(QMenu* menu);
    // Off: a right click fires OnClick instead of popping the menu up.
    void setAutoPopup(bool on) { autoPopup_ = on; }

    // The window a double click shows (ShowMainWindow) and HideOnRestore hides.
    void setMainWindow(QWidget* window);
    bool ShowMainWindow() const { return showMainWindow_; }
    void setShowMainWindow(bool on) { showMainWindow_ = on; }
    bool HideOnRestore() const { return hideOnRestore_; }
    // On: minimising the main window hides it and shows the icon; restoring hides the icon.
    void setHideOnRestore(bool on);

    TIconList& IconList() { return icons_; }
    void setIconList(std::vector<QIcon> icons);
    // On only with icons in the list.
    void setAnimated(bool on);
    bool Animated() const { return animated_; }
    void setInterval(int milliseconds);
    int frame() const { return frame_; }
    // One animation step (the timer's tick).
    void step();

    // What the desktop reports, as a click of a button or a double click.
    void click(TrayButton button);
    void DblClick();

    // True when the desktop offers a notification area.
    static bool isAvailable();

    std::function<void(TrayButton)> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(TrayButton)> OnMouseDown;
    std::function<void(TrayButton)> OnMouseUp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QIcon activeIcon() const;
    void refresh();

    QSystemTrayIcon* tray_;
    QTimer* timer_;
    QPointer<QMenu> menu_;
    QPointer<QWidget> mainWindow_;
    QIcon icon_;
    TIconList icons_;
    QString hint_;
    bool active_ = false;
    bool enabled_ = true;
    bool animated_ = false;
    bool autoPopup_ = true;
    bool showMainWindow_ = true;
    bool hideOnRestore_ = false;
    int frame_ = -1;
};

}  // namespace widgets
