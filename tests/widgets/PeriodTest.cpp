/*
 * Drives a control that holds the two ends of a period, and the date and time field it is built
 * from. Scrolling by key or position moves both ends by whole days, months, quarters or years, and
 * the menu picks the period that holds today. Texts and date formats follow the interface
 * language, which is set for the whole process, so tests that change it put Russian back at their
 * end. Handlers count the changes reported, and tests clear the count after their own setup.
 */
#include "WidgetTestSupport.h"

#include "widgets/CatalogueSources.h"
#include "widgets/TDateTimeSelector.h"
#include "widgets/TQMVSources.h"
#include "widgets/TQMVSourcesReference.h"
#include "widgets/TScrollDateTime.h"

#include "textbank/ComLanguages.h"

#include "core/FormatSettings.h"

#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace widgets;
using core::DateTime;
using widgets::test::ScriptedMessages;
using widgets::test::TestWindow;

namespace {

// The time defaults to midnight, so a period's last moment has to be spelled out as 23:59:59.999.
DateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
    return DateTime::fromDateTime(y, m, d, h, n, s, ms);
}

// Compared as text so that a failure shows readable dates.
std::string iso(DateTime v) { return v.toIso(); }

// Shows one period control and records how often it reports a change and who sent it.
struct PeriodFixture : ::testing::Test {
    PeriodFixture() {
        period = window.add<TScrollDateTime>();
        window.showActive();
        period->OnDateTimeChange = [this](QObject* sender) {
            ++changes;
            lastSender = sender;
        };
    }
    ScriptedMessages messages;
    TestWindow window;
    TScrollDateTime* period;
    int changes = 0;
    QObject* lastSender = nullptr;
};

}  // namespace

// Each case sets a period, scrolls it and compares both ends. One step either way goes through the
// arrow keys, longer ones through the scroll position.
TEST_F(PeriodFixture, ScrollingMovesBothEndsByWholePeriods) {
    struct Case {
        TPeriod kind;
        DateTime from, to;
        int steps;
        DateTime newFrom, newTo;
    };
    // Both ends move separately by the same number of months. By 18 months, May 2024 becomes
    // November 2025 and December 2024 becomes June 2026. A month's last day stays the last one, so
    // 29 February 2024 goes to 31 March, and 28 February 2025 goes back a year to 29 February
    // 2024. Other days keep their number, and the time of day is untouched.
    const Case cases[] = {
        // month ends: the last day stays the last day, a longer day shrinks to the month's end
        {TPeriod::prMonth, at(2024, 1, 31), at(2024, 4, 30, 23, 59, 59, 999), 1,
         at(2024, 2, 29), at(2024, 5, 31, 23, 59, 59, 999)},
        {TPeriod::prMonth, at(2023, 1, 31), at(2023, 1, 31), 1, at(2023, 2, 28), at(2023, 2, 28)},
        {TPeriod::prMonth, at(2024, 2, 29), at(2024, 2, 29), 1, at(2024, 3, 31), at(2024, 3, 31)},
        {TPeriod::prMonth, at(2024, 3, 15, 8, 30), at(2024, 3, 20), -1, at(2024, 2, 15, 8, 30), at(2024, 2, 20)},
        // year ends, both directions
        {TPeriod::prMonth, at(2023, 12, 15), at(2023, 12, 31), 1, at(2024, 1, 15), at(2024, 1, 31)},
        {TPeriod::prMonth, at(2024, 1, 1), at(2024, 1, 31), -1, at(2023, 12, 1), at(2023, 12, 31)},
        // a long drag carries years for both ends (December no longer stays behind)
        {TPeriod::prMonth, at(2024, 5, 10), at(2024, 12, 10), 18, at(2025, 11, 10), at(2026, 6, 10)},
        {TPeriod::prMonth, at(2024, 5, 10), at(2024, 12, 10), -17, at(2022, 12, 10), at(2023, 7, 10)},
        {TPeriod::prQuarter, at(2023, 11, 15), at(2023, 11, 30), 1, at(2024, 2, 15), at(2024, 2, 29)},
        {TPeriod::prQuarter, at(2024, 1, 1), at(2024, 3, 31), -1, at(2023, 10, 1), at(2023, 12, 31)},
        {TPeriod::prYear, at(2024, 2, 29), at(2024, 12, 31), 1, at(2025, 2, 28), at(2025, 12, 31)},
        {TPeriod::prYear, at(2025, 2, 28), at(2025, 3, 1), -1, at(2024, 2, 29), at(2024, 3, 1)},
        {TPeriod::prDay, at(2023, 12, 31, 23, 59, 59, 999), at(2023, 12, 31, 23, 59, 59, 999), 1,
         at(2024, 1, 1, 23, 59, 59, 999), at(2024, 1, 1, 23, 59, 59, 999)},
        {TPeriod::prDay, at(2024, 3, 1), at(2024, 3, 1, 12), -1, at(2024, 2, 29), at(2024, 2, 29, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(iso(c.from) + " .. " + iso(c.to) + " by " + std::to_string(c.steps));
        period->setPeriod(c.kind);
        period->setBeginDate(c.from);
        period->setEndDate(c.to);
        // Setting up the period may itself report changes, so counting starts here.
        changes = 0;
        if (c.steps == 1) {
            QTest::keyClick(period->scrollBar(), Qt::Key_Right);
        } else if (c.steps == -1) {
            QTest::keyClick(period->scrollBar(), Qt::Key_Left);
        } else {
            // Counted from the position the bar has now: from 18, a drag of 18 ends at 36 and one
            // of -17 at 1.
            period->setScrollPosition(period->ScrollPosition() + c.steps);
        }
        EXPECT_EQ(iso(period->BeginDate()), iso(c.newFrom));
        EXPECT_EQ(iso(period->EndDate()), iso(c.newTo));
        // Two ends move, but the listener hears of it once.
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(lastSender, period);
        // Gives the next case the same room in both directions. Dates moved by this are set anew
        // when that case starts.
        period->setScrollPosition(18);
    }
}

// A year after 9999 cannot be held, so the step is refused as a whole: both ends stay and one beep
// sounds.
TEST_F(PeriodFixture, AStepPastTheCalendarMovesNeitherEnd) {
    period->setPeriod(TPeriod::prYear);
    period->setBeginDate(at(9999, 1, 1));
    period->setEndDate(at(9999, 12, 31));
    QTest::keyClick(period->scrollBar(), Qt::Key_Right);
    EXPECT_EQ(iso(period->BeginDate()), iso(at(9999, 1, 1)));
    EXPECT_EQ(iso(period->EndDate()), iso(at(9999, 12, 31)));
    EXPECT_EQ(messages.boxes->beeps, 1);
}

TEST_F(PeriodFixture, MenuChoosesThePeriodHoldingToday) {
    // Pins today to 5 August 2024, so the expected quarter runs from 1 July to the last
    // millisecond of 30 September.
    period->Today = [] { return at(2024, 8, 5); };
    struct Case {
        TPeriod kind;
        DateTime from, to;
        QString button;
    };
    const Case cases[] = {
        {TPeriod::prDay, at(2024, 8, 5), at(2024, 8, 5, 23, 59, 59, 999), "Д"},
        {TPeriod::prMonth, at(2024, 8, 1), at(2024, 8, 31, 23, 59, 59, 999), "М"},
        {TPeriod::prQuarter, at(2024, 7, 1), at(2024, 9, 30, 23, 59, 59, 999), "К"},
        {TPeriod::prYear, at(2024, 1, 1), at(2024, 12, 31, 23, 59, 59, 999), "Г"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button.toStdString());
        QTest::mouseClick(period->periodButton(), Qt::LeftButton);
        ASSERT_TRUE(period->periodMenu()->isVisible());
        changes = 0;
        // The action is found by the enumerator's number, so the menu's order has to match that of
        // TPeriod.
        period->periodMenu()->actions().at(int(c.kind))->trigger();
        // Triggering an action from code does not close the menu, so it is hidden by hand.
        period->periodMenu()->hide();
        EXPECT_EQ(period->Period(), c.kind);
        EXPECT_EQ(iso(period->BeginDate()), iso(c.from));
        EXPECT_EQ(iso(period->EndDate()), iso(c.to));
        EXPECT_EQ(period->periodButton()->text(), c.button);
        // The arrow keys can scroll on at once after a choice.
        EXPECT_TRUE(period->scrollBar()->hasFocus());
        EXPECT_EQ(changes, 1);
    }
}

TEST_F(PeriodFixture, PeriodButtonCentresTheScrollBarWithoutMovingDates) {
    // Scrolling moves the dates, so the position is set before them.
    period->setScrollPosition(25);
    period->setBeginDate(at(2024, 5, 1));
    period->setEndDate(at(2024, 5, 31));
    const auto from = period->BeginDate();
    QTest::mouseClick(period->periodButton(), Qt::LeftButton);
    period->periodMenu()->hide();
    EXPECT_EQ(period->ScrollPosition(), 18);
    EXPECT_EQ(period->BeginDate(), from);
    QTest::keyClick(period->scrollBar(), Qt::Key_Right);
    // The bar went from 25 to 18 without moving the dates. The control has to take 18 as its new
    // starting point, or the key's move to 19 would count as six months back from 25.
    EXPECT_EQ(iso(period->BeginDate()), iso(at(2024, 6, 1))) << "the next step counts from 18";
}

TEST_F(PeriodFixture, TextsComeFromTheWindowsSourceInItsLanguage) {
    // Before any source is assigned, the control already shows Russian texts.
    EXPECT_EQ(period->periodButton()->text(), "М");
    EXPECT_EQ(period->periodButton()->toolTip(), "Месяц");

    TQMVDefSources sources;
    TQMVSourcesReference reference;
    textbank::SetStartupLanguage(9);
    // The catalogue is read in the language set at that moment, so the language comes first.
    FillSourcesFromCatalogue(sources);
    reference.SetQMVSources(&sources);
    period->AssignSourcesReference(&reference);
    EXPECT_EQ(period->periodButton()->toolTip(), "Month");
    EXPECT_EQ(period->periodMenu()->actions().at(2)->text(), "Quarter");

    textbank::SetStartupLanguage(25);
    // A change of language alone does not reach the control. The sources are filled again, and
    // then the reference passes the new texts on to what is linked to it.
    FillSourcesFromCatalogue(sources);
    reference.UpdateLinkSources();
    EXPECT_EQ(period->periodButton()->toolTip(), "Месяц");
    // The sources and the reference are locals that end before the fixture's window, so the
    // control is detached from them first.
    period->AssignSourcesReference(nullptr);
}

// On a machine set up with the C locale the period reads as the grids do in the interface's
// language, and a date typed into either end takes.
TEST_F(PeriodFixture, UnderTheCLocaleThePeriodFollowsTheInterface) {
    struct Case {
        int language;
        QString shown;  // the beginning of what the field shows
        QString typed;
        DateTime taken;
    };
    const Case cases[] = {
        {textbank::kLangRussian, "03.09.2023", "15102023", at(2023, 10, 15)},
        {textbank::kLangEnglish, "9/3/2023", "10152023", at(2023, 10, 15)},
    };
    // Stays in force until the test ends, for both languages.
    widgets::test::UserLocale locale("C");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        textbank::SetStartupLanguage(c.language);
        // Applied after the language, from which the field's format follows under this locale.
        period->setUseSysLocaleFormat(true);
        period->setBeginDate(at(2023, 9, 3));
        period->setEndDate(at(2023, 9, 30, 23, 59, 59));
        TDateTimeSelector* begin = period->SelectorBegin();
        EXPECT_TRUE(begin->text().startsWith(c.shown)) << begin->text().toStdString();
        // Tab into the field, then the date's digits typed over it.
        widgets::test::focus(period->SelectorEnd());
        widgets::test::focus(begin);
        // The same day in two orders: 15 10 2023 with the day first and 10 15 2023 with the month
        // first. No separators are typed.
        QTest::keyClicks(begin, c.typed);
        QTest::keyClick(begin, Qt::Key_Tab);
        // Only the date is compared, as only the date was typed.
        EXPECT_EQ(iso(period->BeginDate().datePart()), iso(c.taken)) << begin->text().toStdString();
        // The new beginning, 15 October, lies after this end, and the end is still not pulled
        // along.
        EXPECT_EQ(iso(period->EndDate()), iso(at(2023, 9, 30, 23, 59, 59))) << "the end stays";
    }
    textbank::SetStartupLanguage(textbank::kLangRussian);
}

TEST_F(PeriodFixture, LayoutKeepsTheMinimumSize) {
    period->resize(100, 10);
    // Lets pending layout work run before the sizes are read.
    QApplication::processEvents();
    EXPECT_GE(period->width(), 280);
    EXPECT_GE(period->height(), 45);
    period->resize(400, 60);
    EXPECT_EQ(period->SelectorBegin()->width(), period->SelectorEnd()->width());
    EXPECT_LT(period->SelectorBegin()->geometry().right(), period->SelectorEnd()->x());
    // The button keeps its left edge 27 pixels from the right border, at 373 in a control 400
    // wide.
    EXPECT_EQ(period->periodButton()->x(), 400 - 27);
}

namespace {

// Shows the field under test next to a second one of its kind. The handler is attached last, so
// building the window is not counted.
struct SelectorFixture : ::testing::Test {
    SelectorFixture() {
        selector = window.add<TDateTimeSelector>();
        window.add<TDateTimeSelector>();
        window.showActive();
        selector->OnChange = [this] { ++changes; };
    }
    TestWindow window;
    TDateTimeSelector* selector;
    int changes = 0;
};

}  // namespace

// The user's locale gives the separators; a C or POSIX locale (or none) the interface's.
TEST_F(SelectorFixture, EmptyFormatTakesTheDisplaySeparators) {
    struct Case {
        // Null stands for no locale at all.
        const char* lang;
        int language;
        const char* format;
    };
    // A real locale beats the interface language: ru_RU gives dots under an English interface.
    // Only the separators vary; the day comes first even where they are slashes.
    const Case cases[] = {
        {"ru_RU.UTF-8", textbank::kLangEnglish, "dd.MM.yyyy HH:mm"},
        {"en_US.UTF-8", textbank::kLangRussian, "dd/MM/yyyy HH:mm"},
        {"C", textbank::kLangRussian, "dd.MM.yyyy HH:mm"},
        {"C.UTF-8", textbank::kLangRussian, "dd.MM.yyyy HH:mm"},
        {"POSIX", textbank::kLangEnglish, "dd/MM/yyyy HH:mm"},
        {nullptr, textbank::kLangRussian, "dd.MM.yyyy HH:mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang ? c.lang : "no locale");
        widgets::test::UserLocale locale(c.lang);
        textbank::SetStartupLanguage(c.language);
        // An empty format is worked out from the locale and language in force now, so both are set
        // before it.
        selector->setFormat({});
        EXPECT_EQ(selector->Format(), c.format);
    }
    textbank::SetStartupLanguage(textbank::kLangRussian);
}

// Shows that the parts the format hides, or that a setter does not concern, keep their values.
TEST_F(SelectorFixture, ValueIsAFullDateTimeWhateverTheFormat) {
    selector->setDisplayFormat("dd.MM.yyyy HH:mm:ss");
    selector->setDateTime(at(2024, 5, 1, 8, 30, 15));
    // Setting the value may have reported a change; only the key press is to be counted.
    changes = 0;
    widgets::test::focus(selector);
    // The Up key works on the current section, so this takes 8:30:15 to 9:30:15 and leaves the
    // rest.
    selector->setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(selector, Qt::Key_Up);
    EXPECT_EQ(iso(selector->DateTime()), iso(at(2024, 5, 1, 9, 30, 15)));
    EXPECT_EQ(changes, 1);

    // The 17:00 of the argument is ignored, as is the year 2000 passed to setTime below.
    selector->setDate(at(2024, 6, 2, 17, 0));
    EXPECT_EQ(iso(selector->DateTime()), iso(at(2024, 6, 2, 9, 30, 15))) << "the time stays";
    selector->setTime(at(2000, 1, 1, 6, 5, 4));
    EXPECT_EQ(iso(selector->DateTime()), iso(at(2024, 6, 2, 6, 5, 4))) << "the date stays";
    EXPECT_EQ(iso(selector->Date()), iso(at(2024, 6, 2)));

    selector->setDisplayFormat("dd.MM.yyyy");
    selector->setDateTime(at(2024, 7, 3, 23, 59, 59, 999));
    // The hidden time survives down to the last millisecond, so a period's end keeps its full day.
    EXPECT_EQ(iso(selector->DateTime()), iso(at(2024, 7, 3, 23, 59, 59, 999)))
        << "a date-only format keeps the time";
}

TEST_F(SelectorFixture, CurrentMoment) {
    const auto before = DateTime::now();
    selector->setUseCurrentDateTime(true);
    // A serial counts days, so 1.0 / 86400 is one second. That slack on both sides allows for
    // fractions of a second being dropped and for the clock running on between the calls.
    EXPECT_GE(selector->DateTime().serial(), before.serial() - 1.0 / 86400);
    EXPECT_LE(selector->DateTime().serial(), DateTime::now().serial() + 1.0 / 86400);
}
