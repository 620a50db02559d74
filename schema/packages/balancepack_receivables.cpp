// BALANCEPACK, receivables and payables: a client's debt in money (service 1) on a date and
// since when it runs.
//
// The client's money is the balance of schema/engine/Balance.h in service 1, the account and the
// cards' purses together, after everything dated up to the date (its end included). A negative
// balance is the client's debt to the issuer (a receivable), a positive one the issuer's debt to
// the client (a payable); the debt is the balance's size.
// The debt arose at the last movement after which the balance has stayed on the debt's side: the
// money's movements in date order (top-ups, compensation, write-offs, sales and returns; a
// postponed top-up and the moves between the account and the cards change nothing), the balance
// after each moment, and the moment it last crossed from zero or the other side.
// A client's contract on a date is its CONTRACT whose DATE_START .. DATE_FINISH holds the date,
// the latest started if several do; its CREDIT_PERIOD is the credit period in days and its
// PAYMENT_DELAY the days allowed for paying a debt (both 0 without a contract).

#include "core/Rounding.h"
#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include <cmath>
#include <string>

namespace schema::packages {
namespace {

// The money balance at the end of `date` (its last moment when `date` is a whole day) and the
// moment its present side began (null when it is 0).
struct Debt {
    double balance = 0;
    core::Variant since;
};

Debt debtOn(db::Session& s, std::int64_t client, std::int64_t who, core::DateTime date) {
    if (date.serial() == std::floor(date.serial())) date = core::DateTime(date.serial() + 1 - 1e-8);
    const db::RowSet moves = s.fetch(
        "SELECT DATEOF, SUM(VAL) AS VAL FROM (\n"
        "  SELECT M.DATEOF, CASE WHEN M.MARK = -1 THEN -M.SUMPRICE ELSE M.SUMPRICE END AS VAL\n"
        "    FROM ACCOUNT_MOVE M\n"
        "   WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.ID_SERVICE = 1 AND M.DATEOF <= :D\n"
        "     AND M.MARK IN (-1, 0, 1) AND M.IS_PURSE_CHANGE = 0\n"
        "     AND NOT (M.IS_POSTPONED = 1 AND M.MARK = 1)\n"
        "  UNION ALL\n"
        "  SELECT T.DATEOF, -T.AFTER_SUMPRICE AS VAL\n"
        "    FROM TRN T\n"
        "   WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.ID_CURRENCY = 1 AND T.DATEOF <= :D\n"
        "     AND T.ID_OPERATION IN (1, 2, 3, 24)) X\n"
        " GROUP BY DATEOF ORDER BY DATEOF",
        {{"C", client}, {"W", who}, {"D", date}});
    Debt d;
    auto side = [](double v) { return v < -0.005 ? -1 : v > 0.005 ? 1 : 0; };
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const int before = side(d.balance);
        d.balance += moves.value(i, "VAL").isNull() ? 0 : moves.value(i, "VAL").toDouble();
        const int after = side(d.balance);
        if (after != before) d.since = after == 0 ? core::Variant() : moves.value(i, "DATEOF");
    }
    d.balance = core::roundMoney(d.balance);
    if (!d.since.isNull()) d.since = core::Variant(d.since.toDateTime());
    return d;
}

struct Contract {
    std::int64_t delay = 0, creditPeriod = 0;
    core::Variant guid;
};

Contract contractOn(db::Session& s, std::int64_t client, std::int64_t who, core::DateTime date) {
    const db::RowSet rows = s.fetch(
        "SELECT CONTRACT_GUID, PAYMENT_DELAY, CREDIT_PERIOD FROM CONTRACT\n"
        " WHERE ID_CLIENT = :C AND WHO = :W AND DATE_START <= :D AND DATE_FINISH >= :D\n"
        " ORDER BY DATE_START DESC",
        {{"C", client}, {"W", who}, {"D", date}});
    if (rows.empty()) return {};
    return {rows.value(0, "PAYMENT_DELAY").toInt64(), rows.value(0, "CREDIT_PERIOD").toInt64(),
            rows.value(0, "CONTRACT_GUID")};
}

// The receivable (payable false) or payable of the call's client on P_DATE_OF: its size, the
// moment it arose (null without one) and the contract's credit period.
void receivable(db::CallContext& c, bool payable, bool everyClient) {
    db::Session& s = c.session();
    const std::int64_t client = requireInt(c, "P_CLIENT_ID"), who = requireInt(c, "P_WHO");
    const core::DateTime date = requireDate(c, "P_DATE_OF");
    const Debt d = debtOn(s, client, who, date);
    const bool owed = payable ? d.balance > 0 : d.balance < 0;
    c.out("P_AMOUNT", owed ? std::abs(d.balance) : 0.0);
    c.out("P_BEGIN_DATE", owed ? d.since : core::Variant());
    c.out("P_CREDIT_PERIOD",
          owed || everyClient ? double(contractOn(s, client, who, date).creditPeriod) : -1.0);
}

}  // namespace

void registerBalancePackReceivables(db::RoutineRegistry& r) {
    const std::string P = "BALANCEPACK";
    // ACCOUNTS_RECEIVABLE(P_CLIENT_ID, P_WHO, P_DATE_OF, out P_BEGIN_DATE, out P_CREDIT_PERIOD,
    // out P_AMOUNT, P_IS_DEBT_OR_CREDIT): with P_IS_DEBT_OR_CREDIT 0 the client's debt on the
    // date, 1 the issuer's debt to it (the file's head): P_AMOUNT its size, P_BEGIN_DATE when it
    // arose, P_CREDIT_PERIOD the contract's credit period. Without such a debt: P_AMOUNT 0,
    // P_BEGIN_DATE null and P_CREDIT_PERIOD -1 (nothing to report).
    r.add({P,
           "ACCOUNTS_RECEIVABLE",
           {in("P_CLIENT_ID", kFloat), in("P_WHO", kFloat), in("P_DATE_OF", kDate),
            out("P_BEGIN_DATE", kDate), out("P_CREDIT_PERIOD", kFloat), out("P_AMOUNT", kFloat),
            in("P_IS_DEBT_OR_CREDIT", kFloat)},
           {},
           [](db::CallContext& c) {
               receivable(c, intOr(c, "P_IS_DEBT_OR_CREDIT", 0) == 1, false);
           }});
    // ACCOUNTS_RECEIVABLE2(P_CLIENT_ID, P_WHO, P_DATE_OF, out P_BEGIN_DATE, out P_CREDIT_PERIOD,
    // out P_AMOUNT): the client's debt as ACCOUNTS_RECEIVABLE gives it, for every client: one
    // without a debt has P_AMOUNT 0, P_BEGIN_DATE null and its contract's credit period.
    r.add({P,
           "ACCOUNTS_RECEIVABLE2",
           {in("P_CLIENT_ID", kFloat), in("P_WHO", kFloat), in("P_DATE_OF", kDate),
            out("P_BEGIN_DATE", kDate), out("P_CREDIT_PERIOD", kFloat), out("P_AMOUNT", kFloat)},
           {},
           [](db::CallContext& c) { receivable(c, false, true); }});
    // ACCOUNTS_CURR_EXCEED_DEBTIS(P_CLIENT_ID, P_WHO, P_DATE_BEGIN, P_DATE_END, out P_BEGIN_DATE,
    // out P_CREDIT_PERIOD, out P_EXCEED_DEBT, out P_CURRENT_DEBT): the client's debt on
    // P_DATE_END split into its current part (what the client took from P_DATE_BEGIN on: sales
    // and write-offs in the window less top-ups, compensation and returns in it, at most the
    // debt, at least 0) and the rest, overdue (P_EXCEED_DEBT). P_BEGIN_DATE when the debt arose,
    // P_CREDIT_PERIOD the contract's on P_DATE_END. Without a debt both parts are 0,
    // P_BEGIN_DATE null and P_CREDIT_PERIOD -1.
    r.add({P,
           "ACCOUNTS_CURR_EXCEED_DEBTIS",
           {in("P_CLIENT_ID", kFloat), in("P_WHO", kFloat), in("P_DATE_BEGIN", kDate),
            in("P_DATE_END", kDate), out("P_BEGIN_DATE", kDate), out("P_CREDIT_PERIOD", kFloat),
            out("P_EXCEED_DEBT", kFloat), out("P_CURRENT_DEBT", kFloat)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t client = requireInt(c, "P_CLIENT_ID");
               const std::int64_t who = requireInt(c, "P_WHO");
               const core::DateTime from = requireDate(c, "P_DATE_BEGIN");
               const core::DateTime to = requireDate(c, "P_DATE_END");
               const Debt end = debtOn(s, client, who, to);
               if (end.balance >= 0) {
                   c.out("P_EXCEED_DEBT", 0.0);
                   c.out("P_CURRENT_DEBT", 0.0);
                   c.out("P_BEGIN_DATE", core::Variant());
                   c.out("P_CREDIT_PERIOD", -1.0);
                   return;
               }
               const Debt before =
                   debtOn(s, client, who, core::DateTime(std::floor(from.serial()) - 1e-8));
               const double debt = -end.balance;
               const double taken = std::max(0.0, before.balance - end.balance);
               const double current = std::min(debt, taken);
               c.out("P_CURRENT_DEBT", current);
               c.out("P_EXCEED_DEBT", core::roundMoney(debt - current));
               c.out("P_BEGIN_DATE", end.since);
               c.out("P_CREDIT_PERIOD", double(contractOn(s, client, who, to).creditPeriod));
           }});
    // GET_CONTRACT_DELAY_PAYMENT(P_ID_CLIENT, P_WHO, P_DATE_OF, out P_DELAY_PAYMENT, out
    // P_CONTRACT_GUID): the contract on the date: its days allowed for payment and its GUID
    // (0 and null without one).
    r.add({P,
           "GET_CONTRACT_DELAY_PAYMENT",
           {in("P_ID_CLIENT", kFloat), in("P_WHO", kFloat), in("P_DATE_OF", kDate),
            out("P_DELAY_PAYMENT", kInt), out("P_CONTRACT_GUID", kText)},
           {},
           [](db::CallContext& c) {
               const Contract k = contractOn(c.session(), requireInt(c, "P_ID_CLIENT"),
                                             requireInt(c, "P_WHO"), requireDate(c, "P_DATE_OF"));
               c.out("P_DELAY_PAYMENT", k.delay);
               c.out("P_CONTRACT_GUID", k.guid);
           }});
}

}  // namespace schema::packages
