// Windows that keep below the launcher's main window when maximised.
#include "widgets/MaximisedBelowMain.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using widgets::MaximisedBelowMain;

// Writes a rectangle as "x,y WxH" for failure messages, such as "0,190 1024x573".
std::string rect(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

struct Case {
    // Also becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    bool withMainWindow;
    // Pixels left free at the bottom of the screen; used only when there is a main window.
    int bottomMargin;
    // Fixed top and height for use without a main window. If that is missing too, the system's own
    // maximising applies.
    std::optional<MaximisedBelowMain::Fallback> fallback;
};

class MaximisedBelowMainTest : public ::testing::TestWithParam<Case> {};

TEST_P(MaximisedBelowMainTest, MaximisingPlacesTheWindowAndMaximisingAgainGivesItsSizeBack) {
    const Case c = GetParam();
    QWidget main;
    main.setGeometry(40, 10, 700, 180);
    if (c.withMainWindow) {
        main.show();
        widgets::setApplicationMainWindow(&main);
    }
    QWidget window;
    window.setGeometry(100, 300, 320, 200);
    new MaximisedBelowMain(&window, c.bottomMargin, c.fallback);
    window.show();
    // Read after showing, so it is the geometry the window really got.
    const QRect normal = window.geometry();
    const QRect area = window.screen()->availableGeometry();

    window.showMaximized();
    if (!c.withMainWindow && !c.fallback) {
        // Nobody to keep below: the system maximises as always.
        QTest::qWait(20);
        EXPECT_TRUE(window.isMaximized());
    } else {
        // QRect::bottom() is the last row inside, so one is added to reach the first free row.
        // Without a frame, a main window at y 10 with height 180 ends at 189, and the window
        // starts at 190.
        const int top = c.withMainWindow ? main.frameGeometry().bottom() + 1 : c.fallback->top;
        // On a screen area ending at row 767, with top 190 and margin 5, the height is 768 - 190 -
        // 5 = 573.
        const int height =
            c.withMainWindow ? area.bottom() + 1 - top - c.bottomMargin : c.fallback->height;
        const QRect expected(area.left(), top, area.width(), height);
        // Waits, because a window system may apply a new geometry later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry() == expected; }, 2000))
            << rect(window.frameGeometry()) << " instead of " << rect(expected);
        // The window only looks maximised. Its state stays normal, and the next request to
        // maximise restores the old size.
        EXPECT_FALSE(window.isMaximized());

        window.showMaximized();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.geometry() == normal; }, 2000))
            << rect(window.geometry()) << " instead of " << rect(normal);
    }
    // The registration is application-wide and must not outlive the local main window.
    widgets::setApplicationMainWindow(nullptr);
}

// The second case has both a main window and a fallback, and the main window wins.
INSTANTIATE_TEST_SUITE_P(Windows, MaximisedBelowMainTest,
                         ::testing::Values(Case{"ReportViewerBelowTheMainWindow", true, 5,
                                                std::nullopt},
                                           Case{"ModuleWindowFillsTheRest", true, 0,
                                                MaximisedBelowMain::Fallback{500, 600}},
                                           Case{"ModuleWindowWithoutMainWindow", false, 0,
                                                MaximisedBelowMain::Fallback{500, 600}},
                                           Case{"ViewerWithoutMainWindow", false, 5, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// Destroying the registered widget has to clear the registration, or the getter would return a
// dangling pointer.
TEST(MaximisedBelowMain, AMainWindowThatGoesAwayStopsBeingIt) {
    auto main = std::make_unique<QWidget>();
    widgets::setApplicationMainWindow(main.get());
    EXPECT_EQ(widgets::applicationMainWindow(), main.get());
    main.reset();
    EXPECT_EQ(widgets::applicationMainWindow(), nullptr);
}

}  // namespace
