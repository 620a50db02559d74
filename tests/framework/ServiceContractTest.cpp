/*
 * Tests the contract between a launcher and a service module loaded from a shared library. The
 * fixture supplies a database session and local folders, a Launcher object plays the host, and a
 * Callback records what windows report when they go. A test loads a module, reads its services,
 * rights and reports, or opens a window with an access mode, and then checks the widgets, the
 * database and the recorded messages. The later tests cover refused windows, bad module files and
 * older record layouts. Session, folders, main window handle and language are process-wide
 * settings, so each helper that changes one also resets it.
 */
#include "RecordingMessages.h"
#include "StandInFixture.h"

#include "framework/ITessaron.h"
#include "framework/ServiceModule.h"

#include "core/Error.h"
#include "host/LauncherConsole.h"
#include "ini/LocalFolders.h"
#include "textbank/ComLanguages.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <dlfcn.h>

namespace {

// One GUID is bare and the other braced, just as the module lists them; lookups treat the braces
// as part of the key.
const char* kCards = "6B1E2F3A-4C5D-4E6F-8A9B-0C1D2E3F4A5B";
const char* kClients = "{0F3C9A1D-2B4E-4C6A-9D8E-7F1A2B3C4D5E}";

// The launcher's shared session, for the tests that need none of their own.
db::Session* launcherSession = nullptr;

// Plays the host while it lives: it publishes its console as the main window, which is where a
// module looks for the launcher. The destructor sets the handle to 0 rather than to an earlier
// value, so two launchers must not overlap. It takes the session from launcherSession, which the
// fixture must have set before.
struct Launcher {
    explicit Launcher(const char* version = "5.0.0.0") : console(makeVersion(version)) {
        console.setSession("TESSARON5", launcherSession);
        host::setMainWindow(console.handle());
    }
    ~Launcher() { host::setMainWindow(0); }
    static host::TFileVerInfo makeVersion(const char* v) {
        host::TFileVerInfo info;
        info.FileVersion = v;
        info.ProductVersion = "5.0";
        return info;
    }
    host::LauncherConsole console;
};

// The launcher's callback: records the commands of the windows.
struct Callback : framework::ServiceCallback {
    int ExecServiceCmd(const char* guid, const char* srvGuid, int cmd) override {
        // A null GUID is stored as "(null)" so that tests can tell it from an empty one; a null
        // srvGuid becomes empty text.
        calls.push_back({guid ? guid : "(null)", srvGuid ? srvGuid : "", cmd});
        return answer;
    }
    struct Call {
        std::string guid, srvGuid;
        int cmd;
    };
    std::vector<Call> calls;
    // Returned to the window for every command; a test changes it to see how the window reacts.
    int answer = 0;
};

// The user's language for the texts of one test (no languages data module: the start-up one).
struct StartupLanguage {
    // The old language is read in the initializer, before the body replaces it, so the destructor
    // can put it back even when a test leaves early.
    explicit StartupLanguage(int language) : saved(textbank::StartupLanguage()) {
        textbank::SetStartupLanguage(language);
    }
    ~StartupLanguage() { textbank::SetStartupLanguage(saved); }
    int saved;
};

std::unique_ptr<framework::ServiceModule> loadDemo() {
    return framework::ServiceModule::load(TESS_BIN_DIR, "Demo.so");
}

// Service windows run on a fresh stand-in database, as under the launcher.
class ServiceContract : public schematest::StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be checked here before its session and folder are used.
        if (HasFatalFailure()) return;
        launcherSession = &session_;
        // All three folders point to the fixture's own directory, which keeps the tests away from
        // the user's settings.
        ini::LocalFolders::setOverride(ini::LocalFolders{server_, server_, server_});
    }
    void TearDown() override {
        // Both globals are reset while the base fixture still stands, so the next test does not
        // inherit this one's session or folders.
        ini::LocalFolders::setOverride(std::nullopt);
        launcherSession = nullptr;
        StandInTest::TearDown();
    }
};

core::Error loadError(const std::string& fileName) {
    try {
        framework::ServiceModule::load(TESS_FIXTURE_MODULES, fileName);
    } catch (const core::Error& e) {
        return e;
    }
    // ASSERT and FAIL cannot be used in a function that returns a value, so the failure is
    // recorded and an empty error goes back to the caller.
    ADD_FAILURE() << fileName << " loaded";
    return core::Error(core::ErrorCategory::Internal, "");
}

TEST_F(ServiceContract, DemoModuleOffersItsServicesRightsAndReports) {
    RecordingMessages messages;
    auto module = loadDemo();
    // The order counts as well: the first service is the one whose attributes answer for an
    // unknown GUID.
    ASSERT_EQ(module->services(),
              (std::vector<std::string>{kCards, kClients, "{4C3B2A19-8F7E-4D6C-9B5A-1E2F3A4B5C6D}",
                                        "{4C3B2A19-8F7E-4D6C-9B5A-2F3A4B5C6D7E}",
                                        "{4C3B2A19-8F7E-4D6C-9B5A-3A4B5C6D7E8F}"}));

    auto cards = module->attributes(kCards);
    EXPECT_EQ(cards.name, "Демонстрация: карты");
    EXPECT_EQ(cards.iconName, "ICON1");
    // A PNG file begins with one non-text byte followed by the letters "PNG", hence the offset of
    // 1.
    EXPECT_EQ(cards.iconPng.substr(1, 3), "PNG");
    EXPECT_FALSE(cards.translateName);

    auto rights = module->accessList(kCards);
    ASSERT_EQ(rights.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The id is also the right's position in the access mode, counted from 0 after the leading
        // character: right 2 of "1010" is its third character, "1".
        EXPECT_EQ(rights[i].id, i + 1);
        EXPECT_EQ(rights[i].guid, kCards);
    }
    EXPECT_EQ(rights[1].caption, "Изменение карты");
    auto reports = module->reportList(kCards);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].name, "Отмеченные карты");

    // A service without rights answers an end-only table, one without reports nothing.
    EXPECT_TRUE(module->accessList(kClients).empty());
    EXPECT_TRUE(module->reportList(kClients).empty());
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(ServiceContract, GuidLookupIgnoresCaseButNotBraces) {
    RecordingMessages messages;
    auto module = loadDemo();
    std::string lower = kCards;
    for (auto& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(module->accessList(lower).size(), 3u);
    EXPECT_TRUE(messages.boxes.empty());

    std::string braced = std::string("{") + kCards + "}";
    // The same GUID with braces added is a different key: the answer is an empty list and one
    // error message, not an exception.
    EXPECT_TRUE(module->accessList(braced).empty());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes[0].text.find(braced), std::string::npos);
    EXPECT_EQ(messages.boxes[0].icon, core::MessageIcon::Error);

    // Unknown: the message, then the first service's attributes.
    auto attr = module->attributes("00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(attr.name, "Демонстрация: карты");
    EXPECT_EQ(messages.boxes.size(), 2u);
    EXPECT_TRUE(module->reportList("nope").empty());
    Launcher launcher;
    Callback callback;
    // An unknown service gives a null window and a message. With the braced GUID, the attributes
    // and the reports before it, that makes four boxes.
    EXPECT_EQ(module->initServiceForm("nope", "", callback.callback()), nullptr);
    EXPECT_EQ(messages.boxes.size(), 4u);
}

TEST_F(ServiceContract, ServiceWindowLivesFromHandshakeToCallback) {
    RecordingMessages messages;
    auto module = loadDemo();
    Launcher launcher;
    Callback callback;
    framework::ITessaron* cards = module->initServiceForm(kCards, "1010", callback.callback());
    ASSERT_NE(cards, nullptr);
    QWidget* window = cards->serviceWidget();
    EXPECT_EQ(window->windowTitle().toStdString(), "Демонстрация: карты");
    EXPECT_EQ(cards->queryInterface(framework::ITessaron::IID), cards);
    EXPECT_FALSE(window->windowIcon().isNull());
    // "1010": the first right refused, the second granted, the third refused.
    auto* add = window->findChild<QPushButton*>("AddBtn");
    auto* change = window->findChild<QPushButton*>("ChangeBtn");
    auto* del = window->findChild<QPushButton*>("DeleteBtn");
    ASSERT_TRUE(add && change && del);
    EXPECT_FALSE(add->isEnabled());
    EXPECT_TRUE(change->isEnabled());
    EXPECT_FALSE(del->isEnabled());

    // A second window of the same module does not ask the launcher again.
    int queries = launcher.console.queries();
    // The module asks for the launcher's version once per load, so the count read here must not
    // grow when the second window opens.
    EXPECT_LE(queries, 1);
    framework::ITessaron* clients = module->initServiceForm(kClients, "", callback.callback());
    ASSERT_NE(clients, nullptr);
    EXPECT_EQ(launcher.console.queries(), queries);

    window->show();
    EXPECT_TRUE(window->close());
    // A closed window is deleted later through the event queue, and no event loop runs here.
    // Delivering the pending deletion by hand destroys the window, and with it comes the callback
    // checked next.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(callback.calls.size(), 1u);
    // The first argument arrives null; the window identifies its service in the second one.
    EXPECT_EQ(callback.calls[0].guid, "(null)");
    EXPECT_EQ(callback.calls[0].srvGuid, kCards);
    EXPECT_EQ(callback.calls[0].cmd, 1);

    // The launcher answering "not found": the window says so as it goes.
    callback.answer = 3;
    clients->serviceWidget()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(callback.calls.size(), 2u);
    // The first window, answered with 0, went silently, so the single box belongs to the clients
    // window.
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "TMainBaseForm.Destroy");
    EXPECT_NE(messages.boxes[0].text.find("Демонстрация: клиенты"), std::string::npos);
}

TEST_F(ServiceContract, DemoWindowMarksCardsThatStayMarked) {
    RecordingMessages messages;
    auto module = loadDemo();
    Launcher launcher;
    Callback callback;
    auto openCards = [&] {
        framework::ITessaron* cards = module->initServiceForm(kCards, "1111", callback.callback());
        EXPECT_NE(cards, nullptr);
        return cards->serviceWidget();
    };
    QWidget* window = openCards();
    auto* grid = window->findChild<QTableView*>("DBGrid1");
    auto* count = window->findChild<QLabel*>("LabelCount");
    ASSERT_TRUE(grid && count);
    const int rows = grid->model()->rowCount();
    // With a single row, "every card but the first" below would be checked against nothing.
    ASSERT_GT(rows, 10);
    EXPECT_EQ(count->text().toStdString(), " Записей: " + std::to_string(rows));
    window->show();
    grid->setFocus();
    // Space marks the current row, so row 0 holds "+" before the inversion and ends up unmarked,
    // while the other rows turn to "+".
    QTest::keyClick(grid, Qt::Key_Space);  // the first card
    auto* markAll = window->findChild<QPushButton*>("InvertBtn");
    ASSERT_TRUE(markAll);
    markAll->click();  // every card but the first
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), "+");
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    window = openCards();
    grid = window->findChild<QTableView*>("DBGrid1");
    // Captures grid by reference, so it reads the reopened window's grid; the earlier pointer died
    // with the first window.
    auto checked = [&](int row) {
        return grid->model()->index(row, 0).data().toString() == "+";
    };
    EXPECT_FALSE(checked(0));
    for (int row = 1; row < rows; ++row) EXPECT_TRUE(checked(row)) << row;
    delete window;
    EXPECT_TRUE(messages.boxes.empty());
}

// The demonstration windows as every module's windows are: titled columns, dates in the
// interface's formats on a neutral system locale, a remembered size, and edits written through
// the list's query and committed as one operation.
TEST_F(ServiceContract, DemoWindowsAreWhatAModulesWindowsAre) {
    RecordingMessages messages;
    auto module = loadDemo();
    Launcher launcher;
    Callback callback;
    // The value is copied because setenv may invalidate the text getenv returned. An empty
    // optional means the variable was not set, which differs from being set to nothing.
    const std::optional<std::string> lcAll =
        std::getenv("LC_ALL") ? std::optional<std::string>(std::getenv("LC_ALL")) : std::nullopt;
    // Set before any window opens, so the date format checked below cannot come from the system
    // locale.
    setenv("LC_ALL", "C", 1);
    auto open = [&](const char* guid, const char* mode) {
        framework::ITessaron* w = module->initServiceForm(guid, mode, callback.callback());
        EXPECT_NE(w, nullptr);
        return w->serviceWidget();
    };
    auto headers = [](QTableView* grid) {
        QStringList out;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            out << grid->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    };
    // TESS_SCREENSHOTS=<folder> also keeps pictures of the windows for the documentation.
    auto picture = [](QWidget* w, const char* name) {
        if (const char* dir = std::getenv("TESS_SCREENSHOTS")) {
            w->show();
            w->grab().save(QString::fromUtf8(dir) + "/" + name);
        }
    };
    auto closeWindow = [](QWidget* w) {
        w->close();
        // Waits for the real destruction, so that what a window saves is in place before the next
        // one opens.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    QWidget* cards = open(kCards, "1111");
    auto* grid = cards->findChild<QTableView*>("DBGrid1");
    ASSERT_TRUE(grid);
    EXPECT_EQ(headers(grid),
              QStringList({"Отм.", "Код", "Номер карты", "Состояние", "Дата выдачи"}));
    const QString issued = grid->model()->index(0, 4).data().toString();
    EXPECT_TRUE(QRegularExpression(R"(^\d\d\.\d\d\.\d{4}$)").match(issued).hasMatch())
        << issued.toStdString();
    picture(cards, "demo-cards.png");

    // Block and unblock the first card; a "no" changes nothing.
    db::Session other;
    other.connect(as("ADMIN", schematest::kAdminPassword));
    const std::int64_t firstId = grid->model()->index(0, 1).data().toLongLong();
    auto stateOf = [&](std::int64_t id) {
        return other.scalar("SELECT ID_SOSTOYANYA FROM CARD WHERE ID = :ID", {{"ID", id}}).toInt64();
    };
    const std::int64_t before = stateOf(firstId);
    auto click = [&](const char* name, bool answer) {
        // The question is asked during the click, so its answer has to be queued first.
        messages.recorder->answers.push_back(answer);
        cards->findChild<QPushButton*>(name)->click();
    };
    click("ChangeBtn", false);
    EXPECT_EQ(stateOf(firstId), before);
    click("ChangeBtn", true);
    // The button switches between two states: a card in state 5 goes to 1, and a card in any other
    // state goes to 5.
    EXPECT_EQ(stateOf(firstId), before == 5 ? 1 : 5) << "committed: another session sees it";
    EXPECT_EQ(grid->model()->index(0, 1).data().toLongLong(), firstId) << "the cursor stays";
    EXPECT_EQ(messages.recorder->questions.back().text,
              "Заблокировать карту " + grid->model()->index(0, 2).data().toString().toStdString() + "?");

    // Add a card, then delete it.
    auto cardCount = [&] { return other.scalar("SELECT COUNT(*) FROM CARD").toInt64(); };
    const std::int64_t count = cardCount();
    const int rows = grid->model()->rowCount();
    cards->findChild<QPushButton*>("AddBtn")->click();
    // Checked twice: the other session shows the insert was committed, and the grid shows the list
    // was reloaded.
    EXPECT_EQ(cardCount(), count + 1);
    ASSERT_EQ(grid->model()->rowCount(), rows + 1);
    click("DeleteBtn", true);
    // Only the totals are compared: one added and one deleted bring both back to their starting
    // values.
    EXPECT_EQ(cardCount(), count);
    EXPECT_EQ(grid->model()->rowCount(), rows);
    EXPECT_TRUE(messages.boxes.empty()) << messages.boxes.front().text;

    // The size a person gave the window is there when it opens again.
    cards->resize(811, 503);
    closeWindow(cards);
    cards = open(kCards, "1000");
    // The size is already restored when the window is created, before it is shown.
    EXPECT_EQ(cards->size(), QSize(811, 503));
    // In "1000" the leading 1 opens the window and the three zeros refuse every right, so all
    // three buttons are disabled.
    for (const char* name : {"AddBtn", "ChangeBtn", "DeleteBtn"})
        EXPECT_FALSE(cards->findChild<QPushButton*>(name)->isEnabled()) << name;
    closeWindow(cards);

    // The clients under an English interface: English titles and number formats.
    {
        // The language applies to this block only and is set before the window opens, since the
        // column titles follow it.
        StartupLanguage english(textbank::kLangEnglish);
        // This service has no rights, so the mode is the leading "1" alone.
        QWidget* clients = open(kClients, "1");
        auto* list = clients->findChild<QTableView*>("DBGrid1");
        ASSERT_TRUE(list);
        EXPECT_EQ(headers(list), QStringList({"Id", "Name", "Taxpayer id", "Phone", "Overdraft"}));
        EXPECT_GT(list->model()->rowCount(), 0);
        closeWindow(clients);
    }
    // Puts the variable back as it was, removing it if it was not set before.
    lcAll ? setenv("LC_ALL", lcAll->c_str(), 1) : unsetenv("LC_ALL");
}

TEST_F(ServiceContract, WrongAccessModeFailsTheWindow) {
    StartupLanguage english(textbank::kLangEnglish);
    RecordingMessages messages;
    auto module = loadDemo();
    Launcher launcher;
    Callback callback;
    try {
        // A mode needs one leading character plus one per right: four for the three rights of this
        // service, so two are too few and the call throws.
        module->initServiceForm(kCards, "10", callback.callback());
        FAIL() << "a window with a short access mode";
    } catch (const core::Error& e) {
        EXPECT_NE(std::string(e.what()).find("access rights"), std::string::npos) << e.what();
    }
    // A mode that does not begin with "1" is reported and applies no right.
    auto* form = module->initServiceForm(kCards, "0111", callback.callback());
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes[0].text.find("FMode = \"0111\""), std::string::npos);
    delete form->serviceWidget();
    // Only the second window reports its end; the one that failed to open never calls back.
    // Deleting a window directly notifies the launcher just as closing it does.
    EXPECT_EQ(callback.calls.size(), 1u);
}

TEST_F(ServiceContract, OldLauncherOrNoneCreatesNoWindow) {
    RecordingMessages messages;
    // Each case in a fresh module load: a module asks the launcher once per load.
    struct Case {
        const char* version;  // null: no launcher at all
        int language;
        const char* expected;
    } cases[] = {{"4.0.0.9", textbank::kLangEnglish, "4.0.1.0"},
                 {"4.0.0.9", textbank::kLangRussian, "версия файла 4.0.0.9"},
                 {nullptr, textbank::kLangEnglish, "Check console version"},
                 {nullptr, textbank::kLangRussian, "Проверка версии консоли"}};
    for (const auto& c : cases) {
        StartupLanguage language(c.language);
        std::unique_ptr<Launcher> launcher;
        // Without a version no launcher is made, and the main window handle is 0 because the
        // previous round's launcher reset it on destruction.
        if (c.version) launcher = std::make_unique<Launcher>(c.version);
        auto module = loadDemo();
        Callback callback;
        try {
            module->initServiceForm(kClients, "", callback.callback());
            FAIL() << "a window under launcher " << (c.version ? c.version : "none");
        } catch (const core::Error& e) {
            std::string text = e.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // the prefix.
            EXPECT_EQ(text.rfind("TMainBaseForm.CheckConsole: ", 0), 0u) << text;
            EXPECT_NE(text.find(c.expected), std::string::npos) << text;
            if (c.version) {
                EXPECT_NE(text.find(c.version), std::string::npos) << text;
            }
        }
        EXPECT_TRUE(callback.calls.empty());
    }
}

TEST_F(ServiceContract, BadModuleFilesNameFileAndEntry) {
    // Three stages at which loading can fail: no file, a file that is not a library, and a library
    // without the service list entry. The message must name the file each time, and the entry in
    // the last case.
    struct Case {
        const char* file;
        const char* expected;
    } cases[] = {
        {"Missing.so", "\"Missing.so\": file not found"},
        {"Broken.so", "\"Broken.so\": not a loadable library"},
        {"Plain.so", "\"Plain.so\": entry \"GetServiceList\" not found"},
    };
    for (const auto& c : cases) {
        auto e = loadError(c.file);
        EXPECT_NE(e.userMessage().find(c.expected), std::string::npos) << e.userMessage();
    }
    // A module without the window entry still gives its contract and then names the entry.
    auto older = framework::ServiceModule::load(TESS_FIXTURE_MODULES, "Older.so");
    // A missing window entry does not stop the load; callers can ask here before opening a window,
    // and trying anyway throws an error naming the entry.
    EXPECT_FALSE(older->canCreateWindows());
    try {
        older->initServiceForm("11111111-2222-3333-4444-555555555555", "", nullptr);
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_NE(e.userMessage().find("\"InitServiceForm\""), std::string::npos);
    }
    // Nothing else is affected: the demonstration module still loads.
    EXPECT_EQ(loadDemo()->services().size(), 5u);
}

TEST_F(ServiceContract, OlderRecordShapesAreRead) {
    auto older = framework::ServiceModule::load(TESS_FIXTURE_MODULES, "Older.so");
    const std::string guid = "11111111-2222-3333-4444-555555555555";
    auto attr = older->attributes(guid);
    EXPECT_EQ(attr.name, "Older");
    // The demonstration module gives false here, so both values of the flag are covered. A module
    // without an icon yields empty data, not an error.
    EXPECT_TRUE(attr.translateName);
    EXPECT_TRUE(attr.iconPng.empty());
    auto rights = older->accessList(guid);
    ASSERT_EQ(rights.size(), 2u);  // reading stops at the first ID of 0
    EXPECT_TRUE(rights[0].isLang);
    EXPECT_FALSE(rights[1].isLang);
    EXPECT_TRUE(older->reportList(guid).empty());
}

}  // namespace
