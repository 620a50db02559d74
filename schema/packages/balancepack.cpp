// BALANCEPACK: clients' balances by service and period (schema/engine/Balance.h says what each
// figure counts), the active services the balance reports walk, and the act counter.

#include "schema/core/Routines.h"
#include "schema/engine/Balance.h"
#include "schema/packages/Packages.h"

namespace schema::packages {
namespace {

engine::ClientBalance balanceOf(db::CallContext& c) {
    auto date = [&](const char* name) {
        const core::Variant v = c.in(name);
        if (v.isNull()) raiseApplicationError(c.session(), 20001, std::string(name) + " is null");
        return v.toDateTime();
    };
    return engine::clientBalance(c.session(), requireInt(c, "PID_CLIENT"),
                                 int(requireInt(c, "PWHO")), requireInt(c, "PSERVICE"),
                                 date("PDATEOFSTART"), date("PDATEOFEND"));
}

std::vector<db::ParamDef> balanceInputs() {
    return {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATEOFSTART", kDate),
            in("PDATEOFEND", kDate), in("PSERVICE", kFloat)};
}

}  // namespace

void registerBalancePack(db::RoutineRegistry& r) {
    const std::string P = "BALANCEPACK";
    // GET_CLIENTBALANCE_FULL(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, PSERVICE, P1 .. P8 out,
    // PONLYACCOUNT): the client's balance in the service over the period: P1 opening, P2 top-ups,
    // P3 sales, P4 write-offs, P5 postponed top-ups, P6 closing, P7 compensation, P8 sales in
    // other networks (part of P3). The account and the cards' purses together; PONLYACCOUNT 1:
    // the account alone (its opening, its sales, its closing). With P_ONLINE_TRN_TYPE 2, P3 is
    // the value of the client's unconfirmed online sales of the period from the purse, the rest
    // as without it.
    std::vector<db::ParamDef> full = balanceInputs();
    for (const char* p : {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"})
        full.push_back(out(p, kFloat));
    full.push_back(in("PONLYACCOUNT", kFloat));
    full.push_back(in("P_ONLINE_TRN_TYPE", kFloat));
    r.add({P, "GET_CLIENTBALANCE_FULL", full, {}, [](db::CallContext& c) {
               const engine::ClientBalance b = balanceOf(c);
               const bool account = intOr(c, "PONLYACCOUNT", 0) == 1;
               c.out("P1", account ? b.accountOpening : b.opening());
               c.out("P2", b.topUps);
               if (intOr(c, "P_ONLINE_TRN_TYPE", 0) == 2)
                   c.out("P3",
                         engine::unconfirmedOnlineSales(
                             c.session(), requireInt(c, "PID_CLIENT"), int(requireInt(c, "PWHO")),
                             requireInt(c, "PSERVICE"), c.in("PDATEOFSTART").toDateTime(),
                             c.in("PDATEOFEND").toDateTime()));
               else
                   c.out("P3", account ? b.accountSales : b.sales());
               c.out("P4", b.writeOffs);
               c.out("P5", b.postponedTopUps);
               c.out("P6", account ? b.accountClosing() : b.closing());
               c.out("P7", b.compensation);
               c.out("P8", account ? b.otherNetworkAccountSales : b.otherNetworkSales());
           }});
    // GET_CLIENTBALANCE_FULL_2(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, PSERVICE, out ...):
    // the same balance with the account and the cards apart: P11 / P12 the account's and the
    // cards' opening, P2 top-ups, P22 moved onto the cards, P3 sales (both), P4 write-offs,
    // P42 moved back from the cards, P5 postponed top-ups, P61 / P62 the account's and the
    // cards' closing, P7 compensation, P_CRD_AMOUNT_POSPONED the cards' postponed operations,
    // P_ACC_AMOUNT_SELLING the account's sales, P_ACC_AMOUNT_OS / P_CRD_AMOUNT_OS the account's
    // and the cards' sales in other networks.
    std::vector<db::ParamDef> split = balanceInputs();
    for (const char* p :
         {"P11", "P12", "P2", "P22", "P3", "P4", "P42", "P5", "P61", "P62", "P7",
          "P_CRD_AMOUNT_POSPONED", "P_ACC_AMOUNT_SELLING", "P_ACC_AMOUNT_OS", "P_CRD_AMOUNT_OS"})
        split.push_back(out(p, kFloat));
    r.add({P, "GET_CLIENTBALANCE_FULL_2", split, {}, [](db::CallContext& c) {
               const engine::ClientBalance b = balanceOf(c);
               c.out("P11", b.accountOpening);
               c.out("P12", b.cardOpening);
               c.out("P2", b.topUps);
               c.out("P22", b.movedOntoCards);
               c.out("P3", b.sales());
               c.out("P4", b.writeOffs);
               c.out("P42", b.movedBackFromCards);
               c.out("P5", b.postponedTopUps);
               c.out("P61", b.accountClosing());
               c.out("P62", b.cardClosing());
               c.out("P7", b.compensation);
               c.out("P_CRD_AMOUNT_POSPONED", b.cardPostponed);
               c.out("P_ACC_AMOUNT_SELLING", b.accountSales);
               c.out("P_ACC_AMOUNT_OS", b.otherNetworkAccountSales);
               c.out("P_CRD_AMOUNT_OS", b.otherNetworkCardSales);
           }});
    // BALANCE_OF_CLIENT(P_CLIENT_ID, P_WHO, P_BEGIN_DATE, P_END_DATE, P_SERVICE_ID, out
    // P_AMOUNT_ON_BEGIN, P_AMOUNT_ON_END, P_AMOUNT_WRITTEN_ON, P_AMOUNT_WRITTEN_OFF,
    // P_AMOUNT_SELLING, P_AMOUNT_POSPONED, P_AMOUNT_OS, P_AMOUNT_COMPENSATION, P_BALANCE_TYPE,
    // P_ONLY_ACCOUNT, P_IS_PROCESSING): the client's balance in the service over the period
    // (schema/engine/Balance.h): its opening and closing, top-ups, write-offs, sales, postponed
    // top-ups, sales in other networks and compensation. P_BALANCE_TYPE 1 is the account, with
    // P_ONLY_ACCOUNT 0 together with the cards' purses (the whole client), 1 the account alone;
    // 2 the cards' purses alone (their opening, closing and sales; the rest 0). P_IS_PROCESSING
    // is not read: the stand-in has one date per transaction.
    r.add(
        {P,
         "BALANCE_OF_CLIENT",
         {in("P_CLIENT_ID", kFloat), in("P_WHO", kFloat), in("P_BEGIN_DATE", kDate),
          in("P_END_DATE", kDate), in("P_SERVICE_ID", kFloat), out("P_AMOUNT_ON_BEGIN", kFloat),
          out("P_AMOUNT_ON_END", kFloat), out("P_AMOUNT_WRITTEN_ON", kFloat),
          out("P_AMOUNT_WRITTEN_OFF", kFloat), out("P_AMOUNT_SELLING", kFloat),
          out("P_AMOUNT_POSPONED", kFloat), out("P_AMOUNT_OS", kFloat),
          out("P_AMOUNT_COMPENSATION", kFloat), in("P_BALANCE_TYPE", kFloat),
          in("P_ONLY_ACCOUNT", kFloat), in("P_IS_PROCESSING", kFloat)},
         {},
         [](db::CallContext& c) {
             for (const char* name : {"P_BEGIN_DATE", "P_END_DATE"})
                 if (c.in(name).isNull())
                     raiseApplicationError(c.session(), 20001, std::string(name) + " is null");
             const engine::ClientBalance b = engine::clientBalance(
                 c.session(), requireInt(c, "P_CLIENT_ID"), int(requireInt(c, "P_WHO")),
                 requireInt(c, "P_SERVICE_ID"), c.in("P_BEGIN_DATE").toDateTime(),
                 c.in("P_END_DATE").toDateTime());
             const bool cards = intOr(c, "P_BALANCE_TYPE", 1) == 2;
             const bool account = !cards && intOr(c, "P_ONLY_ACCOUNT", 0) == 1;
             c.out("P_AMOUNT_ON_BEGIN", cards     ? b.cardOpening
                                        : account ? b.accountOpening
                                                  : b.opening());
             c.out("P_AMOUNT_ON_END", cards     ? b.cardClosing()
                                      : account ? b.accountClosing()
                                                : b.closing());
             c.out("P_AMOUNT_WRITTEN_ON", cards ? 0.0 : b.topUps);
             c.out("P_AMOUNT_WRITTEN_OFF", cards ? 0.0 : b.writeOffs);
             c.out("P_AMOUNT_SELLING", cards ? b.cardSales : account ? b.accountSales : b.sales());
             c.out("P_AMOUNT_POSPONED", cards ? 0.0 : b.postponedTopUps);
             c.out("P_AMOUNT_OS", cards     ? b.otherNetworkCardSales
                                  : account ? b.otherNetworkAccountSales
                                            : b.otherNetworkSales());
             c.out("P_AMOUNT_COMPENSATION", cards ? 0.0 : b.compensation);
         }});
    // DIRECT_WRITTEN_ON(P_CLIENT_ID, P_WHO, P_BEGIN_DATE, P_END_DATE, P_USE_ACC_CORRECT) -> what
    // the client paid in over the period: its account's money top-ups (ACCOUNT_MOVE of service 1,
    // MARK 1, not postponed, not moved back from the cards); the corrections of the account
    // (IS_CORRECTION 1) only with P_USE_ACC_CORRECT 1. 0 without any.
    r.add({P,
           "DIRECT_WRITTEN_ON",
           {in("P_CLIENT_ID", kFloat), in("P_WHO", kFloat), in("P_BEGIN_DATE", kDate),
            in("P_END_DATE", kDate), in("P_USE_ACC_CORRECT", kFloat)},
           kFloat,
           [](db::CallContext& c) {
               const core::Variant sum = c.session().scalar(
                   "SELECT SUM(SUMPRICE) FROM ACCOUNT_MOVE WHERE ID_CLIENT = :C AND WHO = :W AND "
                   "ID_SERVICE = 1 AND MARK = 1 AND IS_POSTPONED = 0 AND IS_PURSE_CHANGE = 0 AND "
                   "(IS_CORRECTION = 0 OR :CORR = 1) AND DATEOF BETWEEN :FROM AND :TO",
                   {{"C", requireInt(c, "P_CLIENT_ID")},
                    {"W", requireInt(c, "P_WHO")},
                    {"FROM", c.in("P_BEGIN_DATE")},
                    {"TO", c.in("P_END_DATE")},
                    {"CORR", intOr(c, "P_USE_ACC_CORRECT", 0)}});
               c.result(sum.isNull() ? 0.0 : sum.toDouble());
           }});
    // GET_CLIENT_PRICE_BALANCE(PID_CLIENT, PWHO, PDATEOFSTART, PDATEOFEND, P_SEPARATE_FIX_PRICE,
    // P_SEPARATE_ZQK_TRN, P_GROUP_BY_CONTRACT) -> cursor of the client's servicing (operations 1,
    // 2, 3 and 24) by service and price paid, by service id then price: ID_SERVICE, SERVICE_NAME
    // and SERVICE (with P_SEPARATE_FIX_PRICE 1 the fixed-price sales apart, " (ФЦ)" after the
    // name), SERVICE_UNIT (its measurement), SERVICE_VAT (its VAT rate in per cent), PRICE (the
    // price paid, after the discount), BEFORE_PRICE (the highest price before the discount among
    // those sales), AMOUNT, BEFORE_SUMPRICE, DISCONT and AFTER_SUMPRICE (summed). Goods
    // transactions only with P_SEPARATE_ZQK_TRN 1. P_GROUP_BY_CONTRACT 1: split and ordered by
    // the issuer's contract first, OC_CONTRACT (TRN.OC_CONTRACT, "Без договора" without one);
    // otherwise OC_CONTRACT is null.
    // GET_CLIENT_CARD_PRICE_BALANCE(the same with P_IS_CARD_HOLDER after P_SEPARATE_FIX_PRICE):
    // split by card after the contract, GRAF_NUM its printed number; P_IS_CARD_HOLDER 1 also by
    // the card's holder (CARD_HOLDER, the card's owner), else CARD_HOLDER is null.
    for (const bool byCard : {false, true}) {
        std::vector<db::ParamDef> params = {in("PID_CLIENT", kFloat), in("PWHO", kFloat),
                                            in("PDATEOFSTART", kDate), in("PDATEOFEND", kDate),
                                            in("P_SEPARATE_FIX_PRICE", kFloat)};
        if (byCard) params.push_back(in("P_IS_CARD_HOLDER", kFloat));
        params.push_back(in("P_SEPARATE_ZQK_TRN", kFloat));
        params.push_back(in("P_GROUP_BY_CONTRACT", kFloat));
        r.add({P, byCard ? "GET_CLIENT_CARD_PRICE_BALANCE" : "GET_CLIENT_PRICE_BALANCE", params,
               kCursor, [byCard](db::CallContext& c) {
                   const std::string fixed =
                       intOr(c, "P_SEPARATE_FIX_PRICE", 0) == 1 ? "T.IS_FIXED_PRICE" : "0";
                   const std::string name =
                       "S.NAME || CASE WHEN " + fixed + " = 1 THEN ' (ФЦ)' ELSE '' END";
                   // A constant is no grouping or ordering key (the servers read it as a
                   // position).
                   const std::string apart = fixed == "0" ? "" : fixed + ", ";
                   std::string keys, columns;
                   auto key = [&](const std::string& column, const std::string& as) {
                       keys += column + ", ";
                       columns += column + " AS " + as + ", ";
                   };
                   if (intOr(c, "P_GROUP_BY_CONTRACT", 0) == 1)
                       key("COALESCE(T.OC_CONTRACT, 'Без договора')", "OC_CONTRACT");
                   else
                       columns += "CAST(NULL AS VARCHAR(100)) AS OC_CONTRACT, ";
                   if (byCard) {
                       key("C.GRAFNUM", "GRAF_NUM");
                       if (intOr(c, "P_IS_CARD_HOLDER", 0) == 1)
                           key("C.OWNER", "CARD_HOLDER");
                       else
                           columns += "CAST(NULL AS VARCHAR(100)) AS CARD_HOLDER, ";
                   }
                   c.resultCursor(c.session().fetch(
                       "SELECT " + columns + "T.ID_SERVICE, " + name + " AS SERVICE_NAME, " + name +
                           " AS SERVICE, S.MEASUREMENT AS SERVICE_UNIT, S.NDS AS SERVICE_VAT, "
                           "T.AFTER_PRICE AS PRICE, MAX(T.BEFORE_PRICE) AS BEFORE_PRICE, "
                           "SUM(T.AMOUNT) AS AMOUNT, SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE, "
                           "SUM(T.DISCONT) AS DISCONT, SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE "
                           "FROM TRN T JOIN SERVICE S ON S.ID = T.ID_SERVICE" +
                           (byCard ? " JOIN CARD C ON C.ID = T.ID_KARTY" : "") +
                           " WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF BETWEEN :FROM AND "
                           ":TO AND T.ID_OPERATION IN (1, 2, 3, 24)" +
                           (intOr(c, "P_SEPARATE_ZQK_TRN", 0) == 1 ? "" : " AND T.IS_ZQK = 0") +
                           " GROUP BY " + keys + "T.ID_SERVICE, S.NAME, " + apart +
                           "S.MEASUREMENT, S.NDS, T.AFTER_PRICE ORDER BY " + keys +
                           "T.ID_SERVICE, " + apart + "T.AFTER_PRICE",
                       {{"C", requireInt(c, "PID_CLIENT")},
                        {"W", requireInt(c, "PWHO")},
                        {"FROM", c.in("PDATEOFSTART")},
                        {"TO", c.in("PDATEOFEND")}}));
               }});
    }
    // get_last_date_trn(P_ID_CLIENT, P_WHO, P_DATE) -> the date and time of the client's last
    // transaction (TRN, any operation) at or before P_DATE; null when it has none.
    r.add({P,
           "get_last_date_trn",
           {in("P_ID_CLIENT", kFloat), in("P_WHO", kFloat), in("P_DATE", kDate)},
           kDate,
           [](db::CallContext& c) {
               const core::Variant last = c.session().scalar(
                   "SELECT MAX(DATEOF) FROM TRN WHERE ID_CLIENT = :C AND WHO = :W AND DATEOF <= :D",
                   {{"C", requireInt(c, "P_ID_CLIENT")},
                    {"W", requireInt(c, "P_WHO")},
                    {"D", c.in("P_DATE")}});
               if (last.isNull())
                   c.result(last);
               else
                   c.result(core::Variant(last.toDateTime()));
           }});
    // GET_ACT_SRV_LIST(P_DATESET out): the active services (RACTIVE 1), SERVICE_ID and
    // SERVICE_NAME, by id.
    r.add({P, "GET_ACT_SRV_LIST", {out("P_DATESET", kCursor)}, {}, [](db::CallContext& c) {
               c.outCursor("P_DATESET", c.session().fetch("SELECT ID AS SERVICE_ID, NAME AS "
                                                          "SERVICE_NAME FROM SERVICE WHERE "
                                                          "RACTIVE = 1 ORDER BY ID"));
           }});
    // inc_act_number_oil_product -> the number of the act of acceptance it gives: the counter
    // ACT_NUMBER of COUNTER (installation-wide) moved on by one, 1 for the first. The counter's
    // row stays locked by the caller's transaction until it ends, so two connections never take
    // the same number, and a rolled-back caller takes none. Commits nothing.
    r.add({P, "inc_act_number_oil_product", {}, kInt, [](db::CallContext& c) {
               c.session().execute(
                   "INSERT INTO COUNTER (NAME, ID_EMITENT, ID_FILIAL, DATE_KEY, VALUE) VALUES "
                   "('ACT_NUMBER', 0, 0, '-', 1) ON CONFLICT (NAME, ID_EMITENT, ID_FILIAL, "
                   "DATE_KEY) DO UPDATE SET VALUE = COUNTER.VALUE + 1");
               c.result(c.session()
                            .scalar("SELECT VALUE FROM COUNTER WHERE NAME = 'ACT_NUMBER' AND "
                                    "ID_EMITENT = 0 AND ID_FILIAL = 0 AND DATE_KEY = '-'")
                            .toInt64());
           }});
    // SET_USE_FC_REST(P_USE_FC_REST): for the session, whether fixed-price remainders count as
    // funds of the first account. The stand-in's balances keep no fixed-price remainders apart,
    // so the switch is accepted and changes no figure.
    r.add({P, "SET_USE_FC_REST", {in("P_USE_FC_REST", kInt)}, {}, [](db::CallContext&) {}});
    // GET_ACTUAL_ACT_NUMBER -> the number of the last act of acceptance given (the counter
    // ACT_NUMBER of COUNTER, installation-wide); 0 before the first. Reads only.
    r.add({P, "GET_ACTUAL_ACT_NUMBER", {}, kInt, [](db::CallContext& c) {
               const core::Variant v = c.session().scalar(
                   "SELECT VALUE FROM COUNTER WHERE NAME = 'ACT_NUMBER' AND ID_EMITENT = 0 "
                   "AND ID_FILIAL = 0 AND DATE_KEY = '-'");
               c.result(v.isNull() ? std::int64_t(0) : v.toInt64());
           }});
}

}  // namespace schema::packages
