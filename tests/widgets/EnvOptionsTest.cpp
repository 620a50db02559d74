/*
 * Checks the toolbar that saves, deletes and groups report configurations, together with its two
 * dialogs and the function that turns a control's state into text. A small table supplies the
 * configuration names, and the toolbar reports a chosen name through OnSetName without writing a
 * record itself. Settings live in a temporary folder, so a test can read back what the toolbar
 * stored. Dialogs open during a click, so the code that operates them is registered beforehand, as
 * are the answers to questions.
 */
#include "WidgetTestSupport.h"

#include "widgets/TEnvOptions.h"

#include "settings/LocalSettings.h"
#include "settings/SecretStore.h"

#include "data/MemTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace widgets;

namespace {

// Both local folders and the secrets file point into the temporary folder, which keeps the user's
// own settings out of the tests. The QTemporaryDir must outlive the returned object, as its
// destructor removes the folder.
settings::LocalSettings settingsIn(const QTemporaryDir& temp) {
    const std::filesystem::path folder = temp.path().toStdString();
    return settings::LocalSettings(ini::LocalFolders{folder, folder},
                                   std::make_shared<settings::FileSecretStore>(folder / "secrets.ini"));
}

struct EnvFixture : ::testing::Test {
    // Members are initialised in the order of their declaration, so temp has to stay declared
    // above settings, which is built from its path.
    EnvFixture() : settings(settingsIn(temp)) {
        configs.addFieldDef({"NAME", data::FieldType::String, 40});
        configs.open();
        configs.appendRecord({"Месяц"});
        configs.appendRecord({"Квартал"});
        // Appending leaves the cursor on the last record; going back to the first makes "Месяц"
        // the name the save dialog offers.
        configs.first();
        toolbar = window.add<TEnvOptions>(settings);
        toolbar->setDSGroup(&configs);
        toolbar->OnSetName = [this](const QString& name, bool isNew) {
            // Records name and kind in one string: "Год+" is a new configuration, "Квартал="
            // replaces an existing one.
            named.push_back(name + (isNew ? "+" : "="));
        };
        window.showActive();
    }
    widgets::test::ScriptedMessages messages;
    QTemporaryDir temp;
    settings::LocalSettings settings;
    data::MemTable configs;
    widgets::test::TestWindow window;
    TEnvOptions* toolbar;
    std::vector<QString> named;
};

}  // namespace

TEST_F(EnvFixture, SavingANewNameAppendsItToTheList) {
    EXPECT_EQ(toolbar->configurations()->count(), 2);
    // Nothing is chosen at the start, although the table has a current record. The save dialog
    // goes by the record, deleting goes by this choice.
    EXPECT_EQ(toolbar->configurations()->currentIndex(), -1);
    // The callback must be registered before the click, because the click does not return until
    // the dialog is closed.
    widgets::test::whenShown<TForm2>([](TForm2& d) {
        EXPECT_EQ(d.ComboBox1->currentText(), "Месяц") << "the current record is chosen";
        d.ComboBox1->setCurrentText("Год");
        d.accept();
    });
    QTest::mouseClick(toolbar->saveButton(), Qt::LeftButton);
    EXPECT_EQ(named, std::vector<QString>{"Год+"});
    EXPECT_EQ(settings.GetCmbBox(), "Месяц,Квартал,Год");
}

TEST_F(EnvFixture, SavingAnExistingNameAsksFirst) {
    // The answers are used up in order: the first round is declined and reports nothing, the
    // second is confirmed. Two questions but one reported name show that the refusal took effect.
    messages.boxes->answers = {false, true};
    for (int i = 0; i < 2; ++i) {
        widgets::test::whenShown<TForm2>([](TForm2& d) {
            d.ComboBox1->setCurrentText("Квартал");
            d.accept();
        });
        QTest::mouseClick(toolbar->saveButton(), Qt::LeftButton);
    }
    ASSERT_EQ(messages.boxes->questions.size(), 2u);
    EXPECT_EQ(messages.boxes->questions[0].text, "\"Квартал\" уже существует. Заменить?");
    EXPECT_EQ(messages.boxes->questions[0].caption, "Сохранение конфигурации");
    EXPECT_EQ(named, std::vector<QString>{"Квартал="}) << "only after OK";
    EXPECT_EQ(settings.GetCmbBox(), "") << "a replaced name adds nothing";

    // Cancelling the dialog ends the save before any question or report, so the count stays at 1.
    widgets::test::whenShown<TForm2>([](TForm2& d) { d.reject(); });
    QTest::mouseClick(toolbar->saveButton(), Qt::LeftButton);
    EXPECT_EQ(named.size(), 1u);
}

TEST_F(EnvFixture, GroupsRoundTripThroughTheSettings) {
    // Boxes 0 and 3 are stored as "2,5": the numbers kept are two above the box index. The second
    // opening has to map them back to the same boxes, and being rejected it leaves the stored
    // value unchanged.
    widgets::test::whenShown<TFCheckGroup>([](TFCheckGroup& d) {
        d.boxes[0]->setChecked(true);
        d.boxes[3]->setChecked(true);
        d.accept();
    });
    QTest::mouseClick(toolbar->groupsButton(), Qt::LeftButton);
    EXPECT_EQ(settings.GetPsVal(), "2,5");
    widgets::test::whenShown<TFCheckGroup>([](TFCheckGroup& d) {
        EXPECT_TRUE(d.boxes[0]->isChecked());
        EXPECT_FALSE(d.boxes[1]->isChecked());
        EXPECT_FALSE(d.boxes[2]->isChecked());
        EXPECT_TRUE(d.boxes[3]->isChecked());
        d.reject();
    });
    QTest::mouseClick(toolbar->groupsButton(), Qt::LeftButton);
    EXPECT_EQ(ReadGroupSet(settings), (TGroupSet{2, 5}));
}

TEST_F(EnvFixture, DeletingAsksAndWithoutAChoiceRefuses) {
    // With index -1 there is nothing to delete, so an error appears and no question is asked.
    // After a name is set, the same button asks, and a confirmed answer clears the choice.
    QTest::mouseClick(toolbar->deleteButton(), Qt::LeftButton);
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].caption, "Ошибка удаления");
    toolbar->setConfName("Квартал");
    messages.boxes->answers = {true};
    QTest::mouseClick(toolbar->deleteButton(), Qt::LeftButton);
    ASSERT_EQ(messages.boxes->questions.size(), 1u);
    EXPECT_EQ(messages.boxes->questions[0].text, "Удалить конфигурацию: \"Квартал\"?");
    EXPECT_EQ(toolbar->configurations()->currentIndex(), -1);
    EXPECT_EQ(configs.recordCount(), 2) << "the toolbar itself deletes nothing";
}

TEST(EnvOptions, WithoutDataSavingIsReported) {
    widgets::test::ScriptedMessages messages;
    QTemporaryDir temp;
    settings::LocalSettings settings = settingsIn(temp);
    // No data set is attached here, unlike in the fixture, so saving has to stop with a message
    // before it opens a dialog. The callback for the dialog is therefore not needed.
    TEnvOptions toolbar(settings);
    toolbar.show();
    QTest::mouseClick(toolbar.saveButton(), Qt::LeftButton);
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_NE(messages.boxes->messages[0].text.find("DSrc or DSet = nil"), std::string::npos);
}

TEST(EnvOptions, ControlStates) {
    QCheckBox box;
    box.setObjectName("chkTotals");
    box.setChecked(true);
    // True is written as "-1" and false as "0", not as 1 and 0; code reading these states back
    // must use the same values.
    EXPECT_EQ(CheckComp(&box), (std::vector<TPropObj>{{"chkTotals", "Checked", "-1"}}));
    QGroupBox group;
    group.setObjectName("rgKind");
    new QRadioButton("a", &group);
    (new QRadioButton("b", &group))->setChecked(true);
    // A group is described by the zero-based index of its checked button, so "b" gives 1. The
    // buttons belong to the group as their parent and are deleted with it.
    EXPECT_EQ(CheckComp(&group), (std::vector<TPropObj>{{"rgKind", "ItemIndex", "1"}}));
    QListWidget list;
    list.setObjectName("lstReports");
    // A list yields one entry per item, with the index in the property name. The items are owned
    // by the list.
    for (auto state : {Qt::Unchecked, Qt::Checked}) (new QListWidgetItem("r", &list))->setCheckState(state);
    EXPECT_EQ(CheckComp(&list), (std::vector<TPropObj>{{"lstReports", "Checked[0]", "0"},
                                                       {"lstReports", "Checked[1]", "-1"}}));
    QDateTimeEdit date;
    date.setObjectName("dtFrom");
    date.setDisplayFormat("dd.MM.yyyy");
    // The fifth of August tells day and month apart, and shows that both are padded to two digits.
    date.setDate(QDate(2024, 8, 5));
    EXPECT_EQ(CheckComp(&date), (std::vector<TPropObj>{{"dtFrom", "Date", "05.08.2024"}}));
}
