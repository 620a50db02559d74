// BGLPACK's sales book and contracts: registering a VAT invoice in the sales book of its year,
// its stored document, payment date, deletion and buyer's address, a firm's attribute, a
// client's contract terms within a period and the contract in force, and the values a session
// sets for the package (schema/README.md, "BGLPACK").

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/engine/Dates.h"
#include "schema/packages/Packages.h"

#include "core/DateTime.h"

#include <cstdio>

namespace schema::packages {
namespace {

constexpr const char* kItemOwner = "SALEBOOK_ITEM";
constexpr double kMillisecond = 1.0 / 86400000.0;

core::Variant orNull(const std::optional<core::DateTime>& date) {
    return date ? core::Variant(*date) : core::Variant();
}

std::string dateText(const core::Variant& value) {
    const auto date = engine::dateArg(value);
    if (!date) return {};
    const auto d = date->date();
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
    return text;
}

// "№ <number> от dd.mm.yyyy", or the contract's full text when it has one.
std::string contractFullText(const core::Variant& fullText, const core::Variant& number,
                             const core::Variant& date) {
    if (!fullText.isNull() && !fullText.toString().empty()) return fullText.toString();
    return "№ " + number.toString() + " от " + dateText(date);
}

core::Variant contractTypeText(db::Session& s, const core::Variant& type) {
    const core::Variant text = s.scalar(
        "SELECT TEXT FROM CODE_TEXT WHERE DOMAIN = 'CONTRACT_TYPE' AND CODE = :T", {{"T", type}});
    return text.isNull() ? core::Variant("") : text;
}

std::int64_t requireItem(db::CallContext& c, std::string_view name) {
    const std::int64_t id = requireInt(c, name);
    if (c.session()
            .scalar("SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE ID = :I", {{"I", id}})
            .toInt64() == 0)
        raiseApplicationError(c.session(), 20110,
                              "No invoice " + std::to_string(id) + " in the sales book");
    return id;
}

// The sales book of the invoice date's year, made with the year's first invoice.
std::int64_t salebookOf(db::Session& s, const core::DateTime& date) {
    const int year = date.date().year;
    // Two desks making the year's first invoices at once both find the book.
    s.execute(
        "INSERT INTO SALEBOOK (ID, DATE_OF_START) VALUES (:Y, :D) ON CONFLICT (ID) DO NOTHING",
        {{"Y", std::int64_t(year)}, {"D", core::DateTime::fromDate(year, 1, 1)}});
    return year;
}

void registerSalebook(db::RoutineRegistry& r) {
    // SALEBOOKITEM_CREATE(...) -> the new item's id. The item's client is P_CLIENT_ID of kind
    // P_BUYER_STATUS (1 when null), its buyer P_BUYER_ID; P_INVOICE_NUMBER_STR defaults to the
    // number as text, the waybill's number P_BILL_NUMBER to the invoice's; the service rows this
    // session wrote without an item (INS_ZOLV_SBI_SRV) become the new item's. Null, and nothing
    // written, when the setting CHECK_UNIQUE_SF_NUM is 1 and the year has the number already.
    r.add(
        {"BGLPACK",
         "SALEBOOKITEM_CREATE",
         {in("P_INVOICE_NUMBER", kInt),
          in("P_INVOICE_NUMBER_STR"),
          in("P_BILL_NUMBER", kInt),
          in("P_PREFIX"),
          in("P_SUFFIX"),
          in("P_CLIENT_ID", kInt),
          in("P_INVOICE_TYPE", kInt),
          in("P_BUYER_ID", kInt),
          in("P_BUYER_STATUS", kInt),
          in("P_BUYER_NAME"),
          in("P_INN"),
          in("P_KPP"),
          in("P_INVOICE_DATE", kDate),
          in("P_BEGIN_DATE", kDate),
          in("P_END_DATE", kDate),
          in("P_S_4", kFloat),
          in("P_S_5A", kFloat),
          in("P_S_5B", kFloat),
          in("P_BUYER_INVOICE_ATTRIBUTE_ID", kInt),
          in("P_IS_PREPAYMENT", kInt),
          in("P_PAY_ORD_BEFORE_DATE_ZIV", kInt),
          in("P_SUFF_DIVIDER"),
          in("P_PREF_DIVIDER")},
         kInt,
         [](db::CallContext& c) {
             db::Session& s = c.session();
             const std::int64_t number = requireInt(c, "P_INVOICE_NUMBER");
             const std::int64_t client = requireInt(c, "P_CLIENT_ID");
             const auto date = engine::dateArg(c.in("P_INVOICE_DATE"));
             if (!date) raiseApplicationError(s, 20102, "The invoice date is missing");
             const int year = date->date().year;
             const core::Variant checkUnique =
                 s.scalar("SELECT VALUE FROM PARAM WHERE NAME = 'CHECK_UNIQUE_SF_NUM'");
             if (!checkUnique.isNull() && checkUnique.toString() == "1" &&
                 s.scalar("SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE FACTNUM = :N "
                          "AND DATE_FACTURA >= :A AND DATE_FACTURA < :B",
                          {{"N", number},
                           {"A", core::DateTime::fromDate(year, 1, 1)},
                           {"B", core::DateTime::fromDate(year + 1, 1, 1)}})
                         .toInt64() > 0) {
                 c.result(core::Variant());
                 return;
             }
             const std::int64_t book = salebookOf(s, *date);
             const std::int64_t who = intOr(c, "P_BUYER_STATUS", 1);
             const core::Variant buyerName = c.in("P_BUYER_NAME");
             const std::int64_t id = insertWithNextId(
                 s, "SALEBOOK_ITEM", "ID",
                 "FACTNUM, NUM_PREFIX, NUM_SUFFIX, NUM_DIVIDER, ID_CLIENT, WHO, BUYER_ID, "
                 "BUYER_WHO, DATE_FACTURA, PERIOD_FROM, PERIOD_TO, FACTURA_TYPE, IS_PREPAYMENT, "
                 "S_4",
                 ":N, :PRE, :SUF, :PDIV, :C, :W, :B, :BW, :D, :F, :T, :TYPE, :PP, :S4",
                 {{"N", number},
                  {"PRE", c.in("P_PREFIX")},
                  {"SUF", c.in("P_SUFFIX")},
                  {"PDIV", c.in("P_PREF_DIVIDER")},
                  {"C", client},
                  {"W", who},
                  {"B", c.in("P_BUYER_ID")},
                  {"BW", c.in("P_BUYER_ID").isNull() ? core::Variant() : core::Variant(who)},
                  {"D", *date},
                  {"F", orNull(engine::dateArg(c.in("P_BEGIN_DATE")))},
                  {"T", orNull(engine::dateArg(c.in("P_END_DATE")))},
                  {"TYPE", intOr(c, "P_INVOICE_TYPE", 0)},
                  {"PP", intOr(c, "P_IS_PREPAYMENT", 0)},
                  {"S4", c.in("P_S_4")}});
             const std::string typed = textOf(c, "P_INVOICE_NUMBER_STR");
             const core::Variant nameForReport = s.scalar(
                 "SELECT NAME_FOR_REPORT FROM CLIENT WHERE ID = :B AND WHO = :W",
                 {{"B", c.in("P_BUYER_ID").isNull() ? core::Variant(client) : c.in("P_BUYER_ID")},
                  {"W", who}});
             s.execute(
                 "INSERT INTO SALEBOOK_ITEM_TEXT (ID_ITEM, SALEBOOK, FACT_NUM_STR, BILL_NUMBER, "
                 "SUFF_DIVIDER, BUYER_NAME, BUYER_NAME_FOR_REPORT, INN, KPP, S_5A, S_5B, "
                 "BUYER_INVOICE_ATTRIBUTE_ID, PAY_ORD_BEFORE_DATE, CREATE_DATE) VALUES (:I, :BOOK, "
                 ":STR, :BILL, :SDIV, :NAME, :NFR, :INN, :KPP, :S5A, :S5B, :ATTR, :POB, :NOW)",
                 {{"I", id},
                  {"BOOK", book},
                  {"STR", typed.empty() ? std::to_string(number) : typed},
                  {"BILL", c.in("P_BILL_NUMBER")},
                  {"SDIV", c.in("P_SUFF_DIVIDER")},
                  {"NAME", buyerName},
                  {"NFR", nameForReport.isNull() ? buyerName : nameForReport},
                  {"INN", c.in("P_INN")},
                  {"KPP", c.in("P_KPP")},
                  {"S5A", c.in("P_S_5A")},
                  {"S5B", c.in("P_S_5B")},
                  {"ATTR", c.in("P_BUYER_INVOICE_ATTRIBUTE_ID")},
                  {"POB", intOr(c, "P_PAY_ORD_BEFORE_DATE_ZIV", 0)},
                  {"NOW", sessionClock(s)}});
             // The service rows this session wrote for the invoice before it existed.
             const db::Binds waiting{{"S", currentSessionId(s)}};
             if (s.scalar("SELECT COUNT(*) FROM ZOLV_SBI_SRV WHERE SESSION_ID = :S AND ID_ITEM "
                          "IS NULL",
                          waiting)
                     .toInt64() > 0)
                 s.execute(
                     "UPDATE ZOLV_SBI_SRV SET ID_ITEM = :I, SESSION_ID = NULL WHERE "
                     "SESSION_ID = :S AND ID_ITEM IS NULL",
                     {{"I", id}, waiting[0]});
             c.result(id);
         }});
    // INS_ZOLV_SBI_SRV(P_SBI_ID, P_GROUP_ID, P_SRV_ID, P_SRV_NAME, P_AMOUNT, P_SUMM, P_VAT,
    // P_SUM_VAT): a service row of sales-book item P_SBI_ID (its point-of-sale group, service,
    // quantity, amount, VAT rate and VAT amount). Without an item the row waits for the next item
    // this session makes (SALEBOOKITEM_CREATE); an unknown item is refused.
    r.add({"BGLPACK",
           "INS_ZOLV_SBI_SRV",
           {in("P_SBI_ID", kInt), in("P_GROUP_ID", kInt), in("P_SRV_ID"), in("P_SRV_NAME"),
            in("P_AMOUNT", kFloat), in("P_SUMM", kFloat), in("P_VAT", kFloat),
            in("P_SUM_VAT", kFloat)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               core::Variant item, waiting;
               if (c.in("P_SBI_ID").isNull())
                   waiting = currentSessionId(s);
               else
                   item = requireItem(c, "P_SBI_ID");
               insertWithNextId(
                   s, "ZOLV_SBI_SRV", "ID",
                   "ID_ITEM, SESSION_ID, GROUP_ID, SRV_ID, SRV_NAME, AMOUNT, SUMM, VAT, SUM_VAT",
                   ":I, :S, :G, :SRV, :NAME, :A, :SUM, :VAT, :SV",
                   {{"I", item},
                    {"S", waiting},
                    {"G", c.in("P_GROUP_ID")},
                    {"SRV", c.in("P_SRV_ID")},
                    {"NAME", c.in("P_SRV_NAME")},
                    {"A", c.in("P_AMOUNT")},
                    {"SUM", c.in("P_SUMM")},
                    {"VAT", c.in("P_VAT")},
                    {"SV", c.in("P_SUM_VAT")}});
           }});
    // SET_REPORT(PID, PFILE_OF_REPORT): the stored document of item PID becomes the BLOB
    // (replacing an earlier one); an unknown item is refused.
    r.add({"BGLPACK",
           "SET_REPORT",
           {in("PID", kInt), in("PFILE_OF_REPORT", db::ParamType::Blob)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireItem(c, "PID");
               const db::Binds keys{{"K", kItemOwner}, {"I", id}, {"C", c.in("PFILE_OF_REPORT")}};
               if (s.scalar("SELECT COUNT(*) FROM DOC_BLOB WHERE OWNER_KIND = :K AND OWNER_ID = :I",
                            keys)
                       .toInt64() > 0)
                   s.execute(
                       "UPDATE DOC_BLOB SET CONTENT = :C WHERE OWNER_KIND = :K AND OWNER_ID = :I",
                       keys);
               else
                   s.execute(
                       "INSERT INTO DOC_BLOB (OWNER_KIND, OWNER_ID, CONTENT) VALUES (:K, :I, :C)",
                       keys);
           }});
    // GET_REPORT(PID, PFILE_OF_REPORT out): the stored document of item PID; null when none.
    r.add({"BGLPACK",
           "GET_REPORT",
           {in("PID", kInt), out("PFILE_OF_REPORT", db::ParamType::Blob)},
           {},
           [](db::CallContext& c) {
               c.out("PFILE_OF_REPORT",
                     c.session().scalar(
                         "SELECT CONTENT FROM DOC_BLOB WHERE OWNER_KIND = :K AND OWNER_ID = :I",
                         {{"K", kItemOwner}, {"I", requireInt(c, "PID")}}));
           }});
    // UPD_SALEBOOKITEMCASH_DATE(P_ID, P_CASH_DATE): the invoice's payment date (null clears it).
    r.add({"BGLPACK",
           "UPD_SALEBOOKITEMCASH_DATE",
           {in("P_ID", kInt), in("P_CASH_DATE", kDate)},
           {},
           [](db::CallContext& c) {
               const std::int64_t id = requireItem(c, "P_ID");
               c.session().execute(
                   "UPDATE SALEBOOK_ITEM SET DATE_CASH = :D WHERE ID = :I",
                   {{"D", orNull(engine::dateArg(c.in("P_CASH_DATE")))}, {"I", id}});
           }});
    // DEL_SALEBOOKITEM(P_ID): the invoice leaves the sales book with its lines, its record, its
    // service rows and its stored document; an unknown id changes nothing.
    r.add({"BGLPACK", "DEL_SALEBOOKITEM", {in("P_ID", kInt)}, {}, [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds id{{"I", requireInt(c, "P_ID")}};
               deleteRows(s, "SALEBOOK_LINE", "ID_ITEM = :I", id);
               deleteRows(s, "SALEBOOK_ITEM_TEXT", "ID_ITEM = :I", id);
               deleteRows(s, "CONTRACT_INVOICE_LINK", "ID_ITEM = :I", id);
               if (s.scalar("SELECT COUNT(*) FROM ZOLV_SBI_SRV WHERE ID_ITEM = :I", id).toInt64() >
                   0)
                   deleteRows(s, "ZOLV_SBI_SRV", "ID_ITEM = :I", id);
               deleteRows(s, "DOC_BLOB",
                          "OWNER_KIND = '" + std::string(kItemOwner) + "' AND OWNER_ID = :I", id);
               deleteRows(s, "SALEBOOK_ITEM", "ID = :I", id);
           }});
    // SET_LINK_CONTRACT_INVOICE(P_CONTRACT_GUID, P_ID): invoice P_ID was made under the
    // contract (a contract of the invoice's client); a later call for the invoice moves the link.
    // An unknown invoice or contract, or another client's contract, is refused.
    r.add({"BGLPACK",
           "SET_LINK_CONTRACT_INVOICE",
           {in("P_CONTRACT_GUID"), in("P_ID", kInt)},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::int64_t id = requireItem(c, "P_ID");
               const db::Binds keys{{"G", c.in("P_CONTRACT_GUID")}, {"I", id}};
               if (s.scalar("SELECT COUNT(*) FROM CONTRACT K JOIN SALEBOOK_ITEM I ON "
                            "I.ID_CLIENT = K.ID_CLIENT AND I.WHO = K.WHO WHERE "
                            "K.CONTRACT_GUID = :G AND I.ID = :I",
                            keys)
                       .toInt64() == 0)
                   raiseApplicationError(s, 20103, "The contract is not the invoice's client's");
               if (s.scalar("SELECT COUNT(*) FROM CONTRACT_INVOICE_LINK WHERE ID_ITEM = :I", keys)
                       .toInt64() > 0)
                   s.execute(
                       "UPDATE CONTRACT_INVOICE_LINK SET CONTRACT_GUID = :G WHERE ID_ITEM = :I",
                       keys);
               else
                   s.execute(
                       "INSERT INTO CONTRACT_INVOICE_LINK (ID_ITEM, CONTRACT_GUID) VALUES (:I, :G)",
                       keys);
           }});
    // GET_CLIENT_EMAIL(P_ID) -> the e-mail address of the item's buyer (its client when it
    // names no buyer); null for an unknown item or a buyer without one.
    r.add({"BGLPACK", "GET_CLIENT_EMAIL", {in("P_ID", kInt)}, kText, [](db::CallContext& c) {
               c.result(
                   c.session().scalar("SELECT C.E_MAIL FROM SALEBOOK_ITEM I JOIN CLIENT C "
                                      "ON C.ID = COALESCE(I.BUYER_ID, I.ID_CLIENT) AND C.WHO = "
                                      "COALESCE(I.BUYER_WHO, I.WHO) "
                                      "WHERE I.ID = :I",
                                      {{"I", requireInt(c, "P_ID")}}));
           }});
}

// The client columns GET_FIRM_ATRIBUT may name; any other attribute is read from
// CLIENT_INVOICE_ATTR only, so that the name never becomes part of a statement.
constexpr const char* kClientAttributes[] = {"NAME", "NAME_FOR_REPORT", "INN", "KPP",
                                             "OKPO", "ADRESS"};

void registerAttributes(db::RoutineRegistry& r) {
    // GET_FIRM_ATRIBUT(PID_CLIENT, PWHO, PTYPE) -> the client's attribute PTYPE: its value in
    // CLIENT_INVOICE_ATTR when set there, else the client's column of that name (NAME,
    // NAME_FOR_REPORT, INN, KPP, OKPO, ADRESS); null otherwise.
    r.add({"BGLPACK",
           "GET_FIRM_ATRIBUT",
           {in("PID_CLIENT", kInt), in("PWHO", kInt), in("PTYPE")},
           kText,
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::string name = textOf(c, "PTYPE");
               const db::Binds key{{"C", c.in("PID_CLIENT")}, {"W", c.in("PWHO")}, {"N", name}};
               core::Variant value = s.scalar(
                   "SELECT VALUE FROM CLIENT_INVOICE_ATTR WHERE ID_CLIENT = :C AND WHO = :W AND "
                   "NAME = :N",
                   key);
               for (const char* column : kClientAttributes)
                   if (value.isNull() && name == column)
                       value = s.scalar(std::string("SELECT ") + column +
                                            " FROM CLIENT WHERE ID = :C AND WHO = :W",
                                        {key[0], key[1]});
               c.result(value);
           }});
    // GET_ZIV_COMMISSION_SERVICE -> cursor ID of the services sold on commission
    // (COMMISSION_SERVICE), by id.
    r.add({"BGLPACK", "GET_ZIV_COMMISSION_SERVICE", {}, kCursor, [](db::CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT ID_SERVICE AS ID FROM COMMISSION_SERVICE ORDER BY ID_SERVICE"));
           }});
    // INIT_VAL(P_NAME, P_VAL): the package value P_NAME is P_VAL for the rest of the session.
    r.add({"BGLPACK", "INIT_VAL", {in("P_NAME"), in("P_VAL")}, {}, [](db::CallContext& c) {
               db::Session& s = c.session();
               const std::string name = textOf(c, "P_NAME");
               if (name.empty()) raiseApplicationError(s, 20103, "A package value needs a name");
               const db::Binds binds{{"S", currentSessionId(s)}, {"N", name}, {"V", c.in("P_VAL")}};
               deleteRows(s, "X$BGLPACK_VALUE", "SESSION_ID = :S AND NAME = :N",
                          {binds[0], binds[1]});
               s.execute(
                   "INSERT INTO X$BGLPACK_VALUE (SESSION_ID, NAME, VALUE) VALUES (:S, :N, :V)",
                   binds);
           }});
    // The contract keys of a session's invoices, each getting its reconciliation acts at most
    // once per registration. INS_COTRACT_FOR_ACT(P_NUM, P_KEY) registers the key under the
    // caller's running number: the same number again keeps the registration (and its mark), a
    // new number registers the key afresh, unmarked. GET_USE_COTRACT_FOR_ACT(P_KEY) -> 1 when the
    // key is marked, else 0; USE_COTRACT_FOR_ACT(P_KEY) marks it. Kept with the package values.
    r.add({"BGLPACK",
           "INS_COTRACT_FOR_ACT",
           {in("P_NUM", kInt), in("P_KEY")},
           {},
           [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds binds{{"S", currentSessionId(s)},
                                     {"N", "ACT_KEY#" + std::to_string(c.in("P_NUM").toInt64())},
                                     {"K", c.in("P_KEY")}};
               if (s.scalar("SELECT COUNT(*) FROM X$BGLPACK_VALUE WHERE SESSION_ID = :S AND "
                            "NAME = :N AND VALUE = :K",
                            binds)
                       .toInt64() > 0)
                   return;
               deleteWhere(s, "X$BGLPACK_VALUE", {"SESSION_ID", "NAME", "VALUE"},
                           "SESSION_ID = :S AND VALUE = :K AND NAME LIKE 'ACT_KEY%'",
                           {binds[0], binds[2]});
               s.execute(
                   "INSERT INTO X$BGLPACK_VALUE (SESSION_ID, NAME, VALUE) VALUES (:S, :N, :K)",
                   binds);
           }});
    r.add({"BGLPACK", "GET_USE_COTRACT_FOR_ACT", {in("P_KEY")}, kInt, [](db::CallContext& c) {
               db::Session& s = c.session();
               c.result(std::int64_t(
                   s.scalar("SELECT COUNT(*) FROM X$BGLPACK_VALUE WHERE SESSION_ID = :S AND "
                            "NAME = 'ACT_KEY_USED' AND VALUE = :K",
                            {{"S", currentSessionId(s)}, {"K", c.in("P_KEY")}})
                               .toInt64() > 0
                       ? 1
                       : 0));
           }});
    r.add({"BGLPACK", "USE_COTRACT_FOR_ACT", {in("P_KEY")}, {}, [](db::CallContext& c) {
               db::Session& s = c.session();
               const db::Binds binds{{"S", currentSessionId(s)}, {"K", c.in("P_KEY")}};
               if (s.scalar("SELECT COUNT(*) FROM X$BGLPACK_VALUE WHERE SESSION_ID = :S AND "
                            "NAME = 'ACT_KEY_USED' AND VALUE = :K",
                            binds)
                       .toInt64() == 0)
                   s.execute(
                       "INSERT INTO X$BGLPACK_VALUE (SESSION_ID, NAME, VALUE) VALUES (:S, "
                       "'ACT_KEY_USED', :K)",
                       binds);
           }});
}

void registerContracts(db::RoutineRegistry& r) {
    // GET_TERMS_CONTRACTS(P_CLNT_ID, P_CLNT_TYPE, P_DATE_BEGIN, P_DATE_END, P_LAST_DT_END,
    // P_LAST_STEP_CONTRACT, P_NEED_BUYER out) -> cursor CONTRACT_GUID, DT_START, DT_FINISH,
    // CONTRACT_FULL_STR, CONTRACT_NUM, CONTRACT_DATE, CONTRACT_TYPE: the terms of the client
    // (ID P_CLNT_ID, kind P_CLNT_TYPE) that touch the period, by start, each clipped to the
    // period; the period starts after P_LAST_DT_END when that is given (what an earlier run
    // invoiced). When the terms end before the period does, a last row "-2" without contract
    // covers the rest. P_NEED_BUYER: 11 when a term names a buyer, 10 when the terms are the
    // client's own, 0 without terms. P_LAST_STEP_CONTRACT is not read.
    r.add(
        {"BGLPACK",
         "GET_TERMS_CONTRACTS",
         {in("P_CLNT_ID", kInt), in("P_CLNT_TYPE", kInt), in("P_DATE_BEGIN", kDate),
          in("P_DATE_END", kDate), in("P_LAST_DT_END", kDate), in("P_LAST_STEP_CONTRACT", kInt),
          out("P_NEED_BUYER", kInt)},
         kCursor,
         [](db::CallContext& c) {
             db::Session& s = c.session();
             auto begin = engine::dateArg(c.in("P_DATE_BEGIN"));
             const auto end = engine::dateArg(c.in("P_DATE_END"));
             if (!begin || !end) raiseApplicationError(s, 20102, "The period is missing");
             if (const auto last = engine::dateArg(c.in("P_LAST_DT_END")))
                 begin = std::max(*begin, last->addDays(kMillisecond));
             db::RowSet out({{"CONTRACT_GUID", db::ColumnType::Text, 40},
                             {"DT_START", db::ColumnType::DateTime},
                             {"DT_FINISH", db::ColumnType::DateTime},
                             {"CONTRACT_FULL_STR", db::ColumnType::Text, 4000},
                             {"CONTRACT_NUM", db::ColumnType::Text, 40},
                             {"CONTRACT_DATE", db::ColumnType::DateTime},
                             {"CONTRACT_TYPE", db::ColumnType::Text, 100}});
             const db::RowSet terms = s.fetch(
                 "SELECT CONTRACT_GUID, NUM, DATE_CONTRACT, CONTRACT_TYPE, DATE_START, "
                 "DATE_FINISH, FULL_TEXT, BUYER_ID FROM CONTRACT WHERE ID_CLIENT = :C AND WHO = :W "
                 "AND DATE_START <= :E AND DATE_FINISH >= :B ORDER BY DATE_START, CONTRACT_GUID",
                 {{"C", c.in("P_CLNT_ID")},
                  {"W", c.in("P_CLNT_TYPE")},
                  {"B", *begin},
                  {"E", *end}});
             std::int64_t needBuyer = terms.empty() ? 0 : 10;
             core::DateTime lastFinish = *begin;
             for (std::size_t i = 0; i < terms.size() && *begin <= *end; ++i) {
                 const auto& t = terms.row(i);
                 const core::DateTime start = std::max(*begin, *engine::dateArg(t[4]));
                 lastFinish = std::min(*end, *engine::dateArg(t[5]));
                 if (!t[7].isNull()) needBuyer = 11;
                 out.append({t[0], start, lastFinish, contractFullText(t[6], t[1], t[2]), t[1],
                             orNull(engine::dateArg(t[2])), contractTypeText(s, t[3])});
             }
             if (!out.empty() && lastFinish < *end)
                 out.append({core::Variant("-2"), lastFinish.addDays(kMillisecond), *end,
                             core::Variant(""), core::Variant(""), core::Variant(),
                             core::Variant("")});
             c.out("P_NEED_BUYER", needBuyer);
             c.resultCursor(std::move(out));
         }});
    // GET_CLIENT_CONTRACT_FOR_DATE(P_CLNT_ID, P_CLNT_TYPE, P_DATE_BEGIN, P_DATE_END,
    // P_PRINT_TYPE) -> cursor of at most one row, the client's term that touches the period and
    // started last: CONTRACT_NUMBER, CONTRACT_TYPE (its text), CONTRACT_DATE,
    // CONTRACT_FULL_STR ("№ <number> от <date>", after the type and a blank when P_PRINT_TYPE is
    // "1" and the type has a text; the contract's full text instead when it has one),
    // CONTRACT_COMMENT.
    r.add({"BGLPACK",
           "GET_CLIENT_CONTRACT_FOR_DATE",
           {in("P_CLNT_ID", kInt), in("P_CLNT_TYPE", kInt), in("P_DATE_BEGIN", kDate),
            in("P_DATE_END", kDate), in("P_PRINT_TYPE")},
           kCursor,
           [](db::CallContext& c) {
               db::Session& s = c.session();
               db::RowSet out({{"CONTRACT_NUMBER", db::ColumnType::Text, 40},
                               {"CONTRACT_TYPE", db::ColumnType::Text, 100},
                               {"CONTRACT_DATE", db::ColumnType::DateTime},
                               {"CONTRACT_FULL_STR", db::ColumnType::Text, 4000},
                               {"CONTRACT_COMMENT", db::ColumnType::Text, 4000}});
               const db::RowSet terms = s.fetch(
                   "SELECT NUM, CONTRACT_TYPE, DATE_CONTRACT, FULL_TEXT, COMMENTS FROM CONTRACT "
                   "WHERE ID_CLIENT = :C AND WHO = :W AND DATE_START <= :E AND DATE_FINISH >= :B "
                   "ORDER BY DATE_START DESC, CONTRACT_GUID DESC",
                   {{"C", c.in("P_CLNT_ID")},
                    {"W", c.in("P_CLNT_TYPE")},
                    {"B", c.in("P_DATE_BEGIN")},
                    {"E", c.in("P_DATE_END")}});
               if (!terms.empty()) {
                   const auto& t = terms.row(0);
                   const core::Variant type = contractTypeText(s, t[1]);
                   std::string full = contractFullText(t[3], t[0], t[2]);
                   if (textOf(c, "P_PRINT_TYPE") == "1" && !type.toString().empty() &&
                       (t[3].isNull() || t[3].toString().empty()))
                       full = type.toString() + " " + full;
                   out.append({t[0], type, orNull(engine::dateArg(t[2])), full, t[4]});
               }
               c.resultCursor(std::move(out));
           }});
}

}  // namespace

void registerBglPackSalebook(db::RoutineRegistry& r) {
    registerSalebook(r);
    registerAttributes(r);
    registerContracts(r);
}

}  // namespace schema::packages
