#pragma once

#include <cstdint>
#include <string_view>

namespace db {
class Session;
}

namespace schema::engine {

// The document counters (invoice, waybill and commission invoice numbers). Every step is one
// atomic statement of its own, committed at once apart from the caller's open work, which it
// never waits for nor commits: on the embedded server in a companion file beside the schema
// file (its own connection, outside the schema file's write lock), on a database server in a
// sequence per counter, taken and moved by the schema's routines under a lock no login reaches
// (held for the step alone, whatever the caller's transaction; see
// ddl/versions/102_login_reach.postgresql.sql). So a number taken
// stays taken whatever the caller's transaction does afterwards.
//
//   const auto n = schema::engine::takeCounter(session, "FACTNUM");   // 15; the next is 16
//   schema::engine::giveBackCounter(session, "FACTNUM", n);           // true: 15 is next again
namespace counters {
inline constexpr std::string_view kInvoice = "FACTNUM";
inline constexpr std::string_view kWaybill = "INVOICENUM";
inline constexpr std::string_view kCommissionInvoice = "FACTURA_COMMISSION";
}  // namespace counters

// The number the next document gets; -1 when another desk holds the counter past the wait.
std::int64_t readCounter(db::Session& session, std::string_view name);
// The next document gets `next` (a number a person typed).
void setCounter(db::Session& session, std::string_view name, std::int64_t next);
// Takes the next number: returns it and moves the counter on by one.
std::int64_t takeCounter(db::Session& session, std::string_view name);
// Gives `number` back only when it is still the last one taken (nobody took a later one):
// the counter then offers it again. Whether it was given back.
bool giveBackCounter(db::Session& session, std::string_view name, std::int64_t number);

}  // namespace schema::engine
