#pragma once

#include "schema/schema_export.h"

#include "core/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace db {
class Session;
}

namespace schema::engine {

// The compensation of a discount tariff for a period: what each transaction of the tariff's
// clients at the tariff's places makes under the tariff's rules. Values are signed as the tariff
// stores them: above 0 a mark-up (the client pays more), below 0 a discount (the client gets
// money back); a transaction's compensation is money in the same sign.
//
// Which transactions: those of the tariff's active clients (DT_CLIENT with IS_ACTIVE 1, or a
// member of a group of DT_GROUP with IS_ACTIVE 1; a client counted once) dated within the period
// (both ends included), at a place of a section of the tariff: the section holding the point of
// sale itself, else one holding a group of points of sale with the point, else one holding the
// point's issuer (the lowest section number where several do). By the kind of the preparation:
// "ALL" every one, "ONLY_FIRST" those without a discount record of the tariff yet,
// "ONLY_NOT_FIRST" only those with one.
//
// The rule of a transaction: among the content rows of its section, the most specific: a row of
// its point of sale, else of a group of the section holding its point, else of every other place;
// at each place a row of its service before a row of every other service. A transaction without
// a rule, and one whose rule is "CL" (not granted), "DL" or a cancellation, makes nothing.
//
// The value of a rule "P" (percent) or "C" (money per unit) is corrected by the volume scale
// (the section's, else the tariff's): the interval holding the client's volume in the period
// (quantity or cost of the transactions taken, as the scale estimates; per service when it is
// divided by services; the sum over all the tariff's clients when it sums by clients) adds its
// correction; and by the time correction (the section's, else the tariff's): every value of it
// whose time of day, period, weekday or date holds the transaction's moment adds its amount. A
// fixed price ("FP") is taken as it stands.
//
// Rounding (the tariff's COMP_ROUND, to kopecks): "ROUNDDISC" the compensation half away from
// zero, "TRIMDISC" the compensation towards zero, "ROUNDCOST" the price after the compensation
// half away from zero; any other code as "ROUNDDISC". The calculation (COMP_TYPE) "PRICESERV"
// rounds the correction of the price per unit first (so that the new price is in kopecks) and
// multiplies it by the quantity; every other code works on the transaction's cost (a percent of
// the cost, or the money per unit times the quantity). "FP" makes the difference between the
// fixed price and the price, per unit.
struct TransactionFigures {
    double amount = 0;    // quantity
    double price = 0;     // price per unit before the discount
    double sumprice = 0;  // cost before the discount
};

// The money a rule of `kind` with the (corrected) `value` makes of one transaction, rounded;
// nullopt when the kind makes nothing.
SCHEMA_EXPORT std::optional<double> compensationOf(const std::string& kind, double value,
                                                   const TransactionFigures& trn,
                                                   const std::string& compType,
                                                   const std::string& rounding);

// The kinds of transactions a preparation takes; false for an unknown code.
SCHEMA_EXPORT bool isTrnKind(const std::string& code);

// Prepares the compensation of `tariff` for [from, to] in the session `sessionId`: the session's
// earlier preparation of the tariff is replaced; one row of X$COMP_WORK per transaction that
// makes money (its value and money) with its rule's kind and the scale's and time correction's
// shares in X$RP_COMP_ROW (null where the section has none), and the period in
// X$RP_COMP_PERIOD. Returns the rows.
SCHEMA_EXPORT std::int64_t prepareCompensation(db::Session& session, std::int64_t sessionId,
                                               std::int64_t tariff, core::DateTime from,
                                               core::DateTime to, const std::string& kind);

// Carries out the session's preparation of `tariff` at `now`: a discount record per prepared
// transaction, a result per client and service (DT_COMP_RESULT: the period, quantity and money),
// and an account movement per client (ACCOUNT_MOVE, MARK 0, service 1) that changes the account
// by minus the compensation (a discount raises it). A tariff not prepared, or carried out already
// in this preparation, writes nothing and returns false.
SCHEMA_EXPORT bool setCompensation(db::Session& session, std::int64_t sessionId,
                                   std::int64_t tariff, core::DateTime now);

// Forgets every preparation of the session.
SCHEMA_EXPORT void clearCompensation(db::Session& session, std::int64_t sessionId);

}  // namespace schema::engine
