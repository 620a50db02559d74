/*
 * Works out where the frame bands of each kind of control lie and paints the frame and the
 * drop-down button from plain rectangles. The band layout is shared by both painting functions, so
 * the button can fill the same strips that the frame paints later. Each painting function saves
 * and restores the painter, so the caller's pen, brush and hints survive.
 */
#include "widgets/PlusFlatFrame.h"

#include <QPainter>
#include <QWidget>

namespace widgets {
namespace {

// A rectangle given by its edges, right and bottom outside.
QRect edges(int l, int t, int r, int b) {
    // QRect counts both corner points as inside, hence the minus one: edges 0 and 3 give columns 0
    // to 2, three pixels wide.
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

}  // namespace

// The kinds differ mainly in the right band. At a width of 100 it covers columns 97 to 99 for
// Edit, 79 to 81 for Picker, 96 to 98 for SimpleCombo and 81 to 82 for DropDownCombo. The top and
// bottom bands end with the right band, except in SimpleCombo, where they run on to column 99.
std::array<QRect, 4> flatFrameBands(FlatFrameKind kind, QSize size) {
    const int w = size.width(), h = size.height();
    switch (kind) {
        case FlatFrameKind::Edit:
            return {edges(0, 0, 3, h), edges(w - 3, 0, w, h), edges(0, 0, w, 3),
                    edges(0, h - 3, w, h)};
        case FlatFrameKind::Picker:
            return {edges(0, 0, 3, h), edges(w - 21, 0, w - 18, h), edges(0, 0, w - 18, 3),
                    edges(0, h - 3, w - 18, h)};
        case FlatFrameKind::SimpleCombo:
            return {edges(0, 0, 3, h), edges(w - 4, 0, w - 1, h), edges(0, 0, w, 3),
                    edges(0, h - 3, w, h)};
        case FlatFrameKind::DropDownCombo:
            break;
    }
    return {edges(0, 0, 3, h), edges(w - 19, 0, w - 17, h), edges(0, 0, w - 17, 3),
            edges(0, h - 3, w - 17, h)};
}

void paintFlatFrame(QPainter& p, FlatFrameKind kind, QSize size, const FlatFrameColors& colors,
                    bool hot) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(colors.control);
    // These two outlines cover the outer two pixels on all sides, including the stretch around the
    // button that the bands do not reach.
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    p.drawRect(1, 1, size.width() - 3, size.height() - 3);
    for (const QRect& band : flatFrameBands(kind, size))
        p.fillRect(band, hot ? colors.focus : colors.control);
    // The border line comes last because the bands also cover the outermost pixels.
    p.setPen(colors.border);
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    p.restore();
}

void paintDropDownButton(QPainter& p, const QWidget& control, QRect button,
                         const FlatFrameColors& colors, bool enabled, const QColor* band) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(button, control.palette().color(QPalette::Button));
    // From here on the rectangle is one pixel smaller on each side. Columns 82 to 98 become 83 to
    // 97, which puts the arrow's centre at (83 + 97 + 1) / 2 = 90.
    button.adjust(1, 1, -1, -1);
    if (band)
        for (const QRect& r : flatFrameBands(FlatFrameKind::Picker, control.size()))
            p.fillRect(r, *band);
    p.setPen(colors.border);
    p.setBrush(Qt::NoBrush);
    p.drawRect(button.adjusted(0, 0, -1, -1));
    const int cx = (button.left() + button.right() + 1) / 2;
    const int cy = (button.top() + button.bottom() + 1) / 2;
    const auto triangle = [&](QPoint a, QPoint b, QPoint c, const QColor& color) {
        const QPoint points[3] = {a, b, c};
        p.setPen(color);
        p.setBrush(color);
        p.drawPolygon(points, 3);
    };
    if (enabled) {
        triangle({cx - 2, cy - 1}, {cx + 2, cy - 1}, {cx, cy + 1}, Qt::black);
    } else {
        // Engraved: a white arrow one pixel off under the grey one.
        triangle({cx - 1, cy}, {cx + 3, cy}, {cx + 1, cy + 2}, Qt::white);
        triangle({cx - 2, cy - 1}, {cx + 2, cy - 1}, {cx, cy + 1}, QColor(0x80, 0x80, 0x80));
    }
    p.restore();
}

}  // namespace widgets
