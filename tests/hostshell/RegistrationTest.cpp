// Registering the services of the module folder on a fresh stand-in database.
#include "hostshell/AdminContext.h"
#include "hostshell/TLoader.h"

#include "ScriptedPrompts.h"
#include "StandInFixture.h"
#include "TempFolder.h"

#include "framework/DataModuleServices.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/LauncherTexts.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>

namespace hostshell {
namespace {

// GUIDs by which the tests recognise two services of Fine.so: B is inserted beforehand to provoke
// a collision, A is then checked for absence.
constexpr const char* kFineA = "{F1AE0000-0000-4000-8000-00000000000A}";
constexpr const char* kFineB = "{F1AE0000-0000-4000-8000-00000000000B}";

// A progress window that counts what it is told and cancels when asked to.
struct ScriptedProgress : framework::ProgressWindow {
    explicit ScriptedProgress(int& advances, bool cancel) : advances_(advances), cancel_(cancel) {}
    bool setText(const QString&) override { return true; }
    // The comma operator counts first and then answers, so the step that cancels is counted too: a
    // scan cancelled at once leaves advances at 1.
    bool advance(const QString&) override { return ++advances_, !cancel_; }
    bool reset(const QString&, int) override { return true; }
    int& advances_;
    bool cancel_;
};

class RegistrationTest : public schematest::StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so the rest has to be
        // skipped here.
        if (HasFatalFailure()) return;
        // Environment variables outlive a test; a value left by an earlier one would spoil the
        // nullptr check in the first test.
        unsetenv("TESS_PLAIN_LIBRARY_RAN");
        // The lambda keeps this fixture's address and the factory outlasts the fixture, so
        // TearDown must take it out again.
        framework::DataModuleServices::setProgressFactory(
            [this](const QString&, const QString&, int max, int) {
                progressMax = max;
                return std::make_unique<ScriptedProgress>(advances, cancelProgress);
            });
    }
    void TearDown() override {
        framework::DataModuleServices::setProgressFactory(nullptr);
        StandInTest::TearDown();
    }

    // Copies a built module into the scanned folder, under the name `as` if one is given.
    // copy_file throws when the target already exists.
    void addModule(const std::string& file, const std::string& as = {}) {
        std::filesystem::copy_file(std::filesystem::path(TESS_REGISTRATION_MODULES) / file,
                                   folder / (as.empty() ? file : as));
    }
    bool isRegistered(const std::string& guid) {
        return session_.scalar("SELECT COUNT(*) FROM V_SRVITEMS WHERE GUID = :G", {{"G", guid}})
                   .toInt64() > 0;
    }
    // `run` takes the place of showing the window modally: it gets the loader, works its controls
    // and returns whether the choice was accepted.
    bool registerServices(const LoaderRunner& run) {
        return RegisterNewServices(
            context, [this](const std::string& g) { return isRegistered(g); }, run);
    }
    // Flattens each row to its columns joined by "|", as in "Fine.so|Сервис А|0|1". Row order is
    // part of the comparison, so the queries need ORDER BY.
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        const db::RowSet set = session_.fetch(sql);
        for (std::size_t r = 0; r < set.size(); ++r) {
            std::string line;
            for (std::size_t c = 0; c < set.columns().size(); ++c)
                line += (c ? "|" : "") + set.row(r)[c].toString();
            out.push_back(line);
        }
        return out;
    }
    static QStringList texts(QTreeWidget* list, int column) {
        QStringList out;
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(column);
        return out;
    }

    test::TempFolder folder{"registration"};
    test::ScriptedPrompts prompts;
    textbank::LauncherTexts launcherTexts;
    // Built from the members above it; members are initialised in declaration order, so it has to
    // stay below folder, prompts and launcherTexts.
    AdminContext context{session_, schematest::kSchema, prompts, launcherTexts, {}, folder.path()};
    int progressMax = 0;
    int advances = 0;
    bool cancelProgress = false;
};

TEST_F(RegistrationTest, RegistersTheChosenServicesListsUnreadableFilesAndLoadsNoOtherLibrary) {
    addModule("Fine.so");
    addModule("Older.so");
    addModule("Faulty.so");
    addModule("Broken.so");
    addModule("Plain.so");
    addModule("Fine.so", "DIALOGKIT.so");  // the common dialog library is never read

    const bool registered = registerServices([&](TLoader& loader) {
        loader.show();
        // Shortcuts are matched against the active window, so the loader is made active before any
        // Ctrl key is sent.
        QApplication::setActiveWindow(&loader);
        EXPECT_EQ(texts(loader.serviceList(), 0),
                  (QStringList{"Сервис А", "Сервис А", "Сервис Б", "Сервис А", "Сервис Б"}));
        EXPECT_EQ(texts(loader.serviceList(), 1),
                  (QStringList{"Faulty.so", "Fine.so", "Fine.so", "Older.so", "Older.so"}));
        // Faulty.so appears in both lists: its good service is offered while the bad one is
        // reported.
        EXPECT_EQ(texts(loader.skippedList(), 0), (QStringList{"Broken.so", "Faulty.so"}));
        EXPECT_TRUE(loader.skippedList()->topLevelItem(0)->text(1).contains(
            "Загрузка библиотеки \"Broken.so\""));
        EXPECT_EQ(loader.skippedList()->topLevelItem(1)->text(1), "Некорректный сервис");

        // Apply with nothing checked keeps the window open.
        QTest::keyClick(&loader, Qt::Key_U, Qt::ControlModifier);
        QTest::mouseClick(loader.applyButton(), Qt::LeftButton);
        EXPECT_EQ(prompts.lastText(), "Сервис не выбран");
        EXPECT_TRUE(loader.isVisible());

        // Everything but the last service of the older module.
        QTest::keyClick(&loader, Qt::Key_I, Qt::ControlModifier);
        loader.serviceList()->setFocus();
        // Row 4 is the second service of Older.so; Space toggles the current row, which leaves
        // four of the five checked.
        loader.serviceList()->setCurrentItem(loader.serviceList()->topLevelItem(4));
        QTest::keyClick(loader.serviceList(), Qt::Key_Space);
        EXPECT_EQ(loader.serviceList()->topLevelItem(4)->checkState(0), Qt::Unchecked);
        QTest::mouseClick(loader.applyButton(), Qt::LeftButton);
        return loader.result() == QDialog::Accepted;
    });

    EXPECT_TRUE(registered);
    // Still unset after the scan, by which the test knows that no code of Plain.so ran.
    EXPECT_EQ(getenv("TESS_PLAIN_LIBRARY_RAN"), nullptr);
    // Six files were copied in and each is one step, including the dialog library that is never
    // read.
    EXPECT_EQ(progressMax, 6);
    EXPECT_EQ(advances, 6);
    // Older.so has only its first service here, as the second was unchecked.
    EXPECT_EQ(rows("SELECT DLLNAME, SRVNAME, CREATEBTN, ISLANG FROM V_SRVITEMS "
                   "WHERE DLLNAME IN ('Fine.so', 'Older.so', 'Faulty.so') ORDER BY ITEMID"),
              (std::vector<std::string>{"Faulty.so|Сервис А|0|1", "Fine.so|Сервис А|0|1",
                                        "Fine.so|Сервис Б|0|1", "Older.so|Сервис А|0|0"}));
    EXPECT_EQ(rows("SELECT S.SRVNAME, R.SORT_ORDER, R.RIGHT_ID, R.NAME, R.ISLANG FROM SRV_RIGHT R "
                   "JOIN SRV_ITEM S ON S.ITEMID = R.ITEMID WHERE S.DLLNAME = 'Fine.so' ORDER BY "
                   "S.ITEMID, R.SORT_ORDER"),
              (std::vector<std::string>{"Сервис А|1|1|Просмотр|1", "Сервис А|2|2|Правка|0",
                                        "Сервис Б|1|1|Печать|1"}));
    // Reports are numbered from 0, while the rights above are numbered from 1.
    EXPECT_EQ(rows("SELECT S.DLLNAME, R.RGUID, R.RNAME, R.RDESC, R.POSITION FROM SRV_REPORT R "
                   "JOIN SRV_ITEM S ON S.ITEMID = R.ITEMID WHERE S.DLLNAME IN ('Fine.so', "
                   "'Older.so', 'Faulty.so') "
                   "ORDER BY S.ITEMID, R.POSITION"),
              (std::vector<std::string>{"Faulty.so|{R-A-1}|Оборот|Оборот за период|0",
                                        "Faulty.so|{R-A-2}|Остатки|Остатки на дату|1",
                                        "Fine.so|{R-A-1}|Оборот|Оборот за период|0",
                                        "Fine.so|{R-A-2}|Остатки|Остатки на дату|1"}));

    // Registered services are not offered again; a folder with nothing new says so, naming
    // the files it could not read.
    prompts.boxes.clear();
    // Its unchecked second service is still unregistered and would open the window again.
    std::filesystem::remove(folder / "Older.so");
    EXPECT_FALSE(registerServices([](TLoader&) -> bool {
        ADD_FAILURE() << "no window without new services";
        return false;
    }));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_TRUE(prompts.boxes[0].text.starts_with("Новые сервисы не обнаружены"));
    EXPECT_NE(prompts.boxes[0].text.find("Broken.so"), std::string::npos);
}

// The services dataset that says what is registered may be older than the database: a service
// registered meanwhile makes the registration fail part-way, and nothing of it stays.
TEST_F(RegistrationTest, AFailurePartWayLeavesTheDatabaseAsItWas) {
    addModule("Fine.so");
    session_.execute(
        "INSERT INTO SRV_ITEM (ITEMID, GUID, DLLNAME, SRVNAME) VALUES (900, :G, 'Fine.so', "
        "'Раньше')",
        {{"G", kFineB}});
    // Committed, so that undoing the failed registration can't take this row away too.
    session_.commit();
    const auto before = rows("SELECT ITEMID, GUID, SRVNAME FROM SRV_ITEM ORDER BY ITEMID");

    // Calls RegisterNewServices directly: the live query in registerServices would find B and
    // leave it out, and nothing would collide. Answering false for every GUID offers both
    // services.
    const bool registered = RegisterNewServices(
        context, [](const std::string&) { return false; },
        [](TLoader& loader) {
            loader.show();
            QTest::mouseClick(loader.applyButton(), Qt::LeftButton);
            return loader.result() == QDialog::Accepted;
        });

    EXPECT_FALSE(registered);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].icon, core::MessageIcon::Error);
    EXPECT_EQ(rows("SELECT ITEMID, GUID, SRVNAME FROM SRV_ITEM ORDER BY ITEMID"), before);
    // A was free to be inserted, so its absence, with that of its reports, shows that work done
    // before the collision on B was undone.
    EXPECT_FALSE(isRegistered(kFineA));
    EXPECT_EQ(session_.scalar("SELECT COUNT(*) FROM SRV_REPORT WHERE RGUID = '{R-A-1}'").toInt64(),
              0);
}

TEST_F(RegistrationTest, CancellingTheScanWritesNothing) {
    addModule("Fine.so");
    for (int i = 0; i < 5; ++i) addModule("Plain.so", "Plain" + std::to_string(i) + ".so");
    cancelProgress = true;
    EXPECT_FALSE(registerServices([](TLoader&) -> bool {
        ADD_FAILURE() << "the scan was cancelled";
        return false;
    }));
    // Six files wait in the folder; the first advance is counted, returns false and ends the scan.
    EXPECT_EQ(advances, 1);
    EXPECT_EQ(prompts.lastText(), textbank::text(textbank::rstr_msg_ExecutionIsAbort));
    EXPECT_FALSE(isRegistered(kFineA));
}

}  // namespace
}  // namespace hostshell
