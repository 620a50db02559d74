/*
 * Lets an administrator edit the menu tree of an access group and the list of registered services.
 * Access groups, services and tree nodes are read from the database into access_, services_ and
 * nodes_, and the widgets find their record there by row or stored index. Changes to the tree go
 * through the MENUPACK procedures inside operation(), after which BuildTree reads the tree anew
 * instead of patching it. While lists are being refilled, filling_ keeps the selection signals
 * from starting further work. applyRules then sets which actions fit the current page and node.
 */
#include "hostshell/TMenuConfig.h"

#include "hostshell/AdminContext.h"
#include "hostshell/ConsoleText.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/Session.h"
#include "framework/UiAction.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/LauncherTexts.h"
#include "widgets/MaximisedBelowMain.h"
#include "widgets/WheelMovesCurrentRow.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hostshell {
namespace {

constexpr int kNodeRole = Qt::UserRole + 1;  // index of the node's TMnuItem; -1 for the root
enum NodeImage { RootImage = 0, GroupImage = 1, ItemImage = 2 };
// Deeper menus than this are a loop in the menu rows.
constexpr int kMaxDepth = 64;

// A null column reads as 0, so a menu row with a null OWNER counts as owned by 0 and hangs
// directly below the root.
std::int64_t integerOf(const db::RowSet& rows, std::size_t i, const char* field) {
    const core::Variant v = rows.value(i, field);
    return v.isNull() ? 0 : v.toInt64();
}

}  // namespace

// The menu tree: dragging a node onto another moves it there through the window's rules; the
// tree never moves nodes itself, the window rebuilds it from the database.
class MenuTree : public QTreeWidget {
public:
    explicit MenuTree(TMenuConfig& owner) : QTreeWidget(&owner), owner_(owner) {
        setHeaderHidden(true);
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::InternalMove);
    }

protected:
    // The base handler is not called, so the window's rules alone decide whether the cursor shows
    // a permitted drop. Over empty space itemAt gives null, which CanMoveNode refuses.
    void dragMoveEvent(QDragMoveEvent* event) override {
        QTreeWidgetItem* target = itemAt(event->position().toPoint());
        if (owner_.CanMoveNode(currentItem(), target)) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->ignore();
        }
    }
    void dropEvent(QDropEvent* event) override {
        QTreeWidgetItem* source = currentItem();
        QTreeWidgetItem* target = itemAt(event->position().toPoint());
        // With MoveAction as the result, Qt's item view would remove the dragged node itself once
        // the drag ends. IgnoreAction leaves the tree untouched until the rebuild.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        if (owner_.CanMoveNode(source, target)) {
            // The rebuild destroys the nodes under the drag: it runs after the drop returns.
            QMetaObject::invokeMethod(
                &owner_,
                [this, s = owner_.nodeItem(source) ? owner_.nodeItem(source)->ID : 0,
                 t = owner_.nodeItem(target) ? owner_.nodeItem(target)->ID : 0] {
                    // The queued call carries menu IDs because node pointers may be gone by the
                    // time it runs. A target ID of 0 stands for the root; an ID no longer in the
                    // tree gives null, and DropNode then does nothing.
                    owner_.DropNode(findById(s), t ? findById(t) : topLevelItem(0));
                },
                Qt::QueuedConnection);
        }
    }

private:
    QTreeWidgetItem* findById(int id) const {
        // The walk starts at the root and covers the whole tree; the root has no TMnuItem, so it
        // can never match.
        for (QTreeWidgetItemIterator it(topLevelItem(0)); *it; ++it)
            if (auto* node = owner_.nodeItem(*it); node && node->ID == id) return *it;
        return nullptr;
    }
    TMenuConfig& owner_;
};

TMenuConfig::TMenuConfig(AdminContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName("TMenuConfig");
    setWindowTitle(qs(tableText(context_.texts, table::MenuSetup)));
    // Actions come before the layout, because createLayout looks them up by name to fill the
    // toolbars.
    createActions();
    createLayout();
    resize(671, 556);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Maximised, the window keeps below the main window, whose menu stays in sight.
    new widgets::MaximisedBelowMain(this, 0);
    operation(
        "TMenuConfig.FormShow",
        [this] {
            // The order matters: BuildTree reads the menu of the current access group, so the
            // access list must be filled and positioned first.
            OpenAccess();
            OpenServices();
            BuildTree();
        },
        false);
    // Runs after the first load whatever its outcome, so the actions match what was actually read.
    applyRules();
}

TMenuConfig::~TMenuConfig() = default;

QTreeWidget* TMenuConfig::menuTree() const {
    return tvMenu_;
}

QAction* TMenuConfig::action(const char* name) const {
    // An unknown name gives null, and the callers in this window use the result directly. A name
    // used in createLayout or applyRules must therefore be one registered in actions_ beforehand.
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

db::Package& TMenuConfig::menupack() {
    // The package object is created on first use and then kept, so opening the window just to look
    // at it creates none.
    if (!menupack_)
        menupack_ = std::make_unique<db::Package>(&context_.session, nullptr, "opMENUPACK",
                                                  context_.schema + ".MENUPACK");
    return *menupack_;
}

bool TMenuConfig::operation(const char* name, const std::function<void()>& work, bool changes) {
    // done becomes true only when work runs to its end, so any exception, including the UserBreak
    // thrown on a cancel, counts as not done. Callers that merely reload pass false for changes:
    // their success does not mark the window as changed, and their failure does not start another
    // rebuild.
    bool done = false;
    framework::runAction(name, &context_.session, [&] {
        work();
        done = true;
    });
    if (done && changes) changed_ = true;
    // A failed operation was undone in the database; the window shows the database again.
    if (!done && changes)
        framework::runAction("TMenuConfig.Refresh", &context_.session, [this] { BuildTree(); });
    return done;
}

void TMenuConfig::createActions() {
    auto make = [this](const char* name, const std::string& text, const char* shortcut,
                       void (TMenuConfig::*slot)()) {
        auto* a = new QAction(qs(text), this);
        a->setObjectName(name);
        a->setToolTip(a->text());
        if (shortcut) a->setShortcut(QKeySequence(shortcut));
        a->setShortcutContext(Qt::WindowShortcut);
        // Actions made with a null slot are connected separately below, because their handlers
        // need an argument or run as an operation that changes nothing.
        if (slot) connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        // Adding the action to the window is what makes its shortcut work, even where no toolbar
        // shows it.
        addAction(a);
        actions_[name] = a;
        return a;
    };
    const auto& t = context_.texts;
    const QStyle* st = style();
    make("acInsMenu", tableText(t, table::AddMenu), "Ctrl+Ins", &TMenuConfig::InsMenu)
        ->setIcon(st->standardIcon(QStyle::SP_FileDialogNewFolder));
    make("acRenameMenu", tableText(t, table::RenameMenu), "Ctrl+F2", &TMenuConfig::RenameMenu)
        ->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    make("acDelMenu", tableText(t, table::DeleteMenu), "Ctrl+Del", &TMenuConfig::DelMenu)
        ->setIcon(st->standardIcon(QStyle::SP_TrashIcon));
    make("acAddService", tableText(t, table::AddMenuItem), "Ins", &TMenuConfig::AddService)
        ->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    make("acDelService", tableText(t, table::DeleteMenuItem), "Del", &TMenuConfig::DelService)
        ->setIcon(st->standardIcon(QStyle::SP_DialogDiscardButton));
    make("acChgRights", textbank::text(textbank::rstrAccess), "F2", &TMenuConfig::ChgRights)
        ->setIcon(st->standardIcon(QStyle::SP_DialogYesButton));
    make("acRefreshMenu", textbank::text(textbank::rstr_to_Refresh), nullptr, nullptr);
    connect(action("acRefreshMenu"), &QAction::triggered, this, [this] {
        operation(
            "TMenuConfig.acRefreshMenu", [this] { BuildTree(); }, false);
    });
    make("acInsAccess", textbank::text(textbank::rstr_to_Add), nullptr, &TMenuConfig::InsAccess);
    make("acUpdAccess", textbank::text(textbank::rstr_to_Edit), nullptr, &TMenuConfig::UpdAccess);
    make("acDelAccess", textbank::text(textbank::rstr_to_Delete), nullptr, &TMenuConfig::DelAccess);
    make("acCreateLike", tableText(t, table::CreateAs), nullptr, &TMenuConfig::CreateLike);
    make("acRefreshAccess", textbank::text(textbank::rstr_to_Refresh), nullptr, nullptr);
    connect(action("acRefreshAccess"), &QAction::triggered, this, [this] {
        operation(
            "TMenuConfig.acRefreshAccess",
            [this] {
                // The current ID is passed by value before the list is cleared, so the same group
                // is selected again if it still exists. OpenAccess blocks the selection signal
                // while it refills the list, hence the explicit BuildTree.
                OpenAccess(currentAccessId());
                BuildTree();
            },
            false);
    });
    make("acAddSrv", textbank::text(textbank::rstr_to_Add), "Ctrl+A", &TMenuConfig::AddSrv);
    make("acDelSrv", textbank::text(textbank::rstr_to_Delete), "Ctrl+D", &TMenuConfig::DelSrv);
    make("acRefreshSrv", textbank::text(textbank::rstr_to_Refresh), nullptr, nullptr);
    connect(action("acRefreshSrv"), &QAction::triggered, this, [this] {
        operation(
            "TMenuConfig.acRefreshSrv",
            [this] { OpenServices(currentService() ? currentService()->itemId : -1); }, false);
    });
    make("acDelEntires", tableText(t, table::DeleteFromAllMenus), "Ctrl+Shift+Del", nullptr);
    connect(action("acDelEntires"), &QAction::triggered, this, [this] { DelEntires(true); });
    make("acSellAll", textbank::text(textbank::rstr_to_SelectAll), "Ctrl+S", nullptr);
    make("acDeSellAll", textbank::text(textbank::rstr_to_Unselect), "Ctrl+U", nullptr);
    make("acInvSellAll", textbank::text(textbank::rstr_to_InvertSelect), "Ctrl+I", nullptr);
    connect(action("acSellAll"), &QAction::triggered, this, [this] { SetAllButtons(1); });
    connect(action("acDeSellAll"), &QAction::triggered, this, [this] { SetAllButtons(0); });
    connect(action("acInvSellAll"), &QAction::triggered, this, [this] { SetAllButtons(2); });
    action("acAddSrv")->setIcon(st->standardIcon(QStyle::SP_FileDialogNewFolder));
    action("acDelSrv")->setIcon(st->standardIcon(QStyle::SP_TrashIcon));
    action("acDelEntires")->setIcon(st->standardIcon(QStyle::SP_DialogDiscardButton));
}

void TMenuConfig::createLayout() {
    pages_ = new QTabWidget(this);

    // The menu page: access groups on the left, the tree and the item's rights on the right.
    auto* menuPage = new QWidget(pages_);
    dbgAccess_ = new QTreeWidget(menuPage);
    dbgAccess_->setRootIsDecorated(false);
    dbgAccess_->setHeaderLabels({qs(textbank::rstrAccess)});
    new widgets::WheelMovesCurrentRow(dbgAccess_);
    // Moving to another access group shows that group's menu. Refilling the list also changes the
    // current row, and without the filling_ test each refill would start extra rebuilds.
    connect(dbgAccess_, &QTreeWidget::currentItemChanged, this, [this] {
        if (!filling_)
            operation(
                "TMenuConfig.AccessTblAfterScroll", [this] { BuildTree(); }, false);
    });
    connect(dbgAccess_, &QTreeWidget::itemDoubleClicked, this, [this] { UpdAccess(); });
    auto* accessBar = new QToolBar(menuPage);
    for (const char* name : {"acInsAccess", "acUpdAccess", "acDelAccess", "acRefreshAccess"})
        accessBar->addAction(action(name));
    auto* createLike = new QPushButton(action("acCreateLike")->text(), menuPage);
    // trigger() does nothing on a disabled action, so the rule set in applyRules holds for the
    // button as well.
    connect(createLike, &QPushButton::clicked, action("acCreateLike"), &QAction::trigger);
    auto* left = new QWidget(menuPage);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(dbgAccess_);
    leftLayout->addWidget(accessBar);
    leftLayout->addWidget(createLike);

    tvMenu_ = new MenuTree(*this);
    // nodeSelected tests filling_ itself, so the signals sent during a rebuild end there.
    connect(tvMenu_, &QTreeWidget::currentItemChanged, this, [this] { nodeSelected(); });
    // A double click on an item edits its rights; on a group or the root it keeps just the tree's
    // own behaviour.
    connect(tvMenu_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        if (nodeItem(node) && !nodeItem(node)->isGroup()) ChgRights();
    });
    auto* menuBar = new QToolBar(menuPage);
    menuBar->setOrientation(Qt::Vertical);
    for (const char* name :
         {"acInsMenu", "acDelMenu", "acRenameMenu", "acAddService", "acDelService"})
        menuBar->addAction(action(name));
    lvRightList_ = new QTreeWidget(menuPage);
    lvRightList_->setRootIsDecorated(false);
    lvRightList_->setHeaderHidden(true);
    connect(lvRightList_, &QTreeWidget::itemDoubleClicked, this, [this] { ChgRights(); });
    lbFileName_ = new QLabel(menuPage);
    auto* rightsBar = new QToolBar(menuPage);
    rightsBar->addAction(action("acChgRights"));
    auto* rights = new QWidget(menuPage);
    auto* rightsLayout = new QVBoxLayout(rights);
    rightsLayout->setContentsMargins(0, 0, 0, 0);
    rightsLayout->addWidget(new QLabel(qs(tableText(context_.texts, table::AccessRights)), rights));
    auto* rightsRow = new QHBoxLayout;
    rightsRow->addWidget(rightsBar);
    rightsRow->addWidget(lbFileName_, 1);
    rightsLayout->addLayout(rightsRow);
    rightsLayout->addWidget(lvRightList_);
    auto* treeRow = new QWidget(menuPage);
    auto* treeLayout = new QHBoxLayout(treeRow);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(tvMenu_, 1);
    treeLayout->addWidget(menuBar);
    auto* rightSplit = new QSplitter(Qt::Vertical, menuPage);
    rightSplit->addWidget(treeRow);
    rightSplit->addWidget(rights);
    rightSplit->setSizes({330, 150});
    auto* split = new QSplitter(menuPage);
    split->addWidget(left);
    split->addWidget(rightSplit);
    split->setSizes({200, 450});
    (new QVBoxLayout(menuPage))->addWidget(split);
    pages_->addTab(menuPage, qs(tableText(context_.texts, table::MenuConfiguration)));

    // The services page.
    auto* servicesPage = new QWidget(pages_);
    dbgServices_ = new QTreeWidget(servicesPage);
    dbgServices_->setRootIsDecorated(false);
    new widgets::WheelMovesCurrentRow(dbgServices_);
    dbgServices_->setHeaderLabels({qs(textbank::rstrService), qs(textbank::rstrFile),
                                   qs(tableText(context_.texts, table::Button))});
    dbgServices_->setColumnWidth(0, 260);
    dbgServices_->setColumnWidth(1, 160);
    // Column 2 is the check mark column. Its rows are not user-checkable, so a click arrives here
    // and ToggleButton does the work.
    connect(dbgServices_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int column) {
        if (column == 2) ToggleButton();
    });
    auto* toggle = new QAction(this);
    toggle->setShortcut(Qt::Key_Space);
    // The widget context limits Space to the moments when the service list has the focus; the
    // listing shortcut below is limited in the same way.
    toggle->setShortcutContext(Qt::WidgetShortcut);
    connect(toggle, &QAction::triggered, this, [this] { ToggleButton(); });
    dbgServices_->addAction(toggle);
    auto* listing = new QAction(this);
    listing->setObjectName("acListServices");
    listing->setShortcut(QKeySequence("Ctrl+V"));
    listing->setShortcutContext(Qt::WidgetShortcut);
    connect(listing, &QAction::triggered, this, [this] { ListServices(); });
    dbgServices_->addAction(listing);
    actions_["acListServices"] = listing;
    auto* servicesBar = new QToolBar(servicesPage);
    for (const char* name : {"acAddSrv", "acDelSrv", "acRefreshSrv", "acDelEntires", "acSellAll",
                             "acDeSellAll", "acInvSellAll"})
        servicesBar->addAction(action(name));
    auto* servicesLayout = new QVBoxLayout(servicesPage);
    servicesLayout->addWidget(dbgServices_);
    servicesLayout->addWidget(servicesBar);
    pages_->addTab(servicesPage, qs(tableText(context_.texts, table::ServiceList)));
    // Connected after both pages are added, so the signal sent when the first page becomes current
    // is not handled during construction. Page 1 is the services page by the order of the addTab
    // calls; applyRules and DelService rely on the same index.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            operation(
                "TMenuConfig.tsServicesShow",
                [this] { OpenServices(currentService() ? currentService()->itemId : -1); }, false);
        applyRules();
    });

    auto* close = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                  qs(textbank::rstr_to_Close), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(bottom);
}

// --- data ------------------------------------------------------------------------------------

void TMenuConfig::OpenAccess(std::int64_t positionOn) {
    // Reloads the access groups and selects the one with ID positionOn, or the first row if that
    // ID is absent. The query is opened before access_ is cleared, so a failing query leaves the
    // old list in place.
    db::Query query(&context_.session, nullptr, "AccessTbl");
    query.setSql("SELECT * FROM &shema.V_ACCESS &ORDER &FIELD");
    query.setSchema(context_.schema);
    // The two macros complete the statement, so the rows come sorted by NAME.
    query.setMacroKeyword("ORDER", "ORDER BY");
    query.setMacroIdentifier("FIELD", "NAME");
    query.open();
    access_.clear();
    for (std::size_t i = 0; i < query.rows().size(); ++i)
        access_.push_back(
            {integerOf(query.rows(), i, "ACCESSID"), query.rows().value(i, "NAME").toString()});
    filling_ = true;
    dbgAccess_->clear();
    int current = access_.empty() ? -1 : 0;
    // List rows are added in the order of access_, so row n of the widget is access_[n].
    // currentAccess depends on this; sorting the widget by itself would break it.
    for (std::size_t i = 0; i < access_.size(); ++i) {
        new QTreeWidgetItem(dbgAccess_, {QString::fromStdString(access_[i].name)});
        if (access_[i].id == positionOn) current = int(i);
    }
    if (current >= 0) dbgAccess_->setCurrentItem(dbgAccess_->topLevelItem(current));
    filling_ = false;
}

void TMenuConfig::OpenServices(std::int64_t positionOn) {
    // Reloads the registered services and keeps the selection on positionOn where it still exists.
    // It replaces the contents of services_, so pointers obtained earlier from currentService or
    // serviceById are invalid afterwards.
    db::Query query(&context_.session, nullptr, "SrvItemTbl");
    query.setSql(
        "SELECT SI.*, 0 AS F_SEL FROM &shema.V_SRVITEMS SI ORDER BY SI.SRVNAME, SI.DLLNAME");
    query.setSchema(context_.schema);
    query.open();
    services_.clear();
    for (std::size_t i = 0; i < query.rows().size(); ++i) {
        ServiceRow row;
        row.itemId = integerOf(query.rows(), i, "ITEMID");
        row.guid = query.rows().value(i, "GUID").toString();
        row.dllName = query.rows().value(i, "DLLNAME").toString();
        row.srvName = query.rows().value(i, "SRVNAME").toString();
        // The translated name is kept beside the stored one: the list and the tree show trName,
        // while srvName stays as it was read.
        row.trName = context_.translation.TranslateAplText(row.srvName);
        row.createBtn = integerOf(query.rows(), i, "CREATEBTN") == 1;
        services_.push_back(std::move(row));
    }
    filling_ = true;
    dbgServices_->clear();
    int current = services_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < services_.size(); ++i) {
        auto* row =
            new QTreeWidgetItem(dbgServices_, {qs(services_[i].trName), qs(services_[i].dllName)});
        row->setCheckState(2, services_[i].createBtn ? Qt::Checked : Qt::Unchecked);
        // Leaving out the user-checkable flag keeps Qt from flipping the check mark on its own,
        // which would show a state the database does not hold.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (services_[i].itemId == positionOn) current = int(i);
    }
    if (current >= 0) dbgServices_->setCurrentItem(dbgServices_->topLevelItem(current));
    filling_ = false;
    applyRules();
}

const TMenuConfig::AccessRow* TMenuConfig::currentAccess() const {
    // Maps the current row to its record by position. The result is null with no current row, and
    // the pointer lasts until OpenAccess next refills access_.
    const int row =
        dbgAccess_->currentItem() ? dbgAccess_->indexOfTopLevelItem(dbgAccess_->currentItem()) : -1;
    return row >= 0 && row < int(access_.size()) ? &access_[std::size_t(row)] : nullptr;
}

std::int64_t TMenuConfig::currentAccessId() const {
    // -1 means no group is current. Passed on to OpenAccess, it normally matches no row, so the
    // first one gets selected.
    return currentAccess() ? currentAccess()->id : -1;
}

const TMenuConfig::ServiceRow* TMenuConfig::currentService() const {
    // Same mapping as in currentAccess, but into services_; the reload handlers copy the itemId
    // out before OpenServices replaces the rows.
    const int row = dbgServices_->currentItem()
                        ? dbgServices_->indexOfTopLevelItem(dbgServices_->currentItem())
                        : -1;
    return row >= 0 && row < int(services_.size()) ? &services_[std::size_t(row)] : nullptr;
}

const TMenuConfig::ServiceRow* TMenuConfig::serviceById(std::int64_t itemId) const {
    // Searches the rows of the last OpenServices call; null means the ID was not among them.
    for (const ServiceRow& s : services_)
        if (s.itemId == itemId) return &s;
    return nullptr;
}

bool TMenuConfig::GUIDExists(const std::string& guid) const {
    // The comparison is exact, including letter case, and covers the services as last loaded.
    for (const ServiceRow& s : services_)
        if (s.guid == guid) return true;
    return false;
}

bool TMenuConfig::selectAccess(const QString& name) {
    for (int i = 0; i < dbgAccess_->topLevelItemCount(); ++i) {
        if (dbgAccess_->topLevelItem(i)->text(0) == name) {
            // If this changes the current row, the list's signal rebuilds the tree for the new
            // group. If the row was current already, nothing is rebuilt and the result is still
            // true.
            dbgAccess_->setCurrentItem(dbgAccess_->topLevelItem(i));
            return true;
        }
    }
    return false;
}

// --- the tree --------------------------------------------------------------------------------

TMnuItem* TMenuConfig::nodeItem(QTreeWidgetItem* node) const {
    // Null has two meanings here: no node at all, or the root, whose stored index is -1. Callers
    // that treat the root specially, such as applyRules and CanMoveNode, test the node pointer as
    // well.
    if (!node) return nullptr;
    const int index = node->data(0, kNodeRole).toInt();
    return index >= 0 && index < int(nodes_.size()) ? nodes_[std::size_t(index)].get() : nullptr;
}

QTreeWidgetItem* TMenuConfig::findNode(const QString& caption) const {
    // Goes through the tree from the top down and stops at the first match, so with equal captions
    // in several menus the uppermost one is returned.
    for (QTreeWidgetItemIterator it(tvMenu_); *it; ++it)
        if ((*it)->text(0) == caption) return *it;
    return nullptr;
}

void TMenuConfig::BuildTree() {
    // Set before clearing, because clearing the tree changes the current node and nodeSelected
    // would otherwise run in the middle of the rebuild.
    filling_ = true;
    tvMenu_->clear();
    nodes_.clear();
    lbFileName_->clear();
    lvRightList_->clear();
    auto* root =
        new QTreeWidgetItem(tvMenu_, {qs(tableText(context_.texts, table::MenuConfiguration))});
    root->setData(0, kNodeRole, -1);
    root->setIcon(0, style()->standardIcon(QStyle::SP_ComputerIcon));
    // Without a current access group there is no menu to read, and the tree consists of the root
    // alone.
    if (currentAccess()) {
        db::Query cfg(&context_.session, nullptr, "MenuCfgTbl");
        cfg.setSql("SELECT * FROM &shema.V_MENUCFG\nWHERE ACCESSID=:ACCESSID\nORDER BY SORT_ORDER");
        cfg.setSchema(context_.schema);
        cfg.setParam("ACCESSID", currentAccessId());
        cfg.open();
        // addChildren looks up captions, files and GUIDs in services_, so the services are read
        // again first; a service registered in the meantime is then found.
        OpenServices(currentService() ? currentService()->itemId : -1);
        // OpenServices ends by setting filling_ to false, so it has to be set again before nodes
        // are added.
        filling_ = true;
        addChildren(root, cfg.rows(), 0, 0);
    }
    tvMenu_->expandAll();
    tvMenu_->setCurrentItem(root);
    filling_ = false;
    // The selection signal was suppressed during the rebuild, so the rights list and the actions
    // are brought up to date by hand. The selection is now on the root, whatever node was current
    // before.
    nodeSelected();
}

void TMenuConfig::addChildren(QTreeWidgetItem* parent, const db::RowSet& rows, std::int64_t owner,
                              int depth) {
    // The root's children are added at depth 0, so depths 0 to 64 are built and a call at depth 65
    // returns without adding anything.
    if (depth > kMaxDepth) return;
    // Each call scans all the rows for those of one owner, so siblings keep the SORT_ORDER
    // sequence of the query and a menu's row may come after those of its children.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (integerOf(rows, i, "OWNER") != owner) continue;
        const int id = int(integerOf(rows, i, "ID_CFG"));
        const bool group = integerOf(rows, i, "ISGROUP") != 0;
        const std::int64_t itemId = integerOf(rows, i, "ITEMID");
        // A group is given -1 as its item ID whatever ITEMID holds. Example: ID_CFG 7, OWNER 3 and
        // ISGROUP 1 make a group with ID 7 under menu 3.
        auto mnu = std::make_unique<TMnuItem>(context_, id, group ? -1 : int(itemId), int(owner));
        mnu->SortOrder = int(integerOf(rows, i, "SORT_ORDER"));
        auto* node = new QTreeWidgetItem(parent);
        if (group) {
            mnu->setSourceCaption(rows.value(i, "MENUNAME").toString());
            node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        } else {
            // An item with ITEMID 0, null or negative is shown with the text for an undefined
            // service. A positive ID that is not in services_ stops the build with an error.
            const ServiceRow* service = itemId > 0 ? serviceById(itemId) : nullptr;
            if (itemId > 0 && !service)
                throw core::Error(core::ErrorCategory::Internal,
                                  "ItemID = " + std::to_string(itemId) + " is not found");
            mnu->setSourceCaption(service ? service->trName
                                          : textbank::text(textbank::rstrNotDefined));
            if (service) {
                mnu->GUID = service->guid;
                mnu->DLLName = service->dllName;
                mnu->CreateBtn = service->createBtn;
            }
            mnu->SetMode(rows.value(i, "ITEMMODE").toString());
            node->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        }
        node->setText(0, qs(mnu->Caption()));
        // The current size is the index the entry gets on the next line: the first node stores 0,
        // the second 1. Nothing may be added to nodes_ between these two lines.
        node->setData(0, kNodeRole, int(nodes_.size()));
        nodes_.push_back(std::move(mnu));
        if (group) addChildren(node, rows, id, depth + 1);
    }
}

void TMenuConfig::nodeSelected() {
    if (filling_) return;
    QTreeWidgetItem* node = tvMenu_->currentItem();
    TMnuItem* mnu = nodeItem(node);
    lvRightList_->clear();
    lbFileName_->clear();
    if (mnu && !mnu->isGroup()) {
        lbFileName_->setText(qs(mnu->DLLName));
        // Run as an operation that changes nothing: if reading the rights fails, the tree is not
        // rebuilt, which would move the selection back to the root.
        operation(
            "TMenuConfig.tvMenuChange", [&] { mnu->PrepareRightTo(lvRightList_, false); }, false);
    }
    applyRules();
}

void TMenuConfig::applyRules() {
    // OpenServices calls this in the middle of a rebuild too, so the result may be provisional;
    // nodeSelected calls it again when the tree is complete.
    const bool servicesPage = pages_ && pages_->currentIndex() == 1;
    const bool anyService = !services_.empty();
    for (const char* name : {"acDelEntires", "acSellAll", "acDeSellAll", "acInvSellAll"})
        action(name)->setEnabled(servicesPage && anyService);
    action("acAddSrv")->setEnabled(servicesPage);
    action("acDelSrv")->setEnabled(servicesPage && anyService);
    // The node rules: the root may get a menu; a group a menu, an item, a new name or go; an
    // item may go or get its rights changed.
    TMnuItem* mnu = tvMenu_ ? nodeItem(tvMenu_->currentItem()) : nullptr;
    // A current node without a TMnuItem is the root. With no current node at all, root, group and
    // item are all false and the node actions are disabled.
    const bool root = tvMenu_ && tvMenu_->currentItem() && !mnu;
    const bool group = mnu && mnu->isGroup();
    const bool item = mnu && !mnu->isGroup();
    action("acInsMenu")->setEnabled(!servicesPage && (root || group));
    action("acRenameMenu")->setEnabled(!servicesPage && group);
    action("acDelMenu")->setEnabled(!servicesPage && group);
    action("acAddService")->setEnabled(!servicesPage && group);
    // This action holds the Del key and DelService passes it on to DelSrv on the services page, so
    // there its state follows the service list instead of the tree.
    action("acDelService")->setEnabled(servicesPage ? anyService : item);
    action("acChgRights")->setEnabled(!servicesPage && item);
    action("acCreateLike")->setEnabled(!access_.empty());
}

bool TMenuConfig::CanMoveNode(QTreeWidgetItem* source, QTreeWidgetItem* target) const {
    if (!source || !target || source == target) return false;
    // A node may not go below itself. Dropping menu 5 onto a menu inside it would make it its own
    // ancestor, and the branch could no longer be reached from the root.
    for (QTreeWidgetItem* up = target->parent(); up; up = up->parent())
        if (up == source) return false;
    TMnuItem* moved = nodeItem(source);
    if (!moved) return false;  // the root stays where it is
    const bool targetIsRoot = !nodeItem(target);
    // An item bound to a service must stay inside some menu, so the root refuses it. A group may
    // be dropped on the root and becomes a top-level menu.
    return !(targetIsRoot && !moved->isGroup() && moved->ItemID > 0);
}

void TMenuConfig::DropNode(QTreeWidgetItem* source, QTreeWidgetItem* target) {
    // Checked again because this call was queued: the tree may have been rebuilt since the drop,
    // and either node may be null.
    if (!CanMoveNode(source, target)) return;
    TMnuItem* moved = nodeItem(source);
    TMnuItem* onto = nodeItem(target);
    // Onto the root: a top-level menu; onto a group: into it; onto an item: beside it.
    std::int64_t owner = 0, sortOrder = 0;
    // Example: dropping node 12 onto an item with Owner 4 and SortOrder 3 calls MOVE_ITEM with 12,
    // 4, 3. Dropping it onto the root passes 0 for both owner and order.
    if (onto && onto->isGroup()) {
        owner = onto->ID;
        sortOrder = onto->SortOrder;
    } else if (onto) {
        owner = onto->Owner;
        sortOrder = onto->SortOrder;
    }
    // The ID is copied out because BuildTree destroys the TMnuItem objects that moved and onto
    // point to.
    const int id = moved->ID;
    operation("TMenuConfig.tvMenuEndDrag", [&] {
        menupack().execProc("MOVE_ITEM", {std::int64_t(id), owner, sortOrder});
        BuildTree();
    });
}

// --- menu operations -------------------------------------------------------------------------

std::optional<std::string> TMenuConfig::askName(const std::string& caption,
                                                const std::string& value, int maxLength) {
    // The callers ask before they start an operation, so an empty result ends the action with no
    // database call and no rebuild.
    core::InputRequest request;
    request.caption = caption;
    request.prompt = textbank::text(textbank::rstrTitle);
    request.applyCaption = textbank::text(textbank::rstr_to_Apply);
    request.cancelCaption = textbank::text(textbank::rstr_to_Cancel);
    request.value = value;
    request.maxLength = maxLength;
    return context_.prompts.inputQuery(request);
}

void TMenuConfig::InsMenu() {
    QTreeWidgetItem* node = tvMenu_->currentItem();
    if (!node) return;
    const auto name = askName(
        textbank::format(textbank::rstr_fmt_Operation, {tableText(context_.texts, table::AddMenu)}),
        "", 50);
    if (!name) return;
    // The root gives null here and is passed as owner 0, the same owner from which BuildTree
    // starts reading.
    TMnuItem* owner = nodeItem(node);
    operation("TMenuConfig.acInsMenu", [&] {
        menupack().execProc(
            "INS_MENUGRP",
            {std::int64_t(0), *name, std::int64_t(owner ? owner->ID : 0), currentAccessId()});
        BuildTree();
    });
}

void TMenuConfig::RenameMenu() {
    TMnuItem* mnu = nodeItem(tvMenu_->currentItem());
    // The shortcut and the toolbar share one action, but the node is still tested here, since only
    // a group has a menu name to change.
    if (!mnu || !mnu->isGroup()) return;
    const auto name = askName(textbank::format(textbank::rstr_fmt_Operation,
                                               {tableText(context_.texts, table::RenameMenu)}),
                              mnu->Caption(), 50);
    if (!name) return;
    const int id = mnu->ID;
    operation("TMenuConfig.acRenameMenu", [&] {
        menupack().execProc("UPD_MENU", {std::int64_t(id), *name});
        BuildTree();
    });
}

void TMenuConfig::deleteNode(QTreeWidgetItem* node) {
    // The deepest nodes first, so no menu row is ever left without its owner. The tree is left
    // alone: the rebuild shows what the operation left, whether it completed or not.
    std::vector<int> ids;
    // Children are collected before their parent. Example: menu 5 holding menu 6, which holds item
    // 7, and item 8 gives the order 7, 6, 8, 5. The start node must not be the root, which has no
    // TMnuItem; both callers make sure of that.
    const std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* n) {
        for (int i = 0; i < n->childCount(); ++i) collect(n->child(i));
        ids.push_back(nodeItem(n)->ID);
    };
    collect(node);
    for (const int id : ids) menupack().execProc("DEL_MENUITEM", {std::int64_t(id)});
}

void TMenuConfig::DelMenu() {
    QTreeWidgetItem* node = tvMenu_->currentItem();
    TMnuItem* mnu = nodeItem(node);
    // The root has no TMnuItem and cannot be deleted. For any other node the question depends on
    // whether it is a group or an item.
    if (!mnu) return;
    const auto& question =
        tableText(context_.texts, mnu->isGroup() ? table::DeleteMenuQ : table::DeleteServiceQ);
    if (!context_.prompts.askYesNo(formatText(question, {mnu->Caption()}),
                                   textbank::text(textbank::rstrConfirmation)))
        return;
    // One operation for the whole subtree: a failure part-way leaves the menu as it was.
    operation("TMenuConfig.acDelMenu", [&] {
        deleteNode(node);
        BuildTree();
    });
}

void TMenuConfig::DelService() {
    // On the services page the same action means removing the selected service, and the tree's
    // current node is left alone.
    if (pages_->currentIndex() == 1) return DelSrv();
    QTreeWidgetItem* node = tvMenu_->currentItem();
    TMnuItem* mnu = nodeItem(node);
    if (!mnu || mnu->isGroup()) return;
    if (!context_.prompts.askYesNo(
            formatText(tableText(context_.texts, table::DeleteMenuItemQ), {mnu->Caption()}),
            textbank::text(textbank::rstrConfirmation)))
        return;
    operation("TMenuConfig.acDelService", [&] {
        deleteNode(node);
        BuildTree();
    });
}

void TMenuConfig::AddService() {
    QTreeWidgetItem* node = tvMenu_->currentItem();
    TMnuItem* group = nodeItem(node);
    if (!group || !group->isGroup()) return;
    // Copied as a plain value, so the insert calls do not depend on the node after the dialog has
    // run.
    const int groupId = group->ID;
    operation("TMenuConfig.acAddService", [&] {
        std::vector<TSrvItem> all;
        for (const ServiceRow& s : services_)
            all.push_back({int(s.itemId), s.createBtn, s.guid, s.dllName, s.trName});
        // Looks through nodes_, which holds the current access group's menu; a service used in
        // another group's menu still counts as absent.
        auto present = [this](int itemId) {
            for (const auto& n : nodes_)
                if (!n->isGroup() && n->ItemID == itemId) return true;
            return false;
        };
        TSelSrv dialog(
            context_, all, [&](int itemId) { return !present(itemId); }, this);
        if (dialog.offeredCount() == 0) {
            context_.prompts.showMessage({textbank::text(textbank::rstr_NotVacantService),
                                          tableText(context_.texts, table::ServiceRegistration),
                                          core::MessageIcon::Information});
            // Leaving by UserBreak keeps operation from marking the window as changed, here as on
            // a cancelled dialog or an empty choice.
            throw core::UserBreak();
        }
        if (!(runSelection ? runSelection(dialog) : dialog.exec() == QDialog::Accepted))
            throw core::UserBreak();
        const std::vector<TSrvItem> items = dialog.items();
        const std::vector<std::string> modes = dialog.modes();
        if (items.empty()) throw core::UserBreak();
        // items and modes are parallel lists: modes[i] belongs to items[i]. A service already in
        // the menu is reported and skipped, and the remaining ones are still inserted.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (present(items[i].ITEMID)) {
                context_.prompts.showMessage(
                    {textbank::format(
                         textbank::rstr_fmtmsg_ObjectExsts,
                         {textbank::format(textbank::rstr_fmt_AplService, {items[i].SrvName})}),
                     textbank::text(textbank::rstrNotification), core::MessageIcon::Warning});
                continue;
            }
            menupack().execProc("INS_MENUITEM",
                                {std::int64_t(0), std::int64_t(groupId), currentAccessId(),
                                 std::int64_t(items[i].ITEMID), modes[i]});
        }
        // One rebuild after the loop shows all the new items; present() reads nodes_, so the list
        // must not be replaced while the loop runs.
        BuildTree();
    });
}

void TMenuConfig::ChgRights() {
    TMnuItem* mnu = nodeItem(tvMenu_->currentItem());
    // An item with an empty mode has no rights to edit, so the editor does not open.
    if (!mnu || mnu->isGroup() || mnu->GetMode().empty()) return;
    operation("TMenuConfig.acChgRights", [&] {
        TRightsEdit editor(context_, *mnu, this);
        if (!(runRightsEditor ? runRightsEditor(editor) : editor.exec() == QDialog::Accepted))
            throw core::UserBreak();
        // The rights are written once the editor is accepted. The tree is not rebuilt, so the item
        // stays selected and just its rights list is filled again.
        mnu->AccessList.UpdateData();
        mnu->PrepareRightTo(lvRightList_, false);
    });
}

bool ShowMenuConfig(AdminContext& context, QWidget* parent) {
    TMenuConfig window(context, parent);
    window.exec();
    // The answer comes from changed() and not from the dialog result, so it is the same however
    // the window is closed.
    return window.changed();
}

}  // namespace hostshell
