// Data windows on a fresh stand-in database: marks kept on the server, mass marking, the
// record-count label, saved sort orders, the grid interface, rights and number settings; the
// refusal to close while busy, settings saved however the window goes, the grids' wheel and
// empty look, a statement the server refuses, filter radio groups and the maximised size.
#include "RecordingMessages.h"
#include "StandInFixture.h"

#include "framework/AccessList.h"
#include "framework/IDBGrid.h"
#include "framework/LibraryBinding.h"
#include "framework/QueryDataSet.h"
#include "framework/RowMarks.h"
#include "framework/TBaseForm.h"
#include "framework/TDBGridIntObj.h"
#include "framework/TMainBaseForm.h"
#include "framework/TRCheckingObject.h"
#include "framework/TRcheckObjectsDM.h"
#include "framework/UiAction.h"
#include "widgets/TPlusDBGrid.h"
#include "widgets/TQSearch.h"

#include "core/Error.h"
#include "core/TDBItemList.h"
#include "data/DataSetModel.h"
#include "data/MemTable.h"
#include "db/Package.h"
#include "db/Query.h"
#include "db/StoredProc.h"
#include "ini/LocalFolders.h"
#include "settings/FormSettings.h"
#include "textbank/ComColors.h"
#include "widgets/MaximisedBelowMain.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>

namespace {

using framework::MarkMode;

// The window, the marking object and the counting queries share this key, so storedMarks sees just
// the marks made under it.
const char* kGuid = "{7D2B0C11-0000-4000-8000-00000000C0DE}";

// Counts the calls of the mark routines of the stand-in schema while it lives.
class RoutineCalls {
public:
    // Swaps each routine for a wrapper that counts and then runs the original body, so marks are
    // really stored while calls are counted. The wrappers hold a pointer to this object, which
    // therefore must stay at its address and outlive every call.
    RoutineCalls() {
        for (const char* name :
             {"INS_ORDER_LINES_REPORT", "DEL_ORDER_LINES_REPORT", "RCHECK_ROWS"}) {
            const db::RoutineDef* def =
                db::RoutineRegistry::global().find("TEMP_SELECT_PACK", name);
            // Copied before the registry entry is replaced, because the destructor needs the
            // untouched definition.
            saved_.push_back(*def);
            db::RoutineDef counted = *def;
            counted.body = [this, body = def->body, key = std::string(name)](db::CallContext& c) {
                // Counted before the body runs, so a call that throws is counted too.
                ++calls[key];
                body(c);
            };
            db::RoutineRegistry::global().replace(std::move(counted));
        }
    }
    // Puts the originals back, so later tests do not call into a dead object.
    ~RoutineCalls() {
        for (auto& def : saved_) db::RoutineRegistry::global().replace(def);
    }
    int total() const {
        int n = 0;
        for (const auto& [name, count] : calls) n += count;
        return n;
    }
    // Reading a name with [] adds a zero entry, which leaves total() unchanged.
    std::map<std::string, int> calls;

private:
    std::vector<db::RoutineDef> saved_;
};

// A list of cards whose marks the server keeps, with its record-count label.
class CardsWindow : public framework::TMainBaseForm {
public:
    // With fast set, AfterCreateForm also creates the marking object and GetRCheckProc offers its
    // procedure; otherwise that procedure is empty.
    explicit CardsWindow(const framework::FormArgs& a, bool fast = false)
        : TMainBaseForm(a), fast_(fast) {
        // The name is part of the key under which the sort order is kept, so renaming it would
        // lose stored orders.
        setObjectName("CardsWindow");
        // The left join turns the existence of a mark row into '+' or '-', so reopening the list
        // shows what the server holds. The sort is left to two macros at the end, which lets the
        // order change without touching the statement.
        OraQuery1()->query().setSql(
            "SELECT CASE WHEN X.GUID_SERVICE IS NULL THEN '-' ELSE '+' END AS RCHECK,\n"
            "       V.ID, V.GRAFNUM, V.ROWID_QUERY\n"
            "  FROM &SHEMA.V_CARD V\n"
            "  LEFT JOIN &SHEMA.X$ORDER_LINES_REPORT X ON X.GUID_SERVICE = &GUID_SERVICE\n"
            "   AND X.NAME_QUERY = &NAME_QUERY AND X.ROWID_QUERY = V.ROWID_QUERY\n"
            "&ORDER &FIELD");
        // Together the two macros give "ORDER BY ID"; a new sort replaces FIELD alone.
        OraQuery1()->query().setMacroKeyword("ORDER", "ORDER BY");
        OraQuery1()->query().setMacroIdentifier("FIELD", "ID");
        services = CreateQuery("QServices", "SELECT ID, NAME FROM &shema.V_SERVICE");
        grid = AddGrid(*OraQuery1(), "DBGrid1", "Карты");
        servicesGrid = AddGrid(*services, "DBGrid2", "Услуги");
        clientLayout()->addWidget(grid);
        clientLayout()->addWidget(servicesGrid);
        count = new QLabel(this);
        clientLayout()->addWidget(count);
        SetChkStateLabel(count);
    }

    QTableView* grid;
    QTableView* servicesGrid;
    framework::QueryDataSet* services;
    QLabel* count;
    // Null unless the window was opened fast and with a session, so users must test it first.
    std::unique_ptr<framework::TRCheckingObject> checking;

    using TBaseForm::FindGridIntf;
    using TBaseForm::GetOrderKey;

protected:
    std::string OwnServiceGUID() const override { return kGuid; }
    // Without a session the window still comes up, with both lists closed. PrepareQuery comes
    // after the cards list has been opened.
    void AfterCreateForm() override {
        if (!GetSessionQuietly()) return;
        OraQuery1()->open();
        services->open();
        if (fast_) {
            checking =
                std::make_unique<framework::TRCheckingObject>(GetSession(), "TESSARON5", kGuid);
            checking->PrepareQuery(*OraQuery1());
        }
    }
    // An empty result says that this list cannot be marked in one server call, for instance
    // because it is not a query or is filtered on the client.
    RCheckProc GetRCheckProc(data::DataSet* ds, MarkMode mode) override {
        auto* q = dynamic_cast<framework::QueryDataSet*>(ds);
        if (!checking || !q || !checking->CanRChecking(q)) return {};
        return checking->RCheckProc(int(mode));
    }

private:
    bool fast_;
};

// A window with one procedure per right and a list of services; counts its settings savings.
class RightsWindow : public framework::TBaseForm {
public:
    // With empty SQL no grid is made and grid stays null. savings may be null when a test does not
    // count.
    RightsWindow(const framework::FormArgs& a, int procedures, std::string sql = {},
                 int* savings = nullptr)
        : framework::TBaseForm(a), procedures_(procedures), savings_(savings) {
        setObjectName("RightsWindow");
        auto* layout = new QVBoxLayout(this);
        if (!sql.empty()) {
            OraQuery1()->query().setSql(sql);
            grid = AddGrid(*OraQuery1(), "DBGrid1", "Услуги");
            layout->addWidget(grid);
        }
    }
    // The switch given to each right's procedure, in the order the procedures were called.
    std::vector<bool> calls;
    QTableView* grid = nullptr;

    // Must be called from this destructor: once the base destructor runs, the virtual
    // SaveFormSettings no longer reaches this class and the saving would go uncounted.
    ~RightsWindow() override { SaveSettingsBeforeDestruction(); }

protected:
    void FillFuncAccessList() override {
        for (int i = 0; i < procedures_; ++i)
            AddAccessProc([this](bool on) { calls.push_back(on); });
    }
    // The counter lives outside the window so that a test can read it after the window is gone.
    void SaveFormSettings() override {
        if (savings_) ++*savings_;
    }

private:
    int procedures_;
    int* savings_;
};

class BaseForm : public schematest::StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so its failure has
        // to be checked before its results are used.
        if (HasFatalFailure()) return;
        // All three folders are one directory, so a Settings.ini written into server_ is the one
        // that is read.
        ini::LocalFolders::setOverride(ini::LocalFolders{server_, server_, server_});
    }
    void TearDown() override {
        ini::LocalFolders::setOverride(std::nullopt);
        StandInTest::TearDown();
    }
    // Goes through the factory because a base constructor cannot reach the overrides of
    // CardsWindow. No parent is given, so the unique_ptr is the only owner.
    std::unique_ptr<CardsWindow> open(bool fast = false) {
        return std::unique_ptr<CardsWindow>(framework::TComBaseForm::create<CardsWindow>(
            framework::FormArgs{nullptr, "", &session_, "TESSARON5"}, fast));
    }
    std::unique_ptr<RightsWindow> openRights(const std::string& mode, int procedures,
                                             const std::string& sql = {}, int* savings = nullptr) {
        return std::unique_ptr<RightsWindow>(framework::TComBaseForm::create<RightsWindow>(
            framework::FormArgs{nullptr, mode, &session_, "TESSARON5"}, procedures, sql, savings));
    }
    // One character per row in list order, read without moving the current record: "--+-+-" means
    // that rows 3 and 5 are marked.
    static std::string marks(data::DataSet& ds) {
        std::string out;
        for (int row = 0; row < ds.recordCount(); ++row)
            out += ds.valueAt(row, ds.fieldByName("RCHECK").index()).toString();
        return out;
    }
    // Reads through session_, so marks not yet committed are included.
    std::int64_t storedMarks() {
        return session_
            .scalar("SELECT COUNT(*) FROM X$ORDER_LINES_REPORT WHERE GUID_SERVICE = :G",
                    {{"G", kGuid}})
            .toInt64();
    }
    RecordingMessages messages;
};

TEST_F(BaseForm, MarksSurviveReopeningAndManyRowsAreMarkedInOneCall) {
    RoutineCalls calls;
    auto form = open();
    data::DataSet& cards = *form->OraQuery1();
    const int rows = cards.recordCount();
    ASSERT_GE(rows, 40);
    EXPECT_EQ(marks(cards), std::string(std::size_t(rows), '-'));

    // Space on the grid and a click on the mark column each store one row.
    form->show();
    form->grid->setFocus();
    // Record numbers count from 1, so this is the third row.
    cards.setRecNo(3);
    QTest::keyClick(form->grid, Qt::Key_Space);
    EXPECT_EQ(calls.calls["INS_ORDER_LINES_REPORT"], 1);
    // Model rows count from 0, so row 4 is record 5; column 0 is RCHECK. The click has to move the
    // current record as well as mark it.
    const QRect cell = form->grid->visualRect(form->grid->model()->index(4, 0));
    QTest::mouseClick(form->grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(cards.recNo(), 5);
    EXPECT_EQ(calls.calls["INS_ORDER_LINES_REPORT"], 2);
    EXPECT_EQ(marks(cards).substr(0, 6), "--+-+-");
    EXPECT_EQ(storedMarks(), 2);

    // Marking the whole list is one server call, whatever its length.
    form->CheckAllInGrid(form->grid);
    // Two single-row inserts and one RCHECK_ROWS make three; marking row by row would have added a
    // call for each remaining card.
    EXPECT_EQ(calls.total(), 3);
    EXPECT_EQ(calls.calls["RCHECK_ROWS"], 1);
    EXPECT_EQ(marks(cards), std::string(std::size_t(rows), '+'));
    EXPECT_EQ(cards.recNo(), 5) << "the current row stays";
    form->close();

    // Closing commits; the marks are the server's when the list is opened again.
    session_.rollback();
    EXPECT_EQ(storedMarks(), rows);
    auto again = open();
    EXPECT_EQ(marks(*again->OraQuery1()), std::string(std::size_t(rows), '+'));
    again->OraQuery1()->setRecNo(2);
    // Every row is marked, so inverting clears them all, again in one call.
    again->InvertChecks(again->OraQuery1());
    EXPECT_EQ(calls.calls["RCHECK_ROWS"], 2);
    EXPECT_EQ(marks(*again->OraQuery1()), std::string(std::size_t(rows), '-'));
    // Reads the list again, to show that the server agrees with what the client displayed.
    again->OraQuery1()->refresh();
    EXPECT_EQ(marks(*again->OraQuery1()), std::string(std::size_t(rows), '-'));
    EXPECT_EQ(storedMarks(), 0);
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(BaseForm, EachWindowCommitsAndRollsBackOnlyItsOwnWork) {
    // A second connection sees committed rows only, which tells a commit from work merely visible
    // inside session_.
    db::Session other;
    other.connect(as("ADMIN", schematest::kAdminPassword));
    auto committedMarks = [&] {
        return other
            .scalar("SELECT COUNT(*) FROM X$ORDER_LINES_REPORT_T WHERE GUID_SERVICE = :G",
                    {{"G", kGuid}})
            .toInt64();
    };
    auto a = open();
    auto b = open();
    a->show();
    b->show();
    // The stored count runs as follows: A marks row 1 (1), B marks row 2 (2), B throws (1), A's
    // nested operation marks row 3 and fails (1). The committed count stays 0 until this outermost
    // operation ends.
    const bool done = a->runAction("A.Mark", [&] {
        a->OraQuery1()->setRecNo(1);
        a->SetRCheck(a->OraQuery1());
        // B fails halfway through an operation of its own: only B's work goes.
        EXPECT_FALSE(b->runAction("B.Mark", [&] {
            b->OraQuery1()->setRecNo(2);
            b->SetRCheck(b->OraQuery1());
            // B sees A's pending mark as well, because both windows work on one session.
            EXPECT_EQ(storedMarks(), 2);
            throw core::Error(core::ErrorCategory::Input, "Карта заблокирована");
        }));
        EXPECT_EQ(storedMarks(), 1);
        // B closes while A's operation is open: its commit on closing commits nothing of A's.
        b->close();
        EXPECT_EQ(committedMarks(), 0);
        // A routine failing inside an operation takes the operation back to its start.
        EXPECT_FALSE(a->runAction("A.Nested", [&] {
            // Marked before the failing call, so a count back at 1 shows that the nested operation
            // is undone as a whole and the outer one keeps its mark.
            a->OraQuery1()->setRecNo(3);
            a->SetRCheck(a->OraQuery1());
            db::Package marks(&session_, nullptr, "marks", "TESSARON5.TEMP_SELECT_PACK");
            marks.execProc("RCHECK_ALL", {kGuid, "OraQuery1", "DELETE FROM CARD", 1});
        }));
        EXPECT_EQ(storedMarks(), 1);
    });
    EXPECT_TRUE(done);
    EXPECT_EQ(committedMarks(), 1) << "A's operation commits its own work when it ends";
    // One box for B's error and one for the failed routine; the operations that went well added
    // none.
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[0].text, "Карта заблокирована");

    // A failing operation of A leaves what A committed before.
    EXPECT_FALSE(a->runAction("A.Fails", [&] {
        // The mark on row 4 is rolled back, while the one committed for row 1 stays and no
        // transaction is left open.
        a->OraQuery1()->setRecNo(4);
        a->SetRCheck(a->OraQuery1());
        throw core::UserBreak();
    }));
    EXPECT_EQ(storedMarks(), 1);
    EXPECT_FALSE(session_.inTransaction());
    EXPECT_EQ(messages.boxes.size(), 2u) << "a user break is silent";
}

TEST_F(BaseForm, TheBoundaryShowsTheUsersMessageAndLogsTheDetail) {
    // Static because the handler must be a plain function pointer, which a lambda with captures
    // cannot become. It keeps its contents between runs, hence the clear.
    static QStringList logged;
    logged.clear();
    // The handler is process-wide, so the former one is kept and put back at the end of the test.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    auto form = open();
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::optional<std::string> shown;  // none: silent
        // Null means that neither a box nor a log line may appear. Otherwise exactly one of each
        // is expected, and when shown is empty the text of the box is simply not compared, as in
        // the database row.
        const char* inLog;
    };
    const Case cases[] = {
        {"error",
         [] {
             // The spaces around the message must be trimmed for display, and the third argument
             // must reach the log but not the box.
             throw core::Error(core::ErrorCategory::File, " Файл не найден ", "open(/x): ENOENT");
         },
         "Файл не найден", "open(/x): ENOENT"},
        {"database", [&] { session_.execute("SELECT * FROM NO_SUCH_TABLE"); }, std::nullopt,
         "NO_SUCH_TABLE"},
        {"foreign", [] { throw std::runtime_error("vector::_M_range_check"); },
         "Неизвестная ошибка", "vector::_M_range_check"},
        {"user break", [] { throw core::UserBreak(); }, std::nullopt, nullptr},
        {"abort", [] { throw data::Abort(); }, std::nullopt, nullptr},
        {"user break by text", [] { throw std::runtime_error("User Break"); }, std::nullopt,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.boxes.clear();
        logged.clear();
        EXPECT_FALSE(form->runAction("Form.Handler", [&] {
            // Unwinding destroys this scope before runAction returns, which is what ends the busy
            // state checked below.
            framework::BusyScope busy(*form);
            c.fail();
        }));
        EXPECT_FALSE(form->isBusy()) << "the busy state ends with the failed operation";
        if (!c.inLog) {
            EXPECT_TRUE(messages.boxes.empty());
            EXPECT_TRUE(logged.isEmpty());
            continue;
        }
        ASSERT_EQ(messages.boxes.size(), 1u);
        if (c.shown) {
            EXPECT_EQ(messages.boxes[0].text, *c.shown);
        }
        EXPECT_EQ(messages.boxes[0].icon, core::MessageIcon::Error);
        // One line has to carry both the name of the operation and the technical detail, so that
        // an entry can be traced to its handler.
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged[0].contains("Form.Handler")) << logged[0].toStdString();
        EXPECT_TRUE(logged[0].contains(c.inLog)) << logged[0].toStdString();
    }
    qInstallMessageHandler(previous);
}

TEST_F(BaseForm, StoreSelectOffKeepsMarksOnTheClient) {
    // Written before the window opens, so the setting is in place from its first use.
    std::ofstream(server_ / "Settings.ini") << "[COM_SETTINGS]\nStoreSelect=0\n";
    RoutineCalls calls;
    auto form = open();
    form->CheckAll(form->OraQuery1());
    // Setting a single field's mark takes another path than CheckAll, and it must stay off the
    // server as well.
    framework::SetCheckFldValue(&form->OraQuery1()->fieldByName("RCHECK"), false);
    EXPECT_EQ(calls.total(), 0);
    EXPECT_EQ(storedMarks(), 0);
}

TEST_F(BaseForm, FastMarkingGoesThroughTheServerAndReopensTheList) {
    RoutineCalls calls;
    auto form = open(true);
    framework::QueryDataSet& cards = *form->OraQuery1();
    const int rows = cards.recordCount();
    framework::TRCheckingObject& checking = *form->checking;
    // A list becomes a server query by being marked through the server, so it is not one yet.
    // After CheckAll it is, and the name is then matched without regard to case.
    EXPECT_FALSE(checking.IsServerQuery("OraQuery1"));
    form->CheckAll(&cards);
    EXPECT_EQ(calls.calls["RCHECK_ROWS"], 1);
    EXPECT_EQ(marks(cards), std::string(std::size_t(rows), '+')) << "read back from the server";
    EXPECT_TRUE(checking.IsServerQuery("oraquery1"));
    // Mode 2 has no server type and yields the placeholder, while 3 maps to INVERT.
    EXPECT_EQ(checking.dataModule().GetTypeRCheck(2), "?????");
    EXPECT_EQ(checking.dataModule().GetTypeRCheck(3), "INVERT");

    // A list filtered on the client is marked row by row (its view is what the user sees).
    cards.setFilter("ID < 5");
    cards.setFiltered(true);
    EXPECT_FALSE(checking.CanRChecking(&cards));
    // Filtered stays on, but a filter of blanks counts as none, so the server route opens again.
    cards.setFilter("   ");
    EXPECT_TRUE(checking.CanRChecking(&cards));
    // Running on another list than the one checked is reported and changes nothing.
    framework::QueryDataSet other(&session_, nullptr, "Other");
    // The preceding CanRChecking was for cards, so passing another list is a mismatch. It still
    // answers true, and the box names the call that should have come first.
    EXPECT_TRUE(checking.RunRCHECK(&other, 1));
    EXPECT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes[0].text.find("CanRChecking"), std::string::npos);
}

TEST_F(BaseForm, MarksByAListOfKeys) {
    auto form = open();
    framework::QueryDataSet& cards = *form->OraQuery1();
    core::TDBItemList list;
    // 3 is listed twice and 999 matches no card, so two marks result. The list is ordered by ID,
    // which puts them in rows 3 and 7.
    for (double id : {3.0, 3.0, 7.0, 999.0}) list.Add(core::TDBItem::CreateID("", id));
    cards.setRecNo(10);
    framework::RcheckAssign(&cards, &list, "ID", false);
    EXPECT_EQ(marks(cards).substr(0, 8), "--+---+-");
    // The marking walks to other rows and must return to the record the user was on.
    EXPECT_EQ(cards.recNo(), 10);
    EXPECT_EQ(storedMarks(), 2);
    // A key field the list does not have is a programming error and throws, where a key without a
    // row was ignored.
    EXPECT_THROW(framework::RcheckAssign(&cards, &list, "NOPE", false), core::InternalError);
}

TEST_F(BaseForm, TheRecordCountLabelFollowsTheCurrentList) {
    auto form = open();
    const int cards = form->OraQuery1()->recordCount();
    EXPECT_EQ(form->count->text().toStdString(), " Записей: " + std::to_string(cards));
    EXPECT_EQ(form->count->toolTip(), "Карты");
    // Both the number and the tooltip, which is the grid's title, must switch to the list made
    // current.
    form->SetCurrentDataSet(form->services);
    EXPECT_EQ(form->count->text(), " Записей: 20");
    EXPECT_EQ(form->count->toolTip(), "Услуги");
    form->services->setFilter("ID <= 4");
    form->services->setFiltered(true);
    // The client filter outlives closing and reopening, so the label must count the 4 rows that
    // pass it and not the 20 fetched.
    form->services->close();
    form->services->open();
    EXPECT_EQ(form->count->text(), " Записей: 4");
}

TEST_F(BaseForm, SortOrdersAreKeptPerWindowQueryAndText) {
    {
        auto form = open();
        // Changes the macro only; the order is stored when the window closes. The block ends the
        // first window before the second one reads the file.
        form->OraQuery1()->query().setMacroIdentifier("FIELD", "GRAFNUM DESC");
        form->close();
    }
    auto form = open();
    EXPECT_EQ(form->OraQuery1()->query().macroText("FIELD"), "GRAFNUM DESC");
    const std::string key = form->GetOrderKey(*form->OraQuery1());
    EXPECT_EQ(key.rfind("CardsWindow.OraQuery1.", 0), 0u) << key;
    // Back to the designed order: nothing is kept.
    form->OraQuery1()->query().setMacroIdentifier("FIELD", "ID");
    form->close();
    settings::FormSettings gfg(server_ / "ComFormGFG.INI", "test_framework");
    EXPECT_FALSE(gfg.GetOrderBy("TESSARON5", key));

    // An order naming a field the list no longer has is reported once and forgotten.
    gfg.SetOrderBy("TESSARON5", key, "NOSUCHFIELD");
    auto third = open();
    EXPECT_EQ(third->OraQuery1()->query().macroText("FIELD"), "ID");
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes[0].text.find("OraQuery1.NOSUCHFIELD"), std::string::npos);
    EXPECT_FALSE(gfg.GetOrderBy("TESSARON5", key));
}

// A marking grid over a window's lists sorts them by a title click: a list without an ordering
// gets one, a list ordered through its macros keeps its text and flips the macro.
TEST_F(BaseForm, TheMarkingGridSortsTheWindowsListsByTheirTitles) {
    auto form = open();
    const auto first = [](data::DataSet& ds, const char* field) {
        return ds.valueAt(0, ds.fieldByName(field).index()).toString();
    };
    // Clicks 5 pixels inside the section, in the coordinates of the header's viewport, to stay
    // clear of the edge where a drag would resize the column.
    const auto clickTitle = [](widgets::TPlusDBGrid& grid, int column) {
        QHeaderView* titles = grid.horizontalHeader();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(column) + 5, 5));
    };
    widgets::TPlusDBGrid grid;
    grid.Sort().Enable = true;
    grid.resize(500, 300);
    grid.show();

    framework::QueryDataSet& services = *form->services;
    grid.setDataSet(&services);
    const int name = services.fieldByName("NAME").index();
    clickTitle(grid, name);
    EXPECT_EQ(first(services, "NAME"),
              session_.scalar("SELECT MIN(NAME) FROM V_SERVICE").toString());
    // A second click on the same title reverses the order, so the largest name comes first.
    clickTitle(grid, name);
    EXPECT_EQ(first(services, "NAME"),
              session_.scalar("SELECT MAX(NAME) FROM V_SERVICE").toString());
    EXPECT_EQ(grid.sortMode(), widgets::TPlusDBGridCustom::TSortMode::smDesc);

    framework::QueryDataSet& cards = *form->OraQuery1();
    // Kept to prove that sorting leaves the statement and its macro names untouched.
    const std::string sql = cards.query().sql();
    grid.setDataSet(&cards);
    // One click is expected to give the descending order here, whereas the first click on the
    // services list sorted upwards.
    clickTitle(grid, cards.fieldByName("GRAFNUM").index());
    EXPECT_EQ(cards.query().macroText("FIELD"), "GRAFNUM DESC");
    EXPECT_EQ(cards.query().sql(), sql);
    EXPECT_EQ(first(cards, "GRAFNUM"),
              session_.scalar("SELECT MAX(GRAFNUM) FROM V_CARD").toString());
    // Lets go of the window's list while it still exists.
    grid.setDataSet(nullptr);
}

TEST_F(BaseForm, NumberSettingsComeFromTheSchema) {
    auto form = open();
    EXPECT_EQ(form->GetAmountFormat(), "#,##0.00");
    db::Package params(&session_, nullptr, "PARAM_PACK", "TESSARON5.PARAM_PACK");
    struct Case {
        const char* value;
        // "3" gives three decimals, but "0" still gives one, so the format never ends at the
        // decimal point. The same form answers differently after each SET_PARAM, so the value may
        // not be cached in the window.
        const char* format;
    } cases[] = {{"3", "#,##0.000"}, {"0", "#,##0.0"}};
    for (const auto& c : cases) {
        params.execProc("SET_PARAM", {"DIGITS_AFTER_POINT_AMOUNT", c.value});
        EXPECT_EQ(form->GetAmountFormat(), c.format);
    }
    // Opened with neither session nor schema, so its lists stay closed. It is a raw pointer and is
    // deleted by hand below.
    framework::TBaseForm* plain =
        framework::TComBaseForm::create<CardsWindow>(framework::FormArgs{nullptr, "", nullptr, ""});
    EXPECT_EQ(static_cast<CardsWindow*>(plain)->GetCostFormat(), "#,##0.00")
        << "no session: two digits";
    delete plain;
}

TEST_F(BaseForm, RightsAreReadAndWrittenThroughTheMenuPackage) {
    db::StoredProc rights(&session_, nullptr, "spRight");
    rights.setProcName("TESSARON5.MENUPACK.GET_MENU_ITEM_RIGHT");
    db::Package menu(&session_, nullptr, "MENUPACK", "TESSARON5.MENUPACK");
    framework::TAccessList list;
    // Without the procedure to read from, fetching throws instead of giving an empty list.
    EXPECT_THROW(list.FetchIsNeed(), core::InternalError);
    list.AccessProc = &rights;
    list.FPack = &menu;
    list.ID_CFG = 5;
    list.FetchIsNeed();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0).Caption(), "Просмотр");
    // The first character stands for the window and one more follows per right: "110" has the
    // first right on and the second off, and "101" swaps them.
    EXPECT_EQ(list.GetMode(), "110");
    list.SetMode("101");
    list.UpdateData();
    session_.rollback();  // UpdateData committed
    // A fresh list has to read the rights from the server, so it cannot simply repeat what the
    // first one remembers. It needs no package, as it only reads.
    framework::TAccessList again;
    again.AccessProc = &rights;
    again.ID_CFG = 5;
    again.FetchIsNeed();
    EXPECT_EQ(again.GetMode(), "101");
}

// The grid interface over a grid of an in-memory list.
TEST(GridInterface, FollowsItsModelAndMarksThroughTheMarkField) {
    data::MemTable t;
    t.addFieldDef({"RCHECK", data::FieldType::String, 1});
    t.addFieldDef({"NAME", data::FieldType::String, 20});
    t.open();
    for (const char* name : {"a", "b", "c"}) t.appendRecord({"-", name});
    // Puts the current record on "a", the row that SetRowChecked then marks.
    t.first();
    QTableView view;
    view.resize(300, 200);
    data::DataSetModel model(t);
    view.setModel(&model);
    framework::TDBGridIntObj grid(&view);
    EXPECT_EQ(grid.GetDataSet(), &t);
    EXPECT_FALSE(grid.IsRCheckFieldVisible()) << "no mark field set";
    grid.SetRCheckField("RCHECK");
    EXPECT_TRUE(grid.IsRCheckFieldVisible());
    grid.SetRowChecked(true);
    EXPECT_TRUE(grid.IsRowChecked());
    // Flips all rows, not just the current one: "+--" becomes "-++".
    grid.InvertSelection();
    EXPECT_EQ(t.valueAt(0, 0).toString() + t.valueAt(1, 0).toString() + t.valueAt(2, 0).toString(),
              "-++");
    EXPECT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetColumnField(1)->name(), "NAME");

    // Changing the dataset: the callback only for another one.
    int dataSetChanges = 0;
    grid.SetOnDataSetChange([&](framework::IDBGrid&, data::DataSet*) { ++dataSetChanges; });
    // Setting the dataset already in use is no change, so the counter stays at 0.
    grid.SetDataSet(&t);
    EXPECT_EQ(dataSetChanges, 0);
    data::MemTable other;
    other.addFieldDef({"X", data::FieldType::Integer});
    other.open();
    data::DataSetModel otherModel(other);
    int sourceChanges = 0;
    grid.SetOnDataSourceChange([&](framework::IDBGrid&, data::DataSetModel*) { ++sourceChanges; });
    // Another model brings another dataset with it, so both callbacks fire, once each.
    grid.SetDataSource(&otherModel);
    EXPECT_EQ(sourceChanges, 1);
    EXPECT_EQ(dataSetChanges, 1);
    // With no model on the view there is nothing to ask, so the answer must come from what the
    // interface stored.
    view.setModel(nullptr);
    EXPECT_EQ(grid.GetDataSet(), &other) << "the remembered dataset";

    // Fitting the last column: only with at least 20 pixels to give.
    grid.SetDataSource(&model);
    view.setColumnWidth(0, 50);
    // The first column takes 50 of the 300 pixel wide view, so the last one gets well over 100
    // even with 5 kept back.
    grid.FitLastColumn(5);
    EXPECT_GT(view.columnWidth(1), 100);
    // Leaves about 10 pixels for the last column, below the limit of 20, so its width must not
    // change.
    view.setColumnWidth(0, view.viewport()->width() - 10);
    const int before = view.columnWidth(1);
    grid.FitLastColumn(5);
    EXPECT_EQ(view.columnWidth(1), before);
}

TEST_F(BaseForm, TheAccessModeSwitchesEachRightInOrder) {
    struct Case {
        const char* mode;
        int procedures;
        // The values expected after the leading "1", one per procedure: "101" calls the first with
        // false and the second with true.
        std::vector<bool> calls;
        std::size_t boxes;
    } cases[] = {
        {"", 2, {}, 0},   // a window without rights keeps its design
        {"1", 0, {}, 0},  // no procedures: nothing to call
        {"101", 2, {false, true}, 0},
        {"111", 2, {true, true}, 0},
        {"011", 2, {}, 1},  // not starting with "1": told, no right applied
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        messages.boxes.clear();
        auto form = openRights(c.mode, c.procedures);
        EXPECT_EQ(form->calls, c.calls);
        ASSERT_EQ(messages.boxes.size(), c.boxes);
        if (c.boxes) {
            // The literal fits because "011" is the one row that expects a box.
            EXPECT_NE(messages.boxes[0].text.find("FMode = \"011\""), std::string::npos);
        }
    }
    // A mode of the wrong length fails the construction with the rights error.
    EXPECT_THROW(openRights("11", 2), core::Error);
}

TEST_F(BaseForm, ABusyWindowRefusesToCloseAndComesBackWithItsFocus) {
    int savings = 0;
    auto form = openRights("", 0, "SELECT ID, NAME FROM &shema.V_SERVICE", &savings);
    form->show();
    form->grid->setFocus();
    // Delivers the show and focus events first, so the grid really has the focus before the window
    // becomes busy.
    QApplication::processEvents();

    form->setCanClose(false);
    form->close();
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "TBaseForm.Create: Приложение занято");
    EXPECT_EQ(messages.boxes[0].caption, "Закрытие окна");
    // A refused close must not save, or the settings would be written once per attempt.
    EXPECT_EQ(savings, 0);

    // Disabling the window takes the focus from the grid, so SetBusy has to remember it and give
    // it back when the window is enabled.
    form->SetBusy(true);
    EXPECT_FALSE(form->isEnabled());
    form->SetBusy(false);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->focusWidget(), form->grid);

    form->setCanClose(true);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(savings, 1);
}

TEST_F(BaseForm, SettingsAreSavedOnceWhetherTheWindowIsClosedOrJustFreed) {
    int closedThenFreed = 0;
    auto closed = openRights("", 0, {}, &closedThenFreed);
    closed->show();
    closed->close();
    // Runs the destructor, which also asks for saving; the count of 1 shows that it notices the
    // saving done by close().
    closed.reset();
    EXPECT_EQ(closedThenFreed, 1);

    int freed = 0;
    // Never shown or closed, so the destructor is the only place left where the saving can happen.
    openRights("", 0, {}, &freed).reset();
    EXPECT_EQ(freed, 1) << "a window freed without closing saves as one that was closed";
}

TEST_F(BaseForm, TheWheelMovesTheGridsRecordAndAnEmptyGridIsGrey) {
    auto form = openRights("", 0, "SELECT ID, NAME FROM &shema.V_SERVICE ORDER BY ID");
    form->OraQuery1()->open();
    form->resize(400, 300);
    form->show();
    QApplication::processEvents();
    data::DataSet& ds = *form->OraQuery1();
    ASSERT_GT(ds.recordCount(), 2);
    QWidget* viewport = form->grid->viewport();
    // Sends one wheel event straight to the viewport. A delta of 120 is one notch, and a notch
    // moves one record: two toward the user lead from 1 to 3, one back leads to 2.
    auto wheel = [&](int delta) {
        const QPointF at = viewport->rect().center();
        QWheelEvent event(at, viewport->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    wheel(-120);  // toward the user
    wheel(-120);
    EXPECT_EQ(ds.recNo(), 3);
    wheel(120);
    EXPECT_EQ(ds.recNo(), 2);

    // grab() takes in the headers, so the point is the viewport's centre in the grid's
    // coordinates. It falls on a row here, which makes sure that the grey found later comes from
    // the empty list.
    const QColor rowColour = form->grid->grab().toImage().pixelColor(viewport->geometry().center());
    EXPECT_NE(rowColour, QColor(QRgb(textbank::clNotRecord)));
    ds.close();
    // No ID is negative, so the list opens without rows. It is closed before its statement is
    // replaced.
    form->OraQuery1()->query().setSql("SELECT ID, NAME FROM &shema.V_SERVICE WHERE ID < 0");
    ds.open();
    QApplication::processEvents();
    const QImage empty = form->grid->grab().toImage();
    EXPECT_EQ(empty.pixelColor(viewport->geometry().center()), QColor(QRgb(textbank::clNotRecord)));
}

TEST_F(BaseForm, AStatementTheServerRefusesIsToldAndTheWindowStillOpens) {
    // The view does not exist, so preparing the grid's query fails while the window is being
    // built; the construction must complete all the same.
    const char* sql = "SELECT ID FROM &shema.V_NO_SUCH_LIST";
    auto form = openRights("", 0, sql);
    ASSERT_TRUE(form);
    ASSERT_EQ(messages.boxes.size(), 1u);
    const std::string& text = messages.boxes[0].text;
    // rfind with position 0 can match only at the start, so this compares the beginning and leaves
    // the rest of the text free.
    EXPECT_EQ(text.rfind("\"ORAQUERY1\"\r\n\r\nTBaseForm.SettDBGrid: Ошибка исполнения: "
                         "RightsWindow.OraQuery1.Prepare:\r\n\r\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("1 - Таблица или просмотр не существует;"), std::string::npos);
    EXPECT_EQ(text.find("---debug"), std::string::npos) << "the statement only for debugging";

    // With the debugging switch the statement and its macros are told too.
    std::ofstream(server_ / "Settings.ini") << "[DBG_SETTINGS]\nCAN=1\n";
    messages.boxes.clear();
    form = openRights("", 0, sql);
    ASSERT_EQ(messages.boxes.size(), 1u);
    // The statement is told as written, with &shema still in it; the values of the macros follow
    // in a section of their own.
    EXPECT_NE(messages.boxes[0].text.find("---debug" + std::string(100, '-') +
                                          "\r\n\r\nкомпонент: \"OraQuery1\"\r\n\r\nSQL:\r\n\r\n" +
                                          sql + "\r\n"),
              std::string::npos)
        << messages.boxes[0].text;
    EXPECT_NE(messages.boxes[0].text.find("макросы:\r\n\r\nshema = TESSARON5"), std::string::npos)
        << messages.boxes[0].text;
}

TEST_F(BaseForm, AFilterRadioGroupShowsAnActiveChoiceInTheHighlightColour) {
    auto form = openRights("", 0);
    QGroupBox group;
    auto* all = new QRadioButton("Все", &group);
    auto* marked = new QRadioButton("&Отмеченные", &group);
    const QColor normal = group.palette().color(QPalette::WindowText);
    const QColor hot(QRgb(textbank::clHotCaption));
    struct Case {
        QRadioButton* checked;
        QColor all, marked;
    } cases[] = {{marked, normal, hot}, {all, normal, normal}};
    // Choosing "marked" highlights that button alone. Choosing "all" sets both back to the normal
    // colour, so the highlight of the row before must be removed.
    for (const auto& c : cases) {
        c.checked->setChecked(true);
        form->FilterRadioButtonClick(&group);
        EXPECT_EQ(all->palette().color(QPalette::WindowText), c.all);
        EXPECT_EQ(marked->palette().color(QPalette::WindowText), c.marked);
    }
    // The handler takes the group; one of its buttons is refused as a programming error.
    EXPECT_THROW(form->FilterRadioButtonClick(all), core::InternalError);
}

TEST_F(BaseForm, AMaximisedWindowLeavesTheLaunchersWindowVisible) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    {
        auto form = openRights("", 0);
        form->showMaximized();
        // With no main window registered the top is fixed at 500 and the height at 600, over the
        // full width of the work area. The geometry may arrive later than the call, hence the
        // wait.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return form->frameGeometry() == QRect(work.left(), 500, work.width(), 600); },
            2000));
    }
    QMainWindow launcher;
    launcher.setGeometry(0, 0, 640, 120);
    launcher.show();
    widgets::setApplicationMainWindow(&launcher);
    auto form = openRights("", 0);
    form->showMaximized();
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the first row
    // below it. A frame over rows 0 to 119 gives 120, and a work area ending at row 1079 then
    // leaves a height of 960.
    const int top = launcher.frameGeometry().bottom() + 1;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return form->frameGeometry() ==
                   QRect(work.left(), top, work.width(), work.bottom() + 1 - top);
        },
        2000));
    // The launcher is a local of this test, so the registered pointer must be cleared before it is
    // destroyed.
    widgets::setApplicationMainWindow(nullptr);
}

TEST_F(BaseForm, CancelledLoadingAndFreeFileNames) {
    framework::Dialogkit().setFolder(TESS_BIN_DIR);
    auto form = openRights("", 0);
    form->ShowAbortByUser();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Прервано пользователем");
    EXPECT_EQ(messages.boxes[0].caption, "Загрузка данных");

    const std::string base = (server_ / "Обороты.xls").string();
    // A name that is not taken comes back unchanged.
    EXPECT_EQ(form->GetFreeFileName(base), base);
    std::ofstream(base) << "x";
    std::ofstream((server_ / "Обороты0.xls").string()) << "x";
    // With the plain name and number 0 taken, 1 is the next free one. The number goes before the
    // extension, and counting starts at 0.
    EXPECT_EQ(form->GetFreeFileName(base), (server_ / "Обороты1.xls").string());
}

}  // namespace

TEST_F(BaseForm, EveryGridOfTheWindowHasItsQuickSearch) {
    auto form = open();
    form->resize(500, 400);
    form->show();
    QApplication::processEvents();
    // One search per AddGrid call: the cards grid has the first and the services grid the second,
    // which is picked by at(1) below.
    ASSERT_EQ(form->FrmQSearch1()->searches().size(), 2u);

    data::DataSet& services = *form->services;
    const int name = services.fieldByName("NAME").index();
    // The letter is taken from the last row while the search starts in the first, so the record
    // normally has to move to match.
    const QString last =
        QString::fromStdString(services.displayTextAt(services.recordCount() - 1, name));
    // Column 1 is NAME, the column in which the typed letter is to be searched.
    form->servicesGrid->setCurrentIndex(form->servicesGrid->model()->index(0, 1));
    form->servicesGrid->setFocus();
    QApplication::processEvents();
    const QString typed = last.left(1).toLower();
    // The key code comes from the upper-case character, as Qt numbers letter keys, while the text
    // carries the lower-case letter. Alt goes with it, and the key is sent to the grid, not to the
    // search panel.
    QTest::sendKeyEvent(QTest::Click, form->servicesGrid, Qt::Key(typed.at(0).toUpper().unicode()),
                        typed, Qt::AltModifier);
    widgets::TQSearch* search = form->FrmQSearch1()->searches().at(1);
    ASSERT_TRUE(search->panelVisible());
    EXPECT_EQ(search->Grid(), form->servicesGrid);
    // Checks the list's current record, so the search must have moved the dataset and not just
    // opened its panel.
    EXPECT_TRUE(QString::fromStdString(services.fieldByName("NAME").asString())
                    .startsWith(typed, Qt::CaseInsensitive));
    form->close();
}
