#pragma once

#include "framework/ReportWindow.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QTabWidget;
class QTableView;
class QTimer;

namespace db {
class Package;
}
namespace framework {
class FirmTypeBoxes;
class QueryDataSet;
class SelectRadioFilter;
}  // namespace framework

namespace servtariff {

class CompPages;

// The rows' keys of a grid: the current row's neighbour found again after a removal or a
// refresh, on the same screen line.
void removeAndRelocate(QTableView* grid, data::DataSet& ds, const std::vector<std::string>& keys,
                       const std::function<void()>& removal);
void refreshAndRelocate(QTableView* grid, data::DataSet& ds, const std::vector<std::string>& keys);

// "Тарифы сервисного обслуживания": the marked tariffs and, for the current tariff, its clients
// (with their edit marks, kept on the server, and activity) and its services, read again 400 ms
// after the last move; the dialogs keep tariffs, services and assignments. Every action is one
// operation: its calls commit together at its end, a failing one undoes them all.
class TfmTariff : public framework::ReportWindow {
public:
    explicit TfmTariff(const framework::FormArgs& args);
    ~TfmTariff() override;

protected:
    void FillFuncAccessList() override;
    void AfterCreateForm() override;
    void SaveFormSettings() override;
    bool ProceedReport(framework::TRepCaptionItem& item, framework::IEXLReportDM* report, int index,
                       int count) override;
    void SetTexts() override;
    void SettDBGrid(QTableView* grid) override;
    // Space on the edit column marks the client for editing as a click on it does.
    bool GridKeyPress(QTableView* grid, QKeyEvent* event) override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;
    data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords) override;

private:
    QAction* action(const char* name, void (TfmTariff::*handler)());
    void updateActions();
    void reloadDetails();
    void applyClientFilter();
    std::int64_t tariffId() const;
    std::string tariffCaption() const;

    void createTariff();
    void updateTariff();
    void assignClients();
    void updateClientDates();
    void disassignClients();
    void serviceOfClient();
    void assignServices();
    void disassignService();
    void showServices();
    void setEditMarks(int how);  // 0 all, 1 none, 2 invert
    void clientCellClicked(int column);

    std::unique_ptr<db::Package> pack_;
    std::unique_ptr<db::Package> marks_;
    framework::QueryDataSet* clients_ = nullptr;
    framework::QueryDataSet* services_ = nullptr;
    QTableView* clientsGrid_ = nullptr;
    QTableView* servicesGrid_ = nullptr;
    QTabWidget* details_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* infoLabel_ = nullptr;
    QGroupBox* activity_ = nullptr;  // the legend of the activity pictures
    std::array<QLabel*, 2> activityTexts_{};
    QTimer* follow_ = nullptr;
    framework::SelectRadioFilter* status_ = nullptr;
    std::unique_ptr<framework::FirmTypeBoxes> firmTypes_;
    std::unique_ptr<CompPages> compPages_;
    std::unique_ptr<data::DataSet> reportSource_;
    std::array<bool, 8> rights_{true, true, true, true, true, true, true, true};

    QAction *acCreateTariff_ = nullptr, *acUpdateTariff_ = nullptr,
            *acAssignClientsTariff_ = nullptr, *actUpdateDateClient_ = nullptr,
            *acDisassignClientsTariff_ = nullptr, *acServiceOfClient_ = nullptr,
            *acAssignServiceTariff_ = nullptr, *acDisassignServiceTariff_ = nullptr,
            *acService_ = nullptr, *actClientTariffAllCheck_ = nullptr,
            *actClientTariffUnCheckAll_ = nullptr, *actClientTariffInvert_ = nullptr;
};

}  // namespace servtariff
