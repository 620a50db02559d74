/*
 * Runs a modal record chooser over the form's current dataset and turns the choice into items of
 * the caller's list. GetList drives the whole run: it opens the data, shows the dialog, and after
 * OK appends either the current record or each marked one. While the dialog is up, FormShow reads
 * the same list through list_ to restore an earlier choice, and FormCloseQuery lets OK through
 * only when CanAccept agrees. Marks live in a field of the dataset itself, so the toolbar, the
 * preselection and the final fill all work on the same state.
 */
#include "framework/TSelectBaseFrm.h"
#include "textbank/QtText.h"

#include "framework/QueryDataSet.h"

#include "core/Error.h"
#include "core/MessageService.h"
#include "core/TDBItem.h"
#include "core/TDBItemList.h"
#include "data/DataSet.h"
#include "data/DataSetFunctions.h"
#include "data/DataSetModel.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"
#include "textbank/PickerResources.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace framework {

namespace {
using textbank::qs;
}  // namespace

// The actions must exist before SetTexts or SetMultiSelect runs, as both use them without a null
// check.
TSelectBaseFrm::TSelectBaseFrm(const FormArgs& args) : TDlgBaseForm(args) {
    makeToolBar();
}

void TSelectBaseFrm::makeToolBar() {
    toolBar3_ = new QToolBar(this);
    toolBar3_->setObjectName("ToolBar3");
    auto marking = [this](const char* name, void (TBaseForm::*run)(QTableView*)) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        // The grid is looked up at each click, so the command follows whichever dataset is current
        // then; without a grid it does nothing.
        QObject::connect(action, &QAction::triggered, this, [this, name, run] {
            runAction(std::string("TSelectBaseFrm.") + name, [this, run] {
                if (QTableView* grid = MainGrid()) (this->*run)(grid);
            });
        });
        toolBar3_->addAction(action);
        return action;
    };
    actSelectAll_ = marking("actSelectAll", &TBaseForm::CheckAllInGrid);
    actRemSelection_ = marking("actRemSelection", &TBaseForm::UnCheckAllInGrid);
    actInvertSelection_ = marking("actInvertSelection", &TBaseForm::InvertChecksInGrid);
    separator_ = toolBar3_->addSeparator();
    // The bar stands at the bottom of the client area; descendants put their grids above it.
    clientLayout()->addWidget(toolBar3_);
}

void TSelectBaseFrm::SetTexts() {
    TDlgBaseForm::SetTexts();
    actSelectAll_->setText(qs(textbank::rstrSelectAllRecords));
    actInvertSelection_->setText(qs(textbank::rstrInvertSelection));
    actRemSelection_->setText(qs(textbank::rstrRemoveSelection));
    OkBtn()->setToolTip(qs(textbank::rstrApply));
    CancelBtn()->setToolTip(qs(textbank::rstrMarkCancel));
}

// Changes only the mode and the visibility of the marking commands; marks already set in the
// dataset stay.
void TSelectBaseFrm::SetMultiSelect(bool value) {
    multiSelect_ = value;
    for (QAction* a : {actSelectAll_, actRemSelection_, actInvertSelection_, separator_})
        a->setVisible(value);
}

QTableView* TSelectBaseFrm::MainGrid() const {
    return FindGridByDataSet(CurrentDataSet());
}

// A dataset that is already open is left as it is, without a new fetch.
void TSelectBaseFrm::OpenData() {
    data::DataSet* ds = CurrentDataSet();
    if (!ds || ds->active()) return;
    data::ControlsDisabled quiet(*ds);
    ds->open();
}

bool TSelectBaseFrm::GetList(core::TDBItemList* list) {
    if (!list) throw core::InternalError("TSelectBaseFrm.GetList", "pList=nil");
    list_ = list;
    // Clears list_ on every way out, exceptions included, so the form keeps no pointer to a list
    // the caller may destroy.
    struct Forget {
        core::TDBItemList*& list;
        ~Forget() { list = nullptr; }
    } forget{list_};
    try {
        OpenData();
        // With the note switched off, an empty dataset still gets its dialog, and CanAccept then
        // refuses OK.
        if (noRecordsInfo_ && !HasRecords()) {
            NoRecordsInfo();
            return false;
        }
        // The call is qualified because this class's own ShowModal refuses to run. The list is
        // cleared only afterwards, since FormShow reads the preselection from it.
        if (TDlgBaseForm::ShowModal() != kResultOk) return false;
        list->Clear();
        if (!multiSelect_) {
            AppendList(*list);
            return true;
        }
        data::DataSet& ds = *CurrentDataSet();
        {
            data::ControlsDisabled quiet(ds);
            // Declared after quiet and so destroyed before it: AfterFillList runs while the
            // controls are still disabled, and also when the loop throws.
            struct After {
                TSelectBaseFrm& form;
                ~After() { form.AfterFillList(); }
            } after{*this};
            ds.first();
            const int n = ds.recordCount();
            BeforeFillList(n);
            data::Field* mark = ds.findField(kRCheckField);
            for (int i = 0; i < n; ++i) {
                FillListStep();
                if (mark && GetCheckValue(mark)) AppendList(*list);
                // No step after the last record: with n = 3, next() runs after records 0 and 1,
                // and the dataset ends on the third.
                if (i + 1 < n) ds.next();
            }
            // Must follow the loop, because the test compares the finished list's count with the
            // dataset's: 3 items of 3 records set the flag, 2 of 3 do not.
            list->setIsAll(IsAllSelected(*list));
        }
        return true;
    } catch (const std::exception& e) {
        if (!core::isUserBreak(e)) throw;
        ShowMsgKind(textbank::text(textbank::rstr_msg_AbortByUser), MessageKind::Notification);
        return false;
    }
}

int TSelectBaseFrm::ShowModal() {
    core::showMessage(textbank::text(textbank::rstr_msg_NotUseShowModal),
                      "TSelectBaseFrm.ShowModal", MessageKind::Confirmation);
    return kResultCancel;
}

bool TSelectBaseFrm::Execute() {
    return TDlgBaseForm::ShowModal() == kResultOk;
}

std::unique_ptr<core::TDBItem> TSelectBaseFrm::GetDBItem() {
    data::DataSet& ds = *CurrentDataSet();
    return core::TDBItem::CreateID(ds.fieldByName("NAME").asString(),
                                   double(ds.fieldByName(keyField_).asInteger()));
}

// The list takes ownership of the item. A descendant's GetDBItem must not return null, which is
// treated as an internal error.
void TSelectBaseFrm::AppendList(core::TDBItemList& list) {
    auto item = GetDBItem();
    if (!item) throw core::InternalError("TSelectBaseFrm.AppendList", "GetDBItem returned nil");
    list.Add(std::move(item));
}

void TSelectBaseFrm::LocateItem(const core::TDBItem& item) {
    // An item standing for all records has no single record to find.
    if (item.isAll()) return;
    data::DataSet* ds = CurrentDataSet();
    if (ds->locate(keyField_, {core::Variant(item.GetID())}, {.partialKey = true}) && multiSelect_)
        SetRCheck(ds);
}

bool TSelectBaseFrm::HasRecords() {
    data::DataSet* ds = CurrentDataSet();
    return ds && ds->active() && !ds->isEmpty();
}

void TSelectBaseFrm::NoRecordsMessage() {
    ErrorMsg(textbank::text(textbank::rstrNoRecords));
}

void TSelectBaseFrm::NotSelectedMessage() {
    ErrorMsg(textbank::text(textbank::rstr_msg_NotSelectedRecords));
}

void TSelectBaseFrm::NoRecordsInfo() {
    ShowMsgKind(textbank::text(textbank::rstrNoRecords), MessageKind::Notification);
}

// Under a non-empty active filter the answer is no even if every record showing was marked, since
// the choice covers just the filtered part.
bool TSelectBaseFrm::IsAllSelected(const core::TDBItemList& list) {
    data::DataSet* ds = CurrentDataSet();
    if (ds->filtered() && !ds->filter().empty()) return false;
    return ds->recordCount() == int(list.Count());
}

bool TSelectBaseFrm::HasCheckedRecords() {
    if (!multiSelect_) {
        ErrorMsg(textbank::text(textbank::rstr_msg_NotInMultiSelectMode) + "!!");
        return false;
    }
    data::DataSet* ds = CurrentDataSet();
    data::Field* mark = ds ? ds->findField(kRCheckField) : nullptr;
    if (!mark) return false;
    data::ControlsDisabled quiet(*ds);
    // Stops on the first marked record and leaves the dataset there; when none is marked, it goes
    // back to the first record.
    for (ds->first(); !ds->eof(); ds->next())
        if (GetCheckValue(mark)) return true;
    ds->first();
    return false;
}

// Single choice needs only a non-empty dataset, as the current record is the choice. Testing the
// mode first also keeps the error box of HasCheckedRecords from appearing here.
bool TSelectBaseFrm::CanAccept() {
    if (!HasRecords()) {
        NoRecordsMessage();
        return false;
    }
    if (!multiSelect_) return true;
    if (HasCheckedRecords()) return true;
    NotSelectedMessage();
    return false;
}

void TSelectBaseFrm::MarkPreselected(const core::TDBItemList& list) {
    data::DataSet* ds = CurrentDataSet();
    if (!ds || !ds->findField(kRCheckField)) return;
    if (list.IsAll()) {
        CheckAll(ds, false);
        return;
    }
    // LocateItem toggles marks, so old ones must go first, or a record already marked would lose
    // its mark.
    if (multiSelect_) UnCheckAll(ds, false);
    // Walks backwards so that the dataset ends on the list's first item: for ids 5 and 8 it
    // locates 8, then 5.
    for (auto it = list.items().rbegin(); it != list.items().rend(); ++it) LocateItem(**it);
}

namespace {
// The grids of the dataset rebuild their columns when its controls come back after a change;
// a move to the first row and back is that change.
void hideMarkField(data::DataSet& ds) {
    data::Field* f = ds.findField(kRCheckField);
    // A field already hidden ends the work here, so a dataset reached twice by HideRCheckFields is
    // moved only once.
    if (!f || !f->visible()) return;
    f->setVisible(false);
    if (!ds.active() || ds.isEmpty()) return;
    data::ControlsDisabled quiet(ds);
    const data::Bookmark at = ds.bookmark();
    ds.first();
    ds.gotoBookmark(at);
}
}  // namespace

void TSelectBaseFrm::HideRCheckFields() {
    for (QueryDataSet* q : queries()) hideMarkField(*q);
    if (data::DataSet* ds = CurrentDataSet()) hideMarkField(*ds);
}

// Goes through the OK button, so a double click passes the same closing checks as a press of it.
void TSelectBaseFrm::GridDblClick() {
    if (!multiSelect_ && HasRecords()) OkBtn()->click();
}

void TSelectBaseFrm::FormShow() {
    TDlgBaseForm::FormShow();
    if (list_ && (list_->Count() > 0 || list_->IsAll())) MarkPreselected(*list_);
    if (multiSelect_) return;
    HideRCheckFields();
    for (QTableView* grid : findChildren<QTableView*>()) {
        auto* model = dynamic_cast<data::DataSetModel*>(grid->model());
        if (!model || model->dataSet() != CurrentDataSet()) continue;
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The property remembers the connection across repeated shows; a second one would run
        // GridDblClick twice for one double click.
        if (!grid->property("tessDblClick").toBool()) {
            grid->setProperty("tessDblClick", true);
            QObject::connect(grid, &QTableView::doubleClicked, this, [this] { GridDblClick(); });
        }
    }
}

bool TSelectBaseFrm::FormCloseQuery() {
    if (!TDlgBaseForm::FormCloseQuery()) return false;
    // Only an OK result is checked, so Cancel closes the form even with no records or marks.
    if (modalResult() != kResultOk) return true;
    return CanAccept();
}

}  // namespace framework
