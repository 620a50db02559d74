#pragma once

#include "CollectionBands.h"

#include "framework/ReportWindow.h"

#include <array>
#include <memory>
#include <string>

class QCalendarWidget;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

namespace data {
class MemTable;
}

namespace cashpickup {

class TEXLBaseRep_Terminals;

// The service's identity and its reports, in the order of their parameter pages.
inline constexpr const char* kServiceGuid = "B5EF2542-7181-49E1-98C9-B48B6B80F8DC";
enum ReportRow { kSessions = 0, kWeek = 1, kReplacements = 2, kInventory = 3, kReportRows = 4 };

// The cash-collection window: the terminals of the network with the time of their last
// collection, each row in the colour of its band, filtered by that time (a band, or a period or
// interval of the user's), by the in-work state and by the marks, and the four terminal reports
// of the marked rows. Limits and colours are kept in ComFormGFG.INI; every band counts back from
// the server's time.
class TFrmTerminal : public framework::ReportWindow {
public:
    explicit TFrmTerminal(const framework::FormArgs& args);
    ~TFrmTerminal() override;

    const Limits& limits() const { return limits_; }
    const Colours& colours() const { return colours_; }
    // The server time the bands and filters count back from, taken at each filtering.
    core::DateTime filterTime() const { return filterTime_; }
    // A band's colour (1 .. 3): stored, its sample painted, the date label repainted when the
    // chosen filter item shows it, the grid repainted.
    void setColour(int band, std::uint32_t colour);
    // The collection-time filter's items rebuilt from the stored limits, the chosen item kept.
    void LimitItems();
    // Every filter of the list applied again, at the server's current time.
    void ApplyTerminalFilters();

    // The dialogs behind the filter's buttons.
    void actSetParamFilterExecute();
    void actSetFilterExecute();
    void actSetColorsExecute();

    // The state of a parameter page's check box, the item chosen in its radio group.
    bool Checked(const char* name) const;
    int Chosen(const char* name) const;

    // The settings of the window's section (the limits, the user's filter) and its colours.
    settings::FormSettings& settingsFile() { return formSettings(); }
    std::uint32_t readColour(int band);
    void writeColour(int band, std::uint32_t colour);

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void SetTexts() override;
    void ShowParamPage(int index) override;
    data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords) override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;

private:
    void buildCollectionFilter();
    void buildParamPages();
    Limits readLimits();
    UserFilter readUserFilter(core::DateTime serverNow);
    std::vector<std::string> collectionConditions(Binds& binds);
    void paintDateLabel();
    void paintRows();
    CollectionChoice chosenItem() const;
    TEXLBaseRep_Terminals* createReport(int row);
    std::string moduleFolder() const;

    Limits limits_;
    Colours colours_;
    core::DateTime filterTime_;
    QGroupBox* selectBoxInkas_ = nullptr;
    std::array<QRadioButton*, 5> inkasItems_{};
    std::array<QFrame*, 3> samples_{};
    QLabel* dateLabel_ = nullptr;
    QPlainTextEdit* currFilter_ = nullptr;
    QToolButton* btnFilter_ = nullptr;
    QToolButton* btnParams_ = nullptr;
    QToolButton* btnColours_ = nullptr;
    QGroupBox* groupInkas_ = nullptr;
    std::unique_ptr<data::MemTable> DS_TempReport;
};

// A Windows colour value (0x00BBGGRR) as a Qt colour.
QColor colourOf(std::uint32_t value);

}  // namespace cashpickup
