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
//   transactions at 12:00 at the seed's point of sale 1/1/1 (service, operation, purse,
//   quantity, after the discount, discount, price before and after it; the sum before the
//   discount is the sum after it plus the discount)
//   9001: 05.01.2024 2 АИ-92 sale purse 2: 10 500.00 20.00 52 50 (the holder then Сидоров С.С.)
//         07.01 2 sale purse 2: 5 250.00 0 50 50 (online, confirmed)
//         08.01 1 Деньги sale purse 1: 100 100.00 0 1 1
//         10.01 2 return onto the card purse 2: -2 -100.00 -4.00 52 50
//         05.02 3 АИ-95 sale purse 3: 30 1500.00 0 50 50 (outside January)
//   9002: 06.01 3 АИ-95 sale purse 3: 20 1100.50 10.50 55.55 55.025
//         09.01 2 sale purse 1: 4 200.00 0 50 50 (online, not confirmed)
//   9003: 12.01 5 ДТ sale purse 1 at a fixed price: 50 2500.00 25.00 50.5 50
//         15.02 5 return to the account purse 1 at a fixed price: -10 -500.00 -5.00
//
//   holder history: 9001 held by Сидоров С.С. from 01.12.2023 to 06.01.2024
//   postponed operations of 9001: purse 2, 3, 05.01-20.01.2024, formed (the 05.01 sale);
//     purse 2, 1, 07.01-15.02, sent (the 07.01 sale); purse 1, 7, 07.01-20.01, an OS sent
//   events: 9001's first change by Кассир К.К.; 9003: 20.01.2024 11:00 "В работе"
//
//   January 2024 by card and service (quantity, before, discount, after)
//   9001: 1 Деньги 100 100.00 0 100.00; 2 АИ-92 13 666.00 16.00 650.00
//   9002: 2 АИ-92 4 200.00 0 200.00; 3 АИ-95 20 1111.00 10.50 1100.50
//   9003: 5 ДТ 50 2525.00 25.00 2500.00
//   all three: 1 100 100.00 0 100.00; 2 17 866.00 16.00 850.00; 3 20 1111.00 10.50 1100.50;
//              5 50 2525.00 25.00 2500.00

//
// The acts' additions (addActFixture, over the above):
//   client 900's contract "17/К" of 01.02.2023, address "Самара, ул. Лесная, 5", INN 6312000001,
//   KPP 631201001; a second client 910 (firm, WHO 1) of the same name "ООО Пластик", contract
//   "21/К" of 05.05.2023, address "Тольятти, ул. Новая, 2", INN 6320000002, KPP 632001001, with
//   two cards issued 15.03.2024:
//   card  GRAFNUM     holder       state  PIN / online PIN
//   9011  9900000011  Орлов О.О.   1      5678 / 9999
//   9012  9900000012  (none)       1      -
//   purses (service, scheme (type), limit kind money/quantity, public/individual, limits)
//   9011: 1 Деньги Обычная (1)    money    public      day 0 (a zero limit), balance 300
//         2 АИ-92  Фикс. цена (2) quantity public      day 30, balance 12.5
//         5 ДТ     Обычная (1)    quantity individual  month 200, balance 0
//   9012: 2 АИ-92  Обычная (1)    quantity public      none (limit 0), balance 4
//         3 АИ-95  Фикс. цена (2) quantity individual  week 50, balance 20
//   card 9001's issue date 10.01.2024
//   online: 9011 type A (1), active, last transaction 01.01.1900 (none); 9012 type F (6), active,
//   last transaction 20.03.2024 10:00; 9011 purse 1: week days "10101" (five characters), hours
//   8 to 20, the PIN asked, day use 0; purse 5 the limit name "Дизель", month use 35; 9012
//   purse 2: week days "1111111", no hours, the odometer asked
//   card 9013 (9900000013, Ершов Е.Е., client 910, not online), its purses (limit name, limit
//   kind, limit type, limits and use, days, hours, questions, balance):
//     1 Деньги "Общий"  money    0  day 1000, used 250  "1111100" 8-20  PIN       500
//     2 АИ-92  (none)   quantity 1  day 40              -       6-22  odometer  10
//     3 АИ-95  "Резерв" quantity 0  none (Фикс. цена)   -       -     plate     7
//     5 ДТ     (none)   quantity 1  month 300, used 120 -       -     -         0
//   RFID tags (number, tank; days, from-to): 9011 (three services) 700001 400 "1111100"
//   07:15-19:45; 9012 (two services) 700002 60 "11111" (five characters) none-18:30, 700003 (no
//   tank) "0000011" none-none, 700004 80 without days or hours
#include "db/Session.h"

namespace plasticstatstest {

inline constexpr const char* kCardA = "9900000001";
inline constexpr const char* kCardB = "9900000002";
inline constexpr const char* kCardC = "9900000003";

inline constexpr const char* kActCardA = "9900000011";
inline constexpr const char* kActCardB = "9900000012";
inline constexpr const char* kParamCard = "9900000013";

void addCardFixture(db::Session& session);
void addActFixture(db::Session& session);

}  // namespace plasticstatstest
