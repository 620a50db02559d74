// The pickers through which staff members are linked to clients and to report roles: staff
// without a link to a client (with the default links' pseudo member 0 first), staff not yet in
// a report role, and clients not yet linked to a staff member.
#include "pickerlib/EntryGuard.h"
#include "pickerlib/PickRun.h"
#include "pickerlib/PickerForms.h"

#include "framework/QueryDataSet.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/DataSet.h"
#include "db/Query.h"
#include "settings/FormSettings.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"

#include <QAction>
#include <QHBoxLayout>

#include <cstdint>
#include <memory>
#include <string>

namespace pickerlib {

namespace {

// Staff members without a link to the client (:PCLIENTID, :PCLIENTTYPE; type 2 a firm, 3 a
// private person), after a first row 0 named :TXT. Without a client no link matches and every
// member is listed.
PickerSpec staffForClientSpec() {
    // The outer SELECT around the UNION ALL lets the trailing placeholders sort the members and
    // the added row 0 together, by plain column names. Row 0 stands outside the NOT EXISTS test,
    // so it is listed whatever links the client has. For client 15 of type 2, a link (7, 15, 2)
    // removes member 7, while a link (7, 15, 3) leaves him listed, because id and type must both
    // match.
    return PickerSpec{
        "SELECT * FROM (\n"
        "SELECT '-' AS RCHECK, E.ID_CHELOVEKA, E.F_I_O FROM &shema.V_EMPLOYE E\n"
        " WHERE NOT EXISTS (SELECT 1 FROM &shema.V_ACCESS_EMPLOYE_CLIENT A\n"
        "                    WHERE A.EMPLOYEID = E.ID_CHELOVEKA AND A.CLIENTID = :PCLIENTID\n"
        "                      AND A.CLIENTTYPE = :PCLIENTTYPE)\n"
        "UNION ALL SELECT '-', 0, :TXT FROM &shema.DUAL) X\n&ORDER &FIELD",
        "ID_CHELOVEKA",
        {{"RCHECK", &textbank::rstrChoice},
         {"ID_CHELOVEKA", &textbank::rstr_Nomber},
         {"F_I_O", &textbank::rstrColFio}},
        {},
        &textbank::rstr_dbf_SelectEmployee,
        &textbank::rstrStaff};
}

// Staff members not in the report role :ROLE_ID, each with the role it belongs to (one row per
// role; none for a member of no role).
PickerSpec staffForRoleSpec() {
    // NOT EXISTS tests the member, not the joined role row. A member in roles 3 and 5 disappears
    // completely when ROLE_ID is 5, and is listed twice, once per role name, when ROLE_ID is 4.
    // Testing VLRE.REPORT_ROLE_ID in the WHERE instead would leave his row for role 3 in the list.
    // Both joins are LEFT so that a member without a role keeps one row with a null role name.
    return PickerSpec{
        "SELECT * FROM (\n"
        "SELECT '-' AS RCHECK, E.ID_CHELOVEKA, E.F_I_O, VRR.REPORT_ROLE_NAME\n"
        "  FROM &shema.V_EMPLOYE E\n"
        "  LEFT JOIN &shema.V_LINK_ROLES_EMPLOYEE VLRE ON VLRE.ID_EMP = E.ID_CHELOVEKA\n"
        "  LEFT JOIN &shema.V_REPORT_ROLES VRR ON VRR.REPORT_ROLE_ID = VLRE.REPORT_ROLE_ID\n"
        " WHERE NOT EXISTS (SELECT 1 FROM &shema.V_LINK_ROLES_EMPLOYEE M\n"
        "                    WHERE M.ID_EMP = E.ID_CHELOVEKA AND M.REPORT_ROLE_ID = :ROLE_ID)) X\n"
        "&ORDER &FIELD",
        "ID_CHELOVEKA, REPORT_ROLE_NAME",
        {{"RCHECK", &textbank::rstrChoice},
         {"ID_CHELOVEKA", &textbank::rstr_Nomber},
         {"F_I_O", &textbank::rstrColFio},
         {"REPORT_ROLE_NAME", &textbank::rstrColRole}},
        {},
        &textbank::rstr_dbf_SelectEmployee,
        &textbank::rstrStaff};
}

// Clients without a link to the staff member :PEMPID (0 or none: the default links).
PickerSpec clientsForStaffSpec() {
    // COALESCE on both sides makes a null and a 0 staff id equal, so default links are found
    // whichever way they are stored or asked for. A link holds a numeric client type while the
    // client row holds WHO, hence the GET_WHO conversion before the comparison. WHO has no visible
    // column but must stay in the SELECT, because the picker reads it for the item key.
    return PickerSpec{
        "SELECT '-' AS RCHECK, C.ID, C.WHO, C.NAME, C.ADRESS, C.CLIENTTYPE\n"
        "  FROM &shema.V_CLIENTS C\n"
        " WHERE NOT EXISTS (SELECT 1 FROM &shema.V_ACCESS_EMPLOYE_CLIENT A\n"
        "                    WHERE COALESCE(A.EMPLOYEID, 0) = COALESCE(:PEMPID, 0)\n"
        "                      AND A.CLIENTID = C.ID AND A.CLIENTTYPE = GET_WHO(C.WHO))\n"
        "&ORDER &FIELD",
        "WHO, ID",
        {{"RCHECK", &textbank::rstrChoice},
         {"ID", &textbank::rrstrNumber},
         {"NAME", &textbank::rstrTitle},
         {"ADRESS", &textbank::rstrColAddress}},
        {},
        &textbank::rstr_dbf_SelectClients,
        &textbank::rstrClients};
}

// The clients not yet linked to a staff member, with the client-kind filter (no state part) and
// the firm types remembered per schema.
class TfrmSelectClientForClient : public TablePicker {
public:
    explicit TfrmSelectClientForClient(const framework::FormArgs& args)
        : TablePicker(args, clientsForStaffSpec()) {
        // The object name is also part of the key under which FormShow and FormClose read and
        // write the remembered firm types, so renaming it loses what was saved.
        setObjectName("TfrmSelectClientForClient");
        panel_ = new ClientKindPanel(this, false);
        sideLayout()->addWidget(panel_);
        // The handler ends in applyKindFilter, which uses byGroup_ without a null check, so the
        // panel must not report a change before the action below is created.
        panel_->onChange = [this] { applyKindFilter(); };
        // The kind is read from the panel when the action runs, not when it is created, so it
        // follows the current choice. Kind 1 is passed on as 1 and any other kind as 0. Kind -1
        // would therefore count as 0, which is why applyKindFilter disables the action for it.
        byGroup_ = addMarkerAction(
            "actSelectByClientGroup", textbank::rstrSelectByClientGroup,
            [this](db::Session* s, const std::string& schema, data::DataSet& ds) {
                return markClientsByGroup(s, schema, ds, panel_->kind() == 1 ? 1 : 0);
            });
        // The key needs WHO beside the id, since the query too tells clients apart by id and type
        // together.
        setItemOf([](data::DataSet& ds) {
            return std::make_unique<core::TDBItem>(
                core::TDBItem::Key{ds.fieldByName("ID").value(), ds.fieldByName("WHO").value()});
        });
        setLocateBy("NAME", true);
    }

    // Passing 0 asks for the clients missing from the default links, because the query treats 0
    // and null alike.
    void setStaff(std::int32_t staffId) { query().query().setParam("PEMPID", staffId); }
    void fixKind(int kind) { panel_->fixKind(kind); }

protected:
    // The panel is this class's own addition, so its texts are set here after those of the base
    // picker.
    void SetTexts() override {
        TablePicker::SetTexts();
        panel_->setTexts();
    }
    // The remembered types must be back in the panel before the filter is built from it, otherwise
    // the first filter would use the panel's initial types. The base runs last, after panel and
    // filter agree.
    void FormShow() override {
        panel_->restoreTypes(formSettings(), GetShemaQuietly(), objectName());
        applyKindFilter();
        TablePicker::FormShow();
    }
    // Saves under the same settings, schema and object name that FormShow reads; the three
    // arguments have to stay the same in both methods.
    void FormClose() override {
        panel_->saveTypes(formSettings(), GetShemaQuietly(), objectName());
        TablePicker::FormClose();
    }

private:
    // Runs on each change in the panel and once from FormShow. The action state is updated even
    // while the query is closed; the filter is applied to an open query only, so a change made
    // earlier takes effect when this method next runs with the query open.
    void applyKindFilter() {
        byGroup_->setEnabled(panel_->kind() != -1);
        if (query().active()) applyFilter(query(), panel_->filterText(false));
    }

    ClientKindPanel* panel_ = nullptr;
    QAction* byGroup_ = nullptr;
};

// Runs the staff picker of client links with the first row named by `firstRow`.
bool pickStaffForClient(db::Session* session, const char* schema, core::TDBItemList* list,
                        const textbank::NamedText& firstRow, core::Variant clientId,
                        core::Variant clientType) {
    // Shared by the three entries that list staff against a client. The setup lambda captures the
    // arguments by reference, so it is valid only while this call is running.
    return pick<TablePicker>(
        session, schema, true, list,
        [&](TablePicker& p) {
            p.setObjectName("TfmSelectEmploye");
            auto& q = p.query().query();
            q.setParam("TXT", textbank::text(firstRow));
            // An empty Variant leaves the parameter null. An SQL comparison with null is never
            // true, so NOT EXISTS then holds for each member and nobody is left out.
            q.setParam("PCLIENTID", clientId);
            q.setParam("PCLIENTTYPE", clientType);
            // The key is [id, full name]. For the added first row it becomes [0, text of
            // firstRow], so a caller can recognise that choice by the id 0.
            p.setItemOf([](data::DataSet& ds) {
                return std::make_unique<core::TDBItem>(core::TDBItem::Key{
                    ds.fieldByName("ID_CHELOVEKA").value(), ds.fieldByName("F_I_O").value()});
            });
            p.setLocateBy("F_I_O", true);
        },
        staffForClientSpec());
}

}  // namespace

}  // namespace pickerlib

using namespace pickerlib;

// Both client arguments are empty, so no member is filtered out. The result differs from
// GetEmployeesListNotSet only in the text of row 0.
PICKERLIB_ENTRY bool GetEmployeesList(db::Session* session, const char* schema,
                                      core::TDBItemList* list) {
    return guardedEntry("GetEmployeesList", [&] {
        return pickStaffForClient(session, schema, list, textbank::rstrStaffByDefault, {}, {});
    });
}

// Same unfiltered staff list as GetEmployeesList, with row 0 carrying the "not set" text instead
// of the default one.
PICKERLIB_ENTRY bool GetEmployeesListNotSet(db::Session* session, const char* schema,
                                            core::TDBItemList* list) {
    return guardedEntry("GetEmployeesListNotSet", [&] {
        return pickStaffForClient(session, schema, list, textbank::rstrStaffNotSet, {}, {});
    });
}

// The ids are widened to 64 bits to choose the Variant's integer type explicitly. A clientId of 0
// is still a number and not null: the query then looks for links with client id 0, which is not
// the same as passing no client.
PICKERLIB_ENTRY bool GetEmployeForClientList(db::Session* session, const char* schema,
                                             core::TDBItemList* list, std::int32_t clientId,
                                             std::int32_t clientType) {
    return guardedEntry("GetEmployeForClientList", [&] {
        return pickStaffForClient(session, schema, list, textbank::rstrStaffByDefault,
                                  std::int64_t(clientId), std::int64_t(clientType));
    });
}

// Here the key is the id alone and the full name is the item's name. A member with several roles
// has several rows, and all of them give the same key.
PICKERLIB_ENTRY bool GetEmployeForRolesList(db::Session* session, const char* schema,
                                            core::TDBItemList* list, std::int32_t roleId) {
    return guardedEntry("GetEmployeForRolesList", [&] {
        return pick<TablePicker>(
            session, schema, true, list,
            [roleId](TablePicker& p) {
                p.setObjectName("TfmSelectEmployeRole");
                p.query().query().setParam("ROLE_ID", roleId);
                p.setItemOf([](data::DataSet& ds) {
                    return std::make_unique<core::TDBItem>(
                        core::TDBItem::Key{ds.fieldByName("ID_CHELOVEKA").value()},
                        ds.fieldByName("F_I_O").asString());
                });
                p.setLocateBy("F_I_O", true);
            },
            staffForRoleSpec());
    });
}

// The picker class supplies its own query, so no spec is passed to pick. The kind arrives as an
// unsigned byte, so fixKind gets 0 to 255 and cannot receive the -1 that turns the by-group action
// off.
PICKERLIB_ENTRY bool GetClients(db::Session* session, const char* schema, core::TDBItemList* list,
                                std::int32_t employeeId, std::uint8_t clientKind) {
    return guardedEntry("GetClients", [&] {
        return pick<TfrmSelectClientForClient>(session, schema, true, list,
                                               [&](TfrmSelectClientForClient& p) {
                                                   p.setStaff(employeeId);
                                                   p.fixKind(clientKind);
                                               });
    });
}
