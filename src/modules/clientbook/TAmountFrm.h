#pragma once

#include "ParamRules.h"

#include "framework/ParamControls.h"
#include "framework/ReportWindow.h"

#include <map>
#include <memory>
#include <string>

class QTabWidget;

namespace core {
class TDBItemList;
}
namespace data {
class MemTable;
}
namespace db {
class Package;
}
namespace framework {
class ClientGroupTab;
class QueryDataSet;
}  // namespace framework

namespace clientbook {

class SessionLists;

// The client reports window: the clients (or the client groups and their members) to mark on
// the first page, the catalogue of 65 reports by the user's rights and the window's rules on the
// second, each report's parameters on its page; the run makes each ticked report through the
// dispatch table by the report's row.
class TAmountFrm : public framework::ReportWindow {
public:
    explicit TAmountFrm(const framework::FormArgs& args);
    ~TAmountFrm() override;

    framework::ParamControls& params() { return params_; }
    // The groups tab is the current one: reports run over the members of the marked groups.
    bool groupMode() const;
    // 1 firms, 0 private persons, as "Клиенты" says.
    int clientKind() const;
    // The list a picker of the pages keeps.
    const core::TDBItemList& selection(const std::string& picker) const;

protected:
    void FillFuncAccessList() override;
    void FormCreate() override;
    void AfterCreateForm() override;
    void FormShow() override;
    void SetTexts() override;
    void SaveFormSettings() override;
    void ShowParamPage(int index) override;
    void ApplyFilter() override;
    bool HasMarkedRecords() override;
    data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords) override;
    bool RunReportMD(framework::TRepCaptionItem& item, int index, int count,
                     bool perDetail) override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;
    std::string GetReportFileName(int index) override;
    void ReportPerRecordChanged() override;

private:
    void buildGroupsTab();
    void buildToolButtons();
    void clientTabChanged();
    void paramChanged(const std::string& name);
    RuleState ruleState() const;
    void updateAvailability();
    bool isOnline();
    void makeSelections();
    void choose(const std::string& picker);
    void forget(const std::string& picker);
    void showSelection(const std::string& picker);
    void setSignPerson();
    void readSettings();
    // Row 30's reason lists: kept between sessions, each filling its session list.
    void fillReasonList(const std::string& picker);
    void readReasonLists();
    void saveReasonLists();

    framework::ParamControls params_;
    std::unique_ptr<framework::ClientGroupTab> groupTab_;
    QTabWidget* pgcClients_ = nullptr;
    std::unique_ptr<db::Package> opParamPack_;
    std::unique_ptr<db::Package> opBALANCEPACK_;
    std::unique_ptr<data::MemTable> DS_TempReport;
    std::map<std::string, std::unique_ptr<core::TDBItemList>> selections_;
    std::unique_ptr<SessionLists> lists_;
    bool emailAllowed_ = false;
    bool extraParamsAllowed_ = false;
};

}  // namespace clientbook
