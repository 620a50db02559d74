// The pickers of staff members and of the cards that the staff and the points of sale's
// operators hold, with their entries.
#include "pickerlib/EntryGuard.h"
#include "pickerlib/PickRun.h"
#include "pickerlib/TablePicker.h"

#include "framework/QueryDataSet.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/DataSet.h"
#include "db/Query.h"
#include "textbank/ComLanguages.h"
#include "textbank/PickerResources.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pickerlib {

namespace {

// A held card is keyed by its id and named by its number, and found again by that number.
void heldCards(TablePicker& picker, const char* idField) {
    // The name is copied into a string because the picker keeps the lambda after this function has
    // returned; capturing the pointer would tie it to the lifetime of the caller's text.
    const std::string id = idField;
    // The id column differs between the two card queries ("ID" and "ID_CARD"), while GRAFNUM has
    // the same name in both. A query used with this helper must return GRAFNUM and the column
    // named by idField.
    picker.setItemOf([id](data::DataSet& ds) {
        return std::make_unique<core::TDBItem>(core::TDBItem::Key{ds.fieldByName(id).value()},
                                               ds.fieldByName("GRAFNUM").asString());
    });
    picker.setLocateBy("GRAFNUM", true);
}

PickerSpec operatorCardsSpec() {
    // ID is selected without a visible column because heldCards reads it for the key. The query
    // has no parameters, so the entry sets none.
    return PickerSpec{
        "SELECT '-' AS RCHECK, V.ID, V.GRAFNUM, V.SOSTOYANYA, V.HOLDER, V.OWNER,\n"
        "       V.ROWID_QUERY\n  FROM &shema.V_CARD_OPERATOR V\n&ORDER &FIELD",
        "ID",
        {{"RCHECK", &textbank::rstrChoice},
         {"GRAFNUM", &textbank::rstrColCard},
         {"SOSTOYANYA", &textbank::rstrColCardState},
         {"HOLDER", &textbank::rstrColHolder},
         {"OWNER", &textbank::rstrColOwner}},
        {},
        &textbank::rstr_dbf_SelectOpeatorsCard,
        &textbank::rstrOperatorCards};
}

// Staff cards outside the staff-card group :pGroupID.
PickerSpec staffCardsSpec() {
    // Only membership in the given group excludes a card: a card in group 4 is still offered for
    // group 7, and a group without items excludes nothing. NOT IN relies on the subquery giving no
    // null CARD_ID, since a single null there would make the whole list empty. ID_CARD is selected
    // for the item key and is not shown.
    return PickerSpec{
        "SELECT '-' AS RCHECK, V.ID_CARD, V.GRAFNUM, V.HOLDER, V.SOSTOYANYA, "
        "V.CARDTYPE, V.OWNER,\n"
        "       V.ROWID_QUERY\n  FROM &shema.V_CARD_EMPLOYE V\n"
        " WHERE V.ID_CARD NOT IN (SELECT G.CARD_ID FROM &shema.V_CARD_EMP_GROUP_ITEM G\n"
        "                          WHERE G.GROUP_ID = :pGroupID)\n&ORDER &FIELD",
        "GRAFNUM",
        {{"RCHECK", &textbank::rstrChoice},
         {"GRAFNUM", &textbank::rstrColGrafnum},
         {"HOLDER", &textbank::rstrColHolder},
         {"SOSTOYANYA", &textbank::rstrColCardState},
         {"CARDTYPE", &textbank::rstrColCardType},
         {"OWNER", &textbank::rstrColOwner}},
        {},
        &textbank::rstr_dbf_SelectEmployesCard,
        &textbank::rstrStaffCards};
}

// One staff member, keyed [id, full name, post] with no name.
PickerSpec employeeSpec() {
    // The aliases ID and DOLJNOST are the names that both the column list and the item maker in
    // GetEmployee look up, so they must be changed in all three places together.
    return PickerSpec{
        "SELECT '-' AS RCHECK, E.ID_CHELOVEKA AS ID, E.F_I_O, E.POST AS DOLJNOST,\n"
        "       E.ROWID_QUERY\n  FROM &shema.V_EMPLOYE E\n&ORDER &FIELD",
        "ID",
        {{"RCHECK", &textbank::rstrChoice},
         {"ID", &textbank::rstr_Nomber},
         {"F_I_O", &textbank::rstrColFio},
         {"DOLJNOST", &textbank::rstrColPost}},
        {},
        &textbank::rstr_dbf_SelectEmployee,
        &textbank::rstrStaff};
}

}  // namespace

}  // namespace pickerlib

using namespace pickerlib;

// Operator cards carry their key in the column ID, which is the name handed to heldCards.
PICKERLIB_ENTRY bool GetAttendantpass(db::Session* session, const char* schema,
                                      core::TDBItemList* list) {
    return guardedEntry("GetAttendantpass", [&] {
        return pick<TablePicker>(
            session, schema, true, list,
            [](TablePicker& p) {
                p.setObjectName("TFormSelectAttendantpass");
                heldCards(p, "ID");
            },
            operatorCardsSpec());
    });
}

// Staff cards carry their key in ID_CARD. The group id is captured by value and goes into the
// query parameter that keeps the group's present cards out of the list.
PICKERLIB_ENTRY bool GetStaffpass(db::Session* session, const char* schema, core::TDBItemList* list,
                                  std::int32_t groupId) {
    return guardedEntry("GetStaffpass", [&] {
        return pick<TablePicker>(
            session, schema, true, list,
            [groupId](TablePicker& p) {
                p.setObjectName("TFormSelectStaffpass");
                heldCards(p, "ID_CARD");
                p.query().query().setParam("pGroupID", groupId);
            },
            staffCardsSpec());
    });
}

// Unlike the card entries, this one passes false as the third argument of pick and sets no locate
// field.
PICKERLIB_ENTRY bool GetEmployee(db::Session* session, const char* schema,
                                 core::TDBItemList* list) {
    return guardedEntry("GetEmployee", [&] {
        return pick<TablePicker>(
            session, schema, false, list,
            [](TablePicker& p) {
                p.setObjectName("TfrmSelectEmployee");
                // The key parts are converted explicitly: the id becomes a floating-point number,
                // and name and post become text. Code that compares these keys with keys from
                // another picker must allow for the id's type, since the others pass on the
                // field's own value.
                p.setItemOf([](data::DataSet& ds) {
                    return std::make_unique<core::TDBItem>(core::TDBItem::Key{
                        ds.fieldByName("ID").asFloat(), ds.fieldByName("F_I_O").asString(),
                        ds.fieldByName("DOLJNOST").asString()});
                });
            },
            employeeSpec());
    });
}
