/*
 * Checks how version files are read and shown. TVerItem decodes one file of 64 or 80 bytes into a
 * name, a four-part version and a date; TVerList gathers the items of a folder into line-separated
 * texts; TWaitScr fills its splash panels from the Data subfolder and stays up for a minimum time.
 * A file of a wrong size raises an error that passes through the list and the splash to the
 * caller.
 */
#include "hostshell/TVerList.h"
#include "hostshell/TWaitScr.h"

#include "TempFolder.h"
#include "VersionFiles.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

namespace hostshell {
namespace {

using test::file64;
using test::file80;

const double may2024 = core::DateTime::fromDateTime(2024, 5, 7, 13, 30, 0).serial();

TEST(TVerItem, ReadsBothLayouts) {
    const auto big = TVerItem::fromBytes(file80("Hostshell", 5, 0, 12, 3001, may2024), "a.ver");
    EXPECT_EQ(big.name(), "Hostshell");
    EXPECT_EQ(big.version(), "5.0.12.3001");
    EXPECT_EQ(big.dateText('.'), "07.05.24");
    EXPECT_EQ(big.dateText('/'), "07/05/24");

    const auto small = TVerItem::fromBytes(file64("Reports", 4, 0, 1, 0, may2024), "b.ver");
    EXPECT_EQ(small.name(), "Reports");
    EXPECT_EQ(small.version(), "4.0.1.0");
    EXPECT_DOUBLE_EQ(small.date().serial(), may2024);
    // Bytes are unsigned.
    EXPECT_EQ(TVerItem::fromBytes(file64("x", 255, 1, 2, 3, 0), "c.ver").version(), "255.1.2.3");
}

TEST(TVerItem, NameStopsAtZeroAndAt51CharactersAndIsWindows1251) {
    const std::string name51(51, 'N');
    EXPECT_EQ(TVerItem::fromBytes(file80(name51, 1, 2, 3, 4, 0), "a.ver").name(), name51);
    std::string cut = file80("Abc", 1, 2, 3, 4, 0);
    // Index 3 holds the zero that ends "Abc", so index 4 is leftover data that must not reach the
    // name.
    cut[4] = 'Z';  // after the zero byte
    EXPECT_EQ(TVerItem::fromBytes(cut, "a.ver").name(), "Abc");
    // A full 52-byte field without a zero gives 51 characters.
    std::string full = file80(std::string(52, 'M'), 1, 2, 3, 4, 0);
    EXPECT_EQ(TVerItem::fromBytes(full, "a.ver").name(), std::string(51, 'M'));
    EXPECT_EQ(TVerItem::fromBytes(file64("\xCA\xE0\xF0\xF2\xFB", 1, 0, 0, 0, 0), "a.ver").name(),
              "Карты");
}

TEST(TVerItem, OtherSizesAreErrorsAndBadDatesDoNotCrash) {
    // Sizes next to 64 and 80, nothing at all, and 160, which is two whole 80-byte records: none
    // is accepted.
    for (std::size_t size : {0u, 63u, 65u, 79u, 81u, 160u}) {
        try {
            TVerItem::fromBytes(std::string(size, 'x'), "odd.ver");
            ADD_FAILURE() << size;
        } catch (const core::Error& e) {
            EXPECT_EQ(e.category(), core::ErrorCategory::Format);
            EXPECT_EQ(e.userMessage(), "TVerItem.Create: \"odd.ver\" не является файлом версии");
        }
    }
    std::string nan = file80("x", 1, 1, 1, 1, 0);
    // Bytes 72 to 79 are the date in the 80-byte layout; with all bits set the double is NaN.
    for (int i = 72; i < 80; ++i) nan[std::size_t(i)] = char(0xFF);
    EXPECT_NO_THROW(TVerItem::fromBytes(nan, "a.ver").dateText());
}

TEST(TVerList, ReadsTheDataFolderAndStopsAtAWrongFile) {
    test::TempFolder folder("verlist");
    folder.write("Data/a.ver", file80("Alpha", 1, 0, 0, 0, may2024));
    folder.write("Data/b.VER", file64("Beta", 2, 0, 0, 0, may2024));
    folder.write("Data/readme.txt", "not a version file");
    const TVerList list(folder / "Data");
    ASSERT_EQ(list.count(), 2);
    // The upper-case extension is accepted, and Beta comes first though a.ver was written first.
    EXPECT_EQ(list.GetNamesText(), "Beta\r\nAlpha\r\n");
    EXPECT_EQ(list.GetVersionsText(), "2.0.0.0\r\n1.0.0.0\r\n");
    // Dates end in a bare CR, names and versions in CRLF.
    EXPECT_EQ(list.GetDatesText('.'), "07.05.24\r07.05.24\r");
    EXPECT_EQ(list.GetNamesText([](const std::string& s) { return "?" + s; }),
              "?Beta\r\n?Alpha\r\n");

    EXPECT_EQ(TVerList(folder / "Nowhere").count(), 0);
    folder.write("Data/c.ver", "short");
    EXPECT_THROW(TVerList(folder / "Data"), core::Error);
}

TEST(TWaitScr, ProductPanelHeightAndListedProducts) {
    EXPECT_EQ(TWaitScr::productPanelHeight(0), 0);
    EXPECT_EQ(TWaitScr::productPanelHeight(1), 21);
    // The heights fit 16 per product plus 5, so 5 * 16 + 5 = 85; with no product, or with 22 or
    // 30, the result is 0.
    EXPECT_EQ(TWaitScr::productPanelHeight(5), 85);
    EXPECT_EQ(TWaitScr::productPanelHeight(22), 0);
    EXPECT_EQ(TWaitScr::productPanelHeight(30), 0);

    test::TempFolder folder("splash");
    folder.write("Data/a.ver", file80("Alpha", 1, 2, 3, 4, may2024));
    TWaitScr splash(folder.path(), std::chrono::milliseconds(0));
    EXPECT_EQ(splash.mProduct->toPlainText(), "Alpha");
    EXPECT_EQ(splash.mVersion->toPlainText(), "1.2.3.4");
    EXPECT_EQ(splash.pProductList->maximumHeight(), 21);
    splash.SetSplashText("Loading");
}

TEST(TWaitScr, StaysForTheMinimumTime) {
    test::TempFolder folder("splash-wait");
    const auto start = std::chrono::steady_clock::now();
    TWaitScr splash(folder.path(), std::chrono::milliseconds(300));
    splash.show();
    splash.closeSplash();
    // closeSplash() has to wait out the remaining time itself, as nothing else here is meant to
    // take 300 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_FALSE(splash.isVisible());
}

TEST(TWaitScr, AWrongVersionFileFailsTheSplash) {
    test::TempFolder folder("splash-bad");
    folder.write("Data/bad.ver", std::string(70, 'x'));
    EXPECT_THROW(TWaitScr(folder.path(), std::chrono::milliseconds(0)), core::Error);
}

}  // namespace
}  // namespace hostshell
