#pragma once

#include "framework/ReportWindow.h"

#include <memory>
#include <string>

class QTabWidget;

namespace data {
class MemTable;
}
namespace framework {
class MarkedList;
class QueryDataSet;
}  // namespace framework

namespace pastledger {

// The service's identity and its reports, in the order of the dispatcher.
inline constexpr const char* kServiceGuid = "73C12FAA-2FC7-43B4-8B2A-ACA83DEBCE09";
enum ReportRow { kServiceTurnover = 0, kCardTurnover = 1, kClientTotals = 2, kReportRows = 3 };

// The archived-transaction reports window: the clients (or the client groups and their members)
// to mark, filtered by kind, state and firm type; the three archive reports of the marked
// clients for a period; one report per client on request, saved under file names made from the
// client's data.
class TPastledgerFrm : public framework::ReportWindow {
public:
    explicit TPastledgerFrm(const framework::FormArgs& args);
    ~TPastledgerFrm() override;

    // The groups tab is the current one: reports run over the members of the marked groups.
    bool groupMode() const;
    // 1 firms, 0 private persons, as the window's choice of clients says.
    int clientKind() const;
    bool Checked(const char* name) const;

protected:
    void FillFuncAccessList() override;
    void FormCreate() override;
    void FormShow() override;
    void SetTexts() override;
    void ShowParamPage(int index) override;
    void ApplyFilter() override;
    bool HasMarkedRecords() override;
    data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords) override;
    bool RunReport(framework::TRepCaptionItem& item, int index, int count) override;
    bool RunReportMD(framework::TRepCaptionItem& item, int index, int count,
                     bool perDetail) override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;
    std::string GetReportFileName(int index) override;
    std::string GetEmptyCaption() override;

private:
    void buildGroupsTab();
    void buildParamPages();
    void clientTabChanged();
    std::string moduleFolder() const;

    framework::QueryDataSet* groupsQuery_ = nullptr;
    framework::QueryDataSet* membersQuery_ = nullptr;
    std::unique_ptr<framework::MarkedList> groups_;
    std::unique_ptr<framework::MarkedList> members_;
    QTabWidget* pageControlClient_ = nullptr;
    std::unique_ptr<data::MemTable> DS_TempReport;
};

}  // namespace pastledger
