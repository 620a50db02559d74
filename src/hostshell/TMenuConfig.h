#pragma once

#include "hostshell/MenuDialogs.h"
#include "hostshell/TLoader.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class Package;
class RowSet;
}  // namespace db

namespace hostshell {

struct AdminContext;
class MenuTree;

// The menu configuration window of administrators: the access groups, the menu tree of the
// current group (menus, sub-menus and service items with their rights) and the registered
// services. Every change is one user operation: its MENUPACK calls run in one transaction of
// the shared session, committed when the operation ends and undone whole when it fails.
// changed() tells the caller whether the menus should be rebuilt.
class TMenuConfig : public QDialog {
public:
    explicit TMenuConfig(AdminContext& context, QWidget* parent = nullptr);
    ~TMenuConfig() override;

    bool changed() const { return changed_; }

    QTabWidget* pages() const { return pages_; }
    QTreeWidget* accessGrid() const { return dbgAccess_; }
    QTreeWidget* menuTree() const;
    QTreeWidget* rightsList() const { return lvRightList_; }
    QLabel* fileLabel() const { return lbFileName_; }
    QTreeWidget* servicesGrid() const { return dbgServices_; }
    // The window's actions by name ("acInsMenu", "acAddSrv" ...).
    QAction* action(const char* name) const;

    // The modal dialogs the window opens; tests replace them to drive the dialogs (the
    // defaults are QDialog::exec).
    std::function<bool(TSelSrv&)> runSelection;
    std::function<bool(TRightsEdit&)> runRightsEditor;
    LoaderRunner runLoader;

    // Whether the registered services hold `guid` (exactly as written).
    bool GUIDExists(const std::string& guid) const;
    // Whether `source` may be dropped on `target`: not on itself or its own descendants, and a
    // service item not on the root.
    bool CanMoveNode(QTreeWidgetItem* source, QTreeWidgetItem* target) const;
    // Moves `source` to its place under or beside `target` (MOVE_ITEM) and rebuilds the tree.
    void DropNode(QTreeWidgetItem* source, QTreeWidgetItem* target);
    // The tree node with this caption (the first met, depth first); null when none.
    QTreeWidgetItem* findNode(const QString& caption) const;
    TMnuItem* nodeItem(QTreeWidgetItem* node) const;
    // Selects the access group of that name; false when there is none.
    bool selectAccess(const QString& name);

private:
    struct AccessRow {
        std::int64_t id = 0;
        std::string name;
    };
    struct ServiceRow {
        std::int64_t itemId = 0;
        std::string guid, dllName, srvName, trName;
        bool createBtn = false;
    };

    void createActions();
    void createLayout();
    // Runs one user operation through the error boundary; `changes` sets the changed flag when
    // it completes.
    bool operation(const char* name, const std::function<void()>& work, bool changes = true);
    db::Package& menupack();

    void OpenAccess(std::int64_t positionOn = -1);
    void OpenServices(std::int64_t positionOn = -1);
    std::int64_t currentAccessId() const;
    const AccessRow* currentAccess() const;
    const ServiceRow* currentService() const;
    const ServiceRow* serviceById(std::int64_t itemId) const;

    void BuildTree();
    void addChildren(QTreeWidgetItem* parent, const db::RowSet& rows, std::int64_t owner,
                     int depth);
    void nodeSelected();
    void applyRules();

    void InsMenu();
    void RenameMenu();
    void DelMenu();
    void AddService();
    void DelService();
    void ChgRights();
    void InsAccess();
    void UpdAccess();
    void DelAccess();
    void CreateLike();
    void AddSrv();
    void DelSrv();
    void DelEntires(bool ask);
    void ToggleButton();
    void SetAllButtons(int how);
    void ListServices();
    void deleteNode(QTreeWidgetItem* node);
    std::optional<std::string> askName(const std::string& caption, const std::string& value,
                                       int maxLength);

    AdminContext& context_;
    std::unique_ptr<db::Package> menupack_;
    bool changed_ = false;
    std::vector<AccessRow> access_;
    std::vector<ServiceRow> services_;
    std::vector<std::unique_ptr<TMnuItem>> nodes_;
    QTabWidget* pages_ = nullptr;
    QTreeWidget* dbgAccess_ = nullptr;
    MenuTree* tvMenu_ = nullptr;
    QTreeWidget* lvRightList_ = nullptr;
    QLabel* lbFileName_ = nullptr;
    QTreeWidget* dbgServices_ = nullptr;
    std::map<std::string, QAction*> actions_;
    bool filling_ = false;
    friend class MenuTree;
};

// Shows the menu configuration window modally; whether anything was changed.
bool ShowMenuConfig(AdminContext& context, QWidget* parent);

}  // namespace hostshell
