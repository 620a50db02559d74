// The card groups and the cards' mail addresses of the card reports window.
#include "PlasticstatsTexts.h"
#include "TCards.h"
#include "TFormCardGroupEdit.h"

#include "framework/DialogkitInt.h"
#include "framework/FormCommands.h"
#include "framework/MarkedList.h"
#include "framework/PickerlibInt.h"
#include "framework/QueryDataSet.h"

#include "textbank/ComLanguages.h"
#include "textbank/QtText.h"

#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "core/TextUtils.h"
#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "db/Component.h"
#include "db/Package.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTabWidget>

namespace plasticstats {

namespace {

using textbank::qs;

}  // namespace

// Created on the first call and kept in cardGroupPack_, so later calls return the same object. The
// schema is set only at creation, and a schema changed afterwards would not reach it.
db::Package& TCards::cardGroupPack() {
    if (!cardGroupPack_) {
        cardGroupPack_ = std::make_unique<db::Package>(GetSession(), &components(),
                                                       "opCARD_GROUP_PACK", "XXX.CARD_GROUP_PACK");
        db::setShemaComponent(*cardGroupPack_, GetShema());
    }
    return *cardGroupPack_;
}

// The name in each table row serves twice: as the button's object name and as its key in actions_,
// where updateActions looks it up. A button added here stays enabled regardless of rights until
// updateActions gets a line for it.
void TCards::buildGroupActions(QBoxLayout* groupsBar, QBoxLayout* cardsBar) {
    struct Action {
        const char* name;
        const textbank::NamedText* caption;
        QBoxLayout* bar;
        void (TCards::*run)();
    };
    const Action actions[] = {
        {"INS_GROUP", &texts::rstrAddGrp, groupsBar, &TCards::insGroup},
        {"UPD_GROUP", &texts::rstrChangeGrp, groupsBar, &TCards::updGroup},
        {"DEL_GROUP", &texts::rstrDelGrp, groupsBar, &TCards::delGroup},
        {"ADD_IN_GROUP", &texts::rstrAddInGrp, cardsBar, &TCards::addInGroup},
        {"REMOVE_FROM_GROUP", &texts::rstrDelItemFromGrp, cardsBar, &TCards::removeFromGroup},
        {"REMOVE_ALL_FROM_GROUP", &texts::rstrClearGrp, cardsBar, &TCards::removeAllFromGroup},
        {"actEditEMail2", &texts::rstrEditEMail, cardsBar, &TCards::editEMail},
    };
    // Counts only the buttons put on groupsBar: INS_GROUP, UPD_GROUP and DEL_GROUP take positions
    // 0, 1 and 2, and whatever the bar already held moves behind them. On cardsBar count() is the
    // end, so those buttons are appended.
    int groupActions = 0;
    for (const Action& a : actions) {
        auto* button = new QPushButton(qs(*a.caption));
        button->setObjectName(a.name);
        // The group's own actions come before its mark buttons.
        a.bar->insertWidget(a.bar == groupsBar ? groupActions++ : a.bar->count(), button);
        actions_[a.name] = button;
        // The member pointer is copied into the capture, because the actions table is local and is
        // gone by the time a button is clicked.
        QObject::connect(button, &QPushButton::clicked, this,
                         [this, run = a.run] { (this->*run)(); });
    }
}

// Each name used below must already be in actions_ with a button: operator[] would add a null
// pointer for an unknown name, and setEnabled would then be called on it. buildGroupActions
// supplies only seven of these names.
void TCards::updateActions() {
    if (actions_.empty()) return;
    const bool groups = framework::hasRows(*qCardGroup_);
    const bool cards = framework::hasRows(*qCardGroupItem_);
    // Rights are numbered from 1 and the array from 0, so right 8 is read from rights_[7].
    auto right = [this](int r) { return rights_[std::size_t(r - 1)]; };
    actions_["INS_GROUP"]->setEnabled(right(kRightAddGroup));
    actions_["UPD_GROUP"]->setEnabled(right(kRightChangeGroup) && groups);
    actions_["DEL_GROUP"]->setEnabled(right(kRightDeleteGroup) && groups);
    // Only a group is needed here, not cards in it; otherwise an empty group could never be
    // filled.
    actions_["ADD_IN_GROUP"]->setEnabled(right(kRightAddCardsToGroup) && groups);
    actions_["REMOVE_FROM_GROUP"]->setEnabled(right(kRightRemoveCardsFromGroup) && cards);
    actions_["REMOVE_ALL_FROM_GROUP"]->setEnabled(right(kRightRemoveCardsFromGroup) && cards);
    const data::DataSet* current = CurrentDataSet();
    // CurrentDataSet may give null, so the pointer is tested before hasRows dereferences it.
    const bool mail = right(kRightEditCardMail) && current && framework::hasRows(*current);
    for (const char* name : {"actEditEMail", "actEditEMail1", "actEditEMail2"})
        actions_[name]->setEnabled(mail);
    const bool clientCards = framework::hasRows(*vCard_);
    for (const char* name : {"acCheckAll", "acUnCheckAll", "acInvertAll"})
        actions_[name]->setEnabled(clientCards);
    for (const char* name : {"btnGroupCheckAll", "btnGroupUnCheckAll", "btnGroupInvertAll"})
        actions_[name]->setEnabled(groups);
}

// The right is checked before the action starts, so a user without it sees no dialog or question.
// The buttons are set again afterwards because the row counts may have changed: once the last
// group is deleted, UPD_GROUP and DEL_GROUP have to go grey.
void TCards::groupAction(const char* name, int right, const std::function<void()>& action) {
    if (!CheckRight(right)) return;
    // One operation: every call of the action is kept, or none when one fails; nothing that
    // another window left pending is committed or undone by it.
    runAction(name, action);
    updateActions();
}

// Reads the groups again and then their cards. A null locateId skips the search, which delGroup
// relies on since its row no longer exists.
void TCards::refreshGroups(const core::Variant& locateId) {
    {
        // The inner block ends the life of quiet before the cards list is read, so it covers just
        // the refresh and the search.
        data::ControlsDisabled quiet(*qCardGroup_);
        qCardGroup_->refresh();
        if (!locateId.isNull()) qCardGroup_->locate("ID", {locateId});
    }
    refreshGroupCards();
}

// The position is kept by record number, not by card. If card 3 of 5 is removed and the order
// stays, record 3 is then the former fourth card.
void TCards::refreshGroupCards() {
    const int recNo = qCardGroupItem_->recNo();
    data::ControlsDisabled quiet(*qCardGroupItem_);
    qCardGroupItem_->refresh();
    qCardGroupItem_->setRecNo(recNo);
}

// Cancelling the dialog leaves only the lambda, so groupAction still goes on to updateActions.
void TCards::insGroup() {
    groupAction("INS_GROUP", kRightAddGroup, [this] {
        std::unique_ptr<TFormCardGroupEdit> dialog(
            framework::TDlgBaseForm::CreateDlg<TFormCardGroupEdit>(this, GetSession(), GetShema(),
                                                                   false, 0));
        dialog->setWindowTitle(qs(texts::rstrAddGrp));
        if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
        // The name is trimmed here, unlike in updGroup. The function returns the new group's ID,
        // which refreshGroups needs to place the cursor on the new row.
        const core::Variant id = cardGroupPack().execFunc(
            "INS_GROUP",
            {core::Variant(core::trim(dialog->name())), core::Variant(dialog->description())});
        refreshGroups(id);
    });
}

// The row check comes before the right check, so with no groups the call ends silently.
void TCards::updGroup() {
    if (!framework::hasRows(*qCardGroup_)) return;
    groupAction("UPD_GROUP", kRightChangeGroup, [this] {
        // Taken before the dialog opens, so the update and the search after the refresh both refer
        // to the group the user started from.
        const core::Variant id = qCardGroup_->fieldByName("ID").value();
        std::unique_ptr<TFormCardGroupEdit> dialog(
            framework::TDlgBaseForm::CreateDlg<TFormCardGroupEdit>(this, GetSession(), GetShema(),
                                                                   false, 0));
        dialog->setWindowTitle(qs(texts::rstrChangeGrp));
        dialog->setGroup(qCardGroup_->fieldByName("NAME").asString(),
                         qCardGroup_->fieldByName("DESCRIPTION").asString());
        if (dialog->ShowModal() != framework::TDlgBaseForm::kResultOk) return;
        // A changed name is kept as typed, blanks and all.
        cardGroupPack().execProc(
            "UPD_GROUP", {id, core::Variant(dialog->name()), core::Variant(dialog->description())});
        refreshGroups(id);
    });
}

void TCards::delGroup() {
    if (!framework::hasRows(*qCardGroup_)) return;
    groupAction("DEL_GROUP", kRightDeleteGroup, [this] {
        const std::string name = qCardGroup_->fieldByName("NAME").asString();
        if (!AskYesNo(textbank::format(texts::rstr_fmtcnf_DelGrp, {name}),
                      textbank::text(texts::rstrDelGrp)))
            return;
        // Must be read before refreshGroups, which reloads the list and may move the cursor.
        const int recNo = qCardGroup_->recNo();
        cardGroupPack().execProc("DEL_GROUP", {qCardGroup_->fieldByName("ID").value()});
        refreshGroups({});
        // The group after the deleted one, or the new last group.
        qCardGroup_->setRecNo(recNo);
    });
}

void TCards::addInGroup() {
    if (!framework::hasRows(*qCardGroup_)) return;
    groupAction("ADD_IN_GROUP", kRightAddCardsToGroup, [this] {
        core::TDBItemList chosen;
        // A false result from the picker ends the action with nothing written and no refresh.
        if (!framework::callPickerlib<framework::TPlGetList>("GetCard", GetSession(),
                                                             GetShema().c_str(), &chosen))
            return;
        // Read once before the loop, so that all the chosen cards go into the same group.
        const core::Variant group = qCardGroup_->fieldByName("ID").value();
        // All the chosen cards join, or none when one is refused.
        for (const std::unique_ptr<core::TDBItem>& card : chosen.items())
            cardGroupPack().execProc("ADD_IN_GROUP", {group, core::Variant(card->name())});
        refreshGroupCards();
    });
}

// Works on two lists at once: the card comes from the current row of qCardGroupItem_ and the group
// from the current row of qCardGroup_. The cards shown must therefore belong to the current group,
// which is why refreshGroups reloads both.
void TCards::removeFromGroup() {
    if (!framework::hasRows(*qCardGroupItem_)) return;
    groupAction("REMOVE_FROM_GROUP", kRightRemoveCardsFromGroup, [this] {
        const std::string card = qCardGroupItem_->fieldByName("GRAFNUM").asString();
        const std::string group = qCardGroup_->fieldByName("NAME").asString();
        if (!AskYesNo(textbank::format(texts::rstr_fmtcnf_DelItemFromGrp, {card, group}),
                      textbank::text(texts::rstrDelItemFromGrp)))
            return;
        // The question shows GRAFNUM as text, while the call passes the field's value in its own
        // type.
        cardGroupPack().execProc("REMOVE_FROM_GROUP",
                                 {qCardGroup_->fieldByName("ID").value(),
                                  qCardGroupItem_->fieldByName("GRAFNUM").value()});
        refreshGroupCards();
    });
}

// An empty group returns before the question is asked. The group is cleared by a single call with
// its ID, without going through the cards shown.
void TCards::removeAllFromGroup() {
    if (!framework::hasRows(*qCardGroupItem_)) return;
    groupAction("REMOVE_ALL_FROM_GROUP", kRightRemoveCardsFromGroup, [this] {
        const std::string group = qCardGroup_->fieldByName("NAME").asString();
        if (!AskYesNo(textbank::format(texts::rstr_fmtcnf_ClearGrp, {group}),
                      textbank::text(texts::rstrClearGrp)))
            return;
        cardGroupPack().execProc("REMOVE_ALL_FROM_GROUP", {qCardGroup_->fieldByName("ID").value()});
        refreshGroupCards();
    });
}

// Serves whichever list is current, so that list needs the fields GRAFNUM and E_MAIL. A row with a
// null GRAFNUM has no card to save an address for and is passed over.
void TCards::editEMail() {
    data::DataSet* current = CurrentDataSet();
    if (!current || !framework::hasRows(*current) ||
        current->fieldByName("GRAFNUM").value().isNull())
        return;
    // An address is not a group matter, but groupAction gives the same right check, single
    // operation and button update.
    groupAction("actEditEMail", kRightEditCardMail, [this, current] {
        const core::Variant grafnum = current->fieldByName("GRAFNUM").value();
        std::string addresses = current->fieldByName("E_MAIL").asString();
        // The string goes in with the present addresses and comes back edited; a false result
        // leaves before anything is saved.
        if (!framework::EditEmailList(addresses, grafnum.toString(), 100)) return;
        // Made only when the first address is saved, then reused like the package in
        // cardGroupPack.
        if (!cardsPack_) {
            cardsPack_ = std::make_unique<db::Package>(GetSession(), &components(), "opCARDS_PACK",
                                                       "XXX.CARDS_PACK");
            db::setShemaComponent(*cardsPack_, GetShema());
        }
        cardsPack_->execProc("UPD_EMAIL", {grafnum, core::Variant(addresses)});
        // Every list showing the card reads it again, its position kept.
        for (framework::QueryDataSet* list : {OraQuery1(), vCard_, qCardGroupItem_}) {
            // An inactive list has no rows on show to bring up to date, so it is not refreshed.
            if (!list->active()) continue;
            const int recNo = list->recNo();
            // Declared inside the loop body, so it covers the refresh and repositioning of one
            // list and ends before the next.
            data::ControlsDisabled quiet(*list);
            list->refresh();
            list->setRecNo(recNo);
        }
    });
}

}  // namespace plasticstats
