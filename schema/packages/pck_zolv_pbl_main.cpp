// PCK_ZOLV_PBL_MAIN: the prepayment accounts window's routines (schema/README.md, "Prepayment
// accounts"): the session, client locks, caption numbers, accounts and their invoices.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/Packages.h"
#include "schema/packages/PayableVat.h"

#include "db/DatabaseError.h"

#include "core/Rounding.h"
#include "core/TextUtils.h"

#include <cstdio>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace schema::packages {
namespace {

// Refused lock: another session works with the client.
constexpr int kClientLocked = 20501;

// ---- client locks ---------------------------------------------------------------------------
//
// A lock is seen by every session at once and is taken and given back outside every
// transaction, so it never commits or waits for work a window has open; it lasts until its
// session gives it back or ends. On PostgreSQL it is a session-level advisory lock (version 34's
// server script reads them); the embedded server's sessions live in this process, which keeps
// their locks here, per schema file, and answers the same two SQL functions from them.

// + WHO; the second key is the client's ID. The holder's markers (its session and user, read by
// PBL_LOCK_SESSION and PBL_LOCK_USER) are taken with it by the server's PBL_TAKE_CLIENT_LOCK.
constexpr std::int64_t kClientKey = 1346502656;

struct Holder {
    std::int64_t session;
    std::int64_t user;
};
using LockedClientKey = std::pair<std::int64_t, std::int64_t>;

std::mutex embeddedMutex;
std::map<std::string, std::map<LockedClientKey, Holder>>& embeddedLocks() {
    static std::map<std::string, std::map<LockedClientKey, Holder>> locks;
    return locks;
}

std::string embeddedKey(db::Session& s) {
    return s.server() + "\n" + s.schema();
}

bool onServer(db::Session& s) {
    return s.dialect() == "postgresql";
}

// The session holding the client's lock; null when nobody does.
core::Variant lockSession(db::Session& s, std::int64_t id, std::int64_t who) {
    if (onServer(s))
        return s.scalar("SELECT PBL_LOCK_SESSION(:ID, :WHO)", {{"ID", id}, {"WHO", who}});
    std::lock_guard guard(embeddedMutex);
    auto& locks = embeddedLocks()[embeddedKey(s)];
    auto it = locks.find({id, who});
    return it == locks.end() ? core::Variant() : core::Variant(it->second.session);
}

bool serverHolds(db::Session& s, std::int64_t classId, std::int64_t objId) {
    return s.scalar(
                "SELECT COUNT(*) FROM pg_locks WHERE pid = pg_backend_pid() AND locktype = "
                "'advisory' AND objsubid = 2 AND granted AND classid::BIGINT = :C AND "
                "objid::BIGINT = :O",
                {{"C", classId}, {"O", objId}})
               .toInt64() > 0;
}

void serverRelease(db::Session& s, std::int64_t classId, std::int64_t objId) {
    s.scalar("SELECT pg_advisory_unlock(CAST(:C AS INTEGER), CAST(:O AS INTEGER))",
             {{"C", classId}, {"O", objId}});
}

void lockClient(db::Session& s, std::int64_t id, std::int64_t who) {
    const std::int64_t own = currentSessionId(s);
    const core::Variant holder = lockSession(s, id, who);
    if (!holder.isNull() && holder.toInt64() == own) return;
    if (!holder.isNull())
        raiseApplicationError(s, kClientLocked, "The client is locked by another session");
    if (onServer(s)) {
        // The server's routine takes the lock and the markers: no login takes an advisory lock
        // itself (version 103).
        if (s.scalar("SELECT PBL_TAKE_CLIENT_LOCK(:ID, :WHO)", {{"ID", id}, {"WHO", who}})
                .toInt64() != 1)
            raiseApplicationError(s, kClientLocked, "The client is locked by another session");
        return;
    }
    std::lock_guard guard(embeddedMutex);
    auto& locks = embeddedLocks()[embeddedKey(s)];
    auto [it, taken] = locks.try_emplace({id, who}, Holder{own, currentUserId(s)});
    if (!taken && it->second.session != own)
        raiseApplicationError(s, kClientLocked, "The client is locked by another session");
}

void unlockClient(db::Session& s, std::int64_t id, std::int64_t who) {
    const std::int64_t own = currentSessionId(s);
    if (onServer(s)) {
        if (serverHolds(s, kClientKey + who, id)) serverRelease(s, kClientKey + who, id);
        return;
    }
    std::lock_guard guard(embeddedMutex);
    auto& locks = embeddedLocks()[embeddedKey(s)];
    auto it = locks.find({id, who});
    if (it != locks.end() && it->second.session == own) locks.erase(it);
}

void unlockSession(db::Session& s) {
    if (onServer(s)) {
        const db::RowSet held = s.fetch(
            "SELECT classid::BIGINT AS C, objid::BIGINT AS O FROM pg_locks WHERE pid = "
            "pg_backend_pid() AND locktype = 'advisory' AND objsubid = 2 AND granted AND "
            "classid::BIGINT IN (:K0, :K1)",
            {{"K0", kClientKey}, {"K1", kClientKey + 1}});
        for (std::size_t i = 0; i < held.size(); ++i)
            serverRelease(s, held.value(i, "C").toInt64(), held.value(i, "O").toInt64());
        return;
    }
    const std::int64_t own = currentSessionId(s);
    std::lock_guard guard(embeddedMutex);
    auto& locks = embeddedLocks()[embeddedKey(s)];
    std::erase_if(locks, [own](const auto& entry) { return entry.second.session == own; });
}

// A session that ends gives its locks back at once (a server would free them only once it has
// seen the connection go). The embedded server's connection answers PBL_LOCK_SESSION and
// PBL_LOCK_USER from the process's locks.
void connectLocks(db::Session& session) {
    session.onDisconnect([](db::Session& s) {
        try {
            unlockSession(s);
        } catch (const db::DatabaseError&) {
            // A connection that can no longer ask ends all the same, and its locks with it.
        }
    });
    if (onServer(session)) return;
    const std::string key = embeddedKey(session);
    auto holderOf = [key](auto args, bool user) -> core::Variant {
        if (args[0].isNull() || args[1].isNull()) return {};
        std::lock_guard guard(embeddedMutex);
        auto& locks = embeddedLocks()[key];
        auto it = locks.find({args[0].toInt64(), args[1].toInt64()});
        if (it == locks.end()) return {};
        return core::Variant(user ? it->second.user : it->second.session);
    };
    db::Connection& c = session.connection();
    db::Session* s = &session;
    c.registerFunction("PBL_LINK_PAYMENT", 2, false, [s](auto args) -> core::Variant {
        if (args[0].isNull() || args[1].isNull()) return {};
        return s->scalar(
            "SELECT CASE WHEN EXISTS (SELECT 1 FROM PBL_PAYMENT_LINK L WHERE L.ID_PAYMENT = :P "
            "AND L.ID_ACCOUNT = :A) THEN 1 ELSE 0 END + CASE WHEN EXISTS (SELECT 1 FROM "
            "PBL_PAYMENT_LINK L WHERE L.ID_PAYMENT = :P AND L.ID_ACCOUNT <> :A) THEN 2 ELSE 0 END",
            {{"P", args[0]}, {"A", args[1]}});
    });
    c.registerFunction("PBL_PAYAMENT_TYPE", 1, false, [s](auto args) -> core::Variant {
        if (args[0].isNull()) return {};
        return s->scalar(
            "SELECT COALESCE((SELECT MIN(P.PAYMENT_TYPE) FROM PBL_PAYMENT_LINK L JOIN PAYMENT P "
            "ON P.ID = L.ID_PAYMENT WHERE L.ID_ACCOUNT = :A), 1)",
            {{"A", args[0]}});
    });
    c.registerFunction("PBL_LOCK_SESSION", 2, false,
                       [holderOf](auto args) { return holderOf(args, false); });
    c.registerFunction("PBL_LOCK_USER", 2, false,
                       [holderOf](auto args) { return holderOf(args, true); });
}

// A group's name and period as the group dialog gives them: the name trimmed, required and at
// most PBL_GROUP's 512 characters; frequency and quantity from 1 to 1000; the period 0 to 3.
struct GroupValues {
    std::string name, description;
    std::int64_t frequency, duration, quantity;
};
GroupValues groupValues(db::CallContext& c) {
    db::Session& s = c.session();
    GroupValues g{core::trim(textOf(c, "P_CLIENT_GROUP_NAME")), textOf(c, "P_DESCRIPTION"),
                  intOr(c, "P_FREQUENCY", 1), intOr(c, "P_DURATION", 1),
                  intOr(c, "P_QUANTITY_DURATION", 1)};
    if (g.name.empty()) raiseApplicationError(s, 20511, "A client group needs a name");
    if (core::characterCount(g.name) > 512)
        raiseApplicationError(s, 20512, "The group's name is too long");
    if (g.frequency < 1 || g.frequency > 1000 || g.quantity < 1 || g.quantity > 1000 ||
        g.duration < 0 || g.duration > 3)
        raiseApplicationError(s, 20513, "The group's frequency is out of range");
    return g;
}

db::Binds groupNoteBinds(std::int64_t id, const GroupValues& g) {
    return {{"G", id},
            {"D", g.duration},
            {"Q", g.quantity},
            {"T", g.description.empty() ? core::Variant() : core::Variant(g.description)}};
}

// Deletes the account's VAT invoice: its sales-book item with the item's lines, record and
// stored document, and the account's link to it.
void deleteAccountInvoice(db::Session& s, std::int64_t account) {
    const core::Variant invoice =
        s.scalar("SELECT ID_INVOICE FROM PBL_ACCOUNT_NOTE WHERE ID_ACCOUNT = :A", {{"A", account}});
    if (invoice.isNull()) return;
    s.execute("UPDATE PBL_ACCOUNT_NOTE SET ID_INVOICE = NULL WHERE ID_ACCOUNT = :A",
              {{"A", account}});
    const db::Binds id{{"I", invoice}};
    deleteRows(s, "SALEBOOK_LINE", "ID_ITEM = :I", id);
    deleteRows(s, "SALEBOOK_ITEM_TEXT", "ID_ITEM = :I", id);
    deleteRows(s, "DOC_BLOB", "OWNER_KIND = 'SALEBOOK_ITEM' AND OWNER_ID = :I", id);
    deleteRows(s, "SALEBOOK_ITEM", "ID = :I", id);
}

std::int64_t clientArg(db::CallContext& c) {
    return requireInt(c, "P_CLIENT_ID");
}
std::int64_t kindArg(db::CallContext& c) {
    return requireInt(c, "P_CLIENT_STATUS") == 1 ? 1 : 0;
}

}  // namespace

void registerPckZolvPblMain(db::RoutineRegistry& r) {
    r.addConnectHook(connectLocks);
    registerPckZolvPblAccounts(r);
    registerPckZolvPblServices(r);
    registerPckZolvPblDocuments(r);
    const std::vector<db::ParamDef> client = {in("P_CLIENT_ID", kFloat),
                                              in("P_CLIENT_STATUS", kFloat)};

    // GET_SESSION -> the calling session's id (SESSIONS.SESSION_ID), which the lists' SESSION_ID
    // of a lock names.
    r.add({kPblMainPackage, "GET_SESSION", {}, kFloat, [](db::CallContext& c) {
               c.result(currentSessionId(c.session()));
           }});
    // CHECK_LOCK(P_CLIENT_ID, P_CLIENT_STATUS) -> 1 when another session holds the client's lock
    // (another user's, or another session of the same user), else 0.
    r.add({kPblMainPackage, "CHECK_LOCK", client, kInt, [](db::CallContext& c) {
               db::Session& s = c.session();
               const core::Variant holder = lockSession(s, clientArg(c), kindArg(c));
               c.result(std::int64_t(!holder.isNull() && holder.toInt64() != currentSessionId(s)));
           }});
    // LOCK_CLIENT_ID(P_CLIENT_ID, P_CLIENT_STATUS): takes the client's lock for the session (once,
    // however often it is asked); refused (20501) while another session holds it.
    r.add({kPblMainPackage, "LOCK_CLIENT_ID", client, {}, [](db::CallContext& c) {
               lockClient(c.session(), clientArg(c), kindArg(c));
           }});
    // UNLOCK_CLIENT_ID(P_CLIENT_ID, P_CLIENT_STATUS): gives the client's lock back when the
    // session holds it; another session's lock stays.
    r.add({kPblMainPackage, "UNLOCK_CLIENT_ID", client, {}, [](db::CallContext& c) {
               unlockClient(c.session(), clientArg(c), kindArg(c));
           }});
    // UNLOCK_CLIENT_USER: gives back every lock of the calling session; the same user's other
    // sessions keep theirs.
    r.add({kPblMainPackage, "UNLOCK_CLIENT_USER", {}, {}, [](db::CallContext& c) {
               unlockSession(c.session());
           }});
    // GET_FREE_COUNT_CLNT -> 1 when a client in work belongs to no prepayment group, else 0.
    r.add({kPblMainPackage, "GET_FREE_COUNT_CLNT", {}, kInt, [](db::CallContext& c) {
               c.result(std::int64_t(
                   c.session()
                       .scalar("SELECT COUNT(*) FROM CLIENT C WHERE C.IN_WORK = 1 AND NOT EXISTS "
                               "(SELECT 1 FROM PBL_GROUP_ITEM GI WHERE GI.ID_CLIENT = C.ID AND "
                               "GI.WHO = C.WHO)")
                       .toInt64() > 0));
           }});
    // NEW_PAYABLE_NUMBER(P_DATE) -> the caption number proposed for an account of that day: one
    // above the highest of the day's accounts, 1 for the day's first.
    r.add({kPblMainPackage,
           "NEW_PAYABLE_NUMBER",
           {in("P_DATE", kDate)},
           kFloat,
           [](db::CallContext& c) {
               const core::Variant day = c.in("P_DATE");
               if (day.isNull()) raiseApplicationError(c.session(), 20502, "No account date");
               const core::DateTime d = day.toDateTime().datePart();
               c.result(c.session()
                            .scalar("SELECT COALESCE(MAX(CAPTION_NUM), 0) + 1 FROM PBL_ACCOUNT "
                                    "WHERE DATE_ACCOUNT >= :D AND DATE_ACCOUNT < :N",
                                    {{"D", d}, {"N", d.addDays(1)}})
                            .toInt64());
           }});
    // INVOICE_ID(P_PAYABLE_ID) -> the id of the account's VAT invoice (its sales-book item) as
    // text, "0" when it has none or the account does not exist.
    r.add({kPblMainPackage,
           "INVOICE_ID",
           {in("P_PAYABLE_ID", kFloat)},
           kText,
           [](db::CallContext& c) {
               const core::Variant id = c.session().scalar(
                   "SELECT N.ID_INVOICE FROM PBL_ACCOUNT_NOTE N WHERE N.ID_ACCOUNT = :A",
                   {{"A", requireInt(c, "P_PAYABLE_ID")}});
               c.result(std::to_string(id.isNull() ? 0 : id.toInt64()));
           }});
    // PAYABLE_DELETING(P_PAYABLE_ID, P_INVOICE_DEL): mode 0 deletes the account with its lines,
    // payment links and stored document, its VAT invoice staying in the sales book; mode 1 the
    // account and its invoice; mode 2 only the invoice, so that the account has none again.
    r.add({kPblMainPackage,
           "PAYABLE_DELETING",
           {in("P_PAYABLE_ID", kFloat), in("P_INVOICE_DEL", kFloat)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t account = requireInt(c, "P_PAYABLE_ID");
               const std::int64_t mode = requireInt(c, "P_INVOICE_DEL");
               if (mode < 0 || mode > 2) raiseApplicationError(s, 20503, "Unknown deletion mode");
               if (mode != 0) deleteAccountInvoice(s, account);
               if (mode == 2) return;
               const db::Binds a{{"A", account}};
               deleteWhere(s, "PBL_SALE_LINE_DISCOUNT", {"ID_LINE"},
                           "ID_LINE IN (SELECT ID FROM PBL_SALE_LINE WHERE ID_ACCOUNT = :A)", a);
               deleteRows(s, "PBL_SALE_LINE", "ID_ACCOUNT = :A", a);
               deleteRows(s, "PBL_PAYMENT_LINK", "ID_ACCOUNT = :A", a);
               for (const char* kind : {"PBL_PARAMS", "PBL_LINES"})
                   deleteRows(s, "DOC_BLOB",
                              std::string("OWNER_KIND = '") + kind + "' AND OWNER_ID = :A", a);
               deleteRows(s, "PBL_ACCOUNT_NOTE", "ID_ACCOUNT = :A", a);
               deleteRows(s, "PBL_ACCOUNT", "ID = :A", a);
           }});
    // CLIENT_GROUP_CREATION(P_CLIENT_GROUP_NAME, P_FREQUENCY, P_DURATION, P_QUANTITY_DURATION,
    // P_DESCRIPTION) -> the new group's id. The name is trimmed, required (20511) and at most 512
    // characters (20512); frequency and quantity 1 to 1000, the period 0 to 3 (20513).
    const std::vector<db::ParamDef> group = {
        in("P_CLIENT_GROUP_NAME"), in("P_FREQUENCY", kFloat), in("P_DURATION", kFloat),
        in("P_QUANTITY_DURATION", kFloat), in("P_DESCRIPTION")};
    r.add({kPblMainPackage, "CLIENT_GROUP_CREATION", group, kFloat, [](db::CallContext& c) {
               db::Session& s = c.session();
               const GroupValues g = groupValues(c);
               const std::int64_t id =
                   insertWithNextId(s, "PBL_GROUP", "ID", "NAME, FREQUENCY", ":N, :F",
                                    {{"N", g.name}, {"F", g.frequency}});
               s.execute(
                   "INSERT INTO PBL_GROUP_NOTE (ID_GROUP, DURATION, QUANTITY_DURATION, "
                   "DESCRIPTION) VALUES (:G, :D, :Q, :T)",
                   groupNoteBinds(id, g));
               c.result(id);
           }});
    // CLIENT_GROUP_UPDATING(P_CLIENT_GROUP_ID, the values as above): writes the group's name,
    // frequency, period and description, checked as above.
    std::vector<db::ParamDef> update = group;
    update.insert(update.begin(), in("P_CLIENT_GROUP_ID", kFloat));
    r.add({kPblMainPackage, "CLIENT_GROUP_UPDATING", update, {}, [](db::CallContext& c) {
               db::Session& s = c.session();
               const GroupValues g = groupValues(c);
               const std::int64_t id = requireInt(c, "P_CLIENT_GROUP_ID");
               s.execute("UPDATE PBL_GROUP SET NAME = :N, FREQUENCY = :F WHERE ID = :G",
                         {{"N", g.name}, {"F", g.frequency}, {"G", id}});
               deleteRows(s, "PBL_GROUP_NOTE", "ID_GROUP = :G", {{"G", id}});
               s.execute(
                   "INSERT INTO PBL_GROUP_NOTE (ID_GROUP, DURATION, QUANTITY_DURATION, "
                   "DESCRIPTION) VALUES (:G, :D, :Q, :T)",
                   groupNoteBinds(id, g));
           }});
    // CLIENT_GROUP_DELETING(P_PBL_CLIENT_GROUP): deletes the group with its members.
    r.add({kPblMainPackage,
           "CLIENT_GROUP_DELETING",
           {in("P_PBL_CLIENT_GROUP", kFloat)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds g{{"G", requireInt(c, "P_PBL_CLIENT_GROUP")}};
               deleteRows(s, "PBL_GROUP_ITEM", "ID_GROUP = :G", g);
               deleteRows(s, "PBL_GROUP_NOTE", "ID_GROUP = :G", g);
               deleteRows(s, "PBL_GROUP", "ID = :G", g);
           }});
    // ADD_ALL_IN_GROUP(P_CLIENT_GROUP_ID): every client in work that belongs to no group joins it.
    r.add({kPblMainPackage,
           "ADD_ALL_IN_GROUP",
           {in("P_CLIENT_GROUP_ID", kFloat)},
           {},
           [](db::CallContext& c) {
               c.session().execute(
                   "INSERT INTO PBL_GROUP_ITEM (ID_GROUP, ID_CLIENT, WHO) SELECT :G, C.ID, C.WHO "
                   "FROM CLIENT C WHERE C.IN_WORK = 1 AND NOT EXISTS (SELECT 1 FROM "
                   "PBL_GROUP_ITEM GI WHERE GI.ID_CLIENT = C.ID AND GI.WHO = C.WHO)",
                   {{"G", requireInt(c, "P_CLIENT_GROUP_ID")}});
           }});
    // DELETE_CLIENT_FROM_GROUP(P_CLIENT_ID, P_CLIENT_STATUS): the client leaves its group.
    r.add({kPblMainPackage, "DELETE_CLIENT_FROM_GROUP", client, {}, [](db::CallContext& c) {
               deleteRows(c.session(), "PBL_GROUP_ITEM", "ID_CLIENT = :C AND WHO = :W",
                          {{"C", clientArg(c)}, {"W", kindArg(c)}});
           }});
    // REMOVE_ALL_FROM_GROUP(P_CLIENT_GROUP_ID): every member leaves the group.
    r.add({kPblMainPackage,
           "REMOVE_ALL_FROM_GROUP",
           {in("P_CLIENT_GROUP_ID", kFloat)},
           {},
           [](db::CallContext& c) {
               deleteRows(c.session(), "PBL_GROUP_ITEM", "ID_GROUP = :G",
                          {{"G", requireInt(c, "P_CLIENT_GROUP_ID")}});
           }});
    // CONFIRMATION_OF_PAYMENT(P_PAYABLE_ID, P_PAYMENT_ID, P_AMOUNT): attaches P_AMOUNT of the
    // payment to the account (added to what it had of it). Refused (20521) for an amount not
    // above 0 or above what the payment has left free.
    const std::vector<db::ParamDef> link = {in("P_PAYABLE_ID", kFloat), in("P_PAYMENT_ID"),
                                            in("P_AMOUNT", kFloat)};
    r.add({kPblMainPackage, "CONFIRMATION_OF_PAYMENT", link, {}, [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t account = requireInt(c, "P_PAYABLE_ID");
               const std::int64_t payment = requireInt(c, "P_PAYMENT_ID");
               const double amount = c.in("P_AMOUNT").isNull() ? 0 : c.in("P_AMOUNT").toDouble();
               const double free =
                   s.scalar(
                        "SELECT P.SUMPRICE - COALESCE((SELECT SUM(L.SUMPRICE) FROM "
                        "PBL_PAYMENT_LINK L WHERE L.ID_PAYMENT = P.ID), 0) FROM PAYMENT P "
                        "WHERE P.ID = :P",
                        {{"P", payment}})
                       .toDouble();
               if (amount <= 0 || amount > free + 0.005)
                   raiseApplicationError(s, 20521, "The payment has not that much left");
               const db::Binds b{{"A", account}, {"P", payment}, {"S", amount}};
               if (s.scalar("SELECT COUNT(*) FROM PBL_PAYMENT_LINK WHERE ID_ACCOUNT = :A AND "
                            "ID_PAYMENT = :P",
                            b)
                       .toInt64() > 0)
                   s.execute(
                       "UPDATE PBL_PAYMENT_LINK SET SUMPRICE = SUMPRICE + :S WHERE "
                       "ID_ACCOUNT = :A AND ID_PAYMENT = :P",
                       b);
               else
                   s.execute(
                       "INSERT INTO PBL_PAYMENT_LINK (ID_ACCOUNT, ID_PAYMENT, SUMPRICE) "
                       "VALUES (:A, :P, :S)",
                       b);
           }});
    // DISAFFIRMATION_OF_PAYMENT(P_PAYABLE_ID, P_PAYMENT_ID, P_AMOUNT out): detaches the payment
    // from the account; P_AMOUNT the amount it had attached (0 when none).
    r.add({kPblMainPackage,
           "DISAFFIRMATION_OF_PAYMENT",
           {in("P_PAYABLE_ID", kFloat), in("P_PAYMENT_ID"), out("P_AMOUNT", kFloat)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds b{{"A", requireInt(c, "P_PAYABLE_ID")},
                                 {"P", requireInt(c, "P_PAYMENT_ID")}};
               const core::Variant amount = s.scalar(
                   "SELECT SUM(SUMPRICE) FROM PBL_PAYMENT_LINK WHERE ID_ACCOUNT = :A AND "
                   "ID_PAYMENT = :P",
                   b);
               deleteRows(s, "PBL_PAYMENT_LINK", "ID_ACCOUNT = :A AND ID_PAYMENT = :P", b);
               c.out("P_AMOUNT", amount.isNull() ? 0.0 : amount.toDouble());
           }});
    // GET_SUM_PAYAMENT_ORDER(P_PAYABLE_ID, P_PBL_AMOUNT) -> what is attached to the account, at
    // most its amount.
    r.add({kPblMainPackage,
           "GET_SUM_PAYAMENT_ORDER",
           {in("P_PAYABLE_ID", kFloat), in("P_PBL_AMOUNT", kFloat)},
           kFloat,
           [](db::CallContext& c) {
               const double attached =
                   c.session()
                       .scalar(
                           "SELECT COALESCE(SUM(SUMPRICE), 0) FROM PBL_PAYMENT_LINK WHERE "
                           "ID_ACCOUNT = :A",
                           {{"A", requireInt(c, "P_PAYABLE_ID")}})
                       .toDouble();
               const core::Variant amount = c.in("P_PBL_AMOUNT");
               c.result(amount.isNull() ? attached : std::min(attached, amount.toDouble()));
           }});
    // PAYABLE_REGISTER(P_CLIENT_ID, P_CLIENT_STATUS, P_PAYABLE_ID) -> the client's accounts (only
    // account P_PAYABLE_ID when it is given) by date and caption number: DATE_PAYABLE,
    // BEGIN_ACNT_PRD, END_ACNT_PRD, ACCOUNT_TYPE, AMOUNT, VAT_AMOUNT, CAPTION_NUMBER and
    // INVOICE_CAPTION ("№ 1000 от 31.01.2024", empty without an invoice), and ID_ACCOUNT. The VAT
    // is the account's document's: each line's at its service's rate (after the discount) to the
    // kopeck, summed; for an account without lines that in its amount at the default service's
    // rate, to the kopeck.
    r.add({kPblMainPackage,
           "PAYABLE_REGISTER",
           {in("P_CLIENT_ID", kFloat), in("P_CLIENT_STATUS", kInt), in("P_PAYABLE_ID", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const core::Variant account = c.in("P_PAYABLE_ID");
               db::RowSet rows = s.fetch(
                   "SELECT A.DATE_ACCOUNT AS DATE_PAYABLE, N.BEGIN_PERIOD AS BEGIN_ACNT_PRD, "
                   "N.END_PERIOD AS END_ACNT_PRD, A.ACCOUNT_TYPE, A.AMOUNT, "
                   "CASE WHEN EXISTS (SELECT 1 FROM PBL_SALE_LINE L WHERE L.ID_ACCOUNT = A.ID) "
                   "THEN NULL ELSE 1.0 * A.AMOUNT * "
                   "COALESCE((SELECT V.NDS FROM PBL_SETTING T JOIN PBL_SERVICE V ON "
                   "CAST(V.ID AS VARCHAR(20)) = T.VALUE WHERE T.NAME = 'DEFAULT_SERVICE'), 0) / "
                   "(100 + COALESCE((SELECT V.NDS FROM PBL_SETTING T JOIN PBL_SERVICE V ON "
                   "CAST(V.ID AS VARCHAR(20)) = T.VALUE WHERE T.NAME = 'DEFAULT_SERVICE'), 0)) "
                   "END AS VAT_AMOUNT, A.ID AS ID_ACCOUNT, A.CAPTION_NUM AS CAPTION_NUMBER, "
                   "CAST(NULL AS VARCHAR(100)) AS INVOICE_CAPTION, I.FACTNUM, I.DATE_FACTURA "
                   "FROM PBL_ACCOUNT A LEFT JOIN PBL_ACCOUNT_NOTE N ON N.ID_ACCOUNT = A.ID "
                   "LEFT JOIN SALEBOOK_ITEM I ON I.ID = N.ID_INVOICE "
                   "WHERE A.ID_CLIENT = :C AND A.WHO = :W " +
                       std::string(account.isNull() ? "" : "AND A.ID = :A ") +
                       "ORDER BY A.DATE_ACCOUNT, A.CAPTION_NUM",
                   {{"C", requireInt(c, "P_CLIENT_ID")},
                    {"W", requireInt(c, "P_CLIENT_STATUS") == 1 ? 1 : 0},
                    {"A", account.isNull() ? core::Variant() : core::Variant(account.toInt64())}});
               const int vat = rows.columnIndex("VAT_AMOUNT");
               const int id = rows.columnIndex("ID_ACCOUNT");
               const int caption = rows.columnIndex("INVOICE_CAPTION");
               const int number = rows.columnIndex("FACTNUM");
               const int date = rows.columnIndex("DATE_FACTURA");
               rows.columns()[vat].type = db::ColumnType::Float;
               rows.columns()[caption].type = db::ColumnType::Text;
               for (db::Row& row : rows.rows()) {
                   // The VAT the account's own document shows: each line's, summed.
                   row[vat] = row[vat].isNull() ? payableAccountVat(s, row[id].toInt64())
                                                : core::roundMoney(row[vat].toDouble());
                   if (row[number].isNull()) continue;
                   const core::CalendarDate d = row[date].toDateTime().date();
                   char day[16];
                   std::snprintf(day, sizeof day, "%02d.%02d.%04d", d.day, d.month, d.year);
                   row[caption] = "№ " + row[number].toString() + " от " + day;
               }
               c.resultCursor(std::move(rows));
           }});
    // PAYABLE_INCLUDE(P_PAYABLE_ID) -> 1 while the account exists, -1 once it does not.
    r.add({kPblMainPackage,
           "PAYABLE_INCLUDE",
           {in("P_PAYABLE_ID", kFloat)},
           kFloat,
           [](db::CallContext& c) {
               const bool exists = c.session()
                                       .scalar("SELECT COUNT(*) FROM PBL_ACCOUNT WHERE ID = :A",
                                               {{"A", requireInt(c, "P_PAYABLE_ID")}})
                                       .toInt64() > 0;
               c.result(std::int64_t(exists ? 1 : -1));
           }});
}

}  // namespace schema::packages
