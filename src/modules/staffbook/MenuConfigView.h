#pragma once

#include "TMnuItem.h"

#include "db/RowSet.h"

#include <QGroupBox>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class Session;
class StoredProc;
}  // namespace db

namespace staffbook {

// The launcher's menu as an access type gets it, read-only: the tree of menu groups and service
// items (V_MENUCFG, V_SRVITEMS) and, for the selected item, its module file and its rights,
// granted or denied. The tree is built again only for another access type.
class MenuConfigView : public QGroupBox {
public:
    explicit MenuConfigView(QWidget* parent);
    ~MenuConfigView() override;

    // The session and schema the view reads; the caller keeps both.
    void setDatabase(db::Session* session, const std::string& schema);

    // Shows the menu of access type `accessId`; nothing when it is shown already. A menu item
    // whose service is not registered stops the building with "Not found ItemID=<id>"
    // (core::Error); the nodes made so far stay.
    void LoadMenuConfig(std::int64_t accessId);
    // The rights of the selected node (the tree's selection handler).
    void ShowMenuItemRights(QTreeWidgetItem* node);
    // Clears the rights list and selects the first node, as a change of page does.
    void resetSelection();

    QTreeWidget* TreeView1() const { return tree_; }
    QLabel* LIBLabel() const { return libLabel_; }
    QListWidget* RightList() const { return rights_; }
    std::int64_t shownAccess() const { return shown_; }

private:
    void AddMenuLevel(QTreeWidgetItem* parent, std::int64_t owner);
    // The service row of `itemId`; throws core::Error when there is none.
    std::size_t FindServiceItem(std::int64_t itemId) const;

    QTreeWidget* tree_;
    QLabel* libLabel_;
    QListWidget* rights_;
    db::Session* session_ = nullptr;
    std::string schema_;
    std::unique_ptr<db::StoredProc> spRight_;
    db::RowSet menu_;      // MenuCfgTbl: the access type's rows in SORT_ORDER
    db::RowSet services_;  // SrvItemTbl
    std::vector<std::unique_ptr<TMnuItem>> items_;
    std::int64_t shown_ = -1;
};

}  // namespace staffbook
