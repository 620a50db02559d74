#pragma once

#include "framework/TDlgBaseForm.h"

#include <memory>
#include <string>

class QAction;
class QTableView;
class QToolBar;

namespace core {
class TDBItem;
class TDBItemList;
}  // namespace core

namespace framework {

// The base of every record chooser: a modal dialog over the window's current dataset that hands
// the current record (single choice) or every marked record (multiple choice) to the caller as
// items of the caller's list. A descendant gives the query and its grid, and where needed its
// own items (GetDBItem), how a preselected item is found again (LocateItem) and its key field.
//
//   auto* dlg = TSelectBaseFrm::CreateSelect<ServicePicker>(nullptr, session, shema, true);
//   core::TDBItemList list;
//   bool chosen = dlg->GetList(&list);
//   delete dlg;
class FRAMEWORK_EXPORT TSelectBaseFrm : public TDlgBaseForm {
public:
    template <class Form, class... Args>
    static Form* CreateSelect(QWidget* owner, db::Session* session, std::string shema,
                              bool multiSelect, Args&&... more) {
        Form* form = CreateDlg<Form>(owner, session, std::move(shema), false, 0,
                                     std::forward<Args>(more)...);
        form->SetMultiSelect(multiSelect);
        return form;
    }

    // The one way to run the dialog: opens the dataset, pre-marks the list's items, and after OK
    // clears the list and fills it with the choice (its IsAll flag set when every record was
    // chosen). False after Cancel, with no records (a note instead of the dialog), or after a
    // user break (its message shown); the list is then untouched. Throws core::InternalError for
    // a missing list; database errors propagate.
    bool GetList(core::TDBItemList* list);
    // Refused: shows a warning and returns the cancel result without showing the dialog.
    int ShowModal();
    // The modal run without GetList, for descendants and markers; true after OK.
    bool Execute();

    bool multiSelect() const { return multiSelect_; }
    virtual void SetMultiSelect(bool value);
    const std::string& keyField() const { return keyField_; }
    void setKeyField(std::string name) { keyField_ = std::move(name); }
    bool noRecordsInfo() const { return noRecordsInfo_; }
    void setNoRecordsInfo(bool on) { noRecordsInfo_ = on; }

    // Multiple choice: whether a record of the current dataset is marked (the dataset then
    // stands on the first marked one). Single choice: an error box and false.
    bool HasCheckedRecords();
    void MarkPreselected(const core::TDBItemList& list);

    QToolBar* ToolBar3() const { return toolBar3_; }
    QAction* actSelectAll() const { return actSelectAll_; }
    QAction* actRemSelection() const { return actRemSelection_; }
    QAction* actInvertSelection() const { return actInvertSelection_; }
    // The grid of the current dataset (the first grid added over it).
    QTableView* MainGrid() const;

protected:
    explicit TSelectBaseFrm(const FormArgs& args);

    // The item of the current record; the base gives the key field as an integer id and NAME.
    virtual std::unique_ptr<core::TDBItem> GetDBItem();
    // Positions the dataset on the item's record and, in multiple choice, toggles its mark.
    virtual void LocateItem(const core::TDBItem& item);
    virtual bool CanAccept();
    virtual void AppendList(core::TDBItemList& list);
    virtual void BeforeFillList(int count) { (void)count; }
    virtual void FillListStep() {}
    virtual void AfterFillList() {}
    virtual bool HasRecords();
    virtual void NoRecordsMessage();
    virtual void NotSelectedMessage();
    virtual void NoRecordsInfo();
    virtual bool IsAllSelected(const core::TDBItemList& list);
    // Opens the current dataset when it is closed (the grids follow once, with the columns set).
    virtual void OpenData();

    void FormShow() override;
    bool FormCloseQuery() override;
    void SetTexts() override;

    // The list during GetList; null otherwise.
    core::TDBItemList* list() const { return list_; }
    // Hides the mark column of every dataset of the window (single choice).
    void HideRCheckFields();
    void GridDblClick();

private:
    void makeToolBar();

    bool multiSelect_ = false;
    std::string keyField_ = "ID";
    core::TDBItemList* list_ = nullptr;
    bool noRecordsInfo_ = true;
    QToolBar* toolBar3_ = nullptr;
    QAction* actSelectAll_ = nullptr;
    QAction* actRemSelection_ = nullptr;
    QAction* actInvertSelection_ = nullptr;
    QAction* separator_ = nullptr;
};

}  // namespace framework
