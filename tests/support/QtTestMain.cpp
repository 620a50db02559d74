// The main of test executables that drive widgets: one QApplication on Qt's offscreen platform
// for the whole run, then GoogleTest.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

const char* tessTestScratchDir();

namespace {

// The offscreen platform's own screen is 800x600; the tests' screen is the smallest the program
// is made for, 1366x768, so that a window seen to fit there fits a user's screen.
void useTheSmallestScreen() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::string(platform) != "offscreen") return;
    const std::string config = std::string(tessTestScratchDir()) + "/screen.json";
    std::ofstream(config) << R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1366, )"
                             R"("height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, )"
                             R"("dpr": 1}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    useTheSmallestScreen();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
