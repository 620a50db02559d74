#pragma once

#include "framework/TDlgBaseForm.h"

#include <memory>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableView;

namespace db {
class Package;
}
namespace framework {
class QueryDataSet;
class SelectRadioFilter;
}  // namespace framework

namespace grantsmgr {

// The editor of the report right: report roles, each with its staff members and its reports
// per service. Roles are added and changed in the role dialog, reports chosen in the report
// chooser, staff members through the staff picker of Pickerlib; removals ask first. The window
// that opened the editor keeps or undoes all of it when the editor closes.
class TfmAccessEmployeReport : public framework::TDlgBaseForm {
public:
    explicit TfmAccessEmployeReport(const framework::FormArgs& args);
    ~TfmAccessEmployeReport() override;

    framework::QueryDataSet* oqACCESS_ROLES_EMPLOYEE() const { return roleStaff_; }
    framework::QueryDataSet* oqServices() const { return services_; }
    framework::QueryDataSet* oqACCESS_ROLES_REPORTS() const { return roleReports_; }
    QTabWidget* PageControl1() const { return pages_; }
    framework::SelectRadioFilter* RadioGroup1() const { return staffState_; }
    std::int64_t CurrentRoleId() const { return currentRoleId_; }
    const std::string& CurrentServiceGuid() const { return currentServiceGuid_; }

protected:
    void AfterCreateForm() override;
    void SetTexts() override;

private:
    QWidget* makeStaffPage();
    QWidget* makeReportsPage();

    void addRole();
    void editRole();
    void delRole();
    void insEmploye();
    void delEmploye();
    void delAllEmploye();
    void insReport();
    void delReport();
    void delReportsService();
    void delAllReport();

    void roleScrolled();
    void serviceScrolled();
    void reopenRoleStaff();
    void reopenRoleReports();
    void showReportDescription();
    void refreshRoles(std::int64_t locateId);
    void refreshQuietly(framework::QueryDataSet& query);
    void updateActions();

    std::unique_ptr<db::Package> pack_;
    framework::QueryDataSet* roleStaff_ = nullptr;
    framework::QueryDataSet* services_ = nullptr;
    framework::QueryDataSet* roleReports_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QPlainTextEdit* roleDesc_ = nullptr;
    QPlainTextEdit* reportDesc_ = nullptr;
    framework::SelectRadioFilter* staffState_ = nullptr;
    QAction* acAddRole_ = nullptr;
    QAction* acEditRole_ = nullptr;
    QAction* acDelRole_ = nullptr;
    QAction* acInsEmploye_ = nullptr;
    QAction* acDelEmploye_ = nullptr;
    QAction* acDelAllEmploye_ = nullptr;
    QAction* acInsReport_ = nullptr;
    QAction* acDelReports_ = nullptr;
    QAction* acDelReportsService_ = nullptr;
    QAction* acDelAllReport_ = nullptr;
    std::int64_t currentRoleId_ = 0;
    std::string currentServiceGuid_;
};

// The role dialog: a new role (mode 0) or a change of one (mode 1). OK stores it through the
// package and stays open, with a warning, while the name is blank.
class TfrmAccessEmployeRepRole : public framework::TDlgBaseForm {
public:
    explicit TfrmAccessEmployeRepRole(const framework::FormArgs& args);

    int Mode = 0;
    std::int64_t RoleId = 0;
    QLineEdit* edRoleName() const { return name_; }
    QPlainTextEdit* memRoleDesc() const { return desc_; }

protected:
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    void save();
    std::unique_ptr<db::Package> pack_;
    QLineEdit* name_;
    QPlainTextEdit* desc_;
    bool saved_ = false;
};

// The report chooser: the reports of one service that the role lacks, with marks. OK needs a
// marked report and gives the marked reports' GUIDs in the list's order.
class TfrmAccessEmployeeRepReport : public framework::TDlgBaseForm {
public:
    explicit TfrmAccessEmployeeRepReport(const framework::FormArgs& args);

    std::int64_t RoleId = 0;
    std::string ServiceGuid;
    const std::vector<std::string>& chosen() const { return chosen_; }
    QTableView* grid() const { return grid_; }

protected:
    void AfterCreateForm() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void SetTexts() override;

private:
    QTableView* grid_;
    QPlainTextEdit* desc_;
    QAction* actSelectAll_;
    QAction* actRemSelection_;
    QAction* actInvertSelection_;
    std::vector<std::string> chosen_;
};

}  // namespace grantsmgr
