#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace hostshell {

// The launcher's icon in the desktop's notification area, with a hint, a pop-up menu, restore
// on double click and an optional animation through a list of icons. The animation is stepped
// by a timer on the user-interface thread, so it shares nothing with another thread.
class TTrayIcon : public QObject {
public:
    static constexpr int MaxTipLength = 63;

    explicit TTrayIcon(QObject* parent = nullptr);
    ~TTrayIcon() override;

    bool Active() const { return active_; }
    void setActive(bool on);
    void setIcon(const QIcon& icon);
    // The short part (before "|") cut to 63 characters is the tip.
    void setHint(const QString& hint);
    QString tip() const;
    void setPopupMenu(QMenu* menu);

    void setIconList(std::vector<QIcon> icons);
    // On only with icons in the list.
    void setAnimated(bool on);
    bool Animated() const { return animated_; }
    void setInterval(int milliseconds);
    int frame() const { return frame_; }
    // One animation step (the timer's tick).
    void step();

    // True when the desktop offers a notification area.
    static bool isAvailable();

    std::function<void()> onDblClick;
    std::function<void()> onClick;

private:
    QIcon activeIcon() const;
    void refresh();

    QSystemTrayIcon* tray_;
    QTimer* timer_;
    QIcon icon_;
    std::vector<QIcon> icons_;
    QString hint_;
    bool active_ = false;
    bool animated_ = false;
    int frame_ = -1;
};

}  // namespace hostshell
