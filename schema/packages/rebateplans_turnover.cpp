// REBATEPLANS_PACK: the turnover of the discount tariffs (the tariff balance reports). Nothing
// is written.
//
// What a tariff's turnover takes: the transactions (TRN) dated within [P_START, P_FINISH], both
// ends included, at a place of the tariff (a point of sale that a section of the tariff holds
// itself, through a group of points of sale, or through its issuer), of the clients that
// PTYPE_CLIENT names:
//   0  every client;
//   1  the tariff's clients: attached to it (DT_CLIENT) or members of a client group attached to
//      it (DT_GROUP), active or not;
//   2  its active clients, as the compensation takes them: an active link whose dates meet the
//      period, directly or through an active group.
// Any other value, null included, is refused (20375). The rows are summed per client (WHO 1 firm,
// 0 private person, and the client's id), point of sale (issuer and point) and service: AMOUNT the
// quantity, SUMPRICE the cost after the transactions' own discounts (AFTER_SUMPRICE).
//
// P_SEP_FIX_PRICE 1 splits the transactions by fixed price: those at a fixed price
// (TRN.IS_FIXED_PRICE 1) make rows of their own, right after the others of the same groups, and
// the caption of the row's own level (the last of the cursor's name: the point of sale's, the
// service's or the client's) ends in " (ФЦ)". 0 or null: one row for both.
//
// The cursors, one per nesting order of the reports, with their columns and their row order
// (the reports group consecutive rows, so the order makes the groups):
//   DTrfBlns_CL_SRV_POS   client, service, point of sale   (split: the point's caption)
//   DTrfBlns_CL_POS_SRV   client, point of sale, service   (no P_SEP_FIX_PRICE: never split)
//   DTRFBLNS_POS_CL_SRV   point of sale, client, service   (split: the service's caption)
//   DTRFBLNS_POS_SRV_CL   point of sale, service, client   (split: the client's caption)
//   DTRFBLNS_POS_SRV      point of sale, service, no client columns (split: the service's)
//   DTRFBLNS_SRV_POS      service, point of sale, no client columns (split: the point's)
//   DTRFBLNS_SRV_POS_CL   service, point of sale, client   (split: the client's caption)
//   DTRFBLNS_SRV_CL_POS   service, client, point of sale   (split: the point's caption)
// Columns: CLIENT_ID, WHO, CLIENT_NAME (the client's name; not in the two-level cursors),
// SERVICE_ID, SERVICE_NAME, POS_EMITENT_ID, POS_ID, POS_FULLNAME ("[issuer,branch,point] name"),
// AMOUNT, SUMPRICE. Clients sort by WHO then id, points of sale by issuer then point, services by
// id, and the fixed-price rows after the others of their groups.

#include "schema/core/Routines.h"
#include "schema/packages/Packages.h"

#include <string>

namespace schema::packages {
namespace {

using db::CallContext;

enum class Level { Client, Pos, Service };

struct TurnoverCursor {
    const char* name;
    Level levels[3];
    int depth;  // 2: no client level
    bool splits;
};

constexpr TurnoverCursor kCursors[] = {
    {"DTrfBlns_CL_SRV_POS", {Level::Client, Level::Service, Level::Pos}, 3, true},
    {"DTrfBlns_CL_POS_SRV", {Level::Client, Level::Pos, Level::Service}, 3, false},
    {"DTRFBLNS_POS_CL_SRV", {Level::Pos, Level::Client, Level::Service}, 3, true},
    {"DTRFBLNS_POS_SRV_CL", {Level::Pos, Level::Service, Level::Client}, 3, true},
    {"DTRFBLNS_POS_SRV", {Level::Pos, Level::Service}, 2, true},
    {"DTRFBLNS_SRV_POS", {Level::Service, Level::Pos}, 2, true},
    {"DTRFBLNS_SRV_POS_CL", {Level::Service, Level::Pos, Level::Client}, 3, true},
    {"DTRFBLNS_SRV_CL_POS", {Level::Service, Level::Client, Level::Pos}, 3, true},
};

const char* keyOf(Level l) {
    switch (l) {
        case Level::Client:
            return "T.WHO, T.ID_CLIENT";
        case Level::Pos:
            return "T.ID_EMITENT, T.ID_POS";
        case Level::Service:
            return "T.ID_SERVICE";
    }
    return "";
}

// The places of tariff :T as a condition on the transaction T; the lists are read once, not per
// transaction.
const char* const kAtPlace =
    "(T.ID_EMITENT IN (SELECT SI.ID_EMITENT FROM DT_SECTION_ISSUER SI JOIN DT_SECTION S ON S.ID = "
    "SI.ID_SECTION WHERE S.ID_DTARIF = :T) OR (T.ID_EMITENT, T.ID_FILIAL, T.ID_POS) IN (SELECT "
    "SP.ID_POS_EMITENT, SP.ID_POS_FILIAL, SP.ID_POS FROM DT_SECTION_POS SP JOIN DT_SECTION S ON "
    "S.ID = SP.ID_SECTION WHERE S.ID_DTARIF = :T UNION SELECT GI.ID_EMITENT, GI.ID_FILIAL, "
    "GI.ID_POS FROM DT_SECTION_POS_GROUP SG JOIN DT_SECTION S ON S.ID = SG.ID_SECTION JOIN "
    "POS_GROUP_ITEM GI ON GI.ID_GROUP = SG.ID_POS_GROUP WHERE S.ID_DTARIF = :T))";

// The clients PTYPE_CLIENT names, as a condition on T (empty: every client).
std::string clientsOf(std::int64_t kind) {
    if (kind == 0) return {};
    const std::string active =
        kind == 2 ? " AND C.IS_ACTIVE = 1 AND C.DATE_FROM <= :E AND C.DATE_TO >= :B" : "";
    const std::string groupActive =
        kind == 2 ? " AND G.IS_ACTIVE = 1 AND G.DATE_FROM <= :E AND G.DATE_TO >= :B" : "";
    return " AND (T.ID_CLIENT, T.WHO) IN (SELECT C.ID_CLIENT, C.WHO FROM DT_CLIENT C WHERE "
           "C.ID_DTARIF = :T" +
           active +
           " UNION SELECT GI.ID_CLIENT, GI.WHO FROM DT_GROUP G JOIN CLIENT_GROUP_ITEM GI ON "
           "GI.ID_GROUP = G.ID_GROUP WHERE G.ID_DTARIF = :T" +
           groupActive + ")";
}

std::string turnoverSql(const TurnoverCursor& c, bool split, const std::string& clients) {
    const Level own = c.levels[c.depth - 1];
    // The caption of the row's own level ends in " (ФЦ)" for the fixed-price rows.
    auto caption = [&](Level l, const std::string& text) {
        if (!split || l != own) return text;
        return text + " || CASE WHEN T.IS_FIXED_PRICE = 1 THEN ' (ФЦ)' ELSE '' END";
    };
    std::string columns;
    if (c.depth == 3)
        columns += "T.ID_CLIENT AS CLIENT_ID, T.WHO, " +
                   caption(Level::Client, "COALESCE(MAX(CL.NAME), '')") + " AS CLIENT_NAME, ";
    columns +=
        "T.ID_SERVICE AS SERVICE_ID, " + caption(Level::Service, "COALESCE(MAX(SV.NAME), '')") +
        " AS SERVICE_NAME, T.ID_EMITENT AS POS_EMITENT_ID, T.ID_POS AS POS_ID, " +
        caption(Level::Pos,
                "'[' || CAST(T.ID_EMITENT AS VARCHAR(20)) || ',' || CAST(MAX(T.ID_FILIAL) AS "
                "VARCHAR(20)) || ',' || CAST(T.ID_POS AS VARCHAR(20)) || '] ' || "
                "COALESCE(MAX(PS.NAME), '')") +
        " AS POS_FULLNAME, SUM(T.AMOUNT) AS AMOUNT, SUM(T.AFTER_SUMPRICE) AS SUMPRICE";
    std::string by;
    for (int i = 0; i < c.depth; ++i) by += std::string(i ? ", " : "") + keyOf(c.levels[i]);
    if (split) by += ", T.IS_FIXED_PRICE";
    return "SELECT " + columns +
           " FROM TRN T LEFT JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO LEFT JOIN "
           "SERVICE SV ON SV.ID = T.ID_SERVICE LEFT JOIN POS PS ON PS.ID_EMITENT = T.ID_EMITENT "
           "AND PS.ID_FILIAL = T.ID_FILIAL AND PS.ID_POS = T.ID_POS WHERE T.DATEOF >= :B AND "
           "T.DATEOF <= :E AND " +
           kAtPlace + clients + " GROUP BY " + by + " ORDER BY " + by;
}

}  // namespace

void registerRebateplansTurnover(db::RoutineRegistry& r) {
    for (const TurnoverCursor& t : kCursors) {
        std::vector<db::ParamDef> params{in("P_ID_DTARIF", kFloat), in("PTYPE_CLIENT", kFloat),
                                         in("P_START", kDate), in("P_FINISH", kDate)};
        if (t.splits) params.push_back(in("P_SEP_FIX_PRICE", kFloat));
        params.push_back(out("P_DATASET", kCursor));
        r.add({"REBATEPLANS_PACK", t.name, params, {}, [t](CallContext& c) {
                   db::Session& s = c.session();
                   const core::Variant kind = c.in("PTYPE_CLIENT");
                   const double k = kind.isNull() ? -1 : kind.toDouble();
                   if (k != 0 && k != 1 && k != 2)
                       raiseApplicationError(
                           s, 20375,
                           "Not a kind of the tariff's clients (0, 1 or 2): " +
                               (kind.isNull() ? std::string("null") : kind.toString()));
                   const bool split = t.splits && intOr(c, "P_SEP_FIX_PRICE", 0) == 1;
                   c.outCursor("P_DATASET",
                               s.fetch(turnoverSql(t, split, clientsOf(std::int64_t(k))),
                                       {{"T", requireInt(c, "P_ID_DTARIF")},
                                        {"B", c.in("P_START")},
                                        {"E", c.in("P_FINISH")}}));
               }});
    }
}

}  // namespace schema::packages
