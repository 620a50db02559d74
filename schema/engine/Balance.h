#pragma once

#include "schema/schema_export.h"

#include "core/DateTime.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace db {
class Session;
}

namespace schema::engine {

// A client's balance in one service over a closed period [from, to], split into the client's
// account and the purses of its cards. Money (service 1) is counted in roubles, every other
// service in its own unit.
//
// What counts, for the client (ID_CLIENT, WHO) and the service S:
// - account movements (ACCOUNT_MOVE with ID_SERVICE = S; SUMPRICE for money, AMOUNT otherwise;
//   MARK -2 lines change nothing): MARK 1 a top-up, -1 a write-off, 0 a compensation; a top-up
//   with IS_POSTPONED 1 is postponed: shown, never in a balance; IS_PURSE_CHANGE 1 moves value
//   between the account and the cards' purses (MARK -1 from the account onto the cards, MARK 1
//   back from the cards to the account);
// - sales (TRN whose purse ID_CURRENCY is S; AFTER_SUMPRICE for money, AMOUNT otherwise, a
//   return negative): operations 3 (return to the card) and 24 (purse write-off) are the cards'
//   purses', every other one the account's; POS_EMITENT_OWN 0 marks a sale in another network;
// - the cards' postponed operations (POSTPONED_OP of the client's cards in purse S, STATE 0,
//   starting within the period).
// Everything dated before `from` makes the opening balances; everything up to `to` (the end
// included) the closing ones:
//   account closing = account opening + top-ups - account sales - write-offs + compensation
//                     - moved onto cards + moved back from cards
//   card closing    = card opening + moved onto cards - moved back - card sales
// so that, for the whole client, closing = opening + top-ups - sales - write-offs + compensation.
struct SCHEMA_EXPORT ClientBalance {
    double accountOpening = 0;
    double cardOpening = 0;
    double topUps = 0;
    double postponedTopUps = 0;
    double accountSales = 0;
    double cardSales = 0;
    double otherNetworkAccountSales = 0;
    double otherNetworkCardSales = 0;
    double writeOffs = 0;
    double compensation = 0;
    double movedOntoCards = 0;
    double movedBackFromCards = 0;
    double cardPostponed = 0;

    double opening() const;
    double sales() const;
    double otherNetworkSales() const;
    double accountClosing() const;
    double cardClosing() const;
    double closing() const;
    // Every figure zero.
    bool empty() const;
};

// The balance of the client in the service over [from, to]; figures rounded to kopecks for
// money and to thousandths for other services.
// Where the sales are read: the transactions (TRN) or the archive (TRN_ARCHIVE, the older
// periods moved out of TRN).
enum class Transactions { Live, Archive };

SCHEMA_EXPORT ClientBalance clientBalance(db::Session& session, std::int64_t client, int who,
                                          std::int64_t service, core::DateTime from,
                                          core::DateTime to,
                                          Transactions transactions = Transactions::Live);

// The same for every service at once, in three statements instead of three per service: the
// services with any movement, sale or postponed operation up to `to`; a service not there has
// an empty balance.
SCHEMA_EXPORT std::map<std::int64_t, ClientBalance> clientBalances(
    db::Session& session, std::int64_t client, int who, core::DateTime from, core::DateTime to,
    Transactions transactions = Transactions::Live);

// The same over several periods (from, to) at once, a map per period in their order: the
// client's movements and sales read once for all of them.
SCHEMA_EXPORT std::vector<std::map<std::int64_t, ClientBalance>> clientBalances(
    db::Session& session, std::int64_t client, int who,
    const std::vector<std::pair<core::DateTime, core::DateTime>>& periods,
    Transactions transactions = Transactions::Live);

// The value of the client's unconfirmed online sales (IS_ONLINE 1, IS_CONFIRMED 0) from the purse
// of the service over [from, to]: the sum for money, the quantity otherwise.
SCHEMA_EXPORT double unconfirmedOnlineSales(db::Session& session, std::int64_t client, int who,
                                            std::int64_t service, core::DateTime from,
                                            core::DateTime to);
// The same for every purse at once, by service: the purses with any such sale.
SCHEMA_EXPORT std::map<std::int64_t, double> unconfirmedOnlineSales(db::Session& session,
                                                                    std::int64_t client, int who,
                                                                    core::DateTime from,
                                                                    core::DateTime to);

}  // namespace schema::engine
