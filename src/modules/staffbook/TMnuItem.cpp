/*
 * Creates the nodes of the menu configuration view and paints an item's rights into a list. Both
 * factories hand the node to the caller; an item also keeps unowned pointers to the rights
 * procedure and the list, which must outlive it.
 */
#include "TMnuItem.h"

#include "core/Error.h"

#include <QApplication>
#include <QListWidget>
#include <QStyle>

namespace staffbook {

// A group gets no rights procedure and no list, so the PrepareRight without arguments throws on
// it.
std::unique_ptr<TMnuItem> TMnuItem::CreateGroup(int idCfg, int sortOrder, int owner) {
    std::unique_ptr<TMnuItem> item(new TMnuItem);
    item->ID_CFG = idCfg;
    item->Owner = owner;
    item->SortOrder = sortOrder;
    item->SetMode({});
    item->group_ = true;
    return item;
}

std::unique_ptr<TMnuItem> TMnuItem::CreateItem(int idCfg, int sortOrder, QListWidget* rightsView,
                                               db::StoredProc* rights, const std::string& dllName,
                                               const std::string& itemMode, int owner, int itemId) {
    // The constructor is private, so std::make_unique cannot be used.
    std::unique_ptr<TMnuItem> item(new TMnuItem);
    item->ID_CFG = idCfg;
    item->ItemID = itemId;
    item->Owner = owner;
    item->SetMode(itemMode);
    item->DLLName = dllName;
    item->AccessList.AccessProc = rights;
    item->AccessList.ID_CFG = idCfg;
    item->RightsView = rightsView;
    item->SortOrder = sortOrder;
    return item;
}

void TMnuItem::PrepareRight(QListWidget* view) {
    if (!view) throw core::InternalError("TMenuItem.PrepareRight", "Flist=nil");
    // Reading comes before clearing, so a failed read leaves the old rows in place.
    AccessList.FetchIsNeed();
    view->clear();
    const QIcon granted = QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon denied = QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton);
    for (int i = 0; i < AccessList.Count(); ++i) {
        const framework::TAccessItem& right = AccessList.Items(i);
        // Passing the list appends the row and makes the list its owner; clear() above deletes it.
        auto* row = new QListWidgetItem(QString::fromStdString(right.Caption()), view);
        row->setIcon(right.Granted() ? granted : denied);
        // The picture's number, as the list's pictures are numbered.
        row->setData(Qt::UserRole, right.Granted() ? GrantedImage : DeniedImage);
    }
}

}  // namespace staffbook
