/*
 * Exercises the three edit panels side by side in one window, through real mouse clicks, key
 * presses and focus changes. A fourth plain edit is there to take the focus, because clean-up of a
 * path and the return of the empty text happen when a box is left. Folder browsing goes to a
 * scripted dialog service, installed for the life of each test. Handlers get the sender and often
 * a reference they may change, and the tests check both.
 */
#include "WidgetTestSupport.h"

#include "widgets/FileDialogService.h"
#include "widgets/TEditPanel.h"
#include "widgets/TQMVEdit.h"

#include <QClipboard>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace widgets;
using widgets::test::TestWindow;

namespace {

// The panel pointers are plain views of widgets made by window.add and are not deleted here. The
// dialog service is registered globally by address, so each test has to take it back out.
struct PanelFixture : ::testing::Test {
    PanelFixture() {
        FileDialogService::setInstance(&dialogs);
        panel = window.add<TEditPanel>();
        folder = window.add<TEditFolder>();
        ex = window.add<TEditPanelEx>();
        other = window.add<TQMVEdit>();
        window.resize(300, 260);
        window.showActive();
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while dialogs still exists.
    ~PanelFixture() override { FileDialogService::setInstance(nullptr); }
    ScriptedFileDialogService dialogs;
    TestWindow window;
    TEditPanel* panel;
    TEditFolder* folder;
    TEditPanelEx* ex;
    TQMVEdit* other;
};

}  // namespace

TEST_F(PanelFixture, DeleteButtonFollowsTheText) {
    EXPECT_EQ(panel->height(), 23);
    EXPECT_EQ(panel->EditBox()->height(), 21);
    panel->setCanDelete(true);
    EXPECT_FALSE(panel->ButtonDelete()->isVisible()) << "nothing to delete yet";

    // The box must be made editable first, otherwise the typed keys would not reach its text and
    // the delete button would stay hidden.
    panel->EditBox()->setReadOnly(false);
    widgets::test::focus(panel->EditBox());
    QTest::keyClicks(panel->EditBox(), "Ivanov");
    EXPECT_TRUE(panel->ButtonDelete()->isVisible());
    EXPECT_LT(panel->ButtonAction()->x(), panel->ButtonDelete()->x());
    EXPECT_LE(panel->EditBox()->geometry().right(), panel->ButtonAction()->x());

    // The handler decides through the reference. The flag arrives as true: the second handler
    // below does not touch it and the text is removed.
    panel->OnDeleteClick = [](QObject*, bool& remove) { remove = false; };
    QTest::mouseClick(panel->ButtonDelete(), Qt::LeftButton);
    EXPECT_EQ(panel->EditBox()->text(), "Ivanov") << "the handler kept the text";
    QObject* deleted = nullptr;
    panel->OnDeleteClick = [&](QObject* sender, bool&) { deleted = sender; };
    QTest::mouseClick(panel->ButtonDelete(), Qt::LeftButton);
    EXPECT_EQ(deleted, panel);
    EXPECT_EQ(panel->EditBox()->text(), "");
    EXPECT_FALSE(panel->ButtonDelete()->isVisible());
}

TEST_F(PanelFixture, ActionAndDoubleClickRunOnClick) {
    int clicks = 0;
    panel->OnClick = [&](QObject* sender) {
        EXPECT_EQ(sender, panel);
        ++clicks;
    };
    // The button and a double click in the box end in the same OnClick with the panel as sender,
    // each adding one to the count.
    QTest::mouseClick(panel->ButtonAction(), Qt::LeftButton);
    QTest::mouseDClick(panel->EditBox(), Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PanelFixture, TextEmptyStandsForNothing) {
    TBoundMemo* box = panel->EditBox();
    box->setTextEmpty("Все");
    // The empty text is really put into the box, so text() returns "Все" and not an empty string.
    // Code that reads the box has to reckon with that.
    box->SetText("");
    EXPECT_EQ(box->text(), "Все");
    box->setReadOnly(false);
    widgets::test::focus(other);
    widgets::test::focus(box);
    EXPECT_EQ(box->text(), "") << "an editable box clears on entry";
    widgets::test::focus(other);
    EXPECT_EQ(box->text(), "Все") << "left empty, it shows the empty text again";
    // The box is showing the empty text at this moment, so a new one must replace it at once,
    // without another entry and exit.
    box->setTextEmpty("All");
    EXPECT_EQ(box->text(), "All");
}

TEST_F(PanelFixture, CaptionSitsOutsideThePanel) {
    panel->setCaption("Клиенты");
    QLabel* label = panel->EditLabel();
    EXPECT_EQ(label->parentWidget(), &window);
    // QRect::bottom() is the last row inside the label, one less than y plus height, hence the + 1
    // before the gap of 3. The same holds for right() below.
    EXPECT_EQ(label->geometry().bottom() + 1 + 3, panel->y()) << "above, 3 pixels apart";
    panel->setLabelPosition(TLabelPosition::lpLeft);
    EXPECT_EQ(label->geometry().right() + 1 + 3, panel->x());
}

TEST_F(PanelFixture, FolderPanelCleansPaths) {
    TBoundMemo* box = folder->EditBox();
    box->setReadOnly(false);
    // With false a forbidden character is refused while typing; with true it may be typed and is
    // taken out when the focus leaves. Both ways end with a clean path.
    folder->setEnableInvalidChar(false);
    widgets::test::focus(box);
    QTest::keyClicks(box, "/tmp/a*b");
    EXPECT_EQ(box->text(), "/tmp/ab") << "an invalid character is not typed";

    folder->setEnableInvalidChar(true);
    box->clear();
    QTest::keyClicks(box, "/tmp/c*d");
    EXPECT_EQ(box->text(), "/tmp/c*d");
    widgets::test::focus(other);
    EXPECT_EQ(box->text(), "/tmp/cd") << "leaving removes it";
    EXPECT_EQ(folder->GetDirectory(), "/tmp/cd/");

    // A path of blanks is trimmed to nothing and gets no closing slash; otherwise an unset folder
    // would read as "/", the root.
    folder->SetDirectory("   ");
    EXPECT_EQ(folder->GetDirectory(), "");

    std::vector<QString> set;
    folder->OnSetDirectory = [&](QObject*, QString& text) { set.push_back(text); };
    box->setText("/srv/old");
    widgets::test::focus(box);
    // Position 5 with length 3 covers "old" in "/srv/old", so the paste gives "/srv/new", to which
    // the closing slash is added before the handler sees it. The last entry is checked because the
    // handler may run more than once.
    box->setSelection(5, 3);
    QApplication::clipboard()->setText("new");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(set.back(), "/srv/new/") << "the paste replaced the selection and passed the handler";
    // The handler refers to the local vector, while the panel lives on in the fixture, so it is
    // removed before the vector goes.
    folder->OnSetDirectory = nullptr;
}

TEST_F(PanelFixture, FolderActionBrowses) {
    folder->SetDirectory("/srv/reports");
    // The answer has to be queued before the click, as browsing takes it during the click. The
    // dialog starts from the current folder with its slash, and the chosen one gets a slash too.
    dialogs.folders.push_back("/srv/archive");
    QTest::mouseClick(folder->ButtonAction(), Qt::LeftButton);
    ASSERT_EQ(dialogs.browses.size(), 1u);
    EXPECT_EQ(dialogs.browses[0].caption, "Выбор каталога");
    EXPECT_EQ(dialogs.browses[0].start, "/srv/reports/");
    EXPECT_EQ(folder->GetDirectory(), "/srv/archive/");
    EXPECT_EQ(folder->ButtonDelete()->toolTip(), "Отменить выбор каталога");
}

TEST_F(PanelFixture, LighterPanel) {
    // The name comes before the caption because the caption is compared with it: equal texts mean
    // that nobody gave the panel a real caption.
    ex->setObjectName("PanelClients");
    ex->setCaption("PanelClients");
    EXPECT_EQ(ex->Caption(), "") << "a caption equal to the name shows no label";
    ex->setCaption("Клиенты");
    EXPECT_EQ(ex->Caption(), "Клиенты");
    ex->setCanDelete(true);
    ex->EditBox()->setText("Петров");
    EXPECT_TRUE(ex->DeleteBtn()->isVisible());
    EXPECT_LT(ex->RunBtn()->x(), ex->DeleteBtn()->x());
    QObject* clicked = nullptr;
    ex->OnClick = [&](QObject* sender) { clicked = sender; };
    QTest::mouseClick(ex->RunBtn(), Qt::LeftButton);
    // Here the sender is the button itself, unlike TEditPanel, which passes the panel. A handler
    // shared by both kinds cannot cast the sender to one type.
    EXPECT_EQ(clicked, ex->RunBtn());
    QTest::mouseClick(ex->DeleteBtn(), Qt::LeftButton);
    EXPECT_EQ(ex->EditBox()->text(), "");
    EXPECT_FALSE(ex->DeleteBtn()->isVisible());
    EXPECT_EQ(ex->RunBtn()->toolTip(), "Выбрать");
}
