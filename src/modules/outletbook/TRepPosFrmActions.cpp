// The point-of-sale window's actions on its records: the groups of points of sale and their
// members, the addresses of points of sale and groups, the cancelled VAT of a point of sale's
// services and the alternative-unit flag. Each runs as one operation of the window (its button
// runs it through runAction): all its calls commit together, and a refused one undoes them all.

#include "TRepPosFrm.h"

#include "OutletCatalogue.h"
#include "OutletbookTexts.h"
#include "PosGroupDialog.h"
#include "PosVatDialog.h"

#include "framework/DialogkitInt.h"
#include "framework/FormCommands.h"
#include "framework/MarkedList.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "db/Package.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"

#include <QApplication>
#include <QPushButton>
#include <QStringList>

#include <cstdio>

namespace outletbook {

namespace {

using V = core::Variant;

// For messages only: quotes inside the name are not escaped.
std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// "[issuer as four digits,branch,number]  name".
std::string posCaption(const core::TDBItem& pos) {
    // The key order is issuer, branch, number. Key 7, 2, 15 with the name Shop gives "[0007,2,15]
    // Shop"; an issuer longer than four digits is printed in full, not cut.
    const auto& key = pos.key();
    // Three 64-bit numbers take at most 20 characters each, and with six fixed characters and the
    // terminator that is 67, so the head fits. The name is appended outside the buffer and may
    // have any length.
    char head[80];
    std::snprintf(
        head, sizeof head, "[%.4lld,%lld,%lld]  ", static_cast<long long>(key.at(0).toInt64()),
        static_cast<long long>(key.at(1).toInt64()), static_cast<long long>(key.at(2).toInt64()));
    return head + pos.name();
}

}  // namespace

void TRepPosFrm::showGroup(const core::Variant& id) {
    {
        // The guard ends with this block, so the group list has settled on its row before the
        // members are read. Reversing the two refreshes could leave members of another group on
        // show.
        data::ControlsDisabled quiet(*groupsQuery_);
        groupsQuery_->refresh();
        // A null id skips the search. The delete actions pass null because the group they worked
        // on no longer exists.
        if (!id.isNull()) groupsQuery_->locate("ID", {id});
    }
    membersQuery_->refresh();
    UpdateTopPanel();
    UpdateGroupButtons();
}

void TRepPosFrm::UpdateGroupButtons() {
    // A button that is not found by name is skipped, so this can run while the window is only
    // partly built.
    auto set = [this](const char* name, bool on) {
        if (auto* b = findChild<QPushButton*>(name)) b->setEnabled(on);
    };
    set("ToolButton5", rights_[kRightAddGroup - 1]);
    // The three flags build on each other and stop at the first false, which keeps the later
    // queries from being touched too early. On group 0, groups is true but open and members are
    // false: the delete-all and marking buttons can stay on, while edit, delete, add, remove and
    // address buttons go off.
    const bool groups = groupsQuery_ && groupsQuery_->active() && !groupsQuery_->isEmpty();
    const bool open = groups && groupsQuery_->fieldByName("ID").asInteger() != 0;
    const bool members = open && membersQuery_->active() && !membersQuery_->isEmpty();
    set("ToolButton4", open && rights_[kRightEditGroup - 1]);
    set("ToolButton6", open && rights_[kRightDeleteGroup - 1]);
    set("ToolButton9", groups && rights_[kRightDeleteGroup - 1]);
    // Marking changes no stored group, so these buttons need a group row but no right.
    for (const char* marking : {"ToolButton8", "ToolButton20", "ToolButton21"})
        set(marking, groups);
    set("InsTO", open && rights_[kRightAddPos - 1]);
    set("AddAllTO", open && rights_[kRightAddPos - 1]);
    set("RemoveTO", members && rights_[kRightRemovePos - 1]);
    set("DellAllTO", members && rights_[kRightRemovePos - 1]);
    set("actEmailGroup", open && rights_[kRightEditEmail - 1]);
}

// Nothing is written unless the dialog ends with OK. INS_POSGROUP returns the new group's ID,
// which showGroup uses to put the cursor on it.
void TRepPosFrm::AddGroup() {
    std::unique_ptr<TSelTO> dialog(
        framework::TDlgBaseForm::CreateDlg<TSelTO>(this, GetSession(), GetShema(), false, 0));
    dialog->fill(1, 0, {});
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    const PosGroupFields g = dialog->result();
    // A firm ID that is zero or negative means no firm and is stored as null.
    const V id = posPackage_->execFunc(
        "INS_POSGROUP", {g.name, g.description, g.firmId > 0 ? V(std::int64_t(g.firmId)) : V(),
                         std::int64_t(g.useInExpInvoice ? 1 : 0)});
    showGroup(id);
}

// The ID is copied before the dialog opens, so the update and the search afterwards use the same
// group.
void TRepPosFrm::EditGroup() {
    if (!framework::hasRows(*groupsQuery_)) return;
    const V id = groupsQuery_->fieldByName("ID").value();
    if (id.toInt64() == 0) return;
    std::unique_ptr<TSelTO> dialog(
        framework::TDlgBaseForm::CreateDlg<TSelTO>(this, GetSession(), GetShema(), false, 0));
    // A null firm goes into the dialog as -1. If the user leaves it alone, -1 fails the
    // greater-than-zero test below and is written back as null.
    const V firm = groupsQuery_->fieldByName("ID_FIRM").value();
    dialog->fill(
        2, id.toDouble(),
        {groupsQuery_->fieldByName("NAME").asString(),
         groupsQuery_->fieldByName("DESCRIPTION").asString(),
         groupsQuery_->fieldByName("FIRM_NAME").asString(), firm.isNull() ? -1 : firm.toDouble(),
         groupsQuery_->fieldByName("USE_IN_EXP_INVOICE").asInteger() == 1});
    if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
    const PosGroupFields g = dialog->result();
    posPackage_->execProc(
        "UPD_POSGROUP", {id, g.name, g.description, g.firmId > 0 ? V(std::int64_t(g.firmId)) : V(),
                         std::int64_t(g.useInExpInvoice ? 1 : 0)});
    showGroup(id);
}

void TRepPosFrm::DeleteGroup() {
    if (!framework::hasRows(*groupsQuery_)) return;
    const V id = groupsQuery_->fieldByName("ID").value();
    if (id.toInt64() == 0) return;
    // With confirmDelete_ off, the left side is false and the group is deleted without a question.
    if (confirmDelete_ && !Confirm(textbank::text(texts::rstr_fmtcnf_DelGrpTO) + " " +
                                   quoted(groupsQuery_->fieldByName("NAME").asString()) + " ?"))
        return;
    posPackage_->execProc("DEL_POSGROUP", {id});
    showGroup({});
}

void TRepPosFrm::DeleteAllGroups() {
    if (!Confirm(textbank::text(texts::rstr_cnf_DelAllGrpsTO) + "?")) return;
    // Every group of the list but the protected group 0, in one step: all or none.
    std::vector<V> ids;
    // The column index is looked up once, and valueAt reads by row number, so the loop does not
    // move the cursor. With groups 0, 4 and 9 the list becomes 4 and 9; with group 0 alone it
    // stays empty and nothing is deleted.
    const int idField = groupsQuery_->fieldByName("ID").index();
    for (int row = 0; row < groupsQuery_->recordCount(); ++row)
        if (groupsQuery_->valueAt(row, idField).toInt64() != 0)
            ids.push_back(groupsQuery_->valueAt(row, idField));
    for (const V& id : ids) posPackage_->execProc("DEL_POSGROUP", {id});
    showGroup({});
}

// Adds the points of sale chosen in the picker to the current group. Leaving the picker without a
// choice changes nothing.
void TRepPosFrm::AddPos() {
    if (!framework::hasRows(*groupsQuery_)) return;
    const V group = groupsQuery_->fieldByName("ID").value();
    if (group.toInt64() == 0) return;
    core::TDBItemList chosen;
    if (!framework::callPickerlib<framework::TPlGetTOList2>(
            "GetTOList2", GetSession(), GetShema().c_str(), std::uint8_t(0), &chosen))
        return;
    const V split = groupsQuery_->fieldByName("USE_IN_EXP_INVOICE").value();
    QStringList assigned;
    for (const auto& pos : chosen.items()) {
        const auto& key = pos->key();
        // The check has to come before ADD_IN_GROUP, or the new membership itself could be
        // counted. It runs only for groups with USE_IN_EXP_INVOICE set to 1. A point of sale that
        // is already assigned is still added; it is just listed for the user afterwards. The check
        // takes number, issuer, branch, while the add takes issuer, branch, number.
        if (split.toInt64() == 1 &&
            posPackage_->execFunc("IS_POS_ASSIGNED_TO_GROUP", {key.at(2), key.at(0), key.at(1)})
                    .toInt64() > 0)
            assigned << textbank::qs(posCaption(*pos));
        posPackage_->execProc("ADD_IN_GROUP", {group, key.at(0), key.at(1), key.at(2), split});
    }
    // The heading goes in only when there is something to list, so an empty result opens no
    // window.
    if (!assigned.isEmpty()) {
        assigned.prepend(textbank::qs(texts::rstrPOSAlreadyAssigned));
        // Lets pending events, such as repaints after the picker, run before the list is shown.
        QApplication::processEvents();
        framework::ShowFileList1(&assigned, textbank::text(texts::rstrResult));
    }
    showGroup(group);
}

// One procedure call adds them all on the server, without the per-item check for earlier
// assignments that AddPos makes.
void TRepPosFrm::AddAllPos() {
    if (!framework::hasRows(*groupsQuery_)) return;
    const V group = groupsQuery_->fieldByName("ID").value();
    if (group.toInt64() == 0) return;
    if (!Confirm(textbank::text(texts::rstr_fmtcnf_AddTOinGrp) + " " +
                 quoted(groupsQuery_->fieldByName("NAME").asString()) + "?"))
        return;
    {
        // Locals are destroyed in reverse order, so the cursor keeper finishes while the controls
        // are still disabled. Swapping the two declarations would change that.
        data::ControlsDisabled quiet(*OraQuery1());
        data::CursorKeeper keep(*OraQuery1());
        posPackage_->execProc("ADD_ALL_IN_GROUP",
                              {group, groupsQuery_->fieldByName("USE_IN_EXP_INVOICE").value()});
    }
    showGroup(group);
}

void TRepPosFrm::RemovePos() {
    if (!framework::hasRows(*groupsQuery_) || !framework::hasRows(*membersQuery_)) return;
    const V group = groupsQuery_->fieldByName("ID").value();
    if (group.toInt64() == 0) return;
    if (confirmDelete_ &&
        !Confirm(textbank::format(texts::rstr_fmtcnf_DelTOFromGrp,
                                  {membersQuery_->fieldByName("NAME").asString(),
                                   groupsQuery_->fieldByName("NAME").asString()})))
        return;
    // A member is identified by issuer, branch and number together, so all three go along with the
    // group.
    posPackage_->execProc("REMOVE_FROM_GROUP",
                          {group, membersQuery_->fieldByName("ID_EMITENT").value(),
                           membersQuery_->fieldByName("ID_FILIAL").value(),
                           membersQuery_->fieldByName("ID_POS").value()});
    showGroup(group);
}

void TRepPosFrm::RemoveAllPos() {
    if (!framework::hasRows(*groupsQuery_) || !framework::hasRows(*membersQuery_)) return;
    const V group = groupsQuery_->fieldByName("ID").value();
    if (group.toInt64() == 0) return;
    if (!Confirm(textbank::text(texts::rstr_fmtcnf_DelTOinGrp) + " " +
                 quoted(groupsQuery_->fieldByName("NAME").asString()) + "?"))
        return;
    posPackage_->execProc("REMOVE_ALL_FROM_GROUP", {group});
    showGroup(group);
}

void TRepPosFrm::EmailPos() {
    if (!framework::hasRows(*OraQuery1())) return;
    std::string addresses = OraQuery1()->fieldByName("E_MAIL").asString();
    // The address text is edited in place, and a false result leaves before anything is written.
    if (!framework::EditEmailList(addresses, OraQuery1()->fieldByName("CAPTION").asString(), 100))
        return;
    // The update is keyed by number and issuer; the branch is not passed.
    pack_->execProc("UPD_EMAIL_POS", {OraQuery1()->fieldByName("ID_POS").value(),
                                      OraQuery1()->fieldByName("ID_EMITENT").value(), addresses});
    // All three lists are read again so that none keeps showing old addresses. Groups come before
    // members here and in EmailGroup.
    for (data::DataSet* list :
         std::initializer_list<data::DataSet*>{OraQuery1(), groupsQuery_, membersQuery_}) {
        const int recNo = list->recNo();
        data::ControlsDisabled quiet(*list);
        list->refresh();
        // The cursor goes back by record number, not by key, which relies on the refreshed list
        // having the same rows in the same order.
        list->setRecNo(recNo);
    }
}

void TRepPosFrm::EmailGroup() {
    if (!framework::hasRows(*groupsQuery_)) return;
    const V id = groupsQuery_->fieldByName("ID").value();
    if (id.toInt64() == 0) return;
    std::string addresses = groupsQuery_->fieldByName("E_MAIL").asString();
    if (!framework::EditEmailList(addresses, groupsQuery_->fieldByName("CAPTION").asString(), 100))
        return;
    pack_->execProc("UPD_EMAIL_PG", {id, addresses});
    // The same re-read as in EmailPos, starting with the group list because the change was made
    // there.
    for (data::DataSet* list :
         std::initializer_list<data::DataSet*>{groupsQuery_, OraQuery1(), membersQuery_}) {
        const int recNo = list->recNo();
        data::ControlsDisabled quiet(*list);
        list->refresh();
        list->setRecNo(recNo);
    }
}

void TRepPosFrm::ShowPosVat() {
    if (!framework::hasRows(*OraQuery1())) return;
    data::DataSet& pos = *OraQuery1();
    std::unique_ptr<TfmPosSrvVat> dialog(
        framework::TDlgBaseForm::CreateDlg<TfmPosSrvVat>(this, GetSession(), GetShema(), false, 0));
    // The values come from the current row before the dialog is shown. The main list is not read
    // again afterwards.
    dialog->open(pos.fieldByName("CAPTION").asString(), pos.fieldByName("ID_EMITENT").asInteger(),
                 pos.fieldByName("ID_FILIALA").asInteger(), pos.fieldByName("ID_POS").asInteger(),
                 pos.fieldByName("MYEMITENT").asInteger() == 1,
                 pos.fieldByName("MYFILIAL").asInteger() == 1);
    // The dialog made its calls on OK; this operation commits them, Cancel leaves none.
    dialog->ShowModal();
}

void TRepPosFrm::SwitchAlternMes() {
    data::DataSet& pos = *OraQuery1();
    if (!pos.active()) return;
    // Null for an empty list, which tells the guard below that there is no row to return to.
    const V current = pos.isEmpty() ? V() : pos.fieldByName(FKeyFld).value();
    // Puts the cursor back on the starting record on each way out, including the early returns and
    // an exception. It is declared before the controls guard further down, so it is destroyed
    // after it and searches the refreshed list with the controls on again.
    struct Back {
        data::DataSet& pos;
        V key;
        std::string field;
        ~Back() {
            if (!key.isNull()) pos.locate(field, {key});
        }
    } back{pos, current, FKeyFld};
    const data::Field& mark = pos.fieldByName(framework::kRCheckField);
    std::vector<std::vector<V>> marked;
    // Rows are read by number, so the cursor stays put. Marks of "+", empty and "+" give two keys
    // and so two calls. Each key is already in the argument order of UPD_POS_ALTERN_MES: number,
    // issuer, branch.
    for (int row = 0; row < pos.recordCount(); ++row)
        if (pos.valueAt(row, mark.index()).toString() == "+")
            marked.push_back({pos.valueAt(row, pos.fieldByName("ID_POS").index()),
                              pos.valueAt(row, pos.fieldByName("ID_EMITENT").index()),
                              pos.valueAt(row, pos.fieldByName("ID_FILIALA").index())});
    // Tested before the question, so the user is not asked to confirm a change to nothing.
    if (marked.empty()) {
        ShowMsgKind(textbank::text(texts::rstr_NotSelectPOS), core::MessageKind::Information);
        return;
    }
    if (!Confirm(textbank::text(texts::rstr_ChangeUseAlternMesForPOSQst))) return;
    // The visible marked points of sale, all of them or none.
    for (const auto& key : marked) posPackage_->execProc("UPD_POS_ALTERN_MES", key);
    data::ControlsDisabled quiet(pos);
    pos.refresh();
}

void TRepPosFrm::MarkByGroup() {
    // The picker receives the main list itself and works on it directly. Its result is not tested,
    // so the top panel is updated even when the user cancels.
    framework::callPickerlib<framework::TPlMarkDataSet>("GetPosFromGrpPos", GetSession(),
                                                        GetShema().c_str(), OraQuery1());
    UpdateTopPanel();
}

}  // namespace outletbook
