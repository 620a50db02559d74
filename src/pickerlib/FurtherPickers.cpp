// Pickers that list one kind of record each: transaction and notice types, client and issuer
// groups (also with their members), card groups, acquirers, terminals, shifts, service types,
// the POS groups of the invoice export, the discount tariffs' time corrections, service schemes
// and the reasons of account changes, with their entries.
#include "pickerlib/EntryGuard.h"
#include "pickerlib/GroupMarker.h"
#include "pickerlib/PickRun.h"
#include "pickerlib/TablePicker.h"
#include "textbank/QtText.h"

#include "framework/QueryDataSet.h"
#include "framework/SelectColumns.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "data/MemTable.h"
#include "db/Package.h"
#include "db/Query.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHBoxLayout>
#include <QTableView>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

namespace pickerlib {

namespace {

// "[%.4d, %d, %d]  %s": issuer, point of sale and terminal before the terminal's name.
std::string terminalCaption(data::DataSet& ds) {
    // Three numbers of up to 20 characters, 8 characters of punctuation and the end mark come to
    // 69, so 80 is enough. Only the issuer is padded: issuer 12, point of sale 3 and terminal 7
    // give "[0012, 3, 7]  " before the name.
    char key[80];
    std::snprintf(key, sizeof key, "[%.4lld, %lld, %lld]  ",
                  static_cast<long long>(ds.fieldByName("ID_EMITENT").asInteger()),
                  static_cast<long long>(ds.fieldByName("ID_POS").asInteger()),
                  static_cast<long long>(ds.fieldByName("NUM_TERMINAL").asInteger()));
    return key + ds.fieldByName("NAME").asString();
}

// A three-way radio filter beside the picker's grid.
void addRadioFilter(TablePicker& p, const textbank::NamedText& title,
                    std::vector<const textbank::NamedText*> items, std::vector<std::string> filters,
                    int start) {
    // items and filters are paired by index, and start is an index into both. The radio filter is
    // a child of the picker, so the reference and the pointer held by the lambdas stay valid while
    // the dialog lives.
    auto* radio = new framework::SelectRadioFilter(&p, &title, std::move(items), std::move(filters),
                                                   "", false);
    p.sideLayout()->addWidget(radio);
    radio->onChoose = [&p, radio](int index) { radio->choose(p.query(), index); };
    // The starting choice is applied in the setup step. Both callers pass 2, whose filter is
    // empty, and so begin with all rows.
    radio->choose(p.query(), start);
    p.addTextSetter([radio] { radio->setTexts(); });
}

// The database function makes the name, so NAME arrives ready for the caption and nothing is
// translated here, unlike in noticeTypeSpec().
PickerSpec trnTypeSpec() {
    return PickerSpec{
        "SELECT '-' AS RCHECK, T.ID, GET_RESOURCE_APL_TXT(T.NAME) AS NAME\n"
        "  FROM &shema.V_ZOLV_TRN_TYPE T\n&ORDER &FIELD",
        "ID",
        {{"RCHECK", &textbank::rstrChoice}, {"CAPTION", &textbank::rstrColTrnType}},
        textIdCaption,
        &textbank::rstr_dbf_SelectTrnType,
        &textbank::rstrTrnTypes};
}

// WHO has no column but is selected because the radio filter and the item key of
// GetClientGroupFull read it. The query takes no kind, in contrast to TSelectClientByGroup: groups
// of firms and of persons come together and are narrowed afterwards.
PickerSpec clientGroupSpec() {
    return PickerSpec{
        "SELECT '-' AS RCHECK, G.ID, G.WHO, G.NAME, G.DESCRIPTION, G.ROWID_QUERY\n"
        "  FROM &shema.V_GROUP G\n&ORDER &FIELD",
        "ID",
        {{"RCHECK", &textbank::rstrChoice},
         {"CAPTION", &textbank::rstrColClientGroupName},
         {"DESCRIPTION", &textbank::rstrColDescription}},
        [](data::DataSet& ds) { return idCaption(ds); },
        &textbank::rstrClientGroups,
        &textbank::rstrClientGroups};
}

// Acquirers (the issuers' branches); :P1 1 keeps those of the own issuers, 2 the others, 0
// all, anything else none.
PickerSpec acquirerSpec() {
    // The two EXISTS tests are opposites, so a branch falls under 1 or 2 and never under both; one
    // whose issuer is missing from V_EMITENT counts under 2. ID_FILIAL is renamed to ID_FILIALA,
    // the name that the sort order and GetEmitentFilial use.
    return PickerSpec{
        "SELECT '-' AS RCHECK, V.ID_EMITENT, V.ID_FILIAL AS ID_FILIALA, V.NAME, V.ROWID_QUERY\n"
        "  FROM &shema.V_OC_EMITENT_FILIAL V\n"
        " WHERE :P1 = 0\n"
        "    OR (:P1 = 1 AND EXISTS (SELECT 1 FROM &shema.V_EMITENT E\n"
        "                             WHERE E.ID = V.ID_EMITENT AND E.MYEMITENT = 1))\n"
        "    OR (:P1 = 2 AND NOT EXISTS (SELECT 1 FROM &shema.V_EMITENT E\n"
        "                                 WHERE E.ID = V.ID_EMITENT AND E.MYEMITENT = 1))\n"
        "&ORDER &FIELD",
        "ID_EMITENT, ID_FILIALA",
        {{"RCHECK", &textbank::rstrChoice},
         {"ID_EMITENT", &textbank::rstrColAcquirerNo},
         {"ID_FILIALA", &textbank::rstrColBranchNo},
         {"NAME", &textbank::rstrTitle}},
        {},
        &textbank::rstrAcquirers,
        &textbank::rstrAcquirers};
}

// The last value names the field that receives the caption: terminalCaption() fills FULLNAME, and
// GetSingleTerminal takes the item's name from it. The numbers without a column are needed for
// caption and key, and IN_WORK for the radio filter.
PickerSpec terminalSpec() {
    return PickerSpec{
        "SELECT '-' AS RCHECK, T.ID_EMITENT, T.ID_FILIAL, T.ID_POS, T.NUM_TERMINAL, "
        "T.NAME, T.IN_WORK,\n"
        "       T.ROWID_QUERY\n  FROM &shema.V_MYTERMINAL T\n&ORDER &FIELD",
        "NUM_TERMINAL",
        {{"FULLNAME", &textbank::rstrColTerminal}},
        terminalCaption,
        &textbank::rstrTerminals,
        &textbank::rstrTerminals,
        "FULLNAME"};
}

// The groups of a kind: 1 issuer groups, 2 client groups (with the mutual-settlement flag only
// those that settle mutually). Every item's third key element is 0.
PickerSpec groupSpec(int kind) {
    // Any kind but 1 gives the client groups. Only their query has :P1, which is why
    // runGroupPicker() sets it for kind 2 alone. With :P1 = 0 the first test holds for each row,
    // with 1 the flag decides.
    const bool issuers = kind == 1;
    return PickerSpec{
        issuers ? "SELECT '-' AS RCHECK, G.ID, G.NAME, 0 AS EXT_ID, G.ROWID_QUERY\n"
                  "  FROM &shema.V_EMITENTGROUP G\n&ORDER &FIELD"
                : "SELECT '-' AS RCHECK, G.ID, G.NAME, G.DESCRIPTION, 0 AS EXT_ID, "
                  "G.ROWID_QUERY\n"
                  "  FROM &shema.V_GROUP G\n"
                  " WHERE :P1 = 0 OR G.MUTUAL_SETTLEMENT = 1\n&ORDER &FIELD",
        "ID",
        {{"RCHECK", &textbank::rstrChoice}, {"CAPTION", &textbank::rstrColGroupName}},
        [](data::DataSet& ds) {
            return "[" + ds.fieldByName("ID").asString() + "]  " +
                   ds.fieldByName("NAME").asString();
        },
        issuers ? &textbank::rstrSelectGroupEmitent : &textbank::rstrSelectGroupClient,
        issuers ? &textbank::rstrEmitentGroups : &textbank::rstrClientGroups};
}

// GetServiceType sets no item builder, so TablePicker's own form of item applies. The same goes
// for the transaction types, the POS groups and the account operations, whose queries also name
// their fields ID and NAME. Check that item before renaming either field.
PickerSpec serviceTypeSpec() {
    return PickerSpec{
        "SELECT '-' AS RCHECK, T.ID, T.NAME\n"
        "  FROM &shema.V_OC_SERVICE_TYPES T\n&ORDER &FIELD",
        "ID",
        {{"RCHECK", &textbank::rstrChoice}, {"CAPTION", &textbank::rstrColServiceType}},
        textIdCaption,
        &textbank::rstrServiceTypes,
        &textbank::rstrServiceTypes};
}

// The condition is part of the query and not a filter, so nothing in the dialog can bring back a
// group that is not used in the invoice export.
PickerSpec invoicePosGroupSpec() {
    return PickerSpec{
        "SELECT '-' AS RCHECK, G.ID, G.NAME, G.ROWID_QUERY\n"
        "  FROM &shema.V_POSGROUP G\n"
        " WHERE G.USE_IN_EXP_INVOICE = 1\n&ORDER &FIELD",
        "ID",
        {{"RCHECK", &textbank::rstrChoice}, {"CAPTION", &textbank::rstrColPosGroupName}},
        textIdCaption,
        &textbank::rstrPosGroups,
        &textbank::rstrPosGroups};
}

// Notice types: the system's own (below 100) are shown in the user's language, the network's
// as typed.
PickerSpec noticeTypeSpec() {
    // RCHECK is read from the view here and is not the constant '-' as in serviceTypeSpec().
    PickerSpec s{
        "SELECT T.RCHECK, T.ID, T.NOTICE_DESCRIPTION, T.NOTICE_DEFAULT\n"
        "  FROM &shema.V_OC_NOTIFICATIONS_TYPE T\n&ORDER &FIELD",
        "ID",
        {{"RCHECK", &textbank::rstrChoice},
         {"NOTICE_DESCRIPTION_VIEW", &textbank::rstrNotificationsType}},
        [](data::DataSet& ds) {
            std::string text = ds.fieldByName("NOTICE_DESCRIPTION").asString();
            // 99 is still translated; 100 and above are returned as stored.
            if (ds.fieldByName("ID").asInteger() >= 100) return text;
            return textbank::TranslateAplText(text);
        },
        &textbank::rstr_dbf_SelectNoticeType,
        &textbank::rstrNotificationsType};
    // The shown text gets a field of its own, so NOTICE_DESCRIPTION keeps the stored wording.
    // GetNoticeTypeList names its items from this field.
    s.captionField = "NOTICE_DESCRIPTION_VIEW";
    return s;
}

// The query has no ID field, so idCaption() is told which one holds the number. The caption goes
// into FULLNAME, and NAME stays as stored for the item's key.
PickerSpec timeCorrectionSpec() {
    PickerSpec s{
        "SELECT T.RCHECK, T.ID_DTARIF_PERIOD_PARAM, T.NAME, T.ID_DTARIF, T.ROWID_QUERY\n"
        "  FROM &shema.V_REBATEPLANS_PERIOD_PARAM T\n&ORDER &FIELD",
        "ID_DTARIF_PERIOD_PARAM",
        {{"FULLNAME", &textbank::rstrColDbNoName}},
        [](data::DataSet& ds) { return idCaption(ds, "ID_DTARIF_PERIOD_PARAM"); },
        &textbank::rstr_dbf_SelectRebateplansPerPar,
        &textbank::rstrTimeCorrections};
    s.captionField = "FULLNAME";
    return s;
}

// OPERATION and DISCRIPTION_REASON are renamed to ID and NAME, so GetAccountChangeOperations needs
// no key field or item builder of its own. The reason is shown as stored, unlike in the dialog
// spec below.
PickerSpec accountChangeReasonSpec() {
    return PickerSpec{
        "SELECT '-' AS RCHECK, R.OPERATION AS ID, R.DISCRIPTION_REASON AS NAME\n"
        "  FROM &shema.V_DOC_ACCOUNT_CHANGE_REASON R\n&ORDER &FIELD",
        "ID",
        {{"RCHECK", &textbank::rstrChoice}, {"NAME", &textbank::rstrColReasonName}},
        {},
        &textbank::rstrAccountChangeReasons,
        &textbank::rstrAccountChangeReasons};
}

// The reason dialog of the client reports: the reasons by operation, each shown as "[operation]
// description" in the user's language; an item keeps the description as stored.
PickerSpec accountChangeReasonDialogSpec() {
    // The fields keep the names they have in the view. SelectAccountChangeReasons therefore sets
    // the key field, the locate field and the item itself.
    PickerSpec s{
        "SELECT '-' AS RCHECK, R.OPERATION, R.DISCRIPTION_REASON\n"
        "  FROM &shema.V_DOC_ACCOUNT_CHANGE_REASON R\n&ORDER &FIELD",
        "OPERATION",
        {{"RCHECK", &textbank::rstrColSelect}, {"clc_caption", &textbank::rstrColNumberName}},
        [](data::DataSet& ds) {
            // Operation 5 is shown as "[5] " and the translated reason. Only the caption is
            // translated, so the stored field still holds what the item has to keep.
            std::string text = ds.fieldByName("DISCRIPTION_REASON").asString();
            return "[" + ds.fieldByName("OPERATION").asString() + "] " +
                   textbank::TranslateAplText(text);
        },
        &textbank::rstrChoice,
        &textbank::rstrAccountChangeReason};
    s.captionField = "clc_caption";
    return s;
}

// The key takes the values in the order of the names, and whoever reads it goes by position, so a
// reordered list changes what an entry hands over. The item gets no name here; GetSingleTerminal
// adds one.
std::unique_ptr<core::TDBItem> valuesItem(data::DataSet& ds,
                                          std::initializer_list<const char*> fields) {
    core::TDBItem::Key key;
    for (const char* f : fields) key.push_back(ds.fieldByName(f).value());
    return std::make_unique<core::TDBItem>(std::move(key));
}

// ---- groups with their members, shifts ----

// Issuer groups with their members in work; the list gets the marked groups [id, name].
class TSelectGrpEmt : public GroupMarker {
public:
    // The first spec lists the groups and the second their members; the closing pair of ID and
    // ID_GROUP ties a member to its group.
    explicit TSelectGrpEmt(const framework::FormArgs& args)
        : GroupMarker(args,
                      PickerSpec{"SELECT '-' AS RCHECK, G.ID, G.NAME, G.FIRM_NAME, G.ROWID_QUERY\n"
                                 "  FROM &shema.V_EMITENTGROUP G\n&ORDER &FIELD",
                                 "ID",
                                 {{"RCHECK", &textbank::rstrChoice},
                                  {"CAPTION", &textbank::rstrColGroupName},
                                  {"FIRM_NAME", &textbank::rstrColFirmName}},
                                 textIdCaption,
                                 &textbank::rstrEmitentGroups,
                                 &textbank::rstrEmitentGroups},
                      PickerSpec{"SELECT M.ID_GROUP, M.ID, M.NAME, M.IN_WORK\n"
                                 "  FROM &shema.V_EMITENTGROUPITEM M\n&ORDER &FIELD",
                                 "ID",
                                 {{"CAPTION", &textbank::rstrColDEmitentName}},
                                 [](data::DataSet& ds) { return idCaption(ds); },
                                 nullptr,
                                 &textbank::rstrEmitents},
                      "ID", "ID_GROUP") {
        setObjectName("TSelectGrpEmt");
        hideReplace();
        // The filter touches the members only: a group whose members are all out of work is still
        // listed and can be chosen. IN_WORK is in the member query for this filter, though it has
        // no column.
        applyFilter(members(), "IN_WORK=1");
        // NAME and not CAPTION goes into the key, so the caller gets the stored group name and not
        // the grid's text.
        setItemOf([](data::DataSet& ds) { return valuesItem(ds, {"ID", "NAME"}); });
    }
};

// Card groups (their caption made by the query) with their cards; the list gets the groups.
class TSelectGroupCard : public GroupMarker {
public:
    // The caption is joined in SQL, so the place of the caption function stays empty: group 7
    // named Fleet arrives as "[7] Fleet". The cards have no caption either and are shown by their
    // own fields.
    explicit TSelectGroupCard(const framework::FormArgs& args)
        : GroupMarker(args,
                      PickerSpec{"SELECT '-' AS RCHECK, G.ID, G.NAME, G.DESCRIPTION,\n"
                                 "       '[' || CAST(G.ID AS VARCHAR(20)) || '] ' || G.NAME AS "
                                 "CAPTION, G.ROWID_QUERY\n"
                                 "  FROM &shema.V_CARD_GROUP G\n&ORDER &FIELD",
                                 "ID",
                                 {{"RCHECK", &textbank::rstrChoice},
                                  {"CAPTION", &textbank::rstrColGroupName},
                                  {"DESCRIPTION", &textbank::rstrColDescription}},
                                 {},
                                 &textbank::rstr_dbf_SelectCardsGroups,
                                 &textbank::rstrCardGroups},
                      PickerSpec{"SELECT M.ID_GROUP, M.GRAFNUM, M.OWNER\n"
                                 "  FROM &shema.V_CARD_GROUP_ITEM M\n&ORDER &FIELD",
                                 "GRAFNUM",
                                 {{"GRAFNUM", &textbank::rstrColGrafnum},
                                  {"OWNER", &textbank::rstrColOwner}},
                                 {},
                                 nullptr,
                                 &textbank::rstrClientCards},
                      "ID", "ID_GROUP") {
        // No item builder is set, in contrast to TSelectGrpEmt, so the groups reach the list in
        // the form the base gives them.
        setObjectName("TSelectGroupCard");
        showDescription("DESCRIPTION");
        hideReplace();
    }
};

// Service schemes from PARAM_PACK.GET_TRN_SHEMES, copied into a table of the dialog (the
// routine answers with a cursor, not a view); keyed [id, name]. There is nothing to refresh.
class TfrmSelectTrnSchemes : public framework::TSelectBaseFrm {
public:
    explicit TfrmSelectTrnSchemes(const framework::FormArgs& args) : TSelectBaseFrm(args) {
        setObjectName("TfrmSelectTrnSchemes");
        resize(420, 360);
        // The order of these definitions is the order of the values in OpenData()'s
        // appendRecord(): mark, ID, name. They come before the table is dressed, since that step
        // names RCHECK and NAME.
        schemes_.addFieldDef({"RCHECK", data::FieldType::String, 1});
        schemes_.addFieldDef({"ID", data::FieldType::Integer});
        schemes_.addFieldDef({"NAME", data::FieldType::String, 60});
        auto* grid = AddGrid(schemes_, "DBGrid1", textbank::qs(textbank::rstrTrnSchemes));
        // Position 0 puts the grid before whatever the base's layout already holds, and the
        // stretch of 1 lets it take the spare room.
        clientLayout()->insertWidget(0, grid, 1);
        framework::dressSelectDataSet(
            schemes_, grid, {{"RCHECK", &textbank::rstrChoice}, {"NAME", &textbank::rstrTitle}},
            {});
        SetCurrentDataSet(&schemes_);
        // OpenData() reads the schemes once and then leaves the table alone, so a refresh would
        // bring nothing new.
        pRefresh()->setEnabled(false);
    }

protected:
    void OpenData() override {
        // A further call keeps the rows and the marks made in them. Without this test the schemes
        // would be appended a second time.
        if (schemes_.active()) return;
        db::Package pack(GetSession(), nullptr, "ParamPack", "XXX.PARAM_PACK");
        // The schema has to be put into the package's name before the routine is called.
        db::setShemaComponent(pack, GetShema());
        // The cursor is read before the table is opened. If the call fails, the table is still
        // closed and the next OpenData() tries again; an open, empty table would be taken for a
        // loaded one.
        const db::RowSet rows = pack.execCursor("GET_TRN_SHEMES");
        // Keeps the grid from following each added row; it is released when the method ends, also
        // by an exception.
        data::ControlsDisabled quiet(schemes_);
        schemes_.open();
        // Each scheme starts with "-", the unmarked sign that the queries of the other pickers
        // select as RCHECK.
        for (std::size_t i = 0; i < rows.size(); ++i)
            schemes_.appendRecord(
                {core::Variant("-"), rows.value(i, "SCHEME_ID"), rows.value(i, "SCHEME_NAME")});
        // Appending leaves the last row current, and the dialog should begin at the top.
        schemes_.first();
    }
    void SetTexts() override {
        TSelectBaseFrm::SetTexts();
        setWindowTitle(textbank::qs(textbank::rstrTrnSchemes));
    }
    // The item is made from the table's current row, so the caller has to stand on the wanted row
    // first.
    std::unique_ptr<core::TDBItem> GetDBItem() override {
        return valuesItem(schemes_, {"ID", "NAME"});
    }

private:
    data::MemTable schemes_;
};

// Shifts at points of sale, keyed [shift, terminal, point of sale, shift GUID] and found again
// by those four.
PickerSpec shiftSpec() {
    // The left join keeps a shift whose terminal V_MYTERMINAL does not have; its POS_NUMBER is
    // then null. Terminals are joined by issuer and number together, so equal numbers of two
    // issuers are not mixed up.
    return PickerSpec{
        "SELECT '-' AS RCHECK, S.ID AS SHIFT_ID, S.SHIFT_GUID, S.NUM_TERMINAL AS "
        "TERMINAL_NUMBER,\n"
        "       T.ID_POS AS POS_NUMBER, S.DATE_OPEN AS DATETIME_OPEN, S.DATE_CLOSE AS "
        "DATETIME_CLOSE, S.STATE\n"
        "  FROM &shema.V_OC_SHIFT_TRANSACTION S\n"
        "  LEFT JOIN &shema.V_MYTERMINAL T\n"
        "    ON T.ID_EMITENT = S.ID_EMITENT AND T.NUM_TERMINAL = S.NUM_TERMINAL\n&ORDER &FIELD",
        "POS_NUMBER, TERMINAL_NUMBER, SHIFT_ID, DATETIME_OPEN",
        {{"RCHECK", &textbank::rstrChoice},
         {"CAPTION", &textbank::rstrColShift},
         {"STATE", &textbank::rstrColCardState},
         {"DATETIME_OPEN", &textbank::rstrColShiftOpen},
         {"DATETIME_CLOSE", &textbank::rstrColShiftClose}},
        [](data::DataSet& ds) {
            // The caption runs from the place to the shift: shift 12 at terminal 3 of point of
            // sale 45 reads "[45, 3, 12]". The key made in GetShiftTO begins the other way round,
            // with 12, 3, 45.
            return "[" + ds.fieldByName("POS_NUMBER").asString() + ", " +
                   ds.fieldByName("TERMINAL_NUMBER").asString() + ", " +
                   ds.fieldByName("SHIFT_ID").asString() + "]";
        },
        &textbank::rstrShifts,
        &textbank::rstrShifts};
}

// Both kinds share one setup and one form of item. The two flags stand side by side, mutual
// settlement first and multiple choice second, so a swapped pair would still compile and quietly
// change the dialog.
bool runGroupPicker(int kind, db::Session* session, const char* schema, bool mutualSettlement,
                    bool multiple, core::TDBItemList* list) {
    return pick<TablePicker>(
        session, schema, multiple, list,
        [mutualSettlement, kind](TablePicker& p) {
            p.setObjectName("TSelectGroup");
            if (kind == 2) p.query().query().setParam("P1", mutualSettlement ? 1 : 0);
            // The zero is written as a constant and not read from EXT_ID, so the key does not
            // depend on that field.
            p.setItemOf([](data::DataSet& ds) {
                return std::make_unique<core::TDBItem>(
                    core::TDBItem::Key{ds.fieldByName("ID").value(), ds.fieldByName("NAME").value(),
                                       core::Variant(0)});
            });
        },
        groupSpec(kind));
}

}  // namespace

}  // namespace pickerlib

using namespace pickerlib;

// Many lists share the class TablePicker. The object name set here is what tells this dialog from
// the others.
PICKERLIB_ENTRY bool GetTrnTypeList(db::Session* session, const char* schema,
                                    core::TDBItemList* list) {
    return guardedEntry("GetTrnTypeList", [&] {
        return pick<TablePicker>(
            session, schema, true, list,
            [](TablePicker& p) { p.setObjectName("TfmSelectTrnType"); }, trnTypeSpec());
    });
}

PICKERLIB_ENTRY bool GetClientGroupFull(db::Session* session, const char* schema,
                                        core::TDBItemList* list) {
    return guardedEntry("GetClientGroupFull", [&] {
        return pick<TablePicker>(
            session, schema, true, list,
            [](TablePicker& p) {
                p.setObjectName("TSelectClientByGroupFull");
                p.setItemOf([](data::DataSet& ds) {
                    // The caption goes along as the fourth value beside the stored name, so the
                    // caller can show the group without building the text again.
                    return valuesItem(ds, {"ID", "WHO", "NAME", "CAPTION"});
                });
                // WHO is 1 for firms and 0 for persons, as in ClientKindPanel. The texts and the
                // filters have to keep the same order.
                addRadioFilter(
                    p, textbank::rstrClientKind,
                    {&textbank::rstrKindFirms, &textbank::rstrKindPersons, &textbank::rstrKindAll},
                    {"WHO = 1", "WHO = 0", ""}, 2);
            },
            clientGroupSpec());
    });
}

PICKERLIB_ENTRY bool GetEmitentFilial(db::Session* session, const char* schema,
                                      core::TDBItemList* list, std::int32_t kind) {
    return guardedEntry("GetEmitentFilial", [&] {
        return pick<TablePicker>(
            session, schema, true, list,
            [kind](TablePicker& p) {
                p.setObjectName("TSelectEmitentFrm");
                // The kind goes into the query unchecked, so a value the query does not know gives
                // an empty list and not an error.
                p.query().query().setParam("P1", kind);
                p.hideMarkingBar();
                p.setItemOf([](data::DataSet& ds) {
                    // Two numbers of at most 20 characters, 3 characters of punctuation and the
                    // end mark need 44 of the 64. Issuer 5 and branch 12 give "[0005,12]", the
                    // third value of the key.
                    char key[64];
                    std::snprintf(key, sizeof key, "[%.4lld,%lld]",
                                  static_cast<long long>(ds.fieldByName("ID_EMITENT").asInteger()),
                                  static_cast<long long>(ds.fieldByName("ID_FILIALA").asInteger()));
                    return std::make_unique<core::TDBItem>(
                        core::TDBItem::Key{ds.fieldByName("ID_EMITENT").value(),
                                           ds.fieldByName("ID_FILIALA").value(), std::string(key)},
                        ds.fieldByName("NAME").asString());
                });
                p.setLocateBy("ID_EMITENT", false, true);
            },
            acquirerSpec());
    });
}

// Fills the caller's one item and not a list, hence pickInto() in place of pick().
PICKERLIB_ENTRY bool GetSingleTerminal(db::Session* session, const char* schema,
                                       core::TDBItem* item) {
    return guardedEntry("GetSingleTerminal", [&] {
        return pickInto<TablePicker>(
            session, schema, item,
            [](TablePicker& p) {
                p.setObjectName("TSelectSingleTerminal");
                p.setItemOf([](data::DataSet& ds) {
                    // The key goes from the issuer down to the terminal. valuesItem() leaves the
                    // name empty, so the caption is added as the name afterwards.
                    auto i = valuesItem(ds, {"ID_EMITENT", "ID_FILIAL", "ID_POS", "NUM_TERMINAL"});
                    i->setName(ds.fieldByName("FULLNAME").asString());
                    return i;
                });
                // In this view 2 stands for not in work, while ClientKindPanel tests the clients'
                // IN_WORK for 0, so the filter texts cannot be exchanged.
                addRadioFilter(
                    p, textbank::rstrTerminalState,
                    {&textbank::rstrInWork, &textbank::rstrNotInWork, &textbank::rstrKindAll},
                    {"IN_WORK = 1", "IN_WORK = 2", ""}, 2);
            },
            terminalSpec());
    });
}

// Mutual settlement is off, so :P1 becomes 0 and every client group is offered, several at a time.
PICKERLIB_ENTRY bool GetGroupsClients(db::Session* session, const char* schema,
                                      core::TDBItemList* list) {
    return guardedEntry("GetGroupsClients",
                        [&] { return runGroupPicker(2, session, schema, false, true, list); });
}

// The first false has no effect here, as the query of the issuer groups knows no mutual
// settlement; the second asks for a single group.
PICKERLIB_ENTRY bool GetSingleGroupEmit(db::Session* session, const char* schema,
                                        core::TDBItemList* list) {
    return guardedEntry("GetSingleGroupEmit",
                        [&] { return runGroupPicker(1, session, schema, false, false, list); });
}

PICKERLIB_ENTRY bool GetServiceType(db::Session* session, const char* schema,
                                    core::TDBItemList* list) {
    return guardedEntry("GetServiceType", [&] {
        return pick<TablePicker>(
            session, schema, true, list,
            [](TablePicker& p) { p.setObjectName("TfrmSelectServiceType"); }, serviceTypeSpec());
    });
}

PICKERLIB_ENTRY bool GetPosGroupsForSF(db::Session* session, const char* schema,
                                       core::TDBItemList* list) {
    return guardedEntry("GetPosGroupsForSF", [&] {
        return pick<TablePicker>(
            session, schema, true, list,
            [](TablePicker& p) { p.setObjectName("TfrmSelectTOGrExpSF"); }, invoicePosGroupSpec());
    });
}

// The class sets its name, member filter and item in its constructor, so no setup is needed.
PICKERLIB_ENTRY bool GetGrpEmt(db::Session* session, const char* schema, core::TDBItemList* list) {
    return guardedEntry("GetGrpEmt",
                        [&] { return pick<TSelectGrpEmt>(session, schema, true, list, noSetup); });
}

PICKERLIB_ENTRY bool GetGroupCard(db::Session* session, const char* schema,
                                  core::TDBItemList* list) {
    return guardedEntry("GetGroupCard", [&] {
        return pick<TSelectGroupCard>(session, schema, true, list, noSetup);
    });
}

PICKERLIB_ENTRY bool GetShiftTO(db::Session* session, const char* schema, std::int32_t,
                                core::TDBItemList* list) {
    return guardedEntry("GetShiftTO", [&] {
        return pick<TablePicker>(
            session, schema, true, list,
            [](TablePicker& p) {
                p.setObjectName("TSelectShiftTO");
                p.setItemOf([](data::DataSet& ds) {
                    // The same four fields in the same order as in setLocateBy() below. A held
                    // item is found again by these values, so the two lists have to be changed
                    // together.
                    return valuesItem(ds,
                                      {"SHIFT_ID", "TERMINAL_NUMBER", "POS_NUMBER", "SHIFT_GUID"});
                });
                p.setLocateBy("SHIFT_ID;TERMINAL_NUMBER;POS_NUMBER;SHIFT_GUID", false, true);
            },
            shiftSpec());
    });
}

PICKERLIB_ENTRY bool GetNoticeTypeList(db::Session* session, const char* schema,
                                       core::TDBItemList* list) {
    return guardedEntry("GetNoticeTypeList", [&] {
        return pick<TablePicker>(
            session, schema, true, list,
            [](TablePicker& p) {
                p.setObjectName("TfmSelectNotificationsType");
                p.setItemOf([](data::DataSet& ds) {
                    // Only the ID is the key; the description in the user's language is just the
                    // name. An item kept from a session in another language therefore still has
                    // the same key.
                    return std::make_unique<core::TDBItem>(
                        core::TDBItem::Key{ds.fieldByName("ID").value()},
                        ds.fieldByName("NOTICE_DESCRIPTION_VIEW").asString());
                });
            },
            noticeTypeSpec());
    });
}

PICKERLIB_ENTRY bool GetRebateplansPerPar(db::Session* session, const char* schema,
                                          core::TDBItemList* list) {
    return guardedEntry("GetRebateplansPerPar", [&] {
        return pick<TablePicker>(
            session, schema, false, list,
            [](TablePicker& p) {
                p.setObjectName("TfmSelectRebateplansPerPar");
                // A whole time correction is picked and not a cell, so a click selects the row.
                p.grid()->setSelectionBehavior(QAbstractItemView::SelectRows);
                p.setItemOf([](data::DataSet& ds) {
                    // The number enters the key as a floating-point value and stands first, the
                    // place of the field named in setLocateBy(). The second value is the stored
                    // NAME and not the caption in FULLNAME.
                    return std::make_unique<core::TDBItem>(core::TDBItem::Key{
                        core::Variant(ds.fieldByName("ID_DTARIF_PERIOD_PARAM").asFloat()),
                        ds.fieldByName("NAME").value()});
                });
                p.setLocateBy("ID_DTARIF_PERIOD_PARAM");
            },
            timeCorrectionSpec());
    });
}

// Passes neither setup nor spec: the dialog defines its own table and fills it from the package.
PICKERLIB_ENTRY bool GetTrnSchemeList(db::Session* session, const char* schema,
                                      core::TDBItemList* list) {
    return guardedEntry("GetTrnSchemeList", [&] {
        return pick<TfrmSelectTrnSchemes>(session, schema, true, list, noSetup);
    });
}

// Offers the same view as SelectAccountChangeReasons, but shows the reasons untranslated and sets
// no item of its own.
PICKERLIB_ENTRY bool GetAccountChangeOperations(db::Session* session, const char* schema,
                                                core::TDBItemList* list) {
    return guardedEntry("GetAccountChangeOperations", [&] {
        return pick<TablePicker>(
            session, schema, true, list,
            [](TablePicker& p) { p.setObjectName("TfrmSelectAccountChangeOperations"); },
            accountChangeReasonSpec());
    });
}

PICKERLIB_ENTRY bool SelectAccountChangeReasons(db::Session* session, const char* schema,
                                                core::TDBItemList* list) {
    return guardedEntry("SelectAccountChangeReasons", [&] {
        return pick<TablePicker>(
            session, schema, true, list,
            [](TablePicker& p) {
                p.setObjectName("TfmAccountChangeReason");
                p.resize(501, 428);
                // This query has no field called ID, so the key field has to be named.
                p.setKeyField("OPERATION");
                p.setLocateBy("OPERATION");
                p.setItemOf([](data::DataSet& ds) {
                    // The name is the stored reason and not the translated clc_caption, so the
                    // item does not depend on the user's language.
                    return core::TDBItem::CreateID(ds.fieldByName("DISCRIPTION_REASON").asString(),
                                                   ds.fieldByName("OPERATION").asFloat());
                });
            },
            accountChangeReasonDialogSpec());
    });
}
