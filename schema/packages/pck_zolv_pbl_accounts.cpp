// PCK_ZOLV_PBL_MAIN: what the account wizard calls (schema/README.md, "Prepayment accounts"):
// an account made, written and filled with its lines by its type, and the checks of its client
// and period.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/Packages.h"

#include "db/Session.h"

#include "core/DateTime.h"

#include <cstdio>

namespace schema::packages {
namespace {

core::Variant textOrNull(db::CallContext& c, std::string_view name) {
    const std::string text = textOf(c, name);
    return text.empty() ? core::Variant() : core::Variant(text);
}

// The note's values as PAYABLE_CREATION and PAYABLE_UPDATING take them.
db::Binds accountNoteBinds(db::CallContext& c, std::int64_t id) {
    return {{"A", id},
            {"T", textOrNull(c, "P_COMMENTARY")},
            {"K", textOrNull(c, "P_DOGOVOR")},
            {"U", intOr(c, "P_USE_CONTRACT", 0)},
            {"PR", textOrNull(c, "P_PREFIX")},
            {"SU", textOrNull(c, "P_SUFFIX")},
            {"PD", textOrNull(c, "P_PREF_DIVIDER")},
            {"SD", textOrNull(c, "P_SUFF_DIVIDER")}};
}

core::DateTime dayOr(db::CallContext& c, std::string_view name, db::Session& s) {
    const core::Variant v = c.in(std::string(name));
    return v.isNull() ? sessionClock(s).datePart() : v.toDateTime().datePart();
}

// The displayed number: prefix, its divider, the caption number, the suffix's divider, suffix; a
// divider only beside its affix.
std::string displayNumber(const std::string& prefix, const std::string& prefDivider,
                          std::int64_t caption, const std::string& suffDivider,
                          const std::string& suffix) {
    return prefix + (prefix.empty() ? "" : prefDivider) + std::to_string(caption) +
           (suffix.empty() ? "" : suffDivider) + suffix;
}

// The account's amount: the sum of its lines after their discounts.
void sumLines(db::Session& s, std::int64_t account) {
    s.execute(
        "UPDATE PBL_ACCOUNT SET AMOUNT = COALESCE((SELECT SUM(COALESCE(D.AMOUNT_WITH_DISCOUNT, "
        "L.SUMPRICE)) FROM PBL_SALE_LINE L LEFT JOIN PBL_SALE_LINE_DISCOUNT D ON D.ID_LINE = "
        "L.ID WHERE L.ID_ACCOUNT = :A), 0) WHERE ID = :A",
        {{"A", account}});
}

void deleteLines(db::Session& s, const std::string& where, const db::Binds& binds) {
    deleteWhere(s, "PBL_SALE_LINE_DISCOUNT", {"ID_LINE"},
                "ID_LINE IN (SELECT ID FROM PBL_SALE_LINE WHERE " + where + ")", binds);
    deleteWhere(s, "PBL_SALE_LINE", {"ID"}, where, binds);
}

std::int64_t defaultService(db::Session& s) {
    const core::Variant v =
        s.scalar("SELECT VALUE FROM PBL_SETTING WHERE NAME = 'DEFAULT_SERVICE'");
    return v.isNull() ? 0 : std::stoll(v.toString());
}

// What the client was served in the period: the sum of its transactions after their discounts
// and how many there were.
std::pair<double, std::int64_t> served(db::Session& s, std::int64_t client, std::int64_t kind,
                                       const core::DateTime& begin, const core::DateTime& end) {
    const db::RowSet r = s.fetch(
        "SELECT COALESCE(SUM(AFTER_SUMPRICE), 0) AS S, COUNT(*) AS N FROM TRN WHERE ID_CLIENT = "
        ":C AND WHO = :W AND DATEOF >= :B AND DATEOF <= :E",
        {{"C", client}, {"W", kind}, {"B", begin}, {"E", end}});
    return {r.value(0, "S").toDouble(), r.value(0, "N").toInt64()};
}

// Writes a sale line of the account with its discount row: under `id`, or a new id when it is
// 0. Gives the line's id.
std::int64_t writeLine(db::CallContext& c, db::Session& s, std::int64_t id, std::int64_t account) {
    const double quantity = c.in("P_QUANTITY_SOLD").toDouble();
    const double discount = c.in("P_DISCOUNT").toDouble();
    const double withDiscount = c.in("P_AMOUNT_WITH_DISCOUNT").toDouble();
    if (quantity <= 0 || withDiscount <= 0 || discount < 0 || discount > 100)
        raiseApplicationError(s, 20532, "A sale line needs a quantity and an amount");
    const db::Binds values{{"A", account},
                           {"S", requireInt(c, "P_SERVICE_ID")},
                           {"Q", quantity},
                           {"P", c.in("P_PRICE").toDouble()},
                           {"M", c.in("P_AMOUNT_OF_SALE").toDouble()}};
    const std::string columns = "ID_ACCOUNT, ID_PBL_SERVICE, AMOUNT, PRICE, SUMPRICE";
    if (id == 0) {
        id = insertWithNextId(s, "PBL_SALE_LINE", "ID", columns, ":A, :S, :Q, :P, :M", values);
    } else {
        db::Binds withId = values;
        withId.push_back({"L", id});
        s.execute("INSERT INTO PBL_SALE_LINE (ID, " + columns + ") VALUES (:L, :A, :S, :Q, :P, :M)",
                  withId);
    }
    s.execute(
        "INSERT INTO PBL_SALE_LINE_DISCOUNT (ID_LINE, DISCOUNT, AMOUNT_WITH_DISCOUNT) VALUES (:L, "
        ":D, :W)",
        {{"L", id}, {"D", discount}, {"W", withDiscount}});
    sumLines(s, account);
    return id;
}

}  // namespace

void registerPckZolvPblAccounts(db::RoutineRegistry& r) {
    const std::vector<db::ParamDef> affixes = {in("P_PREFIX"), in("P_SUFFIX"), in("P_PREF_DIVIDER"),
                                               in("P_SUFF_DIVIDER")};
    // PAYABLE_CREATION(P_CLIENT_ID, P_CLIENT_STATUS, P_COMMENTARY, P_CURRENCY_ID, P_DOGOVOR,
    // P_USE_CONTRACT, P_DATE_PAYABLE, affixes) -> the new account's id: an empty account by sale
    // lines of that day (the server's when none is given), client 0 while none is given, currency
    // 1 by default, made by the calling user now. Its caption number stays 0, so that the day's
    // next number is still free for it, until PAYABLE_UPDATING writes one.
    std::vector<db::ParamDef> creation = {in("P_CLIENT_ID", kFloat),
                                          in("P_CLIENT_STATUS", kInt),
                                          in("P_COMMENTARY"),
                                          in("P_CURRENCY_ID", kFloat),
                                          in("P_DOGOVOR"),
                                          in("P_USE_CONTRACT", kInt),
                                          in("P_DATE_PAYABLE", kDate)};
    creation.insert(creation.end(), affixes.begin(), affixes.end());
    r.add({kPblMainPackage, "PAYABLE_CREATION", creation, kFloat, [](db::CallContext& c) {
               db::Session& s = c.session();
               const core::DateTime day = dayOr(c, "P_DATE_PAYABLE", s);
               const std::int64_t id = insertWithNextId(
                   s, "PBL_ACCOUNT", "ID",
                   "CAPTION_NUM, DATE_ACCOUNT, ID_CLIENT, WHO, ACCOUNT_TYPE, ID_CURRENCY, AMOUNT",
                   ":CN, :D, :C, :W, 2, :CUR, 0",
                   {{"CN", 0},
                    {"D", day},
                    {"C", intOr(c, "P_CLIENT_ID", 0)},
                    {"W", intOr(c, "P_CLIENT_STATUS", 0) == 1 ? 1 : 0},
                    {"CUR", intOr(c, "P_CURRENCY_ID", 1)}});
               s.execute(
                   "INSERT INTO PBL_ACCOUNT_NOTE (ID_ACCOUNT, COMMENTARY, DOGOVOR, USE_CONTRACT, "
                   "NUM_PREFIX, NUM_SUFFIX, PREF_DIVIDER, SUFF_DIVIDER, USER_ID, DATE_CREATION) "
                   "VALUES (:A, :T, :K, :U, :PR, :SU, :PD, :SD, :USR, :NOW)",
                   [&] {
                       db::Binds b = accountNoteBinds(c, id);
                       b.push_back({"USR", currentUserId(s)});
                       b.push_back({"NOW", sessionClock(s)});
                       return b;
                   }());
               c.result(id);
           }});
    // PAYABLE_UPDATING(P_PAYABLE_ID, P_CLIENT_ID, P_CLIENT_STATUS, P_COMMENTARY, P_CURRENCY_ID,
    // P_USE_CONTRACT, P_DATE_PAYABLE, P_CAPTION_NUMBER, P_ACCOUNT_TYPE, P_DOGOVOR, affixes):
    // writes the account's client, currency, day, caption and displayed number, type, commentary,
    // contract text and affixes. Refused (20531) without a client or for a type outside 0 to 3.
    std::vector<db::ParamDef> updating = {
        in("P_PAYABLE_ID", kFloat),  in("P_CLIENT_ID", kFloat),
        in("P_CLIENT_STATUS", kInt), in("P_COMMENTARY"),
        in("P_CURRENCY_ID", kFloat), in("P_USE_CONTRACT", kInt),
        in("P_DATE_PAYABLE", kDate), in("P_CAPTION_NUMBER", kFloat),
        in("P_ACCOUNT_TYPE", kInt),  in("P_DOGOVOR")};
    updating.insert(updating.end(), affixes.begin(), affixes.end());
    r.add({kPblMainPackage, "PAYABLE_UPDATING", updating, {}, [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "P_PAYABLE_ID");
               const std::int64_t client = intOr(c, "P_CLIENT_ID", 0);
               const std::int64_t type = intOr(c, "P_ACCOUNT_TYPE", 2);
               if (client <= 0 || type < 0 || type > 3)
                   raiseApplicationError(s, 20531, "The account needs a client and a type");
               const std::int64_t caption = intOr(c, "P_CAPTION_NUMBER", 0);
               const std::string prefix = textOf(c, "P_PREFIX"), suffix = textOf(c, "P_SUFFIX");
               s.execute(
                   "UPDATE PBL_ACCOUNT SET CAPTION_NUM = :CN, NUM = :NUM, DATE_ACCOUNT = :D, "
                   "ID_CLIENT = :C, WHO = :W, ACCOUNT_TYPE = :T, ID_CURRENCY = :CUR WHERE ID = :A",
                   {{"CN", caption},
                    {"NUM", displayNumber(prefix, textOf(c, "P_PREF_DIVIDER"), caption,
                                          textOf(c, "P_SUFF_DIVIDER"), suffix)},
                    {"D", dayOr(c, "P_DATE_PAYABLE", s)},
                    {"C", client},
                    {"W", intOr(c, "P_CLIENT_STATUS", 0) == 1 ? 1 : 0},
                    {"T", type},
                    {"CUR", intOr(c, "P_CURRENCY_ID", 1)},
                    {"A", id}});
               s.execute(
                   "UPDATE PBL_ACCOUNT_NOTE SET COMMENTARY = :T, DOGOVOR = :K, USE_CONTRACT = :U, "
                   "NUM_PREFIX = :PR, NUM_SUFFIX = :SU, PREF_DIVIDER = :PD, SUFF_DIVIDER = :SD "
                   "WHERE ID_ACCOUNT = :A",
                   accountNoteBinds(c, id));
               // Only an account for a period keeps one.
               if (type != 1 && type != 3)
                   s.execute(
                       "UPDATE PBL_ACCOUNT_NOTE SET BEGIN_PERIOD = NULL, END_PERIOD = NULL WHERE "
                       "ID_ACCOUNT = :A",
                       {{"A", id}});
           }});
    // EXISTS_PAYMENT(P_PAYABLE_ID) -> 1 while a payment is attached to the account, else 0.
    r.add({kPblMainPackage,
           "EXISTS_PAYMENT",
           {in("P_PAYABLE_ID", kFloat)},
           kFloat,
           [](db::CallContext& c) {
               c.result(std::int64_t(
                   c.session()
                       .scalar("SELECT COUNT(*) FROM PBL_PAYMENT_LINK WHERE ID_ACCOUNT = :A",
                               {{"A", requireInt(c, "P_PAYABLE_ID")}})
                       .toInt64() > 0));
           }});
    // DEFAULT_SERVICE -> the service of new accounts by sum (PBL_SETTING DEFAULT_SERVICE), 0 when
    // none is set.
    r.add({kPblMainPackage, "DEFAULT_SERVICE", {}, kFloat, [](db::CallContext& c) {
               c.result(defaultService(c.session()));
           }});
    // CHEKING_DATE(P_BEGIN_DATE, P_END_DATE, P_CLIENT_ID, P_CLIENT_STATUS, P_PAYABLE_ID) -> 1 when
    // another account of the client for a period (types 1 and 3) without a VAT invoice has a
    // period that meets this one, else 0.
    r.add({kPblMainPackage,
           "CHEKING_DATE",
           {in("P_BEGIN_DATE", kDate), in("P_END_DATE", kDate), in("P_CLIENT_ID", kFloat),
            in("P_CLIENT_STATUS", kInt), in("P_PAYABLE_ID", kFloat)},
           kFloat,
           [](db::CallContext& c) {
               c.result(std::int64_t(
                   c.session()
                       .scalar("SELECT COUNT(*) FROM PBL_ACCOUNT A JOIN PBL_ACCOUNT_NOTE N ON "
                               "N.ID_ACCOUNT = A.ID WHERE A.ID_CLIENT = :C AND A.WHO = :W AND "
                               "A.ID <> :A AND A.ACCOUNT_TYPE IN (1, 3) AND N.ID_INVOICE IS NULL "
                               "AND N.BEGIN_PERIOD <= :E AND N.END_PERIOD >= :B",
                               {{"C", intOr(c, "P_CLIENT_ID", 0)},
                                {"W", intOr(c, "P_CLIENT_STATUS", 0) == 1 ? 1 : 0},
                                {"A", intOr(c, "P_PAYABLE_ID", 0)},
                                {"B", c.in("P_BEGIN_DATE")},
                                {"E", c.in("P_END_DATE")}})
                       .toInt64() > 0));
           }});
    // HIT_TEST_TRN(P_CLIENT_ID, P_CLIENT_STATUS, P_START_DATE, P_FINISH_DATE, P_PAYABLE_ID) -> -1
    // when the client has no transaction in the period, 0 when they sum to nothing, else their
    // count.
    r.add({kPblMainPackage,
           "HIT_TEST_TRN",
           {in("P_CLIENT_ID", kFloat), in("P_CLIENT_STATUS", kInt), in("P_START_DATE", kDate),
            in("P_FINISH_DATE", kDate), in("P_PAYABLE_ID", kFloat)},
           kFloat,
           [](db::CallContext& c) {
               const auto [sum, count] =
                   served(c.session(), intOr(c, "P_CLIENT_ID", 0),
                          intOr(c, "P_CLIENT_STATUS", 0) == 1 ? 1 : 0,
                          c.in("P_START_DATE").toDateTime(), c.in("P_FINISH_DATE").toDateTime());
               c.result(count == 0 ? std::int64_t(-1) : sum == 0 ? std::int64_t(0) : count);
           }});
    // SELLING_CREATION(P_SERVICE_ID, P_QUANTITY_SOLD, P_PRICE, P_AMOUNT_OF_SALE,
    // P_AMOUNT_WITH_DISCOUNT, P_DISCOUNT, P_PAYABLE_ID) -> the new sale line's id: a line of the
    // account at once (a line of no account would show in every wizard and stay behind). Refused
    // (20532) without a quantity or an amount after discount above 0, or for a discount outside
    // 0 to 100; the account's amount follows.
    const std::vector<db::ParamDef> figures = {
        in("P_QUANTITY_SOLD", kFloat), in("P_PRICE", kFloat), in("P_AMOUNT_OF_SALE", kFloat),
        in("P_AMOUNT_WITH_DISCOUNT", kFloat), in("P_DISCOUNT", kFloat)};
    std::vector<db::ParamDef> creating = {in("P_SERVICE_ID", kFloat)};
    creating.insert(creating.end(), figures.begin(), figures.end());
    creating.push_back(in("P_PAYABLE_ID", kFloat));
    r.add({kPblMainPackage, "SELLING_CREATION", creating, kFloat, [](db::CallContext& c) {
               db::Session& s = c.session();
               c.result(writeLine(c, s, 0, requireInt(c, "P_PAYABLE_ID")));
           }});
    // SELLING_UPDATING(P_SELLING_ID, P_SERVICE_ID, P_QUANTITY_SOLD, P_PRICE, P_AMOUNT_OF_SALE,
    // P_DISCOUNT, P_AMOUNT_WITH_DISCOUNT): the line written again under its id, checked as above.
    const std::vector<db::ParamDef> updatingLine = {
        in("P_SELLING_ID", kFloat),          in("P_SERVICE_ID", kFloat),
        in("P_QUANTITY_SOLD", kFloat),       in("P_PRICE", kFloat),
        in("P_AMOUNT_OF_SALE", kFloat),      in("P_DISCOUNT", kFloat),
        in("P_AMOUNT_WITH_DISCOUNT", kFloat)};
    r.add({kPblMainPackage, "SELLING_UPDATING", updatingLine, {}, [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds line{{"L", requireInt(c, "P_SELLING_ID")}};
               const core::Variant account =
                   s.scalar("SELECT ID_ACCOUNT FROM PBL_SALE_LINE WHERE ID = :L", line);
               if (account.isNull()) raiseApplicationError(s, 20533, "The sale line is gone");
               deleteLines(s, "ID = :L", line);
               writeLine(c, s, requireInt(c, "P_SELLING_ID"), account.toInt64());
           }});
    // GET_PAYAMENT_ORDER_LIST(P_PAYABLE_ID, P_ONLY_TO_END_DATE, P_IS_CREATE) -> the payments
    // attached to the account by date, a line each: "п/п № <number> от <dd.mm.yyyy> - <the part
    // attached, two decimals>"; only those up to P_ONLY_TO_END_DATE when it is given; empty
    // when none is.
    r.add({kPblMainPackage,
           "GET_PAYAMENT_ORDER_LIST",
           {in("P_PAYABLE_ID", kFloat), in("P_ONLY_TO_END_DATE", kDate), in("P_IS_CREATE", kInt)},
           kText,
           [](db::CallContext& c) {
               const core::Variant until = c.in("P_ONLY_TO_END_DATE");
               const db::RowSet rows = c.session().fetch(
                   "SELECT P.NUM, P.DATE_PAYMENT, L.SUMPRICE FROM PBL_PAYMENT_LINK L JOIN PAYMENT "
                   "P ON P.ID = L.ID_PAYMENT WHERE L.ID_ACCOUNT = :A " +
                       std::string(until.isNull() ? "" : "AND P.DATE_PAYMENT <= :U ") +
                       "ORDER BY P.DATE_PAYMENT, P.ID",
                   {{"A", requireInt(c, "P_PAYABLE_ID")}, {"U", until}});
               std::string text;
               for (std::size_t i = 0; i < rows.size(); ++i) {
                   const core::CalendarDate d = rows.value(i, "DATE_PAYMENT").toDateTime().date();
                   char line[160];
                   std::snprintf(line, sizeof line, "п/п № %s от %02d.%02d.%04d - %.2f",
                                 rows.value(i, "NUM").toString().c_str(), d.day, d.month, d.year,
                                 rows.value(i, "SUMPRICE").toDouble());
                   text += (i ? "\n" : "") + std::string(line);
               }
               c.result(text);
           }});
    // SELLING_ALL_DELETING(P_PAYABLE_ID): the account's lines go; its amount is 0.
    r.add({kPblMainPackage,
           "SELLING_ALL_DELETING",
           {in("P_PAYABLE_ID", kFloat)},
           {},
           [](db::CallContext& c) {
               const std::int64_t id = requireInt(c, "P_PAYABLE_ID");
               deleteLines(c.session(), "ID_ACCOUNT = :A", {{"A", id}});
               sumLines(c.session(), id);
           }});
    // SELLING_DELETING(P_SELLING_ID): the sale line goes; its account's amount follows.
    r.add({kPblMainPackage,
           "SELLING_DELETING",
           {in("P_SELLING_ID", kFloat)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds line{{"L", requireInt(c, "P_SELLING_ID")}};
               const core::Variant account =
                   s.scalar("SELECT ID_ACCOUNT FROM PBL_SALE_LINE WHERE ID = :L", line);
               deleteLines(s, "ID = :L", line);
               if (!account.isNull()) sumLines(s, account.toInt64());
           }});
    // AMOUNT_SELLING_WIZARD(P_PAYABLE_ID, P_AMOUNT_OF_SALE, P_SERVICE_ID): the account by sum
    // gets its one line of that amount and service; its amount follows.
    r.add({kPblMainPackage,
           "AMOUNT_SELLING_WIZARD",
           {in("P_PAYABLE_ID", kFloat), in("P_AMOUNT_OF_SALE", kFloat), in("P_SERVICE_ID", kFloat)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "P_PAYABLE_ID");
               const core::Variant amount = c.in("P_AMOUNT_OF_SALE");
               insertWithNextId(s, "PBL_SALE_LINE", "ID", "ID_ACCOUNT, ID_PBL_SERVICE, SUMPRICE",
                                ":A, :S, :M",
                                {{"A", id},
                                 {"S", requireInt(c, "P_SERVICE_ID")},
                                 {"M", amount.isNull() ? 0.0 : amount.toDouble()}});
               sumLines(s, id);
           }});
    // SELLING_WIZARD(P_PAYABLE_ID): the account by sale lines keeps the lines entered; its amount
    // is their sum.
    r.add({kPblMainPackage,
           "SELLING_WIZARD",
           {in("P_PAYABLE_ID", kFloat)},
           {},
           [](db::CallContext& c) { sumLines(c.session(), requireInt(c, "P_PAYABLE_ID")); }});
    // SELLING_FOR_PERIOD_WIZARD(P_PAYABLE_ID, P_BEGIN_DATE, P_END_DATE): the account for a period
    // keeps the period and gets one line of the default service: what its client was served
    // then (the transactions' sums after discount). No line when nothing was served.
    r.add({kPblMainPackage,
           "SELLING_FOR_PERIOD_WIZARD",
           {in("P_PAYABLE_ID", kFloat), in("P_BEGIN_DATE", kDate), in("P_END_DATE", kDate)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "P_PAYABLE_ID");
               const core::DateTime begin = c.in("P_BEGIN_DATE").toDateTime();
               const core::DateTime end = c.in("P_END_DATE").toDateTime();
               s.execute(
                   "UPDATE PBL_ACCOUNT_NOTE SET BEGIN_PERIOD = :B, END_PERIOD = :E WHERE "
                   "ID_ACCOUNT = :A",
                   {{"A", id}, {"B", begin}, {"E", end}});
               const db::RowSet a =
                   s.fetch("SELECT ID_CLIENT, WHO FROM PBL_ACCOUNT WHERE ID = :A", {{"A", id}});
               if (a.size() == 0) return;
               const auto [sum, count] = served(s, a.value(0, "ID_CLIENT").toInt64(),
                                                a.value(0, "WHO").toInt64(), begin, end);
               if (count > 0 && sum != 0)
                   insertWithNextId(s, "PBL_SALE_LINE", "ID",
                                    "ID_ACCOUNT, ID_PBL_SERVICE, SUMPRICE", ":A, :S, :M",
                                    {{"A", id}, {"S", defaultService(s)}, {"M", sum}});
               sumLines(s, id);
           }});
}

}  // namespace schema::packages
