/*
 * Shows the clients with a mark for membership in one group and writes the changed marks to the
 * database on OK. open sets the group and runs the query; FormShow restores the firm role boxes
 * and applies the first filter. After that the radio buttons and check boxes change only the
 * dataset's filter. On OK writeMembership compares the marks of the filtered rows with the
 * membership read anew and calls the package for the differences. open has to come first, because
 * groupId_ serves both the query and the writes.
 */
#include "ClientsOfGroupDialog.h"

#include "PrepaybillTexts.h"
#include "WindowRules.h"

#include "framework/FormCommands.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"

#include "textbank/PickerResources.h"
#include "textbank/QtText.h"

#include "settings/FormSettings.h"

#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "db/Component.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/Session.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <set>
#include <utility>

namespace prepaybill {

namespace {

using textbank::qs;

// Also the key under which the firm role boxes are saved and loaded, so states saved under one
// name are not found under another.
constexpr const char* kForm = "fmClientsOfGroup";

// A ticked box is written in blue.
void colourTicked(QCheckBox* box) {
    QPalette p = box->palette();
    p.setColor(QPalette::WindowText, box->isChecked() ? QColor(Qt::blue) : QColor(Qt::black));
    box->setPalette(p);
}

}  // namespace

TfmClientsOfGroup::TfmClientsOfGroup(const framework::FormArgs& args)
    : TDlgBaseForm(args),
      clients_(CreateQuery("qryClientsOfGroup")),
      gbWho_(new QGroupBox(this)),
      gbFirmType_(new QGroupBox(this)),
      gbAttached_(new QGroupBox(this)) {
    setObjectName(kForm);
    resize(760, 480);
    pblMain_ = framework::schemaPackage(*this, "PCK_ZOLV_PBL_MAIN");
    // For group 7, a client of group 7 gets '+' and attached 0, a client of group 9 gets '-' and
    // 1, and a client without a group gets '-', group -1 and 2. The left joins keep the clients
    // without a group in the list. The attached numbers equal the positions of the boxes in
    // attached_. A client is matched by id and status together.
    clients_->query().setSql(
        "SELECT CASE WHEN cog.client_group_id = :p_client_group_id THEN '+' ELSE '-' END\n"
        "           AS rcheck,\n"
        "       clnt.id AS client_id, clnt.who AS client_status, clnt.name AS client_name,\n"
        "       clnt.clienttype AS clienttype,\n"
        "       COALESCE(cg.client_group_id, -1) AS client_group_id, cg.client_group_name,\n"
        "       CASE WHEN cg.client_group_id IS NULL THEN 2\n"
        "            WHEN cg.client_group_id = :p_client_group_id THEN 0 ELSE 1 END AS attached\n"
        "  FROM &shema.v_bglclient clnt\n"
        "  LEFT JOIN &shema.v_zolv_pbl_client_of_group cog\n"
        "         ON cog.client_id = clnt.id AND cog.client_status = clnt.who\n"
        "  LEFT JOIN &shema.v_zolv_pbl_client_group cg\n"
        "         ON cg.client_group_id = cog.client_group_id\n"
        "&ORDER &FIELD");
    framework::setOrder(*clients_, "CLIENT_ID");
    if (!GetShemaQuietly().empty()) db::setShema(components(), GetShemaQuietly());
    for (const char* name : {"CLC_CLIENT_NAME", "CLC_CLIENT_GROUP_CAPTION"})
        clients_->addFieldDef(
            {name, data::FieldType::String, 300, false, data::FieldKind::Calculated});
    // Client 15 named Alfa shows as "[15] Alfa". The group caption has the same form but stays
    // empty for -1, the value the query gives a client without a group.
    clients_->events().onCalcFields = [](data::DataSet& ds) {
        ds.fieldByName("CLC_CLIENT_NAME")
            .setValue("[" + ds.fieldByName("CLIENT_ID").asString() + "] " +
                      ds.fieldByName("CLIENT_NAME").asString());
        const std::int64_t group = ds.fieldByName("CLIENT_GROUP_ID").asInteger();
        ds.fieldByName("CLC_CLIENT_GROUP_CAPTION")
            .setValue(group == -1 ? std::string()
                                  : "[" + std::to_string(group) + "] " +
                                        ds.fieldByName("CLIENT_GROUP_NAME").asString());
    };
    // The handler set before is captured and run first, so replacing it loses nothing. All columns
    // are then hidden and the three listed ones shown; a column added to the SQL stays hidden
    // until it is listed here.
    clients_->events().afterOpen = [previous = clients_->events().afterOpen](data::DataSet& ds) {
        if (previous) previous(ds);
        for (int i = 0; i < ds.fieldCount(); ++i) ds.field(i).setVisible(false);
        const std::pair<const char*, const textbank::NamedText*> shown[] = {
            {framework::kRCheckField, &texts::rstrPblColChoice},
            {"CLC_CLIENT_NAME", &texts::rstrPblColClient},
            {"CLC_CLIENT_GROUP_CAPTION", &texts::rstrPblColGroup}};
        for (auto [field, title] : shown) {
            ds.fieldByName(field).setVisible(true);
            ds.fieldByName(field).setDisplayLabel(textbank::text(*title));
        }
    };
    grid_ = AddGrid(*clients_, "grdClientsOfGroup", QString());
    marks_ = {
        framework::operationAction(*this, "acCheckAll", [this] { CheckAllInGrid(grid_); }),
        framework::operationAction(*this, "acUnCheckAll", [this] { UnCheckAllInGrid(grid_); }),
        framework::operationAction(*this, "acInvertChecks", [this] { InvertChecksInGrid(grid_); })};
    clientLayout()->addWidget(framework::actionBar(
        this, "tbMarks", {pFirst(), pPrev(), pNext(), pLast(), marks_[0], marks_[1], marks_[2]}));

    auto* filters = new QVBoxLayout;
    auto* whoLayout = new QVBoxLayout(gbWho_);
    gbWho_->setObjectName("gbWho");
    const char* whoNames[] = {"rbFirms", "rbPersons", "rbAll"};
    for (int i = 0; i < 3; ++i) {
        who_[i] = new QRadioButton(gbWho_);
        who_[i]->setObjectName(whoNames[i]);
        whoLayout->addWidget(who_[i]);
        // clicked fires for the user's choice but not for setChecked, so the preset below starts
        // no filter before the query is open.
        QObject::connect(who_[i], &QRadioButton::clicked, this,
                         [this] { runAction("fmClientsOfGroup.Who", [this] { applyFilter(); }); });
    }
    who_[int(ClientKindChoice::All)]->setChecked(true);
    // Builds a group of three check boxes in the order of names. toggled recolours a box on every
    // change, also one made by code, while clicked filters only after the user's action. firm
    // decides whether the firm role part alone or the whole filter is rebuilt.
    auto boxes = [this](QGroupBox* box, const char* name, const char* const names[3],
                        std::array<QCheckBox*, 3>& checks, bool firm) {
        box->setObjectName(name);
        auto* layout = new QVBoxLayout(box);
        for (int i = 0; i < 3; ++i) {
            checks[i] = new QCheckBox(box);
            checks[i]->setObjectName(names[i]);
            layout->addWidget(checks[i]);
            QObject::connect(checks[i], &QCheckBox::toggled, this,
                             [box = checks[i]] { colourTicked(box); });
            QObject::connect(checks[i], &QCheckBox::clicked, this, [this, firm] {
                runAction("fmClientsOfGroup.Filter",
                          [this, firm] { firm ? firmTypeFilter() : applyFilter(); });
            });
        }
    };
    const char* const firmNames[] = {"cbClient", "cbConsignee", "cbBuyer"};
    const char* const attachedNames[] = {"cbThisGroup", "cbOtherGroups", "cbNoGroup"};
    boxes(gbFirmType_, "gbFirmType", firmNames, firmTypes_, true);
    boxes(gbAttached_, "gbAttached", attachedNames, attached_, false);
    firmTypes_[0]->setChecked(true);
    for (QCheckBox* box : attached_) box->setChecked(true);
    // The two firm boxes left unticked have raised no toggled signal, so they get their colour
    // here.
    for (QCheckBox* box : firmTypes_) colourTicked(box);
    for (QGroupBox* box : {gbWho_, gbFirmType_, gbAttached_}) filters->addWidget(box);
    filters->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(grid_, 1);
    body->addLayout(filters);
    clientLayout()->addLayout(body, 1);
    framework::stretchGrids(this);
}

// Defined here, where db::Package is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
TfmClientsOfGroup::~TfmClientsOfGroup() = default;

void TfmClientsOfGroup::open(std::int64_t groupId, const std::string& groupName) {
    groupId_ = groupId;
    groupName_ = groupName;
    // The parameter has to be set before the query opens, since the marks and the attached column
    // are computed from it.
    clients_->query().setParam("p_client_group_id", groupId);
    framework::openQuietly(*clients_);
    SetTexts();
}

void TfmClientsOfGroup::FormShow() {
    TDlgBaseForm::FormShow();
    settings::FormSettings::CheckStates states;
    for (QCheckBox* box : firmTypes_)
        states.emplace_back(box->objectName().toStdString(), box->isChecked());
    states = formSettings().LoadGroupBoxState(GetShemaQuietly(), kForm, "gbFirmType", states);
    // The loop ends at the shorter list, so a loaded list of another length cannot run past the
    // three boxes. setChecked raises no clicked signal, so the filter is applied once below and
    // not once per box.
    for (std::size_t i = 0; i < states.size() && i < firmTypes_.size(); ++i)
        firmTypes_[i]->setChecked(states[i].second);
    runAction("fmClientsOfGroup.Show", [this] { applyFilter(); });
}

void TfmClientsOfGroup::SaveFormSettings() {
    TDlgBaseForm::SaveFormSettings();
    settings::FormSettings::CheckStates states;
    for (QCheckBox* box : firmTypes_)
        states.emplace_back(box->objectName().toStdString(), box->isChecked());
    formSettings().SaveGroupBoxState(GetShemaQuietly(), kForm, "gbFirmType", states);
}

// The client kind and the attachment, then the firm roles unless private persons are chosen.
void TfmClientsOfGroup::applyFilter() {
    ClientKindChoice kind = ClientKindChoice::All;
    for (int i = 0; i < 3; ++i)
        if (who_[i]->isChecked()) kind = ClientKindChoice(i);
    // For private persons the role boxes are hidden and, at the end, no role condition is added,
    // whatever is ticked.
    gbFirmType_->setVisible(kind != ClientKindChoice::Persons);
    std::array<bool, 3> attached{};
    for (int i = 0; i < 3; ++i) attached[i] = attached_[i]->isChecked();
    // setFilter below replaces the whole text, role condition included. The remembered part is
    // emptied first, or firmTypeFilter would ask to replace a part the filter no longer holds.
    firmTypePart_.clear();
    clients_->setFiltered(false);
    clients_->setFilter(clientsOfGroupFilter(kind, attached));
    clients_->setFiltered(true);
    if (kind != ClientKindChoice::Persons) firmTypeFilter();
}

void TfmClientsOfGroup::firmTypeFilter() {
    std::array<bool, 3> roles{};
    for (int i = 0; i < 3; ++i) roles[i] = firmTypes_[i]->isChecked();
    // The returned part is kept because the next call has to pass the text it replaces. This lets
    // a click on a role box leave the rest of the dialog's filter state alone.
    firmTypePart_ = replaceFirmTypePart(*clients_, firmTypePart_, roles,
                                        who_[int(ClientKindChoice::All)]->isChecked());
}

// The rows the filters show: a marked client not in the group joins it, an unmarked member
// leaves it; hidden rows keep their membership.
void TfmClientsOfGroup::writeMembership() {
    // Membership is read at the time of OK and not taken from the marks as opened, so the
    // comparison uses the group's present members. The key is id and status, the same pair the
    // query joins on.
    std::set<std::pair<std::int64_t, std::int64_t>> members;
    const db::RowSet current =
        GetSession()->fetch("SELECT client_id, client_status FROM " + GetShema() +
                                ".v_zolv_pbl_client_of_group WHERE client_group_id = :G",
                            {{"G", groupId_}});
    for (const db::Row& row : current.rows()) members.emplace(row[0].toInt64(), row[1].toInt64());
    data::ControlsDisabled held(*clients_);
    data::CursorKeeper keep(*clients_);
    // With members (5, 0) and (6, 0), a marked row 5 causes no call, an unmarked row 6 is deleted
    // from the group and a marked row (8, 0) is added.
    for (clients_->first(); !clients_->eof(); clients_->next()) {
        const std::int64_t id = clients_->fieldByName("CLIENT_ID").asInteger();
        const std::int64_t kind = clients_->fieldByName("CLIENT_STATUS").asInteger();
        const bool marked =
            framework::GetCheckFldValue(&clients_->fieldByName(framework::kRCheckField));
        const bool member = members.count({id, kind}) > 0;
        if (marked && !member)
            pblMain_->execProc("ADD_CLIENT_TO_GROUP", {double(id), kind, double(groupId_)});
        else if (!marked && member)
            pblMain_->execProc("DELETE_CLIENT_FROM_GROUP", {double(id), double(kind)});
    }
}

bool TfmClientsOfGroup::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    if (modalResult() != kResultOk) return true;
    // Turns true only once writeMembership has returned. If that throws and runAction handles the
    // exception, it stays false and the dialog stays open with its marks.
    bool written = false;
    runAction("fmClientsOfGroup.Ok", [this, &written] {
        writeMembership();
        written = true;
    });
    return written;
}

void TfmClientsOfGroup::SetTexts() {
    TDlgBaseForm::SetTexts();
    // The caption contains the group's name, so open calls SetTexts again after storing it.
    const QString caption = qs(textbank::format(texts::rstrPblMembersCaption, {groupName_}));
    setWindowTitle(caption);
    grid_->setToolTip(caption);
    gbWho_->setTitle(qs(textbank::rstrClientKind));
    const textbank::NamedText* whoTexts[] = {&texts::rstrPblFirms, &texts::rstrPblPersons,
                                             &texts::rstrPblAll};
    for (int i = 0; i < 3; ++i) who_[i]->setText(qs(*whoTexts[i]));
    gbFirmType_->setTitle(qs(texts::rstrPblFirmType));
    const textbank::NamedText* roleTexts[] = {&texts::rstrPblCTClient, &texts::rstrPblCTConsignee,
                                              &texts::rstrPblCTBuyer};
    for (int i = 0; i < 3; ++i) firmTypes_[i]->setText(qs(*roleTexts[i]));
    gbAttached_->setTitle(qs(texts::rstrPblAttached));
    // The texts follow the order of the box names in the constructor; the positions carry the
    // meaning, so both lists must change together.
    const textbank::NamedText* attachedTexts[] = {
        &texts::rstrPblAttachedThis, &texts::rstrPblAttachedOther, &texts::rstrPblAttachedNone};
    for (int i = 0; i < 3; ++i) attached_[i]->setText(qs(*attachedTexts[i]));
    framework::captionActions(*this, {{marks_[0], &textbank::rstr_to_SelectAll},
                                      {marks_[1], &textbank::rstr_to_Unselect},
                                      {marks_[2], &textbank::rstrInvertSelection}});
    for (QObject* o :
         std::initializer_list<QObject*>{this, grid_, gbWho_, gbFirmType_, gbAttached_})
        ExcludeFromTranslation(o);
}

}  // namespace prepaybill
