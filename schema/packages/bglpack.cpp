// BGLPACK: the invoice core. The counters run apart from the caller's transaction
// (schema/engine/Counters.h): a number taken stays taken, a number given back is offered again
// only when nobody took a later one. The invoice form in force at a date, and whether an
// invoice number is still free in its year.

#include "schema/core/Routines.h"
#include "schema/engine/Counters.h"
#include "schema/packages/Packages.h"

#include "core/DateTime.h"

namespace schema::packages {
namespace {

using engine::giveBackCounter;
using engine::readCounter;
using engine::setCounter;
using engine::takeCounter;

// GET_<name> -> the next number; -1 while another desk holds the counter past the wait.
// SET_<name>(P_NUM): the next document gets P_NUM (above 0).
// TAKE_<name> -> the number taken, the counter moved on by one.
// GIVE_BACK_<name>(P_NUM) -> 1 when P_NUM was the last number taken and is offered again,
// 0 when someone took a later one (nothing changes).
void addCounter(db::RoutineRegistry& r, const std::string& routine, std::string_view counter) {
    r.add({"BGLPACK", "GET_" + routine, {}, kInt, [counter](db::CallContext& c) {
               c.result(readCounter(c.session(), counter));
           }});
    r.add({"BGLPACK", "SET_" + routine, {in("P_NUM", kInt)}, {}, [counter](db::CallContext& c) {
               const std::int64_t next = requireInt(c, "P_NUM");
               if (next < 1)
                   raiseApplicationError(c.session(), 20101, "A document number is above 0");
               setCounter(c.session(), counter, next);
           }});
    r.add({"BGLPACK", "TAKE_" + routine, {}, kInt, [counter](db::CallContext& c) {
               c.result(takeCounter(c.session(), counter));
           }});
    r.add({"BGLPACK",
           "GIVE_BACK_" + routine,
           {in("P_NUM", kInt)},
           kInt,
           [counter](db::CallContext& c) {
               c.result(
                   std::int64_t(giveBackCounter(c.session(), counter, requireInt(c, "P_NUM"))));
           }});
}

}  // namespace

void registerBglPack(db::RoutineRegistry& r) {
    addCounter(r, "FACTNUM", engine::counters::kInvoice);
    addCounter(r, "INVOICENUM", engine::counters::kWaybill);
    // get_factura_commision -> the commission invoice counter taken for the next invoice.
    r.add({"BGLPACK", "GET_FACTURA_COMMISION", {}, kInt, [](db::CallContext& c) {
               c.result(takeCounter(c.session(), engine::counters::kCommissionInvoice));
           }});
    // GET_FACTURA_FORM_ON_DATE(P_DATE) -> the printed invoice form in force at the date: the
    // form (CODE_TEXT 'FACTURA_FORM') that took effect last on or before it; 0 before any.
    r.add({"BGLPACK",
           "GET_FACTURA_FORM_ON_DATE",
           {in("P_DATE", kDate)},
           kInt,
           [](db::CallContext& c) {
               const core::Variant& date = c.in("P_DATE");
               if (date.isNull())
                   raiseApplicationError(c.session(), 20102, "The invoice date is missing");
               const core::Variant form = c.session().scalar(
                   "SELECT CODE FROM CODE_TEXT WHERE DOMAIN = 'FACTURA_FORM' AND DATE_FROM <= :D "
                   "ORDER BY DATE_FROM DESC",
                   {{"D", date}});
               c.result(form.isNull() ? std::int64_t(0) : form.toInt64());
           }});
    // IS_SF_NUMBER_UNIQUE(P_SF_NUM, P_SF_DATE) -> 1 when no invoice of the sales book has that
    // number in the year of the date, else 0.
    r.add({"BGLPACK",
           "IS_SF_NUMBER_UNIQUE",
           {in("P_SF_NUM", kInt), in("P_SF_DATE", kDate)},
           kInt,
           [](db::CallContext& c) {
               const core::Variant& date = c.in("P_SF_DATE");
               if (date.isNull())
                   raiseApplicationError(c.session(), 20102, "The invoice date is missing");
               const int year = date.toDateTime().date().year;
               const core::Variant taken = c.session().scalar(
                   "SELECT COUNT(*) FROM SALEBOOK_ITEM WHERE FACTNUM = :N "
                   "AND DATE_FACTURA >= :A AND DATE_FACTURA < :B",
                   {{"N", requireInt(c, "P_SF_NUM")},
                    {"A", core::DateTime::fromDate(year, 1, 1)},
                    {"B", core::DateTime::fromDate(year + 1, 1, 1)}});
               c.result(std::int64_t(taken.toInt64() == 0 ? 1 : 0));
           }});
}

}  // namespace schema::packages
