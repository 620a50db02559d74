/*
 * Shows an icon in the notification area and turns the desktop's reports about it into menu,
 * window and callback actions. Changes to the active flag, the icon, the animation or the icon
 * list end in refresh(), which picks the picture and decides whether the icon shows and the timer
 * runs. The timer drives step(), which advances the frame and refreshes again. With
 * hide-on-restore set, an event filter on the main window activates the icon on minimising, and a
 * double click deactivates it.
 */
#include "widgets/TTrayIcon.h"

#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace widgets {

TTrayIcon::TTrayIcon(QObject* parent)
    : QObject(parent), tray_(new QSystemTrayIcon(this)), timer_(new QTimer(this)) {
    timer_->setInterval(150);
    connect(timer_, &QTimer::timeout, this, [this] { step(); });
    icons_.OnChange = [this] {
        // An emptied list ends the animation for good: icons added later do not restart it until
        // setAnimated(true) is called.
        if (icons_.Count() == 0) animated_ = false;
        refresh();
    };
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        switch (r) {
        case QSystemTrayIcon::DoubleClick: DblClick(); break;
        case QSystemTrayIcon::Trigger: click(TrayButton::Left); break;
        case QSystemTrayIcon::Context: click(TrayButton::Right); break;
        case QSystemTrayIcon::MiddleClick: click(TrayButton::Middle); break;
        default: break;
        }
    });
}

TTrayIcon::~TTrayIcon() {
    // The window may outlive this object or be gone already; the QPointer is null in the second
    // case.
    if (mainWindow_) mainWindow_->removeEventFilter(this);
    tray_->hide();
}

bool TTrayIcon::isAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

// This stores only the wish to be shown: without an icon the tray stays hidden, and a later
// setIcon() brings it up.
void TTrayIcon::setActive(bool on) {
    active_ = on;
    refresh();
}

void TTrayIcon::setIcon(const QIcon& icon) {
    icon_ = icon;
    refresh();
}

void TTrayIcon::setHint(const QString& hint) {
    hint_ = hint;
    tray_->setToolTip(tip());
}

// "Mail|3 new messages" gives "Mail"; a hint without "|" is used whole, up to the length limit.
QString TTrayIcon::tip() const { return hint_.section('|', 0, 0).left(MaxTipLength); }

void TTrayIcon::setPopupMenu(QMenu* menu) { menu_ = menu; }

void TTrayIcon::setMainWindow(QWidget* window) {
    if (mainWindow_) mainWindow_->removeEventFilter(this);
    mainWindow_ = window;
    if (mainWindow_) mainWindow_->installEventFilter(this);
}

void TTrayIcon::setHideOnRestore(bool on) { hideOnRestore_ = on; }

bool TTrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mainWindow_ && event->type() == QEvent::WindowStateChange && hideOnRestore_ &&
        mainWindow_->isMinimized()) {
        setActive(true);
        QPointer<QWidget> window = mainWindow_;
        // The hide is queued so that it runs after the window has finished handling its state
        // change. The guarded pointer covers a window destroyed before then.
        QMetaObject::invokeMethod(this, [window] { if (window) window->hide(); }, Qt::QueuedConnection);
    }
    // The event is never swallowed, so the window still processes its own minimising.
    return false;
}

void TTrayIcon::setIconList(std::vector<QIcon> icons) {
    icons_.BeginUpdate();
    icons_.Clear();
    for (QIcon& icon : icons) icons_.Add(icon);
    icons_.EndUpdate();
    if (icons_.Count() == 0) {
        animated_ = false;
        refresh();
    }
}

void TTrayIcon::setAnimated(bool on) {
    animated_ = on && icons_.Count() > 0;
    frame_ = 0;
    refresh();
}

void TTrayIcon::setInterval(int milliseconds) { timer_->setInterval(milliseconds); }

void TTrayIcon::step() {
    if (!animated_ || icons_.Count() == 0) return;
    // With three icons the frames run 0, 1, 2, 0; the initial -1 steps to 0.
    frame_ = (frame_ + 1) % icons_.Count();
    refresh();
}

void TTrayIcon::click(TrayButton button) {
    if (!enabled_) return;
    if (OnMouseDown) OnMouseDown(button);
    // A right click pops the menu up, when there is one that pops up by itself, instead of a click.
    if (button == TrayButton::Right && menu_ && autoPopup_ && active_)
        menu_->popup(QCursor::pos());
    else if (OnClick)
        OnClick(button);
    // One desktop report yields both the down and the up callback. popup() does not wait, so the
    // up callback can run while the menu is still open.
    if (OnMouseUp) OnMouseUp(button);
}

void TTrayIcon::DblClick() {
    if (!enabled_) return;
    if (mainWindow_ && showMainWindow_) {
        mainWindow_->showNormal();
        mainWindow_->raise();
        mainWindow_->activateWindow();
    }
    if (hideOnRestore_) setActive(false);
    // An enabled default menu action replaces OnDblClick; a disabled one leaves the callback in
    // use.
    QAction* preferred = menu_ ? menu_->defaultAction() : nullptr;
    if (preferred && preferred->isEnabled())
        preferred->trigger();
    else if (OnDblClick)
        OnDblClick();
}

QIcon TTrayIcon::activeIcon() const {
    if (!animated_ || icons_.Count() == 0) return icon_;
    // The list may have shrunk since the last step: frame 4 with three icons left falls back to
    // icon 0.
    const int index = frame_ >= 0 && frame_ < icons_.Count() ? frame_ : 0;
    return icons_.Get(index);
}

void TTrayIcon::refresh() {
    const QIcon icon = activeIcon();
    const bool shown = active_ && !icon.isNull();
    if (shown) {
        tray_->setIcon(icon);
        tray_->setToolTip(tip());
        tray_->show();
    } else {
        tray_->hide();
    }
    // The animation runs only while the icon is shown.
    if (shown && animated_) {
        // Each tick comes through here, and start() on a running timer would begin its interval
        // anew.
        if (!timer_->isActive()) timer_->start();
    } else {
        timer_->stop();
    }
}

}  // namespace widgets
