/*
 * Draws the check box and radio button pictures pixel by pixel. build() composes them from a few
 * shapes (gradient square, ring, disc, tick, dot) and files them under their names; the first call
 * of finewidgetsBitmap runs it, and later calls only look up the finished map.
 */
#include "widgets/FinewidgetsBitmaps.h"

#include <QPainter>

#include <cmath>
#include <map>
#include <string>

namespace widgets {
namespace {

// Moves each channel from `a` (t = 0) to `b` (t = 1) and rounds: 0xDC to 0xFF at 0.5 is 220 +
// 17.5, so 238. The result is opaque.
QRgb mix(QColor a, QColor b, double t) {
    return qRgb(int(std::lround(a.red() + (b.red() - a.red()) * t)),
                int(std::lround(a.green() + (b.green() - a.green()) * t)),
                int(std::lround(a.blue() + (b.blue() - a.blue()) * t)));
}

QImage blank(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and most shapes set only some of them.
    image.fill(Qt::transparent);
    return image;
}

// A square filled from top left to bottom right.
QImage diagonal(int size, QColor from, QColor to) {
    QImage image = blank(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, mix(from, to, (x + y) / (2.0 * (size - 1))));
    return image;
}

// A ring `width` pixels wide inside the square, coloured along the diagonal.
QImage ring(int size, int width, QColor from, QColor to, bool round) {
    QImage image = blank(size);
    // The centre of the square; the outer radius is c + 0.5. For size 11 and width 2, c is 5 and a
    // round ring takes the distances above 3.5 up to 5.5.
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool on;
            if (round) {
                const double d = std::hypot(x - c, y - c);
                on = d <= c + 0.5 && d > c + 0.5 - width;
            } else {
                on = x < width || y < width || x >= size - width || y >= size - width;
            }
            if (on) image.setPixel(x, y, mix(from, to, (x + y) / (2.0 * (size - 1))));
        }
    return image;
}

QImage disc(int size, QColor rim, QColor from, QColor to) {
    QImage image = ring(size, 1, rim, rim, true);
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(x - c, y - c) <= c - 0.5)
                image.setPixel(x, y, mix(from, to, (x + y) / (2.0 * (size - 1))));
    return image;
}

QImage check(QColor color) {
    QImage image = blank(7);
    // The top row of each column's three-pixel stroke; the largest, 4, reaches row 6, the last of
    // the image.
    const int ys[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int x = 0; x < 7; ++x)
        for (int d = 0; d < 3; ++d) image.setPixel(x, ys[x] + d, color.rgb());
    return image;
}

QImage filled(int size, QColor color) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

QImage dot(QColor color) {
    QImage image = blank(5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            if (!((x == 0 || x == 4) && (y == 0 || y == 4))) image.setPixel(x, y, color.rgb());
    return image;
}

std::map<std::string, QImage, std::less<>> build() {
    const QColor green(0x21, 0xA1, 0x21), grey(0x80, 0x80, 0x80);
    const QColor paleYellow(0xFF, 0xF0, 0xB0), orange(0xF0, 0x90, 0x20);
    return {
        {"CB_UNPRESS", diagonal(11, QColor(0xDC, 0xDC, 0xDC), Qt::white)},
        {"CB_PRESS", diagonal(11, QColor(0xB0, 0xB0, 0xB0), QColor(0xF4, 0xF4, 0xF4))},
        {"CB_BORDER", ring(11, 2, paleYellow, orange, false)},
        {"CB_FLAG", check(green)},
        {"CB_GRAYED", filled(7, QColor(0x90, 0xD0, 0x90))},
        {"CB_DISFLAG", check(grey)},
        {"CB_DISGRAYED", filled(7, QColor(0xB4, 0xB4, 0xB4))},
        {"RD_UNPRESS", disc(13, QColor(0x1C, 0x51, 0x80), QColor(0xDC, 0xDC, 0xDC), Qt::white)},
        {"RD_PRESS",
         disc(13, QColor(0x1C, 0x51, 0x80), QColor(0xB0, 0xB0, 0xB0), QColor(0xF0, 0xF0, 0xF0))},
        {"RD_DISABLED", ring(13, 1, QColor(0xC8, 0xC8, 0xC8), QColor(0xC8, 0xC8, 0xC8), true)},
        {"RD_BORDER", ring(11, 2, paleYellow, orange, true)},
        {"RD_FLAG", dot(green)},
        {"RD_DISFLAG", dot(grey)},
    };
}

}  // namespace

const QImage& finewidgetsBitmap(std::string_view name) {
    // std::less<> lets find() take the string_view without building a std::string. The map never
    // changes after this, so returned references stay good.
    static const std::map<std::string, QImage, std::less<>> bitmaps = build();
    static const QImage none;
    const auto it = bitmaps.find(name);
    return it == bitmaps.end() ? none : it->second;
}

}  // namespace widgets
