// The issuer reports window's upkeep of issuer groups: the group dialog, the calls of
// EMITENTGROUPPACK, the buttons the user's rights and the lists' rows enable, and the groups of
// one issuer. Each call is a step of its own: a refused one is undone and shown, the steps
// before it stay, and the lists are read again all the same.
#include "IssuerCatalogue.h"
#include "IssuerbookTexts.h"
#include "TEmitentFrm.h"
#include "TGroupEmit.h"

#include "framework/DialogkitInt.h"
#include "framework/MarkedList.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"

#include "core/MessageService.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "db/Package.h"
#include "db/Query.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace issuerbook {

namespace {

// Null, closed and empty data sets all count as having no rows. The handlers below call this
// before they read a field of the current record, because there is no record to read otherwise.
bool hasRows(const data::DataSet* ds) {
    return ds && ds->active() && !ds->isEmpty();
}

}  // namespace

void TEmitentFrm::buildGroupActions() {
    // The group handlers use this package without a null check, so this method has to run before
    // any of them can be triggered.
    pkgEmitent_ = std::make_unique<db::Package>(GetSessionQuietly(), &components(), "PkgEmitent",
                                                "XXX.EMITENTGROUPPACK");
    N4_ = PopupMenu1()->addSeparator();
    N4_->setObjectName("N4");
    // The tuples hold the addresses of the N5_ and N3_ members, so the loop fills the members
    // themselves. Their order is the menu order: N5 comes right after the separator, then N3.
    for (auto [action, name, handler] :
         {std::tuple{&N5_, "N5", &TEmitentFrm::ViewGroupsOfIssuer},
          std::tuple{&N3_, "N3", &TEmitentFrm::RemoveIssuerFromAllGroups}}) {
        *action = new QAction(this);
        (*action)->setObjectName(name);
        PopupMenu1()->addAction(*action);
        // The name and the handler are captured by value because the loop variables are gone when
        // the item is clicked. The label passed to runAction becomes, for example,
        // "TEmitentFrm.N5Click".
        QObject::connect(*action, &QAction::triggered, this, [this, name, handler] {
            runAction(std::string("TEmitentFrm.") + name + "Click",
                      [this, handler] { (this->*handler)(); });
        });
    }
    // Both items only over an issuer list.
    QObject::connect(PopupMenu1(), &QMenu::aboutToShow, this, [this] {
        // Focus can move between two openings of the menu, so the grid is asked for each time. The
        // separator is hidden with its items, which leaves no stray line at that place.
        QTableView* grid = GetFocusedGrid();
        const bool issuerGrid = grid == DBGrid1() || grid == dbGrid2_;
        for (QAction* a : {N5_, N3_, N4_}) a->setVisible(issuerGrid);
    });
}

QTableView* TEmitentFrm::DBGrid1() const {
    return grid();
}

// Gives null when the window has no push button of that name, so callers must test the result.
QPushButton* TEmitentFrm::groupButton(const char* name) const {
    return findChild<QPushButton*>(name);
}

void TEmitentFrm::UpdateGroupButtons() {
    const bool groupRows = hasRows(qGroup_);
    const bool memberRows = hasRows(qEmitByGroup_);
    // The right constants count from 1 and the array from 0, hence the "- 1" in each index.
    // ToolButton5 needs no rows, since a first group can be added to an empty list. Taking issuers
    // out needs a group, a member and the right together.
    const std::pair<const char*, bool> states[] = {
        {"ToolButton5", rights_[kRightAddGroup - 1]},
        {"ToolButton6", groupRows && rights_[kRightDeleteGroup - 1]},
        {"ToolButton9", groupRows && rights_[kRightDeleteGroup - 1]},
        {"ToolButton4", groupRows && rights_[kRightEditGroup - 1]},
        {"ToolButton8", groupRows},
        {"ToolButton20", groupRows},
        {"ToolButton21", groupRows},
        {"ToolButton11", groupRows && rights_[kRightAddIssuers - 1]},
        {"ToolButton14", groupRows && rights_[kRightAddIssuers - 1]},
        {"ToolButton12", groupRows && memberRows && rights_[kRightRemoveIssuers - 1]},
        {"ToolButton15", groupRows && memberRows && rights_[kRightRemoveIssuers - 1]}};
    for (auto [name, on] : states)
        if (QPushButton* b = groupButton(name)) b->setEnabled(on);
    // Follows the right alone, because the item also works on the main issuer list; whether there
    // is a current issuer is checked by issuerOfFocusedGrid when it is clicked. The action is null
    // until buildGroupActions has run.
    if (N3_) N3_->setEnabled(rights_[kRightRemoveIssuers - 1]);
}

// A null id means no particular group: the list is read again and its position is left as the
// refresh puts it.
void TEmitentFrm::showGroup(const core::Variant& id) {
    {
        // The guard covers both the refresh and the search for the group, and ends with this
        // block, before the members are read.
        data::ControlsDisabled quiet(*qGroup_);
        qGroup_->refresh();
        if (!id.isNull()) qGroup_->locate("ID", {id});
    }
    // Members come after the group has been located, and the buttons last, because their state
    // depends on the rows of both lists.
    qEmitByGroup_->refresh();
    UpdateTopPanel();
    UpdateGroupButtons();
}

void TEmitentFrm::callGroupRoutine(const char* routine, const std::vector<core::Variant>& values) {
    // Its own step: a refusal is undone, shown in the user's language, and the work goes on.
    runAction(std::string("EMITENTGROUPPACK.") + routine,
              [&] { pkgEmitent_->execProc(routine, values); });
}

void TEmitentFrm::AddGroup() {
    std::unique_ptr<TGroupEmit> dialog(
        framework::TDlgBaseForm::CreateDlg<TGroupEmit>(this, GetSession(), GetShema(), false, 0));
    // A firm id of -1 stands for no firm.
    dialog->fill({}, {}, {}, -1);
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    std::vector<core::Variant> values = {dialog->name(), dialog->description()};
    // The firm is an optional last argument: with firm id 17 the routine gets three values, with
    // -1 only the first two.
    if (dialog->firmId() > 0) values.emplace_back(std::int64_t(dialog->firmId()));
    // Stays null when the insert is refused, and showGroup then reads the lists again without
    // searching for a group.
    core::Variant id;
    runAction("EMITENTGROUPPACK.INS_EMITENTGROUP",
              [&] { id = pkgEmitent_->execFunc("INS_EMITENTGROUP", values); });
    showGroup(id);
}

void TEmitentFrm::EditGroup() {
    if (!hasRows(qGroup_)) return;
    // Taken before the dialog opens, so that the update and the later repositioning both use the
    // group the user started from.
    const core::Variant id = qGroup_->fieldByName("ID").value();
    std::unique_ptr<TGroupEmit> dialog(
        framework::TDlgBaseForm::CreateDlg<TGroupEmit>(this, GetSession(), GetShema(), false, 0));
    // A null firm is turned into -1 for the dialog. If it is left so, the test below drops the
    // argument, giving three values instead of four.
    const core::Variant firm = qGroup_->fieldByName("ID_FIRM").value();
    dialog->fill(
        qGroup_->fieldByName("NAME").asString(), qGroup_->fieldByName("DESCRIPTION").asString(),
        qGroup_->fieldByName("FIRM_NAME").asString(), firm.isNull() ? -1 : firm.toDouble());
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    std::vector<core::Variant> values = {id, dialog->name(), dialog->description()};
    if (dialog->firmId() > 0) values.emplace_back(std::int64_t(dialog->firmId()));
    callGroupRoutine("UPD_EMITENTGROUP", values);
    showGroup(id);
}

void TEmitentFrm::DeleteGroup() {
    if (!hasRows(qGroup_)) return;
    const std::string text =
        textbank::format(texts::rstr_fmtcnf_DelGrp, {qGroup_->fieldByName("NAME").asString()});
    if (core::AskYesNo(text, textbank::text(texts::rstr_act_Del)))
        callGroupRoutine("DEL_EMITENTGROUP", {qGroup_->fieldByName("ID").value()});
    // No id is passed, as the group may no longer exist. This also runs when the user answers no.
    showGroup({});
}

void TEmitentFrm::DeleteAllGroups() {
    if (core::AskYesNo(textbank::text(texts::rstr_cnf_DelAllGrps),
                       textbank::text(texts::rstr_act_Del))) {
        // The ids are gathered by row number before the first deletion, so the loop does not
        // depend on the current record or on a list that changes meanwhile.
        std::vector<core::Variant> ids;
        for (int row = 0; row < qGroup_->recordCount(); ++row)
            ids.push_back(qGroup_->valueAt(row, qGroup_->fieldByName("ID").index()));
        // One call per group: with three groups and the second refused, the third is still
        // attempted.
        for (const core::Variant& id : ids) callGroupRoutine("DEL_EMITENTGROUP", {id});
    }
    showGroup({});
}

void TEmitentFrm::AddIssuers() {
    if (!hasRows(qGroup_)) return;
    core::TDBItemList chosen;
    // The picker fills the list through the pointer. A false result leaves at once, with no call
    // made and nothing read again.
    if (!framework::callPickerlib<framework::TPlGetEmitList>("GetEmitList", GetSession(),
                                                             GetShema().c_str(), &chosen, false))
        return;
    const core::Variant group = qGroup_->fieldByName("ID").value();
    // Each chosen issuer is added by a call of its own, with the first part of its key as the id,
    // so one refusal does not stop the rest.
    for (const auto& issuer : chosen.items())
        callGroupRoutine("ADD_IN_GROUP", {group, issuer->key().at(0)});
    showGroup(group);
}

void TEmitentFrm::AddAllIssuers() {
    if (!hasRows(qGroup_)) return;
    const core::Variant group = qGroup_->fieldByName("ID").value();
    if (Confirm(textbank::format(texts::rstr_AddAllEmitentToGrp,
                                 {qGroup_->fieldByName("NAME").asString()})))
        callGroupRoutine("ADD_ALL_IN_GROUP", {group});
    showGroup(group);
}

void TEmitentFrm::RemoveIssuer() {
    if (!hasRows(qGroup_) || !hasRows(qEmitByGroup_)) return;
    // Kept in a variable so that showGroup can return to the same group after the refresh.
    const core::Variant group = qGroup_->fieldByName("ID").value();
    if (Confirm(textbank::format(texts::rstr_DelEmitentNumber,
                                 {qEmitByGroup_->fieldByName("ID").asString(),
                                  qEmitByGroup_->fieldByName("NAME").asString()})))
        callGroupRoutine("REMOVE_FROM_GROUP", {group, qEmitByGroup_->fieldByName("ID").value()});
    showGroup(group);
}

void TEmitentFrm::RemoveAllIssuers() {
    if (!hasRows(qGroup_) || !hasRows(qEmitByGroup_)) return;
    const core::Variant group = qGroup_->fieldByName("ID").value();
    if (core::AskYesNo(textbank::format(texts::rstr_DelAllEmitentFromGrp, {group.toString()}),
                       textbank::text(texts::rstr_DeleteEmitents)))
        callGroupRoutine("REMOVE_ALL_FROM_GROUP", {group});
    showGroup(group);
}

// The result, when not null, is open and has a current record, so callers read its fields
// directly. It still belongs to the window and must not be deleted.
data::DataSet* TEmitentFrm::issuerOfFocusedGrid() {
    QTableView* grid = GetFocusedGrid();
    if (grid != DBGrid1() && grid != dbGrid2_) {
        core::showMessage(textbank::text(texts::rstr_msg_ExecutingIsImpossible) + "!",
                          textbank::text(textbank::rstrError), core::MessageKind::Error);
        return nullptr;
    }
    // The casts give both branches one common type, which the conditional operator needs.
    data::DataSet* issuers = grid == dbGrid2_ ? static_cast<data::DataSet*>(qEmitByGroup_)
                                              : static_cast<data::DataSet*>(OraQuery1());
    if (!hasRows(issuers)) {
        core::showMessage(textbank::text(textbank::rstrNoRecords), {},
                          core::MessageKind::Information);
        return nullptr;
    }
    return issuers;
}

void TEmitentFrm::RemoveIssuerFromAllGroups() {
    // Works only on the first page; on another one it ends without a message.
    if (MainPageControl()->currentIndex() != 0) return;
    data::DataSet* issuer = issuerOfFocusedGrid();
    if (!issuer) return;
    if (core::AskYesNo(textbank::format(texts::rstr_DelEmitentFromAllGrp,
                                        {issuer->fieldByName("NAME").asString()}),
                       textbank::text(texts::rstr_DeleteEmitent)))
        callGroupRoutine("REMOVE_FROM_ALL_GROUP", {issuer->fieldByName("ID").value()});
    // Only the member list is read again here, and a closed one is not opened.
    if (qEmitByGroup_->active()) qEmitByGroup_->refresh();
    UpdateGroupButtons();
}

void TEmitentFrm::ViewGroupsOfIssuer() {
    if (MainPageControl()->currentIndex() != 0) return;
    data::DataSet* issuer = issuerOfFocusedGrid();
    if (!issuer) return;
    // Set before the query is read, so that both the first opening and a later refresh fetch the
    // groups of this issuer.
    qryGroupsForEmitent_->query().setParam("P_EMITENT_ID", issuer->fieldByName("ID").value());
    qryGroupsForEmitent_->active() ? qryGroupsForEmitent_->refresh() : qryGroupsForEmitent_->open();
    framework::ShowDataSetA(
        qryGroupsForEmitent_,
        textbank::format(texts::rstr_GroupsForEmitent, {issuer->fieldByName("CAPTION").asString()}),
        {}, -1, -1);
}

}  // namespace issuerbook
