/*
 * Puts the demonstration window, with its controls wired to one text source, through a change of
 * language, an optional screenshot run and a form's translation pass. The tests read texts from
 * labels, tooltips, menus and dialog captions, so a control that misses a change of language shows
 * up as one wrong string. Alt with a letter on the grid opens the quick search first where its
 * label matters, since that label is looked up beside an open search box. ScriptedMessages is
 * created before the window in each test and so outlives it.
 */
#include "ControlsWindow.h"
#include "WidgetTestSupport.h"

#include "widgets/FileDialogService.h"
#include "widgets/TEditPanel.h"
#include "widgets/TEnvOptions.h"
#include "widgets/TNumberEdit.h"
#include "widgets/TQSearch.h"
#include "widgets/TReportSettings.h"
#include "widgets/TScrollDateTime.h"
#include "widgets/TLang.h"

#include "textbank/ComLanguages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace widgets;
using widgets::test::ControlsWindow;

namespace {

// Key events and focus changes depend on an active window, so the helper waits for activation
// before the caller sends any. The result is dropped on purpose: a timeout here does not fail the
// test by itself, the later expectations do.
void show(ControlsWindow& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    (void)QTest::qWaitForWindowActive(&w);
}

}  // namespace

TEST(ControlsWindow, EveryTextFollowsTheWindowsLanguage) {
    widgets::test::ScriptedMessages messages;
    ControlsWindow w;
    show(w);
    EXPECT_EQ(w.windowTitle(), "Элементы управления");
    EXPECT_EQ(w.settings->frame()->autoPrintBox()->text(), "Автопечать");
    EXPECT_EQ(w.period->periodButton()->text(), "М");
    EXPECT_EQ(w.clientsPanel->EditLabel()->text(), "Клиенты");

    w.setLanguage(9);
    EXPECT_EQ(w.windowTitle(), "Controls");
    EXPECT_EQ(w.settings->frame()->autoPrintBox()->text(), "Auto print");
    EXPECT_EQ(w.settings->frame()->modeButtons().at(1)->text(), "Save to file");
    EXPECT_EQ(w.period->periodButton()->text(), "M");
    EXPECT_EQ(w.period->periodMenu()->actions().at(3)->text(), "Year");
    EXPECT_EQ(w.clientsPanel->ButtonAction()->toolTip(), "Choose");
    EXPECT_EQ(w.folderPanel->DialogCaption(), "Folder selection");
    EXPECT_EQ(w.folderPanel->EditLabel()->text(), "Folder for saved reports");

    widgets::test::focus(w.grid);
    // 0x416 is the Unicode code of Ж, cast because Qt names no key constant for Cyrillic letters.
    // Alt with the letter on the grid opens the search and already looks for that letter, which is
    // why the current client becomes Жасмин below.
    QTest::sendKeyEvent(QTest::Click, w.grid, Qt::Key(0x416), "Ж", Qt::AltModifier);
    auto* box = w.quickSearch->searches().at(0)->searchBox();
    const auto* label = box->parentWidget()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Search");
    EXPECT_EQ(w.clients.fieldByName("NAME").asString(), "Жасмин");

    // The label pointer was taken while the window was English and is read again here, so the open
    // search has to change its text in place. Rebuilding the search box on a change of language
    // would leave this pointer dangling.
    w.setLanguage(25);
    EXPECT_EQ(label->text(), "Поиск");
    EXPECT_EQ(w.settings->frame()->autoPrintBox()->text(), "Автопечать");
}

// TESS_SCREENSHOTS=<folder> build/ci/tests/test_widgets --gtest_filter=ControlsWindow.Screenshots
TEST(ControlsWindow, Screenshots) {
    // Without the variable the test counts as skipped, so ordinary runs write no pictures. The
    // folder is used as given and is not created here.
    const char* dir = std::getenv("TESS_SCREENSHOTS");
    if (!dir) GTEST_SKIP() << "TESS_SCREENSHOTS is not set";
    const std::filesystem::path out(dir);
    widgets::test::ScriptedMessages messages;
    ControlsWindow w;
    w.setLanguage(25);
    w.settings->frame()->setRepMode(TRepMode::rmdByEmail);
    w.settings->frame()->setUseCurrentAddress(true);
    show(w);
    widgets::test::focus(w.grid);
    QTest::sendKeyEvent(QTest::Click, w.grid, Qt::Key(0x416), "Ж", Qt::AltModifier);
    QApplication::processEvents();
    w.grab().save(QString::fromStdString((out / "controls-window.png").string()));

    w.settings->setShortStyle(true);
    QApplication::processEvents();
    w.grab().save(QString::fromStdString((out / "controls-window-short.png").string()));

    TForm2 save(&w);
    save.ComboBox1->addItems({"Август", "Квартал"});
    TFCheckGroup groups(&w);
    groups.boxes[0]->setChecked(true);
    groups.boxes[3]->setChecked(true);
    // The dialogs are opened with show(), as exec() would block until somebody closed them. Events
    // are processed after each one so that layout and painting are done before the grab.
    for (QDialog* d : std::initializer_list<QDialog*>{&save, &groups}) {
        d->show();
        QApplication::processEvents();
    }
    save.grab().save(QString::fromStdString((out / "configuration-save.png").string()));
    groups.grab().save(QString::fromStdString((out / "configuration-groups.png").string()));
}

// The form's translation pass translates the window's own captions but leaves the controls'
// texts, which come from the window's source in the user's language already.
TEST(ControlsWindow, FormPassLeavesTheControlsTexts) {
    widgets::test::ScriptedMessages messages;
    ControlsWindow w;
    show(w);
    widgets::test::focus(w.grid);
    QTest::sendKeyEvent(QTest::Click, w.grid, Qt::Key(0x416), "Ж", Qt::AltModifier);
    // The set holds the controls that declare their texts come from sources only. The list is
    // typed by the client interface, so a dynamic_cast is needed to reach the QObject the
    // translation pass compares with.
    QSet<QObject*> excluded;
    for (QMVSourcesClient* client : std::initializer_list<QMVSourcesClient*>{
             w.clientsPanel, w.folderPanel, w.period, w.settings->frame()})
        if (client->textsFromSourcesOnly()) excluded.insert(dynamic_cast<QObject*>(client));
    TLang run;
    run.AllowDuplicates = true;
    // As the forms translate: a text with Russian letters that no language knows gets its mark.
    run.OnTranslateText = [](TLang&, TLangItem&, QString& s) {
        // The mark makes each visit of the pass visible: "Клиенты" turns into "?Клиенты", while a
        // text without Russian letters stays as it is. An unmarked Russian text below therefore
        // proves that the pass left it alone.
        if (textbank::RusCharExists(s.toStdString())) s = "?" + s;
    };
    run.AddComponents(&w, excluded, kCollectOwned);
    run.Translate();

    EXPECT_EQ(w.clientsPanel->EditLabel()->text(), "?Клиенты") << "the form's own caption";
    EXPECT_EQ(w.settings->frame()->autoPrintBox()->text(), "Автопечать");
    EXPECT_EQ(w.settings->frame()->modeButtons().at(0)->text(), "Просмотр");
    EXPECT_EQ(w.period->periodButton()->toolTip(), "Месяц");
    EXPECT_EQ(w.clientsPanel->EditBox()->text(), "Альфа; Вектор") << "data stays data";
    EXPECT_EQ(w.clientsPanel->ButtonAction()->toolTip(), "Выбрать");
    const auto* label = w.quickSearch->searches().at(0)->searchBox()->parentWidget()->findChild<QLabel*>();
    EXPECT_EQ(label->text(), "Поиск");
}
