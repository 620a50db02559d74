/*
 * Drives an edit with a button inside it, and the button on its own, through simulated mouse and
 * keyboard input in a real, active window. The fixture puts a second plain edit beside the one
 * under test, so that the focus has somewhere to come from. The cases cover the button's geometry,
 * its click event, the refusal of clipboard keys and the passing of focus.
 */
#include "WidgetTestSupport.h"

#include "widgets/TRButtonEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace widgets;
using widgets::test::TestWindow;

namespace {

struct ButtonEditFixture : ::testing::Test {
    ButtonEditFixture() {
        edit = window.add<TRButtonEdit>();
        other = window.add<QLineEdit>();
        // Shown after both edits are in place; the cases check the keyboard focus, which needs an
        // active window.
        window.showActive();
    }
    QToolButton* button() const { return edit->GetButton()->button(); }
    TestWindow window;
    TRButtonEdit* edit;
    QLineEdit* other;
};

}  // namespace

TEST_F(ButtonEditFixture, TheButtonSitsInsideTheRightEdgeAndTheTextKeepsClear) {
    struct Case {
        int width;
        bool visible;
        int rightMargin;
    };
    // The margin is the button's width plus 2 while it is visible (17 gives 19, 30 gives 32) and 2
    // once it is hidden.
    for (const Case c : {Case{17, true, 19}, Case{30, true, 32}, Case{30, false, 2}}) {
        edit->setButtonWidth(c.width);
        edit->setButtonVisible(c.visible);
        EXPECT_EQ(edit->textMargins().right(), c.rightMargin) << c.width << c.visible;
        if (!c.visible) continue;
        const QRect r = edit->GetButton()->geometry();
        // QRect::right() is the last column inside the rectangle, so width() - 2 leaves one column
        // free at the edge.
        EXPECT_EQ(r.right(), edit->width() - 2) << "one pixel inside the frame";
        EXPECT_EQ(r.width(), c.width);
        EXPECT_EQ(r.height(), edit->height() - 2);
        EXPECT_EQ(button()->height(), r.height() - 1);
    }
    // The last case left the button hidden; its place still follows the resize.
    edit->resize(200, edit->height());
    EXPECT_EQ(edit->GetButton()->geometry().right(), 198) << "moves with the edit's width";
}

TEST_F(ButtonEditFixture, AClickFocusesTheEditAndFiresTheEvent) {
    int clicks = 0;
    edit->OnButtonClick = [&] { ++clicks; };
    widgets::test::focus(other);
    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(edit->hasFocus());

    edit->setEnabled(false);
    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "a disabled edit's button does nothing";
}

TEST_F(ButtonEditFixture, WithoutKeyEditingTextIsTypedButNotPastedOrCut) {
    QGuiApplication::clipboard()->setText("pasted");
    widgets::test::focus(edit);
    edit->setAllowKeyEdit(false);
    QTest::keyClicks(edit, "ab");
    QTest::keySequence(edit, QKeySequence::Paste);
    EXPECT_EQ(edit->text(), "ab");
    edit->selectAll();
    QTest::keySequence(edit, QKeySequence::Cut);
    EXPECT_EQ(edit->text(), "ab");

    edit->setAllowKeyEdit(true);
    // Drops the selection made by selectAll, or the paste would replace "ab" instead of following
    // it.
    edit->end(false);
    // Getting "pasted" here also shows that the refused cut did not put "ab" on the clipboard.
    QTest::keySequence(edit, QKeySequence::Paste);
    EXPECT_EQ(edit->text(), "abpasted");
    // Key editing is still allowed at this point, so the refusal comes from read-only alone.
    edit->setReadOnly(true);
    edit->selectAll();
    QTest::keySequence(edit, QKeySequence::Cut);
    EXPECT_EQ(edit->text(), "abpasted") << "read-only refuses cutting too";
}

TEST(TRButton, APressGivesTheFocusToItsControlUnlessItHasIt) {
    TestWindow window;
    auto* target = window.add<QLineEdit>();
    auto* other = window.add<QLineEdit>();
    auto* button = window.add<TRButton>();
    button->setFocusControl(target);
    window.showActive();
    // The focus starts elsewhere, so finding it on target proves that the press moved it.
    widgets::test::focus(other);
    QTest::mousePress(button->button(), Qt::LeftButton);
    QTest::mouseRelease(button->button(), Qt::LeftButton);
    EXPECT_TRUE(target->hasFocus());

    button->setFlat(true);
    EXPECT_TRUE(button->button()->autoRaise());
    button->setEnabled(false);
    EXPECT_FALSE(button->button()->isEnabled());
}
