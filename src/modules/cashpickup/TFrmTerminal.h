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
class QTabWidget;
class QTableView;
class QToolButton;

namespace data {
class MemTable;
}
namespace framework {
class MarkedList;
class QueryDataSet;
}  // namespace framework

namespace cashpickup {

class TEXLBaseRep_Terminals;

// The service's identity and its reports, in the order of their parameter pages.
inline constexpr const char* kServiceGuid = "B5EF2542-7181-49E1-98C9-B48B6B80F8DC";
enum ReportRow { kSessions = 0, kWeek = 1, kReplacements = 2, kInventory = 3, kReportRows = 4 };
// The three views of the terminals, in the order of their tabs.
enum TerminalView { kAllTerminals = 0, kTerminalsOfPos = 1, kTerminalsOfGroup = 2 };

// The cash-collection window: the terminals of the network with the time of their last
// collection, each row in the colour of its band, filtered by that time (a band, or a period or
// interval of the user's), by the in-work state and by the marks, and the four terminal reports
// of the marked rows; or the points of sale, or their groups, to mark, each with its terminals
// (the reports then cover every terminal of the marked ones). Limits and colours are kept in
// ComFormGFG.INI; every band counts back from the server's time.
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
    // The view shown (its tab).
    TerminalView view() const;

    // "Выделить по ТО": the terminals of points of sale chosen in the picker marked.
    void actSelOfPosExecute();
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
    void ApplyFilter() override;
    bool HasMarkedRecords() override;
    bool RunReportMD(framework::TRepCaptionItem& item, int index, int count,
                     bool perDetail) override;
    data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords) override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;

private:
    void buildCollectionFilter();
    void buildParamPages();
    void buildPosViews();
    void viewChanged();
    Limits readLimits();
    UserFilter readUserFilter(core::DateTime serverNow);
    std::vector<std::string> collectionConditions(Binds& binds);
    void paintDateLabel();
    void paintRows(QTableView* grid);
    void repaintGrids();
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
    // The points of sale (1) and their groups (2), each a marked list with its terminals.
    struct MasterDetail {
        std::unique_ptr<framework::MarkedList> master;
        std::unique_ptr<framework::MarkedList> terminals;
    };
    std::array<MasterDetail, 2> views_;
    QTabWidget* viewTabs_ = nullptr;
    // The collection-time conditions of the last filtering, for the terminals of the other views.
    std::vector<std::string> collection_;
    Binds collectionBinds_;
};

// A Windows colour value (0x00BBGGRR) as a Qt colour.
QColor colourOf(std::uint32_t value);

}  // namespace cashpickup
