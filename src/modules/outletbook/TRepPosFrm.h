/*
 * Declares the window's three working lists and the actions on them. The inherited main list
 * OraQuery1 holds points of sale, groupsQuery_ holds groups and membersQuery_ holds the points of
 * sale in a group. An action reads the current or marked rows, asks the user if needed, calls a
 * stored procedure through one of the packages and then re-reads what may have changed. Group
 * actions do this through showGroup, which ends in UpdateGroupButtons, so the buttons follow the
 * new cursor position. The report side is a set of static factory functions with one shared
 * signature.
 */
#pragma once

#include "framework/ParamControls.h"
#include "framework/ReportWindow.h"

#include "invoicekit/client/FactInterface.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "textbank/NamedText.h"

// The header holds these types by pointer, reference or unique_ptr, so declarations are enough
// here. A source file that calls into them must include the full headers itself.
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace core {
class TDBItemList;
// The ReportOptions alias below names a vector of this type without instantiating it, so code that
// builds or walks one needs the full Variant definition.
class Variant;
}  // namespace core
namespace data {
class MemTable;
}
namespace db {
class Package;
}
namespace framework {
class MarkedList;
class QueryDataSet;
}  // namespace framework

namespace outletbook {

struct DispatchContext;
class TEXLBasePOSOCRepDM;
using ReportOptions = std::vector<std::pair<std::string, core::Variant>>;

// The point-of-sale reports window: the points of sale (tab "ТО") or the groups of points of
// sale with their members (tab "Группы ТО", the group mode) marked for the 34 reports of the
// catalogue, each report's parameter page, the groups' upkeep and the records' addresses,
// VAT and alternative-unit flag. Every action is one operation of the window: all its calls
// commit together or none does.
class TRepPosFrm : public framework::ReportWindow {
public:
    explicit TRepPosFrm(const framework::FormArgs& args);
    // Kept out of line because the unique_ptr members point to types that are incomplete here. The
    // destructor has to be compiled where MarkedList, Package, MemTable and TDBItemList are
    // complete, and a defaulted one in this header would not build for a plain includer.
    ~TRepPosFrm() override;

    // Hands out the window's own object rather than a copy, so changes made by the caller are seen
    // by the window. The reference must not outlive the window.
    framework::ParamControls& params() { return params_; }
    bool groupMode() const { return groupMode_; }
    // The list a picker panel of the pages keeps.
    const core::TDBItemList& selection(const std::string& panel) const;
    // The issuer group of a single-group panel, -1 for all.
    double issuerGroup(const std::string& panel) const;

    // ---- groups and records -------------------------------------------------------------
    void AddGroup();
    // Works on the group under the cursor, not on the marked ones. The group with ID 0 is
    // protected, so the call returns without a message when the cursor is on it.
    void EditGroup();
    void DeleteGroup();
    // Asks for confirmation whatever confirmDelete_ says, and leaves group 0 in place.
    void DeleteAllGroups();
    void AddPos();
    void AddAllPos();
    void RemovePos();
    void RemoveAllPos();
    // Works on the current row of the main list, as ShowPosVat does, whereas SwitchAlternMes works
    // on the marked rows.
    void EmailPos();
    void EmailGroup();
    void ShowPosVat();
    void SwitchAlternMes();
    void MarkByGroup();
    // May run before the group list exists: a null groupsQuery_ counts as no groups, and
    // membersQuery_ is then not touched.
    void UpdateGroupButtons();

protected:
    void FillFuncAccessList() override;
    void FormCreate() override;
    void AfterCreateForm() override;
    void FormShow() override;
    void SetTexts() override;
    void SaveFormSettings() override;
    void ShowParamPage(int row) override;
    bool HasMarkedRecords() override;
    data::DataSet* GetReportSource(data::DataSet* dataSet, bool allRecords) override;
    bool RunReport(framework::TRepCaptionItem& item, int index, int count) override;
    bool RunReportMD(framework::TRepCaptionItem& item, int index, int count,
                     bool perDetail) override;
    framework::ReportRef FormReport(const framework::TRepCaptionItem& item) override;

private:
    void buildPosButtons();
    void buildGroupsTab();
    void buildPickers();
    QPushButton* button(QWidget* parent, const char* name, const textbank::NamedText* caption,
                        std::function<void()> action);
    void pageControl2Change();
    void filtersChanged();
    void updateAvailability();
    void updateRecordActions();
    void paramChanged(const std::string& name);
    void pick(const std::string& panel);
    void clearPanel(const std::string& panel, bool& allow);
    void showPanel(const std::string& panel);
    void paintHighlightedRows();
    void setReportPerRecord(int row, bool groups);
    // Reads the groups and members again, on the group `id` when given.
    void showGroup(const core::Variant& id);
    // The catalogue row of an entry of the report list; -1 for none.
    int rowOfEntry(int entry) const;
    void readSettings();
    std::string moduleFolder() const;
    using Maker = TEXLBasePOSOCRepDM* (*)(TRepPosFrm&, const std::string& moduleClass,
                                          const ReportOptions&);
    // The factories below are static and take the window as an argument, so they convert to the
    // plain function pointer Maker. A non-static member function would not. A new factory has to
    // keep the same parameter types and return type.
    static Maker makerOf(const std::string& moduleClass);
    static TEXLBasePOSOCRepDM* makeService(TRepPosFrm& w, const std::string& moduleClass,
                                           const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makePrice(TRepPosFrm& w, const std::string& moduleClass,
                                         const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeClient(TRepPosFrm& w, const std::string& moduleClass,
                                          const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeDailySales(TRepPosFrm& w, const std::string& moduleClass,
                                              const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeClientVat(TRepPosFrm& w, const std::string& moduleClass,
                                             const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeCardTurnover(TRepPosFrm& w, const std::string& moduleClass,
                                                const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeActRevise(TRepPosFrm& w, const std::string& moduleClass,
                                             const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeShiftTurnover(TRepPosFrm& w, const std::string& moduleClass,
                                                 const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeIssuerServices(TRepPosFrm& w, const std::string& moduleClass,
                                                  const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeCardTransactions(TRepPosFrm& w, const std::string& moduleClass,
                                                    const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeClientColumns(TRepPosFrm& w, const std::string& moduleClass,
                                                 const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeIssuerTurnover(TRepPosFrm& w, const std::string& moduleClass,
                                                  const ReportOptions& o);
    static TEXLBasePOSOCRepDM* makeListing(TRepPosFrm& w, const std::string& moduleClass,
                                           const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeServiceOperations(TRepPosFrm& w, const std::string& moduleClass,
                                                     const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeIssuerOperations(TRepPosFrm& w, const std::string& moduleClass,
                                                    const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeClientKinds(TRepPosFrm& w, const std::string& moduleClass,
                                               const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeSchemeTurnover(TRepPosFrm& w, const std::string& moduleClass,
                                                  const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeCrediting(TRepPosFrm& w, const std::string& moduleClass,
                                             const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeOperations2(TRepPosFrm& w, const std::string& moduleClass,
                                               const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeLocked(TRepPosFrm& w, const std::string& moduleClass,
                                          const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeTariffHistory(TRepPosFrm& w, const std::string& moduleClass,
                                                 const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeClientGroups(TRepPosFrm& w, const std::string& moduleClass,
                                                const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeAgentServices(TRepPosFrm& w, const std::string& moduleClass,
                                                 const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeAgentAct(TRepPosFrm& w, const std::string& moduleClass,
                                            const ReportOptions& options);
    static TEXLBasePOSOCRepDM* makeAgentTurnover(TRepPosFrm& w, const std::string& moduleClass,
                                                 const ReportOptions& options);

    framework::ParamControls params_;
    QTabWidget* pageControl2_ = nullptr;
    // Its current row is the group that the group actions work on. UpdateGroupButtons accepts null
    // here, but showGroup and the group actions dereference it, so it must be set before they run.
    framework::QueryDataSet* groupsQuery_ = nullptr;
    // Refreshed after groupsQuery_, because RemovePos combines the current group with the current
    // member. Its branch column is ID_FILIAL, while the main list calls the same part of the key
    // ID_FILIALA.
    framework::QueryDataSet* membersQuery_ = nullptr;
    std::unique_ptr<framework::MarkedList> groups_;
    std::unique_ptr<framework::MarkedList> members_;
    QPlainTextEdit* groupDescription_ = nullptr;
    // Runs the procedures for groups, their members and the alternative-unit flag.
    std::unique_ptr<db::Package> posPackage_;
    // Runs the two address updates, UPD_EMAIL_POS and UPD_EMAIL_PG.
    std::unique_ptr<db::Package> pack_;
    std::unique_ptr<db::Package> paramPack_;
    std::unique_ptr<db::Package> selectPack_;
    std::unique_ptr<data::MemTable> DS_TempReport;
    std::map<std::string, std::unique_ptr<core::TDBItemList>> selections_;
    std::map<std::string, double> issuerGroups_;
    // Both halves are bare pointers, so the button and the caption text must still exist whenever
    // an entry is used.
    std::vector<std::pair<QPushButton*, const textbank::NamedText*>> captioned_;
    // Indexed by a kRight constant minus one, as the constants count from 1: value 1 is element 0
    // and value 9 is element 8. Rights start as granted. When the array grows, add a true for the
    // new element too, since a missing initialiser becomes false and would disable its buttons.
    std::array<bool, 9> rights_ = {true, true, true, true, true, true, true, true, true};
    bool groupMode_ = false;
    // Governs the question in DeleteGroup and RemovePos. The actions that clear a whole list ask
    // regardless.
    bool confirmDelete_ = true;
    // The seller record of the agent documents, read once when the window is first shown.
    sFirmParams firmParams_;
    sFactParams factParams_;
    bool firmParamsRead_ = false;
};

}  // namespace outletbook
