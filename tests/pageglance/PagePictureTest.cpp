#include "pageglance/JpegEncoder.h"
#include "pageglance/TPrintPDF.h"

#include "core/Error.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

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

}  // namespace
