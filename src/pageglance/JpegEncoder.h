#pragma once

#include <string>

class QImage;

namespace pageglance {

// The picture as a baseline JFIF file at libjpeg's default settings (quality 75, 4:2:0), the
// picture's resolution written as its density. 32-bit pictures are read as they lie in memory;
// other formats are converted first. Safe on any thread. Throws core::Error (External) when
// libjpeg refuses the picture.
std::string encodeJpeg(const QImage& picture);

}  // namespace pageglance
