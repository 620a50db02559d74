#pragma once

#include <string>
#include <vector>

namespace hostshell {

// One row of the user's menu configuration (V_MENUCFG, ordered by SORT_ORDER) with, for a
// menu item, its service's row of V_SRVITEMS.
struct MenuRow {
    int owner = 0;  // ID_CFG of the menu it belongs to; 0 at the top level
    bool isGroup = false;
    int idCfg = 0;
    std::string menuName;
    std::string itemMode;  // the access-mode string of a menu item
    std::string guid;
    std::string dllName;
    std::string srvName;  // SOURCE_SRVNAME where the view has it, else SRVNAME
    bool createBtn = false;
    bool isLang = false;
};

// One row of V_LANGUAGES: a language the user may choose.
struct LanguageRow {
    int langId = 0;
    int langSubId = 0;
    std::string name;
    bool aplChecked = false;  // the user's application language
    bool repChecked = false;
};

}  // namespace hostshell
