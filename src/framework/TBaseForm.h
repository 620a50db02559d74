#pragma once

#include "framework/RowMarks.h"
#include "framework/TComBaseForm.h"
#include "framework/framework_export.h"

#include "core/MessageKind.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QRect;
class QTableView;
class QToolBar;
class QVBoxLayout;

namespace data {
class DataSet;
class Field;
class TChkStateList;
}  // namespace data
namespace db {
class ComponentOwner;
class Session;
class RowSet;
class StoredProc;
}  // namespace db
namespace settings {
class FormSettings;
}
namespace widgets {
class TFrmQSearch;
}

namespace framework {

class IDBGrid;
class ModuleContext;
class QueryDataSet;
class ChkStateQLabel;
class TDBGridIntObj;
class TDBGridOfQuery;
using core::MessageKind;

// What a window is built from: its owner, the access-mode string of the launcher ("1" and one
// "1"/"0" per right; empty for windows without rights), the session and the schema.
struct FormArgs {
    QWidget* owner = nullptr;
    std::string mode;
    db::Session* session = nullptr;
    std::string shema;
    // A window of a service module: the GUID of its service (the key of the marks the server
    // keeps; the module's first service for a window of no service of its own) and the
    // module's file (the key of its remembered settings).
    std::string ownServiceGuid;
    std::string moduleFile;
    // The module and the service the window is made for (service windows only).
    ModuleContext* module = nullptr;
    std::string serviceGuid;
};

// The base of every window that shows database data: binds the window to a session and a
// schema and hands both to every query of the window, switches its functions on or off by the
// access-mode string, sets up its grids (grid interface, mark column, space and click marking,
// record-count label), keeps the sort orders of its queries between runs (ComFormGFG.INI),
// refuses to close while busy and shows its messages.
//
// Windows are built in two steps, since the setup calls the window's own overrides: the
// constructor lays out the widgets, then TComBaseForm::create runs the rest (rights, the create
// handlers, glyphs and texts, the setup of the components). The first showing translates the
// window (TComBaseForm).
//
//   class ClientsForm : public framework::TBaseForm {
//   public:
//       explicit ClientsForm(const framework::FormArgs& a) : TBaseForm(a) {
//           OraQuery1()->query().setSql("SELECT ... FROM &shema.V_CLIENTS V &ORDER &FIELD");
//           layout->addWidget(AddGrid(*OraQuery1(), "DBGrid1", "Клиенты"));
//       }
//   protected:
//       void FillFuncAccessList() override {
//           AddAccessProc([this](bool on) { addButton_->setEnabled(on); });
//       }
//       void AfterCreateForm() override { OraQuery1()->open(); }
//   };
//   auto* form = framework::TBaseForm::create<ClientsForm>(args);
class FRAMEWORK_EXPORT TBaseForm : public TComBaseForm {
public:
    using AccessProc = std::function<void(bool allowed)>;
    // A procedure that marks a whole list on the server (see TRCheckingObject::RCheckProc).
    using RCheckProc = std::function<void(data::DataSet& dataSet)>;

    ~TBaseForm() override;

    const std::string& mode() const { return mode_; }
    // Show an error box when there is none.
    db::Session* GetSession();
    const std::string& GetShema();
    // The same without a box.
    db::Session* GetSessionQuietly() const { return session_; }
    const std::string& GetShemaQuietly() const { return schema_; }
    // Both reach every query and package of the window.
    virtual void SetSession(db::Session* session);
    virtual void SetShema(const std::string& shema);

    bool canClose() const { return canClose_; }
    void setCanClose(bool on) { canClose_ = on; }
    bool isBusy() const { return busy_; }
    // Disables the window while an operation runs; turning it off re-enables it and gives the
    // focus back.
    void SetBusy(bool busy);

    // Runs a handler as one user operation of the window: in a transaction scope of the window's
    // session, a failure reported through the one boundary (see framework::runAction).
    bool runAction(std::string_view operation, const std::function<void()>& handler);

    void ShowMsg(const std::string& text, const std::string& caption, MessageKind kind);
    void ShowMsgKind(const std::string& text, MessageKind kind);
    bool AskYesNo(const std::string& text, const std::string& caption);
    bool Confirm(const std::string& text);
    void ErrorMsg(const std::string& text);
    // "Cancelled by the user", captioned "Loading data".
    void ShowAbortByUser();
    // The first name from `base` on that no file has yet ("Report.xls", "Report0.xls", ...).
    std::string GetFreeFileName(const std::string& base);
    // Runs the procedure and shows its cursor RESULT in the common dataset viewer.
    void ShowDataSet(db::StoredProc& proc, const std::string& caption);
    // Shows the rows in the common dataset viewer, the columns named in `titles` captioned so.
    void ShowDataSet(const db::RowSet& rows, const std::string& caption,
                     const std::vector<std::pair<std::string, std::string>>& titles = {});

    bool settingsSaved() const { return settingsSaved_; }

    // ---- queries ---------------------------------------------------------------------------
    // The window's database components (queries, packages): the session and the schema go to
    // all of them.
    db::ComponentOwner& components();
    // The main query ("SELECT * FROM &shema" and "&ORDER &FIELD" until the window sets its
    // text), the current dataset at first.
    QueryDataSet* OraQuery1() const { return mainQuery_; }
    // The window's quick search: every grid of the window gets one when the window is first
    // shown (Alt + a letter opens the search box under the focused grid).
    widgets::TFrmQSearch* FrmQSearch1() const { return quickSearch_; }
    // A query owned by the window, registered for the setup (macros, sort order) and given the
    // window's session and schema.
    QueryDataSet* CreateQuery(const std::string& name, const std::string& sql = {});
    const std::vector<QueryDataSet*>& queries() const { return queries_; }
    data::DataSet* CurrentDataSet() const { return currentDataSet_; }
    // Switches the record-count label to the dataset too.
    void SetCurrentDataSet(data::DataSet* dataSet);
    void SetMasterQuery(QueryDataSet* query) { masterQuery_ = query; }
    QueryDataSet* MasterQuery() const { return masterQuery_; }
    // "<window>.<query>.<checksum of the text>": the key of the query's saved sort order.
    std::string GetOrderKey(const QueryDataSet& query) const;

    // ---- grids -----------------------------------------------------------------------------
    // A grid showing `dataSet` (a model that follows the dataset and its cursor); the setup
    // pass gives it its interface. `hint` is the grid's title in the grid dialogs.
    QTableView* AddGrid(data::DataSet& dataSet, const QString& name, const QString& hint);
    // The grid's interface; null for a grid without one.
    IDBGrid* FindGridIntf(QTableView* grid) const;
    // The interface when the grid has one and shows its mark column.
    IDBGrid* GetGridIntf(QTableView* grid) const;
    QTableView* FindGridByDataSet(const data::DataSet* dataSet) const;
    // The interface of a grid whose dataset has `dataSet` as its master; null when none.
    IDBGrid* FindDetailGridIntf(const data::DataSet* dataSet) const;
    QTableView* GetFocusedGrid() const;
    // The focused grid; none gives the warning "Select the table".
    virtual QTableView* GetActiveGrid();
    data::DataSet* GetActiveDataSet();

    virtual bool GetCheckValue(const data::Field* field);
    virtual void SetCheckValue(data::Field* field, bool value);
    // Toggles the mark of the current row; nothing for an empty dataset. Throws
    // core::InternalError for a missing dataset.
    void SetRCheck(data::DataSet* dataSet);
    // Marks all, none or inverts the marks of the dataset's rows, the window busy meanwhile:
    // through the server procedure when CanFastRCheck, else row by row on the client (a list
    // whose marks the server keeps is stored in one server call).
    void CheckAll(data::DataSet* dataSet, bool showCount = true);
    void UnCheckAll(data::DataSet* dataSet, bool showCount = true);
    void InvertChecks(data::DataSet* dataSet, bool showCount = true);
    // The same for the grid's dataset; a grid without a visible mark column only beeps.
    void CheckAllInGrid(QTableView* grid);
    void UnCheckAllInGrid(QTableView* grid);
    void InvertChecksInGrid(QTableView* grid);
    // Whether mass marking of the dataset goes through GetRCheckProc.
    virtual bool CanFastRCheck(data::DataSet* dataSet, MarkMode mode);

    // The record-count label (" Записей: 12"); it follows the current dataset of the window.
    void SetChkStateLabel(QLabel* label);
    data::TChkStateList& ChkStates() const { return *chkStates_; }

    // The grid actions (popup menu of the grids, shortcuts), by the names modules use.
    QAction* pFind() const { return pFind_; }
    QAction* pSort() const { return pSort_; }
    QAction* pReport() const { return pReport_; }
    QAction* pFilter() const { return pFilter_; }
    QAction* pFirst() const { return pFirst_; }
    QAction* pPrev() const { return pPrev_; }
    QAction* pNext() const { return pNext_; }
    QAction* pLast() const { return pLast_; }
    QAction* pRefresh() const { return pRefresh_; }
    QAction* N1() const { return N1_; }
    QMenu* PopupMenu1() const { return PopupMenu1_; }

    // The main query's choice, made in its last filter window, to show the filter window when
    // the service opens; with NoStartChoice the window does not offer that choice.
    bool ShowFilterAtStart() const { return showFilterAtStart_; }
    void SetShowFilterAtStart(bool on) { showFilterAtStart_ = on; }
    bool NoStartChoice() const { return noStartChoice_; }
    void SetNoStartChoice(bool on) { noStartChoice_ = on; }

    // For radio groups used as filters (a group box of radio buttons): the checked button is
    // drawn in the highlight colour unless its caption is one of the "all" captions. Throws
    // core::InternalError for a sender that is not a group box.
    void FilterRadioButtonClick(QObject* sender);

protected:
    explicit TBaseForm(const FormArgs& args);

    // Hooks, called at fixed points of construction and closing.
    virtual void FillFuncAccessList() {}
    virtual void AfterCreateForm() {}
    // Runs once when the window closes, or when it is destroyed without having been closed.
    // A class that overrides it calls SaveSettingsBeforeDestruction() in its destructor, since
    // the override is gone by the time the base's destructor runs.
    virtual void SaveFormSettings() {}
    void SaveSettingsBeforeDestruction();
    virtual void BeforeSetCurrentDataSet(data::DataSet*) {}
    // Told, with the active dataset, whenever a dataset of the record-count label is opened,
    // scrolled or fetched; the count is always 0.
    virtual void DoChkStateChange(data::DataSet*, int) {}

    // The setup pass, run once after the create handlers, calls these for every query, grid,
    // label, edit and toolbar of the window.
    virtual void SetupQuery(QueryDataSet& query);
    // Fills a macro of a query; the base gives GUID_SERVICE the service's GUID and NAME_QUERY
    // the query's name when the text has them (lists whose marks the server keeps).
    virtual void PrepareQueryMacros(QueryDataSet& query, const std::string& macro);
    virtual void SettDBGrid(QTableView* grid);
    // Tags every untagged field with a label that a person can see (visible, or a Russian
    // label) for the filter, sort and find dialogs; calculated fields and the mark field for
    // find only. A field with a tag keeps it.
    void SetFieldDialogFlags(data::DataSet* dataSet);
    virtual void SetupLabel(QLabel*) {}
    virtual void SetupEdit(QLineEdit* edit);
    virtual void SetupToolBar(QToolBar* toolBar);

    // The grid actions; the launcher's toolbar reaches them through a service window.
    // Find runs the common find window on the active grid's dataset, starting on the selected
    // column's field; the field the user searched last is remembered, one per dataset.
    virtual void FindInGrid();
    data::Field* FoundField(const data::DataSet* dataSet) const;
    virtual void SortByGrid();
    virtual void ReportByGrid();
    // The grid report of a master grid and, when given, its detail grid under each master row;
    // nothing when the master's dataset has no rows.
    void RunGridReport(IDBGrid* master, IDBGrid* detail);
    virtual void FilterByGrid();
    virtual void UpdateGridActions(data::DataSet* dataSet);
    // The captions of a filter radio group's "all" button (the catalogue's "all" and "Все").
    virtual void GetFilterAllCaptions(QGroupBox* group, QStringList& captions);
    virtual void RefreshDataSet(data::DataSet* dataSet);
    virtual void RefreshAndLast(data::DataSet* dataSet);
    // Space toggles the mark of the current row; true when the key was used.
    virtual bool GridKeyPress(QTableView* grid, QKeyEvent* event);
    void GridCellClick(QTableView* grid, data::Field* field);
    // Draws the mark column as check boxes.
    bool DoDrawGridCell(QTableView* grid, QPainter& painter, const QRect& rect,
                        data::Field* field, int row);
    // The procedure that marks the dataset on the server; none in the base.
    virtual RCheckProc GetRCheckProc(data::DataSet* dataSet, MarkMode mode);

    // The service GUID that keys the marks the server keeps; empty outside a module.
    virtual std::string OwnServiceGUID() const { return ownServiceGuid_; }
    // That GUID of the window `widget` is, or lies in; empty outside a module's window.
    static std::string OwnServiceGUIDOf(const QWidget* widget);
    // The file name under which ComFormGFG.INI keeps this window's settings.
    virtual std::string ModuleFileName() const;
    settings::FormSettings& formSettings();
    // A number setting of the schema (a PARAM_PACK variable such as DIGITS_AFTER_POINT_COST);
    // 2 when it cannot be read for any reason.
    int ParamPackDigits(const char* variable) const;
    // "#,##0." followed by `digits` zeros (a single "0" for none).
    static std::string DigitsFormat(int digits);

    // One procedure per right, in the order of the service's rights table.
    void AddAccessProc(AccessProc proc) { accessProcs_.push_back(std::move(proc)); }

    // Lays the window out as a client area above a bottom bar "Panel1" 41 pixels high; returns
    // the bar and gives the client area's layout.
    QWidget* addButtonBar(QVBoxLayout*& clientLayout);

    // Rights first: a wrong access-mode string fails the construction before anything else.
    void BeforeFormCreate() override;
    void AfterConstruction() override;
    void FormShow() override;
    // The grid actions' captions.
    void SetTexts() override;
    // Refused, with the busy text, while the window is not closable.
    bool FormCloseQuery() override;
    // The close handler chain (descendants add to it and call the base): saves the sort orders
    // and the settings.
    void FormClose() override;
    void DoSaveSettings();
    // Escape does not close a data window (dialogs give it their Cancel button).
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<std::pair<const data::DataSet*, std::string>> foundFields_;  // field names
    // False with an error text that makes construction fail.
    bool FillAccess(std::string& errorText);
    void createActions();
    void SetupComponents();
    void RestoreQueryOrder(QueryDataSet& query);
    void SaveQueryOrders();
    void runMarking(data::DataSet* dataSet, MarkMode mode);
    void navigate(const std::function<void(data::DataSet&)>& step);
    void ShowPrepareError(QueryDataSet& query, const std::string& error);

    std::string mode_;
    db::Session* session_ = nullptr;
    std::string schema_;
    bool autoAssign_ = false;
    bool createdWithMode_ = true;
    bool canClose_ = false;
    std::string busyText_;
    bool busy_ = false;
    QPointer<QWidget> busyFocus_;  // the control that had the focus when the window became busy
    bool settingsSaved_ = false;
    bool constructed_ = false;
    std::vector<AccessProc> accessProcs_;
    std::string rcheckField_ = kRCheckField;
    std::string ownServiceGuid_;
    std::string moduleFile_;

    std::unique_ptr<db::ComponentOwner> components_;
    std::vector<std::unique_ptr<QueryDataSet>> ownedQueries_;
    // The grids' filter buttons; they let go of their queries first.
    std::vector<std::unique_ptr<TDBGridOfQuery>> gridQueries_;
    std::vector<QueryDataSet*> queries_;
    QueryDataSet* mainQuery_ = nullptr;
    bool showFilterAtStart_ = false;
    bool noStartChoice_ = false;
    widgets::TFrmQSearch* quickSearch_ = nullptr;
    QueryDataSet* masterQuery_ = nullptr;
    data::DataSet* currentDataSet_ = nullptr;
    std::vector<TDBGridIntObj*> gridInterfaces_;
    std::unique_ptr<data::TChkStateList> chkStates_;
    std::unique_ptr<ChkStateQLabel> chkLabel_;
    std::unique_ptr<settings::FormSettings> formSettings_;
    QAction* pFind_ = nullptr;
    QAction* pSort_ = nullptr;
    QAction* pReport_ = nullptr;
    QAction* pFilter_ = nullptr;
    QAction* pFirst_ = nullptr;
    QAction* pPrev_ = nullptr;
    QAction* pNext_ = nullptr;
    QAction* pLast_ = nullptr;
    QAction* pRefresh_ = nullptr;
    QAction* N1_ = nullptr;
    QMenu* PopupMenu1_ = nullptr;
};

}  // namespace framework
