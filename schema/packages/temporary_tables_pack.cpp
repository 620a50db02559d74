// TEMPORARY_TABLES_PACK: the session lists that reports fill before they call their packages.
// A list key constant C$_X holds the text "X", so callers may clear a list by the constant and
// fill it by the literal. Every list belongs to the session that filled it.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"
#include "db/SqlNames.h"

#include <stdexcept>
#include <string>

namespace schema::packages {
namespace {

db::Binds listKey(db::CallContext& c, const char* typeParam) {
    return {{"S", currentSessionId(c.session())}, {"T", core::upperCase(textOf(c, typeParam))}};
}

// A list key as the integer column holds it: a text of decimal digits (a leading minus allowed)
// that fits 64 bits as its number, any other text NULL, any other value as it is.
core::Variant integerKey(const core::Variant& id) {
    if (id.type() != core::VariantType::Text) return id;
    const std::string text = core::trim(id.toString());
    const std::size_t first = text.starts_with('-') ? 1 : 0;
    if (text.size() == first || text.size() - first > 19 ||
        text.find_first_not_of("0123456789", first) != std::string::npos)
        return {};
    try {
        return core::Variant(static_cast<std::int64_t>(std::stoll(text)));
    } catch (const std::out_of_range&) {
        return {};
    }
}

}  // namespace

void registerTemporaryTablesPack(db::RoutineRegistry& r) {
    const std::string P = "TEMPORARY_TABLES_PACK";
    r.setVariables(P, {[](db::Session&, std::string_view name) -> std::optional<core::Variant> {
                           std::string n = core::upperCase(name);
                           if (n.size() > 3 && n.starts_with("C$_"))
                               return core::Variant(n.substr(3));
                           return std::nullopt;
                       },
                       nullptr});

    r.add({P, "CLEAR_X$TEMP_ID", {in("P_TYPE")}, {}, [](db::CallContext& c) {
               deleteRows(c.session(), "X$TEMP_ID", "SESSION_ID = :S AND TYPE_ID = :T",
                          listKey(c, "P_TYPE"));
           }});
    // INS_X$TEMP_ID(P_TYPE, P_ID, P_ID3): one id into a list; P_ID3 is an optional third value.
    r.add({P, "INS_X$TEMP_ID", {in("P_TYPE"), in("P_ID", kInt), in("P_ID3", kFloat)}, {}, [](db::CallContext& c) {
               db::Binds b = listKey(c, "P_TYPE");
               b.emplace_back("ID", c.in("P_ID"));
               b.emplace_back("ID3", c.in("P_ID3"));
               c.session().execute("INSERT INTO X$TEMP_ID (SESSION_ID, TYPE_ID, ID, ID3) VALUES (:S, :T, :ID, :ID3)", b);
           }});
    r.add({P, "CLEAR_X$TEMP_ID2", {in("P_TYPE")}, {}, [](db::CallContext& c) {
               deleteRows(c.session(), "X$TEMP_ID2", "SESSION_ID = :S AND TYPE_ID = :T",
                          listKey(c, "P_TYPE"));
           }});
    r.add({P, "INS_X$TEMP_ID2", {in("P_TYPE"), in("P_ID")}, {}, [](db::CallContext& c) {
               db::Binds b = listKey(c, "P_TYPE");
               b.emplace_back("ID", c.in("P_ID"));
               c.session().execute("INSERT INTO X$TEMP_ID2 (SESSION_ID, TYPE_ID, TEXT_ID) VALUES (:S, :T, :ID)", b);
           }});
    r.add({P, "CLEAR_X$TEMP_SECONDARY_ID", {in("P_TYPE")}, {}, [](db::CallContext& c) {
               for (const char* table : {"X$TEMP_SECONDARY_ID", "X$TEMP_SECONDARY_TEXT"})
                   deleteRows(c.session(), table, "SESSION_ID = :S AND TYPE_ID = :T",
                              listKey(c, "P_TYPE"));
           }});
    // INS_X$TEMP_SECONDARY_ID(P_TYPE, P_ID, P_SECONDARY_ID): P_ID is an integer or a text (a
    // card's graphic number). The row keeps it as given in X$TEMP_SECONDARY_TEXT and, in
    // X$TEMP_SECONDARY_ID, as the integer it is (NULL when it is none).
    r.add({P,
           "INS_X$TEMP_SECONDARY_ID",
           {in("P_TYPE"), in("P_ID"), in("P_SECONDARY_ID", kInt)},
           {},
           [](db::CallContext& c) {
               const core::Variant id = c.in("P_ID");
               db::Binds b = listKey(c, "P_TYPE");
               b.emplace_back("SID", c.in("P_SECONDARY_ID"));
               db::Binds text = b;
               b.emplace_back("ID", integerKey(id));
               text.emplace_back("ID", id.isNull() ? id : core::Variant(id.toString()));
               c.session().execute("INSERT INTO X$TEMP_SECONDARY_ID (SESSION_ID, TYPE_ID, ID, SECONDARY_ID) "
                                   "VALUES (:S, :T, :ID, :SID)", b);
               c.session().execute(
                   "INSERT INTO X$TEMP_SECONDARY_TEXT (SESSION_ID, TYPE_ID, TEXT_ID, SECONDARY_ID) "
                   "VALUES (:S, :T, :ID, :SID)",
                   text);
           }});
    r.add({P, "CLEAR_X$TEMP_CLIENT_NAME", {in("P_TYPE")}, {}, [](db::CallContext& c) {
               deleteRows(c.session(), "X$TEMP_CLIENT_NAME", "SESSION_ID = :S AND TYPE_ID = :T",
                          listKey(c, "P_TYPE"));
           }});
    // INS_X$TEMP_CLIENT_NAME(P_TYPE, P_ID, P_KIND, P_NAME): a client (kind 2 firm, 3 person).
    r.add({P, "INS_X$TEMP_CLIENT_NAME", {in("P_TYPE"), in("P_ID", kInt), in("P_KIND", kInt), in("P_NAME")}, {},
           [](db::CallContext& c) {
               db::Binds b = listKey(c, "P_TYPE");
               b.emplace_back("ID", c.in("P_ID"));
               b.emplace_back("K", c.in("P_KIND"));
               b.emplace_back("N", c.in("P_NAME"));
               c.session().execute("INSERT INTO X$TEMP_CLIENT_NAME (SESSION_ID, TYPE_ID, ID_CLIENT, CLIENT_KIND, NAME) "
                                   "VALUES (:S, :T, :ID, :K, :N)", b);
           }});
    // FILL_X$TEMP_CLIENT_NAME(P_TYPE, P_MODE): every client into the list (kind 2 for the firms,
    // WHO 1; 3 for the others), with its name for reports; P_MODE is kept for callers and must
    // be 1.
    r.add({P,
           "FILL_X$TEMP_CLIENT_NAME",
           {in("P_TYPE"), in("P_MODE", kInt)},
           {},
           [](db::CallContext& c) {
               c.session().execute(
                   "INSERT INTO X$TEMP_CLIENT_NAME (SESSION_ID, TYPE_ID, ID_CLIENT, CLIENT_KIND, "
                   "NAME) "
                   "SELECT :S, :T, C.ID, CASE WHEN C.WHO = 1 THEN 2 ELSE 3 END, "
                   "COALESCE(C.NAME_FOR_REPORT, C.NAME) FROM CLIENT C",
                   listKey(c, "P_TYPE"));
           }});
}

}  // namespace schema::packages
