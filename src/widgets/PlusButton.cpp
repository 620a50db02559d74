/*
 * Draws push buttons from dithered gradient bitmaps and decides which button a mouse press, a key
 * or an accelerator clicks. The input handlers feed a few hook methods that keep the hot, pressed
 * and focused flags, and painting picks its images by those flags. Enter and Esc take two ways:
 * the focused button handles them itself, and what reaches the window unhandled is offered to the
 * window's buttons by one shared event filter. The gradient, line and text helpers hold no button
 * state.
 */
#include "widgets/PlusButton.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QShortcutEvent>

#include <cmath>
#include <random>

namespace widgets {
namespace {

// Windows' MulDiv for the non-negative values a gradient uses: a * b / c rounded half up.
int mulDiv(int a, int b, int c) {
    // Doubling both sides adds the half without fractions: 1 * 16 / 32 gives (32 + 32) / 64 = 1.
    // The 64-bit product keeps large sizes from overflowing.
    return int((std::int64_t(a) * b * 2 + c) / (std::int64_t(c) * 2));
}

// The one generator of the library's dithering: seeded once, never again.
std::minstd_rand& generator() {
    // The default seed is fixed, so each run of the program draws the same sequence, while
    // successive bitmaps continue it and differ from one another.
    static std::minstd_rand g;
    return g;
}

int randomBelow(int k) {
    return k > 0 ? int(generator()() % unsigned(k)) : 0;
}

// Enter and Esc that no control of a window took: offered to its styled buttons.
class DialogKeys : public QObject {
public:
    static DialogKeys& instance() {
        // Never deleted, so it outlives the windows it is installed on.
        static DialogKeys* keys = new DialogKeys;
        return *keys;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sits on the window, so it sees a key only once the focused control and its
        // parents have ignored it, or when the window itself has the focus.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter &&
            key->key() != Qt::Key_Escape)
            return false;
        // The first button that acts ends the search, and returning true keeps the key from the
        // window's own handling, such as a dialog closing on Esc. The window() test leaves out
        // buttons of child windows, which findChildren() also returns.
        for (QWidget* w : static_cast<QWidget*>(watched)->findChildren<QWidget*>())
            if (auto* button = dynamic_cast<TPlusButton*>(w);
                button && button->window() == watched && button->isVisible() &&
                button->dialogKey(key->key(), key->modifiers()))
                return true;
        return false;
    }
};

}  // namespace

std::vector<QRgb> gradientColors(const QColor& start, const QColor& end, int colors,
                                 TGradientStyle style) {
    // For the right and bottom styles the ends are swapped, so the table runs from left to right
    // or from top to bottom in every style.
    const bool forward = style == TGradientStyle::gsLeft || style == TGradientStyle::gsTop;
    const QColor from = forward ? start : end;
    const QColor to = forward ? end : start;
    // At least two colours, or the step below would divide by zero.
    colors = std::clamp(colors, 2, 255);
    const auto channel = [&](int a, int b, int i) {
        // From 0 to 10 in 5 colours the step is 2.5 and the entries are 0, 2, 5, 8, 10: the ends
        // are met exactly.
        const double step = double(b - a) / (colors - 1);
        // nearbyint rounds halves to the even neighbour.
        return a + int(std::nearbyint(i * step));
    };
    std::vector<QRgb> table;
    table.reserve(std::size_t(colors));
    for (int i = 0; i < colors; ++i)
        table.push_back(qRgb(channel(from.red(), to.red(), i), channel(from.green(), to.green(), i),
                             channel(from.blue(), to.blue(), i)));
    return table;
}

void CreateGradientRect(int width, int height, const QColor& start, const QColor& end, int colors,
                        TGradientStyle style, bool dithered, QImage& bitmap) {
    // Small buttons do ask for such sizes, since HookResized() subtracts its borders first;
    // drawing a null image paints nothing.
    if (width <= 0 || height <= 0) {
        bitmap = QImage();
        return;
    }
    colors = std::clamp(colors, 2, 255);
    bitmap = QImage(width, height, QImage::Format_RGB32);
    const std::vector<QRgb> table = gradientColors(start, end, colors, style);
    bitmap.fill(start.rgb());
    const auto set = [&](int x, int y, QRgb c) {
        if (x >= 0 && y >= 0 && x < width && y < height) bitmap.setPixel(x, y, c);
    };
    const bool sideBySide = style == TGradientStyle::gsLeft || style == TGradientStyle::gsRight;
    const int length = sideBySide ? width : height;
    for (int i = 0; i < colors; ++i) {
        // Neighbouring bands share a rounded edge, so they leave no gap or overlap. With fewer
        // pixels than colours some bands are empty: for 23 pixels and 32 colours, band 0 covers
        // pixel 0 and band 1 runs from 1 to 1.
        const int a = mulDiv(i, length, colors);
        const int b = mulDiv(i + 1, length, colors);
        for (int p = a; p < b; ++p)
            for (int q = 0; q < (sideBySide ? height : width); ++q)
                sideBySide ? set(p, q, table[std::size_t(i)]) : set(q, p, table[std::size_t(i)]);
        if (!dithered || i == 0) continue;
        // Scatters the previous band's colour over the start of this one, thinning out further in.
        // For length 100 and 32 colours k runs from 0 to 3, giving offsets of 0, 0, 0 to 1 and 0
        // to 2. Pixels that overshoot the band are painted over by the next one, so the bands must
        // be drawn in rising order; set() drops those past the bitmap.
        for (int q = 0; q <= 15; ++q)
            for (int k = 0; k <= length / (colors - 1); ++k) {
                const int p = a + randomBelow(k);
                sideBySide ? set(p, q, table[std::size_t(i - 1)])
                           : set(q, p, table[std::size_t(i - 1)]);
            }
    }
    // The dither pattern lives in the first 16-pixel tile and repeats across the bitmap.
    if (sideBySide) {
        // The last copy is usually partial: at height 40 it fills rows 32 to 39. Whole rows can be
        // copied because RGB32 holds one QRgb per pixel.
        for (int c = 1; c <= height / 16; ++c)
            for (int y = 0; y < 16 && 16 * c + y < height; ++y)
                std::copy_n(reinterpret_cast<const QRgb*>(bitmap.constScanLine(y)), width,
                            reinterpret_cast<QRgb*>(bitmap.scanLine(16 * c + y)));
    } else {
        for (int c = 1; c <= width / 16; ++c)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < 16 && 16 * c + x < width; ++x)
                    bitmap.setPixel(16 * c + x, y, bitmap.pixel(x, y));
    }
}

void DrawLine(QPainter& painter, int x1, int y1, int x2, int y2) {
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    const int n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0) return;
    // The last pixel of the line is left out, as the platform's line rule has it.
    const int ex = x1 + int(std::lround(double(dx) * (n - 1) / n));
    // From (0, 0) to (4, 2), n is 4 and the last painted pixel is (3, 2).
    const int ey = y1 + int(std::lround(double(dy) * (n - 1) / n));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (n == 1)
        painter.drawPoint(x1, y1);
    else
        painter.drawLine(x1, y1, ex, ey);
    painter.restore();
}

void DrawBoundLines(QPainter& painter, TBoundLines lines, const QColor& color, const QRect& rect) {
    painter.save();
    painter.setPen(QPen(color, 1));
    // r and b lie one past the rectangle. As DrawLine() omits its end point, the vertical lines
    // stop one pixel above the bottom row, and the bottom corners are painted by blBottom alone.
    const int l = rect.left(), t = rect.top(), r = rect.right() + 1, b = rect.bottom() + 1;
    if (lines & blLeft) DrawLine(painter, l, t, l, b - 1);
    if (lines & blTop) DrawLine(painter, l, t, r, t);
    if (lines & blRight) DrawLine(painter, r - 1, t, r - 1, b - 1);
    if (lines & blBottom) DrawLine(painter, l, b - 1, r, b - 1);
    painter.restore();
}

void RenderText(QPainter& painter, const QWidget* control, const QString& text, const QFont& font,
                const QColor& color, bool enabled, bool showAccelChar, const QRect& rect, int flags,
                bool ellipsis) {
    painter.save();
    painter.setFont(font);
    painter.setPen(enabled ? color : kDisabledTextColor);
    if (control && control->layoutDirection() == Qt::RightToLeft)
        painter.setLayoutDirection(Qt::RightToLeft);
    QString shown = text;
    if (showAccelChar) flags |= Qt::TextShowMnemonic;
    if (ellipsis) {
        // Elide the text without its "&" markers, then put the marker back when it survived.
        const QFontMetrics metrics(font);
        // Drops each "&" not followed by another, so "Save && &Close" is measured as "Save &
        // Close", the text as it appears.
        const QString plain =
            showAccelChar ? QString(text).remove(QRegularExpression("&(?!&)")) : text;
        if (metrics.horizontalAdvance(plain) > rect.width()) {
            shown = metrics.elidedText(plain, Qt::ElideRight, rect.width());
            // The elided text has no markers left, so any "&" in it is literal and must not be
            // read as a mnemonic; a shortened caption therefore shows no underline.
            flags &= ~Qt::TextShowMnemonic;
        }
    }
    painter.drawText(rect, flags, shown);
    painter.restore();
}

// ---- TGradient -----------------------------------------------------------------------------

TGradient::TGradient(QWidget* owner) : owner_(owner) {}

void TGradient::changed(bool rebuild) {
    if (rebuild) RecreateBands();
    if (owner_) owner_->update();
}

void TGradient::SetDithered(bool on) {
    if (dithered_ == on) return;
    dithered_ = on;
    changed(true);
}

void TGradient::SetColorSteps(int steps) {
    steps = std::clamp(steps, 2, 255);
    if (colorSteps_ == steps) return;
    colorSteps_ = steps;
    // While the gradient is off only the value is kept; SetEnabled(true) then builds the bands
    // once with everything set meanwhile.
    changed(enabled_);
}

void TGradient::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    changed(on);
}

void TGradient::SetEndColor(const QColor& color) {
    if (endColor_ == color) return;
    endColor_ = color;
    changed(enabled_);
}

void TGradient::SetStartColor(const QColor& color) {
    if (startColor_ == color) return;
    startColor_ = color;
    changed(enabled_);
}

void TGradient::SetXPGradientStyle(TGradientStyle style) {
    if (style_ == style) return;
    style_ = style;
    changed(enabled_);
}

// The bitmap takes the owner's size at this moment, so a later resize needs another call.
void TGradient::RecreateBands() {
    if (!owner_) return;
    CreateGradientRect(owner_->width(), owner_->height(), startColor_, endColor_, colorSteps_,
                       style_, dithered_, bands_);
}

// ---- TPlusButton ---------------------------------------------------------------------------

TPlusButton::TPlusButton(QWidget* parent) : QWidget(parent) {
    resize(73, 25);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, false);
    // Every button listens, not just the two that lose and gain the focus, because the default
    // frame depends on whether any styled button has it.
    QObject::connect(qApp, &QApplication::focusChanged, this,
                     [this](QWidget*, QWidget*) { HookFocusedChanged(); });
}

TPlusButton::TPlusButton(const QString& caption, QWidget* parent) : TPlusButton(parent) {
    setCaption(caption);
}

TPlusButton::~TPlusButton() = default;

// The letter after the first single "&", in upper case; "&&" is skipped as a pair, so "Save &&
// &Close" gives C. A lone "&" at the end counts for nothing, and the null character means no
// accelerator.
QChar TPlusButton::accelerator() const {
    for (qsizetype i = 0; i + 1 < caption_.size(); ++i) {
        if (caption_[i] != u'&') continue;
        if (caption_[i + 1] != u'&') return caption_[i + 1].toUpper();
        ++i;
    }
    return {};
}

// Setters pass through here so that an unchanged value costs no repaint.
template <typename T>
void TPlusButton::store(T& field, T value) {
    if (field == value) return;
    field = value;
    repaintUnlessLocked();
}

void TPlusButton::setCaption(const QString& caption) {
    caption_ = caption;
    // The old shortcut must go first, or the former letter would keep clicking the button. An id
    // of 0 stands for none.
    if (shortcutId_) releaseShortcut(shortcutId_);
    shortcutId_ = 0;
    if (!accelerator().isNull()) shortcutId_ = grabShortcut(QKeySequence::mnemonic(caption));
    repaintUnlessLocked();
}

void TPlusButton::SetDefault(bool on) {
    if (default_ == on) return;
    default_ = on;
    // Every styled button of the window weighs again whether it shows the default frame.
    if (QWidget* w = window())
        for (QWidget* child : w->findChildren<QWidget*>())
            if (auto* b = dynamic_cast<TPlusButton*>(child)) b->HookFocusedChanged();
    // findChildren() doesn't return the window itself, so a button that is its own window is
    // covered only by this call.
    HookFocusedChanged();
}

void TPlusButton::SetGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    repaintUnlessLocked();
}

void TPlusButton::SetShowFocusRect(bool on) {
    store(showFocusRect_, on);
}

void TPlusButton::SetFocusRectOffset(int offset) {
    store(focusRectOffset_, offset);
}

void TPlusButton::SetMouseBorderWidth(int width) {
    store(mouseBorderWidth_, width);
}

void TPlusButton::SetOffsetOnClick(int offset) {
    store(offsetOnClick_, offset);
}

// A plain flag, not a counter: one UnlockUpdate() ends any number of locks.
void TPlusButton::LockUpdate() {
    locked_ = true;
}

void TPlusButton::UnlockUpdate() {
    locked_ = false;
    update();
}

void TPlusButton::repaintUnlessLocked() {
    if (!locked_) update();
}

// A held button counts as special only while the pointer is off it; otherwise hover or focus
// decides. The default button also counts, unless a styled button holds the window's focus.
bool TPlusButton::IsSpecialDrawState(bool ignoreDefault) const {
    const bool special = pressed_ ? !hot_ : (hot_ || focused_);
    return ignoreDefault ? special : special || (default_ && !anotherActive_);
}

void TPlusButton::Click() {
    // The dialog is finished before OnClick runs, so the handler finds the result already set. A
    // ModalResult of 0 leaves the dialog open.
    if (auto* dialog = dynamic_cast<QDialog*>(window())) {
        if (ModalResult != 0)
            dialog->done(ModalResult);
        else
            dialog->setResult(0);
    }
    if (OnClick) OnClick(this);
}

void TPlusButton::HookFocusedChanged() {
    focused_ = hasFocus();
    // Losing the focus abandons a press: HookMouseUp() then returns at once and no click follows.
    if (!focused_) pressed_ = false;
    QWidget* active = window() ? window()->focusWidget() : nullptr;
    // Also true when this button is the focused one, which does no harm, as focused_ is then
    // tested beside it.
    anotherActive_ = dynamic_cast<TPlusButton*>(active) != nullptr;
    repaintUnlessLocked();
}

void TPlusButton::HookMouseDown() {
    // Moving the focus runs HookFocusedChanged() through the application's signal, which sets
    // focused_; without that the release would not click.
    setFocus(Qt::MouseFocusReason);
    pressed_ = true;
    repaintUnlessLocked();
}

void TPlusButton::HookMouseEnter() {
    hot_ = true;
    repaintUnlessLocked();
    if (OnMouseEnter) OnMouseEnter(this);
}

void TPlusButton::HookMouseLeave() {
    hot_ = false;
    repaintUnlessLocked();
    if (OnMouseLeave) OnMouseLeave(this);
}

void TPlusButton::HookMouseUp() {
    if (!pressed_) return;
    // Decided before the state is reset, and pressed_ is cleared before Click(), so a handler that
    // opens another dialog doesn't leave the button looking held.
    const bool click = hot_ && focused_;
    pressed_ = false;
    repaintUnlessLocked();
    if (click) Click();
}

// Built here rather than while painting: the dithering is random, and the pattern would change
// with each repaint. A button of 73 by 25 gets frames of 71 by 23.
void TPlusButton::HookResized() {
    const int s = IsSpecialDrawState(true) ? 1 : 0;
    const int w = width() - 2, h = height() - 2;
    CreateGradientRect(w - 4 * s, h - 4 * s, QColor(0xFF, 0xFF, 0xFF), QColor(0xEF, 0xEB, 0xE7), 32,
                       TGradientStyle::gsTop, true, face_);
    CreateGradientRect(w, h, QColor(0xD6, 0xCF, 0xC6), QColor(0xF7, 0xF3, 0xEB), 32,
                       TGradientStyle::gsTop, true, pressedFace_);
    CreateGradientRect(w, h, QColor(0xFF, 0xF3, 0xCE), QColor(0xE7, 0x96, 0x00), 32,
                       TGradientStyle::gsTop, true, hotFrame_);
    CreateGradientRect(w, h, QColor(0xCE, 0xE7, 0xFF), QColor(0x6D, 0x84, 0xEF), 32,
                       TGradientStyle::gsTop, true, focusFrame_);
}

bool TPlusButton::dialogKey(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers shiftKeys =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter belongs to the focused button, and to the default one only while no styled button has
    // the focus, so the two never both claim it. Esc needs Cancel and no modifier.
    const bool acts = (enter && (focused_ || (default_ && !anotherActive_))) ||
                      (key == Qt::Key_Escape && Cancel && shiftKeys == Qt::NoModifier);
    if (!acts || !isEnabled() || !isVisible() || focusPolicy() == Qt::NoFocus) return false;
    Click();
    return true;
}

bool TPlusButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent*>(event)->shortcutId() == shortcutId_) {
        // The caption's accelerator with Alt.
        if (isEnabled() && focusPolicy() != Qt::NoFocus) Click();
        // Taken even when the button is disabled, so the shortcut goes no further.
        return true;
    }
    return QWidget::event(event);
}

void TPlusButton::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Done on showing, when the button is in its final window. Each button of the window installs
    // the same object, which Qt moves to the front instead of adding twice, so a key is offered
    // once.
    window()->installEventFilter(&DialogKeys::instance());
    HookResized();
}

void TPlusButton::resizeEvent(QResizeEvent*) {
    HookResized();
}

void TPlusButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A press can come without an enter event before it; with hot_ still false the release would
    // not count as a click.
    if (!hot_ && rect().contains(event->position().toPoint())) HookMouseEnter();
    HookMouseDown();
}

void TPlusButton::mouseReleaseEvent(QMouseEvent* event) {
    // With the mouse held the pointer is followed by position: released outside is not hot.
    const bool inside = rect().contains(event->position().toPoint());
    // Must precede HookMouseUp(), which clicks only while hot_ is set: letting go outside cancels
    // the press.
    if (hot_ && !inside) HookMouseLeave();
    HookMouseUp();
}

void TPlusButton::keyPressEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    const Qt::KeyboardModifiers shiftKeys =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_Space && shiftKeys == Qt::NoModifier) {
        // The space bar plays the mouse entering and pressing; the lock merges both into one
        // repaint. OnMouseEnter may throw, and without the catch the button would stay locked.
        LockUpdate();
        try {
            HookMouseEnter();
            HookMouseDown();
        } catch (...) {
            UnlockUpdate();
            throw;
        }
        UnlockUpdate();
        return;
    }
    // Enter handled here is accepted and doesn't reach the window's filter, so it clicks once.
    if (dialogKey(event->key(), event->modifiers())) return;
    // The accelerator typed while the button has the focus.
    const QChar a = accelerator();
    if (!a.isNull() && event->text().size() == 1 && event->text().front().toUpper() == a) {
        Click();
        return;
    }
    // Ignored keys climb to the window, where Esc, for example, finds the button with Cancel set.
    event->ignore();
}

void TPlusButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat() || !pressed_) return;
    // HookMouseUp() must run while hot_ is still set, or the space bar would never click. The
    // release of any key ends the press, not just that of the space bar.
    HookMouseUp();
    HookMouseLeave();
    if (OnKeyUp) OnKeyUp(this, event->key());
}

void TPlusButton::enterEvent(QEnterEvent*) {
    HookMouseEnter();
}

void TPlusButton::leaveEvent(QEvent*) {
    // After a release outside the button the leave was already reported; the test keeps
    // OnMouseLeave from running twice.
    if (hot_) HookMouseLeave();
}

void TPlusButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();  // the parent's colour shows even while locked
    else if (event->type() == QEvent::EnabledChange)
        repaintUnlessLocked();
}

void TPlusButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    const QColor color = palette().color(backgroundRole());
    p.fillRect(rect(), color);
    QRect text(4, 0, w - 8, h);
    int glyphLeft = 0;
    int glyphTop = 0;
    if (isEnabled()) {
        const bool special = IsSpecialDrawState(false);
        // The frame image fills the inside and the face then covers all but a ring. With
        // mouseBorderWidth_ 2, a 73 by 25 button gets its face at (3, 3), 67 by 19, leaving 2
        // pixels of frame around it.
        if (special) p.drawImage(1, 1, hot_ ? hotFrame_ : focusFrame_);
        if (hot_ && pressed_) {
            p.drawImage(1, 1, pressedFace_);
        } else {
            const int b = mouseBorderWidth_ + 1;
            if (special)
                p.drawImage(b, b, face_, 0, 0, w - 2 * b, h - 2 * b);
            else
                p.drawImage(1, 1, face_, 0, 0, w - 2, h - 2);
        }
        if (focused_ && showFocusRect_) {
            QPen dotted(palette().color(QPalette::WindowText), 1, Qt::DotLine);
            p.setPen(dotted);
            p.setBrush(Qt::NoBrush);
            p.drawRect(focusRectOffset_, focusRectOffset_, w - 2 * focusRectOffset_ - 1,
                       h - 2 * focusRectOffset_ - 1);
        }
        p.setPen(QColor(0x00, 0x3C, 0x73));
        p.setBrush(Qt::NoBrush);
        // The pen adds a pixel to the right and below, so a rectangle one smaller just fills the
        // button.
        p.drawRoundedRect(QRect(0, 0, w - 1, h - 1), 2.5, 2.5);
        p.setPen(QColor(0x7B, 0x96, 0xAD));
        p.drawPoint(0, 1);
        p.drawPoint(1, 0);
        DrawLine(p, w - 2, 0, w, 2);
        DrawLine(p, 0, h - 2, 2, h);
        // Starts one row below the button, so only (w - 2, h - 1) and (w - 1, h - 2) show.
        DrawLine(p, w - 3, h, w, h - 3);
        if (hot_ && pressed_) text.translate(offsetOnClick_, offsetOnClick_);
        glyphLeft = text.left() + 3;
        glyphTop = text.top();
    } else {
        p.fillRect(QRect(2, 2, w - 4, h - 4), QColor(0xF0, 0xF7, 0xEF));
        p.setPen(QColor(0xCF, 0xC7, 0xBF));
        p.setBrush(QColor(0xF0, 0xF7, 0xEF));
        p.drawRoundedRect(QRect(0, 0, w - 1, h - 1), 3, 3);
        // The glyph's origin comes out the same in both states, 4 + 3 and 2 + 5 both being 7 and
        // the top 0, so it doesn't jump when the button is disabled.
        text = QRect(2, 2, w - 4, h - 4);
        glyphLeft = text.left() + 5;
        glyphTop = text.top() - 2;
    }
    if (!glyph_.isNull()) {
        p.drawPixmap(glyphLeft, (h - glyph_.height()) / 2 + glyphTop, glyph_);
        // The caption is centred in what the glyph leaves: a 16-pixel glyph moves its left edge
        // from 4 to 23, right after the glyph's last column, 22.
        text.setLeft(text.left() + glyph_.width() + 3);
    }
    RenderText(p, this, caption_, font(), palette().color(QPalette::ButtonText), isEnabled(), true,
               text, Qt::AlignCenter | Qt::TextSingleLine, true);
}

}  // namespace widgets
