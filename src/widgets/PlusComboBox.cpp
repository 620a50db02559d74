/*
 * Lets Qt paint the whole control first and then lays the flat button and frame over it in the
 * same paint event; the other order would leave Qt's own border on top. Both controls take the
 * button's place from one helper and the colours and hot flag from their common base.
 */
#include "widgets/PlusComboBox.h"

#include <QPainter>

namespace widgets {
namespace {

QRect buttonRect(const QWidget& w) {
    // Both corner points belong to the rectangle: a control of 100 x 20 gets columns 82 to 98 and
    // rows 1 to 18, 17 pixels wide.
    return QRect(QPoint(w.width() - 18, 1), QPoint(w.width() - 2, w.height() - 2));
}

}  // namespace

TPlusComboBox::TPlusComboBox(QWidget* parent) : FlatFramed<QComboBox>(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void TPlusComboBox::setSimple(bool on) {
    simple_ = on;
    // Switching the style on makes the box editable; switching it off leaves the editable setting
    // as it is.
    setEditable(on || isEditable());
    update();
}

QRect TPlusComboBox::GetButtonRect() const {
    return buttonRect(*this);
}

void TPlusComboBox::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    QPainter p(this);
    const FlatFrameColors colors = frameColors();
    if (!simple_) paintDropDownButton(p, *this, GetButtonRect(), colors, isEnabled(), nullptr);
    paintFlatFrame(p, simple_ ? FlatFrameKind::SimpleCombo : FlatFrameKind::DropDownCombo, size(),
                   colors, isHot());
}

TPlusDateTimePicker::TPlusDateTimePicker(QWidget* parent) : FlatFramed<QDateTimeEdit>(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

bool TPlusDateTimePicker::hasButton() const {
    return calendarPopup() && !(displayedSections() & QDateTimeEdit::TimeSections_Mask);
}

QRect TPlusDateTimePicker::GetButtonRect() const {
    return buttonRect(*this);
}

void TPlusDateTimePicker::paintEvent(QPaintEvent* event) {
    QDateTimeEdit::paintEvent(event);
    QPainter p(this);
    const FlatFrameColors colors = frameColors();
    // The same choice of colour as paintFlatFrame makes for its bands, so the strip beside the
    // button matches the rest of the frame.
    const QColor band = isHot() ? colors.focus : colors.control;
    if (hasButton()) paintDropDownButton(p, *this, GetButtonRect(), colors, isEnabled(), &band);
    paintFlatFrame(p, FlatFrameKind::Picker, size(), colors, isHot());
}

}  // namespace widgets
