// REBATEPLANS_PACK: the structure of the client discount tariffs (version 35 of the schema). A
// tariff is a row of DT_TARIFF with its description and links in RP_TARIFF; its clients
// (DT_CLIENT), groups (DT_GROUP) and minimum prices (DT_SERVICE_LIMIT); its volume scale
// (RP_PARAM) with intervals (RP_PARAM_VAL) and linked services (RP_PARAM_SERVICE); its
// sections (DT_SECTION, links in RP_SECTION) with their points of sale, groups, issuers and
// items. No routine commits: the window's action does, so a failing call undoes the whole
// action.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/engine/Compensation.h"
#include "schema/packages/Packages.h"

#include "core/DateTime.h"
#include "core/Rounding.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace schema::packages {
namespace {

using db::CallContext;

constexpr const char* P = "REBATEPLANS_PACK";

// A client link's key as V_REBATEPLANS_CLIENT makes it: (tariff * 10^9 + client) * 2 + WHO
// (CLIENT's 1 firm, 0 private person); a group link's: tariff * 10^9 + group.
constexpr std::int64_t kKeySpan = 1000000000;

std::string requiredName(CallContext& c, std::string_view param, std::size_t width) {
    std::string name = core::trim(textOf(c, param));
    if (name.empty()) raiseApplicationError(c.session(), 20350, "A name is required");
    std::size_t characters = 0;
    for (unsigned char ch : name) characters += (ch & 0xC0) != 0x80;
    if (characters > width)
        raiseApplicationError(c.session(), 20351, "The name is longer than allowed");
    return name;
}

std::int64_t flag(CallContext& c, std::string_view param) {
    return intOr(c, param, 0) == 1 ? 1 : 0;
}

// NULL or 0 is "no link".
core::Variant linkOrNull(CallContext& c, std::string_view param) {
    const std::int64_t id = intOr(c, param, 0);
    return id == 0 ? core::Variant() : core::Variant(id);
}

void requireTariff(CallContext& c, std::int64_t tariff) {
    if (c.session()
            .scalar("SELECT COUNT(*) FROM DT_TARIFF WHERE ID = :T", {{"T", tariff}})
            .toInt64() == 0)
        raiseApplicationError(c.session(), 20352,
                              "Discount tariff " + std::to_string(tariff) + " does not exist");
}

void writeTariffLinks(db::Session& s, std::int64_t tariff, const core::Variant& description,
                      const core::Variant& param) {
    db::Binds b{{"T", tariff}, {"D", description}, {"P", param}};
    if (s.execute(
            "UPDATE RP_TARIFF SET DESCRIPTION = :D, ID_DTARIF_PARAM = :P WHERE ID_DTARIF = :T",
            b) == 0)
        s.execute(
            "INSERT INTO RP_TARIFF (ID_DTARIF, DESCRIPTION, ID_DTARIF_PARAM) VALUES (:T, :D, :P)",
            b);
}

// Deletes a scale with its intervals and services; tariffs and sections naming it lose it.
void deleteParam(db::Session& s, std::int64_t param) {
    db::Binds b{{"P", param}};
    deleteRows(s, "RP_PARAM_VAL", "ID_PARAM = :P", b);
    deleteRows(s, "RP_PARAM_SERVICE", "ID_PARAM = :P", b);
    s.execute("UPDATE RP_TARIFF SET ID_DTARIF_PARAM = NULL WHERE ID_DTARIF_PARAM = :P", b);
    s.execute("UPDATE RP_SECTION SET ID_DTARIF_PARAM = NULL WHERE ID_DTARIF_PARAM = :P", b);
    deleteRows(s, "RP_PARAM", "ID = :P", b);
}

// A copy of a scale with its intervals and services; the copy's id.
std::int64_t copyParam(db::Session& s, std::int64_t param) {
    const std::int64_t copy = insertWithNextId(
        s, "RP_PARAM", "ID",
        "NAME, DESCRIPTION, PERIOD_FINISH, PERIOD_LENGTH, PERIOD_MEASUREMENT, ESTIMATE_SUMPRICE, "
        "WITH_DPOS, WITH_DBASE, SUM_CLIENT, DIVIDE_BY_SERVICE",
        "(SELECT NAME FROM RP_PARAM WHERE ID = :P), (SELECT DESCRIPTION FROM RP_PARAM WHERE ID = "
        ":P), "
        "(SELECT PERIOD_FINISH FROM RP_PARAM WHERE ID = :P), "
        "(SELECT PERIOD_LENGTH FROM RP_PARAM WHERE ID = :P), "
        "(SELECT PERIOD_MEASUREMENT FROM RP_PARAM WHERE ID = :P), "
        "(SELECT ESTIMATE_SUMPRICE FROM RP_PARAM WHERE ID = :P), "
        "(SELECT WITH_DPOS FROM RP_PARAM WHERE ID = :P), (SELECT WITH_DBASE FROM RP_PARAM WHERE ID "
        "= :P), "
        "(SELECT SUM_CLIENT FROM RP_PARAM WHERE ID = :P), "
        "(SELECT DIVIDE_BY_SERVICE FROM RP_PARAM WHERE ID = :P)",
        {{"P", param}});
    const db::RowSet values = s.fetch(
        "SELECT MIN_VAL, MAX_VAL, CLIENT_VAL, SERVICE_ID FROM RP_PARAM_VAL WHERE ID_PARAM = :P "
        "ORDER BY ID",
        {{"P", param}});
    for (std::size_t i = 0; i < values.size(); ++i)
        insertWithNextId(s, "RP_PARAM_VAL", "ID",
                         "ID_PARAM, MIN_VAL, MAX_VAL, CLIENT_VAL, SERVICE_ID",
                         ":P, :MI, :MA, :V, :S",
                         {{"P", copy},
                          {"MI", values.value(i, "MIN_VAL")},
                          {"MA", values.value(i, "MAX_VAL")},
                          {"V", values.value(i, "CLIENT_VAL")},
                          {"S", values.value(i, "SERVICE_ID")}});
    const db::RowSet services = s.fetch(
        "SELECT ID_SERVICE FROM RP_PARAM_SERVICE WHERE ID_PARAM = :P ORDER BY ID", {{"P", param}});
    for (std::size_t i = 0; i < services.size(); ++i)
        insertWithNextId(s, "RP_PARAM_SERVICE", "ID", "ID_PARAM, ID_SERVICE", ":P, :S",
                         {{"P", copy}, {"S", services.value(i, "ID_SERVICE")}});
    return copy;
}

// A point of sale added to a section with its key; the key.
std::int64_t addSectionPos(db::Session& s, std::int64_t section, std::int64_t tariff,
                           std::int64_t issuer, std::int64_t branch, std::int64_t pos) {
    db::Binds b{{"S", section}, {"T", tariff}, {"E", issuer}, {"F", branch}, {"P", pos}};
    s.execute(
        "INSERT INTO DT_SECTION_POS (ID_SECTION, ID_DTARIF, ID_POS_EMITENT, ID_POS_FILIAL, ID_POS) "
        "VALUES (:S, :T, :E, :F, :P)",
        b);
    return insertWithNextId(s, "RP_SECTION_POS_KEY", "ID",
                            "ID_SECTION, ID_POS_EMITENT, ID_POS_FILIAL, ID_POS", ":S, :E, :F, :P",
                            b);
}

// A section's points of sale (with their keys), groups, issuers and items (with their places)
// copied into section `to` of tariff `tariff`; a cancellation kind turns every item into it
// with the value 0.
void copySectionContent(db::Session& s, std::int64_t from, std::int64_t to, std::int64_t tariff,
                        const std::string& cancel) {
    const db::RowSet points = s.fetch(
        "SELECT K.ID, SP.ID_POS_EMITENT, SP.ID_POS_FILIAL, SP.ID_POS FROM DT_SECTION_POS SP "
        "LEFT JOIN RP_SECTION_POS_KEY K ON K.ID_SECTION = SP.ID_SECTION AND K.ID_POS_EMITENT = "
        "SP.ID_POS_EMITENT AND K.ID_POS_FILIAL = SP.ID_POS_FILIAL AND K.ID_POS = SP.ID_POS "
        "WHERE SP.ID_SECTION = :F ORDER BY 2, 3, 4",
        {{"F", from}});
    std::map<std::int64_t, std::int64_t> pointKeys;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::int64_t key = addSectionPos(
            s, to, tariff, points.value(i, "ID_POS_EMITENT").toInt64(),
            points.value(i, "ID_POS_FILIAL").toInt64(), points.value(i, "ID_POS").toInt64());
        if (!points.value(i, "ID").isNull()) pointKeys[points.value(i, "ID").toInt64()] = key;
    }
    s.execute(
        "INSERT INTO DT_SECTION_POS_GROUP (ID_SECTION, ID_POS_GROUP) SELECT :S, ID_POS_GROUP FROM "
        "DT_SECTION_POS_GROUP WHERE ID_SECTION = :F",
        {{"S", to}, {"F", from}});
    s.execute(
        "INSERT INTO DT_SECTION_ISSUER (ID_SECTION, ID_EMITENT, IS_DEFAULT) SELECT :S, ID_EMITENT, "
        "IS_DEFAULT FROM DT_SECTION_ISSUER WHERE ID_SECTION = :F",
        {{"S", to}, {"F", from}});
    const db::RowSet items = s.fetch(
        "SELECT I.ID_SERVICE, I.CLIENT_TYPE_VAL, I.VALUE, P.ID_DTARIF_SECTION_POS, "
        "P.ID_DTARIF_SECTION_GRPOS FROM DT_ITEM I LEFT JOIN RP_ITEM_PLACE P ON P.ID_DTARIF_ITEMS = "
        "I.ID WHERE I.ID_SECTION = :F ORDER BY I.ID",
        {{"F", from}});
    for (std::size_t k = 0; k < items.size(); ++k) {
        const std::int64_t item = insertWithNextId(
            s, "DT_ITEM", "ID", "ID_SECTION, ID_SERVICE, CLIENT_TYPE_VAL, VALUE", ":S, :V, :K, :X",
            {{"S", to},
             {"V", items.value(k, "ID_SERVICE")},
             {"K", cancel.empty() ? items.value(k, "CLIENT_TYPE_VAL") : core::Variant(cancel)},
             {"X", cancel.empty() ? items.value(k, "VALUE") : core::Variant(0)}});
        core::Variant point, group;
        if (!items.value(k, "ID_DTARIF_SECTION_POS").isNull()) {
            auto found = pointKeys.find(items.value(k, "ID_DTARIF_SECTION_POS").toInt64());
            if (found != pointKeys.end()) point = found->second;
        }
        if (!items.value(k, "ID_DTARIF_SECTION_GRPOS").isNull())
            group = to * kKeySpan + items.value(k, "ID_DTARIF_SECTION_GRPOS").toInt64() % kKeySpan;
        if (!point.isNull() || !group.isNull())
            s.execute(
                "INSERT INTO RP_ITEM_PLACE (ID_DTARIF_ITEMS, ID_DTARIF_SECTION_POS, "
                "ID_DTARIF_SECTION_GRPOS) VALUES (:I, :P, :G)",
                {{"I", item}, {"P", point}, {"G", group}});
    }
}

void deleteSection(db::Session& s, std::int64_t section) {
    db::Binds b{{"S", section}};
    const core::Variant param =
        s.scalar("SELECT ID_DTARIF_PARAM FROM RP_SECTION WHERE ID_DTARIF_SECTION = :S", b);
    deleteWhere(s, "RP_ITEM_PLACE", {"ID_DTARIF_ITEMS"},
                "ID_DTARIF_ITEMS IN (SELECT ID FROM DT_ITEM WHERE ID_SECTION = :S)", b);
    deleteRows(s, "DT_ITEM", "ID_SECTION = :S", b);
    deleteRows(s, "RP_SECTION_POS_KEY", "ID_SECTION = :S", b);
    deleteRows(s, "DT_SECTION_POS", "ID_SECTION = :S", b);
    deleteRows(s, "DT_SECTION_POS_GROUP", "ID_SECTION = :S", b);
    deleteRows(s, "DT_SECTION_ISSUER", "ID_SECTION = :S", b);
    deleteRows(s, "RP_SECTION", "ID_DTARIF_SECTION = :S", b);
    deleteRows(s, "DT_SECTION", "ID = :S", b);
    if (!param.isNull()) deleteParam(s, param.toInt64());
}

// The far end of the intervals of a parameter for one service (null and -1 alike).
constexpr const char* kSameService = "COALESCE(SERVICE_ID, -1) = COALESCE(:S, -1)";

core::Variant serviceOrNull(CallContext& c, std::string_view param) {
    const core::Variant v = c.in(param);
    return v.isNull() || v.toInt64() == -1 ? core::Variant() : core::Variant(v.toInt64());
}

void registerTariffs(db::RoutineRegistry& r) {
    // INS_REBATEPLANS(P_ID_DTARIF out, P_NAME, P_DESCRIPTION, P_COMP_ROUND, P_COMP_TYPE,
    // P_COMP_SEND_SELF, P_COMP_SEND_FORIENG, P_ID_DTARIF_PARAM): a new tariff; a blank name is
    // refused (20350). The codes are stored as given.
    const std::vector<db::ParamDef> tariffParams = {in("P_NAME"),
                                                    in("P_DESCRIPTION"),
                                                    in("P_COMP_ROUND"),
                                                    in("P_COMP_TYPE"),
                                                    in("P_COMP_SEND_SELF", kInt),
                                                    in("P_COMP_SEND_FORIENG", kInt),
                                                    in("P_ID_DTARIF_PARAM", kInt)};
    auto withId = [&](db::ParamDef id) {
        std::vector<db::ParamDef> all{std::move(id)};
        all.insert(all.end(), tariffParams.begin(), tariffParams.end());
        return all;
    };
    auto sendFlags = [](CallContext& c) {
        return flag(c, "P_COMP_SEND_SELF") + 2 * flag(c, "P_COMP_SEND_FORIENG");
    };
    r.add({P, "INS_REBATEPLANS", withId(out("P_ID_DTARIF", kInt)), {}, [sendFlags](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id =
                   insertWithNextId(s, "DT_TARIFF", "ID", "NAME, COMP_TYPE, ROUND_TYPE, SEND_FLAGS",
                                    ":N, :CT, :CR, :F",
                                    {{"N", requiredName(c, "P_NAME", 60)},
                                     {"CT", textOf(c, "P_COMP_TYPE")},
                                     {"CR", textOf(c, "P_COMP_ROUND")},
                                     {"F", sendFlags(c)}});
               writeTariffLinks(s, id, c.in("P_DESCRIPTION"), linkOrNull(c, "P_ID_DTARIF_PARAM"));
               c.out("P_ID_DTARIF", id);
           }});
    // UPD_REBATEPLANS(P_ID_DTARIF, ...): the same fields of an existing tariff.
    r.add({P, "UPD_REBATEPLANS", withId(in("P_ID_DTARIF", kInt)), {}, [sendFlags](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "P_ID_DTARIF");
               requireTariff(c, id);
               s.execute(
                   "UPDATE DT_TARIFF SET NAME = :N, COMP_TYPE = :CT, ROUND_TYPE = :CR, "
                   "SEND_FLAGS = :F WHERE ID = :T",
                   {{"N", requiredName(c, "P_NAME", 60)},
                    {"CT", textOf(c, "P_COMP_TYPE")},
                    {"CR", textOf(c, "P_COMP_ROUND")},
                    {"F", sendFlags(c)},
                    {"T", id}});
               writeTariffLinks(s, id, c.in("P_DESCRIPTION"), linkOrNull(c, "P_ID_DTARIF_PARAM"));
           }});
    // EXIST_REBATEPLANSNAME(P_NAME) -> 1 when a tariff has that name (trimmed, exact), else 0.
    r.add({P, "EXIST_REBATEPLANSNAME", {in("P_NAME")}, kInt, [](CallContext& c) {
               c.result(std::int64_t(c.session()
                                         .scalar("SELECT COUNT(*) FROM DT_TARIFF WHERE NAME = :N",
                                                 {{"N", core::trim(textOf(c, "P_NAME"))}})
                                         .toInt64() > 0));
           }});
    // INS_LIKE_REBATEPLANS(P_ID_DTARIF out, P_ID_DTARIF_LIKE, P_NAME, P_DESCRIPTION,
    // P_CLIENT_TYPE_VAL): a copy of the tariff under the new name and description: its codes,
    // flags, time correction, minimum prices, a copy of its scale and of every section (the
    // section's own scale copied too, its time correction, points of sale, groups, issuers and
    // items). Clients and groups of clients are not copied. A cancellation code (UNDA, UNDS,
    // UNDF) turns every copied item into that kind with the value 0; empty keeps the items.
    r.add({P,
           "INS_LIKE_REBATEPLANS",
           {out("P_ID_DTARIF", kInt), in("P_ID_DTARIF_LIKE", kInt), in("P_NAME"),
            in("P_DESCRIPTION"), in("P_CLIENT_TYPE_VAL")},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t like = requireInt(c, "P_ID_DTARIF_LIKE");
               requireTariff(c, like);
               const std::string cancel = core::trim(textOf(c, "P_CLIENT_TYPE_VAL"));
               if (!cancel.empty() && cancel != "UNDA" && cancel != "UNDS" && cancel != "UNDF")
                   raiseApplicationError(s, 20353, "Not a cancellation kind: " + cancel);
               const std::int64_t id = insertWithNextId(
                   s, "DT_TARIFF", "ID", "NAME, IS_INTERNAL, COMP_TYPE, ROUND_TYPE, SEND_FLAGS",
                   ":N, (SELECT IS_INTERNAL FROM DT_TARIFF WHERE ID = :L), "
                   "(SELECT COMP_TYPE FROM DT_TARIFF WHERE ID = :L), "
                   "(SELECT ROUND_TYPE FROM DT_TARIFF WHERE ID = :L), "
                   "(SELECT SEND_FLAGS FROM DT_TARIFF WHERE ID = :L)",
                   {{"N", requiredName(c, "P_NAME", 60)}, {"L", like}});
               const db::RowSet links = s.fetch(
                   "SELECT ID_DTARIF_PARAM, ID_DTARIF_PERIOD_PARAM FROM RP_TARIFF WHERE ID_DTARIF "
                   "= :L",
                   {{"L", like}});
               core::Variant param, period;
               if (links.size() > 0) {
                   if (!links.value(0, "ID_DTARIF_PARAM").isNull())
                       param = copyParam(s, links.value(0, "ID_DTARIF_PARAM").toInt64());
                   period = links.value(0, "ID_DTARIF_PERIOD_PARAM");
               }
               s.execute(
                   "INSERT INTO RP_TARIFF (ID_DTARIF, DESCRIPTION, ID_DTARIF_PARAM, "
                   "ID_DTARIF_PERIOD_PARAM) VALUES (:T, :D, :P, :C)",
                   {{"T", id}, {"D", c.in("P_DESCRIPTION")}, {"P", param}, {"C", period}});
               s.execute(
                   "INSERT INTO DT_SERVICE_LIMIT (ID_DTARIF, ID_SERVICE, MIN_PRICE) SELECT :T, "
                   "ID_SERVICE, MIN_PRICE FROM DT_SERVICE_LIMIT WHERE ID_DTARIF = :L",
                   {{"T", id}, {"L", like}});
               const db::RowSet sections = s.fetch(
                   "SELECT S.ID, S.NAME, S.SORT_ORDER, R.ID_DTARIF_PARAM, R.ID_DTARIF_PERIOD_PARAM "
                   "FROM DT_SECTION S LEFT JOIN RP_SECTION R ON R.ID_DTARIF_SECTION = S.ID "
                   "WHERE S.ID_DTARIF = :L ORDER BY S.ID",
                   {{"L", like}});
               for (std::size_t i = 0; i < sections.size(); ++i) {
                   const std::int64_t from = sections.value(i, "ID").toInt64();
                   const std::int64_t section = insertWithNextId(
                       s, "DT_SECTION", "ID", "ID_DTARIF, NAME, SORT_ORDER", ":T, :N, :O",
                       {{"T", id},
                        {"N", sections.value(i, "NAME")},
                        {"O", sections.value(i, "SORT_ORDER")}});
                   core::Variant sectionParam;
                   if (!sections.value(i, "ID_DTARIF_PARAM").isNull())
                       sectionParam = copyParam(s, sections.value(i, "ID_DTARIF_PARAM").toInt64());
                   s.execute(
                       "INSERT INTO RP_SECTION (ID_DTARIF_SECTION, ID_DTARIF_PARAM, "
                       "ID_DTARIF_PERIOD_PARAM) VALUES (:S, :P, :C)",
                       {{"S", section},
                        {"P", sectionParam},
                        {"C", sections.value(i, "ID_DTARIF_PERIOD_PARAM")}});
                   copySectionContent(s, from, section, id, cancel);
               }
               c.out("P_ID_DTARIF", id);
           }});
    // DEL_REBATEPLANS(P_ID_DTARIF): the tariff with everything it holds: sections (their
    // places, items and scales), clients, groups, minimum prices and its scale. The time
    // correction it names stays.
    r.add({P, "DEL_REBATEPLANS", {in("P_ID_DTARIF", kInt)}, {}, [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "P_ID_DTARIF");
               db::Binds b{{"T", id}};
               const db::RowSet sections =
                   s.fetch("SELECT ID FROM DT_SECTION WHERE ID_DTARIF = :T", b);
               for (std::size_t i = 0; i < sections.size(); ++i)
                   deleteSection(s, sections.value(i, "ID").toInt64());
               const core::Variant param =
                   s.scalar("SELECT ID_DTARIF_PARAM FROM RP_TARIFF WHERE ID_DTARIF = :T", b);
               if (!param.isNull()) deleteParam(s, param.toInt64());
               deleteRows(s, "DT_CLIENT", "ID_DTARIF = :T", b);
               deleteRows(s, "DT_GROUP", "ID_DTARIF = :T", b);
               deleteRows(s, "DT_SERVICE_LIMIT", "ID_DTARIF = :T", b);
               deleteRows(s, "RP_TARIFF", "ID_DTARIF = :T", b);
               deleteRows(s, "DT_TARIFF", "ID = :T", b);
           }});
    // SET_REBATEPLANS_PER_PAR(P_ID_DTARIF, P_ID_REBATEPLANS_PER_PAR): the tariff's time
    // correction; UNSET_REBATEPLANS_PER_PAR(P_ID_DTARIF) takes it away.
    r.add(
        {P,
         "SET_REBATEPLANS_PER_PAR",
         {in("P_ID_DTARIF", kInt), in("P_ID_REBATEPLANS_PER_PAR", kInt)},
         {},
         [](CallContext& c) {
             db::Session& s = c.session();
             const std::int64_t id = requireInt(c, "P_ID_DTARIF");
             const std::int64_t period = requireInt(c, "P_ID_REBATEPLANS_PER_PAR");
             requireTariff(c, id);
             if (s.scalar("SELECT COUNT(*) FROM DT_TIME_CORRECTION WHERE ID = :C", {{"C", period}})
                     .toInt64() == 0)
                 raiseApplicationError(
                     s, 20354, "Time correction " + std::to_string(period) + " does not exist");
             db::Binds b{{"T", id}, {"C", period}};
             if (s.execute("UPDATE RP_TARIFF SET ID_DTARIF_PERIOD_PARAM = :C WHERE ID_DTARIF = :T",
                           b) == 0)
                 s.execute(
                     "INSERT INTO RP_TARIFF (ID_DTARIF, ID_DTARIF_PERIOD_PARAM) VALUES (:T, :C)",
                     b);
         }});
    r.add({P, "UNSET_REBATEPLANS_PER_PAR", {in("P_ID_DTARIF", kInt)}, {}, [](CallContext& c) {
               c.session().execute(
                   "UPDATE RP_TARIFF SET ID_DTARIF_PERIOD_PARAM = NULL WHERE ID_DTARIF = :T",
                   {{"T", requireInt(c, "P_ID_DTARIF")}});
           }});
}

void registerClients(db::RoutineRegistry& r) {
    // INS_REBATEPLANS_CLIENT(P_ID_DTARIF_CLIENT, P_ID_CLIENT, P_WHO, P_ID_DTARIF): attaches the
    // client (WHO 1 firm, 0 private person) active, open-ended; one already attached stays as
    // it is. The first argument is not read (the callers pass 0).
    r.add(
        {P,
         "INS_REBATEPLANS_CLIENT",
         {in("P_ID_DTARIF_CLIENT", kInt), in("P_ID_CLIENT", kInt), in("P_WHO", kInt),
          in("P_ID_DTARIF", kInt)},
         {},
         [](CallContext& c) {
             db::Session& s = c.session();
             const std::int64_t tariff = requireInt(c, "P_ID_DTARIF");
             requireTariff(c, tariff);
             db::Binds b{
                 {"T", tariff}, {"C", requireInt(c, "P_ID_CLIENT")}, {"W", requireInt(c, "P_WHO")}};
             if (s.scalar("SELECT COUNT(*) FROM CLIENT WHERE ID = :C AND WHO = :W", b).toInt64() ==
                 0)
                 raiseApplicationError(s, 20355, "The client does not exist");
             if (s.scalar("SELECT COUNT(*) FROM DT_CLIENT WHERE ID_DTARIF = :T AND ID_CLIENT = :C "
                          "AND WHO = :W",
                          b)
                     .toInt64() > 0)
                 return;
             b.push_back({"F", core::DateTime::fromDateTime(2000, 1, 1, 0, 0, 0)});
             b.push_back({"E", core::DateTime::fromDateTime(9999, 12, 31, 23, 59, 59)});
             s.execute(
                 "INSERT INTO DT_CLIENT (ID_DTARIF, ID_CLIENT, WHO, DATE_FROM, DATE_TO, IS_ACTIVE) "
                 "VALUES (:T, :C, :W, :F, :E, 1)",
                 b);
         }});
    // GET_CLIENT_DTARIF(P_CLIENTID, P_WHO, P_ACTIVE) -> cursor of the tariffs the client is
    // attached to (DT_CLIENT), by id: ID_DTARIF, NAME, ACTIVE (the link's IS_ACTIVE).
    // P_ACTIVE 1 takes the active links, 0 the others, 2 both.
    r.add({P,
           "GET_CLIENT_DTARIF",
           {in("P_CLIENTID", kFloat), in("P_WHO", kFloat), in("P_ACTIVE", kFloat)},
           kCursor,
           [](CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT T.ID AS ID_DTARIF, T.NAME, L.IS_ACTIVE AS ACTIVE FROM DT_CLIENT L "
                   "JOIN DT_TARIFF T ON T.ID = L.ID_DTARIF WHERE L.ID_CLIENT = :C AND L.WHO = :W "
                   "AND (:A = 2 OR L.IS_ACTIVE = :A) ORDER BY T.ID",
                   {{"C", requireInt(c, "P_CLIENTID")},
                    {"W", requireInt(c, "P_WHO")},
                    {"A", intOr(c, "P_ACTIVE", 0) == 2   ? std::int64_t(2)
                          : intOr(c, "P_ACTIVE", 0) == 1 ? std::int64_t(1)
                                                         : std::int64_t(0)}}));
           }});
    const std::string clientKey =
        "(ID_DTARIF * " + std::to_string(kKeySpan) + " + ID_CLIENT) * 2 + WHO = :K";
    // DEL_REBATEPLANS_CLIENT(P_ID_DTARIF_CLIENT): detaches the client of that link.
    r.add({P,
           "DEL_REBATEPLANS_CLIENT",
           {in("P_ID_DTARIF_CLIENT", kInt)},
           {},
           [clientKey](CallContext& c) {
               deleteWhere(c.session(), "DT_CLIENT", {"ID_DTARIF", "ID_CLIENT", "WHO"}, clientKey,
                           {{"K", requireInt(c, "P_ID_DTARIF_CLIENT")}});
           }});
    // CLEAR_REBATEPLANS_CLIENT(P_ID_DTARIF): detaches every client of the tariff.
    r.add({P, "CLEAR_REBATEPLANS_CLIENT", {in("P_ID_DTARIF", kInt)}, {}, [](CallContext& c) {
               deleteRows(c.session(), "DT_CLIENT", "ID_DTARIF = :T",
                          {{"T", requireInt(c, "P_ID_DTARIF")}});
           }});
    // UPD_REBATEPLANS_CLIENT_ACTIVE(P_ID_DTARIF_CLIENT, P_ACTIVE): the link's active flag, 1 or
    // 0; null inverts it.
    r.add({P,
           "UPD_REBATEPLANS_CLIENT_ACTIVE",
           {in("P_ID_DTARIF_CLIENT", kInt), in("P_ACTIVE", kInt)},
           {},
           [clientKey](CallContext& c) {
               const core::Variant active = c.in("P_ACTIVE");
               c.session().execute(
                   "UPDATE DT_CLIENT SET IS_ACTIVE = " +
                       std::string(active.isNull() ? "1 - IS_ACTIVE" : ":A") + " WHERE " +
                       clientKey,
                   {{"K", requireInt(c, "P_ID_DTARIF_CLIENT")},
                    {"A", active.isNull() ? core::Variant() : core::Variant(flag(c, "P_ACTIVE"))}});
           }});
    // INS_REBATEPLANS_GROUP_CLNT(P_ID_DTARIF_GROUP_CLNT, P_ID_GROUP, P_WHO, P_ID_DTARIF): attaches
    // the client group active, open-ended; one attached stays. The first argument is not read;
    // P_WHO must be the group's own kind.
    r.add(
        {P,
         "INS_REBATEPLANS_GROUP_CLNT",
         {in("P_ID_DTARIF_GROUP_CLNT", kInt), in("P_ID_GROUP", kInt), in("P_WHO", kInt),
          in("P_ID_DTARIF", kInt)},
         {},
         [](CallContext& c) {
             db::Session& s = c.session();
             const std::int64_t tariff = requireInt(c, "P_ID_DTARIF");
             requireTariff(c, tariff);
             db::Binds b{
                 {"T", tariff}, {"G", requireInt(c, "P_ID_GROUP")}, {"W", requireInt(c, "P_WHO")}};
             if (s.scalar("SELECT COUNT(*) FROM CLIENT_GROUP WHERE ID = :G AND WHO = :W", b)
                     .toInt64() == 0)
                 raiseApplicationError(s, 20356, "The client group does not exist");
             if (s.scalar("SELECT COUNT(*) FROM DT_GROUP WHERE ID_DTARIF = :T AND ID_GROUP = :G", b)
                     .toInt64() > 0)
                 return;
             s.execute(
                 "INSERT INTO DT_GROUP (ID_DTARIF, ID_GROUP, DATE_FROM, DATE_TO, IS_ACTIVE) VALUES "
                 "(:T, :G, :F, :E, 1)",
                 {{"T", tariff},
                  {"G", requireInt(c, "P_ID_GROUP")},
                  {"F", core::DateTime::fromDateTime(2000, 1, 1, 0, 0, 0)},
                  {"E", core::DateTime::fromDateTime(9999, 12, 31, 23, 59, 59)}});
         }});
    const std::string groupKey = "ID_DTARIF * " + std::to_string(kKeySpan) + " + ID_GROUP = :K";
    r.add({P,
           "DEL_REBATEPLANS_GROUP_CLNT",
           {in("P_ID_DTARIF_GROUP_CLNT", kInt)},
           {},
           [groupKey](CallContext& c) {
               deleteWhere(c.session(), "DT_GROUP", {"ID_DTARIF", "ID_GROUP"}, groupKey,
                           {{"K", requireInt(c, "P_ID_DTARIF_GROUP_CLNT")}});
           }});
    r.add({P, "CLEAR_REBATEPLANS_GROUP_CLNT", {in("P_ID_DTARIF", kInt)}, {}, [](CallContext& c) {
               deleteRows(c.session(), "DT_GROUP", "ID_DTARIF = :T",
                          {{"T", requireInt(c, "P_ID_DTARIF")}});
           }});
    // UPD_REBATEPLANS_GROUP_CLNT_ACTIV(P_ID_DTARIF_GROUP_CLNT, P_ACTIVE): as for a client.
    r.add({P,
           "UPD_REBATEPLANS_GROUP_CLNT_ACTIV",
           {in("P_ID_DTARIF_GROUP_CLNT", kInt), in("P_ACTIVE", kInt)},
           {},
           [groupKey](CallContext& c) {
               const core::Variant active = c.in("P_ACTIVE");
               c.session().execute(
                   "UPDATE DT_GROUP SET IS_ACTIVE = " +
                       std::string(active.isNull() ? "1 - IS_ACTIVE" : ":A") + " WHERE " + groupKey,
                   {{"K", requireInt(c, "P_ID_DTARIF_GROUP_CLNT")},
                    {"A", active.isNull() ? core::Variant() : core::Variant(flag(c, "P_ACTIVE"))}});
           }});
}

void registerMinPrices(db::RoutineRegistry& r) {
    const std::vector<db::ParamDef> params = {in("P_ID_DTARIF", kInt), in("P_ID_SERVICE", kInt),
                                              in("P_PRICE_LIMIT", kFloat)};
    // INS_DTARIF_SRV_LIMIT(tariff, service, price): the service's minimum price in the tariff;
    // a service that has one already is refused (20357), as is a negative price (20358).
    r.add({P, "INS_DTARIF_SRV_LIMIT", params, {}, [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t tariff = requireInt(c, "P_ID_DTARIF");
               requireTariff(c, tariff);
               db::Binds b{{"T", tariff},
                           {"S", requireInt(c, "P_ID_SERVICE")},
                           {"P", c.in("P_PRICE_LIMIT")}};
               if (c.in("P_PRICE_LIMIT").isNull() || c.in("P_PRICE_LIMIT").toDouble() < 0)
                   raiseApplicationError(s, 20358, "A minimum price is a number not below 0");
               if (s.scalar("SELECT COUNT(*) FROM DT_SERVICE_LIMIT WHERE ID_DTARIF = :T AND "
                            "ID_SERVICE = :S",
                            b)
                       .toInt64() > 0)
                   raiseApplicationError(s, 20357, "The service has a minimum price in the tariff");
               s.execute(
                   "INSERT INTO DT_SERVICE_LIMIT (ID_DTARIF, ID_SERVICE, MIN_PRICE) VALUES (:T, "
                   ":S, :P)",
                   b);
           }});
    // UPD_DTARIF_SRV_LIMIT(tariff, service, price): the new price of that row.
    r.add({P, "UPD_DTARIF_SRV_LIMIT", params, {}, [](CallContext& c) {
               if (c.in("P_PRICE_LIMIT").isNull() || c.in("P_PRICE_LIMIT").toDouble() < 0)
                   raiseApplicationError(c.session(), 20358,
                                         "A minimum price is a number not below 0");
               c.session().execute(
                   "UPDATE DT_SERVICE_LIMIT SET MIN_PRICE = :P WHERE ID_DTARIF = :T AND ID_SERVICE "
                   "= :S",
                   {{"T", requireInt(c, "P_ID_DTARIF")},
                    {"S", requireInt(c, "P_ID_SERVICE")},
                    {"P", c.in("P_PRICE_LIMIT")}});
           }});
    // DEL_DTARIF_SRV_LIMIT(P_ID_DTARIF, P_ID_SERVICE): that row.
    r.add({P,
           "DEL_DTARIF_SRV_LIMIT",
           {in("P_ID_DTARIF", kInt), in("P_ID_SERVICE", kInt)},
           {},
           [](CallContext& c) {
               deleteRows(
                   c.session(), "DT_SERVICE_LIMIT", "ID_DTARIF = :T AND ID_SERVICE = :S",
                   {{"T", requireInt(c, "P_ID_DTARIF")}, {"S", requireInt(c, "P_ID_SERVICE")}});
           }});
}

void registerParams(db::RoutineRegistry& r) {
    const std::vector<db::ParamDef> fields = {in("P_NAME"),
                                              in("P_DESCRIPTION"),
                                              in("P_PERIOD_FINISH"),
                                              in("P_PERIOD_LENGTH", kInt),
                                              in("P_PERIOD_MEASUREMENT"),
                                              in("P_ESTIMATE_SUMPRICE", kInt),
                                              in("P_WITH_DPOS", kInt),
                                              in("P_WITH_DBASE", kInt),
                                              in("P_SUM_CLIENT", kInt),
                                              in("P_DIVIDE_BY_SERVICE", kInt)};
    auto withId = [&](db::ParamDef id) {
        std::vector<db::ParamDef> all{std::move(id)};
        all.insert(all.end(), fields.begin(), fields.end());
        return all;
    };
    // The checked fields of a scale: name required, codes of the word tables, length 1..1000.
    auto checked = [](CallContext& c) {
        db::Session& s = c.session();
        const std::string finish = textOf(c, "P_PERIOD_FINISH");
        const std::string unit = textOf(c, "P_PERIOD_MEASUREMENT");
        const std::int64_t length = intOr(c, "P_PERIOD_LENGTH", 1);
        if (finish != "SPR" && finish != "EPR" && finish != "MSPR" && finish != "MEPR")
            raiseApplicationError(s, 20359, "Not an end of period: " + finish);
        if (unit != "D" && unit != "M" && unit != "Y")
            raiseApplicationError(s, 20359, "Not a unit of period: " + unit);
        if (length < 1 || length > 1000)
            raiseApplicationError(s, 20359, "A period is 1 to 1000 units long");
        const std::int64_t bySum = flag(c, "P_ESTIMATE_SUMPRICE");
        return db::Binds{{"N", requiredName(c, "P_NAME", 60)},
                         {"D", c.in("P_DESCRIPTION")},
                         {"F", finish},
                         {"L", length},
                         {"U", unit},
                         {"E", bySum},
                         // Compensations count only in a volume of cost.
                         {"WP", bySum ? flag(c, "P_WITH_DPOS") : 0},
                         {"WB", bySum ? flag(c, "P_WITH_DBASE") : 0},
                         {"SC", flag(c, "P_SUM_CLIENT")},
                         {"DS", flag(c, "P_DIVIDE_BY_SERVICE")}};
    };
    // INS_REBATEPLANS_PARAM(P_ID_DTARIF_PARAM out, fields): a new scale, linked to nothing yet
    // (the tariff's or section's update links it).
    r.add({P,
           "INS_REBATEPLANS_PARAM",
           withId(out("P_ID_DTARIF_PARAM", kInt)),
           {},
           [checked](CallContext& c) {
               c.out("P_ID_DTARIF_PARAM",
                     insertWithNextId(c.session(), "RP_PARAM", "ID",
                                      "NAME, DESCRIPTION, PERIOD_FINISH, PERIOD_LENGTH, "
                                      "PERIOD_MEASUREMENT, ESTIMATE_SUMPRICE, WITH_DPOS, "
                                      "WITH_DBASE, SUM_CLIENT, DIVIDE_BY_SERVICE",
                                      ":N, :D, :F, :L, :U, :E, :WP, :WB, :SC, :DS", checked(c)));
           }});
    // UPD_REBATEPLANS_PARAM(P_ID_DTARIF_PARAM, fields).
    r.add({P,
           "UPD_REBATEPLANS_PARAM",
           withId(in("P_ID_DTARIF_PARAM", kInt)),
           {},
           [checked](CallContext& c) {
               db::Binds b = checked(c);
               b.push_back({"ID", requireInt(c, "P_ID_DTARIF_PARAM")});
               c.session().execute(
                   "UPDATE RP_PARAM SET NAME = :N, DESCRIPTION = :D, PERIOD_FINISH = :F, "
                   "PERIOD_LENGTH = :L, PERIOD_MEASUREMENT = :U, ESTIMATE_SUMPRICE = :E, "
                   "WITH_DPOS = :WP, WITH_DBASE = :WB, SUM_CLIENT = :SC, DIVIDE_BY_SERVICE = :DS "
                   "WHERE ID = :ID",
                   b);
           }});
    // DEL_REBATEPLANS_PARAM(id): the scale with its intervals and services; the tariff or
    // section naming it is left without one.
    r.add({P, "DEL_REBATEPLANS_PARAM", {in("P_ID_DTARIF_PARAM", kInt)}, {}, [](CallContext& c) {
               deleteParam(c.session(), requireInt(c, "P_ID_DTARIF_PARAM"));
           }});
    const std::vector<db::ParamDef> valueFields = {
        in("P_ID_DTARIF_PARAM", kInt), in("P_MIN_VAL", kFloat), in("P_MAX_VAL", kFloat),
        in("P_CLIENT_VAL", kFloat), in("P_SERVICE_ID", kInt)};
    auto valueBinds = [](CallContext& c) {
        db::Session& s = c.session();
        const core::Variant lo = c.in("P_MIN_VAL"), hi = c.in("P_MAX_VAL"),
                            v = c.in("P_CLIENT_VAL");
        if (lo.isNull() || v.isNull())
            raiseApplicationError(s, 20360, "From and the correction are required");
        if (!hi.isNull() && (hi.toDouble() == 0 || hi.toDouble() < lo.toDouble()))
            raiseApplicationError(s, 20361, "An interval ends above 0 and not below its start");
        return db::Binds{{"P", requireInt(c, "P_ID_DTARIF_PARAM")},
                         {"MI", lo},
                         {"MA", hi},
                         {"V", v},
                         {"S", serviceOrNull(c, "P_SERVICE_ID")}};
    };
    auto valueParams = [&](db::ParamDef id) {
        std::vector<db::ParamDef> all{std::move(id)};
        all.insert(all.end(), valueFields.begin(), valueFields.end());
        return all;
    };
    // INS_REBATEPLANS_PARAM_VAL(P_ID_DTARIF_PARAM_VAL out, P_ID_DTARIF_PARAM, P_MIN_VAL,
    // P_MAX_VAL, P_CLIENT_VAL, P_SERVICE_ID): an interval; MAX_VAL null is unlimited, 0 or below
    // MIN_VAL is refused (20361); a service id -1 is stored as null.
    r.add({P,
           "INS_REBATEPLANS_PARAM_VAL",
           valueParams(out("P_ID_DTARIF_PARAM_VAL", kInt)),
           {},
           [valueBinds](CallContext& c) {
               c.out("P_ID_DTARIF_PARAM_VAL",
                     insertWithNextId(c.session(), "RP_PARAM_VAL", "ID",
                                      "ID_PARAM, MIN_VAL, MAX_VAL, CLIENT_VAL, SERVICE_ID",
                                      ":P, :MI, :MA, :V, :S", valueBinds(c)));
           }});
    // UPD_REBATEPLANS_PARAM_VAL(P_ID_DTARIF_PARAM_VAL in out, ...): the same checks; the id
    // comes back as it went.
    r.add({P,
           "UPD_REBATEPLANS_PARAM_VAL",
           valueParams(inout("P_ID_DTARIF_PARAM_VAL", kInt)),
           {},
           [valueBinds](CallContext& c) {
               db::Binds b = valueBinds(c);
               const std::int64_t id = requireInt(c, "P_ID_DTARIF_PARAM_VAL");
               b.push_back({"ID", id});
               c.session().execute(
                   "UPDATE RP_PARAM_VAL SET ID_PARAM = :P, MIN_VAL = :MI, MAX_VAL = :MA, "
                   "CLIENT_VAL = :V, SERVICE_ID = :S WHERE ID = :ID",
                   b);
               c.out("P_ID_DTARIF_PARAM_VAL", id);
           }});
    r.add({P,
           "DEL_REBATEPLANS_PARAM_VAL",
           {in("P_ID_DTARIF_PARAM_VAL", kInt)},
           {},
           [](CallContext& c) {
               deleteRows(c.session(), "RP_PARAM_VAL", "ID = :ID",
                          {{"ID", requireInt(c, "P_ID_DTARIF_PARAM_VAL")}});
           }});
    // CLEAR_REBATEPLANS_PARAM_VAL(P_ID_DTARIF_PARAM, P_SERVICE_ID): the intervals of the scale
    // for that service (-1: those of no service); null: every interval of the scale, of any
    // service (what a change of the division by services clears).
    r.add({P,
           "CLEAR_REBATEPLANS_PARAM_VAL",
           {in("P_ID_DTARIF_PARAM", kInt), in("P_SERVICE_ID", kInt)},
           {},
           [](CallContext& c) {
               const bool every = c.in("P_SERVICE_ID").isNull();
               deleteWhere(c.session(), "RP_PARAM_VAL", {"ID"},
                           std::string("ID_PARAM = :P") +
                               (every ? "" : std::string(" AND ") + kSameService),
                           {{"P", requireInt(c, "P_ID_DTARIF_PARAM")},
                            {"S", serviceOrNull(c, "P_SERVICE_ID")}});
           }});
    // GET_LAST_REBATEPLANS_PARAM_VAL(param, P_Min_Val out, P_Max_Val out, service): the proposal
    // for the next interval of the scale for that service: it starts where the highest-reaching
    // interval ends (0 when there is none) and is unlimited (P_Max_Val null). When an interval
    // is unlimited already, both are null: nothing is left to cover.
    r.add({P,
           "GET_LAST_REBATEPLANS_PARAM_VAL",
           {in("P_ID_DTARIF_PARAM", kInt), out("P_MIN_VAL", kFloat), out("P_MAX_VAL", kFloat),
            in("P_SERVICE_ID", kInt)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               db::Binds b{{"P", requireInt(c, "P_ID_DTARIF_PARAM")},
                           {"S", serviceOrNull(c, "P_SERVICE_ID")}};
               const std::string where =
                   std::string(" FROM RP_PARAM_VAL WHERE ID_PARAM = :P AND ") + kSameService;
               c.out("P_MAX_VAL", core::Variant());
               if (s.scalar("SELECT COUNT(*)" + where + " AND MAX_VAL IS NULL", b).toInt64() > 0) {
                   c.out("P_MIN_VAL", core::Variant());
                   return;
               }
               const core::Variant top = s.scalar("SELECT MAX(MAX_VAL)" + where, b);
               c.out("P_MIN_VAL",
                     top.isNull() ? core::Variant(0.0) : core::Variant(top.toDouble()));
           }});
    // VALIDATE_REBATEPLANS_PARAM_VAL(P_ID_DTARIF_PARAM, P_SERVICE_ID, DATASET out): the gaps of
    // the scale for that service (-1: of no service), as MIN_VAL..MAX_VAL rows by MIN_VAL: below
    // the lowest start when it is above 0 (0..start), between an end and the next start above it
    // (end..start; an interval ending at 5 and one starting at 5 leave none), and above the
    // highest end when no interval is unlimited (end..null). A scale without intervals has the
    // gap 0..null.
    r.add(
        {P,
         "VALIDATE_REBATEPLANS_PARAM_VAL",
         {in("P_ID_DTARIF_PARAM", kInt), in("P_SERVICE_ID", kInt), out("DATASET", kCursor)},
         {},
         [](CallContext& c) {
             db::Session& s = c.session();
             const db::RowSet rows = s.fetch(
                 std::string("SELECT MIN_VAL, MAX_VAL FROM RP_PARAM_VAL WHERE ID_PARAM = :P AND ") +
                     kSameService + " ORDER BY MIN_VAL",
                 {{"P", requireInt(c, "P_ID_DTARIF_PARAM")},
                  {"S", serviceOrNull(c, "P_SERVICE_ID")}});
             std::string sql;
             db::Binds gaps;
             auto gap = [&](double from, const core::Variant& to) {
                 const std::string n = std::to_string(gaps.size() / 2);
                 sql += std::string(sql.empty() ? "" : " UNION ALL ") + "SELECT CAST(:A" + n +
                        " AS NUMERIC(18,3)) AS MIN_VAL, CAST(:B" + n +
                        " AS NUMERIC(18,3)) AS MAX_VAL";
                 gaps.push_back({"A" + n, from});
                 gaps.push_back({"B" + n, to});
             };
             double reach = 0;
             bool unlimited = false;
             for (std::size_t i = 0; i < rows.size() && !unlimited; ++i) {
                 const double from = rows.value(i, "MIN_VAL").toDouble();
                 if (from > reach) gap(reach, from);
                 const core::Variant to = rows.value(i, "MAX_VAL");
                 if (to.isNull())
                     unlimited = true;
                 else if (to.toDouble() > reach)
                     reach = to.toDouble();
             }
             if (!unlimited) gap(reach, core::Variant());
             if (sql.empty())
                 sql =
                     "SELECT CAST(NULL AS NUMERIC(18,3)) AS MIN_VAL, CAST(NULL AS "
                     "NUMERIC(18,3)) AS MAX_VAL FROM SCHEMA_INFO WHERE 1 = 0";
             c.outCursor("DATASET", s.fetch(sql, gaps));
         }});
    // INS_REBATEPLANS_SERVICE(param, service): links the service to the scale; a service linked
    // already is refused (20362).
    r.add({P,
           "INS_REBATEPLANS_SERVICE",
           {in("P_ID_DTARIF_PARAM", kInt), in("P_ID_SERVICE", kInt)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               db::Binds b{{"P", requireInt(c, "P_ID_DTARIF_PARAM")},
                           {"S", requireInt(c, "P_ID_SERVICE")}};
               if (s.scalar("SELECT COUNT(*) FROM RP_PARAM_SERVICE WHERE ID_PARAM = :P AND "
                            "ID_SERVICE = :S",
                            b)
                       .toInt64() > 0)
                   raiseApplicationError(s, 20362,
                                         "The service is linked to the parameter already");
               insertWithNextId(s, "RP_PARAM_SERVICE", "ID", "ID_PARAM, ID_SERVICE", ":P, :S", b);
           }});
    // DEL_REBATEPLANS_SERVICE(link): the link and the scale's intervals of that service.
    r.add({P, "DEL_REBATEPLANS_SERVICE", {in("P_ID_PARAM_LINK", kInt)}, {}, [](CallContext& c) {
               db::Session& s = c.session();
               db::Binds b{{"L", requireInt(c, "P_ID_PARAM_LINK")}};
               deleteWhere(s, "RP_PARAM_VAL", {"ID"},
                           "EXISTS (SELECT 1 FROM RP_PARAM_SERVICE L WHERE L.ID = :L AND "
                           "L.ID_PARAM = RP_PARAM_VAL.ID_PARAM AND L.ID_SERVICE = "
                           "RP_PARAM_VAL.SERVICE_ID)",
                           b);
               deleteRows(s, "RP_PARAM_SERVICE", "ID = :L", b);
           }});
    // CLEAR_REBATEPLANS_SERVICES(param): every link of the scale with the intervals of those
    // services; the intervals of no service stay.
    r.add(
        {P, "CLEAR_REBATEPLANS_SERVICES", {in("P_ID_DTARIF_PARAM", kInt)}, {}, [](CallContext& c) {
             db::Session& s = c.session();
             db::Binds b{{"P", requireInt(c, "P_ID_DTARIF_PARAM")}};
             deleteWhere(s, "RP_PARAM_VAL", {"ID"},
                         "ID_PARAM = :P AND SERVICE_ID IS NOT NULL AND SERVICE_ID <> -1", b);
             deleteRows(s, "RP_PARAM_SERVICE", "ID_PARAM = :P", b);
         }});
}

void registerSections(db::RoutineRegistry& r) {
    // INS_REBATEPLANS_SECTION(P_ID_DTARIF_SECTION out, P_NAME, P_ID_DTARIF, P_ID_DTARIF_PARAM):
    // a new section of the tariff, last in its order; a blank name is refused (20350).
    r.add({P,
           "INS_REBATEPLANS_SECTION",
           {out("P_ID_DTARIF_SECTION", kInt), in("P_NAME"), in("P_ID_DTARIF", kInt),
            in("P_ID_DTARIF_PARAM", kInt)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t tariff = requireInt(c, "P_ID_DTARIF");
               requireTariff(c, tariff);
               const std::int64_t id = insertWithNextId(
                   s, "DT_SECTION", "ID", "ID_DTARIF, NAME, SORT_ORDER",
                   ":T, :N, (SELECT COALESCE(MAX(SORT_ORDER), 0) + 1 FROM DT_SECTION WHERE "
                   "ID_DTARIF = :T)",
                   {{"T", tariff}, {"N", requiredName(c, "P_NAME", 60)}});
               s.execute(
                   "INSERT INTO RP_SECTION (ID_DTARIF_SECTION, ID_DTARIF_PARAM) VALUES (:S, :P)",
                   {{"S", id}, {"P", linkOrNull(c, "P_ID_DTARIF_PARAM")}});
               c.out("P_ID_DTARIF_SECTION", id);
           }});
    // UPD_REBATEPLANS_SECTION(P_ID_DTARIF_SECTION, P_ID_DTARIF, P_NAME, P_ID_DTARIF_PARAM): the
    // section's name and scale (null or 0: none); its tariff is not changed by it.
    r.add(
        {P,
         "UPD_REBATEPLANS_SECTION",
         {in("P_ID_DTARIF_SECTION", kInt), in("P_ID_DTARIF", kInt), in("P_NAME"),
          in("P_ID_DTARIF_PARAM", kInt)},
         {},
         [](CallContext& c) {
             db::Session& s = c.session();
             const std::int64_t id = requireInt(c, "P_ID_DTARIF_SECTION");
             if (s.execute("UPDATE DT_SECTION SET NAME = :N WHERE ID = :S",
                           {{"N", requiredName(c, "P_NAME", 60)}, {"S", id}}) == 0)
                 raiseApplicationError(s, 20363,
                                       "Section " + std::to_string(id) + " does not exist");
             db::Binds b{{"S", id}, {"P", linkOrNull(c, "P_ID_DTARIF_PARAM")}};
             if (s.execute(
                     "UPDATE RP_SECTION SET ID_DTARIF_PARAM = :P WHERE ID_DTARIF_SECTION = :S",
                     b) == 0)
                 s.execute(
                     "INSERT INTO RP_SECTION (ID_DTARIF_SECTION, ID_DTARIF_PARAM) VALUES (:S, :P)",
                     b);
         }});
    // EXIST_REBATEPLANS_SECTION_NAME(P_NAME, P_ID_DTARIF) -> 1 when a section of that tariff has
    // that name (trimmed, exact), else 0.
    r.add({P,
           "EXIST_REBATEPLANS_SECTION_NAME",
           {in("P_NAME"), in("P_ID_DTARIF", kInt)},
           kInt,
           [](CallContext& c) {
               c.result(std::int64_t(
                   c.session()
                       .scalar("SELECT COUNT(*) FROM DT_SECTION WHERE ID_DTARIF = :T AND NAME = :N",
                               {{"T", requireInt(c, "P_ID_DTARIF")},
                                {"N", core::trim(textOf(c, "P_NAME"))}})
                       .toInt64() > 0));
           }});
}

// A time correction's description, kept beside the first migration's row.
void writePeriodNote(db::Session& s, std::int64_t id, const core::Variant& description) {
    db::Binds b{{"I", id}, {"D", description}};
    if (s.execute("UPDATE RP_PERIOD_PARAM_NOTE SET DESCRIPTION = :D WHERE ID = :I", b) == 0)
        s.execute("INSERT INTO RP_PERIOD_PARAM_NOTE (ID, DESCRIPTION) VALUES (:I, :D)", b);
}

void requirePeriodParam(CallContext& c, std::int64_t id) {
    if (c.session()
            .scalar("SELECT COUNT(*) FROM DT_TIME_CORRECTION WHERE ID = :C", {{"C", id}})
            .toInt64() == 0)
        raiseApplicationError(c.session(), 20354,
                              "Time correction " + std::to_string(id) + " does not exist");
}

// The checked fields of a time correction's value: the kind, what the kind sets (T and P a
// begin not after the end, W a weekday 1..7, D a date) and an amount other than 0.
db::Binds periodValue(CallContext& c) {
    db::Session& s = c.session();
    const std::string kind = textOf(c, "P_PARAM_VAL_TYPE");
    const core::Variant begin = c.in("P_DATE_BEGIN"), end = c.in("P_DATE_END"),
                        day = c.in("P_DAY_OF_WEEK"), val = c.in("P_VAL");
    if (kind != "T" && kind != "P" && kind != "W" && kind != "D")
        raiseApplicationError(s, 20364, "Not a kind of time correction: " + kind);
    if ((kind == "T" || kind == "P") &&
        (begin.isNull() || end.isNull() || end.toDateTime() < begin.toDateTime()))
        raiseApplicationError(s, 20365, "A time correction's interval ends before it begins");
    if (kind == "W" && (day.isNull() || day.toInt64() < 1 || day.toInt64() > 7))
        raiseApplicationError(s, 20365, "A weekday is 1 (Monday) to 7 (Sunday)");
    if (kind == "D" && begin.isNull()) raiseApplicationError(s, 20365, "A date is required");
    if (val.isNull() || val.toDouble() == 0)
        raiseApplicationError(s, 20366, "A time correction's amount is not 0");
    const bool span = kind == "T" || kind == "P";
    return {{"K", kind},
            {"B", kind == "W" ? core::Variant() : begin},
            {"E", span ? end : core::Variant()},
            {"W", kind == "W" ? core::Variant(day.toInt64()) : core::Variant()},
            {"V", val}};
}

void registerTimeCorrections(db::RoutineRegistry& r) {
    // INS_REBATEPLANS_PER_PAR(P_ID_REBATEPLANS_PERIOD_PARAM out, P_NAME, P_DESCRIPTION): a new
    // time correction of no tariff (ID_DTARIF 0).
    r.add({P,
           "INS_REBATEPLANS_PER_PAR",
           {out("P_ID_REBATEPLANS_PERIOD_PARAM", kInt), in("P_NAME"), in("P_DESCRIPTION")},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id =
                   insertWithNextId(s, "DT_TIME_CORRECTION", "ID", "ID_DTARIF, NAME", "0, :N",
                                    {{"N", requiredName(c, "P_NAME", 60)}});
               writePeriodNote(s, id, c.in("P_DESCRIPTION"));
               c.out("P_ID_REBATEPLANS_PERIOD_PARAM", id);
           }});
    // INS_LIKE_REBATEPLANS_PER_PAR(P_ID_REBATEPLANS_PERIOD_PARAM out, P_ID_LIKE_ODPP, P_NAME,
    // P_DESCRIPTION): a new time correction under the name and description given, with a copy
    // of every value of the one copied; the tariffs and sections naming that one are not
    // changed.
    r.add({P,
           "INS_LIKE_REBATEPLANS_PER_PAR",
           {out("P_ID_REBATEPLANS_PERIOD_PARAM", kInt), in("P_ID_LIKE_ODPP", kInt), in("P_NAME"),
            in("P_DESCRIPTION")},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t like = requireInt(c, "P_ID_LIKE_ODPP");
               requirePeriodParam(c, like);
               const std::int64_t id =
                   insertWithNextId(s, "DT_TIME_CORRECTION", "ID", "ID_DTARIF, NAME", "0, :N",
                                    {{"N", requiredName(c, "P_NAME", 60)}});
               writePeriodNote(s, id, c.in("P_DESCRIPTION"));
               const db::RowSet values = s.fetch(
                   "SELECT PARAM_VAL_TYPE, DATE_BEGIN, DATE_END, DAY_OF_WEEK, VAL FROM "
                   "RP_PERIOD_PARAM_VAL WHERE ID_PERIOD_PARAM = :L ORDER BY ID",
                   {{"L", like}});
               for (std::size_t i = 0; i < values.size(); ++i)
                   insertWithNextId(s, "RP_PERIOD_PARAM_VAL", "ID",
                                    "ID_PERIOD_PARAM, PARAM_VAL_TYPE, DATE_BEGIN, DATE_END, "
                                    "DAY_OF_WEEK, VAL",
                                    ":C, :K, :B, :E, :W, :V",
                                    {{"C", id},
                                     {"K", values.value(i, "PARAM_VAL_TYPE")},
                                     {"B", values.value(i, "DATE_BEGIN")},
                                     {"E", values.value(i, "DATE_END")},
                                     {"W", values.value(i, "DAY_OF_WEEK")},
                                     {"V", values.value(i, "VAL")}});
               c.out("P_ID_REBATEPLANS_PERIOD_PARAM", id);
           }});
    // UPD_REBATEPLANS_PER_PAR(P_ID_REBATEPLANS_PERIOD_PARAM, P_NAME, P_DESCRIPTION).
    r.add({P,
           "UPD_REBATEPLANS_PER_PAR",
           {in("P_ID_REBATEPLANS_PERIOD_PARAM", kInt), in("P_NAME"), in("P_DESCRIPTION")},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "P_ID_REBATEPLANS_PERIOD_PARAM");
               requirePeriodParam(c, id);
               s.execute("UPDATE DT_TIME_CORRECTION SET NAME = :N WHERE ID = :C",
                         {{"N", requiredName(c, "P_NAME", 60)}, {"C", id}});
               writePeriodNote(s, id, c.in("P_DESCRIPTION"));
           }});
    // EXIST_REBATEPLANS_PER_PAR_NAME(P_NAME) -> 1 when a time correction has that name
    // (trimmed, exact), else 0.
    r.add({P, "EXIST_REBATEPLANS_PER_PAR_NAME", {in("P_NAME")}, kInt, [](CallContext& c) {
               c.result(std::int64_t(
                   c.session()
                       .scalar("SELECT COUNT(*) FROM DT_TIME_CORRECTION WHERE NAME = :N",
                               {{"N", core::trim(textOf(c, "P_NAME"))}})
                       .toInt64() > 0));
           }});
    // CHECK_SET_REBATEPLANS_PER_PAR(P_ID_REBATEPLANS_PERIOD_PARAM) -> how many tariffs and
    // sections name the time correction (0: none).
    r.add({P,
           "CHECK_SET_REBATEPLANS_PER_PAR",
           {in("P_ID_REBATEPLANS_PERIOD_PARAM", kInt)},
           kInt,
           [](CallContext& c) {
               db::Session& s = c.session();
               db::Binds b{{"C", requireInt(c, "P_ID_REBATEPLANS_PERIOD_PARAM")}};
               c.result(
                   s.scalar("SELECT COUNT(*) FROM RP_TARIFF WHERE ID_DTARIF_PERIOD_PARAM = :C", b)
                       .toInt64() +
                   s.scalar("SELECT COUNT(*) FROM RP_SECTION WHERE ID_DTARIF_PERIOD_PARAM = :C", b)
                       .toInt64());
           }});
    // DEL_REBATEPLANS_PER_PAR(P_ID_REBATEPLANS_PERIOD_PARAM): the time correction with its
    // values and description; the tariffs and sections naming it are left without one.
    r.add({P,
           "DEL_REBATEPLANS_PER_PAR",
           {in("P_ID_REBATEPLANS_PERIOD_PARAM", kInt)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               db::Binds b{{"C", requireInt(c, "P_ID_REBATEPLANS_PERIOD_PARAM")}};
               s.execute(
                   "UPDATE RP_TARIFF SET ID_DTARIF_PERIOD_PARAM = NULL WHERE "
                   "ID_DTARIF_PERIOD_PARAM = :C",
                   b);
               s.execute(
                   "UPDATE RP_SECTION SET ID_DTARIF_PERIOD_PARAM = NULL WHERE "
                   "ID_DTARIF_PERIOD_PARAM = :C",
                   b);
               deleteRows(s, "RP_PERIOD_PARAM_VAL", "ID_PERIOD_PARAM = :C", b);
               deleteRows(s, "RP_PERIOD_PARAM_NOTE", "ID = :C", b);
               deleteRows(s, "DT_TIME_CORRECTION", "ID = :C", b);
           }});
    const std::vector<db::ParamDef> valueFields = {
        in("P_PARAM_VAL_TYPE"), in("P_DATE_BEGIN", kDate), in("P_DATE_END", kDate),
        in("P_DAY_OF_WEEK", kInt), in("P_VAL", kFloat)};
    auto valueParams = [&](std::vector<db::ParamDef> head) {
        head.insert(head.end(), valueFields.begin(), valueFields.end());
        return head;
    };
    // INS_REBATEPLANS_PER_PAR_VAL(P_ID_REBATEPLANS_PER_PAR_VAL out, P_ID_REBATEPLANS_PER_PAR,
    // P_PARAM_VAL_TYPE, P_DATE_BEGIN, P_DATE_END, P_DAY_OF_WEEK, P_VAL): a value of the kind
    // (T time of day and P period from begin to end, W the weekday, D the date in begin); what
    // the kind does not use is stored null. Refused: another kind (20364), an interval ending
    // before it begins, a weekday outside 1..7 (20365), an amount of 0 (20366).
    r.add({P,
           "INS_REBATEPLANS_PER_PAR_VAL",
           valueParams(
               {out("P_ID_REBATEPLANS_PER_PAR_VAL", kInt), in("P_ID_REBATEPLANS_PER_PAR", kInt)}),
           {},
           [](CallContext& c) {
               const std::int64_t owner = requireInt(c, "P_ID_REBATEPLANS_PER_PAR");
               requirePeriodParam(c, owner);
               db::Binds b = periodValue(c);
               b.push_back({"C", owner});
               c.out("P_ID_REBATEPLANS_PER_PAR_VAL",
                     insertWithNextId(c.session(), "RP_PERIOD_PARAM_VAL", "ID",
                                      "ID_PERIOD_PARAM, PARAM_VAL_TYPE, DATE_BEGIN, DATE_END, "
                                      "DAY_OF_WEEK, VAL",
                                      ":C, :K, :B, :E, :W, :V", b));
           }});
    // UPD_REBATEPLANS_PER_PAR_VAL(P_ID_REBATEPLANS_PER_PAR_VAL, kind and values): the same
    // checks; a value keeps its time correction and its kind (another kind is refused, 20364).
    r.add({P,
           "UPD_REBATEPLANS_PER_PAR_VAL",
           valueParams({in("P_ID_REBATEPLANS_PER_PAR_VAL", kInt)}),
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "P_ID_REBATEPLANS_PER_PAR_VAL");
               db::Binds b = periodValue(c);
               b.push_back({"I", id});
               if (s.execute("UPDATE RP_PERIOD_PARAM_VAL SET DATE_BEGIN = :B, DATE_END = :E, "
                             "DAY_OF_WEEK = :W, VAL = :V WHERE ID = :I AND PARAM_VAL_TYPE = :K",
                             b) == 0)
                   raiseApplicationError(s, 20364,
                                         "No value " + std::to_string(id) + " of that kind");
           }});
    r.add({P,
           "DEL_REBATEPLANS_PER_PAR_VAL",
           {in("P_ID_REBATEPLANS_PER_PAR_VAL", kInt)},
           {},
           [](CallContext& c) {
               deleteRows(c.session(), "RP_PERIOD_PARAM_VAL", "ID = :I",
                          {{"I", requireInt(c, "P_ID_REBATEPLANS_PER_PAR_VAL")}});
           }});
    // EXIST_REBATEPLANS_PER_PAR_VAL(P_ID_PER_PARAM, P_ID_REBATEPLANS_PERIOD_PARAM, P_DATE_BEGIN,
    // P_DATE_END, P_DAY_OF_WEEK, P_PARAM_VAL_TYPE) -> 1 when another value of the same kind of
    // the time correction clashes with the one given (P_ID_PER_PARAM, 0 for a new one, is left
    // out), else 0. T and P clash when their intervals share more than an end (08:00-10:00 and
    // 10:00-12:00 do not), or are the same; W on the same weekday; D on the same date.
    r.add({P,
           "EXIST_REBATEPLANS_PER_PAR_VAL",
           {in("P_ID_PER_PARAM", kInt), in("P_ID_REBATEPLANS_PERIOD_PARAM", kInt),
            in("P_DATE_BEGIN", kDate), in("P_DATE_END", kDate), in("P_DAY_OF_WEEK", kInt),
            in("P_PARAM_VAL_TYPE")},
           kInt,
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::string kind = textOf(c, "P_PARAM_VAL_TYPE");
               db::Binds b{{"I", intOr(c, "P_ID_PER_PARAM", 0)},
                           {"C", requireInt(c, "P_ID_REBATEPLANS_PERIOD_PARAM")},
                           {"K", kind},
                           {"B", c.in("P_DATE_BEGIN")},
                           {"E", c.in("P_DATE_END")},
                           {"W", c.in("P_DAY_OF_WEEK")}};
               std::string clash;
               if (kind == "T" || kind == "P")
                   clash =
                       "((DATE_BEGIN < :E AND :B < DATE_END) OR (DATE_BEGIN = :B AND DATE_END = "
                       ":E))";
               else if (kind == "W")
                   clash = "DAY_OF_WEEK = :W";
               else
                   clash = "DATE_BEGIN = :B";
               c.result(std::int64_t(
                   s.scalar("SELECT COUNT(*) FROM RP_PERIOD_PARAM_VAL WHERE ID_PERIOD_PARAM = :C "
                            "AND PARAM_VAL_TYPE = :K AND ID <> :I AND " +
                                clash,
                            b)
                       .toInt64() > 0));
           }});
}

bool isCancellation(const std::string& kind) {
    return kind == "UNDA" || kind == "UNDS" || kind == "UNDF";
}

// The content rows placed at a section's point of sale (key) or group (key), with their places.
void deleteItemsAt(db::Session& s, const char* placeColumn, std::int64_t key) {
    const std::string where = std::string(placeColumn) + " = :K";
    deleteWhere(s, "DT_ITEM", {"ID"},
                "ID IN (SELECT ID_DTARIF_ITEMS FROM RP_ITEM_PLACE WHERE " + where + ")",
                {{"K", key}});
    deleteRows(s, "RP_ITEM_PLACE", where, {{"K", key}});
}

void deleteSectionPos(db::Session& s, std::int64_t key) {
    const db::RowSet pos = s.fetch(
        "SELECT ID_SECTION, ID_POS_EMITENT, ID_POS_FILIAL, ID_POS FROM RP_SECTION_POS_KEY WHERE "
        "ID = :K",
        {{"K", key}});
    if (pos.size() == 0) return;
    deleteItemsAt(s, "ID_DTARIF_SECTION_POS", key);
    deleteRows(s, "DT_SECTION_POS",
               "ID_SECTION = :S AND ID_POS_EMITENT = :E AND ID_POS_FILIAL = :F AND ID_POS = :P",
               {{"S", pos.value(0, "ID_SECTION")},
                {"E", pos.value(0, "ID_POS_EMITENT")},
                {"F", pos.value(0, "ID_POS_FILIAL")},
                {"P", pos.value(0, "ID_POS")}});
    deleteRows(s, "RP_SECTION_POS_KEY", "ID = :K", {{"K", key}});
}

void deleteSectionGroup(db::Session& s, std::int64_t key) {
    deleteItemsAt(s, "ID_DTARIF_SECTION_GRPOS", key);
    deleteRows(s, "DT_SECTION_POS_GROUP", "ID_SECTION = :S AND ID_POS_GROUP = :G",
               {{"S", key / kKeySpan}, {"G", key % kKeySpan}});
}

// A place added to a section: the section must be the tariff's (20370), and no section of the
// tariff may hold the place already (20371): a row of `table` (keyed by ID_SECTION) matching
// `match` over X, with `binds` beside :T.
void requireFreePlace(CallContext& c, std::int64_t section, std::int64_t tariff,
                      const std::string& table, const std::string& match, db::Binds binds) {
    db::Session& s = c.session();
    if (s.scalar("SELECT COUNT(*) FROM DT_SECTION WHERE ID = :S AND ID_DTARIF = :T",
                 {{"S", section}, {"T", tariff}})
            .toInt64() == 0)
        raiseApplicationError(s, 20370, "The section is not one of the tariff's");
    binds.push_back({"T", tariff});
    if (s.scalar("SELECT COUNT(*) FROM " + table +
                     " X JOIN DT_SECTION S ON S.ID = X.ID_SECTION WHERE S.ID_DTARIF = :T AND " +
                     match,
                 binds)
            .toInt64() > 0)
        raiseApplicationError(s, 20371, "The tariff holds the place already");
}

void registerSectionContent(db::RoutineRegistry& r) {
    auto bySection = [&](const char* name, std::function<void(db::Session&, std::int64_t)> body) {
        r.add({P, name, {in("P_ID_DTARIF_SECTION", kInt)}, {}, [body](CallContext& c) {
                   body(c.session(), requireInt(c, "P_ID_DTARIF_SECTION"));
               }});
    };
    // DEL_REBATEPLANS_SECTION(section): the section with its places, content rows and scale.
    bySection("DEL_REBATEPLANS_SECTION", deleteSection);
    // SET_REBATEPLANS_SECT_PER_PAR(section, time correction) and
    // UNSET_REBATEPLANS_SECT_PER_PAR(section): the section's time correction.
    r.add({P,
           "SET_REBATEPLANS_SECT_PER_PAR",
           {in("P_ID_DTARIF_SECTION", kInt), in("P_ID_REBATEPLANS_PER_PAR", kInt)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t period = requireInt(c, "P_ID_REBATEPLANS_PER_PAR");
               requirePeriodParam(c, period);
               db::Binds b{{"S", requireInt(c, "P_ID_DTARIF_SECTION")}, {"C", period}};
               if (s.execute("UPDATE RP_SECTION SET ID_DTARIF_PERIOD_PARAM = :C WHERE "
                             "ID_DTARIF_SECTION = :S",
                             b) == 0)
                   s.execute(
                       "INSERT INTO RP_SECTION (ID_DTARIF_SECTION, ID_DTARIF_PERIOD_PARAM) VALUES "
                       "(:S, :C)",
                       b);
           }});
    bySection("UNSET_REBATEPLANS_SECT_PER_PAR", [](db::Session& s, std::int64_t section) {
        s.execute(
            "UPDATE RP_SECTION SET ID_DTARIF_PERIOD_PARAM = NULL WHERE ID_DTARIF_SECTION = :S",
            {{"S", section}});
    });
    // INS_REBATEPLANS_ITEMS(P_ID_DTARIF_ITEMS out, P_ID_DTARIF_SECTION, P_ID_DTARIF_SECTION_GRPOS,
    // P_ID_DTARIF_SECTION_POS, P_ID_SERVICE, P_CLIENT_TYPE_VAL, P_CLIENT_VAL): a content row of
    // the section at that group or point of sale of the section (both null: every other place),
    // for that service (null: every other). Refused: a kind other than FP, P, C, CL and the
    // cancellations (20367), a fixed price of 0 or less (20368), a place of another section
    // (20369).
    r.add(
        {P,
         "INS_REBATEPLANS_ITEMS",
         {out("P_ID_DTARIF_ITEMS", kInt), in("P_ID_DTARIF_SECTION", kInt),
          in("P_ID_DTARIF_SECTION_GRPOS", kInt), in("P_ID_DTARIF_SECTION_POS", kInt),
          in("P_ID_SERVICE", kInt), in("P_CLIENT_TYPE_VAL"), in("P_CLIENT_VAL", kFloat)},
         {},
         [](CallContext& c) {
             db::Session& s = c.session();
             const std::int64_t section = requireInt(c, "P_ID_DTARIF_SECTION");
             const std::string kind = textOf(c, "P_CLIENT_TYPE_VAL");
             if (kind != "FP" && kind != "P" && kind != "C" && kind != "CL" &&
                 !isCancellation(kind))
                 raiseApplicationError(s, 20367, "Not a kind of content row: " + kind);
             const double value =
                 c.in("P_CLIENT_VAL").isNull() ? 0 : c.in("P_CLIENT_VAL").toDouble();
             if (kind == "FP" && value <= 0)
                 raiseApplicationError(s, 20368, "A fixed price is above 0");
             const core::Variant pos = linkOrNull(c, "P_ID_DTARIF_SECTION_POS"),
                                 group = linkOrNull(c, "P_ID_DTARIF_SECTION_GRPOS");
             if ((!pos.isNull() &&
                  s.scalar("SELECT COUNT(*) FROM RP_SECTION_POS_KEY WHERE ID = :K AND "
                           "ID_SECTION = :S",
                           {{"K", pos}, {"S", section}})
                          .toInt64() == 0) ||
                 (!group.isNull() && group.toInt64() / kKeySpan != section))
                 raiseApplicationError(s, 20369, "The place is not one of the section's");
             const std::int64_t id = insertWithNextId(
                 s, "DT_ITEM", "ID", "ID_SECTION, ID_SERVICE, CLIENT_TYPE_VAL, VALUE",
                 ":S, :V, :K, :X",
                 {{"S", section}, {"V", linkOrNull(c, "P_ID_SERVICE")}, {"K", kind}, {"X", value}});
             if (!pos.isNull() || !group.isNull())
                 s.execute(
                     "INSERT INTO RP_ITEM_PLACE (ID_DTARIF_ITEMS, ID_DTARIF_SECTION_POS, "
                     "ID_DTARIF_SECTION_GRPOS) VALUES (:I, :P, :G)",
                     {{"I", id}, {"P", pos}, {"G", group}});
             c.out("P_ID_DTARIF_ITEMS", id);
         }});
    // DEL_REBATEPLANS_ITEMS(row) and CLEAR_REBATEPLANS_ITEMS(section): content rows with their
    // places.
    r.add({P, "DEL_REBATEPLANS_ITEMS", {in("P_ID_DTARIF_ITEMS", kInt)}, {}, [](CallContext& c) {
               db::Binds b{{"I", requireInt(c, "P_ID_DTARIF_ITEMS")}};
               deleteRows(c.session(), "RP_ITEM_PLACE", "ID_DTARIF_ITEMS = :I", b);
               deleteRows(c.session(), "DT_ITEM", "ID = :I", b);
           }});
    bySection("CLEAR_REBATEPLANS_ITEMS", [](db::Session& s, std::int64_t section) {
        db::Binds b{{"S", section}};
        deleteWhere(s, "RP_ITEM_PLACE", {"ID_DTARIF_ITEMS"},
                    "ID_DTARIF_ITEMS IN (SELECT ID FROM DT_ITEM WHERE ID_SECTION = :S)", b);
        deleteRows(s, "DT_ITEM", "ID_SECTION = :S", b);
    });
    // INS_REBATEPLANS_SECTION_POS(P_ID_DTARIF_SECTION, P_ID_DTARIF, P_ID_POS_EMITENT,
    // P_ID_POS_FILIAL, P_ID_POS): a point of sale added to the section with a key of its own.
    // Refused: a section not of that tariff (20370), a point that a section of the tariff holds
    // already (20371).
    r.add({P,
           "INS_REBATEPLANS_SECTION_POS",
           {in("P_ID_DTARIF_SECTION", kInt), in("P_ID_DTARIF", kInt), in("P_ID_POS_EMITENT", kInt),
            in("P_ID_POS_FILIAL", kInt), in("P_ID_POS", kInt)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t section = requireInt(c, "P_ID_DTARIF_SECTION"),
                                  tariff = requireInt(c, "P_ID_DTARIF");
               const std::int64_t issuer = requireInt(c, "P_ID_POS_EMITENT"),
                                  branch = requireInt(c, "P_ID_POS_FILIAL"),
                                  pos = requireInt(c, "P_ID_POS");
               requireFreePlace(c, section, tariff, "DT_SECTION_POS",
                                "X.ID_POS_EMITENT = :E AND X.ID_POS_FILIAL = :F AND X.ID_POS = :P",
                                {{"E", issuer}, {"F", branch}, {"P", pos}});
               addSectionPos(s, section, tariff, issuer, branch, pos);
           }});
    // INS_REBATEPLANS_SECTION_GRPOS(P_ID_DTARIF_SECTION, P_ID_DTARIF, P_ID): a group of points of
    // sale added to the section. Refused: a section not of that tariff (20370), a group that a
    // section of the tariff holds already (20371).
    r.add({P,
           "INS_REBATEPLANS_SECTION_GRPOS",
           {in("P_ID_DTARIF_SECTION", kInt), in("P_ID_DTARIF", kInt), in("P_ID", kInt)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t section = requireInt(c, "P_ID_DTARIF_SECTION"),
                                  tariff = requireInt(c, "P_ID_DTARIF"),
                                  group = requireInt(c, "P_ID");
               requireFreePlace(c, section, tariff, "DT_SECTION_POS_GROUP", "X.ID_POS_GROUP = :G",
                                {{"G", group}});
               s.execute(
                   "INSERT INTO DT_SECTION_POS_GROUP (ID_SECTION, ID_POS_GROUP) VALUES (:S, "
                   ":G)",
                   {{"S", section}, {"G", group}});
           }});
    // INS_DTARIF_DEFAULT_POS_EMITENT(P_ID_POS_EMITENT, P_ID_DTARIF_SECTION, P_ID_DTARIF): an
    // issuer of points of sale added to the section, not as the default one (IS_DEFAULT 0).
    // Refused: a section not of that tariff (20370), an issuer that a section of the tariff holds
    // already (20371).
    r.add({P,
           "INS_DTARIF_DEFAULT_POS_EMITENT",
           {in("P_ID_POS_EMITENT", kInt), in("P_ID_DTARIF_SECTION", kInt), in("P_ID_DTARIF", kInt)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t section = requireInt(c, "P_ID_DTARIF_SECTION"),
                                  tariff = requireInt(c, "P_ID_DTARIF"),
                                  issuer = requireInt(c, "P_ID_POS_EMITENT");
               requireFreePlace(c, section, tariff, "DT_SECTION_ISSUER", "X.ID_EMITENT = :E",
                                {{"E", issuer}});
               s.execute(
                   "INSERT INTO DT_SECTION_ISSUER (ID_SECTION, ID_EMITENT, IS_DEFAULT) "
                   "VALUES (:S, :E, 0)",
                   {{"S", section}, {"E", issuer}});
           }});
    // DEL_REBATEPLANS_SECTION_POS(key) and CLEAR_REBATEPLANS_SECTION_POS(section): points of sale
    // of the section; the content rows placed at them go with them.
    r.add({P,
           "DEL_REBATEPLANS_SECTION_POS",
           {in("P_ID_DTARIF_SECTION_POS", kInt)},
           {},
           [](CallContext& c) {
               deleteSectionPos(c.session(), requireInt(c, "P_ID_DTARIF_SECTION_POS"));
           }});
    bySection("CLEAR_REBATEPLANS_SECTION_POS", [](db::Session& s, std::int64_t section) {
        const db::RowSet keys =
            s.fetch("SELECT ID FROM RP_SECTION_POS_KEY WHERE ID_SECTION = :S", {{"S", section}});
        for (std::size_t i = 0; i < keys.size(); ++i)
            deleteSectionPos(s, keys.value(i, "ID").toInt64());
    });
    // DEL_REBATEPLANS_SECTION_GRPOS(key) and CLEAR_REBATEPLANS_SECTION_GRPOS(section): groups of
    // points of sale of the section; the content rows placed at them go with them.
    r.add({P,
           "DEL_REBATEPLANS_SECTION_GRPOS",
           {in("P_ID_DTARIF_SECTION_GRPOS", kInt)},
           {},
           [](CallContext& c) {
               deleteSectionGroup(c.session(), requireInt(c, "P_ID_DTARIF_SECTION_GRPOS"));
           }});
    bySection("CLEAR_REBATEPLANS_SECTION_GRPOS", [](db::Session& s, std::int64_t section) {
        const db::RowSet groups =
            s.fetch("SELECT ID_POS_GROUP FROM DT_SECTION_POS_GROUP WHERE ID_SECTION = :S",
                    {{"S", section}});
        for (std::size_t i = 0; i < groups.size(); ++i)
            deleteSectionGroup(s, section * kKeySpan + groups.value(i, "ID_POS_GROUP").toInt64());
    });
    // DEL_DTARIF_DEFAULT_POS_EMITENT(key) and CLEAR_DTARIF_DEFLT_POS_EMITENT(section): issuers
    // of the section; nothing refers to them.
    r.add({P,
           "DEL_DTARIF_DEFAULT_POS_EMITENT",
           {in("P_ID_DEFAULT_POS_EMITENT", kInt)},
           {},
           [](CallContext& c) {
               const std::int64_t key = requireInt(c, "P_ID_DEFAULT_POS_EMITENT");
               deleteRows(c.session(), "DT_SECTION_ISSUER", "ID_SECTION = :S AND ID_EMITENT = :E",
                          {{"S", key / kKeySpan}, {"E", key % kKeySpan}});
           }});
    bySection("CLEAR_DTARIF_DEFLT_POS_EMITENT", [](db::Session& s, std::int64_t section) {
        deleteRows(s, "DT_SECTION_ISSUER", "ID_SECTION = :S", {{"S", section}});
    });
}
// The prepared rows (X$COMP_WORK W) a report takes by P_TYPE_TRN: 0 those with a compensation
// other than 0, 1 all, 2 those without a discount record of the tariff, 3 those with one.
std::string takenCondition(std::int64_t kind) {
    const std::string records =
        "EXISTS (SELECT 1 FROM RP_COMP_DISCOUNT D WHERE D.ID_TRN = W.ID_TRN AND D.ID_DTARIF = "
        "W.ID_DTARIF)";
    return kind == 0   ? " AND W.SUMPRICE <> 0"
           : kind == 2 ? " AND NOT " + records
           : kind == 3 ? " AND " + records
                       : "";
}

// The compensation of the session's tariffs (schema/engine/Compensation.h says what is
// computed). Nothing commits: the caller decides.
void registerCompensation(db::RoutineRegistry& r) {
    // PREPARE_COMPENSATION(P_ID_DTARIF, P_DATE_OF_START, P_DATE_OF_FINISH,
    // P_TYPE_TRN_FOR_DISCONT): the tariff's compensation for the period prepared in the session
    // (X$COMP_WORK), replacing the session's earlier one of the tariff. Refused: an unknown
    // tariff (20352 as elsewhere), a kind other than ALL, ONLY_FIRST, ONLY_NOT_FIRST (20372), an
    // inverted period (20373).
    r.add({P,
           "PREPARE_COMPENSATION",
           {in("P_ID_DTARIF", kInt), in("P_DATE_OF_START", kDate), in("P_DATE_OF_FINISH", kDate),
            in("P_TYPE_TRN_FOR_DISCONT")},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t tariff = requireInt(c, "P_ID_DTARIF");
               requireTariff(c, tariff);
               const std::string kind = textOf(c, "P_TYPE_TRN_FOR_DISCONT");
               if (!engine::isTrnKind(kind))
                   raiseApplicationError(s, 20372, "Not a kind of transactions: " + kind);
               const core::DateTime from = c.in("P_DATE_OF_START").toDateTime(),
                                    to = c.in("P_DATE_OF_FINISH").toDateTime();
               if (to < from) raiseApplicationError(s, 20373, "The period ends before it starts");
               engine::prepareCompensation(s, currentSessionId(s), tariff, from, to, kind);
           }});
    // SET_COMPENSATION(P_ID_DTARIF): the session's preparation of the tariff carried out: discount
    // records, results per client and service, one account movement per client (MARK 0).
    // Refused: a tariff not prepared in the session, or carried out already (20374).
    r.add({P, "SET_COMPENSATION", {in("P_ID_DTARIF", kInt)}, {}, [](CallContext& c) {
               db::Session& s = c.session();
               if (!engine::setCompensation(s, currentSessionId(s), requireInt(c, "P_ID_DTARIF"),
                                            sessionClock(s)))
                   raiseApplicationError(s, 20374, "The tariff's compensation is not prepared");
           }});
    // CLEAR_COMPENSATION: the session's preparations forgotten.
    r.add({P, "CLEAR_COMPENSATION", {}, {}, [](CallContext& c) {
               engine::clearCompensation(c.session(), currentSessionId(c.session()));
           }});
    // GET_COMPENSATION_TOTAL(P_DATASET out): per client of the tariffs the session carried out,
    // by client: CLIENT_NAME "[id] name", CLIENT_DSUM (the compensation, signed), CLIENT_DISCOUNT
    // (the discounts, above 0), CLIENT_EXTRA (the mark-ups), CLIENT_DSUM_BALANCE (the change of
    // the account: minus the compensation).
    r.add({P, "GET_COMPENSATION_TOTAL", {out("P_DATASET", kCursor)}, {}, [](CallContext& c) {
               db::Session& s = c.session();
               c.outCursor(
                   "P_DATASET",
                   s.fetch("SELECT '[' || CAST(T.ID_CLIENT AS VARCHAR(20)) || '] ' || "
                           "MAX(CL.NAME) AS CLIENT_NAME, -SUM(W.SUMPRICE) AS CLIENT_DSUM_BALANCE, "
                           "SUM(W.SUMPRICE) AS CLIENT_DSUM, -SUM(CASE WHEN W.SUMPRICE < 0 THEN "
                           "W.SUMPRICE ELSE 0 END) AS CLIENT_DISCOUNT, SUM(CASE WHEN W.SUMPRICE "
                           "> 0 THEN W.SUMPRICE ELSE 0 END) AS CLIENT_EXTRA FROM X$COMP_WORK W "
                           "JOIN X$RP_COMP_PERIOD P ON P.SESSION_ID = W.SESSION_ID AND "
                           "P.ID_DTARIF = W.ID_DTARIF AND P.DONE = 1 JOIN TRN T ON T.ID = "
                           "W.ID_TRN LEFT JOIN CLIENT CL ON CL.ID = T.ID_CLIENT AND CL.WHO = "
                           "T.WHO WHERE W.SESSION_ID = :S GROUP BY T.WHO, T.ID_CLIENT ORDER BY "
                           "T.WHO, T.ID_CLIENT",
                           {{"S", currentSessionId(s)}}));
           }});
    // GET_TOTAL_DTRN, GET_SRV_DTRN, GET_EMPOS_DTRN and GET_EMPOSSRV_DTRN(P_ID_DTARIF,
    // P_TYPE_TRN, P_DATE_OF_START, P_DATE_OF_FINISH, P_DATASET out): the session's prepared
    // transactions of the tariff dated within the period, summed per client (and per point of
    // sale, and per service), in that order: CLIENT_NAME "[id] name", (POS_FULL_NAME "[issuer,
    // branch,point] name", SERVICE_NAME, SERVICE_ID,) AMOUNT, BEFORE_SUMPRICE, AFTER_DISCOUNT (the
    // discount the transactions had), AFTER_SUMPRICE, CURRENT_DISCOUNT (the prepared
    // compensation), CURRENT_SUMPRICE (their sum). P_TYPE_TRN: 0 the transactions with a
    // compensation other than 0, 1 all of them, 2 those without a discount record of the tariff
    // yet, 3 those with one.
    struct Turnover {
        const char* name;
        bool byPos, byService;
    };
    for (const Turnover& t :
         {Turnover{"GET_TOTAL_DTRN", false, false}, Turnover{"GET_SRV_DTRN", false, true},
          Turnover{"GET_EMPOS_DTRN", true, false}, Turnover{"GET_EMPOSSRV_DTRN", true, true}})
        r.add({P,
               t.name,
               {in("P_ID_DTARIF", kInt), in("P_TYPE_TRN", kInt), in("P_DATE_OF_START", kDate),
                in("P_DATE_OF_FINISH", kDate), out("P_DATASET", kCursor)},
               {},
               [t](CallContext& c) {
                   db::Session& s = c.session();
                   const std::string taken = takenCondition(intOr(c, "P_TYPE_TRN", 0));
                   // The transactions are summed first; the names are looked up once per row
                   // of the sums.
                   std::string columns, joins;
                   std::vector<const char*> by{"WHO", "ID_CLIENT"};
                   if (t.byPos) {
                       columns +=
                           "'[' || CAST(G.ID_EMITENT AS VARCHAR(20)) || ',' || CAST(G.ID_FILIAL "
                           "AS VARCHAR(20)) || ',' || CAST(G.ID_POS AS VARCHAR(20)) || '] ' || "
                           "COALESCE(PS.NAME, '') AS POS_FULL_NAME, ";
                       joins +=
                           " LEFT JOIN POS PS ON PS.ID_EMITENT = G.ID_EMITENT AND PS.ID_FILIAL = "
                           "G.ID_FILIAL AND PS.ID_POS = G.ID_POS";
                       by.insert(by.end(), {"ID_EMITENT", "ID_FILIAL", "ID_POS"});
                   }
                   if (t.byService) {
                       columns += "SV.NAME AS SERVICE_NAME, G.ID_SERVICE AS SERVICE_ID, ";
                       joins += " LEFT JOIN SERVICE SV ON SV.ID = G.ID_SERVICE";
                       by.push_back("ID_SERVICE");
                   }
                   auto qualified = [&by](const char* alias) {
                       std::string out;
                       for (const char* column : by)
                           out += (out.empty() ? "" : ", ") + std::string(alias) + "." + column;
                       return out;
                   };
                   c.outCursor(
                       "P_DATASET",
                       s.fetch("SELECT '[' || CAST(G.ID_CLIENT AS VARCHAR(20)) || '] ' || "
                               "CL.NAME AS CLIENT_NAME, " +
                                   columns +
                                   "G.AMOUNT, G.BEFORE_SUMPRICE, G.AFTER_DISCOUNT, "
                                   "G.AFTER_SUMPRICE, G.CURRENT_DISCOUNT, G.CURRENT_SUMPRICE "
                                   "FROM (SELECT " +
                                   qualified("T") +
                                   ", SUM(T.AMOUNT) AS AMOUNT, SUM(T.BEFORE_SUMPRICE) AS "
                                   "BEFORE_SUMPRICE, SUM(T.DISCONT) AS AFTER_DISCOUNT, "
                                   "SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE, SUM(W.SUMPRICE) AS "
                                   "CURRENT_DISCOUNT, SUM(T.AFTER_SUMPRICE + W.SUMPRICE) AS "
                                   "CURRENT_SUMPRICE FROM X$COMP_WORK W JOIN TRN T ON T.ID = "
                                   "W.ID_TRN WHERE W.SESSION_ID = :S AND W.ID_DTARIF = :T AND "
                                   "T.DATEOF >= :B AND T.DATEOF <= :E" +
                                   taken + " GROUP BY " + qualified("T") +
                                   ") G LEFT JOIN CLIENT CL ON CL.ID = G.ID_CLIENT AND CL.WHO = "
                                   "G.WHO" +
                                   joins + " ORDER BY " + qualified("G"),
                               {{"S", currentSessionId(s)},
                                {"T", requireInt(c, "P_ID_DTARIF")},
                                {"B", c.in("P_DATE_OF_START")},
                                {"E", c.in("P_DATE_OF_FINISH")}}));
               }});
    // GET_FULL_DTRN(P_ID_DTARIF, P_SORT, P_TYPE_TRN, P_DATE_OF_START, P_DATE_OF_FINISH,
    // P_DATASET out): the session's prepared transactions of the tariff dated within the period,
    // taken by P_TYPE_TRN as GET_TOTAL_DTRN takes them, one row each, by client ("CLN") or by
    // point of sale ("POS"), then by moment: CLIENT_NAME, DATEOF, CARDGRAFNUM, POS_FULL_NAME,
    // SERVICE_NAME, OPERATION, AMOUNT, the prices and costs before and after the transaction's
    // discount (BEFORE_*, AFTER_*, AFTER_DISCOUNT), the prepared compensation (CURRENT_DISCOUNT)
    // with the price and cost it makes (CURRENT_PRICE, CURRENT_SUMPRICE), CLIENT_VAL (the value
    // applied), CLIENT_TYPE_VAL (its rule's kind), CLIENT_PARAM_VAL and CLIENT_PERIOD_VAL (the
    // scale's and time correction's shares, null where none), ORDERS (the row's number),
    // SERVICE_ID and CTV (the rule's kind, for the report's formats).
    r.add({P,
           "GET_FULL_DTRN",
           {in("P_ID_DTARIF", kInt), in("P_SORT"), in("P_TYPE_TRN", kInt),
            in("P_DATE_OF_START", kDate), in("P_DATE_OF_FINISH", kDate), out("P_DATASET", kCursor)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::string taken = takenCondition(intOr(c, "P_TYPE_TRN", 0));
               const std::string order = textOf(c, "P_SORT") == "POS"
                                             ? "T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, T.DATEOF, T.ID"
                                             : "T.WHO, T.ID_CLIENT, T.DATEOF, T.ID";
               db::RowSet rows = s.fetch(
                   "SELECT '[' || CAST(T.ID_CLIENT AS VARCHAR(20)) || '] ' || CL.NAME AS "
                   "CLIENT_NAME, T.DATEOF, K.GRAFNUM AS CARDGRAFNUM, '[' || CAST(T.ID_EMITENT AS "
                   "VARCHAR(20)) || ',' || CAST(T.ID_FILIAL AS VARCHAR(20)) || ',' || "
                   "CAST(T.ID_POS AS VARCHAR(20)) || '] ' || COALESCE(PS.NAME, '') AS "
                   "POS_FULL_NAME, SV.NAME AS SERVICE_NAME, OP.LONG_NAME AS OPERATION, T.AMOUNT, "
                   "T.BEFORE_PRICE, T.BEFORE_SUMPRICE, T.DISCONT AS AFTER_DISCOUNT, "
                   "T.AFTER_PRICE, T.AFTER_SUMPRICE, W.SUMPRICE AS CURRENT_DISCOUNT, CASE WHEN "
                   "T.AMOUNT <> 0 THEN T.AFTER_PRICE + W.SUMPRICE / T.AMOUNT ELSE T.AFTER_PRICE "
                   "END AS CURRENT_PRICE, T.AFTER_SUMPRICE + W.SUMPRICE AS CURRENT_SUMPRICE, "
                   "W.VALUE AS CLIENT_VAL, R.KIND AS CLIENT_TYPE_VAL, R.PARAM_VAL AS "
                   "CLIENT_PARAM_VAL, R.PERIOD_VAL AS CLIENT_PERIOD_VAL, 0 AS ORDERS, "
                   "T.ID_SERVICE AS SERVICE_ID, R.KIND AS CTV FROM X$COMP_WORK W JOIN TRN T ON "
                   "T.ID = W.ID_TRN LEFT JOIN X$RP_COMP_ROW R ON R.SESSION_ID = W.SESSION_ID AND "
                   "R.ID_TRN = W.ID_TRN AND R.ID_DTARIF = W.ID_DTARIF LEFT JOIN CLIENT CL ON "
                   "CL.ID = T.ID_CLIENT AND CL.WHO = T.WHO LEFT JOIN CARD K ON K.ID = T.ID_KARTY "
                   "LEFT JOIN SERVICE SV ON SV.ID = T.ID_SERVICE LEFT JOIN OPERATION OP ON OP.ID "
                   "= T.ID_OPERATION LEFT JOIN POS PS ON PS.ID_EMITENT = T.ID_EMITENT AND "
                   "PS.ID_FILIAL = T.ID_FILIAL AND PS.ID_POS = T.ID_POS WHERE W.SESSION_ID = :S "
                   "AND W.ID_DTARIF = :T AND T.DATEOF >= :B AND T.DATEOF <= :E" +
                       taken + " ORDER BY " + order,
                   {{"S", currentSessionId(s)},
                    {"T", requireInt(c, "P_ID_DTARIF")},
                    {"B", c.in("P_DATE_OF_START")},
                    {"E", c.in("P_DATE_OF_FINISH")}});
               c.outCursor("P_DATASET", std::move(rows));
           }});
    // GET_POS_REPEAT(P_DATASET out): the points of sale that more than one tariff of the
    // session's list "DTARIF" (TEMPORARY_TABLES_PACK) holds, directly or through a group of
    // points of sale, one row per tariff and way, by tariff, point and group: NAME_DTARIF
    // "[id] name", NAME_POS "[issuer,branch,point] name", NAME_GRP the group's "[id] name" (empty
    // when held directly).
    r.add({P, "GET_POS_REPEAT", {out("P_DATASET", kCursor)}, {}, [](CallContext& c) {
               db::Session& s = c.session();
               const std::string held =
                   "SELECT S.ID_DTARIF, SP.ID_POS_EMITENT AS E, SP.ID_POS_FILIAL AS F, SP.ID_POS "
                   "AS P, CAST(NULL AS BIGINT) AS G FROM DT_SECTION_POS SP JOIN DT_SECTION S ON "
                   "S.ID = SP.ID_SECTION UNION SELECT S.ID_DTARIF, GI.ID_EMITENT, GI.ID_FILIAL, "
                   "GI.ID_POS, SG.ID_POS_GROUP FROM DT_SECTION_POS_GROUP SG JOIN DT_SECTION S ON "
                   "S.ID = SG.ID_SECTION JOIN POS_GROUP_ITEM GI ON GI.ID_GROUP = SG.ID_POS_GROUP";
               const std::string listed =
                   "SELECT H.* FROM (" + held +
                   ") H WHERE H.ID_DTARIF IN (SELECT L.ID FROM X$TEMP_ID L WHERE L.SESSION_ID = "
                   ":S AND L.TYPE_ID = 'DTARIF')";
               c.outCursor(
                   "P_DATASET",
                   s.fetch("SELECT '[' || CAST(X.ID_DTARIF AS VARCHAR(20)) || '] ' || D.NAME AS "
                           "NAME_DTARIF, '[' || CAST(X.E AS VARCHAR(20)) || ',' || CAST(X.F AS "
                           "VARCHAR(20)) || ',' || CAST(X.P AS VARCHAR(20)) || '] ' || "
                           "COALESCE(PS.NAME, '') AS NAME_POS, CASE WHEN X.G IS NULL THEN '' "
                           "ELSE '[' || CAST(X.G AS VARCHAR(20)) || '] ' || COALESCE(PG.NAME, "
                           "'') END AS NAME_GRP FROM (" +
                               listed +
                               ") X JOIN DT_TARIFF D ON D.ID = X.ID_DTARIF LEFT JOIN POS "
                               "PS ON PS.ID_EMITENT = X.E AND PS.ID_FILIAL = X.F AND PS.ID_POS = "
                               "X.P LEFT JOIN POS_GROUP PG ON PG.ID = X.G WHERE (SELECT "
                               "COUNT(DISTINCT Y.ID_DTARIF) FROM (" +
                               listed +
                               ") Y WHERE Y.E = X.E AND Y.F = X.F AND Y.P = X.P) > 1 ORDER BY "
                               "X.ID_DTARIF, X.E, X.F, X.P, COALESCE(X.G, 0)",
                           {{"S", currentSessionId(s)}}));
           }});
}

// The discount information of one client for a period: the client's transactions (TRN of
// P_CLIENTID with P_WHO, 1 firm, 0 private person) dated within [P_START, P_FINISH], both ends
// included, whatever tariff took them or none; a transaction's discount transactions are its
// discount records (RP_COMP_DISCOUNT) of every tariff. Nothing is written.
void registerDiscountInfo(db::RoutineRegistry& r) {
    const std::string clientTrn =
        " FROM TRN T LEFT JOIN SERVICE SV ON SV.ID = T.ID_SERVICE LEFT JOIN POS PS ON "
        "PS.ID_EMITENT = T.ID_EMITENT AND PS.ID_FILIAL = T.ID_FILIAL AND PS.ID_POS = T.ID_POS "
        "WHERE T.ID_CLIENT = :C AND T.WHO = :W AND T.DATEOF >= :B AND T.DATEOF <= :E";
    auto clientBinds = [](CallContext& c) -> db::Binds {
        return {{"C", requireInt(c, "P_CLIENTID")},
                {"W", requireInt(c, "P_WHO")},
                {"B", c.in("P_START")},
                {"E", c.in("P_FINISH")}};
    };
    auto clientParams = [](std::vector<db::ParamDef> more) {
        std::vector<db::ParamDef> params = {in("P_CLIENTID", kFloat), in("P_WHO", kFloat),
                                            in("P_START", kDate), in("P_FINISH", kDate)};
        params.insert(params.end(), more.begin(), more.end());
        params.push_back(out("P_DATASET", kCursor));
        return params;
    };
    // The totals' sums: quantity, the discount the transactions carry (TRN.DISCONT) and the cost
    // after it; the cost before it is theirs added (the window's).
    const std::string sums =
        "SUM(T.AMOUNT) AS AMOUNT, SUM(T.DISCONT) AS AFTER_DISCONT, "
        "SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE";
    // GET_INFO_SRV_CLN(P_CLIENTID, P_WHO, P_START, P_FINISH, P_DATASET out): one row per service
    // of the client's transactions, by service name then id: NAME, AMOUNT, AFTER_DISCONT,
    // AFTER_SUMPRICE, ID_SERVICE.
    r.add({P, "GET_INFO_SRV_CLN", clientParams({}), {}, [=](CallContext& c) {
               c.outCursor(
                   "P_DATASET",
                   c.session().fetch("SELECT SV.NAME, " + sums + ", T.ID_SERVICE" + clientTrn +
                                         " GROUP BY T.ID_SERVICE, SV.NAME ORDER BY "
                                         "SV.NAME, T.ID_SERVICE",
                                     clientBinds(c)));
           }});
    // GET_INFO_POS_CLN(P_CLIENTID, P_WHO, P_START, P_FINISH, P_DATASET out): one row per point of
    // sale of the client's transactions, by issuer, branch and point: NAME "[issuer,branch,point]
    // name", the sums as above, POS_EMITENT, ID_FILIAL, ID_POS.
    r.add({P, "GET_INFO_POS_CLN", clientParams({}), {}, [=](CallContext& c) {
               c.outCursor(
                   "P_DATASET",
                   c.session().fetch(
                       "SELECT '[' || CAST(T.ID_EMITENT AS VARCHAR(20)) || ',' || "
                       "CAST(T.ID_FILIAL AS VARCHAR(20)) || ',' || CAST(T.ID_POS AS VARCHAR(20)) "
                       "|| '] ' || COALESCE(MAX(PS.NAME), '') AS NAME, " +
                           sums + ", T.ID_EMITENT AS POS_EMITENT, T.ID_FILIAL, T.ID_POS" +
                           clientTrn +
                           " GROUP BY T.ID_EMITENT, T.ID_FILIAL, T.ID_POS ORDER BY T.ID_EMITENT, "
                           "T.ID_FILIAL, T.ID_POS",
                       clientBinds(c)));
           }});
    // The transactions' columns; TRN_GUID is the transaction's GUID, or its id as text where it
    // has none (what GET_INFO_DTRN takes).
    const std::string trnColumns =
        "SELECT T.DATEOF, K.GRAFNUM AS CARDGRAFNUM, %PLACE%, OP.LONG_NAME AS OPERATION, "
        "T.AMOUNT, T.BEFORE_PRICE, T.BEFORE_SUMPRICE, T.DISCONT AS AFTER_DISCONT, "
        "T.AFTER_SUMPRICE, T.AFTER_PRICE, COALESCE(T.TRN_GUID, CAST(T.ID AS VARCHAR(40))) AS "
        "TRN_GUID";
    const std::string trnJoins =
        " LEFT JOIN CARD K ON K.ID = T.ID_KARTY LEFT JOIN OPERATION OP ON OP.ID = T.ID_OPERATION";
    auto trnFrom = [clientTrn, trnJoins]() {
        const std::string where = " WHERE ";
        const std::size_t at = clientTrn.find(where);
        return clientTrn.substr(0, at) + trnJoins + clientTrn.substr(at);
    };
    auto withPlace = [trnColumns](const std::string& place) {
        std::string sql = trnColumns;
        sql.replace(sql.find("%PLACE%"), 7, place);
        return sql;
    };
    // GET_INFO_CLN_IN_SRV(P_CLIENTID, P_WHO, P_START, P_FINISH, P_SRVID, P_DATASET out): the
    // client's transactions of the service, by moment then id: DATEOF, CARDGRAFNUM,
    // POS_FULL_NAME "[issuer,branch,point] name", OPERATION, AMOUNT, BEFORE_PRICE,
    // BEFORE_SUMPRICE, AFTER_DISCONT, AFTER_SUMPRICE, AFTER_PRICE, TRN_GUID.
    r.add(
        {P, "GET_INFO_CLN_IN_SRV", clientParams({in("P_SRVID", kFloat)}), {}, [=](CallContext& c) {
             db::Binds b = clientBinds(c);
             b.push_back({"S", requireInt(c, "P_SRVID")});
             c.outCursor(
                 "P_DATASET",
                 c.session().fetch(
                     withPlace("'[' || CAST(T.ID_EMITENT AS VARCHAR(20)) || ',' || "
                               "CAST(T.ID_FILIAL AS VARCHAR(20)) || ',' || CAST(T.ID_POS AS "
                               "VARCHAR(20)) || '] ' || COALESCE(PS.NAME, '') AS "
                               "POS_FULL_NAME") +
                         trnFrom() + " AND T.ID_SERVICE = :S ORDER BY T.DATEOF, T.ID",
                     b));
         }});
    // GET_INFO_CLN_IN_POS(P_CLIENTID, P_WHO, P_START, P_FINISH, P_EMITENTID, P_POSID,
    // P_FILIALID, P_DATASET out): the client's transactions at the point of sale (of any branch
    // when P_FILIALID is null), by moment then id: the columns above with SERVICE_NAME in place
    // of POS_FULL_NAME.
    r.add(
        {P,
         "GET_INFO_CLN_IN_POS",
         clientParams({in("P_EMITENTID", kFloat), in("P_POSID", kFloat), in("P_FILIALID", kFloat)}),
         {},
         [=](CallContext& c) {
             db::Binds b = clientBinds(c);
             b.push_back({"I", requireInt(c, "P_EMITENTID")});
             b.push_back({"P", requireInt(c, "P_POSID")});
             const std::int64_t branch = intOr(c, "P_FILIALID", -1);
             std::string where = " AND T.ID_EMITENT = :I AND T.ID_POS = :P";
             if (branch >= 0) {
                 where += " AND T.ID_FILIAL = :F";
                 b.push_back({"F", branch});
             }
             c.outCursor("P_DATASET",
                         c.session().fetch(withPlace("SV.NAME AS SERVICE_NAME") + trnFrom() +
                                               where + " ORDER BY T.DATEOF, T.ID",
                                           b));
         }});
    // GET_INFO_DTRN(P_GUID, P_DATASET out): the discount records of the transaction whose
    // TRN_GUID (or, without one, id) is P_GUID, by date then id: DATE_OF (when the run made it),
    // DPRICE (the change of the price per unit; the change of the cost where the quantity is 0),
    // DSUMPRICE (of the cost), CLIENT_VAL (the value applied), CLIENT_PARAM_VAL (null: the
    // record keeps no scale share), CLIENT_TYPE_VAL (the tariff "[id] name"), DATE_IN (as
    // DATE_OF), EMITENT, USER_OF, PACKAGE_IN, PACKAGE_OUT (null: a run of the centre's own, by no
    // package), SGN (the sign of DSUMPRICE: -1, 0 or 1).
    r.add({P,
           "GET_INFO_DTRN",
           {in("P_GUID", kText), out("P_DATASET", kCursor)},
           {},
           [](CallContext& c) {
               c.outCursor(
                   "P_DATASET",
                   c.session().fetch(
                       "SELECT D.DATE_COMP AS DATE_OF, CASE WHEN T.AMOUNT <> 0 THEN D.SUMPRICE * "
                       "1.0 / T.AMOUNT ELSE D.SUMPRICE END AS DPRICE, D.SUMPRICE AS DSUMPRICE, "
                       "D.VAL AS "
                       "CLIENT_VAL, CAST(NULL AS NUMERIC(18,4)) AS CLIENT_PARAM_VAL, '[' || "
                       "CAST(D.ID_DTARIF AS VARCHAR(20)) || '] ' || COALESCE(DT.NAME, '') AS "
                       "CLIENT_TYPE_VAL, D.DATE_COMP AS DATE_IN, CAST(NULL AS VARCHAR(49)) AS "
                       "EMITENT, CAST(NULL AS VARCHAR(40)) AS USER_OF, CAST(NULL AS BIGINT) AS "
                       "PACKAGE_IN, CAST(NULL AS BIGINT) AS PACKAGE_OUT, CASE WHEN D.SUMPRICE < 0 "
                       "THEN -1 WHEN D.SUMPRICE > 0 THEN 1 ELSE 0 END AS SGN FROM "
                       "RP_COMP_DISCOUNT D JOIN TRN T ON T.ID = D.ID_TRN LEFT JOIN DT_TARIFF DT "
                       "ON DT.ID = D.ID_DTARIF WHERE T.TRN_GUID = :G OR (T.TRN_GUID IS NULL AND "
                       "CAST(T.ID AS VARCHAR(40)) = :G) ORDER BY D.DATE_COMP, D.ID",
                       {{"G", textOf(c, "P_GUID")}}));
           }});
}

// OP_PACK: the postponed top-ups formed from the discounts (version 71 of the schema). What is
// due to a card for a period: minus the discount records (RP_COMP_DISCOUNT) of its transactions
// dated within the period, both ends included (a discount is due back to the card, a mark-up
// lessens what is due), split by where they were made: at the centre's own points of sale
// (POS_EMITENT_OWN 1) from the processing centre (SUMPRICE_PC), elsewhere from the operating
// centre (SUMPRICE_OC). Formed for a card: the postponed top-ups noted in RP_OP_FORMED whose
// period lies within the period asked.
constexpr const char* OP = "OP_PACK";

// What is due to a card for [B, E] from the processing (PC) and the operating (OC) centre.
const std::string kCardDue =
    "SELECT COALESCE(-SUM(CASE WHEN T.POS_EMITENT_OWN = 1 THEN D.SUMPRICE ELSE 0 END), 0) AS PC, "
    "COALESCE(-SUM(CASE WHEN T.POS_EMITENT_OWN = 1 THEN 0 ELSE D.SUMPRICE END), 0) AS OC FROM "
    "RP_COMP_DISCOUNT D JOIN TRN T ON T.ID = D.ID_TRN WHERE T.ID_KARTY = :K AND T.DATEOF >= :B "
    "AND T.DATEOF <= :E";

void registerPostponed(db::RoutineRegistry& r) {
    // CLEAR_CLIENT_CARDS: the session's card list emptied.
    r.add({OP, "CLEAR_CLIENT_CARDS", {}, {}, [](CallContext& c) {
               db::Session& s = c.session();
               deleteRows(s, "X$OP_CARDS", "SESSION_ID = :S", {{"S", currentSessionId(s)}});
           }});
    // FULL_CLIENT_CARDS(PID_CLIENT, PWHO, PDATE_START, PDATE_END): the client's cards (issued,
    // not withdrawn) added to the session's list with what is due to each for the period, 0 where
    // nothing is; a card listed already keeps its row.
    r.add({OP,
           "FULL_CLIENT_CARDS",
           {in("PID_CLIENT", kFloat), in("PWHO", kFloat), in("PDATE_START", kDate),
            in("PDATE_END", kDate)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t session = currentSessionId(s);
               const db::RowSet cards = s.fetch(
                   "SELECT K.ID, K.GRAFNUM FROM CARD K WHERE K.ID_CLIENT = :C AND K.WHO = :W AND "
                   "K.DATE_ISSUE IS NOT NULL AND K.DATE_WITHDRAW IS NULL AND NOT EXISTS (SELECT "
                   "1 FROM X$OP_CARDS X WHERE X.SESSION_ID = :S AND X.ID_KARTY = K.ID) ORDER BY "
                   "K.GRAFNUM",
                   {{"C", requireInt(c, "PID_CLIENT")},
                    {"W", requireInt(c, "PWHO")},
                    {"S", session}});
               for (const db::Row& card : cards.rows()) {
                   const db::RowSet due = s.fetch(
                       kCardDue,
                       {{"K", card[0]}, {"B", c.in("PDATE_START")}, {"E", c.in("PDATE_END")}});
                   s.execute(
                       "INSERT INTO X$OP_CARDS (SESSION_ID, ID_KARTY, GRAF_NUM, ID_CLIENT, "
                       "WHO, ID_SHEME, SUMPRICE_PC, SUMPRICE_OC, DATE_START, DATE_END) "
                       "VALUES (:S, :K, :G, :C, :W, 1, :PC, :OC, :B, :E)",
                       {{"S", session},
                        {"K", card[0]},
                        {"G", card[1]},
                        {"C", requireInt(c, "PID_CLIENT")},
                        {"W", requireInt(c, "PWHO")},
                        {"PC", due.value(0, "PC")},
                        {"OC", due.value(0, "OC")},
                        {"B", c.in("PDATE_START")},
                        {"E", c.in("PDATE_END")}});
               }
           }});
    // CREATION_OP_CARD_CLIENT(PGRAF_NUM, PDATE_START, PDATE_END, PREALISATION_OP_START,
    // PREALISATION_OP_END): the card's postponed top-up of the period: what is due less what was
    // formed already, as far as the client's money (V_CLIENT_BALANCE) goes; nothing when nothing
    // is left due or the client has no money. A money top-up (purse 1, state 0) to be realised
    // from the first realisation day to the end of the last, noted against the period. Refused:
    // an unknown card (20380), a realisation period that ends before it starts (20381).
    r.add({OP,
           "CREATION_OP_CARD_CLIENT",
           {in("PGRAF_NUM", kFloat), in("PDATE_START", kDate), in("PDATE_END", kDate),
            in("PREALISATION_OP_START", kDate), in("PREALISATION_OP_END", kDate)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const db::RowSet card =
                   s.fetch("SELECT ID, ID_CLIENT, WHO FROM CARD WHERE GRAFNUM = :G",
                           {{"G", requireInt(c, "PGRAF_NUM")}});
               if (card.size() == 0) raiseApplicationError(s, 20380, "No card of that number");
               const core::DateTime from = c.in("PREALISATION_OP_START").toDateTime().datePart(),
                                    to = c.in("PREALISATION_OP_END").toDateTime().datePart();
               if (to < from)
                   raiseApplicationError(s, 20381, "The realisation ends before it starts");
               const core::Variant id = card.value(0, "ID");
               const db::Binds period{
                   {"K", id}, {"B", c.in("PDATE_START")}, {"E", c.in("PDATE_END")}};
               const db::RowSet due = s.fetch(kCardDue, period);
               const double formed =
                   s.scalar(
                        "SELECT COALESCE(SUM(SUMPRICE), 0) FROM RP_OP_FORMED WHERE ID_KARTY "
                        "= :K AND DATE_START >= :B AND DATE_END <= :E",
                        period)
                       .toDouble();
               const double money =
                   s.scalar(
                        "SELECT COALESCE(MAX(BALANCE), 0) FROM V_CLIENT_BALANCE WHERE "
                        "ID_CLIENT = :C AND WHO = :W",
                        {{"C", card.value(0, "ID_CLIENT")}, {"W", card.value(0, "WHO")}})
                       .toDouble();
               const double left =
                   due.value(0, "PC").toDouble() + due.value(0, "OC").toDouble() - formed;
               const double amount = core::roundMoney(std::min(left, money));
               if (amount <= 0) return;
               const std::int64_t op = insertWithNextId(
                   s, "POSTPONED_OP", "ID",
                   "ID_KARTY, ID_PURSE, AMOUNT, DATE_FROM, DATE_TO, STATE, DATE_CREATE",
                   ":K, 1, :A, :F, :T, 0, :N",
                   {{"K", id},
                    {"A", amount},
                    {"F", from},
                    {"T", to.addDays(1.0 - 1.0 / 86400)},
                    {"N", sessionClock(s)}});
               insertWithNextId(s, "RP_OP_FORMED", "ID",
                                "ID_POSTPONED_OP, ID_KARTY, DATE_START, DATE_END, SUMPRICE",
                                ":O, :K, :B, :E, :A",
                                {{"O", op},
                                 {"K", id},
                                 {"B", c.in("PDATE_START")},
                                 {"E", c.in("PDATE_END")},
                                 {"A", amount}});
           }});
}
}  // namespace

void registerRebateplansPack(db::RoutineRegistry& r) {
    registerTariffs(r);
    registerClients(r);
    registerMinPrices(r);
    registerParams(r);
    registerSections(r);
    registerTimeCorrections(r);
    registerSectionContent(r);
    registerCompensation(r);
    registerDiscountInfo(r);
    registerPostponed(r);
}

}  // namespace schema::packages
