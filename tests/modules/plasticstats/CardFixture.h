#pragma once

// The card reports' fixture, added to the seeded stand-in database: one firm with three cards
// whose figures the report tests read back cell by cell.
//
//   client 900 (firm, WHO 1) "ООО Пластик", client type 0, import id 4711
//   card  GRAFNUM     holder        online  PAN / PIN                 e-mail
//   9001  9900000001  Иванов И.И.   A (1)   4000000000000001 / 1234  a@plastic.ru,b@plastic.ru
//   9002  9900000002  (none)        F (6)   -                         -
//   9003  9900000003  Петров П.П.   -       -                         -
//
//   purses (service, scheme, limit kind, day limit, balance)
//   9001: 1 Деньги   Обычная             Сум  500     1234.5
//         2 АИ-92    Обычная             Кол  0       10        (day limit at 0: not listed)
//         3 АИ-95    Обычная             Кол  -5      7         (below 0: not listed)
//         5 ДТ       Фиксированная цена  Кол  60      40.256
//   9002: 3 АИ-95    Обычная             Кол  100     0
//   9003: 1 Деньги   Обычная             Сум  (none)  99        (no day limit: not listed)
//
//   events (date, state entered, note)
//   9001: 10.01.2024 10:00 "В работе"; 01.02.2024 09:30 "Заблокирована", "Утеря"
//   9002: 15.01.2024 08:00 "В работе"
//
//   card groups: 901 "Пластик" (9001, 9002), 902 "Пластик-2" (9002, 9003), 903 "Пустая" (none)
//
//   transactions at 12:00 (service, operation, quantity, after the discount, discount; the sum
//   before the discount is their sum)
//   9001: 05.01.2024 2 АИ-92 sale 10 500.00 20.00; 07.01 2 sale 5 250.00 0; 08.01 1 Деньги sale
//         100 100.00 0; 10.01 2 return onto the card -2 -100.00 -4.00; 05.02 3 АИ-95 sale 30
//         1500.00 0 (outside January)
//   9002: 06.01 3 АИ-95 sale 20 1100.50 10.50; 09.01 2 sale 4 200.00 0
//   9003: 12.01 5 ДТ sale 50 2500.00 25.00
//
//   January 2024 by card and service (quantity, before, discount, after)
//   9001: 1 Деньги 100 100.00 0 100.00; 2 АИ-92 13 666.00 16.00 650.00
//   9002: 2 АИ-92 4 200.00 0 200.00; 3 АИ-95 20 1111.00 10.50 1100.50
//   9003: 5 ДТ 50 2525.00 25.00 2500.00
//   all three: 1 100 100.00 0 100.00; 2 17 866.00 16.00 850.00; 3 20 1111.00 10.50 1100.50;
//              5 50 2525.00 25.00 2500.00

#include "db/Session.h"

namespace plasticstatstest {

inline constexpr const char* kCardA = "9900000001";
inline constexpr const char* kCardB = "9900000002";
inline constexpr const char* kCardC = "9900000003";

void addCardFixture(db::Session& session);

}  // namespace plasticstatstest
