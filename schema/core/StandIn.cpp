/*
 * Creates a schema, brings an existing one up to date and adds its logins and users. ddlScript
 * joins the base scripts, and kVersions lists the steps that createSchema runs in full after them
 * and upgradeSchema runs from the stored version on. Both call registerStandIn first, which fills
 * the shared routine registry and installs setUpSession as the connect hook. Scripts pass through
 * runDdl, which hides how the two databases place names in a schema. The version in SCHEMA_INFO
 * ties creation and upgrade together, so the order of kVersions must not change.
 */
#include "schema/core/StandIn.h"

#include "schema/core/Routines.h"
#include "schema/core/SessionContext.h"
#include "schema/packages/CardReportRoutines.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"
#include "db/Session.h"
#include "db/SqlNames.h"

#include <cctype>
#include <mutex>

namespace schema {

// Generated from ddl/*.sql by the build.
extern const char* const kDdlTables;
// kDdlTables and the scripts from here to kDdlStaff make the base schema that ddlScript joins; the
// numbered ones are changes applied on top of it.
extern const char* const kDdlViews;
extern const char* const kDdlSqlite;
extern const char* const kDdlPgFunctions;
extern const char* const kDdlPgDialect;
extern const char* const kDdlPickerViews;
extern const char* const kDdlAccessRights;
extern const char* const kDdlStaff;
// Declaring a version script does not run it: it also needs an entry in kVersions. Those ending in
// Pg stand there as the PostgreSQL script of their version.
extern const char* const kDdlVersion2;
extern const char* const kDdlVersion3;
extern const char* const kDdlVersion4Pg;
extern const char* const kDdlVersion5Pg;
extern const char* const kDdlVersion6;
extern const char* const kDdlVersion7;
extern const char* const kDdlVersion8;
extern const char* const kDdlVersion9;
extern const char* const kDdlVersion10;
extern const char* const kDdlVersion10Pg;
extern const char* const kDdlVersion11;
extern const char* const kDdlVersion12;
extern const char* const kDdlVersion13;
extern const char* const kDdlVersion14;
extern const char* const kDdlVersion15;
extern const char* const kDdlVersion16;
extern const char* const kDdlVersion18;
extern const char* const kDdlVersion20;
extern const char* const kDdlVersion22;
extern const char* const kDdlVersion24;
extern const char* const kDdlVersion29;
extern const char* const kDdlVersion31;
extern const char* const kDdlVersion32;
extern const char* const kDdlVersion33;
extern const char* const kDdlVersion34;
extern const char* const kDdlVersion34Pg;
extern const char* const kDdlVersion35;
extern const char* const kDdlVersion36;
extern const char* const kDdlVersion37;
extern const char* const kDdlVersion38;
extern const char* const kDdlVersion39;
extern const char* const kDdlVersion40;
extern const char* const kDdlVersion42;
extern const char* const kDdlVersion44;
extern const char* const kDdlVersion45;
extern const char* const kDdlVersion46;
extern const char* const kDdlVersion48;
extern const char* const kDdlVersion49;
extern const char* const kDdlVersion50;
extern const char* const kDdlVersion51;
extern const char* const kDdlVersion52;
extern const char* const kDdlVersion53;
extern const char* const kDdlVersion54;
extern const char* const kDdlVersion55;
extern const char* const kDdlVersion56;
extern const char* const kDdlVersion57;
extern const char* const kDdlVersion58;
extern const char* const kDdlVersion60;
extern const char* const kDdlVersion62;
extern const char* const kDdlVersion63;
extern const char* const kDdlVersion70;
extern const char* const kDdlVersion71;
extern const char* const kDdlVersion75;
extern const char* const kDdlVersion84;
extern const char* const kDdlVersion88;
extern const char* const kDdlVersion92;
extern const char* const kDdlVersion93;
extern const char* const kDdlVersion94;
extern const char* const kDdlVersion95;
extern const char* const kDdlVersion95Pg;
extern const char* const kDdlVersion96;
extern const char* const kDdlVersion97;
extern const char* const kDdlVersion97Pg;
extern const char* const kDdlVersion100;
extern const char* const kDdlVersion101;
extern const char* const kDdlVersion101Pg;
extern const char* const kDdlVersion102Pg;
extern const char* const kDdlVersion103Pg;
extern const char* const kDdlVersion104Pg;
extern const char* const kDdlVersion105;
extern const char* const kDdlVersion106;
extern const char* const kDdlVersion107Sqlite;
extern const char* const kDdlVersion108;
extern const char* const kDdlVersion109;
extern const char* const kDdlVersion110;

namespace {

// Runs one statement to its end and drops any rows it gives. Values bind by position from 0, so
// values[0] fills ?1 and values[1] fills ?2.
void run(db::Connection& c, const std::string& sql, const std::vector<core::Variant>& values = {}) {
    auto st = c.prepare(sql);
    for (std::size_t i = 0; i < values.size(); ++i) st->bind(int(i), values[i]);
    while (st->step()) {
    }
}

// The additional access rights (ACCESS_RIGHT) by their code names, with their captions.
struct AccessRightCaption {
    // The ID of the right's row in ACCESS_RIGHT; createSchema inserts rights 1 and 2 before their
    // captions.
    int id;
    const char* code;
    // Stored as the caption and also as the SOURCE_TEXT of its translation, so the two inserts
    // must use the same text.
    const char* russian;
    const char* english;
};
const AccessRightCaption kAccessRightCaptions[] = {
    {1, "ACCESS_EMPLOYE_CLIENT", "Доступ персонала к клиентам", "Staff access to clients"},
    {2, "ACCESS_EMPLOYE_REPORT", "Доступ персонала к отчетам", "Staff access to reports"},
};

// Settings behind PARAM_PACK with their first values: (name, type, value, description).
struct Setting {
    const char* name;
    const char* type;
    // Kept as text whatever the type says: a BOOLEAN is "1" or "0", a NUMBER its digits.
    const char* value;
    const char* description;
};
// createSchema writes these into PARAM once. upgradeSchema does not read the table, so a setting
// added here reaches an existing schema only by other means, such as a version script.
const Setting kSettings[] = {
    {"MARK", "NUMBER", "1", "Figures as stored (1) or card reports flip signs (0)"},
    {"DIGITS_AFTER_POINT_AMOUNT", "NUMBER", "2", "Decimals of quantities in reports"},
    {"DIGITS_AFTER_POINT_COST", "NUMBER", "2", "Decimals of prices in reports"},
    {"DIGITS_AFTER_POINT_CURRENCY", "NUMBER", "2", "Decimals of money in reports"},
    {"CURRENCY_NAME", "TEXT", "руб.", "Name of the main currency"},
    {"CURRENCY_MEASURE", "TEXT", "руб.", "Unit of the main currency"},
    {"USE_ONLINE", "BOOLEAN", "1", "The installation works with online cards"},
    {"OPERATION_NAME_TYPE", "NUMBER", "0", "Short (0) or long (1) operation names"},
    {"USE_STAFF_CLIENT_RIGHTS", "BOOLEAN", "0", "Staff see only their linked clients"},
    {"IS_TORVA", "BOOLEAN", "0", "The installation offers the guarded report to report roles"},
    {"GUARDED_REPORT", "TEXT", "4910AB39-092E-48B2-9A21-39AB0CB574F9",
     "The report that report roles get only where IS_TORVA is on"},
    {"EMAIL_FROM_NAME", "TEXT", "", "Sender name of report mails"},
    {"EMAIL_FROM_ADDRESS", "TEXT", "", "Sender address of report mails"},
    {"EMAIL_SUBJECT", "TEXT", "", "Subject of report mails"},
    {"USE_NAME_FOR_REPORT", "BOOLEAN", "0", "Client reports name clients by NAME_FOR_REPORT"},
    {"EMPLOYEES_MANAGED", "BOOLEAN", "1", "Staff members are added and edited in the staff window"},
    {"MANAGER", "TEXT", "Петров П.П.", "The issuer's manager, signing documents"},
    {"MGR_JOBTITLE", "TEXT", "Директор", "The manager's job title"},
    {"MAINBUH", "TEXT", "Сидорова С.С.", "The issuer's chief accountant"},
    {"FIRM_OF_EML", "BOOLEAN", "0",
     "Report mails name EML_FIRM_NAME (1) or the firm (0) as sender"},
    {"USER_OF_EML", "BOOLEAN", "0",
     "Report mails name EML_USER_NAME (1) or the user (0) as sender"},
    {"EML_FIRM_NAME", "TEXT", "", "Sender organisation of report mails"},
    {"EML_USER_NAME", "TEXT", "", "Sender name of report mails"},
};

// Every other server setting of the operating centre, off, zero or empty until set.
struct ServerSettingRow {
    // There is no description here, so createSchema leaves that column out for these rows.
    const char* name;
    const char* type;
    const char* value;
};
#include "schema/core/ServerSettingRows.inc"

// What changed in the schema after its first version, in order (ddl/versions/): a schema at
// version N is brought up to date by the scripts above N; a new schema runs them all. A version
// has a script for both servers, one for PostgreSQL only (*.postgresql.sql), or both; the
// PostgreSQL one runs after the other, or before it when it makes what the other one uses
// (`postgresFirst`: functions that the embedded server's connections have of their own).
struct Version {
    // Compared with the version stored in SCHEMA_INFO. Numbers may have gaps but must rise from
    // entry to entry.
    int number;
    // The address of the script's pointer, not the text: the table can be built before the
    // generated scripts are read, and runVersion follows it when it runs. Null when the version
    // has nothing for both servers.
    const char* const* script;
    const char* const* postgresScript = nullptr;
    // Matters only together with postgresScript. Version 34 runs its PostgreSQL script first and
    // then the common one; version 10 does it the other way round.
    bool postgresFirst = false;
    bool embeddedOnly = false;  // `script` runs on the embedded database alone
};
// A new version goes at the end, since currentSchemaVersion takes the last entry as the newest. A
// change to a script that has already run somewhere does not reach that schema, because
// upgradeSchema skips numbers up to the stored one.
const Version kVersions[] = {{2, &kDdlVersion2},
                             {3, &kDdlVersion3},
                             {4, nullptr, &kDdlVersion4Pg},
                             {5, nullptr, &kDdlVersion5Pg},
                             {6, &kDdlVersion6},
                             {7, &kDdlVersion7},
                             {8, &kDdlVersion8},
                             {9, &kDdlVersion9},
                             {10, &kDdlVersion10, &kDdlVersion10Pg},
                             {11, &kDdlVersion11},
                             {12, &kDdlVersion12},
                             {13, &kDdlVersion13},
                             {14, &kDdlVersion14},
                             {15, &kDdlVersion15},
                             {16, &kDdlVersion16},
                             {18, &kDdlVersion18},
                             {20, &kDdlVersion20},
                             {22, &kDdlVersion22},
                             {24, &kDdlVersion24},
                             {29, &kDdlVersion29},
                             {31, &kDdlVersion31},
                             {32, &kDdlVersion32},
                             {33, &kDdlVersion33},
                             {34, &kDdlVersion34, &kDdlVersion34Pg, true},
                             {35, &kDdlVersion35},
                             {36, &kDdlVersion36},
                             {37, &kDdlVersion37},
                             {38, &kDdlVersion38},
                             {39, &kDdlVersion39},
                             {40, &kDdlVersion40},
                             {42, &kDdlVersion42},
                             {44, &kDdlVersion44},
                             {45, &kDdlVersion45},
                             {46, &kDdlVersion46},
                             {48, &kDdlVersion48},
                             {49, &kDdlVersion49},
                             {50, &kDdlVersion50},
                             {51, &kDdlVersion51},
                             {52, &kDdlVersion52},
                             {53, &kDdlVersion53},
                             {54, &kDdlVersion54},
                             {55, &kDdlVersion55},
                             {56, &kDdlVersion56},
                             {57, &kDdlVersion57},
                             {58, &kDdlVersion58},
                             {60, &kDdlVersion60},
                             {62, &kDdlVersion62},
                             {63, &kDdlVersion63},
                             {70, &kDdlVersion70},
                             {71, &kDdlVersion71},
                             {75, &kDdlVersion75},
                             {84, &kDdlVersion84},
                             {88, &kDdlVersion88},
                             {92, &kDdlVersion92},
                             {93, &kDdlVersion93},
                             {94, &kDdlVersion94},
                             {95, &kDdlVersion95, &kDdlVersion95Pg},
                             {96, &kDdlVersion96},
                             {97, &kDdlVersion97, &kDdlVersion97Pg, true},
                             {100, &kDdlVersion100},
                             {101, &kDdlVersion101, &kDdlVersion101Pg},
                             {102, nullptr, &kDdlVersion102Pg},
                             {103, nullptr, &kDdlVersion103Pg},
                             {104, nullptr, &kDdlVersion104Pg},
                             {105, &kDdlVersion105},
                             {106, &kDdlVersion106},
                             {107, &kDdlVersion107Sqlite, nullptr, false, true},
                             {108, &kDdlVersion108},
                             {109, &kDdlVersion109},
                             {110, &kDdlVersion110}};

}  // namespace

// The number of the last entry in kVersions, 110 with the table above. It is written to
// SCHEMA_INFO after the scripts have run, and a schema at this number or higher is left as it is.
int currentSchemaVersion() {
    return std::end(kVersions)[-1].number;
}

// Fills the global routine registry with the packages and adds the connect hook. It may be called
// again and from several threads: later calls do nothing, and calls made meanwhile wait until the
// first is done.
void registerStandIn() {
    static std::once_flag once;
    std::call_once(once, [] {
        // createSchema copies the package names of this registry into SCHEMA_PACKAGE, so a package
        // must be registered here to be listed in a new schema.
        auto& r = db::RoutineRegistry::global();
        packages::registerParamPack(r);
        packages::registerParamPackReports(r);
        packages::registerParamPackSettings(r);
        packages::registerMenuPack(r);
        packages::registerEmployePack(r);
        packages::registerLangPack(r);
        packages::registerTempSelectPack(r);
        packages::registerTemporaryTablesPack(r);
        packages::registerStandalone(r);
        packages::registerReportPack(r);
        packages::registerStatPack(r);
        packages::registerGrantsmgrPck(r);
        packages::registerCardsPack(r);
        packages::registerCardGroupPack(r);
        packages::registerCardBalancePack(r);
        packages::registerCardReportRoutines(r);
        packages::registerCardActRoutines(r);
        packages::registerBglPack(r);
        packages::registerBglPackSalebook(r);
        packages::registerEmitentBalancePack(r);
        packages::registerEmitentGroupPack(r);
        packages::registerBalancePack(r);
        packages::registerBalancePackTurnover(r);
        packages::registerBalancePackServices(r);
        packages::registerBalancePackSettlements(r);
        packages::registerBalancePackPurses(r);
        packages::registerBalancePackReceivables(r);
        packages::registerClientbookRoutines(r);
        packages::registerClientGroupPack(r);
        packages::registerCardEmployePack(r);
        packages::registerExtractorPack(r);
        packages::registerZolvSalebookExportPack(r);
        packages::registerJrwPack(r);
        packages::registerDOcArchivesTrnPack(r);
        packages::registerCardOperatorPack(r);
        packages::registerZolvRfidRep(r);
        packages::registerPosGroupPack(r);
        packages::registerPosBalancePack(r);
        packages::registerOcAgentPack(r);
        packages::registerZqkLoadPack(r);
        packages::registerChangePack(r);
        packages::registerVatInvoiceRun(r);
        packages::registerPckZolvPblMain(r);
        packages::registerRebateplansPack(r);
        packages::registerRebateplansTurnover(r);
        packages::registerOcPlistPack(r);
        packages::registerPckZolvSmcTariff(r);
        packages::registerChildoffersPack(r);
        packages::registerZolvCategory(r);
        // Being inside the call_once keeps the hook single; added on every call, it would set up
        // each session several times over.
        r.addConnectHook(setUpSession);
    });
}

namespace {

// The tables' INTEGER is 64 bits wide as on the embedded server (card numbers need it), which
// the database server calls BIGINT.
std::string withWideIntegers(std::string_view script) {
    static constexpr std::string_view kWord = "INTEGER";
    // The characters that can continue a name. They keep INTEGER from being replaced inside a
    // longer one: "ID INTEGER," becomes "ID BIGINT,", while MY_INTEGER and INTEGERS stay as they
    // are.
    auto wordChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
    };
    std::string out;
    // BIGINT is one letter shorter than INTEGER, so the result never outgrows this reservation.
    out.reserve(script.size() + 256);
    for (std::size_t i = 0; i < script.size();) {
        // The tests at both ends let the word stand at the very start or end of the script without
        // reading outside it. The match is by case, so a lower-case integer is not widened.
        if (script.compare(i, kWord.size(), kWord) == 0 && (i == 0 || !wordChar(script[i - 1])) &&
            (i + kWord.size() == script.size() || !wordChar(script[i + kWord.size()]))) {
            out += "BIGINT";
            i += kWord.size();
        } else {
            out += script[i++];
        }
    }
    return out;
}

// Runs a DDL script in the schema. On the embedded server unqualified names of the script land
// in the main database unless told otherwise; a database server's connection has the schema on
// its path.
void runDdl(db::Connection& c, const std::string& schema, const std::string& script) {
    // Here the script goes to the server as written. Widening INTEGER is done by ddlScript for the
    // base scripts, not here, so version scripts keep the types they name.
    if (c.dialect() != "sqlite") {
        c.executeScript(script);
        return;
    }
    // Copies the script and puts the schema's name after each recognised opening: with schema
    // SHOP, "CREATE TABLE CARD (" becomes "CREATE TABLE SHOP.CARD (". For an index only its own
    // name gets the prefix, as SQLite wants it; the table after ON stays bare.
    std::string qualified;
    for (std::size_t pos = 0; pos < script.size();) {
        // The forms that may run again over themselves before the plain ones they begin with.
        static const std::string kNewTable = "CREATE TABLE IF NOT EXISTS ",
                                 kNewIndex = "CREATE INDEX IF NOT EXISTS ",
                                 kTable = "CREATE TABLE ", kView = "CREATE VIEW ",
                                 kIndex = "CREATE INDEX ", kUnique = "CREATE UNIQUE INDEX ",
                                 kTrigger = "CREATE TRIGGER ", kDropView = "DROP VIEW IF EXISTS ",
                                 kDropIndex = "DROP INDEX IF EXISTS ";
        bool matched = false;
        // The first match wins, so the longer IF NOT EXISTS forms must stay ahead of the plain
        // ones; otherwise the schema's name would land before IF. Only these exact spellings, in
        // capitals with single blanks, are recognised.
        for (const std::string* k : {&kNewTable, &kNewIndex, &kTable, &kView, &kIndex, &kUnique,
                                     &kTrigger, &kDropView, &kDropIndex})
            if (script.compare(pos, k->size(), *k) == 0) {
                qualified += *k + schema + ".";
                // Skips the whole opening, so the copy goes on at the object's name and the same
                // words are not matched twice.
                pos += k->size();
                matched = true;
                break;
            }
        // Everything else, INSERT and ALTER statements included, is copied one character at a time
        // without a prefix.
        if (!matched) qualified += script[pos++];
    }
    c.executeScript(qualified);
}

// Runs the scripts that one version has for this database, in the order it asks for. A version
// with nothing for the database does nothing, as version 4 does on the embedded server, yet still
// counts as passed.
void runVersion(db::Connection& c, const std::string& schema, const Version& v) {
    const bool postgres = v.postgresScript && c.dialect() == "postgresql";
    if (postgres && v.postgresFirst) runDdl(c, schema, *v.postgresScript);
    // An embeddedOnly script, such as that of version 107, is left out on PostgreSQL; any other
    // common script runs on both.
    if (v.script && !(v.embeddedOnly && c.dialect() == "postgresql")) runDdl(c, schema, *v.script);
    if (postgres && !v.postgresFirst) runDdl(c, schema, *v.postgresScript);
}

}  // namespace

// Joins the base scripts in the order their objects need each other: tables first, staff views
// last. For PostgreSQL the functions come before the views, and the table, access right and staff
// scripts get 64-bit integers. The version scripts are not part of it.
std::string ddlScript(std::string_view dialect) {
    // The views call the SQL functions, which a database server keeps in the schema.
    if (dialect == "postgresql")
        return withWideIntegers(kDdlTables) + "\n" + kDdlPgFunctions + "\n" + kDdlViews + "\n" +
               kDdlPickerViews + "\n" + withWideIntegers(kDdlAccessRights) + "\n" + kDdlPgDialect + "\n" +
               withWideIntegers(kDdlStaff);
    std::string script = std::string(kDdlTables) + "\n" + kDdlViews + "\n" + kDdlPickerViews +
                         "\n" + kDdlAccessRights + "\n";
    // Only SQLite gets this part; a dialect that is neither of the two gets the common scripts
    // alone.
    if (dialect == "sqlite") script += kDdlSqlite;
    // The staff views read the logins through V_ORAUSERS, which each dialect defines.
    return script + "\n" + kDdlStaff;
}

namespace {

// The logins an owner's connection is to set that are roles of the cluster and no logins of this
// installation yet (`known`: of a schema that is being made, whose groups hold nobody yet).
std::vector<std::string> existingRoles(db::Connection& c, const std::vector<std::string>& logins,
                                       bool known) {
    std::vector<std::string> found;
    // Cluster roles exist on PostgreSQL only. The empty answer elsewhere means that nothing is
    // refused or taken in on the embedded server.
    if (c.dialect() != "postgresql") return found;
    for (const std::string& login : logins) {
        // createSchema asks first with `known` false, while the schema is empty and no script has
        // run, and again with true after COMPLETE_SCHEMA, when IS_INSTALLATION_LOGIN can leave out
        // the logins that already belong here.
        auto outside =
            c.prepare(known ? "SELECT 1 FROM pg_catalog.pg_roles R WHERE R.rolname = ?1 "
                              "AND NOT IS_INSTALLATION_LOGIN(?1)"
                            : "SELECT 1 FROM pg_catalog.pg_roles R WHERE R.rolname = ?1");
        // Role names are compared exactly, so the login must come in upper case, as both callers
        // pass it. The one value serves both places of ?1.
        outside->bind(0, login);
        if (outside->step()) found.push_back(login);
    }
    return found;
}

// Lets the owner's connection take the `existing` roles in as logins when `takeExisting`; else
// refuses them, naming them.
void takeInExistingRoles(db::Connection& c, const std::vector<std::string>& existing,
                         bool takeExisting) {
    // With no such roles there is nothing to allow or refuse, whatever takeExisting says. This
    // also keeps the PostgreSQL call below away from the embedded server.
    if (existing.empty()) return;
    if (!takeExisting) {
        // Names all of them at once, as in "ANNA, BORIS", so that the caller can decide about the
        // whole list.
        std::string names;
        for (const std::string& t : existing) names += (names.empty() ? "" : ", ") + t;
        throw core::Error(core::ErrorCategory::Input,
                          "Role(s) " + names +
                              " exist on the server and are no logins of this installation; they "
                              "are taken in only when told to take existing roles in "
                              "(tess-create-db --take-existing-logins)");
    }
    // The last argument, false, makes the setting last for the connection's session and not just
    // the transaction. Both callers do this before setLogin.
    run(c, "SELECT set_config('tess.TAKE_LOGINS', 'on', false)");
}

// Takes the new, empty schema of a refused creation away with the group roles made for it
// (while no login is a member of them), so that nothing stands in the way of the next try.
void dropRefusedSchema(db::Connection& c) {
    // The schema's name and the prefix of its roles are read before the drop, since the schema's
    // comment goes with it. The prefix comes from a comment "roles X", else from the schema's
    // name: shop gives SHOP$USERS and SHOP$VIEWS. A role with members stays, but $USERS being a
    // member of $VIEWS does not count.
    c.executeScript(R"(DO $$
DECLARE
    S TEXT := current_schema();
    P TEXT := COALESCE(substring(obj_description(current_schema()::regnamespace, 'pg_namespace')
                                 FROM '^roles (.+)$'), upper(current_schema()));
    R TEXT;
BEGIN
    EXECUTE format('DROP SCHEMA %I CASCADE', S);
    FOREACH R IN ARRAY ARRAY[P || '$USERS', P || '$VIEWS'] LOOP
        IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles G WHERE G.rolname = R)
           AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members M
                             JOIN pg_catalog.pg_roles G ON G.oid = M.roleid
                             JOIN pg_catalog.pg_roles L ON L.oid = M.member
                            WHERE G.rolname = R AND L.rolname <> P || '$USERS') THEN
            EXECUTE format('DROP ROLE %I', R);
        END IF;
    END LOOP;
END $$;)");
}

}  // namespace

// Makes a schema at the newest version with its first rows and one administrator. Returns the
// cluster roles found among the wanted logins, which is empty on the embedded server. Bad input is
// refused before a database is touched.
std::vector<std::string> createSchema(const CreateOptions& options) {
    registerStandIn();
    if (!db::isIdentifier(options.adminLogin))
        throw core::Error(core::ErrorCategory::Input, "The administrator's login must be a plain name");
    if (options.adminPassword.size() < 8)
        throw core::Error(core::ErrorCategory::Input,
                          "The administrator's password must have at least 8 characters");
    const std::string schema = core::upperCase(options.schema);
    const std::string login = core::upperCase(options.adminLogin);
    const std::string now = db::sqlDateTimeText(core::DateTime::now());
    std::vector<std::string> taken;
    db::Session::createSchema({options.server, {}, {}, schema}, [&](db::Connection& c) {
        // Roles of the cluster that would become logins: refused before anything is made (the
        // new, empty schema goes again) unless they are to be taken in.
        std::vector<std::string> logins{login};
        // These are only checked for existing roles here; setLogin is called for the administrator
        // alone.
        for (const std::string& l : options.moreLogins) logins.push_back(core::upperCase(l));
        taken = existingRoles(c, logins, false);
        // The clean-up must come before the refusal, because the refusal leaves by an exception.
        if (!taken.empty() && !options.takeExistingLogins) {
            dropRefusedSchema(c);
            // Passing false makes this throw, since the list is not empty, so nothing below runs
            // after a refusal.
            takeInExistingRoles(c, taken, false);
        }
        // Tables, first rows and the administrator's login all belong to one transaction, which
        // ends with the commit at the bottom.
        c.begin();
        runDdl(c, schema, ddlScript(c.dialect()));
        // A new schema takes the same steps as an upgraded one, so a change belongs in a version
        // script and not also in the base scripts, where it would be made twice.
        for (const Version& v : kVersions) runVersion(c, schema, v);
        const std::string s = schema + ".";
        // upgradeSchema reads this number to tell which scripts the schema still needs.
        run(c, "INSERT INTO " + s + "SCHEMA_INFO (NAME, VERSION, CREATED) VALUES (?1, ?2, ?3)",
            {schema, currentSchemaVersion(), now});
        run(c, "INSERT INTO " + s + "DUAL (DUMMY) VALUES ('X')");
        for (const std::string& p : db::RoutineRegistry::global().packages())
            run(c, "INSERT INTO " + s + "SCHEMA_PACKAGE (NAME) VALUES (?1)", {p});
        for (const Setting& st : kSettings)
            run(c, "INSERT INTO " + s + "PARAM (NAME, PARAM_TYPE, VALUE, DESCRIPTION) VALUES (?1, ?2, ?3, ?4)",
                {st.name, st.type, st.value, st.description});
        for (const ServerSettingRow& st : kServerSettingRows) {
            bool seeded = false;
            // A name that kSettings has already given is skipped, so its value and description win
            // and PARAM gets no second row for it. A USE_ONLINE among the server rows, for
            // example, would be passed over.
            for (const Setting& given : kSettings)
                seeded = seeded || std::string_view(given.name) == st.name;
            if (!seeded)
                run(c, "INSERT INTO " + s + "PARAM (NAME, PARAM_TYPE, VALUE) VALUES (?1, ?2, ?3)",
                    {st.name, st.type, st.value});
        }
        run(c, "INSERT INTO " + s + "INSTALLATION (EMITENT, FILIAL, EMITENT_NAME) VALUES (1, 1, 'Own issuer')");
        run(c, "INSERT INTO " + s + "LANGUAGE (LANG_ID, LANG_SUB_ID, LANG_NAME) VALUES (25, 0, 'Русский')");
        run(c, "INSERT INTO " + s + "LANGUAGE (LANG_ID, LANG_SUB_ID, LANG_NAME) VALUES (9, 0, 'English')");
        const char* states[] = {"Добавлена", "В работе", "В черном списке", "Утеряна", "Не выдана",
                                "Заблокирована", "Остановлена", "Фирма в черном списке", "Просрочена"};
        // A state's place in the array is its code, from 0 for the first to 8 for the last.
        // Reordering would change what stored codes mean, and a new state needs a higher bound
        // too.
        for (int i = 0; i < 9; ++i)
            run(c, "INSERT INTO " + s + "CODE_TEXT (DOMAIN, CODE, TEXT) VALUES ('CARD_STATE', ?1, ?2)",
                {i, states[i]});
        run(c, "INSERT INTO " + s + "ACCESS_RIGHT (ID, NAME, IS_ACTIVE) VALUES (1, 'Staff see linked clients only', 0)");
        // The report right keeps reports in roles to the roles' members while it is active.
        run(c, "INSERT INTO " + s +
                   "ACCESS_RIGHT (ID, NAME, IS_ACTIVE) VALUES (2, 'Staff run the reports of their "
                   "roles only', 1)");
        for (const AccessRightCaption& r : kAccessRightCaptions) {
            run(c,
                "INSERT INTO " + s +
                    "ACCESS_RIGHT_CAPTION (ID_RIGHT, CODE, CAPTION) VALUES (?1, ?2, ?3)",
                {r.id, r.code, r.russian});
            // Language 9 is the English row of LANGUAGE inserted above; the Russian caption serves
            // as the key.
            run(c,
                "INSERT INTO " + s +
                    "TEXT_TRANSLATION (SOURCE_TEXT, LANG_ID, TRANSLATION) VALUES (?1, 9, ?2)",
                {r.russian, r.english});
        }
        run(c, "INSERT INTO " + s +
                   "TEXT_TRANSLATION (SOURCE_TEXT, LANG_ID, TRANSLATION) VALUES ('По умолчанию', "
                   "9, 'Default')");
        // This group and the staff member after it take the fixed ID 1, which the SYSUSER row
        // below refers to as ACCESSID and ID_CHELOVEKA.
        run(c, "INSERT INTO " + s + "ACCESS_GROUP (ACCESSID, NAME) VALUES (1, 'Администраторы')");
        run(c, "INSERT INTO " + s + "EMPLOYEE (ID_CHELOVEKA, F_I_O, POST) VALUES (1, 'Администратор', 'Администратор')");
        // On a database server the groups and the login routines exist once the schema has
        // completed itself; the account comes before its system user, whose login must be one.
        if (c.dialect() == "postgresql") run(c, "CALL COMPLETE_SCHEMA()");
        // Asks again now that the installation can tell its own logins, so a role that belongs to
        // it by now needs no permission.
        takeInExistingRoles(c, existingRoles(c, {login}, true), options.takeExistingLogins);
        setLogin(c, login, options.adminPassword);
        run(c,
            "INSERT INTO " + s +
                "SYSUSER (ID, LOGIN, ID_CHELOVEKA, ACCESSID, IS_ADMIN) VALUES (1, ?1, 1, 1, 1)",
            {login});
        c.commit();
    });
    return taken;
}

// Sets the passwords of several logins, with their names in upper case, and returns the cluster
// roles among them that were no logins of this installation.
std::vector<std::string> setLoginsAsOwner(
    db::Session& session, const std::vector<std::pair<std::string, std::string>>& logins,
    bool takeExisting) {
    std::vector<std::string> taken;
    // Shared by both databases. All names are checked before the first password is set, so one
    // refused role stops the whole list.
    auto set = [&](db::Connection& c) {
        std::vector<std::string> names;
        for (const auto& login : logins) names.push_back(core::upperCase(login.first));
        taken = existingRoles(c, names, true);
        takeInExistingRoles(c, taken, takeExisting);
        for (const auto& [login, password] : logins) setLogin(c, core::upperCase(login), password);
    };
    // The embedded server has no roles and no separate owner, so the session's own connection does
    // the work and `taken` stays empty.
    if (session.dialect() != "postgresql") {
        set(session.connection());
        return taken;
    }
    // On PostgreSQL the work runs on a connection that changeSchema provides for this server and
    // schema, not on the caller's session.
    db::Session::changeSchema({session.server(), {}, {}, session.schema()}, [&](db::Connection& c) {
        c.begin();
        set(c);
    });
    return taken;
}

// Adds a staff member and the system user that goes with it, and returns their common ID. It makes
// no commit of its own.
std::int64_t addUser(db::Session& session, const std::string& login, const std::string& password,
                     std::int64_t accessId, bool isAdmin, const std::string& fullName) {
    const std::string upper = core::upperCase(login);
    if (!db::isIdentifier(upper))
        throw core::Error(core::ErrorCategory::Input, "A login must be a plain name: " + login);
    // The login is set before the rows that name it, as in createSchema. An empty password skips
    // this and adds only the rows.
    if (!password.empty()) setLoginsAsOwner(session, {{upper, password}});
    // Without a full name the staff member is listed under the login.
    std::int64_t staff = insertWithNextId(session, "EMPLOYEE", "ID_CHELOVEKA", "F_I_O", ":N",
                                          {{"N", fullName.empty() ? upper : fullName}});
    db::Binds binds{{"L", upper}, {"E", staff}, {"A", {}}, {"ADM", std::int64_t(isAdmin ? 1 : 0)}};
    // Index 2 is the bind "A", so the order of the list above matters. An accessId of 0 or less
    // leaves it empty, giving a user without an access group.
    if (accessId > 0) binds[2].second = accessId;
    // A system user's ID is its staff member's.
    session.execute(
        "INSERT INTO SYSUSER (ID, LOGIN, ID_CHELOVEKA, ACCESSID, IS_ADMIN) "
        "VALUES (:E, :L, :E, :A, :ADM)",
        binds);
    return staff;
}

// Runs the version scripts a schema has not had yet and returns the version it was found at, not
// the one it reaches: a schema at 103 is brought to 110 and 103 is returned.
int upgradeSchema(const db::ConnectParams& params) {
    registerStandIn();
    const std::string schema = core::upperCase(params.schema);
    int from = 0;
    db::Session::changeSchema(params, [&](db::Connection& c) {
        const std::string s = schema + ".";
        auto version = c.prepare("SELECT MAX(VERSION) FROM " + s + "SCHEMA_INFO");
        // MAX gives one row even for an empty table, with a null in it, hence the second test.
        // Both cases leave 0, which is refused below.
        from =
            version->step() && !version->value(0).isNull() ? int(version->value(0).toInt64()) : 0;
        // Closes the reading statement before the scripts run; on SQLite an open one can keep a
        // table from being dropped.
        version.reset();
        if (from < 1)
            throw core::Error(core::ErrorCategory::Input,
                              "Schema " + schema + " does not say which version it is");
        // A schema that is current, or newer than this program knows, is left untouched and its
        // version returned.
        if (from >= currentSchemaVersion()) return;
        // All or nothing: a failing script leaves the schema at the version it was.
        c.begin();
        // From 103 on the embedded server, 104 has nothing to run and 105 to 110 follow; on
        // PostgreSQL 104 runs and 107 is passed over.
        for (const Version& v : kVersions)
            if (v.number > from) runVersion(c, schema, v);
        // Written in the same transaction as the scripts, so the number never runs ahead of the
        // tables. It goes straight to the newest version, whichever scripts had work to do.
        run(c, "UPDATE " + s + "SCHEMA_INFO SET VERSION = ?1", {currentSchemaVersion()});
        c.commit();
    });
    return from;
}

}  // namespace schema
