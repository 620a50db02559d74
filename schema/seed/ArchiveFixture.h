#pragma once

#include "schema/schema_export.h"

namespace db {
class Session;
}

namespace schema {

// The archived month the archive reports are checked on: December 2022, moved to TRN_ARCHIVE
// (the seed's own transactions lie in TRN). Its figures are written down here, so a test
// reads a report cell by cell.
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
// sales after the discount (Фирма 1 -3460.00, Фирма 2 -485.00). Commits.
SCHEMA_EXPORT void seedArchiveFixture(db::Session& session);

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
// purses past the 15th, AdBlue (16) and Керосин (17), share the 16th block. Commits.
SCHEMA_EXPORT void seedArchivePurses(db::Session& session);

// The start of every row of TRN_ARCHIVE the fixtures add: its columns, up to VALUES.
SCHEMA_EXPORT extern const char* const kArchiveInsert;

}  // namespace schema
