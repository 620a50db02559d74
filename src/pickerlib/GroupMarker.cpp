/*
 * Builds a dialog that picks groups and shows the current group's members below, then carries the
 * chosen items over as marks on a dataset of the caller. The dialog chains its own work onto the
 * group query's open and scroll events, so members are read when the groups open and follow the
 * current group from then on. The run functions call GetList, clear old marks if the replace
 * button closed the dialog, mark each row found by key and list the items not found. A small
 * progress helper serves long collections and turns a cancel into an exception.
 */
#include "pickerlib/GroupMarker.h"
#include "textbank/QtText.h"

#include "framework/DialogkitInt.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"

#include "core/Error.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "db/Query.h"
#include "textbank/ComLanguages.h"
#include "textbank/DialogkitResources.h"
#include "textbank/PickerResources.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace pickerlib {

namespace {
using textbank::qs;
}  // namespace

GroupMarker::GroupMarker(const framework::FormArgs& args, PickerSpec groups, PickerSpec members,
                         std::string groupKey, std::string memberLink)
    : TablePicker(args, std::move(groups)), memberHint_(members.hint) {
    resize(620, 520);
    members_ = CreateQuery("OraQuery2", members.sql);
    members_->query().setMacroKeyword("ORDER", "ORDER BY");
    members_->query().setMacroIdentifier("FIELD", members.orderBy);
    memberGrid_ =
        AddGrid(*members_, "DBGrid2", members.hint ? qs(textbank::text(*members.hint)) : QString());
    // The members' grid stands below the groups' grid.
    clientLayout()->insertWidget(1, memberGrid_, 1);
    dressDataSet(*members_, memberGrid_, members.columns, members.caption);
    // The handler already set is kept and called first, so replacing the event does not drop it.
    auto afterOpen = query().events().afterOpen;
    query().events().afterOpen = [this, afterOpen, groupKey, memberLink](data::DataSet& ds) {
        if (afterOpen) afterOpen(ds);
        // A reopened group query finds the members already active, so they are neither read nor
        // linked again.
        if (members_->active()) return;
        // The members of every group are read once; the grid shows the current group's (the
        // link is made once the members' fields exist).
        data::ControlsDisabled quiet(*members_);
        members_->open();
        members_->setMasterSource(&query(), groupKey, memberLink);
    };
    replaceBtn_ = new QPushButton(Panel1());
    replaceBtn_->setObjectName("btnReplace");
    replaceBtn_->setGeometry(0, 8, 100, 30);
    replaceBtn_->hide();
    QObject::connect(replaceBtn_, &QPushButton::clicked, this, [this] {
        // The flag is set before the click because click() runs the OK handling at once. If the
        // dialog is still visible afterwards, OK was not accepted, and the flag is dropped so that
        // a later plain OK adds instead of replacing.
        replace_ = true;
        OkBtn()->click();
        if (isVisible()) replace_ = false;
    });
}

void GroupMarker::SetTexts() {
    TablePicker::SetTexts();
    replaceBtn_->setText(qs(textbank::rstrMarkReplace));
    replaceBtn_->setToolTip(qs(textbank::rstrMarkReplaceHint));
    if (memberHint_) memberGrid_->setToolTip(qs(textbank::text(*memberHint_)));
}

// Call it before the group query opens, otherwise the memo stays blank until the next scroll.
// Inserting at index 1 pushes the members' grid down by one place.
void GroupMarker::showDescription(const char* field) {
    description_ = new QPlainTextEdit(this);
    description_->setObjectName("memDescription");
    description_->setReadOnly(true);
    description_->setMaximumHeight(60);
    ExcludeFromTranslation(description_);
    clientLayout()->insertWidget(1, description_);
    const std::string name = field;
    auto show = [this, name](data::DataSet& ds) {
        const bool row = ds.active() && !ds.isEmpty();
        description_->setPlainText(row ? qs(ds.fieldByName(name).asString()) : QString());
    };
    for (auto* event : {&query().events().afterOpen, &query().events().afterScroll}) {
        // The previous handler is copied before the event is overwritten; capturing the event
        // itself would make the handler call itself.
        auto before = *event;
        *event = [before, show](data::DataSet& ds) {
            if (before) before(ds);
            show(ds);
        };
    }
}

void GroupMarker::SetMarkMode(bool on) {
    markMode_ = on;
    replaceBtn_->setVisible(on);
    if (!on) return;
    OkBtn()->setText(qs(textbank::rstrMarkAdd));
    CancelBtn()->setText(qs(textbank::rstrMarkCancel));
}

// Mark mode stays on, so the add and cancel captions remain, but showEvent then leaves the buttons
// where they are.
void GroupMarker::hideReplace() {
    replaceBtn_->hide();
}

void GroupMarker::showEvent(QShowEvent* event) {
    TablePicker::showEvent(event);
    if (!markMode_ || !replaceBtn_->isVisible()) return;
    // "Заменить" stands centred in a gap of 300 pixels between the other two.
    const int mid = width() / 2;
    // At a width of 620, mid is 310: OK ends at 160, Cancel starts at 460, and the replace button,
    // 100 wide, starts at 260.
    OkBtn()->move(mid - 150 - OkBtn()->width(), OkBtn()->y());
    CancelBtn()->move(mid + 150, CancelBtn()->y());
    replaceBtn_->move(mid - replaceBtn_->width() / 2, OkBtn()->y());
}

// Without multiple choice or a member item function the base class fills the list. Otherwise each
// row that members_ currently presents under its master link adds one item.
void GroupMarker::AppendList(core::TDBItemList& list) {
    if (!multiSelect() || !memberItem_) {
        TablePicker::AppendList(list);
        return;
    }
    data::ControlsDisabled quiet(*members_);
    for (members_->first(); !members_->eof(); members_->next()) list.Add(memberItem_(*members_));
}

// Adds to `missing` without clearing it. Repeats are judged by text, so two different items with
// the same text give one line.
void markFound(data::DataSet& target, const std::vector<core::TDBItem*>& items,
               const MarkPlan& plan, QStringList& missing) {
    // One field object serves all rows, as it refers to whichever row locate has made current.
    data::Field& mark = target.fieldByName(framework::kRCheckField);
    for (core::TDBItem* item : items) {
        if (target.locate(plan.keyFields, plan.keyOf(*item), {.partialKey = plan.partialKey})) {
            framework::SetCheckFldValue(&mark, true);
            continue;
        }
        const QString text = qs(plan.missingText(*item));
        if (!missing.contains(text)) missing << text;
    }
}

void showMissing(const QStringList& missing, const MarkPlan& plan) {
    if (missing.isEmpty()) return;
    // The heading goes into a copy, so the caller's list keeps only the missing items.
    QStringList shown = missing;
    if (!plan.missingFirstLine.empty()) shown.prepend(qs(plan.missingFirstLine));
    framework::ShowFileList1(&shown, plan.missingCaption);
}

bool runMarker(GroupMarker& dialog, data::DataSet& target, const MarkPlan& plan) {
    core::TDBItemList list;
    if (!dialog.GetList(&list)) return false;
    if (dialog.replacePressed())
        framework::RSelect(&target, int(framework::MarkMode::None), framework::kRCheckField);
    // These pointers are borrowed from `list`, which must outlive the marking.
    std::vector<core::TDBItem*> items;
    for (const auto& item : list.items()) items.push_back(item.get());
    QStringList missing;
    {
        // The block ends before the missing items are shown, so the target's controls are on again
        // by then.
        data::ControlsDisabled quiet(target);
        markFound(target, items, plan, missing);
    }
    showMissing(missing, plan);
    return true;
}

bool runCollectingMarker(GroupMarker& dialog, data::DataSet& target, const MarkPlan& plan) {
    core::TDBItemList numbers;
    if (!dialog.GetList(&numbers)) return false;
    if (dialog.replacePressed())
        framework::RSelect(&target, int(framework::MarkMode::None), framework::kRCheckField);
    std::vector<core::TDBItem*> items;
    for (const auto& item : numbers.items()) items.push_back(item.get());
    QStringList missing;
    {
        data::ControlsDisabled quiet(target);
        // Many numbers take a while: the wait window says so until the marking ends.
        std::unique_ptr<QWidget> wait;
        // 100 items bring up no window, 101 do. Declared after `quiet`, the window is destroyed
        // before the controls come back on.
        if (items.size() > 100)
            wait.reset(framework::ShowGIF(textbank::text(textbank::rstr_msg_SelectingCards) + "\n" +
                                          textbank::text(textbank::rstr_msg_PleaseWait) + "..."));
        markFound(target, items, plan, missing);
        // If no row carries a mark, the target goes to its first row rather than staying where the
        // last search left it.
        if (!target.locate(framework::kRCheckField, {core::Variant("+")})) target.first();
    }
    showMissing(missing, plan);
    return true;
}

// With 50 or fewer, no progress object is made and step() does nothing.
void CollectionProgress::begin(int count) {
    if (count > 50)
        progress_ = framework::GetIProgressEx(
            {}, textbank::text(textbank::rstr_msg_PrepareMasOfSelectedClients) + "...", count, 1);
}

void CollectionProgress::step(const std::string& caption) {
    if (progress_.get() && !progress_.get()->AdvanceProgress(caption.c_str()))
        throw core::UserBreak();
}

// Without this, a later begin() with a small count would leave the old progress in place and
// step() would go on advancing it.
void CollectionProgress::end() {
    progress_.reset();
}

// ID 7 with NAME Main gives "[7] Main"; the dataset must have both fields.
std::string textIdCaption(data::DataSet& ds) {
    return "[" + ds.fieldByName("ID").asString() + "] " + ds.fieldByName("NAME").asString();
}

}  // namespace pickerlib
