// The archived-transaction window driven as a person drives it, as a plain login: the client
// filters (kind, state, firm types) and the file names of saved reports made from the client's
// data.
#include "ArchiveTestSupport.h"
#include "GroupMarkerStandIn.h"

#include "framework/QueryDataSet.h"

#include "ini/IniFile.h"
#include "settings/LocalSettings.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>

namespace {

using namespace archivetest;
namespace fs = std::filesystem;

class ArchiveWindow : public ArchiveTest {
protected:
    static void autosave(bool byName, bool folderPerClient) {
        // The settings object owns the file: kept while the file is used.
        settings::LocalSettings local = settings::LocalSettings::forCurrentProgram();
        ini::IniFile& ini = local.GetSettingsIniFile();
        ini.writeInteger("FACT_AUTOSAVE", "AmntRepName", byName ? 1 : 0);
        ini.writeBool("FACT_AUTOSAVE", "AddNameToPath", folderPerClient);
        ini.writeBool("FACT_AUTOSAVE", "UseData", true);
    }
    // Saves "Итог по клиентам" of the marked rows into `folder`; the results' texts.
    std::vector<std::string> save(Window* w, std::initializer_list<int> rows,
                                  const fs::path& folder) {
        click(w, "UnmarkAllBtn");
        mark(clients(w), rows);
        w->MainPageControl()->setCurrentWidget(w->TabSheet2());
        december(w);
        for (int i = 0; i < w->ReportCount(); ++i)
            w->SetReportChecked(i, w->RepItemBox()->item(i)->text() == "Итог по клиентам");
        w->ReportSettings1()->frame()->setFldrSavingRep(QString::fromStdString(folder.string()));
        w->ReportSettings1()->frame()->setRepMode(widgets::TRepMode::rmdSave);
        ModalReader results;
        QTest::mouseClick(w->RepBtn(), Qt::LeftButton);
        return results.texts;
    }
};

// "Предварительно выделенные": a client unmarked in the round stays in sight beside the marked
// ones; choosing the item again starts a new round, which leaves it out. The firm types ticked
// when the window closed come back with it.
TEST_F(ArchiveWindow, PreviouslySelectedAndTheFirmTypesKeptBetweenOpenings) {
    Window* w = openArchive();
    ASSERT_TRUE(w);
    click(w, "UnmarkAllBtn");
    auto rowOf = [&](const std::string& caption) {
        const std::vector<std::string> rows = shownClients(w);
        return int(std::find(rows.begin(), rows.end(), caption) - rows.begin());
    };
    mark(clients(w), {rowOf("[3] Фирма 3"), rowOf("[6] Фирма 6")});
    child<QRadioButton>(w, "SelectionItem3")->click();
    using Names = std::vector<std::string>;
    EXPECT_EQ(shownClients(w), (Names{"[3] Фирма 3", "[6] Фирма 6"}));
    mark(clients(w), {rowOf("[6] Фирма 6")});
    EXPECT_EQ(shownClients(w), (Names{"[3] Фирма 3", "[6] Фирма 6"})) << "unmarked in the round";
    child<QRadioButton>(w, "SelectionItem3")->click();
    EXPECT_EQ(shownClients(w), Names{"[3] Фирма 3"}) << "a new round";
    child<QRadioButton>(w, "SelectionItem2")->click();
    child<QCheckBox>(w, "chkCT0")->click();
    child<QCheckBox>(w, "chkCT2")->click();
    close(w);
    w = openArchive();
    ASSERT_TRUE(w);
    EXPECT_FALSE(child<QCheckBox>(w, "chkCT0")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, "chkCT1")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(w, "chkCT2")->isChecked());
    EXPECT_EQ(shownClients(w), (Names{"[2] Фирма 2", "[5] Фирма 5", "[8] Фирма 8"}))
        << "the buyers in work";
}

// "Выделить по группе клиентов" marks the clients of the groups picked, of the kind the list
// shows; on the groups page it is off.
TEST_F(ArchiveWindow, TheGroupButtonMarksTheClientsOfTheGroupsPicked) {
    Window* w = openArchive();
    ASSERT_TRUE(w);
    GroupMarkerStandIn marker({6});
    click(w, "UnmarkAllBtn");
    click(w, "SelectClientFromGroup");
    EXPECT_EQ(GroupMarkerStandIn::marked(*w->OraQuery1()), std::vector<std::int64_t>{6});
    child<QRadioButton>(w, "WHOBoxItem1")->click();
    click(w, "SelectClientFromGroup");
    EXPECT_EQ(marker.kinds, (std::vector<int>{1, 0}));
    child<QTabWidget>(w, "PageControlClient")->setCurrentIndex(1);
    EXPECT_FALSE(child<QPushButton>(w, "SelectClientFromGroup")->isEnabled());
}

TEST_F(ArchiveWindow, ClientsByKindStateAndFirmType) {
    Window* w = openArchive();
    ASSERT_TRUE(w);
    // Firms in work of the type "Клиент" (every third firm of the seed).
    EXPECT_EQ(shownClients(w),
              (std::vector<std::string>{"[3] Фирма 3", "[6] Фирма 6", "[9] Фирма 9"}));
    picture(w, "pastledger-clients.png");
    allFirmTypes(w);
    EXPECT_EQ(shownClients(w).size(), 8u) << "Фирма 7 is not in work";
    child<QRadioButton>(w, "InWorkBoxItem1")->click();
    EXPECT_EQ(shownClients(w), std::vector<std::string>{"[7] Фирма 7"});
    child<QRadioButton>(w, "InWorkBoxItem0")->click();
    for (const char* box : {"chkCT0", "chkCT1", "chkCT2"}) child<QCheckBox>(w, box)->click();
    EXPECT_TRUE(shownClients(w).empty()) << "no firm type ticked: no client";
    child<QRadioButton>(w, "WHOBoxItem1")->click();
    EXPECT_TRUE(child<QGroupBox>(w, "gbFirmType")->isHidden());
    EXPECT_EQ(shownClients(w).size(), 4u) << "the private persons, whatever the firm types";
}

// One marked client, named by its contract, in a folder of its own: the file goes to a folder
// named after the client, its name starting with the period's end and the contract; two marked
// clients: neither.
TEST_F(ArchiveWindow, SavedFileNamesComeFromTheClient) {
    autosave(false, true);
    Window* w = openArchive();
    ASSERT_TRUE(w);
    allFirmTypes(w);
    const fs::path folder = server_ / "saved";
    save(w, {0}, folder);
    EXPECT_TRUE(messages().messages.empty()) << messages().messages.front().text;
    EXPECT_TRUE(fs::exists(folder / "Фирма_1" / "2022-12-31_К-1_Итог_по_клиентам.xlsx"))
        << "listing: " << [&] {
               std::string all;
               for (const auto& e : fs::recursive_directory_iterator(folder))
                   all += e.path().string() + "; ";
               return all;
           }();
    save(w, {0, 1}, folder);
    EXPECT_TRUE(fs::exists(folder / "2022-12-31_Итог_по_клиентам.xlsx"));
}

// A client whose name gives no folder is refused, not saved beside the others.
TEST_F(ArchiveWindow, AClientNameThatGivesNoFolderIsRefused) {
    session_.execute("UPDATE CLIENT SET NAME = '' WHERE ID = 1 AND WHO = 1");
    session_.commit();
    autosave(false, true);
    Window* w = openArchive();
    ASSERT_TRUE(w);
    allFirmTypes(w);
    const fs::path folder = server_ / "saved";
    save(w, {0}, folder);
    EXPECT_FALSE(fs::exists(folder / "2022-12-31_К-1_Итог_по_клиентам.xlsx"));
    ASSERT_FALSE(messages().messages.empty());
    EXPECT_NE(messages().messages.back().text.find("не дает имени папки"), std::string::npos)
        << messages().messages.back().text;
}

}  // namespace
