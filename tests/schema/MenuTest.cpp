/*
 * Drives the menu package and the views behind it the way the launcher and its administration do:
 * reading access groups, menus and services, registering a service, editing menus and checking
 * report rights. The MenuTest fixture binds one package object to the administrator's session_,
 * and the tests change data through it and then count rows in the views to see the effect. Rows
 * made early in a test supply the ids for later steps, so the calls depend on their order. Commits
 * come before another session has to see the data.
 */
#include "StandInFixture.h"

#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/Query.h"

namespace schematest {
namespace {

class MenuTest : public StandInTest {
protected:
    // A fatal failure in the base SetUp returns only from that function, so it is checked here
    // before the package is prepared. The XXX prefix is replaced by the schema afterwards, which
    // means the name has to be set first.
    void SetUp() override {
        StandInTest::SetUp();
        if (HasFatalFailure()) return;
        menu_.setPackageName("XXX.MENUPACK");
        db::setShemaComponent(menu_, kSchema);
    }
    // Returns the first value of a query as an integer; besides counts it is also used to read a
    // single column such as OWNER.
    std::int64_t count(const std::string& sql, const db::Binds& binds = {}) {
        return session_.scalar(sql, binds).toInt64();
    }
    db::Package menu_{&session_, nullptr, "opMENUPACK"};
};

// The launcher's access, menu and service queries, each detail opened for its master's row.
TEST_F(MenuTest, AccessMenuAndServicesOfTheLauncher) {
    db::Query access(&session_, nullptr, "AccessTbl"), cfg(&session_, nullptr, "V_MENUCFG"),
        srv(&session_, nullptr, "V_SRVITEMS");
    access.setSql("SELECT * FROM &shema.V_ACCESS &ORDER &FIELD");
    cfg.setSql("select * from &shema.V_MENUCFG\nWHERE ACCESSID=:ACCESSID\nORDER BY SORT_ORDER");
    srv.setSql("SELECT * FROM &shema.V_SRVITEMS\nWHERE ITEMID=:ITEMID");
    for (db::Query* q : {&access, &cfg, &srv}) q->setSchema(kSchema);
    // The sort clause is built from two macros, a keyword and an identifier, giving ORDER BY NAME.
    // The tests below rely on that order when they take row 0 as the administrators' group.
    access.setMacroKeyword("ORDER", "ORDER BY");
    access.setMacroIdentifier("FIELD", "NAME");
    access.open();
    ASSERT_EQ(access.rows().size(), 2u);
    EXPECT_EQ(access.rows().value(0, "NAME").toString(), "Администраторы");
    // Each detail query takes its key from a row of the one before: the first access group gives
    // the menu, and the menu's second row gives the service, since its first row is a group
    // heading.
    cfg.setParam("ACCESSID", access.rows().value(0, "ACCESSID"));
    cfg.open();
    ASSERT_EQ(cfg.rows().size(), 3u);
    EXPECT_EQ(cfg.rows().value(0, "ISGROUP").toInt64(), 1);
    srv.setParam("ITEMID", cfg.rows().value(1, "ITEMID"));
    srv.open();
    ASSERT_EQ(srv.rows().size(), 1u);
    EXPECT_EQ(srv.rows().value(0, "DLLNAME").toString(), "Summarybook.so");
    EXPECT_EQ(srv.rows().value(0, "CREATEBTN").toInt64(), 1);
}

TEST_F(MenuTest, RegistrationAndMenuEditing) {
    // Registration: a service with two rights and a report.
    const char* guid = "{11111111-2222-3333-4444-555555555555}";
    auto reg = menu_.execProc("INS_SRVITEM", {0, 0, guid, "Outletbook.so", "Точки обслуживания", 1});
    const std::int64_t item = reg.byName("PITEMID").value.toInt64();
    EXPECT_GT(item, 2);
    // Rights and reports are attached by the service's GUID, while menu rows and deletions use the
    // numeric id returned in PITEMID.
    menu_.execProc("INS_SRVITEM_MODE", {guid, 1, "Просмотр", 1});
    menu_.execProc("INS_SRVITEM_MODE", {guid, 2, "Правка", 1});
    menu_.execProc("INS_REPORT_ITEM", {guid, "{R1}", "Оборот", "Оборот по АЗС", 0});
    session_.commit();
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_SRVITEMS_MODE WHERE ITEMID = :I", {{"I", item}}), 2);

    // A menu with the new service granting the first right only.
    const std::int64_t group = menu_.execProc("INS_MENUGRP", {0, "Сеть", 0, 2.0}).byName("PID").value.toInt64();
    // The digits after the first one stand for the service's rights in order: "110" gives + for
    // the first right and - for the second. UPD_RIGHT with "101" below turns the second one to +.
    const std::int64_t row =
        menu_.execProc("INS_MENUITEM", {0, group, 2, item, "110"}).byName("PID").value.toInt64();
    db::RowSet rights = menu_.execCursor("GET_MENU_ITEM_RIGHT", {row});
    ASSERT_EQ(rights.size(), 2u);
    EXPECT_EQ(rights.value(0, "RCHECK").toString(), "+");
    EXPECT_EQ(rights.value(1, "RCHECK").toString(), "-");
    EXPECT_EQ(rights.value(1, "SOURCE_NAME").toString(), "Правка");
    menu_.execProc("UPD_RIGHT", {row, "101"});
    EXPECT_EQ(menu_.execCursor("GET_MENU_ITEM_RIGHT", {row}).value(1, "RCHECK").toString(), "+");

    // Deleting a registration still in a menu is refused; removed from menus first, it goes.
    EXPECT_EQ(menu_.execProc("SERVICEEXISTS", {item, 0}).byName("PITEMID").value.toInt64(), 1);
    EXPECT_THROW(menu_.execProc("DEL_SRVITEM", {item}), db::DatabaseError);
    // The order matters: the same DEL_SRVITEM call that was just refused succeeds once the menu
    // rows are gone, and it takes the service's rights with it.
    menu_.execProc("DEL_SRV_FROM_ALL_MNU", {item});
    menu_.execProc("DEL_SRVITEM", {item});
    session_.commit();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SRV_RIGHT WHERE ITEMID = :I", {{"I", item}}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_MENUCFG WHERE ITEMID = :I", {{"I", item}}), 0);
}

TEST_F(MenuTest, AccessGroupsCopyMoveAndDelete) {
    const std::int64_t copy =
        menu_.execProc("DUBLICATE_ACCESS", {1, "Копия"}).byName("PID").value.toInt64();
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_MENUCFG WHERE ACCESSID = :A", {{"A", copy}}), 3);
    // The self-join demands that both the item and its parent belong to the copy, so an item still
    // pointing at the original group would not be counted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_MENUCFG C JOIN V_MENUCFG P ON P.ID_CFG = C.OWNER "
                    "WHERE C.ACCESSID = :A AND P.ACCESSID = :A",
                    {{"A", copy}}),
              2)
        << "the copied items hang under the copied group";
    // Deleting a group with sub-menus removes everything under it.
    const std::int64_t top = menu_.execProc("INS_MENUGRP", {0, "Верх", 0, copy}).byName("PID").value.toInt64();
    const std::int64_t sub = menu_.execProc("INS_MENUGRP", {0, "Низ", top, copy}).byName("PID").value.toInt64();
    menu_.execProc("INS_MENUITEM", {0, sub, copy, 1, "11"});
    // The copy holds 3 rows, and the two groups and the item make 6. Moving the lower group to the
    // root takes it out of the upper one, so deleting it removes only itself and its item, leaving
    // 4.
    menu_.execProc("MOVE_ITEM", {sub, 0, 7});
    EXPECT_EQ(count("SELECT OWNER FROM V_MENUCFG WHERE ID_CFG = :I", {{"I", sub}}), 0);
    menu_.execProc("DEL_MENUITEM", {sub});
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_MENUCFG WHERE ACCESSID = :A", {{"A", copy}}), 4);
    menu_.execProc("DEL_ACCESS_RECURCIVE", {copy});
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_MENUCFG WHERE ACCESSID = :A", {{"A", copy}}), 0);
    session_.commit();
    try {
        menu_.execProc("DEL_ACCESS_RECURCIVE", {2});
        FAIL() << "users still belong to the group";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 20022);
    }
    // The refused deletion must leave the group itself in place.
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_ACCESS WHERE ACCESSID = 2"), 1);
}

TEST_F(MenuTest, ReportRightsFollowRoles) {
    // The role gets a report but no member yet, so the operator is refused {SECRET}, while {OPEN},
    // which is not added to the role, stays allowed.
    session_.execute("INSERT INTO REPORT_ROLE (ID, NAME) VALUES (9, 'Отчеты для избранных')");
    session_.execute("INSERT INTO REPORT_ROLE_ITEM (ID_ROLE, RGUID) VALUES (9, '{SECRET}')");
    session_.commit();
    db::Session op;
    op.connect(as("OPERATOR"));
    db::Package opMenu(&op, nullptr, "opMENUPACK", "TESSARON5.MENUPACK");
    EXPECT_EQ(opMenu.execFunc("GET_ACTIVE_RIGHTS_REP", {"{OPEN}"}).toInt64(), 1);
    EXPECT_EQ(opMenu.execFunc("GET_ACTIVE_RIGHTS_REP", {"{SECRET}"}).toInt64(), 0);
    session_.execute("INSERT INTO REPORT_ROLE_MEMBER (ID_ROLE, USER_ID) VALUES (9, :U)",
                     {{"U", userId("OPERATOR")}});
    // The commit makes the membership visible to the operator's session, which picks up the new
    // right without signing in again.
    session_.commit();
    EXPECT_EQ(opMenu.execFunc("GET_ACTIVE_RIGHTS_REP", {"{SECRET}"}).toInt64(), 1);
    EXPECT_EQ(menu_.execFunc("GET_ACTIVE_RIGHTS_REP", {"{SECRET}"}).toInt64(), 1) << "administrators see all";
}

}  // namespace
}  // namespace schematest
