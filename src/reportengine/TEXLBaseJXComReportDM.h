#pragma once

#include "framework/IEXLReportDM.h"
#include "reportengine/TEXLBaseReportDM.h"
#include "reportengine/reportengine_export.h"

#include "db/Component.h"
#include "db/Package.h"

#include "core/TDBItem.h"
#include "core/TDBItemListEx.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace core {
class TTickInfo;
}
namespace db {
class Query;
class Session;
class StoredProc;
}  // namespace db

namespace reportengine {

// A report data module bound to a window's session and schema: every database component it
// owns (Components()) gets them, and PARAM_PACK is the schema's parameter package.
class REPORTENGINE_EXPORT TEXLOraBaseReportDM : public TEXLBaseReportDM {
public:
    ~TEXLOraBaseReportDM() override;

    // Gives the owned components the session and schema, then the inherited initialisation.
    void InitDataModule() override;
    void SetSession(db::Session* session);
    void SetSchema(const std::string& schema);

    db::Session* Session() const { return session_; }
    const std::string& Schema() const { return schema_; }
    db::ComponentOwner& Components() { return components_; }
    db::Package& PARAM_PACK() { return *paramPack_; }
    std::string MainCurrency;

protected:
    TEXLOraBaseReportDM(QObject* owner, db::Session* session, std::string schema);

private:
    db::Session* session_;
    std::string schema_;
    db::ComponentOwner components_;
    std::unique_ptr<db::Package> paramPack_;
};

// The report of the rows a user marked in a window's list: the marked rows become items, the
// report's work query runs once per item under the progress window (Cancel raises the user
// break), and the current user and the issuer go into the dictionary (UserName, Emitent). The
// window drives it through framework::IEXLReportDM.
//
//   auto* dm = framework::TQMVBaseDM::Create<TTurnoverDM>(window, session, "TESSARON5", &clients);
//   IEXLReportDM* report = dm->reportInterface();
//   report->SetPeriod(begin, end);
//   report->PrepareReport();          // items counted: ProcessItem per marked client
//   report->SaveToFolder(folder, ".xlsx");
//   report->release();
class REPORTENGINE_EXPORT TEXLBaseJXComReportDM : public TEXLOraBaseReportDM {
public:
    enum class WorkQueryOption { Open = 1, Execute = 2 };
    using ItemQueryEvent = std::function<void(core::TDBItem* item, db::Component* query)>;

    ~TEXLBaseJXComReportDM() override;

    void InitDataModule() override;
    void DoneDataModule() override;
    void PrepareReport() override;

    virtual void ProcessItem(core::TDBItem* item);
    virtual db::Component* GetWorkQuery() { return defaultQuery_; }
    // Whether a component can be the work query: a query or a stored procedure here.
    virtual bool IsWorkQueryClass(const db::Component& component) const;
    virtual void BeforeCountData() {}
    virtual void AfterCountData() {}
    // The dataset the items' rows go into, loaded in bulk while the data is counted (between
    // BeforeCountData and AfterCountData, without its handlers and notifications per row:
    // DataSet::loadRecord); nullptr: the rows are appended as usual.
    virtual data::DataSet* BulkLoadedDataSet() { return nullptr; }
    // The item of the list's current row: ID and NAME.
    virtual std::unique_ptr<core::TDBItem> CreateDBItem(data::DataSet* master, data::DataSet* list);
    virtual bool IsTimeTrace() { return false; }
    virtual void SetMultiSelect(bool value) { multiSelect_ = value; }
    virtual void ApplyOptions(const std::vector<std::string>& options) { (void)options; }
    virtual db::StoredProc* GetInfEmitentProc();
    // The base's save, run for the file name: errors go to OnSaveError and are raised again.
    virtual bool SaveToFile(const std::string& fileName);

    void CountData();
    void SetCountByList(bool value);
    bool CountByList() const { return countByList_; }
    void CountDataSingle();
    void CountDataByList();
    void FillList(core::TDBItemListEx& list);
    void FillListFromDataSet(core::TDBItemListEx& list, bool allRows);
    void CountItem(core::TDBItem* item);
    bool PrepareItemQuery(core::TDBItem* item, db::Component* query);
    bool OpenWorkQuery(db::Component* query);
    // A stored procedure of the schema, its schema part replaced; null when it cannot be made.
    db::StoredProc* CreateStoredProc(const std::string& name);
    void ReadUserName();
    void ReadInfEmitent();
    db::StoredProc* GetUserProc();
    bool SaveToFolder(const std::string& folder, const std::string& ext);
    void FindDefaultQuery();

    data::DataSet* ListDataSet() const { return listDataSet_; }
    void SetListDataSet(data::DataSet* dataSet) { listDataSet_ = dataSet; }
    data::DataSet* MasterDataSet() const { return masterDataSet_; }
    void SetMasterDataSet(data::DataSet* dataSet);
    core::TDBItemListEx* ItemList() const { return itemList_; }
    // A list given by the window instead of the marked rows (not owned).
    void SetItemList(core::TDBItemListEx* list) { itemList_ = list; }
    bool MultiSelect() const { return multiSelect_; }
    int CountedItems() const { return countedItems_; }
    const std::vector<std::pair<std::string, std::string>>& InfEmitentFields() const {
        return infEmitent_;
    }
    ItemQueryEvent OnPrepareItemQuery;
    ItemQueryEvent OnAfterItemQuery;
    unsigned WorkQueryOptions = unsigned(WorkQueryOption::Open);
    const std::string& FirmName() const { return firmName_; }
    int EmitentNumber() const { return emitentNumber_; }
    int EmitentMark() const { return emitentMark_; }
    const std::string& UserName() const { return userName_; }
    framework::IEXLReportDM::SaveErrorEvent OnSaveError;

    // The interface for the window, with one more reference; the last release frees this.
    framework::IEXLReportDM* reportInterface();
    int refCount() const { return refCount_; }

protected:
    TEXLBaseJXComReportDM(QObject* owner, db::Session* session, std::string schema,
                          data::DataSet* listDataSet);

private:
    class Interface;
    friend class Interface;
    int addRef();
    int release();
    // BeforeCountData, then the bulk load of BulkLoadedDataSet begun.
    void beforeCount();
    void countFinally(bool timed, core::TTickInfo* tick);
    void showCountError(const std::exception& e);

    int refCount_ = 0;
    std::unique_ptr<Interface> interface_;
    data::DataSet* listDataSet_;
    data::DataSet* masterDataSet_ = nullptr;
    core::TDBItemListEx* itemList_ = nullptr;
    core::TDBItemListEx ownItems_;
    std::vector<std::pair<std::string, std::string>> infEmitent_;
    bool multiSelect_ = false;
    bool countByList_ = true;
    int countedItems_ = 0;
    db::Component* defaultQuery_ = nullptr;
    std::string firmName_;
    int emitentNumber_ = 0;
    std::string userName_;
    db::StoredProc* userProc_ = nullptr;
    db::StoredProc* infEmitentProc_ = nullptr;
    bool infEmitentTried_ = false;
    int emitentMark_ = 0;
};

}  // namespace reportengine
