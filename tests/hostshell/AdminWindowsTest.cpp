// The file versions window, the dataset listing and the pictures of the administration windows.
#include "hostshell/AdminContext.h"
#include "hostshell/DatasetListing.h"
#include "hostshell/TLoader.h"
#include "hostshell/TMenuConfig.h"
#include "hostshell/TShowVer.h"
#include "textbank/QtText.h"

#include "demodb/BuiltModules.h"

#include "ScriptedPrompts.h"
#include "StandInFixture.h"
#include "TempFolder.h"

#include "core/FormatSettings.h"
#include "data/MemTable.h"
#include "pages/BandedReport.h"
#include "schema/seed/DemoMenus.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/LauncherTexts.h"

#include <QAction>
#include <QApplication>
#include <QTableWidget>
#include <QTreeWidget>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hostshell {
namespace {

// A file of `size` bytes with a version block of `entries` ("" for none) and a fixed last change.
void writeFile(const std::filesystem::path& path, const std::string& entries, std::size_t size) {
    // The length 10 is given because the marker ends in a zero byte, at which a plain C string
    // would stop: 1 + 8 characters + the zero. Each entry ends in a zero of its own, so the one
    // added last closes the block with two in a row.
    std::string bytes = entries.empty()
                            ? std::string()
                            : std::string("\x7fTESSVER1\0", 10) + entries + std::string(1, '\0');
    // Pads with "x" up to `size` but never cuts the block: with no entries and size 10 the file is
    // ten "x".
    bytes.resize(std::max(size, bytes.size()), 'x');
    // The temporary stream is closed at the end of this statement. The time must be set after
    // that, since a later write would replace it.
    std::ofstream(path, std::ios::binary) << bytes;
    using namespace std::chrono;
    // The moment is 14:30 UTC on 5 March 2024. The fixture's TZ=UTC makes local time equal to it,
    // so the exported text does not depend on the machine.
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::from_sys(
                  sys_time<nanoseconds>(sys_days{2024y / 3 / 5} + 14h + 30min)));
}

// Joins the pairs as "key=value" with a zero byte after each. The zero is added as a one-character
// string, because appending the literal "\0" would add nothing.
std::string entries(std::initializer_list<std::pair<const char*, std::string>> list) {
    std::string out;
    for (const auto& [k, v] : list) out += std::string(k) + "=" + v + std::string(1, '\0');
    return out;
}

// Runs each test with the process's time zone set to UTC and puts the earlier setting back
// afterwards, since the environment is shared with the tests that follow.
class VersionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // The text is copied before setenv, which may invalidate the pointer getenv returned. An
        // empty optional records that TZ was not set at all, so that TearDown removes it instead
        // of leaving it empty.
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        // The C library may keep the old zone until it is told to read TZ again.
        tzset();
    }
    void TearDown() override {
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    test::TempFolder folder{"versions"};
    test::ScriptedPrompts prompts;
    std::optional<std::string> savedTz_;
};

TEST_F(VersionsTest, ListsEachFileAndExportsTheFixedWidthText) {
    // With the nine characters put before it, the description is 79 characters long, which tries a
    // long value in the fixed-width text.
    const std::string description70(70, 'd');
    writeFile(folder / "Alpha.so",
              entries({{"FileDescription", "Описание " + description70},
                       {"ProductVersion", "1.2.3.4"},
                       {"ProductName", "Tessaron"}}),
              2048);
    // Beta has a SpecialBuild entry, which turns its row blue, and no ProductVersion, which must
    // leave that cell empty.
    writeFile(folder / "Beta.so",
              entries({{"FileDescription", "Особая сборка"},
                       {"ProductName", "ABCDEFGHIJKLMNOPQRST"},
                       {"SpecialBuild", "для проверки"}}),
              1234567);
    writeFile(folder / "Gamma.so", "", 10);
    // PrivateBuild alone must not colour the row.
    writeFile(folder / "Delta.so",
              entries({{"ProductVersion", "10.0.0.0"}, {"PrivateBuild", "личная"}}), 300);
    // This order gives the row numbers used below: Alpha 0, Beta 1, Delta 2, Gamma 3, Missing 4.
    // Missing.so is never written, so reading it fails.
    const std::vector<std::filesystem::path> files{folder / "Alpha.so", folder / "Beta.so",
                                                   folder / "Delta.so", folder / "Gamma.so",
                                                   folder / "Missing.so"};

    TShowVer window("Список всех библиотек", "Список всех библиотек: Каталог", files, {},
                    core::FormatSettings::ruRU(), prompts);
    window.show();
    QTableWidget* grid = window.table();
    ASSERT_EQ(grid->rowCount(), 5);
    // Special builds are blue, private and ordinary ones black; no block gives empty cells.
    EXPECT_EQ(grid->item(1, 0)->foreground().color(), QColor(Qt::blue));
    EXPECT_NE(grid->item(2, 0)->foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(grid->item(1, 1)->text(), "")
        << "no ProductVersion: an empty cell, not another key's text";
    EXPECT_EQ(grid->item(3, 1)->text(), "");
    // A file that cannot be read is told and keeps what was gathered.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("Missing.so"), std::string::npos);
    EXPECT_EQ(grid->item(4, 0)->text(), "Missing.so");

    // The creation time is the file system's own: the golden text has a mark in its place.
    std::ostringstream text;
    for (std::string line : window.exportLines()) {
        // Positions are counted in QString characters, not in bytes: a Cyrillic letter takes two
        // bytes in UTF-8 and would shift the columns.
        const QString q = QString::fromStdString(line);
        // The time fills the 20 characters from position 125. Lines starting with "*" or the
        // module heading, lines shorter than 145 and lines blank at that place pass unchanged. The
        // mark is padded to 20 as well, so what follows from position 145 keeps its column.
        if (!q.startsWith('*') && !q.startsWith(textbank::qs(textbank::rstrVerModule)) &&
            q.size() >= 145 && !q.mid(125, 20).trimmed().isEmpty())
            line =
                (q.left(125) + QString("<created>").leftJustified(20) + q.mid(145)).toStdString();
        text << line << "\n";
    }
    const auto golden = std::filesystem::path(TESS_TEST_SOURCE_DIR) / "golden" / "versions.txt";
    // When the variable is set, the golden file is rewritten before it is read, so the comparison
    // below then passes whatever the text is. Look at the file's difference before keeping it.
    if (std::getenv("TESS_REGENERATE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << text.str();
    // A golden file that is absent reads as an empty text, so the comparison fails rather than
    // being skipped.
    std::ifstream in(golden, std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    EXPECT_EQ(text.str(), expected);

    // Ctrl+R writes it beside the current folder and says where.
    const auto current = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back straight after the export
    // and before the checks, which use full paths.
    std::filesystem::current_path(folder.path());
    QApplication::setActiveWindow(&window);
    window.findChild<QAction*>("acExport")->trigger();
    std::filesystem::current_path(current);
    EXPECT_TRUE(std::filesystem::exists(folder / "Список всех библиотек.txt"));
    EXPECT_EQ(prompts.lastText(), "\"" + (folder / "Список всех библиотек.txt").string() + "\"");
}

TEST_F(VersionsTest, BuiltFilesCarryTheirVersion) {
    const TFileVersion module(std::filesystem::path(TESS_BIN_DIR) / "Demo.so", {},
                              core::FormatSettings::ruRU(), prompts);
    EXPECT_EQ(module.kind(), 3);
    EXPECT_EQ(module.value("ProductVersion"), TESS_PROJECT_VERSION ".0");
    EXPECT_EQ(module.value("ProductName"), "Tessaron");
    EXPECT_EQ(module.value("FileDescription"), "Demo");
    const TFileVersion program(std::filesystem::path(TESS_BIN_DIR) / "Hostshell", {},
                               core::FormatSettings::ruRU(), prompts);
    EXPECT_EQ(program.value("FileDescription"), "Hostshell");
    const TFileVersion plain(std::filesystem::path(TESS_REGISTRATION_MODULES) / "Fine.so", {},
                             core::FormatSettings::ruRU(), prompts);
    EXPECT_EQ(plain.kind(), 0);
    // Holds for all three files: a readable file of kind 0 is not reported, unlike the missing
    // file in the test above.
    EXPECT_TRUE(prompts.boxes.empty());
}

// Lists a table whose columns are too wide for the page. The page is turned to landscape, A to D
// are printed, and E and F are left out.
TEST(DatasetListing, TurnsThePageOnceAndLeavesOutWhatDoesNotFit) {
    data::MemTable table;
    table.addFieldDef({"A", data::FieldType::String, 60, false, data::FieldKind::Data, "Текст"});
    table.addFieldDef({"B", data::FieldType::Float, 0, false, data::FieldKind::Data, "Сумма"});
    // The last argument, false, keeps this field out of the listing, and the Bytes type does the
    // same for BLOB. Lack of room is not the reason, since D comes after both and is printed.
    table.addFieldDef(
        {"HIDDEN", data::FieldType::String, 10, false, data::FieldKind::Data, "", false});
    table.addFieldDef({"C", data::FieldType::DateTime, 0, false, data::FieldKind::Data, "Дата"});
    table.addFieldDef({"BLOB", data::FieldType::Bytes});
    table.addFieldDef({"D", data::FieldType::String, 40});
    table.addFieldDef({"E", data::FieldType::String, 40});
    table.addFieldDef({"F", data::FieldType::Integer});
    table.open();
    // One value for each field in the order of definition, the unlisted ones included. C and BLOB
    // stay empty.
    table.appendRecord(
        {"первая", 1.5, "скрыто", core::Variant(), core::Variant(), "d", "e", std::int64_t(1)});

    auto report = makeListing(table, "Список");
    EXPECT_TRUE(report->paper.landscape);
    // The flag alone is not enough: the paper's measures must be swapped too.
    EXPECT_GT(report->paper.width, report->paper.height);
    std::vector<std::pair<std::string, pages::Alignment>> columns;
    // Only the labels of the header band are column titles, so its other elements are passed over.
    for (const auto& e : report->layout.columnHeader.elements)
        if (e.kind == pages::BandElement::Kind::Label) columns.emplace_back(e.text, e.alignment);
    // A caption is the title where there is one, else the field's name, as for D. Text stands
    // left, numbers right and dates in the middle.
    EXPECT_EQ(columns, (std::vector<std::pair<std::string, pages::Alignment>>{
                           {"Текст", pages::Alignment::Left},
                           {"Сумма", pages::Alignment::Right},
                           {"Дата", pages::Alignment::Center},
                           {"D", pages::Alignment::Left}}));
    report->prepare();
    // The columns that do not fit are not carried over to a second page.
    EXPECT_EQ(report->printer()->pageCount(), 1);
}

// TESS_SCREENSHOTS=<folder> ctest -R AdminScreenshots
class AdminScreenshots : public schematest::StandInTest {};

// Saves pictures of three administration windows for a person to look at and compares nothing.
// Without the variable it is skipped, so an ordinary run writes no files.
TEST_F(AdminScreenshots, RegistrationMenuConfigurationAndVersions) {
    const char* dir = std::getenv("TESS_SCREENSHOTS");
    if (!dir) GTEST_SKIP() << "TESS_SCREENSHOTS is not set";
    const std::filesystem::path out(dir);
    schema::registerDemoMenus(session_, demodb::builtModules(TESS_BIN_DIR), TESS_BIN_DIR);
    session_.commit();
    // The modules are copied to a folder of their own, so the registration window is given these
    // three and not the whole build folder.
    test::TempFolder modules{"screens"};
    for (const char* file : {"Fine.so", "Older.so", "Broken.so"})
        std::filesystem::copy_file(std::filesystem::path(TESS_REGISTRATION_MODULES) / file,
                                   modules / file);
    test::ScriptedPrompts prompts;
    textbank::LauncherTexts texts;
    AdminContext context{session_, schematest::kSchema, prompts, texts, {}, modules.path()};

    TMenuConfig window(context);
    // A fixed size keeps the pictures alike from run to run.
    window.resize(760, 520);
    window.show();
    window.selectAccess("Администраторы");
    window.menuTree()->setCurrentItem(window.findNode("Демонстрация: карты"));
    window.grab().save(QString::fromStdString((out / "launcher-admin-menu-config.png").string()));

    std::vector<std::unique_ptr<framework::TBaseService>> chosen;
    SelectNewServices(
        context, chosen, [](const std::string&) { return false; },
        [&](TLoader& loader) {
            // The loader is handed only to this callback, so it has to be shown and pictured here.
            loader.resize(520, 420);
            loader.show();
            loader.grab().save(
                QString::fromStdString((out / "launcher-admin-registration.png").string()));
            return false;
        });

    std::vector<std::filesystem::path> files;
    for (const char* file : {"Hostshell", "Freshener", "Demo.so", "Dialogkit.so", "Pageglance.so"})
        files.push_back(std::filesystem::path(TESS_BIN_DIR) / file);
    TShowVer versions("Список всех библиотек",
                      "Список всех библиотек: Каталог \"" + std::string(TESS_BIN_DIR) + "\"", files, {},
                      core::FormatSettings::ruRU(), prompts);
    versions.show();
    versions.grab().save(QString::fromStdString((out / "launcher-admin-versions.png").string()));
}

}  // namespace
}  // namespace hostshell
