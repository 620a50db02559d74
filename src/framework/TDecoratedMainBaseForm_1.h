#pragma once

#include "framework/DialogkitInt.h"
#include "framework/IEXLReportDM.h"
#include "framework/TMainBaseForm.h"
#include "framework/TReportObject.h"

#include "core/DateTime.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;

namespace core {
class TDBItemList;
class TMyParams;
}  // namespace core
namespace data {
class DataSet;
class MemTable;
}  // namespace data
namespace widgets {
class TReportSettings;
class TScrollDateTime;
}  // namespace widgets

namespace framework {

class TFilesForEMail;
class TRCheckingObject;

// One ticked report of a run.
struct FRAMEWORK_EXPORT TRepCaptionItem {
    std::string RecordText;  // the record (or records) the report is about
    int Index = 0;           // position in the report list
    int PageIndex = 0;       // the report's index in the module's table (its parameter page)
    std::string RGuid;       // empty for a caption without a report object
    std::string Caption;
    // "[Index] Caption".
    std::string GetTitle() const;
};
using TRepCaptionItemList = std::vector<TRepCaptionItem>;

// Holds the window's one reference of a report and releases it.
struct ReportRelease {
    void operator()(IEXLReportDM* report) const {
        if (report) report->release();
    }
};
using ReportRef = std::unique_ptr<IEXLReportDM, ReportRelease>;

// A template-engine report that a window outputs itself (ProceedEXLReport): the engine's print
// settings and its build. reportengine::OutputOf gives one for a TEXLReport.
struct EXLReportOutput {
    bool& PrintOnBuild;
    int& PrintCopies;
    std::string& PrinterName;  // empty: the default printer
    bool& CloseTemplateUnsaved;
    // Builds the report and saves it under the name, or shows it when the name is empty.
    std::function<void(const std::string& fileName)> Show;
    // The files the last Show wrote, which the run lists and mails; unset: the file named.
    std::function<std::vector<std::string>()> Written = {};
};

// The report window of a report module: the module's lists on the first page, where the user
// marks rows and narrows the list to marked, unmarked or all rows; on the second page the list
// of the reports the user's rights allow (ticked to run), one parameter page per report, the
// period and the report settings (show, save or prepare for e-mail). The run button makes every
// ticked report for the marked rows (or the current record), lists what was saved, what was
// not and why, what had no data and what was refused; reports prepared for e-mail wait in the
// module's mail queue until they are sent, cancelled or deleted.
//
// A module's window lays its lists into listLayout(), adds a page per report with
// AddParamPage, fills the list in its constructor and makes each report in FormReport:
//
//   class ClientsReports : public framework::TOC_DecorBaseForm {
//   public:
//       explicit ClientsReports(const framework::FormArgs& a) : TOC_DecorBaseForm(a) {
//           listLayout()->addWidget(list_.grid(), 1);
//           AddParamPage("CardsPage");                      // report 0 has no parameters
//           FillReportList(ownReports(), true);             // listed by the user's rights
//       }
//   protected:
//       framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override {
//           auto* dm = ...;                                   // the report data module
//           return framework::ReportRef(dm->reportInterface());
//       }
//   };
class FRAMEWORK_EXPORT TDecoratedMainBaseForm_1 : public TMainBaseForm {
public:
    ~TDecoratedMainBaseForm_1() override;

    // ---- the report list ---------------------------------------------------------------
    // Fills the list from a report table (ends with a null RGuid); with checkRights only the
    // reports for which MENUPACK.GET_ACTIVE_RIGHTS_REP answers 1. A failure of the rights
    // function leaves with its error; the reports listed so far stay.
    void FillReportList(const TReportRec* reports, bool checkRights);
    // The service's declared reports as a report table.
    const TReportRec* ownReports() const;
    // Adds the report of row `index` of a report table at the end of the list, whatever the
    // rights (its parameter page that row's).
    void AddReport(const TReportRec* reports, int index);
    // Takes list entry `index` (and its description) off the list.
    void DeleteReport(int index);
    // The caption list entry `index` shows.
    void SetReportCaption(int index, const std::string& caption);
    std::string GetReportCaption(int index) const;
    void SetReportCaptions(const std::vector<std::string>& captions);
    void SetReportDescriptions(const std::vector<std::string>& descriptions);
    void SetReportKinds(const std::vector<std::string>& kinds);
    int ReportCount() const;
    // The report object of list entry `index`; null for a caption or outside the list.
    const TReportObject* ReportObject(int index) const;
    std::string GetReportDescription(int index) const;
    // The parameter page of report `index`: its object's index, else `index`; -1 outside.
    int GetReportPageIndex(int index) const;
    TRepCaptionItemList GetCheckedReports() const;
    void SetReportChecked(int index, bool checked);
    bool IsReportChecked(int index) const;
    void SetReportEnabled(int index, bool enabled);

    // ---- parameter pages ---------------------------------------------------------------
    // A page with a group box filling it (its client-aligned box), returned; the first page
    // exists from the start ("TabSheet3" with "ReportItemBox").
    QGroupBox* AddParamPage(const QString& name);
    // The client-aligned group box of a page; throws core::InternalError without the page.
    QGroupBox* GetItemBox(QWidget* page) const;
    QGroupBox* GetItemBox(int page) const;
    // A label that says the report has no parameters (its text is set at setup).
    static QLabel* NoParamsLabel(QWidget* parent);

    // ---- state -------------------------------------------------------------------------
    bool IsReportPerRecord() const { return FEMailPerRecord || FReportPerRecord; }
    // The module's one-report-per-record switch; ReportPerRecordChanged follows.
    void SetReportPerRecord(bool value);
    // The e-mail mode of the report settings offered (added) or not (removed).
    void SetEmailModeAllowed(bool allowed);
    std::string EMailAddress() { return GetEMailAddress(); }
    // An explicit address for the next address request only.
    void SetEMailAddressOnce(const std::string& address) { FEMailAddress = address; }
    void SetReportsPageControl(QTabWidget* pageControl);
    void UpdateTopPanel();
    void SetTopPanelText(const QString& text);
    void SetTopPanelPrefix(const QString& text);
    std::string GetCurrentName() const;
    // The module's mail queue (shared by the module's report windows).
    TFilesForEMail& FilesForEMail() const;
    // The current time in milliseconds; replaceable by tests of the run's debounce.
    static void setClock(std::function<std::int64_t()> clock);
    static std::int64_t Now();
    // A test's recording factory: sees the report each FormReport makes for a ticked entry (its
    // class's name; empty when the entry makes none) in place of its preparation and output.
    // Null (the default): reports run.
    using ReportRecorder =
        std::function<void(const TRepCaptionItem& item, const std::string& reportClass)>;
    static void setReportRecorder(ReportRecorder recorder);

    // Runs the ticked reports (the run button).
    virtual void RunReports();
    // Sends the reports of the e-mail-address folder, or of the send folder.
    void SendEMailFolder();
    void SendReportFolder();
    void ShowReportSettings();
    // The mail queue's operations (the buttons and the drop-down menu).
    void SendPreparedReports();
    void DeletePreparedReports();
    void ActionList1Update();

    // ---- controls ----------------------------------------------------------------------
    QFrame* TopPanel() const { return topPanel_; }
    QTabWidget* MainPageControl() const { return mainPages_; }
    QWidget* TabSheet1() const { return tabSheet1_; }
    QWidget* TabSheet2() const { return tabSheet2_; }
    QGroupBox* SelectionBox() const { return selectionBox_; }
    QLabel* labRecCount() const { return labRecCount_; }
    QWidget* Panel5() const { return panel5_; }
    widgets::TScrollDateTime* ScrollDateTime() const { return scrollDateTime_; }
    QTabWidget* ParamPageControl() const { return paramPages_; }
    QListWidget* RepItemBox() const { return repItemBox_; }
    QLabel* ST_RepHeader() const { return stRepHeader_; }
    QLabel* stSelectedRep() const { return stSelectedRep_; }
    widgets::TReportSettings* ReportSettings1() const { return reportSettings_; }
    QPushButton* RepBtn() const { return repBtn_; }
    QWidget* pnlEmailOperation() const { return pnlEmailOperation_; }
    QPushButton* btnByEmail() const { return btnByEmail_; }
    QToolButton* btnByEmailOperation() const { return btnByEmailOperation_; }
    QMenu* pmenuByEmailOperation() const { return pmenuByEmailOperation_; }
    QAction* actRunReports() const { return actRunReports_; }
    QAction* actSendReports() const { return actSendReports_; }
    // The selection box's item: 0 marked, 1 not marked, 2 all, 3 marked before. With "all" and
    // no row marked, a run is over every row the list shows.
    static constexpr int kAllRows = 2;
    int SelectionIndex() const;
    void SetSelectionIndex(int index);
    // The fourth item of the selection box, "Предварительно выделенные" (marked now or before,
    // by PREDCHECK): choosing it starts a new round of marking (FPredCheck goes up), and while
    // it holds, a row of `lists` whose mark changes takes the round's number in its PREDCHECK
    // (a value of the list, never stored), so it stays in sight whatever its mark becomes.
    void AddPreviouslySelectedItem(const std::vector<data::DataSet*>& lists = {});

protected:
    explicit TDecoratedMainBaseForm_1(const FormArgs& args);

    // Where the module lays out its lists (left of the filter panel on the first page, whose
    // caption the module gives in its SetTexts).
    QHBoxLayout* listLayout() const { return listLayout_; }

    // ---- the module's hooks ------------------------------------------------------------
    virtual std::string GetEMailAddress();
    virtual void ShowReportsPage();
    virtual data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords);
    virtual bool RunReport(TRepCaptionItem& item, int index, int count);
    virtual bool MakeReport(TRepCaptionItem& item, int index, int count);
    virtual bool RunReportMD(TRepCaptionItem& item, int index, int count, bool perDetail);
    virtual bool CanReportQuery(data::DataSet* query, std::string& reason);
    virtual bool CanReportFields(data::DataSet* fields, std::string& reason);
    // The module's dispatcher: the report of a ticked entry, with one reference the window
    // releases. The base only warns and makes none. A report the service declares with the
    // code that builds it (ServiceReport::build) needs none: the window runs that code.
    virtual ReportRef FormReport(const TRepCaptionItem& item);
    // For FormReport, once the report is made (null: none) and before it is prepared: true when
    // a recorder took it, and the report is then neither prepared nor output.
    static bool recordMade(const TRepCaptionItem& item, IEXLReportDM* report);
    virtual bool ProceedReport(TRepCaptionItem& item, IEXLReportDM* report, int index, int count);
    // Outputs a second report of a run made directly on the template engine, in the window's
    // mode, under the prefix and "_" before its file name. The engine's print settings come from
    // the report settings for this call only. True only when it was shown.
    virtual bool ProceedEXLReport(TRepCaptionItem& item, const EXLReportOutput& report,
                                  const std::string& prefix);
    virtual void BeforeRunReports() {}
    virtual bool CheckParams(const TRepCaptionItemList& ticked, std::string& message);
    virtual bool HasMarkedRecords();
    virtual std::string GetReportFileName(int index);
    virtual core::DateTime GetDateBegin() const;
    virtual void SetDateBegin(core::DateTime value);
    virtual core::DateTime GetDateEnd() const;
    virtual void SetDateEnd(core::DateTime value);
    virtual void LoadPeriod();
    virtual void ReportPerRecordChanged() {}
    virtual std::string GetEmptyCaption() { return {}; }
    virtual std::string GetTopPanelPrefix();
    virtual void ShowParamPage(int index);
    virtual void InitParamPages();
    virtual std::string GetSelectionFilter();
    virtual std::string GetAddFilter() { return {}; }
    virtual std::string GetMainFilter() { return {}; }
    virtual void ApplyFilter();
    virtual std::string GetEMailFieldName() { return "E_MAIL"; }
    virtual std::string GetEMailFromFields(data::DataSet* fields);
    // Makes the three mail records; a second call before UnPrepareByEmail is a programming
    // error (core::InternalError).
    virtual void PrepareByEmail();
    virtual std::string GetReportsHeader();

    // ---- the base form's hooks ---------------------------------------------------------
    void FormCreate() override;
    void AfterCreateForm() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void SaveFormSettings() override;
    void SetTexts() override;
    void LoadGlyphs() override;
    void AfterTranslate() override;
    void SetupLabel(QLabel* label) override;
    std::unique_ptr<data::DataSet> reportRows() override;
    std::optional<Period> reportPeriod() const override {
        return Period{GetDateBegin(), GetDateEnd()};
    }
    bool CanFastRCheck(data::DataSet* dataSet, MarkMode mode) override;
    RCheckProc GetRCheckProc(data::DataSet* dataSet, MarkMode mode) override;
    void BeforeSetCurrentDataSet(data::DataSet* dataSet) override;

    // ---- run steps ---------------------------------------------------------------------
    bool CheckBeforeRun();
    bool CheckReportParams(const TRepCaptionItemList& ticked);
    bool CheckCurrentRecord(TRepCaptionItem& item);
    bool CheckRecordForReport(data::DataSet* dataSet, TRepCaptionItem& item);
    // Creates the folder with its parents; true when it then exists. Never throws.
    static bool ForceFolder(const std::string& folder);
    // The folder of the report being made, with a trailing "/".
    std::string GetReportFolder() const;
    // The one folder name an addressee text becomes inside the send folder.
    static std::string MailFolderName(const std::string& address);
    void AddResultLine(QStringList& list, const TRepCaptionItem& item, const std::string& note);
    void ShowReportsResult(const std::string& caption);
    void UnPrepareByEmail();
    void SendFolderByEMail(const std::string& folder, bool flatView);
    void SelectParamPage(int index);
    void RepItemBoxClick();
    void ReportSettings1ChangeMode();
    void InitReportSettings();

    // ---- state -------------------------------------------------------------------------
    std::string FNameFld = "NAME";
    std::string FKeyFld = "ROWID_QUERY";
    bool FMasterDetail = false;
    bool FReportPerRecord = false;
    bool FEMailPerRecord = false;
    bool FFastRCheck = false;
    int FFastRCheckMinRows = 50;
    int FPredCheck = 0;
    std::optional<std::string> FEMailAddress;  // unset: no explicit address
    std::string FResultNote;
    bool FSuppressNotCreated = false;
    std::string FReportFolder;
    std::string FSendFolder;
    std::int64_t FRunStart = 0;  // milliseconds of the clock; 0 before the first run
    std::int64_t FRunEnd = 0;
    std::int64_t FLastClick = 0;
    QStringList FGeneralLines;
    QStringList FSavedLines;
    QStringList FNotSavedLines;
    QStringList FNoDataLines;
    QStringList FNotCreatedLines;
    QStringList FRefusedLines;
    QStringList FDescriptions;
    QStringList FReportKinds;
    std::unique_ptr<core::TDBItemList> FItemList;
    std::unique_ptr<core::TMyParams> FParams;
    data::DataSet* FReportSource = nullptr;
    std::unique_ptr<TRCheckingObject> FRChecking;
    std::unique_ptr<TSMTPConnectInfo> FSMTPInfo;
    std::unique_ptr<TEMailMessageComInfo> FComInfo;
    std::unique_ptr<TEMailMessageToInfo> FToInfo;
    bool FEMailPrepared = false;
    bool mainFiltered_ = false;
    // The window's additional dataset (restored after a run like the current one); none here.
    data::DataSet* additionalDataSet_ = nullptr;

private:
    struct Ticked;
    void buildLayout();
    void buildListPage();
    void buildReportsPage();
    void buildBottomBar();
    void clearReports();
    void addReportEntry(const QString& caption, std::unique_ptr<TReportObject> object);
    void TranslateReportText(const TReportRec& rec, int index, std::string& name,
                             std::string& description, int kind) const;
    std::pair<int, std::string> GetSelectedReportCaption() const;
    void UpdateItemBoxCaption();
    void UpdateReportsHeader();
    void SelectionBoxClick();
    void runChecked(const TRepCaptionItemList& ticked);
    // The window's own report choices (ticked reports, period, output mode), kept in its form
    // settings when it closes and given back when it next opens.
    void saveReportChoices(settings::FormSettings& settings, const std::string& schema) const;
    void restoreReportChoices();
    void makeDeclaredReport(TRepCaptionItem& item, const ServiceReport& report);
    bool proceedSave(TRepCaptionItem& item, IEXLReportDM* report);
    bool proceedPrepare(TRepCaptionItem& item, IEXLReportDM* report);
    bool checkPrepared(IEXLReportDM* report);
    // Runs the save; one that fails is listed as not saved with its reason.
    bool saveListed(const TRepCaptionItem& item, const std::string& file,
                    const std::function<bool()>& save);
    // Makes the file's folder; one that cannot be made is listed as not saved.
    bool forceFolderListed(const TRepCaptionItem& item, const std::string& file);
    // Sets the report folder to the addressee's dated folder in the send folder and returns the
    // addressee's cleaned name.
    std::string enterMailFolder();
    // The name a report is saved under when the new-name option is off: a file of that name the
    // module has not saved in this run (another module's report of the same caption, an earlier
    // run's) is replaced only when the user says so; else the report takes the first free name.
    std::string replacedOrFree(const std::string& file);
    // The files the module's report windows saved in this run.
    std::set<std::string>& savedByModule() const;
    void showMailQueue();
    void cancelMailJobs();
    void askDeletePreparedReports();
    void actSendReportsExecute();
    bool folderOk(const std::string& folder);
    // Lets only the shown page of parameters ask for room.
    void fitParamPages();

    QHBoxLayout* listLayout_ = nullptr;
    QFrame* topPanel_ = nullptr;
    QLabel* sttxtTopPanelL_ = nullptr;
    QLabel* topPanelText_ = nullptr;
    QTabWidget* mainPages_ = nullptr;
    QWidget* tabSheet1_ = nullptr;
    QWidget* tabSheet2_ = nullptr;
    QWidget* pnlFilter_ = nullptr;
    QGroupBox* selectionBox_ = nullptr;
    std::vector<QRadioButton*> selectionItems_;
    QLabel* labRecCount_ = nullptr;
    QWidget* panel4_ = nullptr;
    QWidget* panel5_ = nullptr;
    QGroupBox* groupBox1_ = nullptr;
    widgets::TScrollDateTime* scrollDateTime_ = nullptr;
    QWidget* pnlRepParams_ = nullptr;
    QTabWidget* paramPages_ = nullptr;
    QWidget* pnlLeft_ = nullptr;
    QLabel* stRepHeader_ = nullptr;
    QListWidget* repItemBox_ = nullptr;
    QToolBar* toolBar1_ = nullptr;
    QAction* selBtn_ = nullptr;
    QAction* disSelBtn_ = nullptr;
    QAction* invertBtn_ = nullptr;
    QWidget* panel6_ = nullptr;
    QLabel* stSelectedRep_ = nullptr;
    widgets::TReportSettings* reportSettings_ = nullptr;
    QPushButton* repBtn_ = nullptr;
    QWidget* pnlEmailOperation_ = nullptr;
    QPushButton* btnByEmail_ = nullptr;
    QToolButton* btnByEmailOperation_ = nullptr;
    QMenu* pmenuByEmailOperation_ = nullptr;
    QAction* viewListItem_ = nullptr;
    QAction* delReportsItem_ = nullptr;
    QAction* cancelSendItem_ = nullptr;
    QAction* actRunReports_ = nullptr;
    QAction* actSendReports_ = nullptr;
    QTimer* updateTimer_ = nullptr;
    QTabWidget* reportsPages_ = nullptr;
    std::vector<std::unique_ptr<TReportObject>> reportObjects_;  // parallel to the list
    std::vector<TReportRec> ownReportTable_;
    bool reportSettingsReady_ = false;
    bool runDebugIsEnable_ = false;
    bool runDebugBeforeReport_ = false;
    bool inDeclaredRun_ = false;
    bool reportChoicesRestored_ = false;
};

}  // namespace framework
