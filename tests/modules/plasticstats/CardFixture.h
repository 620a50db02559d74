#pragma once

// The card reports' fixture, added to the seeded stand-in database: one firm with three cards
// whose figures the report tests read back cell by cell.
//
//   client 900 (firm, WHO 1) "ООО Пластик", client type 0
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
//   card groups: 901 "Пластик" (9001, 9002), 902 "Пластик-2" (9002), 903 "Пустая" (none)

#include "db/Session.h"

namespace plasticstatstest {

inline constexpr const char* kCardA = "9900000001";
inline constexpr const char* kCardB = "9900000002";
inline constexpr const char* kCardC = "9900000003";

void addCardFixture(db::Session& session);

}  // namespace plasticstatstest
