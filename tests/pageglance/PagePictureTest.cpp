#include "pageglance/JpegEncoder.h"
#include "pageglance/TPrintPDF.h"

#include "core/Error.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

// A picture of `colours` distinct colours, each on a run of pixels, rows wrapping.
QImage manyColours(int colours) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    for (int i = 0; i < image.width() * image.height(); ++i) {
        const int c = std::min(i / 3, colours - 1);
        image.setPixel(i % image.width(), i / image.width(), qRgb(c % 256, c / 256 * 80, 100));
    }
    return image;
}

TEST(PagePictures, ReductionTo8BitKeepsUpTo256ColoursExactly) {
    for (int colours : {1, 2, 255, 256, 257, 600}) {
        SCOPED_TRACE(colours);
        const QImage source = manyColours(colours);
        const QImage reduced = pageglance::reduceTo8Bit(source);
        ASSERT_EQ(reduced.format(), QImage::Format_Indexed8);
        ASSERT_EQ(reduced.size(), source.size());
        EXPECT_LE(reduced.colorCount(), 256);
        EXPECT_EQ(reduced.dotsPerMeterX(), 3780);
        if (colours <= 256) {
            // Numbered as they first appear, every pixel its own colour.
            EXPECT_EQ(reduced.colorCount(), colours);
            EXPECT_EQ(reduced.color(0), source.pixel(0, 0));
            EXPECT_EQ(reduced.convertToFormat(QImage::Format_RGB32), source);
        }
    }
}

TEST(PagePictures, JpegKeepsColoursSizeAndResolutionWhateverThePixelFormat) {
    QImage source(80, 64, QImage::Format_RGB32);
    source.fill(QColor(220, 20, 30));
    for (int y = 32; y < 64; ++y)
        for (int x = 0; x < 80; ++x) source.setPixel(x, y, qRgb(20, 40, 230));
    source.setDotsPerMeterX(3780);  // 96 dpi
    source.setDotsPerMeterY(7559);  // 192 dpi
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 12 && std::abs(qGreen(a) - qGreen(b)) < 12 &&
               std::abs(qBlue(a) - qBlue(b)) < 12;
    };
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32,
                                  QImage::Format_Indexed8, QImage::Format_RGB888}) {
        SCOPED_TRACE(int(format));
        const QImage input = format == QImage::Format_Indexed8 ? pageglance::reduceTo8Bit(source)
                                                               : source.convertToFormat(format);
        const std::string bytes = pageglance::encodeJpeg(input);
        ASSERT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF");
        const QImage back = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                             int(bytes.size()), "JPG");
        ASSERT_EQ(back.size(), source.size());
        EXPECT_TRUE(near(back.pixel(40, 8), qRgb(220, 20, 30))) << std::hex << back.pixel(40, 8);
        EXPECT_TRUE(near(back.pixel(40, 56), qRgb(20, 40, 230))) << std::hex << back.pixel(40, 56);
        EXPECT_EQ(qRound(back.dotsPerMeterX() * 0.0254), 96);
        EXPECT_EQ(qRound(back.dotsPerMeterY() * 0.0254), 192);
    }
    EXPECT_THROW(pageglance::encodeJpeg(QImage()), core::Error);
}

// A picture like a page's: paper, grey text, a coloured band, a frame, and a corner with a
// smooth gradient, clipped to whatever size is asked for.
QImage pageLike(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, size.height() / 3, size.width(), 14), QColor(200, 230, 255));
    p.setPen(QColor(30, 30, 30));
    for (int line = 0; line * 15 < size.height(); ++line)
        p.drawText(QPoint(4, 12 + line * 15),
                   "Карта 7005100000" + QString::number(line) + " 12.50");
    p.setPen(QPen(QColor(180, 0, 0), 2));
    p.drawRect(QRect(size.width() / 2, 5, size.width() / 3, size.height() / 4));
    QLinearGradient gradient(0, 0, 60, 60);
    gradient.setColorAt(0, QColor(0, 128, 0));
    gradient.setColorAt(1, QColor(250, 250, 0));
    p.fillRect(QRect(size.width() - 60, size.height() - 60, 60, 60), gradient);
    return image;
}

// The mean difference per channel of two pictures of the same size.
QImage decoded(const std::string& jpeg) {
    return QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data()), int(jpeg.size()), "JPG")
        .convertToFormat(QImage::Format_RGB32);
}

std::string qtsJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 75);
    return bytes.toStdString();
}

double meanError(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// The segment of a JPEG file that begins with `marker`, its length bytes and data included.
std::string segment(const std::string& jpeg, unsigned char marker) {
    for (std::size_t i = 2; i + 4 <= jpeg.size();) {
        const auto length =
            std::size_t((unsigned char)jpeg[i + 2] << 8 | (unsigned char)jpeg[i + 3]);
        if ((unsigned char)jpeg[i + 1] == marker) return jpeg.substr(i, length + 2);
        if ((unsigned char)jpeg[i + 1] == 0xDA) break;  // the scan: no more tables
        i += length + 2;
    }
    return {};
}

TEST(PagePictures, JpegIsBaselineAtTheDefaultQualityAndAsCloseAsQtsOwnWriter) {
    // Sizes that are and are not whole 16 x 16 squares, down to one pixel.
    for (QSize size : {QSize(794, 1123), QSize(160, 96), QSize(37, 21), QSize(1, 1)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        const QImage source = pageLike(size);
        const std::string ours = pageglance::encodeJpeg(source);
        QByteArray reference;
        QBuffer buffer(&reference);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(source.save(&buffer, "JPG", 75));
        const std::string theirs = reference.toStdString();

        // Baseline (SOF0, never progressive), 4:2:0, the quality-75 tables and standard codes.
        ASSERT_FALSE(segment(ours, 0xC0).empty());
        EXPECT_TRUE(segment(ours, 0xC2).empty());
        EXPECT_EQ(segment(ours, 0xC0), segment(theirs, 0xC0));
        EXPECT_EQ(segment(ours, 0xDB), segment(theirs, 0xDB));
        EXPECT_EQ(segment(ours, 0xC4), segment(theirs, 0xC4));

        const QImage back =
            QImage::fromData(reinterpret_cast<const uchar*>(ours.data()), int(ours.size()), "JPG")
                .convertToFormat(QImage::Format_RGB32);
        const QImage libjpegs =
            QImage::fromData(reference, "JPG").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), size);
        EXPECT_LE(meanError(back, source), meanError(libjpegs, source) * 1.05 + 0.05);
    }
}

}  // namespace

namespace {

QImage painted(QSize size, const std::function<QRgb(int, int)>& colour) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, colour(x, y));
    return image;
}

int maxError(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

// Everything before the entropy-coded data: markers, tables, frame and scan headers.
std::string headers(const std::string& jpeg) {
    const std::string scan = segment(jpeg, 0xDA);
    return jpeg.substr(0, jpeg.find(scan) + scan.size());
}

// Pictures unlike a page, each aimed at one path of the encoder: units of one colour (written
// without a transform), grey units, coloured ones, partial units at the edges, and the bits
// after a long run of paper.
TEST(PagePictures, JpegOfAnyContentDecodesAsCloseAsQtsOwnWriter) {
    // (200, 100, 80) has the luminance of the grey before it, not its colour.
    const QRgb units[] = {qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(0, 0, 0),
                          qRgb(255, 0, 0),     qRgb(128, 128, 128), qRgb(128, 128, 128),
                          qRgb(200, 100, 80),  qRgb(0, 0, 255),     qRgb(255, 255, 0),
                          qRgb(255, 255, 255)};
    const struct {
        const char* name;
        QImage picture;
    } cases[] = {
        {"colour everywhere, no unit of one colour, odd size",
         painted(QSize(67, 45),
                 [](int x, int y) {
                     return qRgb(x * 3, y * 5,
                                 128 + int(100 * std::sin(x / 3.0) * std::cos(y / 4.0)));
                 })},
        {"saturated tiles and one-pixel checks",
         painted(QSize(48, 40),
                 [](int x, int y) {
                     if (x >= 24) return (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                     const QRgb tiles[] = {qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255),
                                           qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)};
                     return tiles[(x / 8 + y / 8 * 3) % 6];
                 })},
        {"units of one colour, some alike in a row",
         painted(QSize(80, 40),
                 [&](int x, int y) { return units[(x / 16 + y / 16 * 5) % std::size(units)]; })},
        {"a long run of paper with a mark at its end", painted(QSize(1200, 900),
                                                               [](int x, int y) {
                                                                   return x >= 1190 && y >= 890
                                                                              ? qRgb(20, 60, 20)
                                                                              : qRgb(255, 255, 255);
                                                               })},
        {"one pixel wide", painted(QSize(1, 40), [](int, int y) { return qRgb(y * 6, 90, 0); })},
        {"one pixel high", painted(QSize(40, 1), [](int x, int) { return qRgb(0, x * 6, 200); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ours = pageglance::encodeJpeg(c.picture);
        const std::string theirs = qtsJpeg(c.picture);
        EXPECT_EQ(headers(ours), headers(theirs));
        const QImage back = decoded(ours), libjpegs = decoded(theirs);
        ASSERT_EQ(back.size(), c.picture.size());
        EXPECT_LE(meanError(back, c.picture), meanError(libjpegs, c.picture) * 1.05 + 0.05);
        EXPECT_LE(maxError(back, c.picture), maxError(libjpegs, c.picture) + 4);
    }
}

}  // namespace

namespace {

// Blocks met before are copied from what the encoder kept of them on that thread; what it keeps
// must never change a later picture, also after it has filled up and started again.
TEST(PagePictures, JpegOfAPictureIsTheSameWhateverWasEncodedBefore) {
    const QImage page = pageLike(QSize(320, 240));
    std::string fresh;  // on a thread of its own, nothing kept
    std::thread([&] { fresh = pageglance::encodeJpeg(page); }).join();
    // Another text, shifted by a pixel, then more different grey blocks than are kept.
    const QImage other = pageLike(QSize(321, 241)).copy(1, 1, 320, 240);
    std::uint32_t seed = 7;
    const QImage greyNoise = painted(QSize(640, 512), [&seed](int, int) {
        seed = seed * 1664525u + 1013904223u;
        const int v = int(seed >> 24);
        return qRgb(v, v, v);
    });
    for (const QImage& before : {page, other, greyNoise}) {
        pageglance::encodeJpeg(before);
        EXPECT_EQ(pageglance::encodeJpeg(page), fresh);
    }
}

}  // namespace
