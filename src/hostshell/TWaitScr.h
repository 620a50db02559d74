#pragma once

#include <QWidget>

#include <chrono>
#include <filesystem>

class QLabel;
class QPlainTextEdit;
class QStatusBar;

namespace hostshell {

class TVerList;

// The splash window shown while the menus are built: a picture, a status line and the
// installed products with their versions and dates (Data/*.ver). It stays at least
// minimumShown on screen, so a fast start does not just flash it.
class TWaitScr : public QWidget {
public:
    static constexpr std::chrono::milliseconds DefaultMinimumShown{2300};

    // Throws core::Error when a version file of `programFolder`/Data has a wrong size.
    explicit TWaitScr(const std::filesystem::path& programFolder,
                      std::chrono::milliseconds minimumShown = DefaultMinimumShown);

    void SetSplashText(const QString& text);
    // Waits out the minimum display time, then closes.
    void closeSplash();

    // 24 pixels per product line less n + 2 for each of n lines; no height from 22 on.
    static int productPanelHeight(int products);

    QLabel* Image1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QWidget* pProductList = nullptr;
    QPlainTextEdit* mProduct = nullptr;
    QPlainTextEdit* mVersion = nullptr;
    QPlainTextEdit* mDate = nullptr;

private:
    QLabel* statusText_ = nullptr;
    std::chrono::milliseconds minimumShown_;
    std::chrono::steady_clock::time_point shownAt_;
};

}  // namespace hostshell
