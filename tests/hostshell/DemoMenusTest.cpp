#include "demodb/BuiltModules.h"

#include "StandInFixture.h"

#include "TestServer.h"

#include "schema/seed/DemoMenus.h"

#include "core/DateTime.h"
#include "core/TextUtils.h"
#include "framework/ReportPeriod.h"
#include "settings/LocalSettings.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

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

// A demo database made today with tess-create-db, as scripts/run-demo makes it: the reports'
// default period (the workstation's default, the previous month) holds rows for a report of every
// module, nothing that happened is dated after the moment it was made, every contract of
// a client follows the one before it without a day left out and its transactions run under it,
// the firms with turnover are listed under the client lists' default firm type, the report viewer
// is on a menu and no service is on a menu twice.
TEST_F(DemoMenus, DemoMadeTodayHasFiguresInTheDefaultPeriodAndEachServiceOnce) {
    const std::string demo = testserver::freshServer(server_ / "made-today");
    const std::string command =
        "TESS_ADMIN_PASSWORD='demo-password-42' " + std::string(TESS_BIN_DIR) +
        "/tess-create-db --server '" + demo + "'" +
        // The cluster's logins outlive the tests' databases.
        (testserver::onPostgres() ? " --take-existing-logins" : "") + " 2>&1";
    FILE* tool = popen(command.c_str(), "r");
    ASSERT_TRUE(tool);
    std::string output;
    char buf[512];
    while (fgets(buf, sizeof buf, tool)) output += buf;
    ASSERT_EQ(WEXITSTATUS(pclose(tool)), 0) << output;
    db::Session demoSession;
    demoSession.connect({demo, "ADMIN", "demo-password-42", schematest::kSchema});
    auto count = [&](const std::string& sql, const db::Binds& binds = {}) {
        return demoSession.scalar(sql, binds).toInt64();
    };

    const core::DateTime made = core::DateTime::now();
    const framework::Period period = framework::GetDefaultPeriod(
        settings::LocalSettings::forCurrentProgram().GetDefRepPeriod(), made);
    // The README's promise: the report windows open on the previous month.
    EXPECT_EQ(period.begin.toIso(),
              core::DateTime::fromDate(made.year(), made.month(), 1).addMonths(-1).toIso());
    const db::Binds in{{"B", period.begin}, {"E", period.end}};
    struct Source {
        const char* what;
        std::string sql;
    };
    const Source sources[] = {
        {"transactions (general, card, issuer, point-of-sale, statistics, client reports)",
         "SELECT COUNT(*) FROM TRN WHERE DATEOF BETWEEN :B AND :E"},
        {"archived transactions",
         "SELECT COUNT(*) FROM TRN_ARCHIVE WHERE DATEOF BETWEEN :B AND :E"},
        {"cash collections",
         "SELECT COUNT(*) FROM COLLECTION_SESSION WHERE DATE_START BETWEEN :B AND :E"},
        {"service-fee write-offs",
         "SELECT COUNT(*) FROM ZSMC_COMP WHERE BEGIN_DATE BETWEEN :B AND :E"},
        {"service-fee write-off errors",
         "SELECT COUNT(*) FROM ZSMC_COMP_ERROR WHERE BEGIN_DATE BETWEEN :B AND :E"},
        {"goods and sub-service checks",
         "SELECT COUNT(*) FROM ZQK_TRN WHERE DATEOF BETWEEN :B AND :E"},
        {"account movements (debtors, balances)",
         "SELECT COUNT(*) FROM ACCOUNT_MOVE WHERE DATEOF BETWEEN :B AND :E"},
        {"transactions under a contract (VAT invoices)",
         "SELECT COUNT(*) FROM TRN WHERE OC_CONTRACT IS NOT NULL AND DATEOF BETWEEN :B AND :E"},
        {"VAT invoices", "SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE DATE_FACTURA BETWEEN :B AND :E"},
        {"prepayment bills",
         "SELECT COUNT(*) FROM PBL_ACCOUNT WHERE DATE_ACCOUNT BETWEEN :B AND :E"},
        {"postponed top-ups",
         "SELECT COUNT(*) FROM POSTPONED_OP WHERE DATE_FROM <= :E AND DATE_TO >= :B"},
    };
    for (const Source& source : sources)
        EXPECT_GT(count(source.sql, in), 0) << source.what << " in the default period";
    // Nothing that happened lies after the moment the demo was made: sales, checks, write-offs,
    // invoices, payments, notices.
    const std::pair<const char*, const char*> happened[] = {{"TRN", "DATEOF"},
                                                            {"TRN", "DATE_PROCESSING"},
                                                            {"TRN_ARCHIVE", "DATEOF"},
                                                            {"ZQK_TRN", "DATEOF"},
                                                            {"ACCOUNT_MOVE", "DATEOF"},
                                                            {"PAYMENT", "DATE_PAYMENT"},
                                                            {"ZSMC_COMP", "DATE_OF"},
                                                            {"SALEBOOK_ITEM", "DATE_FACTURA"},
                                                            {"PBL_ACCOUNT", "DATE_ACCOUNT"},
                                                            {"CLIENT_NOTICE", "DATE_NOTICE"},
                                                            {"FIXED_PRICE_ENTRY", "DATE_TRN"},
                                                            {"TRN_CORRECTION", "DATE_CORR"}};
    const core::DateTime after = core::DateTime::now();
    for (const auto& [table, column] : happened)
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE " + column + " > :N",
                        {{"N", after}}),
                  0)
            << table << "." << column << " after the day the demo was made";
    // No row is left at the fixtures' fixed dates, 2021 to 2024: all of them moved along.
    const std::pair<const char*, const char*> dated[] = {{"TRN", "DATEOF"},
                                                         {"TRN_ARCHIVE", "DATEOF"},
                                                         {"ACCOUNT_MOVE", "DATEOF"},
                                                         {"ZSMC_COMP", "BEGIN_DATE"},
                                                         {"ZQK_TRN", "DATEOF"},
                                                         {"COLLECTION_SESSION", "DATE_START"},
                                                         {"PBL_ACCOUNT", "DATE_ACCOUNT"},
                                                         {"CONTRACT", "DATE_START"}};
    for (const auto& [table, column] : dated)
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE " + column +
                            " >= :F AND " + column + " < :T",
                        {{"F", core::DateTime::fromDate(2021, 1, 1)},
                         {"T", core::DateTime::fromDate(2025, 1, 1)}}),
                  0)
            << table;

    // A client's contracts follow each other without a day left out, and the seed's transactions
    // run under the contract that covers their day.
    const db::RowSet contracts = demoSession.fetch(
        "SELECT ID_CLIENT, WHO, DATE_START, DATE_FINISH, CONTRACT_GUID FROM CONTRACT "
        "ORDER BY ID_CLIENT, WHO, DATE_START");
    for (std::size_t i = 1; i < contracts.size(); ++i) {
        const auto& before = contracts.row(i - 1);
        const auto& next = contracts.row(i);
        if (before[0].toInt64() != next[0].toInt64() || before[1].toInt64() != next[1].toInt64())
            continue;
        // A term may end at its last day's last second.
        EXPECT_LE(next[2].toDateTime().serial() - before[3].toDateTime().serial(), 1.001 / 86400)
            << before[4].toString() << " ends " << before[3].toDateTime().toIso() << ", "
            << next[4].toString() << " begins " << next[2].toDateTime().toIso();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM TRN T WHERE T.OC_CONTRACT IS NULL AND EXISTS (SELECT 1 "
                    "FROM CONTRACT K WHERE K.ID_CLIENT = T.ID_CLIENT AND K.WHO = T.WHO AND "
                    "T.DATEOF BETWEEN K.DATE_START AND K.DATE_FINISH)"),
              0);
    // The client lists start on firm type "Клиент" (0): the firms that trade in the default period
    // are of it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CLIENT C WHERE C.WHO = 1 AND COALESCE(C.CLIENTTYPE, 0) "
                    "<> 0 AND EXISTS (SELECT 1 FROM TRN T WHERE T.ID_CLIENT = C.ID AND T.WHO = 1 "
                    "AND T.DATEOF BETWEEN :B AND :E)",
                    in),
              0);

    // The report viewer is on a menu of every access group.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT M.ACCESSID) FROM MENU_ITEM M JOIN SRV_ITEM S ON "
                    "S.ITEMID = M.ITEMID WHERE S.DLLNAME = 'Sheetshow.so'"),
              count("SELECT COUNT(*) FROM ACCESS_GROUP"));
    // Each menu item is a service a built module offers, and no access group sees a service
    // twice, under one name or two.
    std::set<std::string> offered;
    auto bare = [](std::string guid) {
        std::erase_if(guid, [](char c) { return c == '{' || c == '}'; });
        return core::upperCase(guid);
    };
    for (const auto& module : demodb::builtModules(TESS_BIN_DIR))
        for (const auto& service : module.services)
            offered.insert(module.file + " " + bare(service.guid));
    const db::RowSet items = demoSession.fetch(
        "SELECT M.ACCESSID, S.DLLNAME, S.GUID, S.SRVNAME FROM MENU_ITEM M JOIN SRV_ITEM S ON "
        "S.ITEMID = M.ITEMID ORDER BY M.ACCESSID, M.ID_CFG");
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& row = items.row(i);
        const std::string service = row[1].toString() + " " + bare(row[2].toString());
        EXPECT_TRUE(offered.count(service)) << row[3].toString() << " (" << service << ")";
        EXPECT_EQ(++seen[row[0].toString() + " " + service], 1) << row[3].toString();
        EXPECT_EQ(++seen[row[0].toString() + " " + row[3].toString()], 1) << row[3].toString();
    }
    EXPECT_GT(items.size(), 20u);
    // Nor is a built module's window registered under a second, stand-in name.
    const db::RowSet registered =
        demoSession.fetch("SELECT DLLNAME, GUID, SRVNAME FROM SRV_ITEM ORDER BY ITEMID");
    for (std::size_t i = 0; i < registered.size(); ++i) {
        const auto& row = registered.row(i);
        if (!std::filesystem::exists(std::filesystem::path(TESS_BIN_DIR) / row[0].toString()))
            continue;
        EXPECT_TRUE(offered.count(row[0].toString() + " " + bare(row[1].toString())))
            << row[2].toString();
    }
    demoSession.disconnect();
    testserver::removeServer(demo);
}

}  // namespace
