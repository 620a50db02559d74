// ZOLV_RFID_REP: the vehicle tags' groups (RFID_GROUP, their descriptions in RFID_GROUP_NOTE,
// their tags in RFID_GROUP_ITEM) and the four turnover cursors of a tag over a period, read from
// the transactions each tag identified (TRN_RFID). A refused call changes nothing.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/Packages.h"

#include "core/TextUtils.h"

namespace schema::packages {
namespace {

constexpr const char* kZolvRfidRep = "ZOLV_RFID_REP";

// The name trimmed: not empty, at most 40 characters; the description at most 100.
std::string rfidGroupName(db::CallContext& c) {
    const std::string name = core::trim(textOf(c, "P_NAME"));
    if (name.empty()) raiseApplicationError(c.session(), 20601, "The tag group needs a name");
    if (core::characterCount(name) > 40)
        raiseApplicationError(c.session(), 20602,
                              "The tag group's name is longer than 40 characters");
    if (core::characterCount(textOf(c, "P_DESCRIPTION")) > 100)
        raiseApplicationError(c.session(), 20603,
                              "The tag group's description is longer than 100 characters");
    return name;
}

// The group of P_GROUP_ID; an unknown one is refused.
std::int64_t tagGroup(db::CallContext& c) {
    const std::int64_t id = requireInt(c, "P_GROUP_ID");
    if (c.session()
            .scalar("SELECT COUNT(*) FROM RFID_GROUP WHERE ID = :G", {{"G", id}})
            .toInt64() == 0)
        raiseApplicationError(c.session(), 20604, "No tag group " + std::to_string(id));
    return id;
}

// The tag of the number P_RFID_NUM (text or number); an unknown one is refused.
std::int64_t tagOf(db::CallContext& c) {
    const core::Variant number = c.in("P_RFID_NUM");
    const std::string text = core::trim(number.toString());
    const db::RowSet rows = c.session().fetch(
        "SELECT ID FROM RFID_TAG WHERE TAG_NUM = :N",
        {{"N", text.empty() ? text : std::to_string(std::int64_t(number.toDouble()))}});
    if (rows.size() == 0) raiseApplicationError(c.session(), 20605, "No RFID tag " + text);
    return rows.value(0, "ID").toInt64();
}

void writeRfidGroupNote(db::CallContext& c, std::int64_t group) {
    db::Session& s = c.session();
    deleteRows(s, "RFID_GROUP_NOTE", "ID_GROUP = :G", {{"G", group}});
    const std::string note = textOf(c, "P_DESCRIPTION");
    if (!note.empty())
        s.execute("INSERT INTO RFID_GROUP_NOTE (ID_GROUP, DESCRIPTION) VALUES (:G, :D)",
                  {{"G", group}, {"D", note}});
}

// The transactions the tag of number P_RFID_NUM identified in the period, with their service
// and operation, and with their point of sale (PS) when the cursor shows it: a fleet's turnover
// reads a million of them, so none is joined to what its cursor leaves out.
std::string identified(bool withPos) {
    return std::string(
               "  FROM RFID_TAG R\n"
               "  JOIN TRN_RFID X ON X.ID_TAG = R.ID\n"
               "  JOIN TRN T ON T.ID = X.ID_TRN\n"
               "  JOIN SERVICE S ON S.ID = T.ID_SERVICE\n"
               "  JOIN OPERATION O ON O.ID = T.ID_OPERATION\n") +
           (withPos ? "  LEFT JOIN POS PS ON PS.ID_EMITENT = T.ID_EMITENT AND PS.ID_FILIAL = "
                      "T.ID_FILIAL\n"
                      "                  AND PS.ID_POS = T.ID_POS\n"
                    : "") +
           " WHERE R.TAG_NUM = :N AND T.DATEOF BETWEEN :FROM AND :TO\n";
}

db::Binds identifiedBinds(db::CallContext& c) {
    return {{"N", std::to_string(std::int64_t(c.in("P_RFID_NUM").toDouble()))},
            {"FROM", c.in("P_DATE_OF_START")},
            {"TO", c.in("P_DATE_OF_END")}};
}

std::vector<db::ParamDef> cursorParams(std::vector<db::ParamDef> more = {}) {
    std::vector<db::ParamDef> params = {in("P_RFID_NUM", kFloat), in("P_DATE_OF_START", kDate),
                                        in("P_DATE_OF_END", kDate)};
    params.insert(params.end(), more.begin(), more.end());
    params.push_back(out("RESULT", kCursor));
    return params;
}

// P_SORT's ORDER BY: "POS", "SERVICE" or (the transactions only) "DATE"; anything else is
// refused.
std::string sortOrder(db::CallContext& c, const char* byPos, const char* byService,
                      const char* byDate) {
    const std::string sort = core::trim(textOf(c, "P_SORT"));
    if (sort == "POS") return byPos;
    if (sort == "SERVICE") return byService;
    if (sort == "DATE" && byDate) return byDate;
    raiseApplicationError(c.session(), 20606, "Unknown sort order " + sort);
}

}  // namespace

void registerZolvRfidRep(db::RoutineRegistry& r) {
    // INS_RFID_GROUP(P_NAME, P_DESCRIPTION) -> the new group's id; the name is stored trimmed.
    r.add({kZolvRfidRep,
           "INS_RFID_GROUP",
           {in("P_NAME"), in("P_DESCRIPTION")},
           kInt,
           [](db::CallContext& c) {
               const std::int64_t id = insertWithNextId(c.session(), "RFID_GROUP", "ID", "NAME",
                                                        ":N", {{"N", rfidGroupName(c)}});
               writeRfidGroupNote(c, id);
               c.result(id);
           }});
    // UPD_RFID_GROUP(P_GROUP_ID, P_NAME, P_DESCRIPTION): the same checks; an unknown group is
    // refused.
    r.add({kZolvRfidRep,
           "UPD_RFID_GROUP",
           {in("P_GROUP_ID", kInt), in("P_NAME"), in("P_DESCRIPTION")},
           {},
           [](db::CallContext& c) {
               const std::int64_t id = tagGroup(c);
               c.session().execute("UPDATE RFID_GROUP SET NAME = :N WHERE ID = :G",
                                   {{"N", rfidGroupName(c)}, {"G", id}});
               writeRfidGroupNote(c, id);
           }});
    // DEL_RFID_GROUP(P_GROUP_ID): the group with its tags' membership and its description.
    r.add({kZolvRfidRep, "DEL_RFID_GROUP", {in("P_GROUP_ID", kInt)}, {}, [](db::CallContext& c) {
               const db::Binds g{{"G", tagGroup(c)}};
               for (const auto& [table, where] : {std::pair{"RFID_GROUP_ITEM", "ID_GROUP = :G"},
                                                  std::pair{"RFID_GROUP_NOTE", "ID_GROUP = :G"},
                                                  std::pair{"RFID_GROUP", "ID = :G"}})
                   deleteRows(c.session(), table, where, g);
           }});
    // ADD_IN_RFID_GROUP(P_GROUP_ID, P_RFID_NUM): the tag of that number (text) into the group,
    // nothing when it is in already; an unknown tag is refused.
    r.add({kZolvRfidRep,
           "ADD_IN_RFID_GROUP",
           {in("P_GROUP_ID", kInt), in("P_RFID_NUM")},
           {},
           [](db::CallContext& c) {
               c.session().execute(
                   "INSERT INTO RFID_GROUP_ITEM (ID_GROUP, ID_TAG) SELECT :G, :T FROM DUAL\n"
                   " WHERE NOT EXISTS (SELECT 1 FROM RFID_GROUP_ITEM WHERE ID_GROUP = :G AND "
                   "ID_TAG = :T)",
                   {{"G", tagGroup(c)}, {"T", tagOf(c)}});
           }});
    // REMOVE_FROM_RFID_GROUP(P_GROUP_ID, P_RFID_NUM): the tag of that number out of the group.
    r.add({kZolvRfidRep,
           "REMOVE_FROM_RFID_GROUP",
           {in("P_GROUP_ID", kInt), in("P_RFID_NUM", kFloat)},
           {},
           [](db::CallContext& c) {
               deleteRows(c.session(), "RFID_GROUP_ITEM", "ID_GROUP = :G AND ID_TAG = :T",
                          {{"G", tagGroup(c)}, {"T", tagOf(c)}});
           }});
    // REMOVE_ALL_FROM_RFID_GROUP(P_GROUP_ID): every tag out of the group.
    r.add({kZolvRfidRep,
           "REMOVE_ALL_FROM_RFID_GROUP",
           {in("P_GROUP_ID", kInt)},
           {},
           [](db::CallContext& c) {
               deleteRows(c.session(), "RFID_GROUP_ITEM", "ID_GROUP = :G", {{"G", tagGroup(c)}});
           }});

    // GET_RFID_SERVICE_BALANCE(P_RFID_NUM, P_DATE_OF_START, P_DATE_OF_END, RESULT): the tag's
    // transactions in the period summed by service, in service order: ID_SERVICE, SERVICE,
    // AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE.
    r.add({kZolvRfidRep, "GET_RFID_SERVICE_BALANCE", cursorParams(), {}, [](db::CallContext& c) {
               c.outCursor("RESULT",
                           c.session().fetch(
                               std::string("SELECT T.ID_SERVICE, S.NAME AS SERVICE, SUM(T.AMOUNT) "
                                           "AS AMOUNT,\n"
                                           "       SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE, "
                                           "SUM(T.DISCONT) AS DISCONT,\n"
                                           "       SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE\n") +
                                   identified(false) +
                                   " GROUP BY T.ID_SERVICE, S.NAME\n ORDER BY T.ID_SERVICE",
                               identifiedBinds(c)));
           }});
    // GET_RFID_PRICE_BALANCE(...): the same summed by service and price (the price before the
    // discount), in service and price order: SERVICE, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE,
    // PRICE (the average price after the discount), DISCONT, AFTER_SUMPRICE, ID_USLUGI.
    r.add({kZolvRfidRep, "GET_RFID_PRICE_BALANCE", cursorParams(), {}, [](db::CallContext& c) {
               c.outCursor(
                   "RESULT",
                   c.session().fetch(
                       std::string(
                           "SELECT S.NAME AS SERVICE, SUM(T.AMOUNT) AS AMOUNT, T.BEFORE_PRICE,\n"
                           "       SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE,\n"
                           "       CASE WHEN SUM(T.AMOUNT) = 0 THEN 0 ELSE "
                           "ROUND(SUM(T.AFTER_SUMPRICE) * 1.0 / SUM(T.AMOUNT), 4) END AS PRICE,\n"
                           "       SUM(T.DISCONT) AS DISCONT, SUM(T.AFTER_SUMPRICE) AS "
                           "AFTER_SUMPRICE,\n"
                           "       T.ID_SERVICE AS ID_USLUGI\n") +
                           identified(false) +
                           " GROUP BY T.ID_SERVICE, S.NAME, T.BEFORE_PRICE\n"
                           " ORDER BY T.ID_SERVICE, T.BEFORE_PRICE",
                       identifiedBinds(c)));
           }});
    // GET_RFID_POS_BALANCE(..., P_SORT): the same summed by point of sale and service, sorted by
    // point of sale then service ("POS") or service then point of sale ("SERVICE"): POS_NAME,
    // ID_SERVICE, SERVICE, AMOUNT, BEFORE_SUMPRICE, DISCONT, AFTER_SUMPRICE.
    r.add({kZolvRfidRep,
           "GET_RFID_POS_BALANCE",
           cursorParams({in("P_SORT")}),
           {},
           [](db::CallContext& c) {
               const std::string order =
                   sortOrder(c, "POS_NAME, T.ID_SERVICE", "T.ID_SERVICE, POS_NAME", nullptr);
               c.outCursor(
                   "RESULT",
                   c.session().fetch(
                       std::string("SELECT PS.NAME AS POS_NAME, T.ID_SERVICE, S.NAME AS SERVICE, "
                                   "SUM(T.AMOUNT) AS AMOUNT,\n"
                                   "       SUM(T.BEFORE_SUMPRICE) AS BEFORE_SUMPRICE, "
                                   "SUM(T.DISCONT) AS DISCONT,\n"
                                   "       SUM(T.AFTER_SUMPRICE) AS AFTER_SUMPRICE\n") +
                           identified(true) +
                           " GROUP BY PS.NAME, T.ID_SERVICE, S.NAME\n ORDER BY " + order,
                       identifiedBinds(c)));
           }});
    // GET_RFID_TRN(..., P_SEPARATE_FIX_PRICE, P_SORT): each transaction, sorted by point of sale
    // ("POS"), service ("SERVICE") or moment ("DATE"), then by moment: DATEOF, POS_FULL_NAME
    // ("[number] name"), SERVICE_NAME (with P_SEPARATE_FIX_PRICE 1 a fixed-price transaction's
    // service is named "<service> (ФЦ)", a service of its own), OPERATION, AMOUNT, BEFORE_PRICE,
    // BEFORE_SUMPRICE, AFTER_PRICE, AFTER_DISCOUNT, AFTER_SUMPRICE, POS_ADDRESS, ID_SERVICE.
    r.add({kZolvRfidRep,
           "GET_RFID_TRN",
           cursorParams({in("P_SEPARATE_FIX_PRICE", kFloat), in("P_SORT")}),
           {},
           [](db::CallContext& c) {
               const std::string order =
                   sortOrder(c, "POS_FULL_NAME, T.DATEOF, T.ID", "SERVICE_NAME, T.DATEOF, T.ID",
                             "T.DATEOF, T.ID");
               db::Binds binds = identifiedBinds(c);
               binds.push_back({"FIX", std::int64_t(c.in("P_SEPARATE_FIX_PRICE").toDouble())});
               c.outCursor(
                   "RESULT",
                   c.session().fetch(
                       std::string(
                           "SELECT T.DATEOF, '[' || T.ID_POS || '] ' || PS.NAME AS "
                           "POS_FULL_NAME,\n"
                           "       CASE WHEN :FIX = 1 AND T.IS_FIXED_PRICE = 1 THEN S.NAME || ' "
                           "(ФЦ)' ELSE S.NAME END AS SERVICE_NAME,\n"
                           "       O.LONG_NAME AS OPERATION, T.AMOUNT, T.BEFORE_PRICE, "
                           "T.BEFORE_SUMPRICE,\n"
                           "       T.AFTER_PRICE, T.DISCONT AS AFTER_DISCOUNT, T.AFTER_SUMPRICE, "
                           "PS.ADDRESS AS POS_ADDRESS,\n"
                           "       T.ID_SERVICE\n") +
                           identified(true) + " ORDER BY " + order,
                       binds));
           }});
}

}  // namespace schema::packages
