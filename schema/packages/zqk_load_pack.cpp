// ZQK_LOAD_PACK: the goods-check import. The loader sends each check's payments (heads) and
// goods lines into the session's load tables X$ZQK_HEAD_PAYS and X$ZQK_TRADE_HOUSE, accepted or
// refused with their reasons; COMPILE_ZQK_TRN turns the session's checks into goods transactions
// (ZQK_TRN with their lines ZQK_TRN_SPEC) or refused checks (ZQK_TRN_FALSE, ZQK_TRN_SPEC_FALSE);
// the refused checks are corrected, deleted or sent through the compilation again. The goods
// base is ZQK_GDS.
//
// Values in the load tables and the refused tables are texts: numbers with a decimal point,
// date-times "dd.mm.yyyy hh:nn:ss" (the refused ones as they were written).
//
// The compilation, check by check (a check is every head and line of one ID):
// - a check with a refused head or line: all its heads and lines are refused, state DATA_ERROR,
//   each head keeping its reasons;
// - otherwise each payment in turn: a check already compiled before, or a payment (the check's
//   ID and card) compiled already, by this compilation (a file loaded twice, a check repeated
//   in another file) or by another desk's, is REPETITION; a card this
//   network does not know is NF_144 (the other networks' transactions are not kept here); a
//   known card without a transaction at the check's date and time (to the second) is NF_139;
//   a transaction whose service does not take part in the import (SERVICE.ZQK 0) is DS_139;
//   else OK: a goods transaction at that transaction's point of sale and terminal, for the
//   payment's sum in roubles, GUID_139 naming the card transaction. The check's goods lines
//   go with its first accepted payment, named, measured and taxed from the goods base when the
//   code is known there (the line's own name otherwise); a refused payment's check lines go to
//   the refused lines once.
// - every head of the session gets its state (the result window shows it).
// A check with goods lines but no payment makes nothing. The states NF_XJW, DS_XJW and
// "NF 139/144/XJW" of the other card systems are never given here.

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
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace schema::packages {
namespace {

const char* const kHeadColumns[] = {"ID",      "OBJTYPE", "OBJCODE",  "DATETIME", "CHECKNUM",
                                    "DESKNUM", "PAYCODE", "CURRCODE", "PAYNAME",  "CURRABBR",
                                    "TOTSUM",  "TOTBASE", "TOTRUBL",  "PAYCARD",  "CASHRATE"};
const char* const kHeadParams[] = {"PID",      "POBJTYPE", "POBJCODE",  "PDATETIME", "PCHECKNUM",
                                   "PDESKNUM", "PPAYCODE", "PCURRCODE", "PPAYNAME",  "PCURRABBR",
                                   "PTOTSUM",  "PTOTBASE", "PTOTRUBL",  "PPAYCARD",  "PCASHRATE"};
const char* const kBodyColumns[] = {"ID",       "BCODE",   "GDSCODE", "ARTIC", "PRODTYPE",
                                    "PRODCODE", "GDSNAME", "PRICE",   "QNTY"};
const char* const kBodyParams[] = {"PID",       "PBCODE",   "PGDSCODE", "PARTIC", "PPRODTYPE",
                                   "PPRODCODE", "PGDSNAME", "PPRICE",   "PQNTY"};

std::string columnList(const char* const* names, std::size_t count, const char* prefix = "") {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += (i ? ", " : "") + std::string(prefix) + names[i];
    return out;
}

std::string loadDateText(const core::DateTime& value) {
    return core::FormatDateTime("dd.mm.yyyy hh:nn:ss", value, core::FormatSettings::ruRU());
}

// A number sent as a float, kept as text with a decimal point.
std::string numberText(const core::Variant& value) {
    if (value.isNull()) return {};
    // As "%.15g" writes it, without the C library's locale lookups.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble(),
                                       std::chars_format::general, 15);
    return std::string(buffer, written.ptr);
}

// A stored number text ("12.5", also "12,5"); nullopt when it is none.
std::optional<double> storedNumber(std::string text) {
    text = core::trim(text);
    for (char& c : text)
        if (c == ',') c = '.';
    return core::TryStrToFloat(text, core::FormatSettings::enUS());
}

std::optional<core::DateTime> storedDate(const std::string& text) {
    int d = 0, m = 0, y = 0, h = 0, n = 0, s = 0;
    if (std::sscanf(text.c_str(), "%d.%d.%d %d:%d:%d", &d, &m, &y, &h, &n, &s) != 6)
        return std::nullopt;
    return core::DateTime::tryFromDateTime(y, m, d, h, n, s);
}

std::string newGuid() {
    static std::mt19937_64 generator{std::random_device{}()};
    char buffer[33];
    std::snprintf(buffer, sizeof buffer, "%016llX%016llX",
                  static_cast<unsigned long long>(generator()),
                  static_cast<unsigned long long>(generator()));
    return buffer;
}

db::Binds sessionBind(db::Session& s) {
    return {{"S", currentSessionId(s)}};
}

// The statement that puts a head into the session's load table, its values bound by column.
const std::string& headInsertSql() {
    static const std::string sql =
        "INSERT INTO X$ZQK_HEAD_PAYS (SESSION_ID, " +
        columnList(kHeadColumns, std::size(kHeadColumns)) + ", STATE, REASON) VALUES (:S, " +
        columnList(kHeadColumns, std::size(kHeadColumns), ":") + ", :STATE, :REASON)";
    return sql;
}

void insertHead(db::CallContext& c, bool refused) {
    db::Binds binds = sessionBind(c.session());
    for (std::size_t i = 0; i < std::size(kHeadColumns); ++i) {
        const core::Variant& v = c.in(kHeadParams[i]);
        std::string text;
        if (refused || v.isNull())
            text = v.isNull() ? std::string() : v.toString();
        else if (i == 3)
            text = loadDateText(v.toDateTime());
        else if (i >= 10 && i <= 12)
            text = numberText(v);
        else
            text = v.toString();
        binds.emplace_back(kHeadColumns[i], text);
    }
    binds.emplace_back("STATE", refused ? core::Variant("DATA_ERROR") : core::Variant());
    binds.emplace_back("REASON", refused ? c.in("P_REASON") : core::Variant());
    c.session().execute(headInsertSql(), binds);
}

void insertBody(db::CallContext& c, bool refused) {
    db::Binds binds = sessionBind(c.session());
    for (std::size_t i = 0; i < std::size(kBodyColumns); ++i) {
        const core::Variant& v = c.in(kBodyParams[i]);
        std::string text = v.isNull()                         ? std::string()
                           : (!refused && (i == 7 || i == 8)) ? numberText(v)
                                                              : v.toString();
        binds.emplace_back(kBodyColumns[i], text);
    }
    binds.emplace_back("REASON", refused ? c.in("P_REASON") : core::Variant());
    static const std::string sql =
        "INSERT INTO X$ZQK_TRADE_HOUSE (SESSION_ID, " +
        columnList(kBodyColumns, std::size(kBodyColumns)) + ", REASON) VALUES (:S, " +
        columnList(kBodyColumns, std::size(kBodyColumns), ":") + ", :REASON)";
    c.session().execute(sql, binds);
}

std::vector<db::ParamDef> headParams(bool refused) {
    std::vector<db::ParamDef> p;
    for (std::size_t i = 0; i < std::size(kHeadParams); ++i) {
        ParamType type = kText;
        if (!refused && i == 3) type = kDate;
        if (!refused && i >= 10 && i <= 12) type = kFloat;
        p.push_back(in(kHeadParams[i], type));
    }
    if (refused) p.push_back(in("P_REASON"));
    return p;
}

std::vector<db::ParamDef> bodyParams(bool refused) {
    std::vector<db::ParamDef> p;
    for (std::size_t i = 0; i < std::size(kBodyParams); ++i)
        p.push_back(in(kBodyParams[i], !refused && i >= 7 ? kFloat : kText));
    if (refused) p.push_back(in("P_REASON"));
    return p;
}

void refuseHead(db::Session& s, const db::RowSet& heads, std::size_t r, const std::string& state) {
    db::Binds binds;
    for (const char* column : kHeadColumns) binds.emplace_back(column, heads.value(r, column));
    binds.emplace_back("STATE", state);
    binds.emplace_back("REASON", heads.value(r, "REASON"));
    insertWithNextId(s, "ZQK_TRN_FALSE", "ROW_KEY",
                     columnList(kHeadColumns, std::size(kHeadColumns)) + ", STATE, REASON",
                     columnList(kHeadColumns, std::size(kHeadColumns), ":") + ", :STATE, :REASON",
                     binds);
}

// The check's goods lines to keep, by position: when the check was loaded `copies` times in one
// import (a file chosen again, a check repeated), its lines are there as often, and of each
// kind of line only its share of one load is kept (two equal lines of one check stay two).
std::vector<std::size_t> linesOnce(const db::RowSet& lines, std::size_t copies) {
    std::vector<std::string> texts;
    std::map<std::string, std::size_t> seen;
    for (std::size_t r = 0; r < lines.size(); ++r) {
        std::string text = lines.value(r, "REASON").toString();
        for (const char* column : kBodyColumns) text += '\x1f' + lines.value(r, column).toString();
        ++seen[text];
        texts.push_back(std::move(text));
    }
    std::vector<std::size_t> kept;
    std::map<std::string, std::size_t> taken;
    for (std::size_t r = 0; r < lines.size(); ++r)
        if (taken[texts[r]]++ < (seen[texts[r]] + copies - 1) / copies) kept.push_back(r);
    return kept;
}

void refuseLines(db::Session& s, const db::RowSet& lines, const std::vector<std::size_t>& kept) {
    for (const std::size_t r : kept) {
        db::Binds binds;
        for (const char* column : kBodyColumns) binds.emplace_back(column, lines.value(r, column));
        binds.emplace_back("REASON", lines.value(r, "REASON"));
        insertWithNextId(s, "ZQK_TRN_SPEC_FALSE", "ROW_KEY",
                         columnList(kBodyColumns, std::size(kBodyColumns)) + ", REASON",
                         columnList(kBodyColumns, std::size(kBodyColumns), ":") + ", :REASON",
                         binds);
    }
}

struct Match {
    std::string state;
    db::RowSet trn;  // the card transaction when one was found
};

Match matchPayment(db::Session& s, const std::string& card, const core::DateTime& when) {
    const auto number = storedNumber(card);
    if (!number ||
        s.scalar("SELECT COUNT(*) FROM CARD WHERE GRAFNUM = :N", {{"N", std::int64_t(*number)}})
                .toInt64() == 0)
        return {"NF_144", {}};
    db::RowSet trn = s.fetch(
        "SELECT T.TRN_GUID, T.ID_EMITENT, T.ID_POS, T.NUM_TERMINAL, S.ZQK FROM TRN T"
        "  JOIN CARD C ON C.ID = T.ID_KARTY JOIN SERVICE S ON S.ID = T.ID_SERVICE"
        " WHERE C.GRAFNUM = :N AND T.DATEOF >= :D1 AND T.DATEOF < :D2 ORDER BY T.ID",
        {{"N", std::int64_t(*number)},
         {"D1", when},
         {"D2", core::DateTime(when.serial() + 1.0 / 86400.0)}});
    if (trn.empty()) return {"NF_139", {}};
    if (trn.value(0, "ZQK").toInt64() != 1) return {"DS_139", std::move(trn)};
    return {"OK", std::move(trn)};
}

void acceptLines(db::Session& s, const db::RowSet& lines, const std::vector<std::size_t>& kept,
                 const std::string& trnGuid) {
    for (const std::size_t r : kept) {
        const std::string code = lines.value(r, "GDSCODE").toString();
        const db::RowSet goods = s.fetch(
            "SELECT GDS_NAME, MEASURMENT, VAT FROM ZQK_GDS WHERE GDS_CODE = :C", {{"C", code}});
        const bool known = !goods.empty();
        const auto qnty = storedNumber(lines.value(r, "QNTY").toString());
        const auto price = storedNumber(lines.value(r, "PRICE").toString());
        s.execute(
            "INSERT INTO ZQK_TRN_SPEC (TRN_GUID, ZQK_TRN_GUID, GDSCODE, GDSNAME, MEASUREMENT, "
            "AMOUNT, PRICE, VAT) VALUES (:G, :T, :C, :N, :M, :A, :P, :V)",
            {{"G", newGuid()},
             {"T", trnGuid},
             {"C", code},
             {"N", known ? goods.value(0, "GDS_NAME") : lines.value(r, "GDSNAME")},
             {"M", known ? goods.value(0, "MEASURMENT") : core::Variant()},
             {"A", qnty ? core::Variant(*qnty) : core::Variant()},
             {"P", price ? core::Variant(*price) : core::Variant()},
             {"V", known ? goods.value(0, "VAT") : core::Variant()}});
    }
}

// The goods transaction of an accepted payment, with the check's goods lines `kept` when they
// are given. False when the payment (the check's ID and card) has a transaction already: a payment
// is compiled once (ZQK_TRN_ONE_PER_PAYMENT), and another desk compiling the same check at the
// same time makes this insert wait for its commit and then fail.
bool insertTransaction(db::Session& s, const std::string& id, const std::string& card,
                       const core::DateTime& when, const db::RowSet& heads, std::size_t r,
                       const Match& match, const core::Variant& ownIssuer, const db::RowSet& lines,
                       const std::vector<std::size_t>* kept) {
    const std::string guid = newGuid();
    const auto sum = storedNumber(heads.value(r, "TOTRUBL").toString());
    db::Transaction payment(s);
    try {
        s.execute(
            "INSERT INTO ZQK_TRN (TRN_GUID, ID_CHECK, DATEOF, PAYCARD, GRAF_NUM, EMITENT, "
            "POS_EMITENT, POS, TERMINAL, SUMPRICE, STATE, GUID_139, PACKNUM_OUT) VALUES (:G, :ID, "
            ":D, :CARD, :N, :E, :PE, :P, :T, :SUM, 1, :G139, 0)",
            {{"G", guid},
             {"ID", id},
             {"D", when},
             {"CARD", card},
             {"N", std::int64_t(*storedNumber(card))},
             {"E", ownIssuer},
             {"PE", match.trn.value(0, "ID_EMITENT")},
             {"P", match.trn.value(0, "ID_POS")},
             {"T", match.trn.value(0, "NUM_TERMINAL")},
             {"SUM", sum ? core::Variant(*sum) : core::Variant()},
             {"G139", match.trn.value(0, "TRN_GUID")}});
    } catch (const db::DatabaseError& error) {
        if (error.code() != db::ora::kUniqueViolation) throw;
        return false;
    }
    if (kept) acceptLines(s, lines, *kept, guid);
    payment.commit();
    return true;
}

void compileCheck(db::Session& s, const std::string& id, const core::Variant& ownIssuer) {
    db::Binds key = sessionBind(s);
    key.emplace_back("ID", id);
    const db::RowSet heads =
        s.fetch("SELECT " + columnList(kHeadColumns, std::size(kHeadColumns)) +
                    ", STATE, REASON FROM X$ZQK_HEAD_PAYS WHERE SESSION_ID = :S AND ID = :ID",
                key);
    const db::RowSet lines =
        s.fetch("SELECT " + columnList(kBodyColumns, std::size(kBodyColumns)) +
                    ", REASON FROM X$ZQK_TRADE_HOUSE WHERE SESSION_ID = :S AND ID = :ID",
                key);
    if (heads.empty()) return;
    auto setState = [&](const std::string& state) {
        db::Binds b = key;
        b.emplace_back("ST", state);
        s.execute("UPDATE X$ZQK_HEAD_PAYS SET STATE = :ST WHERE SESSION_ID = :S AND ID = :ID", b);
    };
    // A payment is its check's ID and card; a payment there more than once was loaded more than
    // once in this import, and its copies are repetitions.
    std::map<std::string, std::size_t> copiesOf;
    for (std::size_t r = 0; r < heads.size(); ++r) ++copiesOf[heads.value(r, "PAYCARD").toString()];
    std::size_t copies = 1;
    for (const auto& [card, count] : copiesOf) copies = std::max(copies, count);
    const std::vector<std::size_t> kept = linesOnce(lines, copies);
    bool dataError = false;
    for (std::size_t r = 0; r < heads.size(); ++r)
        dataError = dataError || !heads.value(r, "REASON").isNull();
    for (std::size_t r = 0; r < lines.size(); ++r)
        dataError = dataError || !lines.value(r, "REASON").isNull();
    std::set<std::string> judged;  // the cards of this check judged so far
    if (dataError) {
        for (std::size_t r = 0; r < heads.size(); ++r)
            if (judged.insert(heads.value(r, "PAYCARD").toString()).second)
                refuseHead(s, heads, r, "DATA_ERROR");
        refuseLines(s, lines, kept);
        setState("DATA_ERROR");
        return;
    }
    const bool compiledBefore =
        s.scalar("SELECT COUNT(*) FROM ZQK_TRN WHERE ID_CHECK = :ID", {{"ID", id}}).toInt64() > 0;
    bool linesPlaced = false;
    // A payment's first copy gets its state and its other copies are repetitions. The load
    // table has no key of its own, so the rows of a payment loaded more than once are written
    // again, each with its state.
    const auto setPaymentState = [&](const std::string& card, const std::string& state) {
        db::Binds b = key;
        b.emplace_back("CARD", card);
        if (copiesOf[card] == 1) {
            b.emplace_back("ST", state);
            s.execute(
                "UPDATE X$ZQK_HEAD_PAYS SET STATE = :ST WHERE SESSION_ID = :S AND ID = :ID AND "
                "PAYCARD = :CARD",
                b);
            return;
        }
        deleteRows(s, "X$ZQK_HEAD_PAYS", "SESSION_ID = :S AND ID = :ID AND PAYCARD = :CARD", b);
        bool first = true;
        for (std::size_t r = 0; r < heads.size(); ++r) {
            if (heads.value(r, "PAYCARD").toString() != card) continue;
            db::Binds row = sessionBind(s);
            for (const char* column : kHeadColumns)
                row.emplace_back(column, heads.value(r, column));
            row.emplace_back("STATE", std::exchange(first, false) ? state : "REPETITION");
            row.emplace_back("REASON", heads.value(r, "REASON"));
            s.execute(headInsertSql(), row);
        }
    };
    for (std::size_t r = 0; r < heads.size(); ++r) {
        const auto when = storedDate(heads.value(r, "DATETIME").toString());
        const std::string card = heads.value(r, "PAYCARD").toString();
        // A copy keeps the state its payment's first copy gets; it is refused as a repetition.
        if (!judged.insert(card).second) {
            refuseHead(s, heads, r, "REPETITION");
            continue;
        }
        Match match = compiledBefore ? Match{"REPETITION", {}}
                      : when         ? matchPayment(s, card, *when)
                                     : Match{"DATA_ERROR", {}};
        if (match.state == "OK" &&
            !insertTransaction(s, id, card, *when, heads, r, match, ownIssuer, lines,
                               linesPlaced ? nullptr : &kept))
            match.state = "REPETITION";
        setPaymentState(card, match.state);
        if (match.state != "OK") {
            refuseHead(s, heads, r, match.state);
            continue;
        }
        linesPlaced = true;
    }
    if (!linesPlaced) refuseLines(s, lines, kept);
}

}  // namespace

void registerZqkLoadPack(db::RoutineRegistry& r) {
    const std::string P = "ZQK_LOAD_PACK";

    // CLEAR_TEMP_TABLES: empties the session's load tables.
    r.add({P, "CLEAR_TEMP_TABLES", {}, {}, [](db::CallContext& c) {
               db::Session& s = c.session();
               deleteRows(s, "X$ZQK_HEAD_PAYS", "SESSION_ID = :S", sessionBind(s));
               deleteRows(s, "X$ZQK_TRADE_HOUSE", "SESSION_ID = :S", sessionBind(s));
           }});
    // The four inserts below are one statement each (oneStatement): a line the database refuses
    // leaves nothing to undo, and a file of checks sets no savepoint for each of its lines.
    // INSERT_HEAD_PAYS(PID, POBJTYPE, POBJCODE, PDATETIME date-time, PCHECKNUM, PDESKNUM,
    // PPAYCODE, PCURRCODE, PPAYNAME, PCURRABBR, PTOTSUM, PTOTBASE, PTOTRUBL floats, PPAYCARD,
    // PCASHRATE): one accepted payment of a check into the session's load table.
    r.add({P,
           "INSERT_HEAD_PAYS",
           headParams(false),
           {},
           [](db::CallContext& c) { insertHead(c, false); },
           true});
    // INSERT_CANCELED_HEAD_PAYS(the same fifteen as texts, P_REASON): a refused payment, its
    // values as written, state DATA_ERROR with the reasons.
    r.add({P,
           "INSERT_CANCELED_HEAD_PAYS",
           headParams(true),
           {},
           [](db::CallContext& c) { insertHead(c, true); },
           true});
    // INSERT_BODY(PID, PBCODE, PGDSCODE, PARTIC, PPRODTYPE, PPRODCODE, PGDSNAME, PPRICE and
    // PQNTY floats): one accepted goods line of the check PID.
    r.add({P,
           "INSERT_BODY",
           bodyParams(false),
           {},
           [](db::CallContext& c) { insertBody(c, false); },
           true});
    // INSERT_CANCELED_BODY_PAYS(the same nine as texts, P_REASON): a refused goods line.
    r.add({P,
           "INSERT_CANCELED_BODY_PAYS",
           bodyParams(true),
           {},
           [](db::CallContext& c) { insertBody(c, true); },
           true});

    // COMPILE_ZQK_TRN: the session's checks into goods transactions or refused checks (see the
    // top of this file); the load tables keep the heads with their states.
    r.add({P, "COMPILE_ZQK_TRN", {}, {}, [](db::CallContext& c) {
               db::Session& s = c.session();
               const core::Variant own = s.scalar("SELECT EMITENT FROM INSTALLATION");
               const db::RowSet ids = s.fetch(
                   "SELECT DISTINCT ID FROM X$ZQK_HEAD_PAYS WHERE SESSION_ID = :S ORDER BY ID",
                   sessionBind(s));
               for (std::size_t r = 0; r < ids.size(); ++r)
                   compileCheck(s, ids.value(r, "ID").toString(), own);
           }});

    // LOAD_ZQK_GDS(P_NEED_UPDATE 1/0, P_GDS_CODE, P_GDS_NAME, P_MEASURMENT, P_VAT float,
    // P_GDS_TYPE, P_COUNTRY, out P_GDS_ID): a new good is added; a known code is updated when
    // P_NEED_UPDATE is 1 and left as it is otherwise. A blank code is refused (20701).
    r.add({P,
           "LOAD_ZQK_GDS",
           {in("P_NEED_UPDATE", kInt), in("P_GDS_CODE"), in("P_GDS_NAME"), in("P_MEASURMENT"),
            in("P_VAT", kFloat), in("P_GDS_TYPE"), in("P_COUNTRY"), out("P_GDS_ID", kInt)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::string code = core::trim(textOf(c, "P_GDS_CODE"));
               if (code.empty()) raiseApplicationError(s, 20701, "A good needs a code");
               db::Binds b{
                   {"C", code},          {"N", c.in("P_GDS_NAME")}, {"M", c.in("P_MEASURMENT")},
                   {"V", c.in("P_VAT")}, {"T", c.in("P_GDS_TYPE")}, {"K", c.in("P_COUNTRY")}};
               const core::Variant id =
                   s.scalar("SELECT GDS_ID FROM ZQK_GDS WHERE GDS_CODE = :C", {{"C", code}});
               if (id.isNull()) {
                   c.out("P_GDS_ID",
                         insertWithNextId(s, "ZQK_GDS", "GDS_ID",
                                          "GDS_CODE, GDS_NAME, MEASURMENT, VAT, GDS_TYPE, COUNTRY",
                                          ":C, :N, :M, :V, :T, :K", b));
                   return;
               }
               if (intOr(c, "P_NEED_UPDATE", 0) == 1)
                   s.execute(
                       "UPDATE ZQK_GDS SET GDS_NAME = :N, MEASURMENT = :M, VAT = :V, GDS_TYPE = "
                       ":T, COUNTRY = :K WHERE GDS_CODE = :C",
                       b);
               c.out("P_GDS_ID", id);
           }});
    // UPDATE_ZQK_GDS(P_GDS_CODE, P_GDS_NAME, P_MEASURMENT, P_VAT text, P_GDS_TYPE, P_COUNTRY): the
    // good of that code takes the other values; a VAT text that is no number is refused (20702).
    r.add({P,
           "UPDATE_ZQK_GDS",
           {in("P_GDS_CODE"), in("P_GDS_NAME"), in("P_MEASURMENT"), in("P_VAT"), in("P_GDS_TYPE"),
            in("P_COUNTRY")},
           {},
           [](db::CallContext& c) {
               const auto vat = storedNumber(textOf(c, "P_VAT"));
               if (!vat) raiseApplicationError(c.session(), 20702, "The VAT rate is no number");
               c.session().execute(
                   "UPDATE ZQK_GDS SET GDS_NAME = :N, MEASURMENT = :M, VAT = :V, GDS_TYPE = :T, "
                   "COUNTRY = :K WHERE GDS_CODE = :C",
                   {{"C", c.in("P_GDS_CODE")},
                    {"N", c.in("P_GDS_NAME")},
                    {"M", c.in("P_MEASURMENT")},
                    {"V", *vat},
                    {"T", c.in("P_GDS_TYPE")},
                    {"K", c.in("P_COUNTRY")}});
           }});
    // UPDATE_ZQK_TRN(P_GDS_CODE, P_GDS_NAME, P_MEASURMENT, P_VAT float, P_DATE_START, P_DATE_END,
    // P_NEED_OTHER_POS_TRN 1/0): the lines of that good in the goods transactions of the period
    // take the name, unit and VAT; with 0 only transactions at the own issuer's points of sale.
    r.add({P,
           "UPDATE_ZQK_TRN",
           {in("P_GDS_CODE"), in("P_GDS_NAME"), in("P_MEASURMENT"), in("P_VAT", kFloat),
            in("P_DATE_START", kDate), in("P_DATE_END", kDate), in("P_NEED_OTHER_POS_TRN", kInt)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::string own =
                   intOr(c, "P_NEED_OTHER_POS_TRN", 0) == 1
                       ? ""
                       : " AND T.POS_EMITENT = (SELECT EMITENT FROM INSTALLATION)";
               s.execute(
                   "UPDATE ZQK_TRN_SPEC SET GDSNAME = :N, MEASUREMENT = :M, VAT = :V WHERE "
                   "GDSCODE = :C AND ZQK_TRN_GUID IN (SELECT T.TRN_GUID FROM ZQK_TRN T WHERE "
                   "T.DATEOF BETWEEN :D1 AND :D2" +
                       own + ")",
                   {{"C", c.in("P_GDS_CODE")},
                    {"N", c.in("P_GDS_NAME")},
                    {"M", c.in("P_MEASURMENT")},
                    {"V", c.in("P_VAT")},
                    {"D1", c.in("P_DATE_START")},
                    {"D2", c.in("P_DATE_END")}});
           }});
    // DELETE_ZQK_TRN(P_ID_CHECK): the goods transactions of that check with their lines.
    r.add({P, "DELETE_ZQK_TRN", {in("P_ID_CHECK")}, {}, [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds b{{"ID", c.in("P_ID_CHECK")}};
               deleteWhere(s, "ZQK_TRN_SPEC", {"TRN_GUID"},
                           "ZQK_TRN_GUID IN (SELECT TRN_GUID FROM ZQK_TRN WHERE ID_CHECK = :ID)",
                           b);
               deleteRows(s, "ZQK_TRN", "ID_CHECK = :ID", b);
           }});
    // UPD_ZQK_TRN_SPEC(P_TRN_GUID, P_MEASUREMENT, P_VAT float): one compiled line's unit and VAT.
    r.add({P,
           "UPD_ZQK_TRN_SPEC",
           {in("P_TRN_GUID"), in("P_MEASUREMENT"), in("P_VAT", kFloat)},
           {},
           [](db::CallContext& c) {
               c.session().execute(
                   "UPDATE ZQK_TRN_SPEC SET MEASUREMENT = :M, VAT = :V WHERE TRN_GUID = :G",
                   {{"G", c.in("P_TRN_GUID")}, {"M", c.in("P_MEASUREMENT")}, {"V", c.in("P_VAT")}});
           }});

    // UPDATE_CANCELED_HEAD_TRN(the fifteen head values as texts, P_ROWID): the refused head of
    // that ROW_ID takes the corrected values; the editor refused every wrong value, so its
    // reasons are cleared. A changed ID takes the check's refused lines along.
    {
        std::vector<db::ParamDef> params = headParams(true);
        params.back() = in("P_ROWID");
        r.add(
            {P, "UPDATE_CANCELED_HEAD_TRN", params, {}, [](db::CallContext& c) {
                 db::Session& s = c.session();
                 const db::Binds key{{"K", c.in("P_ROWID")}};
                 const core::Variant old =
                     s.scalar("SELECT ID FROM ZQK_TRN_FALSE WHERE ROW_KEY = :K", key);
                 db::Binds binds = key;
                 std::string set;
                 for (std::size_t i = 0; i < std::size(kHeadColumns); ++i) {
                     set += std::string(i ? ", " : "") + kHeadColumns[i] + " = :" + kHeadColumns[i];
                     binds.emplace_back(kHeadColumns[i], c.in(kHeadParams[i]));
                 }
                 s.execute("UPDATE ZQK_TRN_FALSE SET " + set + ", REASON = NULL WHERE ROW_KEY = :K",
                           binds);
                 if (!old.isNull() && old.toString() != textOf(c, "PID"))
                     s.execute("UPDATE ZQK_TRN_SPEC_FALSE SET ID = :NEW WHERE ID = :OLD",
                               {{"NEW", c.in("PID")}, {"OLD", old}});
             }});
    }
    // UPDATE_CANCELED_BODY_TRN(the nine line values as texts, P_ROW_ID): a refused line's
    // corrected values; its reasons are cleared.
    {
        std::vector<db::ParamDef> params = bodyParams(true);
        params.back() = in("P_ROW_ID");
        r.add({P, "UPDATE_CANCELED_BODY_TRN", params, {}, [](db::CallContext& c) {
                   db::Binds binds{{"K", c.in("P_ROW_ID")}};
                   std::string set;
                   for (std::size_t i = 0; i < std::size(kBodyColumns); ++i) {
                       set +=
                           std::string(i ? ", " : "") + kBodyColumns[i] + " = :" + kBodyColumns[i];
                       binds.emplace_back(kBodyColumns[i], c.in(kBodyParams[i]));
                   }
                   c.session().execute("UPDATE ZQK_TRN_SPEC_FALSE SET " + set +
                                           ", REASON = NULL WHERE ROW_KEY = :K",
                                       binds);
               }});
    }
    // UPDATE_BODY_REASON(P_ROW_ID, P_REASON): a refused line's reasons (empty: none).
    r.add({P, "UPDATE_BODY_REASON", {in("P_ROW_ID"), in("P_REASON")}, {}, [](db::CallContext& c) {
               const std::string reason = textOf(c, "P_REASON");
               c.session().execute(
                   "UPDATE ZQK_TRN_SPEC_FALSE SET REASON = :R WHERE ROW_KEY = :K",
                   {{"K", c.in("P_ROW_ID")},
                    {"R", reason.empty() ? core::Variant() : core::Variant(reason)}});
           }});
    // DEL_CANCELED_TRN(P_ID): every refused head and line of that check.
    r.add({P, "DEL_CANCELED_TRN", {in("P_ID")}, {}, [](db::CallContext& c) {
               const db::Binds b{{"ID", c.in("P_ID")}};
               deleteRows(c.session(), "ZQK_TRN_SPEC_FALSE", "ID = :ID", b);
               deleteRows(c.session(), "ZQK_TRN_FALSE", "ID = :ID", b);
           }});
    // RELOAD_ONE_CANCELED_TRN(P_ID): the refused check goes back into the session's load tables
    // (a head or line whose reasons are not cleared stays refused there) and leaves the refused
    // tables; COMPILE_ZQK_TRN then judges it again.
    r.add({P, "RELOAD_ONE_CANCELED_TRN", {in("P_ID")}, {}, [](db::CallContext& c) {
               db::Session& s = c.session();
               db::Binds b = sessionBind(s);
               b.emplace_back("ID", c.in("P_ID"));
               const std::string heads = columnList(kHeadColumns, std::size(kHeadColumns));
               const std::string lines = columnList(kBodyColumns, std::size(kBodyColumns));
               s.execute("INSERT INTO X$ZQK_HEAD_PAYS (SESSION_ID, " + heads +
                             ", STATE, REASON) SELECT :S, " + heads +
                             ", CASE WHEN REASON IS NULL THEN NULL ELSE 'DATA_ERROR' END, REASON "
                             "FROM ZQK_TRN_FALSE WHERE ID = :ID",
                         b);
               s.execute("INSERT INTO X$ZQK_TRADE_HOUSE (SESSION_ID, " + lines +
                             ", REASON) SELECT :S, " + lines +
                             ", REASON FROM ZQK_TRN_SPEC_FALSE WHERE ID = :ID",
                         b);
               deleteRows(s, "ZQK_TRN_SPEC_FALSE", "ID = :ID", {{"ID", c.in("P_ID")}});
               deleteRows(s, "ZQK_TRN_FALSE", "ID = :ID", {{"ID", c.in("P_ID")}});
           }});
    // IS_CHECK_NUMBER_EXISTS(P_ID) -> 1 when a compiled or refused check has that ID, else 0.
    r.add({P, "IS_CHECK_NUMBER_EXISTS", {in("P_ID")}, kInt, [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds b{{"ID", c.in("P_ID")}};
               const bool exists =
                   s.scalar("SELECT COUNT(*) FROM ZQK_TRN WHERE ID_CHECK = :ID", b).toInt64() > 0 ||
                   s.scalar("SELECT COUNT(*) FROM ZQK_TRN_FALSE WHERE ID = :ID", b).toInt64() > 0;
               c.result(std::int64_t(exists ? 1 : 0));
           }});

    // PARAM_PACK.UPD_SERVICE_ZQK(P_ID, P_ZQK 1/0): whether the service takes part in the goods
    // import; its other attributes stay as they are. A flag other than 0 or 1 is refused (20703).
    r.add({"PARAM_PACK",
           "UPD_SERVICE_ZQK",
           {in("P_ID", kInt), in("P_ZQK", kInt)},
           {},
           [](db::CallContext& c) {
               const std::int64_t flag = requireInt(c, "P_ZQK");
               if (flag != 0 && flag != 1)
                   raiseApplicationError(c.session(), 20703, "The load flag must be 0 or 1");
               c.session().execute("UPDATE SERVICE SET ZQK = :F WHERE ID = :ID",
                                   {{"F", flag}, {"ID", requireInt(c, "P_ID")}});
           }});
}

}  // namespace schema::packages
