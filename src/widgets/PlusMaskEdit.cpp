/*
 * Adds two things to the base edit: a filter on typed characters in number mode, and a flat frame
 * painted over what the base has drawn.
 */
#include "widgets/PlusMaskEdit.h"

#include "core/MessageService.h"

#include <QKeyEvent>
#include <QPainter>

namespace widgets {

TPlusCustomMaskEdit::TPlusCustomMaskEdit(QWidget* parent) : FlatFramed<TRCustomEdit>(parent) {
    setTextMargins(2, 0, 2, 0);
}

void TPlusCustomMaskEdit::keyPressEvent(QKeyEvent* event) {
    const bool command =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString text = event->text();
    // Backspace and Enter carry unprintable control characters and arrows carry no text, so they
    // reach the base; a typed "-" or "a" beeps and is dropped.
    if (EditMode() == TEditMode::teNumber && !command && text.size() == 1 &&
        text.front().isPrint() && !text.front().isDigit()) {
        core::beep();
        return;
    }
    TRCustomEdit::keyPressEvent(event);
}

void TPlusCustomMaskEdit::paintEvent(QPaintEvent* event) {
    TRCustomEdit::paintEvent(event);
    QPainter p(this);
    paintFlatFrame(p, FlatFrameKind::Edit, size(), frameColors(), isHot());
}

}  // namespace widgets
