#pragma once

#include "framework/ParamControls.h"

#include "framework/ReportWindow.h"

#include "core/Variant.h"

#include <map>
#include <memory>
#include <string>

class QPushButton;
class QTabWidget;
class QTableView;

namespace core {
class TDBItem;
class TDBItemList;
}
namespace data {
class MemTable;
}
namespace db {
class Package;
}
namespace framework {
class MarkedList;
class QueryDataSet;
}  // namespace framework

namespace summarybook {

class TemporaryLists;

// The general reports window: the clients (or the client groups and their members) to mark on
// the first page, the catalogue of reports by the user's rights on the second, each report's
// parameters on its page; the run makes each ticked report through the dispatch table.
class TComReportFrm : public framework::ReportWindow {
public:
    explicit TComReportFrm(const framework::FormArgs& args);
    ~TComReportFrm() override;

    framework::ParamControls& params() { return params_; }
    // The groups tab is the current one: reports run over the members of the marked groups.
    bool groupMode() const;
    // 1 firms, 0 private persons, as the window's choice of clients says.
    int clientKind() const;
    // The online radio groups show (the installation works with online cards).
    bool onlineShown() const { return onlineShown_; }
    // The ItemIndex of an online radio group when it shows, else -1.
    int onlineChoice(const std::string& name) const;
    // The selection a list picker of the pages keeps (IsAll: every one).
    const core::TDBItemList& selection(const std::string& picker) const;
    // The item a single picker of the pages keeps (the service, the terminal); null when none
    // is chosen.
    const core::TDBItem* chosenItem(const std::string& picker) const;
    // The client list handed to the last report made.
    data::DataSet* reportList() const { return FReportSource; }

protected:
    void FillFuncAccessList() override;
    void FormCreate() override;
    void FormShow() override;
    void SetTexts() override;
    void SaveFormSettings() override;
    void ShowParamPage(int index) override;
    void ApplyFilter() override;
    void BeforeRunReports() override;
    bool HasMarkedRecords() override;
    data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords) override;
    bool RunReport(framework::TRepCaptionItem& item, int index, int count) override;
    bool RunReportMD(framework::TRepCaptionItem& item, int index, int count,
                     bool perDetail) override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;
    // "Дебиторская задолженность" with the current debt refuses a period that begins after its
    // end or after the report's date, before anything is built.
    bool MakeReport(framework::TRepCaptionItem& item, int index, int count) override;
    bool ProceedReport(framework::TRepCaptionItem& item, framework::IEXLReportDM* report, int index,
                       int count) override;
    std::string GetReportFileName(int index) override;

private:
    void buildGroupsTab();
    void clientTabChanged();
    void updateGroupButtons();
    void applyCatalogueSettings();
    void setServerDateDefaults();
    void readActNumber();
    void paramChanged(const std::string& name);
    // The per-record switch before a run: rows 33 and 39 always, the others by CB_NewPage.
    void setPerRecordFor(const framework::TRepCaptionItem& item);
    bool rowHasPeriod(int row) const;
    void makeSelections();
    void choose(const std::string& picker);
    void forget(const std::string& picker);
    core::Variant groupValue(const char* field) const;
    // Reads the groups and their members again, on the group `current` when given.
    void refreshGroups(const core::Variant& current);
    void addGroup();
    void editGroup();
    void deleteGroup();
    void deleteAllGroups();
    void addClientsToGroup();
    void addAllClientsToGroup();
    void removeClientFromGroup();
    void removeAllClientsFromGroup();

    framework::ParamControls params_;
    framework::QueryDataSet* groupsQuery_ = nullptr;
    framework::QueryDataSet* membersQuery_ = nullptr;
    std::unique_ptr<framework::MarkedList> groups_;
    std::unique_ptr<framework::MarkedList> members_;
    QTabWidget* pgcClients_ = nullptr;
    std::unique_ptr<db::Package> opParamPack_;
    std::unique_ptr<db::Package> opBALANCEPACK_;
    std::unique_ptr<db::Package> opCLIENT_GROUP_PACK_;
    std::unique_ptr<data::MemTable> DS_TempReport;
    std::map<std::string, std::unique_ptr<core::TDBItemList>> selections_;
    std::map<std::string, std::unique_ptr<core::TDBItem>> items_;  // of the single pickers
    // The first terminal in the single terminal picker.
    void setDefaultTerminal();
    // The signed-in user as the first signer of the card turnover.
    void setCurrentEmployee();
    std::unique_ptr<TemporaryLists> lists_;
    QPushButton* groupButtons_[11] = {};
    bool rights_[6] = {};
    bool onlineShown_ = true;
};

}  // namespace summarybook
