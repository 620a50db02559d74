/*
 * Checks the two edits for numbers: TQMVEdit, which filters keys by its mode and rewrites the text
 * on leaving, and TNumberEdit, which holds a value and shows it formatted while it has no focus.
 * Most input arrives as key events, so it passes the same filters as a user's typing, and moving
 * the focus to a second edit ends the input. Russian and English format settings are passed in
 * explicitly, which keeps the results independent of the machine's locale. Refusals are counted as
 * beeps or collected as messages by ScriptedMessages.
 */
#include "WidgetTestSupport.h"

#include "widgets/TNumberEdit.h"
#include "widgets/TQMVEdit.h"

#include "core/FormatSettings.h"

#include <QClipboard>

#include <gtest/gtest.h>

using namespace widgets;
using widgets::test::ScriptedMessages;
using widgets::test::TestWindow;

namespace {

// Both return references to lasting settings, so the case tables can store &ru() and &en() as
// pointers.
const core::FormatSettings& ru() { return core::FormatSettings::ruRU(); }
const core::FormatSettings& en() { return core::FormatSettings::enUS(); }

struct EditFixture : ::testing::Test {
    EditFixture() {
        edit = window.add<TQMVEdit>();
        other = window.add<TQMVEdit>();
        window.showActive();
    }
    // Brings the shared edit to a known state for each case. The caret is put at the end without a
    // selection, since keys typed over a selection would replace the prepared text and not extend
    // it.
    void prepare(TEditMode mode, const core::FormatSettings& fs, const QString& text) {
        edit->setFormatSettings(fs);
        edit->setEditMode(mode);
        edit->setText(text);
        widgets::test::focus(edit);
        edit->end(false);
    }
    ScriptedMessages messages;
    TestWindow window;
    TQMVEdit* edit;
    TQMVEdit* other;
};

}  // namespace

TEST_F(EditFixture, KeyFiltersOfTheInputModes) {
    struct Case {
        TEditMode mode;
        const core::FormatSettings* fs;
        QString before;
        QString keys;
        QString after;
        // The number of keys refused, one beep each: "x-" in a digits-only field gives 2.
        int beeps;
    };
    // Each row is typed key by key. In the first, 3 turns "12,5" into "12,53", then 4 would make a
    // third decimal, so it is dropped with one beep. The filter judges the text the key would
    // produce, so the same key may pass in one place and fail in another.
    const Case cases[] = {
        {TEditMode::teCurrency, &ru(), "12,5", "34", "12,53", 1},  // a third decimal is refused
        {TEditMode::teCurrency, &en(), "12.5", "3.", "12.53", 1},  // a second point is refused
        {TEditMode::teCurrency, &ru(), "", ".", "", 1},  // the point is no separator in ru
        {TEditMode::teCurrency, &en(), "", ",", "", 1},  // a lone thousands separator
        {TEditMode::teFloat, &ru(), "", ",5", ",5", 0},  // ,5 is read as 0,5
        {TEditMode::teFloat, &ru(), "1", ",23456", "1,23456", 0},  // no limit of decimals
        {TEditMode::teFloat, &en(), "", "-1", "-1", 0},  // a negative number keeps its sign
        {TEditMode::teFloat, &en(), "", "1-", "1", 1},   // a sign only in front
        {TEditMode::teFloat, &en(), "7", "a", "7", 1},
        {TEditMode::teNumber, &ru(), "", "12,7", "127", 1},  // only digits
        {TEditMode::teNumber, &en(), "5", "x-", "5", 2},
        {TEditMode::teText, &ru(), "", "a-,.", "a-,.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.toStdString() + " + " + c.keys.toStdString());
        prepare(c.mode, *c.fs, c.before);
        // The counter belongs to the fixture and runs on over all rows, so it is set back after
        // prepare and before the keys.
        messages.boxes->beeps = 0;
        QTest::keyClicks(edit, c.keys);
        EXPECT_EQ(edit->text(), c.after);
        EXPECT_EQ(messages.boxes->beeps, c.beeps);
    }
}

TEST_F(EditFixture, BackspaceAndSelectionGoThroughTheFilter) {
    prepare(TEditMode::teCurrency, ru(), "12,50");
    // The two steps give "12,5" and then "12,". A number with a bare separator at its end must
    // pass as a state in between, or the user could not delete back over the decimals.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "12,");
    edit->selectAll();
    QTest::keyClicks(edit, "7");
    EXPECT_EQ(edit->text(), "7") << "a key replaces the selection";
}

TEST_F(EditFixture, LeavingRewritesTheTextInTheModesForm) {
    struct Case {
        TEditMode mode;
        const core::FormatSettings* fs;
        QString text;
        QString shown;
    };
    // Text that is empty or no number becomes zero in the form of its mode: "0,00" for currency,
    // "0,0" for float, "0" for whole numbers. Whole numbers are rounded and not cut, so 12,7 gives
    // 13, and plain text keeps even its outer blanks.
    const Case cases[] = {
        {TEditMode::teCurrency, &ru(), "12,5", "12,50"},
        {TEditMode::teCurrency, &ru(), "", "0,00"},
        {TEditMode::teCurrency, &en(), "3", "3.00"},
        {TEditMode::teFloat, &ru(), ",5", "0,5"},
        {TEditMode::teFloat, &en(), "2.50", "2.5"},
        {TEditMode::teFloat, &ru(), "abc", "0,0"},
        {TEditMode::teNumber, &ru(), "12,7", "13"},
        {TEditMode::teNumber, &en(), "12.7", "13"},
        {TEditMode::teNumber, &en(), "", "0"},
        {TEditMode::teText, &ru(), " free ", " free "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        prepare(c.mode, *c.fs, c.text);
        widgets::test::focus(other);
        EXPECT_EQ(edit->text(), c.shown);
    }
}

TEST_F(EditFixture, PastedTextIsNotFilteredButRewrittenOnLeaving) {
    prepare(TEditMode::teNumber, ru(), "");
    // The clipboard is not checked by the key filter, so a digits-only field can hold "12,7" for a
    // while. The rewrite on leaving is what restores the rule; a text that cannot be read, such as
    // "twelve", ends as zero.
    QApplication::clipboard()->setText("12,7");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "12,7");
    widgets::test::focus(other);
    EXPECT_EQ(edit->text(), "13");

    prepare(TEditMode::teCurrency, en(), "");
    QApplication::clipboard()->setText("twelve");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    widgets::test::focus(other);
    EXPECT_EQ(edit->text(), "0.00");
}

TEST_F(EditFixture, ValueConditionRefusesTheKeyThatBreaksIt) {
    // The condition gets the value the text would have after the key. From "10" the key 1 would
    // make 101 and is refused, while 0 makes 100 and passes. The handler stays set for the
    // currency part below.
    edit->OnValueCondition = [](double value, bool& accept) { accept = value <= 100; };
    prepare(TEditMode::teNumber, en(), "10");
    QTest::keyClicks(edit, "1");
    EXPECT_EQ(edit->text(), "10");
    QTest::keyClicks(edit, "0");
    EXPECT_EQ(edit->text(), "100");

    prepare(TEditMode::teCurrency, ru(), "100");
    // The comma alone passes because "100," still reads as 100; the 5 after it would make 100,5.
    QTest::keyClicks(edit, ",5");
    EXPECT_EQ(edit->text(), "100,") << "100,5 is over the limit";
}

TEST_F(EditFixture, FormHandlersReplaceTheModes) {
    prepare(TEditMode::teNumber, ru(), "");
    // The handler receives the character by reference. An empty one leaves it unchanged, so
    // letters get into a field whose mode takes digits only.
    edit->setOnKeyPress([](QChar&) {});
    QTest::keyClicks(edit, "ab");
    EXPECT_EQ(edit->text(), "ab") << "the form's key handler takes every key";

    int exits = 0;
    edit->setOnExit([&] { ++exits; });
    widgets::test::focus(other);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(edit->text(), "ab") << "no rewrite once the form handles leaving";
}

TEST_F(EditFixture, EnterMovesOnOnlyWhenAsked) {
    prepare(TEditMode::teText, ru(), "x");
    // Return does nothing to the focus by default; with TabOnEnter set it goes to the next edit,
    // and the text is the same either way.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(edit->hasFocus());
    edit->setTabOnEnter(true);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(edit->text(), "x");
}

TEST_F(EditFixture, NumberModesAlignRight) {
    edit->setEditMode(TEditMode::teCurrency);
    // The flags are tested by bit because alignment() also carries the vertical alignment, so
    // comparing for equality could fail.
    EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
    edit->setEditMode(TEditMode::teText);
    EXPECT_TRUE(edit->alignment() & Qt::AlignLeft);
}

namespace {

struct NumberFixture : ::testing::Test {
    NumberFixture() {
        number = window.add<TNumberEdit>();
        other = window.add<TQMVEdit>();
        number->setFormatSettings(ru());
        window.showActive();
    }
    // Replaces the whole content by typing and leaves the focus in the field. The input is not
    // ended yet, so rounding, range check and validation wait until the caller moves the focus.
    void type(const QString& keys) {
        widgets::test::focus(number);
        number->selectAll();
        QTest::keyClicks(number, keys);
    }
    ScriptedMessages messages;
    TestWindow window;
    TNumberEdit* number;
    TQMVEdit* other;
};

}  // namespace

// A digit past the decimal places is kept as typed and the value rounded to the places, halves
// away from zero, when the input ends: 12,345 and 12,346 are 12,35 р., not both 12,34 р.
TEST_F(NumberFixture, DecimalsPastThePlacesRoundWhenTheInputEnds) {
    struct Case {
        int places;
        const char* typed;
        double value;
        const char* shown;  // while the field has not the focus
    };
    // 1,005 and 2,675 lie slightly below the half as binary doubles, so plain rounding of the
    // double would give 1,00 and 2,67; the expected values follow the decimal digits typed. The
    // shown text has two decimals of its own, whatever the places: with 3 places 0,0125 is stored
    // as 0,013 but shown as 0,01 р., and with none 5,5 is stored as 6 and shown as 6,00 р.
    const Case cases[] = {{2, "12,345", 12.35, "12,35 р."}, {2, "12,346", 12.35, "12,35 р."},
                          {2, "12,344", 12.34, "12,34 р."}, {2, "-2,675", -2.68, "-2,68 р."},
                          {2, "1,005", 1.01, "1,01 р."},    {0, "5,5", 6, "6,00 р."},
                          {3, "0,0125", 0.013, "0,01 р."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        number->setDecimalPlaces(c.places);
        type(c.typed);
        EXPECT_EQ(number->text(), c.typed) << "every digit typed stays while editing";
        widgets::test::focus(other);
        EXPECT_DOUBLE_EQ(number->Value(), c.value);
        EXPECT_EQ(number->displayText(), QString::fromUtf8(c.shown));
    }
    // Surplus decimals are no refused keys here, unlike in the currency mode of TQMVEdit, which
    // beeps at the third.
    EXPECT_EQ(messages.boxes->beeps, 0);
}

TEST_F(NumberFixture, SeparatorsOfTheProfile) {
    type("3.5");
    EXPECT_EQ(number->text(), "3,5") << "a full stop becomes the decimal comma";
    number->setFormatSettings(en());
    type("3.5");
    EXPECT_EQ(number->text(), "3.5");
    EXPECT_DOUBLE_EQ(number->Value(), 3.5);

    number->setFormatSettings(ru());
    widgets::test::focus(number);
    number->selectAll();
    // A pasted number may carry the group separator of the profile; it is skipped when the value
    // is read.
    QApplication::clipboard()->setText("1 234,5");
    QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(number->Value(), 1234.5);

    // The bad paste covers the whole selected text, so the field must bring back the complete
    // earlier text, not just drop the letter.
    number->selectAll();
    QApplication::clipboard()->setText("12x");
    QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(number->text(), "1 234,5") << "a paste that is no number is undone";
}

TEST_F(NumberFixture, RangeClampsAndRefusesNegatives) {
    number->setMinValue(0);
    number->setMaxValue(100);
    type("5");
    // The caret goes to the front, where a minus would otherwise be valid, so the refusal can come
    // from the range alone.
    number->home(false);
    QTest::keyClicks(number, "-");
    EXPECT_EQ(number->text(), "5") << "no sign while the range is not negative";

    number->setValue(150);
    EXPECT_DOUBLE_EQ(number->Value(), 100);
    type("150");
    widgets::test::focus(other);
    EXPECT_DOUBLE_EQ(number->Value(), 100) << "leaving clamps silently";
    EXPECT_TRUE(messages.boxes->messages.empty());

    // The flag changes what leaving does with a value out of range: without it 150 quietly becomes
    // 100, with it a message names both limits and the focus comes back.
    number->setCheckOnEndedInput(true);
    type("150");
    widgets::test::focus(other);
    EXPECT_TRUE(number->hasFocus()) << "an out-of-range value cannot be left";
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].text, "Значение должно находиться между 0,00 и 100,00");
}

TEST_F(NumberFixture, OneSidedAndEqualLimits) {
    number->setMinValue(5);
    // Equal limits mean no range at all, so a field cannot be pinned to one value this way. Once
    // the maximum is below the minimum, 2 is still raised to 5, but 1e6 is not lowered.
    number->setMaxValue(5);
    number->setValue(-7);
    EXPECT_DOUBLE_EQ(number->Value(), -7) << "equal limits clamp nothing";
    number->setMaxValue(0);  // max below min: only the minimum applies
    number->setValue(2);
    EXPECT_DOUBLE_EQ(number->Value(), 5);
    number->setValue(1e6);
    EXPECT_DOUBLE_EQ(number->Value(), 1e6);
}

TEST_F(NumberFixture, ValidationEventCanRefuseOnLeaving) {
    number->setCheckOnEndedInput(true);
    number->OnValidateValue = [](double& value, bool& error, QString& text) {
        if (value == 13) {
            error = true;
            text = "13 is not allowed";
        }
        // With the check switched on, the event runs once for the check and once for the store,
        // each time on the result of the run before: 4 becomes 8, then 16. A handler that changes
        // the value should expect this.
        value = value * 2;
    };
    type("13");
    widgets::test::focus(other);
    EXPECT_TRUE(number->hasFocus());
    ASSERT_EQ(messages.boxes->messages.size(), 1u);
    EXPECT_EQ(messages.boxes->messages[0].text, "13 is not allowed");
    type("4");
    widgets::test::focus(other);
    EXPECT_DOUBLE_EQ(number->Value(), 16) << "the event may change the value (twice: check, then store)";
}

TEST_F(NumberFixture, DisplayAndEditTexts) {
    number->setFormatSettings(en());
    number->setValue(1234.5);
    EXPECT_EQ(number->displayText(), "$1,234.50");
    widgets::test::focus(number);
    EXPECT_EQ(number->text(), "1234.5") << "the plain number while editing";
    // The focus is moved away so that the following values are set on a field that is not being
    // edited.
    widgets::test::focus(other);

    // Zero counts as empty by default, in the edit text as well as the display text; ZeroEmpty
    // switched off brings back "0".
    number->setValue(0);
    EXPECT_EQ(number->text(), "");
    EXPECT_EQ(number->displayText(), "");
    number->setZeroEmpty(false);
    EXPECT_EQ(number->text(), "0");

    number->setMinValue(-3);
    number->setText("garbage");
    EXPECT_DOUBLE_EQ(number->Value(), -3) << "text that is no number reads as the minimum";
}

TEST_F(NumberFixture, GroupingWhileEditing) {
    number->setFormatOnEditing(true);
    type("1234567");
    // The groups are parted by the no-break space U+00A0, not an ordinary blank, so comparing with
    // a typed space would fail. Reading the value ignores it.
    EXPECT_EQ(number->text(), QString("1\u00a0234\u00a0567"));
    EXPECT_DOUBLE_EQ(number->Value(), 1234567);
}

TEST(NumberEditFormat, DefaultDisplayFormatFollowsTheCurrencySettings) {
    core::FormatSettings fs = core::FormatSettings::ruRU();
    fs.currencyString = "р.";
    // Format 3 puts the currency string behind the number with a blank, format 0 directly in
    // front. The part after the semicolon is for negative numbers. The full stop of "р." is
    // quoted, since a bare one in the pattern would be taken for the decimal point; comma and
    // point are pattern signs here even with Russian settings.
    fs.currencyFormat = 3;
    fs.currencyDecimals = 2;
    EXPECT_EQ(currencyDisplayFormat(fs), ",0.00 р'.';-,0.00 р'.'");
    fs.currencyFormat = 0;
    fs.currencyString = "$";
    EXPECT_EQ(currencyDisplayFormat(fs), "$,0.00;-$,0.00");
    fs.currencyString.clear();
    EXPECT_EQ(currencyDisplayFormat(fs), ",0.00;-,0.00");
}
