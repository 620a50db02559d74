#pragma once

#include "widgets/widgets_export.h"

#include <QWidget>

#include <functional>

namespace widgets {

// What the styled check box and radio button share: a 13-pixel box left or right of the caption
// that lights up while the mouse is over it and looks pressed while the left button or the space
// bar is held, the caption's place and its focus rectangle, and the events they raise themselves.
class WIDGETS_EXPORT PlusBoxButton : public QWidget {
public:
    static constexpr int kBox = 13;

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    // Qt::AlignLeft puts the box on the left, Qt::AlignRight on the right.
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment alignment);

    std::function<void(QWidget*)> OnClick;
    std::function<void(QWidget*)> OnMouseEnter;
    std::function<void(QWidget*)> OnMouseLeave;
    std::function<void(QWidget*, int key)> OnKeyDown;
    std::function<void(QWidget*, int key)> OnKeyUp;
    std::function<void(QWidget*, Qt::MouseButton)> OnMouseDown;
    std::function<void(QWidget*, Qt::MouseButton)> OnMouseUp;

    bool isHot() const { return hot_; }
    bool isPressed() const { return pressed_; }
    // The dotted rectangle drawn around the caption while the control has the focus.
    QRect GetFocusRect() const;
    // The box's top-left corner.
    QPoint boxPosition() const;

protected:
    PlusBoxButton(QWidget* parent, int width);
    // Draws the box at `at` in the current state.
    virtual void DrawFlag(QPainter& painter, QPoint at) const = 0;
    void click() {
        if (OnClick) OnClick(this);
    }
    void RedrawFlag() { update(QRect(boxPosition(), QSize(kBox, kBox))); }

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    bool hot_ = false;
    bool pressed_ = false;

private:
    QString caption_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};

}  // namespace widgets
