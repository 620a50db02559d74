/*
 * Builds the user's menus from flat menu rows and hands their services to the service manager.
 * Load walks the rows from owner 0 downwards, making a menu from a group row and a service item
 * from any other; an item that fails to load goes to a separate list, shown once at the end.
 * RegisterServices then numbers the top-level menus and adds their items to the manager, so it has
 * to follow Load. A menu owns its items and sub-menus, while children holds plain pointers to both
 * in row order.
 */
#include "hostshell/TMenuCfg.h"

#include "hostshell/ConsoleText.h"
#include "hostshell/TServiceItem.h"
#include "hostshell/TSrvList.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "framework/BaseService.h"
#include "framework/UiAction.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"

namespace hostshell {
TTRQMenu::TTRQMenu(int id, std::string caption) : ID(id), Caption(std::move(caption)) {}

TTRQMenu::~TTRQMenu() {
    // Sub-menus first, then the own services, each freeing its window before its module.
    children.clear();
    subMenus.clear();
    services.clear();
}

void TTRQMenu::RegisterServices(TServiceManager& manager, int groupNo,
                                core::MessageService& prompts) {
    // Refused items are gathered first and erased after the loop, since erasing from services
    // while iterating over it would invalidate the iteration.
    std::vector<TServiceItem*> refused;
    for (auto& item : services) {
        try {
            manager.Add(item.get());
            item->GroupIndex = groupNo;
        } catch (const core::Error& e) {
            refused.push_back(item.get());
            prompts.showMessage({core::trim(e.userMessage()), textbank::text(textbank::rstrError),
                                 core::MessageIcon::Error});
        }
    }
    for (auto* item : refused) {
        // The plain pointer leaves children before the item itself is destroyed with its services
        // entry, so children keeps no dangling pointer.
        std::erase_if(children, [item](const Child& c) {
            return std::holds_alternative<TServiceItem*>(c) && std::get<TServiceItem*>(c) == item;
        });
        std::erase_if(services, [item](const auto& s) { return s.get() == item; });
    }
    for (auto& sub : subMenus) sub->RegisterServices(manager, groupNo, prompts);
}

TMenuCfg::TMenuCfg(std::filesystem::path moduleFolder, Translation translation)
    : moduleFolder_(std::move(moduleFolder)), translation_(std::move(translation)) {
    showNotLoaded = [](const auto& list) { ShowNotLoaded(list); };
}

TMenuCfg::~TMenuCfg() { Clear(); }

void TMenuCfg::Load(const std::vector<MenuRow>& rows) {
    ExpandSubMenu(nullptr, 0, rows);
    if (!notLoaded_.empty() && showNotLoaded) showNotLoaded(notLoaded_);
}

void TMenuCfg::ExpandSubMenu(TTRQMenu* parent, int ownerId, const std::vector<MenuRow>& rows) {
    std::vector<TTRQMenu*> queued;
    // Example: a group row with idCfg 5 and owner 0 becomes a top-level menu on the first pass;
    // the pass started for it with ownerId 5 then picks the rows whose owner is 5.
    for (const auto& row : rows) {
        if (row.owner != ownerId) continue;
        if (row.isGroup) {
            // A menu's name is shown in the user's language, as a service's name is.
            auto menu =
                std::make_unique<TTRQMenu>(row.idCfg, translation_.TranslateAplText(row.menuName));
            queued.push_back(menu.get());
            if (!parent) {
                menus_.push_back(std::move(menu));
            } else {
                parent->children.push_back(menu.get());
                parent->subMenus.push_back(std::move(menu));
            }
            continue;
        }
        if (!parent)
            throw core::InternalError("TMenuCfg.ExpandSubMenu",
                                      "The Services is not included in group (IsGroup = 0; node = nil)");
        const std::string caption = translation_.TranslateAplText(row.srvName);
        try {
            auto item = std::make_unique<TServiceItem>(moduleFolder_, row.dllName, row.guid,
                                                       translation_);
            item->setSourceCaption(caption);
            item->CreateBtn = row.createBtn;
            item->ItemMode = row.itemMode;
            item->SetMode(row.itemMode);
            if (row.isLang) {
                const Translation t = translation_;
                item->setTranslateFunc([t](std::string& text) { text = t.TranslateEn(text); });
            } else {
                item->setTranslateFunc({});
            }
            item->setTranslateCaption(row.isLang);
            item->setTranslateDescription(row.isLang);
            parent->children.push_back(item.get());
            parent->services.push_back(std::move(item));
        } catch (const std::exception& e) {
            // A plain service object carries the caption, file and GUID, with the error text as
            // its description, so one unreadable module does not stop the rows after it.
            auto service = std::make_unique<framework::TBaseService>();
            service->setSourceCaption(caption);
            service->setSourceDescription(
                core::trim(translation_.TranslateAplText(framework::userMessageOf(e))));
            service->DLLName = row.dllName;
            service->GUID = row.guid;
            service->GroupIndex = 0;
            notLoaded_.push_back(std::move(service));
        }
    }
    // A menu listed under its own ID would be expanded without end.
    for (auto* menu : queued)
        if (menu->ID != ownerId) ExpandSubMenu(menu, menu->ID, rows);
}

void TMenuCfg::RegisterServices(TServiceManager& manager, core::MessageService& prompts) {
    // Numbering starts at 1 and sub-menus share the number of their top-level menu: with two
    // top-level menus, all services under the second get 2.
    int group = 1;
    for (auto& menu : menus_) menu->RegisterServices(manager, group++, prompts);
}

void TMenuCfg::Clear() {
    notLoaded_.clear();
    menus_.clear();
}

}  // namespace hostshell
