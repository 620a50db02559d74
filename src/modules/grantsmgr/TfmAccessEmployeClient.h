#pragma once

#include "ClientFilters.h"

#include "framework/TDlgBaseForm.h"

#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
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

// The editor of the staff-to-client right: which clients each staff member sees. Two pages
// that mirror each other: "Персонал" (staff, the default links' pseudo member first, and the
// chosen member's clients) and "Клиенты" (clients and the chosen client's staff), with a
// filter panel of staff state, client choice, client state and firm types. Links are added
// through the pickers of Pickerlib and removed after a question; the window that opened the
// editor keeps or undoes all of it when the editor closes.
class TfmAccessEmployeClient : public framework::TDlgBaseForm {
public:
    explicit TfmAccessEmployeClient(const framework::FormArgs& args);
    ~TfmAccessEmployeClient() override;

    framework::QueryDataSet* oqACCESS_EMPLOYE_CLIENT() const { return links_; }
    framework::QueryDataSet* oqClients() const { return clients_; }
    framework::QueryDataSet* oqACCESS_CLIENT_EMPLOYE() const { return clientStaff_; }
    QTabWidget* PageControl1() const { return pages_; }
    framework::SelectRadioFilter* RadioGroup1() const { return staffState_; }
    framework::SelectRadioFilter* rgrFilter() const { return clientChoice_; }
    framework::SelectRadioFilter* RadioGroup2() const { return clientState_; }
    QGroupBox* gbFirmType() const { return firmType_; }
    QCheckBox* firmTypeBox(int tag) const { return firmTypeBoxes_[tag]; }
    // 255 every client, 1 firms, 0 private persons: what the client picker offers.
    int ClientKind() const;
    const std::string& FirmTypeFilter() const { return firmTypeFilter_; }

protected:
    void AfterCreateForm() override;
    void FormShow() override;
    void FormClose() override;
    void SetTexts() override;

private:
    QWidget* makeStaffPage();
    QWidget* makeClientsPage();
    QWidget* makeFilterPanel();

    void insClient();
    void delClient();
    void delAllClient();
    void insEmploye();
    void delEmploye();
    void delAllEmploye();
    void applyStaffFilter();
    void applyClientFilter();
    void firmTypeClicked();
    void pageChanged();
    void refreshLinks();
    void updateActions();
    framework::QueryDataSet& currentPageDataSet() const;
    FirmTypes tickedFirmTypes() const;
    void paintFirmTypeBoxes();

    std::unique_ptr<db::Package> pack_;
    framework::QueryDataSet* links_ = nullptr;
    framework::QueryDataSet* clients_ = nullptr;
    framework::QueryDataSet* clientStaff_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QLabel* staffCaption_ = nullptr;
    QLabel* clientsCaption_ = nullptr;
    framework::SelectRadioFilter* staffState_ = nullptr;
    framework::SelectRadioFilter* clientChoice_ = nullptr;
    framework::SelectRadioFilter* clientState_ = nullptr;
    QGroupBox* firmType_ = nullptr;
    QCheckBox* firmTypeBoxes_[3] = {};
    QAction* acInsClient_ = nullptr;
    QAction* acDelClient_ = nullptr;
    QAction* acDelAllClient_ = nullptr;
    QAction* acInsEmploye_ = nullptr;
    QAction* acDelEmploye_ = nullptr;
    QAction* acDelAllEmploye_ = nullptr;
    std::string firmTypeFilter_;
};

}  // namespace grantsmgr
