#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>
#include "core/MessageService.h"

#include "hostshell/MenuRow.h"
#include "hostshell/Translation.h"

namespace framework {
class TBaseService;
}

namespace hostshell {

class TServiceItem;
class TServiceManager;


// A menu of the main menu: its own services and sub-menus in row order.
class TTRQMenu {
public:
    TTRQMenu(int id, std::string caption);
    ~TTRQMenu();

    using Child = std::variant<TServiceItem*, TTRQMenu*>;

    int ID;
    std::string Caption;
    std::vector<std::unique_ptr<TServiceItem>> services;
    std::vector<std::unique_ptr<TTRQMenu>> subMenus;
    std::vector<Child> children;

    // Registers the services (group number of the top-level menu); a service already live
    // is shown in an error box and removed from the menu.
    void RegisterServices(TServiceManager& manager, int groupNo, core::MessageService& prompts);
};

// The user's menus built from the menu rows. Services whose module cannot be read are left out
// of the menus and collected with the reason; the list is shown once after the whole load.
//
//   hostshell::TMenuCfg menus(moduleFolder, translation);
//   menus.Load(rows);                  // shows the services not loaded, if any
//   menus.RegisterServices(manager, prompts);
class TMenuCfg {
public:
    TMenuCfg(std::filesystem::path moduleFolder, Translation translation);
    ~TMenuCfg();

    // Throws core::InternalError for a menu item outside any menu.
    void Load(const std::vector<MenuRow>& rows);
    void RegisterServices(TServiceManager& manager, core::MessageService& prompts);
    void Clear();

    const std::vector<std::unique_ptr<TTRQMenu>>& menus() const { return menus_; }
    const std::vector<std::unique_ptr<framework::TBaseService>>& notLoaded() const {
        return notLoaded_;
    }
    // Shows the services not loaded; by default the TSrvList window.
    std::function<void(const std::vector<std::unique_ptr<framework::TBaseService>>&)> showNotLoaded;

private:
    void ExpandSubMenu(TTRQMenu* parent, int ownerId, const std::vector<MenuRow>& rows);

    std::filesystem::path moduleFolder_;
    Translation translation_;
    std::vector<std::unique_ptr<TTRQMenu>> menus_;
    std::vector<std::unique_ptr<framework::TBaseService>> notLoaded_;
};

}  // namespace hostshell
