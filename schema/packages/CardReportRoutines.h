#pragma once

namespace db {
class RoutineRegistry;
}

namespace schema::packages {

// What the card reports read of one card, in CARDS_PACK and CARD_BALANCE_PACK.
void registerCardReportRoutines(db::RoutineRegistry& registry);
// What the card acts read of one card, in CARDS_PACK.
void registerCardActRoutines(db::RoutineRegistry& registry);

}  // namespace schema::packages
