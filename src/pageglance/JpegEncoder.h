#pragma once

#include <string>

class QImage;

namespace pageglance {

// The picture as a baseline JFIF file with libjpeg's default markers and tables (quality 75,
// 4:2:0, the standard Huffman codes), the picture's resolution written as its density; our own
// encoder, quick on pages of text. 32-bit pictures are read as they lie in memory (alpha
// ignored); other formats are converted first. Safe on any thread. Throws core::Error (External)
// for an empty picture or a side over 65500 pixels.
std::string encodeJpeg(const QImage& picture);

}  // namespace pageglance
