#pragma once

#include "framework/TMainBaseForm.h"

#include <memory>

class QAction;
class QTableView;

namespace db {
class Package;
}

namespace grantsmgr {

// The window "Дополнительные права доступа": the additional access rights with their activity
// as the mark column. Space or a click on the mark switches a right active or inactive after a
// question (committed at once); "Редактировать доступ" or a double click opens the editor of
// the right's contents, whose OK keeps and whose Cancel undoes exactly what was done in it.
class TfmAccessRightsMain : public framework::TMainBaseForm {
public:
    explicit TfmAccessRightsMain(const framework::FormArgs& args);
    ~TfmAccessRightsMain() override;

    QTableView* dbgAccRights() const { return dbgAccRights_; }
    QAction* acUpd_Access() const { return acUpd_Access_; }
    QAction* acEdit_Access() const { return acEdit_Access_; }

    void SetCanChangeActivity(bool allowed);
    void SetCanEditContents(bool allowed);

protected:
    void FillFuncAccessList() override;
    void AfterCreateForm() override;
    // With the list filtered when the window last closed, the grid's filter dialog opens.
    void FormShow() override;
    void SaveFormSettings() override;
    void SetTexts() override;
    bool GridKeyPress(QTableView* grid, QKeyEvent* event) override;
    void SettDBGrid(QTableView* grid) override;

private:
    void switchActivity();
    void editContents();
    void updateActions();

    QTableView* dbgAccRights_ = nullptr;
    QAction* acUpd_Access_ = nullptr;
    QAction* acEdit_Access_ = nullptr;
    std::unique_ptr<db::Package> pack_;
    bool canChangeActivity_ = true;
    bool canEditContents_ = true;
    bool showFiltered_ = false;
};

}  // namespace grantsmgr
