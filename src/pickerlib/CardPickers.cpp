// The card pickers and the markers of cards by client and by card group, with their entries.
#include "pickerlib/EntryGuard.h"
#include "pickerlib/PickRun.h"
#include "pickerlib/PickerForms.h"
#include "pickerlib/TChooseCards.h"

#include "framework/DialogkitInt.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "db/Query.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/PickerResources.h"

#include <QHBoxLayout>
#include <QStringList>
#include <QWidget>

namespace pickerlib {

namespace {

using textbank::text;

// Marks the rows of `target` whose GRAFNUM is each item's name; the names not found are listed
// under the not-found text of cards.
MarkPlan cardPlan(bool partialKey) {
    MarkPlan plan;
    plan.keyFields = "GRAFNUM";
    // The values must match keyFields in number and order, here one value for one field. The
    // item's own key plays no part, so dialogs that use this plan have to put the card number in
    // the item's name.
    plan.keyOf = [](const core::TDBItem& i) { return std::vector<core::Variant>{i.name()}; };
    plan.missingText = [](const core::TDBItem& i) { return i.name(); };
    plan.partialKey = partialKey;
    plan.missingFirstLine = text(textbank::rstr_msg_NotFoundSelectedCards) + ":";
    return plan;
}

// Key and name are both the card number, unlike the items of the card group dialog, whose keys are
// running numbers.
std::unique_ptr<core::TDBItem> numberItem(data::DataSet& ds) {
    return std::make_unique<core::TDBItem>(core::TDBItem::Key{ds.fieldByName("GRAFNUM").value()},
                                           ds.fieldByName("GRAFNUM").asString());
}

}  // namespace

// ---- cards by card group -------------------------------------------------------------------

TFormSelectCardByGroup::TFormSelectCardByGroup(const framework::FormArgs& args)
    : GroupMarker(
          args,
          PickerSpec{"SELECT '-' AS RCHECK, G.ID, G.NAME, G.DESCRIPTION, G.ROWID_QUERY\n"
                     "  FROM &shema.V_CARD_GROUP G\n&ORDER &FIELD",
                     "ID",
                     {{"RCHECK", &textbank::rstrToReport}, {"NAME", &textbank::rstrColGroupTitle}},
                     {},
                     &textbank::rstrSelectGroupCard,
                     &textbank::rstrCardGroups},
          PickerSpec{"SELECT M.ID_GROUP, M.GRAFNUM, M.OWNER\n"
                     "  FROM &shema.V_CARD_GROUP_ITEM M\n&ORDER &FIELD",
                     "GRAFNUM",
                     {{"GRAFNUM", &textbank::rstrColGrafnum}, {"OWNER", &textbank::rstrColHolder}},
                     {},
                     nullptr,
                     &textbank::rstrClientCards},
          "ID", "ID_GROUP") {
    setObjectName("TFormSelectCardByGroup");
    // DESCRIPTION has to stay in the SELECT of the groups above, though it is not among the
    // columns shown.
    showDescription("DESCRIPTION");
    // A running number keys each member, so a card of two marked groups comes twice.
    setMemberItem([this](data::DataSet& ds) {
        // cardPlan looks cards up by name, so the made-up key does not disturb the marking. The
        // counter belongs to the dialog and goes up before use, so no two items of one dialog
        // share a key.
        return std::make_unique<core::TDBItem>(core::TDBItem::Key{core::Variant(++running_)},
                                               ds.fieldByName("GRAFNUM").asString());
    });
}

// Has the signature that addMarkerAction takes, so it serves both as an action inside
// TFormSelectCard and as the body of GetSelCardByGroup. `target` must have a GRAFNUM field for
// cardPlan.
bool markCardsByGroup(db::Session* session, const std::string& schema, data::DataSet& target) {
    std::unique_ptr<TFormSelectCardByGroup> dlg(
        framework::TSelectBaseFrm::CreateSelect<TFormSelectCardByGroup>(nullptr, session, schema,
                                                                        true));
    // Mark mode is set before the dialog runs; markCardsByClient keeps the same order.
    dlg->SetMarkMode(true);
    return runMarker(*dlg, target, cardPlan(false));
}

// ---- cards by client -----------------------------------------------------------------------

TSelectClientCard::TSelectClientCard(const framework::FormArgs& args)
    : GroupMarker(
          args,
          PickerSpec{"SELECT '-' AS RCHECK, C.ID, C.WHO, C.NAME, C.CLIENTTYPE, C.IN_WORK,\n"
                     "       C.ROWID_QUERY\n  FROM &shema.V_BGLCLIENT C\n&ORDER &FIELD",
                     "WHO, ID",
                     {{"RCHECK", &textbank::rstrToReport}, {"CAPTION", &textbank::rstr_smb_Cient}},
                     [](data::DataSet& ds) { return idCaption(ds); },
                     &textbank::rstrSelectCardsOfClientsHint,
                     &textbank::rstrClients},
          PickerSpec{"SELECT K.ID_CLIENT, K.WHO, K.GRAFNUM\n"
                     "  FROM &shema.V_CARD_CLIENT K\n&ORDER &FIELD",
                     "GRAFNUM",
                     {{"GRAFNUM", &textbank::rstrColGrafnum}},
                     {},
                     nullptr,
                     &textbank::rstrClientCards},
          "ID;WHO", "ID_CLIENT;WHO") {
    // FormShow and FormClose pass this name along when they restore and save the client types, so
    // renaming the object changes the name those settings are asked for under.
    setObjectName("TSelectClientCard");
    setMemberItem(numberItem);
    panel_ = new ClientKindPanel(this, false);
    sideLayout()->addWidget(panel_);
    // applyKind uses byGroup_ as well as panel_, and byGroup_ is set only by the next statement.
    // The panel must therefore not report a change before the constructor is through.
    panel_->onChange = [this] { applyKind(); };
    byGroup_ =
        addMarkerAction("actSelectByClientGroup", textbank::rstrSelectByClientGroup,
                        [this](db::Session* s, const std::string& schema, data::DataSet& ds) {
                            // The kind is read when the action runs, so the nested dialog follows
                            // the panel's present state and not the one at construction.
                            return markClientsByGroup(s, schema, ds, panel_->kind());
                        });
}

// markCardsByClient calls this before it runs the dialog. FormShow calls restoreTypes on the same
// panel, so the fixed kind has to hold through that.
void TSelectClientCard::fixKind(int kind) {
    panel_->fixKind(kind);
}

// The panel is this class's own addition, so its texts are set here besides those of the base.
void TSelectClientCard::SetTexts() {
    GroupMarker::SetTexts();
    panel_->setTexts();
}

// The types are restored and applied before the base class shows the form. If the query is not
// open at that point, applyKind sets just the state of the action and leaves the filter alone.
void TSelectClientCard::FormShow() {
    panel_->restoreTypes(formSettings(), GetShemaQuietly(), objectName());
    applyKind();
    GroupMarker::FormShow();
}

void TSelectClientCard::FormClose() {
    // Takes the same settings, schema and object name as restoreTypes in FormShow; if the two
    // calls differed, the saved types would not be the ones restored.
    panel_->saveTypes(formSettings(), GetShemaQuietly(), objectName());
    GroupMarker::FormClose();
}

// Brings the dialog in line with the panel, both at showing and at each change the panel reports.
// Kind -1 switches the client group action off, so markClientsByGroup is not started from here
// with that value.
void TSelectClientCard::applyKind() {
    byGroup_->setEnabled(panel_->kind() != -1);
    // A closed query is skipped, so after it opens the filter depends on a later call of this
    // method.
    if (query().active()) applyFilter(query(), panel_->filterText(false));
}

// This hook and the two after it drive one progress display and belong together: begin with the
// number of rows, a step for each row, then end.
void TSelectClientCard::BeforeFillList(int count) {
    progress_.begin(count);
}

void TSelectClientCard::FillListStep() {
    // CAPTION is not a column of the clients' SELECT, so this relies on the field being added to
    // the dataset apart from the SQL.
    progress_.step(query().fieldByName("CAPTION").asString());
}

void TSelectClientCard::AfterFillList() {
    progress_.end();
}

bool markCardsByClient(db::Session* session, const std::string& schema, data::DataSet& target) {
    std::unique_ptr<TSelectClientCard> dlg(
        framework::TSelectBaseFrm::CreateSelect<TSelectClientCard>(nullptr, session, schema, true));
    dlg->SetMarkMode(true);
    // A list of one kind of client keeps the dialog to that kind.
    const std::string& filter = target.filter();
    // The match is on the exact text, single blanks included: a filter "WHO = 0 AND IN_WORK = 1"
    // fixes kind 0, while "WHO=0" is not recognised and leaves the kind open. Code that sets such
    // filters has to keep this spelling.
    if (filter.find("WHO = 1") != std::string::npos)
        dlg->fixKind(1);
    else if (filter.find("WHO = 0") != std::string::npos)
        dlg->fixKind(0);
    // Unlike markCardsByGroup, this uses the collecting runner and asks for partial keys in the
    // plan.
    return runCollectingMarker(*dlg, target, cardPlan(true));
}

// ---- cards ---------------------------------------------------------------------------------

TFormSelectCard::TFormSelectCard(const framework::FormArgs& args)
    : TablePicker(args, PickerSpec{"SELECT '-' AS RCHECK, V.ID, V.GRAFNUM, V.SOSTOYANYA, "
                                   "V.CLIENT_NAME, V.ID_CLIENT, V.WHO, V.ROWID_QUERY\n"
                                   "  FROM &shema.V_CARD_CLIENT V\n&ORDER &FIELD",
                                   "GRAFNUM",
                                   {{"RCHECK", &textbank::rstrChoice},
                                    {"GRAFNUM", &textbank::rstrColGrafnum},
                                    {"SOSTOYANYA", &textbank::rstrColCardState},
                                    {"CLIENT_NAME", &textbank::rstrColOwner}},
                                   {},
                                   &textbank::rstr_dbf_SelectCards,
                                   &textbank::rstrCards}) {
    setObjectName("TFormSelectCard");
    setItemOf([](data::DataSet& ds) {
        // The key is the ID here, not the card number. A row with ID 17 and GRAFNUM 0042 gives the
        // name "0042" and the text "[17] 0042".
        return std::make_unique<core::TDBItem>(
            core::TDBItem::Key{ds.fieldByName("ID").value()}, ds.fieldByName("GRAFNUM").asString(),
            "[" + ds.fieldByName("ID").asString() + "] " + ds.fieldByName("GRAFNUM").asString());
    });
    setLocateBy("GRAFNUM", true);
    // Both markers find rows of this picker by GRAFNUM through cardPlan, so that column must stay
    // in the SELECT above.
    addMarkerAction("actSelectByClient", textbank::rstrSelectCardsOfClients, markCardsByClient);
    addMarkerAction("actSelectByCardGroup", textbank::rstrSelectByCardGroup, markCardsByGroup);
}

}  // namespace pickerlib

using namespace pickerlib;

namespace {

// Runs the card chooser on the dataset it was given; a new list of the marked rows after OK.
core::TDBItemList* chooseCards(db::Session* session, const char* schema, data::DataSet* dataSet,
                               const char* cardNumbers) {
    // A missing dataset is answered with a message and null, where GetSelCardByGroup and
    // GetSelCientCard throw instead.
    if (!dataSet) {
        core::showMessage("Pickerlib.GetCardsList:\rDS=nil", {}, core::MessageKind::Error);
        return nullptr;
    }
    std::unique_ptr<TChooseCards> dlg(framework::TDlgBaseForm::CreateDlg<TChooseCards>(
        nullptr, session, schema ? schema : "", true, 0));
    dlg->setDataSet(dataSet);
    // Null skips the marking altogether, while an empty string still calls PreMark. GetCardsList
    // passes null; GetCardsList1 turns a null argument into "" and so always gets the call.
    if (cardNumbers) dlg->PreMark(cardNumbers);
    if (dlg->ShowModal() != framework::TDlgBaseForm::kResultOk) return nullptr;
    // The list passes to the caller, who has to free it. Null means that no list was made, be it
    // from a closed dialog or a missing dataset.
    return dlg->ChosenCards().release();
}

}  // namespace

// The unnamed integer is accepted and ignored, here and in GetCardsList1.
PICKERLIB_ENTRY core::TDBItemList* GetCardsList(db::Session* session, const char* schema,
                                                std::int32_t, data::DataSet* dataSet) {
    return guardedEntry("GetCardsList",
                        [&] { return chooseCards(session, schema, dataSet, nullptr); });
}

PICKERLIB_ENTRY core::TDBItemList* GetCardsList1(db::Session* session, const char* schema,
                                                 std::int32_t, data::DataSet* dataSet,
                                                 const char* cardNumbers) {
    return guardedEntry("GetCardsList1", [&] {
        return chooseCards(session, schema, dataSet, cardNumbers ? cardNumbers : "");
    });
}

PICKERLIB_ENTRY bool GetAllCardsList(db::Session* session, const char* schema, std::int32_t options,
                                     const char* cardNumbers, core::TDBItemList** list) {
    return guardedEntry("GetAllCardsList", [&] {
        // Tested before the dialog opens, so the user does not choose cards that could not be
        // handed back.
        if (!list) throw core::InternalError("Pickerlib.GetAllCardsList", "List=nil");
        std::unique_ptr<TChooseCards> dlg(framework::TDlgBaseForm::CreateDlg<TChooseCards>(
            nullptr, session, schema ? schema : "", true, 0));
        // Takes the place of setDataSet in chooseCards, since this entry gets no dataset; as
        // there, the source of rows is settled before PreMark.
        dlg->useOwnQuery();
        // Only the lowest bit counts, so 1 and 3 both bring up the client action and 2 does not.
        if (options & 1) {
            dlg->actSelectClients()->setEnabled(true);
            dlg->actSelectClients()->setVisible(true);
        }
        dlg->PreMark(cardNumbers ? cardNumbers : "");
        // `*list` is written only after OK. On false it keeps its old value, so the caller should
        // go by the result; after true the caller owns the list.
        if (dlg->ShowModal() != framework::TDlgBaseForm::kResultOk) return false;
        *list = dlg->ChosenCards().release();
        return true;
    });
}

PICKERLIB_ENTRY bool GetCard(db::Session* session, const char* schema, core::TDBItemList* list) {
    return guardedEntry(
        "GetCard", [&] { return pick<TFormSelectCard>(session, schema, true, list, noSetup); });
}

PICKERLIB_ENTRY bool GetSelCardByGroup(db::Session* session, const char* schema,
                                       data::DataSet* dataSet) {
    return guardedEntry("GetSelCardByGroup", [&] {
        if (!dataSet) throw core::InternalError("Pickerlib.GetSelCardByGroup", "DS=nil");
        // A null schema becomes an empty string because a std::string must not be built from a
        // null pointer.
        return markCardsByGroup(session, schema ? schema : "", *dataSet);
    });
}

PICKERLIB_ENTRY bool GetSelCientCard(db::Session* session, const char* schema,
                                     data::DataSet* dataSet) {
    return guardedEntry("GetSelCientCard", [&] {
        if (!dataSet) throw core::InternalError("Pickerlib.GetSelCientCard", "DS=nil");
        // The filter set on the dataset matters here, as markCardsByClient reads the kind of
        // client from it.
        return markCardsByClient(session, schema ? schema : "", *dataSet);
    });
}
