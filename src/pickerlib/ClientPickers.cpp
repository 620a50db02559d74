// The pickers of clients and firms, the client-group marker, and their entries.
#include "pickerlib/EntryGuard.h"
#include "pickerlib/PickRun.h"
#include "pickerlib/PickerForms.h"
#include "textbank/QtText.h"

#include "framework/QueryDataSet.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/DataSet.h"
#include "db/Query.h"
#include "settings/FormSettings.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/PickerResources.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cstdio>

namespace pickerlib {

namespace {

using textbank::qs;
using textbank::text;

// The button becomes a child of parent and is laid out in box. Qt makes radio buttons with one
// parent exclude each other, so parent has to be the group box of that choice: kind and state stay
// independent because their buttons sit in two boxes.
QRadioButton* radio(QWidget* parent, QVBoxLayout* box, const char* name) {
    auto* b = new QRadioButton(parent);
    b->setObjectName(name);
    box->addWidget(b);
    return b;
}

// Both modes of TSelectFirm use this one spec, so the label given to CAPTION here is set again by
// mode in TSelectFirm::OpenData().
PickerSpec clientSpec() {
    PickerSpec s;
    // WHO, IN_WORK and CLIENTTYPE have no column but must stay in the select list, since
    // ClientKindPanel builds its filter on them. ID_FIRM_BUYER is a typed null because the item's
    // key reads a field of that name. Group members are left out by the pair of ID and WHO, so a
    // member with the same ID but another WHO does not hide a client.
    s.sql =
        "SELECT '-' AS RCHECK, C.ID, C.WHO, C.NAME, C.NAME_FOR_REPORT AS CONF_NAME_FOR_REPORT,\n"
        "       C.CLIENTTYPE, C.IN_WORK, C.INN, C.KPP, C.DOGOVOR, C.E_MAIL, C.BLOCK_DAY,\n"
        "       C.BLOCK_MONTH, C.ADRESS, CAST(NULL AS INTEGER) AS ID_FIRM_BUYER, C.ROWID_QUERY\n"
        "  FROM &shema.V_BGLCLIENT C\n"
        " WHERE (C.ID, C.WHO) NOT IN (SELECT G.ID, G.WHO FROM &shema.V_GRPCLIENT G\n"
        "                              WHERE G.ID_GROUP = :P_ID_GROUP)\n"
        "&ORDER &FIELD";
    s.orderBy = "WHO, ID";
    s.columns = {{"RCHECK", &textbank::rstrChoice},
                 {"CAPTION", &textbank::rstr_smb_Cient},
                 {"INN", &textbank::rstrColInn},
                 {"KPP", &textbank::rstrColKpp},
                 {"DOGOVOR", &textbank::rstrColContract},
                 {"E_MAIL", &textbank::rstrColEmail},
                 {"BLOCK_DAY", &textbank::rstrColBlockDay},
                 {"BLOCK_MONTH", &textbank::rstrColBlockMonth}};
    s.caption = [](data::DataSet& ds) { return idCaption(ds); };
    s.hint = &textbank::rstrClients;
    return s;
}

}  // namespace

// ---- the client-kind filter ----------------------------------------------------------------

ClientKindPanel::ClientKindPanel(QWidget* parent, bool withState) : QWidget(parent) {
    // The boxes are stacked in one column: kind, state if withState asks for it, firm types.
    // Without the state box its pointers are null, and the code that uses them tests for that.
    setObjectName("pnlClientFilter");
    auto* column = new QVBoxLayout(this);
    kindBox_ = new QGroupBox(this);
    kindBox_->setObjectName("gbClientKind");
    auto* kinds = new QVBoxLayout(kindBox_);
    kindAll_ = radio(kindBox_, kinds, "rbAllClients");
    kindFirms_ = radio(kindBox_, kinds, "btnFilial");
    kindPersons_ = radio(kindBox_, kinds, "rbPersons");
    // The default is checked before the radio buttons are connected at the end of the constructor,
    // so it causes no call of changed().
    kindAll_->setChecked(true);
    column->addWidget(kindBox_);
    if (withState) {
        stateBox_ = new QGroupBox(this);
        stateBox_->setObjectName("rgClientState");
        auto* states = new QVBoxLayout(stateBox_);
        stateInWork_ = radio(stateBox_, states, "rbInWork");
        stateNotInWork_ = radio(stateBox_, states, "rbNotInWork");
        stateAll_ = radio(stateBox_, states, "rbAllStates");
        stateInWork_->setChecked(true);
        column->addWidget(stateBox_);
    }
    typeBox_ = new QGroupBox(this);
    typeBox_->setObjectName("gbFirmType");
    auto* types = new QVBoxLayout(typeBox_);
    // The position in this list is the CLIENTTYPE number that typePart() writes: cbClient 0,
    // cbConsignee 1, cbBuyer 2. The names are also the keys under which typeStates() hands the
    // boxes to the settings. Reordering changes the filter; renaming loses the match with saved
    // states.
    for (const char* name : {"cbClient", "cbConsignee", "cbBuyer"}) {
        auto* b = new QCheckBox(typeBox_);
        b->setObjectName(name);
        types->addWidget(b);
        typeBoxes_.push_back(b);
        QObject::connect(b, &QCheckBox::toggled, this, [this, b](bool on) {
            // A checked type is written in blue.
            QPalette p = b->palette();
            p.setColor(QPalette::WindowText, on ? Qt::blue : Qt::black);
            b->setPalette(p);
            changed();
        });
    }
    // Checked after the connection above, so the first box turns blue through the same handler.
    // changed() runs here too; the kind buttons and typeBox_ it needs exist by now, and onChange
    // is not set yet.
    typeBoxes_[0]->setChecked(true);
    column->addWidget(typeBox_);
    column->addStretch();
    for (QRadioButton* b :
         {kindAll_, kindFirms_, kindPersons_, stateInWork_, stateNotInWork_, stateAll_})
        if (b)
            QObject::connect(b, &QRadioButton::toggled, this, [this](bool on) {
                // One choice toggles two buttons, the old one off and the new one on. Only the
                // second counts, so a click is told once.
                if (on) changed();
            });
}

void ClientKindPanel::setTexts() {
    kindBox_->setTitle(qs(text(textbank::rstrClientKind)));
    kindAll_->setText(qs(text(textbank::rstrKindAll)));
    kindFirms_->setText(qs(text(textbank::rstrKindFirms)));
    kindPersons_->setText(qs(text(textbank::rstrKindPersons)));
    if (stateBox_) {
        stateBox_->setTitle(qs(text(textbank::rstrClientState)));
        stateInWork_->setText(qs(text(textbank::rstrInWork)));
        stateNotInWork_->setText(qs(text(textbank::rstrNotInWork)));
        stateAll_->setText(qs(text(textbank::rstrKindAll)));
    }
    typeBox_->setTitle(qs(text(textbank::rstrFirmType)));
    // The same order as the check boxes made in the constructor, as only the index pairs a text
    // with its box.
    const textbank::NamedText* types[] = {&textbank::rstrFirmTypeClient,
                                          &textbank::rstrFirmTypeConsignee,
                                          &textbank::rstrFirmTypeBuyer};
    for (int i = 0; i < 3; ++i) typeBoxes_[std::size_t(i)]->setText(qs(text(*types[i])));
}

// The answers 1 and 0 are the WHO values of firms and persons, so filterText() and the group
// marker use them directly. -1 means that no single kind is chosen and must not end up in a
// comparison with WHO.
int ClientKindPanel::kind() const {
    if (kindFirms_->isChecked()) return 1;
    if (kindPersons_->isChecked()) return 0;
    return -1;
}

// True if the panel holds nothing back: all kinds, all states and every firm type. A panel without
// the state box passes the state test.
bool ClientKindPanel::everything() const {
    if (kind() != -1 || (stateAll_ && !stateAll_->isChecked())) return false;
    for (QCheckBox* b : typeBoxes_)
        if (!b->isChecked()) return false;
    return true;
}

// Each checked box adds " OR  (CLIENTTYPE = n)", n being its index. With all kinds and only the
// first box checked the result is "( (CLIENTTYPE = 0) OR  (CLIENTTYPE = 3))".
std::string ClientKindPanel::typePart() const {
    std::string part = "(";
    char buf[40];
    for (std::size_t i = 0; i < typeBoxes_.size(); ++i) {
        if (!typeBoxes_[i]->isChecked()) continue;
        std::snprintf(buf, sizeof buf, " (CLIENTTYPE = %d)", int(i));
        part += std::string(" OR ") + buf;
    }
    // Private persons are clients of type 3: "Все" lists them beside the firms.
    if (kind() == -1) part += " OR  (CLIENTTYPE = 3)";
    // Called from filterText(), this is reached only with firms chosen and no type checked. Empty
    // brackets would be no valid condition, so a number outside the 0 to 3 used above is tested
    // instead.
    if (part == "(") return "(CLIENTTYPE = 123)";
    // The four characters after the opening bracket are the first " OR ". If the joining text
    // changes its length, this count has to follow.
    return part.erase(1, 4) + ")";
}

// The parts are joined with AND: firms in work with the first type checked give "(WHO=1) AND
// (IN_WORK=1) AND ( (CLIENTTYPE = 0))". bracketed changes only the WHO part. The text is never
// empty, as the kind or the type part is there for each kind.
std::string ClientKindPanel::filterText(bool bracketed) const {
    const int k = kind();
    std::string kindPart;
    if (k >= 0)
        kindPart = bracketed ? "(WHO=" + std::to_string(k) + ")" : "WHO=" + std::to_string(k);
    std::vector<std::string> parts;
    if (!kindPart.empty()) parts.push_back(kindPart);
    // With all states chosen neither test adds a part, which leaves IN_WORK open.
    if (stateBox_) {
        if (stateInWork_->isChecked()) parts.push_back("(IN_WORK=1)");
        if (stateNotInWork_->isChecked()) parts.push_back("(IN_WORK=0)");
    }
    // Persons are chosen by WHO alone. The type boxes are hidden for them, and their type 3 would
    // fail a condition on 0 to 2.
    if (k != 0) parts.push_back(typePart());
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : " AND ") + p;
    return out;
}

// The kind is stored and not just applied, because changed() enforces it again on each change.
// Checking another button here runs changed() and with it onChange, so whatever onChange touches
// has to exist before this call.
void ClientKindPanel::fixKind(int fixed) {
    fixedKind_ = fixed;
    applyFixedKind();
}

// Only the box disappears. Its buttons still answer kind(), so a fixed kind goes on filtering.
void ClientKindPanel::hideKind() {
    kindBox_->hide();
}

// All three buttons are disabled first and the fitting one is enabled again, so the user sees the
// fixed choice but cannot leave it: 0 keeps persons, 1 keeps firms.
void ClientKindPanel::applyFixedKind() {
    if (fixedKind_ == kNoFixedKind) return;
    for (QRadioButton* b : {kindAll_, kindFirms_, kindPersons_}) b->setEnabled(false);
    QRadioButton* only = fixedKind_ == 0 ? kindPersons_ : fixedKind_ == 1 ? kindFirms_ : nullptr;
    if (only) {
        only->setEnabled(true);
        only->setChecked(true);
    } else {
        for (QRadioButton* b : {kindAll_, kindFirms_, kindPersons_}) b->setEnabled(true);
        kindAll_->setChecked(true);
    }
}

void ClientKindPanel::changed() {
    // applyFixedKind() may check a button, whose signal comes back here. The flag ends that inner
    // call at once, so onChange is called once, after the kind and the visibility have settled.
    if (applying_) return;
    applying_ = true;
    applyFixedKind();
    typeBox_->setVisible(kind() != 0);
    applying_ = false;
    if (onChange) onChange();
}

settings::FormSettings::CheckStates ClientKindPanel::typeStates() const {
    settings::FormSettings::CheckStates states;
    for (QCheckBox* b : typeBoxes_)
        states.emplace_back(b->objectName().toStdString(), b->isChecked());
    return states;
}

// Boxes are found by object name, so the order of the states does not matter; a name without a box
// is passed over and a box without a state stays as it is. Each box that really changes runs
// changed() before the next one is set.
void ClientKindPanel::setTypeStates(const settings::FormSettings::CheckStates& states) {
    for (const auto& [name, on] : states)
        for (QCheckBox* b : typeBoxes_)
            if (b->objectName().toStdString() == name) b->setChecked(on);
}

// Schema, form name and box name address the saved states, and saveTypes() uses the same three.
// Another object name for the form or the box would part the two.
void ClientKindPanel::restoreTypes(settings::FormSettings& gfg, const std::string& schema,
                                   const QString& form) {
    setTypeStates(gfg.LoadGroupBoxState(schema, form.toStdString(),
                                        typeBox_->objectName().toStdString(), typeStates()));
}

void ClientKindPanel::saveTypes(settings::FormSettings& gfg, const std::string& schema,
                                const QString& form) const {
    gfg.SaveGroupBoxState(schema, form.toStdString(), typeBox_->objectName().toStdString(),
                          typeStates());
}

// ---- TSelectFirm ---------------------------------------------------------------------------

TSelectFirm::TSelectFirm(const framework::FormArgs& args, int mode, int fixedKind)
    : TablePicker(args, clientSpec()), mode_(mode) {
    // mode_ is 1 for clients and 0 for firms. It decides the labels, the title and how an item is
    // found again, while the query is the same.
    setObjectName("TSelectFirm");
    // Gives the query's parameter a value for the callers that never call setGroup().
    query().query().setParam("P_ID_GROUP", -1);
    panel_ = new ClientKindPanel(this, true);
    sideLayout()->addWidget(panel_);
    panel_->onChange = [this] { applyKindFilter(); };
    // byGroup_ has to be set before fixKind() below: fixing a kind runs onChange and so
    // applyKindFilter(), which uses byGroup_ at once.
    byGroup_ =
        addMarkerAction("actSelectByClientGroup", textbank::rstrSelectByClientGroup,
                        [this](db::Session* s, const std::string& schema, data::DataSet& ds) {
                            return markClientsByGroup(s, schema, ds, panel_->kind());
                        });
    if (fixedKind != ClientKindPanel::kNoFixedKind) panel_->fixKind(fixedKind);
    // The order of these values is part of what the caller receives. ID stands at 0 and WHO at 1,
    // as LocateItem() and "ID;WHO" expect.
    setItemOf([](data::DataSet& ds) {
        return std::make_unique<core::TDBItem>(core::TDBItem::Key{
            ds.fieldByName("ID").value(), ds.fieldByName("WHO").value(),
            core::Variant(ds.fieldByName("CAPTION").asString()), ds.fieldByName("DOGOVOR").value(),
            ds.fieldByName("NAME").value(), ds.fieldByName("CONF_NAME_FOR_REPORT").value(),
            ds.fieldByName("ID_FIRM_BUYER").value()});
    });
    if (mode_ == 1) setLocateBy("ID;WHO");
}

void TSelectFirm::SetTexts() {
    TablePicker::SetTexts();
    panel_->setTexts();
    const bool clients = mode_ == 1;
    setWindowTitle(qs(text(clients ? textbank::rstrClients : textbank::rstrFirms)));
    grid()->setToolTip(qs(text(clients ? textbank::rstrClients : textbank::rstrFirms)));
    KeepOwnCaption();
}

// The query leaves out the clients already in this group. The value counts when the query is
// opened, so it belongs in the setup step, as in GetClientList_2.
void TSelectFirm::setGroup(std::int64_t groupId) {
    query().query().setParam("P_ID_GROUP", groupId);
}

void TSelectFirm::OpenData() {
    TablePicker::OpenData();
    auto& q = query();
    q.fieldByName("CAPTION").setDisplayLabel(
        text(mode_ == 1 ? textbank::rstr_smb_Cient : textbank::rstr_smb_Firm));
    q.fieldByName("ID").setDisplayLabel(
        text(mode_ == 1 ? textbank::rstrClientN : textbank::rstrFirmN));
    // GetFirm, which uses mode 0, picks a single firm, so the column of marks is hidden.
    if (mode_ == 0) q.fieldByName("RCHECK").setVisible(false);
}

void TSelectFirm::FormShow() {
    // The saved types are restored before the filter is built. Restoring reports only boxes that
    // change, so the filter is applied by hand for the case where none does.
    panel_->restoreTypes(formSettings(), GetShemaQuietly(), objectName());
    applyKindFilter();
    TablePicker::FormShow();
}

void TSelectFirm::FormClose() {
    panel_->saveTypes(formSettings(), GetShemaQuietly(), objectName());
    TablePicker::FormClose();
}

void TSelectFirm::applyKindFilter() {
    // The group dialog selects with WHO = :pWHO, one kind at a time. Marking by group is therefore
    // offered only when one kind is chosen, and only where several rows can be marked.
    byGroup_->setEnabled(multiSelect() && panel_->kind() != -1);
    if (!query().active()) return;
    const std::string filter = panel_->filterText(true);
    // An unchanged filter that is already in force is not applied again; one that is set but
    // switched off is.
    if (filter != query().filter() || !query().filtered()) applyFilter(query(), filter);
}

// A firm is found by ID alone and only becomes the current row. Clients go through the base, with
// ID and WHO.
void TSelectFirm::LocateItem(const core::TDBItem& item) {
    if (mode_ == 0) {
        if (!item.isAll()) query().locate("ID", {item.key().at(0)});
        return;
    }
    TablePicker::LocateItem(item);
}

// With the panel wide open no row is filtered away, so equal counts mean that all are chosen.
// Under a narrower panel the base decides.
bool TSelectFirm::IsAllSelected(const core::TDBItemList& list) {
    if (panel_->everything()) return query().recordCount() == int(list.Count());
    return TablePicker::IsAllSelected(list);
}

// ---- TfmSelectFirmFull ---------------------------------------------------------------------

namespace {

// One firm of V_CLIENTS, found again by its number; the firm types filter it.
class TfmSelectFirmFull : public TablePicker {
public:
    explicit TfmSelectFirmFull(const framework::FormArgs& args)
        : TablePicker(args, PickerSpec{"SELECT '-' AS RCHECK, C.*\n"
                                       "  FROM &shema.V_CLIENTS C\n&ORDER &FIELD",
                                       "WHO, ID",
                                       {{"CAPTION", &textbank::rstr_smb_Firm}},
                                       [](data::DataSet& ds) { return idCaption(ds); },
                                       &textbank::rstrFirms,
                                       &textbank::rstrFirms}) {
        setObjectName("TfmSelectFirmFull");
        // Without the state box the filter has two parts, at the start "WHO=1 AND ( (CLIENTTYPE =
        // 0))".
        panel_ = new ClientKindPanel(this, false);
        sideLayout()->addWidget(panel_);
        // The kind is fixed before onChange is set, so this change reaches nobody, and FormShow()
        // applies the first filter. The types are not saved here as in TSelectFirm: a new dialog
        // starts with the first one checked.
        panel_->fixKind(1);
        panel_->hideKind();
        panel_->onChange = [this] {
            if (query().active()) applyFilter(query(), panel_->filterText(false));
        };
        setItemOf([](data::DataSet& ds) {
            return std::make_unique<core::TDBItem>(
                core::TDBItem::Key{ds.fieldByName("ID").value(), ds.fieldByName("WHO").value(),
                                   core::Variant(ds.fieldByName("CAPTION").asString())},
                ds.fieldByName("NAME").asString());
        });
    }

protected:
    void SetTexts() override {
        TablePicker::SetTexts();
        panel_->setTexts();
        KeepOwnCaption();
    }
    void OpenData() override {
        TablePicker::OpenData();
        query().fieldByName("ID").setDisplayLabel(text(textbank::rstrFirmN));
    }
    void FormShow() override {
        applyFilter(query(), panel_->filterText(false));
        TablePicker::FormShow();
    }
    // The firm the caller holds becomes the current row; nothing is marked.
    void LocateItem(const core::TDBItem& item) override {
        // The "all" item and an empty key hold no number to look for, so the current row stays.
        if (!item.isAll() && !item.key().empty()) query().locate("ID", {item.key().at(0)});
    }

private:
    ClientKindPanel* panel_ = nullptr;
};

}  // namespace

// ---- client groups -------------------------------------------------------------------------

TSelectClientByGroup::TSelectClientByGroup(const framework::FormArgs& args)
    : GroupMarker(
          args,
          PickerSpec{
              "SELECT '-' AS RCHECK, G.ID, G.WHO, G.NAME, G.ROWID_QUERY\n"
              "  FROM &shema.V_GROUP G\n WHERE G.WHO = :pWHO\n&ORDER &FIELD",
              "ID",
              {{"RCHECK", &textbank::rstrToReport}, {"CAPTION", &textbank::rstrColClientGroupName}},
              [](data::DataSet& ds) { return idCaption(ds); },
              &textbank::rstrClientGroups,
              &textbank::rstrClientGroups},
          PickerSpec{"SELECT * FROM (\n"
                     "SELECT M.ID_GROUP, M.ID, M.WHO, M.NAME, C.ADRESS, C.PASPORT, C.DOGOVOR,\n"
                     "       C.INN, C.OKPO\n"
                     "  FROM &shema.V_GRPCLIENT_WITHOUT_RIGHTS M\n"
                     "  JOIN &shema.V_CLIENTS C ON C.ID = M.ID AND C.WHO = M.WHO) X\n"
                     "&ORDER &FIELD",
                     "NAME",
                     {{"CAPTION", &textbank::rstr_smb_Cient},
                      {"ADRESS", &textbank::rstrColAddress},
                      {"PASPORT", &textbank::rstrColPassport},
                      {"DOGOVOR", &textbank::rstrColContract},
                      {"INN", &textbank::rstrColInn},
                      {"OKPO", &textbank::rstrColOkpo}},
                     [](data::DataSet& ds) { return idCaption(ds); },
                     nullptr,
                     &textbank::rstrClients},
          "ID", "ID_GROUP") {
    // The groups' ID is tied to the members' ID_GROUP. The inner join drops members that V_CLIENTS
    // does not have. The member query is wrapped so that sorting by NAME meets one such column,
    // although both joined views have it.
    setObjectName("TSelectClientByGroup");
    // One builder serves groups and members, as both have ID and CAPTION. markClientsByGroup()
    // depends on this form: key element 0 is the client's ID and the name goes into its message.
    auto captioned = [](data::DataSet& ds) {
        return std::make_unique<core::TDBItem>(core::TDBItem::Key{ds.fieldByName("ID").value()},
                                               ds.fieldByName("CAPTION").asString());
    };
    setMemberItem(captioned);
    setItemOf(captioned);
}

// The constructor gives :pWHO no value, so each caller has to set the kind before the groups are
// read: 1 for firms, 0 for persons.
void TSelectClientByGroup::setKind(int kind) {
    query().query().setParam("pWHO", kind);
}

bool markClientsByGroup(db::Session* session, const std::string& schema, data::DataSet& target,
                        int kind) {
    // The dialog is owned here and destroyed on every way out, an exception included.
    std::unique_ptr<TSelectClientByGroup> dlg(
        framework::TSelectBaseFrm::CreateSelect<TSelectClientByGroup>(nullptr, session, schema,
                                                                      true));
    dlg->SetMarkMode(true);
    dlg->setKind(kind);
    // keyFields names the target's field and keyOf gives the values in the same order, here just
    // the ID. WHO is not compared, so the target should hold clients of the chosen kind;
    // TSelectFirm sees to that with its kind filter.
    MarkPlan plan;
    plan.keyFields = "ID";
    plan.keyOf = [](const core::TDBItem& i) { return std::vector<core::Variant>{i.key().at(0)}; };
    plan.missingText = [](const core::TDBItem& i) { return i.name(); };
    plan.missingFirstLine = text(textbank::rstr_msg_NotFoundSelectedClients) + ":";
    return runMarker(*dlg, target, plan);
}

}  // namespace pickerlib

using namespace pickerlib;

// What follows the setup goes to the constructor, here mode 0. The false before the list asks for
// a single choice.
PICKERLIB_ENTRY bool GetFirm(db::Session* session, const char* schema, core::TDBItemList* list) {
    return guardedEntry(
        "GetFirm", [&] { return pick<TSelectFirm>(session, schema, false, list, noSetup, 0); });
}

// Also picks one firm, but from V_CLIENTS and with a key of three values where GetFirm gives
// seven.
PICKERLIB_ENTRY bool GetFirmFull(db::Session* session, const char* schema,
                                 core::TDBItemList* list) {
    return guardedEntry("GetFirmFull", [&] {
        return pick<TfmSelectFirmFull>(session, schema, false, list, noSetup);
    });
}

PICKERLIB_ENTRY bool GetClientList(db::Session* session, const char* schema,
                                   core::TDBItemList* list) {
    return guardedEntry("GetClientList",
                        [&] { return pick<TSelectFirm>(session, schema, true, list, noSetup, 1); });
}

// Differs from GetClientList only in the single choice; the key has the same form.
PICKERLIB_ENTRY bool GetSingleClientList(db::Session* session, const char* schema,
                                         core::TDBItemList* list) {
    return guardedEntry("GetSingleClientList", [&] {
        return pick<TSelectFirm>(session, schema, false, list, noSetup, 1);
    });
}

// A clientKind of 0 or 1 locks the dialog to persons or firms, and clients already in groupId are
// not offered.
PICKERLIB_ENTRY bool GetClientList_2(db::Session* session, const char* schema,
                                     std::uint8_t clientKind, std::int32_t groupId,
                                     core::TDBItemList* list) {
    return guardedEntry("GetClientList_2", [&] {
        return pick<TSelectFirm>(
            session, schema, true, list, [&](TSelectFirm& d) { d.setGroup(groupId); }, 1,
            int(clientKind));
    });
}

// Marks rows of the caller's data set, which needs an ID field, instead of filling a list. A null
// data set becomes an exception that guardedEntry() keeps while the entry answers false. A null
// schema is replaced because a std::string cannot be made from null.
PICKERLIB_ENTRY bool GetSelClientByGroup(db::Session* session, const char* schema,
                                         data::DataSet* dataSet, std::int32_t clientKind) {
    return guardedEntry("GetSelClientByGroup", [&] {
        if (!dataSet) throw core::InternalError("Pickerlib.GetSelClientByGroup", "DS=nil");
        return markClientsByGroup(session, schema ? schema : "", *dataSet, clientKind);
    });
}

// Runs the group dialog without a target data set: the chosen items go into the list, keyed by ID
// with the caption as their name.
PICKERLIB_ENTRY bool GetSelClientByGroupOnce(db::Session* session, const char* schema,
                                             std::int32_t clientKind, core::TDBItemList* list) {
    return guardedEntry("GetSelClientByGroupOnce", [&] {
        return pick<TSelectClientByGroup>(session, schema, false, list,
                                          [&](TSelectClientByGroup& d) {
                                              d.SetMarkMode(true);
                                              d.hideReplace();
                                              d.setKind(clientKind);
                                          });
    });
}
