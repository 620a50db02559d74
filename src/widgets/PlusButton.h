#pragma once

#include "widgets/widgets_export.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <vector>

class QPainter;

namespace widgets {

// Direction of a gradient: gsLeft and gsTop run from the start colour, gsRight and gsBottom from
// the end colour.
enum class TGradientStyle { gsLeft, gsTop, gsRight, gsBottom };

// The sides of a rectangle that DrawBoundLines draws.
enum TBoundLine : unsigned { blLeft = 1, blTop = 2, blRight = 4, blBottom = 8 };
using TBoundLines = unsigned;

// The colour table of a gradient of `colors` bands (2..255): per channel the start plus i times
// the step, rounded to the nearest with halves to the even neighbour.
WIDGETS_EXPORT std::vector<QRgb> gradientColors(const QColor& start, const QColor& end, int colors,
                                                TGradientStyle style);

// Sizes `bitmap` to width x height and paints `colors` bands into it. Dithering thins the previous
// band's colour into each band within a 16-pixel tile that repeats across the bitmap; the random
// positions come from the library's one generator, which is never seeded again.
WIDGETS_EXPORT void CreateGradientRect(int width, int height, const QColor& start,
                                       const QColor& end, int colors, TGradientStyle style,
                                       bool dithered, QImage& bitmap);

// A line from (x1, y1) towards (x2, y2); the end point itself is not painted.
WIDGETS_EXPORT void DrawLine(QPainter& painter, int x1, int y1, int x2, int y2);

// One-pixel lines just inside `rect` on the given sides.
WIDGETS_EXPORT void DrawBoundLines(QPainter& painter, TBoundLines lines, const QColor& color,
                                   const QRect& rect);

// Writes a caption into `rect` with Qt alignment flags; `ellipsis` shortens a single line with
// "..." to the width. Without `showAccelChar` an "&" is shown as it stands, with it the next
// character is underlined. A disabled caption is grey whatever the font's colour.
WIDGETS_EXPORT void RenderText(QPainter& painter, const QWidget* control, const QString& text,
                               const QFont& font, const QColor& color, bool enabled,
                               bool showAccelChar, const QRect& rect, int flags, bool ellipsis);

// The grey of a disabled caption.
inline const QColor kDisabledTextColor{0xA0, 0xA0, 0x90};

// The settings of one gradient and its band bitmap, rebuilt at the owner's size on a change.
class WIDGETS_EXPORT TGradient {
public:
    explicit TGradient(QWidget* owner);

    bool Dithered() const { return dithered_; }
    void SetDithered(bool on);
    int ColorSteps() const { return colorSteps_; }
    void SetColorSteps(int steps);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    QColor EndColor() const { return endColor_; }
    void SetEndColor(const QColor& color);
    QColor StartColor() const { return startColor_; }
    void SetStartColor(const QColor& color);
    TGradientStyle Style() const { return style_; }
    void SetXPGradientStyle(TGradientStyle style);
    void RecreateBands();
    const QImage& bands() const { return bands_; }

private:
    void changed(bool rebuild);

    QWidget* owner_;
    QImage bands_;
    bool dithered_ = true;
    int colorSteps_ = 16;
    bool enabled_ = true;
    QColor endColor_{0xC0, 0xC0, 0xC0};
    QColor startColor_{0x80, 0x80, 0x80};
    TGradientStyle style_ = TGradientStyle::gsLeft;
};

// A push button painted from four gradient bitmaps (face, pressed face, focus and hot frames).
// It keeps three state bits: pressed (left mouse button or space held), focused and hot (the
// mouse over it). Enter clicks the focused button, or the `Default` one while no styled button
// of the window has the focus; Esc clicks a `Cancel` button. A click sets the modal result of a
// dialog it is on (closing it unless the result is 0), then runs OnClick.
class WIDGETS_EXPORT TPlusButton : public QWidget {
public:
    explicit TPlusButton(QWidget* parent = nullptr);
    explicit TPlusButton(const QString& caption, QWidget* parent = nullptr);
    ~TPlusButton() override;

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool Cancel = false;
    bool Default() const { return default_; }
    void SetDefault(bool on);
    int ModalResult = 0;
    const QPixmap& Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap& glyph);
    bool ShowFocusRect() const { return showFocusRect_; }
    void SetShowFocusRect(bool on);
    int FocusRectOffset() const { return focusRectOffset_; }
    void SetFocusRectOffset(int offset);
    int MouseBorderWidth() const { return mouseBorderWidth_; }
    void SetMouseBorderWidth(int width);
    int OffsetOnClick() const { return offsetOnClick_; }
    void SetOffsetOnClick(int offset);

    std::function<void(TPlusButton*)> OnClick;
    std::function<void(TPlusButton*)> OnMouseEnter;
    std::function<void(TPlusButton*)> OnMouseLeave;
    std::function<void(TPlusButton*, int key)> OnKeyUp;

    void LockUpdate();
    void UnlockUpdate();
    bool IsSpecialDrawState(bool ignoreDefault) const;
    void Click();

    bool isPressed() const { return pressed_; }
    bool isHot() const { return hot_; }
    bool isFocusedState() const { return focused_; }
    bool anotherButtonActive() const { return anotherActive_; }
    // Enter or Esc that reached the window: whether this button took it as its click.
    bool dialogKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void repaintUnlessLocked();
    template <typename T>
    void store(T& field, T value);
    void HookFocusedChanged();
    void HookMouseDown();
    void HookMouseEnter();
    void HookMouseLeave();
    void HookMouseUp();
    void HookResized();
    QChar accelerator() const;

    QString caption_;
    QPixmap glyph_;
    QImage face_, pressedFace_, focusFrame_, hotFrame_;
    bool default_ = false;
    bool showFocusRect_ = true;
    int focusRectOffset_ = 3;
    int mouseBorderWidth_ = 2;
    int offsetOnClick_ = 0;
    bool pressed_ = false;
    bool focused_ = false;
    bool hot_ = false;
    bool locked_ = false;
    bool anotherActive_ = false;
    int shortcutId_ = 0;
};

}  // namespace widgets
