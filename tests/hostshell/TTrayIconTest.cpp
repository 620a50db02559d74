/*
 * Checks the tray icon's tip and its animation, which needs a non-empty icon list and moves one
 * frame per step().
 */
#include "hostshell/TTrayIcon.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace hostshell {
namespace {

QIcon colourIcon(Qt::GlobalColor colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

TEST(TTrayIcon, TipIsTheShortHintCutTo63) {
    TTrayIcon tray;
    tray.setHint("Short part|long part");
    EXPECT_EQ(tray.tip(), "Short part");
    tray.setHint(QString(100, 'x'));
    EXPECT_EQ(tray.tip().size(), 63);
}

TEST(TTrayIcon, AnimationNeedsIconsAndWraps) {
    TTrayIcon tray;
    // Refused while there are no icons, so it has to be asked for again once the list is set.
    tray.setAnimated(true);
    EXPECT_FALSE(tray.Animated());
    tray.setIconList({colourIcon(Qt::red), colourIcon(Qt::green), colourIcon(Qt::blue)});
    tray.setAnimated(true);
    EXPECT_TRUE(tray.Animated());
    EXPECT_EQ(tray.frame(), 0);
    tray.step();
    tray.step();
    EXPECT_EQ(tray.frame(), 2);
    // With three icons the frame goes 0, 1, 2 and back to 0.
    tray.step();
    EXPECT_EQ(tray.frame(), 0);
    // An emptied list stops the animation.
    tray.setIconList({});
    EXPECT_FALSE(tray.Animated());
    tray.step();
    EXPECT_EQ(tray.frame(), 0);
}

}  // namespace
}  // namespace hostshell
