#pragma once

// The terminals the cash-collection tests read, on the seed's clock 20.03.2024 12:00:00 (the
// server's clock of every test). Limits 12 / 12 to 24 / 24 hours; the own terminals' last
// collections sit on each band's boundaries (the seed's sessions, schema/seed/Seed.cpp):
//
//   terminal (POS)     last collection      ago        band  serial  in work  phone
//   100 Терминал 1 (1)  20.03.2024 11:00:00  1 h        1     SN1     yes      +7 900 100-00-00
//   101 Терминал 2 (2)  20.03.2024 00:00:00  12 h       1     SN2     yes
//   102 Терминал 3 (3)  19.03.2024 23:59:59  12 h 1 s   2     "0"     yes
//   103 Терминал 4 (4)  19.03.2024 12:00:00  24 h       2     none    yes
//   104 Терминал 5 (5)  19.03.2024 11:59:59  24 h 1 s   3     SN5     no
//   108 Терминал 9 (1)  never                —          3     SN9     yes
//
// Terminal 100's sessions (COLLECTION_SESSION with COLLECTION_SESSION_INFO):
//   id  start                stop                 ok   trn  msg  port  BL WL OP BW
//   6   18.03.2024 10:00:00  18.03.2024 10:02:30  no   0    11   COM1  5  2  1  8
//       no file, reason "Нет связи"
//   7   19.03.2024 09:00:00  19.03.2024 09:01:00  yes  0    12   COM1  5  2  1  8
//       file C:\JRW\OUT\t100_1.out
//   1   20.03.2024 11:00:00  20.03.2024 11:05:15  yes  12   13   COM2  6  2  1  9
//       file t100_2.out
// Terminals 101 to 104 have one session each at their last collection (ids 2 to 5, a minute
// long), successful, with 3 transactions and nothing in the info table. The seed's terminals of
// other issuers (105 to 107) are not the operating centre's and never listed.
//
// Devices (TERMINAL_DEVICE), all of issuer 1: under 100 first SN0 (Ingenico, JRW 1.0, installed
// 07.03.2023, not in work), then SN1 (Verifone, JRW 2.1, installed 21.03.2023, in work); under
// 101 to 104 one Verifone device each, SN2 to SN5 (JRW 2.0, installed 07.03.2023).

#include "db/Session.h"

namespace cashtest {

inline void addCollections(db::Session& s) {
    s.execute(
        "INSERT INTO TERMINAL (ID_EMITENT, ID_FILIAL, ID_POS, NUM_TERMINAL, NAME, SERIAL_NUM, "
        "IN_WORK, DATE_INSTALL, PHONE) VALUES (1, 1, 1, 108, 'Терминал 9', 'SN9', 1, "
        "'2023-06-01 00:00:00', NULL)");
    s.execute("UPDATE TERMINAL SET PHONE = '+7 900 100-00-00' WHERE NUM_TERMINAL = 100");
    s.execute("UPDATE TERMINAL SET SERIAL_NUM = '0' WHERE NUM_TERMINAL = 102");
    s.execute("UPDATE TERMINAL SET SERIAL_NUM = NULL WHERE NUM_TERMINAL = 103");
    s.execute("UPDATE TERMINAL SET IN_WORK = 2 WHERE NUM_TERMINAL = 104");
    s.commit();
}

}  // namespace cashtest
