#include "ModuleHarness.h"
#include "ModalReader.h"
#include "TestPaths.h"

#include "db/Package.h"
#include "framework/LibraryBinding.h"
#include "framework/ListWindow.h"
#include "framework/ReportWindow.h"
#include "framework/ServiceModule.h"
#include "framework/TMainBaseForm.h"

#include "host/LauncherConsole.h"
#include "host/MessageWindow.h"
#include "host/RecordingDesktopService.h"
#include "ini/LocalFolders.h"
#include "sheet/CellRef.h"
#include "sheet/FormulaValue.h"
#include "sheet/Workbook.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <optional>

namespace moduletest {

namespace {

host::TFileVerInfo launcherVersion() {
    host::TFileVerInfo info;
    info.FileVersion = "5.0.0.0";
    info.ProductVersion = "5.0";
    return info;
}

// The launcher's callback: a window reports itself gone, and the launcher forgets it; every
// command is kept for the test (ModuleTest::serviceCommands).
struct Callback : framework::ServiceCallback {
    // The GUID may be null, which std::string cannot be built from, so it is kept as an empty
    // text.
    int ExecServiceCmd(const char*, const char* srvGuid, int cmd) override {
        commands.push_back({srvGuid ? srvGuid : "", cmd});
        return 0;
    }
    std::vector<ServiceCommand> commands;
};

// Device and inode tell a file that replaced another under the same path; size and the
// modification time down to nanoseconds tell one rewritten in place.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// A test reads a saved report cell by cell: the workbook is opened once and read again only
// when the file on disk is another one or has changed.
sheet::Workbook& savedWorkbook(const std::string& path) {
    // One slot for the whole process, shared by cell and formula. The reference returned holds
    // until a call that names another file or finds this one changed, since that call destroys the
    // workbook.
    static std::string openedPath;
    static struct stat openedFile {};
    static std::optional<sheet::Workbook> opened;
    struct stat now {};
    const bool known = ::stat(path.c_str(), &now) == 0;
    if (!opened || !known || path != openedPath || !sameFile(now, openedFile)) {
        // Emptied before opening, so that if the open throws, the slot stays empty and the next
        // call tries again instead of returning the former book.
        opened.reset();
        opened.emplace(sheet::Workbook::open(path));
        // A file that could not be examined leaves no path behind, so its zeroed file data is
        // never matched against a later call.
        openedPath = known ? path : std::string();
        openedFile = now;
    }
    return *opened;
}

}  // namespace

// What the launcher is to a module: the answers of the handshake (versions, schema, the shared
// session), its callback, the desktop that shows finished reports.
struct ModuleTest::Launcher {
    // Starts on the administrator's session, which signInAs may replace later. The main window
    // handle and the desktop service are registered globally here and taken back in the
    // destructor.
    explicit Launcher(db::Session& session) : console(launcherVersion()) {
        console.setSession(schematest::kSchema, &session);
        host::setMainWindow(console.handle());
        host::DesktopService::setInstance(&desktop);
    }
    // Runs before the members are destroyed, so the global desktop pointer is cleared while the
    // desktop it points at still exists.
    ~Launcher() {
        host::DesktopService::setInstance(nullptr);
        host::setMainWindow(0);
    }
    host::LauncherConsole console;
    Callback callback;
    host::RecordingDesktopService desktop;
    // A guarded pointer turns null when its window is deleted elsewhere, for example after close,
    // so TearDown can delete every entry without deleting one twice.
    std::vector<QPointer<QWidget>> windows;
    // Empty means TMPDIR was not set at all, and TearDown then unsets it instead of leaving an
    // empty value.
    std::optional<std::string> savedTmpdir;
};

// Constructor and destructor are defined here because the unique_ptr to Launcher needs the
// complete type, which the header only declares.
ModuleTest::ModuleTest() = default;
ModuleTest::~ModuleTest() = default;

const std::vector<ServiceCommand>& ModuleTest::serviceCommands() const {
    return launcher_->callback.commands;
}

// The base comes first because it provides session_ and server_. If it fails fatally, launcher_
// stays null, and TearDown uses that to know that nothing below was set up.
void ModuleTest::SetUp() {
    StandInTest::SetUp();
    if (HasFatalFailure()) return;
    messages_ = std::make_shared<core::RecordingMessageService>();
    core::MessageService::install(messages_);
    // Settings and the user's reports folder (where shown reports go) are this test's own.
    ini::LocalFolders::setOverride(ini::LocalFolders{server_, server_, server_});
    launcher_ = std::make_unique<Launcher>(session_);
    // So is the temporary folder of the windows' scratch files.
    if (const char* tmp = std::getenv("TMPDIR")) launcher_->savedTmpdir = tmp;
    // The folder is made before TMPDIR names it, so that scratch files can be created there at
    // once.
    std::filesystem::create_directories(server_ / "tmp");
    setenv("TMPDIR", (server_ / "tmp").c_str(), 1);
}

// Undoes SetUp from the inside out: windows, then the modules whose code they run, then the
// launcher, then the sessions. Deleting a window after its module is unloaded would call code that
// is no longer there.
void ModuleTest::TearDown() {
    if (!launcher_) {  // the base failed before the launcher was made
        StandInTest::TearDown();
        return;
    }
    // An EXPECT, not an ASSERT: the cleanup below must run even when this check fails.
    EXPECT_EQ(pendingModal_, 0) << "a dialog the test waited for was never shown";
    for (QPointer<QWidget>& w : launcher_->windows) delete w.data();
    // Objects handed to deleteLater are destroyed now, while the modules that hold their
    // destructors are still loaded.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    modules_.clear();
    // The parameter library keeps one parameter module per session, and the next test's session
    // may be made at this one's address.
    if (framework::Pickerlib().loaded())
        framework::Pickerlib().entry<void (*)()>("ReleaseParamDMCache")();
    launcher_->savedTmpdir ? setenv("TMPDIR", launcher_->savedTmpdir->c_str(), 1)
                           : unsetenv("TMPDIR");
    // Before login_, because the launcher's console was given a pointer to that session.
    launcher_.reset();
    login_.reset();
    ini::LocalFolders::setOverride(std::nullopt);
    core::MessageService::install(nullptr);
    StandInTest::TearDown();
}

// The zero timer fires on the next pass of an event loop, which is normally the dialog's own loop
// inside the click that opened it. The drive function therefore runs while that click is still
// waiting, and has to close the dialog for the click to return. If events are processed earlier,
// with no modal window up, the timer is spent and the count stays raised for TearDown to report.
void ModuleTest::whenModal(std::function<void(QWidget* dialog)> drive) {
    ++pendingModal_;
    QTimer::singleShot(0, [this, drive = std::move(drive)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // Lowered before driving, so a whenModal call made inside drive is counted on its own.
        --pendingModal_;
        drive(modal);
    });
}

// Opens a second session next to the administrator's, which stays in use for editing the menu. A
// later call in the same test returns at once, even for another login.
void ModuleTest::signInAs(const char* login, const char* password) {
    // A module keeps the session of its first handshake: one login per test.
    if (login_) return;
    loginName_ = login;
    login_ = std::make_unique<db::Session>();
    login_->connect(as(login, password));
    launcher_->console.setSession(schematest::kSchema, login_.get());
}

db::Session& ModuleTest::windowSession() {
    return login_ ? *login_ : session_;
}

// Each call loads the module anew and keeps it until TearDown. The service may be given by GUID or
// name; when several match, the last one is taken. Every failure is recorded and gives null, so
// callers must check the result before using the window.
framework::TMainBaseForm* ModuleTest::open(const std::string& moduleFile,
                                           const std::string& service, const std::string& mode) {
    modules_.push_back(framework::ServiceModule::load(TESS_BIN_DIR, moduleFile));
    const framework::ServiceModule& module = *modules_.back();
    std::string guid;
    for (const std::string& g : module.services())
        if (g == service || module.attributes(g).name == service) guid = g;
    if (guid.empty()) {
        ADD_FAILURE() << moduleFile << " has no service " << service;
        return nullptr;
    }
    std::string access = mode;
    // A leading 1 plus one 1 for each entry of the service's access list: three entries give
    // "1111".
    if (access.empty()) access = "1" + std::string(module.accessList(guid).size(), '1');
    // The rights have to be stored and committed before the window is created and starts working
    // on the login's session.
    if (login_) putInLoginMenu(module, guid, access);
    framework::ITessaron* service_ =
        module.initServiceForm(guid, access, launcher_->callback.callback());
    auto* window =
        service_ ? dynamic_cast<framework::TMainBaseForm*>(service_->serviceWidget()) : nullptr;
    if (!window) {
        ADD_FAILURE() << moduleFile << ": " << service << " opened no window";
        return nullptr;
    }
    // Registered before it is shown, so TearDown deletes it even if the test never closes it.
    launcher_->windows.emplace_back(window);
    window->show();
    return window;
}

// Works on the administrator's session. It finds the service's item or inserts it, looks up the
// access group of the signed-in login, then updates that group's entry or adds one. Opening a
// service with mode "11" and again with "10" thus changes the one entry instead of adding a
// second.
void ModuleTest::putInLoginMenu(const framework::ServiceModule& module, const std::string& guid,
                                const std::string& mode) {
    db::Package menu(&session_, nullptr, "opMENUPACK", session_.schema() + ".MENUPACK");
    core::Variant item =
        session_.scalar("SELECT ITEMID FROM SRV_ITEM WHERE GUID = :G", {{"G", guid}});
    if (item.isNull())
        item =
            menu.execProc("INS_SRVITEM", {std::int64_t(0), std::int64_t(0), guid, module.fileName(),
                                          module.attributes(guid).name, std::int64_t(0)})
                .byName("PITEMID")
                .value;
    const core::Variant access =
        session_.scalar("SELECT ACCESSID FROM SYSUSER WHERE LOGIN = :L", {{"L", loginName_}});
    const db::Binds where{{"A", access}, {"I", item}, {"M", mode}};
    if (session_.scalar("SELECT COUNT(*) FROM MENU_ITEM WHERE ACCESSID = :A AND ITEMID = :I", where)
            .toInt64() > 0)
        session_.execute("UPDATE MENU_ITEM SET ITEMMODE = :M WHERE ACCESSID = :A AND ITEMID = :I",
                         where);
    else
        menu.execProc("INS_MENUITEM", {std::int64_t(0), std::int64_t(0), access, item, mode});
    // The login works on a separate session, which sees the new rights only once they are
    // committed.
    session_.commit();
}

// When open has already failed, its null passes through the cast and a second failure is added;
// the result is null either way.
framework::ListWindow* ModuleTest::openList(const std::string& moduleFile,
                                            const std::string& service, const std::string& mode) {
    auto* list = dynamic_cast<framework::ListWindow*>(open(moduleFile, service, mode));
    if (!list) ADD_FAILURE() << service << " is not a list window";
    return list;
}

framework::ReportWindow* ModuleTest::openReports(const std::string& moduleFile,
                                                 const std::string& service,
                                                 const std::string& mode) {
    auto* window = dynamic_cast<framework::ReportWindow*>(open(moduleFile, service, mode));
    if (!window) ADD_FAILURE() << service << " is not a report window";
    return window;
}

// Returns an empty path when the report is not listed or nothing new reached the desktop. The
// click runs the report to its end, so the outcome can be checked straight after it.
std::string ModuleTest::runFromReportPage(framework::TDecoratedMainBaseForm_1* window,
                                          const std::string& report) {
    int found = -1;
    for (int i = 0; i < window->ReportCount(); ++i) {
        const bool match = window->RepItemBox()->item(i)->text().toStdString() == report;
        // Set for every item, so ticks left from an earlier run are cleared as well.
        window->SetReportChecked(i, match);
        if (match) found = i;
    }
    if (found < 0) {
        ADD_FAILURE() << "the report page lists no report " << report;
        return {};
    }
    window->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdPreview);
    // Every look at the clock is five seconds later: no run falls within the last one's.
    // (The clock goes on from run to run, so a window's second run is no double click either.)
    static std::int64_t clock = 0;
    // The first look gives 5000, the next 10000, and so on, across all runs of the process.
    framework::TDecoratedMainBaseForm_1::setClock([] { return clock += 5000; });
    // The number of desktop calls before the run tells its report from earlier ones: with 2 before
    // and still 2 after, nothing was shown, and shownReport would return an old file.
    const std::size_t shown = launcher_->desktop.calls().size();
    {
        // A failed report lists its reason in a modal window: read and closed here, so the
        // test fails with it instead of waiting (unless the test drives a modal window itself).
        std::optional<ModalReader> failures;
        // With a whenModal call pending there is no reader, as its timer would compete for the
        // same window and might close it before the test's function gets to it.
        if (pendingModal_ == 0) failures.emplace();
        QTest::mouseClick(window->RepBtn(), Qt::LeftButton);
        // The stepping clock is taken away right after the click, so that it affects this run
        // only.
        framework::TDecoratedMainBaseForm_1::setClock({});
        if (failures)
            for (const std::string& text : failures->texts) ADD_FAILURE() << text;
    }
    if (launcher_->desktop.calls().size() == shown) {
        ADD_FAILURE() << report << " showed nothing"
                      << (messages_->messages.empty()
                              ? std::string()
                              : "; a box said: " + messages_->messages.back().text);
        return {};
    }
    return shownReport();
}

// Does nothing unless TESS_SCREENSHOTS is set, so tests may call it unconditionally.
void ModuleTest::picture(QWidget* window, const char* fileName) {
    const char* folder = std::getenv("TESS_SCREENSHOTS");
    if (!folder) return;
    // A window whose client area scrolls is pictured whole: as large as its content wants for
    // the picture, then back to the size the test gave it.
    const QSize was = window->size();
    // Takes the larger value in each direction: a window of 800x600 whose content wants 700x900 is
    // pictured at 800x900, so it is never made smaller.
    const QSize whole = was.expandedTo(window->sizeHint());
    if (whole != was) {
        window->resize(whole);
        // Delivers the posted layout events first; otherwise the picture could show the old
        // arrangement in the new size.
        QApplication::sendPostedEvents();
    }
    window->grab().save(QString::fromUtf8(folder) + "/" + fileName);
    if (whole != was) {
        window->resize(was);
        QApplication::sendPostedEvents();
    }
}

void ModuleTest::setPeriod(framework::TDecoratedMainBaseForm_1* window, core::DateTime begin,
                           core::DateTime end) {
    auto* period = window->findChild<widgets::TScrollDateTime*>("ScrollDateTime");
    ASSERT_TRUE(period) << "the window has no period box";
    period->setBeginDate(begin);
    period->setEndDate(end);
}

// Flushes deferred deletions, so a window that deletes itself on closing is gone on return and the
// test must not touch its pointer again.
void ModuleTest::close(QWidget* window) {
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The space key acts on the current row, so each row is made current first. Rows count from 0 in
// the order of the grid's own model.
void ModuleTest::mark(QTableView* grid, std::initializer_list<int> rows) {
    grid->setFocus();
    for (int row : rows) {
        grid->setCurrentIndex(grid->model()->index(row, 0));
        QTest::keyClick(grid, Qt::Key_Space);
    }
}

// The asserts leave only this function, not the calling test, which goes on after a failed click.
// If the click opens a modal dialog, this returns only after that dialog has closed, so whenModal
// or a ModalReader must be in place beforehand.
void ModuleTest::click(QWidget* window, const char* buttonName) {
    auto* button = window->findChild<QPushButton*>(buttonName);
    ASSERT_NE(button, nullptr) << "no button " << buttonName;
    ASSERT_TRUE(button->isEnabled()) << buttonName << " is disabled";
    QTest::mouseClick(button, Qt::LeftButton);
}

// Takes the first column whose title matches exactly; an unknown title is a test failure and gives
// an empty text.
QString ModuleTest::gridText(QTableView* grid, int row, const QString& column) const {
    const QAbstractItemModel& model = *grid->model();
    for (int c = 0; c < model.columnCount(); ++c) {
        if (model.headerData(c, Qt::Horizontal).toString() == column)
            return model.index(row, c).data().toString();
    }
    ADD_FAILURE() << "no column " << column.toStdString();
    return {};
}

host::RecordingDesktopService& ModuleTest::desktop() {
    return launcher_->desktop;
}

std::string ModuleTest::shownReport() {
    const auto& calls = launcher_->desktop.calls();
    if (calls.empty()) {
        ADD_FAILURE() << "no report was shown"
                      << (messages_->messages.empty()
                              ? std::string()
                              : "; a box said: " + messages_->messages.back().text);
        return {};
    }
    return calls.back().path;
}

// Reads the text as displayed, not the raw value. A missing sheet or a malformed address is a test
// failure with an empty result.
std::string ModuleTest::cell(const std::string& workbook, const std::string& sheet,
                             const std::string& address) {
    sheet::Worksheet* ws = savedWorkbook(workbook).findSheet(sheet);
    const auto ref = sheet::CellRef::parse(address);
    if (!ws || !ref) {
        ADD_FAILURE() << workbook << " has no cell " << sheet << "!" << address;
        return {};
    }
    const std::string f = ws->formula(ref->row, ref->column);
    // Only a formula without a stored result is worked out; one that was saved with its result is
    // shown as saved.
    if (!f.empty() && ws->value(ref->row, ref->column).isEmpty()) {
        const auto value = sheet::formulaValue(*ws, f);
        if (!value) {
            ADD_FAILURE() << sheet << "!" << address << ": cannot work out =" << f;
            return {};
        }
        // The result is put into the workbook in memory, so displayText can apply the cell's
        // number format to it and later reads find it ready. With 2 in D7 and 3 in D8, SUM(D7:D8)
        // stores 5. The file on disk is not written.
        ws->setFormula(ref->row, ref->column, f, *value);
    }
    return ws->displayText(ref->row, ref->column);
}

// Reads the formula as stored and works nothing out, so it also serves for formulas that cell
// cannot evaluate.
std::string ModuleTest::formula(const std::string& workbook, const std::string& sheet,
                                const std::string& address) {
    const sheet::Worksheet* ws = savedWorkbook(workbook).findSheet(sheet);
    const auto ref = sheet::CellRef::parse(address);
    if (!ws || !ref) {
        ADD_FAILURE() << workbook << " has no cell " << sheet << "!" << address;
        return {};
    }
    return ws->formula(ref->row, ref->column);
}

}  // namespace moduletest
