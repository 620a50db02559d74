/*
 * Checks the tray icon's hint, animation, clicks and window handling, and the icon list that feeds
 * the animation. Clicks and animation steps are made by direct calls on the icon, and handlers
 * note what reaches them and in which order. The list is saved to bytes and read back; icons of
 * one solid colour let a single pixel tell which entry is which after loading or reordering.
 */
#include "WidgetTestSupport.h"

#include "widgets/TTrayIcon.h"

#include "core/Error.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <filesystem>

using namespace widgets;

namespace {

QIcon colourIcon(Qt::GlobalColor colour, int side = 16) {
    QPixmap pixmap(side, side);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Asks for the icon's own first size, or 16 by 16 if it names none. The mask drops the alpha byte,
// leaving a plain 0xRRGGBB value to compare.
QRgb centre(const QIcon& icon) {
    const QImage image = icon.pixmap(icon.availableSizes().value(0, QSize(16, 16))).toImage();
    return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
}

}  // namespace

TEST(TTrayIcon, TipIsTheShortHintCutTo63) {
    TTrayIcon tray;
    tray.setHint("Short part|long part");
    EXPECT_EQ(tray.tip(), "Short part");
    tray.setHint(QString(100, 'x'));
    EXPECT_EQ(tray.tip().size(), 63);
}

TEST(TTrayIcon, AnimationNeedsIconsAndWraps) {
    TTrayIcon tray;
    // With no icons to show, the request has no effect, so it is made again once the list is
    // filled. Three icons give the frames 0, 1, 2 and then 0 again.
    tray.setAnimated(true);
    EXPECT_FALSE(tray.Animated());
    tray.setIconList({colourIcon(Qt::red), colourIcon(Qt::green), colourIcon(Qt::blue)});
    tray.setAnimated(true);
    EXPECT_TRUE(tray.Animated());
    EXPECT_EQ(tray.frame(), 0);
    tray.step();
    tray.step();
    EXPECT_EQ(tray.frame(), 2);
    tray.step();
    EXPECT_EQ(tray.frame(), 0);
    tray.IconList().Clear();
    EXPECT_FALSE(tray.Animated()) << "an emptied list stops the animation";
}

TEST(TTrayIcon, RightClickPopsTheMenuInsteadOfClicking) {
    TTrayIcon tray;
    QMenu menu;
    menu.addAction("Открыть");
    tray.setIcon(colourIcon(Qt::red));
    tray.setActive(true);
    tray.setPopupMenu(&menu);
    std::vector<std::string> heard;
    tray.OnClick = [&](TrayButton b) { heard.push_back(b == TrayButton::Right ? "click right" : "click left"); };
    tray.OnMouseDown = [&](TrayButton) { heard.push_back("down"); };
    tray.OnMouseUp = [&](TrayButton) { heard.push_back("up"); };
    // A right click runs as down, click, up. The menu takes the place of the click handler only,
    // so down and up are still heard.
    tray.click(TrayButton::Right);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));

    heard.clear();
    tray.setAutoPopup(false);
    tray.click(TrayButton::Right);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "click right", "up"}));

    heard.clear();
    tray.setEnabled(false);
    tray.click(TrayButton::Left);
    tray.DblClick();
    EXPECT_TRUE(heard.empty()) << "a disabled icon hears nothing";
}

TEST(TTrayIcon, DoubleClickRestoresAndRunsTheDefaultItem) {
    QWidget window;
    TTrayIcon tray;
    tray.setMainWindow(&window);
    QMenu menu;
    QAction* open = menu.addAction("Открыть");
    int opened = 0, doubleClicks = 0;
    QObject::connect(open, &QAction::triggered, [&] { ++opened; });
    tray.setPopupMenu(&menu);
    tray.OnDblClick = [&] { ++doubleClicks; };

    tray.DblClick();
    EXPECT_TRUE(window.isVisible()) << "the main window is shown";
    EXPECT_EQ(doubleClicks, 1) << "no default item: the event";

    menu.setDefaultAction(open);
    tray.DblClick();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(doubleClicks, 1) << "the default item instead of the event";

    // The double click runs the default item only if it is enabled and otherwise calls the event,
    // so that count goes on to 2.
    open->setEnabled(false);
    tray.DblClick();
    EXPECT_EQ(doubleClicks, 2) << "a disabled default item does not count";
}

TEST(TTrayIcon, HideOnRestoreStandsInForTheMinimisedWindow) {
    QWidget window;
    window.show();
    TTrayIcon tray;
    tray.setIcon(colourIcon(Qt::red));
    tray.setMainWindow(&window);
    tray.setHideOnRestore(true);
    window.showMinimized();
    // Events are processed first so that the change of window state arrives. The window is then
    // hidden and the icon active, and the double click swaps them back.
    QApplication::processEvents();
    EXPECT_TRUE(tray.Active());
    EXPECT_FALSE(window.isVisible());
    tray.DblClick();
    EXPECT_FALSE(tray.Active());
    EXPECT_TRUE(window.isVisible());
}

TEST(TIconList, StreamKeepsEntriesAndEmptyOnes) {
    TIconList list;
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    list.BeginUpdate();
    list.Add(colourIcon(Qt::red, 32));
    list.Add(QIcon());
    list.Add(colourIcon(Qt::blue, 16));
    list.EndUpdate();
    EXPECT_EQ(changes, 1) << "one change for the bracket";

    const QByteArray stream = list.SaveToStream();
    // The stream opens with the count as four bytes, lowest first. The null icon counts as an
    // entry and keeps its place.
    EXPECT_EQ(stream.left(4), QByteArray("\x03\x00\x00\x00", 4));
    TIconList copy;
    copy.LoadFromStream(stream);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_FALSE(copy.Get(0).isNull());
    EXPECT_TRUE(copy.Get(1).isNull());
    EXPECT_EQ(centre(copy.Get(0)), 0xFF0000u);
    EXPECT_EQ(centre(copy.Get(2)), 0x0000FFu);

    // The order goes from red, empty, blue to blue, empty, red, and the move then makes it empty,
    // blue, red.
    copy.Exchange(0, 2);
    EXPECT_EQ(centre(copy.Get(0)), 0x0000FFu);
    copy.Move(0, 1);
    EXPECT_TRUE(copy.Get(0).isNull());
    EXPECT_EQ(copy.IndexOf(copy.Get(2)), 2);
    EXPECT_THROW(copy.Get(3), core::InternalError);
    copy.Put(3, colourIcon(Qt::green));
    EXPECT_EQ(copy.Count(), 4) << "putting at the end appends";
}

TEST(TIconList, DamagedStreamsAreRefusedAndChangeNothing) {
    TIconList list;
    list.Add(colourIcon(Qt::red));
    const QByteArray good = list.SaveToStream();
    // Lengths are given because the data contains zero bytes. The third count reads as -1, the
    // fourth as 2147483647 entries with only four bytes behind them. In the last row the literal
    // is split before abcd, as those letters would otherwise be read as further digits of the hex
    // escape.
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"short count", QByteArray("\x01\x00", 2)},
        {"negative count", QByteArray("\xff\xff\xff\xff", 4)},
        {"count past the data", QByteArray("\xff\xff\xff\x7f\x00\x00\x00\x00", 8)},
        {"size past the end", good.left(good.size() - 1)},
        {"no icon", QByteArray("\x01\x00\x00\x00\x04\x00\x00\x00" "abcd", 12)},
    };
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(list.LoadFromStream(data), core::Error);
        EXPECT_EQ(list.Count(), 1);
    }
}

// Inputs the fuzzer found once; each must now give a list or a core::Error, nothing else.
TEST(TIconList, FuzzRegressions) {
    const auto dir = std::filesystem::path(TESS_TEST_SOURCE_DIR) / "fuzz" / "regressions";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        QFile file(QString::fromStdString(entry.path().string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TIconList list;
        // A core::Error counts as a proper refusal. Another type of exception is not caught here
        // and fails the test, as does a missing folder, since the iterator then throws.
        try {
            list.LoadFromStream(file.readAll());
        } catch (const core::Error&) {
        }
    }
}
