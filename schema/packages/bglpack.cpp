// BGLPACK: the invoice core's counters. Each step runs apart from the caller's transaction
// (schema/engine/Counters.h): a number taken stays taken, a number given back is offered again
// only when nobody took a later one.

#include "schema/core/Routines.h"
#include "schema/engine/Counters.h"
#include "schema/packages/Packages.h"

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
}

}  // namespace schema::packages
