#pragma once

#include "framework/BaseService.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace db {
class Package;
class StoredProc;
}  // namespace db

namespace hostshell {

struct AdminContext;

// What the select-all, clear and invert actions of a check list do.
enum class CheckChange { All, None, Invert };
// Checks, clears or inverts column `column` of every row of a check list.
void changeChecks(QTreeWidget* list, CheckChange change, int column = 0);

// The object behind a group or item node of the menu configuration tree: its menu row (ID,
// ItemID -1 for a group, Owner, sort order) and, for an item, the service's caption and file and
// the item's rights, read through MENUPACK.GET_MENU_ITEM_RIGHT the first time they are shown
// and written through UPD_RIGHT.
class TMnuItem : public framework::TBaseService {
public:
    TMnuItem(AdminContext& context, int id, int itemId, int owner);
    ~TMnuItem() override;

    int ID;
    int ItemID;
    int Owner;
    bool isGroup() const { return ItemID < 0; }

    // One row per right with its translated caption: a check box per row for a checkable list,
    // else icon 0 (granted) or 1 (not granted). Reads the rights when still unread.
    void PrepareRightTo(QTreeWidget* list, bool checkable);
    // Right i becomes granted exactly when row i of the list is checked.
    void ApplyChecks(QTreeWidget* list);

private:
    std::unique_ptr<db::StoredProc> rightsProc_;
    std::unique_ptr<db::Package> menupack_;
};

// A registered service offered for a menu item.
struct TSrvItem {
    int ITEMID = 0;
    bool CreateBtn = false;
    std::string GUID;
    std::string DLLName;
    std::string SrvName;  // translated
};

// The service selection dialog: the registered services that may still be added to the menu,
// each with a check box, and the rights of the current service, which the new item grants.
// "Synchronise the selection of rights" makes a service's check grant or withdraw all its
// rights.
class TSelSrv : public QDialog {
public:
    // `offer` answers whether the service of an ITEMID may be offered.
    TSelSrv(AdminContext& context, const std::vector<TSrvItem>& services,
            const std::function<bool(int)>& offer, QWidget* parent = nullptr);

    int offeredCount() const;
    QTreeWidget* serviceList() const { return dbgServices_; }
    QTreeWidget* rightsList() const { return lvRights_; }
    QCheckBox* syncRights() const { return chRightsAll_; }
    QPushButton* applyButton() const { return btnApply_; }
    QAction* selectAllAction() const { return acSelectAll_; }
    QAction* rightsSelectAllAction() const { return acRightsAll_; }

    // The chosen services in list order with their access-mode texts ("1" and one digit per
    // right); same length and order.
    std::vector<TSrvItem> items() const;
    std::vector<std::string> modes() const;

    void done(int result) override;

private:
    struct Right {
        std::string name;
        bool checked = false;
    };
    void setChosen(int row, bool on);
    void showRights();
    void rightChanged(int row, bool on);
    int currentRow() const;

    AdminContext& context_;
    std::vector<TSrvItem> offered_;
    std::vector<bool> chosen_;
    std::map<int, std::vector<Right>> rights_;  // by ITEMID, in SORT_ORDER
    bool filling_ = false;
    QTreeWidget* dbgServices_ = nullptr;
    QTreeWidget* lvRights_ = nullptr;
    QCheckBox* chRightsAll_ = nullptr;
    QPushButton* btnApply_ = nullptr;
    QAction* acSelectAll_ = nullptr;
    QAction* acRightsAll_ = nullptr;
};

// The rights editor of one menu item: a check box per right; Apply copies the checks into the
// item (the caller writes them).
class TRightsEdit : public QDialog {
public:
    TRightsEdit(AdminContext& context, TMnuItem& item, QWidget* parent = nullptr);

    QTreeWidget* rightsList() const { return lvRights_; }
    QPushButton* applyButton() const { return btnApply_; }
    QLabel* serviceLabel() const { return lbService_; }

private:
    TMnuItem& item_;
    QTreeWidget* lvRights_ = nullptr;
    QPushButton* btnApply_ = nullptr;
    QLabel* lbService_ = nullptr;
};

}  // namespace hostshell
