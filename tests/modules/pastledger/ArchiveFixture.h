#pragma once

// The archived month the archive reports are checked on: December 2022, moved to TRN_ARCHIVE
// (the seed's own transactions lie in 2024 and in TRN). Its figures are written down here, so a
// test reads a report cell by cell.
//
// Firms 1 and 2 of the seed (WHO 1); card 1 (7000000001) is Фирма 1's, card 5 (7000000005)
// Фирма 2's; every purse is money (1):
//
//   id      date              client  card  POS        service  qty  price  sum      discount after
//   900101  05.12.2022 10:00  1       1     [1, 1, 1]  2 АИ-92  40   50.00  2000.00  60.00  1940.00
//   900102  12.12.2022 09:30  1       1     [1, 1, 2]  2 АИ-92  20   50.00  1000.00  30.00   970.00
//   900103  20.12.2022 18:15  1       1     [1, 1, 1]  3 АИ-95  10   55.00   550.00   0.00   550.00
//   900104  07.12.2022 14:00  2       5     [1, 1, 1]  2 АИ-92  10   50.00   500.00  15.00   485.00
//
// So Фирма 1 served 60 l of АИ-92 for 3000.00 (discount 90.00, after it 2910.00) and 10 l of
// АИ-95 for 550.00; Фирма 2 10 l of АИ-92 for 500.00 (15.00, 485.00); Фирма 3 nothing. All of
// them: АИ-92 70 l, 3500.00, discount 105.00, 3395.00; АИ-95 10 l, 550.00. No account movement
// lies in or before December 2022: each client's money balance opens at 0 and closes at minus its
// sales after the discount (Фирма 1 -3460.00, Фирма 2 -485.00).

#include "db/Session.h"

#include <string>

namespace archivetest {

inline const char* const kArchiveInsert =
    "INSERT INTO TRN_ARCHIVE (ID, DATEOF, DATE_PROCESSING, ID_KARTY, ID_CLIENT, WHO, ID_EMITENT, "
    "ID_FILIAL, ID_POS, NUM_TERMINAL, POS_EMITENT_OWN, ID_SERVICE, ID_OPERATION, ID_CURRENCY, "
    "ID_SCHEME, AMOUNT, BEFORE_PRICE, BEFORE_SUMPRICE, DISCONT, AFTER_PRICE, AFTER_SUMPRICE, "
    "PRICETO) VALUES ";

inline void addArchivedMonth(db::Session& s) {
    const std::string columns = kArchiveInsert;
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

// The purses of the card turnover, in the same December 2022 (all at [1, 1, 1] АЗС №1, scheme
// Обычная), for two more firms:
//
// Фирма 3, three purses on two cards, and two quiet cards:
//   id      date              card  purse    operation     service  qty   sum      discount after
//   900201  01.12.2022 08:00  9     3 АИ-95  11 top-up     1 money  20    1100.00  0.00     1100.00
//   900202  06.12.2022 10:00  9     1 money  1 sale        2 АИ-92  10    500.00   15.00    485.00
//   900203  08.12.2022 12:00  9     3 АИ-95  1 sale        3 АИ-95  20    1100.00  0.00     1100.00
//   900204  10.12.2022 16:00  10    4 АИ-98  1 sale        4 АИ-98  5     300.00   0.00     300.00
//   900205  15.11.2022 09:00  11    5 ДТ     1 sale        5 ДТ     8     400.00   0.00     400.00
// Card 11 has nothing in December but its ДТ purse sold 8 l before it; card 12 never sold.
//
// Фирма 4, card 13: one sale in each purse 1 to 17 on 02.12.2022, of 1 unit for 10.00 without a
// discount (ids 900300 + purse; the money purse sells АИ-92, the others their own service). Its
// purses past the 15th, AdBlue (16) and Керосин (17), share the 16th block.
inline void addPurseMonth(db::Session& s) {
    const std::string columns = kArchiveInsert;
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
        s.execute(columns + "(" + std::to_string(900300 + purse) +
                  ", '2022-12-02 10:00:00', '2022-12-02 10:00:00', 13, 4, 1, 1, 1, 1, 100, 1, " +
                  (purse == 1 ? "2" : p) + ", 1, " + p + ", 1, 1, 10, 10, 0, 10, 10, 10)");
    }
    s.commit();
}

}  // namespace archivetest
