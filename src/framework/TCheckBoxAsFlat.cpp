/*
 * Gives a check box hover behaviour and lets it take the place of an existing one. Enter and leave
 * events keep the mouse flag, change the caption's weight while the hot flag is on, and then run
 * the optional callbacks. For a replacement, the new box is built first, takes the old one's state
 * through Assign and CopyCheckBox, then its layout place, and the old box is deleted last.
 */
#include "framework/TCheckBoxAsFlat.h"

#include "widgets/ComponentTag.h"

#include <QLayout>
#include <QWidget>

namespace framework {

TCheckBoxAsFlat::TCheckBoxAsFlat(QWidget* parent) : QCheckBox(parent) {
    // Flat: no raised frame around the box, the style's hover look.
    setAttribute(Qt::WA_Hover);
    setAutoFillBackground(false);
}

void TCheckBoxAsFlat::Assign(const QCheckBox& source) {
    CopyCheckBox(source, *this);
    // The cast gives null for a plain QCheckBox, and hot_ then keeps its value.
    if (const auto* flat = dynamic_cast<const TCheckBoxAsFlat*>(&source)) hot_ = flat->hot_;
}

void TCheckBoxAsFlat::setBold(bool on) {
    QFont f = font();
    f.setBold(on);
    setFont(f);
}

void TCheckBoxAsFlat::enterEvent(QEnterEvent* event) {
    QCheckBox::enterEvent(event);
    mouseOver_ = true;
    if (hot_) setBold(true);
    if (OnMouseEnter) OnMouseEnter(*this);
}

void TCheckBoxAsFlat::leaveEvent(QEvent* event) {
    QCheckBox::leaveEvent(event);
    mouseOver_ = false;
    if (hot_) setBold(false);
    if (OnMouseLeave) OnMouseLeave(*this);
}

void CopyCheckBox(const QCheckBox& source, QCheckBox& dest) {
    widgets::setTag(&dest, widgets::tagOf(&source));
    dest.setGeometry(source.geometry());
    dest.setTristate(source.isTristate());
    dest.setText(source.text());
    dest.setCheckState(source.checkState());
    dest.setFocusPolicy(source.focusPolicy());
    dest.setHidden(source.isHidden());
    // isEnabled() is also false under a disabled parent; this attribute marks only a box disabled
    // itself, so the copy revives with its parent.
    dest.setEnabled(!source.testAttribute(Qt::WA_ForceDisabled));
    dest.setFont(source.font());
    dest.setPalette(source.palette());
    dest.setLayoutDirection(source.layoutDirection());
    dest.setSizePolicy(source.sizePolicy());
    dest.setToolTip(source.toolTip());
    dest.setStatusTip(source.statusTip());
    if (source.parentWidget() && source.parentWidget() == dest.parentWidget() &&
        source.window() == dest.window())
        QWidget::setTabOrder(const_cast<QCheckBox*>(&source), &dest);
}

TCheckBoxAsFlat* ReplaceWithFlatCheckBox(QCheckBox* checkBox) {
    if (!checkBox) return nullptr;
    QWidget* parent = checkBox->parentWidget();
    auto* flat = new TCheckBoxAsFlat(parent);
    flat->Assign(*checkBox);
    flat->setObjectName(checkBox->objectName());
    if (parent && parent->layout()) {
        // replaceWidget hands the old layout item to the caller, or null when the box was not
        // found; deleting either is fine.
        delete parent->layout()->replaceWidget(checkBox, flat, Qt::FindChildrenRecursively);
    }
    delete checkBox;
    return flat;
}

}  // namespace framework
