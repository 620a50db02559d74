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
    // the account alone (its opening, its sales, its closing).
    std::vector<db::ParamDef> full = balanceInputs();
    for (const char* p : {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"})
        full.push_back(out(p, kFloat));
    full.push_back(in("PONLYACCOUNT", kFloat));
    r.add({P, "GET_CLIENTBALANCE_FULL", full, {}, [](db::CallContext& c) {
               const engine::ClientBalance b = balanceOf(c);
               const bool account = intOr(c, "PONLYACCOUNT", 0) == 1;
               c.out("P1", account ? b.accountOpening : b.opening());
               c.out("P2", b.topUps);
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
    // BALANCE_OF_CLIENT(PID_CLIENT, PWHO, PSERVICE, PDATE) -> the client's balance in the service
    // (account and cards) after everything dated up to PDATE, that moment included.
    r.add(
        {P,
         "BALANCE_OF_CLIENT",
         {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PSERVICE", kFloat), in("PDATE", kDate)},
         kFloat,
         [](db::CallContext& c) {
             const core::Variant at = c.in("PDATE");
             if (at.isNull()) raiseApplicationError(c.session(), 20001, "PDATE is null");
             const core::DateTime when = at.toDateTime();
             c.result(engine::clientBalance(c.session(), requireInt(c, "PID_CLIENT"),
                                            int(requireInt(c, "PWHO")), requireInt(c, "PSERVICE"),
                                            when, when)
                          .closing());
         }});
    // GET_ACT_SRV_LIST(P_DATESET out): the active services (RACTIVE 1) as SERVICE_ID, by id.
    r.add({P, "GET_ACT_SRV_LIST", {out("P_DATESET", kCursor)}, {}, [](db::CallContext& c) {
               c.outCursor("P_DATESET", c.session().fetch("SELECT ID AS SERVICE_ID FROM SERVICE "
                                                          "WHERE RACTIVE = 1 ORDER BY ID"));
           }});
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
