// PCK_ZOLV_PBL_MAIN: what the services dialog calls (schema/README.md, "Prepayment accounts"):
// the services of accounts with their notes, the default service, the module's settings, a
// client put into a group, and the accounts whose sum differs from their transactions.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/Packages.h"

#include "db/Session.h"

#include <cmath>
#include <string>

namespace schema::packages {
namespace {

// A service's values as SERVICE_CREATION and SERVICE_UPDATING take them: title, unit and
// accounting name trimmed and required (20541) within 60, 11 and 60 characters (20542); the VAT
// 0 to 100 (0 when exempt) and the default price not below 0 (20543).
struct ServiceValues {
    std::string name, unit, title;
    double vat = 0, price = 0;
    std::int64_t vatOff = 0;
};

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::size_t characters(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char ch : utf8) n += (ch & 0xC0) != 0x80;
    return n;
}

double numberOr(db::CallContext& c, const char* name) {
    const core::Variant v = c.in(name);
    return v.isNull() ? 0.0 : v.toDouble();
}

ServiceValues serviceValues(db::CallContext& c) {
    db::Session& s = c.session();
    ServiceValues v{trimmed(textOf(c, "P_SERVICE_NAME")), trimmed(textOf(c, "P_SERVICE_UNIT")),
                    trimmed(textOf(c, "P_SERVICE_TITLE"))};
    v.vatOff = intOr(c, "P_VAT_OFF", 0) == 1 ? 1 : 0;
    v.vat = v.vatOff ? 0.0 : numberOr(c, "P_VAT");
    v.price = numberOr(c, "P_PRICE_DEFAULT");
    if (v.name.empty() || v.unit.empty() || v.title.empty())
        raiseApplicationError(s, 20541, "A service needs its title, unit and accounting name");
    if (characters(v.name) > 60 || characters(v.unit) > 11 || characters(v.title) > 60)
        raiseApplicationError(s, 20542, "A service's title or accounting name is too long");
    if (!std::isfinite(v.vat) || v.vat < 0 || v.vat > 100 || !std::isfinite(v.price) || v.price < 0)
        raiseApplicationError(s, 20543, "A service's VAT or default price is out of range");
    return v;
}

void writeServiceNote(db::Session& s, std::int64_t id, const ServiceValues& v) {
    deleteRows(s, "PBL_SERVICE_NOTE", "ID_SERVICE = :S", {{"S", id}});
    s.execute(
        "INSERT INTO PBL_SERVICE_NOTE (ID_SERVICE, SERVICE_TITLE, SERVICE_UNIT, PRICE_DEFAULT, "
        "VAT_OFF) VALUES (:S, :T, :U, :P, :V)",
        {{"S", id}, {"T", v.title}, {"U", v.unit}, {"P", v.price}, {"V", v.vatOff}});
}

bool inUse(db::Session& s, std::int64_t id) {
    return s.scalar("SELECT COUNT(*) FROM PBL_SALE_LINE WHERE ID_PBL_SERVICE = :S", {{"S", id}})
                   .toInt64() > 0 ||
           s.scalar(
                "SELECT COUNT(*) FROM PBL_SETTING WHERE NAME = 'DEFAULT_SERVICE' AND VALUE = "
                ":S",
                {{"S", std::to_string(id)}})
                   .toInt64() > 0;
}

// A setting of PBL_SETTING as a number; `fallback` while it is not set.
std::int64_t pblSetting(db::Session& s, const char* name, std::int64_t fallback) {
    const core::Variant v =
        s.scalar("SELECT VALUE FROM PBL_SETTING WHERE NAME = :N", {{"N", name}});
    return v.isNull() ? fallback : std::stoll(v.toString());
}

// Written in place (a login with the services' right may insert and update settings, never
// delete them).
void setSetting(db::Session& s, const char* name, std::int64_t value) {
    const db::Binds b{{"N", name}, {"V", std::to_string(value)}};
    if (s.scalar("SELECT COUNT(*) FROM PBL_SETTING WHERE NAME = :N", {{"N", name}}).toInt64() > 0)
        s.execute("UPDATE PBL_SETTING SET VALUE = :V WHERE NAME = :N", b);
    else
        s.execute("INSERT INTO PBL_SETTING (NAME, VALUE) VALUES (:N, :V)", b);
}

// A setting's new value from `param`, refused (20544) outside `low`..`high`.
std::int64_t settingArg(db::CallContext& c, const char* param, std::int64_t low,
                        std::int64_t high) {
    const std::int64_t v = requireInt(c, param);
    if (v < low || v > high)
        raiseApplicationError(c.session(), 20544, std::string("Setting out of range: ") + param);
    return v;
}

}  // namespace

void registerPckZolvPblServices(db::RoutineRegistry& r) {
    const std::vector<db::ParamDef> values = {in("P_SERVICE_NAME"),          in("P_SERVICE_UNIT"),
                                              in("P_VAT", kFloat),           in("P_SERVICE_TITLE"),
                                              in("P_PRICE_DEFAULT", kFloat), in("P_VAT_OFF", kInt)};
    // SERVICE_CREATION(P_SERVICE_NAME, P_SERVICE_UNIT, P_VAT, P_SERVICE_TITLE, P_PRICE_DEFAULT,
    // P_VAT_OFF) -> the new service's id (256 and above), checked as serviceValues says.
    r.add({kPblMainPackage, "SERVICE_CREATION", values, kFloat, [](db::CallContext& c) {
               db::Session& s = c.session();
               const ServiceValues v = serviceValues(c);
               const std::int64_t id =
                   insertWithNextId(s, "PBL_SERVICE", "ID", "NAME, NDS, IS_CURRENCY", ":N, :V, 0",
                                    {{"N", v.name}, {"V", v.vat}});
               if (id < 256)
                   raiseApplicationError(s, 20545, "No service id left above the currencies");
               writeServiceNote(s, id, v);
               c.result(id);
           }});
    // SERVICE_UPDATING(P_SERVICE_ID, the values as above): writes a service (not a currency,
    // 20545).
    std::vector<db::ParamDef> update = values;
    update.insert(update.begin(), in("P_SERVICE_ID", kFloat));
    r.add({kPblMainPackage, "SERVICE_UPDATING", update, {}, [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "P_SERVICE_ID");
               if (id < 256) raiseApplicationError(s, 20545, "A currency is not a service");
               const ServiceValues v = serviceValues(c);
               s.execute("UPDATE PBL_SERVICE SET NAME = :N, NDS = :V WHERE ID = :S",
                         {{"N", v.name}, {"V", v.vat}, {"S", id}});
               writeServiceNote(s, id, v);
           }});
    // SERVICE_BEFORE_DELETING(P_SERVICE_ID) -> 1 while a sale line takes the service or it is
    // the default service, else 0.
    r.add({kPblMainPackage,
           "SERVICE_BEFORE_DELETING",
           {in("P_SERVICE_ID", kFloat)},
           kFloat,
           [](db::CallContext& c) {
               c.result(std::int64_t(inUse(c.session(), requireInt(c, "P_SERVICE_ID"))));
           }});
    // SERVICE_DELETING(P_SERVICE_ID): deletes a service with its note; refused for a currency
    // (20545) and for a service in use (20546).
    r.add({kPblMainPackage,
           "SERVICE_DELETING",
           {in("P_SERVICE_ID", kFloat)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "P_SERVICE_ID");
               if (id < 256) raiseApplicationError(s, 20545, "A currency is not a service");
               if (inUse(s, id)) raiseApplicationError(s, 20546, "The service is in use");
               deleteRows(s, "PBL_SERVICE_NOTE", "ID_SERVICE = :S", {{"S", id}});
               deleteRows(s, "PBL_SERVICE", "ID = :S", {{"S", id}});
           }});
    // DEFAULT_SERVICE_EXCHANGE(P_SERVICE_ID): the service becomes the one of new accounts;
    // refused for a currency or a service that does not exist (20545).
    r.add({kPblMainPackage,
           "DEFAULT_SERVICE_EXCHANGE",
           {in("P_SERVICE_ID", kFloat)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "P_SERVICE_ID");
               if (id < 256 ||
                   s.scalar("SELECT COUNT(*) FROM PBL_SERVICE WHERE ID = :S", {{"S", id}})
                           .toInt64() == 0)
                   raiseApplicationError(s, 20545, "Not a service");
               setSetting(s, "DEFAULT_SERVICE", id);
           }});
    // GET_EDIT_PAYBLE -> what the invoice run does with changed accounts for a period and by
    // contract: 0 recreate, 1 keep, 2 ask (PBL_SETTING EDIT_PAYBLE; 2 until set).
    r.add({kPblMainPackage, "GET_EDIT_PAYBLE", {}, kFloat, [](db::CallContext& c) {
               c.result(pblSetting(c.session(), "EDIT_PAYBLE", 2));
           }});
    // DEFAULT_EDIT_PAYBLE(P_SERVICE_ID): sets that mode (the parameter carries it), 0 to 2.
    r.add({kPblMainPackage,
           "DEFAULT_EDIT_PAYBLE",
           {in("P_SERVICE_ID", kFloat)},
           {},
           [](db::CallContext& c) {
               setSetting(c.session(), "EDIT_PAYBLE", settingArg(c, "P_SERVICE_ID", 0, 2));
           }});
    // GET_SHOW_EXPIRED_DATE -> 1 when accounts by sale lines show how long their prices hold
    // (PBL_SETTING SHOW_EXPIRED_DATE; 0 until set).
    r.add({kPblMainPackage, "GET_SHOW_EXPIRED_DATE", {}, kFloat, [](db::CallContext& c) {
               c.result(pblSetting(c.session(), "SHOW_EXPIRED_DATE", 0));
           }});
    // DEFAULT_SHOW_EXPIRED_DATE(P_SHOW_EXPIRED_DATE): sets it, 0 or 1.
    r.add({kPblMainPackage,
           "DEFAULT_SHOW_EXPIRED_DATE",
           {in("P_SHOW_EXPIRED_DATE", kFloat)},
           {},
           [](db::CallContext& c) {
               setSetting(c.session(), "SHOW_EXPIRED_DATE",
                          settingArg(c, "P_SHOW_EXPIRED_DATE", 0, 1));
           }});
    // GET_EXPIRED_DATE_COUNT -> the days a price holds from the account's date (PBL_SETTING
    // EXPIRED_DATE_COUNT; 3 until set).
    r.add({kPblMainPackage, "GET_EXPIRED_DATE_COUNT", {}, kFloat, [](db::CallContext& c) {
               c.result(pblSetting(c.session(), "EXPIRED_DATE_COUNT", 3));
           }});
    // DEFAULT_EXPIRED_DATE_COUNT(P_EXPIRED_DATE_COUNT): sets them, 1 to 712.
    r.add({kPblMainPackage,
           "DEFAULT_EXPIRED_DATE_COUNT",
           {in("P_EXPIRED_DATE_COUNT", kFloat)},
           {},
           [](db::CallContext& c) {
               setSetting(c.session(), "EXPIRED_DATE_COUNT",
                          settingArg(c, "P_EXPIRED_DATE_COUNT", 1, 712));
           }});
    // GET_PAYABLE_DIFFERENCE -> the accounts of the session's list "PBL_PAYABLE_ID"
    // (X$TEMP_SECONDARY_ID) for a period or by contract, without an invoice, whose sum
    // (SUMPRICE_PBL) differs from what the client's transactions in the period now give after
    // their discounts (SUMPRICE_DB): PAYABLE_ID, CLIENT_NAME ("[id] name"), CAPTION_NUMBER,
    // SUMPRICE_DB, SUMPRICE_PBL and AMOUNT_PAYAMENT (the payments attached), by caption number.
    r.add({kPblMainPackage, "GET_PAYABLE_DIFFERENCE", {}, kCursor, [](db::CallContext& c) {
               db::Session& s = c.session();
               c.resultCursor(s.fetch(
                   "SELECT A.ID AS PAYABLE_ID, '[' || A.ID_CLIENT || '] ' || K.NAME AS "
                   "CLIENT_NAME, A.CAPTION_NUM AS CAPTION_NUMBER, 1.0 * COALESCE((SELECT "
                   "SUM(T.AFTER_SUMPRICE) FROM TRN T WHERE T.ID_CLIENT = A.ID_CLIENT AND T.WHO = "
                   "A.WHO AND T.DATEOF >= N.BEGIN_PERIOD AND T.DATEOF <= N.END_PERIOD), 0) AS "
                   "SUMPRICE_DB, 1.0 * A.AMOUNT AS SUMPRICE_PBL, 1.0 * COALESCE((SELECT "
                   "SUM(L.SUMPRICE) FROM PBL_PAYMENT_LINK L WHERE L.ID_ACCOUNT = A.ID), 0) AS "
                   "AMOUNT_PAYAMENT FROM PBL_ACCOUNT A JOIN PBL_ACCOUNT_NOTE N ON N.ID_ACCOUNT = "
                   "A.ID JOIN CLIENT K ON K.ID = A.ID_CLIENT AND K.WHO = A.WHO WHERE "
                   "A.ACCOUNT_TYPE IN (1, 3) AND N.ID_INVOICE IS NULL AND A.ID IN (SELECT X.ID "
                   "FROM X$TEMP_SECONDARY_ID X WHERE X.SESSION_ID = :S AND X.TYPE_ID = "
                   "'PBL_PAYABLE_ID') AND A.AMOUNT <> COALESCE((SELECT SUM(T.AFTER_SUMPRICE) FROM "
                   "TRN T WHERE T.ID_CLIENT = A.ID_CLIENT AND T.WHO = A.WHO AND T.DATEOF >= "
                   "N.BEGIN_PERIOD AND T.DATEOF <= N.END_PERIOD), 0) ORDER BY A.CAPTION_NUM, A.ID",
                   {{"S", currentSessionId(s)}}));
           }});
    // ADD_CLIENT_TO_GROUP(P_CLIENT_ID, P_CLIENT_STATUS, P_CLIENT_GROUP_ID): the client joins the
    // group, leaving the group it was in (a client belongs to one group at most); refused (20547)
    // for a group that does not exist.
    r.add(
        {kPblMainPackage,
         "ADD_CLIENT_TO_GROUP",
         {in("P_CLIENT_ID", kFloat), in("P_CLIENT_STATUS", kInt), in("P_CLIENT_GROUP_ID", kFloat)},
         {},
         [](db::CallContext& c) {
             db::Session& s = c.session();
             const std::int64_t group = requireInt(c, "P_CLIENT_GROUP_ID");
             if (s.scalar("SELECT COUNT(*) FROM PBL_GROUP WHERE ID = :G", {{"G", group}})
                     .toInt64() == 0)
                 raiseApplicationError(s, 20547, "No such client group");
             const db::Binds b{{"C", requireInt(c, "P_CLIENT_ID")},
                               {"W", intOr(c, "P_CLIENT_STATUS", 0) == 1 ? 1 : 0},
                               {"G", group}};
             deleteRows(s, "PBL_GROUP_ITEM", "ID_CLIENT = :C AND WHO = :W", b);
             s.execute("INSERT INTO PBL_GROUP_ITEM (ID_GROUP, ID_CLIENT, WHO) VALUES (:G, :C, :W)",
                       b);
         }});
}

}  // namespace schema::packages
