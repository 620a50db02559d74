#pragma once

#include "framework/ReportWindow.h"

#include "core/TDBItemList.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "textbank/NamedText.h"

class QAction;
class QCheckBox;
class QPushButton;
class QGroupBox;
class QPlainTextEdit;
class QTabWidget;
class QTableView;

namespace core {
class Variant;
}
namespace data {
class DataSet;
class MemTable;
}  // namespace data
namespace db {
class Package;
}
namespace framework {
class MarkedList;
class QueryDataSet;
}  // namespace framework

namespace widgets {
class TEditPanel;
}

namespace issuerbook {

class TEXLBaseEmitentReportDM;

// The issuer reports window: the issuers (page "Эмитенты") or the issuer groups with their
// members (page "Группы эмитентов", the group mode) marked for the reports of the catalogue,
// each report's parameter page, and the issuer groups' upkeep. Reports run for the marked
// issuers, or in the group mode for the marked groups.
class TEmitentFrm : public framework::ReportWindow {
public:
    explicit TEmitentFrm(const framework::FormArgs& args);
    ~TEmitentFrm() override;

    QTabWidget* PageControl2() const { return pageControl2_; }
    bool IsGroupMode() const { return groupMode_; }
    framework::QueryDataSet* QGroup() const { return qGroup_; }
    framework::QueryDataSet* QEmitByGroup() const { return qEmitByGroup_; }
    QTableView* DBGrid1() const;
    QTableView* DBGrid3() const;
    QTableView* DBGrid2() const { return dbGrid2_; }

    // ---- issuer groups ------------------------------------------------------------------
    void AddGroup();
    void EditGroup();
    void DeleteGroup();
    void DeleteAllGroups();
    void AddIssuers();
    void AddAllIssuers();
    void RemoveIssuer();
    void RemoveAllIssuers();
    void RemoveIssuerFromAllGroups();
    void ViewGroupsOfIssuer();
    // Marks the issuers of the issuer groups the user picks.
    void MarkByIssuerGroup();
    // Enables the group buttons by the rights and the lists' rows.
    void UpdateGroupButtons();

    // The state of a parameter page's check box or the item chosen in its radio group, by
    // the control's name.
    bool Checked(const char* name) const;
    int Chosen(const char* name) const;
    // The ids of the groups of points of sale chosen on a panel, comma-separated.
    std::string PosGroups(const char* panel) const;

    // The catalogue row of an entry of the report list; -1 for none.
    int RowOfEntry(int entry) const;
    // The entry of the report list that shows a catalogue row; -1 when rights hide it.
    int EntryOfRow(int row) const;

protected:
    void FillFuncAccessList() override;
    void ReportByGrid() override;
    void FormCreate() override;
    void AfterCreateForm() override;
    void FormShow() override;
    void SetTexts() override;
    void ShowParamPage(int row) override;
    data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords) override;
    bool RunReport(framework::TRepCaptionItem& item, int index, int count) override;
    bool RunReportMD(framework::TRepCaptionItem& item, int index, int count,
                     bool perDetail) override;
    bool HasMarkedRecords() override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;

private:
    void buildGroupPage(QWidget* page);
    void buildGroupActions();
    QPushButton* groupButton(const char* name) const;
    // Reads the groups and members again, on the group `id` when given.
    void showGroup(const core::Variant& id);
    void callGroupRoutine(const char* routine, const std::vector<core::Variant>& values);
    // The current issuer of the focused issuer list; none (with a message) elsewhere.
    data::DataSet* issuerOfFocusedGrid();
    void buildParamPages();
    widgets::TEditPanel* posGroupPanel(QWidget* parent, const char* name);

public:
    using ListPick = bool (*)(TEmitentFrm&, core::TDBItemList&);
    using ListText = std::string (*)(const core::TDBItemList&);
    // The chosen lists of the parameter pages.
    enum class ChosenList { None, Pos, Clients, Services, ClientGroups, ExcludedPos };

private:
    widgets::TEditPanel* listPanel(QWidget* parent, const char* name, core::TDBItemList& list,
                                   ListPick pick, ListText text);
    // The session lists of "Оборот по клиентам": the chosen clients (all of them when none is)
    // and the chosen services, or all.
    void fillClientLists();
    core::TDBItemList& chosenList(ChosenList list);
    // The session lists of "Статистика по обслуживаниям группы клиентов": the chosen client
    // groups (none: every group) and, when "Исключать ТО" is checked, the excluded points of
    // sale.
    void fillClientGroupLists();
    // The excluded points of sale can be chosen while "Исключать ТО" is checked.
    void linkExcludedPos();
    void linkDetailCards();
    // The session list of the points of sale "Оборот по ТО" covers: the chosen ones, or all.
    void fillPosList();
    void PageControl2Change();
    void setReportPerRecord(int row);
    void paintHighlightedRows();
    // Creates the report data module of a catalogue row with the window's options, or none.
    TEXLBaseEmitentReportDM* createReport(int row);
    std::string moduleFolder() const;

    QTabWidget* pageControl2_ = nullptr;
    framework::QueryDataSet* qGroup_ = nullptr;
    framework::QueryDataSet* qEmitByGroup_ = nullptr;
    std::unique_ptr<framework::MarkedList> groups_;
    framework::QueryDataSet* qryGroupsForEmitent_ = nullptr;
    std::unique_ptr<db::Package> pkgEmitent_;
    QAction* N3_ = nullptr;
    QAction* N4_ = nullptr;
    QAction* N5_ = nullptr;
    QTableView* dbGrid2_ = nullptr;
    QPlainTextEdit* groupDescription_ = nullptr;
    std::unique_ptr<data::MemTable> DS_TempReport;
    std::unique_ptr<core::TDBItemList> posList_ = std::make_unique<core::TDBItemList>();
    std::unique_ptr<core::TDBItemList> clientList_ = std::make_unique<core::TDBItemList>();
    std::unique_ptr<core::TDBItemList> serviceList_ = std::make_unique<core::TDBItemList>();
    std::unique_ptr<core::TDBItemList> clientGroupList_ = std::make_unique<core::TDBItemList>();
    std::unique_ptr<core::TDBItemList> excludedPosList_ = std::make_unique<core::TDBItemList>();
    bool groupMode_ = false;
    // Buttons the window makes itself, with their captions.
    std::vector<std::pair<QPushButton*, const textbank::NamedText*>> captioned_;
    std::array<bool, 5> rights_ = {true, true, true, true, true};

    friend struct Dispatch;
};

}  // namespace issuerbook
