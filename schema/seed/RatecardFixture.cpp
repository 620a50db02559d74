#include "schema/seed/RatecardFixture.h"

#include "db/Session.h"

namespace schema {

void seedRatecardFixture(db::Session& s) {
    // Section 1 "Соседи" of the seed's period 1 holds issuer 2 and the point (2, 1, 1).
    s.execute(
        "INSERT INTO PL_RULE (ID, ID_SECTION, ID_SERVICE, ID_EMITENT, ID_FILIAL, ID_POS, "
        "TYPE_VAL, VALUE) VALUES (1, 1, 2, 2, 1, 1, 'FP', 50), "
        "(2, 1, NULL, NULL, NULL, NULL, 'P', -5)");
}

}  // namespace schema
