/*
 * Types into a numeric field and checks which keys it accepts, how it limits its value and how it
 * shows it. Keys are filtered as they are typed, with a beep for each one refused, while the
 * limits are applied when the field loses the focus. The tests therefore move the focus between
 * the field and a plain neighbour. The format settings decide which character is the decimal
 * separator.
 */
#include "WidgetTestSupport.h"

#include "widgets/TRNumericEdit.h"

#include "core/FormatSettings.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace widgets;
using widgets::test::ScriptedMessages;
using widgets::test::TestWindow;

namespace {

// The recorder for messages and beeps comes before the window, so it is there first and goes last.
struct NumericEditFixture : ::testing::Test {
    NumericEditFixture() {
        edit = window.add<TRNumericEdit>();
        other = window.add<QLineEdit>();
        window.showActive();
    }
    // Sets the format before the text, which is read by its separators. Then focuses the field and
    // puts the cursor at the end with nothing selected.
    void enter(const core::FormatSettings& fs, const QString& text) {
        edit->setFormatSettings(fs);
        edit->setText(text);
        widgets::test::focus(edit);
        edit->end(false);
    }
    // Moves the focus to the neighbour, which makes the field finish its input.
    void leave() { widgets::test::focus(other); }
    ScriptedMessages messages;
    TestWindow window;
    TRNumericEdit* edit;
    QLineEdit* other;
};

}  // namespace

TEST_F(NumericEditFixture, KeysKeepTheTextANumber) {
    struct Case {
        const core::FormatSettings* fs;
        bool integersOnly;
        QString before;
        QString keys;
        QString after;
        int beeps;
    };
    const auto& ru = core::FormatSettings::ruRU();
    const auto& en = core::FormatSettings::enUS();
    const Case cases[] = {
        {&ru, true, "", "12a,5", "125", 2},   // letters and, for whole numbers, the comma
        {&ru, false, "", "1,5,", "1,5", 1},   // one decimal separator only
        {&ru, false, "", "1.5", "15", 1},     // the point is no separator in ru
        {&en, false, "", "-1.5", "-1.5", 0},  // a sign at the start
        {&en, false, "", "1-", "1", 1},       // a sign elsewhere
        {&en, false, "", "-+", "-", 1},       // a second sign
    };
    for (const Case& c : cases) {
        edit->setIntegersOnly(c.integersOnly);
        enter(*c.fs, c.before);
        // Typing has to start from an empty field, whatever entering it displayed.
        edit->clear();
        // The counter runs on through all cases, so each one compares the difference.
        const int beeps = messages.boxes->beeps;
        QTest::keyClicks(edit, c.keys);
        EXPECT_EQ(edit->text(), c.after) << c.keys.toStdString();
        EXPECT_EQ(messages.boxes->beeps - beeps, c.beeps) << c.keys.toStdString();
        leave();
    }
}

TEST_F(NumericEditFixture, LeavingClampsToTheLimitsWhenTheyDiffer) {
    edit->setMin(1);
    edit->setMax(10);
    // 25 lies above the maximum and becomes 10; further down -3 lies below the minimum and becomes
    // 1.
    enter(core::FormatSettings::ruRU(), "");
    edit->clear();
    QTest::keyClicks(edit, "25");
    leave();
    EXPECT_EQ(edit->text(), "10");
    EXPECT_EQ(edit->Value(), 10);
    EXPECT_TRUE(edit->Changed());

    widgets::test::focus(edit);
    // Selected text is replaced by the first key.
    edit->selectAll();
    QTest::keyClicks(edit, "-3");
    leave();
    EXPECT_EQ(edit->text(), "1");
}

TEST_F(NumericEditFixture, WithoutLimitsAnyValueStaysUnlessTheRangeIsChecked) {
    // Both limits are still 0, and equal limits count as none, so 250 stays.
    enter(core::FormatSettings::ruRU(), "");
    edit->clear();
    QTest::keyClicks(edit, "250");
    leave();
    EXPECT_EQ(edit->Value(), 250);

    edit->setCheckRange(true);  // Min = Max = 0: the range is that single value
    widgets::test::focus(edit);
    // Leaving is enough to apply the range; nothing has to be typed.
    leave();
    EXPECT_EQ(edit->Value(), 0);
}

TEST_F(NumericEditFixture, LimitsFollowEachOtherAndFormatShowsTheValue) {
    edit->setMax(5);
    // A minimum of 8 above the maximum of 5 lifts the maximum to 8. A maximum of 2 then pulls the
    // minimum down to 2.
    edit->setMin(8);
    EXPECT_EQ(edit->Max(), 8);
    edit->setMax(2);
    EXPECT_EQ(edit->Min(), 2);

    edit->setFormatSettings(core::FormatSettings::ruRU());
    edit->setIntegersOnly(false);
    edit->setValue(1234.5);
    edit->setDisplayFormat("#,##0.00");
    // Groups are split by a no-break space and the decimals follow a comma; the value still reads
    // back as 1234.5.
    EXPECT_EQ(edit->text(), QString::fromUtf8("1\u00a0234,50"));
    EXPECT_EQ(edit->Value(), 1234.5);
    edit->setIntegersOnly(true);  // rounds the value
    // The half goes up: 1234.5 becomes 1235.
    EXPECT_EQ(edit->IntValue(), 1235);
}

TEST_F(NumericEditFixture, BracketsReadNegativeAndBadTextReadsAsMin) {
    edit->setFormatSettings(core::FormatSettings::ruRU());
    edit->setText("(12)");
    EXPECT_EQ(edit->Value(), -12);
    edit->setMin(-5);
    edit->setMax(5);
    edit->setText("abc");
    // Unreadable text gives the minimum, not zero.
    EXPECT_EQ(edit->Value(), -5);
    edit->clear();
    EXPECT_EQ(edit->Value(), -5);  // an empty text first shows Min
    // Checked after Value(), since it is that reading which fills the empty field.
    EXPECT_EQ(edit->text(), "-5");
}
