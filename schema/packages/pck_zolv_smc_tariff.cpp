// PCK_ZOLV_SMC_TARIFF: the service-fee tariffs (version 44 of the schema). A tariff
// (ZSMC_TARIFF) is a priced set of services (ZSMC_SERVICE through ZSMC_SERVICE_TARIFF); clients
// are assigned to it for whole months (ZSMC_CLIENT_TARIFF), each taking every service of the
// tariff but those excluded for it (ZSMC_NOT_CLIENT_SERVICE). A write-off charges an assigned
// client a month's services (ZSMC_COMP, one row per service); a refused one is recorded with
// its cause (ZSMC_COMP_ERROR). No routine commits: the caller's unit of work does, so a failing
// call undoes that unit whole.

#include "schema/core/Routines.h"
#include "schema/core/RowDeletes.h"
#include "schema/engine/Dates.h"
#include "schema/packages/Packages.h"

#include "core/Decimal.h"
#include "core/TextUtils.h"

#include <functional>

namespace schema::packages {
namespace {

using db::CallContext;

constexpr const char* kSmcTariffPack = "PCK_ZOLV_SMC_TARIFF";

// Error causes of a refused write-off (ZSMC_COMP_ERROR.ERROR_CAUSE_ID).
enum Cause { kNotActive = 1, kPeriodNotCovered = 2, kWrittenOffAlready = 3, kNullSum = 4 };

std::string requiredTariffName(CallContext& c, std::string_view param) {
    std::string name = core::trim(textOf(c, param));
    if (name.empty()) raiseApplicationError(c.session(), 20701, "A name is required");
    std::size_t characters = 0;
    for (unsigned char ch : name) characters += (ch & 0xC0) != 0x80;
    if (characters > 255) raiseApplicationError(c.session(), 20702, "The name is too long");
    return name;
}

double tariffPrice(CallContext& c, bool mayBeNegative) {
    const double value = c.in("P_PRICE").isNull() ? 0.0 : c.in("P_PRICE").toDouble();
    if (!mayBeNegative && value < 0)
        raiseApplicationError(c.session(), 20703, "A price cannot be negative");
    return core::roundDecimal(value, 2, core::RoundingMode::HalfAwayFromZero);
}

core::DateTime requireTariffDate(CallContext& c, std::string_view param) {
    const auto date = engine::dateArg(c.in(param));
    if (!date)
        raiseApplicationError(c.session(), 20704, "A date is required: " + std::string(param));
    return *date;
}

// The first day of the begin date's month and the last day (midnight) of the end date's.
std::pair<core::DateTime, core::DateTime> wholeMonths(CallContext& c, std::string_view begin,
                                                      std::string_view end) {
    const core::DateTime from = engine::monthStart(requireTariffDate(c, begin)).datePart();
    const core::DateTime to = engine::monthEnd(requireTariffDate(c, end)).datePart();
    if (to < from) raiseApplicationError(c.session(), 20705, "The period ends before it begins");
    return {from, to};
}

// Each month of the period, first month first: its first and last day.
void forEachMonth(const std::pair<core::DateTime, core::DateTime>& period,
                  const std::function<void(core::DateTime, core::DateTime)>& body) {
    for (core::DateTime month = period.first; month <= period.second; month = month.addMonths(1))
        body(month, engine::monthEnd(month).datePart());
}

void requireRow(CallContext& c, const std::string& sql, const db::Binds& binds,
                const std::string& what) {
    if (c.session().scalar(sql, binds).toInt64() == 0)
        raiseApplicationError(c.session(), 20706, what + " does not exist");
}

void requireSmcTariff(CallContext& c, const core::Variant& tariff) {
    requireRow(c, "SELECT COUNT(*) FROM ZSMC_TARIFF WHERE ID = :T", {{"T", tariff}}, "The tariff");
}

db::Binds assignmentKey(CallContext& c) {
    return {{"T", requireInt(c, "P_TARIFF_ID")},
            {"C", requireInt(c, "P_CLIENT_ID")},
            {"W", requireInt(c, "P_CLIENT_STATUS")}};
}

void requireAssignment(CallContext& c, const db::Binds& key) {
    requireRow(c,
               "SELECT COUNT(*) FROM ZSMC_CLIENT_TARIFF WHERE ID_TARIFF = :T AND ID_CLIENT = :C "
               "AND WHO = :W",
               key, "The client's assignment to the tariff");
}

// The session's current run (CLEAR_TEMP_COMP), 0 before the first.
std::int64_t currentRun(db::Session& s) {
    const core::Variant run = s.scalar("SELECT MAX(ID) FROM ZSMC_RUN WHERE SESSION_ID = :S",
                                       {{"S", currentSessionId(s)}});
    return run.isNull() ? 0 : run.toInt64();
}

// Writes off one assignment for one month, or records why it cannot: the assignment must be
// active, its period must cover the whole month, the month must not be written off already
// (cancelled write-offs aside), and the services the client takes must cost more than 0. Each
// service taken gets a row with its price (VAT included at its rate, none when exempt).
void compensate(db::Session& s, const db::RowSet& a, std::size_t i, core::DateTime from,
                core::DateTime to, const core::Variant& comment, std::int64_t run,
                core::DateTime now) {
    db::Binds key{{"T", a.value(i, "ID_TARIFF")},
                  {"C", a.value(i, "ID_CLIENT")},
                  {"W", a.value(i, "WHO")},
                  {"B", from},
                  {"E", to},
                  {"R", run},
                  {"NOW", now}};
    auto refuse = [&](Cause cause) {
        db::Binds b = key;
        b.emplace_back("K", std::int64_t(cause));
        insertWithNextId(s, "ZSMC_COMP_ERROR", "ID",
                         "ID_TARIFF, ID_CLIENT, WHO, BEGIN_DATE, END_DATE, ERROR_CAUSE_ID, "
                         "DATE_OF, ID_RUN",
                         ":T, :C, :W, :B, :E, :K, :NOW, :R", b);
    };
    const auto active = engine::dateArg(a.value(i, "ACTIVITY_DATE"));
    const auto inactive = engine::dateArg(a.value(i, "INACTIVITY_DATE"));
    if (a.value(i, "IS_ACTIVE").toInt64() != 1) return refuse(kNotActive);
    if (!active || !inactive || active->datePart() > from || inactive->datePart() < to)
        return refuse(kPeriodNotCovered);
    if (s.scalar("SELECT COUNT(*) FROM ZSMC_COMP WHERE ID_TARIFF = :T AND ID_CLIENT = :C AND "
                 "WHO = :W AND BEGIN_DATE = :B AND CANCELLED = 0",
                 key)
            .toInt64() > 0)
        return refuse(kWrittenOffAlready);
    const db::RowSet services = s.fetch(
        "SELECT S.ID, S.PRICE, S.VAT, S.VAT_OFF FROM ZSMC_SERVICE_TARIFF ST "
        "JOIN ZSMC_SERVICE S ON S.ID = ST.ID_SERVICE WHERE ST.ID_TARIFF = :T AND NOT EXISTS "
        "(SELECT 1 FROM ZSMC_NOT_CLIENT_SERVICE N WHERE N.ID_TARIFF = ST.ID_TARIFF AND "
        "N.ID_CLIENT = :C AND N.WHO = :W AND N.ID_SERVICE = ST.ID_SERVICE) ORDER BY S.ID",
        key);
    double sum = 0;
    for (std::size_t r = 0; r < services.size(); ++r) sum += services.value(r, "PRICE").toDouble();
    if (services.size() == 0 || sum == 0) return refuse(kNullSum);
    for (std::size_t r = 0; r < services.size(); ++r) {
        const double amount = services.value(r, "PRICE").toDouble();
        const bool exempt = services.value(r, "VAT_OFF").toInt64() == 1;
        const double rate = exempt ? 0.0 : services.value(r, "VAT").toDouble();
        db::Binds b = key;
        b.emplace_back("S", services.value(r, "ID"));
        b.emplace_back("A", amount);
        b.emplace_back("V", rate);
        b.emplace_back("VA", core::roundDecimal(amount * rate / (100 + rate), 2,
                                                core::RoundingMode::HalfAwayFromZero));
        b.emplace_back("VO", std::int64_t(exempt ? 1 : 0));
        b.emplace_back("M", comment);
        insertWithNextId(s, "ZSMC_COMP", "ID",
                         "ID_TARIFF, ID_CLIENT, WHO, ID_SERVICE, BEGIN_DATE, END_DATE, AMOUNT, "
                         "VAT, VAT_AMOUNT, VAT_OFF, DATE_OF, COMMENTS, ID_RUN",
                         ":T, :C, :W, :S, :B, :E, :A, :V, :VA, :VO, :NOW, :M, :R", b);
    }
}

constexpr const char* kAssignmentColumns =
    "SELECT ID_TARIFF, ID_CLIENT, WHO, ACTIVITY_DATE, INACTIVITY_DATE, IS_ACTIVE "
    "FROM ZSMC_CLIENT_TARIFF ";

// The write-offs of the assignments `where` selects (ordered), for each month of the period.
void compensateAll(CallContext& c, const std::string& where, const db::Binds& binds) {
    db::Session& s = c.session();
    const auto period = wholeMonths(c, "P_BEGIN_DATE", "P_END_DATE");
    const db::RowSet assignments = s.fetch(kAssignmentColumns + where, binds);
    const std::int64_t run = currentRun(s);
    const core::DateTime now = sessionClock(s);
    forEachMonth(period, [&](core::DateTime from, core::DateTime to) {
        for (std::size_t i = 0; i < assignments.size(); ++i)
            compensate(s, assignments, i, from, to, c.in("P_COMMENT"), run, now);
    });
}

// Deletes an invoice of the invoice core with its lines and stored document; the write-offs it
// billed lose it.
void deleteCompensationInvoice(db::Session& s, const core::Variant& invoice) {
    const db::Binds b{{"I", invoice}, {"K", "SALEBOOK_ITEM"}};
    s.execute("UPDATE ZSMC_COMP SET ID_INVOICE = NULL WHERE ID_INVOICE = :I", b);
    deleteRows(s, "SALEBOOK_LINE", "ID_ITEM = :I", b);
    deleteRows(s, "DOC_BLOB", "OWNER_KIND = :K AND OWNER_ID = :I", b);
    deleteRows(s, "SALEBOOK_ITEM", "ID = :I", b);
}

// Cancels the write-offs `where` selects (over ZSMC_COMP K) in each month of the period; their
// invoices are deleted by the delete mode: 0 all of them, 1 the unpaid ones (no payment date),
// 2 none.
void cancelAll(CallContext& c, const std::string& where, const db::Binds& binds) {
    db::Session& s = c.session();
    const std::int64_t mode = intOr(c, "P_INVOICE_DEL_MODE", 2);
    if (mode < 0 || mode > 2)
        raiseApplicationError(s, 20707, "The invoice delete mode is 0, 1 or 2");
    const auto period = wholeMonths(c, "P_BEGIN_DATE", "P_END_DATE");
    const std::int64_t run = currentRun(s);
    const core::DateTime now = sessionClock(s);
    forEachMonth(period, [&](core::DateTime from, core::DateTime to) {
        db::Binds b = binds;
        b.emplace_back("B", from);
        b.emplace_back("E", to);
        b.emplace_back("R", run);
        b.emplace_back("NOW", now);
        const std::string rows =
            " FROM ZSMC_COMP K WHERE K.CANCELLED = 0 AND K.BEGIN_DATE >= :B AND K.END_DATE <= :E "
            "AND " +
            where;
        const db::RowSet invoices =
            s.fetch("SELECT DISTINCT K.ID_INVOICE" + rows + " AND K.ID_INVOICE IS NOT NULL", b);
        s.execute(
            "UPDATE ZSMC_COMP SET CANCELLED = 1, CANCEL_RUN = :R, CANCEL_DATE = :NOW WHERE ID IN "
            "(SELECT K.ID" +
                rows + ")",
            b);
        for (std::size_t i = 0; i < invoices.size() && mode != 2; ++i) {
            const core::Variant invoice = invoices.value(i, "ID_INVOICE");
            const bool paid = s.scalar(
                                   "SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE ID = :I AND "
                                   "DATE_CASH IS NOT NULL",
                                   {{"I", invoice}})
                                  .toInt64() > 0;
            if (mode == 0 || !paid) deleteCompensationInvoice(s, invoice);
        }
    });
}

// The write-offs (CANCELLED 0) or cancellations (1) of the period as the runs read them. A
// write-off row names its invoice's number parts (the invoice core keeps one divider, given as
// both); NOW_COMP_ID is the session's current run where this run made (or cancelled) the row.
std::string compCursor(bool cancelled) {
    const std::string now = cancelled ? "K.CANCEL_RUN" : "K.ID_RUN";
    return "SELECT K.ID_CLIENT AS CLIENT_ID, K.WHO AS CLIENT_STATUS, C.NAME AS CLIENT_NAME, "
           "K.ID_TARIFF AS TARIFF_ID, T.TARIFF_NAME, K.ID_SERVICE AS SERVICE_ID, "
           "S.SERVICE_NAME, S.SERVICE_UNIT, K.AMOUNT, K.VAT, K.VAT_AMOUNT, K.VAT_OFF, "
           "K.BEGIN_DATE, K.END_DATE, K.DATE_OF, CASE WHEN " +
           now + " = :R THEN " + now +
           " END AS NOW_COMP_ID, K.ID_INVOICE AS INVOICE_ID, I.FACTNUM AS INVOICE_NUMBER, "
           "I.NUM_PREFIX AS PREFIX, I.NUM_DIVIDER AS PREF_DIVIDER, I.NUM_SUFFIX AS SUFFIX, "
           "I.NUM_DIVIDER AS SUFF_DIVIDER "
           "FROM ZSMC_COMP K JOIN ZSMC_TARIFF T ON T.ID = K.ID_TARIFF "
           "JOIN ZSMC_SERVICE S ON S.ID = K.ID_SERVICE "
           "LEFT JOIN CLIENT C ON C.ID = K.ID_CLIENT AND C.WHO = K.WHO "
           "LEFT JOIN SALEBOOK_ITEM I ON I.ID = K.ID_INVOICE WHERE K.CANCELLED = " +
           std::string(cancelled ? "1" : "0") + " AND K.BEGIN_DATE >= :B AND K.END_DATE <= :E AND ";
}

void outComps(CallContext& c, bool cancelled, const std::string& where, db::Binds binds,
              const std::string& order) {
    const auto period = wholeMonths(c, "P_BEGIN_DATE", "P_END_DATE");
    binds.emplace_back("B", period.first);
    binds.emplace_back("E", period.second);
    binds.emplace_back("R", currentRun(c.session()));
    c.outCursor("RESULT",
                c.session().fetch(compCursor(cancelled) + where + " ORDER BY " + order, binds));
}

db::Binds clientKey(CallContext& c) {
    return {{"C", requireInt(c, "P_CLIENT_ID")}, {"W", requireInt(c, "P_CLIENT_STATUS")}};
}

void registerTariffsAndServices(db::RoutineRegistry& r) {
    // CREATE_TARIFF(name, price, information): the new tariff's id. A blank name (trimmed) or
    // one over 255 characters is refused.
    r.add({kSmcTariffPack,
           "CREATE_TARIFF",
           {in("P_TARIFF_NAME"), in("P_PRICE", kFloat), in("P_ADDITIONAL_INFO")},
           kInt,
           [](CallContext& c) {
               c.result(insertWithNextId(c.session(), "ZSMC_TARIFF", "ID",
                                         "TARIFF_NAME, PRICE, ADDITIONAL_INFO", ":N, :P, :I",
                                         {{"N", requiredTariffName(c, "P_TARIFF_NAME")},
                                          {"P", tariffPrice(c, true)},
                                          {"I", c.in("P_ADDITIONAL_INFO")}}));
           }});
    // UPDATE_TARIFF(id, name, price, information); an unknown tariff is refused.
    r.add({kSmcTariffPack,
           "UPDATE_TARIFF",
           {in("P_TARIFF_ID", kInt), in("P_TARIFF_NAME"), in("P_PRICE", kFloat),
            in("P_ADDITIONAL_INFO")},
           {},
           [](CallContext& c) {
               const std::int64_t id = requireInt(c, "P_TARIFF_ID");
               requireSmcTariff(c, id);
               c.session().execute(
                   "UPDATE ZSMC_TARIFF SET TARIFF_NAME = :N, PRICE = :P, ADDITIONAL_INFO = :I "
                   "WHERE ID = :T",
                   {{"N", requiredTariffName(c, "P_TARIFF_NAME")},
                    {"P", tariffPrice(c, true)},
                    {"I", c.in("P_ADDITIONAL_INFO")},
                    {"T", id}});
           }});
    // CREATE_SERVICE(name, price, information): the new service's id (unit "мес.", VAT 20%
    // included). A negative price is refused.
    r.add({kSmcTariffPack,
           "CREATE_SERVICE",
           {in("P_SERVICE_NAME"), in("P_PRICE", kFloat), in("P_ADDITIONAL_INFO")},
           kInt,
           [](CallContext& c) {
               c.result(insertWithNextId(c.session(), "ZSMC_SERVICE", "ID",
                                         "SERVICE_NAME, PRICE, ADDITIONAL_INFO", ":N, :P, :I",
                                         {{"N", requiredTariffName(c, "P_SERVICE_NAME")},
                                          {"P", tariffPrice(c, false)},
                                          {"I", c.in("P_ADDITIONAL_INFO")}}));
           }});
    // UPDATE_SERVICE(id, name, price, information).
    r.add({kSmcTariffPack,
           "UPDATE_SERVICE",
           {in("P_SERVICE_ID", kInt), in("P_SERVICE_NAME"), in("P_PRICE", kFloat),
            in("P_ADDITIONAL_INFO")},
           {},
           [](CallContext& c) {
               const std::int64_t id = requireInt(c, "P_SERVICE_ID");
               requireRow(c, "SELECT COUNT(*) FROM ZSMC_SERVICE WHERE ID = :S", {{"S", id}},
                          "The service");
               c.session().execute(
                   "UPDATE ZSMC_SERVICE SET SERVICE_NAME = :N, PRICE = :P, ADDITIONAL_INFO = :I "
                   "WHERE ID = :S",
                   {{"N", requiredTariffName(c, "P_SERVICE_NAME")},
                    {"P", tariffPrice(c, false)},
                    {"I", c.in("P_ADDITIONAL_INFO")},
                    {"S", id}});
           }});
    // CAN_DELETE_SERVICE(id): 0 it may be deleted, 1 write-offs (cancelled ones too) name it, 2
    // a tariff holds it.
    r.add({kSmcTariffPack,
           "CAN_DELETE_SERVICE",
           {in("P_SERVICE_ID", kInt)},
           kInt,
           [](CallContext& c) {
               db::Session& s = c.session();
               const db::Binds b{{"S", requireInt(c, "P_SERVICE_ID")}};
               if (s.scalar("SELECT COUNT(*) FROM ZSMC_COMP WHERE ID_SERVICE = :S", b).toInt64() >
                   0)
                   return c.result(std::int64_t(1));
               if (s.scalar("SELECT COUNT(*) FROM ZSMC_SERVICE_TARIFF WHERE ID_SERVICE = :S", b)
                       .toInt64() > 0)
                   return c.result(std::int64_t(2));
               c.result(std::int64_t(0));
           }});
    // DELETE_SERVICE(id): refused (20708) unless CAN_DELETE_SERVICE gives 0.
    r.add({kSmcTariffPack, "DELETE_SERVICE", {in("P_SERVICE_ID", kInt)}, {}, [](CallContext& c) {
               db::Session& s = c.session();
               const db::Binds b{{"S", requireInt(c, "P_SERVICE_ID")}};
               if (s.scalar("SELECT COUNT(*) FROM ZSMC_COMP WHERE ID_SERVICE = :S", b).toInt64() +
                       s.scalar("SELECT COUNT(*) FROM ZSMC_SERVICE_TARIFF WHERE ID_SERVICE = :S", b)
                           .toInt64() >
                   0)
                   raiseApplicationError(s, 20708, "The service is in use and cannot be deleted");
               deleteRows(s, "ZSMC_SERVICE", "ID = :S", b);
           }});
    // ASSIGN_SERVICE_TARIFF(tariff, service): a service in the tariff already is refused.
    r.add({kSmcTariffPack,
           "ASSIGN_SERVICE_TARIFF",
           {in("P_TARIFF_ID", kInt), in("P_SERVICE_ID", kInt)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const db::Binds b{{"T", requireInt(c, "P_TARIFF_ID")},
                                 {"S", requireInt(c, "P_SERVICE_ID")}};
               requireSmcTariff(c, b[0].second);
               requireRow(c, "SELECT COUNT(*) FROM ZSMC_SERVICE WHERE ID = :S", b, "The service");
               if (s.scalar("SELECT COUNT(*) FROM ZSMC_SERVICE_TARIFF WHERE ID_TARIFF = :T AND "
                            "ID_SERVICE = :S",
                            b)
                       .toInt64() > 0)
                   raiseApplicationError(s, 20709, "The service is in the tariff already");
               s.execute("INSERT INTO ZSMC_SERVICE_TARIFF (ID_TARIFF, ID_SERVICE) VALUES (:T, :S)",
                         b);
           }});
    // DISASSIGN_SERVICE_TARIFF(tariff, service): with the clients' exclusions of it.
    r.add({kSmcTariffPack,
           "DISASSIGN_SERVICE_TARIFF",
           {in("P_TARIFF_ID", kInt), in("P_SERVICE_ID", kInt)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const db::Binds b{{"T", requireInt(c, "P_TARIFF_ID")},
                                 {"S", requireInt(c, "P_SERVICE_ID")}};
               deleteRows(s, "ZSMC_NOT_CLIENT_SERVICE", "ID_TARIFF = :T AND ID_SERVICE = :S", b);
               deleteRows(s, "ZSMC_SERVICE_TARIFF", "ID_TARIFF = :T AND ID_SERVICE = :S", b);
           }});
}

void registerAssignments(db::RoutineRegistry& r) {
    // ASSIGN_CLIENT_TARIFF(tariff, client, status, from, to): from the first day of the begin
    // month to the last day of the end month, active. A client assigned already, an unknown
    // tariff or client, or a period ending before it begins is refused.
    r.add({kSmcTariffPack,
           "ASSIGN_CLIENT_TARIFF",
           {in("P_TARIFF_ID", kInt), in("P_CLIENT_ID", kInt), in("P_CLIENT_STATUS", kInt),
            in("P_ACTIVITY_DATE", kDate), in("P_INACTIVITY_DATE", kDate)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               db::Binds b = assignmentKey(c);
               requireSmcTariff(c, b[0].second);
               requireRow(c, "SELECT COUNT(*) FROM CLIENT WHERE ID = :C AND WHO = :W", b,
                          "The client");
               if (s.scalar("SELECT COUNT(*) FROM ZSMC_CLIENT_TARIFF WHERE ID_TARIFF = :T AND "
                            "ID_CLIENT = :C AND WHO = :W",
                            b)
                       .toInt64() > 0)
                   raiseApplicationError(s, 20710, "The client is assigned to the tariff already");
               const auto period = wholeMonths(c, "P_ACTIVITY_DATE", "P_INACTIVITY_DATE");
               b.emplace_back("B", period.first);
               b.emplace_back("E", period.second);
               insertWithNextId(s, "ZSMC_CLIENT_TARIFF", "ID",
                                "ID_TARIFF, ID_CLIENT, WHO, ACTIVITY_DATE, INACTIVITY_DATE",
                                ":T, :C, :W, :B, :E", b);
           }});
    // DISASSIGN_CLIENT_TARIFF(tariff, client, status): the assignment with the client's
    // exclusions; its write-offs stay.
    r.add({kSmcTariffPack,
           "DISASSIGN_CLIENT_TARIFF",
           {in("P_TARIFF_ID", kInt), in("P_CLIENT_ID", kInt), in("P_CLIENT_STATUS", kInt)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const db::Binds b = assignmentKey(c);
               deleteRows(s, "ZSMC_NOT_CLIENT_SERVICE",
                          "ID_TARIFF = :T AND ID_CLIENT = :C AND WHO = :W", b);
               deleteRows(s, "ZSMC_CLIENT_TARIFF", "ID_TARIFF = :T AND ID_CLIENT = :C AND WHO = :W",
                          b);
           }});
    // CLIENT_ACTIVATE_DISACTIVATE(tariff, client, status, active): 1 active, anything else not.
    r.add({kSmcTariffPack,
           "CLIENT_ACTIVATE_DISACTIVATE",
           {in("P_TARIFF_ID", kInt), in("P_CLIENT_ID", kInt), in("P_CLIENT_STATUS", kInt),
            in("P_IS_ACTIVE", kInt)},
           {},
           [](CallContext& c) {
               db::Binds b = assignmentKey(c);
               requireAssignment(c, b);
               b.emplace_back("A", std::int64_t(intOr(c, "P_IS_ACTIVE", 0) == 1 ? 1 : 0));
               c.session().execute(
                   "UPDATE ZSMC_CLIENT_TARIFF SET IS_ACTIVE = :A WHERE "
                   "ID_TARIFF = :T AND ID_CLIENT = :C AND WHO = :W",
                   b);
           }});
    // CLIENT_UPDATE_DATE(tariff, from, to): the period (whole months) of the tariff's
    // assignments of the clients in the session list X$TEMP_CLIENT_NAME "client_edit_date"
    // (matched on ID_CLIENT and CLIENT_KIND = the client's status).
    r.add({kSmcTariffPack,
           "CLIENT_UPDATE_DATE",
           {in("P_TARIFF_ID", kInt), in("P_ACTIVITY_DATE", kDate), in("P_INACTIVITY_DATE", kDate)},
           {},
           [](CallContext& c) {
               db::Session& s = c.session();
               const auto period = wholeMonths(c, "P_ACTIVITY_DATE", "P_INACTIVITY_DATE");
               s.execute(
                   "UPDATE ZSMC_CLIENT_TARIFF SET ACTIVITY_DATE = :B, INACTIVITY_DATE = :E "
                   "WHERE ID_TARIFF = :T AND EXISTS (SELECT 1 FROM X$TEMP_CLIENT_NAME X WHERE "
                   "X.SESSION_ID = :S AND X.TYPE_ID = 'CLIENT_EDIT_DATE' AND X.ID_CLIENT = "
                   "ZSMC_CLIENT_TARIFF.ID_CLIENT AND X.CLIENT_KIND = ZSMC_CLIENT_TARIFF.WHO)",
                   {{"B", period.first},
                    {"E", period.second},
                    {"T", requireInt(c, "P_TARIFF_ID")},
                    {"S", currentSessionId(s)}});
           }});
    // ASSIGN_SERVICE_TO_CLIENT(tariff, client, status, service): the client takes the service
    // again (its exclusion goes); DISASSIGN_SERVICE_FROM_CLIENT excludes it. Both need the
    // assignment and the service in the tariff.
    for (const bool take : {true, false})
        r.add({kSmcTariffPack,
               take ? "ASSIGN_SERVICE_TO_CLIENT" : "DISASSIGN_SERVICE_FROM_CLIENT",
               {in("P_TARIFF_ID", kInt), in("P_CLIENT_ID", kInt), in("P_CLIENT_STATUS", kInt),
                in("P_SERVICE_ID", kInt)},
               {},
               [take](CallContext& c) {
                   db::Session& s = c.session();
                   db::Binds b = assignmentKey(c);
                   requireAssignment(c, b);
                   b.emplace_back("S", requireInt(c, "P_SERVICE_ID"));
                   requireRow(c,
                              "SELECT COUNT(*) FROM ZSMC_SERVICE_TARIFF WHERE ID_TARIFF = :T AND "
                              "ID_SERVICE = :S",
                              b, "The service of the tariff");
                   deleteRows(s, "ZSMC_NOT_CLIENT_SERVICE",
                              "ID_TARIFF = :T AND ID_CLIENT = :C AND WHO = :W AND ID_SERVICE = :S",
                              b);
                   if (!take)
                       s.execute(
                           "INSERT INTO ZSMC_NOT_CLIENT_SERVICE (ID_TARIFF, ID_CLIENT, WHO, "
                           "ID_SERVICE) VALUES (:T, :C, :W, :S)",
                           b);
               }});
}

void registerReadings(db::RoutineRegistry& r) {
    // SERVICE_OF_TARIFF(tariff): the tariff's services by id, each with the tariff's figures.
    r.add({kSmcTariffPack,
           "SERVICE_OF_TARIFF",
           {in("P_TARIFF_ID", kInt)},
           kCursor,
           [](CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT T.ID AS TARIFF_ID, T.TARIFF_NAME, T.PRICE AS TARIFF_PRICE, "
                   "S.ID AS SERVICE_ID, S.SERVICE_NAME, S.PRICE AS SERVICE_PRICE "
                   "FROM ZSMC_SERVICE_TARIFF ST JOIN ZSMC_TARIFF T ON T.ID = ST.ID_TARIFF "
                   "JOIN ZSMC_SERVICE S ON S.ID = ST.ID_SERVICE WHERE ST.ID_TARIFF = :T "
                   "ORDER BY S.ID",
                   {{"T", requireInt(c, "P_TARIFF_ID")}}));
           }});
    // CLIENT_OF_TARIFF(tariff): the assigned clients, firms before persons, by id.
    r.add({kSmcTariffPack,
           "CLIENT_OF_TARIFF",
           {in("P_TARIFF_ID", kInt)},
           kCursor,
           [](CallContext& c) {
               c.resultCursor(c.session().fetch(
                   "SELECT T.ID AS TARIFF_ID, T.TARIFF_NAME, T.PRICE AS TARIFF_PRICE, "
                   "A.ID_CLIENT AS CLIENT_ID, A.WHO AS CLIENT_STATUS, C.NAME AS CLIENT_NAME, "
                   "A.IS_ACTIVE, A.ACTIVITY_DATE, A.INACTIVITY_DATE "
                   "FROM ZSMC_CLIENT_TARIFF A JOIN ZSMC_TARIFF T ON T.ID = A.ID_TARIFF "
                   "LEFT JOIN CLIENT C ON C.ID = A.ID_CLIENT AND C.WHO = A.WHO "
                   "WHERE A.ID_TARIFF = :T ORDER BY A.WHO DESC, A.ID_CLIENT",
                   {{"T", requireInt(c, "P_TARIFF_ID")}}));
           }});
    // ERROR_COMP_OF_CLIENT(client, status, from, to): the client's refused write-offs of the
    // months of the period, by month, tariff and time.
    r.add({kSmcTariffPack,
           "ERROR_COMP_OF_CLIENT",
           {in("P_CLIENT_ID", kInt), in("P_CLIENT_STATUS", kInt), in("P_BEGIN_DATE", kDate),
            in("P_END_DATE", kDate)},
           kCursor,
           [](CallContext& c) {
               const auto period = wholeMonths(c, "P_BEGIN_DATE", "P_END_DATE");
               db::Binds b = clientKey(c);
               b.emplace_back("B", period.first);
               b.emplace_back("E", period.second);
               c.resultCursor(c.session().fetch(
                   "SELECT E.ID_CLIENT AS CLIENT_ID, E.WHO AS CLIENT_STATUS, "
                   "E.ID_TARIFF AS TARIFF_ID, T.TARIFF_NAME, E.BEGIN_DATE, E.END_DATE, "
                   "E.ERROR_CAUSE_ID, E.DATE_OF FROM ZSMC_COMP_ERROR E "
                   "LEFT JOIN ZSMC_TARIFF T ON T.ID = E.ID_TARIFF WHERE E.ID_CLIENT = :C AND "
                   "E.WHO = :W AND E.BEGIN_DATE >= :B AND E.END_DATE <= :E "
                   "ORDER BY E.BEGIN_DATE, E.ID_TARIFF, E.ID",
                   b));
           }});
}

void registerRuns(db::RoutineRegistry& r) {
    // CLEAR_TEMP_COMP: starts a new run of the session; the cursors mark (NOW_COMP_ID) what this
    // run writes off or cancels.
    r.add({kSmcTariffPack, "CLEAR_TEMP_COMP", {}, {}, [](CallContext& c) {
               db::Session& s = c.session();
               insertWithNextId(s, "ZSMC_RUN", "ID", "SESSION_ID, DATE_OF", ":S, :D",
                                {{"S", currentSessionId(s)}, {"D", sessionClock(s)}});
           }});
    // TARIFF_COMPENSATE(tariff, from, to, comment): every assignment of the tariff (firms before
    // persons, by client) written off for each month of the period, or refused with its cause.
    r.add(
        {kSmcTariffPack,
         "TARIFF_COMPENSATE",
         {in("P_TARIFF_ID", kInt), in("P_BEGIN_DATE", kDate), in("P_END_DATE", kDate),
          in("P_COMMENT")},
         {},
         [](CallContext& c) {
             const std::int64_t tariff = requireInt(c, "P_TARIFF_ID");
             requireSmcTariff(c, tariff);
             compensateAll(c, "WHERE ID_TARIFF = :T ORDER BY WHO DESC, ID_CLIENT", {{"T", tariff}});
         }});
    // CLIENT_COMPENSATE(client, status, from, to, comment): every assignment of the client (by
    // tariff), as above.
    r.add({kSmcTariffPack,
           "CLIENT_COMPENSATE",
           {in("P_CLIENT_ID", kInt), in("P_CLIENT_STATUS", kInt), in("P_BEGIN_DATE", kDate),
            in("P_END_DATE", kDate), in("P_COMMENT")},
           {},
           [](CallContext& c) {
               compensateAll(c, "WHERE ID_CLIENT = :C AND WHO = :W ORDER BY ID_TARIFF",
                             clientKey(c));
           }});
    // COMP_OF_TARIFF(tariff, from, to): the tariff's write-offs of the period, a client's rows
    // together (firms before persons, by client, month and service).
    r.add({kSmcTariffPack,
           "COMP_OF_TARIFF",
           {in("P_TARIFF_ID", kInt), in("P_BEGIN_DATE", kDate), in("P_END_DATE", kDate)},
           kCursor,
           [](CallContext& c) {
               outComps(c, false, "K.ID_TARIFF = :T", {{"T", requireInt(c, "P_TARIFF_ID")}},
                        "K.WHO DESC, K.ID_CLIENT, K.BEGIN_DATE, K.ID_SERVICE");
           }});
    // COMP_OF_CLIENT(client, status, from, to): the client's write-offs, a tariff's rows
    // together (by tariff, month and service).
    r.add({kSmcTariffPack,
           "COMP_OF_CLIENT",
           {in("P_CLIENT_ID", kInt), in("P_CLIENT_STATUS", kInt), in("P_BEGIN_DATE", kDate),
            in("P_END_DATE", kDate)},
           kCursor,
           [](CallContext& c) {
               outComps(c, false, "K.ID_CLIENT = :C AND K.WHO = :W", clientKey(c),
                        "K.ID_TARIFF, K.BEGIN_DATE, K.ID_SERVICE");
           }});
    // ATTACH_INVOICE_TO_COMP(tariff, client, status, from, to, invoice): the invoice bills the
    // client's write-offs of the tariff in the period that have none; an unknown invoice is
    // refused.
    r.add({kSmcTariffPack,
           "ATTACH_INVOICE_TO_COMP",
           {in("P_TARIFF_ID", kInt), in("P_CLIENT_ID", kInt), in("P_CLIENT_STATUS", kInt),
            in("P_BEGIN_DATE", kDate), in("P_END_DATE", kDate), in("P_INVOICE_ID", kInt)},
           {},
           [](CallContext& c) {
               db::Binds b = assignmentKey(c);
               const auto period = wholeMonths(c, "P_BEGIN_DATE", "P_END_DATE");
               b.emplace_back("B", period.first);
               b.emplace_back("E", period.second);
               b.emplace_back("I", requireInt(c, "P_INVOICE_ID"));
               requireRow(c, "SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE ID = :I", b, "The invoice");
               c.session().execute(
                   "UPDATE ZSMC_COMP SET ID_INVOICE = :I WHERE ID_TARIFF = :T AND ID_CLIENT = :C "
                   "AND WHO = :W AND BEGIN_DATE >= :B AND END_DATE <= :E AND CANCELLED = 0 AND "
                   "ID_INVOICE IS NULL",
                   b);
           }});
    // TARIFF_DIS_COMPENSATE(tariff, from, to, comment, delete mode): the tariff's write-offs of
    // each month cancelled, their invoices deleted by the mode (0 all, 1 unpaid, 2 none).
    r.add({kSmcTariffPack,
           "TARIFF_DIS_COMPENSATE",
           {in("P_TARIFF_ID", kInt), in("P_BEGIN_DATE", kDate), in("P_END_DATE", kDate),
            in("P_COMMENT"), in("P_INVOICE_DEL_MODE", kInt)},
           {},
           [](CallContext& c) {
               cancelAll(c, "K.ID_TARIFF = :T", {{"T", requireInt(c, "P_TARIFF_ID")}});
           }});
    // CLIENT_DIS_COMPENSATE(client, status, from, to, comment, delete mode): the client's.
    r.add({kSmcTariffPack,
           "CLIENT_DIS_COMPENSATE",
           {in("P_CLIENT_ID", kInt), in("P_CLIENT_STATUS", kInt), in("P_BEGIN_DATE", kDate),
            in("P_END_DATE", kDate), in("P_COMMENT"), in("P_INVOICE_DEL_MODE", kInt)},
           {},
           [](CallContext& c) { cancelAll(c, "K.ID_CLIENT = :C AND K.WHO = :W", clientKey(c)); }});
    // DIS_COMP_OF_TARIFF / DIS_COMP_OF_CLIENT: the cancelled write-offs of the period, in the
    // order of the write-off cursors.
    r.add({kSmcTariffPack,
           "DIS_COMP_OF_TARIFF",
           {in("P_TARIFF_ID", kInt), in("P_BEGIN_DATE", kDate), in("P_END_DATE", kDate)},
           kCursor,
           [](CallContext& c) {
               outComps(c, true, "K.ID_TARIFF = :T", {{"T", requireInt(c, "P_TARIFF_ID")}},
                        "K.WHO DESC, K.ID_CLIENT, K.BEGIN_DATE, K.ID_SERVICE, K.ID");
           }});
    r.add({kSmcTariffPack,
           "DIS_COMP_OF_CLIENT",
           {in("P_CLIENT_ID", kInt), in("P_CLIENT_STATUS", kInt), in("P_BEGIN_DATE", kDate),
            in("P_END_DATE", kDate)},
           kCursor,
           [](CallContext& c) {
               outComps(c, true, "K.ID_CLIENT = :C AND K.WHO = :W", clientKey(c),
                        "K.ID_TARIFF, K.BEGIN_DATE, K.ID_SERVICE, K.ID");
           }});
}

}  // namespace

void registerPckZolvSmcTariff(db::RoutineRegistry& r) {
    registerTariffsAndServices(r);
    registerAssignments(r);
    registerReadings(r);
    registerRuns(r);
}

}  // namespace schema::packages
