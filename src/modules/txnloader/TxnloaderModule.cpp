// Txnloader: the exchange of packet files with the processing centre. Its window lists the
// outgoing and incoming exchange files with their items and processing history and the refused
// transactions by type; "Загрузка" loads an incoming packet, "Выгрузка" unloads a new one,
// "Повт. выгрузка" writes an outgoing file again, and refused transactions are processed again.
#include "Swaplink.h"
#include "TxnloaderTexts.h"

#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "data/DataSetFunctions.h"
#include "data/Field.h"
#include "data/MemTable.h"
#include "db/DataSetFill.h"
#include "db/Package.h"
#include "db/Query.h"
#include "framework/DialogkitInt.h"
#include "framework/FormCommands.h"
#include "framework/MarkedList.h"
#include "framework/ModuleContext.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/SelectColumns.h"
#include "framework/TMainBaseForm.h"
#include "settings/LocalSettings.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/QtText.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace txnloader {
namespace {

using textbank::qs;

constexpr const char* kServiceGuid = "F15CF81C-1983-4469-987F-EC0C5BDD34F8";
// Minutes are nn, because mm is the month. makeLists puts this pattern on the date fields of the
// file and history lists.
constexpr const char* kDateTimeFormat = "dd.mm.yyyy hh:nn:ss";

// Rights of the service, in the order of the access-mode string.
enum Right { kLoad = 1, kLoadAgain, kProcessRefused, kUnload, kUnloadAgain };

std::string translated(std::string text) {
    return textbank::TranslateAplText(text);
}

// A routine's cursor into a table, with the translated DESCRIPTION as clcDESC when it has one.
void fillList(db::RowSet rows, data::MemTable& table) {
    // The description column is copied with its properties and renamed, then each row gets one
    // more value, so rows and columns stay equally wide. The rows come by value, so the caller's
    // set does not get the extra column. Without a DESCRIPTION column the table is filled as it
    // is.
    if (const int description = rows.columnIndex("DESCRIPTION"); description >= 0) {
        db::Column column = rows.columns()[std::size_t(description)];
        column.name = "clcDESC";
        rows.columns().push_back(column);
        for (db::Row& row : rows.rows())
            row.push_back(core::Variant(translated(row[std::size_t(description)].toString())));
    }
    db::fillDataSet(rows, table);
}

// Titles the fields of a cursor table, hides the others, and keeps them so at each filling.
void titleFields(data::DataSet& table, std::vector<framework::SelectColumn> columns) {
    // All fields are hidden first, so a cursor column that is not listed is kept but not shown,
    // and a listed one the cursor lacks is skipped. It works on the fields present at the call, so
    // it has to follow the filling of the table.
    for (int i = 0; i < table.fieldCount(); ++i) table.field(i).setVisible(false);
    for (const framework::SelectColumn& column : columns)
        if (data::Field* field = table.findField(column.field)) {
            field->setVisible(true);
            field->setDisplayLabel(textbank::text(*column.title));
        }
}

// The window holds three chains of lists: incoming files, their items and their history; outgoing
// files and their items; refused types and their transactions. A move in a master list runs its
// follow method, which reads the dependent list again and ends in updateActions. Loading and
// unloading go through the Swaplink interfaces, processing refused transactions goes straight to
// CHANGE_PACK.
class TLoadFrm : public framework::TMainBaseForm {
public:
    explicit TLoadFrm(const framework::FormArgs& args)
        : TMainBaseForm(args),
          changePack_(framework::schemaPackage(*this, "CHANGE_PACK")),
          outPack_(framework::schemaPackage(*this, "CHANGE_OUT_PACK")),
          paramPack_(framework::schemaPackage(*this, "PARAM_PACK")) {
        setObjectName("TLoadFrm");
        resize(900, 620);
        // The order matters: layOut puts the queries of makeLists into grids and the actions of
        // makeActions into tool bars, so both must exist by then.
        makeLists();
        makeActions();
        layOut();
    }

protected:
    void FillFuncAccessList() override {
        // One callback is registered for each of the five rights, in the order of the enum. The
        // passed flag is not used, since updateActions reads the rights again through holds.
        for (int right = kLoad; right <= kUnloadAgain; ++right)
            AddAccessProc([this](bool) { updateActions(); });
    }

    void AfterCreateForm() override {
        TMainBaseForm::AfterCreateForm();
        // Without a session nothing is read: the lists stay unopened and the server, issuer and
        // branch numbers stay 0.
        if (!GetSessionQuietly()) return;
        runAction("TLoadFrm.FormShow", [this] {
            framework::openQuietly(*OraQuery1());
            // The dependent lists are read by an explicit call after opening, not left to the
            // scroll event.
            followIncoming();
            server_ = outPack_->execFunc("GET_CHANGE_SERVER").toInt64();
            // This installation's own issuer and branch are read once here. load passes them on as
            // the required addressee of a packet, exportPacket as its sender.
            const db::Params own = paramPack_->execProc("GET_MY_SERVER");
            issuer_ = int(own.byName("PEMITENT").value.toInt64());
            branch_ = int(own.byName("PFILIAL").value.toInt64());
            // The change types serve twice: as the items of a new unload and as the list
            // showElements displays.
            fillList(outPack_->execCursor("GET_CHANGE_OUT_TYPE"), chgTypes_);
            titleFields(chgTypes_,
                        {{"TYPE_NAME", &rstrTlColType}, {"clcDESC", &rstrTlColElements}});
            framework::openQuietly(*filesOut_);
            followOutgoing();
            readRefusedTypes();
        });
        // The tab signals are connected after the tabs are added, so the page shown first has not
        // been announced by one. This call gives it its current data set, counter and colours.
        pageChanged();
    }

    void SetTexts() override {
        TMainBaseForm::SetTexts();
        framework::stretchGrids(this);
        KeepOwnCaption();
        // layOut adds the tabs with empty titles and they are named here, by index, so the order
        // of the addTab calls must match these lines.
        pages_->setTabText(0, qs(rstrTlExchange));
        pages_->setTabText(1, qs(rstrTlRefused));
        inner_->setTabText(0, qs(rstrTlOutFiles));
        inner_->setTabText(1, qs(rstrTlInFiles));
        framework::captionActions(*this, {{actShowChgElem_, &rstrTlShowChgElem},
                                          {actReunload_, &rstrTlReunload},
                                          {actOutTrn_, &rstrTlOutTrn},
                                          {actInErrors_, &rstrTlInErrors},
                                          {recompile_, &rstrTlRecompile}});
        actReunload_->setToolTip(qs(rstrTlReunloadHint));
        actOutTrn_->setToolTip(qs(rstrTlOutTrnHint));
        actInErrors_->setToolTip(qs(rstrTlInErrorsHint));
        unloadBtn_->setText(qs(rstrTlUnload));
        loadBtn_->setText(qs(rstrTlLoad));
        loadBtn_->setToolTip(qs(rstrTlLoadHint));
        historyGrid_->setToolTip(qs(rstrTlHistory));
    }

    // The grid report: the incoming files with their items, or the items with their history,
    // by the grid that has the focus; otherwise the framework's.
    void ReportByGrid() override {
        // The grids are found by the names layOut gives them, so a name changed there has to be
        // changed here and in pageChanged too.
        QTableView* files = findChild<QTableView*>("dbgFileIn");
        QTableView* items = findChild<QTableView*>("dbgFileInItems");
        if (GetActiveGrid() == files)
            return RunGridReport(FindGridIntf(files), FindGridIntf(items));
        if (GetActiveGrid() == items)
            return RunGridReport(FindGridIntf(items), FindGridIntf(historyGrid_));
        TMainBaseForm::ReportByGrid();
    }

private:
    // The right's number is the index into the mode string, whose position 0 belongs to none of
    // these rights. With "010010" kLoad (1) and kUnload (4) are held and the others are not. A
    // string too short to reach the index means the right is missing.
    bool holds(int right) const {
        return mode().size() > std::size_t(right) && mode()[std::size_t(right)] == '1';
    }

    // ---- lists ---------------------------------------------------------------------------
    void makeLists() {
        // The file lists' statements and sorts are their marked lists' (layOut).
        framework::QueryDataSet& in = *OraQuery1();
        // The :ID_FILE parameter is filled by follow with the key of the current incoming file
        // before each opening.
        itemsIn_ =
            CreateQuery("V_FILE_ITEMS",
                        "SELECT * FROM &shema.V_CHANGE_FILE_IN_ITEMS WHERE ID_FILE = :ID_FILE "
                        "&ORDER &FIELD");
        framework::setOrder(*itemsIn_, "COUNT_ITEMS");
        describe(*itemsIn_,
                 {{"clcDESC", &rstrTlColDescription}, {"COUNT_ITEMS", &rstrTlColRecords}});
        // The history hangs on the item and not on the file: its :ID is the ID of the current row
        // of itemsIn_.
        history_ = CreateQuery("V_FILE_ITEMS_DESC",
                               "SELECT * FROM &shema.V_CHANGE_FILE_IN_ITEMS_DESC WHERE "
                               "ID_FILE_ITEMS = :ID &ORDER &FIELD");
        framework::setOrder(*history_, "DATEOF");
        describe(*history_, {{"DATEOF", &rstrTlColTakenAt},
                             {"clcDESC", &rstrTlColDescription},
                             {"ITEMS_COUNT", &rstrTlColRecords}});
        filesOut_ = CreateQuery("V_FILE_OUT");
        itemsOut_ = CreateQuery("V_FILE_OUT_ITEMS",
                                "SELECT * FROM &shema.V_CHANGE_FILE_OUT_ITEMS WHERE ID_FILE = "
                                ":ID_FILE &ORDER &FIELD");
        framework::setOrder(*itemsOut_, "RANGE");
        describe(*itemsOut_,
                 {{"clcDESC", &rstrTlColDescription}, {"ITEMS_COUNT", &rstrTlColCount}});
        for (data::DataSet* ds :
             {static_cast<data::DataSet*>(&in), static_cast<data::DataSet*>(history_),
              static_cast<data::DataSet*>(filesOut_)})
            ds->events().afterOpen = [before = ds->events().afterOpen](data::DataSet& d) {
                // The handler that was there before is captured by copy and runs first, so this
                // one adds to it instead of replacing it. One handler serves three lists with
                // different date columns, and the names a list lacks are skipped.
                if (before) before(d);
                for (const char* name : {"DATE_OF_SEND", "DATE_OF_IN", "DATEOF", "DATE_OF"})
                    if (data::Field* f = d.findField(name)) f->setDisplayFormat(kDateTimeFormat);
            };
        // From here on a move in a master list reads its dependents again. The item list has a
        // handler of its own, because the history depends on the item and not on the file.
        in.events().afterScroll = [this](data::DataSet&) { followIncoming(); };
        itemsIn_->events().afterScroll = [this](data::DataSet&) { followItem(); };
        filesOut_->events().afterScroll = [this](data::DataSet&) { followOutgoing(); };
        errTypes_.events().afterScroll = [this](data::DataSet&) { followRefusedType(); };
    }

    // A list of items or history: the translated description as clcDESC ("NF_FILE" rows keep
    // the file's own text), the fields shown.
    void describe(framework::QueryDataSet& q, std::vector<framework::SelectColumn> columns) {
        framework::dressSelectDataSet(
            q, nullptr, std::move(columns),
            [](data::DataSet& ds) {
                const std::string text = ds.fieldByName("DESCRIPTION").asString();
                // DESC_TYPE is looked up without requiring it, so in a list that has no such
                // column every description is translated.
                const data::Field* kind = ds.findField("DESC_TYPE");
                return kind && kind->asString() == "NF_FILE" ? text : translated(text);
            },
            "clcDESC");
    }

    static std::string incomingCaption(data::DataSet& ds) {
        // The dates are taken as display text, so they follow the display format of their fields.
        // The second label is put in lower case because it stands in the middle of the sentence.
        return core::Format(textbank::text(rstrFile) + " №%d. " + textbank::text(rstr_Sended) +
                                " %s " + core::lowerCase(textbank::text(rstr_Commited)) + " %s",
                            {ds.fieldByName("ID_FILE").value().toInt64(),
                             ds.fieldByName("DATE_OF_SEND").displayText(),
                             ds.fieldByName("DATE_OF_IN").displayText()},
                            core::FormatSettings::ruRU());
    }
    static std::string outgoingCaption(data::DataSet& ds) {
        return core::Format(
            textbank::text(rstrFile) + " №%d. " + textbank::text(rstr_Created) + " %s",
            {ds.fieldByName("ID_FILE").value().toInt64(), ds.fieldByName("DATE_OF").displayText()},
            core::FormatSettings::ruRU());
    }

    static void follow(const data::DataSet& master, const char* key,
                       framework::QueryDataSet& detail, const char* param) {
        // The detail is closed before its parameter changes and opened again after, so its rows
        // belong to the new key. Without a master row the key is -1: the detail is still opened,
        // and does not keep the rows of the previous master.
        detail.close();
        detail.query().setParam(param, framework::hasRows(master)
                                           ? master.fieldByName(key).value()
                                           : core::Variant(std::int64_t(-1)));
        framework::openQuietly(detail);
    }
    void followIncoming() {
        // Two levels have to be renewed: once the items are those of the new file, the history
        // must follow whichever item is now current.
        follow(*OraQuery1(), "ID_FILE", *itemsIn_, "ID_FILE");
        followItem();
    }
    void followItem() {
        follow(*itemsIn_, "ID", *history_, "ID");
        // The actions depend on which lists have rows, so they are judged again after the detail
        // has been read.
        updateActions();
    }
    void followOutgoing() {
        follow(*filesOut_, "ID_FILE", *itemsOut_, "ID_FILE");
        updateActions();
    }
    void readRefusedTypes() {
        fillList(changePack_->execCursor("GET_ERROR_TYPE"), errTypes_);
        // The titles are set again after each filling, and the transactions are then read for the
        // type that is current in the new list.
        titleFields(errTypes_, {{"clcDESC", &rstrTlColTrnTypes}});
        followRefusedType();
    }
    void followRefusedType() {
        // Without a refused type an empty row set without columns is used, and no database call is
        // made. The labels below are therefore set only on fields that are found.
        const bool any = framework::hasRows(errTypes_);
        fillList(any ? changePack_->execCursor("GET_ERROR_TRN",
                                               {errTypes_.fieldByName("TYPE_NAME").value()})
                     : db::RowSet(),
                 errTrn_);
        if (data::Field* f = errTrn_.findField("CONTENT"))
            f->setDisplayLabel(textbank::text(rstrTlColRecord));
        if (data::Field* f = errTrn_.findField("MESSAGE"))
            f->setDisplayLabel(textbank::text(rstrTlColReason));
        if (data::Field* f = errTrn_.findField("ID_FILE"))
            f->setDisplayLabel(textbank::text(rstrTlColFileNo));
        // The tooltip carries the description of the current type and is emptied when there is
        // none.
        errTypesGrid_->setToolTip(any ? qs(errTypes_.fieldByName("clcDESC").asString())
                                      : QString());
        updateActions();
    }

    // ---- layout and commands ---------------------------------------------------------------
    void makeActions() {
        // The actions are made without captions, which SetTexts gives them. Their handlers check
        // rows, and where needed rights, themselves, so an enabled action may still refuse.
        actShowChgElem_ =
            framework::operationAction(*this, "actShowChgElem", [this] { showElements(); });
        actReunload_ = framework::operationAction(*this, "actReunload", [this] { unloadAgain(); });
        actOutTrn_ = framework::operationAction(*this, "actOutTrn", [this] { showOutgoingItem(); });
        actInErrors_ =
            framework::operationAction(*this, "actInErrors", [this] { showItemErrors(); });
        recompile_ =
            framework::operationAction(*this, "Recompile_Error_Trn", [this] { processRefused(); });
    }

    void layOut() {
        pages_ = new QTabWidget(this);
        pages_->setObjectName("PageControl1");
        auto* exchange = new QWidget(pages_);
        auto* exchangeLayout = new QVBoxLayout(exchange);
        inner_ = new QTabWidget(exchange);
        inner_->setObjectName("PageControl2");
        inner_->setTabPosition(QTabWidget::South);
        exchangeLayout->addWidget(inner_);

        auto* outPage = new QWidget(inner_);
        auto* outLayout = new QVBoxLayout(outPage);
        outLayout->addWidget(
            framework::actionBar(outPage, "tbOut", {actShowChgElem_, actReunload_, actOutTrn_}));
        outList_ = fileList(*filesOut_, "&SHEMA.V_CHANGE_FILE_OUT V", "dbgFileOut",
                            {{"ID_FILE", &rstrTlColFileNo},
                             {"DATE_OF", &rstrTlColCreated},
                             {"NAME", &rstrTlColFile}},
                            &rstrTlOutFiles, [](data::DataSet& ds) { return outgoingCaption(ds); });
        // The file list gets two parts of the height and the items below it one; the counter label
        // between them has no stretch.
        outLayout->addWidget(outList_->grid(), 2);
        outLayout->addWidget(outList_->countLabel());
        outLayout->addWidget(AddGrid(*itemsOut_, "dbgFileOutItems", qs(rstrTlOutFiles)), 1);
        // The outgoing page is index 0 and the incoming one index 1. SetTexts, outgoingShown,
        // pageChanged and showPage rely on these numbers.
        inner_->addTab(outPage, QString());

        auto* inPage = new QWidget(inner_);
        auto* inLayout = new QVBoxLayout(inPage);
        inLayout->addWidget(framework::actionBar(inPage, "tbIn", {actInErrors_}));
        inList_ = fileList(*OraQuery1(), "&SHEMA.V_CHANGE_FILE_IN V", "dbgFileIn",
                           {{"ID_FILE", &rstrTlColFileNo},
                            {"DATE_OF_SEND", &rstrTlColSent},
                            {"DATE_OF_IN", &rstrTlColTaken},
                            {"NAME", &rstrTlColFile}},
                           &rstrTlInFiles, [](data::DataSet& ds) { return incomingCaption(ds); });
        inLayout->addWidget(inList_->grid(), 2);
        inLayout->addWidget(inList_->countLabel());
        inLayout->addWidget(AddGrid(*itemsIn_, "dbgFileInItems", qs(rstrTlInFiles)), 1);
        historyGrid_ = AddGrid(*history_, "dbgFileInHistory", qs(rstrTlHistory));
        // On this page the height is shared 2 : 1 : 1 among files, items and history, so the file
        // list takes about half of it.
        inLayout->addWidget(historyGrid_, 1);
        inner_->addTab(inPage, QString());
        pages_->addTab(exchange, QString());

        auto* refused = new QWidget(pages_);
        auto* refusedLayout = new QVBoxLayout(refused);
        refusedLayout->addWidget(framework::actionBar(refused, "tbRefused", {recompile_}));
        errTypesGrid_ = AddGrid(errTypes_, "dbgErrorType", qs(rstrTlRefused));
        refusedLayout->addWidget(errTypesGrid_, 1);
        refusedLayout->addWidget(AddGrid(errTrn_, "dbgErrorTrn", qs(rstrTlRefused)), 2);
        // The refused transactions are index 1 of the outer tabs, which pageChanged tests first.
        pages_->addTab(refused, QString());
        clientLayout()->addWidget(pages_, 1);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        // The two buttons stand below the tabs, not on a page, so they can be reached from all
        // pages. load and unload switch to the page they concern by themselves.
        unloadBtn_ = framework::operationButton(*this, this, "actUnload", [this] { unload(); });
        loadBtn_ = framework::operationButton(*this, this, "ActLoad", [this] { load(); });
        buttons->addWidget(unloadBtn_);
        buttons->addWidget(loadBtn_);
        buttons->addSpacing(10);
        clientLayout()->addLayout(buttons);

        // Connected only now, because pageChanged uses both file lists and, through updateActions,
        // both buttons.
        connect(pages_, &QTabWidget::currentChanged, this, [this] { pageChanged(); });
        connect(inner_, &QTabWidget::currentChanged, this, [this] { pageChanged(); });
    }

    // A file list with the mark column, whose marks the server keeps, and its counter of
    // rows and marks; the columns in the order given, with the file's caption calculated.
    std::unique_ptr<framework::MarkedList> fileList(
        framework::QueryDataSet& query, const char* from, const char* gridName,
        std::vector<framework::SelectColumn> columns, const textbank::NamedText* hint,
        std::function<std::string(data::DataSet&)> caption) {
        framework::ListSpec spec{.from = from, .orderBy = "ID_FILE", .marked = true, .hint = hint};
        // The list specification is filled before the mark column is added below, so it holds only
        // the columns the caller named.
        for (const framework::SelectColumn& c : columns) spec.columns.push_back({c.field, c.title});
        auto list = std::make_unique<framework::MarkedList>(*this, query, std::move(spec));
        list->grid()->setObjectName(gridName);
        // The mark column goes in front of the caller's columns and is passed only to the dressing
        // of the grid.
        columns.insert(columns.begin(), {framework::kRCheckField, &textbank::rstrMarkColumn});
        framework::dressSelectDataSet(query, list->grid(), std::move(columns), std::move(caption));
        return list;
    }

    bool outgoingShown() const {
        return pages_->currentIndex() == 0 && inner_->currentIndex() == 0;
    }

    void pageChanged() {
        // The marked-row counter under the file list of the page.
        if (pages_->currentIndex() == 1) {
            // The refused page has no marked list, so only the current data set changes here and
            // the counter label set earlier is left as it was.
            SetCurrentDataSet(&errTypes_);
        } else if (inner_->currentIndex() == 0) {
            SetChkStateLabel(outList_->countLabel());
            SetCurrentDataSet(filesOut_);
        } else {
            SetChkStateLabel(inList_->countLabel());
            SetCurrentDataSet(OraQuery1());
        }
        // The title cells of the file grids: one colour while the outgoing page is active.
        const QString colour = outgoingShown() ? "#D5CBAC" : "#C2D6DC";
        // All five grids get the same colour at once, including those on the page that is not
        // shown, and a name that is not found is skipped.
        for (const char* name :
             {"dbgFileOut", "dbgFileOutItems", "dbgFileIn", "dbgFileInItems", "dbgFileInHistory"})
            if (auto* grid = findChild<QTableView*>(name))
                grid->setStyleSheet("QHeaderView::section { background-color: " + colour + "; }");
        updateActions();
    }

    void updateActions() {
        // The actions are made after the lists, and recompile_ is the last of them. A call that
        // comes before it exists returns without touching anything.
        if (!recompile_) return;
        // The two buttons depend on the rights alone, since a load or a new unload needs no
        // current row.
        unloadBtn_->setEnabled(holds(kUnload));
        loadBtn_->setEnabled(holds(kLoad));
        // Enabled by rows only: the right to unload again is tested in unloadAgain, which tells
        // the user when it is missing.
        actReunload_->setEnabled(framework::hasRows(*filesOut_));
        actOutTrn_->setEnabled(framework::hasRows(*itemsOut_));
        // An open list is enough here, even an empty one; showItemErrors answers a missing item
        // with a beep.
        actInErrors_->setEnabled(itemsIn_->active());
        // The conditions stand in this order on purpose: CAN_RECOMP is read only after the type
        // list is known to have a row.
        recompile_->setEnabled(holds(kProcessRefused) && framework::hasRows(errTypes_) &&
                               framework::hasRows(errTrn_) &&
                               errTypes_.fieldByName("CAN_RECOMP").value().toInt64() == 1);
    }

    void showPage(int inner) {
        pages_->setCurrentIndex(0);
        inner_->setCurrentIndex(inner);
    }

    // "Загрузка": a packet chosen in the load folder is loaded whole, then shown in the list.
    void load() {
        // The right is tested here as well as on the button, so the operation does not depend on
        // the button's state.
        if (!holds(kLoad))
            return ShowMsgKind(textbank::text(rstr_NotHaveRightToUploadPacket),
                               core::MessageKind::Information);
        std::unique_ptr<ISelFile> select;
        if (!GetISelFile(kSwaplinkVersion, select))
            throw core::Error(core::ErrorCategory::External, textbank::text(rstrTlNoSelFile));
        // The incoming page is brought up before the file is chosen, so it stays in front even
        // when the choice is cancelled.
        showPage(1);
        select->SetFolder(settings::LocalSettings::forCurrentProgram().GetLoadFolder());
        select->SetMask("*.dat");
        // The issuer and branch must be set before Execute, which refuses a packet addressed to
        // anyone else.
        select->SetFilial(branch_);
        select->SetEmitent(issuer_);
        select->SetKind(1);
        std::string fileName;
        if (!select->Execute(fileName)) return;
        std::unique_ptr<IBlkLoader> loader;
        if (!GetIBlkLoader(kSwaplinkVersion, loader, GetSession(), GetShema(), this))
            throw core::Error(core::ErrorCategory::External, textbank::text(rstrTlNoBlkLoader));
        // Loading a file again is a right of its own. Without it the load still runs, and the
        // missing permission is passed to the database with the file.
        loader->SetRepeatAllowed(holds(kLoadAgain));
        loader->SetProgress(nullptr);
        // The loader reopens these two lists with the parameters they have, which are those of the
        // file that was current before. The steps after Load move them to the new file.
        loader->SetQueries(itemsIn_, history_);
        loader->Load(fileName);
        data::DataSet& in = *OraQuery1();
        // The order matters: the new file can be found only after the list is read again, and its
        // items can be read only once it is the current row.
        in.refresh();
        in.locate("ID_FILE", {select->GetFileID()});
        followIncoming();
        // A load can add refused transactions, so the list on the other page is renewed as well.
        readRefusedTypes();
        // The load ends with what it took in: the file and the records of each of its items.
        std::string loaded = textbank::format(
            rstrTlPacketLoaded, {in.fieldByName("ID_FILE").asString(),
                                 std::filesystem::path(fileName).filename().string()});
        data::CursorKeeper keep(*itemsIn_);
        for (itemsIn_->first(); !itemsIn_->eof(); itemsIn_->next()) {
            const data::Field* description = itemsIn_->findField("clcDESC");
            // An item is named by its description, and by its type name when the description is
            // missing or empty.
            std::string item = description ? description->asString() : std::string();
            if (const data::Field* type = itemsIn_->findField("TYPE_NAME"); item.empty() && type)
                item = type->asString();
            // Each item adds one line to the message: its name, the label for records and the
            // count stored in COUNT_ITEMS.
            loaded += "\n" + item + " - " + textbank::text(rstrTlColRecords) + ": " +
                      itemsIn_->fieldByName("COUNT_ITEMS").asString();
        }
        ShowMsgKind(loaded, core::MessageKind::Information);
    }

    void unload() {
        // Two gates stand before a new unload, the right and the user's consent; a refused
        // confirmation leaves everything as it is.
        if (!holds(kUnload))
            return ShowMsgKind(textbank::text(rstr_NotHaveRightToUnloadPacket),
                               core::MessageKind::Information);
        if (Confirm(textbank::text(rstr_cnfUnLoadTrn))) exportPacket(false);
    }

    void unloadAgain() {
        if (!holds(kUnloadAgain))
            return ShowMsgKind(textbank::text(rstr_NotHaveRightToRepeatUnPckt),
                               core::MessageKind::Information);
        // Without a current outgoing file there is nothing to send again, and the method returns
        // silently.
        if (!framework::hasRows(*filesOut_)) return;
        if (AskYesNo(textbank::format(rstr_fmtUnLoadFileNum,
                                      {filesOut_->fieldByName("ID_FILE").asString()}),
                     textbank::text(rstr_ConfirmUnloadFile)))
            exportPacket(true);
    }

    // A new packet of every change type (file number 0 for each), or the current outgoing file's
    // items again under its number.
    void exportPacket(bool again) {
        showPage(0);
        // The current file is remembered before anything changes, because the list is refreshed
        // after a new unload. It is null when the list has no rows.
        const core::Variant current = framework::hasRows(*filesOut_)
                                          ? filesOut_->fieldByName("ID_FILE").value()
                                          : core::Variant();
        std::unique_ptr<IDataExport> out;
        if (!GetIDataExport(kSwaplinkVersion, out, GetSession(), GetShema(), this))
            throw core::Error(core::ErrorCategory::External, textbank::text(rstrTlNoDataExport));
        out->SetProgress(nullptr);
        out->SetFolder(settings::LocalSettings::forCurrentProgram().GetUnLoadFolder());
        out->SetServer(issuer_, branch_);
        out->SetReunload(again);
        // A repeated unload walks the items of the current outgoing file, a new one walks all
        // change types. Both sources have TYPE_NAME and clcDESC, so one loop serves them.
        data::DataSet& source = again ? static_cast<data::DataSet&>(*itemsOut_) : chgTypes_;
        // The returned handle has to accompany each AddItem. The server number goes both into the
        // title and into the packet itself.
        const int packet = out->BeginPacket(
            textbank::format(rstr_fmtServerOfExhangeNum, {std::to_string(server_)}), 0,
            int(server_), 0);
        {
            // The scope ends before Execute, so the quiet state covers only the walk through the
            // rows and the return to the first one.
            data::ControlsDisabled quiet(source);
            for (source.first(); !source.eof(); source.next())
                out->AddItem(packet, again ? source.fieldByName("ID_FILE").value().toInt64() : 0,
                             source.fieldByName("TYPE_NAME").asString(), 0, 0, 0,
                             source.fieldByName("clcDESC").asString());
            source.first();
        }
        // Up to here the export has only collected its items; this call creates or looks up the
        // outgoing file, reads the records and writes the packet.
        out->Execute();
        // Only a new unload adds a row to the list. The cursor then goes back to the file that was
        // current before, not to the new one, and the items are read for it.
        if (!again) filesOut_->refresh();
        if (!current.isNull()) filesOut_->locate("ID_FILE", {current});
        followOutgoing();
    }

    void showElements() {
        framework::ShowDataSetDesc(
            &chgTypes_, textbank::format(rstr_fmtServerOfExhangeNum, {std::to_string(server_)}),
            textbank::text(rstrTlShowChgElem));
    }

    void showOutgoingItem() {
        if (!framework::hasRows(*itemsOut_)) return;
        data::MemTable rows;
        // This is the same cursor the export writes a packet's records from, asked for one file
        // and one type, so the user sees the data behind the item.
        fillList(outPack_->execCursor("GET_TRN_FOR_FILE",
                                      {itemsOut_->fieldByName("ID_FILE").value(),
                                       itemsOut_->fieldByName("TYPE_NAME").value()},
                                      "DATASET"),
                 rows);
        framework::ShowDataSetDescRC(
            &rows,
            textbank::format(rstr_FileOfExchange, {itemsOut_->fieldByName("ID_FILE").asString()}),
            itemsOut_->fieldByName("clcDESC").asString(), 550, 700);
    }

    // "Ошибки": the item's refused transactions, and with the right their processing again.
    void showItemErrors() {
        // The action is enabled for an open but empty list, so the missing row is handled here.
        if (!framework::hasRows(*itemsIn_)) return core::beep();
        const std::string file = itemsIn_->fieldByName("ID_FILE").asString();
        const std::string description = itemsIn_->fieldByName("clcDESC").asString();
        // One call returns both the refused transactions, as the DATASET cursor, and the
        // PCAN_RECOMP flag that decides further down whether processing is offered.
        const db::Params result =
            changePack_->execProc("ERROR_TRN_IN_FILE", {itemsIn_->fieldByName("ID").value()});
        // This is a reference into result, which therefore has to stay alive while the rows are
        // used.
        const db::RowSet& rows = *result.byName("DATASET").cursor;
        if (rows.empty())
            return ShowMsgKind(core::Format(textbank::text(rstrFile) + " №%s\n\"%s\"\n" +
                                                textbank::text(rstr_AllTrnWorkedCorrect),
                                            {file, description}, core::FormatSettings::ruRU()),
                               core::MessageKind::Information);
        data::MemTable table;
        // fillList works on its own copy, so the translated column it adds does not reach result.
        fillList(rows, table);
        table.fieldByName("CONTENT").setDisplayLabel(textbank::text(rstrTlColRecord));
        table.fieldByName("MESSAGE").setDisplayLabel(textbank::text(rstrTlColReason));
        framework::ShowDataSetDescRC(&table, textbank::format(rstr_FileOfExchange, {file}),
                                     description, 550, 700);
        // Processing is offered only with the right and a flag of exactly 1. The null test comes
        // before the conversion, so an unset flag counts as not allowed.
        if (!holds(kProcessRefused) || result.byName("PCAN_RECOMP").value.isNull() ||
            result.byName("PCAN_RECOMP").value.toInt64() != 1)
            return;
        if (!Confirm(textbank::text(rstr_WorkedIncorrectTrn))) return;
        std::string text;
        {
            // The wait window lives as long as this block and is gone before the result is shown,
            // also when the call throws. The text is declared outside so that it outlives the
            // block.
            std::unique_ptr<QWidget> wait(framework::ShowGIF(waitText()));
            text = changePack_
                       ->execProc("RECOMPILE_CHANGE_TYPE_IN_FILE",
                                  {itemsIn_->fieldByName("ID").value()})
                       .byName("RESULT")
                       .value.toString();
            RefreshDataSet(history_);
        }
        // Processing may have changed what is still refused, so the refused types and their
        // transactions are read again before the result is reported.
        readRefusedTypes();
        ShowMsg(text, textbank::text(rstr_ResultWorkedOfNegativeTrn),
                core::MessageKind::Information);
    }

    // "Обработать": every refused transaction of the current type judged again.
    void processRefused() {
        if (!holds(kProcessRefused))
            return ShowMsgKind(textbank::text(rstr_NotHaveRightToWorkBadTrn),
                               core::MessageKind::Information);
        if (!framework::hasRows(errTypes_)) return;
        if (!Confirm(textbank::text(rstr_WorkedNegativeTrn))) return;
        // The type is copied before the call, because readRefusedTypes refills the table it comes
        // from. The copy then serves to find the same type again.
        const core::Variant type = errTypes_.fieldByName("TYPE_NAME").value();
        std::string text;
        {
            std::unique_ptr<QWidget> wait(framework::ShowGIF(waitText()));
            text = changePack_->execProc("RECOMPILE_CHANGE_TYPE", {type})
                       .byName("RESULT")
                       .value.toString();
        }
        readRefusedTypes();
        // Returns to the type just processed if it is still in the list; when nothing of it is
        // refused any more there may be no such row.
        errTypes_.locate("TYPE_NAME", {type});
        // The history of the current incoming item is read again too, as the processed
        // transactions may belong to it.
        followItem();
        ShowMsg(text, textbank::text(rstr_ResultWorkedOfNegativeTrn),
                core::MessageKind::Information);
    }

    static std::string waitText() {
        return textbank::text(rstr_msg_PleaseWait) + "...\r" +
               textbank::text(rstr_ProcessWorkedTrn);
    }

    std::unique_ptr<db::Package> changePack_, outPack_, paramPack_;
    std::unique_ptr<framework::MarkedList> outList_, inList_;
    // The four queries are made by CreateQuery in makeLists and are not deleted through these
    // pointers.
    framework::QueryDataSet* itemsIn_ = nullptr;
    framework::QueryDataSet* history_ = nullptr;
    framework::QueryDataSet* filesOut_ = nullptr;
    framework::QueryDataSet* itemsOut_ = nullptr;
    // These tables are filled from package cursors by fillList and have no statement of their own,
    // so they change only when they are filled again.
    data::MemTable chgTypes_, errTypes_, errTrn_;
    QTabWidget* pages_ = nullptr;
    QTabWidget* inner_ = nullptr;
    QTableView* historyGrid_ = nullptr;
    QTableView* errTypesGrid_ = nullptr;
    QPushButton* unloadBtn_ = nullptr;
    QPushButton* loadBtn_ = nullptr;
    QAction* actShowChgElem_ = nullptr;
    QAction* actReunload_ = nullptr;
    QAction* actOutTrn_ = nullptr;
    QAction* actInErrors_ = nullptr;
    QAction* recompile_ = nullptr;
    // Read once in AfterCreateForm and used from then on for the packet header and title; 0 until
    // then.
    std::int64_t server_ = 0;
    int issuer_ = 0, branch_ = 0;
};

framework::ModuleContext& txnloaderModule() {
    // Built at the first call and shared by all later ones. The rights are listed in the order of
    // the Right enum, the first being kLoad; a right inserted in one place must be inserted at the
    // same place in the other, or holds would test the wrong one.
    static framework::ModuleContext module(
        TESS_MODULE_NAME, TESS_MODULE_VERSION,
        {{.guid = kServiceGuid,
          .name = {"Модуль обмена", "Exchange module"},
          .description = {"Модуль обмена", "Exchange module"},
          .iconName = "ICON1",
          .rights = {{"Загрузка файла обмена", "Loading an exchange file"},
                     {"Повторная загрузка файла обмена", "Loading an exchange file again"},
                     {"Обработка некорректных транзакций", "Processing refused transactions"},
                     {"Выгрузка файлов обмена", "Unloading exchange files"},
                     {"Повторная выгрузка файлов обмена", "Unloading exchange files again"}},
          .create = [](const framework::ServiceArgs& a) -> framework::ITessaron* {
              return framework::TMainBaseForm::CreateService<TLoadFrm>(a);
          }}},
        {"Загрузка данных", "Data import"});
    return module;
}

}  // namespace
}  // namespace txnloader

TESS_SERVICE_MODULE(txnloader::txnloaderModule)
