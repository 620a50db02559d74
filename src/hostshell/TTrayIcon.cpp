/*
 * Shows an icon in the notification area and can cycle it through a list of icons. Changes of
 * activity, icon, list or animation are recorded in members and then passed to refresh(), which
 * works out the picture, the visibility and whether the timer runs. While it runs, each tick calls
 * step(), which moves frame_ on and refreshes again.
 */
#include "hostshell/TTrayIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace hostshell {

TTrayIcon::TTrayIcon(QObject* parent)
    : QObject(parent), tray_(new QSystemTrayIcon(this)), timer_(new QTimer(this)) {
    timer_->setInterval(150);
    connect(timer_, &QTimer::timeout, this, [this] { step(); });
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick && onDblClick) onDblClick();
        else if (r == QSystemTrayIcon::Trigger && onClick) onClick();
    });
}

TTrayIcon::~TTrayIcon() { tray_->hide(); }

bool TTrayIcon::isAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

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

QString TTrayIcon::tip() const { return hint_.section('|', 0, 0).left(MaxTipLength); }

void TTrayIcon::setPopupMenu(QMenu* menu) { tray_->setContextMenu(menu); }

void TTrayIcon::setIconList(std::vector<QIcon> icons) {
    icons_ = std::move(icons);
    if (icons_.empty()) setAnimated(false);
    refresh();
}

// With an empty list the request is dropped rather than remembered, so the icons must be set
// first. Each call restarts at the first icon.
void TTrayIcon::setAnimated(bool on) {
    animated_ = on && !icons_.empty();
    frame_ = 0;
    refresh();
}

void TTrayIcon::setInterval(int milliseconds) { timer_->setInterval(milliseconds); }

void TTrayIcon::step() {
    if (!animated_ || icons_.empty()) return;
    // Wraps at the end of the list: three icons give frames 0, 1, 2, 0.
    frame_ = (frame_ + 1) % int(icons_.size());
    refresh();
}

QIcon TTrayIcon::activeIcon() const {
    if (!animated_ || icons_.empty()) return icon_;
    // A new, shorter list can leave frame_ past its end; frame 4 of three icons falls back to icon
    // 0.
    const int index = frame_ >= 0 && frame_ < int(icons_.size()) ? frame_ : 0;
    return icons_[std::size_t(index)];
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
        // Starting a running timer again would restart its interval and delay the next frame.
        if (!timer_->isActive()) timer_->start();
    } else {
        timer_->stop();
    }
}

}  // namespace hostshell
