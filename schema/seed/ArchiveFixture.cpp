/*
 * Writes fixed rows into the archive table by appending literal value lists to one shared column
 * prefix, then commits. The two seeding functions use separate id ranges (900101 to 900104, and
 * 900201 to 900317) and different clients, so their rows stay distinct when both are loaded.
 */
#include "schema/seed/ArchiveFixture.h"

#include "db/Session.h"

#include <string>

namespace schema {

// Values are matched by place: each row must give 22 of them in this order, with service,
// operation and currency side by side and easy to swap.
const char* const kArchiveInsert =
    "INSERT INTO TRN_ARCHIVE (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, ID_EMITENT, "
    "ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, ID_OPERATION, ID_CURRENCY, "
    "ID_SCHEME, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, AFTER_PRICE, AFTER_SUMPRICE, "
    "PRICETO) VALUES ";

void seedArchiveFixture(db::Session& s) {
    const std::string columns = kArchiveInsert;
    // Amounts must agree within a row: for 900101, 40 * 50 = 2000, less 60 is 1940, and 1940 / 40
    // = 48.5.
    s.execute(columns +
              "(900101, '2022-12-05 10:00:00', '2022-12-05 10:05:00', 1, 1, 1, 1, 1, 1, 100, 1, "
              "2, 1, 1, 1, 40, 50, 2000, 60, 48.5, 1940, 50), "
              "(900102, '2022-12-12 09:30:00', '2022-12-12 09:35:00', 1, 1, 1, 1, 1, 2, 101, 1, "
              "2, 1, 1, 1, 20, 50, 1000, 30, 48.5, 970, 50), "
              "(900103, '2022-12-20 18:15:00', '2022-12-20 18:20:00', 1, 1, 1, 1, 1, 1, 100, 1, "
              "3, 1, 1, 1, 10, 55, 550, 0, 55, 550, 55), "
              "(900104, '2022-12-07 14:00:00', '2022-12-07 14:05:00', 5, 2, 1, 1, 1, 1, 100, 1, "
              "2, 1, 1, 1, 10, 50, 500, 15, 48.5, 485, 50)");
    s.commit();
}

void seedArchivePurses(db::Session& s) {
    const std::string columns = kArchiveInsert;
    // ID_CURRENCY holds the purse: the top-up 900201 has service 1, operation 11 and purse 3.
    s.execute(columns +
              "(900201, '2022-12-01 08:00:00', '2022-12-01 08:00:00', 9, 3, 1, 1, 1, 1, 100, 1, "
              "1, 11, 3, 1, 20, 55, 1100, 0, 55, 1100, 55), "
              "(900202, '2022-12-06 10:00:00', '2022-12-06 10:00:00', 9, 3, 1, 1, 1, 1, 100, 1, "
              "2, 1, 1, 1, 10, 50, 500, 15, 48.5, 485, 50), "
              "(900203, '2022-12-08 12:00:00', '2022-12-08 12:00:00', 9, 3, 1, 1, 1, 1, 100, 1, "
              "3, 1, 3, 1, 20, 55, 1100, 0, 55, 1100, 55), "
              "(900204, '2022-12-10 16:00:00', '2022-12-10 16:00:00', 10, 3, 1, 1, 1, 1, 100, 1, "
              "4, 1, 4, 1, 5, 60, 300, 0, 60, 300, 60), "
              "(900205, '2022-11-15 09:00:00', '2022-11-15 09:00:00', 11, 3, 1, 1, 1, 1, 100, 1, "
              "5, 1, 5, 1, 8, 50, 400, 0, 50, 400, 50)");
    for (int purse = 1; purse <= 17; ++purse) {
        const std::string p = std::to_string(purse);
        // Purse 1 gives id 900301 with service 2; purse 17 gives 900317 with service 17.
        s.execute(columns + "(" + std::to_string(900300 + purse) +
                  ", '2022-12-02 10:00:00', '2022-12-02 10:00:00', 13, 4, 1, 1, 1, 1, 100, 1, " +
                  (purse == 1 ? "2" : p) + ", 1, " + p + ", 1, 1, 10, 10, 0, 10, 10, 10)");
    }
    // The commit comes after all eighteen inserts, not within the loop.
    s.commit();
}

}  // namespace schema
