#pragma once

// The month the issuer reports are checked on: December 2023, before the seed's transactions
// begin. Its figures are written down here, so a test reads a report cell by cell.
//
// Issuers: 1 Тессарон (own), 2 Сосед, 3 Дальний; group 1 "Партнёры" = {2, 3} (seeded), group 2
// "Соседи" = {2} added here, so Сосед is in two groups.
//
// Transactions (card 1 is Фирма 1's, GRAFNUM 7000000001; card 5 Фирма 2's, 7000000005):
//
//   id      date              issuer POS   term service       qty  price  sum      discount  after
//   900001  05.12.2023 10:00  2      1     105  2 АИ-92       40   50.00  2000.00  60.00 1940.00
//   900002  12.12.2023 09:30  2      2     106  3 АИ-95       20   55.00  1100.00  33.00 1067.00
//   900003  20.12.2023 18:15  2      1     105  1 Деньги      500   1.00   500.00   0.00 500.00
//   900004  07.12.2023 14:00  3      1     107  2 АИ-92       10   50.00   500.00  15.00 485.00
//   9001nn  01.12.2023 nn:00  1      1     100  nn (2..17)     1  100+nn  100+nn    0.00     100+nn
//
// The POS price is the price before the discount. So Сосед's month: 560 units, after the
// discount 3507.00, discount 93.00, before it 3600.00; the group "Партнёры" adds Дальний's
// 10 units, 485.00, 15.00 and 500.00. Тессарон served sixteen services (2 .. 17, one unit
// each at 102.00 .. 117.00): its summary keeps services 2 .. 15 and folds 16 and 17 into
// "Прочие" (2 units, 233.00).

#include "db/Session.h"

#include <string>

namespace issuertest {

inline void addIssuerMonth(db::Session& s) {
    s.execute("INSERT INTO ISSUER_GROUP (ID, NAME, ID_FIRM) VALUES (2, 'Соседи', 2)");
    s.execute("INSERT INTO ISSUER_GROUP_ITEM (ID_GROUP, ID_EMITENT) VALUES (2, 2)");
    const std::string columns =
        "INSERT INTO TRN (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, ID_EMITENT, "
        "ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, ID_OPERATION, ID_CURRENCY, "
        "ID_SCHEME, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, AFTER_PRICE, AFTER_SUMPRICE, "
        "PRICETO) VALUES ";
    s.execute(columns +
              "(900001, '2023-12-05 10:00:00', '2023-12-05 10:05:00', 1, 1, 1, 2, 1, 1, 105, 0, 2, "
              "1, 1, 1, 40, 50, 2000, 60, 48.5, 1940, 50), "
              "(900002, '2023-12-12 09:30:00', '2023-12-12 09:35:00', 5, 2, 1, 2, 1, 2, 106, 0, 3, "
              "1, 1, 1, 20, 55, 1100, 33, 53.35, 1067, 55), "
              "(900003, '2023-12-20 18:15:00', '2023-12-20 18:20:00', 1, 1, 1, 2, 1, 1, 105, 0, 1, "
              "1, 1, 1, 500, 1, 500, 0, 1, 500, 1), "
              "(900004, '2023-12-07 14:00:00', '2023-12-07 14:05:00', 5, 2, 1, 3, 1, 1, 107, 0, 2, "
              "1, 1, 1, 10, 50, 500, 15, 48.5, 485, 50)");
    for (int service = 2; service <= 17; ++service) {
        const std::string n = std::to_string(service);
        const std::string price = std::to_string(100 + service);
        s.execute(columns + "(9001" + (service < 10 ? "0" : "") + n + ", '2023-12-01 " +
                  (service < 10 ? "0" : "") + n + ":00:00', '2023-12-01 " +
                  (service < 10 ? "0" : "") + n + ":10:00', 1, 1, 1, 1, 1, 1, 100, 1, " + n +
                  ", 1, 1, 1, 1, " + price + ", " + price + ", 0, " + price + ", " + price + ", " +
                  price + ")");
    }
    s.commit();
}

}  // namespace issuertest
