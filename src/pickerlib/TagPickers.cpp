// The picker of vehicles' tags and the markers that mark tags of a caller's list by client, by
// tag group and by card, and clients by prepayment client group, with their entries.
#include "pickerlib/EntryGuard.h"
#include "pickerlib/GroupMarker.h"
#include "pickerlib/PickRun.h"
#include "pickerlib/PickerForms.h"

#include "framework/QueryDataSet.h"

#include "core/Error.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/DataSet.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"

#include <memory>
#include <string>
#include <vector>

namespace pickerlib {

// These are declared ahead of the unnamed namespace because the constructor of TFormSelectRFID
// hands them to its buttons, while their bodies need dialog classes that come after it. Declared
// inside that namespace, they would be different functions from the ones defined further down.
bool markTagsByClient(db::Session* session, const std::string& schema, data::DataSet& target);
bool markTagsByGroup(db::Session* session, const std::string& schema, data::DataSet& target);
bool markTagsByCard(db::Session* session, const std::string& schema, data::DataSet& target);

namespace {

using textbank::text;

// The columns of a tag: its number, the vehicle's name and number, the tank's volume.
std::vector<PickerColumn> tagColumns() {
    return {{"RFID_NUM", &textbank::rstrColRfidNum},
            {"VEHICLE_NAME", &textbank::rstrColVehicle},
            {"VEHICLE_NUMBER", &textbank::rstrColVehicleNumber},
            {"TANK_VOLUME", &textbank::rstrColTankVolume}};
}

// Builds the query of the tags that belong to a marked record. `link` is selected along with the
// shown columns, since the same field name is given to GroupMarker as the link to the marked list.
// With "GROUP_ID" and "V_ZOLV_RFID_GROUP_ITEM" the text starts "SELECT M.GROUP_ID, M.RFID_NUM" and
// reads from &shema.V_ZOLV_RFID_GROUP_ITEM. Both arguments go into the statement as they are, so
// they must be fixed identifiers and never user input.
PickerSpec tagMembers(const char* link, const char* view) {
    return PickerSpec{std::string("SELECT M.") + link +
                          ", M.RFID_NUM, M.VEHICLE_NAME, M.VEHICLE_NUMBER, M.TANK_VOLUME\n"
                          "  FROM &shema." +
                          view + " M\n&ORDER &FIELD",
                      "RFID_NUM",
                      tagColumns(),
                      {},
                      nullptr,
                      &textbank::rstrClientRfidTags};
}

// A tag's number names it (the text the markers look for).
std::unique_ptr<core::TDBItem> tagItem(data::DataSet& ds, core::Variant key) {
    // The key is left to the caller because the dialogs key the same tag differently: by its
    // number as an integer, a float or the raw field value, or by a running number. The name is
    // the number's text in each case, which is why a plan can look tags up by name whatever the
    // key is.
    return std::make_unique<core::TDBItem>(core::TDBItem::Key{std::move(key)},
                                           ds.fieldByName("RFID_NUM").asString());
}

// Describes how collected tags are found in the caller's dataset, which must have a field
// RFID_NUM. `byKey` may be true only for a dialog whose item key holds the tag number. With
// running numbers as keys, the third collected tag would be looked up as RFID_NUM 3.
MarkPlan tagPlan(bool byKey, bool partialKey, std::string firstLine) {
    MarkPlan plan;
    plan.keyFields = "RFID_NUM";
    if (byKey)
        plan.keyOf = [](const core::TDBItem& i) {
            return std::vector<core::Variant>{i.key().at(0)};
        };
    else
        plan.keyOf = [](const core::TDBItem& i) { return std::vector<core::Variant>{i.name()}; };
    // A tag that is not found is listed by its number in both modes, because the name holds the
    // number even when the lookup uses the key.
    plan.missingText = [](const core::TDBItem& i) { return i.name(); };
    plan.partialKey = partialKey;
    // The colon is added here, so callers pass the message without one.
    plan.missingFirstLine = std::move(firstLine) + ":";
    return plan;
}

// RCHECK is a constant '-' in the statement, so each row starts with the same mark text and the
// mark is not stored in the view. ID_CLIENT and ROWID_QUERY are selected without being listed as
// columns.
PickerSpec tagSpec() {
    std::vector<PickerColumn> columns = tagColumns();
    // The mark column goes in front of the shared tag columns. tagColumns returns a new vector on
    // each call, so the insertion does not reach the member grids that use the same columns.
    columns.insert(columns.begin(), {"RCHECK", &textbank::rstrChoice});
    return PickerSpec{
        "SELECT '-' AS RCHECK, V.RFID_NUM, V.VEHICLE_NAME, V.VEHICLE_NUMBER, "
        "V.TANK_VOLUME, V.ID_CLIENT,\n"
        "       V.ROWID_QUERY\n  FROM &shema.V_ZOLV_VEHICLE_RFID V\n&ORDER &FIELD",
        "RFID_NUM",
        columns,
        {},
        &textbank::rstrSelectRFID,
        &textbank::rstrRfidTags};
}

// The tags of vehicles, found again by their number; its buttons mark its own list.
class TFormSelectRFID : public TablePicker {
public:
    explicit TFormSelectRFID(const framework::FormArgs& args) : TablePicker(args, tagSpec()) {
        setObjectName("TFormSelectRFID");
        // The item is keyed by the tag number as an integer, while its name keeps the number as
        // text.
        setItemOf(
            [](data::DataSet& ds) { return tagItem(ds, ds.fieldByName("RFID_NUM").asInteger()); });
        // Pre-marking compares RFID_NUM with the item's name, not with its key, so an item that
        // comes in with another kind of key is still found as long as its name is the tag number.
        setLocateBy("RFID_NUM", true);
        // Each button opens a further dialog over this one and marks the found tags in this
        // picker's own rows, by the same functions that serve callers with a dataset of their own.
        addMarkerAction("actSelectByClient", textbank::rstrSelectByClient, markTagsByClient);
        addMarkerAction("actSelectByTagGroup", textbank::rstrSelectByTagGroup, markTagsByGroup);
        addMarkerAction("actSelectByCards", textbank::rstrSelectByCards, markTagsByCard);
    }
};

// Firms with their tags: the list gets the tag numbers of every marked firm.
class TSelectClientRFIDTags : public GroupMarker {
public:
    // The upper list is limited to clients with WHO = 1, and a client's ID is matched with
    // ID_CLIENT of the tags. The filter is on the clients alone, as the member query does not
    // select WHO.
    explicit TSelectClientRFIDTags(const framework::FormArgs& args)
        : GroupMarker(args,
                      PickerSpec{"SELECT '-' AS RCHECK, C.ID, C.WHO, C.NAME, C.ROWID_QUERY\n"
                                 "  FROM &shema.V_BGLCLIENT C\n WHERE C.WHO = 1\n&ORDER &FIELD",
                                 "ID",
                                 {{"RCHECK", &textbank::rstrToReport},
                                  {"CAPTION", &textbank::rstr_smb_Cient}},
                                 [](data::DataSet& ds) { return idCaption(ds); },
                                 &textbank::rstrSelectRFIDByClients,
                                 &textbank::rstrClients},
                      tagMembers("ID_CLIENT", "V_ZOLV_VEHICLE_RFID"), "ID", "ID_CLIENT") {
        setObjectName("TSelectClientRFIDTags");
        // The key takes the field's value as it comes, without conversion. The marker of this
        // dialog looks tags up by name, so the type of the key plays no part in finding them.
        setMemberItem(
            [](data::DataSet& ds) { return tagItem(ds, ds.fieldByName("RFID_NUM").value()); });
        // Unlike the buttons of the tag picker, this one marks rows of the client list, and the
        // tags follow from the clients marked.
        addMarkerAction("actSelectByClientGroup", textbank::rstrSelectByClientGroup,
                        [](db::Session* s, const std::string& schema, data::DataSet& ds) {
                            // The lambda fits a function of four arguments to the Marker signature
                            // of three by fixing the last one at 1, the same value as in the WHERE
                            // clause of the client query.
                            return markClientsByGroup(s, schema, ds, 1);
                        });
    }

protected:
    // The three hooks drive one progress display: begin with the number of steps, one step for a
    // record, then end. The step reads CAPTION from the current row of the client query, so it
    // must run while that row is still current.
    void BeforeFillList(int count) override { progress_.begin(count); }
    void FillListStep() override { progress_.step(query().fieldByName("CAPTION").asString()); }
    void AfterFillList() override { progress_.end(); }

private:
    CollectionProgress progress_;
};

// Tag groups with their tags; each member is a new item (a running number keys it), so a tag
// of two marked groups comes twice.
class TFormSelectRFIDTagsByGroup : public GroupMarker {
public:
    // The group's key has the same field name in both queries, hence GROUP_ID twice as the link.
    // The caption needs explicit field names, because this query has no ID and NAME for idCaption
    // to take by default.
    explicit TFormSelectRFIDTagsByGroup(const framework::FormArgs& args)
        : GroupMarker(
              args,
              PickerSpec{
                  "SELECT '-' AS RCHECK, G.GROUP_ID, G.GROUP_NAME, G.GROUP_DESC,\n"
                  "       G.ROWID_QUERY\n  FROM &shema.V_ZOLV_RFID_GROUP G\n"
                  "&ORDER &FIELD",
                  "GROUP_ID",
                  {{"RCHECK", &textbank::rstrToReport}, {"CAPTION", &textbank::rstr_smb_RFIDGroup}},
                  [](data::DataSet& ds) { return idCaption(ds, "GROUP_ID", "GROUP_NAME"); },
                  &textbank::rstrSelectRFIDByGroups,
                  &textbank::rstrRfidGroups},
              tagMembers("GROUP_ID", "V_ZOLV_RFID_GROUP_ITEM"), "GROUP_ID", "GROUP_ID") {
        setObjectName("TFormSelectRFIDTagsByGroup");
        // GROUP_DESC is selected for this call only; it is not among the grid's columns.
        showDescription("GROUP_DESC");
        // The number is raised before use, so the first item has key 1. A tag of two groups may
        // come as keys 2 and 9 with the same name, which is why markTagsByGroup has to look up by
        // name.
        setMemberItem([this](data::DataSet& ds) { return tagItem(ds, ++running_); });
    }

private:
    // It is not set back anywhere in this class, so keys stay distinct for the whole life of the
    // dialog, even if its list is filled again.
    int running_ = 0;
};

// Client cards with the tags on them; a tag on two marked cards comes once.
class TFormSelectRFIDTagsByCard : public GroupMarker {
public:
    // Cards are linked to their tags by GRAFNUM and not by ID, since the member view is read with
    // GRAFNUM as its link field. No calculated caption is needed, as the card number and the owner
    // are columns of their own.
    explicit TFormSelectRFIDTagsByCard(const framework::FormArgs& args)
        : GroupMarker(args,
                      PickerSpec{"SELECT '-' AS RCHECK, K.ID, K.GRAFNUM, K.CLIENT_NAME, "
                                 "K.ROWID_QUERY\n"
                                 "  FROM &shema.V_CARD_CLIENT K\n&ORDER &FIELD",
                                 "GRAFNUM",
                                 {{"RCHECK", &textbank::rstrToReport},
                                  {"GRAFNUM", &textbank::rstrColCardNumberLong},
                                  {"CLIENT_NAME", &textbank::rstrColOwner}},
                                 {},
                                 &textbank::rstrSelectRFIDByCards,
                                 &textbank::rstrCards},
                      tagMembers("GRAFNUM", "V_ZOLV_RFID_ON_CARD"), "GRAFNUM", "GRAFNUM") {
        setObjectName("TFormSelectRFIDTagsByCard");
        // The tag number itself is the key here, so two cards with the same tag give equal keys.
        // markTagsByCard relies on this when it looks up by key.
        setMemberItem(
            [](data::DataSet& ds) { return tagItem(ds, ds.fieldByName("RFID_NUM").asFloat()); });
    }
};

// Prepayment client groups with their clients (the clients of no group under group 0). In
// multiple choice the list gets the clients of the marked groups, keyed [id, kind].
class TSelPBLClientByGroup : public GroupMarker {
public:
    // The group's columns are renamed to ID and NAME so that idCaption works with its default
    // fields. In the member query the left join keeps clients without a group, and COALESCE turns
    // their missing group into 0. The join compares both the client's number and its kind, because
    // clients of different kinds may share a number. A client of two groups gives two rows.
    explicit TSelPBLClientByGroup(const framework::FormArgs& args)
        : GroupMarker(
              args,
              PickerSpec{"SELECT '-' AS RCHECK, G.CLIENT_GROUP_ID AS ID, G.CLIENT_GROUP_NAME AS "
                         "NAME, G.FREQUENCY,\n"
                         "       G.DESCRIPTION, G.ROWID_QUERY\n"
                         "  FROM &shema.V_ZOLV_PBL_CLIENT_GROUP G\n&ORDER &FIELD",
                         "ID",
                         {{"RCHECK", &textbank::rstrToReport},
                          {"CAPTION", &textbank::rstrColClientGroupName}},
                         [](data::DataSet& ds) { return idCaption(ds); },
                         &textbank::rstrSelectClientsByGroups,
                         &textbank::rstrClientGroups},
              PickerSpec{"SELECT COALESCE(PG.CLIENT_GROUP_ID, 0) AS CLIENT_GROUP_ID, C.ID,\n"
                         "       C.WHO AS CLIENT_STATUS, C.NAME, C.INN, C.KPP, C.ADRESS, "
                         "C.DOGOVOR, C.E_MAIL\n"
                         "  FROM &shema.V_BGLCLIENT C\n"
                         "  LEFT JOIN &shema.V_ZOLV_PBL_CLIENT_OF_GROUP PG\n"
                         "    ON PG.CLIENT_ID = C.ID AND PG.CLIENT_STATUS = C.WHO\n"
                         "&ORDER &FIELD",
                         "ID, CLIENT_STATUS",
                         {{"CAPTION", &textbank::rstr_smb_Cient},
                          {"INN", &textbank::rstrColInn},
                          {"KPP", &textbank::rstrColKpp},
                          {"ADRESS", &textbank::rstrColAddress},
                          {"DOGOVOR", &textbank::rstrColContract},
                          {"E_MAIL", &textbank::rstrColEmail}},
                         [](data::DataSet& ds) { return idCaption(ds); },
                         nullptr,
                         &textbank::rstrClients},
              "ID", "CLIENT_GROUP_ID") {
        setObjectName("TSelPBLClientByGroup");
        // The order of the key elements, ID and then CLIENT_STATUS, must match the key fields
        // named in markClientsByPrepaymentGroup. CAPTION is the calculated field of the member
        // query and is used there to list clients not found.
        setMemberItem([](data::DataSet& ds) {
            return std::make_unique<core::TDBItem>(
                core::TDBItem::Key{ds.fieldByName("ID").value(),
                                   ds.fieldByName("CLIENT_STATUS").value()},
                ds.fieldByName("NAME").asString(), ds.fieldByName("CAPTION").asString());
        });
    }
};

// Creates a dialog without a parent, so the returned pointer is its only owner and the dialog goes
// when the marking function returns. Mark mode is switched on before the dialog is handed out, so
// it is in force when the marker runs.
template <class Dialog>
std::unique_ptr<Dialog> markerDialog(db::Session* session, const std::string& schema) {
    std::unique_ptr<Dialog> dlg(
        framework::TSelectBaseFrm::CreateSelect<Dialog>(nullptr, session, schema, true));
    dlg->SetMarkMode(true);
    return dlg;
}

// The null check is made inside the guarded call, so a missing dataset goes through the same error
// handling as a failure in the marker itself. For GetSelRFIDTagsByGroup the error's source reads
// "Pickerlib.GetSelRFIDTagsByGroup". Past the check, `mark` gets a reference and needs no test of
// its own.
template <class Mark>
bool markerEntry(const char* name, data::DataSet* dataSet, Mark&& mark) {
    return guardedEntry(name, [&] {
        if (!dataSet) throw core::InternalError(std::string("Pickerlib.") + name, "DS=nil");
        return mark(*dataSet);
    });
}

}  // namespace

// This is the one marker here run through runCollectingMarker, and its dialog is the one that
// reports progress while the list is filled. The lookup is by tag number as text, with partial
// keys allowed.
bool markTagsByClient(db::Session* session, const std::string& schema, data::DataSet& target) {
    auto dlg = markerDialog<TSelectClientRFIDTags>(session, schema);
    return runCollectingMarker(
        *dlg, target, tagPlan(false, true, text(textbank::rstr_msg_NotFoundSelectedCards)));
}

// The lookup must be by name: the keys of these items are running numbers and say nothing about
// the tag.
bool markTagsByGroup(db::Session* session, const std::string& schema, data::DataSet& target) {
    auto dlg = markerDialog<TFormSelectRFIDTagsByGroup>(session, schema);
    return runMarker(
        *dlg, target,
        tagPlan(false, false, textbank::builtInText(textbank::rstr_msg_NotFoundSelectedRFID)));
}

// The lookup can be by key, since the dialog keys its items by the tag number.
bool markTagsByCard(db::Session* session, const std::string& schema, data::DataSet& target) {
    auto dlg = markerDialog<TFormSelectRFIDTagsByCard>(session, schema);
    return runMarker(
        *dlg, target,
        tagPlan(true, false, textbank::builtInText(textbank::rstr_msg_NotFoundSelectedRFID)));
}

bool markClientsByPrepaymentGroup(db::Session* session, const std::string& schema,
                                  data::DataSet& target) {
    auto dlg = markerDialog<TSelPBLClientByGroup>(session, schema);
    MarkPlan plan;
    // The target must have both fields. They are compared in this order with the two elements of
    // the item's key.
    plan.keyFields = "CLIENT_ID;CLIENT_STATUS";
    plan.keyOf = [](const core::TDBItem& i) { return i.key(); };
    plan.missingText = [](const core::TDBItem& i) { return i.GetCaption(); };
    plan.partialKey = true;
    plan.missingFirstLine = text(textbank::rstr_msg_NotFoundSelectedClients) + ":";
    return runMarker(*dlg, target, plan);
}

}  // namespace pickerlib

using namespace pickerlib;

// The choice goes to the caller's item list and not into marks of a dataset, so this entry needs
// no dataset check and calls pick directly.
PICKERLIB_ENTRY bool GetRFID(db::Session* session, const char* schema, core::TDBItemList* list) {
    return guardedEntry(
        "GetRFID", [&] { return pick<TFormSelectRFID>(session, schema, true, list, noSetup); });
}

PICKERLIB_ENTRY bool GetSelCientRFIDTags(db::Session* session, const char* schema,
                                         data::DataSet* dataSet) {
    return markerEntry("GetSelCientRFIDTags", dataSet, [&](data::DataSet& ds) {
        // A null schema becomes an empty string here, because a std::string must not be built from
        // a null pointer. The other marker entries do the same.
        return markTagsByClient(session, schema ? schema : "", ds);
    });
}

PICKERLIB_ENTRY bool GetSelRFIDTagsByGroup(db::Session* session, const char* schema,
                                           data::DataSet* dataSet) {
    return markerEntry("GetSelRFIDTagsByGroup", dataSet, [&](data::DataSet& ds) {
        return markTagsByGroup(session, schema ? schema : "", ds);
    });
}

PICKERLIB_ENTRY bool GetSelRFIDTagsByCards(db::Session* session, const char* schema,
                                           data::DataSet* dataSet) {
    return markerEntry("GetSelRFIDTagsByCards", dataSet, [&](data::DataSet& ds) {
        return markTagsByCard(session, schema ? schema : "", ds);
    });
}

PICKERLIB_ENTRY bool GetSelPBLClientByGroup(db::Session* session, const char* schema,
                                            data::DataSet* dataSet) {
    return markerEntry("GetSelPBLClientByGroup", dataSet, [&](data::DataSet& ds) {
        return markClientsByPrepaymentGroup(session, schema ? schema : "", ds);
    });
}
