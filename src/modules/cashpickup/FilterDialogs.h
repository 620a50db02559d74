#pragma once

// The three small dialogs of the terminal window's collection-time filter: the limits of the
// bands, the user's own period or interval, and the bands' colours. Each writes what it sets only
// when it closes with a valid OK.

#include "CollectionBands.h"

#include "framework/TDlgBaseForm.h"

#include <QString>

#include <array>

class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimeEdit;

namespace cashpickup {

class TFrmTerminal;

// The limits in hours. OK checks them (whole numbers, first <= second-from <= second-to <=
// third); a failed check warns, shows its correction and keeps the dialog open, having written
// nothing; a valid OK writes the four limits.
class TfrmSetParamToFilter : public framework::TDlgBaseForm {
public:
    TfrmSetParamToFilter(const framework::FormArgs& args, TFrmTerminal* window);

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    QLineEdit* edit(int i) const { return edits_[std::size_t(i)]; }
    TFrmTerminal* window_;
    std::array<QLineEdit*, 4> edits_{};
    std::array<QLabel*, 5> labels_{};
    QLabel* title_ = nullptr;
};

// The user's own filter: a period of date-times, or an interval of times of day back from now.
class TfrmSetFilter : public framework::TDlgBaseForm {
public:
    TfrmSetFilter(const framework::FormArgs& args, TFrmTerminal* window, core::DateTime serverNow);

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    TFrmTerminal* window_;
    core::DateTime serverNow_;
    QTabWidget* pages_ = nullptr;
    QDateTimeEdit* begin_ = nullptr;
    QDateTimeEdit* end_ = nullptr;
    QTimeEdit* from_ = nullptr;
    QTimeEdit* to_ = nullptr;
};

// The three bands' colours, each picked with the standard colour dialog.
class TFrmColors : public framework::TDlgBaseForm {
public:
    TFrmColors(const framework::FormArgs& args, Colours colours,
               const std::array<QString, 3>& captions);
    const Colours& colours() const { return colours_; }
    void setColour(int band, std::uint32_t colour);

protected:
    void FormShow() override;
    void SetTexts() override;

private:
    void pick(int band);
    Colours colours_;
    std::array<QLabel*, 3> labels_{};
    std::array<QFrame*, 3> samples_{};
};

// Each runs its dialog over the window; true when it closed with OK.
bool runLimitsDialog(TFrmTerminal& window);
bool runPeriodDialog(TFrmTerminal& window, core::DateTime serverNow);
bool runColoursDialog(TFrmTerminal& window, Colours& colours,
                      const std::array<QString, 3>& captions);

// The settings' keys of the three limits (the second one a range).
inline constexpr const char* kLimitKeys[4] = {"JRW_FirstLimit", "JRW_SecondLimitFrom",
                                              "JRW_SecondLimitTo", "JRW_ThirdLimit"};

}  // namespace cashpickup
