#include "schema/seed/DemoMenus.h"

#include "core/TextUtils.h"
#include "db/Package.h"
#include "db/Session.h"

#include <algorithm>
#include <string>
#include <vector>

namespace schema {
namespace {

// The access group of the administrators that every schema is created with.
constexpr std::int64_t kAdministrators = 1;
// The language package's id of English.
constexpr std::int64_t kEnglish = 9;

void translate(db::Session& session, const MenuText& text) {
    if (text.second.empty() || text.first.empty()) return;
    const db::Binds key{{"S", text.first}, {"L", kEnglish}};
    session.execute("DELETE FROM TEXT_TRANSLATION WHERE SOURCE_TEXT = :S AND LANG_ID = :L", key);
    session.execute(
        "INSERT INTO TEXT_TRANSLATION (SOURCE_TEXT, LANG_ID, TRANSLATION) VALUES (:S, :L, :T)",
        {{"S", text.first}, {"L", kEnglish}, {"T", text.second}});
}

}  // namespace

std::vector<std::string> registerDemoMenus(db::Session& session,
                                           const std::vector<MenuModule>& modules,
                                           const std::filesystem::path& moduleFolder) {
    db::Package menu(&session, nullptr, "opMENUPACK", session.schema() + ".MENUPACK");
    const db::RowSet groups = session.fetch("SELECT ACCESSID FROM ACCESS_GROUP ORDER BY ACCESSID");
    for (const MenuModule& module : modules) {
        translate(session, module.menu);
        std::vector<std::int64_t> items;
        for (const MenuModule::Service& s : module.services) {
            items.push_back(
                menu.execProc("INS_SRVITEM", {std::int64_t(0), std::int64_t(1), s.guid, module.file,
                                              s.name.first, std::int64_t(0)})
                    .byName("PITEMID")
                    .value.toInt64());
            translate(session, s.name);
            translate(session, s.description);
            std::int64_t right = 0;
            for (const MenuText& r : s.rights) {
                menu.execProc("INS_SRVITEM_MODE", {s.guid, ++right, r.first, std::int64_t(0)});
                translate(session, r);
            }
            std::int64_t position = 0;
            std::vector<std::string> registered;
            for (const MenuModule::Report& r : s.reports) {
                // Entries of a service's list may share a report (and its right): it is
                // registered once.
                if (std::find(registered.begin(), registered.end(), r.guid) != registered.end())
                    continue;
                registered.push_back(r.guid);
                menu.execProc(
                    "INS_REPORT_ITEM",
                    {s.guid, r.guid, r.name.first,
                     r.description.first.empty() ? r.name.first : r.description.first, position++});
                translate(session, r.name);
                translate(session, r.description);
            }
        }
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const std::int64_t access = groups.row(g)[0].toInt64();
            // Modules that name the same menu share it.
            const core::Variant existing = session.scalar(
                "SELECT MIN(ID_CFG) FROM MENU_ITEM WHERE ACCESSID = :A AND OWNER = 0 AND ISGROUP = "
                "1 "
                "AND MENUNAME = :N",
                {{"A", access}, {"N", module.menu.first}});
            const std::int64_t group =
                !existing.isNull()
                    ? existing.toInt64()
                    : menu.execProc("INS_MENUGRP",
                                    {std::int64_t(0), module.menu.first, std::int64_t(0), access})
                          .byName("PID")
                          .value.toInt64();
            for (std::size_t i = 0; i < items.size(); ++i) {
                const std::size_t rights = module.services[i].rights.size();
                const std::string mode =
                    access == kAdministrators
                        ? "1" + std::string(rights, '1')
                        : "1" + (rights ? "1" + std::string(rights - 1, '0') : std::string());
                menu.execProc("INS_MENUITEM", {std::int64_t(0), group, access, items[i], mode});
            }
        }
    }
    // An item of a module that is not built leaves the menus; the seed's stand-in service of a
    // built module that offers no service of its GUID goes altogether (registration, rights and
    // reports, and its reports' places in the report roles), so that no list of services names
    // the module's window twice.
    auto bare = [](std::string guid) {
        std::erase_if(guid, [](char c) { return c == '{' || c == '}'; });
        return core::upperCase(guid);
    };
    auto offered = [&](const std::string& dll, const std::string& guid) {
        for (const MenuModule& module : modules)
            if (module.file == dll)
                for (const MenuModule::Service& s : module.services)
                    if (bare(s.guid) == bare(guid)) return true;
        return false;
    };
    std::vector<std::string> leftOut;
    const db::RowSet services =
        session.fetch("SELECT ITEMID, DLLNAME, GUID FROM SRV_ITEM ORDER BY ITEMID");
    for (std::size_t i = 0; i < services.size(); ++i) {
        const std::string dll = services.row(i)[1].toString();
        const bool built = std::filesystem::exists(moduleFolder / dll);
        if (built && offered(dll, services.row(i)[2].toString())) continue;
        menu.execProc("DEL_SRV_FROM_ALL_MNU", {services.row(i)[0]});
        if (!built) leftOut.push_back(dll);
        else
            menu.execProc("DEL_SRVITEM", {services.row(i)[0]});
    }
    session.execute(
        "DELETE FROM REPORT_ROLE_ITEM WHERE NOT EXISTS (SELECT 1 FROM SRV_REPORT R WHERE "
        "R.RGUID = REPORT_ROLE_ITEM.RGUID)");
    // Menus that lost every item go too.
    for (;;) {
        const core::Variant empty = session.scalar(
            "SELECT MIN(G.ID_CFG) FROM MENU_ITEM G WHERE G.ISGROUP = 1 "
            "AND NOT EXISTS (SELECT 1 FROM MENU_ITEM C WHERE C.OWNER = G.ID_CFG AND C.ACCESSID = G.ACCESSID)");
        if (empty.isNull()) break;
        menu.execProc("DEL_MENUITEM", {empty});
    }
    session.commit();
    return leftOut;
}

}  // namespace schema
