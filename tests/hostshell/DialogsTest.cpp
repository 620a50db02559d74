/*
 * Drives three console dialogs as real widgets against a configuration kept in a temporary folder,
 * with message boxes, questions and text entry answered from a script. Each test prepares the
 * console, works a dialog's controls or calls its methods, then checks both the widgets and what
 * the console object now holds. Scripted answers have to be queued before the action that uses
 * them, and the recorded boxes and questions add up over a whole test.
 */
#include "hostshell/TShemaForm.h"
#include "hostshell/TfmConfigConsole.h"
#include "hostshell/TfmHomeTuning.h"

#include "ScriptedPrompts.h"
#include "TempFolder.h"

#include "settings/ConsoleConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace hostshell {
namespace {

class DialogsTest : public ::testing::Test {
protected:
    // Declared before console, whose initializer calls folder.path(); members are built in this
    // order and destroyed in reverse, so the folder also outlives the console.
    test::TempFolder folder{"dialogs"};
    test::ScriptedPrompts prompts;
    settings::ConsoleConfig console{folder.path(), folder.path()};

    // Searches only the direct children of the first top-level item, which must exist, and gives
    // null for an unlisted name. Tests look the item up again for each selection instead of
    // keeping a pointer across list changes.
    QTreeWidgetItem* schemeItem(TShemaForm& form, const std::string& name) {
        auto* root = form.tvSchemeList->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0).toStdString() == name) return root->child(i);
        return nullptr;
    }
};

TEST_F(DialogsTest, SchemaDialogListsAddsDeletesAndActivates) {
    // The flag decides which scheme is active, so the form opens showing TWO.
    console.AddScheme("ONE", false);
    console.AddScheme("TWO", true);
    TShemaForm form(console, prompts);
    form.show();
    EXPECT_EQ(form.StaticText1->text(), "TWO");
    EXPECT_EQ(form.tvSchemeList->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(form.tvSchemeList->topLevelItem(0)->text(0), "Схемы БД");
    EXPECT_FALSE(form.btnActivateScheme->isEnabled());

    // A new scheme is listed but does not become active; an empty name is refused.
    prompts.inputs = {std::string("THREE"), std::string("")};
    // The two calls take the queued inputs in order: "THREE" is added at the end of the list, then
    // the empty name produces the single box counted below.
    form.newScheme();
    form.newScheme();
    EXPECT_EQ(console.GetSchemes(), (std::vector<std::string>{"ONE", "TWO", "THREE"}));
    EXPECT_EQ(console.GetActiveScheme(), "TWO");
    ASSERT_EQ(prompts.boxes.size(), 1u);  // the empty name
    ASSERT_NE(schemeItem(form, "THREE"), nullptr);

    // Deleting asks first; No keeps the scheme.
    form.tvSchemeList->setCurrentItem(schemeItem(form, "TWO"));
    EXPECT_TRUE(form.btnDelScheme->isEnabled());
    // TWO has to stay selected after the No, because the second call deletes it without selecting
    // it again.
    prompts.yesNoAnswers = {false, true};
    form.deleteScheme();
    EXPECT_EQ(console.GetSchemes().size(), 3u);
    form.deleteScheme();
    EXPECT_EQ(prompts.questions.back().text, "\"TWO\"");
    EXPECT_EQ(prompts.questions.back().caption, "Удаление схемы");
    EXPECT_EQ(console.GetSchemes(), (std::vector<std::string>{"ONE", "THREE"}));
    // The active scheme was deleted: the default takes over.
    EXPECT_EQ(console.GetActiveScheme(), "TESSARON5");

    form.tvSchemeList->setCurrentItem(schemeItem(form, "ONE"));
    // Return in the tree both activates the selected scheme and accepts the form.
    QTest::keyClick(form.tvSchemeList, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(console.GetActiveScheme(), "ONE");
}

TEST_F(DialogsTest, HomeDialogOffersSevenHomesAndStoresTheChoice) {
    // The stored number is the list index: 0 is Default and n is Home(n-1), so 2 shows as Home1.
    console.setHome(2);
    {
        TfmHomeTuning dialog(console);
        ASSERT_EQ(dialog.cbHome->count(), 7);
        EXPECT_EQ(dialog.cbHome->itemText(0), "Default");
        EXPECT_EQ(dialog.cbHome->itemText(6), "Home5");
        EXPECT_EQ(dialog.stActiveHome->text(), "Home1");
        EXPECT_FALSE(dialog.btnActivate->isEnabled());
        // The button is enabled only while the chosen index differs from the stored 2.
        dialog.cbHome->setCurrentIndex(4);
        EXPECT_TRUE(dialog.btnActivate->isEnabled());
        dialog.cbHome->setCurrentIndex(2);  // the stored one again
        EXPECT_FALSE(dialog.btnActivate->isEnabled());
        dialog.cbHome->setCurrentIndex(5);
        dialog.btnActivate->click();
    }
    EXPECT_EQ(console.home(), 5);

    console.setHome(9);  // out of range: written back as 0
    // Index 0 takes the client's own name and index n the nth home name, so 6 gets F; G has no
    // entry and the count stays 7.
    TfmHomeTuning dialog(console, ClientHomes{"OraClient", {"A", "B", "C", "D", "E", "F", "G"}});
    EXPECT_EQ(console.home(), 0);
    EXPECT_EQ(dialog.cbHome->itemText(0), "Default [OraClient]");
    EXPECT_EQ(dialog.cbHome->itemText(1), "Home0 [A]");
    EXPECT_EQ(dialog.cbHome->itemText(6), "Home5 [F]");
    EXPECT_EQ(dialog.cbHome->count(), 7);
}

TEST_F(DialogsTest, SettingsDialogStoresOnOkAndWarnsOnlyForTheButtonSize) {
    {
        TfmConfigConsole dialog(console, prompts);
        EXPECT_TRUE(dialog.rbSmall->isChecked());  // MiniTB defaults to true
        EXPECT_TRUE(dialog.chHideMinimized->isChecked());
        dialog.chViewLogo->setChecked(true);
        dialog.chFormTop->setChecked(true);
        dialog.btnOK->click();
    }
    EXPECT_TRUE(console.viewLogo());
    EXPECT_TRUE(console.formTop());
    EXPECT_TRUE(prompts.boxes.empty());
    {
        TfmConfigConsole dialog(console, prompts);
        dialog.rbLarge->setChecked(true);
        // Both changes reverse values that are true beforehand, so a Cancel that stored anything
        // would show below.
        dialog.chCreateSeparators->setChecked(false);
        dialog.btnCancel->click();
    }
    EXPECT_TRUE(console.miniTB());
    EXPECT_TRUE(console.createSeps());
    {
        TfmConfigConsole dialog(console, prompts);
        dialog.rbLarge->setChecked(true);
        dialog.btnOK->click();
    }
    EXPECT_FALSE(console.miniTB());
    // The prompts are shared by all three dialogs, so one box in total means that only the size
    // change warned.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Параметр \"Размер кнопок\"");
}

}  // namespace
}  // namespace hostshell
