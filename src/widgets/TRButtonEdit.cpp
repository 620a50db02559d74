/*
 * Puts a tool button inside the right end of an edit and keeps the two laid out together. Changes
 * of size, visibility or width end in ResizeButton, which places the button and then calls
 * SetEditRect so that the text margin matches. A click travels from the inner QToolButton through
 * TRButton's OnButtonClick to the edit's own OnButtonClick, while a press first moves the focus
 * into the edit. Paste and cut are held back at two entrances, keyboard and context menu, by the
 * same test.
 */
#include "widgets/TRButtonEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include <memory>

namespace widgets {

TRButton::TRButton(QWidget* parent) : QWidget(parent), button_(new QToolButton(this)) {
    resize(17, 21);
    setFocusPolicy(Qt::NoFocus);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setAutoRaise(flat_);
    button_->resize(17, height() - 1);
    button_->installEventFilter(this);
    QObject::connect(button_, &QToolButton::clicked, this, [this] {
        if (OnButtonClick) OnButtonClick();
    });
}

void TRButton::setFlat(bool on) {
    flat_ = on;
    button_->setAutoRaise(on);
}

void TRButton::RepositionButton() {
    if (isHidden()) return;
    // Only the height follows the control; the width stays the tool button's own, because
    // TRButtonEdit keeps its button width there.
    button_->setGeometry(0, 0, button_->width(), height() - 1);
}

void TRButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RepositionButton();
}

void TRButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) button_->setEnabled(isEnabled());
}

bool TRButton::eventFilter(QObject* watched, QEvent* event) {
    // The tool button takes no focus itself, so the filter moves it on a left press. A
    // FocusControl that is set is the only candidate: when it is disabled, hidden or already
    // focused, the focus stays where it is.
    if (watched == button_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QWidget* target = focusControl_;
        if (target && target->focusPolicy() & Qt::TabFocus && target->isEnabled() &&
            target->isVisible() && !target->hasFocus())
            target->setFocus(Qt::MouseFocusReason);
        else if (!target && focusPolicy() & Qt::TabFocus && !hasFocus())
            setFocus(Qt::MouseFocusReason);
    }
    // The press is not consumed here, so the button still sees it and can fire its click.
    return QWidget::eventFilter(watched, event);
}

TRButtonEdit::TRButtonEdit(QWidget* parent) : TQMVEdit(parent), button_(new TRButton(this)) {
    resize(121, height());
    button_->resize(17, 10);
    button_->button()->resize(17, button_->button()->height());
    button_->setFocusControl(this);
    // Without its own cursor the button would inherit the text cursor of the edit around it.
    button_->setCursor(Qt::ArrowCursor);
    button_->OnButtonClick = [this] {
        if (OnButtonClick) OnButtonClick();
    };
    ResizeButton();
}

QIcon TRButtonEdit::ButtonGlyph() const {
    return button_->button()->icon();
}
void TRButtonEdit::setButtonGlyph(const QIcon& glyph) {
    button_->button()->setIcon(glyph);
}
QString TRButtonEdit::ButtonHint() const {
    return button_->button()->toolTip();
}
void TRButtonEdit::setButtonHint(const QString& hint) {
    button_->button()->setToolTip(hint);
}
int TRButtonEdit::ButtonWidth() const {
    return button_->button()->width();
}
bool TRButtonEdit::FlatButton() const {
    return button_->Flat();
}

void TRButtonEdit::setButtonVisible(bool on) {
    // The layout reads this flag and not the widget's visibility, which is also false while the
    // window is not yet shown.
    buttonVisible_ = on;
    button_->setVisible(on);
    ResizeButton();
}

void TRButtonEdit::setButtonWidth(int width) {
    button_->button()->resize(width, button_->button()->height());
    ResizeButton();
}

void TRButtonEdit::setFlatButton(bool on) {
    button_->setFlat(on);
    ResizeButton();
}

void TRButtonEdit::ResizeButton() {
    const int minimum = fontMetrics().height() + 2;
    if (height() < minimum) {
        resize(width(), minimum);  // the resize comes back here
        return;
    }
    // The button sits inside the edit's frame, one pixel from its right and top edges.
    const int buttonWidth = buttonVisible_ ? button_->button()->width() : 0;
    // An edit 121 wide with a button of 17 places it at x = 103, which leaves column 120 free; a
    // hidden button gets width 0.
    button_->setGeometry(width() - 1 - buttonWidth, 1, buttonWidth, height() - 2);
    SetEditRect();
    update();
}

void TRButtonEdit::SetEditRect() {
    const int buttonWidth = buttonVisible_ ? button_->button()->width() : 0;
    setTextMargins(0, 0, buttonWidth + 2, 0);
}

void TRButtonEdit::resizeEvent(QResizeEvent* event) {
    TQMVEdit::resizeEvent(event);
    ResizeButton();
}

void TRButtonEdit::focusInEvent(QFocusEvent* event) {
    SetEditRect();
    TQMVEdit::focusInEvent(event);
}

void TRButtonEdit::keyPressEvent(QKeyEvent* event) {
    // A read-only edit counts as not allowing paste too. The key is accepted so that it does not
    // travel on to the parent.
    if (!pasteAllowed() &&
        (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut))) {
        event->accept();
        return;
    }
    TQMVEdit::keyPressEvent(event);
}

void TRButtonEdit::contextMenuEvent(QContextMenuEvent* event) {
    // Qt hands the menu over to the caller; exec blocks until it closes, and the pointer then
    // frees it.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (!pasteAllowed())
        for (QAction* action : menu->actions())
            if (action->objectName() == u"edit-paste" || action->objectName() == u"edit-cut")
                action->setEnabled(false);
    menu->exec(event->globalPos());
}

}  // namespace widgets
