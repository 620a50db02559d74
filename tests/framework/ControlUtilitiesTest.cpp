/*
 * Checks how a tree of Qt widgets is switched on and off, and how a flat check box takes the place
 * of an ordinary one. The switching tests build a Page, call SetControlEnabled or EnableControls
 * on its panel, then compare flags, read-only state and palette colours with what the framework's
 * own colour functions return. A callback given to EnableControls records the visited widgets and
 * their EnableState. The check box tests work on a shown window and send it mouse events by hand.
 */
#include "framework/ControlEnabling.h"
#include "framework/TCheckBoxAsFlat.h"

#include "widgets/ComponentTag.h"
#include "widgets/TEditPanel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>

namespace {

using framework::EnableState;

// A page of a window: a label, an edit, a spin box, a combo box and an edit panel on a panel,
// and a group box inside it holding one more edit.
struct Page {
    // Must stay the first member: the initialisers below run in declaration order and hang the
    // panel, and through it the other widgets, on this window. The window's destructor deletes
    // that whole tree, so the raw pointers need no cleanup and must not outlive the Page.
    QWidget window;
    QFrame* panel = new QFrame(&window);
    QLabel* label = new QLabel("Пароль", panel);
    QLineEdit* edit = new QLineEdit(panel);
    QSpinBox* spin = new QSpinBox(panel);
    QComboBox* combo = new QComboBox(panel);
    widgets::TEditPanel* editPanel = new widgets::TEditPanel(panel);
    QGroupBox* group = new QGroupBox("Почта", panel);
    QLineEdit* inner = new QLineEdit(group);
};

// The control's own flag: under a disabled parent Qt reports every child disabled.
bool enabled(const QWidget* w) {
    // Qt sets this attribute on a widget that was itself given setEnabled(false). A child that
    // merely inherits the state gets only WA_Disabled, so isEnabled() could not tell the two
    // apart.
    return !w->testAttribute(Qt::WA_ForceDisabled);
}

// A spin box is recognised through QAbstractSpinBox because it is no QLineEdit itself. Any other
// kind yields false, so false for a combo box says nothing about its state; check those with
// enabled().
bool readOnly(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->isReadOnly();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->isReadOnly();
    return false;
}

TEST(SetControlEnabled, EachKindOfControlTakesItsReadOnlyLook) {
    Page page;
    framework::SetControlEnabled(page.panel, false, true);

    EXPECT_FALSE(enabled(page.panel));
    // The casts give the braced list one element type; QLineEdit* and QSpinBox* together would not
    // deduce. The inner edit is included to prove that recursion goes through the group box.
    for (QWidget* edit : {static_cast<QWidget*>(page.edit), static_cast<QWidget*>(page.spin),
                          static_cast<QWidget*>(page.inner)}) {
        SCOPED_TRACE(edit->metaObject()->className());
        EXPECT_TRUE(readOnly(edit));
        EXPECT_FALSE(enabled(edit));
        // The expected colour is asked of the framework, not written as a constant, so the check
        // holds under any platform palette.
        EXPECT_EQ(edit->palette().color(QPalette::Base), framework::EditColour(edit, false));
    }
    // QComboBox has no read-only mode, so being disabled and coloured is all that can be checked
    // for it.
    EXPECT_FALSE(enabled(page.combo));
    EXPECT_EQ(page.combo->palette().color(QPalette::Base),
              framework::EditColour(page.combo, false));
    EXPECT_FALSE(enabled(page.editPanel));
    EXPECT_TRUE(page.editPanel->EditBox()->isReadOnly());
    EXPECT_TRUE(enabled(page.label)) << "a label stays enabled";
    EXPECT_EQ(page.label->palette().color(QPalette::WindowText),
              framework::LabelColour(page.label, false));
    EXPECT_EQ(page.group->palette().color(QPalette::WindowText),
              framework::LabelColour(page.group, false));
    // Without these two checks the colour comparisons would also pass if the on and off colours
    // were the same.
    EXPECT_NE(framework::EditColour(page.edit, true), framework::EditColour(page.edit, false));
    EXPECT_NE(framework::LabelColour(page.label, true), framework::LabelColour(page.label, false));

    // Runs on the same page, so it proves that the read-only flags and colours set above are
    // undone, not merely that a fresh page looks enabled.
    framework::SetControlEnabled(page.panel, true, true);
    for (QWidget* edit : {static_cast<QWidget*>(page.edit), static_cast<QWidget*>(page.spin),
                          static_cast<QWidget*>(page.inner)}) {
        EXPECT_FALSE(readOnly(edit));
        EXPECT_TRUE(enabled(edit));
        EXPECT_EQ(edit->palette().color(QPalette::Base), framework::EditColour(edit, true));
    }
    EXPECT_FALSE(page.editPanel->EditBox()->isReadOnly());
    EXPECT_EQ(page.label->palette().color(QPalette::WindowText),
              framework::LabelColour(page.label, true));
}

TEST(SetControlEnabled, WithoutRecursionOnlyTheContainerChanges) {
    Page page;
    framework::SetControlEnabled(page.panel, false, false);
    EXPECT_FALSE(enabled(page.panel));
    EXPECT_FALSE(page.edit->isReadOnly());
    EXPECT_TRUE(enabled(page.edit)) << "its own flag untouched";

    // A tab page passes the switch on to what it holds.
    QTabWidget tabs;
    // Created without a parent; addTab hands the sheet to the tab widget, which then deletes it
    // together with its edit.
    auto* sheet = new QWidget;
    auto* onSheet = new QLineEdit(sheet);
    tabs.addTab(sheet, "Общие");
    framework::SetControlEnabled(sheet, false, true);
    EXPECT_FALSE(enabled(sheet));
    EXPECT_TRUE(onSheet->isReadOnly());
}

TEST(EnableControls, ReportsEveryControlAndLeavesTheExcludedOneEditable) {
    Page page;
    // Disabled beforehand so that the switch-off below finds one control with nothing to do and
    // reports it as Unchanged.
    page.combo->setEnabled(false);
    std::map<QWidget*, EnableState> seen;
    std::vector<QWidget*> order;
    // The braces list the excluded widgets, one plain edit and one container, because exclusion
    // has to be shown for both.
    framework::EnableControls(page.panel, false, {page.edit, page.group}, true,
                              [&](QWidget* w, EnableState state) {
                                  // The map keeps just the last state per widget, while the vector
                                  // keeps the order of the calls.
                                  seen[w] = state;
                                  order.push_back(w);
                              });

    EXPECT_EQ(seen[page.panel], EnableState::Changed);
    EXPECT_EQ(seen[page.edit], EnableState::Excluded);
    EXPECT_TRUE(enabled(page.edit));
    EXPECT_FALSE(page.edit->isReadOnly());
    EXPECT_EQ(seen[page.combo], EnableState::Unchanged);
    EXPECT_EQ(seen[page.spin], EnableState::Changed);
    EXPECT_TRUE(page.spin->isReadOnly());
    // The excluded group is left alone but what it holds is still visited.
    EXPECT_EQ(seen[page.group], EnableState::Excluded);
    // Excluding the group does not cut off its subtree: the inner edit is not in the excluded
    // list, so it is switched like the others.
    EXPECT_EQ(seen[page.inner], EnableState::Changed);
    EXPECT_TRUE(page.inner->isReadOnly());
    // An edit panel is one control: its inner box is not reported on its own.
    EXPECT_EQ(seen.count(page.editPanel->EditBox()), 0u);
    EXPECT_TRUE(page.editPanel->EditBox()->isReadOnly());
    // Depth first, a parent before its children.
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), page.panel);
    // A widget that was not reported gives order.size(), one past the last index.
    const auto at = [&](QWidget* w) {
        return std::find(order.begin(), order.end(), w) - order.begin();
    };
    EXPECT_EQ(at(page.inner), at(page.group) + 1);

    seen.clear();
    // The panel is still off from the first call, so this second switch-off has nothing to change
    // on it.
    framework::EnableControls(page.panel, false, {}, false,
                              [&](QWidget* w, EnableState state) { seen[w] = state; });
    // The size is read before seen[page.panel], since operator[] would insert a missing entry and
    // make the count one by itself.
    EXPECT_EQ(seen.size(), 1u) << "without recursion only the control itself";
    EXPECT_EQ(seen[page.panel], EnableState::Unchanged);
}

// Gives the designed box a non-default value for each property to be carried over, replaces it,
// then reads the same properties from the flat box. The two edits around it make its place in the
// layout and in the tab order observable.
TEST(TCheckBoxAsFlat, ReplacesADesignedBoxInItsPlaceWithItsState) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* designed = new QCheckBox("Применить", &window);
    auto* after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(designed);
    layout->addWidget(after);
    designed->setObjectName("chkbxDBGApply");
    designed->setTristate(true);
    designed->setCheckState(Qt::PartiallyChecked);
    designed->setToolTip("Подсказка");
    designed->setEnabled(false);
    widgets::setTag(designed, 7);
    QWidget::setTabOrder(before, designed);
    QWidget::setTabOrder(designed, after);
    // isVisible() is true only when the ancestors are shown too, so the window has to be on screen
    // before the replacement for the later check to mean anything.
    window.show();

    framework::TCheckBoxAsFlat* flat = framework::ReplaceWithFlatCheckBox(designed);
    ASSERT_TRUE(flat);
    EXPECT_EQ(window.findChild<QCheckBox*>("chkbxDBGApply"), flat);
    // TCheckBoxAsFlat is found as a QCheckBox, so a count of one means the designed box has
    // already left the window. Do not use the old pointer after the call.
    EXPECT_EQ(window.findChildren<QCheckBox*>().size(), 1);
    EXPECT_EQ(layout->indexOf(flat), 1);
    EXPECT_EQ(flat->text(), "Применить");
    EXPECT_EQ(flat->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(flat->isTristate());
    EXPECT_FALSE(enabled(flat));
    EXPECT_TRUE(flat->isVisible());
    EXPECT_EQ(flat->toolTip(), "Подсказка");
    EXPECT_EQ(widgets::tagOf(flat), 7);
    EXPECT_EQ(before->nextInFocusChain(), flat) << "keeps its place in the tab order";
}

TEST(TCheckBoxAsFlat, TheHotBoxTurnsBoldUnderTheMouse) {
    QWidget window;
    auto* box = new framework::TCheckBoxAsFlat(&window);
    box->setText("Применить");
    window.show();
    int entered = 0, left = 0;
    box->OnMouseEnter = [&](framework::TCheckBoxAsFlat&) { ++entered; };
    box->OnMouseLeave = [&](framework::TCheckBoxAsFlat&) { ++left; };

    struct Case {
        bool hot;
        bool boldInside;
    };
    // The box that is not hot runs first and must stay regular inside; the hot one must turn bold.
    // The order also leaves the box hot for the Assign check at the end.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.hot);
        box->setHot(c.hot);
        // The events are built by hand and delivered synchronously by sendEvent, so the result
        // does not depend on where the real pointer is.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(box, &enter);
        EXPECT_TRUE(box->MouseOver());
        EXPECT_EQ(box->font().bold(), c.boldInside);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(box, &leave);
        EXPECT_FALSE(box->MouseOver());
        EXPECT_FALSE(box->font().bold());
    }
    // Two rounds give two calls of each handler, so the handlers fire whether or not the box is
    // hot.
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(left, 2);

    framework::TCheckBoxAsFlat copy;
    copy.Assign(*box);
    EXPECT_TRUE(copy.Hot()) << "a flat source gives its hot flag";
}

}  // namespace
