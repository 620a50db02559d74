// The styled controls: the gradient routine's pixels, the button's and the boxes' state machines
// driven by mouse and keys, the containers' clamped settings and the flat frames.
#include "WidgetTestSupport.h"

#include "widgets/FinewidgetsBitmaps.h"
#include "widgets/PlusButton.h"
#include "widgets/PlusCheckBox.h"
#include "widgets/PlusComboBox.h"
#include "widgets/PlusGroupBox.h"
#include "widgets/PlusMaskEdit.h"
#include "widgets/PlusRadioButton.h"

#include <QDialog>
#include <QLineEdit>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

using namespace widgets;
using widgets::test::ScriptedMessages;
using widgets::test::TestWindow;

namespace {

// qRgb() sets the alpha to 255, the same value QImage::pixel() gives for an RGB32 image, so
// expected and read colours can be compared as whole numbers.
QRgb rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}

// What a widget shows, as a user would see it.
QImage shot(QWidget* w) {
    // Pending layout, resize and repaint events are handled first, so that the picture shows the
    // state the test has just set.
    QApplication::processEvents();
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The event goes straight to the widget, so the hover state does not depend on where the real
// mouse pointer is. Pair it with sendLeave(), or the widget stays lit for the steps that follow.
void sendEnter(QWidget* w) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(w, &event);
}

void sendLeave(QWidget* w) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}

}  // namespace

// The colours are laid out as equal bands along the style's direction, and a few pixels are
// checked on each side of the borders between them. Dithering is off, so a band has a single
// colour and the pixels can be named exactly.
TEST(Gradient, BandsTakeTheTablesColours) {
    struct Case {
        const char* what;
        int width, height;
        QColor start, end;
        int colors;
        TGradientStyle style;
        std::vector<std::pair<QPoint, QRgb>> pixels;
    };
    // Two of the roundings differ. Five pixels in two bands put the border at 2.5, which goes up
    // to 3, so pixel 2 is still in the first band. The middle colour between (0, 0, 0) and (5, 7,
    // 1) is (2.5, 3.5, 0.5), which goes to the even neighbours (2, 4, 0). The falling red loses
    // 255 / 3 = 85 with each band.
    const Case cases[] = {
        {"two bands side by side",
         4,
         2,
         Qt::black,
         Qt::white,
         2,
         TGradientStyle::gsLeft,
         {{{0, 0}, rgb(0, 0, 0)},
          {{1, 1}, rgb(0, 0, 0)},
          {{2, 0}, rgb(255, 255, 255)},
          {{3, 1}, rgb(255, 255, 255)}}},
        {"from the right the end colour comes first",
         4,
         2,
         Qt::black,
         Qt::white,
         2,
         TGradientStyle::gsRight,
         {{{0, 0}, rgb(255, 255, 255)}, {{3, 0}, rgb(0, 0, 0)}}},
        {"band borders round half up",
         5,
         1,
         QColor(10, 20, 30),
         QColor(40, 50, 60),
         2,
         TGradientStyle::gsLeft,
         {{{2, 0}, rgb(10, 20, 30)}, {{3, 0}, rgb(40, 50, 60)}}},
        {"steps round halves to the even neighbour",
         1,
         3,
         QColor(0, 0, 0),
         QColor(5, 7, 1),
         3,
         TGradientStyle::gsTop,
         {{{0, 0}, rgb(0, 0, 0)}, {{0, 1}, rgb(2, 4, 0)}, {{0, 2}, rgb(5, 7, 1)}}},
        {"stacked from the bottom",
         2,
         4,
         QColor(0, 0, 0),
         QColor(0, 0, 200),
         2,
         TGradientStyle::gsBottom,
         {{{1, 0}, rgb(0, 0, 200)}, {{1, 3}, rgb(0, 0, 0)}}},
        {"four bands of a falling red",
         8,
         1,
         QColor(255, 0, 0),
         QColor(0, 0, 0),
         4,
         TGradientStyle::gsLeft,
         {{{0, 0}, rgb(255, 0, 0)},
          {{2, 0}, rgb(170, 0, 0)},
          {{4, 0}, rgb(85, 0, 0)},
          {{7, 0}, rgb(0, 0, 0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image;
        CreateGradientRect(c.width, c.height, c.start, c.end, c.colors, c.style, false, image);
        ASSERT_EQ(image.size(), QSize(c.width, c.height));
        for (const auto& [at, color] : c.pixels)
            EXPECT_EQ(image.pixel(at), color) << at.x() << "," << at.y();
    }
}

// One style runs across and one runs down, so both directions of the pattern are covered. The
// gradient is 64 pixels long and has 4 bands of 16 pixels; the other side is 40 pixels, enough for
// two whole tiles and a part of a third.
TEST(Gradient, DitheringMixesOnlyNeighbouringBandsAndRepeatsInTiles) {
    for (TGradientStyle style : {TGradientStyle::gsLeft, TGradientStyle::gsTop}) {
        const bool across = style == TGradientStyle::gsLeft;
        QImage image;
        CreateGradientRect(across ? 64 : 40, across ? 40 : 64, QColor(0, 0, 0), QColor(0, 0, 240),
                           4, style, true, image);
        const std::vector<QRgb> table =
            gradientColors(QColor(0, 0, 0), QColor(0, 0, 240), 4, style);
        int dithered = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The band follows from the position along the gradient: pixel 20 gives 20 * 4 /
                // 64 = 1, and the last pixel, 63, gives 3.
                const int band = (across ? x : y) * 4 / 64;
                const QRgb p = image.pixel(x, y);
                // A pixel may have its own band's colour or that of the band before it, never that
                // of the band after it. The first band has none before it and so must be plain.
                ASSERT_TRUE(p == table[std::size_t(band)] ||
                            (band > 0 && p == table[std::size_t(band - 1)]))
                    << x << "," << y;
                if (band > 0 && p == table[std::size_t(band - 1)]) ++dithered;
                // The first 16-pixel tile repeats across the bitmap.
                const int inTile = across ? y % 16 : x % 16;
                EXPECT_EQ(p, across ? image.pixel(x, inTile) : image.pixel(inTile, y));
            }
        // An image with no dithering at all would pass the checks above, so some pixels must
        // really have taken the neighbouring colour.
        EXPECT_GT(dithered, 0);
    }
    QImage flat;
    // With equal start and end colours the five bands and the dithering between them must not
    // show.
    CreateGradientRect(20, 10, QColor(9, 8, 7), QColor(9, 8, 7), 5, TGradientStyle::gsLeft, true,
                       flat);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(flat.pixel(x, 9), rgb(9, 8, 7)) << "one flat colour";
}

// A rectangle of 10 by 10 from the origin covers 0 to 9, so its right and bottom lines lie on 9.
// The image is two pixels larger, which shows a line drawn one pixel too far out.
TEST(Gradient, BoundLinesOutlineTheRectangle) {
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block, so it has finished with the image before the pixels
        // are read.
        QPainter p(&image);
        DrawBoundLines(p, blLeft | blTop | blRight | blBottom, Qt::black, QRect(0, 0, 10, 10));
    }
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool outline = x < 10 && y < 10 && (x == 0 || y == 0 || x == 9 || y == 9);
            EXPECT_EQ(image.pixel(x, y) == qRgb(0, 0, 0), outline) << x << "," << y;
        }
}

namespace {

// A window with an edit and two buttons, where ok answers both Enter and Esc from elsewhere in the
// window. The handlers count what the buttons raise: clicks separately for each button, the other
// events for both together. The tests start with the focus in the edit, so no button has it.
struct ButtonFixture : ::testing::Test {
    ButtonFixture() {
        edit = window.add<QLineEdit>();
        ok = window.add<TPlusButton>("&OK");
        other = window.add<TPlusButton>("Другая");
        ok->SetDefault(true);
        ok->Cancel = true;
        for (TPlusButton* b : {ok, other}) {
            b->setFixedSize(90, 25);
            b->OnClick = [this](TPlusButton* s) { ++clicks[s]; };
            b->OnMouseEnter = [this](TPlusButton*) { ++enters; };
            b->OnMouseLeave = [this](TPlusButton*) { ++leaves; };
            b->OnKeyUp = [this](TPlusButton*, int) { ++keyUps; };
        }
        // The window has to be active before the focus is moved, as Qt gives the keyboard focus
        // only within the active window.
        window.showActive();
        widgets::test::focus(edit);
    }
    TestWindow window;
    QLineEdit* edit;
    TPlusButton* ok;
    TPlusButton* other;
    std::map<TPlusButton*, int> clicks;
    int enters = 0, leaves = 0, keyUps = 0;
};

}  // namespace

// Each case plays a list of steps and then compares the handlers' counts. The enter, leave and key
// counts do not say which button raised them, so a case should work on one button at a time.
TEST_F(ButtonFixture, InputSequencesClickAsAUserExpects) {
    enum Step {
        Press,
        ReleaseInside,
        ReleaseOutside,
        SpaceDown,
        SpaceUp,
        KeyUpX,
        Enter,
        ShiftEnter,
        Esc,
        ShiftEsc,
        FocusOther,
        FocusEdit
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int okClicks, otherClicks;
        int enters, leaves, keyUps;
    };
    // A press counts as one enter, and a release outside adds the leave. A held space bar acts
    // like the mouse and gives one enter, one leave and one key release. A click by Enter or Esc
    // gives none of these, even when the focused button itself receives the key.
    const Case cases[] = {
        {"press and release inside clicks once", {Press, ReleaseInside}, 1, 0, 1, 0, 0},
        {"released outside does not click", {Press, ReleaseOutside}, 0, 0, 1, 1, 0},
        {"space clicks once with enter and leave around it",
         {FocusOther, SpaceDown, SpaceUp},
         0,
         1,
         1,
         1,
         1},
        {"a key release that ends no press is not passed on", {FocusOther, KeyUpX}, 0, 0, 0, 0, 0},
        {"Enter in an edit clicks the default button", {Enter}, 1, 0, 0, 0, 0},
        {"Enter with Shift too", {ShiftEnter}, 1, 0, 0, 0, 0},
        {"Esc clicks the cancel button", {Esc}, 1, 0, 0, 0, 0},
        {"Esc with Shift does not", {ShiftEsc}, 0, 0, 0, 0, 0},
        {"Enter clicks the focused button only", {FocusOther, Enter}, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The focus goes back to the edit before the counts are cleared, so nothing raised by that
        // move is counted for the case.
        widgets::test::focus(edit);
        clicks.clear();
        enters = leaves = keyUps = 0;
        for (Step s : c.steps) {
            // The focused widget is looked up again for each step, since an earlier step of the
            // same case may have moved the focus. The keys after FocusOther have to reach the
            // other button and not the edit.
            QWidget* focused = QApplication::focusWidget();
            switch (s) {
                case Press:
                    QTest::mousePress(ok, Qt::LeftButton, {}, QPoint(10, 10));
                    break;
                case ReleaseInside:
                    QTest::mouseRelease(ok, Qt::LeftButton, {}, QPoint(10, 10));
                    break;
                case ReleaseOutside:
                    // The point lies outside the 90 by 25 button, but the event is still sent to
                    // it, as happens when the mouse is dragged off a held button.
                    QTest::mouseRelease(ok, Qt::LeftButton, {}, QPoint(200, 80));
                    break;
                case SpaceDown:
                    QTest::keyPress(focused, Qt::Key_Space);
                    break;
                case SpaceUp:
                    QTest::keyRelease(focused, Qt::Key_Space);
                    break;
                case KeyUpX:
                    QTest::keyRelease(focused, Qt::Key_X);
                    break;
                case Enter:
                    QTest::keyClick(focused, Qt::Key_Return);
                    break;
                case ShiftEnter:
                    QTest::keyClick(focused, Qt::Key_Return, Qt::ShiftModifier);
                    break;
                case Esc:
                    QTest::keyClick(focused, Qt::Key_Escape);
                    break;
                case ShiftEsc:
                    QTest::keyClick(focused, Qt::Key_Escape, Qt::ShiftModifier);
                    break;
                case FocusOther:
                    widgets::test::focus(other);
                    break;
                case FocusEdit:
                    widgets::test::focus(edit);
                    break;
            }
        }
        // After clear() the map has no entries, and operator[] adds a 0 for a button that was not
        // clicked.
        EXPECT_EQ(clicks[ok], c.okClicks);
        EXPECT_EQ(clicks[other], c.otherClicks);
        EXPECT_EQ(enters, c.enters);
        EXPECT_EQ(leaves, c.leaves);
        EXPECT_EQ(keyUps, c.keyUps);
        // Whatever the sequence, no button may be left held down, which would change how the next
        // case begins.
        EXPECT_FALSE(ok->isPressed());
        EXPECT_FALSE(other->isPressed());
        // A case that ends inside the button leaves it lit: the first one has one enter and no
        // leave. Without this the next press would raise no new enter, and its expected count of 1
        // would fail.
        if (ok->isHot()) sendLeave(ok);
        if (other->isHot()) sendLeave(other);
    }
}

// The default button has its special look while the focus is in the edit, loses it once another
// styled button takes the focus, and gets it back when the focus returns to the edit.
TEST_F(ButtonFixture, TheDefaultFrameGivesWayToAFocusedButton) {
    EXPECT_TRUE(ok->IsSpecialDrawState(false)) << "no styled button has the focus";
    EXPECT_FALSE(ok->IsSpecialDrawState(true));
    widgets::test::focus(other);
    EXPECT_TRUE(other->anotherButtonActive());
    EXPECT_FALSE(ok->IsSpecialDrawState(false));
    widgets::test::focus(edit);
    EXPECT_TRUE(ok->IsSpecialDrawState(false));

    // The frame shows in the button's face: the focus frame's blue at its edge.
    const QImage framed = shot(ok);
    // The focus stays in the edit for both pictures, so the default setting is the one thing that
    // changes between them. The pixel compared lies two pixels in from the left edge, half-way
    // down a button 25 pixels high.
    ok->SetDefault(false);
    const QImage plain = shot(ok);
    EXPECT_NE(framed.pixel(2, 12), plain.pixel(2, 12));
}

// A click on a button with a non-zero ModalResult closes the dialog with that value as its result.
// The first button keeps the 0 it starts with, so it shows that a click alone does not close the
// dialog.
TEST_F(ButtonFixture, AClickSetsTheDialogsModalResult) {
    QDialog dialog;
    auto* stay = new TPlusButton("Остаться", &dialog);
    auto* close = new TPlusButton("Закрыть", &dialog);
    // Without a layout both buttons would lie at the dialog's top left corner, one over the other.
    close->move(0, 30);
    close->ModalResult = QDialog::Accepted;
    dialog.show();
    // The fixture's window is the active one up to here, so the dialog is made active before it is
    // clicked.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::mouseClick(stay, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dialog.isVisible()) << "a result of 0 leaves the dialog open";
    QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ButtonFixture, OffsetOnClickMovesTheCaptionWhileHeld) {
    // A single upright stroke makes one column clearly darker than the rest, which gives the
    // position of the caption.
    ok->setCaption("I");
    ok->SetDefault(false);
    // The default frame and the focus rectangle are switched off and the button is already focused
    // and hot, so the two pictures differ in the caption's place alone.
    widgets::test::focus(ok);
    sendEnter(ok);
    ok->SetShowFocusRect(false);
    QTest::mousePress(ok, Qt::LeftButton, {}, QPoint(10, 10));
    const QImage still = shot(ok);
    // The offset is changed while the button is still held, so both pictures show the same press,
    // first with the old offset and then with 1.
    ok->SetOffsetOnClick(1);
    const QImage moved = shot(ok);
    QTest::mouseRelease(ok, Qt::LeftButton, {}, QPoint(10, 10));
    // The caption's darkest column moved one pixel to the right.
    const auto darkest = [](const QImage& image) {
        int best = 0, column = -1;
        for (int x = 5; x < image.width() - 5; ++x) {
            int dark = 0;
            for (int y = 5; y < image.height() - 5; ++y) dark += 255 - qGray(image.pixel(x, y));
            if (dark > best) best = dark, column = x;
        }
        return column;
    };
    EXPECT_EQ(darkest(moved), darkest(still) + 1);
}

namespace {

// A window with an edit and one check box, which counts the box's clicks and key releases. The
// edit gives the focus somewhere else to be, so that a test can move it onto the box.
struct BoxFixture : ::testing::Test {
    BoxFixture() {
        edit = window.add<QLineEdit>();
        box = window.add<TPlusCheckBox>();
        box->setCaption("Флажок");
        box->OnClick = [this](QWidget*) { ++clicks; };
        box->OnKeyUp = [this](QWidget*, int) { ++keyUps; };
        window.showActive();
        widgets::test::focus(edit);
    }
    TestWindow window;
    QLineEdit* edit;
    TPlusCheckBox* box;
    int clicks = 0, keyUps = 0;
};

}  // namespace

// OnClick is raised for a change of state and once more for the click itself. A left click
// therefore counts 2, a right click, which changes nothing, counts 1, and three presses of space
// count 6. A key release on the box raises OnKeyUp twice, so the same three presses give 6 there
// too.
TEST_F(BoxFixture, CheckBoxInputSequences) {
    using S = TPlusCheckBoxState;
    enum Step { LeftClick, RightClick, Space, TabRelease };
    struct Case {
        const char* what;
        bool allowGrayed;
        std::vector<Step> steps;
        // This list must be as long as the steps, since it is read with the same index.
        std::vector<S> states;  // after each step
        int clicks, keyUps;
    };
    const Case cases[] = {
        {"a left click checks and raises OnClick twice", false, {LeftClick}, {S::cbChecked}, 2, 0},
        {"a right click changes nothing and raises OnClick once",
         false,
         {RightClick},
         {S::cbUnchecked},
         1,
         0},
        {"a Tab released on the box", false, {TabRelease}, {S::cbUnchecked}, 1, 2},
        {"space cycles through grayed",
         true,
         {Space, Space, Space},
         {S::cbGrayed, S::cbChecked, S::cbUnchecked},
         6,
         6},
        {"space toggles", false, {Space, Space}, {S::cbChecked, S::cbUnchecked}, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Setting the state can raise OnClick itself, so the counts are set to 0 only after the
        // state and the focus are in place.
        box->SetState(S::cbUnchecked);
        box->AllowGrayed = c.allowGrayed;
        widgets::test::focus(box);
        clicks = keyUps = 0;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            switch (c.steps[i]) {
                case LeftClick:
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 8));
                    break;
                case RightClick:
                    QTest::mouseClick(box, Qt::RightButton, {}, QPoint(5, 8));
                    break;
                case Space:
                    QTest::keyClick(box, Qt::Key_Space);
                    break;
                case TabRelease:
                    QTest::keyRelease(box, Qt::Key_Tab);
                    break;
            }
            EXPECT_EQ(box->State(), c.states[i]) << "step " << i;
        }
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(keyUps, c.keyUps);
        EXPECT_FALSE(box->isPressed());
    }
    clicks = 0;
    box->SetState(box->State());
    EXPECT_EQ(clicks, 0) << "the same state raises nothing";
}

// The focus rectangle is worked out from the caption's size in the current font, so the expected
// values are computed from the same metrics and hold for any font. QRect made of two points
// includes both of them, hence the - 1 at the lower ends.
TEST_F(BoxFixture, FocusRectanglesAndDisabledLooks) {
    const int th = QFontMetrics(box->font()).height();
    box->setCaption("Очень длинная подпись флажка");
    box->setFixedSize(40, 30);
    QApplication::processEvents();
    // The caption is centred on the box's height of 30. With a font 16 pixels high the line would
    // run from 15 - 8 = 7 to 22. The caption is far wider than 40 pixels, so the rectangle stops
    // at the last column, 39.
    const int y0 = 15 - th / 2;
    EXPECT_EQ(box->GetFocusRect(), QRect(QPoint(17, y0), QPoint(39, y0 + th - 1)))
        << "from the box edge to the right edge, at the caption's line";

    box->setFixedSize(200, 40);
    box->setCaption("Да");
    const int tw = QFontMetrics(box->font()).horizontalAdvance("Да");
    const int top = 20 - th / 2;
    EXPECT_EQ(box->GetFocusRect(), QRect(QPoint(17, top - 1), QPoint(13 + tw + 5, top + th - 1)));
    // With the alignment to the right the box moves to the right edge, to x = 200 - 13 = 187, and
    // the caption's rectangle starts at the left edge.
    box->SetAlignment(Qt::AlignRight);
    EXPECT_EQ(box->GetFocusRect(), QRect(QPoint(0, top - 1), QPoint(tw + 3, top + th - 1)));
    EXPECT_EQ(box->boxPosition(), QPoint(200 - 13, 20 - 6));

    box->SetState(TPlusCheckBoxState::cbGrayed);
    box->setEnabled(false);
    // The mark lies three pixels inside the box, so the box's pixel (5, 5) shows the bitmap's
    // pixel (2, 2).
    const QPoint mark = box->boxPosition() + QPoint(5, 5);
    EXPECT_EQ(shot(box).pixel(mark), finewidgetsBitmap("CB_DISGRAYED").pixel(2, 2));
}

// Getting the focus is enough to check a radio button, and that unchecks the other buttons of the
// same parent. The first two buttons share a parent and the third has its own, so it must keep its
// check.
TEST(RadioButtons, FocusChecksOneButtonPerParent) {
    TestWindow window;
    auto* edit = window.add<QLineEdit>();
    auto* first = window.add<QWidget>();
    auto* second = window.add<QWidget>();
    first->setMinimumHeight(40);
    // The buttons are on the stack and declared after the window, so they are destroyed first and
    // take themselves out of their parents, which then do not delete them.
    TPlusRadioButton a(first), b(first), c(second);
    b.move(0, 20);
    b.SetChecked(true);
    c.SetChecked(true);
    int clicksOfA = 0;
    // The handler is set after the first checks are made, so it counts only what the focus causes.
    a.OnClick = [&](QWidget*) { ++clicksOfA; };
    window.showActive();
    widgets::test::focus(edit);
    widgets::test::focus(&a);
    EXPECT_TRUE(a.Checked());
    EXPECT_FALSE(b.Checked());
    EXPECT_TRUE(c.Checked()) << "another parent's buttons stay";
    EXPECT_EQ(clicksOfA, 2) << "once for the change, once for the focus";
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(b.Checked());
    EXPECT_FALSE(a.Checked());

    // The button is checked at this point, so its disabled look includes the mark. The mark starts
    // four pixels inside the button's circle, which makes (6, 6) there the bitmap's (2, 2).
    b.setEnabled(false);
    const QImage disabled = shot(&b);
    EXPECT_EQ(disabled.pixel(b.boxPosition() + QPoint(6, 6)),
              finewidgetsBitmap("RD_DISFLAG").pixel(2, 2));
}

// A value outside the range is moved to the nearest end and not refused: the border's width is
// kept within 1 to 10, and the two offsets within 1 to 30. Pointers to the setters and getters let
// the same table run on the group box and on the panel, which share this base class.
TEST(BorderBoxes, SettingsAreKeptInTheirRanges) {
    struct Case {
        void (PlusBorderBox::*set)(int);
        int (PlusBorderBox::*get)() const;
        int value, stored;
    };
    const Case cases[] = {
        {&PlusBorderBox::SetBorderWidth, &PlusBorderBox::BorderWidth, 15, 10},
        {&PlusBorderBox::SetBorderWidth, &PlusBorderBox::BorderWidth, 0, 1},
        {&PlusBorderBox::SetBorderWidth, &PlusBorderBox::BorderWidth, 4, 4},
        {&PlusBorderBox::SetCornersOffset, &PlusBorderBox::CornersOffset, 0, 1},
        {&PlusBorderBox::SetCornersOffset, &PlusBorderBox::CornersOffset, 31, 30},
        {&PlusBorderBox::SetCaptionOffset, &PlusBorderBox::CaptionOffset, 45, 30},
        {&PlusBorderBox::SetCaptionOffset, &PlusBorderBox::CaptionOffset, -3, 1},
    };
    TPlusGroupBox group;
    TPlusPanel panel;
    for (PlusBorderBox* box : std::initializer_list<PlusBorderBox*>{&group, &panel})
        for (const Case& c : cases) {
            (box->*c.set)(c.value);
            EXPECT_EQ((box->*c.get)(), c.stored) << c.value;
        }
    EXPECT_EQ(group.size(), QSize(185, 105));
    EXPECT_EQ(panel.size(), QSize(185, 41));
    EXPECT_EQ(group.Alignment(), Qt::AlignLeft);
    EXPECT_EQ(panel.Alignment(), Qt::AlignHCenter);
}

TEST(BorderBoxes, AGroupBoxWithoutCaptionStillDrawsItsTopLine) {
    TPlusGroupBox group;
    group.SetBorderColor(QColor(200, 0, 0));
    group.show();
    const QImage image = shot(&group);
    // The frame's top line runs through the middle of the caption's line of text, half a font
    // height down, even with no caption there. The space above it must stay free of the border's
    // colour.
    const int top = QFontMetrics(group.font()).height() / 2;
    EXPECT_EQ(image.pixel(group.width() / 2, top), qRgb(200, 0, 0));
    EXPECT_NE(image.pixel(group.width() / 2, top - 2), qRgb(200, 0, 0));
}

// The rounded corners as a user sees them: the frame's colour along the edges, the corner pixel
// cut away, and the enabled button's softening pixels beside each corner.
TEST_F(ButtonFixture, TheButtonsCornersAreRounded) {
    const QRgb frame = rgb(0x00, 0x3C, 0x73), soft = rgb(0x7B, 0x96, 0xAD);
    const QRgb disabledFrame = rgb(0xCF, 0xC7, 0xBF), disabledFace = rgb(0xF0, 0xF7, 0xEF);
    const int w = other->width(), h = other->height();
    struct Case {
        bool enabled;
        QPoint at;
        QRgb colour;
        // False means that the pixel must not have this colour. It is used for the corners, where
        // the test asks only that the frame or the face is not drawn.
        bool same;
    };
    const Case cases[] = {
        {true, {w / 2, 0}, frame, true},
        {true, {0, h / 2}, frame, true},
        {true, {w - 1, h / 2}, frame, true},
        {true, {w / 2, h - 1}, frame, true},
        {true, {0, 1}, soft, true},
        {true, {1, 0}, soft, true},
        {true, {w - 2, 0}, soft, true},
        {true, {0, h - 2}, soft, true},
        {true, {w - 1, h - 2}, soft, true},
        {true, {0, 0}, frame, false},
        {true, {w - 1, 0}, frame, false},
        {true, {0, h - 1}, frame, false},
        {true, {w - 1, h - 1}, frame, false},
        {false, {w / 2, 0}, disabledFrame, true},
        {false, {0, h / 2}, disabledFrame, true},
        {false, {3, 3}, disabledFace, true},
        {false, {0, 0}, disabledFrame, false},
        {false, {w - 1, h - 1}, disabledFrame, false},
        {false, {0, 0}, disabledFace, false},
    };
    for (bool enabled : {true, false}) {
        other->setEnabled(enabled);
        const QImage image = shot(other);
        for (const Case& c : cases) {
            if (c.enabled != enabled) continue;
            SCOPED_TRACE(std::to_string(c.at.x()) + "," + std::to_string(c.at.y()) +
                         (enabled ? " enabled" : " disabled"));
            EXPECT_EQ(image.pixel(c.at) == c.colour, c.same) << std::hex << image.pixel(c.at);
        }
    }
}

// The group box's and the panel's corners are rounded by CornersOffset less BorderWidth: a wide
// corner leaves its corner pixels to the background, the narrowest one draws them in the
// border's colour.
TEST(BorderBoxes, CornersAreRoundedByTheCornersOffset) {
    const QColor border(200, 0, 0);
    // How near a pixel is to the border's colour, 0 (it) to 255 (far).
    const auto distance = [&](QRgb pixel) {
        // The border has no green and no blue, so those two parts of the pixel are their own
        // distance. The largest of the three counts.
        return std::max({std::abs(qRed(pixel) - border.red()), std::abs(qGreen(pixel)),
                         std::abs(qBlue(pixel))});
    };
    struct Case {
        int corners, width;
        bool cornerDrawn;
    };
    const Case cases[] = {{30, 1, false}, {12, 3, false}, {1, 1, true}, {3, 3, true}};
    TPlusGroupBox group;
    TPlusPanel panel;
    for (const Case& c : cases) {
        for (PlusBorderBox* box : std::initializer_list<PlusBorderBox*>{&group, &panel}) {
            SCOPED_TRACE(std::to_string(c.corners) + "/" + std::to_string(c.width) +
                         (box == &group ? " group box" : " panel"));
            box->SetBorderColor(border);
            box->SetCornersOffset(c.corners);
            box->SetBorderWidth(c.width);
            box->show();
            const QImage image = shot(box);
            // The group box's frame starts half a line of text down, so its upper corners lie
            // there and not at y = 0 as on the panel.
            const int top = box == &group ? QFontMetrics(group.font()).height() / 2 : 0;
            const int right = box->width() - 1, bottom = box->height() - 1;
            // The edges allow some difference from the border's colour, as smoothed drawing may
            // blend it a little. A square corner is allowed more, and a cut corner must be exactly
            // the background.
            for (const QPoint edge : {QPoint(0, (top + bottom) / 2), QPoint(right, bottom / 2 + 4),
                                      QPoint(box->width() / 2, bottom)})
                EXPECT_LT(distance(image.pixel(edge)), 40) << edge.x() << "," << edge.y();
            for (const QPoint corner :
                 {QPoint(0, top), QPoint(right, top), QPoint(0, bottom), QPoint(right, bottom)}) {
                if (c.cornerDrawn)
                    EXPECT_LT(distance(image.pixel(corner)), 100)
                        << corner.x() << "," << corner.y();
                else
                    EXPECT_EQ(image.pixel(corner),
                              box->palette().color(box->backgroundRole()).rgb())
                        << corner.x() << "," << corner.y();
            }
        }
    }
}

namespace {

// The colour of the frame band a little in from the left edge, half-way down.
QRgb leftBand(QWidget* w) {
    return shot(w).pixel(1, w->height() / 2);
}

}  // namespace

// The focus is given first and must change nothing, then the mouse enters and leaves. The band has
// to return to the very colour it had before, and this holds for the combo box, the date picker
// and the masked edit alike.
TEST(FlatFrames, TheBandLightsUpUnderTheMouseOnly) {
    TestWindow window;
    auto* edit = window.add<QLineEdit>();
    auto* combo = window.add<TPlusComboBox>();
    auto* picker = window.add<TPlusDateTimePicker>();
    auto* masked = window.add<TPlusMaskEdit>();
    combo->addItems({"Один", "Два"});
    window.showActive();
    for (QWidget* w : std::initializer_list<QWidget*>{combo, picker, masked}) {
        const QRgb normal = leftBand(w);
        widgets::test::focus(w);
        EXPECT_EQ(leftBand(w), normal) << "the keyboard's focus lights nothing";
        sendEnter(w);
        EXPECT_EQ(leftBand(w), kFlatBorderFocusColor.rgb());
        sendLeave(w);
        EXPECT_EQ(leftBand(w), normal);
        widgets::test::focus(edit);
    }
}

// Checks where the frame's bands lie for each kind, then the arrow of a disabled combo box, then
// when the date picker has a button at all.
TEST(FlatFrames, DropDownButtonsWhereTheControlHasOne) {
    const auto bands = flatFrameBands(FlatFrameKind::SimpleCombo, QSize(100, 20));
    EXPECT_EQ(bands[2], QRect(0, 0, 100, 3)) << "the simple style's top band is full width";
    // Band 1 stands beside the drop-down button. At a width of 100 the combo's covers columns 81
    // and 82, and the picker's wider one covers 79 to 81.
    EXPECT_EQ(flatFrameBands(FlatFrameKind::DropDownCombo, QSize(100, 20))[1], QRect(81, 0, 2, 20));
    EXPECT_EQ(flatFrameBands(FlatFrameKind::Picker, QSize(100, 20))[1], QRect(79, 0, 3, 20));

    TestWindow window;
    auto* combo = window.add<TPlusComboBox>();
    auto* picker = window.add<TPlusDateTimePicker>();
    window.showActive();
    combo->setEnabled(false);
    // The middle of the button is taken inside its one-pixel border, and the arrow is looked for
    // there. The disabled arrow is grey with a white copy shifted down and to the right, which
    // gives the engraved look.
    const QRect button = combo->GetButtonRect().adjusted(1, 1, -1, -1);
    const int cx = (button.left() + button.right() + 1) / 2;
    const int cy = (button.top() + button.bottom() + 1) / 2;
    const QImage engraved = shot(combo);
    EXPECT_EQ(engraved.pixel(cx, cy), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(engraved.pixel(cx + 1, cy + 2), qRgb(255, 255, 255));

    // A button needs both a format with a date in it and the calendar popup, so each of the two is
    // taken away in turn.
    picker->setDisplayFormat("HH:mm");
    picker->setCalendarPopup(true);
    EXPECT_FALSE(picker->hasButton()) << "time mode";
    picker->setDisplayFormat("dd.MM.yyyy");
    EXPECT_TRUE(picker->hasButton());
    picker->setCalendarPopup(false);
    EXPECT_FALSE(picker->hasButton()) << "up-down date mode";
}

// The number mode does its own filtering, and a key handler set from outside does not replace it.
// Of the four keys typed, "a" and "-" are refused with a beep each, which leaves "12" and two
// beeps.
TEST(FlatFrames, TheWholeNumberEditKeepsToDigitsUnderItsOwnKeyHandler) {
    // Stands in for the message boxes and counts the beeps, so it is set up before the edit can
    // raise one.
    ScriptedMessages messages;
    TestWindow window;
    auto* edit = window.add<TPlusMaskEdit>();
    edit->setEditMode(TEditMode::teNumber);
    edit->setOnKeyPress([](QChar&) {});
    window.showActive();
    widgets::test::focus(edit);
    QTest::keyClicks(edit, "1a2-");
    EXPECT_EQ(edit->text(), "12");
    EXPECT_EQ(messages.boxes->beeps, 2);
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// TESS_SCREENSHOTS=<folder> build/ci/tests/test_widgets --gtest_filter=Finewidgets.Screenshot
TEST(Finewidgets, Screenshot) {
    const char* dir = std::getenv("TESS_SCREENSHOTS");
    // The skip leaves the test here, so an ordinary run builds none of the controls below and
    // writes no file.
    if (!dir) GTEST_SKIP() << "TESS_SCREENSHOTS is not set";
    // The controls are children of this window and are deleted with it when the test ends.
    QWidget window;
    window.setWindowTitle("Finewidgets");
    window.resize(420, 300);
    auto* group = new TPlusGroupBox(&window);
    group->setCaption("Параметры");
    group->setGeometry(10, 10, 200, 150);
    auto* check = new TPlusCheckBox(group);
    check->setCaption("Учитывать НДС");
    check->SetChecked(true);
    check->setGeometry(12, 24, 170, 17);
    auto* grayed = new TPlusCheckBox(group);
    grayed->setCaption("Частично");
    grayed->AllowGrayed = true;
    grayed->SetState(TPlusCheckBoxState::cbGrayed);
    grayed->setGeometry(12, 46, 170, 17);
    auto* r1 = new TPlusRadioButton(group);
    r1->setCaption("По картам");
    r1->SetChecked(true);
    r1->setGeometry(12, 72, 170, 17);
    auto* r2 = new TPlusRadioButton(group);
    r2->setCaption("По клиентам");
    r2->setGeometry(12, 94, 170, 17);
    auto* disabled = new TPlusCheckBox(group);
    disabled->setCaption("Недоступно");
    disabled->SetChecked(true);
    disabled->setEnabled(false);
    disabled->setGeometry(12, 118, 170, 17);
    auto* combo = new TPlusComboBox(&window);
    combo->addItems({"Январь", "Февраль"});
    combo->setGeometry(225, 20, 180, 24);
    auto* picker = new TPlusDateTimePicker(&window);
    picker->setDisplayFormat("dd.MM.yyyy");
    picker->setCalendarPopup(true);
    picker->setDate(QDate(2024, 3, 15));
    picker->setGeometry(225, 54, 180, 24);
    auto* amount = new TPlusMaskEdit(&window);
    amount->setEditMode(TEditMode::teCurrency);
    amount->setText("1250,00");
    amount->setGeometry(225, 88, 180, 24);
    auto* panel = new TPlusPanel(&window);
    panel->setCaption("Итого: 1 250,00");
    panel->setGeometry(225, 122, 180, 38);
    auto* ok = new TPlusButton("&Сформировать", &window);
    ok->setGeometry(110, 200, 110, 27);
    ok->SetDefault(true);
    auto* cancel = new TPlusButton("Отмена", &window);
    cancel->setGeometry(230, 200, 90, 27);
    auto* off = new TPlusButton("Печать", &window);
    off->setGeometry(10, 200, 90, 27);
    off->setEnabled(false);
    window.show();
    // The mouse is put over the combo box alone, so the picture shows one lit frame beside the
    // normal ones.
    sendEnter(combo);
    QApplication::processEvents();
    // Saving does not create folders, so the one named in the variable has to exist.
    window.grab().save(QString(dir) + "/finewidgets-controls.png");
}
