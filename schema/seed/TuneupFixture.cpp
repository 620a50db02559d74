/*
 * Fills the settings window's lists with fixed rows: four TUNEUP_ tables are emptied and written
 * anew, while POS_GROUP_NOTE and SERVICE are changed only for the ids named. The two service
 * updates rely on rows already seeded; where ID 2 or 3 is absent they change nothing and raise no
 * error.
 */
#include "schema/seed/TuneupFixture.h"

#include "db/Session.h"

#include "core/DateTime.h"
#include "core/Variant.h"

#include <string>

namespace schema {

void seedTuneupFixture(db::Session& s) {
    auto exec = [&](const std::string& sql) { s.execute(sql); };
    exec("DELETE FROM TUNEUP_CHANGE_OUT_TYPE");
    exec("DELETE FROM TUNEUP_POS_GROUP_UNLOAD");
    exec("DELETE FROM TUNEUP_FACTURA_FORM");
    exec("DELETE FROM TUNEUP_ZIV_SERVICE_TYPE");
    exec("INSERT INTO TUNEUP_ZIV_SERVICE_TYPE (ID_TYPE) VALUES (3)");
    struct Form {
        const char* name;
        core::DateTime until;
        int active, sheet, number;
        core::DateTime date;
    };
    // A plain function pointer: auto can deduce it only while fromDate has a single overload.
    const auto day = core::DateTime::fromDate;
    // Each form's DATEOF is the eve of the next one's FORMDATE: 31.03.2012 then 01.04.2012,
    // 30.06.2017 then 01.07.2017. A form added between them has to keep that chain, and ACTIVE is
    // 1 for the last one alone.
    const Form forms[] = {{"Счёт-фактура", day(2012, 3, 31), 0, 1, 0, day(2000, 1, 1)},
                          {"Счёт-фактура 2012", day(2017, 6, 30), 0, 2, 1, day(2012, 4, 1)},
                          {"Счёт-фактура 2017", day(2099, 12, 31), 1, 3, 2, day(2017, 7, 1)}};
    for (const Form& f : forms)
        s.execute(
            "INSERT INTO TUNEUP_FACTURA_FORM (FORMNAME, DATEOF, ACTIVE, SHEETNUMBER, "
            "FORMNUMBER, FORMDATE) VALUES (:N, :D, :A, :S, :F, :FD)",
            {{"N", core::Variant(f.name)},
             {"D", core::Variant(f.until)},
             {"A", core::Variant(std::int64_t(f.active))},
             {"S", core::Variant(std::int64_t(f.sheet))},
             {"F", core::Variant(std::int64_t(f.number))},
             {"FD", core::Variant(f.date)}});
    exec(
        "INSERT INTO TUNEUP_CHANGE_OUT_TYPE (ID, TYPE_NAME, DESCRIPTION, ACTIVE) VALUES "
        "(1, 'CLIENTS', 'Клиенты', 1), (2, 'CARDS', 'Карты', 0), "
        "(3, 'PRICES', 'Цены', 1), (4, 'STOP_LIST', 'Стоп-лист', 0)");
    exec("INSERT INTO TUNEUP_POS_GROUP_UNLOAD (ID_GROUP, UNLOAD) VALUES (1, 1), (2, 0)");
    // Clears the note of group 1 alone, so the insert below replaces it and other groups keep
    // theirs.
    exec("DELETE FROM POS_GROUP_NOTE WHERE ID_GROUP = 1");
    exec("INSERT INTO POS_GROUP_NOTE (ID_GROUP, DESCRIPTION) VALUES (1, 'АЗС своей сети')");
    exec(
        "UPDATE SERVICE SET SERVICE_CODE = '42', OKEI_CODE = '112', SERVICE_TYPE_ID = 1, "
        "ALTERNATIVE_MEASUREMENT = 'кг', EXCISE_DUTY = 5 WHERE ID = 2");
    exec("UPDATE SERVICE SET SERVICE_CODE = '4201', OKEI_CODE = NULL WHERE ID = 3");
}

}  // namespace schema
