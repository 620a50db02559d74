// OC_PLIST_PACK: the client price tariffs (price lists). A tariff (PL_PRICE_LIST) has periods
// (PL_PERIOD), each valid from its start to the next period's start; a period has sections
// (PL_SECTION) holding issuers (PL_SECTION_ISSUER) and points of sale (PL_SECTION_POS), and a
// section has price rules (PL_RULE): a place (a point of the section, or null / 0,0,0 for every
// other place), a service (null for every other) and a value of a kind: "FP" a fixed price,
// "P" a percentage and "C" an amount added to (above 0) or taken from (below 0) the terminal's
// price, "CL" no discount, "DL" deleted. No routine commits.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/Packages.h"

#include "core/Decimal.h"
#include "core/TextUtils.h"

#include <algorithm>

namespace schema::packages {
namespace {

using db::CallContext;

constexpr const char* kOcPlistPack = "OC_PLIST_PACK";

// Whether another tariff than `self` has the name, both trimmed, case ignored.
bool tariffNameTaken(db::Session& s, const std::string& name, std::int64_t self) {
    const db::RowSet rows = s.fetch("SELECT ID, NAME FROM PL_PRICE_LIST", {});
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows.value(r, "ID").toInt64() != self &&
            core::sameText(core::trim(rows.value(r, "NAME").toString()), name))
            return true;
    return false;
}

std::string checkedTariffName(CallContext& c, std::int64_t self) {
    const std::string name = textOf(c, "P_NAME");
    if (core::trim(name).empty())
        raiseApplicationError(c.session(), 20401, "A tariff needs a name");
    if (tariffNameTaken(c.session(), core::trim(name), self))
        raiseApplicationError(c.session(), 20402,
                              "A tariff of that name exists: " + core::trim(name));
    return name;
}

bool periodStartTaken(db::Session& s, const core::Variant& tariff, const core::Variant& start,
                      std::int64_t self) {
    return s.scalar(
                "SELECT COUNT(*) FROM PL_PERIOD WHERE ID_PRICE_LIST = :L AND START_DATE = :D "
                "AND ID <> :SELF",
                {{"L", tariff}, {"D", start}, {"SELF", self}})
               .toInt64() > 0;
}

void requirePriceList(CallContext& c, std::int64_t tariff) {
    if (c.session()
            .scalar("SELECT COUNT(*) FROM PL_PRICE_LIST WHERE ID = :L", {{"L", tariff}})
            .toInt64() == 0)
        raiseApplicationError(c.session(), 20403, "No tariff " + std::to_string(tariff));
}

// A new period of the tariff; a start the tariff has already is refused.
std::int64_t insertPeriod(CallContext& c, std::int64_t tariff, const core::Variant& start) {
    db::Session& s = c.session();
    requirePriceList(c, tariff);
    if (start.isNull()) raiseApplicationError(s, 20404, "A period needs a start date");
    if (periodStartTaken(s, tariff, start, -1))
        raiseApplicationError(s, 20405, "The tariff has a period with that start already");
    return insertWithNextId(s, "PL_PERIOD", "ID", "ID_PRICE_LIST, START_DATE", ":L, :D",
                            {{"L", tariff}, {"D", start}});
}

// The periods' details first, then the periods (`where` over PL_PERIOD P, binding :K).
void deletePeriods(db::Session& s, const std::string& where, std::int64_t key) {
    const std::string sections =
        "SELECT S.ID FROM PL_SECTION S JOIN PL_PERIOD P ON P.ID = S.ID_PERIOD WHERE " + where;
    for (const char* table : {"PL_RULE", "PL_SECTION_POS", "PL_SECTION_ISSUER"})
        deleteWhere(s, table, {"ID_SECTION"}, "ID_SECTION IN (" + sections + ")", {{"K", key}});
    deleteWhere(s, "PL_SECTION", {"ID"}, "ID IN (" + sections + ")", {{"K", key}});
    deleteWhere(s, "PL_PERIOD", {"ID"}, "ID IN (SELECT P.ID FROM PL_PERIOD P WHERE " + where + ")",
                {{"K", key}});
}

// The sections of period `from` with their issuers, points of sale and rules, into period `to`.
void copyPeriodDetails(db::Session& s, std::int64_t from, std::int64_t to) {
    const db::RowSet sections =
        s.fetch("SELECT ID, NAME, SORT_ORDER FROM PL_SECTION WHERE ID_PERIOD = :T ORDER BY ID",
                {{"T", from}});
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const core::Variant old = sections.value(i, "ID");
        const std::int64_t copy = insertWithNextId(
            s, "PL_SECTION", "ID", "ID_PERIOD, NAME, SORT_ORDER", ":T, :N, :O",
            {{"T", to}, {"N", sections.value(i, "NAME")}, {"O", sections.value(i, "SORT_ORDER")}});
        const db::Binds b{{"OLD", old}, {"NEW", copy}};
        s.execute(
            "INSERT INTO PL_SECTION_ISSUER (ID_SECTION, ID_EMITENT) "
            "SELECT :NEW, ID_EMITENT FROM PL_SECTION_ISSUER WHERE ID_SECTION = :OLD",
            b);
        s.execute(
            "INSERT INTO PL_SECTION_POS (ID_SECTION, ID_EMITENT, ID_FILIAL, ID_POS) "
            "SELECT :NEW, ID_EMITENT, ID_FILIAL, ID_POS FROM PL_SECTION_POS WHERE ID_SECTION = "
            ":OLD",
            b);
        const db::RowSet rules = s.fetch(
            "SELECT ID_SERVICE, ID_EMITENT, ID_FILIAL, ID_POS, TYPE_VAL, VALUE FROM PL_RULE "
            "WHERE ID_SECTION = :OLD ORDER BY ID",
            {{"OLD", old}});
        for (std::size_t r = 0; r < rules.size(); ++r)
            insertWithNextId(
                s, "PL_RULE", "ID",
                "ID_SECTION, ID_SERVICE, ID_EMITENT, ID_FILIAL, ID_POS, TYPE_VAL, VALUE",
                ":S, :SV, :E, :F, :P, :T, :V",
                {{"S", copy},
                 {"SV", rules.value(r, "ID_SERVICE")},
                 {"E", rules.value(r, "ID_EMITENT")},
                 {"F", rules.value(r, "ID_FILIAL")},
                 {"P", rules.value(r, "ID_POS")},
                 {"T", rules.value(r, "TYPE_VAL")},
                 {"V", rules.value(r, "VALUE")}});
    }
}

// The rule of the section that prices the service at the point: a row naming the point before
// a row for every other place, then a row naming the service before one for every other
// service; deleted rows ("DL") do not count. Empty when no row applies.
db::RowSet ruleFor(db::Session& s, const core::Variant& section, const db::Binds& point) {
    db::Binds b = point;
    b.push_back({"SEC", section});
    return s.fetch(
        "SELECT TYPE_VAL, VALUE FROM (\n"
        "  SELECT R.ID, R.TYPE_VAL, R.VALUE,\n"
        "         CASE WHEN COALESCE(R.ID_EMITENT, 0) = 0 AND COALESCE(R.ID_FILIAL, 0) = 0\n"
        "                   AND COALESCE(R.ID_POS, 0) = 0 THEN 0 ELSE 1 END AS AT_POINT,\n"
        "         CASE WHEN R.ID_SERVICE IS NULL THEN 0 ELSE 1 END AS FOR_SERVICE\n"
        "    FROM PL_RULE R\n"
        "   WHERE R.ID_SECTION = :SEC AND R.TYPE_VAL <> 'DL'\n"
        "     AND (R.ID_SERVICE IS NULL OR R.ID_SERVICE = :SV)\n"
        "     AND ((COALESCE(R.ID_EMITENT, 0) = 0 AND COALESCE(R.ID_FILIAL, 0) = 0\n"
        "           AND COALESCE(R.ID_POS, 0) = 0)\n"
        "          OR (R.ID_EMITENT = :E AND R.ID_FILIAL = :F AND R.ID_POS = :P))) X\n"
        " ORDER BY AT_POINT DESC, FOR_SERVICE DESC, ID DESC\n"
        " LIMIT 1",
        b);
}

// The price the rule's kind and value give for the terminal's price.
double clientPrice(const std::string& kind, double value, double terminalPrice) {
    double price = terminalPrice;
    if (kind == "FP")
        price = value;
    else if (kind == "P")
        price = terminalPrice * (100.0 + value) / 100.0;
    else if (kind == "C")
        price = terminalPrice + value;
    // The product's binary noise (0.3 * 105 / 100 = 0.31499999...) is dropped before the
    // kopecks are rounded, so a half kopeck as written goes away from zero. A discount larger
    // than the price gives a price of nothing, never a negative one.
    const double exact = core::roundDecimal(price, 8, core::RoundingMode::HalfAwayFromZero);
    return core::roundDecimal(std::max(exact, 0.0), 2, core::RoundingMode::HalfAwayFromZero);
}

// The keys of a section's issuers and points of sale, made of their natural keys (the views
// of version 36 make them the same way): the widths below keep them apart and within 64 bits.
constexpr std::int64_t kIssuerWidth = 10000, kBranchWidth = 1000, kPosWidth = 100000;
constexpr std::int64_t kSectionLimit = 9000000;

std::int64_t issuerKey(std::int64_t section, std::int64_t issuer) {
    return section * kIssuerWidth + issuer;
}

std::int64_t pointKey(std::int64_t section, std::int64_t issuer, std::int64_t branch,
                      std::int64_t pos) {
    return (issuerKey(section, issuer) * kBranchWidth + branch) * kPosWidth + pos;
}

struct SectionPoint {
    std::int64_t section, issuer, branch, pos;
};

SectionPoint pointOfKey(std::int64_t key) {
    SectionPoint p{};
    p.pos = key % kPosWidth;
    key /= kPosWidth;
    p.branch = key % kBranchWidth;
    key /= kBranchWidth;
    p.issuer = key % kIssuerWidth;
    p.section = key / kIssuerWidth;
    return p;
}

void requireKeyable(db::Session& s, std::int64_t section, std::int64_t issuer, std::int64_t branch,
                    std::int64_t pos) {
    if (section < 0 || section >= kSectionLimit || issuer < 0 || issuer >= kIssuerWidth ||
        branch < 0 || branch >= kBranchWidth || pos < 0 || pos >= kPosWidth)
        raiseApplicationError(s, 20410, "The section or point of sale number is out of range");
}

// The section's period; an unknown section is refused.
std::int64_t periodOfSection(CallContext& c, std::int64_t section) {
    const core::Variant period =
        c.session().scalar("SELECT ID_PERIOD FROM PL_SECTION WHERE ID = :S", {{"S", section}});
    if (period.isNull())
        raiseApplicationError(c.session(), 20411, "No section " + std::to_string(section));
    return period.toInt64();
}

// Whether another section of the period than `self` has the name (trimmed, case ignored).
bool sectionNameTaken(db::Session& s, const std::string& name, const core::Variant& period,
                      std::int64_t self) {
    const db::RowSet rows =
        s.fetch("SELECT ID, NAME FROM PL_SECTION WHERE ID_PERIOD = :T", {{"T", period}});
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows.value(r, "ID").toInt64() != self &&
            core::sameText(core::trim(rows.value(r, "NAME").toString()), name))
            return true;
    return false;
}

std::string checkedSectionName(CallContext& c, std::int64_t period, std::int64_t self) {
    const std::string name = textOf(c, "P_NAME");
    if (core::trim(name).empty())
        raiseApplicationError(c.session(), 20412, "A section needs a name");
    if (sectionNameTaken(c.session(), core::trim(name), period, self))
        raiseApplicationError(c.session(), 20413,
                              "The period has a section of that name: " + core::trim(name));
    return name;
}

// The rules of the section at the point (the place-specific ones).
void deletePointRules(db::Session& s, const SectionPoint& p) {
    deleteRows(s, "PL_RULE",
               "ID_SECTION = :S AND ID_EMITENT = :E AND ID_FILIAL = :F AND ID_POS = :P",
               {{"S", p.section}, {"E", p.issuer}, {"F", p.branch}, {"P", p.pos}});
}

void registerPriceListSections(db::RoutineRegistry& r) {
    // INS_PLIST_SECTION(P_ID_PLIST_SECTION out, P_NAME, P_ID_PLIST_TIME): a new section of the
    // period, its name as given; a blank name or another section's of the period is refused.
    r.add({kOcPlistPack,
           "INS_PLIST_SECTION",
           {out("P_ID_PLIST_SECTION", kInt), in("P_NAME"), in("P_ID_PLIST_TIME", kInt)},
           {},
           [](CallContext& c) {
               const std::int64_t period = requireInt(c, "P_ID_PLIST_TIME");
               if (c.session()
                       .scalar("SELECT COUNT(*) FROM PL_PERIOD WHERE ID = :T", {{"T", period}})
                       .toInt64() == 0)
                   raiseApplicationError(c.session(), 20407, "No period " + std::to_string(period));
               const std::string name = checkedSectionName(c, period, -1);
               c.out("P_ID_PLIST_SECTION",
                     insertWithNextId(c.session(), "PL_SECTION", "ID", "ID_PERIOD, NAME", ":T, :N",
                                      {{"T", period}, {"N", name}}));
           }});
    // UPD_PLIST_SECTION(P_ID_PLIST_SECTION, P_NAME, P_ID_PLIST_TIME): the section's new name,
    // checked as a new one's with its own name excluded.
    r.add({kOcPlistPack,
           "UPD_PLIST_SECTION",
           {in("P_ID_PLIST_SECTION", kInt), in("P_NAME"), in("P_ID_PLIST_TIME", kInt)},
           {},
           [](CallContext& c) {
               const std::int64_t id = requireInt(c, "P_ID_PLIST_SECTION");
               const std::string name = checkedSectionName(c, periodOfSection(c, id), id);
               c.session().execute("UPDATE PL_SECTION SET NAME = :N WHERE ID = :S",
                                   {{"N", name}, {"S", id}});
           }});
    // EXIST_PLIST_SECTION_NAME(P_NAME, P_ID_PLIST_TIME, P_ID_PLIST_SECTION) -> 1 when another
    // section of the period than P_ID_PLIST_SECTION (-1: none) has the name, else 0.
    r.add({kOcPlistPack,
           "EXIST_PLIST_SECTION_NAME",
           {in("P_NAME"), in("P_ID_PLIST_TIME", kInt), in("P_ID_PLIST_SECTION", kInt)},
           kInt,
           [](CallContext& c) {
               c.result(std::int64_t(sectionNameTaken(c.session(), core::trim(textOf(c, "P_NAME")),
                                                      c.in("P_ID_PLIST_TIME"),
                                                      intOr(c, "P_ID_PLIST_SECTION", -1))));
           }});
    // DEL_PLIST_SECTION(P_ID_PLIST_SECTION): the section with its issuers, points and rules.
    r.add({kOcPlistPack,
           "DEL_PLIST_SECTION",
           {in("P_ID_PLIST_SECTION", kInt)},
           {},
           [](CallContext& c) {
               const db::Binds b{{"S", requireInt(c, "P_ID_PLIST_SECTION")}};
               for (const auto& [table, where] : {std::pair{"PL_RULE", "ID_SECTION = :S"},
                                                  std::pair{"PL_SECTION_POS", "ID_SECTION = :S"},
                                                  std::pair{"PL_SECTION_ISSUER", "ID_SECTION = :S"},
                                                  std::pair{"PL_SECTION", "ID = :S"}})
                   deleteRows(c.session(), table, where, b);
           }});
}

void registerSectionMembers(db::RoutineRegistry& r) {
    // INS_PLIST_SECT_POS_EMITENT(P_ID_DEFAULT_POS_EMITENT out, P_ID_POS_EMITENT,
    // P_ID_PLIST_SECTION, P_ID_PLIST_TIME): the issuer into the section; an issuer already in a
    // section of the section's period is refused.
    r.add({kOcPlistPack,
           "INS_PLIST_SECT_POS_EMITENT",
           {out("P_ID_DEFAULT_POS_EMITENT", kInt), in("P_ID_POS_EMITENT", kInt),
            in("P_ID_PLIST_SECTION", kInt), in("P_ID_PLIST_TIME", kInt)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t section = requireInt(c, "P_ID_PLIST_SECTION");
               const std::int64_t issuer = requireInt(c, "P_ID_POS_EMITENT");
               const std::int64_t period = periodOfSection(c, section);
               requireKeyable(s, section, issuer, 0, 0);
               if (s.scalar("SELECT COUNT(*) FROM PL_SECTION_ISSUER SI JOIN PL_SECTION S ON S.ID "
                            "= SI.ID_SECTION WHERE S.ID_PERIOD = :T AND SI.ID_EMITENT = :E",
                            {{"T", period}, {"E", issuer}})
                       .toInt64() > 0)
                   raiseApplicationError(s, 20414, "The issuer is in a section of the period");
               s.execute("INSERT INTO PL_SECTION_ISSUER (ID_SECTION, ID_EMITENT) VALUES (:S, :E)",
                         {{"S", section}, {"E", issuer}});
               c.out("P_ID_DEFAULT_POS_EMITENT", issuerKey(section, issuer));
           }});
    // DEL_PLIST_SECT_POS_EMITENT(P_ID_DEFAULT_POS_EMITENT): that issuer of its section.
    r.add({kOcPlistPack,
           "DEL_PLIST_SECT_POS_EMITENT",
           {in("P_ID_DEFAULT_POS_EMITENT", kInt)},
           {},
           [](CallContext& c) {
               const std::int64_t key = requireInt(c, "P_ID_DEFAULT_POS_EMITENT");
               deleteRows(c.session(), "PL_SECTION_ISSUER", "ID_SECTION = :S AND ID_EMITENT = :E",
                          {{"S", key / kIssuerWidth}, {"E", key % kIssuerWidth}});
           }});
    // CLEAR_PLIST_SECT_POS_EMITENT(P_ID_PLIST_SECTION): every issuer of the section.
    r.add({kOcPlistPack,
           "CLEAR_PLIST_SECT_POS_EMITENT",
           {in("P_ID_PLIST_SECTION", kInt)},
           {},
           [](CallContext& c) {
               deleteRows(c.session(), "PL_SECTION_ISSUER", "ID_SECTION = :S",
                          {{"S", requireInt(c, "P_ID_PLIST_SECTION")}});
           }});
    // INS_PLIST_SECTION_POS(P_ID_PLIST_SECTION_POS out, P_ID_PLIST_SECTION, P_ID_POS,
    // P_ID_EMITENT, P_ID_FILIAL, P_ID_PLIST_TIME): the point of sale into the section; a point
    // already in a section of the period is refused.
    r.add(
        {kOcPlistPack,
         "INS_PLIST_SECTION_POS",
         {out("P_ID_PLIST_SECTION_POS", kInt), in("P_ID_PLIST_SECTION", kInt), in("P_ID_POS", kInt),
          in("P_ID_EMITENT", kInt), in("P_ID_FILIAL", kInt), in("P_ID_PLIST_TIME", kInt)},
         {},
         [](CallContext& c) {
             db::Session& s = c.session();
             const SectionPoint p{requireInt(c, "P_ID_PLIST_SECTION"),
                                  requireInt(c, "P_ID_EMITENT"), requireInt(c, "P_ID_FILIAL"),
                                  requireInt(c, "P_ID_POS")};
             const std::int64_t period = periodOfSection(c, p.section);
             requireKeyable(s, p.section, p.issuer, p.branch, p.pos);
             const db::Binds b{
                 {"T", period}, {"S", p.section}, {"E", p.issuer}, {"F", p.branch}, {"P", p.pos}};
             if (s.scalar("SELECT COUNT(*) FROM PL_SECTION_POS SP JOIN PL_SECTION S ON S.ID = "
                          "SP.ID_SECTION WHERE S.ID_PERIOD = :T AND SP.ID_EMITENT = :E AND "
                          "SP.ID_FILIAL = :F AND SP.ID_POS = :P",
                          b)
                     .toInt64() > 0)
                 raiseApplicationError(s, 20415, "The point of sale is in a section of the period");
             s.execute(
                 "INSERT INTO PL_SECTION_POS (ID_SECTION, ID_EMITENT, ID_FILIAL, ID_POS) "
                 "VALUES (:S, :E, :F, :P)",
                 b);
             c.out("P_ID_PLIST_SECTION_POS", pointKey(p.section, p.issuer, p.branch, p.pos));
         }});
    // DEL_PLIST_SECTION_POS(P_ID_PLIST_SECTION_POS): that point of its section, with the
    // section's rules for it.
    r.add(
        {kOcPlistPack,
         "DEL_PLIST_SECTION_POS",
         {in("P_ID_PLIST_SECTION_POS", kInt)},
         {},
         [](CallContext& c) {
             const SectionPoint p = pointOfKey(requireInt(c, "P_ID_PLIST_SECTION_POS"));
             deletePointRules(c.session(), p);
             deleteRows(c.session(), "PL_SECTION_POS",
                        "ID_SECTION = :S AND ID_EMITENT = :E AND ID_FILIAL = :F AND ID_POS = :P",
                        {{"S", p.section}, {"E", p.issuer}, {"F", p.branch}, {"P", p.pos}});
         }});
    // CLEAR_PLIST_SECTION_POS(P_ID_PLIST_SECTION): every point of the section, with the
    // section's rules for points.
    r.add({kOcPlistPack,
           "CLEAR_PLIST_SECTION_POS",
           {in("P_ID_PLIST_SECTION", kInt)},
           {},
           [](CallContext& c) {
               const db::Binds b{{"S", requireInt(c, "P_ID_PLIST_SECTION")}};
               deleteWhere(c.session(), "PL_RULE", {"ID"},
                           "ID_SECTION = :S AND NOT (COALESCE(ID_EMITENT, 0) = 0 AND "
                           "COALESCE(ID_FILIAL, 0) = 0 AND COALESCE(ID_POS, 0) = 0)",
                           b);
               deleteRows(c.session(), "PL_SECTION_POS", "ID_SECTION = :S", b);
           }});
}

void registerRules(db::RoutineRegistry& r) {
    // INS_PLIST_TARIF(P_ID_PLIST_TARIF out, P_ID_PLIST_SECTION, P_ID_SERVICE,
    // P_ID_PLIST_SECTION_POS, P_VAL, P_TYPE_VAL): a rule of the section for the point (a key
    // of V_OC_PLIST_SECTION_POS of this section; null: every other place) and the service
    // (null: every other). It replaces the section's rules of the same place and service, so
    // one rule prices each. Kinds "FP" (value above 0), "P", "C" and "CL"; others are refused.
    r.add({kOcPlistPack,
           "INS_PLIST_TARIF",
           {out("P_ID_PLIST_TARIF", kInt), in("P_ID_PLIST_SECTION", kInt), in("P_ID_SERVICE", kInt),
            in("P_ID_PLIST_SECTION_POS", kInt), in("P_VAL", kFloat), in("P_TYPE_VAL")},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t section = requireInt(c, "P_ID_PLIST_SECTION");
               periodOfSection(c, section);
               const std::string kind = textOf(c, "P_TYPE_VAL");
               if (kind != "FP" && kind != "P" && kind != "C" && kind != "CL")
                   raiseApplicationError(s, 20416, "Unknown kind of value: " + kind);
               if (c.in("P_VAL").isNull()) raiseApplicationError(s, 20417, "A rule needs a value");
               const double value = c.in("P_VAL").toDouble();
               if (kind == "FP" && value <= 0)
                   raiseApplicationError(s, 20418, "A fixed price is above 0");
               core::Variant issuer, branch, pos;
               if (!c.in("P_ID_PLIST_SECTION_POS").isNull()) {
                   const SectionPoint p = pointOfKey(requireInt(c, "P_ID_PLIST_SECTION_POS"));
                   if (p.section != section ||
                       s.scalar("SELECT COUNT(*) FROM PL_SECTION_POS WHERE ID_SECTION = :S AND "
                                "ID_EMITENT = :E AND ID_FILIAL = :F AND ID_POS = :P",
                                {{"S", section}, {"E", p.issuer}, {"F", p.branch}, {"P", p.pos}})
                               .toInt64() == 0)
                       raiseApplicationError(s, 20419, "The point of sale is not in the section");
                   issuer = p.issuer;
                   branch = p.branch;
                   pos = p.pos;
               }
               const db::Binds b{{"S", section}, {"SV", c.in("P_ID_SERVICE")},
                                 {"E", issuer},  {"F", branch},
                                 {"P", pos},     {"T", kind},
                                 {"V", value}};
               // The rule this one replaces: the same place and service, nulls alike.
               const std::string samePlace =
                   issuer.isNull() ? "COALESCE(ID_EMITENT, 0) = 0 AND COALESCE(ID_FILIAL, 0) = 0 "
                                     "AND COALESCE(ID_POS, 0) = 0"
                                   : "ID_EMITENT = :E AND ID_FILIAL = :F AND ID_POS = :P";
               const std::string sameService =
                   c.in("P_ID_SERVICE").isNull() ? "ID_SERVICE IS NULL" : "ID_SERVICE = :SV";
               db::Binds match{{"S", section}};
               if (!issuer.isNull())
                   match.insert(match.end(), {{"E", issuer}, {"F", branch}, {"P", pos}});
               if (!c.in("P_ID_SERVICE").isNull()) match.push_back({"SV", c.in("P_ID_SERVICE")});
               deleteWhere(s, "PL_RULE", {"ID"},
                           "ID_SECTION = :S AND " + samePlace + " AND " + sameService, match);
               c.out("P_ID_PLIST_TARIF",
                     insertWithNextId(
                         s, "PL_RULE", "ID",
                         "ID_SECTION, ID_SERVICE, ID_EMITENT, ID_FILIAL, ID_POS, TYPE_VAL, VALUE",
                         ":S, :SV, :E, :F, :P, :T, :V", b));
           }});
    // DEL_PLIST_TARIF(P_ID_PLIST_TARIF): that rule.
    r.add({kOcPlistPack, "DEL_PLIST_TARIF", {in("P_ID_PLIST_TARIF", kInt)}, {}, [](CallContext& c) {
               deleteRows(c.session(), "PL_RULE", "ID = :R",
                          {{"R", requireInt(c, "P_ID_PLIST_TARIF")}});
           }});
    // CLEAR_PLIST_TARIF(P_ID_PLIST_SECTION): every rule of the section.
    r.add({kOcPlistPack,
           "CLEAR_PLIST_TARIF",
           {in("P_ID_PLIST_SECTION", kInt)},
           {},
           [](CallContext& c) {
               deleteRows(c.session(), "PL_RULE", "ID_SECTION = :S",
                          {{"S", requireInt(c, "P_ID_PLIST_SECTION")}});
           }});
}

}  // namespace

void registerOcPlistPack(db::RoutineRegistry& r) {
    registerPriceListSections(r);
    registerSectionMembers(r);
    registerRules(r);
    // INS_PLIST(P_ID_PLIST out, P_NAME, P_DESCRIPTION): a new tariff with the name and the
    // description as given; a blank name or another tariff's (trimmed, case ignored) is refused.
    r.add({kOcPlistPack,
           "INS_PLIST",
           {out("P_ID_PLIST", kInt), in("P_NAME"), in("P_DESCRIPTION")},
           {},
           [](CallContext& c) {
               const std::string name = checkedTariffName(c, -1);
               c.out("P_ID_PLIST",
                     insertWithNextId(c.session(), "PL_PRICE_LIST", "ID", "NAME, COMMENTS",
                                      ":N, :D", {{"N", name}, {"D", c.in("P_DESCRIPTION")}}));
           }});
    // UPD_PLIST(P_ID_PLIST, P_NAME, P_DESCRIPTION): the same checks, the tariff's own name
    // excluded.
    r.add({kOcPlistPack,
           "UPD_PLIST",
           {in("P_ID_PLIST", kInt), in("P_NAME"), in("P_DESCRIPTION")},
           {},
           [](CallContext& c) {
               const std::int64_t id = requireInt(c, "P_ID_PLIST");
               requirePriceList(c, id);
               const std::string name = checkedTariffName(c, id);
               c.session().execute(
                   "UPDATE PL_PRICE_LIST SET NAME = :N, COMMENTS = :D WHERE ID = :ID",
                   {{"N", name}, {"D", c.in("P_DESCRIPTION")}, {"ID", id}});
           }});
    // EXIST_PLISTNAME(P_NAME, P_ID_PLIST) -> 1 when a tariff other than P_ID_PLIST (-1: none)
    // has the name, both trimmed and case ignored; else 0.
    r.add({kOcPlistPack,
           "EXIST_PLISTNAME",
           {in("P_NAME"), in("P_ID_PLIST", kInt)},
           kInt,
           [](CallContext& c) {
               c.result(std::int64_t(tariffNameTaken(c.session(), core::trim(textOf(c, "P_NAME")),
                                                     intOr(c, "P_ID_PLIST", -1))));
           }});
    // INS_PLIST_TIME(P_ID_PLIST_TIME in out, P_ID_PLIST, P_START_DATE): a new empty period of
    // the tariff (the value passed in P_ID_PLIST_TIME is not read); a start the tariff has
    // already is refused.
    r.add({kOcPlistPack,
           "INS_PLIST_TIME",
           {inout("P_ID_PLIST_TIME", kInt), in("P_ID_PLIST", kInt), in("P_START_DATE", kDate)},
           {},
           [](CallContext& c) {
               c.out("P_ID_PLIST_TIME",
                     insertPeriod(c, requireInt(c, "P_ID_PLIST"), c.in("P_START_DATE")));
           }});
    // INS_AS_PLIST_TIME(P_ID_PLIST_TIME in out, P_ID_AS, P_ID_PLIST, P_START_DATE): a new period
    // of the tariff holding copies of period P_ID_AS's sections with their issuers, points of
    // sale and rules (deleted rules too, as they stand).
    r.add({kOcPlistPack,
           "INS_AS_PLIST_TIME",
           {inout("P_ID_PLIST_TIME", kInt), in("P_ID_AS", kInt), in("P_ID_PLIST", kInt),
            in("P_START_DATE", kDate)},
           {},
           [](CallContext& c) {
               const std::int64_t source = requireInt(c, "P_ID_AS");
               if (c.session()
                       .scalar("SELECT COUNT(*) FROM PL_PERIOD WHERE ID = :T", {{"T", source}})
                       .toInt64() == 0)
                   raiseApplicationError(c.session(), 20406,
                                         "No period " + std::to_string(source) + " to copy");
               const std::int64_t id =
                   insertPeriod(c, requireInt(c, "P_ID_PLIST"), c.in("P_START_DATE"));
               copyPeriodDetails(c.session(), source, id);
               c.out("P_ID_PLIST_TIME", id);
           }});
    // EXIST_PLIST_TIME(P_ID_PLIST, P_START_DATE) -> 1 when the tariff has a period starting
    // then, else 0.
    r.add({kOcPlistPack,
           "EXIST_PLIST_TIME",
           {in("P_ID_PLIST", kInt), in("P_START_DATE", kDate)},
           kInt,
           [](CallContext& c) {
               c.result(std::int64_t(
                   periodStartTaken(c.session(), c.in("P_ID_PLIST"), c.in("P_START_DATE"), -1)));
           }});
    // UPD_PLIST_TIME(P_ID_PLIST_TIME, P_START_DATE): the period's new start; another period's
    // start of the same tariff is refused, the period's own is kept.
    r.add({kOcPlistPack,
           "UPD_PLIST_TIME",
           {in("P_ID_PLIST_TIME", kInt), in("P_START_DATE", kDate)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "P_ID_PLIST_TIME");
               const core::Variant tariff =
                   s.scalar("SELECT ID_PRICE_LIST FROM PL_PERIOD WHERE ID = :T", {{"T", id}});
               if (tariff.isNull())
                   raiseApplicationError(s, 20407, "No period " + std::to_string(id));
               if (c.in("P_START_DATE").isNull())
                   raiseApplicationError(s, 20404, "A period needs a start date");
               if (periodStartTaken(s, tariff, c.in("P_START_DATE"), id))
                   raiseApplicationError(s, 20405,
                                         "The tariff has a period with that start already");
               s.execute("UPDATE PL_PERIOD SET START_DATE = :D WHERE ID = :T",
                         {{"D", c.in("P_START_DATE")}, {"T", id}});
           }});
    // DEL_PLIST_TIME(P_ID_PLIST_TIME): the period with its sections, their issuers, points of
    // sale and rules.
    r.add({kOcPlistPack, "DEL_PLIST_TIME", {in("P_ID_PLIST_TIME", kInt)}, {}, [](CallContext& c) {
               deletePeriods(c.session(), "P.ID = :K", requireInt(c, "P_ID_PLIST_TIME"));
           }});
    // CLEAR_PLIST_TIME(P_ID_PLIST): every period of the tariff, as DEL_PLIST_TIME deletes one.
    r.add({kOcPlistPack, "CLEAR_PLIST_TIME", {in("P_ID_PLIST", kInt)}, {}, [](CallContext& c) {
               deletePeriods(c.session(), "P.ID_PRICE_LIST = :K", requireInt(c, "P_ID_PLIST"));
           }});
    // GET_PRICE(P_ID_PRICE_LIST, P_DATEOF, P_ID_POS_EMITENT, P_ID_POS_FILIAL, P_ID_POS,
    // P_ID_SERVICE, P_POS_PRICE) -> the client's price: in the tariff's period holding the
    // moment (the latest start at or before it), the section holding the point of sale itself,
    // else the section holding its issuer, and there the most specific rule (ruleFor): "FP"
    // gives its value, "P" the terminal price times (100 + value) / 100, "C" the terminal price
    // plus the value, "CL" (and no period, section or rule) the terminal price. Rounded to
    // kopecks, halves away from zero; never below 0.
    r.add({kOcPlistPack,
           "GET_PRICE",
           {in("P_ID_PRICE_LIST", kInt), in("P_DATEOF", kDate), in("P_ID_POS_EMITENT", kInt),
            in("P_ID_POS_FILIAL", kInt), in("P_ID_POS", kInt), in("P_ID_SERVICE", kInt),
            in("P_POS_PRICE", kFloat)},
           kFloat,
           [](CallContext& c) {
               db::Session& s = c.session();
               if (c.in("P_POS_PRICE").isNull() || c.in("P_DATEOF").isNull())
                   raiseApplicationError(s, 20408, "The terminal price and the moment are needed");
               const double terminal = c.in("P_POS_PRICE").toDouble();
               const db::Binds point{{"E", c.in("P_ID_POS_EMITENT")},
                                     {"F", c.in("P_ID_POS_FILIAL")},
                                     {"P", c.in("P_ID_POS")},
                                     {"SV", c.in("P_ID_SERVICE")}};
               const core::Variant period = s.scalar(
                   "SELECT ID FROM PL_PERIOD WHERE ID_PRICE_LIST = :L AND START_DATE <= :D "
                   "ORDER BY START_DATE DESC LIMIT 1",
                   {{"L", c.in("P_ID_PRICE_LIST")}, {"D", c.in("P_DATEOF")}});
               core::Variant section;
               if (!period.isNull()) {
                   db::Binds b = point;
                   b.push_back({"T", period});
                   section = s.scalar(
                       "SELECT MIN(S.ID) FROM PL_SECTION S JOIN PL_SECTION_POS SP ON "
                       "SP.ID_SECTION = S.ID WHERE S.ID_PERIOD = :T AND SP.ID_EMITENT = :E "
                       "AND SP.ID_FILIAL = :F AND SP.ID_POS = :P",
                       b);
                   if (section.isNull())
                       section = s.scalar(
                           "SELECT MIN(S.ID) FROM PL_SECTION S JOIN PL_SECTION_ISSUER SI ON "
                           "SI.ID_SECTION = S.ID WHERE S.ID_PERIOD = :T AND SI.ID_EMITENT = :E",
                           b);
               }
               if (section.isNull()) return c.result(clientPrice("CL", 0, terminal));
               const db::RowSet rule = ruleFor(s, section, point);
               if (rule.size() == 0) return c.result(clientPrice("CL", 0, terminal));
               c.result(clientPrice(rule.value(0, "TYPE_VAL").toString(),
                                    rule.value(0, "VALUE").toDouble(), terminal));
           }});
}

}  // namespace schema::packages
