/*
 * Builds a read-only tree of the menu that one access type gets and shows the library and the
 * rights of the selected entry. LoadMenuConfig reads the menu rows and the service rows into
 * memory, then AddMenuLevel turns them into nodes level by level, looking up each registered
 * service with FindServiceItem. Nodes carry a plain pointer to their menu item while items_ owns
 * it, so the tree and items_ are filled and emptied together. Selecting a node leads to
 * ShowMenuItemRights. setDatabase has to come first, since loading without a session does nothing.
 */
#include "MenuConfigView.h"
#include "StaffbookTexts.h"
#include "textbank/QtText.h"

#include "textbank/ComLanguages.h"

#include "core/Error.h"
#include "db/Component.h"
#include "db/Query.h"
#include "db/StoredProc.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace staffbook {

namespace {

// Stored in each node below the root and tested on selection. The root stores neither value, so
// its data reads as 0 and it is treated like a group.
constexpr int kGroupPicture = 1;
constexpr int kItemPicture = 2;
// The node's picture and its menu item, kept in the node.
constexpr int kPictureRole = Qt::UserRole;
constexpr int kItemRole = Qt::UserRole + 1;

using textbank::qs;

// NULL counts as 0: a row with a NULL OWNER lands on the top level, a NULL ISGROUP makes it an
// item and a NULL ITEMID leaves it without a service.
std::int64_t number(const core::Variant& v) {
    return v.isNull() ? 0 : v.toInt64();
}

}  // namespace

MenuConfigView::MenuConfigView(QWidget* parent)
    : QGroupBox(parent),
      tree_(new QTreeWidget(this)),
      libLabel_(new QLabel(this)),
      rights_(new QListWidget(this)) {
    setObjectName("MenuConfigView");
    setTitle("  " + qs(texts::rstr_MenuConfiguration));
    tree_->setObjectName("TreeView1");
    tree_->setHeaderHidden(true);
    libLabel_->setObjectName("LIBLabel");
    rights_->setObjectName("RightList");
    rights_->setFixedWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_, 1);
    auto* library = new QHBoxLayout;
    library->addWidget(new QLabel(qs(texts::rstrStaffLibrary), this));
    library->addWidget(libLabel_, 1);
    layout->addLayout(library);
    layout->addWidget(rights_);
    QObject::connect(tree_, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* node, QTreeWidgetItem*) { ShowMenuItemRights(node); });
}

MenuConfigView::~MenuConfigView() = default;

void MenuConfigView::setDatabase(db::Session* session, const std::string& schema) {
    // An unchanged pair keeps the procedure object whose pointer the menu items on show were
    // created with.
    if (session == session_ && schema == schema_) return;
    session_ = session;
    schema_ = schema;
    spRight_ = std::make_unique<db::StoredProc>(session, nullptr, "spRight");
    spRight_->setProcName("XXX.MENUPACK.GET_MENU_ITEM_RIGHT");
    db::setShemaComponent(*spRight_, schema);
}

void MenuConfigView::LoadMenuConfig(std::int64_t accessId) {
    if (accessId == shown_ || !session_) return;
    // The nodes go before items_, because they hold plain pointers to the items that items_ frees.
    tree_->clear();
    items_.clear();
    rights_->clear();
    libLabel_->clear();
    auto* root = new QTreeWidgetItem(tree_, {qs(texts::rstr_MenuConfiguration)});
    root->setIcon(0, style()->standardIcon(QStyle::SP_ComputerIcon));
    // A null `access` means that the statement has no ACCESSID parameter to set. The rows are
    // returned by value, so they outlive the local query.
    auto read = [this](const char* name, const std::string& sql, const core::Variant& access) {
        db::Query q(session_, nullptr, name);
        q.setSql(sql);
        q.setSchema(schema_);
        if (!access.isNull()) q.setParam("ACCESSID", access);
        q.open();
        return q.rows();
    };
    menu_ = read("MenuCfgTbl",
                 "SELECT * FROM &SHEMA.V_MENUCFG WHERE ACCESSID = :ACCESSID ORDER BY SORT_ORDER",
                 core::Variant(accessId));
    services_ = read("SrvItemTbl", "SELECT * FROM &SHEMA.V_SRVITEMS ORDER BY DLLNAME, SRVNAME", {});
    // Set before the tree is built, so a build stopped by an unregistered service is not started
    // again for the same access type.
    shown_ = accessId;
    // Expands the tree on leaving the method, also when AddMenuLevel throws, so the nodes made up
    // to then are visible.
    struct Expand {
        QTreeWidget* tree;
        ~Expand() { tree->expandAll(); }
    } expand{tree_};
    AddMenuLevel(root, 0);
}

// Adds the rows whose OWNER is `owner` under `parent`, then calls itself with each group's ID_CFG
// as the next owner. A group with ID_CFG 5 under owner 0 thus receives the rows with OWNER 5.
// Siblings keep the SORT_ORDER of the query because menu_ is scanned from the start for every
// level.
void MenuConfigView::AddMenuLevel(QTreeWidgetItem* parent, std::int64_t owner) {
    // The groups of this level are descended once the level itself is built.
    std::vector<std::pair<std::int64_t, QTreeWidgetItem*>> groups;
    for (std::size_t r = 0; r < menu_.size(); ++r) {
        if (number(menu_.value(r, "OWNER")) != owner) continue;
        const int idCfg = int(number(menu_.value(r, "ID_CFG")));
        const int sortOrder = int(number(menu_.value(r, "SORT_ORDER")));
        if (number(menu_.value(r, "ISGROUP")) != 0) {
            auto item = TMnuItem::CreateGroup(idCfg, sortOrder, int(owner));
            auto* node = new QTreeWidgetItem(parent, {qs(menu_.value(r, "MENUNAME").toString())});
            node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
            node->setData(0, kPictureRole, kGroupPicture);
            // The pointer stays valid after the move into items_: the unique_ptr changes hands,
            // the object stays where it is.
            node->setData(0, kItemRole, QVariant::fromValue(static_cast<void*>(item.get())));
            items_.push_back(std::move(item));
            groups.emplace_back(idCfg, node);
            continue;
        }
        std::string name = textbank::text(texts::rstr_Indefinite);
        std::string dllName;
        const std::int64_t itemId = number(menu_.value(r, "ITEMID"));
        // Without a positive ITEMID the item keeps the "Undefined" name and an empty library; with
        // one, the service must exist or FindServiceItem throws.
        if (itemId > 0) {
            const std::size_t s = FindServiceItem(itemId);
            name = services_.value(s, "SRVNAME").toString();
            textbank::TranslateAplText(name);
            dllName = services_.value(s, "DLLNAME").toString();
        }
        const core::Variant mode = menu_.value(r, "ITEMMODE");
        auto item = TMnuItem::CreateItem(idCfg, sortOrder, rights_, spRight_.get(), dllName,
                                         mode.isNull() ? std::string() : mode.toString(),
                                         int(owner), int(itemId));
        auto* node = new QTreeWidgetItem(parent, {qs(name)});
        node->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        node->setData(0, kPictureRole, kItemPicture);
        node->setData(0, kItemRole, QVariant::fromValue(static_cast<void*>(item.get())));
        items_.push_back(std::move(item));
    }
    // Descending backwards does not affect the display, since each group's rows go under its own
    // node.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) AddMenuLevel(it->second, it->first);
}

std::size_t MenuConfigView::FindServiceItem(std::int64_t itemId) const {
    for (std::size_t s = 0; s < services_.size(); ++s)
        if (number(services_.value(s, "ITEMID")) == itemId) return s;
    throw core::Error(core::ErrorCategory::Database,
                      textbank::format(texts::rstrStaffNoMenuService, {std::to_string(itemId)}));
}

void MenuConfigView::ShowMenuItemRights(QTreeWidgetItem* node) {
    // A null node, the root and the groups have no rights to show, so what the previous item left
    // is cleared.
    if (!node || node->data(0, kPictureRole).toInt() != kItemPicture) {
        rights_->clear();
        libLabel_->clear();
        return;
    }
    auto* item = static_cast<TMnuItem*>(node->data(0, kItemRole).value<void*>());
    if (!item) return;
    libLabel_->setText(qs(item->DLLName));
    rights_->setVisible(true);
    item->PrepareRight(rights_);
}

// The list is cleared explicitly because setCurrentItem raises no change signal when the first
// node is already the current one.
void MenuConfigView::resetSelection() {
    rights_->clear();
    if (tree_->topLevelItemCount() > 0) tree_->setCurrentItem(tree_->topLevelItem(0));
}

}  // namespace staffbook
