#include "schema/seed/TuneupFixture.h"

#include "db/Session.h"

#include <string>

namespace schema {

void seedTuneupFixture(db::Session& s) {
    auto exec = [&](const std::string& sql) { s.execute(sql); };
    exec("DELETE FROM TUNEUP_CHANGE_OUT_TYPE");
    exec("DELETE FROM TUNEUP_POS_GROUP_UNLOAD");
    exec(
        "INSERT INTO TUNEUP_CHANGE_OUT_TYPE (ID, TYPE_NAME, DESCRIPTION, ACTIVE) VALUES "
        "(1, 'CLIENTS', 'Клиенты', 1), (2, 'CARDS', 'Карты', 0), "
        "(3, 'PRICES', 'Цены', 1), (4, 'STOP_LIST', 'Стоп-лист', 0)");
    exec("INSERT INTO TUNEUP_POS_GROUP_UNLOAD (ID_GROUP, UNLOAD) VALUES (1, 1), (2, 0)");
    exec("DELETE FROM POS_GROUP_NOTE WHERE ID_GROUP = 1");
    exec("INSERT INTO POS_GROUP_NOTE (ID_GROUP, DESCRIPTION) VALUES (1, 'АЗС своей сети')");
    exec(
        "UPDATE SERVICE SET SERVICE_CODE = '42', OKEI_CODE = '112', SERVICE_TYPE_ID = 1, "
        "ALTERNATIVE_MEASUREMENT = 'кг', EXCISE_DUTY = 5 WHERE ID = 2");
    exec("UPDATE SERVICE SET SERVICE_CODE = '4201', OKEI_CODE = NULL WHERE ID = 3");
}

}  // namespace schema
