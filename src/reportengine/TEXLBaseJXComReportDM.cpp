/*
 * Prepares the data of a report for a window: it gathers the chosen records as items, runs a work
 * query or procedure for each and fills the header values the template prints. The window reaches
 * the data module through a reference-counted interface that forwards its calls, and the last
 * release deletes the module. InitDataModule comes first, as it passes on session and schema and
 * picks the work query. PrepareReport reads the user and the issuer, and CountData works through
 * the item list or runs once without an item. What counting throws is passed on after progress and
 * bulk load are closed.
 */
#include "reportengine/TEXLBaseJXComReportDM.h"
#include "data/DataSetFunctions.h"
#include "framework/RowMarks.h"
#include "textbank/QtText.h"

#include "reportengine/EXLReportProc.h"

#include "textbank/ComLanguages.h"
#include "textbank/ComRepResources.h"
#include "textbank/ComResources.h"
#include "textbank/DialogkitResources.h"

#include "db/Query.h"
#include "db/Session.h"
#include "db/StoredProc.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include "core/Error.h"
#include "core/FileNames.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "core/TTickInfo.h"
#include "core/TextUtils.h"

#include <QLoggingCategory>
#include <QString>

#include <cstring>
#include <optional>

namespace reportengine {

namespace {

// The addRef and release lines are debug output, silent until this category is turned on; a failed
// clean-up is a warning and passes the default level.
Q_LOGGING_CATEGORY(lcRefCount, "tess.reportengine.refcount", QtWarningMsg)

using textbank::qs;

// A dataset without the mark column counts as having no marked rows.
bool isMarked(const data::DataSet& dataSet) {
    const data::Field* mark = dataSet.findField(framework::kRCheckField);
    return mark && data::GetCheckFldValue(mark);
}

// Keeps a dataset's current row and puts it back when still valid.
class PositionKeeper {
public:
    // A null dataset is allowed: the bookmark is then empty and the destructor does nothing.
    explicit PositionKeeper(data::DataSet* dataSet)
        : dataSet_(dataSet), mark_(dataSet ? dataSet->bookmark() : data::Bookmark{}) {}
    // Runs also when a user break unwinds a fill, so the user gets the old row back after
    // cancelling. When the bookmark is no longer valid, the dataset stays where it is.
    ~PositionKeeper() {
        if (dataSet_ && !mark_.isNull() && dataSet_->bookmarkValid(mark_))
            dataSet_->gotoBookmark(mark_);
    }
    // A copy would put the row back a second time, so copying is ruled out.
    PositionKeeper(const PositionKeeper&) = delete;
    PositionKeeper& operator=(const PositionKeeper&) = delete;

private:
    data::DataSet* dataSet_;
    data::Bookmark mark_;
};

}  // namespace

// ---- TEXLOraBaseReportDM ---------------------------------------------------------------------

TEXLOraBaseReportDM::TEXLOraBaseReportDM(QObject* owner, db::Session* session, std::string schema)
    : TEXLBaseReportDM(owner),
      session_(session),
      schema_(std::move(schema)),
      paramPack_(
          std::make_unique<db::Package>(session, &components_, "PARAM_PACK", "xxx.PARAM_PACK")) {}

TEXLOraBaseReportDM::~TEXLOraBaseReportDM() = default;

// The constructor only stored the schema; the setters are called here so that components created
// since then get session and schema too, before the base initializes.
void TEXLOraBaseReportDM::InitDataModule() {
    SetSession(session_);
    SetSchema(schema_);
    TEXLBaseReportDM::InitDataModule();
}

void TEXLOraBaseReportDM::SetSession(db::Session* session) {
    session_ = session;
    db::setSession(components_, session);
}

void TEXLOraBaseReportDM::SetSchema(const std::string& schema) {
    schema_ = schema;
    // The callback gets the caption first, while ShowMsg takes the text first.
    db::setShema(components_, schema, [this](const std::string& caption, const std::string& text) {
        ShowMsg(qs(text), qs(caption), core::MessageKind::Notification);
    });
}

// ---- the window's interface ------------------------------------------------------------------

class TEXLBaseJXComReportDM::Interface final : public framework::IEXLReportDM {
public:
    // Holds a plain reference, since the module owns this object through interface_. Both go
    // together, so the pointer is dead after the last release.
    explicit Interface(TEXLBaseJXComReportDM& dm) : dm_(dm) {}

    // Ids are compared by their text, not by address. The answer adds no reference, unlike
    // reportInterface.
    void* queryInterface(const char* iid) override {
        return std::strcmp(iid, IID) == 0 ? static_cast<IEXLReportDM*>(this) : nullptr;
    }
    // The count is the module's: releasing the interface to zero deletes the module and this
    // object with it.
    int addRef() override { return dm_.addRef(); }
    int release() override { return dm_.release(); }
    void SetOnSaveError(SaveErrorEvent event) override { dm_.OnSaveError = std::move(event); }
    void SetPeriod(core::DateTime begin, core::DateTime end) override { dm_.SetPeriod(begin, end); }
    void Reserved1() override {}
    void Reserved2() override {}
    void SetListDataSet(data::DataSet* dataSet) override { dm_.SetListDataSet(dataSet); }
    void SetMasterDataSet(data::DataSet* dataSet) override { dm_.SetMasterDataSet(dataSet); }
    QObject* GetObject() override { return &dm_; }
    void ApplyOptions(const std::vector<std::string>& options) override {
        dm_.ApplyOptions(options);
    }
    void SetShowProgress(bool value) override { dm_.SetShowProgress(value); }
    void SetSilent(bool value) override { dm_.SetSilent(value); }
    void SetKeepFile(bool value) override { dm_.SetKeepFile(value); }
    std::string GetTitle() override { return dm_.GetTitle(); }
    void SetTitle(const std::string& value) override { dm_.SetTitle(value); }
    bool IsEmptyData() override { return dm_.IsEmptyData(); }
    bool IsPrepared() override { return dm_.IsPrepared(); }
    std::string GetName() override { return dm_.GetName(); }
    data::DataSet* GetListDataSet() override { return dm_.ListDataSet(); }
    void PrepareReport() override { dm_.PrepareReport(); }
    bool ShowReport() override { return dm_.ShowReport(); }
    bool Execute() override { return dm_.Execute(); }
    void SetPrint(int copies, const std::string& printer) override {
        dm_.SetPrint(copies, printer);
    }
    bool SaveToFile(const std::string& fileName) override { return dm_.SaveToFile(fileName); }
    bool SaveToFolder(const std::string& folder, const std::string& ext) override {
        return dm_.SaveToFolder(folder, ext);
    }
    std::string GetSavedFileName() override { return dm_.GetSavedFileName(); }
    core::TDBItemListEx* GetItemList() override { return dm_.ItemList(); }

private:
    TEXLBaseJXComReportDM& dm_;
};

// ---- TEXLBaseJXComReportDM -------------------------------------------------------------------

TEXLBaseJXComReportDM::TEXLBaseJXComReportDM(QObject* owner, db::Session* session,
                                             std::string schema, data::DataSet* listDataSet)
    : TEXLOraBaseReportDM(owner, session, std::move(schema)),
      interface_(std::make_unique<Interface>(*this)),
      listDataSet_(listDataSet) {}

TEXLBaseJXComReportDM::~TEXLBaseJXComReportDM() = default;

// The reference is added for the caller before the pointer is handed out, so each call needs a
// release of its own.
framework::IEXLReportDM* TEXLBaseJXComReportDM::reportInterface() {
    addRef();
    return interface_.get();
}

int TEXLBaseJXComReportDM::addRef() {
    qCDebug(lcRefCount) << qs(GetName()) << "addRef" << refCount_ + 1;
    return ++refCount_;
}

// Answers the number of references left. After a 0 neither the module nor its interface may be
// touched.
int TEXLBaseJXComReportDM::release() {
    const int count = --refCount_;
    qCDebug(lcRefCount) << qs(GetName()) << "release" << count;
    if (count > 0) return count;
    // The last reference frees the data module once, also when its clean-up fails.
    try {
        DoneDataModule();
    } catch (const std::exception& e) {
        qCWarning(lcRefCount) << qs(GetName()) << "clean-up failed:" << e.what();
    }
    // The module has to come from new. Nothing of the object may be read after this, hence the
    // literal 0 below.
    delete this;
    return 0;
}

// Both dictionary values are set empty here, so they are known before PrepareReport fills them.
// The work query is looked for last, once the base has initialized.
void TEXLBaseJXComReportDM::InitDataModule() {
    TEXLOraBaseReportDM::InitDataModule();
    SetDictValue("Emitent", {});
    SetDictValue("UserName", {});
    FindDefaultQuery();
}

void TEXLBaseJXComReportDM::DoneDataModule() {
    TEXLOraBaseReportDM::DoneDataModule();
}

// Decides which components FindDefaultQuery may pick.
bool TEXLBaseJXComReportDM::IsWorkQueryClass(const db::Component& component) const {
    return dynamic_cast<const db::Query*>(&component) ||
           dynamic_cast<const db::StoredProc*>(&component);
}

// Searches from the end, so the last query or procedure in the list wins: with query A, then
// procedure B, B is taken. The result is null when there is none, and components added later are
// not considered until this runs again.
void TEXLBaseJXComReportDM::FindDefaultQuery() {
    defaultQuery_ = nullptr;
    const auto& all = Components().components();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (IsWorkQueryClass(**it)) {
            defaultQuery_ = *it;
            return;
        }
    }
}

// A master dataset switches the fill to its marked rows; null switches back to the list's own
// marks.
void TEXLBaseJXComReportDM::SetMasterDataSet(data::DataSet* dataSet) {
    masterDataSet_ = dataSet;
    SetMultiSelect(dataSet != nullptr);
}

// The default item is just number and name, and the master is not used. The ID passes through a
// double, which holds whole numbers exactly up to 2^53.
std::unique_ptr<core::TDBItem> TEXLBaseJXComReportDM::CreateDBItem(data::DataSet*,
                                                                   data::DataSet* list) {
    return core::TDBItem::CreateID(list->fieldByName("NAME").asString(),
                                   double(list->fieldByName("ID").asInteger()));
}

void TEXLBaseJXComReportDM::SetCountByList(bool value) {
    countByList_ = value;
}

void TEXLBaseJXComReportDM::CountData() {
    // The figures of every item from one state of the database, read without the lock and the
    // look at the log that each of the items' many statements would take on its own.
    std::optional<db::SharedRead> read;
    // Held until this function returns or throws, so it covers the whole count. Without a session
    // the count runs without it.
    if (db::Session* session = Session()) read.emplace(*session);
    if (countByList_)
        CountDataByList();
    else
        CountDataSingle();
}

// A user break is what the user asked for and gets no message. This only shows the error; passing
// it on is left to the callers.
void TEXLBaseJXComReportDM::showCountError(const std::exception& e) {
    if (core::isUserBreak(e)) return;
    ShowMsg(qs("\r\n" + core::trim(e.what())),
            "TEXLBaseJXComReportDM.CountData:", core::MessageKind::Confirmation);
}

// The hook runs before the load begins, and countFinally mirrors the order: endLoad comes before
// AfterCountData, which therefore sees the load finished. BulkLoadedDataSet has to name the same
// set both times.
void TEXLBaseJXComReportDM::beforeCount() {
    BeforeCountData();
    if (data::DataSet* rows = BulkLoadedDataSet()) rows->beginLoad();
}

// Called on success and before an exception is passed on. Progress is released first, and the
// timing message comes last, for a failed count too. The tick is touched only when `timed` is
// true, as it was not started otherwise.
void TEXLBaseJXComReportDM::countFinally(bool timed, core::TTickInfo* tick) {
    ReleaseProgress();
    if (data::DataSet* rows = BulkLoadedDataSet()) rows->endLoad();
    AfterCountData();
    if (!timed) return;
    tick->Stop();
    core::beep();
    // typeid of *this names the derived report's class, in the toolchain's own spelling.
    ShowMsgKind(qs("Class: " + std::string(typeid(*this).name()) + "\r\nReport: \"" + GetTitle() +
                   "\"\r\nTime creation: \r\n" + tick->GetElapsedText()),
                core::MessageKind::Notification);
}

// One run for the whole report: the handlers get a null item and have to cope with it.
void TEXLBaseJXComReportDM::CountDataSingle() {
    beforeCount();
    const bool timed = IsTimeTrace();
    core::TTickInfo tick;
    if (timed) {
        tick.Start();
        core::beep();
    }
    try {
        const QString text = qs(textbank::rstr_act_DataCounting);
        CreateProgress(text, 0);
        CountItem(nullptr);
        // A false answer means the user wants to stop. It becomes an exception, so a cancelled
        // count leaves through the same clean-up as a failed one, only without a message.
        if (!ProgressAdvance(text)) RaiseUserBreak();
    } catch (const std::exception& e) {
        showCountError(e);
        countFinally(timed, &tick);
        throw;
    }
    countFinally(timed, &tick);
}

// Two nested handlers share the work: the inner one shows errors of counting an item, the outer
// one cleans up whatever was thrown. An error while loading the list therefore passes on without a
// message from here.
void TEXLBaseJXComReportDM::CountDataByList() {
    beforeCount();
    const bool timed = IsTimeTrace();
    core::TTickInfo tick;
    if (timed) {
        tick.Start();
        core::beep();
    }
    const QString counting = qs(textbank::rstr_act_DataCounting);
    try {
        // A list that is already there is counted as it stands. After a first fill itemList_
        // points to ownItems_, so a later count does not read the marks again while it does.
        if (itemList_) {
            CreateProgress(counting, int(itemList_->Count()));
        } else {
            CreateProgress(qs(textbank::text(textbank::rstr_act_DataLoading) + "..."), 0);
            FillList(ownItems_);
            itemList_ = &ownItems_;
            // The number of items is known only now, so the progress created with 0 is restarted
            // with the real total.
            if (!ProgressReset(counting, int(itemList_->Count()))) RaiseUserBreak();
        }
        auto countOne = [this](core::TDBItem* item) {
            const QString caption = qs(item->GetCaption());
            ProgressText(caption);
            try {
                CountItem(item);
            } catch (const core::UserBreak&) {
                // A cancel has to pass unwrapped: as a core::Error it would be shown as a failed
                // item.
                throw;
            } catch (const std::exception& e) {
                // A break can also arrive as another exception type, which isUserBreak recognizes.
                if (core::isUserBreak(e)) throw;
                // The item goes with the error, so the user knows which one failed.
                const auto* error = dynamic_cast<const core::Error*>(&e);
                // The category and detail of a core::Error are kept; another exception counts as
                // External with an empty detail.
                throw core::Error(error ? error->category() : core::ErrorCategory::External,
                                  textbank::format(textbank::rstr_fmtmsg_ItemFailed,
                                                   {item->GetCaption(), core::trim(e.what())}),
                                  error ? error->detail() : std::string());
            }
            // Asked after the item, so a stop takes effect between two items and not in the middle
            // of one.
            if (!ProgressAdvance(caption)) RaiseUserBreak();
        };
        try {
            core::TDBItem* current = itemList_->currentItem();
            // With UseCurrentRecord only the current item is counted; when the list has no current
            // item, all of them are.
            if (UseCurrentRecord && current) {
                countOne(current);
            } else {
                for (std::size_t i = 0; i < itemList_->Count(); ++i)
                    countOne(&itemList_->GetItem(i));
            }
        } catch (const std::exception& e) {
            showCountError(e);
            throw;
        }
    } catch (...) {
        countFinally(timed, &tick);
        throw;
    }
    countFinally(timed, &tick);
}

// Counted before the work, so an item that fails is included.
void TEXLBaseJXComReportDM::CountItem(core::TDBItem* item) {
    ++countedItems_;
    ProcessItem(item);
}

// Preparing needs both a handler and a query, while OnAfterItemQuery runs without a query too, so
// it may be given null for the item and for the query.
void TEXLBaseJXComReportDM::ProcessItem(core::TDBItem* item) {
    db::Component* query = GetWorkQuery();
    if (OnPrepareItemQuery && query) PrepareItemQuery(item, query);
    if (OnAfterItemQuery) OnAfterItemQuery(item, query);
}

// The order matters: the query is closed from the item before, a procedure not yet prepared is
// prepared, then the handler sets up this item, and only then does the statement run.
// OnPrepareItemQuery has to be set, which ProcessItem checks.
bool TEXLBaseJXComReportDM::PrepareItemQuery(core::TDBItem* item, db::Component* query) {
    if (auto* q = dynamic_cast<db::Query*>(query)) q->close();
    if (auto* sp = dynamic_cast<db::StoredProc*>(query); sp && !sp->isPrepared()) sp->prepare();
    OnPrepareItemQuery(item, query);
    return OpenWorkQuery(query);
}

// Open and Execute are bits of WorkQueryOptions. With neither set nothing runs here and the answer
// is true; with both, a query is opened and not executed as well. Only an opened query can give
// false, when it is not active afterwards.
bool TEXLBaseJXComReportDM::OpenWorkQuery(db::Component* query) {
    const bool open = WorkQueryOptions & unsigned(WorkQueryOption::Open);
    const bool execute = WorkQueryOptions & unsigned(WorkQueryOption::Execute);
    if (!open && !execute) return true;
    if (auto* sp = dynamic_cast<db::StoredProc*>(query)) {
        // A stored procedure runs once either way; with a cursor, its rows are read after it.
        sp->execute();
        return true;
    }
    auto* q = dynamic_cast<db::Query*>(query);
    if (!q) return true;
    if (open) {
        q->open();
        return q->isActive();
    }
    q->execute();
    return true;
}

// The items come from one of four places. In multi-select mode they are all list rows for the
// master's current row, or for each marked master row in turn; otherwise they are the list's
// current row, or its marked rows. The positions of both datasets are put back after a walk.
void TEXLBaseJXComReportDM::FillList(core::TDBItemListEx& list) {
    const QString loading = qs(textbank::rstr_act_DataLoading);
    if (multiSelect_) {
        if (UseCurrentRecord) {
            FillListFromDataSet(list, true);
            return;
        }
        if (!masterDataSet_)
            throw core::InternalError("TEXLVintraReportDM.FillList", "\r\nMasterDataSet = nil");
        PositionKeeper keepMaster(masterDataSet_);
        PositionKeeper keepList(listDataSet_);
        masterDataSet_->first();
        const int count = masterDataSet_->recordCount();
        for (int i = 0; i < count; ++i) {
            if (isMarked(*masterDataSet_)) FillListFromDataSet(list, true);
            // Not called after the last row, so the master stays on a record.
            if (i + 1 < count) masterDataSet_->next();
            // Asked at i = 0, 20, 40 and so on, to spare the display a call per row.
            if (i % 20 == 0 && !ProgressAdvance(loading)) RaiseUserBreak();
        }
        return;
    }
    if (UseCurrentRecord) {
        list.Add(CreateDBItem(masterDataSet_, listDataSet_));
        return;
    }
    FillListFromDataSet(list, false);
}

// Marks in the list decide only when there is no master and allRows is false. With a master the
// mark sits on the master row, so its list rows are taken without one.
void TEXLBaseJXComReportDM::FillListFromDataSet(core::TDBItemListEx& list, bool allRows) {
    const QString loading = qs(textbank::rstr_act_DataLoading);
    PositionKeeper keep(listDataSet_);
    listDataSet_->first();
    const int count = listDataSet_->recordCount();
    int i = 0;
    while (!listDataSet_->eof() && count > 0) {
        if (allRows || masterDataSet_ || isMarked(*listDataSet_))
            list.Add(CreateDBItem(masterDataSet_, listDataSet_));
        ++i;
        if (i % 20 == 0 && !ProgressAdvance(loading)) RaiseUserBreak();
        // Outside multi-select the walk ends on the last record without stepping past it: with 3
        // records, i is 3 after the third and next() is skipped.
        if (!multiSelect_ && i == count) break;
        listDataSet_->next();
    }
}

// Answers null instead of throwing when the procedure cannot be prepared, and deletes it again.
// The callers decide what that means: ReadUserName fails, ReadInfEmitent goes on without it.
db::StoredProc* TEXLBaseJXComReportDM::CreateStoredProc(const std::string& name) {
    auto* proc = new db::StoredProc(Session(), &Components(), name);
    try {
        proc->setProcName(db::setShemaName(name, Schema()));
        proc->prepare();
    } catch (const std::exception&) {
        delete proc;
        return nullptr;
    }
    proc->setTag(1);  // the name already carries this data module's schema
    return proc;
}

// A failed creation leaves the pointer null, so the next call tries again.
db::StoredProc* TEXLBaseJXComReportDM::GetUserProc() {
    if (!userProc_) userProc_ = CreateStoredProc("xxxx.GET_USER");
    return userProc_;
}

// Tried once only: a schema without this procedure costs one attempt, and later calls answer null
// at once.
db::StoredProc* TEXLBaseJXComReportDM::GetInfEmitentProc() {
    if (!infEmitentTried_) {
        infEmitentTried_ = true;
        infEmitentProc_ = CreateStoredProc("xxxx.PARAM_PACK.INF_EMITENT");
    }
    return infEmitentProc_;
}

// The user's name is required, so a missing procedure stops the report.
void TEXLBaseJXComReportDM::ReadUserName() {
    db::StoredProc* proc = GetUserProc();
    if (!proc)
        throw core::Error(core::ErrorCategory::Database,
                          "GET_USER is not available in schema " + Schema());
    proc->execute();
    userName_ = proc->param("RESULT").value.toString();
}

// The issuer's data is optional as far as the procedure may be absent, but an error while it runs
// is shown and passed on.
void TEXLBaseJXComReportDM::ReadInfEmitent() {
    db::StoredProc* proc = GetInfEmitentProc();
    if (!proc) return;
    try {
        proc->execute();
        const db::RowSet& rows = proc->cursor("RESULT");
        // An empty result is reported and leaves the issuer values as they were.
        if (rows.empty()) {
            ShowMsg(qs(textbank::rstrNoRecords), "InfEmitentProc", core::MessageKind::Confirmation);
            return;
        }
        // Only the first row is used. A null becomes an empty text, or 0 for the issuer's number
        // and mark.
        const auto& row = rows.row(0);
        infEmitent_.clear();
        for (std::size_t i = 0; i < rows.columns().size(); ++i) {
            const std::string& column = rows.columns()[i].name;
            infEmitent_.emplace_back(column, row[i].isNull() ? std::string() : row[i].toString());
            if (core::sameText(column, "FIRM_NAME")) firmName_ = infEmitent_.back().second;
            if (core::sameText(column, "EMITENT"))
                emitentNumber_ = int(row[i].isNull() ? 0 : row[i].toInt64());
            if (core::sameText(column, "MARK"))
                emitentMark_ = int(row[i].isNull() ? 0 : row[i].toInt64());
        }
    } catch (const std::exception& e) {
        ShowMsg(qs("\r\n" + core::trim(e.what())),
                qs(GetName() + ": " + proc->procName() + ".Open"), core::MessageKind::Confirmation);
        throw;
    }
}

void TEXLBaseJXComReportDM::PrepareReport() {
    ReadUserName();
    ReadInfEmitent();
    // The issuer's number with at least four digits in brackets before the firm's name.
    std::string pattern = textbank::text(textbank::rrstr_fmt_Emitent);
    // The pattern's single placeholder takes two values, so it is widened before formatting:
    // "Issuer %s" becomes "Issuer [%.4d]%s", and number 57 with firm "Shop" gives "Issuer
    // [0057]Shop". Other characters are copied as they are.
    std::string expanded;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == 's' || pattern[i + 1] == 'S')) {
            expanded += "[%.4d]%s";
            ++i;
        } else {
            expanded += pattern[i];
        }
    }
    SetDictValue("Emitent", core::Format(expanded,
                                         {core::Variant(std::int64_t(emitentNumber_)),
                                          core::Variant(firmName_)},
                                         core::FormatSettings::enUS()));
    SetDictValue("UserName", userName_);
    // The base comes last, when the dictionary already holds both values.
    TEXLOraBaseReportDM::PrepareReport();
}

// On an exception the event is told first and the caller still gets the exception. A false answer
// from Save raises no event.
bool TEXLBaseJXComReportDM::SaveToFile(const std::string& fileName) {
    try {
        return Save(fileName);
    } catch (const std::exception& e) {
        if (OnSaveError) OnSaveError(e.what(), this);
        throw;
    }
}

// Trailing slashes are dropped before one is added, so folder "out//", title "Sales" and ext
// ".xls" give "out/Sales.xls", and the root "/" gives "/Sales.xls". The extension has to bring its
// own dot.
bool TEXLBaseJXComReportDM::SaveToFolder(const std::string& folder, const std::string& ext) {
    std::string base = folder;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The title becomes one safe file-name part.
    const std::string name = core::ValidateFileName(GetTitle());
    std::string part;
    // A slash still in the name would point into another folder, so it becomes '_'.
    for (char c : name) part += (c == '/') ? '_' : c;
    return SaveToFile(base + "/" + part + ext);
}

}  // namespace reportengine
