/*
 * Fills the access tables in the order in which they refer to each other: staff ids are looked up
 * by login and linked to clients, then come the reports, the roles, and last the role members and
 * role reports. Client links take the staff id of a login, while role membership takes the user's
 * own id, so the two lookups are not interchangeable.
 */
#include "schema/seed/AccessSeed.h"

#include "db/Session.h"

#include <string>

namespace schema {

namespace {

// The staff member of a seeded login.
core::Variant staffOf(db::Session& s, const char* login) {
    return s.scalar("SELECT ID_CHELOVEKA FROM SYSUSER WHERE LOGIN = :L", {{"L", login}});
}

}  // namespace

void seedAccessRights(db::Session& s) {
    // Firms 1 to 9 have the firm types 1, 2, 0, 1, 2, 0, 1, 2, 0 (firm 7 is not in work);
    // private person 1 shares its id with firm 1.
    const core::Variant operatorStaff = staffOf(s, "OPERATOR");
    const core::Variant newcomer = staffOf(s, "FORCED");
    const std::string link =
        "INSERT INTO STAFF_CLIENT (ID_CHELOVEKA, ID_CLIENT, WHO) VALUES (:E, :C, :W)";
    // Staff id 0 carries the default links, here firm 3 and private person 2. The first element
    // names std::pair so that the bare braces after it can take its type.
    for (auto [client, who] : {std::pair{3, 1}, {2, 0}})
        s.execute(link, {{"E", std::int64_t(0)}, {"C", client}, {"W", who}});
    // Firms 1, 2 and 6 cover the types 1, 2 and 0. Client 1 comes twice, told apart by WHO alone.
    for (auto [client, who] : {std::pair{1, 1}, {2, 1}, {6, 1}, {7, 1}, {1, 0}})
        s.execute(link, {{"E", operatorStaff}, {"C", client}, {"W", who}});
    s.execute(link, {{"E", newcomer}, {"C", 9}, {"W", 1}});

    // Reports of the two seeded services; the last of the first is the guarded report.
    const std::string report =
        "INSERT INTO SRV_REPORT (ITEMID, RGUID, RNAME, RDESC, POSITION) VALUES (:I, :G, :N, :D, "
        ":P)";
    struct Report {
        int service;
        const char* guid;
        const char* name;
        const char* description;
    };
    // The role items below pick reports by index, so a row inserted in the middle changes what the
    // roles hold.
    const Report reports[] = {
        {1, "{5A1C0C54-0000-4000-8001-000000000001}", "Обороты клиентов",
         "Обороты клиентов за период"},
        {1, "{5A1C0C54-0000-4000-8001-000000000002}", "Сальдо клиентов", "Сальдо клиентов на дату"},
        {1, "{5A1C0C54-0000-4000-8001-000000000003}", "Долги клиентов", "Долги клиентов на дату"},
        {1, "4910AB39-092E-48B2-9A21-39AB0CB574F9", "Сверка с сетью", "Сверка расчетов с сетью"},
        {2, "{5A1C0C54-0000-4000-8002-000000000001}", "Список карт", "Карты клиентов"},
        {2, "{5A1C0C54-0000-4000-8002-000000000002}", "Обороты карт", "Обороты карт за период"},
    };
    int position = 0;
    int service = 0;
    for (const Report& r : reports) {
        // Positions restart at 0 for each service: the six rows get 0, 1, 2, 3, 0, 1. Rows of one
        // service must stay adjacent, or its numbering starts again and repeats.
        position = r.service == service ? position + 1 : 0;
        service = r.service;
        s.execute(report, {{"I", r.service},
                           {"G", r.guid},
                           {"N", r.name},
                           {"D", r.description},
                           {"P", position}});
    }

    s.execute("INSERT INTO REPORT_ROLE (ID, NAME) VALUES (1, 'Бухгалтерия'), (2, 'Операторы')");
    s.execute(
        "INSERT INTO REPORT_ROLE_DESC (ID_ROLE, DESCRIPTION) VALUES (1, 'Расчеты с клиентами')");
    const std::string member = "INSERT INTO REPORT_ROLE_MEMBER (ID_ROLE, USER_ID) VALUES (:R, :U)";
    // OPERATOR is in both roles and FORCED in the second alone, which gives one user with
    // overlapping roles and one without.
    for (auto [role, login] : {std::pair{1, "OPERATOR"}, {2, "OPERATOR"}, {2, "FORCED"}})
        s.execute(member,
                  {{"R", role},
                   {"U", s.scalar("SELECT ID FROM SYSUSER WHERE LOGIN = :L", {{"L", login}})}});
    const std::string item = "INSERT INTO REPORT_ROLE_ITEM (ID_ROLE, RGUID) VALUES (:R, :G)";
    // Role 1 spans both services; the reports at indexes 2 and 3, the guarded one included, get no
    // role here.
    for (const char* guid : {reports[0].guid, reports[1].guid, reports[4].guid})
        s.execute(item, {{"R", 1}, {"G", guid}});
    s.execute(item, {{"R", 2}, {"G", reports[5].guid}});
}

}  // namespace schema
