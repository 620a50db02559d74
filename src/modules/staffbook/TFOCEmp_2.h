#pragma once

#include "framework/ReportWindow.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace core {
class TDBItemList;
}
namespace data {
class MemTable;
}
namespace framework {
class SelectRadioFilter;
}
namespace db {
class Package;
class RowSet;
}  // namespace db

namespace staffbook {

class MenuConfigView;

// The staff window: the staff members of the operating centre with marks for the reports, the
// state filter (in work, not in work, all), adding and editing a member where staff are kept in
// this system, and the staff reports on the report page. Ctrl+A, Ctrl+F, Ctrl+R and Ctrl+S do
// nothing inside this window (they would act on the launcher's toolbar); other windows keep them.
class TFOCEmp_2 : public framework::ReportWindow {
public:
    explicit TFOCEmp_2(const framework::FormArgs& args);
    ~TFOCEmp_2() override;

    QGroupBox* RadioGroup1() const;
    QPushButton* btnAddPerson() const { return btnAddPerson_; }
    QPushButton* btnUpdPerson() const { return btnUpdPerson_; }
    // Staff members are added and edited here (EMPLOYEPACK.VISIBLE_ADD answered 1).
    bool EmployeesManaged() const { return employeesManaged_; }
    // The staff member's state chosen in the filter: 0 in work, 1 not in work, 2 all.
    int StateIndex() const;

    void AddPerson();
    void UpdPerson();

    // ---- the login page ("Допуск") of the current member ---------------------------------
    QWidget* TabSheetLogin() const { return tabSheetLogin_; }
    QPushButton* BitBtn8() const { return bitBtn8_; }
    QPushButton* BitBtn9() const { return bitBtn9_; }
    QPushButton* BitBtn10() const { return bitBtn10_; }
    // Reads the current member's login and sets the login buttons.
    void LoadSysuser();
    // Gives the current member a login, changes it, or locks or opens it: each one operation,
    // which leaves nothing behind when one of its calls fails.
    void AddLogin();
    void ChangeLogin();
    void LockLogin();
    void ShowLoginHistory();

    // ---- the turnover report's parameters ---------------------------------------------------
    // The clients chosen for it; empty: every client of each staff member.
    const core::TDBItemList& SelectedClients() const { return *selectedClients_; }

protected:
    void FillFuncAccessList() override;
    void FormCreate() override;
    void FormShow() override;
    void SetTexts() override;
    data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords) override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;

private:
    class ShortcutGuard;
    void buildLoginPage();
    void MainPageControlChange();
    void QSysuserAfterOpen();
    // A value of the current member's login row; null without one.
    core::Variant sysuser(const char* field) const;
    std::int64_t currentMember() const;
    bool currentDismissed() const;
    void updateActions();
    void hideManagedColumns();
    // Whether the schema has what the turnover report needs (its client list key, the
    // turnover routine) and the client picker is there to choose its clients.
    bool TurnoverAvailable();
    // Takes the turnover report off the report list, with its parameter page.
    void removeTurnoverReport();
    void buildTurnoverPage();
    void setTurnoverTexts();
    void paintTurnoverRow();
    // "Все" forgets the chosen clients; "Выбрать" lets the client box pick them.
    void clientChoiceChanged(int item);
    void chooseClients();
    // The turnover report over the chosen clients, not yet prepared.
    framework::ReportRef turnoverReport();
    // Reads the list again and puts the cursor on the member `id`.
    void showMember(const core::Variant& id);

    std::unique_ptr<db::Package> pacEmp_;
    std::unique_ptr<ShortcutGuard> shortcuts_;
    QPushButton* btnAddPerson_ = nullptr;
    QPushButton* btnUpdPerson_ = nullptr;
    QPushButton* btnCheckAll_ = nullptr;
    QPushButton* btnUnCheckAll_ = nullptr;
    QPushButton* btnInvertCheck_ = nullptr;
    QWidget* tabSheetLogin_ = nullptr;
    QLabel* lblLogin_ = nullptr;
    QLabel* lblDateIn_ = nullptr;
    QLabel* lblAccess_ = nullptr;
    QLabel* lblState_ = nullptr;
    QCheckBox* chkAdmin_ = nullptr;
    QPushButton* bitBtn8_ = nullptr;
    QPushButton* bitBtn9_ = nullptr;
    QPushButton* bitBtn10_ = nullptr;
    QPushButton* btnHistory_ = nullptr;
    MenuConfigView* menuView_ = nullptr;
    QCheckBox* checkBoxSortClient_ = nullptr;
    QCheckBox* chkWithAccountCorrect_ = nullptr;
    framework::SelectRadioFilter* radioGroupClient_ = nullptr;
    QPushButton* edtClients_ = nullptr;
    std::unique_ptr<core::TDBItemList> selectedClients_;
    // The report's list: the marked members (or the current one) with their names.
    std::unique_ptr<data::MemTable> DS_TempReport;
    std::unique_ptr<db::RowSet> sysuser_;  // the current member's login row (none: no login)
    core::Variant sysuserPid_;             // the member it was read for

    bool canAddPerson_ = true;
    bool canEditPerson_ = true;
    bool canAddLogin_ = true;
    bool canEditLogin_ = true;
    bool canLockLogin_ = true;
    bool canChangeLogin_ = true;
    bool employeesManaged_ = false;
};

}  // namespace staffbook
