/*
 * Tests a registry that groups a window's components by class and calls handlers for each of them.
 * AddEvent finds or creates the group of a class and adds a handler to it; DoScroll then passes
 * the group's components to the handlers, between a before and an after notification. Groups
 * follow the window: destroyed components leave at once, while new ones join at the next Refresh.
 * Misuse is reported as an InternalError whose text names the operation and the classes.
 */
#include "framework/TScrollComponentList.h"

#include "core/Error.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace framework;

namespace {

// Holds three kinds of button and one label, so a group for the button base class must take three
// and leave one out. Both handlers write to the same list, which shows what was passed but not
// which handler ran.
class Window : public QWidget {
public:
    Window() {
        push = new QPushButton(this);
        check = new QCheckBox(this);
        // The tool button is a grandchild of the window, so it is found only if the search goes
        // below direct children.
        auto* panel = new QWidget(this);
        tool = new QToolButton(panel);
        label = new QLabel(this);
    }
    void setUp(QObject* c) { seen.push_back(c); }
    void other(QObject* c) { seen.push_back(c); }
    QPushButton* push;
    QCheckBox* check;
    QToolButton* tool;
    QLabel* label;
    std::vector<QObject*> seen;
};

const ComponentClass kButtons = ComponentClass::of<QAbstractButton>();

}  // namespace

TEST(TScrollComponentList, AGroupHoldsTheComponentsOfItsClassAndItsDescendants) {
    Window w;
    TScrollComponentList registry(&w);
    // The new group is filled at once; no Refresh is needed before counting.
    TScrollComponent* buttons = registry.AddEvent(kButtons, TOnComponentsScrollEvent::bind(&w, &Window::setUp));
    EXPECT_EQ(registry.GroupCount(), 1);
    ASSERT_EQ(buttons->Count(), 3) << "push, check and tool button, not the label";
    for (int i = 0; i < buttons->Count(); ++i)
        EXPECT_NE(qobject_cast<QAbstractButton*>(buttons->GetComponent(i)), nullptr);

    registry.DoScroll();
    EXPECT_EQ(w.seen.size(), 3u);
    EXPECT_EQ(registry.IndexOfClass(ComponentClass::of<QLabel>()), -1);
    EXPECT_EQ(registry.IndexOfClass(kButtons), 0);
}

TEST(TScrollComponentList, HandlersAreIdentifiedByTheirCode) {
    Window w, second;
    TScrollComponentList registry(&w);
    TScrollComponent* group = registry.AddEvent(kButtons, TOnComponentsScrollEvent::bind(&w, &Window::setUp));
    registry.AddEvent(kButtons, TOnComponentsScrollEvent::bind(&w, &Window::setUp));
    registry.AddEvent(kButtons, TOnComponentsScrollEvent::bind(&second, &Window::setUp));
    EXPECT_EQ(group->HandlerCount(), 1) << "the same method, also bound to another object, is one";
    registry.AddEvent(kButtons, TOnComponentsScrollEvent::bind(&w, &Window::other));
    EXPECT_EQ(group->HandlerCount(), 2);
    registry.RemoveEvent(kButtons, TOnComponentsScrollEvent::bind(&w, &Window::setUp));
    EXPECT_EQ(group->HandlerCount(), 1);
    // Removing the first handler moves the later one down to index 0, so handler indexes do not
    // survive a removal.
    EXPECT_EQ(group->IndexOfEvent(TOnComponentsScrollEvent::bind(&w, &Window::other)), 0);
    // Removing from a class that has no group must pass quietly.
    registry.RemoveEvent(ComponentClass::of<QLabel>(), TOnComponentsScrollEvent::bind(&w, &Window::other));
}

TEST(TScrollComponentList, NewComponentsJoinAtRefreshAndDestroyedOnesLeave) {
    Window w;
    TScrollComponentList registry(&w);
    TScrollComponent* group = registry.AddEvent(kButtons, TOnComponentsScrollEvent::bind(&w, &Window::setUp));
    const int before = group->Count();
    auto* added = new QPushButton(&w);
    EXPECT_EQ(group->Count(), before) << "not before the next Refresh";
    registry.Refresh();
    ASSERT_EQ(group->Count(), before + 1);
    EXPECT_EQ(group->GetComponent(before), added) << "new components from the old count on";

    // No Refresh is needed for the group to notice this. w.check keeps its old address, used below
    // only for comparison.
    delete w.check;
    EXPECT_EQ(group->Count(), before);
    registry.DoScroll();
    EXPECT_EQ(w.seen.size(), std::size_t(before));
    for (QObject* c : w.seen) EXPECT_NE(c, static_cast<QObject*>(w.check));
    registry.Refresh();
    EXPECT_EQ(group->Count(), before) << "a destroyed component never comes back";

    // Three components remain and one is taken out by hand, leaving two; deleting it afterwards
    // must not lower the count again.
    group->DelComponent(added);
    EXPECT_EQ(group->Count(), before - 1);
    delete added;  // no longer watched by the group
    EXPECT_EQ(group->Count(), before - 1);
}

TEST(TScrollComponentList, PassWithoutHandlersCallsOnlyTheNotifications) {
    Window w;
    TScrollComponentList registry(&w);
    // The constructor enters the group in the registry, which is why the pointer is not kept.
    new TScrollComponent(&registry, kButtons);
    std::vector<std::string> calls;
    registry.OnBeforeScroll = [&](TScrollComponentList&) { calls.push_back("before"); };
    registry.OnAfterScroll = [&](TScrollComponentList&) { calls.push_back("after"); };
    registry.DoScroll();
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(w.seen.empty());
}

TEST(TScrollComponentList, AnotherOwnerIsFiledAndGroupsFilled) {
    Window w, other;
    TScrollComponentList registry(&w);
    TScrollComponent* group = registry.AddEvent(kButtons, {});
    registry.AddOwner(&other);
    // Adding an owner twice must not file its components twice: three from each window make six.
    registry.AddOwner(&other);
    EXPECT_EQ(group->Count(), 6);
    // This only takes the group off the list; the object stays alive and the caller has to delete
    // it.
    registry.RemoveGroup(group);
    EXPECT_EQ(registry.GroupCount(), 0);
    delete group;
}

TEST(TScrollComponentList, ProgrammingErrorsNameTheClassAndOperation) {
    Window w;
    TScrollComponentList registry(&w);
    new TScrollComponent(&registry, kButtons);
    // Turns the expected exception into its text. Without one it returns "no error", so a failed
    // comparison stays readable; exceptions of other types pass through and fail the test.
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const core::InternalError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { new TScrollComponent(&registry, kButtons); }),
              "TScrollComponent.Create: components of Class \"QAbstractButton\" Is already added");
    EXPECT_EQ(message([&] { new TScrollComponent(nullptr, kButtons); }),
              "TScrollComponent.Create: AScrollList = nil");
    EXPECT_EQ(message([&] { registry.Group(0)->AddComponent(w.label); }),
              "TScrollComponent.AddComponent: \"QLabel\" class is not inherited \"QAbstractButton\" class");
    // The class is checked on removal too, so a component that could not have been in the group is
    // an error, not a quiet no-op.
    EXPECT_EQ(message([&] { registry.Group(0)->DelComponent(w.label); }),
              "TScrollComponent.DelComponent: \"QLabel\" class is not inherited \"QAbstractButton\" class");
}
