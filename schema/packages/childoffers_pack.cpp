// CHILDOFFERS_PACK: the sub-services of services 9 and 10 (version 44 of the schema). A
// sub-service is a row of SUB_SERVICE with its price, unit and description in
// CO_SUB_SERVICE_INFO; within a service its name (trimmed, case ignored) and its price are
// unique and the price is above 0. Loading takes the goods-check lines (ZQK_TRN_SPEC of ZQK_TRN)
// of the period whose price is a sub-service's price into CO_LOADED_TRN. No routine commits.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/engine/Dates.h"
#include "schema/packages/Packages.h"

#include "core/Decimal.h"
#include "core/TextUtils.h"

namespace schema::packages {
namespace {

using db::CallContext;

constexpr const char* kChildoffersPack = "CHILDOFFERS_PACK";

std::int64_t requireService(CallContext& c, std::string_view param) {
    const std::int64_t service = requireInt(c, param);
    if (service != 9 && service != 10)
        raiseApplicationError(c.session(), 20801, "Only services 9 and 10 have sub-services");
    return service;
}

double subServicePrice(CallContext& c) {
    return core::roundDecimal(c.in("P_PRICE").isNull() ? 0.0 : c.in("P_PRICE").toDouble(), 2,
                              core::RoundingMode::HalfAwayFromZero);
}

// Another sub-service of the service (not `self`, 0 for none) with the name.
bool subServiceNameTaken(db::Session& s, std::int64_t self, std::int64_t service,
                         const std::string& name) {
    const db::RowSet rows =
        s.fetch("SELECT ID, NAME FROM SUB_SERVICE WHERE ID_SERVICE = :S", {{"S", service}});
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows.value(r, "ID").toInt64() != self &&
            core::sameText(core::trim(rows.value(r, "NAME").toString()), core::trim(name)))
            return true;
    return false;
}

bool priceTaken(db::Session& s, std::int64_t self, std::int64_t service, double value) {
    return s.scalar(
                "SELECT COUNT(*) FROM V_CHILDOFFERS WHERE ID_SERVICE = :S AND ID <> :I AND "
                "PRICE = :P",
                {{"S", service}, {"I", self}, {"P", value}})
               .toInt64() > 0;
}

// The checks of a sub-service written: a blank name, a price not above 0, a name or price
// another sub-service of the service has are refused.
void checkSubService(CallContext& c, std::int64_t self, std::int64_t service,
                     const std::string& name, double value) {
    db::Session& s = c.session();
    if (name.empty()) raiseApplicationError(s, 20802, "A sub-service needs a name");
    if (value <= 0) raiseApplicationError(s, 20803, "A sub-service's price is above 0");
    if (subServiceNameTaken(s, self, service, name))
        raiseApplicationError(s, 20804, "The service has a sub-service of that name");
    if (priceTaken(s, self, service, value))
        raiseApplicationError(s, 20805, "The service has a sub-service of that price");
}

std::pair<core::DateTime, core::DateTime> offerPeriod(CallContext& c, std::string_view from,
                                                      std::string_view to) {
    const auto begin = engine::dateArg(c.in(from));
    const auto end = engine::dateArg(c.in(to));
    if (!begin || !end || *end < *begin)
        raiseApplicationError(c.session(), 20806, "The period is not valid");
    return {*begin, *end};
}

// The period's goods-check lines whose price is a sub-service's of the service.
constexpr const char* kMatchingLines =
    " FROM ZQK_TRN_SPEC L JOIN ZQK_TRN T ON T.TRN_GUID = L.ZQK_TRN_GUID\n"
    " JOIN V_CHILDOFFERS C ON C.ID_SERVICE = :S AND C.PRICE = ROUND(L.PRICE, 2)\n"
    " WHERE T.DATEOF >= :B AND T.DATEOF <= :E";

}  // namespace

void registerChildoffersPack(db::RoutineRegistry& r) {
    // INS_CHILDOFFERS(service, name, unit, price, description): the new sub-service's id.
    r.add({kChildoffersPack,
           "INS_CHILDOFFERS",
           {in("P_ID_SERVICE", kInt), in("P_NAME"), in("P_MEASURE"), in("P_PRICE", kFloat),
            in("P_DESCRIPTION")},
           kInt,
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t service = requireService(c, "P_ID_SERVICE");
               const std::string name = core::trim(textOf(c, "P_NAME"));
               const double value = subServicePrice(c);
               checkSubService(c, 0, service, name, value);
               const std::int64_t id = insertWithNextId(s, "SUB_SERVICE", "ID", "ID_SERVICE, NAME",
                                                        ":S, :N", {{"S", service}, {"N", name}});
               s.execute(
                   "INSERT INTO CO_SUB_SERVICE_INFO (ID_SUB_SERVICE, PRICE, MEASURE, "
                   "DESCRIPTION) VALUES (:I, :P, :M, :D)",
                   {{"I", id},
                    {"P", value},
                    {"M", core::trim(textOf(c, "P_MEASURE"))},
                    {"D", core::trim(textOf(c, "P_DESCRIPTION"))}});
               c.result(id);
           }});
    // UPD_CHILDOFFERS(id, name, unit, price, description).
    r.add({kChildoffersPack,
           "UPD_CHILDOFFERS",
           {in("P_ID", kInt), in("P_NAME"), in("P_MEASURE"), in("P_PRICE", kFloat),
            in("P_DESCRIPTION")},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "P_ID");
               const core::Variant service =
                   s.scalar("SELECT ID_SERVICE FROM SUB_SERVICE WHERE ID = :I", {{"I", id}});
               if (service.isNull()) raiseApplicationError(s, 20807, "No such sub-service");
               const std::string name = core::trim(textOf(c, "P_NAME"));
               const double value = subServicePrice(c);
               checkSubService(c, id, service.toInt64(), name, value);
               const db::Binds b{{"I", id},
                                 {"N", name},
                                 {"P", value},
                                 {"M", core::trim(textOf(c, "P_MEASURE"))},
                                 {"D", core::trim(textOf(c, "P_DESCRIPTION"))}};
               s.execute("UPDATE SUB_SERVICE SET NAME = :N WHERE ID = :I", b);
               if (s.execute("UPDATE CO_SUB_SERVICE_INFO SET PRICE = :P, MEASURE = :M, "
                             "DESCRIPTION = :D WHERE ID_SUB_SERVICE = :I",
                             b) == 0)
                   s.execute(
                       "INSERT INTO CO_SUB_SERVICE_INFO (ID_SUB_SERVICE, PRICE, MEASURE, "
                       "DESCRIPTION) VALUES (:I, :P, :M, :D)",
                       b);
           }});
    // DEL_CHILDOFFERS(id): refused while loaded transactions name it (reset them first).
    r.add({kChildoffersPack, "DEL_CHILDOFFERS", {in("P_ID", kInt)}, {}, [](CallContext& c) {
               db::Session& s = c.session();
               const db::Binds b{{"I", requireInt(c, "P_ID")}};
               if (s.scalar("SELECT COUNT(*) FROM CO_LOADED_TRN WHERE ID_SUB_SERVICE = :I", b)
                       .toInt64() > 0)
                   raiseApplicationError(s, 20808, "Transactions are loaded for the sub-service");
               deleteRows(s, "CO_SUB_SERVICE_INFO", "ID_SUB_SERVICE = :I", b);
               deleteRows(s, "SUB_SERVICE", "ID = :I", b);
           }});
    // EXISTS_NAME_CHILDOFFERS(id or null, service, name): 1 when another sub-service of the
    // service has the name (trimmed, case ignored), else 0.
    r.add({kChildoffersPack,
           "EXISTS_NAME_CHILDOFFERS",
           {in("P_ID", kInt), in("P_ID_SERVICE", kInt), in("P_NAME")},
           kInt,
           [](CallContext& c) {
               c.result(std::int64_t(subServiceNameTaken(c.session(), intOr(c, "P_ID", 0),
                                                         requireInt(c, "P_ID_SERVICE"),
                                                         textOf(c, "P_NAME"))));
           }});
    // EXISTS_PRICE_CHILDOFFERS(id or null, service, price): 1 when another sub-service of the
    // service has the price (to the kopeck), else 0.
    r.add({kChildoffersPack,
           "EXISTS_PRICE_CHILDOFFERS",
           {in("P_ID", kInt), in("P_ID_SERVICE", kInt), in("P_PRICE", kFloat)},
           kInt,
           [](CallContext& c) {
               c.result(
                   std::int64_t(priceTaken(c.session(), intOr(c, "P_ID", 0),
                                           requireInt(c, "P_ID_SERVICE"), subServicePrice(c))));
           }});
    // LOAD_ZQK_CHILDOFFERS_TRN(service, from, to, TRN_COUNT out, LOAD_TRN_COUNT out): the lines
    // of the period's goods checks whose price is a sub-service's of the service are found
    // (TRN_COUNT) and those not loaded before are loaded (LOAD_TRN_COUNT).
    r.add(
        {kChildoffersPack,
         "LOAD_ZQK_CHILDOFFERS_TRN",
         {in("P_ID_SERVICE", kInt), in("P_DATE_BEGIN", kDate), in("P_DATE_END", kDate),
          out("TRN_COUNT", kInt), out("LOAD_TRN_COUNT", kInt)},
         {},
         [](CallContext& c) {
             db::Session& s = c.session();
             const auto [begin, end] = offerPeriod(c, "P_DATE_BEGIN", "P_DATE_END");
             const db::Binds b{{"S", requireService(c, "P_ID_SERVICE")}, {"B", begin}, {"E", end}};
             const std::int64_t found =
                 s.scalar(std::string("SELECT COUNT(*)") + kMatchingLines, b).toInt64();
             const std::int64_t loaded = s.execute(
                 std::string("INSERT INTO CO_LOADED_TRN (SPEC_GUID, ID_SERVICE, ID_SUB_SERVICE, "
                             "DATEOF, GRAF_NUM, GDSNAME, PRICE, AMOUNT) SELECT L.TRN_GUID, "
                             "C.ID_SERVICE, C.ID, T.DATEOF, T.GRAF_NUM, L.GDSNAME, L.PRICE, "
                             "L.AMOUNT") +
                     kMatchingLines +
                     " AND NOT EXISTS (SELECT 1 FROM CO_LOADED_TRN X WHERE X.SPEC_GUID = "
                     "L.TRN_GUID AND X.ID_SERVICE = C.ID_SERVICE)",
                 b);
             c.out("TRN_COUNT", found);
             c.out("LOAD_TRN_COUNT", loaded);
         }});
    // UNLOAD_ZQK_CHILDOFFERS_TRN(service, from, to): the service's loaded transactions of the
    // period go.
    r.add({kChildoffersPack,
           "UNLOAD_ZQK_CHILDOFFERS_TRN",
           {in("P_ID_SERVICE", kInt), in("P_DATE_BEGIN", kDate), in("P_DATE_END", kDate)},
           {},
           [](CallContext& c) {
               const auto [begin, end] = offerPeriod(c, "P_DATE_BEGIN", "P_DATE_END");
               deleteWhere(c.session(), "CO_LOADED_TRN", {"SPEC_GUID", "ID_SERVICE"},
                           "ID_SERVICE = :S AND DATEOF >= :B AND DATEOF <= :E",
                           {{"S", requireService(c, "P_ID_SERVICE")}, {"B", begin}, {"E", end}});
           }});
    // GET_LOAD_TRNSRV(PID_SERVICE, PDATE_START, PDATE_END): the service's loaded transactions
    // of the period by time and card.
    r.add({kChildoffersPack,
           "GET_LOAD_TRNSRV",
           {in("PID_SERVICE", kInt), in("PDATE_START", kDate), in("PDATE_END", kDate),
            out("RESULT", kCursor)},
           {},
           [](CallContext& c) {
               const auto [begin, end] = offerPeriod(c, "PDATE_START", "PDATE_END");
               c.outCursor("RESULT",
                           c.session().fetch(
                               "SELECT DATEOF, GRAF_NUM, GDSNAME, PRICE, AMOUNT FROM CO_LOADED_TRN "
                               "WHERE ID_SERVICE = :S AND DATEOF >= :B AND DATEOF <= :E ORDER BY "
                               "DATEOF, GRAF_NUM, SPEC_GUID",
                               {{"S", requireInt(c, "PID_SERVICE")}, {"B", begin}, {"E", end}}));
           }});
}

}  // namespace schema::packages
