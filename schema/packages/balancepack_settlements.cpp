// BALANCEPACK, the settlement routines of the general reports: a client's money (service 1)
// with the issuer as debit and credit.
//
// The balance is the one of schema/engine/Balance.h in service 1 (the account and the cards'
// purses together, or the account alone). A positive balance is the issuer's debt to the client
// (credit), a negative one the client's debt (debit). Debit turnover is what the client took
// (sales and write-offs), credit turnover what it paid (top-ups and compensation).
// The stand-in keeps no payment orders and no fixed-price remains: P_USE_BUZZ_OP and
// P_USE_FC_REST are accepted and change nothing.

#include "schema/core/Routines.h"
#include "schema/engine/Balance.h"
#include "schema/packages/Packages.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/Rounding.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace schema::packages {
namespace {

// The client and the period of a call (PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND) and its
// money balance over the period.
struct ClientPeriod {
    std::int64_t client, who;
    core::DateTime from, to;
    engine::ClientBalance balance;
};

ClientPeriod clientPeriod(db::CallContext& c) {
    ClientPeriod p{requireInt(c, "PID_CLIENT"),
                   requireInt(c, "PWHO"),
                   requireDate(c, "PDATEOFSTART"),
                   requireDate(c, "PDATEOFEND"),
                   {}};
    p.balance = engine::clientBalance(c.session(), p.client, int(p.who), 1, p.from, p.to);
    return p;
}

// The client and the two periods an analysis compares.
struct AnalysisPeriods {
    std::int64_t client, who;
    core::DateTime firstFrom, firstTo, secondFrom, secondTo;
};

AnalysisPeriods analysisPeriods(db::CallContext& c) {
    return {requireInt(c, "PID_CLIENT"),
            requireInt(c, "PWHO"),
            requireDate(c, "PFIRST_DATE_OF_START"),
            requireDate(c, "PFIRST_DATE_OF_END"),
            requireDate(c, "PSECOND_DATE_OF_START"),
            requireDate(c, "PSECOND_DATE_OF_END")};
}

std::vector<db::ParamDef> analysisParams(std::vector<db::ParamDef> outputs) {
    std::vector<db::ParamDef> p = {
        in("PID_CLIENT", kFloat),           in("PWHO", kFloat),
        in("PFIRST_DATE_OF_START", kDate),  in("PFIRST_DATE_OF_END", kDate),
        in("PSECOND_DATE_OF_START", kDate), in("PSECOND_DATE_OF_END", kDate)};
    p.insert(p.end(), outputs.begin(), outputs.end());
    return p;
}

// `delta` in per cent of `base`, rounded to hundredths; null for a base of 0.
core::Variant percentOf(double delta, double base) {
    if (base == 0) return {};
    return core::Variant(std::round(delta / base * 10000) / 100);
}

// The month of a date as the acts sort it: "YYYYMM".
std::string sortPeriod(const core::DateTime& d) {
    return core::FormatDateTime("yyyymm", d, core::FormatSettings::ruRU());
}

std::string dayText(const core::DateTime& d) {
    return core::FormatDateTime("dd.mm.yyyy", d, core::FormatSettings::ruRU());
}

// One line of an act: its month, the order of its kind within the month, its text and sides.
struct ActLine {
    std::string period;
    int kind;
    std::string info;
    double debit, credit;
};

void addLine(std::vector<ActLine>& lines, ActLine line) {
    if (line.debit == 0 && line.credit == 0) return;
    for (ActLine& l : lines)
        if (l.period == line.period && l.kind == line.kind && l.info == line.info) {
            l.debit += line.debit;
            l.credit += line.credit;
            return;
        }
    lines.push_back(std::move(line));
}

// A balance as its two sides: (debit, credit), one of them 0.
std::pair<double, double> sides(double balance) {
    return balance < 0 ? std::pair{-balance, 0.0} : std::pair{0.0, balance};
}

// An act's outputs: its lines by month and kind in DATASET (INFO, DEBET, CREDIT, SORT_PERIOD),
// IN_SALDO and SALDO, all to kopecks.
void putAct(db::CallContext& c, std::vector<ActLine>& lines, double opening, double closing) {
    std::stable_sort(lines.begin(), lines.end(), [](const ActLine& a, const ActLine& b) {
        return a.period != b.period ? a.period < b.period : a.kind < b.kind;
    });
    db::RowSet out({{"INFO", db::ColumnType::Text, 100},
                    {"DEBET", db::ColumnType::Float},
                    {"CREDIT", db::ColumnType::Float},
                    {"SORT_PERIOD", db::ColumnType::Text, 6}});
    auto cents = [](double v) { return core::roundMoney(v); };
    for (const ActLine& l : lines)
        out.append({core::Variant(l.info), core::Variant(cents(l.debit)),
                    core::Variant(cents(l.credit)), core::Variant(l.period)});
    c.out("IN_SALDO", cents(opening));
    c.out("SALDO", cents(closing));
    c.outCursor("DATASET", std::move(out));
}

// The body of the reconciliation acts (BALANCEPACK.GET_CLIENT_ACT, ZIVPack.GET_CLIENT_ACT);
// `showCredit` counts the cards' credit.
void clientAct(db::CallContext& c, bool showCredit) {
    db::Session& s = c.session();
    const ClientPeriod p = clientPeriod(c);
    const std::int64_t client = p.client, who = p.who;
    const core::DateTime from = p.from, to = p.to;
    const engine::ClientBalance& b = p.balance;
    const bool account = intOr(c, "PONLYACCOUNT", 0) == 1;
    const bool byService = intOr(c, "PSERVICE_DETAIL", 0) == 1;
    const bool byDocument = intOr(c, "PDOCUM", 0) == 1;
    const bool corrections = intOr(c, "PUSE_CORR", 0) == 1;
    double opening = account ? b.accountOpening : b.opening();
    double closing = account ? b.accountClosing() : b.closing();
    const db::Binds binds{{"C", client}, {"W", who}, {"FROM", from}, {"TO", to}};
    std::vector<ActLine> lines;
    // The account's movements of the period (informational lines and postponed
    // top-ups are in no balance); corrections left out take their part of both
    // balances with them.
    const db::RowSet moves = s.fetch(
        "SELECT DATEOF, MARK, SUMPRICE, IS_PURSE_CHANGE, IS_CORRECTION FROM "
        "ACCOUNT_MOVE WHERE ID_CLIENT = :C AND WHO = :W AND ID_SERVICE = 1 AND MARK <> -2"
        " AND IS_POSTPONED = 0 AND DATEOF <= :TO ORDER BY DATEOF, ID",
        binds);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const core::DateTime when = moves.value(i, "DATEOF").toDateTime();
        const int mark = int(moves.value(i, "MARK").toInt64());
        const double value = moves.value(i, "SUMPRICE").toDouble();
        const bool purseChange = moves.value(i, "IS_PURSE_CHANGE").toInt64() == 1;
        if (purseChange && !account) continue;  // inside the client
        const double signedValue = mark == -1 ? -value : value;
        if (!corrections && moves.value(i, "IS_CORRECTION").toInt64() == 1) {
            if (when < from) opening -= signedValue;
            closing -= signedValue;
            continue;
        }
        if (when < from) continue;
        const char* what = purseChange ? (mark == -1 ? "Перевод на карты" : "Возврат с карт")
                           : mark == 1 ? "Оплата"
                           : mark == 0 ? "Компенсация"
                                       : "Списание";
        const int kind = mark == 1 ? 1 : mark == 0 ? 2 : 3;
        const std::string info = byDocument ? std::string(what) + " от " + dayText(when) : what;
        addLine(lines,
                {sortPeriod(when), kind, info, mark == -1 ? value : 0.0, mark == -1 ? 0.0 : value});
    }
    // The money purse's sales of the period (the cards' own with the whole client).
    const db::RowSet sales = s.fetch(
        "SELECT T.DATEOF, S.NAME AS SERVICE, T.AFTER_SUMPRICE AS SUMPRICE, "
        "T.ID_OPERATION,\n"
        "       F.NUM_PREFIX, F.FACTNUM, F.DATE_FACTURA\n"
        "  FROM TRN T JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
        "  LEFT JOIN SALEBOOK_ITEM F ON F.ID = T.ID_FACTURA\n"
        " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.ID_CURRENCY = 1\n"
        "   AND T.ID_OPERATION IN (1, 2, 3, 24) AND T.DATEOF BETWEEN :FROM AND :TO\n"
        " ORDER BY T.DATEOF, T.ID",
        binds);
    for (std::size_t i = 0; i < sales.size(); ++i) {
        const std::int64_t operation = sales.value(i, "ID_OPERATION").toInt64();
        if (account && (operation == 3 || operation == 24)) continue;
        const core::DateTime when = sales.value(i, "DATEOF").toDateTime();
        std::string info = "Реализация";
        if (byService) info += ": " + sales.value(i, "SERVICE").toString();
        if (byDocument) {
            const core::Variant invoice = sales.value(i, "FACTNUM");
            info = invoice.isNull() ? "Реализация за " + sortPeriod(when).substr(4) + "." +
                                          sortPeriod(when).substr(0, 4)
                                    : "Счет-фактура " + sales.value(i, "NUM_PREFIX").toString() +
                                          invoice.toString() + " от " +
                                          dayText(sales.value(i, "DATE_FACTURA").toDateTime());
        }
        addLine(lines, {sortPeriod(when), 4, info, sales.value(i, "SUMPRICE").toDouble(), 0.0});
    }
    if (!account && showCredit) {
        const db::RowSet credit = s.fetch(
            "SELECT P.DATE_FROM, P.AMOUNT FROM POSTPONED_OP P JOIN CARD K ON K.ID = "
            "P.ID_KARTY WHERE K.ID_CLIENT = :C AND K.WHO = :W AND P.ID_PURSE = 1 AND "
            "P.STATE = 0 AND P.DATE_FROM BETWEEN :FROM AND :TO ORDER BY P.DATE_FROM",
            binds);
        for (std::size_t i = 0; i < credit.size(); ++i) {
            const double value = credit.value(i, "AMOUNT").toDouble();
            addLine(lines, {sortPeriod(credit.value(i, "DATE_FROM").toDateTime()), 5,
                            "Кредитование по карте", value, 0.0});
            closing -= value;
        }
    }
    putAct(c, lines, opening, closing);
}

}  // namespace

void registerBalancePackSettlements(db::RoutineRegistry& r) {
    const std::string P = "BALANCEPACK";
    // SALDO_FOR_PERIOD(PID_CLIENT, PWHO, PONLYACCOUNT, PDATEOFSTART, PDATEOFEND, P_USE_BUZZ_OP,
    // P_USE_FC_REST, out P_SALDO_DEBET_BEGIN, P_SALDO_CREDIT_BEGIN, P_TURN_DEBET, P_TURN_CREDIT,
    // P_SALDO_DEBET_END, P_SALDO_CREDIT_END, P_LIMIT_OVERDRAFT, P_ONLINE_TRN_TYPE): the client's
    // opening and closing balance split into debit and credit, its debit and credit turnover
    // (PONLYACCOUNT 1: the account alone) and its overdraft limit (CLIENT.OVERDRAFT).
    // P_ONLINE_TRN_TYPE 2 gives, in the place of the turnover, that of the online transactions
    // not confirmed yet (IS_ONLINE 1, IS_CONFIRMED 0: the money purse's sales, a return
    // negative as stored, as debit; nothing as credit); the balances stay those of everything.
    r.add({P,
           "SALDO_FOR_PERIOD",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PONLYACCOUNT", kFloat),
            in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate), in("P_USE_BUZZ_OP", kFloat),
            in("P_USE_FC_REST", kFloat), out("P_SALDO_DEBET_BEGIN", kFloat),
            out("P_SALDO_CREDIT_BEGIN", kFloat), out("P_TURN_DEBET", kFloat),
            out("P_TURN_CREDIT", kFloat), out("P_SALDO_DEBET_END", kFloat),
            out("P_SALDO_CREDIT_END", kFloat), out("P_LIMIT_OVERDRAFT", kFloat),
            in("P_ONLINE_TRN_TYPE", kFloat)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const ClientPeriod p = clientPeriod(c);
               const std::int64_t client = p.client, who = p.who;
               const core::DateTime from = p.from, to = p.to;
               const engine::ClientBalance& b = p.balance;
               const bool account = intOr(c, "PONLYACCOUNT", 0) == 1;
               const double opening = account ? b.accountOpening : b.opening();
               const double closing = account ? b.accountClosing() : b.closing();
               double debit = (account ? b.accountSales : b.sales()) + b.writeOffs;
               double credit = b.topUps + b.compensation;
               if (intOr(c, "P_ONLINE_TRN_TYPE", 0) == 2) {
                   const core::Variant pending = s.scalar(
                       "SELECT SUM(AFTER_SUMPRICE) FROM TRN WHERE ID_CLIENT = :C AND WHO = :W AND "
                       "ID_CURRENCY = 1 AND ID_OPERATION IN (1, 2, 3, 24) AND IS_ONLINE = 1 AND "
                       "IS_CONFIRMED = 0 AND DATEOF BETWEEN :FROM AND :TO",
                       {{"C", client}, {"W", who}, {"FROM", from}, {"TO", to}});
                   debit = pending.isNull() ? 0.0 : pending.toDouble();
                   credit = 0;
               }
               const auto [debitBegin, creditBegin] = sides(opening);
               const auto [debitEnd, creditEnd] = sides(closing);
               c.out("P_SALDO_DEBET_BEGIN", debitBegin);
               c.out("P_SALDO_CREDIT_BEGIN", creditBegin);
               c.out("P_TURN_DEBET", debit);
               c.out("P_TURN_CREDIT", credit);
               c.out("P_SALDO_DEBET_END", debitEnd);
               c.out("P_SALDO_CREDIT_END", creditEnd);
               c.out("P_LIMIT_OVERDRAFT",
                     s.scalar("SELECT OVERDRAFT FROM CLIENT WHERE ID = :C AND WHO = :W",
                              {{"C", client}, {"W", who}}));
           }});
    // GET_CLIENT_ACT(PID_CLIENT, PWHO, PONLYACCOUNT, PSERVICE_DETAIL, PDOCUM, PDATEOFSTART,
    // PDATEOFEND, P_USE_BUZZ_OP, P_USE_FC_REST, out IN_SALDO, SALDO, DATASET, PUSE_CORR,
    // P_SHOW_CREDIT): the client's reconciliation act in money: IN_SALDO the opening and SALDO the
    // closing balance (positive: the issuer owes the client), DATASET the movements between them
    // by month (SORT_PERIOD "YYYYMM", the lines of a month in the order below): INFO, DEBET,
    // CREDIT.
    // - By default a line per kind and month: "Оплата" (top-ups, credit), "Компенсация" (credit),
    //   "Списание" (write-offs, debit), "Реализация" (the money purse's sales, a return
    //   negative as stored, debit); PONLYACCOUNT 1 the account alone: its own sales, and the value
    //   moved onto the cards ("Перевод на карты", debit) and back ("Возврат с карт", credit).
    // - PSERVICE_DETAIL 1: the sales a line per service ("Реализация: <service>").
    // - PDOCUM 1: each account movement a line of its own ("Оплата от dd.mm.yyyy" ...), the sales
    //   a line per VAT invoice ("Счет-фактура <prefix><number> от dd.mm.yyyy") and the rest a
    //   line per month ("Реализация за mm.yyyy").
    // - PUSE_CORR 1 counts the corrections of the account (ACCOUNT_MOVE.IS_CORRECTION 1); 0 leaves
    //   them out of the lines and of both balances.
    // - P_SHOW_CREDIT 1 (the cards' purses counted): the credit the cards took at the terminals
    //   (their postponed operations starting in the period, in no balance) a debit line
    //   "Кредитование по карте" of its month, counted in SALDO.
    // A client without movements has no lines.
    r.add({P,
           "GET_CLIENT_ACT",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PONLYACCOUNT", kFloat),
            in("PSERVICE_DETAIL", kFloat), in("PDOCUM", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("P_USE_BUZZ_OP", kFloat), in("P_USE_FC_REST", kFloat),
            out("IN_SALDO", kFloat), out("SALDO", kFloat), out("DATASET", kCursor),
            in("PUSE_CORR", kFloat), in("P_SHOW_CREDIT", kFloat)},
           {},
           [](db::CallContext& c) { clientAct(c, intOr(c, "P_SHOW_CREDIT", 0) == 1); }});
    // BGLPACK.GET_CLIENT_ACT_2(PID_CLIENT, PWHO, PSERVICE_DETAIL, PDATEOFSTART, PDATEOFEND,
    // P_USE_BUZZ_OP, P_USE_FC_REST, PUSE_CORR, P_GOODS, out IN_SALDO, SALDO, DATASET): the
    // reconciliation act of goods (P_GOODS 1) or services (0) apart: DATASET by month
    // (SORT_PERIOD "YYYYMM") the money purse's sales of services of that kind ("Реализация",
    // with PSERVICE_DETAIL 1 "Реализация: <service>", debit) and, for the services, the account's
    // top-ups ("Оплата", credit); IN_SALDO what those credits less those debits came to before
    // the period, SALDO after it (positive: the issuer owes the client). P_USE_BUZZ_OP,
    // P_USE_FC_REST and PUSE_CORR are not read.
    r.add({"BGLPACK",
           "GET_CLIENT_ACT_2",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PSERVICE_DETAIL", kFloat),
            in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate), in("P_USE_BUZZ_OP", kFloat),
            in("P_USE_FC_REST", kFloat), in("PUSE_CORR", kFloat), in("P_GOODS", kFloat),
            out("IN_SALDO", kFloat), out("SALDO", kFloat), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t client = requireInt(c, "PID_CLIENT"), who = requireInt(c, "PWHO");
               const core::DateTime from = requireDate(c, "PDATEOFSTART"),
                                    to = requireDate(c, "PDATEOFEND");
               const std::int64_t goods = intOr(c, "P_GOODS", 0);
               const bool byService = intOr(c, "PSERVICE_DETAIL", 0) == 1;
               const db::Binds binds{{"C", client}, {"W", who}, {"TO", to}, {"K", goods}};
               double opening = 0, closing = 0;
               std::vector<ActLine> lines;
               const db::RowSet sales = s.fetch(
                   "SELECT T.DATEOF, S.NAME AS SERVICE, T.AFTER_SUMPRICE AS SUMPRICE FROM TRN T "
                   "JOIN SERVICE S ON S.ID = T.ID_SERVICE WHERE T.ID_CLIENT = :C AND T.WHO = :W "
                   "AND T.ID_CURRENCY = 1 AND T.ID_OPERATION IN (1, 2, 3, 24) AND T.DATEOF <= :TO "
                   "AND S.RGOODS = :K ORDER BY T.DATEOF, T.ID",
                   binds);
               for (std::size_t i = 0; i < sales.size(); ++i) {
                   const core::DateTime when = sales.value(i, "DATEOF").toDateTime();
                   const double value = sales.value(i, "SUMPRICE").toDouble();
                   closing -= value;
                   if (when < from) {
                       opening -= value;
                       continue;
                   }
                   std::string info = "Реализация";
                   if (byService) info += ": " + sales.value(i, "SERVICE").toString();
                   addLine(lines, {sortPeriod(when), 2, info, value, 0.0});
               }
               if (goods == 0) {
                   const db::RowSet paid = s.fetch(
                       "SELECT DATEOF, SUMPRICE FROM ACCOUNT_MOVE WHERE ID_CLIENT = :C AND WHO = "
                       ":W AND ID_SERVICE = 1 AND MARK = 1 AND IS_POSTPONED = 0 AND "
                       "IS_PURSE_CHANGE = 0 AND DATEOF <= :TO ORDER BY DATEOF, ID",
                       {binds[0], binds[1], binds[2]});
                   for (std::size_t i = 0; i < paid.size(); ++i) {
                       const core::DateTime when = paid.value(i, "DATEOF").toDateTime();
                       const double value = paid.value(i, "SUMPRICE").toDouble();
                       closing += value;
                       if (when < from) {
                           opening += value;
                           continue;
                       }
                       addLine(lines, {sortPeriod(when), 1, "Оплата", 0.0, value});
                   }
               }
               putAct(c, lines, opening, closing);
           }});
    // ZIVPack.GET_CLIENT_ACT(PID_CLIENT, PWHO, PONLYACCOUNT, PSERVICE_DETAIL, PDOCUM,
    // PDATEOFSTART, PDATEOFEND, P_USE_BUZZ_OP, P_USE_FC_REST, out IN_SALDO, SALDO, DATASET,
    // PUSE_CORR): the reconciliation act of the VAT invoices' runs, BALANCEPACK.GET_CLIENT_ACT
    // without the cards' credit.
    r.add({"ZIVPACK",
           "GET_CLIENT_ACT",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PONLYACCOUNT", kFloat),
            in("PSERVICE_DETAIL", kFloat), in("PDOCUM", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("P_USE_BUZZ_OP", kFloat), in("P_USE_FC_REST", kFloat),
            out("IN_SALDO", kFloat), out("SALDO", kFloat), out("DATASET", kCursor),
            in("PUSE_CORR", kFloat)},
           {},
           [](db::CallContext& c) { clientAct(c, false); }});
    // GET_CLIENT_REMANDER_BALANCE(PID_CLIENT, PWHO, PDATE_OF, out PDEBET, PCREDIT,
    // PAVG_SUMPRICE): the client's account in money after everything dated up to the end of
    // PDATE_OF's day as debit and credit, and its average monthly spending: the sales (account
    // and cards) of the three months up to that end, divided by 3 and rounded to kopecks.
    r.add({P,
           "GET_CLIENT_REMANDER_BALANCE",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATE_OF", kDate),
            out("PDEBET", kFloat), out("PCREDIT", kFloat), out("PAVG_SUMPRICE", kFloat)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t client = requireInt(c, "PID_CLIENT");
               const int who = int(requireInt(c, "PWHO"));
               const core::DateTime at =
                   requireDate(c, "PDATE_OF").datePart().addDays(1 - 1.0 / 86400000.0);
               const engine::ClientBalance now = engine::clientBalance(s, client, who, 1, at, at);
               const auto [debit, credit] = sides(now.accountClosing());
               // The sales after the start of the three months: the closing's sales less the
               // opening's.
               const engine::ClientBalance months = engine::clientBalance(
                   s, client, who, 1, at.addMonths(-3).addDays(1.0 / 86400000.0), at);
               c.out("PDEBET", debit);
               c.out("PCREDIT", credit);
               c.out("PAVG_SUMPRICE", core::roundMoney(months.sales() / 3));
           }});
    // GET_CLIENT_ANALYSE_BALANCE(PID_CLIENT, PWHO, PFIRST_DATE_OF_START, PFIRST_DATE_OF_END,
    // PSECOND_DATE_OF_START, PSECOND_DATE_OF_END, out PFIRST_SUMPRICE, PSECOND_SUMPRICE,
    // PDELTA_SUMPRICE, PDELTA_PERCENT): the client's spending (its sales in money, account and
    // cards) in the first and the second period, the second less the first, and that in per cent
    // of the first (rounded to hundredths; null when the first is 0).
    r.add({P,
           "GET_CLIENT_ANALYSE_BALANCE",
           analysisParams({out("PFIRST_SUMPRICE", kFloat), out("PSECOND_SUMPRICE", kFloat),
                           out("PDELTA_SUMPRICE", kFloat), out("PDELTA_PERCENT", kFloat)}),
           {},
           [](db::CallContext& c) {
               const AnalysisPeriods a = analysisPeriods(c);
               auto spending = [&](const core::DateTime& from, const core::DateTime& to) {
                   return engine::clientBalance(c.session(), a.client, int(a.who), 1, from, to)
                       .sales();
               };
               const double first = spending(a.firstFrom, a.firstTo);
               const double second = spending(a.secondFrom, a.secondTo);
               c.out("PFIRST_SUMPRICE", first);
               c.out("PSECOND_SUMPRICE", second);
               c.out("PDELTA_SUMPRICE", core::roundMoney(second - first));
               c.out("PDELTA_PERCENT", percentOf(second - first, first));
           }});
    // GET_CLN_SRV_ANALYSE_BALANCE(the same six inputs, out PDATASET): the same by service, a row
    // per service the client was served in either period (its servicing of
    // balancepack_turnover.cpp, whatever purse paid), by name: SERVICE_ID, SERVICE_NAME,
    // FIRST_AMOUNT, FIRST_SUMPRICE (the sum paid), SECOND_AMOUNT, SECOND_SUMPRICE, DELTA_SUMPRICE,
    // DELTA_PERCENT, DELTA_AMOUNT, DELTA_PERCENT_A (the differences, in per cent of the first
    // period's; null when it is 0).
    r.add({P,
           "GET_CLN_SRV_ANALYSE_BALANCE",
           analysisParams({out("PDATASET", kCursor)}),
           {},
           [](db::CallContext& c) {
               const AnalysisPeriods a = analysisPeriods(c);
               const db::RowSet rows = c.session().fetch(
                   "SELECT T.ID_SERVICE, S.NAME,\n"
                   "       SUM(CASE WHEN T.DATEOF BETWEEN :F1 AND :T1 THEN T.AMOUNT ELSE 0 END) AS "
                   "A1,\n"
                   "       SUM(CASE WHEN T.DATEOF BETWEEN :F1 AND :T1 THEN T.AFTER_SUMPRICE ELSE 0 "
                   "END) "
                   "AS S1,\n"
                   "       SUM(CASE WHEN T.DATEOF BETWEEN :F2 AND :T2 THEN T.AMOUNT ELSE 0 END) AS "
                   "A2,\n"
                   "       SUM(CASE WHEN T.DATEOF BETWEEN :F2 AND :T2 THEN T.AFTER_SUMPRICE ELSE 0 "
                   "END) "
                   "AS S2\n"
                   "  FROM TRN T JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
                   " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.ID_OPERATION IN (1, 2, 3, 24)\n"
                   "   AND (T.DATEOF BETWEEN :F1 AND :T1 OR T.DATEOF BETWEEN :F2 AND :T2)\n"
                   " GROUP BY T.ID_SERVICE, S.NAME ORDER BY S.NAME",
                   {{"C", a.client},
                    {"W", a.who},
                    {"F1", a.firstFrom},
                    {"T1", a.firstTo},
                    {"F2", a.secondFrom},
                    {"T2", a.secondTo}});
               db::RowSet out({{"SERVICE_ID", db::ColumnType::Integer},
                               {"SERVICE_NAME", db::ColumnType::Text, 40},
                               {"FIRST_AMOUNT", db::ColumnType::Float},
                               {"FIRST_SUMPRICE", db::ColumnType::Float},
                               {"SECOND_AMOUNT", db::ColumnType::Float},
                               {"SECOND_SUMPRICE", db::ColumnType::Float},
                               {"DELTA_SUMPRICE", db::ColumnType::Float},
                               {"DELTA_PERCENT", db::ColumnType::Float},
                               {"DELTA_AMOUNT", db::ColumnType::Float},
                               {"DELTA_PERCENT_A", db::ColumnType::Float}});
               for (std::size_t i = 0; i < rows.size(); ++i) {
                   auto v = [&](const char* column) {
                       const core::Variant x = rows.value(i, column);
                       return x.isNull() ? 0.0 : x.toDouble();
                   };
                   const double a1 = v("A1"), s1 = v("S1"), a2 = v("A2"), s2 = v("S2");
                   out.append({rows.value(i, "ID_SERVICE"), rows.value(i, "NAME"),
                               core::Variant(a1), core::Variant(s1), core::Variant(a2),
                               core::Variant(s2), core::Variant(core::roundMoney(s2 - s1)),
                               percentOf(s2 - s1, s1),
                               core::Variant(std::round((a2 - a1) * 1000) / 1000),
                               percentOf(a2 - a1, a1)});
               }
               c.outCursor("PDATASET", std::move(out));
           }});
    // GET_PAYMENT_TYPES(P_ID_CLIENT, P_WHO, P_DATE_START, P_DATE_END, P_MARK, P_LINK_PAYMENT, out
    // P_DATASET): the client's money movements of the period on its account (ACCOUNT_MOVE of
    // service 1, not postponed, not moved to or from the cards), P_MARK 0 the top-ups (MARK 1),
    // 1 the write-offs (MARK -1, their sums negative), 2 both; by date. PAYMENT_TYPE is the kind
    // of the movement's payment document (PAYMENT.PAYMENT_TYPE 0 "Безналичный", 1 "Наличный"),
    // "Без платежного документа" without one; DATEOF the movement's date, FROM_BANK the day the
    // money came (PAYMENT.DATE_CASH), DESCRIPTION its comment. P_LINK_PAYMENT 1 takes only the
    // movements of a payment document, with its number (NUM) and date (PAYMENT_DATE); 0 takes
    // every movement, NUM and PAYMENT_DATE null.
    r.add({P,
           "GET_PAYMENT_TYPES",
           {in("P_ID_CLIENT", kFloat), in("P_WHO", kFloat), in("P_DATE_START", kDate),
            in("P_DATE_END", kDate), in("P_MARK", kFloat), in("P_LINK_PAYMENT", kFloat),
            out("P_DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               const bool linked = intOr(c, "P_LINK_PAYMENT", 0) == 1;
               c.outCursor(
                   "P_DATASET",
                   c.session().fetch(
                       std::string(
                           "SELECT CASE WHEN P.ID IS NULL THEN 'Без платежного документа' WHEN "
                           "P.PAYMENT_TYPE = 1 THEN 'Наличный' ELSE 'Безналичный' END AS "
                           "PAYMENT_TYPE, M.DATEOF, P.DATE_CASH AS FROM_BANK, CASE WHEN M.MARK = "
                           "-1 THEN -M.SUMPRICE ELSE M.SUMPRICE END AS SUMPRICE, M.COMMENTS AS "
                           "DESCRIPTION, ") +
                           (linked ? "P.NUM, P.DATE_PAYMENT AS PAYMENT_DATE"
                                   : "CAST(NULL AS VARCHAR(20)) AS NUM, CAST(NULL AS TIMESTAMP) "
                                     "AS PAYMENT_DATE") +
                           " FROM ACCOUNT_MOVE M LEFT JOIN PAYMENT P ON P.ID = M.ID_PAYMENT "
                           "WHERE M.ID_CLIENT = :C AND M.WHO = :W AND M.ID_SERVICE = 1 AND "
                           "M.IS_POSTPONED = 0 AND M.IS_PURSE_CHANGE = 0 AND M.DATEOF BETWEEN "
                           ":FROM AND :TO AND ((M.MARK = 1 AND :MARK IN (0, 2)) OR (M.MARK = -1 "
                           "AND :MARK IN (1, 2))) AND (:LINKED = 0 OR P.ID IS NOT NULL) ORDER BY "
                           "M.DATEOF, M.ID",
                       {{"C", requireInt(c, "P_ID_CLIENT")},
                        {"W", requireInt(c, "P_WHO")},
                        {"FROM", requireDate(c, "P_DATE_START")},
                        {"TO", requireDate(c, "P_DATE_END")},
                        {"MARK", intOr(c, "P_MARK", 2)},
                        {"LINKED", std::int64_t(linked ? 1 : 0)}}));
           }});
    // GET_AMOUNT_CLIENT_CASH(P_CLIENT_ID, P_DATE_FROM, P_DATE_TO, P_WHO, P_ADD, P_COMMENT, out
    // P_RESULT): the client's money movements of the period on its account whose comment holds
    // P_COMMENT (ignoring case; an empty text takes every movement), P_ADD 0 the top-ups, 1 the
    // write-offs (negative), 2 both; by date: DATE_OF, SUMPRICE. The movements the same as those
    // of GET_PAYMENT_TYPES.
    r.add({P,
           "GET_AMOUNT_CLIENT_CASH",
           {in("P_CLIENT_ID", kFloat), in("P_DATE_FROM", kDate), in("P_DATE_TO", kDate),
            in("P_WHO", kFloat), in("P_ADD", kFloat), in("P_COMMENT", kText),
            out("P_RESULT", kCursor)},
           {},
           [](db::CallContext& c) {
               const core::Variant comment = c.in("P_COMMENT");
               const std::string text =
                   core::upperCase(comment.isNull() ? std::string() : comment.toString());
               const db::RowSet moves = c.session().fetch(
                   "SELECT DATEOF AS DATE_OF, CASE WHEN MARK = -1 THEN -SUMPRICE ELSE SUMPRICE "
                   "END AS SUMPRICE, COMMENTS FROM ACCOUNT_MOVE WHERE ID_CLIENT = :C AND WHO = :W "
                   "AND ID_SERVICE = 1 AND IS_POSTPONED = 0 AND IS_PURSE_CHANGE = 0 AND DATEOF "
                   "BETWEEN :FROM AND :TO AND ((MARK = 1 AND :ADD IN (0, 2)) OR (MARK = -1 AND "
                   ":ADD IN (1, 2))) ORDER BY DATEOF, ID",
                   {{"C", requireInt(c, "P_CLIENT_ID")},
                    {"W", requireInt(c, "P_WHO")},
                    {"FROM", requireDate(c, "P_DATE_FROM")},
                    {"TO", requireDate(c, "P_DATE_TO")},
                    {"ADD", intOr(c, "P_ADD", 2)}});
               // The comment compared here: the servers' case rules differ on Cyrillic.
               db::RowSet out(
                   {{"DATE_OF", db::ColumnType::DateTime}, {"SUMPRICE", db::ColumnType::Float}});
               for (std::size_t i = 0; i < moves.size(); ++i) {
                   const core::Variant note = moves.value(i, "COMMENTS");
                   if (!text.empty() &&
                       (note.isNull() ||
                        core::upperCase(note.toString()).find(text) == std::string::npos))
                       continue;
                   out.append({moves.value(i, "DATE_OF"), moves.value(i, "SUMPRICE")});
               }
               c.outCursor("P_RESULT", std::move(out));
           }});
    // GET_CHECK_SETTLEMENT(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_WITH_ACCOUNT_CORRECT)
    // -> cursor: the client's settlements of the period by kind and day, ID_TYPE, NAME_TYPE,
    // DATEOF (the day), and per active service (RACTIVE 1, in the order of their ids; the first
    // ten, the others left out) AMOUNT_n and SUMPRICE_n:
    // - 1 "Пополнение": the account's top-ups (ACCOUNT_MOVE MARK 1, not postponed), AMOUNT and
    //   SUMPRICE of the movement (SUMPRICE is 0 for a service other than money);
    // - 2 "Списание": its write-offs (MARK -1), 3 "Компенсация": its compensation (MARK 0);
    // - 4 "Реализация": the sales of its cards and account (TRN operations 1, 2, 3 and 24) in the
    //   service served, quantity and sum paid (AFTER_SUMPRICE), whatever the purse.
    // Moves between the account and the cards stay inside the client and are no settlement;
    // MARK -2 lines are informational. P_WITH_ACCOUNT_CORRECT 1 counts the corrections of the
    // account (IS_CORRECTION 1), 0 leaves them out. Rows by kind, then day; a kind without
    // anything on a day has no row there.
    r.add({P,
           "GET_CHECK_SETTLEMENT",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("P_WITH_ACCOUNT_CORRECT", kFloat)},
           kCursor,
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t client = requireInt(c, "PID_CLIENT");
               const std::int64_t who = requireInt(c, "PWHO");
               const core::DateTime from = requireDate(c, "PDATEOFSTART");
               const core::DateTime to = requireDate(c, "PDATEOFEND");
               const bool corrections = intOr(c, "P_WITH_ACCOUNT_CORRECT", 0) == 1;
               constexpr int kServices = 10;
               const db::RowSet active =
                   s.fetch("SELECT ID FROM SERVICE WHERE RACTIVE = 1 ORDER BY ID");
               auto columnOf = [&active](std::int64_t service) {
                   for (std::size_t i = 0; i < active.size() && i < kServices; ++i)
                       if (active.value(i, "ID").toInt64() == service) return int(i);
                   return -1;
               };
               struct Day {
                   int kind;
                   core::DateTime date;
                   double amount[kServices] = {};
                   double sum[kServices] = {};
               };
               std::vector<Day> days;
               auto add = [&](int kind, const core::DateTime& when, std::int64_t service,
                              double amount, double sum) {
                   const int column = columnOf(service);
                   if (column < 0) return;
                   const core::DateTime date = when.datePart();
                   auto it = std::find_if(days.begin(), days.end(), [&](const Day& d) {
                       return d.kind == kind && d.date == date;
                   });
                   if (it == days.end()) it = days.insert(days.end(), Day{kind, date});
                   it->amount[column] += amount;
                   it->sum[column] += sum;
               };
               const db::Binds binds{{"C", client}, {"W", who}, {"FROM", from}, {"TO", to}};
               const db::RowSet moves = s.fetch(
                   "SELECT DATEOF, ID_SERVICE, MARK, AMOUNT, SUMPRICE FROM ACCOUNT_MOVE WHERE "
                   "ID_CLIENT = :C AND WHO = :W AND MARK IN (-1, 0, 1) AND IS_POSTPONED = 0 AND "
                   "IS_PURSE_CHANGE = 0 AND (IS_CORRECTION = 0 OR :CORR = 1) AND DATEOF BETWEEN "
                   ":FROM AND :TO ORDER BY DATEOF, ID",
                   {{"C", client},
                    {"W", who},
                    {"FROM", from},
                    {"TO", to},
                    {"CORR", std::int64_t(corrections ? 1 : 0)}});
               for (std::size_t i = 0; i < moves.size(); ++i) {
                   const int mark = int(moves.value(i, "MARK").toInt64());
                   const core::Variant sum = moves.value(i, "SUMPRICE");
                   add(mark == 1    ? 1
                       : mark == -1 ? 2
                                    : 3,
                       moves.value(i, "DATEOF").toDateTime(),
                       moves.value(i, "ID_SERVICE").toInt64(), moves.value(i, "AMOUNT").toDouble(),
                       sum.isNull() ? 0.0 : sum.toDouble());
               }
               const db::RowSet sales = s.fetch(
                   "SELECT DATEOF, ID_SERVICE, AMOUNT, AFTER_SUMPRICE FROM TRN WHERE ID_CLIENT = "
                   ":C AND WHO = :W AND ID_OPERATION IN (1, 2, 3, 24) AND DATEOF BETWEEN :FROM "
                   "AND :TO ORDER BY DATEOF, ID",
                   binds);
               for (std::size_t i = 0; i < sales.size(); ++i)
                   add(4, sales.value(i, "DATEOF").toDateTime(),
                       sales.value(i, "ID_SERVICE").toInt64(), sales.value(i, "AMOUNT").toDouble(),
                       sales.value(i, "AFTER_SUMPRICE").toDouble());
               std::stable_sort(days.begin(), days.end(), [](const Day& a, const Day& b) {
                   return a.kind != b.kind ? a.kind < b.kind : a.date < b.date;
               });
               std::vector<db::Column> columns = {{"ID_TYPE", db::ColumnType::Integer},
                                                  {"NAME_TYPE", db::ColumnType::Text, 20},
                                                  {"DATEOF", db::ColumnType::DateTime}};
               for (const char* prefix : {"AMOUNT_", "SUMPRICE_"})
                   for (int n = 1; n <= kServices; ++n)
                       columns.push_back({prefix + std::to_string(n), db::ColumnType::Float});
               db::RowSet out(std::move(columns));
               const char* const names[] = {"Пополнение", "Списание", "Компенсация", "Реализация"};
               for (const Day& d : days) {
                   std::vector<core::Variant> row = {core::Variant(std::int64_t(d.kind)),
                                                     core::Variant(names[d.kind - 1]),
                                                     core::Variant(d.date)};
                   for (double a : d.amount) row.emplace_back(std::round(a * 1000) / 1000);
                   for (double v : d.sum) row.emplace_back(core::roundMoney(v));
                   out.append(std::move(row));
               }
               c.resultCursor(std::move(out));
           }});
}

}  // namespace schema::packages
