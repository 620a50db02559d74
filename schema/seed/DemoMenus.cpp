#include "schema/seed/DemoMenus.h"

#include "db/Package.h"
#include "db/Session.h"

#include <string>
#include <utility>
#include <vector>

namespace schema {
namespace {

// The services of Demo.so as the module declares them; the GUIDs are the module's identity.
struct DemoService {
    const char* guid;
    const char* name;
    std::vector<const char*> rights;
    std::vector<std::pair<const char*, const char*>> reports;  // GUID, name
    const char* adminMode;     // "1" + one flag per right
    const char* operatorMode;
};

const DemoService kDemoServices[] = {
    {"6B1E2F3A-4C5D-4E6F-8A9B-0C1D2E3F4A5B",
     "Демонстрация: карты",
     {"Добавление карты", "Изменение карты", "Удаление карты"},
     {{"3E8A1C5F-6B2D-4F7A-9C1E-2D3B4A5C6E7F", "Список карт"},
      {"9A7B6C5D-4E3F-4A1B-8C2D-1E0F9A8B7C6D", "Отмеченные карты"}},
     "1111",
     "1100"},
    {"{0F3C9A1D-2B4E-4C6A-9D8E-7F1A2B3C4D5E}", "Демонстрация: клиенты", {}, {}, "1", "1"},
};

// The English forms of the demo's names that the menus and the service list show, so that an
// English user sees no Russian name (the language package translates by the Russian text).
const std::pair<const char*, const char*> kEnglishNames[] = {
    {"Демонстрация", "Demonstration"},
    {"Демонстрация: карты", "Demonstration: cards"},
    {"Демонстрация: клиенты", "Demonstration: clients"},
    {"Карты клиентов", "Clients' cards"},
    {"Клиенты", "Clients"},
    {"Добавление карты", "Adding a card"},
    {"Изменение карты", "Changing a card"},
    {"Удаление карты", "Deleting a card"},
    {"Список карт", "List of cards"},
    {"Отмеченные карты", "Marked cards"},
};

// The access group of the administrators that every schema is created with.
constexpr std::int64_t kAdministrators = 1;

}  // namespace

std::vector<std::string> registerDemoModule(db::Session& session, const std::filesystem::path& modules) {
    db::Package menu(&session, nullptr, "opMENUPACK", session.schema() + ".MENUPACK");
    std::vector<std::int64_t> items;
    for (const DemoService& s : kDemoServices) {
        items.push_back(menu.execProc("INS_SRVITEM", {std::int64_t(0), std::int64_t(1), s.guid, "Demo.so", s.name,
                                                      std::int64_t(0)})
                            .byName("PITEMID")
                            .value.toInt64());
        std::int64_t right = 0;
        for (const char* name : s.rights) menu.execProc("INS_SRVITEM_MODE", {s.guid, ++right, name, std::int64_t(0)});
        std::int64_t position = 0;
        for (const auto& [guid, name] : s.reports)
            menu.execProc("INS_REPORT_ITEM", {s.guid, guid, name, name, position++});
    }
    for (const auto& [russian, english] : kEnglishNames) {
        const db::Binds key{{"S", russian}, {"L", std::int64_t(9)}};
        session.execute("DELETE FROM TEXT_TRANSLATION WHERE SOURCE_TEXT = :S AND LANG_ID = :L",
                        key);
        session.execute(
            "INSERT INTO TEXT_TRANSLATION (SOURCE_TEXT, LANG_ID, TRANSLATION) VALUES (:S, :L, :T)",
            {{"S", russian}, {"L", std::int64_t(9)}, {"T", english}});
    }
    const db::RowSet groups = session.fetch("SELECT ACCESSID FROM ACCESS_GROUP ORDER BY ACCESSID");
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::int64_t access = groups.row(g)[0].toInt64();
        const std::int64_t group = menu.execProc("INS_MENUGRP", {std::int64_t(0), "Демонстрация", std::int64_t(0), access})
                                       .byName("PID")
                                       .value.toInt64();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const DemoService& s = kDemoServices[i];
            menu.execProc("INS_MENUITEM", {std::int64_t(0), group, access, items[i],
                                           access == kAdministrators ? s.adminMode : s.operatorMode});
        }
    }
    std::vector<std::string> leftOut;
    const db::RowSet services = session.fetch("SELECT ITEMID, DLLNAME FROM SRV_ITEM ORDER BY ITEMID");
    for (std::size_t i = 0; i < services.size(); ++i) {
        const std::string dll = services.row(i)[1].toString();
        if (std::filesystem::exists(modules / dll)) continue;
        menu.execProc("DEL_SRV_FROM_ALL_MNU", {services.row(i)[0]});
        leftOut.push_back(dll);
    }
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
