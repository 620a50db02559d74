#pragma once

#include "SettingsRegistry.h"

#include "framework/DialogkitInt.h"
#include "framework/IParamDM.h"
#include "framework/TMainBaseForm.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace widgets {
class TDateTimeSelector;
}

namespace data {
class DataSet;
class Field;
class MemTable;
}  // namespace data

namespace core {
class TDBItemList;
}

class QAction;
class QDialog;
class QRadioButton;
class QPainter;
class QRect;
class QTableView;
class QCheckBox;
class QLineEdit;
class QString;
class QStackedWidget;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tuneup {

struct SettingRow;

// A list edited in memory beside the settings: the rows read from the database, each with its
// mark (RCHECK) as loaded (ACTIVE) and as edited, and IS_Change 1 while the two differ. The
// list registers one pseudo-setting under its name: 1 while some row is changed.
struct MarkList {
    const char* pseudo;  // the pseudo-setting's name
    const char* read;    // the PARAM_PACK function that returns the rows
    const char* write;   // the PARAM_PACK procedure that stores a row's mark (id, mark)
    std::unique_ptr<data::MemTable> rows;
    QTableView* grid = nullptr;
    QAction* undo = nullptr;
};

// The operating centre's settings window: the side bar of groups and pages over the pages, the
// registry of edited values, Apply (every changed database setting in one transaction, the
// workstation's keys after its commit, then the question about closing the other windows) and
// Cancel (the window's own edits dropped, the pages loaded again). The window never commits or
// rolls back work that the shared session holds from elsewhere.
class TFrmOC_Settings : public framework::TMainBaseForm {
public:
    explicit TFrmOC_Settings(const framework::FormArgs& args);
    ~TFrmOC_Settings() override;

    SettingsRegistry& registry() { return registry_; }
    // Loads every page from the parameter module again; the registry starts over.
    void RefreshSettings();
    // Writes what changed; false (nothing written, the edits kept) when the apply failed.
    bool ApplySettings();
    // Opens the group (and its remembered page when item is -1).
    void GoMenu(int group, int item);
    int currentGroup() const { return currentGroup_; }
    int previousGroup() const { return previousGroup_; }

protected:
    void FillFuncAccessList() override;
    void AfterCreateForm() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    // Keeps the page shown and the group before it for the next window of the module.
    void FormClose() override;
    void SetTexts() override;
    // A settings window has no find, sort, report or filter.
    void FindInGrid() override {}
    void SortByGrid() override {}
    void ReportByGrid() override {}
    void FilterByGrid() override {}
    // Esc in the password edit takes a typed password back.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Delete deletes nothing in the lists.
    bool GridKeyPress(QTableView* grid, QKeyEvent* event) override;

private:
    struct Group {
        QTreeWidgetItem* item;
        int remembered = 0;
    };
    void buildPages();
    QWidget* buildPage(const char* page, const std::vector<const SettingRow*>& rows);
    void bindControl(const SettingRow& row, QWidget* control);
    void buildInfoPage(QWidget* page, QVBoxLayout* layout);
    QWidget* withUndoButton(QLineEdit* edit);
    QWidget* withFolderButton(QLineEdit* edit, const QString& caption);
    QString chosenFolder(QLineEdit* edit, QString folder);
    QWidget* withSignatureUndo(QLineEdit* edit, const char* key);
    void sendFromFolder();
    void showSettingsList();
    void addMenuGroup(const std::string& caption, const std::vector<const char*>& pages);
    void showPage(QTreeWidgetItem* item);
    void loadRow(const SettingRow& row);
    core::Variant controlValue(const SettingRow& row) const;
    core::Variant storedForm(const SettingRow& row) const;
    core::TMyParam& paramByName(const std::string& name);
    void applyAccessRights();
    void updateActions();
    void writeExportFormat(const SettingRow& row);
    void contactFaceClicked();
    // The password edit shows a placeholder until a person types over it.
    void resetPassword();
    void passwordEdited(QLineEdit* edit);
    // The check box that decides whether a signature name is the special one; null for others.
    QCheckBox* signatureBoxOf(std::string_view key) const;
    void signatureClicked(const SettingRow& box);
    void goBackGroup();
    void goBackItem();

    // The exchange lists and the services (SettingsLists.cpp).
    void buildExchangeLists(QWidget* page, QVBoxLayout* layout);
    void buildServicesPage(QWidget* page, QVBoxLayout* layout);
    void refillList(MarkList& list);
    void refillServices();
    void buildInvoiceForms(QWidget* page, QVBoxLayout* layout);
    void refillForms();
    // What a commission invoice may include: services or service types (SettingsLists.cpp).
    void buildCommissionServices(QWidget* page, QVBoxLayout* layout);
    void loadCommissionServices();
    void registerCommissionServices();
    void enableCommissionServices();
    void chooseCommissionServices(bool types);
    void saveCommissionServices();
    QCheckBox* proxyBox(const SettingRow& row, QWidget* parent);
    bool checkedBox(const char* key);
    void buildEmailOptions();
    void setSendMode(const SettingRow& row, std::int64_t id);
    void documentRules(std::string_view key);
    // The further signatories for the manager (1) and the chief accountant (2).
    void buildSignatories(QWidget* page, QVBoxLayout* layout);
    void refillSignatories();
    void enableSignatories();
    void editSignatory(int type, bool adding);
    void deleteSignatory(int type);
    void saveSignatories();
    void clearStoredSelect();
    QCheckBox* proxyBoxOf(const SettingRow& row) const;
    void listMarkChanged(MarkList& list, data::DataSet& rows);
    void registerListState(const char* pseudo, data::DataSet& rows);
    void editService();
    // Writes the changed rows of the lists; inside the apply's transaction.
    void saveLists();
    // Changed rows in the colours of a changed row, check-box columns as boxes.
    void paintListCells();
    bool drawListCell(QTableView* grid, QPainter& painter, const QRect& rect, data::Field* field,
                      int row);

    SettingsRegistry registry_;
    framework::InterfacePtr<framework::IParamDM> params_;
    core::TMyParam stub_{"STUB"};
    QTreeWidget* sideBar_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QAction* actApplyData_ = nullptr;
    QAction* actRefreshData_ = nullptr;
    QAction* actGoBackMenu_ = nullptr;
    QAction* actGoBackSubMenu_ = nullptr;
    std::map<std::string, QAction*> signatureUndo_;  // the signature names' undo actions
    QHBoxLayout* strip_ = nullptr;
    QToolButton* debugButton_ = nullptr;  // spdbtnDBGSettings: opens the debug group
    QAction* actUnDoOfficeManager_ = nullptr;
    QAction* actUnDoService_ = nullptr;
    QDialog* emailOptions_ = nullptr;
    QAction* actEditService_ = nullptr;
    MarkList changeTypes_{"spChgEmitents", "GET_CHANGE_OUT_TYPE", "UPD_CHANGE_OUT_TYPE", {}};
    MarkList posGroups_{"ospGroupPOS", "GET_GROUP_POS_CHANGE_PC", "UPD_GROUP_POS_CHANGE_PC", {}};
    std::unique_ptr<data::MemTable> services_;
    QTableView* serviceGrid_ = nullptr;
    std::unique_ptr<data::MemTable> forms_;
    QTableView* formGrid_ = nullptr;
    widgets::TDateTimeSelector* formDate_ = nullptr;
    std::unique_ptr<core::TDBItemList> commissionServices_, commissionTypes_;
    QRadioButton* rbCFServices_ = nullptr;
    QRadioButton* rbCFServType_ = nullptr;
    QLineEdit* edtCFService_ = nullptr;
    QLineEdit* edtServType_ = nullptr;
    std::unique_ptr<data::MemTable> signatories_[2];
    QTableView* signatoryGrids_[2] = {};
    QAction* signatoryEdits_[2] = {};
    std::map<std::string, QWidget*> pageWidgets_;
    std::map<std::string, QWidget*> controls_;
    std::vector<Group> groups_;
    int currentGroup_ = -1;
    int previousGroup_ = -1;
    // The item history: the page shown and the one shown before it in the same group.
    QTreeWidgetItem* currentItem_ = nullptr;
    QTreeWidgetItem* previousItem_ = nullptr;
    bool issuerRight_ = false;
    bool commonRight_ = false;
    bool localRight_ = false;
    bool loaded_ = false;
    bool passwordChanged_ = false;
    bool managerChanged_ = false;  // the manager's name differs from the stored one
};

}  // namespace tuneup
