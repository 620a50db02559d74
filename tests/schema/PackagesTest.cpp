/*
 * Runs the database's packaged routines, views and SQL functions against a prepared set of rows
 * and compares what they return or leave behind with known values. Most calls go through
 * db::Package on the fixture's session_, and the effect is then read back with a db::Query, fetch
 * or scalar. Where something belongs to a user or a session, a second session logged in as
 * OPERATOR looks at the same tables, so the first one commits before the second reads. Counts such
 * as 20 services or 8 points of sale come from the prepared rows and change with them.
 */
#include "StandInFixture.h"

#include "db/SqlNames.h"

#include "db/AnonymousBlock.h"
#include "db/DatabaseError.h"
#include "db/Package.h"
#include "db/Query.h"

#include "schema/core/RowDeletes.h"
#include "schema/engine/Turnover.h"

#include <cstdio>
#include <set>

namespace schematest {
namespace {

// A marked list as the system builds it: the view's rows joined with the stored marks.
void markedServices(db::Query& q) {
    // The service and query conditions stand in the ON clause, not in a WHERE, so a service
    // without a mark stays in the list and shows '-'. In a WHERE they would drop the unmarked
    // rows, and the list would shrink to the marked ones.
    q.setSql("SELECT CASE WHEN X.GUID_SERVICE IS NULL THEN '-' ELSE '+' END AS RCHECK, V.ID, V.ROWID_QUERY\n"
             "  FROM &SHEMA.V_SERVICE V\n"
             "  LEFT JOIN &SHEMA.X$ORDER_LINES_REPORT X ON X.GUID_SERVICE = &GUID_SERVICE\n"
             "   AND X.NAME_QUERY = &NAME_QUERY AND X.ROWID_QUERY = V.ROWID_QUERY\n&ORDER &FIELD");
    q.setSchema(kSchema);
    // The SQL puts no quotes around these two macros, so they are set as text, while ORDER is a
    // keyword and FIELD an identifier. The last two finish the statement as ORDER BY ID, and the
    // tests that pick rows by index depend on that order.
    q.setMacroText("GUID_SERVICE", kOrderLinesService);
    q.setMacroText("NAME_QUERY", "qServices");
    q.setMacroKeyword("ORDER", "ORDER BY");
    q.setMacroIdentifier("FIELD", "ID");
}

// Reopens the query before counting, so the result reflects the marks as they stand now. Each
// comparison adds 0 or 1. The reopened rows stay in the query, and a caller that reads list.rows()
// afterwards sees this latest run.
int marked(db::Query& q) {
    q.open();
    int n = 0;
    for (std::size_t i = 0; i < q.rows().size(); ++i) n += q.rows().value(i, "RCHECK").toString() == "+";
    return n;
}

// Follows one user's marks through single inserts, the three mass modes and a single delete. With
// 20 services, 17 of them active, the count goes 1, 17, 0, 20, 3, 2; each step starts from what
// the one before left, so the calls cannot be reordered.
TEST_F(StandInTest, RowMarksPerUserServiceAndQuery) {
    db::Package marks(&session_, nullptr, "TEMP_SELECT_PACK", "TESSARON5.TEMP_SELECT_PACK");
    db::Query list(&session_, nullptr, "qServices");
    markedServices(list);
    list.open();
    // An assertion rather than an expectation, because row 2 is read next and must exist.
    ASSERT_EQ(list.rows().size(), 20u);
    const std::string third = list.rows().value(2, "ROWID_QUERY").toString();
    // 18 characters is the width within which ROWID_KEY builds its keys, as the row key test
    // further down shows.
    EXPECT_LE(third.size(), 18u);
    marks.execProc("INS_ORDER_LINES_REPORT", {kOrderLinesService, "qServices", third});
    // The repeated insert must leave one stored mark. A second one would match the same service
    // twice in the left join, and the count below would be 2.
    marks.execProc("INS_ORDER_LINES_REPORT", {kOrderLinesService, "qServices", third});
    EXPECT_EQ(marked(list), 1);
    // Until this commit the other session could not see the mark anyway, and its count of 0 would
    // say nothing about whose marks the view shows.
    session_.commit();

    // Another user's marks are theirs; deleting through the view touches only one's own rows.
    db::Session op;
    op.connect(as("OPERATOR"));
    db::Query opList(&op, nullptr, "qServices");
    markedServices(opList);
    EXPECT_EQ(marked(opList), 0);
    // The delete names no user, so the view alone has to limit it. OPERATOR has no marks here, and
    // the commit that follows would make a wrongly deleted mark visible to the first session.
    schema::deleteRows(op, "X$ORDER_LINES_REPORT");
    op.commit();
    EXPECT_EQ(marked(list), 1);

    // The rows of a list, as the list sends them to be marked.
    auto rowIds = [&](const std::string& sql) {
        // Joins the first column with commas and puts no comma in front of the first id, giving
        // "a,b,c" for three rows and an empty string for none.
        std::string ids;
        const db::RowSet rows = session_.fetch(sql);
        for (const auto& row : rows.rows()) ids += (ids.empty() ? "" : ",") + row[0].toString();
        return ids;
    };
    const std::string active = rowIds("SELECT V.ROWID_QUERY FROM V_SERVICE V WHERE V.RACTIVE = 1");
    // The constant is asked for as cnstALL here and as CNSTALL in the next call: names of package
    // variables are found whatever their case.
    EXPECT_EQ(marks.variable("cnstALL").toString(), "ALL");
    marks.execProc("RCHECK_ROWS",
                   {kOrderLinesService, "qServices", active, marks.variable("CNSTALL")});
    // The third row, marked earlier, is one of the 17 active services, since adding the active
    // ones gives 17 and not 18. A row already marked stays marked once.
    EXPECT_EQ(marked(list), 17);
    marks.execProc("RCHECK_ROWS",
                   {kOrderLinesService, "qServices", active, marks.variable("CNSTINVERT")});
    // INVERT flips the listed rows one by one. The 17 listed rows were the marked ones, so nothing
    // is left.
    EXPECT_EQ(marked(list), 0);
    marks.execProc("RCHECK_ROWS", {kOrderLinesService, "qServices",
                                   rowIds("SELECT ROWID_QUERY FROM V_SERVICE"), "INVERT"});
    // From no marks, inverting the full list marks the 20 rows. The mode may be given as the plain
    // word as well as by the package constant.
    EXPECT_EQ(marked(list), 20);
    marks.execProc("RCHECK_ROWS",
                   {kOrderLinesService, "qServices", active, marks.variable("cnstNOT")});
    // NOT takes the marks off the listed rows and leaves the others alone: 20 - 17 active leaves
    // the 3 inactive services.
    EXPECT_EQ(marked(list), 3);
    // Row 16 comes from the run that the last marked() call made. The count drops from 3 to 2, so
    // this row is one of the three still marked; another index could hit an unmarked row and
    // change nothing.
    marks.execProc("DEL_ORDER_LINES_REPORT",
                   {kOrderLinesService, "qServices", list.rows().value(16, "ROWID_QUERY")});
    EXPECT_EQ(marked(list), 2);
    // Two marks remain for this service, both under qServices, yet one row comes back: the routine
    // lists query names, not marks.
    db::RowSet queries = marks.execCursor("GET_RCHECK_QUERYLIST", {kOrderLinesService});
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries.value(0, "NAME_QUERY").toString(), "qServices");

}

// A query text for mass marking would come from the client: it is refused whatever it says, and
// nothing it asks for happens.
TEST_F(StandInTest, MassMarkingByQueryTextIsRefusedWhateverItSays) {
    // In this test op is the user's id, not a session. It is written into one of the texts below
    // and also used to find OPERATOR's row in the shared table.
    const std::int64_t op = userId("OPERATOR");
    db::Session operatorSession;
    operatorSession.connect(as("OPERATOR"));
    // Gives another user a committed mark, so that each case below can show it is still there. The
    // key "theirs" matches no service, which the insert accepts.
    db::Package(&operatorSession, nullptr, "TEMP_SELECT_PACK", "TESSARON5.TEMP_SELECT_PACK")
        .execProc("INS_ORDER_LINES_REPORT", {kOrderLinesService, "q", "theirs"});
    operatorSession.commit();
    db::Package marks(&session_, nullptr, "TEMP_SELECT_PACK", "TESSARON5.TEMP_SELECT_PACK");
    // A label for the failure trace, the marking mode and the query text. The text is a
    // std::string because one case has OPERATOR's id joined in at run time.
    const struct {
        const char* what;
        const char* type;
        std::string sql;
    } attacks[] = {
        {"closing the bracket to delete every user's marks", "NOT",
         "SELECT ROWID_QUERY FROM TESSARON5.V_SERVICE) Q$) OR ROWID_QUERY IN (SELECT ROWID_QUERY FROM "
         "(SELECT ROWID_QUERY FROM TESSARON5.X$ORDER_LINES_REPORT_T"},
        {"a union that inserts a mark in another user's name", "ALL",
         "SELECT 1 AS ROWID_QUERY) Q$) R WHERE 0 UNION ALL SELECT " + std::to_string(op) +
             ", :G, :Q, 'planted' FROM (SELECT 1 AS ROWID_QUERY FROM (SELECT 1"},
        {"a sub-select that copies the password hashes", "ALL",
         "SELECT PASSWORD_HASH AS ROWID_QUERY FROM TESSARON5.DB_ACCOUNT"},
        {"a second statement", "ALL", "SELECT ROWID_QUERY FROM V_SERVICE; DELETE FROM SYSUSER"},
        {"a change", "ALL", "DELETE FROM SYSUSER"},
        {"a change in a common table expression", "ALL",
         "WITH X AS (SELECT 1) DELETE FROM X$ORDER_LINES_REPORT_T"},
        {"counting a table's rows", "ALL", "SELECT COUNT(*) AS ROWID_QUERY FROM TESSARON5.DB_ACCOUNT"},
        {"the catalogue", "ALL", "SELECT sql AS ROWID_QUERY FROM TESSARON5.sqlite_master"},
        {"a pragma", "ALL", "PRAGMA TESSARON5.table_info('DB_ACCOUNT')"},
    };
    for (const auto& attack : attacks) {
        SCOPED_TRACE(attack.what);
        EXPECT_THROW(
            marks.execProc("RCHECK_ALL", {kOrderLinesService, "q", attack.sql, attack.type}),
            db::DatabaseError);
        // Committing after the refusal makes any change that was left in the transaction permanent
        // and visible to the other session, so the checks below would catch it.
        session_.commit();
        // Read through the view, this counts the caller's own marks. The next check reads the _T
        // table by USER_ID instead, where the marks of different users lie together.
        EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM X$ORDER_LINES_REPORT").toInt64(), 0);
        EXPECT_EQ(operatorSession
                      .scalar("SELECT ROWID_QUERY FROM X$ORDER_LINES_REPORT_T WHERE USER_ID = :U",
                              {{"U", op}})
                      .toString(),
                  "theirs");
        // Two of the texts ask for SYSUSER to be emptied; a count above 0 shows that neither ran.
        EXPECT_GT(session_.scalar("SELECT COUNT(*) FROM SYSUSER").toInt64(), 0);
    }
    // Even a plain text over views and the caller's own marks marks nothing.
    EXPECT_THROW(
        marks.execProc("RCHECK_ALL",
                       {kOrderLinesService, "q",
                        "SELECT V.ROWID_QUERY FROM TESSARON5.V_SERVICE V LEFT JOIN "
                        "TESSARON5.X$ORDER_LINES_REPORT X ON X.ROWID_QUERY = V.ROWID_QUERY "
                        "WHERE X.ROWID_QUERY IS NULL",
                        "ALL"}),
        db::DatabaseError);
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM X$ORDER_LINES_REPORT").toInt64(), 0);
}

// Marks rows from one comma-separated list of keys, including repeated, blank and unknown entries.
// The marked count goes 5, 15, 0, 0, each step building on the last.
TEST_F(StandInTest, RowMarksByListedRowIdsInOneCall) {
    db::Package marks(&session_, nullptr, "TEMP_SELECT_PACK", "TESSARON5.TEMP_SELECT_PACK");
    db::Query list(&session_, nullptr, "qServices");
    markedServices(list);
    list.open();
    // One pass builds both lists in the order of the rows: the keys of the first five services and
    // the keys of the full list.
    std::string first5, all;
    for (std::size_t i = 0; i < list.rows().size(); ++i) {
        std::string id = list.rows().value(i, "ROWID_QUERY").toString();
        all += (all.empty() ? "" : ",") + id;
        if (i < 5) first5 += (first5.empty() ? "" : ",") + id;
    }
    // Ten entries name five different rows. Repeats must be dropped before or while the marks are
    // stored.
    marks.execProc("RCHECK_ROWS", {kOrderLinesService, "qServices", first5 + "," + first5, "ALL"});
    EXPECT_EQ(marked(list), 5) << "a row listed twice is marked once";
    // The five marked rows lose their marks and the other fifteen gain them: 20 - 5 = 15.
    marks.execProc("RCHECK_ROWS",
                   {kOrderLinesService, "qServices", all, marks.variable("CNSTINVERT")});
    EXPECT_EQ(marked(list), 15);
    // The list starts with a blank entry. It must be passed over without an error, while the 20
    // real keys after it are still unmarked.
    marks.execProc("RCHECK_ROWS", {kOrderLinesService, "qServices", " ," + all, "NOT"});
    EXPECT_EQ(marked(list), 0);
    // A list is data: a value that looks like SQL is just an id that matches no row.
    marks.execProc("RCHECK_ROWS", {kOrderLinesService, "qServices", "x') OR 1=1 --", "ALL"});
    EXPECT_EQ(marked(list), 0);
    // The text has no comma, so it is a single entry and is stored as one mark under its full
    // text. The list shows none because no service has that key, which is why this count is 1
    // while the marked count is 0.
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM X$ORDER_LINES_REPORT").toInt64(), 1);
    // A mode that is none of the known words raises an error instead of falling back to one of
    // them.
    EXPECT_THROW(marks.execProc("RCHECK_ROWS", {kOrderLinesService, "qServices", all, "?????"}),
                 db::DatabaseError);
}

// Rows in the temporary lists carry the session's id and a list name. The test fills two lists,
// clears one, and then closes the session to see the rest go.
TEST_F(StandInTest, TemporaryListsBelongToTheSession) {
    db::Package temp(&session_, nullptr, "opTemp_Tbls", "TESSARON5.TEMPORARY_TABLES_PACK");
    const core::Variant key = temp.variable("C$_REP_AMOUNT_SRV_CRD");
    EXPECT_EQ(key.toString(), "REP_AMOUNT_SRV_CRD");
    // Filled by the literal, cleared by the constant.
    for (int id : {2, 3, 5}) temp.execProc("INS_X$TEMP_ID", {"REP_AMOUNT_SRV_CRD", id});
    temp.execProc("INS_X$TEMP_ID", {"OTHER_LIST", 7});
    // CURRENT_SESSION_ID() is worked out by the session that runs the statement, so the same text
    // counts session_'s rows in one place and op's in another.
    const std::string mine = "SELECT COUNT(*) FROM X$TEMP_ID WHERE SESSION_ID = CURRENT_SESSION_ID() AND TYPE_ID = :T";
    EXPECT_EQ(session_.scalar(mine, {{"T", key}}).toInt64(), 3);
    // Without the commit the other session's 0 would follow from the open transaction alone and
    // not from the session filter.
    session_.commit();

    db::Session op;
    op.connect(as("OPERATOR"));
    EXPECT_EQ(op.scalar(mine, {{"T", key}}).toInt64(), 0) << "another session has its own lists";
    // Clearing goes by list name: the three rows of this list disappear, while the row under
    // OTHER_LIST is still counted two lines below.
    temp.execProc("CLEAR_X$TEMP_ID", {key});
    EXPECT_EQ(session_.scalar(mine, {{"T", key}}).toInt64(), 0);
    EXPECT_EQ(session_.scalar(mine, {{"T", "OTHER_LIST"}}).toInt64(), 1);
    temp.execProc("INS_X$TEMP_CLIENT_NAME", {"C", 1, 2, "Фирма 1"});
    temp.execProc("INS_X$TEMP_SECONDARY_ID", {"S", 1, 10});
    // Committed first, so that the rows can only vanish through the clean-up at disconnect and not
    // through a rollback of unfinished work.
    session_.commit();
    session_.disconnect();
    // Neither count filters by session. The OTHER_LIST row and the client name row would make the
    // sum 2 if the closing session had left them.
    EXPECT_EQ(op.scalar("SELECT COUNT(*) FROM X$TEMP_ID").toInt64() +
                  op.scalar("SELECT COUNT(*) FROM X$TEMP_CLIENT_NAME").toInt64(),
              0)
        << "a closing session clears its lists";
    EXPECT_THROW(temp.variable("REP_AMOUNT_SRV_CRD"), db::DatabaseError);
}

// Reads settings as package variables, changes one inside a transaction and checks that a rollback
// brings the old value back.
TEST_F(StandInTest, ParamPackReadsThroughToSettings) {
    db::Package param(&session_, nullptr, "PARAM_PACK", "xxx.PARAM_PACK");
    // The package is created under the schema name xxx; the schema in use is set here, before the
    // first variable is read.
    db::setShemaComponent(param, kSchema);
    core::Variant digits = param.variable("DIGITS_AFTER_POINT_AMOUNT");
    // The type has its own check because reading the value through toInt64 could hide a setting
    // that arrives as text.
    EXPECT_EQ(digits.type(), core::VariantType::Integer);
    EXPECT_EQ(digits.toInt64(), 2);
    EXPECT_EQ(param.variable("MARK").toInt64(), 1);
    EXPECT_EQ(param.variable("EMITENT").toInt64(), 1);
    param.execProc("SET_PARAM", {"MARK", 0});
    EXPECT_EQ(param.variable("mark").toInt64(), 0) << "a setting shows at once";
    session_.rollback();
    EXPECT_EQ(param.variable("MARK").toInt64(), 1) << "and rolls back with the session";
    // SET_PARAM changes existing settings; an unknown name is an error and does not add a setting.
    EXPECT_THROW(param.execProc("SET_PARAM", {"NO_SUCH_SETTING", 1}), db::DatabaseError);
    EXPECT_EQ(param.execFunc("GET_USER_NAME").toString(), "ADMIN");
}

TEST_F(StandInTest, LanguageOfTheUserByTheLaunchersBlock) {
    db::Session op;
    op.connect(as("OPERATOR"));
    db::Binds none;
    // The block is passed as one text with its own COMMIT and no binds. op does not commit
    // afterwards, so session_ can read the new language below only if the block's COMMIT took
    // effect.
    db::runAnonymousBlock(op,
                          "BEGIN \r\nTESSARON5.LANG_PACK.SET_USER_APL_LANG(9, 0); \r\n"
                          "TESSARON5.LANG_PACK.SET_USER_REP_LANG(9, 0); \r\nCOMMIT; \r\nEND;",
                          none);
    auto langs = op.fetch("SELECT L.LANG_ID, L.LANG_SUB_ID, L.LANG_NAME, L.APL_LANG_CHECKED, L.REP_LANG_CHECKED "
                          "FROM  TESSARON5.V_LANGUAGES L ORDER BY L.LANG_ID");
    // Ordered by LANG_ID, language 9 comes first. The checked flags are those of the user who runs
    // the view, here OPERATOR, whose choice was just set to 9.
    ASSERT_EQ(langs.size(), 2u);
    EXPECT_EQ(langs.value(0, "LANG_ID").toInt64(), 9);
    EXPECT_EQ(langs.value(0, "APL_LANG_CHECKED").toInt64(), 1);
    EXPECT_EQ(langs.value(1, "APL_LANG_CHECKED").toInt64(), 0);
    EXPECT_EQ(session_.scalar("SELECT APL_LANG_ID FROM SYSUSER WHERE LOGIN = 'OPERATOR'").toInt64(), 9)
        << "committed by the block";
    session_.execute("INSERT INTO TEXT_TRANSLATION (SOURCE_TEXT, LANG_ID, TRANSLATION) VALUES ('Отчёты', 9, 'Reports')");
    // The translation is written by session_ and read by op, so it has to be committed before the
    // lookups.
    session_.commit();
    db::Package lang(&op, nullptr, "LANG_PACK", "TESSARON5.LANG_PACK");
    EXPECT_EQ(lang.execFunc("GET_RESOURCE_APL_TXT", {"Отчёты"}).toString(), "Reports");
    // A text without a translation comes back unchanged, not as null or an empty string.
    EXPECT_EQ(lang.execFunc("GET_RESOURCE_APL_TXT", {"Неизвестно"}).toString(), "Неизвестно");
    EXPECT_EQ(op.scalar("SELECT GET_RESOURCE_APL_TXT(MENUNAME) FROM V_MENUCFG WHERE ID_CFG = 4").toString(), "Reports");
    // 77 is not among the two languages listed above, so the choice is refused.
    EXPECT_THROW(lang.execProc("SET_USER_APL_LANG", {77, 0}), db::DatabaseError);
}

TEST_F(StandInTest, PointsOfSaleAndIssuersWithOwnFlags) {
    auto pos = session_.fetch("SELECT * FROM TESSARON5.V_POS ORDER BY ID_EMITENT, ID_FILIALA, ID_POS");
    ASSERT_EQ(pos.size(), 8u);
    std::set<std::string> keys;
    for (std::size_t i = 0; i < pos.size(); ++i) {
        // Issuer 1 is the own one, the value the EMITENT setting has in the settings test. In
        // these rows both flags follow from the issuer alone.
        bool own = pos.value(i, "ID_EMITENT").toInt64() == 1;
        EXPECT_EQ(pos.value(i, "MYEMITENT").toInt64(), own ? 1 : 0);
        EXPECT_EQ(pos.value(i, "MYFILIAL").toInt64(), own ? 1 : 0);
        keys.insert(pos.value(i, "ROWID_QUERY").toString());
    }
    EXPECT_EQ(keys.size(), pos.size()) << "row keys are unique";
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM V_EMITENT WHERE MYEMITENT = 1").toInt64(), 1);
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM V_DEMITENT").toInt64(), 2);
    // The session's SQL functions of the filter dialog.
    EXPECT_EQ(session_.scalar("SELECT NVL(NULL, 5) FROM DUAL").toInt64(), 5);
    // After the first argument come pairs of value and result, then a default. 2 matches the
    // second pair and gives 'b'.
    EXPECT_EQ(session_.scalar("SELECT DECODE(2, 1, 'a', 2, 'b', 'c') FROM DUAL").toString(), "b");
    // DECODE treats two nulls as equal, unlike the SQL = operator, so the first pair matches.
    EXPECT_EQ(session_.scalar("SELECT DECODE(NULL, NULL, 'null', 'x') FROM DUAL").toString(), "null");
    // Status codes spelled out with more pairs than a handful.
    EXPECT_EQ(session_
                  .scalar("SELECT DECODE(6, 1, 'a', 2, 'b', 3, 'c', 4, 'd', 5, 'e', 6, 'f', 7, "
                          "'g', 8, 'h', 'z') FROM DUAL")
                  .toString(),
              "f");
    // 9 matches none of the five pairs, so the last argument, which has no partner, is the result.
    EXPECT_EQ(
        session_.scalar("SELECT DECODE(9, 1, 'a', 2, 'b', 3, 'c', 4, 'd', 5, 'e', 'z') FROM DUAL")
            .toString(),
        "z");
    // A date comes as a date from a server that types its results, as text from one that does not.
    auto dateText = [&](const char* sql) {
        // get returns a null pointer when the value is not held as a date. Either way the result
        // is text in one form, so the checks below need no branch per server.
        core::Variant v = session_.scalar(sql);
        const core::DateTime* d = v.get<core::DateTime>();
        return d ? db::sqlDateTimeText(*d) : v.toString();
    };
    // 2024 is a leap year, so the last day is the 29th; the time of day, 08:00, is kept.
    EXPECT_EQ(dateText("SELECT LAST_DAY('2024-02-10 08:00:00.000') FROM DUAL"),
              "2024-02-29 08:00:00.000");
    // February has no 31st, so the day falls back to the month's last instead of running into
    // March.
    EXPECT_EQ(dateText("SELECT ADD_MONTHS('2024-01-31 00:00:00.000', 1) FROM DUAL"),
              "2024-02-29 00:00:00.000");
    // Packs two answers into one number: 2 for argument 1 and 3 for argument 0 give 2 * 10 + 3 =
    // 23.
    EXPECT_EQ(session_.scalar("SELECT GET_WHO(1) * 10 + GET_WHO(0) FROM DUAL").toInt64(), 23);
}

// A listed row's key: the tag, then each part zero-padded to an equal share of 18 characters,
// the sign of a negative part in front of its zeros; the same text on either server.
TEST_F(StandInTest, RowKeysPadEachPartToItsShare) {
    // The two-letter tag leaves 16 characters to share: one part gets 16, two get 8 each, three
    // get 5 each, as 16 / 3 is rounded down, so that key is 17 long. A minus sign takes one place
    // of its part, a null counts as 0, and a key without parts is the bare tag.
    const struct {
        const char* call;
        const char* key;
    } cases[] = {
        {"ROWID_KEY('SV', 42)", "SV0000000000000042"},
        {"ROWID_KEY('CL', 1, 7)", "CL0000000100000007"},
        {"ROWID_KEY('PS', 1, 2, 3)", "PS000010000200003"},
        {"ROWID_KEY('CL', 0, -7)", "CL00000000-0000007"},
        {"ROWID_KEY('CL', 12345678, 87654321)", "CL1234567887654321"},
        {"ROWID_KEY('CL', NULL, 5)", "CL0000000000000005"},
        {"ROWID_KEY('AC')", "AC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(session_.scalar(std::string("SELECT ") + c.call + " FROM DUAL").toString(), c.key)
            << c.call;
    // Every client of a listed view keyed by kind and number.
    auto clients = session_.fetch("SELECT WHO, ID, ROWID_QUERY FROM V_CLIENTS");
    // An empty view would let the loop pass without checking anything.
    ASSERT_GT(clients.size(), 0u);
    for (std::size_t i = 0; i < clients.size(); ++i) {
        char key[40];
        // %08lld pads to the same 8 characters as a two-part key and also puts a minus sign before
        // the zeros.
        std::snprintf(key, sizeof key, "CL%08lld%08lld",
                      (long long)clients.value(i, "WHO").toInt64(),
                      (long long)clients.value(i, "ID").toInt64());
        EXPECT_EQ(clients.value(i, "ROWID_QUERY").toString(), key);
    }
}

// The visibility rule reads the staff-to-client right at each run of a statement: a change of
// the right shows in the next run of the same query, in the same session.
TEST_F(StandInTest, VisibleClientsFollowTheRightAtEachRun) {
    const std::int64_t all = session_.scalar("SELECT COUNT(*) FROM CLIENT").toInt64();
    // The session is ADMIN's, so this is the staff number the visibility rule compares links with.
    const std::int64_t staff =
        session_.scalar("SELECT ID_CHELOVEKA FROM SYSUSER WHERE LOGIN = 'ADMIN'").toInt64();
    // Removes the existing links, so the three inserted next decide the result: client 1 linked to
    // ADMIN, client 2 to staff 0, the default, and client 3 to a different staff number.
    session_.execute("DELETE FROM STAFF_CLIENT");
    session_.execute(
        "INSERT INTO STAFF_CLIENT (ID_CHELOVEKA, ID_CLIENT, WHO) VALUES "
        "(:S, 1, 1), (0, 2, 1), (:O, 3, 1)",
        {{"S", staff}, {"O", staff + 1000}});
    // The same query object is reopened in the three runs below. The right goes off, on and off
    // again, so a result kept from an earlier run would show in either direction.
    db::Query q(&session_);
    q.setSql("SELECT C.ID, C.WHO FROM &SHEMA.V_BGLCLIENT C ORDER BY C.WHO, C.ID");
    q.setSchema(kSchema);
    const struct {
        int active;
        std::size_t rows;
    } cases[] = {{0, std::size_t(all)}, {1, 2}, {0, std::size_t(all)}};
    for (const auto& c : cases) {
        session_.execute("UPDATE ACCESS_RIGHT SET IS_ACTIVE = :A WHERE ID = 1", {{"A", c.active}});
        q.open();
        ASSERT_EQ(q.rows().size(), c.rows) << "right " << c.active;
        if (c.active) {
            // The own link and the default link; another staff member's link does not count.
            EXPECT_EQ(q.rows().value(0, "ID").toInt64(), 1);
            EXPECT_EQ(q.rows().value(1, "ID").toInt64(), 2);
        }
    }
}

// The clients a client picker lists (visible ones outside a group) are the same rows as those
// of the rule written per client: the user's links searched for each client, the group's
// visible members looked up for each client.
TEST_F(StandInTest, VisibleClientsOutsideAGroupAreThoseOfTheRulePerClient) {
    // Writes the visibility condition for the table alias it is given. It is true for any client
    // while right 1 is off; with the right on it needs a link to staff 0 or to the session's own
    // staff number.
    auto linked = [](const std::string& c) {
        return "(GET_ACTIVE_RIGHTS(1, 0) = 0 OR EXISTS (SELECT 1 FROM STAFF_CLIENT SC WHERE "
               "SC.ID_CLIENT = " +
               c + ".ID AND SC.WHO = " + c +
               ".WHO AND (SC.ID_CHELOVEKA = 0 OR "
               "SC.ID_CHELOVEKA = CURRENT_STAFF_ID())))";
    };
    // The condition is applied twice: to the client listed and, as M, to the group member that
    // would take it out.
    const std::string perClient =
        "SELECT C.ID, C.WHO FROM V_CLIENTS C WHERE " + linked("C") +
        " AND NOT EXISTS (SELECT 1 FROM CLIENT_GROUP_ITEM I JOIN V_CLIENTS M ON M.ID = I.ID_CLIENT "
        "AND M.WHO = I.WHO WHERE I.ID_GROUP = :G AND M.ID = C.ID AND M.WHO = C.WHO AND " +
        linked("M") + ") ORDER BY C.WHO, C.ID";
    const std::string listed =
        "SELECT C.ID, C.WHO FROM V_BGLCLIENT C WHERE (C.ID, C.WHO) NOT IN (SELECT G.ID, G.WHO FROM "
        "V_GRPCLIENT G WHERE G.ID_GROUP = :G) ORDER BY C.WHO, C.ID";
    // Keeps the order of the rows, so comparing two results also compares their sorting. Both
    // queries order by WHO and then ID, the order of the pairs here.
    auto keys = [](const db::RowSet& rows) {
        std::vector<std::pair<std::int64_t, std::int64_t>> out;
        for (std::size_t i = 0; i < rows.size(); ++i)
            out.emplace_back(rows.value(i, "WHO").toInt64(), rows.value(i, "ID").toInt64());
        return out;
    };
    // OPERATOR holds personal links (among them members of each group), ADMIN only the default
    // ones.
    db::Session operatorSession;
    operatorSession.connect(as("OPERATOR"));
    // Guards against two queries that agree merely because no group removes anybody. There are 2 *
    // 2 * 4 = 16 runs; the 4 with group -1 repeat the baseline and cannot count, so at most 12
    // can, and 10 are required.
    std::size_t narrowed = 0;
    for (int active : {0, 1}) {
        session_.execute("UPDATE ACCESS_RIGHT SET IS_ACTIVE = :A WHERE ID = 1", {{"A", active}});
        // The other session sees the changed right only after this commit.
        session_.commit();
        for (db::Session* s : {&session_, &operatorSession}) {
            const std::size_t all = s->fetch(listed, {{"G", -1}}).size();
            for (int group : {-1, 1, 2, 3}) {
                const auto rows = keys(s->fetch(listed, {{"G", group}}));
                EXPECT_EQ(rows, keys(s->fetch(perClient, {{"G", group}})))
                    << "right " << active << ", group " << group << ", " << s->user();
                narrowed += rows.size() < all;
            }
        }
    }
    EXPECT_GE(narrowed, 10u) << "the groups take visible members away in most cases";
    // Under the right OPERATOR sees the default and own links: three firms and a person outside
    // the first group.
    EXPECT_EQ(operatorSession.fetch(listed, {{"G", 1}}).size(), 5u);
}

TEST_F(StandInTest, TurnoverByClientAndServiceAgreesWithTheTransactions) {
    const auto from = core::DateTime::fromDate(2024, 2, 1);
    // BETWEEN includes both ends, so the period closes on the last millisecond of 29 February.
    const auto to = core::DateTime::fromDateTime(2024, 2, 29, 23, 59, 59, 999);
    db::RowSet rows = schema::engine::turnoverByClientService(session_, from, to);
    ASSERT_FALSE(rows.empty());
    double total = 0;
    std::int64_t count = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        total += rows.value(i, "AFTER_SUMPRICE").toDouble();
        count += rows.value(i, "TRN_COUNT").toInt64();
        if (i > 0) {
            // Tuples compare by WHO, then client, then service. A strict "less than" between
            // neighbours proves the order and rules out a second row for the same client and
            // service.
            auto key = [&](std::size_t r) {
                return std::tuple(rows.value(r, "WHO").toInt64(), rows.value(r, "ID_CLIENT").toInt64(),
                                  rows.value(r, "ID_SERVICE").toInt64());
            };
            EXPECT_LT(key(i - 1), key(i)) << "one row per client and service, in order";
        }
    }
    db::Binds period{{"A", from}, {"B", to}};
    // The grouped rows must add up to the plain table for the same period. Counts match exactly;
    // the sums may differ by up to 0.01 because doubles are added in a different order.
    EXPECT_EQ(count, session_.scalar("SELECT COUNT(*) FROM TRN WHERE DATEOF BETWEEN :A AND :B", period).toInt64());
    EXPECT_NEAR(total, session_.scalar("SELECT SUM(AFTER_SUMPRICE) FROM TRN WHERE DATEOF BETWEEN :A AND :B", period)
                           .toDouble(), 0.01);
    // The last moment of the month belongs to it, the first of the next does not.
    session_.execute("UPDATE TRN SET DATEOF = :D WHERE ID = 1", {{"D", to}});
    // Midnight on 1 March is one millisecond past the period's end. Of the two moved transactions
    // one is counted, which gives count + 1 and not count + 2.
    session_.execute("UPDATE TRN SET DATEOF = :D WHERE ID = 2", {{"D", core::DateTime::fromDate(2024, 3, 1)}});
    std::int64_t after = 0;
    db::RowSet moved = schema::engine::turnoverByClientService(session_, from, to);
    for (std::size_t i = 0; i < moved.size(); ++i) after += moved.value(i, "TRN_COUNT").toInt64();
    EXPECT_EQ(after, count + 1) << "transactions 1 and 2 were in January";
}

}  // namespace
}  // namespace schematest
