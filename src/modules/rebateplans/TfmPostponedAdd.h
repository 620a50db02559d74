#pragma once

#include "framework/ReportWindow.h"

#include "core/DateTime.h"

#include <memory>
#include <string>

class QCheckBox;
class QDateEdit;
class QRadioButton;
class QTabWidget;

namespace data {
class MemTable;
}
namespace framework {
class ClientGroupTab;
}

namespace rebateplans {

// What names a saved report's file: the settings read, the run's mode and the one client that
// names it (if any).
struct PostponedFileName {
    std::string base;  // the framework's: folder / caption + extension
    bool byContract = true;
    bool folderPerClient = false;
    bool withDate = true;
    core::DateTime date;
    bool named = false;  // one client names the file
    bool prefixed = false;
    std::string name, contract;
};
// folder [/ client] / [yyyy-mm-dd_] [prefix_] name. An empty prefix still leaves its "_"; the
// contract and the name each become one safe path component.
std::string postponedFileName(const PostponedFileName& parts);

// "Отложенные пополнения": the clients (or the client groups and their members) to mark, the
// history of the marked clients' postponed top-ups (row 0) and the forming of top-ups for their
// cards (row 1, under the window's right), optionally followed by the history of what was just
// formed.
class TfmPostponed_Add : public framework::ReportWindow {
public:
    explicit TfmPostponed_Add(const framework::FormArgs& args);
    ~TfmPostponed_Add() override;

    bool groupMode() const;
    int clientKind() const;  // 1 firms, 0 private persons
    bool formingAllowed() const { return formingAllowed_; }

protected:
    void FillFuncAccessList() override;
    void FormShow() override;
    void SetTexts() override;
    void ApplyFilter() override;
    bool HasMarkedRecords() override;
    data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords) override;
    bool RunReportMD(framework::TRepCaptionItem& item, int index, int count,
                     bool perDetail) override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;
    std::string GetReportFileName(int index) override;

private:
    void buildPages();
    void clientTabChanged();
    framework::ReportRef history(const framework::TRepCaptionItem& item, core::DateTime begin,
                                 core::DateTime end);

    std::unique_ptr<framework::ClientGroupTab> groupTab_;
    QTabWidget* pgcClients_ = nullptr;
    std::unique_ptr<data::MemTable> DS_TempReport;
    QCheckBox* status_[4] = {};
    QRadioButton* deadline_[3] = {};
    QDateEdit* DTSel1_ = nullptr;
    QDateEdit* DTSel2_ = nullptr;
    QCheckBox* CB_ViewOP_ = nullptr;
    bool formingAllowed_ = false;
};

}  // namespace rebateplans
