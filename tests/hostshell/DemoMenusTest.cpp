#include "demodb/BuiltModules.h"

#include "StandInFixture.h"

#include "schema/seed/DemoMenus.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class DemoMenus : public schematest::StandInTest {
protected:
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> out;
        const db::RowSet rows = session_.fetch(sql);
        for (std::size_t i = 0; i < rows.size(); ++i) out.push_back(rows.row(i)[0].toString());
        return out;
    }
};

// The demo database's menus are what the built modules declare: the demonstration module's
// services, rights and reports under its menu, every right for the administrators and the
// first for the operators, English forms for the language package; a module that names no
// menu (the kit's own test module) stays out.
TEST_F(DemoMenus, FollowWhatTheBuiltModulesDeclare) {
    const auto modules = demodb::builtModules(TESS_BIN_DIR);
    std::vector<std::string> files;
    for (const auto& m : modules) files.push_back(m.file);
    ASSERT_NE(std::find(files.begin(), files.end(), "Demo.so"), files.end());
    EXPECT_EQ(std::find(files.begin(), files.end(), "Outletlist.so"), files.end());
    schema::registerDemoMenus(session_, modules, TESS_BIN_DIR);

    EXPECT_EQ(
        column("SELECT S.SRVNAME || ' ' || M.ACCESSID || ' ' || M.ITEMMODE FROM MENU_ITEM M "
               "JOIN SRV_ITEM S ON S.ITEMID = M.ITEMID JOIN MENU_ITEM G ON G.ID_CFG = M.OWNER "
               "WHERE G.MENUNAME = 'Демонстрация' ORDER BY M.ACCESSID, M.ID_CFG"),
        (std::vector<std::string>{
            "Демонстрация: карты 1 1111", "Демонстрация: клиенты 1 1",
            "Демонстрация: отчеты по клиентам 1 1", "Демонстрация: параметры отчетов 1 1",
            "Демонстрация: документы 1 1", "Демонстрация: карты 2 1100",
            "Демонстрация: клиенты 2 1", "Демонстрация: отчеты по клиентам 2 1",
            "Демонстрация: параметры отчетов 2 1", "Демонстрация: документы 2 1"}));
    EXPECT_EQ(column("SELECT R.NAME FROM SRV_RIGHT R JOIN SRV_ITEM S ON S.ITEMID = R.ITEMID "
                     "WHERE S.DLLNAME = 'Demo.so' ORDER BY R.SORT_ORDER"),
              (std::vector<std::string>{"Добавление карты", "Изменение карты", "Удаление карты"}));
    EXPECT_EQ(column("SELECT TRANSLATION FROM TEXT_TRANSLATION WHERE LANG_ID = 9 AND SOURCE_TEXT "
                     "IN ('Демонстрация', 'Отмеченные карты') ORDER BY TRANSLATION"),
              (std::vector<std::string>{"Demonstration", "Marked cards"}));
    EXPECT_EQ(column("SELECT COUNT(*) FROM SRV_ITEM WHERE DLLNAME = 'Outletlist.so'"),
              std::vector<std::string>{"0"});
}

// The staff modules, once built, are offered in their one menu, the staff module with its
// seven-character mode.
TEST_F(DemoMenus, OfferTheStaffModule) {
    const auto modules = demodb::builtModules(TESS_BIN_DIR);
    schema::registerDemoMenus(session_, modules, TESS_BIN_DIR);
    EXPECT_EQ(
        column("SELECT S.SRVNAME || ' ' || S.DLLNAME || ' ' || M.ACCESSID || ' ' || M.ITEMMODE "
               "FROM MENU_ITEM M JOIN SRV_ITEM S ON S.ITEMID = M.ITEMID JOIN MENU_ITEM G "
               "ON G.ID_CFG = M.OWNER WHERE G.MENUNAME = 'Персонал и доступ' "
               "ORDER BY M.ACCESSID, M.ID_CFG"),
        (std::vector<std::string>{
            "Дополнительные права доступа Grantsmgr.so 1 111", "Персонал Staffbook.so 1 1111111",
            "Дополнительные права доступа Grantsmgr.so 2 110", "Персонал Staffbook.so 2 1100000"}));
}

}  // namespace
