#pragma once

#include "framework/BaseService.h"

#include <memory>
#include <string>

class QListWidget;

namespace db {
class StoredProc;
}

namespace staffbook {

// One node of the menu configuration view: a menu group, or a service item with the rights of
// the access type on it (read once, at the item's first showing). The staff module's own class,
// apart from the launcher's menu items.
class TMnuItem : public framework::TBaseService {
public:
    static std::unique_ptr<TMnuItem> CreateGroup(int idCfg, int sortOrder, int owner);
    // `rights` is the procedure that reads an item's rights (MENUPACK.GET_MENU_ITEM_RIGHT);
    // `rightsView` the list the item shows them in. Neither is owned.
    static std::unique_ptr<TMnuItem> CreateItem(int idCfg, int sortOrder, QListWidget* rightsView,
                                                db::StoredProc* rights, const std::string& dllName,
                                                const std::string& itemMode, int owner, int itemId);

    // Shows the item's rights in the list, one row each, with the granted or the denied
    // picture. A missing list is a programming error (core::InternalError).
    void PrepareRight(QListWidget* view);
    void PrepareRight() { PrepareRight(RightsView); }

    int ID_CFG = 0;
    int ItemID = 0;
    int Owner = 0;
    QListWidget* RightsView = nullptr;
    int GrantedImage = 0;
    int DeniedImage = 1;
    // Whether the node is a group (picture 1) or a service item (picture 2).
    bool isGroup() const { return group_; }

private:
    TMnuItem() = default;
    bool group_ = false;
};

}  // namespace staffbook
