// CHANGE_PACK and CHANGE_OUT_PACK: the exchange packets with the processing centre (tables of
// schema versions 29 and 55). The exchange window's packet library loads an incoming packet
// through CHANGE_PACK (the file, one item per change type, every record judged, the processing
// history) and writes an outgoing one through CHANGE_OUT_PACK (the file, one item per change type
// with the records it sends). None commits.
//
// A record is one line of text. What each change type accepts:
// - TRN (a card transaction): "card number;dd.mm.yyyy hh:nn:ss;amount", a card this network
//   knows, a real date-time and a number;
// - CARDS (a card of the network): the number of a card this network knows;
// - any other type: any line that is not blank.
// Every record of a loaded packet is kept: an accepted one in CHANGE_FILE_IN_RECORD (with its
// item and type, in the order of arrival), a refused one in CHANGE_ERROR_TRN with its reason
// until it is processed again and accepted, when it moves to the accepted ones.
//
// What an outgoing packet sends per change type: ZQK_TRN the goods transactions not sent yet,
// which are stamped with the packet's file (ZQK_TRN.PACKNUM_OUT); STOP_LIST the cards of the
// black list in force when the packet is made; TRN and any other type nothing (the card
// transactions reach the centre on line in this installation).

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/packages/Packages.h"

#include "core/DateTime.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/TextUtils.h"
#include "db/DatabaseError.h"
#include "db/Session.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace schema::packages {
namespace {

const char* const kBadFormat = "Неверный формат записи";
const char* const kUnknownCard = "Карта не найдена";
const char* const kBlankRecord = "Пустая запись";

std::vector<std::string> fieldsOf(const std::string& record) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = record.find(';', start);
        fields.push_back(core::trim(record.substr(start, end - start)));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

std::optional<std::int64_t> cardNumber(const std::string& text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    for (char ch : text)
        if (ch < '0' || ch > '9') return std::nullopt;
    return std::stoll(text);
}

// Whether the network knows a card, each number asked of the database once per call of a
// routine (a packet's records name the same cards again and again).
class KnownCards {
public:
    explicit KnownCards(db::Session& s) : s_(s) {}
    bool operator()(std::int64_t number) {
        const auto [it, fresh] = known_.try_emplace(number, false);
        if (fresh)
            it->second = s_.scalar("SELECT COUNT(*) FROM CARD WHERE GRAFNUM = :N", {{"N", number}})
                             .toInt64() > 0;
        return it->second;
    }

private:
    db::Session& s_;
    std::unordered_map<std::int64_t, bool> known_;
};

// The reason a record of the type is refused; empty when it is accepted.
std::string refusalOf(KnownCards& knownCard, const std::string& type, const std::string& record) {
    if (core::trim(record).empty()) return kBlankRecord;
    if (type == "TRN") {
        const std::vector<std::string> f = fieldsOf(record);
        int d = 0, m = 0, y = 0, h = 0, n = 0, sec = 0;
        char tail = 0;
        if (f.size() != 3 ||
            std::sscanf(f[1].c_str(), "%d.%d.%d %d:%d:%d%c", &d, &m, &y, &h, &n, &sec, &tail) !=
                6 ||
            !core::DateTime::tryFromDateTime(y, m, d, h, n, sec) ||
            !core::TryStrToFloat(f[2], core::FormatSettings::enUS()))
            return kBadFormat;
        const auto card = cardNumber(f[0]);
        if (!card) return kBadFormat;
        return knownCard(*card) ? std::string() : kUnknownCard;
    }
    if (type == "CARDS") {
        const auto card = cardNumber(core::trim(record));
        if (!card) return kBadFormat;
        return knownCard(*card) ? std::string() : kUnknownCard;
    }
    return {};
}

std::string typeOfItem(db::Session& s, const core::Variant& item) {
    const core::Variant type =
        s.scalar("SELECT TYPE_NAME FROM CHANGE_FILE_IN_ITEM WHERE ID = :I", {{"I", item}});
    if (type.isNull())
        raiseApplicationError(s, 20804, "Нет элемента файла обмена " + item.toString());
    return type.toString();
}

void addHistory(db::Session& s, const core::Variant& item, const std::string& description,
                std::int64_t count) {
    insertWithNextId(s, "CHANGE_FILE_IN_HISTORY", "ID",
                     "ID_FILE_ITEMS, DATEOF, DESCRIPTION, ITEMS_COUNT, DESC_TYPE",
                     ":I, :D, :T, :C, NULL",
                     {{"I", item}, {"D", sessionClock(s)}, {"T", description}, {"C", count}});
}

void keepAccepted(db::Session& s, const db::Binds& binds) {
    insertWithNextId(s, "CHANGE_FILE_IN_RECORD", "ID", "ID_FILE_ITEMS, TYPE_NAME, CONTENT",
                     ":I, :T, :C", binds);
}

// The session's note that the item was made by the load now running (1), so that none of its
// records is kept yet beside those this load keeps once each; LOAD_ITEM writes it for every item
// it gives.
std::string freshItemKey(const core::Variant& item) {
    return "CHANGE_PACK_FRESH_ITEM_" + item.toString();
}

void keepRefused(db::Session& s, const db::Binds& binds, const std::string& reason) {
    db::Binds withReason = binds;
    withReason.emplace_back("M", reason);
    insertWithNextId(s, "CHANGE_ERROR_TRN", "ID", "ID_FILE_ITEMS, TYPE_NAME, CONTENT, MESSAGE",
                     ":I, :T, :C, :M", withReason);
}

// Keeps the record of the item (binds I, T, C) judged with `reason` (empty: accepted) when the
// item does not keep its `occurrence` yet; one kept refused and accepted now moves to the
// accepted ones.
void keepRecord(db::Session& s, const db::Binds& binds, const std::string& reason,
                std::int64_t occurrence) {
    const char* const kSame = " WHERE ID_FILE_ITEMS = :I AND CONTENT = :C";
    const std::int64_t accepted =
        s.scalar(std::string("SELECT COUNT(*) FROM CHANGE_FILE_IN_RECORD") + kSame, binds)
            .toInt64();
    if (accepted >= occurrence) return;
    const core::Variant refusedId =
        s.scalar(std::string("SELECT MIN(ID) FROM CHANGE_ERROR_TRN") + kSame, binds);
    const std::int64_t refused =
        refusedId.isNull()
            ? 0
            : s.scalar(std::string("SELECT COUNT(*) FROM CHANGE_ERROR_TRN") + kSame, binds)
                  .toInt64();
    if (reason.empty()) {
        if (accepted + refused >= occurrence)
            deleteRows(s, "CHANGE_ERROR_TRN", "ID = :ID", {{"ID", refusedId}});
        return keepAccepted(s, binds);
    }
    if (accepted + refused < occurrence) keepRefused(s, binds, reason);
}

// The refused records of the items chosen by `where` (over CHANGE_ERROR_TRN E) judged again:
// those accepted now leave the refused ones, and each item gets a history row with the count it
// accepted. The result text for the person who asked.
std::string processAgain(db::Session& s, const std::string& where, const db::Binds& binds) {
    const db::RowSet rows = s.fetch(
        "SELECT E.ID, E.ID_FILE_ITEMS, E.TYPE_NAME, E.CONTENT FROM CHANGE_ERROR_TRN E WHERE " +
            where + " ORDER BY E.ID_FILE_ITEMS, E.ID",
        binds);
    KnownCards known(s);
    std::int64_t accepted = 0, item = -1, itemAccepted = 0;
    const auto closeItem = [&] {
        if (item >= 0) addHistory(s, item, "Повторная обработка", itemAccepted);
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::int64_t rowItem = rows.value(r, "ID_FILE_ITEMS").toInt64();
        if (rowItem != item) {
            closeItem();
            item = rowItem;
            itemAccepted = 0;
        }
        const std::string content = rows.value(r, "CONTENT").toString();
        const std::string reason = refusalOf(known, rows.value(r, "TYPE_NAME").toString(), content);
        if (!reason.empty()) continue;
        deleteRows(s, "CHANGE_ERROR_TRN", "ID = :ID", {{"ID", rows.value(r, "ID")}});
        keepAccepted(
            s,
            {{"I", rowItem}, {"T", rows.value(r, "TYPE_NAME")}, {"C", rows.value(r, "CONTENT")}});
        ++accepted;
        ++itemAccepted;
    }
    closeItem();
    return "Обработано записей: " + std::to_string(accepted) +
           ", осталось с ошибками: " + std::to_string(std::int64_t(rows.size()) - accepted);
}

void requireRecompilable(db::Session& s, const std::string& type) {
    if (s.scalar("SELECT COUNT(*) FROM CHANGE_TYPE WHERE TYPE_NAME = :T AND CAN_RECOMP = 1",
                 {{"T", type}})
            .toInt64() == 0)
        raiseApplicationError(s, 20803, "Транзакции типа " + type + " не обрабатываются повторно");
}

}  // namespace

void registerChangePack(db::RoutineRegistry& r) {
    const std::string P = "CHANGE_PACK";

    // BEGIN_FILE_IN(PID_FILE, PNAME, PDATE_OF_SEND, PSERVER_NUM, PREPEAT 1/0): an incoming
    // packet file under the number its sender gave it, taken now. A file already taken is
    // refused (20801) unless PREPEAT is 1; then it is taken again as it stands.
    r.add({P,
           "BEGIN_FILE_IN",
           {in("PID_FILE", kInt), in("PNAME"), in("PDATE_OF_SEND", kDate), in("PSERVER_NUM", kInt),
            in("PREPEAT", kInt)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireInt(c, "PID_FILE");
               if (s.scalar("SELECT COUNT(*) FROM CHANGE_FILE_IN WHERE ID_FILE = :F", {{"F", id}})
                       .toInt64() > 0) {
                   if (intOr(c, "PREPEAT", 0) == 1) return;
                   raiseApplicationError(s, 20801,
                                         "Файл обмена №" + std::to_string(id) + " уже загружен");
               }
               // Another desk taking the same new file at once makes this insert wait for its
               // commit and then fail: the file is loaded already.
               try {
                   db::Transaction taking(s);
                   s.execute(
                       "INSERT INTO CHANGE_FILE_IN (ID_FILE, NAME, DATE_OF_SEND, DATE_OF_IN, "
                       "SERVER_NUM) VALUES (:F, :N, :S, :I, :SRV)",
                       {{"F", id},
                        {"N", c.in("PNAME")},
                        {"S", c.in("PDATE_OF_SEND")},
                        {"I", sessionClock(s)},
                        {"SRV", c.in("PSERVER_NUM")}});
                   taking.commit();
               } catch (const db::DatabaseError& error) {
                   if (error.code() != db::ora::kUniqueViolation) throw;
                   if (intOr(c, "PREPEAT", 0) == 1) return;
                   raiseApplicationError(s, 20801,
                                         "Файл обмена №" + std::to_string(id) + " уже загружен");
               }
           }});
    // LOAD_ITEM(PID_FILE, PTYPE_NAME, PCOUNT) -> the ID of the file's item of that change type,
    // made with its count of records when the file has none yet. A type this centre does not
    // exchange is refused (20802).
    r.add({P,
           "LOAD_ITEM",
           {in("PID_FILE", kInt), in("PTYPE_NAME"), in("PCOUNT", kInt)},
           kInt,
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::string type = textOf(c, "PTYPE_NAME");
               if (s.scalar("SELECT COUNT(*) FROM CHANGE_TYPE WHERE TYPE_NAME = :T", {{"T", type}})
                       .toInt64() == 0)
                   raiseApplicationError(s, 20802, "Неизвестный тип элемента обмена: " + type);
               const db::Binds key{{"F", c.in("PID_FILE")}, {"T", type}};
               const core::Variant found = s.scalar(
                   "SELECT ID FROM CHANGE_FILE_IN_ITEM WHERE ID_FILE = :F AND TYPE_NAME = :T", key);
               if (!found.isNull()) {
                   s.setStateValue(freshItemKey(found), std::int64_t(0));
                   return c.result(found);
               }
               db::Binds binds = key;
               binds.emplace_back("C", c.in("PCOUNT"));
               const core::Variant made =
                   insertWithNextId(s, "CHANGE_FILE_IN_ITEM", "ID",
                                    "ID_FILE, TYPE_NAME, COUNT_ITEMS", ":F, :T, :C", binds);
               s.setStateValue(freshItemKey(made), std::int64_t(1));
               c.result(made);
           }});
    // LOAD_RECORDS(PID_ITEM, PRECORDS) -> how many of the records were accepted. PRECORDS holds
    // records of the item one a line, each as "<occurrence><TAB><record>": the occurrence says
    // which time the same text stands in the item (1 the first). Every record is kept (see the
    // top of this file): a record taken again, whose occurrence the item keeps already, is not
    // kept twice (one kept refused and accepted now moves to the accepted ones), and equal
    // records of one packet are each kept; the records of an item the running load made are
    // kept without looking for earlier ones. A line without its occurrence is refused (20805).
    r.add({P, "LOAD_RECORDS", {in("PID_ITEM", kInt), in("PRECORDS")}, kInt, [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::string type = typeOfItem(s, c.in("PID_ITEM"));
               const std::string records = textOf(c, "PRECORDS");
               KnownCards known(s);
               const bool fresh = s.stateValue(freshItemKey(c.in("PID_ITEM"))).toString() == "1";
               std::int64_t accepted = 0;
               for (std::size_t start = 0; start < records.size();) {
                   const std::size_t end = std::min(records.find('\n', start), records.size());
                   const std::string_view line(records.data() + start, end - start);
                   start = end + 1;
                   const std::size_t tab = line.find('\t');
                   std::int64_t occurrence = 0;
                   for (std::size_t i = 0; i < tab && tab != std::string_view::npos; ++i)
                       occurrence = line[i] >= '0' && line[i] <= '9' && occurrence < 1'000'000'000
                                        ? occurrence * 10 + (line[i] - '0')
                                        : -1;
                   if (tab == std::string_view::npos || occurrence < 1)
                       raiseApplicationError(s, 20805, "Запись без номера повторения");
                   const std::string content(line.substr(tab + 1));
                   const std::string reason = refusalOf(known, type, content);
                   const db::Binds binds{{"I", c.in("PID_ITEM")}, {"T", type}, {"C", content}};
                   if (!fresh)
                       keepRecord(s, binds, reason, occurrence);
                   else if (reason.empty())
                       keepAccepted(s, binds);
                   else
                       keepRefused(s, binds, reason);
                   if (reason.empty()) ++accepted;
               }
               c.result(accepted);
           }});
    // END_ITEM(PID_ITEM, PACCEPTED, PREFUSED): the end of the item's load; its processing
    // history: "Загружено записей" with the accepted count, and "Отказано записей" with the
    // refused count when there are any.
    r.add({P,
           "END_ITEM",
           {in("PID_ITEM", kInt), in("PACCEPTED", kInt), in("PREFUSED", kInt)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               s.setStateValue(freshItemKey(c.in("PID_ITEM")), std::int64_t(0));
               addHistory(s, c.in("PID_ITEM"), "Загружено записей", intOr(c, "PACCEPTED", 0));
               if (const std::int64_t refused = intOr(c, "PREFUSED", 0); refused > 0)
                   addHistory(s, c.in("PID_ITEM"), "Отказано записей", refused);
           }});
    // GET_ERROR_TYPE -> cursor TYPE_NAME, DESCRIPTION, CAN_RECOMP of the change types that have
    // refused transactions, by RANGE.
    r.add({P, "GET_ERROR_TYPE", {}, kCursor, [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT T.TYPE_NAME, T.DESCRIPTION, T.CAN_RECOMP FROM CHANGE_TYPE T WHERE "
                   "EXISTS (SELECT 1 FROM CHANGE_ERROR_TRN E WHERE E.TYPE_NAME = T.TYPE_NAME) "
                   "ORDER BY T.RANGE, T.TYPE_NAME"));
           }});
    // GET_ERROR_TRN(PTYPE_NAME) -> cursor ID_FILE, CONTENT, MESSAGE of the refused transactions
    // of that type, by file and arrival.
    r.add({P, "GET_ERROR_TRN", {in("PTYPE_NAME")}, kCursor, [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT I.ID_FILE, E.CONTENT, E.MESSAGE FROM CHANGE_ERROR_TRN E JOIN "
                   "CHANGE_FILE_IN_ITEM I ON I.ID = E.ID_FILE_ITEMS WHERE E.TYPE_NAME = :T "
                   "ORDER BY I.ID_FILE, E.ID",
                   {{"T", c.in("PTYPE_NAME")}}));
           }});
    // ERROR_TRN_IN_FILE(PID_ITEM, PCAN_RECOMP out, DATASET out): the item's refused
    // transactions (CONTENT, MESSAGE) and whether its type may be processed again (1).
    r.add({P,
           "ERROR_TRN_IN_FILE",
           {in("PID_ITEM", kInt), out("PCAN_RECOMP", kInt), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds item{{"I", c.in("PID_ITEM")}};
               c.out("PCAN_RECOMP", s.scalar("SELECT T.CAN_RECOMP FROM CHANGE_FILE_IN_ITEM I JOIN "
                                             "CHANGE_TYPE T ON T.TYPE_NAME = I.TYPE_NAME WHERE "
                                             "I.ID = :I",
                                             item));
               c.outCursor("DATASET", s.fetch("SELECT E.CONTENT, E.MESSAGE FROM CHANGE_ERROR_TRN E "
                                              "WHERE E.ID_FILE_ITEMS = :I ORDER BY E.ID",
                                              item));
           }});
    // RECOMPILE_CHANGE_TYPE_IN_FILE(PID_ITEM, RESULT out): the item's refused transactions
    // judged again (see processAgain); a type that is not processed again is refused (20803).
    r.add({P,
           "RECOMPILE_CHANGE_TYPE_IN_FILE",
           {in("PID_ITEM", kInt), out("RESULT")},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               requireRecompilable(s, typeOfItem(s, c.in("PID_ITEM")));
               c.out("RESULT", processAgain(s, "E.ID_FILE_ITEMS = :I", {{"I", c.in("PID_ITEM")}}));
           }});
    // RECOMPILE_CHANGE_TYPE(PCHANGE_IN_TYPE, RESULT out): every refused transaction of the type
    // judged again; refused as above.
    r.add(
        {P,
         "RECOMPILE_CHANGE_TYPE",
         {in("PCHANGE_IN_TYPE"), out("RESULT")},
         {},
         [](db::CallContext& c) {
             db::Session& s = c.session();
             requireRecompilable(s, textOf(c, "PCHANGE_IN_TYPE"));
             c.out("RESULT", processAgain(s, "E.TYPE_NAME = :T", {{"T", c.in("PCHANGE_IN_TYPE")}}));
         }});

    const std::string O = "CHANGE_OUT_PACK";
    // GET_CHANGE_SERVER -> the number of the centre's exchange server (CHANGE_SERVER; 0 when
    // none is set).
    r.add({O, "GET_CHANGE_SERVER", {}, kInt, [](db::CallContext& c) {
               const core::Variant n =
                   c.session().scalar("SELECT MAX(SERVER_NUM) FROM CHANGE_SERVER");
               c.result(n.isNull() ? std::int64_t(0) : n.toInt64());
           }});
    // GET_CHANGE_OUT_TYPE -> cursor TYPE_NAME, DESCRIPTION, RANGE of the change types sent in
    // every packet (OUTGOING 1), by RANGE.
    r.add({O, "GET_CHANGE_OUT_TYPE", {}, kCursor, [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT T.TYPE_NAME, T.DESCRIPTION, T.RANGE FROM CHANGE_TYPE T WHERE "
                   "T.OUTGOING = 1 ORDER BY T.RANGE, T.TYPE_NAME"));
           }});
    // NEW_FILE_OUT(PEMITENT, PFILIAL, PSERVER_NUM) -> the number of a new outgoing file, made
    // now and named "<issuer %.4d><branch %.2d>_<number %.6d>.dat".
    r.add({O,
           "NEW_FILE_OUT",
           {in("PEMITENT", kInt), in("PFILIAL", kInt), in("PSERVER_NUM", kInt)},
           kInt,
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = insertWithNextId(
                   s, "CHANGE_FILE_OUT", "ID_FILE", "NAME, DATE_OF, SERVER_NUM", "'', :D, :S",
                   {{"D", sessionClock(s)}, {"S", c.in("PSERVER_NUM")}});
               char name[64];
               std::snprintf(name, sizeof name, "%04d%02d_%06lld.dat", int(intOr(c, "PEMITENT", 0)),
                             int(intOr(c, "PFILIAL", 0)), static_cast<long long>(id));
               s.execute("UPDATE CHANGE_FILE_OUT SET NAME = :N WHERE ID_FILE = :F",
                         {{"N", std::string(name)}, {"F", id}});
               c.result(id);
           }});
    // GET_FILE_OUT_NAME(PID_FILE) -> the name of the outgoing file; null for none.
    r.add({O, "GET_FILE_OUT_NAME", {in("PID_FILE", kInt)}, kText, [](db::CallContext& c) {
               c.result(c.session().scalar("SELECT NAME FROM CHANGE_FILE_OUT WHERE ID_FILE = :F",
                                           {{"F", c.in("PID_FILE")}}));
           }});
    // ADD_ITEM_OUT(PID_FILE, PTYPE_NAME) -> the count of records the outgoing file sends of that
    // type (see the top of this file), kept as its item.
    r.add(
        {O, "ADD_ITEM_OUT", {in("PID_FILE", kInt), in("PTYPE_NAME")}, kInt, [](db::CallContext& c) {
             db::Session& s = c.session();
             const std::string type = textOf(c, "PTYPE_NAME");
             const db::Binds file{{"F", c.in("PID_FILE")}};
             if (type == "ZQK_TRN")
                 s.execute("UPDATE ZQK_TRN SET PACKNUM_OUT = :F WHERE PACKNUM_OUT = 0", file);
             std::int64_t count = 0;
             if (type == "ZQK_TRN")
                 count = s.scalar("SELECT COUNT(*) FROM ZQK_TRN WHERE PACKNUM_OUT = :F", file)
                             .toInt64();
             else if (type == "STOP_LIST")
                 count = s.scalar(
                              "SELECT COUNT(*) FROM BLACK_LIST B JOIN CARD C ON C.ID = "
                              "B.ID_KARTY WHERE B.DATE_FROM <= :D AND (B.DATE_TO IS NULL "
                              "OR B.DATE_TO >= :D)",
                              {{"D", sessionClock(s)}})
                             .toInt64();
             insertWithNextId(s, "CHANGE_FILE_OUT_ITEM", "ID", "ID_FILE, TYPE_NAME, ITEMS_COUNT",
                              ":F, :T, :C", {{"F", c.in("PID_FILE")}, {"T", type}, {"C", count}});
             c.result(count);
         }});
    // GET_TRN_FOR_FILE(PID_FILE, PCHANGE_OUT_TYPE, DATASET out): the records the outgoing file
    // sends of that type: ZQK_TRN ID_CHECK, DATEOF, GRAF_NUM, SUMPRICE of its goods
    // transactions; STOP_LIST GRAFNUM, DATE_FROM, REASON of the black list in force when the file
    // was made; none of any other type (a single column RECORD_TEXT).
    r.add({O,
           "GET_TRN_FOR_FILE",
           {in("PID_FILE", kInt), in("PCHANGE_OUT_TYPE"), out("DATASET", kCursor)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::string type = textOf(c, "PCHANGE_OUT_TYPE");
               const db::Binds file{{"F", c.in("PID_FILE")}};
               if (type == "ZQK_TRN")
                   return c.outCursor("DATASET",
                                      s.fetch("SELECT ID_CHECK, DATEOF, GRAF_NUM, SUMPRICE FROM "
                                              "ZQK_TRN WHERE PACKNUM_OUT = :F ORDER BY DATEOF, "
                                              "ID_CHECK",
                                              file));
               if (type == "STOP_LIST")
                   return c.outCursor(
                       "DATASET",
                       s.fetch("SELECT C.GRAFNUM, B.DATE_FROM, B.REASON FROM BLACK_LIST B JOIN "
                               "CARD C ON C.ID = B.ID_KARTY JOIN CHANGE_FILE_OUT F ON F.ID_FILE = "
                               ":F WHERE B.DATE_FROM <= F.DATE_OF AND (B.DATE_TO IS NULL OR "
                               "B.DATE_TO >= F.DATE_OF) ORDER BY C.GRAFNUM",
                               file));
               c.outCursor("DATASET", s.fetch("SELECT CAST(NULL AS VARCHAR(4000)) AS RECORD_TEXT "
                                              "FROM DUAL WHERE 1 = 0"));
           }});
}

}  // namespace schema::packages
